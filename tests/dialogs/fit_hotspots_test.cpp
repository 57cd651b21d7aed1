// The fitting-parameters dialogs opened from the parameter table of the
// running program's plot, on real widgets (offscreen), and the refit they
// lead to.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/distplot.h"
#include "app/module_state.h"
#include "app/refresh.h"
#include "core/state.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/fit_parameters_page.h"
#include "platform/qt/qt_dialogs.h"
#include "support/program_driver.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using test_support::ProgramDriver;
using namespace fit_page;

DialogAction picture(const char* name) {
    return DialogAction::look([name](platform::DialogRecord& d) {
        const QImage shot = platform::qt::grabDialog(d);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString((test_support::testOutputFolder() / name).string() + ".png")));
    });
}

bool inside(int entry, double x, double y) {
    return app::detail::moduleState().HOT_SPOTS(1, entry) <= x && x <= app::detail::moduleState().HOT_SPOTS(2, entry) &&
           app::detail::moduleState().HOT_SPOTS(3, entry) <= y && y <= app::detail::moduleState().HOT_SPOTS(4, entry);
}

// A point of the plot that hot spot `entry` is the first to contain
// (entries are tested from 1 on).
std::optional<std::array<double, 2>> pointOf(int entry) {
    for (double fy = 0.05; fy < 1.0; fy += 0.1)
        for (double fx = 0.05; fx < 1.0; fx += 0.1) {
            const double x =
                app::detail::moduleState().HOT_SPOTS(1, entry) +
                fx * (app::detail::moduleState().HOT_SPOTS(2, entry) - app::detail::moduleState().HOT_SPOTS(1, entry));
            const double y =
                app::detail::moduleState().HOT_SPOTS(3, entry) +
                fy * (app::detail::moduleState().HOT_SPOTS(4, entry) - app::detail::moduleState().HOT_SPOTS(3, entry));
            bool first = true;
            for (int e = 1; e < entry; ++e) first = first && !inside(e, x, y);
            if (first && inside(entry, x, y)) return std::array<double, 2>{x, y};
        }
    return std::nullopt;
}

struct PassCounter {
    int passes = 0;
    PassCounter() {
        app::replacePlotPass([this](const app::PassRequest& r) {
            ++passes;
            app::DISTPLOT(r);
        });
    }
    ~PassCounter() { app::replacePlotPass(nullptr); }
};

// The program started with one lognormal set (mean 0.5), fitted and shown
// alone.
void startWithOneFittedSet(ProgramDriver& program) {
    program.start();
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.5, 1.8, 0.02, 20.0);
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
    app::PLOTREFRESH();
}

TEST(FitHotSpots, ModeLinesAndFitSettingsOpenTheDialogsThatRefit) {
    ProgramDriver program;
    startWithOneFittedSet(program);
    const auto& fr = core::FIT_RESULTS;
    const auto& fs = core::FIT_SETTINGS;
    ASSERT_GE(fr.N_MODES_FITTED(1), 1);
    EXPECT_NEAR(fr.FIT_PARAMS(2, 1, 1), 0.5f, 0.01f);
    program.savePlotPng("fit_hotspots_fitted");

    // Mode 1's line: the single-set dialog on the set shown. Its mean
    // frozen at 0.4, the refit keeps it there.
    const auto mode1 = pointOf(1);
    ASSERT_TRUE(mode1.has_value());
    {
        PassCounter counter;
        program.dialogs().runs.push_back({single_fit_dialog::kDialog,
                                          {picture("fit_hotspot_single_set"), DialogAction::check(kFreeze[0][1]),
                                           DialogAction::type(kValue[0][1], "0.4"), DialogAction::press(1)}});
        program.leftClick((*mode1)[0], (*mode1)[1]);
        EXPECT_EQ(program.dialogs().opened, std::vector<int>{single_fit_dialog::kDialog});
        EXPECT_EQ(counter.passes, 1);
    }
    EXPECT_EQ(fs.FREEZE(2, 1, 1), 1);
    EXPECT_EQ(fs.PARAM(2, 1, 1), 0.4f);
    EXPECT_NEAR(fr.FIT_PARAMS(2, 1, 1), 0.4f, 1e-6f);
    program.savePlotPng("fit_hotspots_mean_frozen");

    // The fit settings: the tabbed dialog. The mean freed and one
    // Rosin-Rammler mode asked for, the refit finds it.
    const auto settings = pointOf(4);
    ASSERT_TRUE(settings.has_value());
    {
        PassCounter counter;
        program.dialogs().runs.push_back({144,
                                          {DialogAction::uncheck(kFreeze[0][1]), DialogAction::select(kFunction[0], 3),
                                           DialogAction::select(kFunction[1], 1), DialogAction::select(kFunction[2], 1),
                                           picture("fit_hotspot_tabbed"), DialogAction::press(1)}});
        program.leftClick((*settings)[0], (*settings)[1]);
        EXPECT_EQ(program.dialogs().opened, (std::vector<int>{single_fit_dialog::kDialog, 144}));
        EXPECT_EQ(counter.passes, 1);
    }
    EXPECT_EQ(fs.FREEZE(2, 1, 1), 0);
    EXPECT_EQ(fs.FIT_FUNCTION(1, 1), 3);
    EXPECT_EQ(fr.N_MODES_FITTED(1), 1);
    EXPECT_EQ(fr.MODE_RESULT(1, 1), 3);
    program.savePlotPng("fit_hotspots_rosin_rammler");
    EXPECT_TRUE(program.messages().empty());
}

// The single-set dialog reads every value it shows: a text that is not a
// number is refused there and keeps the dialog open with nothing stored; a
// value typed for a parameter left free is not taken, which one message
// says, naming the fields.
TEST(FitHotSpots, TheSingleSetDialogRefusesTextAndSaysWhatItDoesNotTake) {
    ProgramDriver program;
    startWithOneFittedSet(program);
    const auto mode1 = pointOf(1);
    ASSERT_TRUE(mode1.has_value());
    const core::FIT_SETTINGS_t before = core::FIT_SETTINGS;
    const core::Real target = core::CONDITIONING.TARGET_CRITERION(1);
    using test_support::Message;

    program.dialogs().runs.push_back(
        {single_fit_dialog::kDialog,
         {DialogAction::type(kValue[0][0], "abc"), DialogAction::type(kTarget, "0.5"), DialogAction::press(1),
          DialogAction::look([&](platform::DialogRecord& d) {
              EXPECT_EQ(d.focus().control, kValue[0][0]);
              EXPECT_EQ(program.messages(), (std::vector<Message>{{"Not a number",
                                                                   "Data set 1, Mode 1 Total: \"abc\" is not a "
                                                                   "number."}}));
              EXPECT_EQ(std::memcmp(&before, &core::FIT_SETTINGS, sizeof before), 0);
              EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), target);
          }),
          DialogAction::cancel()}});
    program.leftClick((*mode1)[0], (*mode1)[1]);
    EXPECT_EQ(std::memcmp(&before, &core::FIT_SETTINGS, sizeof before), 0);
    program.clearMessages();

    // Values typed for free parameters: OK stores the rest and says so once.
    program.dialogs().runs.push_back(
        {single_fit_dialog::kDialog,
         {DialogAction::type(kValue[0][0], "123"), DialogAction::type(kValue[0][2], "2.5"),
          DialogAction::check(kFreeze[0][1]), DialogAction::type(kValue[0][1], "0.45"), DialogAction::press(1)}});
    program.leftClick((*mode1)[0], (*mode1)[1]);
    EXPECT_EQ(program.messages(),
              (std::vector<Message>{{"Value not taken",
                                     "Data set 1, Mode 1 Total and Mode 1 Spread: the values typed are not taken: "
                                     "this dialog holds a parameter at a value only when it is frozen (its freeze "
                                     "box checked)."}}));
    EXPECT_EQ(core::FIT_SETTINGS.PARAM(2, 1, 1), 0.45f);
    EXPECT_EQ(core::FIT_SETTINGS.PARAM(1, 1, 1), before.PARAM(1, 1, 1));
    EXPECT_EQ(core::FIT_SETTINGS.PARAM(3, 1, 1), before.PARAM(3, 1, 1));
}

}  // namespace
}  // namespace dialogs
