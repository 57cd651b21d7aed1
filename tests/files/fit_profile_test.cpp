#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_sets.h"
#include "data_files_fixture.h"
#include "files/fit_profile.h"
#include "support/same_state.h"
#include "support/state_snapshot.h"

namespace files::testing {
namespace {

using namespace core;

class FitProfileTest : public DataFilesTest {
protected:
    // Sets 1 and 2 hold data (3 and 2 intervals), 3 and 4 do not; set 3
    // keeps a stretch of the store from earlier (absent, as the data
    // dialogs leave a set).
    static void profileData() {
        loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f}, {5.0f, 6.0f, 7.0f});
        loadSet(2, DATA_FREQUENCY, {1.0f, 3.0f}, {5.0f, 6.0f});
        test_support::placeComponentSet(3, 1);
        PresentFlags present = clearSets();
        present(3) = 0;
        restorePresent(present);
    }
    // Every profile value differs from the defaults.
    void profileState() {
        profileData();
        auto& C = CONDITIONING;
        auto& F = FIT_SETTINGS;
        auto& I = DATASET_INFO;
        for (Int k = 1; k <= kSets; ++k) {
            C.ZEROS_FLAG(k) = 0;
            C.MAX_INT_PER_DECADE(k) = 10 + k;
            C.MIN_MERGE_RATIO(k) = 1 + k;
            C.MIN_FREQ_VALUE(k) = 0.25f * static_cast<float>(k);
            C.MAXMIN_FREQ_RATIO(k) = 100.0f * static_cast<float>(k);
            C.TARGET_CRITERION(k) = 0.0125f;
            for (int m = 1; m <= 3; ++m) F.FIT_FUNCTION(m, k) = m == 1 ? FUNCTION_ROSIN_RAMMLER : FUNCTION_FULL_AUTO;
            I.DATA_TYPE_DISP(k) = DATA_CUM_LESS;
            I.SIZE_TYPE_DISP(k) = SIZE_AERO;
            UNITS.SIZE_UNITS_DISP(k) = 3;
            I.WEIGHTING_DISP(k) = WEIGHT_SURFACE;
            UNITS.WEIGHT_UNITS_DISP(k) = 4;
            I.FIT_START(k) = 0.5f * static_cast<float>(k);
            I.FIT_END(k) = 100.0f + static_cast<float>(k);
        }
        F.FREEZE(1, 1, 1) = 1;
        F.PARAM(1, 1, 1) = 0.5f;
        F.FREEZE(3, 6, 5) = 1;
        F.PARAM(3, 6, 5) = 1.0e-30f;
        F.FREEZE(2, 2, 3) = 1;
        F.PARAM(2, 2, 3) = -12340.0f;
        DATASET_POINTS.POINT_INCLUDE(2) = kFalse;
        DATASET_POINTS.DATA_CORR(2) = 150.0f;
        DATASET_POINTS.DATA_CORR(I.FIRST(2)) = 0.25f;
    }
};

// Every value written comes back; freeze values of any size; the absent
// set 3 has its block and the rows of its stored points.
TEST_F(FitProfileTest, ProfileRoundTrip) {
    profileState();
    ASSERT_TRUE(files::WRITEFITPFL(path("p.pfl"), 1).ok());
    const auto C = std::make_unique<CONDITIONING_t>(CONDITIONING);
    const auto F = std::make_unique<FIT_SETTINGS_t>(FIT_SETTINGS);
    const auto I = std::make_unique<DATASET_INFO_t>(DATASET_INFO);
    const auto U = std::make_unique<UNITS_t>(UNITS);
    const auto P = std::make_unique<DATASET_POINTS_t>(DATASET_POINTS);

    // The state the profile is read into: same data, default settings.
    startFresh();
    profileData();
    core::tell(files::READFITPFL(path("p.pfl"), 1));
    for (Int k = 1; k <= kSets; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CONDITIONING.ZEROS_FLAG(k), C->ZEROS_FLAG(k));
        EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(k), C->MAX_INT_PER_DECADE(k));
        EXPECT_EQ(CONDITIONING.MIN_MERGE_RATIO(k), C->MIN_MERGE_RATIO(k));
        EXPECT_EQ(CONDITIONING.MIN_FREQ_VALUE(k), C->MIN_FREQ_VALUE(k));
        EXPECT_EQ(CONDITIONING.MAXMIN_FREQ_RATIO(k), C->MAXMIN_FREQ_RATIO(k));
        EXPECT_EQ(CONDITIONING.TARGET_CRITERION(k), C->TARGET_CRITERION(k));
        for (int m = 1; m <= kModes; ++m) {
            if (m <= 3) {
                EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(m, k), F->FIT_FUNCTION(m, k));
            }
            for (int p = 1; p <= 3; ++p) {
                EXPECT_EQ(FIT_SETTINGS.FREEZE(p, m, k), F->FREEZE(p, m, k));
                EXPECT_EQ(FIT_SETTINGS.PARAM(p, m, k), F->PARAM(p, m, k));
            }
        }
        EXPECT_EQ(DATASET_INFO.FIT_START(k), I->FIT_START(k));
        EXPECT_EQ(DATASET_INFO.FIT_END(k), I->FIT_END(k));
        EXPECT_EQ(DATASET_INFO.DATA_TYPE_DISP(k), I->DATA_TYPE_DISP(k));
        EXPECT_EQ(DATASET_INFO.SIZE_TYPE_DISP(k), I->SIZE_TYPE_DISP(k));
        EXPECT_EQ(DATASET_INFO.WEIGHTING_DISP(k), I->WEIGHTING_DISP(k));
        EXPECT_EQ(UNITS.SIZE_UNITS_DISP(k), U->SIZE_UNITS_DISP(k));
        EXPECT_EQ(UNITS.WEIGHT_UNITS_DISP(k), U->WEIGHT_UNITS_DISP(k));
    }
    for (Int i = 1; i <= DATASET_INFO.LAST(2); ++i) {
        EXPECT_EQ(DATASET_POINTS.POINT_INCLUDE(i), P->POINT_INCLUDE(i)) << i;
        EXPECT_EQ(DATASET_POINTS.DATA_CORR(i), P->DATA_CORR(i)) << i;
    }
    const Lines file = readLines(path("p.pfl"));
    EXPECT_EQ(file[0], key("File version number") + "20051");
    EXPECT_EQ(file[1], std::string(18, ' '));
    const std::size_t freeze = static_cast<std::size_t>(
        std::find(file.begin(), file.end(), key("  Mode 1, parameter 1 freeze parameter") + " 1") - file.begin());
    ASSERT_LT(freeze, file.size());
    // Every real as the shortest text that reads back to the same value,
    // right-aligned in 15 columns from column 51.
    EXPECT_EQ(file[freeze + 1], key("    Mode 1, parameter 1 freeze parameter value") + "            0.5");
    EXPECT_NE(
        std::find(file.begin(), file.end(), key("    Mode 6, parameter 3 freeze parameter value") + "        1.0E-30"),
        file.end());
    EXPECT_NE(
        std::find(file.begin(), file.end(), key("Maximum max/min frequency distribution ratio") + "          100.0"),
        file.end());
    const std::string row2 = "  2" + std::string(12, ' ') + " F" + std::string(8, ' ') + "     150.0";
    EXPECT_NE(std::find(file.begin(), file.end(), row2), file.end());
    EXPECT_EQ(std::count(file.begin(), file.end(), "FITTING PARAMETERS FOR DISTRIBUTION 3"), 1);
    // The comment block closes the file.
    const std::size_t comments = file.size() - 22;
    EXPECT_EQ(file[comments], "=================COMMENTS=================");
    EXPECT_EQ(
        file[comments + 1].rfind("\"Data set fitting criterion\" is a fitting criterion applied to the entire", 0), 0u);
    EXPECT_EQ(file.back().substr(file.back().size() - 5), "to 3.");
    EXPECT_EQ(file[comments - 1], " ");
    EXPECT_EQ(file[comments - 2], " ");
}

// The boundaries read are the fit range: the sets that hold data are
// converted, and their fitted intervals follow from the boundaries on
// their grid (within 0.1 % of an edge counts as on it); the boundaries
// stay as read. A set without data is not converted.
TEST_F(FitProfileTest, BoundariesGiveTheFittedIntervals) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f, 16.0f}, {5.0f, 6.0f, 7.0f, 8.0f});
    DATASET_INFO.FIT_START(1) = 2.001f;
    DATASET_INFO.FIT_END(1) = 8.0f;
    ASSERT_TRUE(files::WRITEFITPFL(path("p.pfl"), 1).ok());
    DATASET_INFO.FIT_FIRST(1) = 1;
    DATASET_INFO.FIT_LAST(1) = 4;
    DATASET_INFO.FIT_FIRST(2) = 77;
    core::tell(files::READFITPFL(path("p.pfl"), 1));
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 2);
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), 3);
    EXPECT_EQ(DATASET_INFO.FIT_START(1), 2.001f);  // not converted
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(2), 77);      // set 2 holds no data
}

// Rows fewer or more than a set holds: the profile's settings are taken,
// the rows only by the sets of the same size, and one message names the
// sets whose rows were left.
TEST_F(FitProfileTest, ProfileForSetsOfOtherSizesLeavesTheirRows) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    CONDITIONING.MAX_INT_PER_DECADE(1) = 12;
    CONDITIONING.MAX_INT_PER_DECADE(2) = 13;
    CONDITIONING.MAX_INT_PER_DECADE(5) = 14;
    for (Int i = 1; i <= DATASET_INFO.LAST(2); ++i) DATASET_POINTS.DATA_CORR(i) = 0.5f;
    ASSERT_TRUE(files::WRITEFITPFL(path("p.pfl"), 1).ok());
    for (int larger : {1, 2}) {
        SCOPED_TRACE(larger);
        startFresh();
        messages.clear();
        loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f}, {5.0f, 6.0f, 7.0f});
        if (larger == 2) {
            loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f}, {5.0f});
        } else {
            loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
        }
        EXPECT_TRUE(core::tell(files::READFITPFL(path("p.pfl"), 1)));
        EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(1), 12);
        EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(2), 13);
        EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(5), 14);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Include flags not applied");
        EXPECT_NE(messages[0].text.find(larger == 2 ? "than data sets 1 and 2 hold" : "than data set 1 holds"),
                  std::string::npos)
            << messages[0].text;
        for (Int i = DATASET_INFO.FIRST(1); i <= DATASET_INFO.LAST(1); ++i)
            EXPECT_EQ(DATASET_POINTS.DATA_CORR(i), 1.0f) << i;
        for (Int i = DATASET_INFO.FIRST(2); i <= DATASET_INFO.LAST(2); ++i)
            EXPECT_EQ(DATASET_POINTS.DATA_CORR(i), larger == 2 ? 1.0f : 0.5f) << i;
    }
}

// Versions 1 to 4: one block up to version 3, five in version 4; the
// automatic-fitting flag decides between the target and the freeze lines;
// version 1 gives fitted intervals, later versions boundaries.
TEST_F(FitProfileTest, EarlierVersions) {
    // Rows as the sets hold points: set 1 three, the absent sets 2 to 4
    // their one stored point, the composite none.
    auto block = [](int version, int k, int automatic, int modes) {
        Lines b = {"FITTING PARAMETERS FOR DISTRIBUTION " + std::to_string(k),
                   key("Automatic fitting") + " " + std::to_string(automatic)};
        if (version >= 3) b.push_back(key("Zeros") + " 0");
        if (automatic == 1) b.push_back(key("Target") + "     5.0000E-02");
        b.push_back(key("Modes") + " " + std::to_string(modes));
        if (automatic == 0) {
            for (int m = 1; m <= 3; ++m)
                for (int p = 1; p <= 3; ++p) {
                    b.push_back(key("freeze") + (m == 2 && p == 3 ? " 1" : " 0"));
                    if (m == 2 && p == 3) b.push_back(key("value") + "      1.2500    ");
                }
        }
        if (version == 1)
            b.insert(b.end(), {key("first") + "   2", key("last") + "   3"});
        else
            b.insert(b.end(), {key("lower") + "      2.0000    ", key("upper") + "      8.0000    "});
        b.insert(b.end(), {"", "Fitting functions"});
        for (int m = 1; m <= modes; ++m) b.push_back(key("Mode") + (m == 1 ? "   3" : "1002"));
        b.insert(b.end(), {" ", "DATA PARAMETERS", key("type") + " 3", key("moment") + " 5", key("units") + " 3",
                           key("weighting") + " 4", key("units") + " 5", " ", "header"});
        const Lines rows = {"  1  F  0.5", "  2  T  2.0", "  3  T  1.0"};
        b.insert(b.end(), rows.begin(), rows.begin() + (k == 1 ? 3 : k == 5 ? 0 : 1));
        return b;
    };
    for (int version : {1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        startFresh();
        loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f}, {5.0f, 6.0f, 7.0f});
        DATASET_INFO.FIT_FIRST(1) = 1;
        Lines file = {key("File version number") + " " + std::to_string(version), ""};
        const int sets = version == 4 ? 5 : 1;
        for (int k = 1; k <= sets; ++k) {
            const Lines b = block(version, k, k == 1 ? 0 : 1, k == 2 ? 8 : 2);
            file.insert(file.end(), b.begin(), b.end());
        }
        writeLines("old.pfl", file);
        CONDITIONING.ZEROS_FLAG(1) = 1;
        core::tell(files::READFITPFL(path("old.pfl"), 1));
        EXPECT_EQ(FIT_SETTINGS.FIT_MODE_FLAG(1), 0);
        EXPECT_EQ(CONDITIONING.ZEROS_FLAG(1), version >= 3 ? 0 : 1);
        EXPECT_EQ(FIT_SETTINGS.MAX_MODES(1), 2);
        EXPECT_EQ(FIT_SETTINGS.FREEZE(3, 2, 1), 1);
        EXPECT_EQ(FIT_SETTINGS.PARAM(3, 2, 1), 1.25f);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(1, 1), FUNCTION_ROSIN_RAMMLER);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(2, 1), FUNCTION_AUTO_LOGNORMAL);
        // Version 1: interval 2 on, the edges of the intervals as
        // boundaries; later: boundaries of 2 and 8 mm, beyond set 1's
        // sizes as shown (aerodynamic diameters of a light aerosol).
        if (version == 1) {
            EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 2);
            EXPECT_EQ(DATASET_INFO.FIT_START(1), DATASET_POINTS.CONV_SIZE(2));
            EXPECT_EQ(DATASET_INFO.FIT_END(1), 0.0f);
        }
        EXPECT_EQ(textio::isTrue(DATASET_INFO.FIT_RANGE_EMPTY(1)), version >= 2);
        EXPECT_EQ(DATASET_INFO.DATA_TYPE_DISP(1), DATA_CUM_LESS);
        EXPECT_EQ(UNITS.WEIGHT_UNITS_DISP(1), 5);
        EXPECT_EQ(DATASET_POINTS.POINT_INCLUDE(1), kFalse);
        EXPECT_EQ(DATASET_POINTS.DATA_CORR(2), 2.0f);
        // Set 2 (version 4): automatic, its target, eight modes counted and
        // the six kept.
        EXPECT_EQ(FIT_SETTINGS.FIT_MODE_FLAG(2), version == 4 ? 1 : 1);
        EXPECT_EQ(CONDITIONING.TARGET_CRITERION(2), version == 4 ? 0.05f : 0.02f);
        EXPECT_EQ(FIT_SETTINGS.MAX_MODES(2), 3);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(6, 2), version == 4 ? 1002 : 0);
        EXPECT_EQ(DATASET_INFO.SIZE_TYPE_DISP(5), version == 4 ? SIZE_AERO : SIZE_DP);

        // READFITPFL_V1, called by itself, reads it alike.
        const auto read = std::make_unique<test_support::StateSnapshot>();
        startFresh();
        loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f}, {5.0f, 6.0f, 7.0f});
        DATASET_INFO.FIT_FIRST(1) = 1;
        CONDITIONING.ZEROS_FLAG(1) = 1;
        core::tell(files::READFITPFL_V1(path("old.pfl")));
        test_support::expectSameState(*read, test_support::StateSnapshot());
    }
}

// READFITPFL_V2005, called by itself, reads a profile of the current
// version as READFITPFL does.
TEST_F(FitProfileTest, CurrentVersionsReaderReadsAsTheDispatch) {
    profileState();
    ASSERT_TRUE(files::WRITEFITPFL(path("p.pfl"), 1).ok());
    startFresh();
    profileData();
    const core::Outcome dispatch = files::READFITPFL(path("p.pfl"), 1);
    ASSERT_TRUE(dispatch.ok());
    const auto read = std::make_unique<test_support::StateSnapshot>();
    startFresh();
    profileData();
    const core::Outcome own = files::READFITPFL_V2005(path("p.pfl"));
    EXPECT_TRUE(own.ok());
    EXPECT_EQ(own.messages(), dispatch.messages());
    test_support::expectSameState(*read, test_support::StateSnapshot());
    EXPECT_EQ(FIT_SETTINGS.PARAM(2, 2, 3), -12340.0f);
}

TEST_F(FitProfileTest, CompositeTakesSetOnesDisplayParameters) {
    auto& I = DATASET_INFO;
    I.DATA_TYPE_DISP(1) = DATA_CUM_GREATER;
    I.SIZE_TYPE_DISP(1) = SIZE_AERO;
    UNITS.SIZE_UNITS_DISP(1) = 4;
    I.WEIGHTING_DISP(1) = WEIGHT_MASS;
    UNITS.WEIGHT_UNITS_DISP(1) = 8;
    I.DISPLAY_DATA(1) = 0;
    CONDITIONING.MIN_MERGE_RATIO(1) = 3;
    test_support::placeComposite(42);
    files::LOADCOMPOSITEPARAMS();
    EXPECT_EQ(I.DATA_TYPE_DISP(5), DATA_CUM_GREATER);
    EXPECT_EQ(I.SIZE_TYPE_DISP(5), SIZE_AERO);
    EXPECT_EQ(UNITS.SIZE_UNITS_DISP(5), 4);
    EXPECT_EQ(I.WEIGHTING_DISP(5), WEIGHT_MASS);
    EXPECT_EQ(UNITS.WEIGHT_UNITS_DISP(5), 8);
    EXPECT_EQ(I.DISPLAY_DATA(5), 0);
    EXPECT_EQ(CONDITIONING.MIN_MERGE_RATIO(5), 3);
    EXPECT_EQ(I.FIT_START(5), 1.0f);
    EXPECT_EQ(I.FIT_END(5), 42.0f);
}

}  // namespace
}  // namespace files::testing
