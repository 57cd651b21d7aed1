#pragma once
// The state blocks that only dialogs uses: the data dialogs' kind and
// analytic-data switch, the input-data dialog's data editor and its
// generators. Each is a member of its module state, named
// like the block (dialogs/module_state.h:
// detail::moduleState().EDITOR_BUFFERS); the arrays are those of
// core/state.h.
#include "core/state.h"

namespace dialogs {

using namespace core::block_terms;

// Which page the shared data-set page code serves: the data dialog opened
// last (0 before any).
inline constexpr Int INPUT_DIALOG_KIND = 1;
inline constexpr Int DISPLAY_DIALOG_KIND = 2;
inline constexpr Int FREEFORMAT_DIALOG_KIND = 3;
// The data dialogs' kind and whether the analytic-data generator of the
// input-data dialog is on (dialogs/analytic_data.h).
struct DATA_DIALOGS_t {
    Int DATA_DIALOG_KIND = 0;
    logical ANALYTIC_DATA_SWITCH = kFalse;
};

// The data editor's working store (dialogs/data_editor.h): the points of
// component set EDITOR_SET while the input-data dialog is open. Rows 1 to
// 1001 are loaded, generated, shown and stored; row 1002 is a spare. A blank
// row is size 0, size correction 1, data 0, data correction 1, error 0.
inline constexpr int kEditorRows = 1001;
template <typename T>
using EditorColumn = textio::Vec<T, kEditorRows + 1>;
struct EDITOR_BUFFERS_t {
    EditorColumn<Real> EDITOR_SIZE{};
    EditorColumn<Real> EDITOR_SIZE_CORR = filledWith<EditorColumn<Real>>(1.0f);
    EditorColumn<Real> EDITOR_DATA{};
    EditorColumn<Real> EDITOR_DATA_CORR = filledWith<EditorColumn<Real>>(1.0f);
    EditorColumn<Real> EDITOR_ERROR{};
    Int EDITOR_SET = 1;
    // the buffer row shown in the grid's first row, per component set
    textio::Vec<Int, kComponentSets> EDITOR_FIRST_ROW = filledWith<textio::Vec<Int, kComponentSets>>(1);
};

// The inputs of the data editor's automatic data entry per component set
// (dialogs/data_generators.h), kept for the life of the process, never
// saved. Mode functions are list items: 1 none, 2 lognormal, 3 Rosin-Rammler.
template <typename T>
using PerComponent = textio::Vec<T, kComponentSets>;
using GenModeParams =
    textio::Array<Real, textio::Bounds{1, kParams}, textio::Bounds{1, kModes}, textio::Bounds{1, kComponentSets}>;
using GenModeFunctions = textio::Array<Int, textio::Bounds{1, kModes}, textio::Bounds{1, kComponentSets}>;
GenModeParams initialGenModeParams();
struct DATA_GENERATION_t {
    PerComponent<Real> GEN_SIZE_MIN{};
    PerComponent<Real> GEN_SIZE_MAX{};
    PerComponent<Int> GEN_SIZE_COUNT = filledWith<PerComponent<Int>>(10);
    PerComponent<Int> GEN_SIZE_COUNT_KIND = filledWith<PerComponent<Int>>(1);  // 1 per decade, 2 in total
    PerComponent<Int> GEN_SIZE_SOURCE = filledWith<PerComponent<Int>>(1);      // 1 generated, 2 existing sizes
    PerComponent<Int> GEN_DIST_COUNT = filledWith<PerComponent<Int>>(10);
    PerComponent<Int> GEN_DIST_COUNT_KIND = filledWith<PerComponent<Int>>(1);
    GenModeFunctions GEN_MODE_FUNCTION = filledWith<GenModeFunctions>(1);
    GenModeParams GEN_MODE_PARAMS = initialGenModeParams();  // (parameter, mode, set): total 0, mean 1, spread 1.5
    PerComponent<Real> GEN_SIZE_CORR_VALUE = filledWith<PerComponent<Real>>(1.0f);
    PerComponent<Real> GEN_DATA_CORR_VALUE = filledWith<PerComponent<Real>>(1.0f);
};
}  // namespace dialogs
