// The tutorials, New data set, Input data and the settings dialogs in the
// started program, chosen from its menus; pictures of the plot and of each
// dialog are kept in test_output/.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/page_setup.h"
#include "platform/api/dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "support/program_driver.h"
#include "support/scoped_locale.h"
#include "textio/logical.h"

namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

// Whether some text drawn since the last clear holds the words.
bool drew(const ProgramDriver& program, std::string_view words) {
    for (const auto& l : program.drawingLines())
        if (l.find(words) != std::string::npos) return true;
    return false;
}

// A look action that keeps a picture of the open dialog.
DialogAction picture(std::string name) {
    return DialogAction::look([name](platform::DialogRecord& d) {
        const QImage shot = platform::qt::grabDialog(d);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString((test_support::testOutputFolder() / (name + ".png")).string())));
    });
}

TEST(TutorialsInTheProgram, EachTutorialLoadsFitsAndDraws) {
    ProgramDriver program;
    program.start();
    EXPECT_FALSE(program.menuEnabled("&Edit", "&Input data..."));

    const auto& fitted = core::FIT_RESULTS.N_MODES_FITTED;
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 1);
    EXPECT_GE(fitted(1), 2);
    EXPECT_TRUE(drew(program, "Tutorial 1 Distribution"));
    EXPECT_TRUE(drew(program, "This is a sample text box."));
    EXPECT_TRUE(program.menuEnabled("&Edit", "&Plot setup..."));
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 2..."));
    program.savePlotPng("tutorial_1");

    program.clearDrawing();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 1);
    EXPECT_GE(fitted(1), 1);
    EXPECT_GE(fitted(2), 1);
    EXPECT_TRUE(drew(program, "Tutorial 2 Distribution"));
    EXPECT_TRUE(drew(program, "VRDQ Data Set"));
    EXPECT_TRUE(drew(program, "KLN Data Set"));
    EXPECT_FALSE(drew(program, "This is a sample text box."));
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 3..."));
    // As its help page says: set 2 superimposed, no composite formed.
    EXPECT_EQ(core::DATASET_INFO.OVERLAY_MODE(2), core::OVERLAY_SUPERIMPOSED);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(core::kCompositeSet), 0);
    program.savePlotPng("tutorial_2");

    // New data set: nothing left to show, and the commands that need data
    // set 1 are grayed at once.
    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 0);
    EXPECT_FALSE(program.menuEnabled("&Edit", "&Input data..."));
    EXPECT_FALSE(program.menuEnabled("&File", "&Read component data set 3..."));
    EXPECT_TRUE(program.menuEnabled("&Help", "&Load Tutorial 1 data"));
    program.savePlotPng("new_data_set");
}

// A user's session on the two largest start-up screens, pictured as
// tour_<width>x<height>_<step>.png: Tutorial 1, Tutorial 2, Tutorial 1 again
// (drawn exactly as the first time), colour and back to black and white,
// the composite of the two sets merged (selector C), set 1 alone as
// frequency and as cumulative data.
class UserSession : public ::testing::TestWithParam<platform::ScreenSize> {};

TEST_P(UserSession, TutorialsColoursCompositeAndDisplayTypes) {
    test_support::ProgramOptions options;
    options.screen = GetParam();
    ProgramDriver program(options);
    program.start();
    const std::string prefix =
        "tour_" + std::to_string(options.screen.width) + "x" + std::to_string(options.screen.height) + "_";
    auto picture = [&](const std::string& step) { program.savePlotPng(prefix + step); };

    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const std::vector<std::string> first = program.drawingLines();
    picture("tutorial_1");
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    picture("tutorial_2");
    program.clearDrawing();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    EXPECT_EQ(program.drawingLines(), first);

    namespace ps = dialogs::page_setup;
    program.dialogs().runs.push_back({ps::kDialog, {DialogAction::check(ps::kColor), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_FALSE(textio::isTrue(core::PLOT_SETTINGS.COLOR_PLOTS));
    picture("tutorial_1_colour");
    program.dialogs().runs.push_back({ps::kDialog, {DialogAction::check(ps::kBlackAndWhite), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_TRUE(textio::isTrue(core::PLOT_SETTINGS.COLOR_PLOTS));

    // Merged, the two sets make the composite; its selector shows it.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    core::DATASET_INFO.OVERLAY_MODE(2) = core::OVERLAY_MERGED;
    app::PLOTREFRESH();
    picture("tutorial_2_merged");
    program.clearDrawing();
    program.leftClick(10000, 875);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 5);
    EXPECT_TRUE(drew(program, "Composite Data Set"));
    picture("composite");

    program.rightClick(8700, 875);  // set 1 alone
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    for (const core::Int type : {core::DATA_FREQUENCY, core::DATA_CUM_LESS}) {
        core::DATASET_INFO.DATA_TYPE_DISP(1) = type;
        program.clearDrawing();
        app::PLOTREFRESH();
        EXPECT_TRUE(drew(program, "Tutorial 2 Distribution"));
        picture(type == core::DATA_FREQUENCY ? "frequency" : "cumulative");
    }
    EXPECT_TRUE(drew(program, "Cumulative number less than"));
    EXPECT_TRUE(program.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(LargestScreens, UserSession,
                         ::testing::Values(platform::ScreenSize{1600, 1200}, platform::ScreenSize{1280, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(TutorialsInTheProgram, InputDataEditedInTheTextEditor) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    // The user doubles every data value of the table.
    program.onEditor([](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        in.close();
        std::ofstream out(file, std::ios::trunc);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i < 2) {
                out << lines[i] << '\n';
                continue;
            }
            const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
            float size = 0, data = 0, corr = 0;
            std::sscanf(lines[i].c_str(), "%f %f %f", &size, &data, &corr);
            out << size << ' ' << 2 * data << ' ' << corr << '\n';
        }
    });
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
    ASSERT_EQ(program.editedFiles().size(), 1u);
    EXPECT_EQ(program.editedFiles()[0], program.folder() / "InputData.edt");
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 34);
    EXPECT_FLOAT_EQ(core::DATASET_POINTS.POINT_DATA(1), 2 * 3.7372f);
    program.savePlotPng("input_data_doubled");
}

TEST(TutorialsInTheProgram, SettingsDialogsOnTheirWidgets) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));

    program.dialogs().runs.push_back(
        {114,
         {picture("plot_setup"), DialogAction::check(1074), DialogAction::type(1188, "100"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_FALSE(textio::isTrue(core::PLOT_SETTINGS.COLOR_PLOTS));
    EXPECT_EQ(core::PLOT_SETTINGS.FONT_SIZE(1), 100);
    EXPECT_TRUE(std::filesystem::exists(program.folder() / "Quiblen.PRM"));
    program.savePlotPng("tutorial_1_colour");

    program.dialogs().runs.push_back(
        {137, {picture("program_parameters"), DialogAction::check(1199), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Edit Quiblen parameters..."));
    EXPECT_EQ(core::APP_STATE.AUTO_REFIT, 0);

    ASSERT_TRUE(program.chooseMenu("&Edit", "&Restore default Quiblen parameters..."));
    EXPECT_TRUE(textio::isTrue(core::PLOT_SETTINGS.COLOR_PLOTS));

    program.dialogs().runs.push_back({115, {picture("about"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Help", "&About Quiblen"));
    EXPECT_EQ(program.dialogs().opened, (std::vector<int>{114, 137, 115}));
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace

namespace {

// The included intervals of component set k as the point store holds them.
int includedIntervals(int k) {
    const auto& I = core::DATASET_INFO;
    int n = 0;
    for (core::Int i = I.FIRST(k); i <= I.LAST(k); ++i) n += textio::isTrue(core::DATASET_POINTS.FIT_INCLUDE(i));
    return n;
}

}  // namespace

// Tutorial 2 draws sets 1 and 2 overlaid: set 2's pass fits both sets
// together, set 1 over the range of its own fit. Set 1's own conditioning
// leaves out its first interval (a dip at the lower end); the joint fit
// leaves it out as well and fits the same intervals as set 1 alone.
TEST(TutorialsInTheProgram, SetsFittedTogetherKeepTheRangesOfTheirOwnFits) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    const auto& I = core::DATASET_INFO;
    ASSERT_EQ(I.PRESENT(2), 1);
    ASSERT_TRUE(textio::isTrue(core::PLOT_RANGE.SHOW_ALL_SETS));

    // What the joint fit of set 2's pass saw of set 1.
    const core::Int fittedFirst = I.FITTED_RANGE(1, 1), fittedLast = I.FITTED_RANGE(2, 1);
    EXPECT_GT(fittedFirst, I.FIRST(1));
    for (core::Int i = I.FIRST(1); i <= I.LAST(1); ++i) {
        if (i < fittedFirst || i > fittedLast) {
            EXPECT_FALSE(textio::isTrue(core::DATASET_POINTS.FIT_INCLUDE(i))) << i;
        }
    }
    const int joint = includedIntervals(1);
    EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), joint);

    // Set 1 fitted alone.
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
    app::PLOTREFRESH();
    EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), joint);
    EXPECT_EQ(includedIntervals(1), joint);
    EXPECT_TRUE(program.messages().empty());
}
