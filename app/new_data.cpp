#include "app/new_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/menus.h"
#include "app/module_state.h"
#include "app/multifit.h"
#include "app/plot_annotations.h"
#include "app/plot_window.h"
#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/messages.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "files/file_text.h"
#include "files/set_loading.h"
#include "platform/api/editor.h"
#include "platform/api/windows.h"
#include "textio/format.h"
#include "textio/latin1.h"

namespace app {

// "InputData.edt", one record a line:
//
//   line 1      one blank, then a sentence naming the set's data type
//   line 2      one blank, then "    Size      Data       Correction"
//   rows        one per point FIRST(k)..LAST(k): size, data, data correction
//               factor, each right-aligned in 16 characters (48 in all);
//               the size is POINT_SIZE2 for frequency data and POINT_SIZE
//               otherwise
//   classified  then the extra boundary POINT_SIZE(LAST(k) + 1) alone
//   cumulative  then the row of index LAST(k) + 1 (the extra boundary with
//               its data value and correction)
//
// Each number is the shortest text that reads back to the same 32-bit real
// (a size typed as 0.523 shows as 0.523), so a table the user does not
// touch leaves the set unchanged to the bit.
//
// Reading back passes over the first two lines, whatever they hold; then
// every line whose first value (values are separated by blanks, tabs or
// commas) reads as a number is a row of three values, size, data and
// correction, or for classified data the extra boundary alone (the last
// such line wins). Other lines (blank lines, comments) are passed over. The
// table is taken whole or not at all: a row whose values are not all finite
// numbers ("nan", "inf" and numbers beyond a 32-bit real among them), or
// that holds another number of values, and sizes that are not above 0 or
// not strictly ascending or descending (X-Y data aside), leave the set as
// it was, with a message naming the line.

namespace {

namespace fs = std::filesystem;
using core::Int;
using core::Real;

constexpr int kFieldWidth = 16;  // the longest text, 15 characters, and a blank
constexpr std::size_t kLineWidth = 200;
constexpr int kMaxLines = 10000;
constexpr std::string_view kCaption = "Input data";

bool isCumulative(Int type) { return type >= core::DATA_CUM_LESS && type <= core::DATA_NORM_CUM_GREATER; }

std::string_view typeSentence(Int type) {
    switch (type) {
        case core::DATA_CLASSIFIED: return "This is classified data (amount in each interval).";
        case core::DATA_FREQUENCY: return "This is frequency data (frequency distribution at each size).";
        case core::DATA_CUM_LESS: return "This is cumulative-less-than data (fraction of data less than each size).";
        case core::DATA_CUM_GREATER:
            return "This is cumulative-greater-than data (fraction of data greater than each size).";
        default: return "Each row below holds a size, its data value and its data correction factor.";
    }
}

core::PointColumn<Real>& sizeColumn(Int type) {
    auto& P = core::DATASET_POINTS;
    return type == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
}

std::string field(Real v) { return files::shortestField(v, kFieldWidth); }

std::string row(Int type, Int i) {
    const auto& P = core::DATASET_POINTS;
    return field(sizeColumn(type)(i)) + field(P.POINT_DATA(i)) + field(P.DATA_CORR(i));
}

// The table of set k; an absent set gives the two heading lines alone.
std::vector<std::string> tableLines(Int k, bool present) {
    const auto& I = core::DATASET_INFO;
    const Int type = I.DATA_TYPE_IN(k);
    std::vector<std::string> lines{" " + std::string(typeSentence(type)), "     Size      Data       Correction"};
    if (!present) return lines;
    for (Int i = I.FIRST(k); i <= I.LAST(k); ++i) lines.push_back(row(type, i));
    if (type == core::DATA_CLASSIFIED)
        lines.push_back(field(core::DATASET_POINTS.POINT_SIZE(I.LAST(k) + 1)));
    else if (isCumulative(type))
        lines.push_back(row(type, I.LAST(k) + 1));
    return lines;
}

struct Row {
    Real size = 0.0f;
    Real data = 0.0f;
    Real correction = 0.0f;
};

struct EditedTable {
    std::vector<Row> rows;
    std::vector<Int> rowLines;     // the line of each row
    std::optional<Real> boundary;  // classified data: the line of one value
    Int boundaryLine = 0;
};

// The values of a line, separated by blanks, tabs or commas (two commas
// in a row leave an empty value between them).
std::vector<std::string_view> lineValues(std::string_view line) {
    std::vector<std::string_view> values;
    std::size_t i = 0;
    bool afterComma = false;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == ',') {
            if (afterComma) values.emplace_back();  // an empty value
            afterComma = true;
            ++i;
        } else {
            const std::size_t end = line.find_first_of(" \t,", i);
            values.push_back(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end == std::string_view::npos ? line.size() : end;
            afterComma = false;
        }
    }
    return values;
}

// Tells why the edited table is refused, naming the file and the line.
std::nullopt_t refuse(std::string_view why, const fs::path& file, Int line) {
    core::tell(files::aboutFile({std::string(kCaption), std::string(why) + " The data set is left as it was."},
                                file.string(), line));
    return std::nullopt;
}

// The table as the editor left it; nothing (and the user told why) when
// the file cannot be read or the table is refused.
std::optional<EditedTable> readTable(const fs::path& file, Int type) {
    // A name the program chose: a link of another user on its way is not
    // followed, nor a file of another user read (said once, as the writer's
    // refusal of the name).
    const core::TextFileContents contents =
        core::readTextFile(file.string(), core::kDataFileLimits, core::NamedBy::Program);
    if (!contents.ok()) {
        if (contents.refused() && !core::firstRefusalOf(file.string())) return std::nullopt;
        if (contents.failure == core::TextFileContents::Failure::Missing)
            core::POPUP_MESSAGE(kCaption,
                                textio::nameText(file.string()) + " is gone; the data set is left as it was.");
        else
            core::tell(core::notReadMessage(file.string(), contents));
        return std::nullopt;
    }
    std::istringstream in(contents.text);
    core::LineReader reader(in, kLineWidth);
    EditedTable table;
    std::string line;
    for (int heading = 0; heading < 2; ++heading)
        if (!reader.next(line)) return table;
    const bool classified = type == core::DATA_CLASSIFIED;
    Int lineNo = 2;
    for (int count = 0; count < kMaxLines && reader.next(line); ++count) {
        ++lineNo;
        const std::vector<std::string_view> values = lineValues(line);
        Real first = 0.0f;
        if (values.empty() || files::readNumber(values[0], first) == files::NumberText::NotANumber) continue;
        Real v[3] = {};
        for (std::size_t j = 0; j < values.size(); ++j)
            if (files::readNumber(values[j], v[std::min<std::size_t>(j, 2)]) != files::NumberText::Finite)
                return refuse("Values must be finite numbers.", file, lineNo);
        if (values.size() == 3) {
            table.rows.push_back({v[0], v[1], v[2]});
            table.rowLines.push_back(lineNo);
        } else if (values.size() == 1 && classified) {
            table.boundary = v[0];
            table.boundaryLine = lineNo;
        } else {
            return refuse(classified ? "A row holds three numbers (size, data and correction), or the closing "
                                       "boundary alone."
                                     : "A row holds three numbers: size, data and correction.",
                          file, lineNo);
        }
    }
    // Sizes above 0, strictly ascending or descending, the closing boundary
    // last; X-Y data take their x values as they stand.
    if (type != core::DATA_XY) {
        files::SizeOrder order;
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            if (!order.take(table.rows[r].size))
                return refuse("Sizes must be above 0 and strictly ascending or descending.", file, table.rowLines[r]);
        if (table.boundary && !order.take(*table.boundary))
            return refuse("Sizes must be above 0 and strictly ascending or descending.", file, table.boundaryLine);
    }
    return table;
}

}  // namespace

void NEW_DATASET() {
    auto& app = core::APP_STATE;
    auto& info = core::DATASET_INFO;
    // The composite goes with the sets: it is built from the sets just
    // forgotten and, left present, would be shown, reported and saved with
    // the new data. The next data start again at set 1.
    core::clearSets();
    info.CURRENT_SET = 1;
    app.MULTIFIT_RUNNING = core::kFalse;
    app.TEXT_BOX_DEFAULTS_LOADED = core::kFalse;
    core::DATASET_TEXT.TEXT_BOX = "";
    // MultiPlot off, the multi-fit window closed, the plot window back.
    endMultiFitWork();
    platform::focusWindowUnit(platform::kPlotUnit);
    CLEARGRAPHICS();
    clearHotSpots();  // nothing on screen answers clicks
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = "";
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE_TITLE = "";
    // Without data set 1 the commands that need it are grayed at once.
    SETMENUOPTIONS();
}

void INPUT_DATA_DIALOG() {
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    const Int k = I.CURRENT_SET;
    if (k < 1 || k > core::kComponentSets) {
        core::POPUP_MESSAGE(kCaption,
                            "The composite data set is built from the component data sets. Show a component "
                            "data set to edit its input data.");
        return;
    }
    const core::EnteredSets entered = core::EnteredSets::now();
    const Int type = I.DATA_TYPE_IN(k);
    const bool cumulative = isCumulative(type);
    const bool wasPresent = I.PRESENT(k) > 0;
    const Int oldIntervals = I.N_INTERVALS(k);
    // A present set stays where it is; one entered anew goes behind the set
    // before it, never before the end of the last present one.
    const core::SetRoom room = core::roomFor(k, core::SetStart::InPlace);

    // The table, the editor, the table as the user left it.
    std::error_code ec;
    const fs::path file = fs::current_path(ec) / kInputDataFile;
    const core::WriteResult written =
        core::writeLinesReplacing(file.string(), tableLines(k, wasPresent), core::NamedBy::Program);
    if (!written) {
        // A refusal (a link of another user, a write-protected file) is said
        // once while the program runs.
        if (written.refused())
            core::tell(core::notWrittenOutcome(file.string(), written));
        else
            core::POPUP_MESSAGE(
                kCaption, textio::nameText(file.string()) + " could not be written; the data set is left as it was.");
        return;
    }
    if (platform::runTextEditor(file.string()) < 0) return;
    std::optional<EditedTable> table = readTable(file, type);
    if (!table) return;

    // The rows the store can take: the set, its extra element included,
    // ends at index 4001, before the composite's part of the store. When
    // classified rows are cut, the first row cut closes the last interval.
    auto n = static_cast<Int>(table->rows.size());
    const Int maxRows = cumulative ? room.intervals + 1 : room.intervals;
    if (n > maxRows) {
        if (type == core::DATA_CLASSIFIED && maxRows > 0) table->boundary = table->rows[std::size_t(maxRows)].size;
        n = maxRows;
        core::ERROR_MESSAGES(1000);
    }
    // Cumulative data: the last row is the extra boundary.
    const Int intervals = cumulative ? n - 1 : n;
    if (intervals < 1) {
        core::POPUP_MESSAGE(kCaption, "No data rows were read back from " + std::string(kInputDataFile) +
                                          "; the data set is left as it was.");
        return;
    }
    if (type == core::DATA_CLASSIFIED && intervals == 1 && !table->boundary) {
        core::POPUP_MESSAGE(kCaption,
                            "A classified data set of one interval needs its upper boundary: add a line "
                            "with that size alone. The data set is left as it was.");
        return;
    }

    // Placed, the later sets moved, the elements the set did not hold
    // before with the per-point values of a point entered anew.
    const core::Placement placed = core::placeSet(k, intervals, core::SetStart::InPlace, core::SetEntry::Added);
    core::tell(placed.said());
    const Int f = I.FIRST(k);
    const Int l = I.LAST(k);
    // A set entered anew, or with another number of rows, is fitted over all
    // its intervals: its fitting boundaries go too, or the conversion would
    // take the range back to an earlier set's boundaries that happen to
    // meet the new sizes.
    if (!wasPresent || intervals != oldIntervals) core::fitWholeSet(k);
    I.N_CONV(k) = intervals;

    // The rows into the store.
    auto& sizes = sizeColumn(type);
    for (Int j = 0; j < n; ++j) {
        const Row& r = table->rows[std::size_t(j)];
        sizes(f + j) = r.size;
        P.POINT_DATA(f + j) = r.data;
        P.DATA_CORR(f + j) = r.correction;
    }
    // The extra boundary of classified data: as read, or one mean ratio
    // beyond the largest size.
    if (type == core::DATA_CLASSIFIED) {
        if (table->boundary) {
            P.POINT_SIZE(l + 1) = *table->boundary;
        } else {
            const Real sf = P.POINT_SIZE(f);
            const Real sl = P.POINT_SIZE(l);
            const Real power = 1.0f / static_cast<Real>(n - 1);
            if (sf <= sl) {
                P.POINT_SIZE(l + 1) = sl * std::pow(sl / sf, power);
            } else {
                for (Int i = l; i >= f; --i) P.POINT_SIZE(i + 1) = P.POINT_SIZE(i);
                P.POINT_SIZE(f) = sf * std::pow(sf / sl, power);
            }
        }
    }
    // Descending sizes are turned round (a cumulative set's extra row with
    // them).
    const Int lastSize = cumulative ? l + 1 : l;
    if (sizes(f) > sizes(lastSize)) core::DATAINVERT(k);

    if (!wasPresent) {
        core::clearAxisCaptions(k);
        I.DATA_TYPE_DISP(k) = I.DATA_TYPE_IN(k);
        I.SIZE_TYPE_DISP(k) = I.SIZE_TYPE_IN(k);
        I.WEIGHTING_DISP(k) = I.WEIGHTING_IN(k);
        core::UNITS.SIZE_UNITS_DISP(k) = core::UNITS.SIZE_UNITS_IN(k);
        core::UNITS.WEIGHT_UNITS_DISP(k) = core::UNITS.WEIGHT_UNITS_IN(k);
    }
    core::markPresent(k);
    core::CONVERTDATA(k);
    // Data the user changed are shown, not the MultiPlot list's files read
    // over them.
    if (core::EnteredSets::now() != entered) endMultiPlotForDataEntered();
    PLOTREFRESH();
}

}  // namespace app
