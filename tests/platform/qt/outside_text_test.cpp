// Text that comes from outside the program (a data file's line, a folder or
// file name another user chose) shown by the Qt layer's widgets: as plain
// text, with its line breaks, never read as markup (which would load local
// files as images, such as /dev/zero until memory runs out, and make links
// clickable).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/api/message_box.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "qt_app.h"

namespace platform::qt {
namespace {

struct Hostile {
    const char* what;
    std::string caption;
    std::string text;
};

// Messages as the program gives them, holding what a hostile file or name
// put there; the last is harmless markup that would still lose the breaks.
const std::vector<Hostile>& hostileTexts() {
    static const std::vector<Hostile> texts{
        {"a data file's value", "File not read",
         "\"<b><img src=/dev/zero>\" is not a number.\nFile: /tmp/data/evil.qbl, line 7"},
        {"a folder another user named", "Folder not entered",
         "The folder /tmp/<img src=/dev/zero> was not entered: it cannot be entered.\nThe program's working files "
         "stay in /home/user."},
        {"a path with a heading and a link", "File not read",
         "<h1>Click</h1><a href=\"file:///etc/passwd\">here</a>/x.qbl\ncould not be read: there is no such file"},
        {"harmless bold markup", "<b>Caption</b>", "<b>bold</b> first line\nsecond line\nthird line"},
    };
    return texts;
}

QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

int lineCount(const std::string& s) { return 1 + int(std::count(s.begin(), s.end(), '\n')); }

// The real message box handler (installed by the Qt layer), driven offscreen:
// the box that opens is looked at and closed by a timer, so that the call
// returns as soon as the box has been shown.
TEST(OutsideText, MessageBoxesShowItAsPlainTextWithItsLineBreaks) {
    testing::app();
    FrameWindow& frame = installQtPlatform();
    frame.show();
    for (const Hostile& h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll.stop();
            seen = true;
            EXPECT_EQ(box->windowTitle(), latin1(h.caption));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            const QLabel* shown = nullptr;
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (label->text() == latin1(h.text)) shown = label;
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->textFormat(), Qt::PlainText);
            // Every line on a line of its own.
            EXPECT_GE(shown->sizeHint().height(), lineCount(h.text) * shown->fontMetrics().height());
            // A picture of each box is kept for inspection.
            QDir().mkpath(QUIBLEN_BINARY_DIR "/test_output");
            box->grab().save(QStringLiteral(QUIBLEN_BINARY_DIR "/test_output/message_box_outside_text_%1.png")
                                 .arg(&h - hostileTexts().data()));
            box->accept();
        });
        poll.start(10);
        showMessageBox(h.caption, h.text);
        EXPECT_TRUE(seen);
    }
}

// The status line and the window titles show a name as it is.
TEST(OutsideText, StatusLineAndTitlesShowItAsItIs) {
    testing::app();
    FrameWindow& frame = installQtPlatform();
    frame.show();
    openWindowUnit(kPlotUnit, "Plot");
    for (const Hostile& h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        const std::string line = h.text.substr(0, h.text.find('\n'));
        frame.showStatus(0, line);
        EXPECT_EQ(frame.statusBar()->currentMessage(), latin1(line));
        WindowConfig c;
        c.title = line;
        setWindowConfig(kFrameWindow, c);
        QApplication::processEvents();
        ASSERT_NE(frame.windowHandle(), nullptr);
        EXPECT_EQ(frame.windowHandle()->title(), latin1(line));
    }
}

// A dialog's label filled while the program runs (a file's name, a value
// read) is plain text.
TEST(OutsideText, DialogLabelsFilledAtRunTimeArePlainText) {
    testing::app();
    auto runner = installQtDialogs();
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs");
    for (const Hostile& h : hostileTexts()) {
        SCOPED_TRACE(h.what);
        DialogRecord dlg;
        ASSERT_TRUE(DLGINIT(9001, dlg));
        DLGSETCHAR(dlg, 20, h.text);
        bool seen = false;
        runner->script = std::make_shared<DialogScript>();
        runner->script->runs = {{9001,
                                 {DialogAction::look([&](DialogRecord&) {
                                      QWidget* shown = QApplication::activeModalWidget();
                                      ASSERT_NE(shown, nullptr);
                                      for (const QLabel* label : shown->findChildren<QLabel*>())
                                          if (label->text() == latin1(h.text)) {
                                              seen = true;
                                              EXPECT_EQ(label->textFormat(), Qt::PlainText);
                                          }
                                  }),
                                  DialogAction::press(1)}}};
        EXPECT_EQ(DLGMODAL(dlg), 1);
        EXPECT_TRUE(seen);
        DLGUNINIT(dlg);
    }
    setDialogRunner(nullptr);
}

}  // namespace
}  // namespace platform::qt
