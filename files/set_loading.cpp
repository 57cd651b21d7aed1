/*
 * Loads data sets read from files into the shared point store and turns them into displayable
 * sets. readDataFileText supplies a file's text. readSetPoints reads a set's rows into the slots
 * set aside for it, and SizeOrder checks that the sizes stay strictly ordered. A read set is then
 * placed (placeReadSet), has its fit state reset (resetReadSetFitState) and is converted
 * (finishReadSet), with replaceZeroFirstBoundary available when the first boundary was 0. All of
 * these work on the global tables of set info and points, indexed by set k.
 */
#include "files/set_loading.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/state_blocks.h"
#include "files/file_text.h"

namespace files {

using core::Int;

// Marks set k present and converts it, then sets N_SETS to the highest present set, or 0 when none
// is.
void convertLoadedSet(Int k) {
    auto& I = core::DATASET_INFO;
    core::markPresent(k);
    core::forgetComposite();
    // The fit range is the set's fitting boundaries as they stand (none for
    // a set entered anew or resized): the conversion derives its intervals.
    core::CONVERTDATA(k);
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    I.N_SETS = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (I.PRESENT(s) == 1) I.N_SETS = s;
}

// Keeps at most the first 255 characters.
std::string text255(std::string_view name) {
    return std::string(name.substr(0, std::min<std::size_t>(name.size(), 255)));
}

// ---------------------------------------------------------------- data files

using namespace core;

// On failure `text` is left as it was. On success a leading byte-order mark is removed, so the
// first value parses.
Outcome readDataFileText(std::string_view name, std::string& text) {
    const std::string file = fileNameOf(name);
    TextFileContents contents = readTextFile(file, kDataFileLimits);
    if (!contents.ok()) return Outcome::failed(notReadMessage(file, contents));
    text = std::move(contents.text);
    dropByteOrderMark(text);
    return {};
}

namespace {

// One input row as the file gives it.
struct InputRow {
    // The corrections default to 1 and the rest to 0. Any field a layout does not read keeps the
    // value the row came in with.
    Real size = 0, sizeCorr = 1, data = 0, dataCorr = 1, blank = 0, error = 0, density = 0;
    logical include = kTrue;
};

// Current puts each correction right after its value. The two older layouts give size and data
// first, and Plain has no include flag.
bool readRow(LineInput& in, RowLayout layout, InputRow& r) {
    switch (layout) {
        case RowLayout::Current:
            return readFreeRow(in,
                               {realValue(r.size), realValue(r.sizeCorr), realValue(r.data), realValue(r.dataCorr),
                                realValue(r.blank), realValue(r.error), realValue(r.density), flagValue(r.include)});
        case RowLayout::WithInclude:
            return readFreeRow(in, {realValue(r.size), realValue(r.data), realValue(r.sizeCorr), realValue(r.dataCorr),
                                    realValue(r.blank), realValue(r.error), flagValue(r.include)});
        case RowLayout::Plain:
            return readFreeRow(in, {realValue(r.size), realValue(r.data), realValue(r.sizeCorr), realValue(r.dataCorr),
                                    realValue(r.blank), realValue(r.error)});
    }
    return false;
}

// Reads the row that closes the last interval: classified data gives only a boundary, cumulative
// data also gives its value. A correction is read only in the Current layout.
bool readBoundaryRow(LineInput& in, RowLayout layout, Int dataType, InputRow& r) {
    const bool current = layout == RowLayout::Current;
    if (dataType == DATA_CLASSIFIED)
        return current ? readFreeRow(in, {realValue(r.size), realValue(r.sizeCorr)})
                       : readFreeRow(in, {realValue(r.size)});
    return current ? readFreeRow(in, {realValue(r.size), realValue(r.sizeCorr), realValue(r.data)})
                   : readFreeRow(in, {realValue(r.size), realValue(r.data)});
}

// The row of point i as the store holds it, and back.
InputRow storedRow(Int i, Int dataType) {
    const auto& P = DATASET_POINTS;
    InputRow r;
    // Frequency rows hold mid sizes, kept in POINT_SIZE2 rather than in the boundary column.
    r.size = dataType == DATA_FREQUENCY ? P.POINT_SIZE2(i) : P.POINT_SIZE(i);
    r.sizeCorr = P.SIZE_CORR(i);
    r.data = P.POINT_DATA(i);
    r.dataCorr = P.DATA_CORR(i);
    r.blank = P.POINT_BLANK(i);
    r.error = P.POINT_ERROR(i);
    r.density = P.POINT_DENSITY(i);
    return r;
}

void storeRow(Int i, Int dataType, const InputRow& r) {
    auto& P = DATASET_POINTS;
    (dataType == DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE)(i) = r.size;
    P.SIZE_CORR(i) = r.sizeCorr;
    P.POINT_DATA(i) = r.data;
    P.DATA_CORR(i) = r.dataCorr;
    P.POINT_BLANK(i) = r.blank;
    P.POINT_ERROR(i) = r.error;
    P.POINT_DENSITY(i) = r.density;
    P.POINT_INCLUDE(i) = r.include;
}

// Boundaries always go to POINT_SIZE. Classified boundaries carry no data value.
void storeBoundary(Int i, Int dataType, const InputRow& r) {
    auto& P = DATASET_POINTS;
    P.POINT_SIZE(i) = r.size;
    P.SIZE_CORR(i) = r.sizeCorr;
    if (dataType != DATA_CLASSIFIED) P.POINT_DATA(i) = r.data;
}

}  // namespace

RowsRead readSetPoints(LineInput& in, Int k, Int pointsInFile, RowLayout layout, bool zeroFirstBoundary) {
    const Int type = DATASET_INFO.DATA_TYPE_IN(k);
    const Int first = DATASET_INFO.FIRST(k);
    // The slots set aside may be fewer than the rows in the file. Extra rows are still read and
    // checked but not stored.
    const Int kept = DATASET_INFO.LAST(k) - first + 1;
    const bool bounded = type != DATA_XY && type != DATA_FREQUENCY;
    RowsRead read;
    SizeOrder order;
    // Each row's size in the file's order; X-Y data's x values are not
    // sizes and stand as they are.
    auto sizeInOrder = [&](Real size, Int line) {
        if (type == DATA_XY) return true;
        // When the caller allows it, a bounded set's first size of kTiny or below is let through
        // once, outside the order. The order then starts at the next size.
        if (order.taken() == 0 && !read.zeroFirstBoundary && zeroFirstBoundary && bounded && size <= kTiny) {
            read.zeroFirstBoundary = true;
            return true;
        }
        if (order.take(size)) return true;
        read.stop = RowsRead::Stop::BadSize;
        read.badSizeLine = line;
        read.badSize = order.fault(size);
        return false;
    };
    auto unreadable = [&] {
        read.stop = RowsRead::Stop::Unreadable;
        // A clean end of text with no parser fault means the file is short, so the fault names the
        // announced count.
        if (in.ended() && in.fault().empty())
            in.setFault("the file ends before the " + std::to_string(pointsInFile) +
                        (bounded ? " intervals" : " points") + " it announces");
        return read;
    };
    for (Int j = 0; j < pointsInFile; ++j) {
        const Int line = in.lineNumber() + 1;  // a row begins on a line of its own
        if (j == 0) read.firstRowLine = line;
        // Starting from the stored row keeps the stored values of fields the layout does not
        // carry.
        InputRow r = j < kept ? storedRow(first + j, type) : InputRow{};
        if (!readRow(in, layout, r)) return unreadable();
        if (!sizeInOrder(r.size, line)) return read;
        if (j < kept)
            storeRow(first + j, type, r);
        else if (bounded && j == kept)
            storeBoundary(first + kept, type, r);  // the first row dropped closes the intervals kept
    }
    if (!bounded) return read;
    const Int line = in.lineNumber() + 1;
    InputRow r = storedRow(first + kept, type);
    if (!readBoundaryRow(in, layout, type, r)) return unreadable();
    if (!sizeInOrder(r.size, line)) return read;
    // The closing row is stored only when no row was dropped. Otherwise the first dropped row
    // already closed the intervals.
    if (kept == pointsInFile) storeBoundary(first + kept, type, r);
    return read;
}

bool replaceZeroFirstBoundary(Int k, std::string_view file, Int line, Outcome& said) {
    auto& s = DATASET_POINTS.POINT_SIZE;
    const Int first = DATASET_INFO.FIRST(k);
    // Needs boundary slots first+1 and first+2, the last of which is LAST+1.
    if (DATASET_INFO.LAST(k) + 1 < first + 2) return false;
    const Real s2 = s(first + 1);
    const Real s3 = s(first + 2);
    // Extends the ratio of the next two boundaries one step down. Example: s2 = 2, s3 = 4 gives s1
    // = 1, and a descending s2 = 10, s3 = 5 gives s1 = 20.
    const Real s1 = s2 * (s2 / s3);
    SizeOrder order;
    // Leaves the 0 in place if the new boundary would not be positive and strictly ordered with
    // the next two.
    if (!(order.take(s1) && order.take(s2) && order.take(s3))) return false;
    const Real was = s(first);
    s(first) = s1;
    said.note(
        aboutFile({"First boundary replaced", "The first class boundary, " + shortestText(was) + ", is taken as " +
                                                  shortestText(s1) + ", one step below the next two boundaries."},
                  file, line));
    return true;
}

Message readErrorAt(std::string_view file, const LineInput& in) {
    // A parser fault takes precedence, then an early end. Otherwise the message says only "read
    // error".
    const std::string what = !in.fault().empty() ? in.fault()
                             : in.ended()        ? std::string("the file ends inside a data set")
                                                 : std::string();
    return aboutFile({"read error", what.empty() ? "read error" : "read error: " + what + "."}, file, in);
}

Message badSizeAt(std::string_view file, Int line, std::string_view fault) {
    return aboutFile({"read error", "read error: " + std::string(fault) + "."}, file, line);
}

// Explains a size that take has just refused. take changes nothing on refusal, so last_ is still
// the previous size.
std::string SizeOrder::fault(Real size) const {
    // Written as !(size > 0) so that NaN is also refused.
    if (!(size > 0.0f)) return "a size of 0 or below (" + shortestText(size) + ")";
    if (taken_ >= 1 && size == last_) return "a size repeated (" + shortestText(size) + ")";
    return std::string(descending_ ? "sizes not descending (" : "sizes not ascending (") + shortestText(size) +
           " after " + shortestText(last_) + ")";
}

bool SizeOrder::take(Real size) {
    if (!(size > 0.0f)) return false;
    // The second size fixes the direction. Example: after 1, 2, the size 3 is accepted but 1.5 is
    // refused, and a repeat is refused in either direction.
    if (taken_ == 1) descending_ = size < last_;
    if (taken_ >= 1 && (size == last_ || (size < last_) != descending_)) return false;
    last_ = size;
    ++taken_;
    return true;
}

Int placeReadSet(Int k, Int n, std::string_view file, Outcome& outcome) {
    // The placement's own message is passed on, tagged with the file. Slots are claimed and named
    // only when placement succeeded.
    const Placement placed = placeSet(k, n, SetStart::Behind, SetEntry::Blank);
    outcome.note(aboutFile(placed.said(), file));
    if (placed.placed()) {
        markPresent(k);
        forgetComposite();
        DATASET_TEXT.DATA_FILE_NAME(k) = file;
    }
    return placed.intervals;
}

void resetReadSetFitState(Int k) {
    auto& I = DATASET_INFO;
    I.DISPLAY_DATA(k) = 0;
    // The fit range is the file's: its fitting boundaries, or in files that
    // keep none its interval range, or else the whole set; nothing of the
    // set read before.
    fitWholeSet(k);
    for (int m = 1; m <= 3; ++m) FIT_RESULTS.MODE_SHOWN(m, k) = 0;
    I.SIZE_TYPE_DISP(k) = I.SIZE_TYPE_IN(k);
    I.WEIGHTING_DISP(k) = I.WEIGHTING_IN(k);
    resetFitResultSlots(k);
}

void finishReadSet(Int k) {
    auto& I = DATASET_INFO;
    if (I.PRESENT(k) == 1) {
        const Int unit = UNITS.DENSITY_UNITS_IN(k);
        // Stores the density in kg/m³ only when the input unit is a density unit.
        if (isDensityUnit(unit)) I.DENSITY_KGM3(k) = I.DENSITY(k) * CONVERSION_TABLES.DENSITY_FACTOR(unit);
        CONVERTDATA(k);
    }
    // Unlike convertLoadedSet, N_SETS is left unchanged when no set is present.
    for (Int s = kComponentSets; s >= 1; --s) {
        if (I.PRESENT(s) == 1) {
            I.N_SETS = s;
            break;
        }
    }
}

void rememberDisplayWeightUnit(Int k) {
    const Int w = DATASET_INFO.WEIGHTING_DISP(k);
    // Stores the displayed weight unit under the set's weighting, so each weighting keeps its own
    // unit.
    if (isWeighting(w)) UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k) = UNITS.WEIGHT_UNITS_DISP(k);
}

}  // namespace files
