/*
 * Copies, when a SetsState is constructed, the program's data-set points, texts, multi-plot list,
 * data-set info, conditioning, fit settings and results, units, plot settings and range, function
 * keywords and text-box flag. Later, unchanged() compares each copy with the current global byte
 * by byte. No member updates a copy, so each comparison is against the moment of construction. A
 * caller builds one before running a reader and asks unchanged() afterwards.
 */
#pragma once
// The data sets, their settings, results, units and texts as a reader found
// them, to tell whether a file that a reader refused left them byte for
// byte as they were.
#include <cstring>
#include <memory>

#include "core/code_tables.h"
#include "core/state.h"

namespace fuzz {

class SetsState {
public:
    // True only when every copy matches its global and the text-box flag still equals its value at
    // construction; the && chain stops at the first difference.
    bool unchanged() const {
        return same(*points_, core::DATASET_POINTS) && same(*texts_, core::DATASET_TEXT) &&
               same(*labels_, core::MULTIPLOT_LIST) && same(info_, core::DATASET_INFO) &&
               same(conditioning_, core::CONDITIONING) && same(fit_, core::FIT_SETTINGS) &&
               same(results_, core::FIT_RESULTS) && same(units_, core::UNITS) &&
               same(unitFactors_, core::UNIT_FACTORS) && same(plot_, core::PLOT_SETTINGS) &&
               same(range_, core::PLOT_RANGE) && same(keywords_, core::NAME_TABLES.FUNCTION_KEYWORDS) &&
               textBoxLoaded_ == core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED;
    }

private:
    template <typename T>
    static bool same(const T& a, const T& b) {
        // Compares the raw bytes of the whole object rather than calling an operator==, so T needs
        // no equality of its own.
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // The member initialisers copy the globals at construction, in declaration order; these first
    // three copies are held in heap storage through unique_ptr rather than inside the object.
    std::unique_ptr<core::DATASET_POINTS_t> points_ = std::make_unique<core::DATASET_POINTS_t>(core::DATASET_POINTS);
    std::unique_ptr<core::DATASET_TEXT_t> texts_ = std::make_unique<core::DATASET_TEXT_t>(core::DATASET_TEXT);
    std::unique_ptr<core::MULTIPLOT_LIST_t> labels_ = std::make_unique<core::MULTIPLOT_LIST_t>(core::MULTIPLOT_LIST);
    core::DATASET_INFO_t info_ = core::DATASET_INFO;
    core::CONDITIONING_t conditioning_ = core::CONDITIONING;
    core::FIT_SETTINGS_t fit_ = core::FIT_SETTINGS;
    core::FIT_RESULTS_t results_ = core::FIT_RESULTS;
    core::UNITS_t units_ = core::UNITS;
    core::UNIT_FACTORS_t unitFactors_ = core::UNIT_FACTORS;
    core::PLOT_SETTINGS_t plot_ = core::PLOT_SETTINGS;
    core::PLOT_RANGE_t range_ = core::PLOT_RANGE;
    // decltype takes whatever type the keyword table has, so the copy needs no named type of its
    // own.
    decltype(core::NAME_TABLES.FUNCTION_KEYWORDS) keywords_ = core::NAME_TABLES.FUNCTION_KEYWORDS;
    core::logical textBoxLoaded_ = core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED;
};

}  // namespace fuzz
