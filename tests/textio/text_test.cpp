#include "textio/text.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/array.h"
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
