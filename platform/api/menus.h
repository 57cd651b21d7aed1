#pragma once
// The frame window's menu bar as a model: menus numbered from 1 left to
// right, items numbered from 1 top to bottom within their menu, separators
// included; item 0 stands for the menu itself (its title). The Qt layer
// mirrors the model in the frame window's menu bar after every change.
//
// The bar starts as the run time's default bar:
//   1 "&File": "&Print...", "&Save...", "E&xit"
//   2 "&Edit": "Select &Text", "Select &Graphics", "Select &All", "&Copy", "&Paste"
//   3 "&View", 4 "&State", 5 "&Window", 6 "&Help"
// whose own items carry built-in commands (print, save the plot window as a
// bitmap, exit, select all, copy) that the host carries out.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Item state bits.
inline constexpr unsigned kMenuEnabled = 0x0;
inline constexpr unsigned kMenuGrayed = 0x1;
inline constexpr unsigned kMenuChecked = 0x8;
inline constexpr unsigned kMenuSeparator = 0x800;

// Called with the item's checked state when the item is chosen.
using MenuRoutine = std::function<void(bool checked)>;
// The do-nothing routine for menu titles and separators.
void menuNothing(bool checked);

enum class MenuBuiltin { None, Print, SavePlot, Exit, SelectAll, Copy, SelectText, SelectGraphics, Paste };

struct MenuItem {
    std::string text;  // Latin-1, "&" before the access letter
    unsigned state = kMenuEnabled;
    MenuRoutine routine;
    MenuBuiltin builtin = MenuBuiltin::None;
    bool separator() const { return (state & kMenuSeparator) != 0; }
    bool grayed() const { return (state & kMenuGrayed) != 0; }
    bool checked() const { return (state & kMenuChecked) != 0; }
};

struct Menu {
    std::string title;
    unsigned state = kMenuEnabled;
    std::vector<MenuItem> items;
};

// Inserts an item before position item of menu (item = count + 1 appends);
// with item 0, inserts a new menu at position menu with the text as its
// title. Returns false (and changes nothing) for positions out of range.
bool insertMenuItem(int menu, int item, unsigned state, std::string_view textLatin1, MenuRoutine routine);
bool appendMenuItem(int menu, unsigned state, std::string_view textLatin1, MenuRoutine routine);
// Deletes an item, or with item 0 the whole menu.
bool deleteMenuItem(int menu, int item);
bool modifyMenuFlags(int menu, int item, unsigned state);
bool modifyMenuText(int menu, int item, std::string_view textLatin1);

const std::vector<Menu>& menuBar();
// Chooses an item as the user would: runs its routine (or hands a built-in
// command to the host) unless it is grayed or a separator. Returns whether
// anything ran.
bool chooseMenuItem(int menu, int item);
// One line per menu and item: "1 &File", "1.1 &New data set... [grayed]".
std::vector<std::string> menuBarDump();

class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual void menuBarChanged() = 0;
    virtual void runBuiltin(MenuBuiltin command) = 0;
};
std::shared_ptr<MenuHost> setMenuHost(std::shared_ptr<MenuHost> host);

// Writes the files that the run time's own items save (Save: the plot's
// bitmap under the name the user chose): the program sets its file writer,
// which replaces the file in one step and says itself what could not be
// written. Returns the writer set before. Without one nothing is written
// and a message box says so.
using BuiltinFileWriter = std::function<void(const std::string& name, std::string_view bytes)>;
BuiltinFileWriter setBuiltinFileWriter(BuiltinFileWriter writer);
void writeBuiltinFile(const std::string& name, std::string_view bytes);

// Back to the run time's default bar, without a file writer (start-up and
// tests).
void resetMenuBar();

}  // namespace platform
