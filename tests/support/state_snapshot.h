#pragma once
// Everything a file read could change, taken at one moment: the data sets
// with their settings, results, units, texts and multi-plot labels, the
// plot settings, the template and the program's settings (as the settings
// file would hold them), the settings file's bytes on disk and the current
// file's name; and a test that two such snapshots are the same to the byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "support/file_bytes.h"

namespace test_support {

struct StateSnapshot {
    explicit StateSnapshot(const std::filesystem::path& settingsFile) : settingsFileBytes(fileBytes(settingsFile)) {}
    std::unique_ptr<core::DATASET_POINTS_t> points = std::make_unique<core::DATASET_POINTS_t>(core::DATASET_POINTS);
    std::unique_ptr<core::DATASET_TEXT_t> texts = std::make_unique<core::DATASET_TEXT_t>(core::DATASET_TEXT);
    std::unique_ptr<core::MULTIPLOT_LIST_t> labels = std::make_unique<core::MULTIPLOT_LIST_t>(core::MULTIPLOT_LIST);
    core::DATASET_INFO_t info = core::DATASET_INFO;
    core::CONDITIONING_t conditioning = core::CONDITIONING;
    core::FIT_SETTINGS_t fit = core::FIT_SETTINGS;
    core::FIT_RESULTS_t results = core::FIT_RESULTS;
    core::UNITS_t units = core::UNITS;
    core::UNIT_FACTORS_t unitFactors = core::UNIT_FACTORS;
    core::PLOT_SETTINGS_t plot = core::PLOT_SETTINGS;
    core::FREEFORMAT_t freeFormat = core::FREEFORMAT;
    std::vector<std::string> settings = core::settingsFileLines();
    std::string settingsFileBytes;
    std::string currentFile{core::APP_STATE.CURRENT_FILE.trimmed()};
};

template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline void expectSameState(const StateSnapshot& a, const StateSnapshot& b) {
    EXPECT_TRUE(sameBytes(*a.points, *b.points)) << "points";
    EXPECT_TRUE(sameBytes(*a.texts, *b.texts)) << "texts";
    EXPECT_TRUE(sameBytes(*a.labels, *b.labels)) << "multi-plot labels";
    EXPECT_TRUE(sameBytes(a.info, b.info)) << "set descriptors";
    EXPECT_TRUE(sameBytes(a.conditioning, b.conditioning)) << "conditioning";
    EXPECT_TRUE(sameBytes(a.fit, b.fit)) << "fit settings";
    EXPECT_TRUE(sameBytes(a.results, b.results)) << "fit results";
    EXPECT_TRUE(sameBytes(a.units, b.units)) << "units";
    EXPECT_TRUE(sameBytes(a.unitFactors, b.unitFactors)) << "remembered units";
    EXPECT_TRUE(sameBytes(a.plot, b.plot)) << "plot settings";
    EXPECT_TRUE(sameBytes(a.freeFormat, b.freeFormat)) << "free-format template";
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.settingsFileBytes, b.settingsFileBytes);
    EXPECT_EQ(a.currentFile, b.currentFile);
}

}  // namespace test_support
