#pragma once
// A laboratory's droplet-size result sheet as its spreadsheet saves it as
// CSV. Row 1 heads the columns; then column A lists the measured diameters
// (a list longer than the class table: it goes on below it), B the class
// edges (48 classes, then the closing edge 245 alone on its row), C the
// relative frequency of each class in %, D the cumulative frequency, E and
// F a summary (a label and its value) in the first rows, G notes in words,
// one of them quoted for its commas. A spreadsheet writes every row out to
// the last column it uses, so that rows end in empty cells.
//
// The sheet comes in three forms, as saved whole, without column G and
// with columns A to D only, and as its columns B and C alone: all four
// hold the same class table in their columns.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

inline constexpr int kLabClasses = 48;
inline constexpr int kLabDiameters = 60;  // rows of column A

// The cells of the sheet by row (the heading first) and column A..G.
inline std::vector<std::vector<std::string>> labSheetCells() {
    auto text = [](const char* format, double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, v);
        return std::string(buffer);
    };
    std::vector<std::vector<std::string>> rows = {{"1st - Droplet Diameter (um)", "Class edge (um)",
                                                   "Relative frequency (%)", "Cumulative (%)", "Summary", "", "Notes"}};
    std::vector<double> frequency(kLabClasses);
    double total = 0.0;
    for (int i = 0; i < kLabClasses; ++i) {
        const double z = (i - 26.0) / 7.5;
        frequency[static_cast<std::size_t>(i)] = std::exp(-0.5 * z * z) + 0.002 * i;
        total += frequency[static_cast<std::size_t>(i)];
    }
    const char* summary[][2] = {{"Droplets measured", "60"},
                                {"Mean diameter (um)", "88.412"},
                                {"D10 (um)", "41.27"},
                                {"D50 (um)", "86.9"},
                                {"D90 (um)", "139.05"}};
    double cumulative = 0.0;
    for (int r = 0; r < kLabDiameters; ++r) {
        std::vector<std::string> row(7);
        row[0] = text("%.3f", 20.0 + std::fmod(r * 37.77 + 11.0, 150.0));
        if (r < kLabClasses) {
            const double edge = 5.0 * std::pow(245.0 / 5.0, r / double(kLabClasses));
            const double percent = 100.0 * frequency[static_cast<std::size_t>(r)] / total;
            cumulative += percent;
            row[1] = text("%.2f", edge);
            row[2] = text("%.4f", percent);
            row[3] = text("%.2f", cumulative);
        } else if (r == kLabClasses) {
            row[1] = "245";
        }
        if (r < 5) {
            row[4] = summary[r][0];
            row[5] = summary[r][1];
        }
        if (r == 0) row[6] = "1st - Droplet Diameter measured by image analysis";
        if (r == 20) row[6] = "\"checked, see lab book 7, p. 12\"";
        if (r == 47) row[6] = "last class";
        rows.push_back(row);
    }
    return rows;
}

// The sheet's columns first..last (1-based) as CSV, its cells separated by
// `delimiter`: every row written out to the last column, as a spreadsheet
// saves a range; rows left empty in all of these columns are not written
// after the last row that holds one.
inline std::string labSheetCsv(int first, int last, char delimiter = ',') {
    std::vector<std::string> lines;
    std::size_t used = 0;
    for (const auto& row : labSheetCells()) {
        std::string line;
        bool any = false;
        for (int c = first; c <= last; ++c) {
            if (c > first) line += delimiter;
            line += row[static_cast<std::size_t>(c - 1)];
            any = any || !row[static_cast<std::size_t>(c - 1)].empty();
        }
        lines.push_back(line);
        if (any) used = lines.size();
    }
    std::string csv;
    for (std::size_t i = 0; i < used; ++i) csv += lines[i] + "\n";
    return csv;
}

inline std::string labSheetWhole() { return labSheetCsv(1, 7); }
inline std::string labSheetWithoutNotes() { return labSheetCsv(1, 6); }
inline std::string labSheetAToD() { return labSheetCsv(1, 4); }
inline std::string labSheetBAndC() { return labSheetCsv(2, 3); }

}  // namespace test_support
