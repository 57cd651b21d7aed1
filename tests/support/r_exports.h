#pragma once
// A sieve table of 17 classes as R exports it: a header row, then the size
// (an integer) and the mass retained, 73.097 in all. write.csv2 writes
// decimal commas between semicolons, write.table(dec = ",") decimal commas
// between TABs, write.csv decimal points between commas.
#include <string>

namespace test_support {

inline constexpr int kSieveRows = 17;
inline constexpr double kSieveTotal = 73.097;
inline constexpr const char* kSieveSizes[kSieveRows] = {"2",  "3",  "4",  "5",  "6",  "8",  "10", "12", "16",
                                                        "20", "25", "32", "40", "50", "63", "80", "100"};
inline constexpr const char* kSieveMasses[kSieveRows] = {"1.033",  "1.125", "1.204", "1.318", "1.402", "1.517",
                                                         "1.603",  "1.722", "2.481", "4.612", "6.735", "11.050",
                                                         "10.527", "9.558", "6.690", "2.131", "8.389"};

// The table with the delimiter and decimal mark given.
inline std::string sieveExport(char delimiter, char decimalMark) {
    std::string bytes = std::string("\"size\"") + delimiter + "\"mass\"\n";
    for (int i = 0; i < kSieveRows; ++i) {
        std::string mass = kSieveMasses[i];
        mass[mass.find('.')] = decimalMark;
        bytes += std::string(kSieveSizes[i]) + delimiter + mass + "\n";
    }
    return bytes;
}

inline std::string rWriteCsv2() { return sieveExport(';', ','); }
inline std::string rWriteTableDecimalComma() { return sieveExport('\t', ','); }
inline std::string rWriteCsv() { return sieveExport(',', '.'); }

}  // namespace test_support
