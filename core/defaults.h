#pragma once
// The built-in defaults of the settings: the switches of the settings file,
// the free-format template, the conditioning and fitting parameters of all
// five data sets and the page settings. Data, per-set types, units and texts
// are left alone.
namespace core {

// Stores the built-in values (start-up applies them before the settings file
// is read; the menu command and the tutorials call it). Writes no file.
// Leaves untouched: the point store and per-set descriptors but CURRENT_SET
// and OVERLAY_MODE(1), OVERLAY_MODE(5); FIT_FUNCTION of modes 4..6;
// MIN_MERGE_RATIO, USED_MERGE_RATIO, MAX_MODES, COMPOSITE_MODE_SOURCE,
// RESCALE_MODE, the fit results; GRID, TICKS_INSIDE, PAGE_OPTION_A,
// CUSTOM_FONTS, CUSTOM_NUMBER_FORMAT, NUMBER_TYPE, NUMBER_DIGITS; the
// multi-plot list, the text box, FF_ERROR_TYPE, FF_TITLE_ROW,
// FF_INSTRUMENT_EXPORT, FF_DIALOG_OPTION and the paths.
void RESTORE_DEFAULTS();

}  // namespace core
