#include "textio/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textio/array.h"
#include "textio/beyond_latin1.h"
#include "textio/latin1.h"
#include "textio/logical.h"

namespace textio {
namespace {

TEST(Text, TrimPadCompare) {
    EXPECT_EQ(trimRight("  ab  "), "  ab");
    EXPECT_EQ(lenTrim("    "), 0u);
    EXPECT_EQ(lenTrim(""), 0u);
    EXPECT_EQ(padded("abc", 5), "abc  ");
    EXPECT_EQ(padded("abcdef", 3), "abc");
    EXPECT_TRUE(equalPadded("abc", "abc   "));
    EXPECT_TRUE(equalPadded("", "   "));
    EXPECT_FALSE(equalPadded("abc", "abc  x"));
    EXPECT_FALSE(equalPadded(" abc", "abc"));
}

// Trailing blanks of every count around the blocks the trim passes over at
// once (8 and 64), behind text that ends in a blank-like character or
// holds blanks itself, in fields of every length up to 200.
TEST(Text, TrimRightAtEveryLength) {
    for (std::size_t text = 0; text <= 70; ++text)
        for (std::size_t blanks = 0; text + blanks <= 200; ++blanks) {
            std::string s(text, ' ');
            for (std::size_t i = 0; i < text; i += 3) s[i] = char('a' + i % 26);
            if (text > 0) s[text - 1] = text % 2 ? '\t' : 'z';
            s.append(blanks, ' ');
            SCOPED_TRACE(testing::Message() << text << " + " << blanks);
            EXPECT_EQ(lenTrim(s), text);
            EXPECT_EQ(trimRight(s).data(), s.data());
        }
}

TEST(Text, FixedStringCutsPadsAndCompares) {
    FixedString<5> s("ab");
    EXPECT_EQ(s.view(), "ab   ");
    EXPECT_EQ(s.trimmed(), "ab");
    s = "abcdefgh";
    EXPECT_EQ(s.view(), "abcde");
    FixedString<8> t("abcde");
    EXPECT_TRUE(s == t);
    EXPECT_TRUE(s == "abcde  ");
    EXPECT_FALSE(s == "abcd");
}

TEST(Latin1, ConvertsBothWays) {
    const std::string latin1 = "\xB5m \xB2 \xB3 x";
    const std::string utf8 = "\xC2\xB5m \xC2\xB2 \xC2\xB3 x";
    EXPECT_EQ(latin1ToUtf8(latin1), utf8);
    EXPECT_EQ(utf8ToLatin1(utf8), latin1);
    EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC"), "?");        // euro sign is not Latin-1
    EXPECT_EQ(utf8ToLatin1("\xF0\x9F\x98\x80!"), "?!");  // nor is an emoji
    EXPECT_EQ(utf8ToLatin1("a\xB5"
                           "b"),
              "a\xB5"
              "b");                                   // stray byte kept as Latin-1
    EXPECT_EQ(utf8ToLatin1("\xC3"), "\xC3");          // truncated sequence
    EXPECT_EQ(utf8ToLatin1("\xC0\xAF"), "\xC0\xAF");  // overlong form is no UTF-8
}

// A text is UTF-8 when every byte beyond ASCII belongs to a well-formed
// sequence; a Latin-1 text with a letter beyond ASCII is not.
TEST(Latin1, TellsUtf8FromLatin1) {
    EXPECT_TRUE(isUtf8(""));
    EXPECT_TRUE(isUtf8("size dN"));
    EXPECT_TRUE(isUtf8("\xC2\xB5m cm\xE2\x81\xBB\xC2\xB3 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isUtf8("\xB5m"));         // Latin-1 micro sign
    EXPECT_FALSE(isUtf8("cm\xB3 x"));      // Latin-1 superscript three
    EXPECT_FALSE(isUtf8("\xC2"));          // truncated sequence
    EXPECT_FALSE(isUtf8("\xC0\xAF"));      // overlong form
    EXPECT_FALSE(isUtf8("\xED\xA0\x80"));  // a surrogate
}

// A file's name in the program's text keeps every character: shown as
// UTF-8 it is the name itself, kept as Latin-1 what Latin-1 lacks is "?";
// bytes that are no UTF-8, C1 controls and direction marks show as U+FFFD.
TEST(Latin1, FileNamesInTheProgramsTextKeepTheirCharacters) {
    const struct {
        const char* name;
        const char* shown;  // UTF-8
        const char* kept;   // Latin-1
    } cases[] = {
        {"plain.qbl", "plain.qbl", "plain.qbl"},
        {"donn\xC3\xA9"
         "es \xC2\xB5m",
         "donn\xC3\xA9"
         "es \xC2\xB5m",
         "donn\xE9"
         "es \xB5m"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},
        {"\xD8\xAD\xD8\xAC\xD9\x85 \xF0\x9F\x98\x80", "\xD8\xAD\xD8\xAC\xD9\x85 \xF0\x9F\x98\x80", "??? ?"},
        {"bad\xFF\xE9.qbl", "bad\xEF\xBF\xBD\xEF\xBF\xBD.qbl", "bad??.qbl"},
        {"c1\xC2\x9A.qbl", "c1\xEF\xBF\xBD.qbl", "c1?.qbl"},
        {"gpj.\xE2\x80\xAEtxt", "gpj.\xEF\xBF\xBDtxt", "gpj.?txt"},
        {"a\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\xAA",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "a??????"},
        {"esc\x1B[2J\a\x7F\t.qbl", "esc\xEF\xBF\xBD[2J\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.qbl", "esc?[2J???.qbl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "File: " + nameText(c.name) + ", \xB5m";
        EXPECT_EQ(textToUtf8(text), std::string("File: ") + c.shown + ", \xC2\xB5m");
        EXPECT_EQ(textToLatin1(text), std::string("File: ") + c.kept + ", \xB5m");
    }
    // The program's own Latin-1 text is left as it is, a lone introducing
    // byte too; shown, a C1 control is U+FFFD.
    EXPECT_EQ(textToLatin1("x\x9A"), "x\x9A");
    EXPECT_EQ(textToUtf8("x\x9A"
                         "a\x85"),
              "x\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
}

// Text read from a file or typed may hold the byte that introduces a
// character beyond Latin-1, followed by any bytes: shown, it is a C1
// control (U+FFFD) and the bytes after it are Latin-1 characters, never a
// character it would introduce, so a right-to-left override cannot reach
// the screen. The text keeps its bytes.
TEST(Latin1, TheIntroducingByteReadOrTypedIsText) {
    const struct {
        const char* what;
        std::string latin1;
        std::string shown;
    } cases[] = {
        {"a right-to-left override", "abc\x9A\xE2\x80\xAEgpj.exe", "abc\uFFFD\u00E2\uFFFD\u00AEgpj.exe"},
        {"a character it would show", "x\x9A\xE4\xB8\xAD", "x\uFFFD\u00E4\u00B8\u00AD"},
        {"C1 controls", "\x80\x85\x9F end \xA0\xFF", "\uFFFD\uFFFD\uFFFD end \u00A0\u00FF"},
        {"Latin-1 as it is",
         "Gr\xF6\xDF"
         "e \xB5m",
         "Gr\u00F6\u00DF"
         "e \u00B5m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textToUtf8(plainText(c.latin1)), c.shown);
        // In a message beside a name, each keeps its own form.
        EXPECT_EQ(textToUtf8(nameText("d\xC3\xA9j\xC3\xA0") + " " + plainText(c.latin1)), "d\u00E9j\u00E0 " + c.shown);
    }
    // Taken as introduced by mistake, a control or a direction mark is still
    // no more than U+FFFD.
    EXPECT_EQ(textToUtf8("abc\x9A\xE2\x80\xAEz\x9A\xC2\x85"), "abc\uFFFDz\uFFFD");
    // Typed, a C1 control is marked as a character the field cannot keep;
    // the Latin-1 characters typed after it stay apart.
    const std::string typed = utf8ToText("\xC2\x9A\xC3\xA2\xC2\x80\xC2\xAE");
    EXPECT_EQ(firstOutsideLatin1(typed), char32_t{0x9A});
    EXPECT_EQ(textToUtf8(typed), "\uFFFD\u00E2\uFFFD\u00AE");
    EXPECT_EQ(firstOutsideLatin1(utf8ToText("ab\u00E9")), char32_t{0});
}

// What the user wrote in the text editor, as the program can keep it:
// typographic quotes, dashes and the ellipsis in their plain forms (each
// named once), a leading byte-order mark dropped, and the first character
// Latin-1 still lacks found; bytes that are not UTF-8 are Latin-1 as they
// stand.
TEST(BeyondLatin1, TypographyInPlainFormsAndTheFirstCharacterLatin1Lacks) {
    const struct {
        const char* written;
        const char* plain;
        std::vector<std::string> replaced;
        char32_t beyond;
    } cases[] = {
        {"d\xE2\x80\x99\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xE2\x80\x99",
         "d'\xC3\xA9t\xC3\xA9 - '",
         {"\xE2\x80\x99", "\xE2\x80\x94"},
         0},
        {"\xE2\x80\x9C"
         "a\xE2\x80\x9D \xE2\x80\x93 b\xE2\x80\xA6",
         "\"a\" - b...",
         {"\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x93", "\xE2\x80\xA6"},
         0},
        {"\xEF\xBB\xBF\xC2\xB5m \xE7\xB2\x92\xE5\xBE\x84", "\xC2\xB5m \xE7\xB2\x92\xE5\xBE\x84", {}, 0x7C92},
        {"caf\xE9 \xFF", "caf\xE9 \xFF", {}, 0},  // Latin-1 bytes, not UTF-8
        {"a \xEF\xBB\xBF", "a \xEF\xBB\xBF", {}, 0xFEFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const PlainText p = plainTypography(c.written);
        EXPECT_EQ(p.text, c.plain);
        EXPECT_EQ(p.replaced, c.replaced);
        EXPECT_EQ(firstBeyondLatin1(p.text), c.beyond);
    }
    EXPECT_EQ(textToUtf8(quotedWithCode(0x7C92)), "\"\xE7\xB2\x92\" (U+7C92)");
    EXPECT_EQ(textToUtf8(quotedWithCode(0x202E)), "\"\xEF\xBF\xBD\" (U+202E)");  // never a live direction mark

    // A title or label made from a file's name is shown as the name.
    const std::string name = "mesure \xC3\xA9t\xC3\xA9 \xE7\xB2\x92.txt";
    EXPECT_EQ(textToUtf8(shownAsName("mesure \xE9t\xE9 ?.txt   ", name)), name);
    EXPECT_EQ(shownAsName("mesure \xE9t\xE9 x.txt", name), "mesure \xE9t\xE9 x.txt");
    EXPECT_EQ(shownAsName("Run 7", ""), "Run 7");
    // The first characters of a text, one beyond Latin-1 counting as one.
    EXPECT_EQ(textToUtf8(firstCharacters(nameText(name), 9)), "mesure \xC3\xA9t");
    EXPECT_EQ(textToUtf8(firstCharacters(nameText(name), 13)), "mesure \xC3\xA9t\xC3\xA9 \xE7\xB2\x92.");
    EXPECT_EQ(textToUtf8(firstCharacters(nameText(name), 12)), "mesure \xC3\xA9t\xC3\xA9 \xE7\xB2\x92");
}

TEST(Logical, BitZeroDecides) {
    EXPECT_TRUE(isTrue(kTrue));
    EXPECT_TRUE(isTrue(1));
    EXPECT_FALSE(isTrue(2));
    EXPECT_EQ(toLogical(true), -1);
}

TEST(Array, LowerBoundsAndColumnMajorLayout) {
    Array<int, Bounds{0, 5}> last;
    last(0) = -1;
    EXPECT_EQ(last.data()[0], -1);
    Array<float, Bounds{1, 6}, Bounds{1, 6}, Bounds{1, 5}> p;
    p(2, 1, 1) = 1.0f;
    p(1, 2, 1) = 2.0f;
    p(1, 1, 2) = 3.0f;
    EXPECT_EQ(p.data()[1], 1.0f);  // first index fastest
    EXPECT_EQ(p.data()[6], 2.0f);
    EXPECT_EQ(p.data()[36], 3.0f);
    EXPECT_EQ(p.at(1, 1, 2), p.data() + 36);
    DynArray<double, 2> d({Bounds{1, 3}, Bounds{0, 1}}, 0.5);
    d(3, 1) = 2.0;
    EXPECT_EQ(d.data()[5], 2.0);
    EXPECT_EQ(d.size(), 6u);
}

#ifndef NDEBUG
TEST(ArrayDeathTest, IndexOutsideBoundsAborts) {
    Vec<int, 3> v;
    EXPECT_DEATH(v(4) = 1, "outside 1:3");
}
#endif

}  // namespace
}  // namespace textio
