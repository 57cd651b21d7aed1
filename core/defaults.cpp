/*
 * Writes built-in values straight into the shared global state: the settings-file switches, a
 * free-format template, the conditioning and fitting parameters of every set, the base overlay of
 * sets 1 and 5, and the page settings. Nothing is read first and no file is written, so calling it
 * again gives the same values.
 */
#include "core/defaults.h"

#include "core/code_tables.h"
#include "core/state.h"

namespace core {

void RESTORE_DEFAULTS() {
    // Settings-file switches.
    for (int i = 1; i <= 4; ++i) APP_STATE.SAVE_FLAGS(i) = 1;
    APP_STATE.SAVE_COLOR_SCHEME = 1;
    APP_STATE.SAVE_PLOT_COMPONENTS = 1;
    APP_STATE.SAVE_GRAPHICS_PARAMS = 1;
    APP_STATE.AUTO_REFIT = 1;
    APP_STATE.DEFAULT_EXTENSION = "DAT";

    // Free-format template: classified number data in microns, #/cc, size in
    // column 1 and data in column 2.
    FREEFORMAT.FF_LEADING_ROWS = 0;
    FREEFORMAT.FF_LEADING_CHARS = 0;
    FREEFORMAT.FF_INTERVALS = 0;
    FREEFORMAT.FF_DATA_TYPE = DATA_CLASSIFIED;
    FREEFORMAT.FF_SIZE_TYPE = SIZE_DP;
    FREEFORMAT.FF_WEIGHTING = WEIGHT_NUMBER;
    UNITS.FF_SIZE_UNITS = 2;
    UNITS.FF_WEIGHT_UNITS = 1;
    FREEFORMAT.FF_DENSITY = 1.0f;
    UNITS.FF_DENSITY_UNITS = 1;
    FREEFORMAT.FF_KIND_COLUMN.fill(0);
    FREEFORMAT.FF_KIND_COLUMN(COLUMN_SIZE) = 1;
    FREEFORMAT.FF_KIND_COLUMN(COLUMN_DATA) = 2;
    // Called only after the kind columns are written, so what it rebuilds sees size in column 1
    // and data in column 2.
    rebuildFreeFormatColumnMap();

    // Conditioning and fitting parameters of every set.
    for (int k = 1; k <= kSets; ++k) {
        // The composite gets a tighter target criterion (1e-6 against 0.02) and more intervals per
        // decade (100 against 30) than the component sets.
        const bool composite = k == kCompositeSet;
        FIT_SETTINGS.FIT_MODE_FLAG(k) = 1;
        CONDITIONING.TARGET_CRITERION(k) = composite ? 1e-6f : 0.02f;
        CONDITIONING.MAX_INT_PER_DECADE(k) = composite ? 100 : 30;
        CONDITIONING.AVG_INT_PER_DECADE(k) = 100;
        CONDITIONING.MERGE_METHOD(k) = 1;
        CONDITIONING.MIN_FREQ_VALUE(k) = 0.0f;
        CONDITIONING.MAXMIN_FREQ_RATIO(k) = 1000.0f;
        CONDITIONING.ZEROS_FLAG(k) = 1;
        CONDITIONING.AUTO_CONDITIONING(k) = 1;
        // Only modes 1..3 get a function here; modes 4..6 keep theirs.
        FIT_SETTINGS.FIT_FUNCTION(1, k) = FUNCTION_LOGNORMAL;
        FIT_SETTINGS.FIT_FUNCTION(2, k) = FUNCTION_AUTO_LOGNORMAL;
        FIT_SETTINGS.FIT_FUNCTION(3, k) = FUNCTION_AUTO_LOGNORMAL;
    }
    // These fills cover every set and mode; bounds open to kTiny..kHuge.
    FIT_SETTINGS.FREEZE.fill(0);
    FIT_SETTINGS.PARAM.fill(0.0f);
    FIT_SETTINGS.PARAM_MIN.fill(kTiny);
    FIT_SETTINGS.PARAM_MAX.fill(kHuge);

    DATASET_INFO.CURRENT_SET = 1;
    DATASET_INFO.OVERLAY_MODE(1) = OVERLAY_BASE;
    DATASET_INFO.OVERLAY_MODE(kCompositeSet) = OVERLAY_BASE;

    // Page settings.
    PLOT_SETTINGS.COLOR_PLOTS = kTrue;  // black and white
    // SHOW_FLAGS is indexed 1..6 from this array, so only flag 2 starts false.
    const logical show[6] = {kTrue, kFalse, kTrue, kTrue, kTrue, kTrue};
    for (int i = 1; i <= 6; ++i) PLOT_SETTINGS.SHOW_FLAGS(i) = show[i - 1];
    PLOT_SETTINGS.NORMALIZE_LOG10 = kFalse;
    for (int i = 1; i <= 4; ++i) {
        PLOT_SETTINGS.AXIS_LIMIT(i) = 0.0f;
        PLOT_SETTINGS.USE_LIMIT(i) = kFalse;
    }
    PLOT_RANGE.USE_COMMON_RANGE(1) = kFalse;
    PLOT_RANGE.USE_COMMON_RANGE(2) = kFalse;
    PLOT_RANGE.SHOW_ALL_SETS = kTrue;
    const char* fonts[5] = {"Arial", "Courier", "Palatino", "Roman", "NONE"};
    for (int i = 1; i <= 5; ++i) PLOT_SETTINGS.FONT_NAMES(i) = fonts[i - 1];
    // The font slots pair up by index: slots 1..3 take choice 1 at sizes 28, 30 and 32, and slot 4
    // takes choice 2 at size 20.
    const Int choice[4] = {1, 1, 1, 2};
    const Int size[4] = {28, 30, 32, 20};
    for (int i = 1; i <= 4; ++i) {
        PLOT_SETTINGS.FONT_CHOICE(i) = choice[i - 1];
        PLOT_SETTINGS.FONT_SIZE(i) = size[i - 1];
    }
}

}  // namespace core
