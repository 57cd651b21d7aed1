#include "platform/api/dialog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "platform/api/library.h"

namespace platform {

// ================================================================ layouts
namespace {

// The folder and the cache live in the module state, so assigning a new module state forgets every
// layout read so far.
detail::LayoutStore& store() { return detail::moduleState().layouts; }

// Splits a line into words; "..." is one word (without its quotes; "" inside
// stands for one quote).
bool splitLine(std::string_view line, std::vector<std::string>& words, bool& quotedLast) {
    // Emptied first, so a blank line or a line holding only a comment gives no words, and the
    // caller skips it.
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A '#' that starts a word ends the line; a '#' inside a word or inside quotes is kept as
        // text.
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            for (;;) {
                // A quote that is never closed refuses the whole line, which parseDialogLayout
                // reports as "unterminated text".
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    // Two quotes in a row inside a quoted word give one quote: "a""b" becomes a"b.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        w += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                w += line[i++];
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
        }
        // A quoted word that is empty is still pushed, so a caption or a control text can be
        // empty.
        words.push_back(std::move(w));
    }
    quotedLast = false;
    return true;
}

// Takes only a whole decimal number in -100000..100000: for "12x" stol stops at 'x', so pos
// differs from the size, and stol's exceptions on non-numbers or overflow count as a failure.
bool toInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    std::size_t pos = 0;
    try {
        long x = std::stol(s, &pos);
        if (pos != s.size() || x < -100000 || x > 100000) return false;
        v = int(x);
        return true;
    } catch (...) {
        return false;
    }
}

// Built once, on the first call. A first word not listed here refuses the line as an unknown
// control kind.
const std::map<std::string, ControlKind>& kindNames() {
    static const std::map<std::string, ControlKind> m = {
        {"button", ControlKind::PushButton},  {"defbutton", ControlKind::DefaultButton},
        {"edit", ControlKind::Edit},          {"check", ControlKind::CheckBox},
        {"radio", ControlKind::RadioButton},  {"combo", ControlKind::ComboList},
        {"combobox", ControlKind::ComboEdit}, {"list", ControlKind::ListBox},
        {"tab", ControlKind::TabControl},     {"hscroll", ControlKind::HScrollBar},
        {"vscroll", ControlKind::VScrollBar}, {"static", ControlKind::StaticText},
        {"group", ControlKind::GroupBox},
    };
    return m;
}

}  // namespace

// Parses the text line by line and stops at the first bad line, writing "line N: what" into error
// when one is given. Because layout is reset first, a failed parse leaves whatever it had already
// filled in.
bool parseDialogLayout(std::string_view text, DialogLayout& layout, std::string* error) {
    layout = DialogLayout{};
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    bool haveDialog = false;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    std::vector<std::string> w;
    while (std::getline(in, line)) {
        ++lineNo;
        // Drops a trailing CR, so files with CRLF line ends parse the same as files with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool q = false;
        if (!splitLine(line, w, q)) return fail("unterminated text");
        if (w.empty()) continue;
        if (w[0] == "dialog") {
            // dialog <id> <width> <height> <font size> "<face>" "<caption>" [child]
            if (haveDialog) return fail("second dialog line");
            // For example, dialog 101 200 150 8 "Face" "Title" child: the id, the size, the font
            // size, the face, the caption and then flags, where child is the only flag allowed.
            if (w.size() < 7 || !toInt(w[1], layout.id) || !toInt(w[2], layout.width) || !toInt(w[3], layout.height) ||
                !toInt(w[4], layout.fontSize))
                return fail("dialog <id> <width> <height> <font size> \"<face>\" \"<caption>\" [child]");
            layout.fontFace = w[5];
            layout.caption = w[6];
            for (std::size_t i = 7; i < w.size(); ++i) {
                if (w[i] == "child")
                    layout.child = true;
                else
                    return fail("unknown dialog flag " + w[i]);
            }
            haveDialog = true;
            continue;
        }
        // Every control line needs a dialog line before it.
        if (!haveDialog) return fail("controls before the dialog line");
        auto k = kindNames().find(w[0]);
        if (k == kindNames().end()) return fail("unknown control kind " + w[0]);
        // <kind> <id> <x> <y> <width> <height> "<text>" [flags]
        ControlLayout c;
        c.kind = k->second;
        // Ids of 0 or below are allowed. Such controls are kept in the layout, but DLGINIT gives
        // them no state.
        if (w.size() < 7 || !toInt(w[1], c.id) || !toInt(w[2], c.x) || !toInt(w[3], c.y) || !toInt(w[4], c.width) ||
            !toInt(w[5], c.height))
            return fail("<kind> <id> <x> <y> <width> <height> \"<text>\" [flags]");
        c.text = w[6];
        for (std::size_t i = 7; i < w.size(); ++i) {
            if (w[i] == "group")
                c.groupStart = true;
            else if (w[i] == "disabled")
                c.disabled = true;
            else if (w[i] == "readonly")
                c.readOnly = true;
            else if (w[i] == "multiline")
                c.multiLine = true;
            else
                return fail("unknown control flag " + w[i]);
        }
        // Duplicate ids are refused only above 0, so several labels can share id 0 or -1.
        if (c.id > 0)
            for (const auto& other : layout.controls)
                if (other.id == c.id) return fail("control id " + w[1] + " twice");
        layout.controls.push_back(std::move(c));
    }
    // A file that is empty or holds only comments is refused.
    if (!haveDialog) return fail("no dialog line");
    return true;
}

// The trailing '/' makes folder + id + ".dlg" a path. Clearing the cache makes every layout be
// read again from its file. An empty folder brings back the default beside the program.
void setDialogResourceFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    store().folder = std::move(folder);
    store().cache.clear();
}

// With no folder set, this is the "dialogs/" folder under programFolder().
std::string dialogResourceFolder() {
    if (store().folder.empty()) return programFolder() + "dialogs/";
    return store().folder;
}

// A cache hit returns at once, a cached null included. Otherwise the file is read and parsed once.
// A file that is missing, does not parse or names another id in its dialog line is cached as null,
// so it is not looked for again until the cache is cleared.
const DialogLayout* findDialogLayout(int id) {
    std::pair<std::string, int> key{dialogResourceFolder(), id};
    auto it = store().cache.find(key);
    if (it != store().cache.end()) return it->second.get();
    std::unique_ptr<DialogLayout> layout;
    std::ifstream in(key.first + std::to_string(id) + ".dlg", std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        auto l = std::make_unique<DialogLayout>();
        // The dialog line's id must match the id asked for; a file named 101.dlg that declares 102
        // gives no layout.
        if (parseDialogLayout(ss.str(), *l) && l->id == id) layout = std::move(l);
    }
    // The pointer is taken before the move into the map; the layout itself stays where it is until
    // its cache entry goes.
    const DialogLayout* result = layout.get();
    store().cache[std::move(key)] = std::move(layout);
    return result;
}

// ================================================================ records
DialogRecord::~DialogRecord() {
    // A page that goes away leaves its parent's list.
    if (parent_) parent_->dropPage(this);
    for (Page& p : pages_)
        if (p.record) p.record->parent_ = nullptr;
}

// Null for unknown ids, which include every id of 0 or below, because DLGINIT skips those.
ControlState* DialogRecord::control(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

// Only the view hears of it; callbacks are run by the user* methods alone.
void DialogRecord::changed(int id) {
    if (view_) view_->controlChanged(id);
}

// Example: radios 10 (group mark), 11, 12, then combo 20, then radio 13 (group mark). The group of
// 11 is 10, 11, 12, because the combo does not end it and radio 13 does.
std::vector<int> radioGroupOf(const DialogLayout& layout, int id) {
    // Radio buttons form groups from one with the group mark up to the next
    // one with the mark. Other controls between them (the unit combo box
    // beside each weighting button) do not end a group.
    const auto& cs = layout.controls;
    auto self = std::find_if(cs.begin(), cs.end(), [&](const ControlLayout& c) { return c.id == id; });
    if (self == cs.end() || self->kind != ControlKind::RadioButton) return {};
    auto starts = [](const ControlLayout& c) { return c.kind == ControlKind::RadioButton && c.groupStart; };
    // Walks back to the nearest radio with the group mark, or to the first control when no such
    // radio comes before it.
    auto first = self;
    while (first != cs.begin() && !starts(*first)) --first;
    std::vector<int> group;
    for (auto it = first; it != cs.end(); ++it) {
        if (it != first && starts(*it)) break;
        if (it->kind == ControlKind::RadioButton && it->id > 0) group.push_back(it->id);
    }
    return group;
}

// Clears every other checked radio in the group and tells the view of each one. Their callbacks
// are not run.
void DialogRecord::checkRadio(int id) {
    if (!layout_) return;
    for (int other : radioGroupOf(*layout_, id)) {
        if (other == id) continue;
        ControlState* c = control(other);
        if (c && c->checked) {
            c->checked = false;
            changed(other);
        }
    }
}

// The callback is copied because it may register a new one. callbackControl_ is saved and restored
// around the call, so DLGEXIT inside the callback closes with this control's id and a nested
// callback gives back the outer id.
void DialogRecord::runCallback(int id, int type) {
    ControlState* c = control(id);
    if (!c || !c->callback) return;
    DialogCallback cb = c->callback;  // the callback may register another
    int previous = std::exchange(callbackControl_, id);
    cb(*this, id, type);
    callbackControl_ = previous;
}

// The dialog's own callback runs with DLG_INIT and the dialog's id as the callback control.
void DialogRecord::runInitCallback() {
    if (!dialogCallback_) return;
    DialogCallback cb = dialogCallback_;
    int previous = std::exchange(callbackControl_, id_);
    cb(*this, id_, DLG_INIT);
    callbackControl_ = previous;
}

// A user can act only on enabled controls; what the controls offer bounds
// what a user can choose.
void DialogRecord::userSetText(int id, std::string_view text) {
    ControlState* c = control(id);
    // Typing into a read-only edit control is ignored, like typing into a disabled one.
    if (!c || !c->enabled || c->layout.readOnly) return;
    c->text = std::string(text);
    changed(id);
    runCallback(id, DLG_CHANGE);
}

void DialogRecord::userSetChecked(int id, bool checked) {
    ControlState* c = control(id);
    if (!c || !c->enabled) return;
    if (c->layout.kind == ControlKind::RadioButton) {
        // Asking to uncheck a checked radio does nothing and runs no callback.
        if (!checked) return;  // a radio button is cleared only by its neighbours
        c->checked = true;
        checkRadio(id);
    } else {
        c->checked = checked;
    }
    changed(id);
    runCallback(id, DLG_CLICKED);
}

void DialogRecord::userSelect(int id, int item) {
    ControlState* c = control(id);
    // An item outside 1..count is ignored, so a user cannot clear the selection to 0.
    if (!c || !c->enabled || item < 1 || item > int(c->items.size())) return;
    c->selection = item;
    if (c->layout.kind == ControlKind::ComboEdit && item >= 1 && item <= int(c->items.size()))
        c->text = c->items[std::size_t(item - 1)];
    changed(id);
    runCallback(id, DLG_SELCHANGE);
}

void DialogRecord::userScroll(int id, int position) {
    ControlState* c = control(id);
    if (!c || !c->enabled) return;
    // The thumb stands for a page of bigStep positions, so the last page
    // starts bigStep - 1 before the maximum (1 to 987 for 1..1001 by 15),
    // as on the widget.
    const int last = std::max(c->rangeMin, c->rangeMax - std::max(0, c->bigStep - 1));
    // Example: range 1..1001 with bigStep 15 gives last = 1001 - 14 = 987, so a request of 1000
    // lands on 987.
    const int p = std::clamp(position, c->rangeMin, last);
    if (p == c->position) return;  // the thumb did not move: nothing to report
    c->position = p;
    changed(id);
    runCallback(id, DLG_SCROLL);
}

bool DialogRecord::userKey(int id, DialogKey key) {
    ControlState* c = control(id);
    if (!c || !c->enabled) return false;
    // Focus is kept on the outermost dialog, so a key typed on a page moves the focus of the whole
    // dialog.
    DialogRecord* root = this;
    while (root->parent_) root = root->parent_;
    root->focus_ = {this, id};
    // The focus moves even when there is no routine. The result tells whether the routine took the
    // key.
    if (!c->keyRoutine) return false;
    const DialogKeyRoutine routine = c->keyRoutine;  // the routine may register another
    return routine(*this, id, key);
}

// A disabled control ignores the press. With a callback, the press runs it with DLG_CLICKED and
// nothing else happens.
void DialogRecord::userPress(int id) {
    ControlState* c = control(id);
    if (!c || !c->enabled) return;
    if (c->callback) {
        runCallback(id, DLG_CLICKED);
        return;
    }
    // A button without a callback ends its dialog; on a page it does nothing.
    if (!parent_) requestClose(id);
}

void DialogRecord::userCancel() { requestClose(DLG_IDCANCEL); }

void DialogRecord::requestClose(int result) {
    // The result and the flag are set before the view is told, so a runner that checks
    // closeRequested() after close() sees both.
    result_ = result;
    closeRequested_ = true;
    if (view_) view_->close(result);
}

// Closing detaches every page. The view hears pageDestroyed while the page is still linked, then
// the page is marked closed and unlinked. The emptied pages_ list means no page's destructor
// reaches back into this record.
void DialogRecord::setOpen(bool open) {
    open_ = open;
    if (open) return;
    for (Page& p : pages_) {
        if (!p.record) continue;
        if (view_) view_->pageDestroyed(*p.record);
        p.record->open_ = false;
        p.record->view_ = nullptr;
        p.record->parent_ = nullptr;
    }
    pages_.clear();
}

void DialogRecord::dropPage(DialogRecord* page) {
    // Removes every entry for the page, so a page listed twice leaves the list entirely.
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.record == page; }),
                 pages_.end());
}

// ================================================================ operations
bool DLGINIT(int dialogId, DialogRecord& dlg) {
    // Unlinks the record from any previous owner first, so that owner keeps no entry for a record
    // that is being reloaded.
    if (dlg.parent_) dlg.parent_->dropPage(&dlg);
    dlg.parent_ = nullptr;
    dlg.controls_.clear();
    dlg.order_.clear();
    dlg.dialogCallback_ = nullptr;
    dlg.focus_ = {};
    dlg.pages_.clear();
    dlg.view_ = nullptr;
    dlg.open_ = false;
    dlg.id_ = dialogId;
    dlg.layout_ = findDialogLayout(dialogId);
    // Without a layout the record is left with no controls and a null layout_.
    if (!dlg.layout_) return false;
    for (const ControlLayout& cl : dlg.layout_->controls) {
        // Controls with ids of 0 or below get no state and cannot be reached by any DLG* call.
        if (cl.id <= 0) continue;
        ControlState c;
        c.layout = cl;
        c.enabled = !cl.disabled;
        switch (cl.kind) {
            case ControlKind::PushButton:
            case ControlKind::DefaultButton:
            case ControlKind::Edit:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
            case ControlKind::StaticText:
            case ControlKind::GroupBox:
            // Only these kinds start with the layout's text. List kinds and scroll bars start with
            // no items and no text.
            case ControlKind::ComboEdit: c.text = cl.text; break;
            default: break;
        }
        dlg.controls_[cl.id] = std::move(c);
        dlg.order_.push_back(cl.id);
    }
    return true;
}

namespace {

bool isList(ControlKind k) {
    return k == ControlKind::ComboList || k == ControlKind::ComboEdit || k == ControlKind::ListBox ||
           k == ControlKind::TabControl;
}
bool isScroll(ControlKind k) { return k == ControlKind::HScrollBar || k == ControlKind::VScrollBar; }
bool isCheckable(ControlKind k) { return k == ControlKind::CheckBox || k == ControlKind::RadioButton; }

// The item count is clamped to 0..100000, so a negative value empties the list.
void setItemCount(ControlState& c, int n) { c.items.resize(std::size_t(std::clamp(n, 0, 100000))); }

}  // namespace

// DLG_ENABLE works on every kind. For scroll bars, DLG_DEFAULT means the position, which is stored
// unclamped; only userScroll clamps. An unknown selector returns false and the view hears nothing.
bool DLGSETINT(DialogRecord& dlg, int id, int value, int selector) {
    ControlState* c = dlg.control(id);
    if (!c) return false;
    ControlKind k = c->layout.kind;
    if (selector == DLG_ENABLE) {
        c->enabled = textio::isTrue(value);
    } else if (isScroll(k)) {
        switch (selector) {
            case DLG_DEFAULT:
            case DLG_POSITION: c->position = value; break;
            case DLG_RANGEMIN: c->rangeMin = value; break;
            case DLG_RANGEMAX: c->rangeMax = value; break;
            case DLG_SMALLSTEP: c->smallStep = value; break;
            case DLG_BIGSTEP: c->bigStep = value; break;
            default: return false;
        }
    } else if (isList(k)) {
        // DLG_DEFAULT sets the item count on a tab control but the selection on the other list
        // kinds.
        if (selector == DLG_NUMITEMS || (selector == DLG_DEFAULT && k == ControlKind::TabControl)) {
            setItemCount(*c, value);
        } else if (selector == DLG_STATE || selector == DLG_DEFAULT) {
            c->selection = value;
            // A ComboEdit's text follows a selection only when it is within 1..count.
            if (k == ControlKind::ComboEdit && value >= 1 && value <= int(c->items.size()))
                c->text = c->items[std::size_t(value - 1)];
        } else if (selector > 0 && k == ControlKind::TabControl) {
            c->tabDialogs[selector] = value;  // the dialog tab i shows
        } else {
            return false;
        }
    } else if (k == ControlKind::Edit || k == ControlKind::StaticText) {
        if (selector != DLG_DEFAULT) return false;
        c->text = std::to_string(value);
    } else if (isCheckable(k) && (selector == DLG_DEFAULT || selector == DLG_STATE)) {
        // Checkable controls go through DLGSETLOG, which tells the view itself, so this returns
        // before the second changed() below.
        return DLGSETLOG(dlg, id, value, selector);
    } else {
        return false;
    }
    dlg.changed(id);
    return true;
}

bool DLGSETLOG(DialogRecord& dlg, int id, textio::logical value, int selector) {
    ControlState* c = dlg.control(id);
    if (!c) return false;
    bool v = textio::isTrue(value);
    if (selector == DLG_ENABLE) {
        c->enabled = v;
    } else if (isCheckable(c->layout.kind) && (selector == DLG_DEFAULT || selector == DLG_STATE)) {
        c->checked = v;
        // Checking a radio clears its neighbours. Setting one to false just clears it, which can
        // leave its group with nothing checked.
        if (v && c->layout.kind == ControlKind::RadioButton) dlg.checkRadio(id);
    } else {
        return false;
    }
    dlg.changed(id);
    return true;
}

bool DLGSETCHAR(DialogRecord& dlg, int id, std::string_view text, int selector) {
    ControlState* c = dlg.control(id);
    if (!c) return false;
    if (selector == DLG_DEFAULT) {
        // Lists other than ComboEdit have no text of their own that DLG_DEFAULT could set.
        if (isList(c->layout.kind) && c->layout.kind != ControlKind::ComboEdit) return false;
        c->text = std::string(text);
    } else if (selector > 0 && isList(c->layout.kind)) {
        // Setting item 5 of a three-item list first grows the list to five items, and item 4 stays
        // empty.
        if (selector > int(c->items.size())) setItemCount(*c, selector);
        c->items[std::size_t(selector - 1)] = std::string(text);
        if (c->layout.kind == ControlKind::ComboEdit && c->selection == selector) c->text = std::string(text);
    } else {
        return false;
    }
    dlg.changed(id);
    return true;
}

bool DLGSETSUB(DialogRecord& dlg, int id, DialogCallback callback, int /*selector*/) {
    // A callback on the dialog's own id becomes its DLG_INIT callback; the result then tells
    // whether the record has a layout. A control callback can be set on any kind.
    if (id == dlg.id_) {
        dlg.dialogCallback_ = std::move(callback);
        return dlg.loaded();
    }
    ControlState* c = dlg.control(id);
    if (!c) return false;
    c->callback = std::move(callback);
    return true;
}

bool setKeyRoutine(DialogRecord& dlg, int id, DialogKeyRoutine routine) {
    ControlState* c = dlg.control(id);
    // Key routines attach only to edit controls.
    if (!c || c->layout.kind != ControlKind::Edit) return false;
    c->keyRoutine = std::move(routine);
    return true;
}

bool DLGGETINT(DialogRecord& dlg, int id, int& value, int selector) {
    ControlState* c = dlg.control(id);
    if (!c) return false;
    ControlKind k = c->layout.kind;
    if (selector == DLG_ENABLE) {
        value = c->enabled ? 1 : 0;
    } else if (isScroll(k)) {
        switch (selector) {
            case DLG_DEFAULT:
            case DLG_POSITION: value = c->position; break;
            case DLG_RANGEMIN: value = c->rangeMin; break;
            case DLG_RANGEMAX: value = c->rangeMax; break;
            case DLG_SMALLSTEP: value = c->smallStep; break;
            case DLG_BIGSTEP: value = c->bigStep; break;
            default: return false;
        }
    } else if (isList(k)) {
        // The getters mirror the setters; a tab with no dialog set reads as 0.
        if (selector == DLG_NUMITEMS)
            value = int(c->items.size());
        else if (selector == DLG_STATE || selector == DLG_DEFAULT)
            value = c->selection;
        else if (selector > 0 && k == ControlKind::TabControl)
            value = c->tabDialogs.count(selector) ? c->tabDialogs[selector] : 0;
        else
            return false;
    } else if (isCheckable(k) && (selector == DLG_DEFAULT || selector == DLG_STATE)) {
        value = c->checked ? 1 : 0;
    } else {
        return false;
    }
    return true;
}

bool DLGGETLOG(DialogRecord& dlg, int id, textio::logical& value, int selector) {
    ControlState* c = dlg.control(id);
    if (!c) return false;
    if (selector == DLG_ENABLE)
        value = textio::toLogical(c->enabled);
    else if (isCheckable(c->layout.kind) && (selector == DLG_DEFAULT || selector == DLG_STATE))
        value = textio::toLogical(c->checked);
    else
        return false;
    return true;
}

bool DLGGETCHAR(DialogRecord& dlg, int id, std::string& text, int selector) {
    ControlState* c = dlg.control(id);
    if (!c) return false;
    ControlKind k = c->layout.kind;
    if (selector == DLG_DEFAULT) {
        // For these kinds the text is the selected item's, or empty when nothing is selected. A
        // ComboEdit gives its own text.
        if (k == ControlKind::ComboList || k == ControlKind::ListBox || k == ControlKind::TabControl) {
            // The selected item's text.
            text = c->selection >= 1 && c->selection <= int(c->items.size()) ? c->items[std::size_t(c->selection - 1)]
                                                                             : std::string();
        } else {
            text = c->text;
        }
    } else if (selector > 0 && isList(k)) {
        // Asking for an item past the count fails and does not read past the list.
        if (selector > int(c->items.size())) return false;
        text = c->items[std::size_t(selector - 1)];
    } else {
        return false;
    }
    return true;
}

// Fills a fixed-width field: a longer text is cut at the field's size and a shorter one is padded
// with blanks.
bool DLGGETCHAR(DialogRecord& dlg, int id, std::span<char> field, int selector) {
    std::string text;
    if (!DLGGETCHAR(dlg, id, text, selector)) return false;
    std::size_t n = std::min(text.size(), field.size());
    std::copy_n(text.begin(), n, field.begin());
    std::fill(field.begin() + std::ptrdiff_t(n), field.end(), ' ');
    return true;
}

namespace {
std::shared_ptr<DialogRunner>& runnerSlot() { return detail::moduleState().dialogRunner; }
}  // namespace

std::shared_ptr<DialogRunner> setDialogRunner(std::shared_ptr<DialogRunner> runner) {
    return std::exchange(runnerSlot(), std::move(runner));
}

int DLGMODAL(DialogRecord& dlg) {
    // A record with no layout, or one that is already open, fails at once.
    if (!dlg.loaded() || dlg.isOpen()) return DLG_FAILED;
    // Without a runner, the first DLGMODAL installs an empty script. Its dialogs then end with
    // DLG_IDCANCEL unless their init callback closes them.
    if (!runnerSlot()) installScriptedDialogs(std::make_shared<DialogScript>());
    return runnerSlot()->runModal(dlg);
}

bool DLGMODELESS(DialogRecord& page, int show, DialogWindow parent) {
    // The page needs a layout, and the owner it goes into must be open.
    if (!page.loaded() || !parent.record || !parent.record->isOpen()) return false;
    DialogRecord& owner = *parent.record;
    auto it = std::find_if(owner.pages_.begin(), owner.pages_.end(),
                           [&](const DialogRecord::Page& p) { return p.record == &page; });
    // A new page leaves any earlier owner and is appended open. A page already listed only changes
    // its visibility. The view is told in both cases.
    if (it == owner.pages_.end()) {
        if (page.parent_) page.parent_->dropPage(&page);
        owner.pages_.push_back({&page, parent.control, show != DLG_HIDE});
        page.parent_ = &owner;
        page.parentControl_ = parent.control;
        page.open_ = true;
        it = std::prev(owner.pages_.end());
    } else {
        it->visible = show != DLG_HIDE;
    }
    if (owner.view_) owner.view_->showPage(page, parent.control, show);
    return true;
}

void DLGEXIT(DialogRecord& dlg) {
    // Always closes the outermost dialog. The result is the control whose callback is running on
    // dlg, or the dialog's id inside the init callback, or DLG_IDCANCEL outside any callback.
    DialogRecord* d = &dlg;
    while (d->parent_) d = d->parent_;
    d->requestClose(dlg.callbackControl_ ? dlg.callbackControl_ : DLG_IDCANCEL);
}

void DLGUNINIT(DialogRecord& dlg) {
    // Pages are detached first, while the view is still set, so the view hears pageDestroyed for
    // each one. id_, result_ and closeRequested_ are kept.
    dlg.setOpen(false);
    if (dlg.parent_) dlg.parent_->dropPage(&dlg);
    dlg.parent_ = nullptr;
    dlg.controls_.clear();
    dlg.order_.clear();
    dlg.dialogCallback_ = nullptr;
    dlg.focus_ = {};
    dlg.layout_ = nullptr;
    dlg.view_ = nullptr;
}

void resetDialogRecord(DialogRecord& dlg) {
    DLGUNINIT(dlg);
    // Any pages still listed are unlinked before the list is emptied. Then the id, the result
    // (DLG_IDCANCEL) and the close and callback marks are cleared as well.
    for (DialogRecord::Page& p : dlg.pages_)
        if (p.record && p.record->parent_ == &dlg) p.record->parent_ = nullptr;
    dlg.pages_.clear();
    dlg.id_ = 0;
    dlg.parentControl_ = 0;
    dlg.closeRequested_ = false;
    dlg.result_ = DLG_IDCANCEL;
    dlg.callbackControl_ = 0;
}

DialogWindow GetDlgItem(DialogWindow dialog, int controlId) {
    // An empty window comes back when the record is missing or the control id is unknown.
    if (!dialog.record || !dialog.record->control(controlId)) return {};
    return {dialog.record, controlId};
}

void SetFocus(DialogWindow window) {
    if (!window.record) return;
    // Focus is stored on the outermost dialog, while the record's own view is told which control
    // to focus.
    DialogRecord* root = window.record;
    while (root->parent_) root = root->parent_;
    root->focus_ = window;
    if (window.record->view()) window.record->view()->setFocusTo(window.control);
}

DialogRecord* pageShownIn(DialogRecord& dlg, int control) {
    // Gives the first visible page placed on the control, or null when none is.
    for (const auto& p : dlg.pages())
        if (p.control == control && p.visible) return p.record;
    return nullptr;
}

// ================================================================ scripts
bool applyDialogAction(DialogRecord& dlg, const DialogAction& a) {
    DialogRecord* target = &dlg;
    // A Key action on control 0 goes to the focused control, which may be on a page. It fails when
    // nothing has the focus.
    if (a.kind == DialogAction::Key && a.control == 0) {
        const DialogWindow focus = dlg.focus();
        if (!focus.record) return false;
        focus.record->userKey(focus.control, static_cast<DialogKey>(a.value));
        return true;
    }
    // A control the dialog lacks is looked for in its pages: visible ones only, unless a.page
    // names the page's dialog id, when a hidden page also counts. true means an action was
    // delivered, even if the control then ignored it.
    if (a.kind != DialogAction::Cancel && a.kind != DialogAction::Inspect && !dlg.control(a.control)) {
        // A control of a page shown inside the dialog.
        target = nullptr;
        for (const auto& p : dlg.pages())
            if (p.record && p.record->control(a.control) && (!a.page || p.record->dialogId() == a.page) &&
                (p.visible || a.page)) {
                target = p.record;
                break;
            }
        if (!target) return false;
    }
    switch (a.kind) {
        case DialogAction::Type: target->userSetText(a.control, a.text); break;
        case DialogAction::Check: target->userSetChecked(a.control, true); break;
        case DialogAction::Uncheck: target->userSetChecked(a.control, false); break;
        case DialogAction::Select:
        case DialogAction::SelectTab: target->userSelect(a.control, a.value); break;
        case DialogAction::Scroll: target->userScroll(a.control, a.value); break;
        case DialogAction::Press: target->userPress(a.control); break;
        case DialogAction::Key: target->userKey(a.control, static_cast<DialogKey>(a.value)); break;
        case DialogAction::Cancel: dlg.userCancel(); break;
        case DialogAction::Inspect:
            if (a.inspect) a.inspect(dlg);
            break;
    }
    return true;
}

namespace {

// Runs a dialog without a screen by replaying the script's next run of actions.
class ScriptedDialogRunner : public DialogRunner {
public:
    explicit ScriptedDialogRunner(std::shared_ptr<DialogScript> s) : script_(std::move(s)) {}
    int runModal(DialogRecord& dlg) override {
        // Every dialog opened is recorded, whether or not a run matches it.
        script_->opened.push_back(dlg.dialogId());
        dlg.beginRun();
        dlg.setOpen(true);
        dlg.runInitCallback();
        std::vector<DialogAction> actions;
        // The next run is taken only when its dialogId is 0 or this dialog's. Otherwise the dialog
        // gets no actions, and the run waits for a later dialog.
        if (script_->next < script_->runs.size() &&
            (script_->runs[script_->next].dialogId == 0 || script_->runs[script_->next].dialogId == dlg.dialogId()))
            actions = script_->runs[script_->next++].actions;
        for (const DialogAction& a : actions) {
            // Actions after the close request are skipped, so the result is that of the first
            // close.
            if (dlg.closeRequested()) break;
            applyDialogAction(dlg, a);
        }
        int result = dlg.closeRequested() ? dlg.result() : DLG_IDCANCEL;
        dlg.setOpen(false);
        return result;
    }

private:
    std::shared_ptr<DialogScript> script_;
};

}  // namespace

// The script is shared, so its opened list and its next index stay readable while the runner uses
// them.
void installScriptedDialogs(std::shared_ptr<DialogScript> script) {
    setDialogRunner(std::make_shared<ScriptedDialogRunner>(std::move(script)));
}

}  // namespace platform
