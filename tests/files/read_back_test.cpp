// Files that read back what was saved: a read does not depend on what the
// point store held before, saved values come back to the bit (or to the
// digits their field holds), a profile's fitting range stays within the
// converted intervals, and a set read behind an absent one lands behind the
// last present set.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/convert_data.h"
#include "data_files_fixture.h"
#include "files/data_file.h"
#include "files/fit_profile.h"
#include "files/freeform_import.h"
#include "textio/read.h"

namespace files::testing {
namespace {

using namespace core;

// Every point column of the store's first elements holding values no file
// would give, as another data set leaves them behind.
void fillStoreWithEarlierData() {
    auto& P = DATASET_POINTS;
    for (Int i = 1; i <= 400; ++i) {
        P.POINT_SIZE(i) = 7.0f + static_cast<Real>(i);
        P.POINT_SIZE2(i) = 5.0f + static_cast<Real>(i);
        P.POINT_DATA(i) = 3.0f;
        P.SIZE_CORR(i) = 1.5f;
        P.DATA_CORR(i) = 2.5f;
        P.POINT_ERROR(i) = 0.75f;
        P.POINT_BLANK(i) = 0.5f;
        P.POINT_DENSITY(i) = 1234.0f;
        P.POINT_INCLUDE(i) = kFalse;
    }
}

// What a read of set 1 gives: its points, its extra boundary element and
// its converted set.
struct ReadSet {
    std::vector<Real> values;
    void add(Real v) { values.push_back(v); }
    static ReadSet of(Int k) {
        const auto& I = DATASET_INFO;
        const auto& P = DATASET_POINTS;
        ReadSet r;
        r.add(static_cast<Real>(I.LAST(k) - I.FIRST(k)));
        for (Int i = I.FIRST(k); i <= I.LAST(k) + 1; ++i)
            for (const auto* c : {&P.POINT_SIZE, &P.POINT_SIZE2, &P.POINT_DATA, &P.SIZE_CORR, &P.DATA_CORR,
                                  &P.POINT_ERROR, &P.POINT_BLANK})
                r.add((*c)(i));
        for (Int i = I.FIRST(k); i <= I.LAST(k); ++i) r.add(static_cast<Real>(P.POINT_INCLUDE(i) & 1));
        r.add(static_cast<Real>(I.N_CONV(k)));
        for (Int i = I.FIRST(k); i <= I.FIRST(k) + I.N_CONV(k); ++i) {
            r.add(P.CONV_SIZE(i));
            r.add(P.CONV_SIZE2(i));
            r.add(P.CONV_DATA(i));
        }
        return r;
    }
};

class ReadBack : public DataFilesTest {
protected:
    // A classified table of three intervals, with its boundary row, and the
    // template that reads it.
    void useTable() {
        auto& ff = FREEFORMAT;
        ff.FF_DATA_TYPE = DATA_CLASSIFIED;
        ff.FF_LEADING_ROWS = 0;
        ff.FF_INTERVALS = 0;
        ff.FF_KIND_COLUMN.fill(0);
        ff.FF_KIND_COLUMN(1) = COLUMN_SIZE;
        ff.FF_KIND_COLUMN(2) = COLUMN_DATA;
        rebuildFreeFormatColumnMap();
        writeLines("table.txt", {"1 5", "2 6", "4 7", "8"});
    }
};

// A file reads the same into a fresh program and over earlier data: a
// two-point frequency file's outer boundary, among others, is no longer
// scaled by an earlier set's size correction.
TEST_F(ReadBack, AReadDoesNotDependOnWhatTheStoreHeldBefore) {
    for (Int type : {DATA_XY, DATA_CLASSIFIED, DATA_FREQUENCY, DATA_CUM_LESS, DATA_CUM_GREATER}) {
        SCOPED_TRACE(type);
        startFresh();
        const bool twoPoints = type == DATA_FREQUENCY || type == DATA_XY;
        loadSet(1, type, twoPoints ? std::vector<float>{1.0f, 2.0f} : std::vector<float>{1.0f, 2.0f, 4.0f},
                type >= DATA_CUM_LESS ? std::vector<float>{0.0f, 0.4f, 1.0f} : std::vector<float>{5.0f, 6.0f, 7.0f});
        ASSERT_TRUE(files::WRITER(path("set.qbl"), 1).ok());
        startFresh();
        core::tell(files::READER(path("set.qbl"), 1));
        const ReadSet fresh = ReadSet::of(1);
        startFresh();
        fillStoreWithEarlierData();
        core::tell(files::READER(path("set.qbl"), 1));
        EXPECT_EQ(ReadSet::of(1).values, fresh.values);
        if (type == DATA_FREQUENCY) {
            // Edges of a two-point frequency set: 0.707, 1.414, 2.828.
            EXPECT_NEAR(DATASET_POINTS.CONV_SIZE(3), 2.0f * std::sqrt(2.0f), 1e-5f);
        }
    }
    // A table read as a new set.
    startFresh();
    useTable();
    core::tell(READFREEFORM(path("table.txt"), 1, kTrue));
    const ReadSet fresh = ReadSet::of(1);
    startFresh();
    useTable();
    fillStoreWithEarlierData();
    core::tell(READFREEFORM(path("table.txt"), 1, kTrue));
    EXPECT_EQ(ReadSet::of(1).values, fresh.values);
}

// Values written "as text" (target criterion, density, fitting boundaries)
// come back to the bit, in a form that fits the value's field after its
// 30-character key; a text box of one character comes back.
TEST_F(ReadBack, SavedValuesComeBackToTheBit) {
    // The field, columns 31 to 45 read as F15.5, gives the same value.
    auto expectFieldGives = [&](const char* key, Real v) {
        for (const std::string& line : readLines(path("v.qbl"))) {
            if (line.rfind(key, 0) != 0) continue;
            EXPECT_LE(line.size(), 45u) << line;
            Real back = 0;
            EXPECT_EQ(textio::readF(std::string_view(line).substr(30), 5, back), textio::ReadStatus::Ok) << line;
            EXPECT_EQ(back, v) << line;
            return;
        }
        ADD_FAILURE() << "no line " << key;
    };
    const Real values[] = {0.00015f,       123456.7f, 2.6543219f, 1e-30f, 1e30f,       7.0f,      3.4028235e38f,
                           1.1754944e-38f, 0.1f,      9999.999f,  1e-5f,  12345678.0f, -0.012345f};
    for (const Real v : values) {
        SCOPED_TRACE(v);
        startFresh();
        loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
        DATASET_INFO.DENSITY(1) = v;
        CONDITIONING.TARGET_CRITERION(1) = v;
        DATASET_TEXT.TEXT_BOX = "X";
        ASSERT_TRUE(files::WRITER(path("v.qbl"), 1).ok());
        expectFieldGives("Particle density", v);
        expectFieldGives("Target Chi-sqaure", v);
        startFresh();
        core::tell(files::READER(path("v.qbl"), 1));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(DATASET_INFO.DENSITY(1), v);
        EXPECT_EQ(CONDITIONING.TARGET_CRITERION(1), v);
        EXPECT_EQ(DATASET_TEXT.TEXT_BOX.trimmed(), "X");
    }
    // Fitting boundaries between sizes of six digits are found again.
    startFresh();
    loadSet(1, DATA_CLASSIFIED, {0.01f, 0.012345f, 0.03f, 0.0700007f, 0.1f}, {5.0f, 6.0f, 7.0f, 8.0f});
    auto& I = DATASET_INFO;
    I.FIT_START(1) = 0.012345f;  // as a click on the plot sets them
    I.FIT_END(1) = 0.0700007f;
    ASSERT_TRUE(files::WRITER(path("v.qbl"), 1).ok());
    ASSERT_EQ(I.FIT_FIRST(1), 2);
    ASSERT_EQ(I.FIT_LAST(1), 3);
    expectFieldGives("Starting interval", 0.012345f);
    expectFieldGives("Ending interval", 0.0700007f);
    startFresh();
    core::tell(files::READER(path("v.qbl"), 1));
    EXPECT_EQ(I.FIT_FIRST(1), 2);
    EXPECT_EQ(I.FIT_LAST(1), 3);
    EXPECT_EQ(I.FIT_START(1), 0.012345f);
    EXPECT_EQ(I.FIT_END(1), 0.0700007f);
}

// Size and data correction factors come back from their seven columns to
// the bit where a text of seven characters holds them, else to the digits
// seven characters hold; a factor too large for the fixed form is written
// whole, as before.
TEST_F(ReadBack, CorrectionFactorsComeBackFromTheirSevenColumns) {
    struct Case {
        Real written, readBack;
    };
    const Case cases[] = {{3e-5f, 3e-5f},       {5e-9f, 5e-9f},       {1e-30f, 1e-30f},        {2.5f, 2.5f},
                          {12345.5f, 12345.5f}, {1.23e-4f, 1.23e-4f}, {0.123456789f, 0.12346f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        startFresh();
        loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
        DATASET_POINTS.SIZE_CORR(1) = c.written;
        DATASET_POINTS.DATA_CORR(1) = c.written;
        DATASET_POINTS.SIZE_CORR(3) = c.written;  // the closing boundary's
        ASSERT_TRUE(files::WRITER(path("c.qbl"), 1).ok());
        startFresh();
        core::tell(files::READER(path("c.qbl"), 1));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(DATASET_POINTS.SIZE_CORR(1), c.readBack);
        EXPECT_EQ(DATASET_POINTS.DATA_CORR(1), c.readBack);
        EXPECT_EQ(DATASET_POINTS.SIZE_CORR(3), c.readBack);
        // The field keeps its columns: the row's other fields stand where
        // they always stand.
        if (std::abs(c.written) >= 1000.0f) continue;
        for (const std::string& line : readLines(path("c.qbl"))) {
            if (line.size() == 90) {
                EXPECT_EQ(line[23], ' ') << line;
            }
        }
    }
}

// The fitted parameters of modes 2 and 3 are read where the writer puts
// them: a negative value of eleven characters keeps its last one.
TEST_F(ReadBack, FittedParametersOfEveryModeComeBackWhole) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    for (int m = 1; m <= 3; ++m) {
        FIT_SETTINGS.FREEZE(2, m, 1) = 1;
        for (int p = 1; p <= 3; ++p) FIT_RESULTS.FIT_PARAMS(p, m, 1) = -1.2345e-10f * static_cast<Real>(p + 3 * m);
    }
    ASSERT_TRUE(files::WRITER(path("p.qbl"), 1).ok());
    const auto written = std::make_unique<FIT_RESULTS_t>(FIT_RESULTS);
    startFresh();
    core::tell(files::READER(path("p.qbl"), 1));
    EXPECT_TRUE(messages.empty());
    for (int m = 1; m <= 3; ++m)
        for (int p = 1; p <= 3; ++p) {
            SCOPED_TRACE(10 * m + p);
            // The table holds five significant digits.
            const Real w = written->FIT_PARAMS(p, m, 1);
            EXPECT_NEAR(FIT_RESULTS.FIT_PARAMS(p, m, 1), w, std::fabs(w) * 1e-4f);
        }
    EXPECT_NEAR(FIT_SETTINGS.PARAM(2, 3, 1), written->FIT_PARAMS(2, 3, 1), 1e-4f * 1.2345e-9f);
}

// A profile's boundaries are looked for among the converted intervals only,
// not among sizes the conversion left behind them.
TEST_F(ReadBack, AProfilesFittingRangeStaysWithinTheConvertedIntervals) {
    loadSet(1, DATA_CLASSIFIED, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    // Ten intervals merged by two: edges 1, 4, ..., 1024, and the input
    // boundaries 64 to 1024 left behind them.
    CONDITIONING.MIN_MERGE_RATIO(1) = 2;
    I.FIT_START(1) = 64.0f;  // converted interval 4 begins there, a size left behind too
    I.FIT_END(1) = 1024.0f;  // converted interval 5 ends there, a size left behind too
    ASSERT_TRUE(WRITEFITPFL(path("range.pfl"), 1).ok());
    I.FIT_FIRST(1) = 1;
    I.FIT_LAST(1) = 5;
    core::tell(READFITPFL(path("range.pfl"), 1));
    ASSERT_EQ(I.N_CONV(1), 5);
    ASSERT_EQ(P.CONV_SIZE(7), 64.0f);
    EXPECT_EQ(I.FIT_FIRST(1), 4);
    EXPECT_EQ(I.FIT_LAST(1), 5);
}

// A set read into slot 4 while slot 3 never held data lands behind set 2,
// and sets 1 and 2 keep their points.
TEST_F(ReadBack, ASetReadBehindAnAbsentSetLandsBehindTheLastPresentOne) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    ASSERT_TRUE(files::WRITER(path("one.qbl"), 1).ok());
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "table" : "data file");
        startFresh();
        useTable();
        loadSet(1, DATA_CLASSIFIED, {10.0f, 20.0f, 40.0f, 80.0f}, {1.0f, 2.0f, 3.0f});
        loadSet(2, DATA_CLASSIFIED, {10.0f, 20.0f, 40.0f}, {4.0f, 5.0f});
        const auto before = std::make_unique<DATASET_POINTS_t>(DATASET_POINTS);
        if (table)
            core::tell(READFREEFORM(path("table.txt"), 4, kTrue));
        else
            core::tell(files::READER(path("one.qbl"), 4));
        auto& I = DATASET_INFO;
        EXPECT_EQ(I.PRESENT(4), 1);
        EXPECT_EQ(I.FIRST(4), I.LAST(2) + 2);
        for (Int i = 1; i <= I.LAST(2) + 1; ++i) {
            EXPECT_EQ(DATASET_POINTS.POINT_SIZE(i), before->POINT_SIZE(i)) << i;
            EXPECT_EQ(DATASET_POINTS.POINT_DATA(i), before->POINT_DATA(i)) << i;
        }
    }
}

}  // namespace
}  // namespace files::testing
