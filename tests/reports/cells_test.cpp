/*
 * Checks that a cell, a type letter with one value, is written as a record of a direct-access file
 * or as a text line, and that it reads back. VARLOAD and VARREAD work on file records, VARCLOAD
 * and VARCREAD on lines, and VARREADL on a field of a chosen length. VARLOD and VARRED choose file
 * or line by CELL_TARGET in the module state. Every test starts from the reset state, with
 * CELL_TARGET cleared and a file opened in a temporary folder.
 */
#include "reports/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "reports/module_state.h"

namespace reports_test {
namespace {

using reports::DirectAccessFile;
using reports::TextLine;

class Cells : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        // Cleared so that each test begins with the file as the target, which
        // TheTargetSwitchChoosesFileOrLine asserts before it changes it.
        reports::detail::moduleState().CELL_TARGET = {};
        // 81 matches the longest record below: the letter plus 80 characters of text.
        ASSERT_TRUE(file.open("cells.edt", 81));
    }

    // The record written for the cell, up to its last non-NUL byte.
    std::string recordOf(char type, Int ival, Real rval, std::string_view cval) {
        reports::VARLOAD(ival, rval, cval, type, file, 1);
        const auto rec = file.read(1);
        if (!rec) return "<none>";
        // Trailing NULs are cut but blanks are kept, so the expected records spell out their
        // padding. An all-NUL record gives npos + 1, which is 0, and so an empty string.
        return rec->substr(0, rec->find_last_not_of('\0') + 1);
    }

    // Declared before file, so the folder is made before the file opens and outlives it.
    TempFolder folder_{"cells"};
    DirectAccessFile file;
};

TEST_F(Cells, FileRecordsAndTheirValuesReadBack) {
    struct Case {
        char type;
        Int ival;
        Real rval;
        std::string cval;
        std::string record;
    };
    // Numbers take a 12-character field after the letter: 2.5 is left-aligned with 9 blanks, and
    // the four-digit 1000 shows as three asterisks. Texts take 80 characters, blank-padded or cut.
    // 'N' writes its letter and 12 blanks whatever the values are.
    const Case cases[] = {
        {'R', 0, 2.5f, "", "R2.5" + std::string(9, ' ')},
        // twelve characters, the whole field
        {'R', 0, -1.23456e-12f, "", "R-1.23456E-12"},
        {'I', 7, 0.0f, "", "I7" + std::string(11, ' ')},
        {'I', -99, 0.0f, "", "I-99" + std::string(9, ' ')},
        {'I', 1000, 0.0f, "", "I***" + std::string(9, ' ')},
        {'C', 0, 0.0f, "ab c  ", "Cab c" + std::string(76, ' ')},
        {'H', 0, 0.0f, std::string(90, 'x'), "H" + std::string(80, 'x')},
        {'N', 5, 5.0f, "x", "N" + std::string(12, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string rec = recordOf(c.type, c.ival, c.rval, c.cval);
        EXPECT_EQ(rec, c.record);
        // Decoded from the record's value field.
        Int i = -5;
        Real r = -5.0f;
        std::string text(5, '?');
        // The letter is dropped here, because the type comes in as its own argument.
        reports::VARREAD(i, r, text, std::string_view(rec).substr(1), c.type);
        switch (c.type) {
            case 'R': EXPECT_EQ(r, c.rval); break;
            case 'I': EXPECT_EQ(i, c.ival == 1000 ? -5 : c.ival); break;  // "***" reads as nothing
            // text held five characters, so it takes the first five of the field, "ab c ".
            case 'C': EXPECT_EQ(text, "ab c "); break;
            // 'H' and 'N' set none of the outputs.
            default:
                EXPECT_EQ(text, "?????");
                EXPECT_EQ(i, -5);
                EXPECT_EQ(r, -5.0f);
        }
    }
    // An unknown letter writes nothing.
    ASSERT_TRUE(file.open("other.edt", 81));
    // Record 1 of the new file is empty, so recordOf's placeholder shows that nothing reached it.
    EXPECT_EQ(recordOf('Z', 1, 1.0f, "x"), "<none>");
}

TEST_F(Cells, TextLinesCarryLetterAndTwelveCharacters) {
    std::vector<TextLine> lines(3, TextLine("old text"));
    reports::VARCLOAD(0, -1.23456e-12f, "", 'R', lines, 1);
    reports::VARCLOAD(42, 0.0f, "", 'I', lines, 2);
    // On a line a text is cut to 12 characters: "a long text " trimmed gives "a long text".
    reports::VARCLOAD(0, 0.0f, "a long text of words", 'C', lines, 3);
    EXPECT_EQ(lines[0].trimmed(), "R-1.23456E-12");
    EXPECT_EQ(lines[1].trimmed(), "I42");
    EXPECT_EQ(lines[2].trimmed(), "Ca long text");
    // 'H' writes its letter only and replaces the earlier text.
    reports::VARCLOAD(0, 0.0f, "text", 'H', lines, 3);
    EXPECT_EQ(lines[2].trimmed(), "H");
    reports::VARCLOAD(0, 0.0f, "x", 'C', lines, 4);  // no line 4: nothing

    Int i = 0;
    Real r = 0.0f;
    char type = ' ';
    std::string text(20, ' ');
    // The type comes from the line's letter.
    reports::VARCREAD(i, r, text, lines, type, 1);
    EXPECT_EQ(type, 'R');
    EXPECT_EQ(r, -1.23456e-12f);
    reports::VARCREAD(i, r, text, lines, type, 2);
    EXPECT_EQ(i, 42);
    // A text takes as many characters as the receiving text held.
    reports::VARCLOAD(0, 0.0f, "a long text", 'C', lines, 3);
    text = "xxxx" + std::string(16, ' ');
    // Four characters are taken, one for each non-blank character text held, and the other 16 stay
    // blank.
    reports::VARCREAD(i, r, text, lines, type, 3);
    EXPECT_EQ(type, 'C');
    EXPECT_EQ(text, "a lo" + std::string(16, ' '));
}

TEST_F(Cells, TextFieldsOfAChosenLength) {
    const std::string field = "abcdefgh" + std::string(72, ' ');
    Int i = 0;
    Real r = 0.0f;
    std::string text(6, '?');
    Int n = 3;
    // n = 3 copies "abc" and blanks the rest of the six characters.
    reports::VARREADL(i, r, text, field, 'C', n);
    EXPECT_EQ(text, "abc   ");
    // n = 0 asks for the receiving length: n comes back as 6 and six characters are copied.
    n = 0;
    reports::VARREADL(i, r, text, field, 'C', n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(text, "abcdef");
}

TEST_F(Cells, TheTargetSwitchChoosesFileOrLine) {
    std::vector<TextLine> lines(2);
    Int i = 0;
    Real r = 0.0f;
    std::string text(4, ' ');
    char type = 'I';
    ASSERT_EQ(reports::detail::moduleState().CELL_TARGET, 0);
    reports::VARLOD(3, 0.0f, "", 'I', lines, 2, file);
    EXPECT_EQ(file.read(2)->substr(0, 2), "I3");
    EXPECT_EQ(lines[1].trimmed(), "");
    reports::VARRED(i, r, text, file.read(2)->substr(1), lines, type, 2);
    EXPECT_EQ(i, 3);

    reports::detail::moduleState().CELL_TARGET = 1;
    reports::VARLOD(9, 0.0f, "", 'I', lines, 2, file);
    EXPECT_EQ(lines[1].trimmed(), "I9");
    type = ' ';
    reports::VARRED(i, r, text, "", lines, type, 2);
    EXPECT_EQ(type, 'I');
    EXPECT_EQ(i, 9);

    // Target 2 writes neither line nor record, and VARRED reads nothing, even from "5", so i keeps
    // 9.
    reports::detail::moduleState().CELL_TARGET = 2;
    reports::VARLOD(5, 0.0f, "", 'I', lines, 1, file);
    reports::VARLOD(5, 0.0f, "", 'I', lines, 3, file);
    reports::VARRED(i, r, text, "5", lines, type, 1);
    EXPECT_EQ(lines[0].trimmed(), "");
    EXPECT_FALSE(file.read(3).has_value());
    EXPECT_EQ(i, 9);
}

}  // namespace
}  // namespace reports_test
