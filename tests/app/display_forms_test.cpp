// A display form changes how the data are shown, never the data: every
// input point of every set stays as it was, to the bit, whatever form the
// display-data dialog chooses and whatever is drawn or reported meanwhile,
// and the data saved afterwards read back.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/data_set_page.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/report_pages.h"

namespace {

using core::Int;
using platform::DialogAction;
using test_support::ProgramDriver;

std::string text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.8g", double(v));
    return buf;
}

// The input points of the present component sets, every input column from
// FIRST to the extra boundary at LAST + 1, and where each set lies.
struct InputPoints {
    struct Set {
        Int k = 0, first = 0, last = 0, intervals = 0;
        std::vector<std::vector<float>> columns;
        std::vector<std::vector<core::logical>> include;
    };
    std::vector<Set> sets;

    static InputPoints now() {
        const auto& I = core::DATASET_INFO;
        const auto& P = core::DATASET_POINTS;
        InputPoints taken;
        for (Int k = 1; k <= core::kComponentSets; ++k) {
            if (I.PRESENT(k) <= 0) continue;
            Set s{k, I.FIRST(k), I.LAST(k), I.N_INTERVALS(k), {}, {{}}};
            for (const auto* c : {&P.POINT_SIZE, &P.POINT_SIZE2, &P.POINT_DATA, &P.POINT_ERROR, &P.POINT_BLANK,
                                  &P.DATA_CORR, &P.SIZE_CORR}) {
                s.columns.emplace_back();
                for (Int i = s.first; i <= s.last + 1; ++i) s.columns.back().push_back((*c)(i));
            }
            for (Int i = s.first; i <= s.last + 1; ++i) s.include[0].push_back(P.POINT_INCLUDE(i));
            taken.sets.push_back(std::move(s));
        }
        return taken;
    }

    // What differs from `before`, to the bit: the first point of each set
    // that does; empty when nothing does.
    std::string changedSince(const InputPoints& before) const {
        static const char* const kNames[] = {"POINT_SIZE",  "POINT_SIZE2", "POINT_DATA", "POINT_ERROR",
                                             "POINT_BLANK", "DATA_CORR",   "SIZE_CORR"};
        if (sets.size() != before.sets.size()) return "other sets present";
        std::string said;
        for (std::size_t j = 0; j < sets.size(); ++j) {
            const Set &a = before.sets[j], &b = sets[j];
            const std::string set = "set " + std::to_string(a.k);
            if (a.k != b.k || a.first != b.first || a.last != b.last || a.intervals != b.intervals) {
                said += set + " moved or changed length; ";
                continue;
            }
            for (std::size_t c = 0; c < a.columns.size(); ++c)
                for (std::size_t i = 0; i < a.columns[c].size(); ++i)
                    if (std::bit_cast<std::uint32_t>(a.columns[c][i]) !=
                        std::bit_cast<std::uint32_t>(b.columns[c][i])) {
                        said += set + ": " + kNames[c] + "(" + std::to_string(a.first + Int(i)) + ") " +
                                text(a.columns[c][i]) + " became " + text(b.columns[c][i]) + "; ";
                        break;
                    }
            if (a.include != b.include) said += set + ": an include flag changed; ";
        }
        return said;
    }
};

// Set 1's fit as the plot and the reports give it, as bits.
std::vector<std::uint32_t> fitOfSetOne() {
    const auto& R = core::FIT_RESULTS;
    std::vector<std::uint32_t> bits{std::uint32_t(R.INTERVALS_IN_FIT(1)), std::uint32_t(R.N_MODES_FITTED(1))};
    for (int m = 1; m <= core::kModes; ++m) {
        bits.push_back(std::uint32_t(R.MODE_RESULT(m, 1)));
        for (int p = 1; p <= 4; ++p) bits.push_back(std::bit_cast<std::uint32_t>(R.FIT_PARAMS(p, m, 1)));
    }
    return bits;
}

// The display-data dialog on set 1's tab with data form `item` ("Classified"
// 1, "Cumulative less than" 3), accepted: with the peg on, every component
// set shows the form, and the plot is refreshed with all sets shown.
void showDataForm(ProgramDriver& program, int item) {
    program.dialogs().runs.push_back(
        {145, {DialogAction::select(dialogs::data_page::kDataForm, item), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
}

// Tutorial 2 holds two sets, set 2 superimposed: the composite is never
// built, whatever form the sets are shown in. (A composite marked present
// without data was once taken by every pass that shows all sets as its
// input, writing set 1's second size and include flag.)
TEST(DisplayForms, ACumulativeFormChangesNoInputPoint) {
    report_pages::Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    const auto& I = core::DATASET_INFO;
    ASSERT_EQ(I.PRESENT(2), 1);
    ASSERT_EQ(I.PRESENT(5), 0);
    const InputPoints before = InputPoints::now();
    const std::vector<std::uint32_t> fit = fitOfSetOne();

    showDataForm(program, 3);
    ASSERT_EQ(I.DATA_TYPE_DISP(1), core::DATA_CUM_LESS);
    EXPECT_EQ(I.PRESENT(5), 0);
    EXPECT_EQ(InputPoints::now().changedSince(before), "");
    program.savePlotPng("display_forms_cumulative");
    std::size_t opened = 0;
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_EQ(opener.opened(++opened).size(), opened);
    EXPECT_EQ(InputPoints::now().changedSince(before), "");
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    ASSERT_EQ(opener.opened(++opened).size(), opened);
    EXPECT_EQ(InputPoints::now().changedSince(before), "");
    app::PLOTREFRESH();
    app::PLOTREFRESH();
    EXPECT_EQ(InputPoints::now().changedSince(before), "");

    showDataForm(program, 1);
    ASSERT_EQ(I.DATA_TYPE_DISP(1), core::DATA_CLASSIFIED);
    EXPECT_EQ(InputPoints::now().changedSince(before), "");
    EXPECT_EQ(fitOfSetOne(), fit);
    EXPECT_TRUE(program.messages().empty());

    // Saved, forgotten and read back: the same points, and no word.
    const std::filesystem::path file = program.folder() / "tutorial2.qbl";
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(InputPoints::now().changedSince(before), "");
    EXPECT_EQ(fitOfSetOne(), fit);
}

// The colour of the last "C" selector drawn: 15 (white) for a composite
// that holds data, 8 (grey) otherwise; 0 when none was drawn.
int compositeSelectorColour(const ProgramDriver& program) {
    int colour = 0;
    for (const std::string& l : program.drawingLines()) {
        const std::size_t at = l.find("\"C\" c=");
        if (l.starts_with("text ") && at != std::string::npos) colour = std::stoi(l.substr(at + 6));
    }
    return colour;
}

// A cumulative form and back leaves no composite behind: "C" stays grey and
// a save holds the two sets alone, as a save before the forms did (but for
// the file's name).
TEST(DisplayForms, ACumulativeFormAndBackLeaveNoEmptyComposite) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    EXPECT_EQ(compositeSelectorColour(program), 8);
    const std::filesystem::path before = program.folder() / "before.qbl", after = program.folder() / "after.qbl";
    program.answerFileDialog(before);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));

    showDataForm(program, 3);
    showDataForm(program, 1);
    program.clearDrawing();
    core::DATASET_INFO.CURRENT_SET = 1;
    app::PLOTREFRESH();
    EXPECT_EQ(core::DATASET_INFO.PRESENT(5), 0);
    EXPECT_EQ(compositeSelectorColour(program), 8);
    program.answerFileDialog(after);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    const std::string saved = test_support::fileBytes(after);
    EXPECT_EQ(saved.find("COMPOSITE DATA SET"), std::string::npos);
    std::string expected = test_support::fileBytes(before);
    expected.replace(expected.find("before"), 6, "after");
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
