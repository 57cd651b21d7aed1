#include "textio/read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "textio/format.h"

namespace textio {
namespace {

TEST(ReadF, ValuesAsWrittenAndImpliedDecimals) {
    const struct {
        const char* field;
        int d;
        double expected;
    } cases[] = {
        {"1e6", 0, 1e6},          {"2.5", 0, 2.5},      {"           ", 0, 0.0}, {"", 0, 0.0},
        {"5", 4, 0.0005},         {"  1 0", 0, 10.0},   {"  1 0", 2, 0.1},       {"300.", 0, 300.0},
        {"-1.5E-3", 0, -1.5e-3},  {"1.5D+2", 0, 150.0}, {"1.5+2", 0, 150.0},     {"1.5-2", 0, 0.015},
        {"2.5e3", 4, 2500.0},     {"1e-6", 4, 1e-6},    {".5", 0, 0.5},          {"+7.", 0, 7.0},
        {"1.0000E-30", 0, 1e-30}, {"0.0200", 4, 0.02},  {"1e-400", 0, 0.0},      {"  -0.1234    ", 0, -0.1234},
    };
    for (const auto& c : cases) {
        double v = -99.0;
        ASSERT_EQ(readF(c.field, c.d, v), ReadStatus::Ok) << '"' << c.field << '"';
        EXPECT_EQ(v, c.expected) << '"' << c.field << '"';
    }
}

TEST(ReadF, BadInputIsAnErrorAndLeavesTheValue) {
    for (const char* bad : {"abc", "-", "+", ".", "1.2.3", "1e", "1e+", "e5", "1x", "NaN", "Inf", "Infinity", "1e400",
                            "1e999999999999", "--1", "1,5"}) {
        double v = 7.0;
        float f = 7.0f;
        EXPECT_EQ(readF(bad, 0, v), ReadStatus::Error) << bad;
        EXPECT_EQ(readF(bad, 0, f), ReadStatus::Error) << bad;
        EXPECT_EQ(v, 7.0);
        EXPECT_EQ(f, 7.0f);
    }
    float f = 0;
    EXPECT_EQ(readF("1e39", 0, f), ReadStatus::Error);  // beyond the 32-bit range
}

TEST(ReadF, FloatIsConvertedFromTheDecimalTextDirectly) {
    // 1.00000005960464477539 lies just above the midpoint between 1 and the
    // next float; rounding through double first would land on the midpoint
    // and round to even (1.0f).
    float f = 0;
    ASSERT_EQ(readF("1.000000059604644775390625001", 0, f), ReadStatus::Ok);
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    ASSERT_EQ(readF("0.1", 0, f), ReadStatus::Ok);
    EXPECT_EQ(f, 0.1f);
}

TEST(ReadI, BlanksIgnoredAndRange) {
    std::int32_t v = -1;
    EXPECT_EQ(readI("  1 0", v), ReadStatus::Ok);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(readI("     ", v), ReadStatus::Ok);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(readI("-2147483648", v), ReadStatus::Ok);
    EXPECT_EQ(v, std::numeric_limits<std::int32_t>::min());
    v = 5;
    for (const char* bad :
         {"2147483648", "-2147483649", "99999999999999999999999", "-", "1.5", "12a", "1-", "+-1", "1e3"})
        EXPECT_EQ(readI(bad, v), ReadStatus::Error) << bad;
    EXPECT_EQ(v, 5);
}

TEST(ReadL, LettersAfterOptionalPoint) {
    const struct {
        const char* field;
        logical expected;
    } cases[] = {{"T", kTrue}, {"  .true.", kTrue}, {"f", kFalse}, {" .FALSE", kFalse}, {"Tx", kTrue}};
    for (const auto& c : cases) {
        logical v = 5;
        ASSERT_EQ(readL(c.field, v), ReadStatus::Ok) << c.field;
        EXPECT_EQ(v, c.expected) << c.field;
    }
    logical v = kTrue;
    EXPECT_EQ(readL("X", v), ReadStatus::Error);
    EXPECT_EQ(readL(" 1", v), ReadStatus::Error);
    EXPECT_EQ(readL("   ", v), ReadStatus::Error);
    EXPECT_EQ(readL(" .", v), ReadStatus::Error);
    EXPECT_EQ(v, kTrue);
}

TEST(RoundTrip, WrittenNumbersReadBack) {
    const double values[] = {1.0,  30.0,  123.456, 1000.0, 0.1,    -5.0,    -0.1234, 0.02,
                             1e-6, 1e-30, 1e30,    -1e30,  9999.6, 0.09999, 0.0,     6.02e23};
    for (double x : values) {
        const float xf = static_cast<float>(x);
        // 1PG15.4 keeps 4 or 5 significant digits.
        double back = 0;
        ASSERT_EQ(readF(format1PG(x, 15, 4), 0, back), ReadStatus::Ok) << x;
        EXPECT_NEAR(back, x, std::fabs(x) * 5e-4) << x;
        // 1PE16.8 holds every float exactly enough to read back to itself.
        float f = 0;
        ASSERT_EQ(readF(format1PE(xf, 16, 8), 0, f), ReadStatus::Ok) << x;
        EXPECT_EQ(f, xf) << x;
        // Shortest round trip of a double through 1PE25.16.
        ASSERT_EQ(readF(format1PE(x, 25, 16), 0, back), ReadStatus::Ok) << x;
        EXPECT_EQ(back, x) << x;
    }
}

TEST(ListReader, SeparatorsNullsQuotesAndRepeats) {
    ListReader r(" 1, 2.5 ,,'a b' \"it\"\"s\" T 3*7 2* x/ 9");
    std::int32_t i = 0;
    double d = 0;
    std::string s;
    logical l = kFalse;
    EXPECT_EQ(r.read(i), ReadStatus::Ok);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r.read(d), ReadStatus::Ok);
    EXPECT_EQ(d, 2.5);
    d = -1;
    EXPECT_EQ(r.read(d), ReadStatus::Ok);  // null value: unchanged
    EXPECT_EQ(d, -1);
    EXPECT_EQ(r.read(s), ReadStatus::Ok);
    EXPECT_EQ(s, "a b");
    EXPECT_EQ(r.read(s), ReadStatus::Ok);
    EXPECT_EQ(s, "it\"s");
    EXPECT_EQ(r.readLogical(l), ReadStatus::Ok);
    EXPECT_EQ(l, kTrue);
    for (int k = 0; k < 3; ++k) {
        i = 0;
        EXPECT_EQ(r.read(i), ReadStatus::Ok);
        EXPECT_EQ(i, 7);
    }
    EXPECT_EQ(r.remaining(), 3u);  // two nulls and x; the slash ends the list
    EXPECT_EQ(r.read(i), ReadStatus::Ok);
    EXPECT_EQ(r.read(i), ReadStatus::Ok);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(r.read(i), ReadStatus::Error);  // "x" is no integer
    EXPECT_EQ(r.read(i), ReadStatus::End);
}

// A repeat count stands for its values without making them: a line of large
// counts costs what its text does (up to the cap on the values of a line).
TEST(ListReader, RepeatsAreNotSpelledOut) {
    std::string line;
    for (int k = 0; k < 5000; ++k) line += "999999*2.5 ";
    ListReader r(line);
    EXPECT_EQ(r.remaining(), ListReader::kMaxListValues + 1);
    double d = 0;
    EXPECT_EQ(r.read(d), ReadStatus::Ok);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(r.remaining(), ListReader::kMaxListValues);
}

TEST(ListReader, NumbersAndLineEnds) {
    ListReader r(",5 1e6\t-2,");
    double d = 3;
    float f = 0;
    std::int32_t i = 0;
    EXPECT_EQ(r.remaining(), 4u);  // leading null; no null after the last comma
    EXPECT_EQ(r.read(d), ReadStatus::Ok);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(r.read(i), ReadStatus::Ok);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(r.read(f), ReadStatus::Ok);
    EXPECT_EQ(f, 1e6f);
    EXPECT_EQ(r.read(i), ReadStatus::Ok);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(r.read(i), ReadStatus::End);

    ListReader bad("2.5 1e999 abc");
    EXPECT_EQ(bad.read(i), ReadStatus::Error);
    EXPECT_EQ(bad.read(d), ReadStatus::Error);
    EXPECT_EQ(bad.read(d), ReadStatus::Error);
    EXPECT_EQ(ListReader("").remaining(), 0u);
    EXPECT_EQ(ListReader("   ").read(d), ReadStatus::End);
}

TEST(ListReader, RepeatsAreCountedAndCapped) {
    // Forty repeats of 999999 values: the line yields the values up to the
    // cap, then an error, without ever holding them.
    std::string line;
    for (int k = 0; k < 40; ++k) line += "999999*1 ";
    ListReader r(line);
    EXPECT_EQ(r.remaining(), ListReader::kMaxListValues + 1);
    std::int32_t v = 0;
    std::size_t ones = 0;
    ReadStatus status;
    while ((status = r.read(v)) == ReadStatus::Ok && v == 1) ++ones;
    EXPECT_EQ(ones, ListReader::kMaxListValues);
    EXPECT_EQ(status, ReadStatus::Error);
    EXPECT_EQ(r.read(v), ReadStatus::End);

    // Up to the cap a line reads as it stands.
    ListReader full("999999*2 1*3");
    EXPECT_EQ(full.remaining(), ListReader::kMaxListValues);
    for (std::size_t k = 0; k + 1 < ListReader::kMaxListValues; ++k) full.read(v);
    EXPECT_EQ(full.read(v), ReadStatus::Ok);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(full.read(v), ReadStatus::End);
}

}  // namespace
}  // namespace textio
