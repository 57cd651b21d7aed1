// What the plot, the fit report and the saved files say is what the program
// holds, as a user meets it through the real program, offscreen: the fit
// report's boundaries in the unit of their numbers, no composite left from a
// file no longer read, correction factors that survive a save, and an
// Input-data dialog cancelled that leaves the set shown.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_set_page.h"
#include "files/data_file.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/state_snapshot.h"
#include "tests/app/program_steps.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using program_steps::clickSelector;
using test_support::ProgramDriver;

constexpr int kDisplayDialog = 145;
constexpr int kInputDialog = 150;

// Component sets 1 to n of lognormal number spectra (30 intervals from 0.01
// to 40 in the size unit given), shown in that unit, with the overlay
// modes given (set 1 Base), saved as `file`.
void writeSets(const fs::path& file, std::initializer_list<core::Int> overlays, core::Int sizeUnit = 2) {
    (void)core::clearSets();
    core::Int k = 0;
    for (const core::Int overlay : overlays) {
        ++k;
        ProgramDriver::loadLognormalSet(k, 30, 1000.0, 0.3 * k, 1.6, 0.01, 40.0);
        core::DATASET_INFO.OVERLAY_MODE(k) = overlay;
        core::UNITS.SIZE_UNITS_IN(k) = sizeUnit;
        core::UNITS.SIZE_UNITS_DISP(k) = sizeUnit;
    }
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
}

void read(ProgramDriver& program, const fs::path& file) {
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
}

void saveAll(ProgramDriver& program, const fs::path& file) {
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
}

// A saved data file without the lines that name it and its date.
std::string savedSets(const fs::path& file) {
    const std::string text = test_support::withoutDateLine(test_support::fileBytes(file));
    return text.substr(text.find('\n') + 1);
}

// The text in brackets on the fit report's line that begins with `label`.
std::string unitOnLine(const std::string& page, std::string_view label) {
    const std::size_t at = page.find(label);
    if (at == std::string::npos) return "(no line " + std::string(label) + ")";
    const std::size_t open = page.find('[', at), close = page.find(']', at);
    return page.substr(open + 1, close - open - 1);
}

// The fit report gives the fitting boundaries in the unit their numbers are
// in, the unit of the sizes shown, whatever unit the dialogs remember.
TEST(ShownAsHeld, TheFitReportsBoundariesAreInTheUnitShown) {
    for (core::Int unit = 1; unit <= core::kSizeUnits; ++unit) {
        SCOPED_TRACE(unit);
        ProgramDriver program;
        program.start();
        const fs::path file = program.folder() / "shown.qbl";
        writeSets(file, {core::OVERLAY_BASE}, unit);
        read(program, file);
        // The set shown in another unit, then the file read again.
        const core::Int other = unit == 2 ? 1 : 2;
        program.dialogs().runs.push_back(
            {kDisplayDialog, {DialogAction::select(dialogs::data_page::kSizeUnits, other), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
        ASSERT_EQ(core::UNITS.SIZE_UNITS_DISP(1), other);
        read(program, file);
        ASSERT_EQ(core::UNITS.SIZE_UNITS_DISP(1), unit);

        const std::string page = test_support::fileBytes(program.folder() / "Fit_Report.htm");
        const std::string name(core::UNIT_NAMES.SIZE_UNIT_NAMES_HTML(core::SIZE_DP, unit).trimmed());
        EXPECT_EQ(unitOnLine(page, "Particle size:"), name);
        EXPECT_EQ(unitOnLine(page, "Minimum particle size in fit:"), name);
        EXPECT_EQ(unitOnLine(page, "Maximum particle size in fit:"), name);
        EXPECT_TRUE(program.messages().empty());
    }
}

// After a read the composite is the one the sets held build, or none: a
// file without a merged set leaves "C" grey and saves no composite, and
// reading that file back, here or in a fresh program, shows the same.
TEST(ShownAsHeld, AReadLeavesNoCompositeOfTheFileBefore) {
    const fs::path folder = test_support::testOutputFolder() / "shown_as_held_composite";
    fs::create_directories(folder);
    const fs::path gen3 = folder / "gen3.qbl", mix1 = folder / "mix1.qbl", saved = folder / "saved.qbl",
                   again = folder / "again.qbl", fresh = folder / "fresh.qbl";
    auto& I = core::DATASET_INFO;
    std::string savedThere;
    QImage shownThere;
    {
        ProgramDriver program;
        program.start();
        writeSets(gen3,
                  {core::OVERLAY_BASE, core::OVERLAY_MERGED, core::OVERLAY_SUPERIMPOSED, core::OVERLAY_SUPERIMPOSED});
        writeSets(mix1, {core::OVERLAY_BASE, core::OVERLAY_SUPERIMPOSED, core::OVERLAY_SUPERIMPOSED});
        read(program, gen3);
        ASSERT_EQ(I.PRESENT(5), 1);
        clickSelector(program, 5);
        ASSERT_EQ(I.CURRENT_SET, 5);

        read(program, mix1);
        EXPECT_EQ(I.PRESENT(5), 0);
        clickSelector(program, 5);  // grey: nothing happens
        EXPECT_EQ(I.CURRENT_SET, 1);
        saveAll(program, saved);
        EXPECT_EQ(test_support::fileBytes(saved).find("COMPOSITE DATA SET"), std::string::npos);

        read(program, saved);
        EXPECT_EQ(I.PRESENT(5), 0);
        saveAll(program, again);
        savedThere = savedSets(again);
        shownThere = program.plotImage();
        EXPECT_TRUE(program.messages().empty());
    }
    ProgramDriver program;
    program.start();
    read(program, saved);
    EXPECT_EQ(I.PRESENT(5), 0);
    saveAll(program, fresh);
    EXPECT_EQ(savedSets(fresh), savedThere);
    EXPECT_TRUE(program.plotImage() == shownThere);
}

// A size or data correction factor typed in the Input-data dialog comes
// back from a saved file as it was typed, in the row's seven columns, as
// near as they can hold it, whatever the locale's decimal mark; the row's
// other fields keep their form.
TEST(ShownAsHeld, CorrectionFactorsSurviveASave) {
    struct Case {
        const char* typed;
        const char* written;  // columns 17-23 and 39-45
        float readBack;
    };
    const Case cases[] = {
        {"0.00003", "3.0E-05", 3e-5f},        // below the fixed form's last decimal
        {"0.000123", "1.23E-4", 1.23e-4f},    // more digits than the fixed form holds
        {"0.33333334", "0.33333", 0.33333f},  // more digits than seven columns hold
        {"2.5", " 2.5000", 2.5f},             // the fixed form, as always
    };
    for (const char* locale : {"", "fr_FR.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            SCOPED_TRACE(locale);
            test_support::ProgramOptions options;
            options.locale = locale;
            ProgramDriver program(options);
            program.start();
            const fs::path file = program.folder() / "corrected.qbl";
            writeSets(file, {core::OVERLAY_BASE});
            read(program, file);
            using dialogs::editor_grid::dataCorrCell;
            using dialogs::editor_grid::sizeCorrCell;
            program.dialogs().runs.push_back({kInputDialog,
                                              {DialogAction::type(sizeCorrCell(1), c.typed),
                                               DialogAction::type(dataCorrCell(1), c.typed), DialogAction::press(1)}});
            ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
            const fs::path saved = program.folder() / "saved.qbl";
            saveAll(program, saved);

            const std::string text = test_support::fileBytes(saved);
            const std::size_t header = text.find(" Correction");
            ASSERT_NE(header, std::string::npos);
            const std::size_t rowStart = text.find('\n', header) + 1;
            const std::string row = text.substr(rowStart, text.find('\n', rowStart) - rowStart);
            EXPECT_EQ(row.substr(16, 7), c.written) << row;
            EXPECT_EQ(row.substr(38, 7), c.written) << row;
            EXPECT_EQ(row[23], ' ');
            EXPECT_EQ(row[45], ' ');
            EXPECT_EQ(row.size(), 90u);  // the other fields where they always stand

            read(program, saved);
            const core::Int first = core::DATASET_INFO.FIRST(1);
            EXPECT_EQ(core::DATASET_POINTS.SIZE_CORR(first), c.readBack);
            EXPECT_EQ(core::DATASET_POINTS.DATA_CORR(first), c.readBack);
            EXPECT_TRUE(program.messages().empty());
        }
}

// Cancel in the Input-data dialog changes nothing, the set shown included:
// clicks and saves go on acting on the set the plot shows.
TEST(ShownAsHeld, InputDataCancelledLeavesTheSetShown) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    clickSelector(program, 2);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 2);
    const test_support::StateSnapshot before;
    program.dialogs().runs.push_back({kInputDialog, {DialogAction::selectTab(1312, 3), DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 2);
    EXPECT_EQ(before.changedSince(), std::vector<std::string>{});
}

// A composite shown, then File "New data set...": the composite goes with
// the sets, and a file whose sets merge read next builds its own, as in a
// program that read that file first.
TEST(ShownAsHeld, NewDataSetThenAFileWhoseSetsMergeShowsItsOwnComposite) {
    const fs::path folder = test_support::testOutputFolder() / "shown_as_held_new_data";
    fs::create_directories(folder);
    const fs::path gen3 = folder / "gen3.qbl", a = folder / "a.qbl", b = folder / "b.qbl";
    auto& I = core::DATASET_INFO;
    std::string there;
    QImage shownThere;
    {
        ProgramDriver program;
        program.start();
        writeSets(gen3, {core::OVERLAY_BASE, core::OVERLAY_MERGED, core::OVERLAY_SUPERIMPOSED});
        read(program, gen3);
        ASSERT_EQ(I.PRESENT(5), 1);
        clickSelector(program, 5);
        ASSERT_EQ(I.CURRENT_SET, 5);
        ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
        EXPECT_EQ(I.PRESENT(5), 0);
        read(program, gen3);
        EXPECT_EQ(I.PRESENT(5), 1);
        clickSelector(program, 5);
        EXPECT_EQ(I.CURRENT_SET, 5);
        saveAll(program, a);
        there = savedSets(a);
        shownThere = program.plotImage();
        EXPECT_TRUE(program.messages().empty());
    }
    ProgramDriver program;
    program.start();
    read(program, gen3);
    clickSelector(program, 5);
    saveAll(program, b);
    EXPECT_EQ(savedSets(b), there);
    EXPECT_TRUE(program.plotImage() == shownThere);
}

// A set added by a tab change of the Input-data dialog goes again with its
// Cancel: set 2 absent, nothing of the program changed, the plot as it was.
TEST(ShownAsHeld, InputDataCancelledTakesBackASetATabChangeAdded) {
    ProgramDriver program;
    program.start();
    const fs::path file = program.folder() / "one.qbl";
    writeSets(file, {core::OVERLAY_BASE});
    read(program, file);
    ASSERT_EQ(core::DATASET_INFO.PRESENT(2), 0);
    const QImage shown = program.plotImage();
    const test_support::StateSnapshot before;
    using dialogs::editor_grid::dataCell;
    using dialogs::editor_grid::sizeCell;
    auto addSet2 = [&](DialogAction end) {
        program.dialogs().runs.push_back({kInputDialog,
                                          {DialogAction::selectTab(1312, 2), DialogAction::type(sizeCell(1), "0.1"),
                                           DialogAction::type(dataCell(1), "5"), DialogAction::type(sizeCell(2), "0.2"),
                                           DialogAction::type(dataCell(2), "6"), DialogAction::type(sizeCell(3), "0.4"),
                                           DialogAction::type(dataCell(3), "7"), DialogAction::type(sizeCell(4), "0.8"),
                                           DialogAction::selectTab(1312, 1), end}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    };
    addSet2(DialogAction::cancel());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 0);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(before.changedSince(), std::vector<std::string>{});
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 2..."));
    EXPECT_FALSE(program.menuEnabled("&File", "&Read component data set 3..."));
    EXPECT_TRUE(program.plotImage() == shown);
    clickSelector(program, 2);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_TRUE(program.messages().empty());
    addSet2(DialogAction::press(1));  // the same with OK adds set 2
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 1);
}
}  // namespace
