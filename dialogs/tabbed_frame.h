#pragma once
// The tabbed data-set dialog frame: a modal main dialog with OK, Cancel and
// a tab control with one tab per data set ("Data set 1" .. "Data set 4",
// and "Composite data" for set 5 where the composite is edited); every tab
// shows the same page dialog, of which there is one instance. Switching
// tabs stores what the page shows into the data set shown so far
// (DATASET_INFO.PAGE_SET) and refills the page from the chosen set.
//
// A dialog built on the frame supplies, named after it:
//   - the entry routine  (XXX_DIALOG)          runs the dialog to its end;
//   - the page writer    (WRITEDIALOGXXX(k))   fills every page control from
//     set k and ends with PAGE_SET = k;
//   - the page reader    (READDIALOGXXX(k))    takes every page control into
//     set k and changes nothing else;
//   - the initialisation callback (SHOWXXXSUB)  -> showTabbedPage;
//   - the tab-change callback    (CHANGEXXXTABSUB) -> changeTabbedPage, or
//     its own steps around selectedTab / focusTabControl.
//
// The entry routine, in this order:
//     auto& r = dataDialogRecords();                       // or its own pair
//     if (!openTabbedDialog(r, kLayout, SHOWXXXSUB, CHANGEXXXTABSUB))
//         return DialogResult::cancelled();
//     ...the dialog's own set-up on r.main / r.page...
//     WRITEDIALOGXXX(1);                                   // PAGE_SET = 1
//     const bool ok = runTabbedDialog(r, [] {              // OK stores the set shown last
//         return storePage([](Refusals& refused) { READDIALOGXXX(refused, core::DATASET_INFO.PAGE_SET); });
//     });
//     releaseTabbedDialog(r);
//     return ok ? DialogResult::accepted({...follow-ups: settings file, refresh...})
//               : DialogResult::cancelled();                // (dialog_result.h)
// Tab changes (and lists, check boxes and buttons that store at once) put
// values into the shared state while the dialog is open; a cancelled
// dialog puts back what it may have changed (KeptState), so that Cancel
// leaves every value as it was when the dialog opened. Every one of these
// stores, OK's among them, stores the page whole or not at all
// (storePage): a refused value keeps the dialog on that page and field.
//
// Number texts. Every number shown in an edit passes through a 25-character
// field: written with the control's edit descriptor, left-adjusted
// (setNumberText). Reading takes the whole trimmed text (readNumberText):
// "1000000000000" is 1e12 and any text the program wrote reads back; an
// emptied edit reads 0. A field the user did not touch (its text is still
// the one written) gives back the very value it was written from, so
// showing a value never rounds it. Text that does not read as a number
// is refused with a message naming the field; so is a number the field
// cannot take, saying why (not a whole number, outside the field's range).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/state.h"
#include "core/value_ranges.h"
#include "platform/api/dialog.h"

namespace dialogs {

// ---------------------------------------------------------------- records
// The two records of a tabbed dialog: the main dialog and its one page.
struct TabbedDialogRecords {
    platform::DialogRecord main;
    platform::DialogRecord page;
};

// The pair shared by the data-conditioning, display-data and input-data
// dialogs (they are modal, so only one of them is open at a time).
TabbedDialogRecords& dataDialogRecords();

// The resources of a tabbed dialog.
struct TabbedDialogLayout {
    int mainDialog;  // captioned dialog with OK (1), Cancel (2) and the tab control
    int tabControl;
    int pageDialog;  // child dialog shown on every tab
    int tabs;        // 4: component sets only; 5: with the composite
};

// "Data set 1" .. "Data set 4", "Composite data" (k = 5).
std::string tabLabel(int k);

// ---------------------------------------------------------------- opening
// Opening steps of the frame: DLGINIT of the main dialog, its initialisation
// callback on the dialog's own id and the tab-change callback on the tab
// control, the tabs with their labels each naming the page dialog, DLGINIT
// of the page. False, with a message box naming the dialog, when a layout
// is missing; the dialog must then not run (nothing is loaded).
bool openTabbedDialog(TabbedDialogRecords& r, const TabbedDialogLayout& layout, platform::DialogCallback showSub,
                      platform::DialogCallback changeTabSub);

// The message that a dialog's layout is missing ("Dialog not found").
void reportMissingLayout(int dialogId);

// DLGMODAL of a dialog whose OK stores what it shows through storeOnOk
// (a storePage): OK closes the dialog only when that store passed, and
// otherwise leaves it open on the refused field. True only when the dialog
// was closed with OK (its result exactly 1); any other result, a failure
// included, is not accepted.
bool runStoringDialog(platform::DialogRecord& dlg, std::function<bool()> storeOnOk);
// The same for the main dialog of a tabbed dialog.
bool runTabbedDialog(TabbedDialogRecords& r, std::function<bool()> storeOnOk);

// Releases both records (DLGUNINIT) and forgets their number texts. The
// page reader for the last set must have run before.
void releaseTabbedDialog(TabbedDialogRecords& r);

// ---------------------------------------------------------------- Cancel
// The shared blocks a dialog may change while it is open, copied when it
// opens; restore() puts them back when it is cancelled. PAGE_SET keeps the
// set shown last.
//     const KeptState kept(core::CONDITIONING);
//     ...
//     if (!accepted) kept.restore();
template <typename... Blocks>
class KeptState {
public:
    explicit KeptState(Blocks&... blocks)
        : places_(&blocks...), copies_(std::make_unique<std::tuple<Blocks...>>(blocks...)) {}
    void restore() const {
        const int pageSet = core::DATASET_INFO.PAGE_SET;
        restoreEach(std::index_sequence_for<Blocks...>{});
        core::DATASET_INFO.PAGE_SET = pageSet;
    }

private:
    template <std::size_t... i>
    void restoreEach(std::index_sequence<i...>) const {
        ((*std::get<i>(places_) = std::get<i>(*copies_)), ...);
    }
    std::tuple<Blocks*...> places_;
    std::unique_ptr<const std::tuple<Blocks...>> copies_;  // the point store is large: not on the stack
};

// ---------------------------------------------------------------- callbacks
// The initialisation callback's body: at callback type 0 (the main
// dialog's window was created) shows the page inside the tab control's
// window without activating it and selects tab 1; other types do nothing.
void showTabbedPage(platform::DialogRecord& dlg, int callbackType, int tabControl, platform::DialogRecord& page);

// The tab currently selected (1-based).
int selectedTab(platform::DialogRecord& dlg, int tabControl);
// Gives the keyboard focus back to the tab control.
void focusTabControl(platform::DialogRecord& dlg, int tabControl);
// Gives the keyboard focus to the page's first field: its first enabled
// edit, list, check box or radio button in the layout's order.
void focusFirstField(platform::DialogRecord& page);

using PageRoutine = void (*)(int k);
// The tab-change callback's body: the selected tab k; the page stored into
// PAGE_SET, the set shown until now, through storeShown (a storePage of the
// page reader); the page writer for k (PAGE_SET becomes k); the focus back
// to the tab control. When the store refuses a value, the tab control
// shows PAGE_SET's tab again and the page stays as the user left it.
void changeTabbedPage(platform::DialogRecord& dlg, int tabControl, const std::function<bool()>& storeShown,
                      PageRoutine writer);

// ---------------------------------------------------------------- storing a page
// A refused text of a field: its dialog record and control, and the
// message's caption and text.
struct Refusal {
    platform::DialogRecord* dlg = nullptr;
    int id = 0;
    std::string caption;
    std::string text;
};

// The refusals of typed texts while a reader runs, passed down to every
// read that may refuse one: gathered for storePage to tell in field order,
// or, made shownAtOnce, each shown as it comes (with the message's tail
// saying the previous value is kept). A reader may stop at any() before
// work (a commit, a conversion) that is to be undone.
struct Refusals {
    enum Telling { kGathered, kShownAtOnce };
    Refusals() = default;
    explicit Refusals(Telling telling) : shownAtOnce(telling == kShownAtOnce) {}
    bool shownAtOnce = false;
    std::vector<Refusal> gathered;
    bool any() const { return !gathered.empty(); }
};

// Runs store with refusals gathered instead of shown, and returns them in
// the order they came.
std::vector<Refusal> gatherRefusals(const std::function<void(Refusals&)>& store);
// Shows the refusals as one message, their texts one a line in the order
// of their fields on the dialog (top to bottom, then left to right; a field
// once), under their caption when they share it and "Values refused"
// otherwise, and gives the keyboard focus to the first of them.
void tellRefusals(std::vector<Refusal> refusals);

// Stores what a page shows whole or not at all: runs store (the page
// reader, with whatever else the store takes: the editor's rows, the main
// dialog's own fields) with the refusals gathered. When any value was
// refused (a text that is not a number, or a value its field cannot take),
// every block a reader may write (each shared block of core/state_blocks.h
// and each of the dialogs' own blocks, QUIBLEN_DIALOGS_BLOCKS) gets back
// what it held before store ran, so that nothing of the page is stored
// whatever the reader wrote; PAGE_SET keeps the set shown. One message
// tells the refusals in field order with the focus on the first refused
// field, every field keeping the text the user typed, and the result is
// false. Dialogs store so at OK, at a change of tab, and where a list,
// radio button, check box, scroll bar or button stores at once.
bool storePage(const std::function<void(Refusals&)>& store);

// Refuses the text typed into a field, with a message: gathered into
// refused, or shown at once when refused is shownAtOnce.
void refuseValue(Refusals& refused, platform::DialogRecord& dlg, int id, std::string_view caption, std::string text);

// ---------------------------------------------------------------- number texts
inline constexpr int kNumberFieldLength = 25;

// An edit descriptor of a number text: Iw, Fw.d or 1PGw.d.
struct EditDescriptor {
    enum Kind { I, F, PG } kind;
    int w;
    int d;
};
inline constexpr EditDescriptor kI11{EditDescriptor::I, 11, 0};
inline constexpr EditDescriptor kI3{EditDescriptor::I, 3, 0};
inline constexpr EditDescriptor kF11_0{EditDescriptor::F, 11, 0};
inline constexpr EditDescriptor kF15_5{EditDescriptor::F, 15, 5};
inline constexpr EditDescriptor kF7_4{EditDescriptor::F, 7, 4};
inline constexpr EditDescriptor kPG15_4{EditDescriptor::PG, 15, 4};
inline constexpr EditDescriptor kPG15_3{EditDescriptor::PG, 15, 3};

// The text of a number as an edit shows it: written with the descriptor,
// left-adjusted in a 25-character field, trailing blanks dropped ("300."
// for 300 under F11.0, "1.0000E-30" for 1e-30 under 1PG15.4). A value the
// descriptor cannot hold (asterisks) is written in the wide form instead:
// I11 for integers, 1PG15.4 for reals (1e12 under F11.0 is "1.0000E+12").
std::string numberText(core::Int value, EditDescriptor descriptor);
std::string numberText(core::Real value, EditDescriptor descriptor);

// Sets the number text of an edit and remembers text and value, so that an
// untouched field reads back the value itself.
void setNumberText(platform::DialogRecord& dlg, int id, core::Int value, EditDescriptor descriptor);
void setNumberText(platform::DialogRecord& dlg, int id, core::Real value, EditDescriptor descriptor);

// Names a field in the message about a text that is not a number: its
// label and the data set of the page (0 for a field of the main dialog).
struct NumberField {
    std::string_view label;
    int set = 0;
};

// Reads an edit's whole trimmed text into value. An untouched field gives
// the value it was written from; an empty text gives 0. impliedDecimals is
// the d of an Fw.d read: a plain digit string takes its last d digits as
// decimals (a text with a point or an exponent is read as written). An
// integer field also takes a whole number written with a point or an
// exponent ("2.0", "1e2"). Otherwise value stays as it was, the text is
// refused (refuseValue) and the result is false: text that does not read
// as a number with the message "Not a number" naming the field; a number
// with a fraction in an integer field ("is not a whole number"), or one
// beyond what the type holds (a whole number beyond the 32-bit integers, a
// real beyond the 32-bit reals), with the message "Value refused" and the
// type's range.
bool readNumberText(Refusals& refused, platform::DialogRecord& dlg, int id, core::Int& value, NumberField field);
bool readNumberText(Refusals& refused, platform::DialogRecord& dlg, int id, core::Real& value, NumberField field,
                    int impliedDecimals = 0);

// Refuses a text typed into a field with the message "Not a number": the
// field, the text, and that it is not what the field takes ("a number", "a
// whole number of 0 or more"); shown at once (outside a storePage) it adds
// that the previous value is kept.
void reportNotANumber(Refusals& refused, platform::DialogRecord& dlg, int id, NumberField field, std::string_view text,
                      std::string_view expected = "a number");

// Whether the user changed the edit's text since setNumberText last set it
// (an edit never set counts as changed).
bool numberTextEdited(platform::DialogRecord& dlg, int id);
// Refuses a number typed into a field with the message "Value refused":
// the field, the text, and why (refuseValue).
void reportRefusedNumber(Refusals& refused, platform::DialogRecord& dlg, int id, NumberField field,
                         std::string_view text, std::string_view reason);

// Keeps a number the user typed within the range of its setting
// (core/value_ranges.h): a value outside it, in a field the user changed,
// is refused with the message "Value refused" naming the field and the
// range ("it must be above 0."), and the result is true; a value inside,
// or one the field was written from, passes (false).
bool refusedOutOfRange(Refusals& refused, platform::DialogRecord& dlg, int id, NumberField field, double value,
                       const core::ValueRange& range);
// readNumberText with the range kept: value changes only to a number
// inside the range; false when the text or the number is refused (a number
// beyond what the type holds, "1e40" as a 32-bit real, with this range).
bool readNumberInRange(Refusals& refused, platform::DialogRecord& dlg, int id, core::Int& value, NumberField field,
                       const core::ValueRange& range);
bool readNumberInRange(Refusals& refused, platform::DialogRecord& dlg, int id, core::Real& value, NumberField field,
                       const core::ValueRange& range);

// Drops what setNumberText remembered for the record's edits.
void forgetNumberTexts(const platform::DialogRecord& dlg);

// ---------------------------------------------------------------- small helpers
// A check box or radio button's state (true when checked).
bool isChecked(platform::DialogRecord& dlg, int id);
// A combo box's items (item count, then each text), the same with item
// `selected` selected (0: none), and its selection.
void setComboItems(platform::DialogRecord& dlg, int id, const std::vector<std::string>& items);
void setComboItems(platform::DialogRecord& dlg, int id, const std::vector<std::string>& items, int selected);
int selectedItem(platform::DialogRecord& dlg, int id);
// An edit's text, and the text set into an edit with its leading blanks
// removed (titles, captions, labels are shown left-adjusted).
std::string editText(platform::DialogRecord& dlg, int id);
// The text typed into a text field (a title, a caption, a label), which
// keeps Latin-1 characters only: a character beyond them is refused, with
// the message "Text refused" naming the field and the first such character,
// and nothing is given (the field's setting stays as it was).
std::optional<std::string> fieldText(Refusals& refused, platform::DialogRecord& dlg, int id, NumberField field);
void setLeftAdjustedText(platform::DialogRecord& dlg, int id, std::string_view text);

}  // namespace dialogs
