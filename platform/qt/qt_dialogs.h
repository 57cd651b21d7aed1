#pragma once
// The dialog module on Qt widgets: a dialog record's layout becomes a
// QDialog with one widget per control, placed in dialog units of the
// dialog's font; pages become child widgets inside a tab control. The
// widgets follow every value the program sets (without callbacks), and
// every user change goes into the record and runs the control's callback.
//
// With a script, the runner drives the real widgets as a user would, one
// action after the other once the dialog is shown (the dialog's callback
// with DLG_INIT has run by then); a script that runs out cancels with Esc.
#include <QImage>
#include <QRect>

#include <memory>

#include "platform/api/dialog.h"

namespace platform::qt {

class QtDialogRunner : public DialogRunner {
public:
    int runModal(DialogRecord& dlg) override;
    // Scripted driving (tests); null: the user drives.
    std::shared_ptr<DialogScript> script;
};

// Installs the Qt runner (and returns it); needs a QApplication.
std::shared_ptr<QtDialogRunner> installQtDialogs();

// A picture of an open dialog with its pages (for a script's look action).
QImage grabDialog(DialogRecord& dlg);

// The room a dialog's window takes at most on the screen the program sees
// (platform::screenSize(), in device pixels), in Qt's pixels: the screen
// less a desktop panel and the window's title bar and frame. Every dialog
// stands centred in it. A dialog whose layout is wider than the room at its font takes a
// smaller font, as much smaller as it must to fit across (with the scroll
// bar of what scrolls beside it). One taller than the room is shown at the
// room's height: a tabbed dialog's tab control gives up the difference (the
// page scrolls inside it, the controls below it move closer, and the dialog
// grows across by the page's scroll bar where that bar would leave the page
// too narrow), any other dialog scrolls what stands above OK and Cancel,
// which stay in view below it. Nothing scrolls sideways unless even the
// least font is too wide.
QRect dialogRoom();

}  // namespace platform::qt
