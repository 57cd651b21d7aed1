#include "textio/format.h"
#include "textio/read.h"

#include <gtest/gtest.h>

#include "support/scoped_locale.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace textio {
namespace {

struct Case {
    double v;
    const char* expected;
};

TEST(Format1PG, GeneralFormTable) {
    // 1PG15.4: fixed form with 4 significant digits and 4 trailing blanks
    // from 0.1 to below 10^4 (after rounding), else 1PE15.4.
    const Case cases[] = {
        {1.0, "      1.000    "},      {30.0, "      30.00    "},    {123.456, "      123.5    "},
        {1000.0, "      1000.    "},   {0.1, "     0.1000    "},     {-5.0, "     -5.000    "},
        {-0.1234, "    -0.1234    "},  {0.02, "     2.0000E-02"},    {1e-6, "     1.0000E-06"},
        {1e-30, "     1.0000E-30"},    {1e30, "     1.0000E+30"},    {-1e30, "    -1.0000E+30"},
        {9999.6, "     9.9996E+03"},   {0.09999, "     9.9990E-02"}, {0.0, "      0.000    "},
        {0.099996, "     0.1000    "}, {9999.4, "      9999.    "},  {300.0, "      300.0    "},
        {0.5, "     0.5000    "},      {1e6, "     1.0000E+06"},
    };
    for (const auto& c : cases) EXPECT_EQ(format1PG(c.v, 15, 4), c.expected) << c.v;
}

TEST(Format1PG, FloatArgumentsWidenExactly) {
    // 32-bit reals are handed over widened; their exact binary values decide.
    EXPECT_EQ(format1PG(1e-30f, 15, 4), "     1.0000E-30");
    EXPECT_EQ(format1PG(0.1f, 15, 4), "     0.1000    ");
    EXPECT_EQ(format1PG(0.02f, 15, 3), "      2.000E-02");
    EXPECT_EQ(format1PG(1.5f, 10, 4), " 1.500    ");
}

// Values of few digits keep 1PG15.4 to the byte; the others get as many
// digits as they need, in the same 15 columns, and every 32-bit real comes
// back exactly.
TEST(Format1PGExact, KeepsTheFormWhereItSufficesAndComesBackExactly) {
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {0.0f, "      0.000    "},
        {1.0f, "      1.000    "},
        {0.02f, "     2.0000E-02"},
        {1e30f, "     1.0000E+30"},
        {-1e30f, "    -1.0000E+30"},
        {1000.0f, "      1000.    "},
        {0.61234567f, "  0.6123457    "},
        {1.23456789f, "  1.2345679    "},
        {-0.123456789f, "-0.12345679    "},
        {12345.678f, "  12345.678    "},
        {1.17549435e-38f, "  1.1754944E-38"},
        {-3.4028235e38f, " -3.4028235E+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(format1PGExact(c.v, 15, 4), c.text) << c.v;

    std::uint32_t bits = 0x12345u;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;  // every sign, exponent and fraction
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = format1PGExact(v, 15, 4);
        float back = 0;
        ASSERT_EQ(text.size(), 15u) << v;
        ASSERT_EQ(readF(text, 0, back), ReadStatus::Ok) << text;
        ASSERT_EQ(back, v) << text;
    }
}

TEST(FormatE, ScaleAndExponentForms) {
    const struct {
        double v;
        int w, d, scale;
        const char* expected;
    } cases[] = {
        {1234.5678, 12, 4, 1, "  1.2346E+03"}, {-0.00123, 11, 3, 1, " -1.230E-03"}, {0.0, 11, 4, 1, " 0.0000E+00"},
        {1234.5678, 12, 4, 0, "  0.1235E+04"}, {1234.5678, 9, 4, 0, ".1235E+04"},  // the optional zero goes when tight
        {1e100, 11, 4, 1, " 1.0000+100"},                                          // three exponent digits drop the E
        {-2.5e-200, 11, 4, 1, "-2.5000-200"},  {1e30, 9, 4, 1, "*********"},        {5e-324, 11, 3, 1, "  4.941-324"},
        {9.99996, 10, 4, 1, "1.0000E+01"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatE(c.v, c.w, c.d, c.scale), c.expected) << c.v;
}

TEST(FormatF, FixedFormTable) {
    const struct {
        double v;
        int w, d;
        const char* expected;
    } cases[] = {
        {300.0, 11, 0, "       300."},
        {1e6, 11, 0, "   1000000."},
        {0.4, 4, 0, "  0."},
        {0.5, 5, 3, "0.500"},
        {0.5, 4, 3, ".500"},  // leading zero dropped to fit
        {-0.5, 5, 3, "-.500"},
        {-0.5, 4, 3, "****"},
        {123.456, 8, 2, "  123.46"},
        {-0.001, 6, 2, " -0.00"},  // negative values keep their sign
        {-0.0, 6, 2, "  0.00"},
        {1e30, 15, 5, "***************"},
        {2.5, 15, 5, "        2.50000"},
        {0.02, 7, 4, " 0.0200"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatF(c.v, c.w, c.d), c.expected) << c.v;
}

TEST(FormatF, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatF(inf, 10, 2), "  Infinity");
    EXPECT_EQ(formatF(-inf, 6, 2), "  -Inf");
    EXPECT_EQ(formatF(std::numeric_limits<double>::quiet_NaN(), 6, 2), "   NaN");
    EXPECT_EQ(formatF(inf, 2, 0), "**");
}

TEST(FormatI, IntegersAndOverflow) {
    EXPECT_EQ(formatI(42, 5), "   42");
    EXPECT_EQ(formatI(-42, 3), "-42");
    EXPECT_EQ(formatI(1000, 3), "***");
    EXPECT_EQ(formatI(-100, 3), "***");
    EXPECT_EQ(formatI(std::numeric_limits<std::int32_t>::min(), 11), "-2147483648");
    EXPECT_EQ(formatI(7, 5, 3), "  007");
    EXPECT_EQ(formatI(-7, 5, 3), " -007");
    EXPECT_EQ(formatI(0, 3, 0), "   ");
    EXPECT_EQ(formatI(std::numeric_limits<std::int64_t>::min(), 20, 1), "-9223372036854775808");
}

TEST(FormatOther, LogicalTextAndBlanks) {
    EXPECT_EQ(formatL(kTrue, 3), "  T");
    EXPECT_EQ(formatL(2, 1), "F");  // bit 0 decides
    EXPECT_EQ(formatA("abc", 5), "  abc");
    EXPECT_EQ(formatA("abcdef", 3), "abc");
    EXPECT_EQ(formatA("abc", -1), "abc");
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(blanks(-1), "");
    EXPECT_EQ(listDirected("Title"), " Title");
    EXPECT_EQ(listDirected(""), "");
}

TEST(FormatByDescriptor, ParsesRunTimeFormats) {
    const struct {
        const char* desc;
        double v;
        const char* expected;
    } cases[] = {
        {"(1PG9.3)", 0.5, "0.500    "},
        {"(1pg15.4)", 1e-6, "     1.0000E-06"},
        {"F8.3", 2.5, "   2.500"},
        {"(f10.2)", -1.0, "     -1.00"},
        {"(i4)", 7.0, "   7"},
        {"1PE11.3", 12346.0, "  1.235E+04"},
        {"E12.4", 12346.0, "  0.1235E+05"},
        {"G10.3", 1e6, " 0.100E+07"},
        {" ( 1P, E11.3 ) ", 1.0, "  1.000E+00"},
        {"(1PF8.2)", 0.123456, "    1.23"},
        {"2PF8.1", -0.0123, "    -1.2"},
        {"1PF5.0", 0.04, "   0."},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(formatByDescriptor(c.desc, c.v, out)) << c.desc;
        EXPECT_EQ(out, c.expected) << c.desc;
    }
    std::string out = "unchanged";
    for (const char* bad : {"", "()", "X5", "F8", "F.3", "1PG15.4x", "(A10)", "Fw.d", "-1PF8.2"})
        EXPECT_FALSE(formatByDescriptor(bad, 1.0, out)) << bad;
}

TEST(FormatDigits, CountsBeyondTheBoundGiveAsterisks) {
    // Digit counts and scale factors above 1000 fill the field with
    // asterisks, whatever the value.
    const struct {
        const char* desc;
        const char* expected;
    } cases[] = {
        {"g5.491", "*****"},        {"G12.100000", "************"}, {"F9.1001", "*********"}, {"E8.5000", "********"},
        {"1001PE9.2", "*********"}, {"2000PF7.1", "*******"},       {"I6.1001", "******"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(formatByDescriptor(c.desc, 0.3, out)) << c.desc;
        EXPECT_EQ(out, c.expected) << c.desc;
    }
    // Up to the bound every digit is the exact value's: 0.1 as a double
    // to 1000 significant digits in a field of minimal width.
    const std::string g = formatG(0.1, 0, 1000);
    EXPECT_EQ(g.substr(0, 30), "0.1000000000000000055511151231");
    EXPECT_EQ(g.size(), 1002u + 4u);                 // "0." and 1000 digits, then 4 blanks
    EXPECT_EQ(formatE(0.1, 0, 1000).size(), 1006u);  // 0.<1000 digits>E+00
}

TEST(RecordWriter, FieldsAndPositions) {
    RecordWriter w;
    w.A("key", -1).T(10).I(5, 3).X(2).I(30, 6).A("F", 2);
    EXPECT_EQ(w.str(), "key        5      30 F");
    // Tabbing back overwrites; a trailing skip adds nothing.
    RecordWriter v;
    v.A("abcdef").T(2).A("XY").X(5);
    EXPECT_EQ(v.str(), "aXYdef");
}

}  // namespace
}  // namespace textio

namespace textio {
namespace {

// Edit descriptors take their letters in either case in every locale: under
// a Turkish locale the C library's case mapping leaves 'I' and 'i' as they
// are, and no number is ever written with a comma.
TEST(FormatDescriptors, ReadTheSameInTurkishAndCommaLocales) {
    for (const char* name : {"tr_TR.UTF-8", "de_DE.UTF-8"}) {
        test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const struct {
            const char* desc;
            double v;
            const char* expected;
        } cases[] = {{"(I4)", 7.0, "   7"},
                     {"(i4)", 7.0, "   7"},
                     {"(1PE11.3)", 12346.0, "  1.235E+04"},
                     {"(F8.2)", 2.5, "    2.50"}};
        for (const auto& c : cases) {
            std::string out;
            ASSERT_TRUE(formatByDescriptor(c.desc, c.v, out)) << name << " " << c.desc;
            EXPECT_EQ(out, c.expected) << name << " " << c.desc;
        }
    }
}

}  // namespace
}  // namespace textio
