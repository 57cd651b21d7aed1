// The size- and weighting-data generator dialogs.
#include "dialogs/generator_dialogs.h"

#include <algorithm>
#include <string>

#include "core/state.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using namespace generator_dialogs;
using core::Int;
using core::Real;
using platform::DialogRecord;

namespace {

// Item 1 "Arithmetic" is read back as the x-axis mode "LIN" and item 2 as "LOG".
const CodeList& scaleList() {
    static const CodeList list{{"Arithmetic", "Geometric"}, {1, 2}};
    return list;
}

// The item order matches the letters "NSVM" that CHANGE_MODE_WEIGHTING_PARAMETERS indexes by item.
const CodeList& weightingLetterList() {
    static const CodeList list{{"N", "S", "V", "M"}, {1, 2, 3, 4}};
    return list;
}

const CodeList& functionList() {
    static const CodeList list{{"None", "Lognormal", "Rosin-Rammler"}, {1, 2, 3}};
    return list;
}

// Clamps into 1..kSets, so a CURRENT_SET of 0 opens on set 1.
int currentSet() { return std::clamp<Int>(core::DATASET_INFO.CURRENT_SET, 1, core::kSets); }

// A size of the point store, or the floor when the index lies outside it.
Real storedSize(Int i, Real floor) {
    // The floor is also a minimum: a stored size below it is shown as the floor.
    if (i < 1 || i > core::kPointStoreSize) return floor;
    return std::max(core::DATASET_POINTS.POINT_SIZE(i), floor);
}

}  // namespace

bool GENERATE_MOMENT_DATA_DIALOG() {
    const int k = currentSet();
    auto& I = core::DATASET_INFO;
    DialogRecord dlg;
    // A missing layout still reports the dialog as closed.
    if (!loadDialog(kMomentDialog, dlg)) return true;
    setNumberText(dlg, kIntervals, I.N_INTERVALS(k), kI11);
    setNumberText(dlg, kSmallestSize, storedSize(I.FIRST(k), 1e-29f), kPG15_4);
    // The largest size is point FIRST + N_INTERVALS: with FIRST 5 and 10 intervals, point 15, the
    // last of the set's 11 points.
    setNumberText(dlg, kLargestSize, storedSize(I.FIRST(k) + I.N_INTERVALS(k), 1e-28f), kPG15_4);
    // Only a mode beginning "LIN" after trimming selects "Arithmetic"; any other text selects
    // "Geometric".
    const bool linear = core::DATASET_TEXT.X_AXIS_MODE(k).trimmed().starts_with("LIN");
    showChoice(dlg, kScale, scaleList(), linear ? 1 : 2);

    if (platform::DLGMODAL(dlg) == platform::DLG_IDOK) {
        // The count and the two sizes are what a generator would take; the
        // set's own count stays that of its points.
        Int intervals = I.N_INTERVALS(k);
        Real smallest = 0.0f, largest = 0.0f;
        // Read as the dialog closes: a refused text is told at once.
        Refusals refused(Refusals::kShownAtOnce);
        readNumberText(refused, dlg, kIntervals, intervals, {"Number of intervals", 0});
        readNumberText(refused, dlg, kSmallestSize, smallest, {"Smallest size", 0});
        readNumberText(refused, dlg, kLargestSize, largest, {"Largest size", 0});
        // Item 1 gives "LIN"; item 2, or no item selected, gives "LOG".
        core::DATASET_TEXT.X_AXIS_MODE(k) = selectedItem(dlg, kScale) == 1 ? "LIN" : "LOG";
    }
    releaseDialog(dlg);
    return true;
}

bool GENERATE_WEIGHTING_DATA_DIALOG() {
    const int k = currentSet();
    DialogRecord dlg;
    if (!loadDialog(kWeightingDialog, dlg)) return true;
    setNumberText(dlg, kIntervals, core::DATASET_INFO.N_INTERVALS(k), kI11);
    showChoice(dlg, kWeighting, weightingLetterList(), 1);
    platform::DLGSETSUB(dlg, kWeighting, CHANGE_MODE_WEIGHTING_PARAMETERS);
    // Mode 1 opens on "Lognormal" (code 2), modes 2 and 3 on "None".
    for (int m = 0; m < 3; ++m) showChoice(dlg, kModeFunction[m], functionList(), m == 0 ? 2 : 1);
    platform::DLGSETLOG(dlg, kNormalize, textio::kTrue);
    // The result of the dialog is not read, so OK and Cancel end alike.
    platform::DLGMODAL(dlg);
    releaseDialog(dlg);
    return true;
}

void CHANGE_MODE_WEIGHTING_PARAMETERS(DialogRecord& dlg, int id, int) {
    // Only the weighting list relabels the heads; with no item selected they stay as they are.
    if (id != kWeighting) return;
    const int item = selectedItem(dlg, kWeighting);
    if (item < 1 || item > 4) return;
    // For example, item 3 gives "V", so the mean heads read "DgV".
    const std::string letter(1, "NSVM"[item - 1]);
    for (int head : kMeanHeads) platform::DLGSETCHAR(dlg, head, "Dg" + letter);
    for (int head : kWeightingHeads) platform::DLGSETCHAR(dlg, head, letter);
}

}  // namespace dialogs
