/*
 * Tests reading and writing of text-box files. The reader fills a fixed-length text field with a
 * file's lines joined by "{\n}" marks. It drops trailing blanks, takes CR LF, turns UTF-8 into
 * Latin-1, caps lines, records and the field, and leaves the field blank when the file is missing.
 * The writer puts one record per line, and its files are read back. Each test works in its own
 * temporary folder, which is removed afterwards.
 */
#include "core/text_box_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/state.h"
#include "support/file_bytes.h"
#include "tests/temp_folder.h"
#include "textio/text.h"

namespace core {
namespace {

namespace fs = std::filesystem;

class TextBoxFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_support::makeTempFolder("quiblen_textbox_"); }
    void TearDown() override { fs::remove_all(dir_); }
    // Written in binary mode so the bytes reach the file exactly as given; the returned path is
    // what the reader is handed.
    std::string write(const std::string& contents, const std::string& name = "box.edt") {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << contents;
        return p.string();
    }
    fs::path dir_;
};

TEST_F(TextBoxFileTest, LinesJoinedWithMarksAndEmptyLinesKeepOneBlank) {
    const auto file = write("  {b}First  \n\nthird\n");
    // The field starts full, showing that the reader replaces all of it.
    textio::FixedString<kTextBoxLength> text("old contents");
    core::tell(READPLOTTEXTBOXINFOFROMFILE(text, file));
    // Leading blanks and the {b} mark stay and "First  " loses its trailing blanks; the empty
    // second line becomes one blank, and the final newline adds no record.
    EXPECT_EQ(text.trimmed(), "  {b}First{\\n} {\\n}third");
}

TEST_F(TextBoxFileTest, EmptyFirstLineCrLfAndUtf8) {
    const auto file = write("\r\n\xC2\xB5m\r\nlast", "with spaces in name.edt");
    std::string text(40, 'x');
    // A padded file name is used without its trailing blanks.
    core::tell(READPLOTTEXTBOXINFOFROMFILE(text, file + "      "));
    // The empty first line becomes one blank; the two-byte UTF-8 sequence arrives as its single
    // Latin-1 byte.
    EXPECT_EQ(textio::trimRight(text), " {\\n}\xB5m{\\n}last");
}

TEST_F(TextBoxFileTest, CapsOnLinesRecordsAndText) {
    std::string contents;
    // 1200 lines are written, and only the first 1000 reach the field.
    for (int i = 1; i <= 1200; ++i) contents += "L" + std::to_string(i) + "\n";
    const auto file = write(contents);
    textio::FixedString<kTextBoxLength> text;
    core::tell(READPLOTTEXTBOXINFOFROMFILE(text, file));
    const std::string_view t = text.trimmed();
    EXPECT_EQ(t.substr(0, 9), "L1{\\n}L2{");
    EXPECT_TRUE(t.ends_with("{\\n}L1000"));

    // A record longer than 2000 characters is cut; the field's end cuts too.
    const auto longFile = write(std::string(2500, 'a') + "\nb\n", "long.edt");
    core::tell(READPLOTTEXTBOXINFOFROMFILE(text, longFile));
    EXPECT_EQ(text.trimmed(), std::string(2000, 'a') + "{\\n}b");
    // 2000 'a' plus the three characters "{\n" fill all 2003 positions, so the mark's closing
    // brace and "b" are cut.
    std::string small(2003, ' ');
    core::tell(READPLOTTEXTBOXINFOFROMFILE(small, longFile));
    EXPECT_EQ(small, std::string(2000, 'a') + "{\\n");
}

TEST_F(TextBoxFileTest, MissingFileLeavesTextBlank) {
    // The earlier "something" goes, leaving only blanks.
    textio::FixedString<100> text("something");
    core::tell(READPLOTTEXTBOXINFOFROMFILE(text, (dir_ / "absent.edt").string()));
    EXPECT_EQ(text.trimmed(), "");
}

// The writer: one record per line, trailing blanks of the last line off,
// Latin-1 written as UTF-8; read back, an empty middle line keeps one blank.
TEST_F(TextBoxFileTest, WrittenAndReadBack) {
    struct Case {
        const char* text;
        const char* file;
        const char* readBack;
    };
    for (const Case& c : {
             Case{"one line   ", "one line\n", "one line"},
             Case{"", "\n", ""},
             Case{"first{\\n}{\\n}third   ", "first\n\nthird\n", "first{\\n} {\\n}third"},
             Case{"  <b>bold</b>{\\n}\xB5m", "  <b>bold</b>\n\xC2\xB5m\n", "  <b>bold</b>{\\n}\xB5m"},
             Case{"{\\n}after an empty first", "\nafter an empty first\n", " {\\n}after an empty first"},
         }) {
        const std::string file = (dir_ / "out.edt").string();
        // The empty text still writes one line, "\n". An empty middle line comes back as one blank
        // when read.
        ASSERT_TRUE(WRITEPLOTTEXTBOXINFOTOFILE(textio::FixedString<200>(c.text).view(), file).ok());
        EXPECT_EQ(test_support::fileBytes(file), c.file) << c.text;
        textio::FixedString<200> back;
        core::tell(READPLOTTEXTBOXINFOFROMFILE(back, file));
        EXPECT_EQ(back.trimmed(), c.readBack) << c.text;
    }
    // Writing into a folder that does not exist fails, and the result is not ok.
    EXPECT_FALSE(WRITEPLOTTEXTBOXINFOTOFILE("x", (dir_ / "no" / "such" / "folder.edt").string()).ok());
}

}  // namespace
}  // namespace core
