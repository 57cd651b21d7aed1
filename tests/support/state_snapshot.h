#pragma once
// Everything a file read could change, taken at one moment: the data sets
// with their settings, results, units, texts and multi-plot labels, the
// plot settings and range, the template, the function keywords, whether
// the text box's defaults are loaded and the current file's name; with a
// settings file, also the program's settings as that file would hold them
// and the file's bytes on disk. For the tests and the fuzz targets alike
// (no test framework here).
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "support/file_bytes.h"

namespace test_support {

template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct StateSnapshot {
    StateSnapshot() = default;
    explicit StateSnapshot(const std::filesystem::path& settingsFile)
        : settings(core::settingsFileLines()), settingsFileBytes(fileBytes(settingsFile)) {}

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
    core::PLOT_RANGE_t range = core::PLOT_RANGE;
    core::FREEFORMAT_t freeFormat = core::FREEFORMAT;
    decltype(core::NAME_TABLES.FUNCTION_KEYWORDS) keywords = core::NAME_TABLES.FUNCTION_KEYWORDS;
    core::logical textBoxLoaded = core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED;
    std::string currentFile{core::APP_STATE.CURRENT_FILE.trimmed()};
    std::vector<std::string> settings;  // with a settings file only
    std::string settingsFileBytes;      // with a settings file only

    // Takes the blocks again into the same buffers (a fuzz target keeps one
    // snapshot for all its inputs; the point store alone is megabytes).
    void retake() {
        *points = core::DATASET_POINTS;
        *texts = core::DATASET_TEXT;
        *labels = core::MULTIPLOT_LIST;
        info = core::DATASET_INFO;
        conditioning = core::CONDITIONING;
        fit = core::FIT_SETTINGS;
        results = core::FIT_RESULTS;
        units = core::UNITS;
        unitFactors = core::UNIT_FACTORS;
        plot = core::PLOT_SETTINGS;
        range = core::PLOT_RANGE;
        freeFormat = core::FREEFORMAT;
        keywords = core::NAME_TABLES.FUNCTION_KEYWORDS;
        textBoxLoaded = core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED;
        currentFile = core::APP_STATE.CURRENT_FILE.trimmed();
    }

    // Whether what a refused read must leave alone (the sets and their
    // settings, results and texts, the plot's settings and range, the
    // keywords, the text box's defaults) is now byte for byte as taken.
    bool setsUnchanged() const {
        return sameBytes(*points, core::DATASET_POINTS) && sameBytes(*texts, core::DATASET_TEXT) &&
               sameBytes(*labels, core::MULTIPLOT_LIST) && sameBytes(info, core::DATASET_INFO) &&
               sameBytes(conditioning, core::CONDITIONING) && sameBytes(fit, core::FIT_SETTINGS) &&
               sameBytes(results, core::FIT_RESULTS) && sameBytes(units, core::UNITS) &&
               sameBytes(unitFactors, core::UNIT_FACTORS) && sameBytes(plot, core::PLOT_SETTINGS) &&
               sameBytes(range, core::PLOT_RANGE) && sameBytes(keywords, core::NAME_TABLES.FUNCTION_KEYWORDS) &&
               textBoxLoaded == core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED;
    }
};

}  // namespace test_support
