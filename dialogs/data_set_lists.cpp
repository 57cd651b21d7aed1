/*
 * Builds each drop-down list of the data-set pages once, as a function-local static, and
 * remembers, per dialog record and control, the item and code a list was last shown or read with.
 * showChoice fills a list, selects an item and records that pair. readChoice compares the
 * selection with the pair to tell an untouched list from one the user changed. forgetChoices,
 * called from releaseDialog, drops a record's entries. The record's address is part of the key, so
 * the entries have to go before that address serves another record.
 */
#include "dialogs/data_set_lists.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "core/code_tables.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using platform::DialogRecord;

namespace {

// Item i gets code i, so the codes run 1 to n in item order.
CodeList numbered(std::vector<std::string> items) {
    CodeList list{std::move(items), {}};
    for (std::size_t i = 0; i < list.items.size(); ++i) list.codes.push_back(static_cast<core::Int>(i) + 1);
    return list;
}

using detail::ShownChoice;

// Keyed by record address and control id; the map lives in the module state, so it outlasts any
// single call.
std::map<std::pair<const DialogRecord*, int>, ShownChoice>& shownItems() { return detail::moduleState().shownItems; }

}  // namespace

const CodeList& dataFormList() {
    static const CodeList list{
        {"Classified", "Frequency", "Cumulative less than", "Cumulative greater than"},
        {core::DATA_CLASSIFIED, core::DATA_FREQUENCY, core::DATA_CUM_LESS, core::DATA_CUM_GREATER}};
    return list;
}

const CodeList& sizeTypeList() {
    static const CodeList list{{"Geometric diameter", "Aerodynamic diameter"}, {core::SIZE_DP, core::SIZE_AERO}};
    return list;
}

const CodeList& sizeUnitList() {
    static const CodeList list = [] {
        std::vector<std::string> items;
        for (int s = 1; s <= core::kSizeUnits; ++s)
            items.push_back(core::UNIT_NAMES.SIZE_UNIT_NAMES_FILE(core::SIZE_DP, s).str());
        return numbered(std::move(items));
    }();
    return list;
}

const CodeList& densityUnitList() {
    static const CodeList list = [] {
        std::vector<std::string> items;
        for (int u = 1; u <= core::kDensityUnits; ++u) items.push_back(core::UNIT_NAMES.DENSITY_UNIT_NAMES(u).str());
        return numbered(std::move(items));
    }();
    return list;
}

const CodeList& weightUnitList(int w) {
    static const std::array<CodeList, core::kWeightings> lists = [] {
        std::array<CodeList, core::kWeightings> all;
        for (int v = 1; v <= core::kWeightings; ++v) {
            std::vector<std::string> items;
            // Number weighting offers only its first 2 units, every other weighting kWeightUnits.
            const int units = v == core::WEIGHT_NUMBER ? 2 : core::kWeightUnits;
            for (int u = 1; u <= units; ++u) items.push_back(core::UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(v, u).str());
            all[std::size_t(v - 1)] = numbered(std::move(items));
        }
        return all;
    }();
    // A weighting outside 1..kWeightings is clamped rather than refused: w = 0 gives the number
    // list, a value above the range gives the last weighting's list.
    return lists[std::size_t(std::clamp(w, 1, core::kWeightings) - 1)];
}

const CodeList& errorTypeList() {
    static const CodeList list = numbered({"Enter absolute errors", "Enter fractional errors"});
    return list;
}

const CodeList& overlayList() {
    static const CodeList list{{"None", "Merge", "Add", "Average", "Subtract"},
                               {core::OVERLAY_SUPERIMPOSED, core::OVERLAY_MERGED, core::OVERLAY_ADDED,
                                core::OVERLAY_AVERAGED, core::OVERLAY_SUBTRACTED}};
    return list;
}

const CodeList& baseOverlayList() {
    static const CodeList list{{"Base"}, {core::OVERLAY_BASE}};
    return list;
}

const CodeList& rescaleList() {
    static const CodeList list{
        {"No Rescale", "Based on overlapping data", "Based on overlapping fitted functions"},
        {core::RESCALE_NONE, core::RESCALE_OVERLAPPING_DATA, core::RESCALE_OVERLAPPING_FUNCTIONS}};
    return list;
}

const CodeList& baseRescaleList() {
    static const CodeList list{{"No Rescale"}, {core::RESCALE_NONE}};
    return list;
}

int itemOfCode(const CodeList& list, core::Int code) {
    const auto it = std::find(list.codes.begin(), list.codes.end(), code);
    // Item numbers are 1-based, so 0 can mean that no item stands for the code.
    return it == list.codes.end() ? 0 : static_cast<int>(it - list.codes.begin()) + 1;
}

void showChoice(DialogRecord& dlg, int id, const CodeList& list, int item, core::Int code) {
    // A page without the control neither shows nor remembers anything, so a later readChoice there
    // also does nothing.
    if (!hasControl(dlg, id)) return;
    setComboItems(dlg, id, list.items);
    platform::DLGSETINT(dlg, id, item, platform::DLG_STATE);
    shownItems()[{&dlg, id}] = {item, code};
}

void readChoice(DialogRecord& dlg, int id, const CodeList& list, core::Int& code) {
    if (!hasControl(dlg, id)) return;
    const int item = selectedItem(dlg, id);
    // No selection or an out-of-range item leaves both the code and the remembered pair unchanged.
    if (item < 1 || item > static_cast<int>(list.codes.size())) return;
    // The code stays only while the list still stands for it: the item it
    // was shown (or last read) with, for the code it was shown with.
    ShownChoice& shown = shownItems()[{&dlg, id}];
    // Example: form 4 shown on item 3 remembers {3, 4}; reading item 3 keeps 4, choosing item 2
    // gives code 2. If code was changed elsewhere since, the item's own code is taken.
    if (!(shown.item == item && shown.code == code)) code = list.codes[std::size_t(item - 1)];
    shown = {item, code};
}

bool loadDialog(int dialogId, DialogRecord& dlg) {
    if (platform::DLGINIT(dialogId, dlg)) return true;
    reportMissingLayout(dialogId);
    return false;
}

void releaseDialog(DialogRecord& dlg) {
    platform::DLGUNINIT(dlg);
    forgetNumberTexts(dlg);
    forgetChoices(dlg);
}

void forgetChoices(const DialogRecord& dlg) {
    auto& shown = shownItems();
    // erase returns the following iterator, so removing entries while walking the map stays valid.
    for (auto it = shown.begin(); it != shown.end();) it = it->first.first == &dlg ? shown.erase(it) : std::next(it);
}

}  // namespace dialogs
