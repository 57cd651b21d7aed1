#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/code_tables.h"
#include "core/defaults.h"
#include "core/state.h"
#include "core/text_file.h"
#include "platform/api/message_box.h"
#include "support/file_bytes.h"
#include "tests/temp_folder.h"
#include "textio/format.h"

namespace {

namespace fs = std::filesystem;
using namespace core;
using Lines = std::vector<std::string>;

fs::path freshFolder(const std::string& tag) { return test_support::makeTempFolder("quiblen_settings_" + tag + "_"); }

Lines readLines(const fs::path& p) {
    Lines lines;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeLines(const fs::path& p, const Lines& lines, const char* eol = "\n") {
    std::ofstream out(p, std::ios::binary);
    for (const auto& l : lines) out << l << eol;
}

std::string key(const std::string& text) { return text + std::string(49 - text.size(), ' ') + ":"; }

// A state that differs from the built-in defaults in every value the file
// holds: negative, tiny and huge reals, every code inside its domain.
void setNonDefaultState() {
    auto& app = APP_STATE;
    app.SAVE_FLAGS(1) = 0;
    app.AUTO_REFIT = 0;
    app.DEFAULT_EXTENSION = "QBL";
    auto& ff = FREEFORMAT;
    ff.FF_LEADING_ROWS = 3;
    ff.FF_LEADING_CHARS = 7;
    ff.FF_INTERVALS = 41;
    for (int n = 1; n <= 6; ++n) ff.FF_KIND_COLUMN(n) = 11 - n;
    ff.FF_DENSITY = 2.65f;
    UNITS.FF_DENSITY_UNITS = 2;
    ff.FF_DATA_TYPE = 3;
    ff.FF_SIZE_TYPE = 5;
    UNITS.FF_SIZE_UNITS = 4;
    ff.FF_WEIGHTING = 4;
    UNITS.FF_WEIGHT_UNITS = 7;
    auto& c = CONDITIONING;
    auto& f = FIT_SETTINGS;
    for (int k = 1; k <= kSets; ++k) {
        c.MAX_INT_PER_DECADE(k) = 10 + k;
        c.AVG_INT_PER_DECADE(k) = 50 + k;
        c.MERGE_METHOD(k) = 2;
        c.MIN_MERGE_RATIO(k) = 2 + k;
        c.MIN_FREQ_VALUE(k) = 1.5e-7f * static_cast<float>(k);
        c.MAXMIN_FREQ_RATIO(k) = 12345.0f + static_cast<float>(k);
        c.TARGET_CRITERION(k) = 0.003f * static_cast<float>(k);
        c.ZEROS_FLAG(k) = 0;
        c.AUTO_CONDITIONING(k) = 0;
        const Int codes[6] = {3, 1003, 999, 1, 2, 1002};
        for (int m = 1; m <= kModes; ++m) f.FIT_FUNCTION(m, k) = codes[m - 1];
        for (int m = 1; m <= kModes; ++m) {
            for (int p = 1; p <= kParams; ++p) {
                const float s = static_cast<float>(p + 10 * m + 100 * k);
                f.FREEZE(p, m, k) = (p + m + k) % 2;
                f.PARAM(p, m, k) = (p % 2 ? -1.0f : 1.0f) * s * 1e-9f;
                f.PARAM_MIN(p, m, k) = -1e30f + s;  // still -1e30 in 32 bits
                f.PARAM_MAX(p, m, k) = s * 7.5f;
            }
        }
    }
    f.PARAM_MIN(1, 1, 1) = 1.17549435e-38f;  // the smallest normal 32-bit real
    f.PARAM_MAX(1, 1, 1) = -2.5e-38f;
    // values at the edges of the fixed and exponent forms and of 32 bits
    const float edges[] = {0.099999f, 0.1f, 9999.4f, 9999.6f, 99999.0f, -1e-30f, 1e-45f, 3.4028235e38f, -3.4e38f};
    for (int i = 0; i < 9; ++i) f.PARAM(4, 1 + i / 6, 1 + i % 5) = edges[i];
    auto& ps = PLOT_SETTINGS;
    ps.COLOR_PLOTS = kFalse;
    for (int i = 1; i <= 6; ++i) ps.SHOW_FLAGS(i) = i == 2 ? kTrue : kFalse;
    ps.NORMALIZE_LOG10 = kTrue;
    for (int i = 1; i <= 4; ++i) {
        ps.USE_LIMIT(i) = kTrue;
        ps.AXIS_LIMIT(i) = -0.125f * static_cast<float>(i);
    }
    ps.GRID = kFalse;
    ps.TICKS_INSIDE = kFalse;
    ps.CUSTOM_FONTS = kTrue;
    for (int i = 1; i <= 4; ++i) {
        ps.FONT_CHOICE(i) = i == 4 ? 4 : 6 - i;
        ps.FONT_SIZE(i) = 11 + i;
    }
    ps.CUSTOM_NUMBER_FORMAT = kTrue;
    ps.NUMBER_TYPE(1) = 2;
    ps.NUMBER_DIGITS(1) = 3;
    ps.NUMBER_TYPE(2) = 4;
    ps.NUMBER_DIGITS(2) = 5;
}

// The version at which line i (1-based) of the current layout entered it.
Int lineSince(int i) {
    if (i == 3) return 20052;
    if (i == 14 || i == 15) return 20083;
    if (i >= 25 && i <= 99) {
        const int g = (i - 25) % 15;
        if (g == 1 || g == 2) return 20081;
        if (g == 8) return 20089;
        if (g == 0 || g == 3 || g == 4 || g == 5) return 20051;
        return 0;
    }
    if (i >= 100 && i <= 639) return (i - 100) % 3 == 0 ? 0 : 20071;
    if (i == 651) return 2;
    if (i >= 657) return 20053;
    return 0;
}

// The file of version v made from current-layout lines: the newer lines
// left out, and before 20051 the per-set lines of that version (fit mode
// flag and number of modes) in place of the intervals-per-decade lines.
Lines fileOfVersion(const Lines& full, Int v, Int fitModeFlag = 0, Int maxModes = 4) {
    Lines out;
    for (int i = 1; i <= kSettingsLines; ++i) {
        std::string line = full[static_cast<std::size_t>(i - 1)];
        if (i == 1) line = key("Version") + textio::formatI(v, 5);
        if (v < 20051 && i >= 25 && i <= 99 && (i - 25) % 15 == 0) {
            out.push_back(key("Fit mode flag") + textio::formatI(fitModeFlag, 8));
            out.push_back(key("Maximum number of modes") + textio::formatI(maxModes, 8));
        }
        if (v >= lineSince(i)) out.push_back(line);
    }
    return out;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetInitialState();
        RESTORE_DEFAULTS();
        dir_ = freshFolder("rw");
        APP_STATE.SETTINGS_PATH = (dir_ / "Quiblen.PRM").string();
        previous_ = platform::setMessageBoxHandler([this](std::string_view caption, std::string_view text) {
            messages_.emplace_back(std::string(caption), std::string(text));
        });
    }
    void TearDown() override {
        platform::setMessageBoxHandler(previous_);
        fs::remove_all(dir_);
        resetInitialState();
    }
    fs::path dir_;
    std::vector<std::pair<std::string, std::string>> messages_;  // caption, text
    platform::MessageBoxHandler previous_;
};

TEST_F(SettingsFileTest, DefaultsGiveTheLayoutLineForLine) {
    const Lines l = settingsFileLines();
    ASSERT_EQ(l.size(), 672u);
    EXPECT_EQ(l[0], "Version" + std::string(42, ' ') + ":20089");
    EXPECT_EQ(l[1], "Retain parameters from session to session" + std::string(8, ' ') + ":       1");
    EXPECT_EQ(l[3], key("Default data file extension") + "DAT" + std::string(17, ' '));
    EXPECT_EQ(l[4], std::string(3, ' ') + "----------Free-format file parameters----------");
    EXPECT_EQ(l[15], key("Particle density") + "      1.000    ");
    EXPECT_EQ(l[22], std::string(16, ' ') + "----------Fit Parameters----------");
    EXPECT_EQ(l[24], "Maximum intervals per decade" + std::string(21, ' ') + ":      30");
    EXPECT_EQ(l[29], key("Max-min frequency data ratio") + "      1000.    ");
    EXPECT_EQ(l[30], key("Target fitting criterion") + "     2.0000E-02");
    EXPECT_EQ(l[31], key("How to handle 0s  flag") + "       1");
    EXPECT_EQ(l[33], key("Data set   1, mode 1 fitting function") + "       2");
    EXPECT_EQ(l[34], key("Data set   1, mode 2 fitting function") + "    1002");
    EXPECT_EQ(l[90], key("Target fitting criterion") + "     1.0000E-06");
    EXPECT_EQ(l[99], "Data set   1, mode 1, parameter 1 freeze flag" + std::string(4, ' ') + ":   0      0.000    ");
    EXPECT_EQ(l[100], key("Data set   1, mode 1, parameter 1 min. value ") + "     1.0000E-30");
    EXPECT_EQ(l[101], key("Data set   1, mode 1, parameter 1 max. value ") + "     1.0000E+30");
    EXPECT_EQ(l[638], key("Data set   5, mode 6, parameter 6 max. value ") + "     1.0000E+30");
    EXPECT_EQ(l[639], std::string(15, ' ') + "----------Page Parameters----------");
    EXPECT_EQ(l[642], key("Show B/W or color plots") + " T");
    EXPECT_EQ(l[645], key("Show superimposed functions") + " F");
    EXPECT_EQ(l[652], key("Use X min") + " F      0.000    ");
    EXPECT_EQ(l[660], key("Custom font size for axes numbers") + "      28");
    EXPECT_EQ(l[670], key("Custom number type for x axis") + "       0");
    EXPECT_EQ(l[671], key("Custom number digits for x axis") + "       0");
}

TEST_F(SettingsFileTest, NegativeHugeBoundAndFreezeLineColumns) {
    FIT_SETTINGS.PARAM_MIN(2, 3, 4) = -1e30f;
    FIT_SETTINGS.FREEZE(1, 1, 1) = 1;
    FIT_SETTINGS.PARAM(1, 1, 1) = -1.5e-7f;
    const Lines l = settingsFileLines();
    const int group = 100 + 3 * ((2 - 1) + 6 * (3 - 1) + 36 * (4 - 1));
    EXPECT_EQ(l[static_cast<std::size_t>(group)].substr(50), "    -1.0000E+30");
    EXPECT_EQ(l[99].substr(50), "   1    -1.5000E-07");
}

TEST_F(SettingsFileTest, AlwaysWritesTheSameNumberOfLines) {
    setNonDefaultState();
    const fs::path p = dir_ / "a.PRM";
    EXPECT_TRUE(SAVE_QUIBLEN_PARAMS((p.string() + "   ")).ok());  // trailing blanks are not part of the name
    EXPECT_EQ(readLines(p).size(), 672u);
    // The temporary file it was written through is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    // An unwritable place: nothing written, nothing thrown, failure told.
    EXPECT_FALSE(SAVE_QUIBLEN_PARAMS((dir_ / "missing" / "b.PRM").string()).ok());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SettingsFileTest, WriteReadWriteGivesIdenticalBytes) {
    setNonDefaultState();
    const fs::path first = dir_ / "first.PRM";
    (void)SAVE_QUIBLEN_PARAMS(first.string());
    resetInitialState();
    RESTORE_DEFAULTS();
    APP_STATE.SETTINGS_PATH = (dir_ / "Quiblen.PRM").string();
    core::tell(READ_QUIBLEN_PARAMS(first.string()));  // rewrites Quiblen.PRM
    const std::string a = test_support::fileBytes(first);
    EXPECT_EQ(a, test_support::fileBytes(dir_ / "Quiblen.PRM"));
    // The values came back, not only the bytes.
    EXPECT_EQ(FIT_SETTINGS.PARAM_MAX(1, 1, 1), -2.5e-38f);
    EXPECT_EQ(UNITS.FF_WEIGHT_UNITS, 7);
    // The import's column map follows the columns read (kind n in 11 - n).
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(FREEFORMAT.FF_COLUMN_KIND(j), j >= 5 ? 11 - j : 0) << j;
    EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(2), kTrue);
    EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(6), kFalse);
    EXPECT_EQ(PLOT_SETTINGS.AXIS_LIMIT(4), -0.5f);
    // Line ends of another system read alike.
    const fs::path crlf = dir_ / "crlf.PRM";
    writeLines(crlf, readLines(first), "\r\n");
    RESTORE_DEFAULTS();
    core::tell(READ_QUIBLEN_PARAMS(crlf.string()));
    EXPECT_EQ(a, test_support::fileBytes(dir_ / "Quiblen.PRM"));
}

TEST_F(SettingsFileTest, LineEndsInTheExtensionFieldAreBlanks) {
    // A carriage return in the extension's last column (a line that ends in
    // two) and one inside it: the first rewrite holds blanks there, and
    // reading it again rewrites the same bytes.
    const fs::path first = dir_ / "first.PRM";
    (void)SAVE_QUIBLEN_PARAMS(first.string());
    Lines lines = readLines(first);
    lines[3] = key("Default data file extension") + "Q\rL" + std::string(16, ' ') + "\r";
    writeLines(first, lines, "\r\n");
    core::tell(READ_QUIBLEN_PARAMS(first.string()));
    EXPECT_EQ(APP_STATE.DEFAULT_EXTENSION, "Q L");
    const std::string once = test_support::fileBytes(dir_ / "Quiblen.PRM");
    EXPECT_EQ(readLines(dir_ / "Quiblen.PRM")[3], key("Default data file extension") + "Q L" + std::string(17, ' '));
    const fs::path copy = dir_ / "copy.PRM";
    fs::copy_file(dir_ / "Quiblen.PRM", copy);
    core::tell(READ_QUIBLEN_PARAMS(copy.string()));
    EXPECT_EQ(test_support::fileBytes(dir_ / "Quiblen.PRM"), once);

    // A line feed in the state's text does not split the line.
    APP_STATE.DEFAULT_EXTENSION = "a\nb";
    (void)SAVE_QUIBLEN_PARAMS(first.string());
    EXPECT_EQ(readLines(first).size(), 672u);
    EXPECT_EQ(readLines(first)[3], key("Default data file extension") + "a b" + std::string(17, ' '));
}

// Reads `file` into the defaults and returns the rewritten settings file.
Lines readIntoDefaults(const fs::path& dir, const Lines& file) {
    const fs::path in = dir / "in.PRM";
    writeLines(in, file);
    resetInitialState();
    RESTORE_DEFAULTS();
    APP_STATE.SETTINGS_PATH = (dir / "Quiblen.PRM").string();
    core::tell(READ_QUIBLEN_PARAMS(in.string()));
    return readLines(dir / "Quiblen.PRM");
}

// The rewritten file must hold the file's value on every line that `kept`
// says was read, and the default value on every other.
void expectMix(const Lines& got, const Lines& fileState, const Lines& defaults, const std::function<bool(int)>& kept,
               const std::string& what) {
    ASSERT_EQ(got.size(), 672u) << what;
    for (int i = 2; i <= kSettingsLines; ++i) {
        const auto& want =
            kept(i) ? fileState[static_cast<std::size_t>(i - 1)] : defaults[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(got[static_cast<std::size_t>(i - 1)], want) << what << ", line " << i;
    }
}

TEST_F(SettingsFileTest, EveryVersionGateKeepsTheNewerLinesAtTheirValues) {
    const Lines defaults = settingsFileLines();
    setNonDefaultState();
    const Lines full = settingsFileLines();
    // Every value but the section headers and the section flags (which must
    // be 1 to be read) differs from its default, so that each line shows
    // where it came from.
    const std::set<int> same = {5, 6, 23, 24, 640, 641, 642, 644, 652};
    for (int i = 2; i <= kSettingsLines; ++i) {
        if (!same.count(i)) {
            ASSERT_NE(full[static_cast<std::size_t>(i - 1)], defaults[static_cast<std::size_t>(i - 1)]) << i;
        }
    }
    const struct {
        Int version;
        std::size_t lines;
    } versions[] = {{1, 267},     {2, 268},     {20050, 268}, {20051, 278}, {20052, 279},
                    {20053, 295}, {20070, 295}, {20071, 655}, {20080, 655}, {20081, 665},
                    {20082, 665}, {20083, 667}, {20088, 667}, {20089, 672}, {30000, 672}};
    for (const auto& c : versions) {
        const Lines file = fileOfVersion(full, c.version, 0, 5);
        ASSERT_EQ(file.size(), c.lines) << c.version;
        const Lines got = readIntoDefaults(dir_, file);
        expectMix(
            got, full, defaults, [&](int i) { return c.version >= lineSince(i); },
            "version " + std::to_string(c.version));
        if (c.version < 20051) {
            EXPECT_EQ(FIT_SETTINGS.FIT_MODE_FLAG(3), 0);
            EXPECT_EQ(FIT_SETTINGS.MAX_MODES(3), 5);
        }
    }
}

TEST_F(SettingsFileTest, SectionFlagZeroSkipsItsSectionInEveryVersion) {
    const Lines defaults = settingsFileLines();
    const struct {
        int flagLine;
        int from, to;  // lines of the current layout kept out
    } flags[] = {{6, 7, 22}, {24, 25, 639}, {641, 642, 672}, {642, 643, 643}, {644, 645, 651}, {652, 653, 672}};
    for (Int v : {1, 20050, 20051, 20053, 20071, 20081, 20083, 20089}) {
        for (const auto& f : flags) {
            resetInitialState();
            RESTORE_DEFAULTS();
            setNonDefaultState();
            Lines full = settingsFileLines();
            full[static_cast<std::size_t>(f.flagLine - 1)] =
                full[static_cast<std::size_t>(f.flagLine - 1)].substr(0, 50) + "       0";
            const Lines got = readIntoDefaults(dir_, fileOfVersion(full, v));
            expectMix(
                got, full, defaults, [&](int i) { return v >= lineSince(i) && (i < f.from || i > f.to); },
                "version " + std::to_string(v) + ", flag on line " + std::to_string(f.flagLine));
        }
    }
}

// A file of the user's that ends early or holds a value that does not read:
// what was read before that line is kept, the rest keeps its value, and one
// message names the file and the line. The program's own settings file is
// not damaged, so no copy of it is kept.
TEST_F(SettingsFileTest, EndOfFileOrUnreadableValueKeepsWhatWasReadAndSaysWhere) {
    const Lines defaults = settingsFileLines();
    setNonDefaultState();
    const Lines full = settingsFileLines();
    const std::string in = (dir_ / "in.PRM").string();
    auto expectSaid = [&](const std::string& where) {
        ASSERT_EQ(messages_.size(), 1u) << where;
        EXPECT_EQ(messages_[0].first, "Settings file damaged");
        EXPECT_NE(messages_[0].second.find(in), std::string::npos) << messages_[0].second;
        EXPECT_NE(messages_[0].second.find(where), std::string::npos) << messages_[0].second;
        EXPECT_FALSE(fs::exists(dir_ / "Quiblen.PRM.damaged"));
        EXPECT_FALSE(fs::exists(dir_ / "in.PRM.damaged"));
        messages_.clear();
    };
    for (int n : {1, 5, 30, 300, 640, 671}) {
        const Lines got = readIntoDefaults(dir_, Lines(full.begin(), full.begin() + n));
        expectMix(
            got, full, defaults, [&](int i) { return i <= n; }, "cut after " + std::to_string(n));
        expectSaid("it breaks off after line " + std::to_string(n));
    }
    for (int bad : {16, 31, 250, 500, 654}) {  // a real, a target, a freeze value, a bound, an axis limit
        Lines file = full;
        file[static_cast<std::size_t>(bad - 1)] = file[static_cast<std::size_t>(bad - 1)].substr(0, 50) + " 1.0x5";
        const Lines got = readIntoDefaults(dir_, file);
        expectMix(
            got, full, defaults, [&](int i) { return i < bad; }, "bad value on " + std::to_string(bad));
        expectSaid("line " + std::to_string(bad) + " cannot be read");
    }
    // A file that ends where its own switches end it is whole: the page
    // section not kept, the graphics lines not kept.
    for (int flagLine : {641, 652}) {
        Lines file(full.begin(), full.begin() + flagLine);
        file.back() = file.back().substr(0, 50) + "       0";
        readIntoDefaults(dir_, file);
        EXPECT_TRUE(messages_.empty()) << flagLine;
        messages_.clear();
    }
    // An empty file of the user's is no settings file: refused, and the
    // program's settings file is not written.
    const Lines before = readLines(dir_ / "Quiblen.PRM");
    writeLines(in, {});
    EXPECT_FALSE(core::tell(READ_QUIBLEN_PARAMS(in)));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, "File not read");
    EXPECT_NE(messages_[0].second.find("it is empty"), std::string::npos);
    EXPECT_EQ(readLines(dir_ / "Quiblen.PRM"), before);
}

// The program's own settings file damaged: kept beside it before it is
// written again (an older copy replaced); when the copy cannot be written,
// the damaged file is left as it is and nothing is written.
TEST_F(SettingsFileTest, OwnDamagedFileIsKeptBeforeItIsWrittenAgain) {
    setNonDefaultState();
    const Lines full = settingsFileLines();
    const fs::path own = dir_ / "Quiblen.PRM";
    const fs::path copy = dir_ / "Quiblen.PRM.damaged";
    const Lines cut(full.begin(), full.begin() + 100);
    writeLines(own, cut);
    const std::string damaged = test_support::fileBytes(own);
    writeLines(copy, {"older"});
    // The copy is no more readable than the file: its bits, not the older copy's.
    fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(copy,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    resetInitialState();
    RESTORE_DEFAULTS();
    APP_STATE.SETTINGS_PATH = own.string();
    EXPECT_TRUE(core::tell(READ_QUIBLEN_PARAMS(own.string())));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].second,
              "The settings file " + own.string() +
                  " could not be read to its end: it breaks off after line 100. "
                  "The settings before that line were taken; the others are as they were before the file was read "
                  "(at start-up the built-in defaults). The damaged file is kept as " +
                  copy.string() + ".");
    EXPECT_EQ(test_support::fileBytes(copy), damaged);
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readLines(own).size(), 672u);

    messages_.clear();
    writeLines(own, cut);
    setWriteFaultForTests(WriteFault::ReadOnly);
    EXPECT_TRUE(core::tell(READ_QUIBLEN_PARAMS(own.string())));
    setWriteFaultForTests(WriteFault::None);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].second.find("It could not be kept as " + copy.string()), std::string::npos);
    EXPECT_EQ(test_support::fileBytes(own), damaged);
}

TEST_F(SettingsFileTest, CodesOutsideTheirDomainKeepTheCurrentValue) {
    const Lines defaults = settingsFileLines();
    setNonDefaultState();
    const Lines full = settingsFileLines();
    const struct {
        int line;
        Int value;
    } cases[] = {{7, 123456789}, {8, -1}, {9, -10000000}, {9, -5},  {10, 11}, {15, -1}, {17, 3},
                 {18, 7},        {19, 0}, {20, 6},        {21, 0},  {22, 11}, {25, 0},  {26, -4},
                 {28, 0},        {35, 5}, {39, 1004},     {660, 6}, {663, 0}};
    for (const auto& c : cases) {
        Lines file = full;
        file[static_cast<std::size_t>(c.line - 1)] =
            file[static_cast<std::size_t>(c.line - 1)].substr(0, 50) + textio::formatI(c.value, 9);
        const Lines got = readIntoDefaults(dir_, file);
        // A weighting kept out also keeps out the file's unit of that weighting
        // (7 is no unit of number weighting, the default).
        expectMix(
            got, full, defaults, [&](int i) { return i != c.line && !(c.line == 21 && i == 22); },
            "line " + std::to_string(c.line));
    }
    // Reals outside the ranges the dialogs keep: a density not above 0, a
    // cutoff ratio or target below 0.
    const struct {
        int line;
        const char* value;
    } reals[] = {{16, "    -2.000    "}, {16, "     0.000    "}, {30, "    -1.000    "}, {31, "   -0.5000    "}};
    for (const auto& c : reals) {
        Lines file = full;
        file[static_cast<std::size_t>(c.line - 1)] = file[static_cast<std::size_t>(c.line - 1)].substr(0, 50) + c.value;
        const Lines got = readIntoDefaults(dir_, file);
        expectMix(
            got, full, defaults, [&](int i) { return i != c.line; }, "line " + std::to_string(c.line) + c.value);
    }
    // Number weighting has only the units 1 and 2.
    Lines file = full;
    file[20] = file[20].substr(0, 50) + "       1";
    readIntoDefaults(dir_, file);
    EXPECT_EQ(FREEFORMAT.FF_WEIGHTING, 1);
    EXPECT_EQ(UNITS.FF_WEIGHT_UNITS, 1);  // the file's 7 is kept out
}

// The program's own settings file missing (a first start): the state as it
// is, written silently. A file of the user's that cannot be read: said,
// and neither the state nor the settings file changes.
TEST_F(SettingsFileTest, MissingFileKeepsTheStateAndWritesIt) {
    setNonDefaultState();
    const Lines state = settingsFileLines();
    EXPECT_FALSE(core::tell(READ_QUIBLEN_PARAMS(APP_STATE.SETTINGS_PATH.trimmed())));
    EXPECT_EQ(readLines(dir_ / "Quiblen.PRM"), state);
    EXPECT_EQ(settingsFileLines(), state);
    EXPECT_TRUE(messages_.empty());

    fs::remove(dir_ / "Quiblen.PRM");
    fs::create_directory(dir_ / "folder.PRM");
    for (const fs::path& p : {dir_ / "nothing.PRM", dir_ / "folder.PRM"}) {
        messages_.clear();
        EXPECT_FALSE(core::tell(READ_QUIBLEN_PARAMS(p.string())));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].first, "File not read");
        EXPECT_FALSE(fs::exists(dir_ / "Quiblen.PRM"));
        EXPECT_EQ(settingsFileLines(), state);
    }
}

// A file whose last line has no line end and stops inside its value (cut
// while it was copied): that line is not taken, whatever its form, and the
// message names it. A last line without a line end but whole, and a short
// value on a line with its line end, are read as they stand.
TEST_F(SettingsFileTest, ALastLineCutInsideItsValueIsNotTaken) {
    const Lines defaults = settingsFileLines();
    setNonDefaultState();
    const Lines full = settingsFileLines();
    const fs::path in = dir_ / "in.PRM";
    auto readText = [&](const std::string& text) {
        std::ofstream(in, std::ios::binary) << text;
        resetInitialState();
        RESTORE_DEFAULTS();
        APP_STATE.SETTINGS_PATH = (dir_ / "Quiblen.PRM").string();
        messages_.clear();
        core::tell(READ_QUIBLEN_PARAMS(in.string()));
        return readLines(dir_ / "Quiblen.PRM");
    };
    auto joined = [](const Lines& lines, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += lines[static_cast<std::size_t>(i)] + "\n";
        return text;
    };
    const struct {
        int line;  // cut after its value's first `kept` characters
        int kept;
    } cuts[] = {{31, 14}, {31, 1}, {7, 7}, {4, 19}, {100, 18}, {101, 10}, {653, 16}, {661, 5}, {16, 0}};
    for (const auto& c : cuts) {
        const std::string what = "line " + std::to_string(c.line) + " cut to " + std::to_string(c.kept);
        const std::string& line = full[static_cast<std::size_t>(c.line - 1)];
        const Lines got = readText(joined(full, c.line - 1) + line.substr(0, 50 + static_cast<std::size_t>(c.kept)));
        expectMix(
            got, full, defaults, [&](int i) { return i < c.line; }, what);
        ASSERT_EQ(messages_.size(), 1u) << what;
        EXPECT_NE(messages_[0].second.find("line " + std::to_string(c.line) + " breaks off inside its value"),
                  std::string::npos)
            << messages_[0].second;
    }
    // A cut version line: nothing is taken.
    readText(full[0].substr(0, 54));
    EXPECT_EQ(settingsFileLines(), defaults);

    // The whole file without the last line end: every line taken.
    std::string whole = joined(full, kSettingsLines);
    whole.pop_back();
    EXPECT_EQ(readText(whole), full);
    EXPECT_TRUE(messages_.empty());
    // A short value with its line end reads as it stands.
    Lines shortValue = full;
    shortValue[30] = key("Target fitting criterion") + " 2.5E-2";
    readText(joined(shortValue, kSettingsLines));
    EXPECT_EQ(CONDITIONING.TARGET_CRITERION(1), 0.025f);
    EXPECT_TRUE(messages_.empty());
}

// A version newer than the program's is read as far as the program knows
// and said; the program's own file is kept beside before it is rewritten in
// the current version. A version below 1 is no settings file's.
TEST_F(SettingsFileTest, VersionsOutsideTheKnownOnes) {
    setNonDefaultState();
    Lines file = settingsFileLines();
    file[0] = key("Version") + "99999";
    const fs::path own = dir_ / "Quiblen.PRM", copy = dir_ / "Quiblen.PRM.damaged", in = dir_ / "in.PRM";
    const std::string newerThan = "was written by a newer version; read as far as this version knows.";
    for (bool isOwn : {false, true}) {
        SCOPED_TRACE(isOwn ? "own file" : "user's file");
        fs::remove(copy);
        const fs::path p = isOwn ? own : in;
        writeLines(p, file);
        const std::string bytes = test_support::fileBytes(p);
        resetInitialState();
        RESTORE_DEFAULTS();
        APP_STATE.SETTINGS_PATH = own.string();
        messages_.clear();
        EXPECT_TRUE(core::tell(READ_QUIBLEN_PARAMS(p.string())));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].second.find(p.string() + " " + newerThan), std::string::npos) << messages_[0].second;
        EXPECT_EQ(fs::exists(copy), isOwn);
        if (isOwn) {
            EXPECT_EQ(test_support::fileBytes(copy), bytes);
        }
        EXPECT_EQ(FIT_SETTINGS.PARAM_MAX(1, 1, 1), -2.5e-38f);
        EXPECT_EQ(readLines(own)[0], key("Version") + "20089");
    }

    for (const char* version : {"    0", "   -1", "-9999"}) {
        SCOPED_TRACE(version);
        file[0] = key("Version") + version;
        writeLines(in, file);
        fs::remove(own);
        resetInitialState();
        RESTORE_DEFAULTS();
        const Lines defaults = settingsFileLines();
        APP_STATE.SETTINGS_PATH = own.string();
        messages_.clear();
        EXPECT_FALSE(core::tell(READ_QUIBLEN_PARAMS(in.string())));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].second.find("it is not a Quiblen parameter file"), std::string::npos);
        EXPECT_EQ(settingsFileLines(), defaults);
        EXPECT_FALSE(fs::exists(own));
    }
}

}  // namespace
