#pragma once
// The dialog module: dialogs built from the layouts in the program's
// resources, driven through a dialog record.
//
// A DialogRecord is a model of one dialog: every control's values live in
// it, whether or not the dialog's window exists. Values the program sets
// before the window exists are shown when it is created; every user edit
// is written into the record at once; after DLGMODAL has returned the
// record still answers the DLGGET operations with the controls' last
// values. Callbacks run for the user's actions only, never for values the
// program sets.
//
// Selectors (the optional last argument) name which value of a control an
// operation reads or writes; a positive selector is an item number
// (1-based) of a combo box, list box or tab control.
//
// Texts are Latin-1. Logical values follow textio/logical.h (true when the
// lowest bit is set).
//
// Windows: the Qt layer implements the dialogs with widgets (a
// DialogRunner); without one, DLGMODAL serves a scripted DialogScript, so
// that the program's dialog code is testable without a display.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/logical.h"

namespace platform {

// ---------------------------------------------------------------- selectors
inline constexpr int DLG_DEFAULT = 0;      // the control's main value
inline constexpr int DLG_ENABLE = -3;      // enabled state (logical)
inline constexpr int DLG_STATE = -5;       // current selection / checked state
inline constexpr int DLG_RANGEMIN = -7;    // scroll bar minimum (default 1)
inline constexpr int DLG_RANGEMAX = -8;    // scroll bar maximum
inline constexpr int DLG_POSITION = -9;    // scroll bar position
inline constexpr int DLG_SMALLSTEP = -10;  // scroll bar line step (default 1)
inline constexpr int DLG_BIGSTEP = -11;    // scroll bar page step (also the thumb's size)
inline constexpr int DLG_NUMITEMS = -13;   // number of items of a combo box, list box or tab control

// Callback types: why a callback runs.
inline constexpr int DLG_INIT = 0;       // the dialog's own callback, when its window is created
inline constexpr int DLG_CLICKED = 1;    // a button, check box or radio button was clicked
inline constexpr int DLG_CHANGE = 2;     // an edit's text was changed by the user
inline constexpr int DLG_SELCHANGE = 3;  // the selection of a combo, list or tab control changed
inline constexpr int DLG_SCROLL = 4;     // a scroll bar's position changed

// DLGMODAL's result when the dialog cannot run (no layout of its id, or no
// record loaded): never 1 (OK) nor 2 (Cancel), and even, so that a caller
// testing the lowest bit for OK does not take it for OK.
inline constexpr int DLG_FAILED = -2;
inline constexpr int DLG_IDOK = 1;
inline constexpr int DLG_IDCANCEL = 2;

// DLGMODELESS show values.
inline constexpr int DLG_HIDE = 0;
inline constexpr int DLG_SHOWNOACTIVATE = 8;

// ---------------------------------------------------------------- layouts
enum class ControlKind {
    PushButton,
    DefaultButton,
    Edit,
    CheckBox,
    RadioButton,
    ComboList,
    ComboEdit,
    ListBox,
    TabControl,
    HScrollBar,
    VScrollBar,
    StaticText,
    GroupBox,
};

// Positions and sizes in dialog units.
struct ControlLayout {
    ControlKind kind = ControlKind::StaticText;
    int id = -1;  // -1 for controls the program never addresses
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;         // Latin-1
    bool groupStart = false;  // a radio button that starts a new group
    bool disabled = false;
    bool readOnly = false;
    bool multiLine = false;
};

struct DialogLayout {
    int id = 0;
    std::string caption;  // Latin-1; empty for a child page
    int width = 0, height = 0;
    int fontSize = 8;
    std::string fontFace = "MS Sans Serif";
    bool child = false;  // a page shown inside another dialog
    std::vector<ControlLayout> controls;
};

// The radio buttons (ids above 0) of the group that the control belongs
// to, in the layout's order: from the radio button with the group mark up
// to the next one so marked; other controls between them do not end a
// group. Empty for a control that is not a radio button.
std::vector<int> radioGroupOf(const DialogLayout& layout, int id);

// Parses one layout description (see resources/dialogs/README). Returns
// false and a message (with the line number) for malformed text.
bool parseDialogLayout(std::string_view text, DialogLayout& layout, std::string* error = nullptr);

// Where the layouts are read from: "<folder>/<id>.dlg". Defaults to the
// "dialogs/" folder beside the program.
void setDialogResourceFolder(std::string folder);
std::string dialogResourceFolder();
// The layout of a dialog id in the folder the layouts are read from, read
// once from each folder and kept; null when there is none or it is
// malformed.
const DialogLayout* findDialogLayout(int id);

// ---------------------------------------------------------------- records
class DialogRecord;

// A callback: the record, the control id and the callback type.
using DialogCallback = std::function<void(DialogRecord& dlg, int controlId, int callbackType)>;

// Keys that move through a grid of edit controls: the arrows, Page Up and
// Page Down, Ctrl+Home and Ctrl+End, and Enter (which, taken by the grid,
// ends the cell's edit and does not press the dialog's default button).
enum class DialogKey { Up, Down, PageUp, PageDown, First, Last, Enter };
// An edit control's key routine: runs when one of those keys is pressed in
// the edit; returns whether it took the key (the edit handles one it did
// not take as usual).
using DialogKeyRoutine = std::function<bool(DialogRecord& dlg, int controlId, DialogKey key)>;

// A window handle of the dialog module: a dialog's window or one of its
// controls' (GetDlgItem). Null until the dialog's window exists.
struct DialogWindow {
    DialogRecord* record = nullptr;
    int control = 0;  // 0: the dialog itself
    explicit operator bool() const { return record != nullptr; }
};

struct ControlState {
    ControlLayout layout;
    std::string text;  // edit, static, button, group, editable combo text
    bool enabled = true;
    bool checked = false;            // check box, radio button
    std::vector<std::string> items;  // combo, list, tab labels
    int selection = 0;               // 1-based; 0 none; kept as set even outside the items
    std::map<int, int> tabDialogs;   // tab i -> dialog id it shows
    int rangeMin = 1, rangeMax = 100, position = 1, smallStep = 1, bigStep = 10;
    DialogCallback callback;
    DialogKeyRoutine keyRoutine;  // edits only
};

// Listens to a record whose window exists (the Qt layer): every value the
// program sets is passed on so that the widgets follow.
class DialogView {
public:
    virtual ~DialogView() = default;
    virtual void controlChanged(int controlId) = 0;
    virtual void setFocusTo(int controlId) = 0;
    virtual void close(int result) = 0;
    // Creates or shows/hides a page inside a control of this view.
    virtual void showPage(DialogRecord& page, int parentControl, int show) = 0;
    virtual void pageDestroyed(DialogRecord& page) = 0;
};

class DialogRecord {
public:
    DialogRecord() = default;
    DialogRecord(const DialogRecord&) = delete;
    DialogRecord& operator=(const DialogRecord&) = delete;
    ~DialogRecord();

    int dialogId() const { return id_; }
    bool loaded() const { return layout_ != nullptr; }
    const DialogLayout* layout() const { return layout_; }
    // The dialog's window (null while it does not exist).
    DialogWindow hwnd() { return open_ ? DialogWindow{this, 0} : DialogWindow{}; }
    bool isOpen() const { return open_; }

    ControlState* control(int id);
    const std::vector<int>& controlIds() const { return order_; }
    const DialogCallback& dialogCallback() const { return dialogCallback_; }

    // ---- for the views and scripted drivers: the user's actions. Each
    // writes the record, tells the view, then runs the control's callback.
    void userSetText(int id, std::string_view text);
    void userSetChecked(int id, bool checked);
    void userSelect(int id, int item);
    void userScroll(int id, int position);
    // A key pressed in an edit control, which has the keyboard focus then:
    // runs its key routine; false when it has none or did not take the key.
    bool userKey(int id, DialogKey key);
    // A push button: runs its callback, or ends the dialog with its id when
    // it has none.
    void userPress(int id);
    void userCancel();  // Esc or the window's close box

    // ---- for the runners and views.
    // The window exists (open) or is gone; a closing dialog closes its pages.
    void setOpen(bool open);
    void attachView(DialogView* view) { view_ = view; }
    DialogView* view() const { return view_; }
    // Pages created inside this dialog's controls (DLGMODELESS).
    struct Page {
        DialogRecord* record = nullptr;
        int control = 0;
        bool visible = false;
    };
    const std::vector<Page>& pages() const { return pages_; }
    int parentControl() const { return parentControl_; }
    // The dialog a page is shown in (null for a dialog of its own).
    DialogRecord* parent() const { return parent_; }
    // The window that SetFocus last gave the keyboard focus, in this dialog
    // or one of its pages (kept by the dialog a page is shown in).
    DialogWindow focus() const { return focus_; }
    // Ends the dialog with the result (the view closes its window).
    void requestClose(int result);
    bool closeRequested() const { return closeRequested_; }
    int result() const { return result_; }
    // A value of the control changed (the view follows); checking a radio
    // button clears the others of its group.
    void changed(int id);
    void checkRadio(int id);
    // Runs the dialog's own callback with DLG_INIT (the window was created).
    void runInitCallback();
    void beginRun() {
        closeRequested_ = false;
        result_ = DLG_IDCANCEL;
    }

private:
    friend bool DLGINIT(int, DialogRecord&);
    friend bool DLGSETSUB(DialogRecord&, int, DialogCallback, int);
    friend bool DLGMODELESS(DialogRecord&, int, DialogWindow);
    friend void DLGEXIT(DialogRecord&);
    friend void DLGUNINIT(DialogRecord&);
    friend void SetFocus(DialogWindow);
    friend void resetDialogRecord(DialogRecord&);
    void runCallback(int id, int type);
    void dropPage(DialogRecord* page);

    int id_ = 0;
    const DialogLayout* layout_ = nullptr;
    std::map<int, ControlState> controls_;
    std::vector<int> order_;
    DialogCallback dialogCallback_;
    DialogView* view_ = nullptr;
    std::vector<Page> pages_;
    DialogRecord* parent_ = nullptr;
    int parentControl_ = 0;
    bool open_ = false;
    bool closeRequested_ = false;
    int result_ = DLG_IDCANCEL;
    int callbackControl_ = 0;  // the control whose callback runs
    DialogWindow focus_;
};

// ---------------------------------------------------------------- operations
// Loads the layout of the dialog id into the record (dropping what it held,
// callbacks included). False when the resources hold no dialog of that id.
bool DLGINIT(int dialogId, DialogRecord& dlg);
bool DLGSETINT(DialogRecord& dlg, int controlId, int value, int selector = DLG_DEFAULT);
bool DLGSETLOG(DialogRecord& dlg, int controlId, textio::logical value, int selector = DLG_DEFAULT);
bool DLGSETCHAR(DialogRecord& dlg, int controlId, std::string_view text, int selector = DLG_DEFAULT);
// Registers the callback of a control; with the dialog's own id, the
// dialog's callback (run with DLG_INIT when its window is created).
bool DLGSETSUB(DialogRecord& dlg, int controlId, DialogCallback callback, int selector = DLG_DEFAULT);
// Registers the key routine of an edit control (null: none); false for a
// control that is not an edit.
bool setKeyRoutine(DialogRecord& dlg, int controlId, DialogKeyRoutine routine);
bool DLGGETINT(DialogRecord& dlg, int controlId, int& value, int selector = DLG_DEFAULT);
bool DLGGETLOG(DialogRecord& dlg, int controlId, textio::logical& value, int selector = DLG_DEFAULT);
// The text into a fixed-length field, blank-padded (or cut) to its length.
bool DLGGETCHAR(DialogRecord& dlg, int controlId, std::span<char> field, int selector = DLG_DEFAULT);
// The same as a string without padding.
bool DLGGETCHAR(DialogRecord& dlg, int controlId, std::string& text, int selector = DLG_DEFAULT);
// Runs the dialog modally; returns the id of the button that closed it
// (2 for Esc or the close box), or DLG_FAILED.
int DLGMODAL(DialogRecord& dlg);
// Creates a page inside a control of a dialog whose window exists (show
// value DLG_SHOWNOACTIVATE shows it, DLG_HIDE keeps it hidden; a second
// call changes only the visibility). Returns false when there is no parent.
bool DLGMODELESS(DialogRecord& dlg, int show, DialogWindow parent);
// Ends the running dialog; DLGMODAL returns the id of the control whose
// callback called it.
void DLGEXIT(DialogRecord& dlg);
void DLGUNINIT(DialogRecord& dlg);
// Back to a record as constructed: released (DLGUNINIT), its pages let go
// and its id and last result forgotten (for the fresh start of a module
// that keeps a record for the life of the process).
void resetDialogRecord(DialogRecord& dlg);

// The window of a dialog's control, and the keyboard focus.
DialogWindow GetDlgItem(DialogWindow dialog, int controlId);
void SetFocus(DialogWindow window);

// ---------------------------------------------------------------- runners
// Runs a dialog modally: creates its window (which runs the dialog's
// callback with DLG_INIT), lets the user act, returns the closing id.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int runModal(DialogRecord& dlg) = 0;
};
std::shared_ptr<DialogRunner> setDialogRunner(std::shared_ptr<DialogRunner> runner);

// A user's action in a scripted dialog.
struct DialogAction {
    enum Kind { Type, Check, Uncheck, Select, Scroll, Press, Cancel, SelectTab, Inspect, Key } kind = Press;
    int control = 0;
    std::string text;  // Type
    int value = 0;     // Select (item), SelectTab (tab), Scroll (position), Key (DialogKey)
    // Inspect: runs with the open dialog (tests read or save it here).
    std::function<void(DialogRecord&)> inspect;
    // An action on a control that is not the main dialog's own goes to the
    // page shown inside it that has the control (or to page id, if given).
    int page = 0;

    static DialogAction type(int id, std::string t) { return make(Type, id, std::move(t), 0); }
    static DialogAction check(int id) { return make(Check, id, {}, 0); }
    static DialogAction uncheck(int id) { return make(Uncheck, id, {}, 0); }
    static DialogAction select(int id, int item) { return make(Select, id, {}, item); }
    static DialogAction selectTab(int id, int tab) { return make(SelectTab, id, {}, tab); }
    static DialogAction scroll(int id, int position) { return make(Scroll, id, {}, position); }
    static DialogAction press(int id) { return make(Press, id, {}, 0); }
    // A key pressed in an edit control, or with id 0 in the control that
    // has the keyboard focus (the one the last key went to, or that the
    // program gave the focus since).
    static DialogAction key(int id, DialogKey k) { return make(Key, id, {}, static_cast<int>(k)); }
    static DialogAction cancel() { return make(Cancel, 0, {}, 0); }
    static DialogAction look(std::function<void(DialogRecord&)> f) {
        DialogAction a = make(Inspect, 0, {}, 0);
        a.inspect = std::move(f);
        return a;
    }

private:
    static DialogAction make(Kind k, int id, std::string t, int v) {
        DialogAction a;
        a.kind = k;
        a.control = id;
        a.text = std::move(t);
        a.value = v;
        return a;
    }
};

// Scripts for the dialogs in the order they open. A dialog whose script
// runs out without closing is cancelled.
struct DialogScript {
    struct Run {
        int dialogId = 0;  // 0: any
        std::vector<DialogAction> actions;
    };
    std::vector<Run> runs;
    std::size_t next = 0;
    std::vector<int> opened;  // ids of the dialogs run, in order
};
// The display-free runner: applies the script to the records (the
// dialog's callback with DLG_INIT first), as the widgets would.
void installScriptedDialogs(std::shared_ptr<DialogScript> script);
// Applies one action to an open dialog's records (used by both runners'
// scripts). Returns false when the control does not exist.
bool applyDialogAction(DialogRecord& dlg, const DialogAction& action);

// Pages created inside a dialog's controls, for drivers: the record shown
// in the control (null when none).
DialogRecord* pageShownIn(DialogRecord& dlg, int control);

}  // namespace platform
