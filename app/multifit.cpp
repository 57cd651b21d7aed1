#include "app/multifit.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/distplot.h"
#include "app/file_commands.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "app/multiplot.h"
#include "app/plot_window.h"
#include "app/refresh.h"
#include "app/report_commands.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/messages.h"
#include "core/outcome.h"
#include "core/text_file.h"
#include "files/data_file.h"
#include "files/freeform_import.h"
#include "platform/api/graphics.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "reports/fit_report.h"
#include "reports/report_frames.h"
#include "textio/ascii.h"
#include "textio/latin1.h"
#include "textio/logical.h"

namespace app {
namespace {

using core::Int;
using platform::kMultiFitUnit;
using platform::kPlotUnit;
using textio::isTrue;

constexpr std::string_view kWindowTitle = "MultiFit files";
constexpr int kWindowWidth = 1000;          // pixels, at least
constexpr int kWindowFont = (6 << 16) | 9;  // its character cell: 6 wide, 9 high
// Its place in the frame, in character cells: wide enough to show the three
// buttons beside the window's frame and scroll bar, as high as its list;
// the plot window lies beside it.
constexpr int kWindowColumns = 39;
constexpr int kPlotColumn = 40;
constexpr int kMaxFrameWidth = 1600;
constexpr int kMaxCanvas = 10000;
constexpr int kEntryStripWidth = 16;  // the left margin with the entry numbers
constexpr int kEntryStripBottom = 6630;
constexpr std::string_view kReportPage = "Fit_Report.htm";
constexpr Int kMultiFitReportUnit = 13;
constexpr Int kFirstFileDialog = 3;

// The button cells of row 1.
constexpr GridCell kFitAllButton{1, 1};
constexpr GridCell kMultiPlotButton{2, 1};
constexpr GridCell kRefreshButton{3, 1};

constexpr std::string_view kMultiPlotEndedText = "MultiPlot switched off: the plot shows the file read.";
constexpr std::string_view kMultiPlotEndedForDataText = "MultiPlot switched off: the plot shows the data entered.";

// The list's font: Arial 7 pixels wide, 13 high, or less where a face
// draws that height in a taller character cell, so that the ink of a name
// (an underscore, a descender) stays in its row, where the highlight
// covers it and the row below never paints over it.
void selectListFont() {
    for (int h = kGridRowHeight; h > kGridRowHeight / 2; --h) {
        if (platform::setFont("t'Arial'h" + std::to_string(h) + "w7") < 1) continue;
        platform::FontInfo info;
        if (platform::getFontInfo(info) == 0 && info.pixheight <= kGridRowHeight) return;
    }
}

// The window's graphics (the active graphics unit follows the focus) with
// its font.
bool drawInWindow() {
    if (!platform::isWindowUnitOpen(kMultiFitUnit)) return false;
    platform::focusWindowUnit(kMultiFitUnit);
    platform::setFillMask(platform::kSolidFill);
    selectListFont();
    return true;
}

void fillWhite(int x1, int y1, int x2, int y2) {
    platform::setColor(15);
    platform::rectangleViewport(platform::Shape::FillInterior, x1, y1, x2, y2);
    platform::setColor(0);
}

void writeAt(int x, int y, std::string_view text) {
    platform::setColor(0);
    platform::moveToViewport(x, y);
    platform::outText(text);
}

Int box(int edge, GridCell c) { return app::detail::moduleState().MULTIFIT_GRID->GRID_BOX(edge, c.column, c.row); }

// The cell the window's keys stand on, and the file they last stood on.
std::optional<GridCell>& keyCell() { return detail::moduleState().keyCell; }
std::optional<GridCell>& keyFile() { return detail::moduleState().keyFile; }

// The mark of the cell the keys stand on: a dotted frame.
void drawKeyMark(int x1, int y1, int x2, int y2, int colour) {
    constexpr std::uint16_t kDotted = 0xAAAA;
    const std::uint16_t style = platform::getLineStyle();
    platform::setLineStyle(kDotted);
    platform::setColor(colour);
    platform::rectangleViewport(platform::Shape::Border, x1, y1, x2, y2);
    platform::setLineStyle(style);
    platform::setColor(0);
}

// A button: its cell filled grey with a border, its label in the middle.
void drawButton(GridCell button, std::string_view label) {
    const int x1 = box(1, button), y1 = box(2, button), x2 = box(3, button), y2 = box(4, button);
    platform::setColor(7);
    platform::rectangleViewport(platform::Shape::FillInterior, x1, y1, x2, y2);
    platform::setColor(8);
    platform::rectangleViewport(platform::Shape::Border, x1, y1, x2, y2);
    writeAt(x1 + std::max(1, (x2 - x1 - platform::textExtent(label)) / 2), y1, label);
    if (keyCell() == button) drawKeyMark(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 0);
}

// The window's canvas holds every listed cell (the geometry of the grid
// may reach far beyond the part of the window that shows at once; the
// window scrolls).
void sizeCanvas(int leastHeight) {
    platform::WindowConfig c = platform::getWindowConfig(kMultiFitUnit);
    c.numxpixels = std::clamp(std::max(kWindowWidth, gridRight() + 3 * kGridCharWidth), 1, kMaxCanvas);
    c.numypixels = std::clamp(std::max(leastHeight, gridBottom() + kGridRowHeight), 1, kMaxCanvas);
    c.title.clear();
    platform::setWindowConfig(kMultiFitUnit, c);
}

void drawGrid() {
    const platform::WindowConfig c = platform::getWindowConfig(kMultiFitUnit);
    fillWhite(0, 0, c.numxpixels, c.numypixels);
    drawButton(kFitAllButton, "Fit All");
    drawButton(kMultiPlotButton, core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0 ? "MultiPlot On" : "MultiPlot Off");
    drawButton(kRefreshButton, "Refresh");
    const auto& g = *app::detail::moduleState().MULTIFIT_GRID;
    for (Int col = 1; col <= app::kGridColumns; ++col)
        for (Int row = 2; row <= app::kGridRows; ++row)
            if (isTrue(g.GRID_LISTED(col, row)))
                writeAt(box(1, {col, row}), box(2, {col, row}),
                        "  " + textio::nameText(g.GRID_NAME(col, row).trimmed()));
}

// The cells the window shows highlighted: those of the files the plot
// shows.
std::vector<GridCell>& highlightedCells() { return detail::moduleState().highlightedCells; }
// The status text a "doall" run (or the end of a MultiPlot view) put in
// the status bar last, the file the plot showed then and whether MultiPlot
// was on.
std::string& batchStatus() { return detail::moduleState().batchStatus; }
std::string& batchStatusFile() { return detail::moduleState().batchStatusFile; }
bool& batchStatusMultiPlot() { return detail::moduleState().batchStatusMultiPlot; }

// Whether the plot shows the multi-plot list.
bool listPlotted() {
    const auto& mp = core::MULTIPLOT_LIST;
    return mp.MULTIPLOT_MODE != 0 && mp.MULTIPLOT_COUNT > 0;
}

// The data file the plot shows: the file of the set shown (of set 1 for
// the composite); empty for data of no file.
std::string shownFile() {
    const auto& info = core::DATASET_INFO;
    const Int k = info.CURRENT_SET >= 1 && info.CURRENT_SET <= core::kComponentSets ? info.CURRENT_SET : 1;
    if (info.PRESENT(k) <= 0) return {};
    return std::string(core::DATASET_TEXT.DATA_FILE_NAME(k).trimmed());
}

// A status text that holds while the plot shows what it shows now: the
// file of the set shown, alone, with MultiPlot as it is.
void sayOfFileShown(std::string text) {
    platform::setStatusText(platform::kStatusMouseWait, text);
    batchStatus() = std::move(text);
    batchStatusFile() = shownFile();
    batchStatusMultiPlot() = core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0;
}

bool statusStillHolds() {
    return !listPlotted() && shownFile() == batchStatusFile() &&
           (core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0) == batchStatusMultiPlot();
}

// That status text gone: from the status bar, unless something else
// replaced it there.
void forgetBatchStatus() {
    if (!batchStatus().empty() && platform::statusText(platform::kStatusMouseWait) == batchStatus())
        platform::setStatusText(platform::kStatusMouseWait, "");
    batchStatus().clear();
    batchStatusFile().clear();
}

// A listed file's name, highlighted (white on dark blue) or plain.
void drawFileCell(GridCell c, bool highlighted) {
    const std::string name =
        textio::nameText(app::detail::moduleState().MULTIFIT_GRID->GRID_NAME(c.column, c.row).trimmed());
    const int lead = platform::textExtent("  ");
    const int x1 = box(1, c) + lead - 2, x2 = box(1, c) + lead + platform::textExtent(name) + 2;
    platform::setColor(highlighted ? 1 : 15);
    platform::rectangleViewport(platform::Shape::FillInterior, x1, box(2, c), x2, box(4, c) - 1);
    platform::setColor(highlighted ? 15 : 0);
    platform::moveToViewport(box(1, c), box(2, c));
    platform::outText("  " + name);
    platform::setColor(0);
    if (keyCell() == c) drawKeyMark(x1, box(2, c), x2, box(4, c) - 1, highlighted ? 15 : 0);
}

// The one file a "doall" run has in hand highlighted, and brought into
// view; the focus, and with it the active graphics, stay where they were.
void highlightFileInHand(GridCell c) {
    const int focus = platform::focusedWindowUnit();
    if (!drawInWindow()) return;
    auto& highlighted = highlightedCells();
    for (const GridCell& h : highlighted)
        if (!(h == c)) drawFileCell(h, false);
    drawFileCell(c, true);
    highlighted = {c};
    platform::showWindowPart(kMultiFitUnit, box(1, c), box(2, c), box(3, c), box(4, c));
    platform::focusWindowUnit(focus);
}

// The listed cell of a file (its name as it stands in the folder).
std::optional<GridCell> cellOfFile(std::string_view file) {
    const auto& g = *app::detail::moduleState().MULTIFIT_GRID;
    if (file.empty()) return std::nullopt;
    for (Int col = 1; col <= app::kGridColumns; ++col)
        for (Int row = 2; row <= app::kGridRows; ++row)
            if (isTrue(g.GRID_LISTED(col, row)) && g.GRID_FILE(col, row).trimmed() == file) return GridCell{col, row};
    return std::nullopt;
}

// The listed cell of a file given by its path: a file of the folder the
// grid lists, under its name there.
std::optional<GridCell> cellOfPath(std::string_view path) {
    namespace fs = std::filesystem;
    if (path.empty()) return std::nullopt;
    const fs::path file(path);
    const std::optional<GridCell> cell = cellOfFile(file.filename().string());
    if (!cell) return std::nullopt;
    const fs::path folder(std::string(app::detail::moduleState().MULTIFIT_GRID->MULTIFIT_FOLDER.trimmed()));
    std::error_code ec;
    const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::current_path(ec);
    if (parent.lexically_normal() == folder.lexically_normal()) return cell;
    if (fs::equivalent(parent, folder, ec) && !ec) return cell;
    return std::nullopt;
}

// Whether the file's extension (after its last ".") is ext, in any case.
bool hasExtension(std::string_view file, std::string_view ext) {
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view e = file.substr(dot + 1);
    return textio::equalIgnoringAsciiCase(e, ext);
}

// The files of the current folder with the extension, sorted by name, into
// the grid until it is full; the files beyond it are counted.
void listFiles(std::string_view ext) {
    auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    placeGridButtons();
    grid.GRID_LEFT_OUT = 0;
    for (const std::string& f : platform::findFiles("*"))
        if (hasExtension(f, ext) && (grid.GRID_LEFT_OUT > 0 || !addGridFile(f))) ++grid.GRID_LEFT_OUT;
}

// "n file" or "n files".
std::string fileCount(Int n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

// Says how many files of the folder the full grid leaves out.
void tellFilesLeftOut(std::string_view ext) {
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    if (grid.GRID_LEFT_OUT <= 0) return;
    const Int listed = listedCount();
    core::POPUP_MESSAGE("Files not listed", "The folder " + textio::nameText(grid.MULTIFIT_FOLDER.trimmed()) +
                                                " holds " + fileCount(listed + grid.GRID_LEFT_OUT) +
                                                " with the extension " + std::string(ext) +
                                                "; the MultiFit window lists the first " + std::to_string(listed) +
                                                " by name and leaves out " + std::to_string(grid.GRID_LEFT_OUT) + ".");
}

// What a file read for the window replaces: the sets held, the set shown,
// the labels (the multi-plot list's entries own labels 1 to 15) and the
// file's name.
struct HeldSets {
    core::PresentFlags present{};
    Int currentSet = 1;
    decltype(core::MULTIPLOT_LIST.SET_LABEL) labels{};
    core::PathText file, fileTitle;
};

// Before a file is read (into set 1): every set absent.
HeldSets forgetSets() {
    HeldSets held;
    held.present = core::clearSets();
    held.currentSet = core::DATASET_INFO.CURRENT_SET;
    held.labels = core::MULTIPLOT_LIST.SET_LABEL;
    held.file = app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE;
    held.fileTitle = app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE_TITLE;
    return held;
}

// The held sets back, as they were before the read.
void giveBack(const HeldSets& held) {
    core::restorePresent(held.present);
    core::DATASET_INFO.CURRENT_SET = held.currentSet;
    core::MULTIPLOT_LIST.SET_LABEL = held.labels;
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = held.file;
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE_TITLE = held.fileTitle;
}

// After a read: the sets the file provided are the data sets, set 1 shown
// and plotted on its own range (not on one left from another refresh). A
// file that was not read, or provided no set, gives the held sets back; false then.
bool takeFileSets(const HeldSets& held, bool read) {
    auto& info = core::DATASET_INFO;
    Int sets = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (info.PRESENT(s) > 0) ++sets;
    if (!read || sets == 0) {
        giveBack(held);
        return false;
    }
    info.N_SETS = sets;
    info.CURRENT_SET = 1;
    takeCommonRangeOf(1);
    return true;
}

// A pass for the current set, while there is data to plot, on the range
// the file's reading took, with its tables for the fit report written where
// asked and headed as asked, the set drawn unless `draw` is false.
void plotCurrent(FitReportTarget report, reports::TableHeading heading, bool draw = true) {
    if (core::DATASET_INFO.PRESENT(1) <= 0) return;
    DISTPLOT({.set = core::DATASET_INFO.CURRENT_SET,
              .draw = draw,
              .multiPlot = core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0,
              .range = CommonRange::ofState(),
              .kind = passKindOf(isTrue(core::PLOT_RANGE.SHOW_ALL_SETS)),
              .click = withWaitingClick({}),
              .report = report,
              .refitOthers = report == FitReportTarget::Page || report == FitReportTarget::BatchReport,
              .heading = heading});
}

// A "doall" run's busy cursor and progress in the status bar; at its end
// the status bar says how many files it fitted, unless something else (a
// report that could not be written) replaced the progress meanwhile.
class BatchProgress {
public:
    explicit BatchProgress(Int total) : total_(total), shown_(platform::statusText(platform::kStatusMouseWait)) {
        DOWAIT(core::kTrue);
    }
    ~BatchProgress() { DOWAIT(core::kFalse); }
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;
    void show(Int n, std::string_view file) { say(multiFitProgressText(n, total_, file)); }
    void finish(Int fitted) {
        if (platform::statusText(platform::kStatusMouseWait) == shown_) say(multiFitFinishedText(fitted, total_));
    }

private:
    void say(std::string text) {
        shown_ = text;
        sayOfFileShown(std::move(text));
    }
    Int total_;
    std::string shown_;
};

// The paints of a "doall" run, and the drawings they show: the windows are
// painted after the first file, then no more often than a film's frames
// (the module state's interval), and after the last file, so that a run of
// light files spends its time on the files, not on pictures nobody has
// time to see. A file's plot is drawn only where a paint follows it; a
// file whose plot is not drawn is read, fitted and reported as any other
// (each drawing draws the plot whole, and the run ends with a replot).
// Between two paints the list is drawn into as always.
class BatchPaints {
public:
    // Before a file: whether its plot is drawn.
    bool startFile(bool last) {
        const auto interval = std::chrono::milliseconds(detail::moduleState().batchPaintIntervalMs);
        due_ = last || !painted_ || Clock::now() - paintedAt_ >= interval;
        // Without its window the plot is drawn, to say that it cannot be.
        return due_ || !platform::isWindowUnitOpen(kPlotUnit);
    }
    // After it: the paint, where one is due.
    void endFile() {
        if (!due_) return;
        platform::paintWindows();
        painted_ = true;
        paintedAt_ = Clock::now();
    }

private:
    using Clock = std::chrono::steady_clock;
    bool due_ = true;
    bool painted_ = false;
    Clock::time_point paintedAt_;
};

// A listed file that a "doall" run did not fit, and why (said in the end
// message too where `sayWhy`).
struct NotFitted {
    std::string file;
    std::string reason;
    bool sayWhy = false;
};

struct BatchResult {
    Int listed = 0;
    Int fitted = 0;
    std::vector<NotFitted> notFitted;
    // Files fitted whose readers had something to say (rows passed over,
    // data cut at the store's limit), and what.
    std::vector<NotFitted> fittedWithNotes;
    // The caption all those notes share; empty when they differ.
    std::optional<std::string> notesCaption;
};

// Why a file gave no set to fit: what its reader said.
std::string reasonNotFitted(const core::Outcome& read) {
    std::string reason;
    for (const core::Message& m : read.messages()) reason += (reason.empty() ? "" : " ") + m.text;
    if (!reason.empty()) return reason;
    return read.ok() ? "It holds no data set." : "Nothing could be read from it.";
}

// The component sets of the file plotted that were not fitted for too few
// intervals, with the reason ("Too few intervals to fit (2)", each led by
// its set when the file holds several); empty when there is none.
std::string setsTooShortToFit() {
    const auto& I = core::DATASET_INFO;
    Int present = 0;
    for (Int k = 1; k <= core::kComponentSets; ++k)
        if (I.PRESENT(k) > 0) ++present;
    std::string why;
    for (Int k = 1; k <= core::kComponentSets; ++k) {
        if (I.PRESENT(k) <= 0 || core::whyNotFitted(k) != core::NoFit::TooFewIntervals) continue;
        if (!why.empty()) why += " ";
        if (present > 1) why += "Set " + std::to_string(k) + ": ";
        why += core::tooFewIntervalsText(k) + ".";
    }
    return why;
}

// What a fitted file's reader said, each message's first line (the file
// is named already), in one text.
std::string readerNotes(const core::Outcome& read) {
    std::string notes;
    for (const core::Message& m : read.messages()) {
        const std::string_view first = std::string_view(m.text).substr(0, m.text.find('\n'));
        notes += (notes.empty() ? "" : " ") + m.caption + ": " + std::string(first);
    }
    return notes;
}

// The end of a run, in one message: the files that were not fitted (20 at
// most, and the count of the rest), the files of the folder that the
// window could not list, and the files fitted whose readers had something
// to say (rows passed over and the like), each with what; nothing when
// every file of the folder was fitted without a word.
void tellEndOfRun(const BatchResult& run) {
    constexpr std::size_t kNamed = 20;
    const Int leftOut = app::detail::moduleState().MULTIFIT_GRID->GRID_LEFT_OUT;
    if (run.notFitted.empty() && leftOut <= 0 && run.fittedWithNotes.empty()) return;
    std::string text;
    auto named = [&](const std::vector<NotFitted>& files, bool withNotes) {
        for (std::size_t i = 0; i < std::min(files.size(), kNamed); ++i)
            text +=
                "\n" + textio::nameText(files[i].file) + (withNotes || files[i].sayWhy ? " - " + files[i].reason : "");
        if (files.size() > kNamed) text += "\nand " + std::to_string(files.size() - kNamed) + " more.";
    };
    if (!run.notFitted.empty()) {
        const std::size_t n = run.notFitted.size();
        text = std::to_string(n) + " of the " + fileCount(run.listed) + " listed " + (n == 1 ? "was" : "were") +
               " not fitted (the fit report's file list says why):";
        named(run.notFitted, false);
    }
    if (leftOut > 0)
        text += std::string(text.empty() ? "" : "\n") + "The " + fileCount(leftOut) + " of the folder beyond the " +
                std::to_string(run.listed) + " that the window lists " + (leftOut == 1 ? "was" : "were") +
                " not fitted.";
    if (!run.fittedWithNotes.empty()) {
        const std::size_t n = run.fittedWithNotes.size();
        text += std::string(text.empty() ? "" : "\n") + std::to_string(n) + " of the " + fileCount(run.fitted) +
                " fitted " + (n == 1 ? "was" : "were") + " read with notes (the fit report's file list gives them):";
        named(run.fittedWithNotes, true);
    }
    // Files not fitted weigh most; notes alone go under their caption when
    // they share one.
    const bool notes = run.notFitted.empty() && leftOut <= 0;
    const std::string caption = !notes                       ? "Files not fitted"
                                : !run.notesCaption->empty() ? *run.notesCaption
                                                             : "Notes on the files fitted";
    core::POPUP_MESSAGE(caption, text);
}

// The listed cells, column by column and row by row.
std::vector<GridCell> listedCells() {
    std::vector<GridCell> cells;
    for (Int c = 1; c <= app::kGridColumns; ++c)
        for (Int r = 2; r <= app::kGridRows; ++r)
            if (isTrue(app::detail::moduleState().MULTIFIT_GRID->GRID_LISTED(c, r))) cells.push_back({c, r});
    return cells;
}

// What a listed file's reader said, told: all of it at a read the user
// asked for, which it is then said to have said of the file; at a read of
// the list again only what it had not said of the file since.
enum class Telling { All, New };
void tellOfFile(const std::string& file, const core::Outcome& read, Telling telling) {
    std::vector<core::Message>& said = detail::moduleState().notesSaid[file];
    if (telling == Telling::All) said.clear();
    for (const core::Message& m : read.messages()) {
        if (telling == Telling::New && std::find(said.begin(), said.end(), m) != said.end()) continue;
        core::tell(m);
        said.push_back(m);
    }
}

// A listed file read into the data sets in place of those held (see
// MULTIFIT). The sets held come back when the file gives none; the
// reader's outcome says why.
struct FileRead {
    core::Outcome outcome;
    bool taken = false;
    bool foreignLink = false;  // passed over: a symbolic link of another user
    std::string path;
};

FileRead readListedFile(GridCell cell) {
    auto& app = core::APP_STATE;
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    const bool dataFile = textio::equalPadded(grid.MULTIFIT_EXTENSION.view(), "QBL") ||
                          textio::equalPadded(grid.MULTIFIT_EXTENSION.view(), "qbl");
    const std::string file(grid.GRID_FILE(cell.column, cell.row).trimmed());
    const std::string path = (std::filesystem::path(std::string(grid.MULTIFIT_FOLDER.trimmed())) / file).string();
    // The listed names are the program's: a symbolic link of another user
    // among them (it could lead to any file the user may read) is passed
    // over, and the readers follow no such link (a link swapped in after
    // this look included).
    if (core::leadsThroughForeignLink(path)) {
        core::TextFileContents refused;
        refused.failure = core::TextFileContents::Failure::ForeignLink;
        return {core::Outcome::failed(core::notReadMessage(path, refused)), false, true, path};
    }
    const core::ReadingListedFiles listed;
    const HeldSets held = forgetSets();
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = file;
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE_TITLE =
        std::string(grid.GRID_NAME(cell.column, cell.row).trimmed()) + ".htm";
    // While MultiPlot is on, labels 1 to 15 are the list's: the data file's
    // own label does not replace the entry's.
    constexpr Int k = 1;
    const files::SlotLabel label =
        core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0 ? files::SlotLabel::Kept : files::SlotLabel::Taken;
    FileRead read{dataFile ? files::READER(path, k, label) : files::READFREEFORM(path, k, core::kFalse), false, false,
                  path};
    read.taken = takeFileSets(held, read.outcome.ok());
    if (read.taken) app.MULTIFIT_RUNNING = core::kTrue;
    return read;
}

// "doall": every listed file read, fitted and drawn in turn, its tables
// appended to the multi-fit report and a link to them to its file list; a
// file not fitted is named there with its reader's reason instead. Input
// given meanwhile is discarded (at the run's paints, the last one after the
// last file); a close of the frame stops the run after the file in hand.
BatchResult fitListedFiles(const std::vector<GridCell>& cells) {
    const platform::InputBlock noInput;
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    reports::FIT_REPORT(kReportPage, app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed(),
                        kMultiFitReportUnit, 1, 1, 0);
    (void)reports::MAKEMULTIFITFILEFRAME(" ", 1);
    BatchResult run;
    run.listed = static_cast<Int>(cells.size());
    BatchProgress progress(run.listed);
    BatchPaints paints;
    Int n = 0;
    for (const GridCell& cell : cells) {
        if (platform::frameCloseRequested()) break;  // after the file in hand
        const std::string file(grid.GRID_FILE(cell.column, cell.row).trimmed());
        highlightFileInHand(cell);
        progress.show(++n, file);
        const bool draw = paints.startFile(n == run.listed);
        const FileRead read = readListedFile(cell);
        // A file read and plotted is not fitted when a set of it has too few
        // intervals to fit.
        std::string tooShort;
        const Int firstTable = reports::fitTableCount(kMultiFitReportUnit) + 1;
        if (read.taken) {
            platform::focusWindowUnit(kPlotUnit);
            plotCurrent(FitReportTarget::BatchReport, reports::TableHeading::ByFile, draw);
            tooShort = setsTooShortToFit();
        }
        if (read.taken && tooShort.empty()) {
            // What its reader says is said once the run ends, and beside
            // its link in the file list.
            ++run.fitted;
            // The file's link leads to its first table.
            reports::linkFileToTable(file, firstTable);
            if (!read.outcome.messages().empty()) {
                run.fittedWithNotes.push_back({file, readerNotes(read.outcome)});
                reports::appendFileNotes(file, run.fittedWithNotes.back().reason);
                for (const core::Message& m : read.outcome.messages()) {
                    if (!run.notesCaption)
                        run.notesCaption = m.caption;
                    else if (*run.notesCaption != m.caption)
                        run.notesCaption = "";
                }
            }
        } else {
            // Said once the run ends, not file by file; a link passed over
            // with its reason there too.
            run.notFitted.push_back({file, read.taken ? tooShort : reasonNotFitted(read.outcome), read.foreignLink});
            reports::appendNotFittedFile(file, run.notFitted.back().reason);
        }
        paints.endFile();
    }
    showFitReportWritten(reports::FIT_REPORT(kReportPage,
                                             app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed(),
                                             kMultiFitReportUnit, -1, 1, 0));
    core::tell(reports::MAKEMULTIFITFILEFRAME(" ", -1));
    progress.finish(run.fitted);
    return run;
}

void fitAll() {
    // Nothing the user does during the run is carried out after it; the
    // run ends, then the program takes input again (and closes, when the
    // frame was closed meanwhile).
    const platform::InputBlock noInput;
    auto& mp = core::MULTIPLOT_LIST;
    mp.MULTIPLOT_COUNT = 0;
    mp.MULTIPLOT_MODE = 0;
    if (drawInWindow()) {
        drawButton(kMultiPlotButton, "MultiPlot Off");
        drawButton(kFitAllButton, "Fit All");
        clearEntryNumbers();  // the list is empty now
    }
    const BatchResult run = fitListedFiles(listedCells());
    if (platform::frameCloseRequested()) return;
    // The last file shown as every route shows a file; the replot leaves
    // the batch's report, when it holds a table, the fit report until
    // something else is plotted.
    PLOTREFRESH({.report = reports::fitTableCount(kMultiFitReportUnit) == 0});
    markShownFiles();
    tellEndOfRun(run);
}

void toggleMultiPlot() {
    auto& mp = core::MULTIPLOT_LIST;
    const bool listWasPlotted = listPlotted();
    mp.MULTIPLOT_COUNT = 0;
    if (mp.MULTIPLOT_MODE == 0) {
        mp.MULTIPLOT_MODE = 1;
        core::PLOT_SETTINGS.SHOW_FLAGS(5) = core::kFalse;  // no text box over several plots
    } else {
        mp.MULTIPLOT_MODE = 0;
    }
    drawMultiPlotButton(mp.MULTIPLOT_MODE != 0);
    clearEntryNumbers();
    SETMENUOPTIONS();  // "&Save Multiplot file..." follows the mode
    // Switched off, the list's plot gives way to the file last read, shown
    // and highlighted alone.
    if (listWasPlotted) PLOTREFRESH();
    markShownFiles();
}

void fileClicked(GridCell cell) {
    auto& mp = core::MULTIPLOT_LIST;
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    const std::string name(grid.GRID_NAME(cell.column, cell.row).trimmed());
    const bool multiPlot = mp.MULTIPLOT_MODE > 0;
    mp.MULTIPLOT_COUNT = std::clamp<Int>(mp.MULTIPLOT_COUNT, 0, core::kMultiPlotMax);
    // A file the list holds already keeps its one entry: the plot shows it.
    for (Int i = 1; multiPlot && i <= mp.MULTIPLOT_COUNT; ++i)
        if (mp.MULTIPLOT_ENTRY(i) == entryCode(cell) && mp.MULTIPLOT_FILE(i).trimmed() == name) return;
    if (multiPlot && mp.MULTIPLOT_COUNT >= core::kMultiPlotMax) {
        core::POPUP_MESSAGE("MultiPlot list full",
                            "A MultiPlot list holds at most 15 plots: " + textio::nameText(name) + " was not added.");
        return;
    }
    // A file that cannot be read (its reader said why) changes nothing: it
    // joins no list and the plot keeps what it shows.
    if (!MULTIFIT(cell.column, cell.row, "doone")) return;
    // The file's place in the plot: a new entry of the list drawn over the
    // files before it, with its report; or the plot's only file, shown as
    // any reading of it shows it.
    if (multiPlot) {
        const Int k = ++mp.MULTIPLOT_COUNT;
        mp.MULTIPLOT_ENTRY(k) = entryCode(cell);
        mp.MULTIPLOT_FILE(k) = name;
        mp.SET_LABEL(k) = textio::nameInLatin1(name);
        drawEntryNumber(k, cell.row);
        plotMultiPlotEntry(k);
    } else {
        mp.MULTIPLOT_COUNT = 1;
        mp.MULTIPLOT_FILE(1) = name;
        PLOTREFRESH();
    }
    markShownFiles();
}

// The window's close box: the multi-fit work ends, and a plot of the
// multi-plot list gives way to the data set held; a plot that the window
// had narrowed is drawn again at its own width, the fit report's page (a
// "Fit All" run's, it may be) left as it is.
void closeMultiFitWindow() {
    const bool multiPlot = core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0;
    const int width = platform::getWindowConfig(kPlotUnit).numxpixels;
    endMultiFitWork();
    SETMENUOPTIONS();
    if (core::DATASET_INFO.PRESENT(1) <= 0) return;
    if (multiPlot)
        PLOTREFRESH();
    else if (platform::getWindowConfig(kPlotUnit).numxpixels != width)
        PLOTREFRESH({.refit = false, .report = false});
}

// What a press on a cell does, by click or key.
void pressCell(GridCell cell) {
    if (cell == kFitAllButton) {
        fitAll();
    } else if (cell == kMultiPlotButton) {
        toggleMultiPlot();
    } else if (cell == kRefreshButton) {
        if (core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0) {
            core::DATASET_INFO.CURRENT_SET = 1;
            replotMultiPlotList();
            markShownFiles();
        }
    } else if (cell.row >= 2) {
        fileClicked(cell);
    }
}

// ---------------------------------------------------------------- keys
// The keys stand on one cell, a button or a listed file, marked by a dotted
// frame: the arrows move it through the files (up and down a column, left
// and right to the same row of the next column) and along the buttons,
// Home and End to the first and last file, Tab and Shift+Tab from the files
// through the three buttons and back; Enter and Space press it.

bool isButton(GridCell c) {
    return c.row == 1 && c.column >= kFitAllButton.column && c.column <= kRefreshButton.column;
}

bool isListed(GridCell c) {
    return c.column >= 1 && c.column <= app::kGridColumns && c.row >= 2 && c.row <= app::kGridRows &&
           isTrue(app::detail::moduleState().MULTIFIT_GRID->GRID_LISTED(c.column, c.row));
}

std::string_view buttonLabel(GridCell button) {
    if (button == kFitAllButton) return "Fit All";
    if (button == kRefreshButton) return "Refresh";
    return core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0 ? "MultiPlot On" : "MultiPlot Off";
}

// A cell drawn again as it stands: a button, or a file highlighted or not.
void redrawCell(GridCell c) {
    if (isButton(c)) {
        drawButton(c, buttonLabel(c));
    } else if (isListed(c)) {
        const auto& highlighted = highlightedCells();
        drawFileCell(c, std::find(highlighted.begin(), highlighted.end(), c) != highlighted.end());
    }
}

// The keys stand on the cell from now on: its mark drawn (the mark of the
// cell before gone) and the cell brought into view; the focus, and with it
// the active graphics, stay where they were.
void standOn(GridCell c) {
    const std::optional<GridCell> before = std::exchange(keyCell(), c);
    if (!isButton(c)) keyFile() = c;
    const int focus = platform::focusedWindowUnit();
    if (!drawInWindow()) return;
    if (before && !(*before == c)) redrawCell(*before);
    redrawCell(c);
    platform::showWindowPart(kMultiFitUnit, box(1, c), box(2, c), box(3, c), box(4, c));
    platform::focusWindowUnit(focus);
}

// The listed file of a column in the row, or the column's last one above
// it; nothing for a column without files.
std::optional<GridCell> fileInColumn(Int column, Int row) {
    if (column < 1 || column > app::kGridColumns) return std::nullopt;
    for (Int r = std::min<Int>(row, app::kGridRows); r >= 2; --r)
        if (isListed({column, r})) return GridCell{column, r};
    return std::nullopt;
}

// Where a key moves the keys from cell c.
GridCell cellAfterKey(GridCell c, platform::UnitKey key) {
    using platform::UnitKey;
    const std::vector<GridCell> files = listedCells();
    const std::optional<GridCell> first = files.empty() ? std::nullopt : std::optional<GridCell>(files.front());
    const std::optional<GridCell> last = files.empty() ? std::nullopt : std::optional<GridCell>(files.back());
    const std::optional<GridCell> file = keyFile() && isListed(*keyFile()) ? keyFile() : first;
    const bool button = isButton(c);
    switch (key) {
        case UnitKey::Up:
            if (!button && isListed({c.column, c.row - 1})) return {c.column, c.row - 1};
            return c;
        case UnitKey::Down:
            if (button) return file.value_or(c);
            if (isListed({c.column, c.row + 1})) return {c.column, c.row + 1};
            return c;
        case UnitKey::Left:
            if (button) return isButton({c.column - 1, 1}) ? GridCell{c.column - 1, 1} : c;
            return fileInColumn(c.column - 1, c.row).value_or(c);
        case UnitKey::Right:
            if (button) return isButton({c.column + 1, 1}) ? GridCell{c.column + 1, 1} : c;
            return fileInColumn(c.column + 1, c.row).value_or(c);
        case UnitKey::Home: return first.value_or(c);
        case UnitKey::End: return last.value_or(c);
        case UnitKey::Tab:
            if (!button) return kFitAllButton;
            if (c == kRefreshButton) return file.value_or(kFitAllButton);
            return {c.column + 1, 1};
        case UnitKey::Backtab:
            if (!button) return kRefreshButton;
            if (c == kFitAllButton) return file.value_or(kRefreshButton);
            return {c.column - 1, 1};
        case UnitKey::Enter:
        case UnitKey::Space: return c;
    }
    return c;
}

// The window's key routine: it takes every key it is offered.
bool multiFitKey(platform::UnitKey key) {
    const GridCell at =
        keyCell() && (isButton(*keyCell()) || isListed(*keyCell())) ? *keyCell() : keyFile().value_or(kFitAllButton);
    if (key == platform::UnitKey::Enter || key == platform::UnitKey::Space) {
        standOn(at);
        pressCell(at);
        // As after a click, the plot window is the program's focus; the
        // keyboard stays with the list.
        platform::focusWindowUnit(kPlotUnit);
        return true;
    }
    standOn(cellAfterKey(at, key));
    return true;
}

}  // namespace

std::string multiFitProgressText(Int n, Int total, std::string_view file) {
    return "Fitting file " + std::to_string(n) + " of " + std::to_string(total) + ": " + textio::nameText(file);
}

std::string multiFitFinishedText(Int fitted, Int total) {
    return "Fit All finished: " + std::to_string(fitted) + " of " + fileCount(total) + " fitted.";
}

void drawMultiPlotButton(bool on) {
    if (drawInWindow()) drawButton(kMultiPlotButton, on ? "MultiPlot On" : "MultiPlot Off");
}

void clearEntryNumbers() {
    if (drawInWindow()) fillWhite(0, kGridRowHeight, kEntryStripWidth, kEntryStripBottom);
}

void drawEntryNumber(Int k, Int row) {
    if (!drawInWindow()) return;
    const std::string digits = std::to_string(k);
    writeAt(0, (row - 2) * kGridRowHeight, digits.size() < 2 ? " " + digits : digits);
}

void markShownFiles() {
    if (!batchStatus().empty() && !statusStillHolds()) forgetBatchStatus();
    if (!platform::isWindowUnitOpen(kMultiFitUnit)) return;
    const auto& mp = core::MULTIPLOT_LIST;
    std::vector<GridCell> shown;
    if (listPlotted()) {
        for (Int i = 1; i <= std::clamp<Int>(mp.MULTIPLOT_COUNT, 0, core::kMultiPlotMax); ++i) {
            const GridCell c = cellOfEntry(mp.MULTIPLOT_ENTRY(i));
            if (gridCellNamed(mp.MULTIPLOT_FILE(i).trimmed()) == c) shown.push_back(c);
        }
    } else if (const auto c = cellOfPath(shownFile())) {
        shown.push_back(*c);
    }
    auto& highlighted = highlightedCells();
    if (shown == highlighted) return;
    drawInWindow();
    for (const GridCell& c : highlighted)
        if (std::find(shown.begin(), shown.end(), c) == shown.end()) drawFileCell(c, false);
    for (const GridCell& c : shown) drawFileCell(c, true);
    highlighted = std::move(shown);
}

void followFileShown() {
    const int focus = platform::focusedWindowUnit();
    markShownFiles();
    platform::focusWindowUnit(focus);
}

namespace {

// MultiPlot switched off as its button does, the window staying, and why
// said in the status bar; false while it is off.
bool endMultiPlot(std::string_view why) {
    auto& mp = core::MULTIPLOT_LIST;
    if (mp.MULTIPLOT_MODE == 0) return false;
    mp.MULTIPLOT_MODE = 0;
    mp.MULTIPLOT_COUNT = 0;
    const int focus = platform::focusedWindowUnit();
    drawMultiPlotButton(false);
    clearEntryNumbers();
    platform::focusWindowUnit(focus);
    SETMENUOPTIONS();  // "&Save Multiplot file..." follows the mode
    sayOfFileShown(std::string(why));
    return true;
}

}  // namespace

void endMultiPlotForRead() { endMultiPlot(kMultiPlotEndedText); }

bool endMultiPlotForDataEntered() {
    const bool plotted = listPlotted();
    return endMultiPlot(kMultiPlotEndedForDataText) && plotted;
}

void endMultiFitWork() {
    auto& mp = core::MULTIPLOT_LIST;
    mp.MULTIPLOT_MODE = 0;
    mp.MULTIPLOT_COUNT = 0;
    app::detail::moduleState().MULTIFIT_WINDOW = core::kFalse;
    highlightedCells().clear();
    // What a run said of the window's files holds no more, and their
    // readers' notes are said again at their next read.
    forgetBatchStatus();
    detail::moduleState().notesSaid.clear();
    keyCell().reset();
    keyFile().reset();
    if (!platform::isWindowUnitOpen(kMultiFitUnit)) return;
    platform::closeWindowUnit(kMultiFitUnit);
    // The plot window, beside the list while it was open, back in its place
    // and at its own width.
    if (int& width = detail::moduleState().plotWidthBeforeList; width > 0) {
        setPlotWidth(width);
        width = 0;
    }
    placePlotWindow();
    platform::focusWindowUnit(kPlotUnit);
}

void MULTIFIT_DIALOG() {
    auto& app = core::APP_STATE;
    auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    const auto& screen = app::detail::moduleState().SCREEN_METRICS;

    // The first file comes first. Like every file of the window it replaces
    // the data sets: it is read from set 1 on (the next pass loads the saved
    // default text box unless the file brings its own). A foreign file
    // always meets the free-format dialog (a "Don't show this dialog again"
    // ticked there stays ticked). A choice cancelled, or a file not read,
    // changes nothing: the sets held stay, no window opens, an open one
    // stays as it is.
    const core::logical savedTextBoxFlag = app.TEXT_BOX_DEFAULTS_LOADED;
    app.TEXT_BOX_DEFAULTS_LOADED = core::kFalse;
    std::string extension;
    const HeldSets held = forgetSets();
    const bool read =
        isTrue(READ_DIALOG(kFirstFileDialog, extension, {.set = 1, .askFreeFormat = true, .needsFolder = true},
                           "Select first data file to fit"));
    if (!takeFileSets(held, read)) {
        app.TEXT_BOX_DEFAULTS_LOADED = savedTextBoxFlag;
        SETMENUOPTIONS();  // as for the sets held, whatever the dialogs did meanwhile
        return;
    }
    // The file chosen is shown, also when MultiPlot was plotting its list:
    // no entry of the list is drawn in its place or under its label.
    endMultiPlotForRead();

    // The window's state, the menus, the grid emptied.
    app::detail::moduleState().MULTIFIT_WINDOW = core::kTrue;
    SETMENUOPTIONS();
    clearGrid();
    highlightedCells().clear();
    grid.MULTIFIT_EXTENSION = extension;
    grid.MULTIFIT_FOLDER = std::filesystem::current_path().string();

    // The frame at the screen's top-left corner, up to 1600 wide.
    const platform::WindowPlacement frame = platform::windowPlacement(platform::kFrameWindow);
    platform::placeWindow(platform::kFrameWindow, {platform::kPlaceRestore, 0, 0, frame.height,
                                                   std::min<int>(screen.SCREEN_WIDTH, kMaxFrameWidth)});

    // The window, opened anew at the frame's top-left corner; its close box
    // ends the multi-fit work.
    platform::closeWindowUnit(kMultiFitUnit);
    platform::openWindowUnit(kMultiFitUnit, kWindowTitle);
    platform::setCloseBoxRoutine(kMultiFitUnit, closeMultiFitWindow);
    platform::registerMouseEvent(kMultiFitUnit, platform::kMouseLeftDown, DOLEFTMOUSEBUTTONMULTI);
    platform::setUnitKeyRoutine(kMultiFitUnit, multiFitKey);
    platform::WindowConfig config;
    config.numxpixels = kWindowWidth;
    config.numypixels = std::max(1, std::min<int>(screen.SCREEN_HEIGHT, 1024) - screen.HEIGHT_ALLOWANCE);
    config.fontsize = kWindowFont;
    config.title = "MultiFit";
    platform::setWindowConfig(kMultiFitUnit, config);
    const int listHeight = platform::getWindowConfig(kMultiFitUnit).numypixels;
    platform::placeWindow(kMultiFitUnit,
                          {platform::kPlaceRestore, 0, 0, listHeight / (kWindowFont & 0xFFFF), kWindowColumns});
    platform::focusWindowUnit(kMultiFitUnit);

    // Buttons and names; the keys stand on the file read, else on the
    // first file, else on "Fit All".
    listFiles(extension);
    const std::string_view first = app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed();
    keyFile() = cellOfFile(first.substr(first.find_last_of('/') + 1));
    if (!keyFile() && listedCount() > 0) keyFile() = listedCells().front();
    keyCell() = keyFile().value_or(kFitAllButton);
    sizeCanvas(listHeight);
    drawInWindow();
    drawGrid();
    redrawCell(*keyCell());

    // The plot window beside the multi-fit window, set up first if it has
    // not been yet (its first drawing would otherwise place it anew).
    auto& cursor = app::detail::moduleState().CURSOR_STATE;
    if (isTrue(cursor.PLOT_WINDOW_UNTOUCHED)) {
        INITIALIZEGRAPHICS();
        cursor.PLOT_WINDOW_UNTOUCHED = core::kFalse;
    }
    const platform::WindowPlacement placed = platform::windowPlacement(platform::kFrameWindow);
    platform::placeWindow(kPlotUnit,
                          {platform::kPlaceRestore, kPlotColumn, 0, placed.height, placed.width - kPlotColumn});
    // The whole plot within the width the plot window has there: on a
    // narrow screen the plot is drawn narrower until the window closes.
    int& ownWidth = detail::moduleState().plotWidthBeforeList;
    if (ownWidth == 0) ownWidth = platform::getWindowConfig(kPlotUnit).numxpixels;
    setPlotWidth(std::min(ownWidth, platform::windowViewWidth(kPlotUnit)));

    // The plot shows the file just read; the list highlights it.
    PLOTREFRESH();
    platform::focusWindowUnit(kMultiFitUnit);
    DOWAIT(core::kFalse);
    markShownFiles();
    tellFilesLeftOut(extension);
}

void DOLEFTMOUSEBUTTONMULTI(Int, Int, Int, Int x, Int y) {
    if (const std::optional<GridCell> cell = gridCellAt(x, y); cell && (isButton(*cell) || isListed(*cell))) {
        // The keys go on from the cell clicked.
        standOn(*cell);
        pressCell(*cell);
    }
    // The plot window keeps the focus, so that the plot's mouse loop never
    // takes this click for one of its own.
    platform::focusWindowUnit(kPlotUnit);
}

namespace {

// MULTIFIT's read of one cell, what its reader says told as asked.
bool readCell(Int column, Int row, Telling telling) {
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    row = std::max<Int>(row, 1);
    bool taken = false;
    if (column >= 1 && column <= app::kGridColumns && row <= app::kGridRows && isTrue(grid.GRID_LISTED(column, row))) {
        const FileRead read = readListedFile({column, row});
        tellOfFile(read.path, read.outcome, telling);
        taken = read.taken;
        if (taken) platform::focusWindowUnit(kPlotUnit);
    }
    // The closing calls of the pages a run opens, which this one did not.
    showFitReportWritten(reports::FIT_REPORT(kReportPage,
                                             app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed(),
                                             kMultiFitReportUnit, -1, 1, 0));
    core::tell(reports::MAKEMULTIFITFILEFRAME(" ", -1));
    return taken;
}

}  // namespace

bool MULTIFIT(Int column, Int row, std::string_view mode) {
    if (mode.substr(0, 5) == "doall") {
        const BatchResult run = fitListedFiles(listedCells());
        if (!platform::frameCloseRequested()) tellEndOfRun(run);
        return run.fitted > 0;
    }
    return readCell(column, row, Telling::All);
}

bool readListedFileAgain(Int column, Int row) { return readCell(column, row, Telling::New); }

void renumberEntries() {
    const int focus = platform::focusedWindowUnit();
    const auto& mp = core::MULTIPLOT_LIST;
    clearEntryNumbers();
    for (Int i = 1; i <= std::clamp<Int>(mp.MULTIPLOT_COUNT, 0, core::kMultiPlotMax); ++i)
        drawEntryNumber(i, cellOfEntry(mp.MULTIPLOT_ENTRY(i)).row);
    markShownFiles();
    platform::focusWindowUnit(focus);
}

}  // namespace app
