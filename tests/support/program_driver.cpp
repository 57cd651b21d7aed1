/*
 * Drives the whole windowed program from a test. It installs the program's resources and, if
 * asked, its fitting library into a folder, then starts the program in a Qt application. Message
 * boxes, file dialogs, other dialogs, the editor and the mouse are all answered by the test's
 * scripts. start() must precede the menu, mouse and picture calls, which go through the frame
 * window it installs. end() resets every linked module with freshStart and clears that frame
 * pointer, and the destructor calls end() before removing the folder unless it is kept. Mouse
 * input is posted as Qt events to a unit's view and consumed by running the program's mouse loop
 * until no posted event is left.
 */
#include "support/program_driver.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "app/main_program.h"
#include "app/menus.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "core/text_file.h"
#include "platform/api/editor.h"
#include "platform/api/graphics.h"
#include "platform/api/library.h"
#include "platform/api/menus.h"
#include "platform/api/message_box.h"
#include "platform/api/os_services.h"
#include "platform/api/recording_graphics.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_graphics.h"
#include "platform/qt/qt_platform.h"
#include "support/fresh_start.h"
#include "support/scoped_locale.h"
#include "support/set_layout.h"
#include "tests/temp_folder.h"

namespace test_support {
namespace fs = std::filesystem;

namespace {

// Reuses the QApplication a test already made, or else makes one on the first call that is never
// deleted. argc and argv are static because QApplication keeps references to them for as long as
// it lives.
QApplication& application() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "quiblen_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Three rounds, so that events posted while earlier ones are handled are handled as well, up to
// three rounds deep.
void processEvents() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Strips spaces and NUL characters from both ends. The blanks view is given length 2 because the
// literal would otherwise end at its NUL. A string of blanks only gives an empty string, and "
// Error\0" gives "Error".
std::string trimmed(std::string_view s) {
    const std::string_view blanks(" \0", 2);
    const std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(blanks) - a + 1));
}

// The report images beside the program.
constexpr const char* kHtmlImages = "HTML_Report_Files/images";

}  // namespace

// Copies every regular file under the source resources folder, except CMakeLists.txt, to the same
// relative path in folder. Then it copies the report images and, when withLibrary is set, the
// fitting library: a separate copy when fresh, else a symbolic link to the built one.
void installProgram(const fs::path& folder, bool withLibrary, bool fresh) {
    const fs::path bin = fs::path(QUIBLEN_BINARY_DIR) / "bin";
    const fs::path sources = fs::path(QUIBLEN_SOURCE_DIR) / "resources";
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
        const fs::path rel = fs::relative(entry.path(), sources);
        // A file of the same relative path under the build's bin folder wins over the source one.
        const fs::path installed = fs::exists(bin / rel) ? bin / rel : entry.path();
        fs::create_directories((folder / rel).parent_path());
        fs::copy_file(installed, folder / rel, fs::copy_options::overwrite_existing);
    }
    // The report images, drawn by the build into the report folder beside
    // the program.
    const fs::path images = fs::path(kHtmlImages);
    fs::create_directories(folder / images);
    for (const auto& entry : fs::directory_iterator(bin / images))
        fs::copy_file(entry.path(), folder / images / entry.path().filename(), fs::copy_options::overwrite_existing);
    if (!withLibrary) return;
    if (fresh)
        fs::copy_file(bin / "libquiblen_sablon.so", folder / "libquiblen_sablon.so");
    else
        fs::create_symlink(bin / "libquiblen_sablon.so", folder / "libquiblen_sablon.so");
}

// The Qt graphics, every call also recorded.
class ProgramDriver::Graphics : public platform::qt::QtGraphicsBackend {
public:
    // With record false the backend is told not to report calls, and called also ignores any it
    // still reports.
    bool wantsCalls() override { return record; }
    void called(const platform::GraphicsCall& call) override {
        if (record) recorder.called(call);
    }
    platform::RecordingGraphics recorder;
    bool record = true;
};

// The mouse wait of the frame window, as the program has it, but ending
// (MouseScriptExhausted) once the events the driver posted are processed
// and none is left for it, which hands control back to the test.
class ProgramDriver::Mouse : public platform::MouseWaitSource {
public:
    explicit Mouse(platform::qt::FrameWindow& frame) : frame_(frame) {}
    platform::MouseEvent wait(int mask) override { return frame_.waitForMouse(mask); }

private:
    platform::qt::FrameWindow& frame_;
};

// Test pictures go under the build folder, made on first use. Unlike the program folder, nothing
// ever removes it.
fs::path testOutputFolder() {
    const fs::path out = fs::path(QUIBLEN_BINARY_DIR) / "test_output";
    fs::create_directories(out);
    return out;
}

// An empty folder option gives a new temporary folder. A named folder is removed with all its
// contents and made again. The program files are installed now, so a test may alter them before
// start().
ProgramDriver::ProgramDriver(ProgramOptions options)
    : options_(options),
      fileDialogs_(std::make_shared<platform::ScriptedFileDialogs>()),
      dialogScript_(std::make_shared<platform::DialogScript>()) {
    if (options_.folder.empty()) {
        folder_ = makeTempFolder("quiblen-program-");
    } else {
        folder_ = fs::absolute(options_.folder);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    installProgram(folder_, options_.fittingLibrary, options_.freshFittingLibrary);
}

// end() can throw, for instance from freshStart or the frame calls. A destructor must not let it
// out, so the error is printed instead.
ProgramDriver::~ProgramDriver() {
    try {
        end();
    } catch (const std::exception& e) {
        std::cerr << "ending the program: " << e.what() << '\n';
    }
    std::error_code ec;
    if (options_.keepFolder)
        std::cerr << "program folder kept: " << folder_ << '\n';
    else
        fs::remove_all(folder_, ec);
}

// Throws if the program is already running. The QApplication must exist before the Qt platform is
// installed. The working folder, screen size and program folder are all set before the program's
// entry runs.
void ProgramDriver::start() {
    if (started_) throw std::logic_error("the program is already running");
    application();
    if (!options_.locale.empty()) {
        locale_ = std::make_unique<ScopedLocale>(options_.locale.c_str());
        if (!locale_->ok()) throw std::runtime_error(locale_->missing());
    }
    previousFolder_ = fs::current_path();
    // The program runs in its own folder unless the options name another start folder.
    fs::current_path(options_.startFolder.empty() ? folder_ : fs::absolute(options_.startFolder));
    platform::overrideScreenSize(options_.screen);
    platform::overrideProgramFolder(folder_.string());
    frame_ = &platform::qt::installQtPlatform();

    // The test's answers in place of the person.
    graphics_ = std::make_shared<Graphics>();
    graphics_->record = options_.recordDrawing;
    graphics_->onCanvasChanged = [frame = frame_](int unit) { frame->repaintUnit(unit); };
    platform::setGraphicsBackend(graphics_);
    mouse_ = std::make_shared<Mouse>(*frame_);
    platform::setMouseWaitSource(mouse_);
    // Mouse events left from an earlier run are dropped. From here on, a mouse wait with nothing
    // queued ends by throwing MouseScriptExhausted instead of blocking.
    frame_->discardMouseEvents();
    frame_->setWaitsEndWhenIdle(true);
    // Every message box is recorded as a trimmed caption and text instead of being shown.
    platform::setMessageBoxHandler([this](std::string_view caption, std::string_view text) {
        messages_.push_back({trimmed(caption), trimmed(text)});
    });
    platform::installScriptedFileDialogs(fileDialogs_);
    auto dialogs = std::make_shared<platform::qt::QtDialogRunner>();
    dialogs->script = dialogScript_;
    platform::setDialogRunner(dialogs);
    // The editor: found (VISUAL names a program that exists) and run by the
    // script; other programs are not started.
    if (const char* v = std::getenv("VISUAL")) previousVisual_ = v;
    ::setenv("VISUAL", "/bin/true", 1);
    // Runs no program. A call with at least two arguments records its last one as the edited file
    // and passes it to the test's editor callback, if one is set. Every call reports exit code 0.
    platform::setProgramRunner([this](const std::vector<std::string>& argv) {
        if (argv.size() < 2) return 0;
        editedFiles_.emplace_back(argv.back());
        if (editor_) editor_(argv.back());
        return 0;
    });
    // A pause only processes pending events and ignores its length, so tests do not sleep.
    platform::setPauseHandler([](int) { QApplication::processEvents(); });

    // Set before the program runs, so that end() still tears everything down if start-up throws
    // anything other than MouseScriptExhausted.
    started_ = true;
    frame_->show();
    try {
        // The program's entry hands control back by throwing MouseScriptExhausted once it waits
        // for the mouse with no posted event left.
        app::QUIBLEN2();
    } catch (const platform::MouseScriptExhausted&) {
        // The program waits for the mouse: start-up is done.
    }
    processEvents();
}

// Does nothing unless started, so the destructor may call it after an explicit end(). The frame's
// waits are restored and its pointer dropped before freshStart, which also resets the Qt layer.
// The locale, VISUAL and working folder are restored after it.
void ProgramDriver::end() {
    if (!started_) return;
    started_ = false;
    processEvents();
    frame_->setWaitsEndWhenIdle(false);
    frame_->discardMouseEvents();
    frame_ = nullptr;
    freshStart();
    locale_.reset();
    if (previousVisual_)
        ::setenv("VISUAL", previousVisual_->c_str(), 1);
    else
        ::unsetenv("VISUAL");
    std::error_code ec;
    // The saved folder may be gone by now; the error code keeps end() from throwing in that case.
    fs::current_path(previousFolder_, ec);
}

// Needs a running program, since frame_ is null before start() and after end().
void ProgramDriver::closeFrame() {
    frame_->close();
    processEvents();
}

// ---------------------------------------------------------------- menus

int ProgramDriver::findItem(std::string_view menu, std::string_view item, int& menuNo) const {
    // Finds the first item whose menu title and text match exactly, skipping separators. It
    // returns 1-based numbers, the menu's through menuNo, as chooseMenuItem takes them. For
    // example, the third item of the second menu gives menuNo 2 and returns 3. No match throws
    // invalid_argument.
    const auto& bar = platform::menuBar();
    for (std::size_t m = 0; m < bar.size(); ++m) {
        if (bar[m].title != menu) continue;
        for (std::size_t i = 0; i < bar[m].items.size(); ++i)
            if (!bar[m].items[i].separator() && bar[m].items[i].text == item) {
                menuNo = int(m) + 1;
                return int(i) + 1;
            }
    }
    throw std::invalid_argument("no menu item \"" + std::string(item) + "\" in \"" + std::string(menu) + "\"");
}

bool ProgramDriver::chooseMenu(std::string_view menu, std::string_view item) {
    int menuNo = 0;
    const int itemNo = findItem(menu, item, menuNo);
    const bool ran = platform::chooseMenuItem(menuNo, itemNo);
    processEvents();
    return ran;
}

bool ProgramDriver::menuEnabled(std::string_view menu, std::string_view item) const {
    int menuNo = 0;
    const int itemNo = findItem(menu, item, menuNo);
    // Turns the 1-based numbers back into indices; an item counts as enabled unless it is grayed.
    return !platform::menuBar()[std::size_t(menuNo - 1)].items[std::size_t(itemNo - 1)].grayed();
}

std::vector<std::string> ProgramDriver::menuDump() const { return platform::menuBarDump(); }

// ---------------------------------------------------------------- file dialogs

void ProgramDriver::answerFileDialog(std::optional<fs::path> name) {
    // Answers are queued for the coming file dialogs in order. No name queues nullopt, the answer
    // without a file.
    fileDialogs_->answers.push_back(name ? std::optional<std::string>(name->string()) : std::nullopt);
}

const std::vector<platform::FileDialogRequest>& ProgramDriver::fileDialogRequests() const {
    return fileDialogs_->requests;
}

// ---------------------------------------------------------------- mouse

platform::PixelPoint ProgramDriver::toPixels(double x, double y) const {
    // Focuses the plot unit first, so that the window-to-viewport conversion uses the plot's
    // coordinates.
    platform::focusWindowUnit(platform::kPlotUnit);
    return platform::viewportFromWindow({x, y});
}

void ProgramDriver::sendMouse(std::vector<platform::MouseEvent> events) {
    // Posted to the unit's view as the window system hands the user's
    // mouse to it: all of them queued at once, each taken by whichever
    // event loop runs when it comes (the mouse wait, or a dialog that a
    // press opened).
    for (const platform::MouseEvent& e : events) {
        QWidget* view = unitView(e.unit);
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        switch (e.event) {
            case platform::kMouseLeftDown:
                type = QEvent::MouseButtonPress;
                button = Qt::LeftButton;
                break;
            case platform::kMouseLeftUp:
                type = QEvent::MouseButtonRelease;
                button = Qt::LeftButton;
                break;
            case platform::kMouseRightDown:
                type = QEvent::MouseButtonPress;
                button = Qt::RightButton;
                break;
            case platform::kMouseRightUp:
                type = QEvent::MouseButtonRelease;
                button = Qt::RightButton;
                break;
            case platform::kMouseMove: break;
            default: throw std::invalid_argument("no such mouse event: " + std::to_string(e.event));
        }
        // held is the button state after the event, taken from keystate. The clicks below pass
        // kKeyLeftButton on the press and 0 on the release, as Qt expects.
        Qt::MouseButtons held;
        if (e.keystate & platform::kKeyLeftButton) held |= Qt::LeftButton;
        if (e.keystate & platform::kKeyRightButton) held |= Qt::RightButton;
        Qt::KeyboardModifiers keys;
        if (e.keystate & platform::kKeyShift) keys |= Qt::ShiftModifier;
        if (e.keystate & platform::kKeyControl) keys |= Qt::ControlModifier;
        const QPointF local = viewPoint(view, e.x, e.y);
        QCoreApplication::postEvent(view, new QMouseEvent(type, local, view->mapToGlobal(local), button, held, keys));
    }
    // Only after every event is queued does the program's loop run, so a press that opens a dialog
    // leaves the rest for that dialog's loop.
    runLoop();
}

// Converts a canvas pixel to the view's logical coordinates: the pixel's centre, shifted by the
// canvas offset, divided by device pixels per pixel. For example, x 10 with offset 0 and ratio 2
// gives 5.25.
QPointF ProgramDriver::viewPoint(const QWidget* view, int x, int y) {
    const double r = platform::qt::devicePixelsPerPixel();
    const QPointF offset = platform::qt::canvasOffset(view);
    return {(x + 0.5 + offset.x()) / r, (y + 0.5 + offset.y()) / r};
}

// The unit's view is the widget inside the scroll area that fills its subwindow. A unit without a
// window throws logic_error.
QWidget* ProgramDriver::unitView(int unit) const {
    QMdiSubWindow* sub = frame_->subWindowOf(unit);
    auto* scroll = sub ? qobject_cast<QScrollArea*>(sub->widget()) : nullptr;
    QWidget* view = scroll ? scroll->widget() : nullptr;
    if (!view) throw std::logic_error("unit " + std::to_string(unit) + " has no window");
    return view;
}

// The exhaustion exception is the normal way back here, not an error: the loop has used up every
// posted event.
void ProgramDriver::runLoop() {
    try {
        app::runMouseLoop();
    } catch (const platform::MouseScriptExhausted&) {
        // Every event delivered; the loop waits again.
    }
    processEvents();
}

namespace {
// Every event built here goes to the plot unit, at a pixel from toPixels.
platform::MouseEvent plotEvent(int event, int keystate, platform::PixelPoint p) {
    return {platform::kPlotUnit, event, keystate, p.x, p.y};
}
}  // namespace

// One batch: the press with the left button held, then the release with no button held, at the
// same pixel.
void ProgramDriver::leftClick(double x, double y) {
    const auto p = toPixels(x, y);
    sendMouse(
        {plotEvent(platform::kMouseLeftDown, platform::kKeyLeftButton, p), plotEvent(platform::kMouseLeftUp, 0, p)});
}

void ProgramDriver::rightClick(double x, double y) {
    const auto p = toPixels(x, y);
    sendMouse(
        {plotEvent(platform::kMouseRightDown, platform::kKeyRightButton, p), plotEvent(platform::kMouseRightUp, 0, p)});
}

// After the press come four moves at quarter steps with the left button held, then the release at
// the end point. For example, dragging from (0,0) to (8,4) moves through (2,1), (4,2), (6,3) and
// (8,4).
void ProgramDriver::drag(double x1, double y1, double x2, double y2) {
    constexpr int kSteps = 4;
    // The press is taken before the hand moves on.
    sendMouse({plotEvent(platform::kMouseLeftDown, platform::kKeyLeftButton, toPixels(x1, y1))});
    std::vector<platform::MouseEvent> events;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        events.push_back(plotEvent(platform::kMouseMove, platform::kKeyLeftButton,
                                   toPixels(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)));
    }
    events.push_back(plotEvent(platform::kMouseLeftUp, 0, toPixels(x2, y2)));
    sendMouse(std::move(events));
}

void ProgramDriver::leftPress(double x, double y) {
    sendMouse({plotEvent(platform::kMouseLeftDown, platform::kKeyLeftButton, toPixels(x, y))});
}

void ProgramDriver::leftRelease(double x, double y) {
    sendMouse({plotEvent(platform::kMouseLeftUp, 0, toPixels(x, y))});
}

void ProgramDriver::moveMouse(double x, double y) { sendMouse({plotEvent(platform::kMouseMove, 0, toPixels(x, y))}); }

platform::CursorShape ProgramDriver::cursor() const { return platform::currentMouseCursor(); }

// Unlike sendMouse, this sends the press and release to the view at once and does not run the
// program's mouse loop.
void ProgramDriver::clickWindow(int unit, int x, int y) {
    QWidget* view = unitView(unit);
    const QPointF local = viewPoint(view, x, y);
    const QPointF global = view->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    processEvents();
}

// ---------------------------------------------------------------- drawing and pictures

std::vector<std::string> ProgramDriver::drawingLines() const { return graphics_->recorder.drawingLines(); }

void ProgramDriver::clearDrawing() { graphics_->recorder.clear(); }

std::vector<std::string> ProgramDriver::plotWindowLines() const { return platform::windowLines(platform::kPlotUnit); }

QImage ProgramDriver::plotImage() const { return platform::qt::unitImage(platform::kPlotUnit); }

// Processes events first, so that pending repaints show in the grab.
QImage ProgramDriver::frameImage() const {
    processEvents();
    return frame_->grab().toImage();
}

namespace {
// Writes name.png into the test output folder, replacing any earlier file of that name. A failed
// save throws runtime_error.
fs::path savePng(const QImage& image, std::string_view name) {
    const fs::path path = testOutputFolder() / (std::string(name) + ".png");
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot write " + path.string());
    return path;
}
}  // namespace

fs::path ProgramDriver::savePlotPng(std::string_view name) const { return savePng(plotImage(), name); }

fs::path ProgramDriver::saveFramePng(std::string_view name) const { return savePng(frameImage(), name); }

fs::path ProgramDriver::saveUnitPng(int unit, std::string_view name) const {
    return savePng(platform::qt::unitImage(unit), name);
}

// ---------------------------------------------------------------- data

void ProgramDriver::loadLognormalSet(int k, int intervals, double total, double geometricMean, double geometricSd,
                                     double low, double high) {
    // Fills set k with a lognormal distribution over n classes, evenly spaced in ln size between
    // low and high. The n+1 points hold the class edges. Each class's data is total times the
    // difference of the cumulative at its two edges, and the last point holds only the closing
    // edge. For example, low 1, high 100 and n 2 give edges 1, 10 and 100.
    auto& info = core::DATASET_INFO;
    auto& pts = core::DATASET_POINTS;
    const core::Int n = test_support::placeComponentSet(k, intervals);
    const double step = std::log(high / low) / n;
    const double lnSd = std::log(geometricSd);
    auto cumulative = [&](double d) {
        return 0.5 * std::erfc(-(std::log(d / geometricMean)) / (lnSd * std::sqrt(2.0)));
    };
    for (core::Int j = 0; j <= n; ++j) {
        const core::Int i = info.FIRST(k) + j;
        pts.POINT_SIZE(i) = static_cast<core::Real>(low * std::exp(step * j));
        if (j < n)
            pts.POINT_DATA(i) = static_cast<core::Real>(
                total * (cumulative(low * std::exp(step * (j + 1))) - cumulative(low * std::exp(step * j))));
        pts.POINT_INCLUDE(i) = core::kTrue;
    }
    info.DATA_TYPE_IN(k) = 1;  // classified
    app::SETMENUOPTIONS();
}

}  // namespace test_support
