// The free-format import of foreign text tables.
#include "files/freeform_import.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/messages.h"
#include "core/data_sets.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "files/export_reader.h"
#include "files/file_text.h"
#include "files/set_loading.h"
#include "textio/text.h"

namespace files {

namespace {

constexpr std::size_t kLineWidth = 255;  // characters of a row that count
constexpr int kCountedLines = 100000;    // lines the row count looks at

// One row of the table as read, by column kind.
struct Row {
    Real size = 0.0f;
    Real data = 0.0f;
    Real sizeCorr = 1.0f;
    Real dataCorr = 1.0f;
    Real error = 0.0f;
    logical include = core::kTrue;
};

struct Table {
    bool titleRead = false;
    std::string title;
    std::vector<Row> rows;
    bool boundaryRead = false;  // a row with the closing boundary alone
    Real boundary = 0.0f;
};

// An include flag: T or F (after an optional point), or 1 or 0.
bool readIncludeFlag(std::string_view token, logical& v) {
    if (token == "1" || token == "0") {
        v = token == "1" ? core::kTrue : core::kFalse;
        return true;
    }
    return readFlag(token, v);
}

// The first blank-separated value of a left-adjusted line.
std::string_view firstValue(const std::string& line) {
    const std::string_view s(line);
    return s.substr(0, s.find(' '));
}

bool kindInMap(Int kind) {
    for (Int j = 1; j <= 10; ++j)
        if (core::FREEFORMAT.FF_COLUMN_KIND(j) == kind) return true;
    return false;
}

// The rows of data: N from the template, or every line after the leading
// rows (at most the first 100000 lines looked at).
Int rowCount(const std::string& text) {
    const auto& ff = core::FREEFORMAT;
    if (ff.FF_INTERVALS > 0) return ff.FF_INTERVALS;
    // Lines as a line reader counts them: a last line without its end counts.
    Int n = 0;
    std::size_t start = 0;
    while (n < kCountedLines && start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ++n;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return n - ff.FF_LEADING_ROWS;
}

// Reads the leading rows and at most rowsLeft rows of data.
Table readTable(const std::string& text, Int rowsLeft) {
    const auto& ff = core::FREEFORMAT;
    Table t;
    std::istringstream in(text);
    core::LineReader lines(in, kLineWidth);
    std::string line;
    for (Int r = 0; r < ff.FF_LEADING_ROWS; ++r) {
        if (!lines.next(line)) return t;
        if (r == 0 && ff.FF_TITLE_ROW == 1) {
            t.titleRead = true;
            t.title = line;
        }
    }

    // U: the kinds given a column; M: the highest column named.
    Int kinds = 0, columns = 0;
    for (Int n = 1; n <= 10; ++n) {
        if (ff.FF_KIND_COLUMN(n) > 0) ++kinds;
        columns = std::max(columns, std::min<Int>(ff.FF_KIND_COLUMN(n), 10));
    }
    const auto leadingChars = static_cast<std::size_t>(std::clamp<Int>(ff.FF_LEADING_CHARS, 0, kLineWidth));
    bool sizeSeen = false, boundaryMode = false, descending = false;

    while (rowsLeft > 0) {
        // 1. The end of the file or a blank line ends the data.
        if (!lines.next(line) || textio::lenTrim(line) == 0) break;
        // 2. The row's values, separated by blanks.
        std::string work = textio::padded(line, kLineWidth);
        std::fill_n(work.begin(), leadingChars, ' ');
        core::REPLACEDELIMETERS(work, ' ');
        const Int values = core::COUNTDATAVALUES(work);
        if (values == 0) break;
        // 3. A short row holds the closing boundary, as does every row after it.
        if (kinds > values || (values == 1 && sizeSeen)) boundaryMode = true;

        // 4. The values by column.
        Row row;
        bool end = false, dropped = false;
        for (Int j = 1; j <= columns && !end && !dropped; ++j) {
            if (textio::lenTrim(work) == 0) {
                end = true;  // the row runs out of values
                break;
            }
            const std::string_view token = firstValue(work);
            const Int kind = core::FREEFORMAT.FF_COLUMN_KIND(j);
            if (boundaryMode || kind == core::COLUMN_SIZE) {
                // 5. A size: 0 or below drops the row; in boundary mode it
                //    closes the table.
                Real size = 0.0f;
                if (!readReal(token, 0, size)) {
                    end = true;
                } else if (size <= 0.0f) {
                    dropped = true;
                } else if (boundaryMode) {
                    sizeSeen = true;
                    t.boundaryRead = true;
                    t.boundary = size;
                    end = true;
                } else {
                    sizeSeen = true;
                    row.size = size;
                }
            } else if (kind == core::COLUMN_INCLUDE) {
                end = !readIncludeFlag(token, row.include);
            } else if (kind >= core::COLUMN_DATA && kind <= core::COLUMN_ERROR) {
                Real v = 0.0f;
                end = !readReal(token, 0, v);
                if (kind == core::COLUMN_DATA) row.data = v;
                if (kind == core::COLUMN_SIZE_CORR) row.sizeCorr = v;
                if (kind == core::COLUMN_DATA_CORR) row.dataCorr = v;
                if (kind == core::COLUMN_ERROR) row.error = v;
            }
            core::REMOVEONEVALUE(work);
        }
        if (end) break;
        if (dropped) continue;  // the next line is read as the same row

        // 6. The second row fixes the order; a later row against it ends the
        //    data. Equal sizes pass.
        if (t.rows.size() == 1) {
            descending = row.size < t.rows[0].size;
        } else if (t.rows.size() >= 2) {
            const Real previous = t.rows.back().size;
            if (descending ? row.size > previous : row.size < previous) break;
        }
        // 7. The row counts.
        t.rows.push_back(row);
        --rowsLeft;
    }
    return t;
}

bool isCumulative(Int form) { return form >= core::DATA_CUM_LESS && form <= core::DATA_NORM_CUM_GREATER; }

// The missing outer boundary of classified data continues the table's mean
// geometric step: after the last size of an ascending table, before the
// first of a descending one (the sizes then move up by one place).
void closingBoundary(Int first, Int last) {
    auto& s = core::DATASET_POINTS.POINT_SIZE;
    const Real a = s(first);
    const Real b = s(last);
    const Real q = 1.0f / static_cast<Real>(last - first);
    if (a <= b) {
        s(last + 1) = b * std::pow(b / a, q);
    } else {
        for (Int i = last; i >= first; --i) s(i + 1) = s(i);
        s(first) = s(first + 1) * std::pow(s(first + 1) / s(last + 1), q);
    }
}

core::Message cannotFindData(const std::string& name) {
    return {"Cannot find data", text255("Cannot find data in file " + name)};
}

}  // namespace

core::Outcome READFREEFORM(std::string_view fileName, Int k, logical newSet) {
    using core::Outcome;
    const auto& ff = core::FREEFORMAT;
    const std::string name = core::fileNameOf(fileName);
    if (textio::isTrue(ff.FF_INSTRUMENT_EXPORT)) return READ_JQX_ZAV(name, k, newSet);
    if (k < 1 || k > core::kComponentSets) return Outcome::failed();
    const core::TextFileContents file = core::readTextFile(name, core::kTableFileLimits);
    if (!file.ok()) return Outcome::failed(core::notReadMessage(name, file));
    if (!kindInMap(core::COLUMN_SIZE) || !kindInMap(core::COLUMN_DATA))
        return Outcome::failed(
            {"Cannot find data", "The free-format template names no file column for the sizes or for the distribution data."});

    // Read the table first: the set changes only when it holds a point.
    const core::SetRoom room = core::roomFor(k);
    if (room.intervals < 1) return Outcome::failed(core::dataLimitMessage());  // no room left behind the set before
    Outcome read;
    const Int n = rowCount(file.text);
    bool limitShown = false;
    if (n > core::kCompositeFirst - room.first) {
        read.note(core::dataLimitMessage());
        limitShown = true;
    }
    Table table = readTable(file.text, std::min<Int>(n, core::kCompositeFirst - room.first));
    const Int form = ff.FF_DATA_TYPE;
    const bool cumulative = isCumulative(form);
    // The set's stretch with its extra element must stay in the component
    // part of the store.
    Int intervals = static_cast<Int>(table.rows.size()) - (cumulative ? 1 : 0);
    if (intervals > room.intervals) {
        if (!limitShown) read.note(core::dataLimitMessage());
        intervals = room.intervals;
        table.rows.resize(static_cast<std::size_t>(intervals + (cumulative ? 1 : 0)));
        table.boundaryRead = false;
    }
    const bool classified = form == core::DATA_CLASSIFIED;
    if (intervals < 1 || (classified && !table.boundaryRead && intervals < 2)) {
        read.fail(cannotFindData(name));
        return read;
    }

    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    auto& U = core::UNITS;
    const Int oldIntervals = I.N_INTERVALS(k);
    const bool wasPresent = I.PRESENT(k) == 1;
    const bool resized = textio::isTrue(newSet) || intervals != oldIntervals;

    // Density, as entered and in kg/m3.
    I.DENSITY(k) = ff.FF_DENSITY;
    U.DENSITY_UNITS_IN(k) = U.FF_DENSITY_UNITS;
    I.DENSITY_KGM3(k) = ff.FF_DENSITY * core::CONVERSION_TABLES.DENSITY_FACTOR(U.FF_DENSITY_UNITS);

    // Place the set and re-pack the later sets behind it before its points
    // are written over their old places. A new or resized set holds nothing
    // of earlier data; a kept one (a batch fit's file of the same size)
    // keeps its flags and corrections.
    const core::Placement placed =
        core::placeSet(k, intervals, core::SetStart::Behind, resized ? core::SetEntry::Blank : core::SetEntry::Kept);
    read.note(placed.said());
    I.N_CONV(k) = intervals;
    const Int first = I.FIRST(k);

    // The template's types and units.
    I.SIZE_TYPE_IN(k) = ff.FF_SIZE_TYPE;
    I.DATA_TYPE_IN(k) = form;
    I.WEIGHTING_IN(k) = ff.FF_WEIGHTING;
    I.ERROR_TYPE(k) = U.FF_ERROR_TYPE;
    U.SIZE_UNITS_IN(k) = U.FF_SIZE_UNITS;
    U.WEIGHT_UNITS_IN(k) = U.FF_WEIGHT_UNITS;

    // A new or resized set is fitted over all of its intervals.
    if (resized) core::fitWholeSet(k);
    auto& T = core::DATASET_TEXT;
    if (ff.FF_TITLE_ROW == 0) T.PLOT_TITLE(k) = text255(core::fileNamePart(name));  // its name, no folders
    if (table.titleRead) T.PLOT_TITLE(k) = table.title;
    core::clearAxisCaptions(k);
    core::resetFitResultSlots(k);

    // The points. A column the template does not name leaves a kept set's
    // values, and gives a new or resized set the neutral ones.
    const bool hasSizeCorr = kindInMap(core::COLUMN_SIZE_CORR), hasDataCorr = kindInMap(core::COLUMN_DATA_CORR);
    const bool hasError = kindInMap(core::COLUMN_ERROR), hasInclude = kindInMap(core::COLUMN_INCLUDE);
    auto& sizes = form == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        const Int i = first + static_cast<Int>(r);
        sizes(i) = row.size;
        P.POINT_DATA(i) = row.data;
        if (hasSizeCorr || resized) P.SIZE_CORR(i) = row.sizeCorr;
        if (hasDataCorr || resized) P.DATA_CORR(i) = row.dataCorr;
        if (hasError || resized) P.POINT_ERROR(i) = row.error;
        if (hasInclude || resized) P.POINT_INCLUDE(i) = row.include;
    }
    if (classified) {
        if (table.boundaryRead)
            P.POINT_SIZE(I.LAST(k) + 1) = table.boundary;
        else
            closingBoundary(first, I.LAST(k));
    }

    // Shown as read, unless a batch fit keeps the display of its files.
    if (!textio::isTrue(core::APP_STATE.MULTIFIT_RUNNING) && (!wasPresent || intervals != oldIntervals))
        core::showSetAsRead(k);
    if (I.PEG_DISPLAY == 1) {
        for (Int s = 2; s <= core::kComponentSets; ++s) {
            I.DATA_TYPE_DISP(s) = I.DATA_TYPE_DISP(1);
            I.SIZE_TYPE_DISP(s) = I.SIZE_TYPE_DISP(1);
            I.WEIGHTING_DISP(s) = I.WEIGHTING_DISP(1);
            U.SIZE_UNITS_DISP(s) = U.SIZE_UNITS_DISP(1);
            U.WEIGHT_UNITS_DISP(s) = U.WEIGHT_UNITS_DISP(1);
            const Int w = I.WEIGHTING_DISP(s);
            if (w >= 1 && w <= core::kWeightings) core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, s) = U.WEIGHT_UNITS_DISP(s);
        }
    }

    // Sizes in ascending order.
    const auto& order = form == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    if (order(first) > order(I.LAST(k))) core::DATAINVERT(k);
    convertLoadedSet(k);
    return read;
}

}  // namespace files
