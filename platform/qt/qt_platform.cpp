#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/editor.h"
#include "platform/api/file_dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/message_box.h"
#include "platform/api/os_services.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/module_state.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_graphics.h"
#include "textio/latin1.h"

namespace platform::qt {
namespace {

FrameWindow*& frameWindow() { return detail::moduleState().frame; }

// The program's text (Latin-1, with the characters of file names beyond it
// as textio::nameText marks them) as the user reads it.
QString fromLatin1(std::string_view s) { return QString::fromStdString(textio::textToUtf8(s)); }

// Blanks and NULs that fixed-length texts carry at either end.
QString trimmed(std::string_view s) {
    std::size_t a = s.find_first_not_of(std::string_view(" \0", 2));
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(std::string_view(" \0", 2));
    return fromLatin1(s.substr(a, b - a + 1));
}

// Qt's (logical) pixels as device pixels.
int inDevicePixels(int pixels) { return int(std::lround(pixels * devicePixelsPerPixel())); }

class WindowHostQt : public WindowHost {
public:
    ScreenSize screenSize() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return {};
        return {inDevicePixels(s->size().width()), inDevicePixels(s->size().height())};
    }
    ScreenArea availableArea() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return {};
        const QRect a = s->availableGeometry();
        return {inDevicePixels(a.x()), inDevicePixels(a.y()), inDevicePixels(a.width()), inDevicePixels(a.height())};
    }
    FrameMargins frameMargins() override {
        if (!frameWindow()) return {};
        const FrameMargins m = frameWindow()->knownFrameMargins();
        return {inDevicePixels(m.left), inDevicePixels(m.top), inDevicePixels(m.right), inDevicePixels(m.bottom)};
    }
    void unitOpened(int unit, const std::string& title) override { frameWindow()->openUnit(unit, title); }
    void unitClosed(int unit) override { frameWindow()->closeUnit(unit); }
    void configChanged(int unit, const WindowConfig& c) override { frameWindow()->applyConfig(unit, c); }
    void placed(int unit, const WindowPlacement& p) override { frameWindow()->applyPlacement(unit, p); }
    void focused(int unit) override { frameWindow()->focusUnit(unit); }
    void partShown(int unit, int x1, int y1, int x2, int y2) override {
        frameWindow()->showUnitPart(unit, QRect(QPoint(x1, y1), QPoint(x2, y2)));
    }
    int viewWidth(int unit) override { return frameWindow()->unitViewWidth(unit); }
    int viewHeight(int unit) override { return frameWindow()->unitViewHeight(unit); }
    void lineWritten(int unit, const std::string&) override { frameWindow()->repaintUnit(unit); }
    void statusChanged(int message, const std::string& text) override { frameWindow()->showStatus(message, text); }
    void closeBoxChanged(int unit, bool offered) override { frameWindow()->offerCloseBox(unit, offered); }
};

class MenuHostQt : public MenuHost {
public:
    void menuBarChanged() override {
        // Coalesced: a start-up that builds the bar item by item rebuilds it once.
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, frameWindow(), [this] {
            pending_ = false;
            frameWindow()->rebuildMenus();
        });
    }
    void runBuiltin(MenuBuiltin command) override { frameWindow()->runBuiltin(command); }

private:
    bool pending_ = false;
};

class InputHostQt : public InputHost {
public:
    void inputBlocked(bool blocked) override { frameWindow()->blockInput(blocked); }
    bool frameCloseRequested() override { return frameWindow()->closeRequested() || frameWindow()->closing(); }
};

class MouseWaitQt : public MouseWaitSource {
public:
    MouseEvent wait(int mask) override { return frameWindow()->waitForMouse(mask); }
};

std::optional<std::string> qtFileDialog(const FileDialogRequest& r) {
    ArrowWhileModal arrow;
    QFileDialog dlg(frameWindow(), trimmed(r.title));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(!r.save && r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Each filter shows its patterns as the request gives them; "*.*" (all
    // files) is given to the dialog as "*", which also lists names without
    // a dot, where "*.*" would list only names with one.
    QStringList shown, given;
    for (const FileFilter& f : r.filters) {
        QStringList patterns = fromLatin1(f.pattern).split(';', Qt::SkipEmptyParts);
        shown << trimmed(f.description) + " (" + patterns.join(' ') + ")";
        for (QString& p : patterns)
            if (p.trimmed() == "*.*") p = "*";
        given << trimmed(f.description) + " (" + patterns.join(' ') + ")";
    }
    if (!given.isEmpty()) {
        dlg.setNameFilters(given);
        int i = std::clamp(r.initialFilter, 1, int(given.size())) - 1;
        dlg.selectNameFilter(given[i]);
        // The list of filters shows the texts as the request has them (the
        // dialog filters by its own list, not by these texts).
        if (auto* types = dlg.findChild<QComboBox*>("fileTypeCombo"); types && types->count() == shown.size())
            for (int j = 0; j < shown.size(); ++j) types->setItemText(j, shown[j]);
    }
    if (!r.initialFolder.empty()) dlg.setDirectory(QFile::decodeName(QByteArray::fromStdString(r.initialFolder)));
    if (!r.initialName.empty()) dlg.selectFile(QFile::decodeName(QByteArray::fromStdString(r.initialName)));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    // File names stay the file system's bytes, so that the chosen file
    // opens whatever its characters.
    return QFile::encodeName(dlg.selectedFiles().first()).toStdString();
}

int qtRunProgram(const std::vector<std::string>& argv) {
    long pid = startProgram(argv);
    if (pid < 0) return -1;
    // Keep the windows painted while the program runs; input waits.
    QEventLoop loop;
    QTimer poll;
    int status = -2;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        status = finishProgram(pid, false);
        if (status != -2) loop.quit();
    });
    poll.start(50);
    while (status == -2 && !frameWindow()->closing()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Once the frame window is closed the process ends without waiting: the
    // program (the user's editor) goes on by itself.
    return status == -2 ? -1 : status;
}

// Queued into the event loop of the application's (the GUI) thread.
void qtPostToGuiThread(std::function<void()> task) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void qtPause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Input that comes during a pause is held back for later, unless input
    // is blocked: then it is taken now and discarded, and a close of the
    // frame is seen at once.
    if (!frameWindow()->closing())
        loop.exec(frameWindow()->inputBlocked() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- the display

// Qt's messages while the application opens the display, held until it is
// known whether one could be opened.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

struct DisplayTried {
    std::string platform;  // as asked for ("-platform", QT_QPA_PLATFORM); empty: the default
    QtMessageHandler previous = nullptr;
};
DisplayTried& displayTried() {
    static DisplayTried tried;
    return tried;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Which display the platform asked for (or Qt's default) tries: the X
// display in DISPLAY, the Wayland display in WAYLAND_DISPLAY, or another
// platform by its name.
std::string triedDisplayText() {
    std::string platform = displayTried().platform;
    if (platform.empty()) platform = environment("XDG_SESSION_TYPE") == "wayland" ? "wayland" : "xcb";
    const auto named = [](const char* what, const char* variable, const std::string& value) {
        return value.empty() ? std::string(what) + " (" + variable + " is not set)"
                             : std::string(what) + " \"" + value + "\"";
    };
    if (platform.rfind("xcb", 0) == 0) return named("the X display", "DISPLAY", environment("DISPLAY"));
    if (platform.rfind("wayland", 0) == 0)
        return named("the Wayland display", "WAYLAND_DISPLAY", environment("WAYLAND_DISPLAY"));
    return "the display platform \"" + platform + "\"";
}

void messageWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const std::string line = "quiblen: no display could be opened: tried " + triedDisplayText() +
                                 ". The program needs a display to show its windows.\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Any other end: what was held first, then Qt's own handling.
        qInstallMessageHandler(displayTried().previous);
        for (const HeldMessage& m : heldMessages())
            qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
        qt_message_output(type, context, text);
        return;
    }
    heldMessages().push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv) {
    displayTried().platform = environment("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            displayTried().platform = argv[i + 1];
    displayTried().previous = qInstallMessageHandler(messageWhileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(displayTried().previous);
    for (const HeldMessage& m : heldMessages())
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
    heldMessages().clear();
    return application;
}

FrameWindow& installQtPlatform() {
    if (frameWindow()) return *frameWindow();
    frameWindow() = new FrameWindow;
    auto graphics = std::make_shared<QtGraphicsBackend>();
    graphics->onCanvasChanged = [](int unit) { frameWindow()->repaintUnit(unit); };
    setGraphicsBackend(graphics);
    setWindowHost(std::make_shared<WindowHostQt>());
    setMenuHost(std::make_shared<MenuHostQt>());
    setMouseWaitSource(std::make_shared<MouseWaitQt>());
    setInputHost(std::make_shared<InputHostQt>());
    setCursorObserver([](CursorShape s) { frameWindow()->setUnitCursor(s); });
    setMessageBoxHandler([](std::string_view caption, std::string_view text) {
        if (frameWindow()->closing()) return;  // the process is ending
        ArrowWhileModal arrow;
        QMessageBox box(QMessageBox::NoIcon, trimmed(caption), QString(), QMessageBox::Ok, frameWindow());
        // Messages carry names and values from files: shown as they are,
        // line breaks kept, never read as markup (which would load local
        // files as images and make links of them).
        box.setTextFormat(Qt::PlainText);
        box.setText(trimmed(text));
        box.exec();
    });
    setFileDialogHandler(qtFileDialog);
    setProgramRunner(qtRunProgram);
    setPauseHandler(qtPause);
    setGuiThreadPoster(qtPostToGuiThread);
    installQtDialogs();
    // The run time's default window, unit 0, exists from the start.
    openWindowUnit(kDefaultUnit, "");
    frameWindow()->rebuildMenus();
    return *frameWindow();
}

detail::ModuleState& detail::moduleState() {
    static ModuleState state;
    return state;
}

void resetQtPlatform() {
    // Without an application there is neither a frame window nor a dialog
    // window, and nothing to put back.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // The tasks posted to the GUI thread (postToGuiThread) belong to the
    // program that posted them.
    QCoreApplication::removePostedEvents(app, QEvent::MetaCall);
    const bool closed = frameWindow() && frameWindow()->closing();
    delete std::exchange(frameWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (closed) {
        // Closing the frame window ended the application's event loops
        // (QCoreApplication::exit), which keeps any later loop from running
        // until the application's own loop has run again: run it, for
        // nothing but its end.
        QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    // The windows are gone; what the layer kept of them goes with them.
    detail::moduleState() = detail::ModuleState{};
}

int runProgram(const std::function<void()>& mainRoutine) {
    FrameWindow& frame = installQtPlatform();
    frame.show();
    try {
        mainRoutine();
    } catch (const ApplicationClosing&) {
        return 0;
    }
    if (frame.closing() || endOfProgramBehaviour() == kEndCloses) return 0;
    return QApplication::exec();
}

ArrowWhileModal::ArrowWhileModal() : pushed_(QGuiApplication::overrideCursor() != nullptr) {
    if (pushed_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

ArrowWhileModal::~ArrowWhileModal() {
    if (pushed_) QGuiApplication::restoreOverrideCursor();
}

double devicePixelsPerPixel() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->devicePixelRatio();
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QImage unitImage(int unit) {
    CanvasView v = canvasOf(unit);
    return QImage(reinterpret_cast<const uchar*>(v.pixels), v.width, v.height, v.width * 4, QImage::Format_RGB32)
        .copy();
}

std::string unitAsBmp(int unit) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    unitImage(unit).convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes.toStdString();
}

}  // namespace platform::qt
