#include "core/strings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "textio/latin1.h"
#include "textio/text.h"

namespace core {
namespace {

// A blank-padded field of n characters holding s.
std::string field(std::string_view s, std::size_t n) { return textio::padded(s, n); }

TEST(KzZero1, ShortensNumberTexts) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.2300E-05", "1.23E-5"},
        {"1.000E+10", "1.0E10"},
        {"1.0000E+00", "1.0E0"},
        {"2.500E-01", "2.5E-1"},
        {"12.00", "12.0"},
        {"100.0", "100.0"},
        {"1000.", "1000.0"},
        {".500", "0.5"},
        {"1.5E+0", "1.5"},
        {"-0.000", "-0.0"},
        {"   12.50", "12.5"},
        {"5.500E+04", "5.5E4"},
        {"1.0000E-30", "1.0E-30"},
        {"9.9996E+03", "9.9996E3"},
        {"-1.0000E+30", "-1.0E30"},
        {"0.000", "0.0"},
        {"1.234E-04", "1.234E-4"},
        {"7", "7"},
        {"1.0000+100", "1.0000+100"},  // a three-digit exponent has no "E": left alone
        {"-2.500-120", "-2.500-120"},
    };
    for (const auto& c : cases) {
        std::string t = field(c.in, 20);
        KZZERO1(t);
        EXPECT_EQ(t, field(c.out, 20)) << c.in;
    }
}

TEST(KzZero1, FullFieldKeepsItsText) {
    std::string t = "1000.";
    KZZERO1(t);
    EXPECT_EQ(t, "1000.");
    t = ".5";  // below three characters nothing changes
    KZZERO1(t);
    EXPECT_EQ(t, ".5");
}

TEST(LoadChr, ModesAndForms) {
    const struct {
        float v;
        int mode, w, d;
        const char* out;
    } cases[] = {
        {12.3456f, 0, 15, 3, "12.346"},    {0.5f, 0, 15, 3, "0.5"},
        {5.5e4f, 0, 15, 3, "5.5E4"},       {1.234e-4f, 0, 15, 3, "1.234E-4"},
        {-5.0f, 0, 15, 3, "-5.0"},         {0.0f, 0, 15, 3, "0.0"},
        {5.5e4f, 2, 15, 3, "5.500E+04"},   {0.5f, 1, 15, 3, "0.5"},
        {1e4f, 0, 15, 3, "10000.0"},       {10000.001f, 0, 15, 3, "1.0E4"},
        {0.001f, 0, 15, 3, "0.001"},       {0.02f, 0, 15, 4, "0.02"},
        {123456.0f, 0, 11, 4, "1.2346E5"}, {1e30f, 0, 15, 4, "1.0E30"},
        {1e6f, 1, 5, 1, "*****"},          {2.0f, 0, 15, 0, "2."},  // too short to shorten
    };
    for (const auto& c : cases) {
        std::string t(16, 'x');
        LOADCHR(c.v, t, c.mode, c.w, c.d);
        EXPECT_EQ(t, field(c.out, 16)) << c.v << " mode " << c.mode;
        EXPECT_EQ(numberText(c.v, c.mode, c.w, c.d), c.out);
    }
    // A text shorter than the number keeps its first characters.
    std::string narrow(4, ' ');
    LOADCHR(12.3456f, narrow, 0, 15, 3);
    EXPECT_EQ(narrow, "12.3");
}

TEST(LoadIChr, LeftJustifiedOrAsterisks) {
    std::string t(10, 'x');
    LOADICHR(42, t, 5);
    EXPECT_EQ(t, field("42", 10));
    LOADICHR(-123, t, 3);
    EXPECT_EQ(t, field("***", 10));
    EXPECT_EQ(integerText(7, 4), "7");
}

TEST(Strings, LengthCaseAndJustification) {
    EXPECT_EQ(KZLEN("     "), 1);
    EXPECT_EQ(KZLEN(""), 1);
    EXPECT_EQ(KZLEN("ab c  "), 4);

    std::string t = "Dat";
    UPLOWCASE(t);
    EXPECT_EQ(t, "DAT");
    t = "QBL1";
    LOWCASE(t);
    EXPECT_EQ(t, "qbl1");

    t = "   12.5";
    KZSPACE1(t);
    EXPECT_EQ(t, "12.5   ");
    t = "\t1\t2 ";
    KZSPACE1(t);
    EXPECT_EQ(t, "1\t2  ");
    t = "    ";
    KZSPACE1(t);
    EXPECT_EQ(t, "    ");

    t = "a b  c  ";
    KZSPACE2(t);
    EXPECT_EQ(t, "abc     ");
}

TEST(Period, CutsAtFirstPointOrBlank) {
    const struct {
        const char* in;
        const char* out;
        int count;
    } cases[] = {{"run1.dat", "run1", 4}, {"my file.dat", "my", 2}, {"a.b.c", "a", 1}, {"", "", 0}};
    for (const auto& c : cases) {
        std::string t = field(c.in, 12);
        std::int32_t n = -1;
        PERIOD(t, n);
        EXPECT_EQ(t, field(c.out, 12)) << c.in;
        EXPECT_EQ(n, c.count) << c.in;
    }
    std::string full = "abcdef";
    std::int32_t n = 0;
    PERIOD(full, n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(full, "abcdef");
}

TEST(MoveToChar, PositionAfterCharactersInOrder) {
    const std::string line = field("Key: a: b", 20);
    EXPECT_EQ(MOVETOCHAR(line, ":"), 5);
    EXPECT_EQ(MOVETOCHAR(line, "::"), 8);
    EXPECT_EQ(MOVETOCHAR(line, ":::"), 0);
    EXPECT_EQ(MOVETOCHAR(line, "K:b"), 10);
    EXPECT_EQ(MOVETOCHAR(line, "b:"), 0);  // order matters
    EXPECT_EQ(MOVETOCHAR(field("", 10), ":"), 0);
    EXPECT_EQ(MOVETOCHAR(line, field(":", 5)), 5);  // the characters' padding is ignored
}

TEST(Delimiters, ReplaceRemoveAndCount) {
    std::string line = field("  1,2;3\t4<5>6:7", 20);
    REPLACEDELIMETERS(line, ' ');
    EXPECT_EQ(line, field("1 2 3 4 5 6 7", 20));
    line = field("  1,2;3\t4", 12);
    REPLACEDELIMETERS(line, ",");
    EXPECT_EQ(line, field("1,2,3,4", 12));

    line = field("  1.5   2.0     3", 24);
    EXPECT_EQ(COUNTDATAVALUES(line), 3);
    REMOVEONEVALUE(line);
    EXPECT_EQ(line, field("2.0     3", 24));
    EXPECT_EQ(COUNTDATAVALUES(line), 2);
    std::string single = "abc";  // no blank in the field
    REMOVEONEVALUE(single);
    EXPECT_EQ(single, "abc");

    EXPECT_EQ(COUNTDATAVALUES(field("", 30)), 0);
    EXPECT_EQ(COUNTDATAVALUES("a,b\tc d"), 2);  // only blanks separate
    // Only the first 255 characters count.
    EXPECT_EQ(COUNTDATAVALUES(std::string(254, ' ') + "ab c"), 1);
}

TEST(Clean1, DropsControlsAndMapsSpecials) {
    const std::string in = std::string(
                               "a\x10"
                               "b\x1e"
                               "c") +
                           char(229) + "d" + char(230) + "e   ";
    std::string out(12, 'x');
    CLEAN1(in, out, 10);
    EXPECT_EQ(out, field("abcSDdue", 12));
    // A 229 arriving at the last position stays as it is and ends the copy.
    std::string shortOut(5, 'x');
    CLEAN1(std::string("ab") + char(229) + "cd", shortOut, 3);
    EXPECT_EQ(shortOut, std::string("ab") + char(229) + "  ");
    CLEAN1("abcdef", shortOut, 9);  // never past the output field
    EXPECT_EQ(shortOut, "abcde");
}

TEST(Html, EscapeAndFileUrls) {
    EXPECT_EQ(htmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
    EXPECT_EQ(fileUrl("/home/me/My Data/HTML_Report_Files/   "), "file:///home/me/My%20Data/HTML_Report_Files/");
    EXPECT_EQ(fileUrl("/x/a#b%c\"d\xB5/"), "file:///x/a%23b%25c%22d%B5/");
}

// Texts and file names on the report pages (UTF-8) and in the text report
// (Latin-1): control characters shown, never written; bytes that are not
// UTF-8 in a name shown as the replacement character.
TEST(Html, ControlCharactersAndBytesThatAreNotUtf8AreShown) {
    using namespace std::string_literals;
    struct Case {
        std::string in, text, fileName, report, reportName;
    };
    const Case cases[] = {
        {"plain", "plain", "plain", "plain", "plain"},
        {"a<b>&"s, "a&lt;b&gt;&amp;", "a&lt;b&gt;&amp;", "a<b>&", "a<b>&"},
        // ESC, BEL, NUL, CR, TAB, DEL: their pictures (U+241B, U+2407, U+2400, U+240D, U+2409, U+2421).
        {"\x1B[31m\a\0\r\t\x7F"s, "\u241B[31m\u2407\u2400\u240D\u2409\u2421",
         "\u241B[31m\u2407\u2400\u240D\u2409\u2421", "?[31m?????", "?[31m?????"},
        // Latin-1 micro sign and a C1 control; as a name, bytes that are not UTF-8.
        {"\xB5m\x85"s, "\u00B5m\uFFFD", "\uFFFDm\uFFFD", "\xB5m?", "?m?"},
        // UTF-8 in a name stays; beyond Latin-1 the text report shows "?".
        {"caf\xC3\xA9 \xE2\x82\xAC"s, "caf\u00C3\u00A9 \u00E2\uFFFD\u00AC", "caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2?\xAC",
         "caf\xE9 ?"},
        // A C1 control written in UTF-8, an overlong form.
        {"\xC2\x9B\xC0\xAF"s, "\u00C2\uFFFD\u00C0\u00AF", "\uFFFD\uFFFD\uFFFD", "\xC2?\xC0\xAF", "???"},
        // Direction marks in a name (a right-to-left override, an isolate)
        // shown as the replacement character.
        {"gpj\xE2\x80\xAE.exe\xE2\x81\xA6"s, "gpj\u00E2\uFFFD\u00AE.exe\u00E2\uFFFD\u00A6", "gpj\uFFFD.exe\uFFFD",
         "gpj\xE2?\xAE.exe\xE2?\xA6", "gpj?.exe?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(htmlText(c.in), c.text);
        EXPECT_EQ(htmlFileName(c.in), c.fileName);
        EXPECT_EQ(reportText(c.in), c.report);
        EXPECT_EQ(reportFileName(c.in), c.reportName);
    }
    // A name in the program's text (a reader's message on the file list):
    // its characters on the page, "?" for those beyond Latin-1 in the text
    // report.
    const std::string said = "The file " + textio::nameText("caf\xC3\xA9 \xE6\x97\xA5") + " (\xB5m)";
    EXPECT_EQ(htmlText(said), "The file caf\u00E9 \u65E5 (\u00B5m)");
    EXPECT_EQ(reportText(said), "The file caf\xE9 ? (\xB5m)");
}

TEST(Clock, WaitSleepsAtLeastTheTimeAndClockIsTimeOfDay) {
    const auto start = std::chrono::steady_clock::now();
    WAIT(0.02f);
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    WAIT(-1.0f);  // returns at once
    float s = -1.0f;
    CLOCK(s);
    EXPECT_GE(s, 0.0f);
    EXPECT_LT(s, 86401.0f);
}

}  // namespace
}  // namespace core
