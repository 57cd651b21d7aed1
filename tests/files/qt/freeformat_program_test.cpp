// The free-format dialog and the foreign readers in the running program,
// offscreen, with pictures under test_output/.
#include <gtest/gtest.h>

#include <QImage>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/settings_file.h"
#include "core/state.h"
#include "platform/qt/qt_dialogs.h"
#include "support/file_bytes.h"
#include "support/lab_sheet.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace files {
namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

TEST(FreeFormatInTheProgram, EditMenuOpensTheDialogAndOkSavesTheTemplate) {
    ProgramDriver program;
    program.start();
    QImage shot;
    program.dialogs().runs.push_back(
        {113,
         {DialogAction::type(1012, "2"), DialogAction::check(1069), DialogAction::check(1189),
          DialogAction::check(1231), DialogAction::select(1158, 2),
          DialogAction::look([&](platform::DialogRecord& d) { shot = platform::qt::grabDialog(d); }),
          DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Free-format file parameters..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{113});
    const auto& ff = core::FREEFORMAT;
    EXPECT_EQ(ff.FF_LEADING_ROWS, 2);
    EXPECT_EQ(ff.FF_TITLE_ROW, 1);
    EXPECT_EQ(ff.FF_KIND_COLUMN(2), 3);
    EXPECT_EQ(ff.FF_COLUMN_KIND(2), 5);  // errors
    EXPECT_EQ(ff.FF_DATA_TYPE, 2);
    // The settings file in the program folder holds the template now.
    std::ifstream in(program.folder() / "Quiblen.PRM");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines, core::settingsFileLines());
    EXPECT_TRUE(program.messages().empty());
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((test_support::testOutputFolder() / "freeformat_dialog_program.png").string()));
}

// A count too wide for the settings file's field (I8) is written whole, not
// as asterisks: the next start reads the file to its end without a word,
// keeps every later setting, and keeps that count out (the built-in 0).
TEST(FreeFormatInTheProgram, ACountTooWideForTheSettingsFieldLeavesTheSettingsFileReadable) {
    const std::filesystem::path start = test_support::makeTempFolder("quiblen_wide_count_");
    test_support::ProgramOptions options;
    options.startFolder = start;
    {
        ProgramDriver program(options);
        program.start();
        core::PLOT_SETTINGS.GRID = core::kTrue;  // a setting written after the template's
        program.dialogs().runs.push_back({113, {DialogAction::type(1012, "123456789"), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Free-format file parameters..."));
        EXPECT_EQ(core::FREEFORMAT.FF_LEADING_ROWS, 123456789);
        EXPECT_EQ(test_support::fileBytes(start / "Quiblen.PRM").find('*'), std::string::npos);
    }
    {
        ProgramDriver program(options);
        program.start();
        EXPECT_TRUE(program.messages().empty());
        EXPECT_FALSE(std::filesystem::exists(start / "Quiblen.PRM.damaged"));
        EXPECT_EQ(core::PLOT_SETTINGS.GRID, core::kTrue);
        EXPECT_EQ(core::FREEFORMAT.FF_LEADING_ROWS, 0);
    }
    std::filesystem::remove_all(start);
}

// dN/dlog10 D of a lognormal mode (total, geometric mean, geometric
// standard deviation) at size d.
double lognormal(double d, double total, double mean, double sd) {
    const double s = std::log10(sd);
    const double z = (std::log10(d) - std::log10(mean)) / s;
    return total / (s * std::sqrt(2.0 * 3.14159265358979)) * std::exp(-0.5 * z * z);
}

std::string fixed(double v, int decimals) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(decimals);
    o << v;
    return o.str();
}

// A measured table as an instrument's software writes it: a title line, a
// header, then size (lower boundary, micron) and the number in each
// interval, comma-separated, and the closing boundary alone.
TEST(FreeFormatInTheProgram, ReadsATableThroughTheFileMenu) {
    ProgramDriver program;
    program.start();
    std::ofstream table(program.folder() / "spectrum.csv");
    table << "Impactor run 12, 2024-03-07\nsize (um), count (#/cc)\n";
    const int n = 30;
    for (int i = 0; i <= n; ++i) {
        const double lo = 0.02 * std::pow(10.0, 3.0 * i / n);
        const double hi = 0.02 * std::pow(10.0, 3.0 * (i + 1) / n);
        if (i == n) {
            table << fixed(lo, 5) << "\n";
            break;
        }
        const double mid = std::sqrt(lo * hi);
        const double count = (lognormal(mid, 800, 0.08, 1.7) + lognormal(mid, 150, 0.6, 1.9)) * 0.1;
        table << fixed(lo, 5) << ", " << fixed(count, 3) << "\n";
    }
    table.close();
    program.answerFileDialog(program.folder() / "spectrum.csv");
    program.dialogs().runs.push_back(
        {113, {DialogAction::type(1012, "2"), DialogAction::check(1069), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{113});
    const auto& I = core::DATASET_INFO;
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.N_INTERVALS(1), n);
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Impactor run 12, 2024-03-07");
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(1).str(), "spectrum.csv");
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 2..."));
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("freeformat_table_plot");
}

// An export of the instrument manager: the VRDQ spectrum into set 1, the
// KLN spectrum into set 2.
TEST(FreeFormatInTheProgram, ReadsAnInstrumentExportThroughTheFileMenu) {
    ProgramDriver program;
    program.start();
    auto section = [](double from, double to, int channels, double total, double mean, double sd) {
        std::string include, lower, upper, mid, conc;
        for (int j = 0; j < channels; ++j) {
            const double lo = from * std::pow(to / from, double(j) / channels);
            const double hi = from * std::pow(to / from, double(j + 1) / channels);
            include += j == 0 ? "0" : " 1";
            if (j == 0) lower = fixed(lo, 2);
            upper += (j ? ", " : "") + fixed(hi, 2);
            mid += (j ? ", " : "") + fixed(std::sqrt(lo * hi), 2);
            conc += fixed(lognormal(std::sqrt(lo * hi), total, mean, sd), 2) + ",";
        }
        return std::vector<std::string>{include, lower, upper, mid, conc};
    };
    const auto vrdq = section(10.0, 600.0, 48, 5000.0, 90.0, 1.8);
    const auto kln = section(500.0, 15000.0, 32, 300.0, 1500.0, 2.0);
    std::ofstream out(program.folder() / "run12_export.txt");
    out << "JQX ZAV instrument manager export\nSample: run 12\n\n";
    out << "-------- VRDQ INPUT DATA --------\n";
    out << "Include channels: " << vrdq[0] << "\nLower size limit (nm): " << vrdq[1]
        << "\nUpper channel limits (nm): " << vrdq[2] << "\nChannel midpoints (nm): " << vrdq[3]
        << "\nConcentration: dN/dlogDp: #/cc: " << vrdq[4] << "\n\n";
    out << "-------- KLN INPUT DATA --------\n";
    auto pad = [](std::string s, std::size_t w) {
        s.resize(w, ' ');
        return s;
    };
    out << pad("Include:", 13) << kln[0] << "\n"
        << pad("Lower limit (nm):", 23) << kln[1] << "\n"
        << pad("Upper limits (nm):", 24) << kln[2] << "\n"
        << pad("Midpoints (nm):", 23) << kln[3] << "\n"
        << pad("Concentration dN/dlogDa (#/cc):", 47) << kln[4] << "\n";
    out.close();
    program.answerFileDialog(program.folder() / "run12_export.txt");
    program.dialogs().runs.push_back({113, {DialogAction::check(1163), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    const auto& I = core::DATASET_INFO;
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.PRESENT(2), 1);
    EXPECT_EQ(I.N_INTERVALS(1), 48);
    EXPECT_EQ(I.N_INTERVALS(2), 32);
    EXPECT_EQ(I.CURRENT_SET, 1);
    EXPECT_EQ(core::DATASET_POINTS.POINT_INCLUDE(1), core::kFalse);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("freeformat_export_plot");
}

// An image analyser's export as its software writes it, in UTF-8 and in
// UTF-16: header rows, the size classes (sieve size in mm, Q3 in each class
// in %), a blank line, then a heading of words and a second table (another
// section). Both read the class table alone, alike, without a word.
TEST(FreeFormatInTheProgram, ReadsTheClassTableOfATwoSectionExport) {
    ProgramDriver program;
    program.start();
    std::vector<std::string> lines = {"Image analysis export", "Sample S-12, 2024-03-07", "x [mm]\tdQ3 [%]"};
    for (int i = 0; i < 12; ++i) {
        const double x = 0.063 * std::pow(2.0, i / 2.0);
        lines.push_back(fixed(x, 4) + "\t" + fixed(lognormal(x * std::pow(2.0, 0.25), 100.0, 0.5, 1.8) * 0.15, 3));
    }
    lines.push_back("");
    lines.push_back("Shape class\tQ3(SPHT) [%]\tQ3(b/l) [%]");
    for (int i = 1; i <= 5; ++i) lines.push_back(fixed(0.5 + i * 0.1, 2) + "\t" + fixed(i * 20.0, 1) + "\t" + "0.0");
    std::string utf8, utf16 = "\xFF\xFE";
    for (const std::string& line : lines) {
        utf8 += line + "\r\n";
        for (char c : line + "\r\n") utf16 += std::string{c, '\0'};
    }
    std::ofstream(program.folder() / "export.txt", std::ios::binary) << utf8;
    std::ofstream(program.folder() / "export16.txt", std::ios::binary) << utf16;

    program.answerFileDialog(program.folder() / "export.txt");
    program.dialogs().runs.push_back({113, {DialogAction::type(1012, "3"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    program.answerFileDialog(program.folder() / "export16.txt");
    program.dialogs().runs.push_back({113, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    EXPECT_TRUE(program.messages().empty());
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    ASSERT_EQ(I.N_INTERVALS(1), 12);
    ASSERT_EQ(I.N_INTERVALS(2), 12);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(P.POINT_SIZE(I.FIRST(1) + i), P.POINT_SIZE(I.FIRST(2) + i)) << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(P.POINT_DATA(I.FIRST(1) + i), P.POINT_DATA(I.FIRST(2) + i)) << i;
    EXPECT_NEAR(P.POINT_SIZE(I.LAST(1)), 0.063 * std::pow(2.0, 5.5), 1e-4);
}

// A laboratory's droplet-size sheet saved as CSV, read with the template
// naming column B for the sizes and C for the data, as the spreadsheet
// shows them: whole, without its notes column G and with columns A to D,
// it reads the same points, to the bit, as its columns B and C alone read
// in columns 1 and 2: the 48 classes and the closing edge 245. The cells of
// other columns (the diameter list that goes on below the table, the
// summary, notes in words, one quoted with its commas, the empty cells
// that end the rows) are not read.
TEST(FreeFormatInTheProgram, ASpreadsheetTableIsReadByItsColumns) {
    ProgramDriver program;
    program.start();
    auto read = [&](const std::string& name, const std::string& bytes, std::vector<DialogAction> template_) {
        std::ofstream(program.folder() / name, std::ios::binary) << bytes;
        program.answerFileDialog(program.folder() / name);
        program.clearMessages();
        template_.push_back(DialogAction::press(1));
        program.dialogs().runs.push_back({113, template_});
        EXPECT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        EXPECT_TRUE(program.messages().empty()) << program.messages()[0].text;
    };
    // The set's input points as bits: sizes with the closing edge, data,
    // corrections, errors and include flags.
    auto points = [] {
        const auto& I = core::DATASET_INFO;
        const auto& P = core::DATASET_POINTS;
        std::vector<std::uint32_t> bits = {static_cast<std::uint32_t>(I.N_INTERVALS(1))};
        for (int i = I.FIRST(1); i <= I.LAST(1) + 1; ++i) bits.push_back(std::bit_cast<std::uint32_t>(P.POINT_SIZE(i)));
        for (int i = I.FIRST(1); i <= I.LAST(1); ++i)
            for (float v : {P.POINT_DATA(i), P.SIZE_CORR(i), P.DATA_CORR(i), P.POINT_ERROR(i)})
                bits.push_back(std::bit_cast<std::uint32_t>(v));
        for (int i = I.FIRST(1); i <= I.LAST(1); ++i) bits.push_back(static_cast<std::uint32_t>(P.POINT_INCLUDE(i)));
        return bits;
    };
    read("classes.csv", test_support::labSheetBAndC(), {DialogAction::type(1012, "1")});
    ASSERT_EQ(core::DATASET_INFO.N_INTERVALS(1), test_support::kLabClasses);
    EXPECT_EQ(core::DATASET_POINTS.POINT_SIZE(core::DATASET_INFO.LAST(1) + 1), 245.0f);
    const std::vector<std::uint32_t> classes = points();
    const struct {
        const char* name;
        std::string bytes;
    } forms[] = {{"sheet.csv", test_support::labSheetWhole()},
                 {"sheet_without_notes.csv", test_support::labSheetWithoutNotes()},
                 {"sheet_a_to_d.csv", test_support::labSheetAToD()}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // The template's column grid: size data in column 2, distribution data in column 3.
        read(form.name, form.bytes, {DialogAction::check(1177), DialogAction::check(1189)});
        EXPECT_EQ(core::FREEFORMAT.FF_KIND_COLUMN(1), 2);
        EXPECT_EQ(core::FREEFORMAT.FF_KIND_COLUMN(2), 3);
        EXPECT_EQ(points(), classes);
    }
    program.savePlotPng("freeformat_lab_sheet");
}

}  // namespace
}  // namespace files
