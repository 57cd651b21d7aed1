#pragma once
// The data-set page of the input-data and display-data dialogs: one page
// writer and one page reader serve both kinds, chosen by
// DATA_DIALOGS.DATA_DIALOG_KIND at the moment of the call.
//
//   input kind (pages 171 with the data editor, 147 without): how set k was
//     measured (data form, size type and unit, weighting and concentration
//     unit, particle density, error type) and, on page 171, the set's
//     points in the data editor and the automatic data entry. The reader
//     commits the editor's rows into the point store.
//   display kind (page 146): how set k is converted and shown (data form,
//     size type and unit, weighting and concentration unit, error bars) and
//     how a component set joins the composite (overlay, rescale).
//
// Both read the page into set k, apply the peg of sets 2 to 4 to set 1's
// display parameters, complete the closing boundary of classified data,
// turn a set entered with descending sizes around and convert set k.
//
// The commit of the editor's rows (input kind): the rows up to the first
// without a size (1000 at most) are the set's points, the last of them the
// closing boundary of classified data without a value there, and of every
// cumulative form (its N intervals have N + 1 values). The set is placed
// behind the previous component set, never before the end of the last
// present one; the next set moves to make room or close the gap (a present
// set past absent ones only when set k reaches into it), and a set whose
// closing boundary would reach the composite's part of the store is cut
// with the message "Data limit exceeded". A set whose number of intervals
// changed, or that was absent, gets the per-set defaults of a new set
// (conditioning, fitting range, display parameters = input parameters,
// title and label "Data Set k", blank captions, include flags). An editor
// that holds no interval commits nothing; a set the editor cannot hold
// (more than 1000 intervals) is neither loaded nor committed.
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;  // tabbed_frame.h: where a reader's refused texts go

// Fills the page for set k (1..5 display kind, 1..4 input kind) and its
// callbacks; ends with PAGE_SET = k. The editor's buffers are loaded (input
// kind) but the 15 visible rows are written by the caller
// (WRITE_DATA_GROUP).
void WRITEDIALOGDISPLAYDATA(int k);
// Takes the page into set k as described above; the visible editor rows
// must have been read into the buffers before (READ_DATA_GROUP).
void READDIALOGDISPLAYDATA(Refusals& refused, int k);
// Callback of the error-type list: the header of the editor's error column
// reads "Data abs error" or "Data frac error".
void CHANGEERRTEXT(platform::DialogRecord& dlg, int id, int callbackType);

// Control ids of the data-set pages 146, 147 and 171.
namespace data_page {
inline constexpr int kDensity = 1010;  // edit, F15.5
inline constexpr int kDensityUnits = 1130;
inline constexpr int kDataForm = 1002;
inline constexpr int kSizeType = 1313;
inline constexpr int kSizeUnits = 1115;
// weighting 1 (number) to 5 (mass): radio buttons 1323, 1322, 1321, 1320,
// 1319 and concentration units 1314 to 1318 (kPageTypeControls)
inline constexpr int kErrorType = 1324;
inline constexpr int kErrorHeader = 1102;
inline constexpr int kErrorBars = 1375;
inline constexpr int kOverlay = 1003;  // display page only (1003 is a generator list on 171)
inline constexpr int kRescale = 1160;
}  // namespace data_page

// ---- shared with the one-page display-data dialog
// The controls of the data form, size type and unit, and the weighting
// radio buttons with their concentration units (weighting 1 to 5).
struct TypeControls {
    int dataForm, sizeType, sizeUnits;
    int weighting[5];
    int weightUnits[5];
};
inline constexpr TypeControls kPageTypeControls{data_page::kDataForm,
                                                data_page::kSizeType,
                                                data_page::kSizeUnits,
                                                {1323, 1322, 1321, 1320, 1319},
                                                {1314, 1315, 1316, 1317, 1318}};

// Shows set k's data form, size type, size unit, weighting and concentration
// units, of its input (input true) or display parameters; each weighting
// that is not the set's own shows the unit remembered for it. False when no
// weighting radio button ends up checked (a weighting code outside 1..5).
bool showTypesAndUnits(platform::DialogRecord& dlg, const TypeControls& c, int k, bool input);
// Reads the data form, size type and size unit back into set k's input or
// display parameters (a list left as shown keeps its code).
void readTypes(platform::DialogRecord& dlg, const TypeControls& c, int k, bool input);
// The weighting whose radio button is checked, 0 when none is.
int checkedWeighting(platform::DialogRecord& dlg, const TypeControls& c);
// Whether u is a concentration unit of weighting w.
bool isWeightUnit(int w, int u);

}  // namespace dialogs
