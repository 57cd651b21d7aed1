// Where every way of entering a data set puts it in the point store: the
// data-file readers, the instrument export, the free-format import, the
// input-data dialog's editor, the analytic data, "Input data..." in the
// text editor, the tutorials, the random partition and "New data set".
// Each is run over the same situations (behind the set before, behind an
// absent set, growing and shrinking before present sets, at the store's
// limit); the sets it did not enter must keep every input value at their
// new place, no two present sets may overlap, and the composite's slot
// from index 4002 stays untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/new_data.h"
#include "app/set_operations.h"
#include "app/tutorials.h"
#include "command_fixture.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/defaults.h"
#include "core/state.h"
#include "dialogs/analytic_data.h"
#include "dialogs/data_editor.h"
#include "dialogs/input_data.h"
#include "dialogs/module_state.h"
#include "files/data_file.h"
#include "files/export_reader.h"
#include "files/freeform_import.h"
#include "support/program_driver.h"
#include "support/set_layout.h"
#include "textio/format.h"

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Int;
using core::Real;
using platform::DialogAction;

// The record of a component set as the checks see it; an absent set is
// only checked for its flag.
struct Place {
    Int first = 0, last = 0, intervals = 0;
    Int present = 0;
};
constexpr Place kAbsent{};
using Places = std::array<Place, core::kComponentSets>;

Place at(Int first, Int intervals) { return {first, first + intervals - 1, intervals, 1}; }

// Every input column of a set not entered carries a value made from the
// set and the point (j from 0; j = n is the extra element), so that a move
// can be followed column by column.
Real tag(Int s, Int j, int column) { return static_cast<Real>(1000 * s + 10 * j + column); }

// Sentinels in the composite's slot.
constexpr Real kSlotSize = 777.0f, kSlotData = 778.0f;

// A data file of one classified set of n intervals with boundaries 1, 2,
// ..., n + 1 and data 1, written from a fresh state; with brokenRows its
// first input row does not read.
std::string writeDataFile(const std::filesystem::path& path, Int n, bool brokenRows = false) {
    core::resetInitialState();
    core::RESTORE_DEFAULTS();
    test_support::placeComponentSet(1, n);
    for (Int j = 0; j <= n; ++j) {
        DATASET_POINTS.POINT_SIZE(1 + j) = static_cast<Real>(j + 1);
        DATASET_POINTS.POINT_DATA(1 + j) = 1.0f;
    }
    core::CONVERTDATA(1);
    const std::string name = path.string();
    EXPECT_TRUE(files::WRITER(name, 1).ok());
    if (brokenRows) {
        // The first input row does not read.
        std::vector<std::string> lines;
        std::ifstream in(name);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].rfind("   Dp", 0) == 0) lines[i + 1] = "    one two three";
        std::ofstream out(name, std::ios::trunc);
        for (const auto& l : lines) out << l << '\n';
    }
    return name;
}

class SetPlaces : public app::testing::CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        core::RESTORE_DEFAULTS();
    }

    // ---- the situation before
    void fresh() {
        core::resetInitialState();
        core::RESTORE_DEFAULTS();
        core::APP_STATE.SETTINGS_PATH = settingsFile.string();
        core::APP_STATE.AUTO_REFIT = 0;
        auto& P = DATASET_POINTS;
        P.POINT_SIZE(core::kCompositeFirst) = kSlotSize;
        P.POINT_DATA(core::kCompositeFirst) = kSlotData;
        tagged_.clear();
        messages.clear();
    }
    // The sets (set, first, intervals) laid out as the program lays them
    // out, each where `first` says, present with classified intervals and
    // every input column tagged. With closedSetTwo, set 2 absent between
    // present sets 1 and 3 holds the record a closed set keeps (a file
    // without a point read into it): no intervals, right behind set 1.
    void tagSets(const std::vector<std::array<Int, 3>>& sets, bool closedSetTwo = false) {
        auto& I = DATASET_INFO;
        auto& P = DATASET_POINTS;
        auto intervalsOf = [&](Int s) {
            for (const auto& [set, first, n] : sets)
                if (set == s) return n;
            return Int{0};
        };
        const bool closeTwo = closedSetTwo && intervalsOf(1) > 0 && intervalsOf(2) == 0 && intervalsOf(3) > 0;
        for (Int s = 1; s <= core::kComponentSets; ++s) {
            if (intervalsOf(s) > 0) test_support::placeComponentSet(s, intervalsOf(s));
            if (s == 2 && closeTwo) test_support::placeComponentSet(2, 1);
        }
        if (closeTwo) core::cutSet(2, 0);
        for (const auto& [s, first, n] : sets) {
            ASSERT_EQ(I.FIRST(s), first) << "set " << s;
            I.N_CONV(s) = n;
            I.FIT_FIRST(s) = first;
            I.FIT_LAST(s) = first + n - 1;
            I.DATA_TYPE_IN(s) = core::DATA_CLASSIFIED;
            for (Int j = 0; j <= n; ++j) {
                const Int i = first + j;
                P.POINT_SIZE(i) = tag(s, j, 1);
                P.POINT_DATA(i) = tag(s, j, 3);
                P.SIZE_CORR(i) = tag(s, j, 4);
                P.DATA_CORR(i) = tag(s, j, 5);
                P.POINT_ERROR(i) = tag(s, j, 6);
                P.POINT_BLANK(i) = tag(s, j, 7);
                P.POINT_INCLUDE(i) = (j % 2) ? core::kTrue : core::kFalse;
            }
            tagged_.push_back({s, n});
        }
    }

    // ---- the checks after
    void expectPlaces(const Places& want) {
        const auto& I = DATASET_INFO;
        for (Int s = 1; s <= core::kComponentSets; ++s) {
            SCOPED_TRACE(testing::Message() << "set " << s);
            const Place& w = want[static_cast<std::size_t>(s - 1)];
            EXPECT_EQ(I.PRESENT(s), w.present);
            if (w.present == 0) continue;
            EXPECT_EQ(I.FIRST(s), w.first);
            EXPECT_EQ(I.LAST(s), w.last);
            EXPECT_EQ(I.N_INTERVALS(s), w.intervals);
        }
    }
    // The tagged sets still present hold their values wherever they are.
    void expectTaggedSetsIntact(std::vector<Int> entered) {
        const auto& I = DATASET_INFO;
        const auto& P = DATASET_POINTS;
        for (const auto& [s, n] : tagged_) {
            if (std::find(entered.begin(), entered.end(), s) != entered.end() || I.PRESENT(s) != 1) continue;
            SCOPED_TRACE(testing::Message() << "tagged set " << s);
            ASSERT_EQ(I.LAST(s) - I.FIRST(s) + 1, n);
            for (Int j = 0; j <= n; ++j) {
                const Int i = I.FIRST(s) + j;
                ASSERT_EQ(P.POINT_SIZE(i), tag(s, j, 1)) << j;
                ASSERT_EQ(P.POINT_DATA(i), tag(s, j, 3)) << j;
                ASSERT_EQ(P.SIZE_CORR(i), tag(s, j, 4)) << j;
                ASSERT_EQ(P.DATA_CORR(i), tag(s, j, 5)) << j;
                ASSERT_EQ(P.POINT_ERROR(i), tag(s, j, 6)) << j;
                ASSERT_EQ(P.POINT_BLANK(i), tag(s, j, 7)) << j;
                ASSERT_EQ(P.POINT_INCLUDE(i), (j % 2) ? core::kTrue : core::kFalse) << j;
            }
        }
    }
    // No two present component sets share an element (extra boundary
    // included), and none reaches the composite's slot, which is as it was
    // (unless the store was started afresh, slotKept false).
    static void expectNoOverlap(bool slotKept = true) {
        const auto& I = DATASET_INFO;
        for (Int a = 1; a <= core::kComponentSets; ++a) {
            if (I.PRESENT(a) != 1) continue;
            EXPECT_GE(I.FIRST(a), 1) << a;
            EXPECT_LE(I.LAST(a) + 1, core::kCompositeFirst - 1) << a;
            for (Int b = a + 1; b <= core::kComponentSets; ++b) {
                if (I.PRESENT(b) != 1) continue;
                EXPECT_TRUE(I.LAST(a) + 1 < I.FIRST(b) || I.LAST(b) + 1 < I.FIRST(a)) << a << " and " << b;
            }
        }
        if (!slotKept) return;
        EXPECT_EQ(DATASET_POINTS.POINT_SIZE(core::kCompositeFirst), kSlotSize);
        EXPECT_EQ(DATASET_POINTS.POINT_DATA(core::kCompositeFirst), kSlotData);
    }
    std::size_t dataLimitMessages() const {
        std::size_t n = 0;
        for (const auto& m : messages) {
            EXPECT_EQ(m.first, "Data limit exceeded") << m.second;
            if (m.first == "Data limit exceeded") ++n;
        }
        return n;
    }

    // ---- the inputs: classified sets of n intervals with boundaries 1, 2,
    // ..., n + 1 and data 1.
    std::string dataFile(Int n, bool brokenRows = false) {
        return writeDataFile(folder / ("set" + std::to_string(n) + (brokenRows ? "b" : "") + ".qbl"), n, brokenRows);
    }
    std::string exportFile(Int vrdq, Int kln) {
        auto channels = [](Int n, const std::string& separator) {
            std::string flags, upper, mid, conc;
            for (Int j = 1; j <= n; ++j) {
                flags += "1 ";
                upper += (j > 1 ? separator : "") + std::to_string(j + 1);
                mid += (j > 1 ? ", " : "") + std::to_string(j) + ".5";
                conc += (j > 1 ? ", " : "") + std::string("1.0");
            }
            return std::array<std::string, 4>{flags, upper, mid, conc};
        };
        const auto v = channels(vrdq, ", ");
        const auto k = channels(kln, ";");
        std::vector<std::string> lines = {"JQX ZAV export",
                                          "-------- VRDQ INPUT DATA --------",
                                          "Channel include flags: " + v[0],
                                          "Lower channel boundary (nm): 1.0",
                                          "Upper channel boundaries (nm): " + v[1],
                                          "Channel midpoints (nm): " + v[2],
                                          "Concentration: dN/dlogD: #/cc: " + v[3]};
        if (kln > 0) {
            std::string flags;
            for (Int j = 1; j <= kln; ++j) flags += "1";
            lines.insert(lines.end(), {"-------- KLN INPUT DATA --------", textio::padded("Include flag:", 13) + flags,
                                       textio::padded("Lower boundary (nm):", 23) + "1.0",
                                       textio::padded("Upper boundaries (nm):", 24) + k[1],
                                       textio::padded("Midpoints (nm):", 23) + k[2],
                                       textio::padded("Concentration dN/dlogD (#/cc), aerodynamic:", 47) + k[3]});
        }
        const std::string name = (folder / "export.txt").string();
        std::ofstream out(name, std::ios::trunc);
        for (const auto& l : lines) out << l << '\n';
        return name;
    }
    std::string tableFile(Int n) {
        const std::string name = (folder / ("table" + std::to_string(n) + ".txt")).string();
        std::ofstream out(name, std::ios::trunc);
        for (Int j = 1; j <= n; ++j) out << j << " 1\n";
        return name;
    }
    static void useTableTemplate() {
        auto& ff = core::FREEFORMAT;
        ff.FF_DATA_TYPE = core::DATA_CLASSIFIED;
        ff.FF_LEADING_ROWS = 0;
        ff.FF_INSTRUMENT_EXPORT = core::kFalse;
        ff.FF_KIND_COLUMN.fill(0);
        ff.FF_KIND_COLUMN(1) = 1;
        ff.FF_KIND_COLUMN(2) = 2;
        core::rebuildFreeFormatColumnMap();
    }
    // The editor's rows of n intervals typed over whatever the grid shows:
    // boundaries 1..n + 1 with data 1, the last boundary without data, and
    // the rows of a longer set held before cleared behind them (a blank row
    // may only follow the last row of the set).
    void typeIntoEditor(Int k, Int n) {
        using namespace dialogs::editor_grid;
        std::vector<DialogAction> actions;
        if (k != 1) actions.push_back(DialogAction::selectTab(1312, static_cast<int>(k)));
        const auto& I = core::DATASET_INFO;
        const Int rows = std::max<Int>(n + 2, I.PRESENT(k) != 0 ? I.N_INTERVALS(k) + 2 : 0);
        for (Int row = 1; row <= rows; ++row) {
            const int page = static_cast<int>((row - 1) / kRows);
            const int gridRow = static_cast<int>((row - 1) % kRows) + 1;
            if (gridRow == 1 && page > 0) actions.push_back(DialogAction::scroll(kScrollBar, page * kRows + 1));
            const std::string size = row <= n + 1 ? std::to_string(row) : "0";
            const std::string data = row <= n ? "1" : "0";
            actions.push_back(DialogAction::type(sizeCell(gridRow), size));
            actions.push_back(DialogAction::type(dataCell(gridRow), data));
        }
        actions.push_back(DialogAction::press(1));
        userDoes(150, actions);
        ASSERT_TRUE(dialogs::INPUT_DATA_PARAMETERS_DIALOG2());
    }
    // "Input data..." with the table of n intervals typed in the editor.
    void typeIntoTextEditor(Int k, Int n) {
        editor = [n](const std::string& file) {
            std::vector<std::string> lines;
            {
                std::ifstream in(file);
                for (std::string l; std::getline(in, l) && lines.size() < 2;) lines.push_back(l);
            }
            std::ofstream out(file, std::ios::trunc);
            for (const auto& l : lines) out << l << '\n';
            for (Int j = 1; j <= n; ++j)
                out << textio::format1PG(Real(j), 16, 9) << textio::format1PG(1.0f, 16, 9)
                    << textio::format1PG(1.0f, 16, 9) << '\n';
            out << textio::format1PG(Real(n + 1), 16, 9) << '\n';
        };
        DATASET_INFO.CURRENT_SET = k;
        app::INPUT_DATA_DIALOG();
        editor = nullptr;
    }
    // Analytic data of n intervals (30 per decade) from size 1: one
    // lognormal mode whose range (mean / spread^3 to mean x spread^3)
    // spans n / 30 decades.
    static void analyticData(Int k, Int n) {
        auto& F = core::FIT_SETTINGS;
        const Real spread = static_cast<Real>(std::pow(10.0, double(n) / 180.0));
        for (Int m = 1; m <= core::kModes; ++m) F.FIT_FUNCTION(m, k) = m == 1 ? 2 : 0;
        F.PARAM(1, 1, k) = 1000.0f;
        F.PARAM(2, 1, k) = spread * spread * spread;
        F.PARAM(3, 1, k) = spread;
        dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH = core::kTrue;
        dialogs::GENANALYTDATA(static_cast<int>(k));
    }

    std::vector<std::pair<Int, Int>> tagged_;  // (set, intervals)
};

// The ways of entering component set k with n intervals.
enum class Caller { DataFile, FreeForm, Editor, TextEditor, Analytic };
const char* nameOf(Caller c) {
    switch (c) {
        case Caller::DataFile: return "data file";
        case Caller::FreeForm: return "free-format table";
        case Caller::Editor: return "input-data dialog";
        case Caller::TextEditor: return "Input data in the text editor";
        case Caller::Analytic: return "analytic data";
    }
    return "";
}

struct Situation {
    const char* name;
    std::vector<std::array<Int, 3>> before;  // (set, first, intervals) tagged and present
    Int set, intervals;                      // entered
    Places after;
    std::size_t limitMessages;
};

const Situation kSituations[] = {
    {"behind the set before", {{1, 1, 10}}, 2, 5, {at(1, 10), at(12, 5), kAbsent, kAbsent}, 0},
    {"behind an absent set", {{1, 1, 10}}, 3, 4, {at(1, 10), kAbsent, at(12, 4), kAbsent}, 0},
    {"growing before present sets",
     {{1, 1, 10}, {2, 12, 5}, {3, 18, 4}},
     1,
     13,
     {at(1, 13), at(15, 5), at(21, 4), kAbsent},
     0},
    {"shrinking before present sets",
     {{1, 1, 10}, {2, 12, 5}, {3, 18, 4}},
     1,
     7,
     {at(1, 7), at(9, 5), at(15, 4), kAbsent},
     0},
    {"at the store's limit",
     {{1, 1, 999}, {2, 1001, 1000}, {3, 2002, 1983}},
     4,
     19,
     {at(1, 999), at(1001, 1000), at(2002, 1983), at(3986, 15)},
     1},
    // Set 2 was closed (a file without a point read into it): set 3 lies
    // right behind set 1, and set 1 grows into it.
    {"growing into a set past an absent one",
     {{1, 1, 10}, {3, 13, 4}},
     1,
     13,
     {at(1, 13), kAbsent, at(15, 4), kAbsent},
     0},
};

TEST_F(SetPlaces, EveryWayOfEnteringASetPlacesItBehindTheOthers) {
    for (const Caller caller :
         {Caller::DataFile, Caller::FreeForm, Caller::Editor, Caller::TextEditor, Caller::Analytic}) {
        for (const Situation& s : kSituations) {
            SCOPED_TRACE(testing::Message() << nameOf(caller) << ", " << s.name);
            const Int k = s.set, n = s.intervals;
            const std::string file = caller == Caller::DataFile   ? dataFile(n)
                                     : caller == Caller::FreeForm ? tableFile(n)
                                                                  : std::string();
            fresh();
            tagSets(s.before, true);
            switch (caller) {
                case Caller::DataFile: EXPECT_TRUE(core::tell(files::READER(file, k))); break;
                case Caller::FreeForm:
                    useTableTemplate();
                    EXPECT_TRUE(core::tell(files::READFREEFORM(file, k, core::kTrue)));
                    break;
                case Caller::Editor: typeIntoEditor(k, n); break;
                case Caller::TextEditor: typeIntoTextEditor(k, n); break;
                case Caller::Analytic: analyticData(k, n); break;
            }
            expectPlaces(s.after);
            expectTaggedSetsIntact({k});
            expectNoOverlap();
            EXPECT_EQ(dataLimitMessages(), s.limitMessages);
            EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE(DATASET_INFO.FIRST(k)), 1.0f);
        }
    }
}

// The instrument export fills sets 1 and 2, the second right behind the
// first; later sets follow them.
TEST_F(SetPlaces, TheInstrumentExportPlacesBothSpectraBehindEachOther) {
    struct Case {
        const char* name;
        std::vector<std::array<Int, 3>> before;
        Int vrdq, kln;
        Places after;
    } const cases[] = {
        {"into an empty store", {}, 5, 4, {at(1, 5), at(7, 4), kAbsent, kAbsent}},
        {"before a present set 3",
         {{1, 1, 10}, {2, 12, 5}, {3, 18, 4}},
         13,
         4,
         {at(1, 13), at(15, 4), at(20, 4), kAbsent}},
        {"before set 3 past a closed set 2",
         {{1, 1, 10}, {3, 13, 4}},
         13,
         4,
         {at(1, 13), at(15, 4), at(20, 4), kAbsent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = exportFile(c.vrdq, c.kln);
        fresh();
        tagSets(c.before, true);
        EXPECT_TRUE(core::tell(files::READ_JQX_ZAV(file, 1, core::kTrue)));
        expectPlaces(c.after);
        expectTaggedSetsIntact({1, 2});
        expectNoOverlap();
        EXPECT_TRUE(messages.empty());
    }
}

// A data file whose rows do not read is refused: every set stays in its
// place with its values.
TEST_F(SetPlaces, ADataFileWhoseRowsDoNotReadLeavesEverySetInPlace) {
    const std::string broken = dataFile(6, true);
    fresh();
    tagSets({{1, 1, 10}, {2, 12, 5}, {3, 18, 4}});
    EXPECT_FALSE(core::tell(files::READER(broken, 2)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "read error");
    expectPlaces({at(1, 10), at(12, 5), at(18, 4), kAbsent});
    expectTaggedSetsIntact({});
    expectNoOverlap();
}

// The tutorials start from no data: set 1 from index 1, set 2 behind it,
// and nothing of the earlier data left in the store. The random partition
// puts set 2 behind set 1. "New data set" leaves every set absent, the
// composite too.
TEST_F(SetPlaces, TutorialsRandomPartitionAndNewDataSet) {
    fresh();
    tagSets({{1, 1, 100}, {2, 102, 50}, {3, 153, 5}});
    app::TUTORIAL2();
    const Int n1 = DATASET_INFO.N_INTERVALS(1);
    const Int n2 = DATASET_INFO.N_INTERVALS(2);
    expectPlaces({at(1, n1), at(n1 + 2, n2), kAbsent, kAbsent});
    expectNoOverlap(false);
    EXPECT_NE(DATASET_POINTS.POINT_SIZE(core::kCompositeFirst), kSlotSize);

    fresh();
    tagSets({{1, 1, 10}, {3, 12, 4}});
    core::CONVERTDATA(1);
    auto& R = core::FIT_RESULTS.FIT_PARAMS;
    R(1, 1, 1) = 1000.0f;
    R(2, 1, 1) = 1500.0f;
    R(3, 1, 1) = 1.8f;
    const Int halves = 2 * DATASET_INFO.N_CONV(1);
    ASSERT_TRUE(app::RANDOMPARTITION());
    expectPlaces({at(1, 10), at(12, halves), at(13 + halves, 4), kAbsent});
    expectTaggedSetsIntact({2});
    expectNoOverlap();

    fresh();
    tagSets({{1, 1, 10}, {2, 12, 5}});
    test_support::placeComposite(30);
    const core::DATASET_INFO_t before = DATASET_INFO;
    app::NEW_DATASET();
    for (Int s = 1; s <= core::kSets; ++s) {
        EXPECT_EQ(DATASET_INFO.PRESENT(s), 0) << s;
        EXPECT_EQ(DATASET_INFO.FIRST(s), before.FIRST(s)) << s;
        EXPECT_EQ(DATASET_INFO.LAST(s), before.LAST(s)) << s;
    }
}

// The composite's own data (analytic data of set 5) start at its slot.
TEST_F(SetPlaces, AnalyticDataOfTheCompositeStartAtItsSlot) {
    fresh();
    tagSets({{1, 1, 10}});
    analyticData(core::kCompositeSet, 30);
    const auto& I = DATASET_INFO;
    EXPECT_EQ(I.FIRST(core::kCompositeSet), core::kCompositeFirst);
    EXPECT_EQ(I.N_INTERVALS(core::kCompositeSet), 30);
    EXPECT_EQ(I.LAST(core::kCompositeSet), core::kCompositeFirst + 29);
    EXPECT_EQ(I.PRESENT(core::kCompositeSet), 1);
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE(core::kCompositeFirst), 1.0f);
    expectTaggedSetsIntact({});
}

}  // namespace

namespace {

// A user reads sets 1, 2 and 3, then reads into set 2 a file whose points
// do not read (it is refused: sets 2 and 3 stay as they were), then reads a
// longer set 1: sets 2 and 3 move on, with every value they had.
TEST(SetPlacesInTheProgram, ALongerSetNeverWritesOverTheSetsAfterIt) {
    const std::filesystem::path files = test_support::makeTempFolder("quiblen_places_");
    const std::string one = writeDataFile(files / "one.qbl", 10), two = writeDataFile(files / "two.qbl", 5),
                      three = writeDataFile(files / "three.qbl", 4),
                      broken = writeDataFile(files / "broken.qbl", 5, true),
                      longer = writeDataFile(files / "longer.qbl", 13);
    test_support::ProgramDriver program;
    program.start();
    const std::pair<const char*, std::string> reads[] = {{"&Read component data set 1...", one},
                                                         {"&Read component data set 2...", two},
                                                         {"&Read component data set 3...", three}};
    for (const auto& [item, file] : reads) {
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", item));
    }
    const auto& I = DATASET_INFO;
    const core::DATASET_INFO_t placed = I;
    program.answerFileDialog(broken);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "read error");
    for (Int k = 1; k <= 3; ++k) {
        ASSERT_EQ(I.PRESENT(k), 1);
        ASSERT_EQ(I.FIRST(k), placed.FIRST(k));
        ASSERT_EQ(I.LAST(k), placed.LAST(k));
    }
    auto points = [](Int k) {
        std::vector<Real> v;
        for (Int i = DATASET_INFO.FIRST(k); i <= DATASET_INFO.LAST(k) + 1; ++i) {
            v.push_back(DATASET_POINTS.POINT_SIZE(i));
            v.push_back(DATASET_POINTS.POINT_DATA(i));
        }
        return v;
    };
    const std::vector<Real> set2 = points(2), set3 = points(3);

    program.answerFileDialog(longer);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(I.LAST(1), 13);
    ASSERT_EQ(I.PRESENT(2), 1);
    ASSERT_EQ(I.PRESENT(3), 1);
    EXPECT_EQ(I.FIRST(2), I.LAST(1) + 2);
    EXPECT_EQ(I.FIRST(3), I.LAST(2) + 2);
    EXPECT_EQ(points(2), set2);
    EXPECT_EQ(points(3), set3);
    program.end();
    std::filesystem::remove_all(files);
}

}  // namespace
