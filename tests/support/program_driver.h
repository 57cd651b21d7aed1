#pragma once
// Drives the real program in a test, offscreen: start-up (QUIBLEN2 on the
// GUI thread, as the platform runs it) in a fresh program folder, menu
// commands chosen by their texts, message boxes, file dialogs, modal dialogs
// and the text editor answered by script, clicks and drags in the plot
// window, the recorded drawing calls, and PNG pictures of the plot window
// and the frame.
//
//   #include "support/program_driver.h"
//
//   TEST(FileCommands, ReadsComponentSetOne) {
//       test_support::ProgramDriver program;          // a fresh program folder
//       program.start();                              // up to the first mouse wait
//       program.answerFileDialog(program.folder() / "sample.qbl");
//       ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
//       EXPECT_TRUE(program.messages().empty());
//       program.leftClick(5000, 3000);               // window units of the plot
//       program.savePlotPng("read_set_1");           // build/<config>/test_output/read_set_1.png
//   }                                                 // the program ends here
//
// How it runs. The program folder is a new temporary folder (unless a
// start folder is given, also the current folder while the program runs, so
// "Quiblen.PRM" and "HTML_Report_Files/" go there) holding the fitting
// library and a copy of the installed resources (dialog layouts, report
// images, help pages), as the program finds them beside itself. Every call runs on the test's (the GUI) thread and
// returns when the program has finished with it, as after a user's action: a menu command runs to its end, a click runs
// the mouse loop until it waits again. A command that opens a message box, file dialog, dialog or the editor takes the
// next scripted answer, so nothing ever waits for a person.
//
// Link `quiblen_program_driver` into a GUI test executable (quiblen_test
// with GUI, run under QT_QPA_PLATFORM=offscreen). One program per driver.
// Every test begins from a fresh start of the process (fresh_start.h,
// run by the test programs' main) and ending a program brings the process
// back to one, so that programs run one after another in a process know
// nothing of each other; what a test sets up before start() (a write
// fault, a handler, another date) is there when the program starts. The
// program's clock stands still at kTestClock (fresh_start.h) unless the
// test sets it.
#include <QImage>
#include <QPointF>

class QWidget;

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/api/file_dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"

namespace platform::qt {
class FrameWindow;
}

namespace test_support {

class ScopedLocale;

struct ProgramOptions {
    // The screen the program sees (its window sizes follow from it).
    platform::ScreenSize screen{1280, 1024};
    // Whether the program folder holds the fitting library.
    bool fittingLibrary = true;
    // A fitting library of the program's own: a copy of the library, which
    // the process loads afresh, as a program started anew finds it. Else the
    // program folder links to the built library, whose one copy in the
    // process keeps what the programs before this one left in it.
    bool freshFittingLibrary = false;
    // The program folder: empty for a new temporary folder; a given folder
    // is emptied first.
    std::filesystem::path folder;
    // The folder the program is started from, the current folder at its
    // start (where it keeps "Quiblen.PRM" and "HTML_Report_Files/"): empty
    // for the program folder. A given folder must exist and is left as it is.
    std::filesystem::path startFolder;
    // Keep the program folder after the test (its path is printed).
    bool keepFolder = false;
    // Record the drawing calls (drawingLines()); off, the program draws
    // only into its windows, as it does on its own (benchmarks).
    bool recordDrawing = true;
    // The C library's locale while the program runs ("de_DE.UTF-8", set
    // for every category once Qt has taken the environment's, as a user's
    // LANG sets it; put back when the program ends): empty, the process's.
    // start() throws std::runtime_error when it is not installed.
    std::string locale;
};

// A message box the program showed (answered with OK at once).
struct Message {
    std::string caption;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

class ProgramDriver {
public:
    explicit ProgramDriver(ProgramOptions options = {});
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // The program folder (also the current folder while the driver lives,
    // unless a start folder was given).
    const std::filesystem::path& folder() const { return folder_; }

    // Runs the program's main routine until it first waits for the mouse:
    // start-up done, frame, menu bar and plot window shown.
    void start();
    // Ends the program (the destructor does it too): the process back to a
    // fresh start (windows, menus, state, the platform's test answers), the
    // current folder restored; the destructor then removes the program
    // folder.
    void end();
    // Closes the frame window as the user would (for tests of closing; the
    // program runs no further, the next one gets a new frame window).
    void closeFrame();

    // ---- menus (texts exactly as shown, with their "&")
    // Chooses an item; returns false (and runs nothing) when it is grayed.
    // Throws std::invalid_argument when the bar has no such item.
    bool chooseMenu(std::string_view menu, std::string_view item);
    bool menuEnabled(std::string_view menu, std::string_view item) const;
    // "1 &File", "1.1 &New data set... [grayed]", ... (platform::menuBarDump)
    std::vector<std::string> menuDump() const;

    // ---- message boxes, recorded in order
    const std::vector<Message>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }

    // ---- file dialogs: answers in the order the dialogs open (nothing:
    // cancel); a dialog without an answer left is cancelled.
    void answerFileDialog(std::optional<std::filesystem::path> name);
    const std::vector<platform::FileDialogRequest>& fileDialogRequests() const;

    // ---- modal dialogs: scripts in the order the dialogs open, run on the
    // real widgets (see platform/api/dialog.h); a dialog without a script
    // is cancelled.
    //   program.dialogs().runs.push_back({112, {DialogAction::press(1)}});
    platform::DialogScript& dialogs() { return *dialogScript_; }

    // ---- the text editor: each run calls the function with the file it
    // would edit (change it in place, as the user would, and save); without
    // one the file is left as it is. The files are recorded.
    void onEditor(std::function<void(const std::filesystem::path& file)> edit) { editor_ = std::move(edit); }
    const std::vector<std::filesystem::path>& editedFiles() const { return editedFiles_; }

    // ---- the mouse in the plot window, in the window units in force there
    // (10240 x 8000 once a plot is drawn). Each call delivers its events to
    // the mouse loop and returns when the loop waits again.
    void leftClick(double x, double y);
    void rightClick(double x, double y);
    // Left press at the start (taken by the loop before the hand moves on),
    // mouse moves along the way, release at the end.
    void drag(double x1, double y1, double x2, double y2);
    void leftPress(double x, double y);
    void leftRelease(double x, double y);
    // A mouse move (the plot window's mouse-move routine runs).
    void moveMouse(double x, double y);
    // Events of a unit's window (pixels of its canvas, the device's), handed
    // to the view together as the window system hands the user's mouse to
    // it; the program takes them as they come (a release may come while a
    // dialog that its press opened runs).
    void sendMouse(std::vector<platform::MouseEvent> events);
    platform::PixelPoint toPixels(double x, double y) const;
    // The mouse loop run until it waits again, taking the mouse events
    // posted to a view meanwhile (events made by the test itself).
    void runLoop();
    platform::CursorShape cursor() const;
    // A left click at pixel (x, y) of another unit's window (the multi-fit
    // window), sent to its view as the user's button press and release; the
    // routines registered for that window run. Throws std::logic_error when
    // the unit has no window.
    void clickWindow(int unit, int x, int y);

    // ---- what the program drew
    // Drawing calls of every unit since start or the last clear, as text
    // (platform::GraphicsCall::toString).
    std::vector<std::string> drawingLines() const;
    void clearDrawing();
    // The text lines written into the plot window (the banner).
    std::vector<std::string> plotWindowLines() const;

    // ---- pictures, saved as build/<config>/test_output/<name>.png
    QImage plotImage() const;
    QImage frameImage() const;
    std::filesystem::path savePlotPng(std::string_view name) const;
    std::filesystem::path saveUnitPng(int unit, std::string_view name) const;
    std::filesystem::path saveFramePng(std::string_view name) const;

    platform::qt::FrameWindow& frame() const { return *frame_; }

    // ---- data without a data file: a classified number spectrum of one
    // lognormal mode (total, geometric mean in µm, geometric standard
    // deviation) on `intervals` log-spaced intervals from `low` to `high` µm,
    // put into component set k as a reader would (point store, FIRST, LAST,
    // N_INTERVALS, PRESENT); then the menus follow (SETMENUOPTIONS).
    static void loadLognormalSet(int k, int intervals = 40, double total = 1000.0, double geometricMean = 0.5,
                                 double geometricSd = 1.8, double low = 0.01, double high = 20.0);

private:
    class Graphics;
    class Mouse;
    QWidget* unitView(int unit) const;
    // Where the middle of a canvas pixel lies in its view (Qt's pixels).
    static QPointF viewPoint(const QWidget* view, int x, int y);
    int findItem(std::string_view menu, std::string_view item, int& menuNo) const;

    ProgramOptions options_;
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    std::optional<std::string> previousVisual_;
    platform::qt::FrameWindow* frame_ = nullptr;
    bool started_ = false;
    std::vector<Message> messages_;
    std::shared_ptr<platform::ScriptedFileDialogs> fileDialogs_;
    std::shared_ptr<platform::DialogScript> dialogScript_;
    std::function<void(const std::filesystem::path&)> editor_;
    std::vector<std::filesystem::path> editedFiles_;
    std::shared_ptr<Graphics> graphics_;
    std::shared_ptr<Mouse> mouse_;
    std::unique_ptr<ScopedLocale> locale_;
};

// The folder for a test's pictures: build/<config>/test_output/.
std::filesystem::path testOutputFolder();

// Fills a folder as the installation is laid out: the resources the
// program finds beside itself and, when asked, the fitting library (a copy
// of its own when fresh, ProgramOptions::freshFittingLibrary).
void installProgram(const std::filesystem::path& folder, bool fittingLibrary, bool fresh = false);

}  // namespace test_support
