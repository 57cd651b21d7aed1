#pragma once
// The drop-down lists of the data-set pages, each item standing for a code
// of the data model, and how a page shows and reads such a choice.
//
// A list shows the item of the stored code and reads back the code of the
// item chosen. Where several codes share an item (the data form
// "Cumulative less than" shows codes 3 and 4; the overlay "None" shows
// superimposed 2 and stacked 3) or a code has no item (data form 0 or 6,
// overlay 0 or 1, a unit code out of range), a list the user did not
// change reads back the code it was shown with, so that opening and
// accepting a page never changes what it did not offer.
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/api/dialog.h"

namespace dialogs {

struct CodeList {
    std::vector<std::string> items;
    std::vector<core::Int> codes;  // the code of item i is codes[i - 1]
};

// "Classified", "Frequency", "Cumulative less than", "Cumulative greater
// than": 1, 2, 3, 5.
const CodeList& dataFormList();
// "Geometric diameter", "Aerodynamic diameter": 1, 5.
const CodeList& sizeTypeList();
// "nm", "micron", "mm", "cm", "m": 1 to 5.
const CodeList& sizeUnitList();
// "gm/cm3", "kg/m3": 1, 2.
const CodeList& densityUnitList();
// The concentration units of weighting w (1 number ... 5 mass), in their
// file form: 2 for number, 10 for the others; unit i is code i.
const CodeList& weightUnitList(int w);
// "Enter absolute errors", "Enter fractional errors": 1, 2.
const CodeList& errorTypeList();
// Overlay of sets 2 to 4: "None", "Merge", "Add", "Average", "Subtract":
// 2, 4, 5, 6, 7; of sets 1 and 5: "Base" (1).
const CodeList& overlayList();
const CodeList& baseOverlayList();
// Rescale of sets 2 to 4: "No Rescale", "Based on overlapping data",
// "Based on overlapping fitted functions": 0, 1, 2; of sets 1 and 5:
// "No Rescale" (0).
const CodeList& rescaleList();
const CodeList& baseRescaleList();

// The item a code is shown with: the first item standing for it, 0 (none)
// when no item does.
int itemOfCode(const CodeList& list, core::Int code);

// Gives the list its items and selects item (0: none), remembering it as
// the item shown for code.
void showChoice(platform::DialogRecord& dlg, int id, const CodeList& list, int item, core::Int code);
// The same for the code of the item itself (none for item 0).
inline void showChoice(platform::DialogRecord& dlg, int id, const CodeList& list, int item) {
    const bool listed = item >= 1 && item <= static_cast<int>(list.codes.size());
    showChoice(dlg, id, list, item, listed ? list.codes[std::size_t(item - 1)] : 0);
}
// The same with the item of code.
inline void showCode(platform::DialogRecord& dlg, int id, const CodeList& list, core::Int code) {
    showChoice(dlg, id, list, itemOfCode(list, code), code);
}
// The code of the item selected now into code. Only a list still on the
// item it was shown with, while code is still the code it was shown for,
// leaves code as it is (a code that shares its item, or has none), and so
// does a list with no item selected or a control the page does not have.
// Afterwards the list stands for the code read: a button that reads the
// list and then the page reader give the same code.
void readChoice(platform::DialogRecord& dlg, int id, const CodeList& list, core::Int& code);
// Drops what showChoice remembered for the record's lists.
void forgetChoices(const platform::DialogRecord& dlg);

// Whether the record's dialog has the control.
inline bool hasControl(platform::DialogRecord& dlg, int id) { return dlg.control(id) != nullptr; }

// DLGINIT of a one-page dialog; false, with a message naming the dialog,
// when its layout is missing (the dialog must then not run).
bool loadDialog(int dialogId, platform::DialogRecord& dlg);
// Releases a one-page dialog's record and what was remembered of its
// numbers and lists.
void releaseDialog(platform::DialogRecord& dlg);

}  // namespace dialogs
