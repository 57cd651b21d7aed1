/*
 * Keeps the menu bar in the shared module state as menus holding items, both numbered from 1,
 * where item 0 stands for the menu itself. Each change checks positions through menuAt or itemAt,
 * edits the bar and then tells the host, if one is set, through menuBarChanged. chooseMenuItem
 * hands built-in items to the host's runBuiltin and runs the item's routine otherwise.
 * resetMenuBar rebuilds the default bar of File and Edit with built-in items, followed by four
 * empty menus.
 */
#include "platform/api/menus.h"

#include <utility>

#include "platform/api/detail/module_state.h"
#include "platform/api/message_box.h"
#include "textio/latin1.h"

namespace platform {
namespace {

// Built-in items get the do-nothing routine because chooseMenuItem acts on builtin first and never
// calls their routine.
MenuItem builtinItem(const char* text, MenuBuiltin b) {
    MenuItem i;
    i.text = text;
    i.builtin = b;
    i.routine = menuNothing;
    return i;
}

}  // namespace

std::vector<Menu> detail::defaultMenuBar() {
    std::vector<Menu> bar;
    bar.push_back({"&File",
                   kMenuEnabled,
                   {builtinItem("&Print...", MenuBuiltin::Print), builtinItem("&Save...", MenuBuiltin::SavePlot),
                    builtinItem("E&xit", MenuBuiltin::Exit)}});
    bar.push_back({"&Edit",
                   kMenuEnabled,
                   {builtinItem("Select &Text", MenuBuiltin::SelectText),
                    builtinItem("Select &Graphics", MenuBuiltin::SelectGraphics),
                    builtinItem("Select &All", MenuBuiltin::SelectAll), builtinItem("&Copy", MenuBuiltin::Copy),
                    builtinItem("&Paste", MenuBuiltin::Paste)}});
    for (const char* t : {"&View", "&State", "&Window", "&Help"}) bar.push_back({t, kMenuEnabled, {}});
    return bar;
}

namespace {

detail::MenuState& st() { return detail::moduleState().menus; }

// With no host nothing is told, but the change to the bar has already been made.
void changed() {
    if (st().host) st().host->menuBarChanged();
}

// 1-based: on the six-menu default bar, 1 to 6 are valid and 0 or 7 give null.
Menu* menuAt(int menu) {
    auto& bar = st().bar;
    if (menu < 1 || menu > int(bar.size())) return nullptr;
    return &bar[std::size_t(menu - 1)];
}

MenuItem* itemAt(int menu, int item) {
    Menu* m = menuAt(menu);
    if (!m || item < 1 || item > int(m->items.size())) return nullptr;
    return &m->items[std::size_t(item - 1)];
}

}  // namespace

void menuNothing(bool) {}

bool insertMenuItem(int menu, int item, unsigned state, std::string_view text, MenuRoutine routine) {
    // Item 0 inserts a whole menu with no items; menu may be one past the end to append, e.g. 7 on
    // a six-menu bar.
    if (item == 0) {
        auto& bar = st().bar;
        if (menu < 1 || menu > int(bar.size()) + 1) return false;
        bar.insert(bar.begin() + (menu - 1), Menu{std::string(text), state, {}});
        changed();
        return true;
    }
    Menu* m = menuAt(menu);
    // Positions run to size + 1; inserting at k moves the items from k onward one number up.
    if (!m || item < 1 || item > int(m->items.size()) + 1) return false;
    MenuItem i;
    i.text = std::string(text);
    i.state = state;
    // A null routine becomes menuNothing, so a stored routine is never empty.
    i.routine = routine ? std::move(routine) : MenuRoutine(menuNothing);
    m->items.insert(m->items.begin() + (item - 1), std::move(i));
    changed();
    return true;
}

bool appendMenuItem(int menu, unsigned state, std::string_view text, MenuRoutine routine) {
    Menu* m = menuAt(menu);
    if (!m) return false;
    return insertMenuItem(menu, int(m->items.size()) + 1, state, text, std::move(routine));
}

bool deleteMenuItem(int menu, int item) {
    // Deleting a menu drops all its items, and the menus after it move one number down.
    if (item == 0) {
        if (!menuAt(menu)) return false;
        st().bar.erase(st().bar.begin() + (menu - 1));
        changed();
        return true;
    }
    if (!itemAt(menu, item)) return false;
    Menu* m = menuAt(menu);
    m->items.erase(m->items.begin() + (item - 1));
    changed();
    return true;
}

// The state is replaced as a whole, so flags not given in state are cleared.
bool modifyMenuFlags(int menu, int item, unsigned state) {
    if (item == 0) {
        Menu* m = menuAt(menu);
        if (!m) return false;
        m->state = state;
    } else {
        MenuItem* i = itemAt(menu, item);
        if (!i) return false;
        i->state = state;
    }
    changed();
    return true;
}

bool modifyMenuText(int menu, int item, std::string_view text) {
    if (item == 0) {
        Menu* m = menuAt(menu);
        if (!m) return false;
        m->title = std::string(text);
    } else {
        MenuItem* i = itemAt(menu, item);
        if (!i) return false;
        i->text = std::string(text);
    }
    changed();
    return true;
}

const std::vector<Menu>& menuBar() { return st().bar; }

bool chooseMenuItem(int menu, int item) {
    MenuItem* i = itemAt(menu, item);
    // Separators and grayed items are refused; a built-in counts as chosen even when no host is
    // there to run it.
    if (!i || i->separator() || i->grayed()) return false;
    if (i->builtin != MenuBuiltin::None) {
        if (st().host) st().host->runBuiltin(i->builtin);
        return true;
    }
    // A copy: the routine may change the bar.
    MenuRoutine r = i->routine;
    // The routine gets the item's checked flag as it stood before the call; nothing here toggles
    // it.
    bool checked = i->checked();
    if (r) r(checked);
    return true;
}

std::vector<std::string> menuBarDump() {
    std::vector<std::string> out;
    auto flags = [](unsigned s) {
        std::string f;
        if (s & kMenuSeparator) f += " [separator]";
        if (s & kMenuGrayed) f += " [grayed]";
        if (s & kMenuChecked) f += " [checked]";
        return f;
    };
    const auto& bar = st().bar;
    for (std::size_t m = 0; m < bar.size(); ++m) {
        // Lines read like "2 &Edit" and "2.3 Select &All" for the default bar, with flags in the
        // order separator, grayed, checked.
        out.push_back(std::to_string(m + 1) + " " + bar[m].title + flags(bar[m].state));
        for (std::size_t i = 0; i < bar[m].items.size(); ++i)
            out.push_back(std::to_string(m + 1) + "." + std::to_string(i + 1) + " " + bar[m].items[i].text +
                          flags(bar[m].items[i].state));
    }
    return out;
}

std::shared_ptr<MenuHost> setMenuHost(std::shared_ptr<MenuHost> host) {
    return std::exchange(st().host, std::move(host));
}

BuiltinFileWriter setBuiltinFileWriter(BuiltinFileWriter writer) {
    return std::exchange(st().fileWriter, std::move(writer));
}

void writeBuiltinFile(const std::string& name, std::string_view bytes) {
    // Without a writer nothing is written and the user is told so in a message box instead.
    if (st().fileWriter)
        st().fileWriter(name, bytes);
    else
        showMessageBox("Save", "The file " + textio::nameText(name) + " was not written: no file writer is set up.");
}

void resetMenuBar() {
    // The host stays installed and is told of the new bar; only the file writer is dropped.
    st().bar = detail::defaultMenuBar();
    st().fileWriter = nullptr;
    changed();
}

}  // namespace platform
