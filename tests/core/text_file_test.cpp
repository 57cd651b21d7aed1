#include "core/text_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace core;

std::vector<std::string> linesOf(const std::string& bytes, std::size_t width) {
    std::istringstream in(bytes);
    LineReader r(in, width);
    std::vector<std::string> out;
    for (std::string l; r.next(l);) out.push_back(l);
    return out;
}

TEST(LineReader, CutsLongLinesAndTakesEitherLineEnd) {
    using L = std::vector<std::string>;
    EXPECT_EQ(linesOf("ab\r\ncd\n\nlast", 10), (L{"ab", "cd", "", "last"}));
    EXPECT_EQ(linesOf("", 10), L{});
    EXPECT_EQ(linesOf("\n", 10), L{""});
    // Cut at the width; a CR just past it is no part of the line either way.
    EXPECT_EQ(linesOf("abcdefgh\r\nxyz\n", 4), (L{"abcd", "xyz"}));
    EXPECT_EQ(linesOf("abcd\r\n" + std::string(100000, 'x') + "\nend", 4), (L{"abcd", "xxxx", "end"}));
    EXPECT_EQ(linesOf(std::string("a\0b\r\n", 5), 9), (L{std::string("a\0b", 3)}));
}

TEST(TextFile, NamesAndKeys) {
    std::string buffer = "/tmp/a b.fff";
    buffer += '\0';
    buffer += "junk";
    buffer.resize(512, ' ');
    EXPECT_EQ(fileNameOf(buffer), "/tmp/a b.fff");
    EXPECT_EQ(fileNameOf("plain.txt   "), "plain.txt");
    EXPECT_EQ(keyField("Version"), "Version" + std::string(42, ' ') + ":");
    EXPECT_EQ(keyField(std::string(60, 'k')).size(), 50u);
    EXPECT_EQ(keyField("Title", 30), "Title" + std::string(24, ' ') + ":");
}

}  // namespace
