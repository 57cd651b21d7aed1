#pragma once
// What the dialogs keep for the life of the process: the data editor's
// blocks (dialogs/state_blocks.h), the records of the dialogs they reopen,
// the texts and list items last shown in them and the data set whose page a
// data dialog opens on.
// Each member's initialiser is its value as the process starts;
// resetDialogsState() releases the records and assigns a new ModuleState.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/member_count.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/state_blocks.h"
#include "dialogs/tabbed_frame.h"
#include "platform/api/dialog.h"

namespace dialogs {

void resetDialogsState();

namespace detail {

// The records of the dialogs, each where the dialog layer finds it while
// the dialog is open (a record does not move), so held apart: a fresh
// start releases every one of them (all(), resetDialogRecord) before it
// drops them.
struct DialogRecords {
    TabbedDialogRecords data;                  // tabbed_frame.cpp: the data dialogs' pair
    FitDialogRecords fit;                      // fit_parameters_page.cpp
    platform::DialogRecord singleSetFit;       // fit_parameters_dialog.cpp
    TabbedDialogRecords plotLabels;            // plot_labels.cpp
    platform::DialogRecord pageSetup;          // page_setup.cpp
    platform::DialogRecord programParameters;  // program_parameters.cpp

    // Every record above, a dialog before its pages.
    std::array<platform::DialogRecord*, 10> all() {
        return {&data.main,    &data.page,       &fit.tabbed.main, &fit.tabbed.page, &fit.targetPage,
                &singleSetFit, &plotLabels.main, &plotLabels.page, &pageSetup,       &programParameters};
    }
};
// A record added above and left out of all() changes the size.
static_assert(sizeof(DialogRecords) ==
              std::tuple_size_v<decltype(std::declval<DialogRecords&>().all())> * sizeof(platform::DialogRecord));

// tabbed_frame.cpp: what an edit was last given by setNumberText, its text
// and the value it was written from (a 32-bit integer or real is exact in
// a double), by record and control.
struct ShownNumber {
    std::string text;
    double value = 0.0;
    friend bool operator==(const ShownNumber&, const ShownNumber&) = default;
};
using ShownKey = std::pair<const platform::DialogRecord*, int>;

// data_set_lists.cpp: what a list stands for, the item it was last shown
// or read with and the code that item then stood for, by record and
// control.
struct ShownChoice {
    int item = 0;
    core::Int code = 0;
    friend bool operator==(const ShownChoice&, const ShownChoice&) = default;
};

struct ModuleState {
    // The module's state blocks (dialogs/state_blocks.h).
    DATA_DIALOGS_t DATA_DIALOGS{};
    EDITOR_BUFFERS_t EDITOR_BUFFERS{};
    DATA_GENERATION_t DATA_GENERATION{};
    // Not program state: the dialog module's models of the dialogs, where it
    // finds them while a dialog is open (not copyable); each dialog fills
    // its controls from the program's state when it opens.
    std::unique_ptr<DialogRecords> records = std::make_unique<DialogRecords>();
    std::map<ShownKey, ShownNumber> shownNumbers;                                     // tabbed_frame.cpp
    std::map<std::pair<const platform::DialogRecord*, int>, ShownChoice> shownItems;  // data_set_lists.cpp
    int dataDialogShownSet = 1;                                                       // display_data.cpp
};

ModuleState& moduleState();

}  // namespace detail

}  // namespace dialogs

// The module's state blocks and the other values it keeps, each with where
// it lives. The tests' snapshot of the whole state takes every one
// (tests/support/module_blocks.cpp). A member added to the module state goes
// in this list, or, when it is no program state, is marked so beside it,
// with the reason, and named in QUIBLEN_DIALOGS_OTHER_MEMBERS below: the
// check after the lists counts them.
#define QUIBLEN_DIALOGS_BLOCKS(X)                                      \
    X(DATA_DIALOGS, dialogs::detail::moduleState().DATA_DIALOGS)       \
    X(EDITOR_BUFFERS, dialogs::detail::moduleState().EDITOR_BUFFERS)   \
    X(DATA_GENERATION, dialogs::detail::moduleState().DATA_GENERATION) \
    QUIBLEN_DIALOGS_KEPT_VALUES(X)

// The other values the module keeps from one request to the next.
#define QUIBLEN_DIALOGS_KEPT_VALUES(X)                            \
    X(SHOWN_NUMBERS, dialogs::detail::moduleState().shownNumbers) \
    X(SHOWN_ITEMS, dialogs::detail::moduleState().shownItems)     \
    X(DATA_DIALOG_SHOWN_SET, dialogs::detail::moduleState().dataDialogShownSet)

// The members of the module state that are no program state.
#define QUIBLEN_DIALOGS_OTHER_MEMBERS(X) X(records)

#define QUIBLEN_DIALOGS_OTHER_MEMBER(member) static_assert(sizeof(&dialogs::detail::ModuleState::member) > 0);
QUIBLEN_DIALOGS_OTHER_MEMBERS(QUIBLEN_DIALOGS_OTHER_MEMBER)
#undef QUIBLEN_DIALOGS_OTHER_MEMBER
static_assert(core::kMemberCount<dialogs::detail::ModuleState> ==
                  0 QUIBLEN_DIALOGS_BLOCKS(QUIBLEN_COUNT_MEMBER) QUIBLEN_DIALOGS_OTHER_MEMBERS(QUIBLEN_COUNT_MEMBER),
              "each member of the dialogs' module state is in QUIBLEN_DIALOGS_BLOCKS or QUIBLEN_DIALOGS_OTHER_MEMBERS");
