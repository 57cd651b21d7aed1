#pragma once
// What the reports keep for the life of the process: their state blocks
// (reports/state_blocks.h), the fit report's units and last page, the open
// file list and the last one written, the display settings SAVESETTINGS
// keeps aside. Each member's initialiser is its value as the process starts;
// resetReportsState() assigns a new ModuleState.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/member_count.h"
#include "core/state.h"
#include "reports/fit_report.h"
#include "reports/state_blocks.h"

namespace reports {

void resetReportsState();

namespace detail {

// fit_report.cpp: a unit's page is composed here from its opening to its
// closing and then written whole.
struct FitReportUnit {
    bool open = false;
    std::string file;                 // the page's file as given
    std::string path;                 // the same, made absolute when opened
    std::string page;                 // the page so far
    std::vector<std::int32_t> sets;   // the data set of each table
    std::vector<std::string> files;   // the file heading each table headed by file
    std::vector<std::string> bodies;  // each table's lines after its anchor and opening
    std::int32_t tables = 0;
    friend bool operator==(const FitReportUnit&, const FitReportUnit&) = default;
};
inline constexpr int kFitReportUnits = 100;

// report_frames.cpp: the open fit file list, composed here and written
// whole when closed.
struct FileList {
    std::string path;  // "Fit_Files.htm" in the folder current at the opening
    std::string page;
    int links = 0;
    friend bool operator==(const FileList&, const FileList&) = default;
};

// data_report.cpp: the display settings of every set kept aside
// (SAVESETTINGS 1) until they are put back (SAVESETTINGS 2).
struct SavedSettings {
    core::PerSet<core::Int> convSettingX{};
    core::PerSet<core::Int> dataTypeDisp{};
    core::PerSet<core::Int> sizeTypeDisp{};
    core::PerSet<core::Int> weightingDisp{};
};

struct ModuleState {
    // The module's state blocks (reports/state_blocks.h).
    TEXT_SCRATCH_t TEXT_SCRATCH{};
    SIZE_STATS_t SIZE_STATS{};
    REPORT_STATS_t REPORT_STATS{};
    CUMULATIVE_BOUNDS_t CUMULATIVE_BOUNDS{};
    REPORT_SECTIONS_t REPORT_SECTIONS = core::filledWith<REPORT_SECTIONS_t>(1);
    STATS_RANGE_FLAG_t STATS_RANGE_FLAG = 0;
    CELL_TARGET_t CELL_TARGET = 0;
    std::array<FitReportUnit, kFitReportUnits + 1> fitReportUnits{};  // [1..100]
    FitReportPage lastFitReportPage{};
    std::optional<FileList> fileList;  // none open
    std::string lastFileList;
    SavedSettings savedSettings{};
};

ModuleState& moduleState();

}  // namespace detail

}  // namespace reports

// The module's state blocks and the other values it keeps, each with where
// it lives. The tests' snapshot of the whole state takes every one
// (tests/support/module_blocks.cpp). A member added to the module state goes
// in this list; the check after it counts them.
#define QUIBLEN_REPORTS_BLOCKS(X)                                          \
    X(TEXT_SCRATCH, reports::detail::moduleState().TEXT_SCRATCH)           \
    X(SIZE_STATS, reports::detail::moduleState().SIZE_STATS)               \
    X(REPORT_STATS, reports::detail::moduleState().REPORT_STATS)           \
    X(CUMULATIVE_BOUNDS, reports::detail::moduleState().CUMULATIVE_BOUNDS) \
    X(REPORT_SECTIONS, reports::detail::moduleState().REPORT_SECTIONS)     \
    X(STATS_RANGE_FLAG, reports::detail::moduleState().STATS_RANGE_FLAG)   \
    X(CELL_TARGET, reports::detail::moduleState().CELL_TARGET)             \
    QUIBLEN_REPORTS_KEPT_VALUES(X)

// The other values the module keeps from one request to the next.
#define QUIBLEN_REPORTS_KEPT_VALUES(X)                                        \
    X(FIT_REPORT_UNITS, reports::detail::moduleState().fitReportUnits)        \
    X(LAST_FIT_REPORT_PAGE, reports::detail::moduleState().lastFitReportPage) \
    X(FIT_FILE_LIST, reports::detail::moduleState().fileList)                 \
    X(LAST_FIT_FILE_LIST, reports::detail::moduleState().lastFileList)        \
    X(SAVED_SETTINGS, reports::detail::moduleState().savedSettings)

static_assert(core::kMemberCount<reports::detail::ModuleState> == 0 QUIBLEN_REPORTS_BLOCKS(QUIBLEN_COUNT_MEMBER),
              "each member of the reports' module state is in QUIBLEN_REPORTS_BLOCKS");
