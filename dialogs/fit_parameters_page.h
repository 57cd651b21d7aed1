#pragma once
// The fitting-parameters page (dialog 172), shown on every tab of the
// fitting-parameters dialog: for one data set k the requested function of
// each of the six modes, the three parameters of each mode (total, mean,
// spread) with a freeze flag and lower and upper bounds, the function the
// last fit found, the set's target fitting criterion, and, shared by all
// sets, whether the composite is fitted from the component fits' modes
// (COMPOSITE_MODE_SOURCE 1) or from its own settings (0).
//
// Number texts are written in scaled general form with four significant
// digits (1PG15.4) and read from the whole field, the target as well; an
// untouched field stores back exactly the value it was written from.
//
// Function lists. Each mode offers its own list (mode 1 cannot be "None",
// "Full Auto" is for modes 1 to 3, held-back modes start at mode 2 or 3);
// no list offers the normal function. A code that a mode's list does not
// offer (a normal mode from a data file, 1002 on mode 1 ...) selects no
// item and is kept as it is until the user picks an item of that list.
#include <span>

#include "core/state.h"
#include "dialogs/tabbed_frame.h"
#include "platform/api/dialog.h"

namespace dialogs {

// Control ids of page 172, by mode (row m - 1) and parameter (column p - 1:
// total, mean, spread).
namespace fit_page {
inline constexpr int kFromComponents = 1155;  // radio: COMPOSITE_MODE_SOURCE 1
inline constexpr int kFromComposite = 1168;   // radio: COMPOSITE_MODE_SOURCE 0
inline constexpr int kTarget = 1046;          // edit: TARGET_CRITERION(k)
inline constexpr int kFunction[6] = {1326, 1327, 1328, 1329, 1330, 1331};
inline constexpr int kResult[6] = {1337, 1338, 1339, 1340, 1341, 1342};
inline constexpr int kValue[6][3] = {{1078, 1080, 1082}, {1084, 1086, 1088}, {1090, 1092, 1094},
                                     {1096, 1107, 1109}, {1114, 1116, 1118}, {1123, 1125, 1127}};
inline constexpr int kFreeze[6][3] = {{1097, 1098, 1099}, {1100, 1101, 1102}, {1103, 1104, 1105},
                                      {1110, 1111, 1112}, {1119, 1120, 1121}, {1128, 1129, 1130}};
inline constexpr int kMin[6][3] = {{1131, 1143, 1156}, {1132, 1144, 1157}, {1133, 1145, 1158},
                                   {1134, 1146, 1159}, {1135, 1147, 1160}, {1136, 1148, 1161}};
inline constexpr int kMax[6][3] = {{1137, 1149, 1163}, {1138, 1150, 1162}, {1139, 1151, 1164},
                                   {1140, 1152, 1165}, {1141, 1153, 1166}, {1142, 1154, 1167}};
// The mode controls whose enabled state follows the composite choice on
// the composite tab: 6 combos, 18 value edits, 18 freeze checks, 36 bounds.
inline constexpr int kModeControls = 78;
}  // namespace fit_page

// The records of the fitting-parameters dialog: main dialog 144 with page
// 172, and page 168 (one set's target criterion), created hidden.
struct FitDialogRecords {
    TabbedDialogRecords tabbed;
    platform::DialogRecord targetPage;
};
FitDialogRecords& fitDialogRecords();

// ---------------------------------------------------------------- function lists
struct FunctionItem {
    const char* text;
    core::Int code;
};
// Mode m's list (1..6), item 1 first.
std::span<const FunctionItem> functionItems(int m);
// The item of a code in mode m's list; 0 when the list does not offer it.
int functionItem(int m, core::Int code);

// Fills a function combo with mode m's list and selects the code's item
// (none when the list does not offer the code).
void showFunction(platform::DialogRecord& dlg, int combo, int m, core::Int code);
// Stores the code of the combo's selected item; with no item selected (a
// code outside the list that the user left alone) the code stays.
void readFunction(platform::DialogRecord& dlg, int combo, int m, core::Int& code);

// ---------------------------------------------------------------- values and bounds
// The edits of one parameter of a mode: value, lower and upper bound (0:
// the dialog has no such edit).
struct ParameterFields {
    int value = 0, lower = 0, upper = 0;
};
// Reads parameter q (1 total, 2 mean, 3 spread) of mode m of set k from its
// edits into value, lower and upper. What the user typed is refused
// (refuseValue), with a message naming set, mode and field, when it is not
// a number, when a mode of the function cannot take the value (a negative total, a mean or scale
// not above 0, a lognormal or automatic spread not above 1, a shape or
// standard deviation not above 0), when the bounds cross, or when a bound
// shuts out the start value (1e-30 and 1e30 are no bounds). "None" and
// codes no list offers check nothing.
void readParameter(Refusals& refused, platform::DialogRecord& dlg, int k, int m, int q, core::Int function,
                   ParameterFields ids, core::Real& value, core::Real& lower, core::Real& upper);

// ---------------------------------------------------------------- page writer and reader
// Fills page 172 from data set k (1..5): composite choice (both radios
// enabled only with more than one component set holding data), target
// (enabled while a mode is automatic or held back), lists, result words,
// freeze flags, values (FIT_PARAMS) and bounds; the mode controls enabled
// unless k is the composite fitted from the component modes. Registers
// CHANGETABSUB2 on the six combos and both radios. Ends with PAGE_SET = k.
void WRITEDIALOGFITPARAMS(int k);
// Stores page 172 into data set k and COMPOSITE_MODE_SOURCE: freeze flags,
// each value into both PARAM and FIT_PARAMS, bounds, target, functions.
// A refused text keeps its value; the dialog stores the page through
// storeFitPage, which stores nothing of it then.
void READDIALOGFITPARAMS(Refusals& refused, int k);
// Stores page 172 into PAGE_SET whole or not at all (storePage); false when
// a value was refused.
bool storeFitPage();

// Result word of MODE_RESULT: "none", "normal", "lognormal", "Rosin-Rammler".
const char* modeResultWord(core::Int result);

// Enables or disables the 78 mode controls of page 172.
void enableModeControls(platform::DialogRecord& page, bool enabled);
// Whether the mode controls of set k's page are usable: not on the
// composite tab while the composite is fitted from the component modes.
bool modeControlsEnabled(int k);
// The target edit is enabled while one of set k's modes is 999 or more.
void enableTarget(platform::DialogRecord& page, int k);

}  // namespace dialogs
