#include "files/freeformat_template.h"

#include "files_fixture.h"

namespace files {
namespace {

using namespace core;
using testing::key;
using testing::Lines;
namespace fs = std::filesystem;

class TemplateFile : public testing::FilesTest {
protected:
    // The template as the version-3 writer gives it, from `lines` (the 15
    // lines of version 3) with the lines of an older version left out.
    Lines version(const Lines& v3, int v) {
        if (v == 3) return v3;
        Lines out(v3.begin(), v3.end());
        out.erase(out.begin() + 6);  // the data-type line
        out[0] = key("File version") + "    2";
        if (v == 1) {
            out.erase(out.begin() + 10, out.end());  // the column lines
            out.erase(out.begin());                  // the version line
        }
        return out;
    }
};

TEST_F(TemplateFile, InitialTemplateIsWrittenLineForLine) {
    const std::string p = path("initial.fff");
    (void)WRITEFFPFL(p, 1);
    const Lines want = {
        key("File version") + "    3",
        key("Leading rows to discard") + "    0",
        key("Leading characters in each row to discard") + "    0",
        key("Number of intervals (0: autodetect)") + "    0",
        key("Particle density") + "        1.00000",
        key("  Density units [gm/cm3]") + "1",
        key("Data type") + "    1",
        key("Moment type") + "    1",
        key("  Units (micron)") + " 2",
        key("Weighting type") + "    1",
        key("  Units (#/cc)") + " 1",
        key("File column with moment data") + " 1",
        key("File column with weighting data") + " 2",
        key("File column with weighting data correction data") + " 0",
        key("File column with include/exclude flags") + " 0",
    };
    EXPECT_EQ(readLines(p), want);
    EXPECT_EQ(test_support::fileBytes(p).back(), '\n');
}

// Lines 14 and 15 carry the size- and data-correction columns whatever
// their keys say; the error and include columns are not in the file.
TEST_F(TemplateFile, RoundTripKeepsEveryValueAndTheColumnsByPosition) {
    auto& ff = FREEFORMAT;
    ff.FF_LEADING_ROWS = 2;
    ff.FF_LEADING_CHARS = 7;
    ff.FF_INTERVALS = 41;
    ff.FF_DENSITY = 2.65f;
    UNITS.FF_DENSITY_UNITS = 2;
    ff.FF_DATA_TYPE = DATA_CUM_GREATER;
    ff.FF_SIZE_TYPE = SIZE_AERO;
    UNITS.FF_SIZE_UNITS = 1;
    ff.FF_WEIGHTING = WEIGHT_VOLUME;
    UNITS.FF_WEIGHT_UNITS = 7;
    const Int columns[6] = {2, 1, 3, 4, 5, 6};
    for (int n = 1; n <= 6; ++n) ff.FF_KIND_COLUMN(n) = columns[n - 1];
    const std::string p = path("t.fff");
    (void)WRITEFFPFL(p);
    const Lines written = readLines(p);
    EXPECT_EQ(written[5], key("  Density units [kg/m3]") + "2");
    EXPECT_EQ(written[8], key("  Units (nm)") + " 1");
    EXPECT_EQ(written[10], key("  Units (cc/cc)") + " 7");
    EXPECT_EQ(written[13], key("File column with weighting data correction data") + " 3");

    RESTORE_DEFAULTS();
    ff.FF_KIND_COLUMN(5) = 9;
    ff.FF_KIND_COLUMN(6) = 0;
    core::tell(READFFPFL(p));
    EXPECT_EQ(ff.FF_LEADING_ROWS, 2);
    EXPECT_EQ(ff.FF_LEADING_CHARS, 7);
    EXPECT_EQ(ff.FF_INTERVALS, 41);
    EXPECT_EQ(ff.FF_DENSITY, 2.65f);
    EXPECT_EQ(UNITS.FF_DENSITY_UNITS, 2);
    EXPECT_EQ(ff.FF_DATA_TYPE, DATA_CUM_GREATER);
    EXPECT_EQ(ff.FF_SIZE_TYPE, SIZE_AERO);
    EXPECT_EQ(UNITS.FF_SIZE_UNITS, 1);
    EXPECT_EQ(ff.FF_WEIGHTING, WEIGHT_VOLUME);
    EXPECT_EQ(UNITS.FF_WEIGHT_UNITS, 7);
    const Int back[6] = {2, 1, 3, 4, 9, 0};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(ff.FF_KIND_COLUMN(n), back[n - 1]) << n;
    // The map is rebuilt from the columns read: 1 data, 2 size, 3 size
    // correction, 4 data correction, 9 error.
    const Int map[10] = {2, 1, 3, 4, 0, 0, 0, 0, 5, 0};
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(ff.FF_COLUMN_KIND(j), map[j - 1]) << j;
    // Written again, the same bytes; lines ended by CR LF read alike.
    (void)WRITEFFPFL(path("again.fff"));
    EXPECT_EQ(test_support::fileBytes(path("again.fff")), test_support::fileBytes(p));
    std::string crlf;
    for (const auto& l : written) crlf += l + "\r\n";
    RESTORE_DEFAULTS();
    core::tell(READFFPFL(write("crlf.fff", crlf)));
    EXPECT_EQ(ff.FF_DENSITY, 2.65f);
    EXPECT_EQ(ff.FF_KIND_COLUMN(4), 4);
}

// Older versions: what they lack keeps its value, and the map is rebuilt
// from the columns as they then stand.
TEST_F(TemplateFile, OlderVersionsKeepWhatTheyLack) {
    auto& ff = FREEFORMAT;
    ff.FF_LEADING_ROWS = 5;
    ff.FF_DATA_TYPE = DATA_FREQUENCY;
    ff.FF_WEIGHTING = WEIGHT_MASS;
    UNITS.FF_WEIGHT_UNITS = 3;
    for (int n = 1; n <= 4; ++n) ff.FF_KIND_COLUMN(n) = 5 - n;
    (void)WRITEFFPFL(path("v3.fff"));
    const Lines v3 = readLines(path("v3.fff"));

    for (int v : {2, 1}) {
        RESTORE_DEFAULTS();
        ff.FF_DATA_TYPE = DATA_CUM_LESS;
        ff.FF_KIND_COLUMN(1) = 3;
        ff.FF_KIND_COLUMN(2) = 3;
        core::tell(READFFPFL(writeLines("v" + std::to_string(v) + ".fff", version(v3, v))));
        SCOPED_TRACE(v);
        EXPECT_EQ(ff.FF_LEADING_ROWS, 5);  // version 1: the first line's value
        EXPECT_EQ(ff.FF_WEIGHTING, WEIGHT_MASS);
        EXPECT_EQ(UNITS.FF_WEIGHT_UNITS, 3);
        EXPECT_EQ(ff.FF_DATA_TYPE, DATA_CUM_LESS);
        const Int want[4] = {4, 3, 2, 1};
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(ff.FF_KIND_COLUMN(n), v == 2 ? want[n - 1] : (n <= 2 ? 3 : 0)) << n;
        // Version 1 keeps size and data in column 3: the data win it.
        EXPECT_EQ(ff.FF_COLUMN_KIND(3), 2);
        EXPECT_EQ(ff.FF_COLUMN_KIND(4), v == 2 ? 1 : 0);
    }
}

// A template is taken whole or not at all: one that breaks off, holds a
// value that does not read or outside its domain, or is no template
// changes nothing and is named with the line; a density without a point
// is a whole number.
TEST_F(TemplateFile, DamagedFilesChangeNothing) {
    auto& ff = FREEFORMAT;
    ff.FF_LEADING_ROWS = 4;
    ff.FF_DENSITY = 3.5f;
    (void)WRITEFFPFL(path("good.fff"));
    const Lines good = readLines(path("good.fff"));

    struct Case {
        const char* what;
        Lines lines;
        const char* said;  // nullptr: taken
        Int leadingRows;
        Real density;
    };
    Lines letters = good;
    letters[4] = key("Particle density") + "      two.point";
    Lines widened = good;
    widened[4] = key("Particle density") + "2";  // a whole number, no implied decimals
    Lines version1 = good;
    version1.erase(version1.begin());
    const Case cases[] = {
        {"truncated", Lines(good.begin(), good.begin() + 3), "it breaks off after line 3", 0, 1.0f},
        {"letters in the density", letters, "line 5 cannot be read", 0, 1.0f},
        {"a density without a point", widened, nullptr, 4, 2.0f},
        {"empty", {}, "it is empty", 0, 1.0f},
        {"binary",
         {std::string("\0\xff\x01version\xfe", 11), std::string(300, '\x80')},
         "it is not a free-format file template",
         0,
         1.0f},
        {"version 1 cut to eight lines", Lines(version1.begin(), version1.begin() + 8),
         "it is not a free-format file template", 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RESTORE_DEFAULTS();
        messages.clear();
        ff.FF_DATA_TYPE = 1;
        const std::string file = writeLines("bad.fff", c.lines);
        EXPECT_EQ(core::tell(READFFPFL(file)), c.said == nullptr);
        if (c.said) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].caption, "File not read");
            EXPECT_NE(messages[0].text.find(file), std::string::npos);
            EXPECT_NE(messages[0].text.find(c.said), std::string::npos) << messages[0].text;
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(ff.FF_LEADING_ROWS, c.leadingRows);
        EXPECT_EQ(ff.FF_DENSITY, c.density);
        EXPECT_EQ(ff.FF_DATA_TYPE, 1);
        EXPECT_EQ(UNITS.FF_DENSITY_UNITS, 1);
    }
    // A value outside its domain: the line, the value and what may stand
    // there.
    const struct {
        std::size_t line;
        std::string value;
        const char* said;
    } outside[] = {
        {1, key("Leading rows to discard") + "   -3", "line 2 holds -3, where 0 or more may stand"},
        {5, key("  Density units [?]") + "7", "line 6 holds 7, where 1 or 2 may stand"},
        {6, key("Data type") + "   12", "line 7 holds 12, where a data form, 0 to 6 may stand"},
        {7, key("Moment type") + "    0", "line 8 holds 0, where a size type, 1 to 6 may stand"},
        {10, key("  Units (#/cc)") + " 3", "line 11 holds 3, where a number unit, 1 or 2 may stand"},
        {11, key("File column with moment data") + "999", "line 12 holds 999, where a file column, 0 to 10 may stand"},
        {12, key("File column with weighting data") + "11", "line 13 holds 11, where a file column, 0 to 10 may stand"},
        {14, key("File column with include/exclude flags") + "-1",
         "line 15 holds -1, where a file column, 0 to 10 may stand"},
    };
    for (const auto& c : outside) {
        SCOPED_TRACE(c.said);
        RESTORE_DEFAULTS();
        messages.clear();
        Lines l = good;
        l[c.line] = c.value;
        const std::string file = writeLines("outside.fff", l);
        EXPECT_FALSE(core::tell(READFFPFL(file)));
        EXPECT_EQ(messages,
                  (std::vector<testing::Message>{{"File not read", "The file " + file + " could not be read: " +
                                                                       c.said + ". Nothing of it was taken."}}));
        EXPECT_EQ(ff.FF_LEADING_ROWS, 0);
        EXPECT_EQ(ff.FF_KIND_COLUMN(1), 1);
    }
    // The first version's first line is its leading-rows count.
    RESTORE_DEFAULTS();
    messages.clear();
    Lines first = version1;
    first[0] = key("Leading rows to discard") + "   -1";
    EXPECT_FALSE(core::tell(READFFPFL(writeLines("first.fff", first))));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("line 1 holds -1, where 0 or more may stand"), std::string::npos);

    // A file that cannot be opened changes nothing; one that cannot be
    // written leaves no file.
    RESTORE_DEFAULTS();
    ff.FF_KIND_COLUMN(3) = 7;
    core::tell(READFFPFL(path("missing.fff")));
    EXPECT_EQ(ff.FF_COLUMN_KIND(7), 0);  // not rebuilt either
    EXPECT_FALSE(WRITEFFPFL(path("no/such/folder/t.fff")).ok());
    EXPECT_FALSE(fs::exists(dir / "no"));
}

// Values too wide for their fields are written whole, never as asterisks,
// and read back; a name buffer as the file dialogs fill it is understood.
TEST_F(TemplateFile, WideValuesAndNameBuffers) {
    auto& ff = FREEFORMAT;
    ff.FF_LEADING_ROWS = 123456;
    ff.FF_DENSITY = 2.5e12f;
    std::string buffer = path("wide.fff");
    buffer += '\0';
    buffer.resize(512, ' ');
    (void)WRITEFFPFL(buffer);
    ASSERT_TRUE(fs::exists(dir / "wide.fff"));
    EXPECT_EQ(test_support::fileBytes(path("wide.fff")).find('*'), std::string::npos);
    RESTORE_DEFAULTS();
    core::tell(READFFPFL(buffer));
    EXPECT_EQ(ff.FF_LEADING_ROWS, 123456);
    EXPECT_EQ(ff.FF_DENSITY, 2.5e12f);
}

}  // namespace
}  // namespace files
