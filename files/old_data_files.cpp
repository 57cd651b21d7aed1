// Readers of the two oldest data-file generations, each holding one data
// set: READEROLD (the plain layout and the layouts A, B and C, named by the
// first character of the file) and READER_E (the layouts D and E). Both take
// every line by its position; nothing is searched for. A file is taken
// whole or not at all: a line that does not read (READER_E's parameter and
// freeze fields aside) or sizes out of order end the reading with the file
// refused, and the caller gives back what was read.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "files/data_file.h"
#include "files/file_text.h"
#include "files/old_data_files.h"
#include "files/set_loading.h"
#include "textio/read.h"
#include "textio/text.h"

namespace files {

namespace {

using namespace core;

constexpr int kTextLength = 255;
constexpr std::size_t kTextBoxLineLength = 2000;

bool isLogAxis(Int k) { return DATASET_TEXT.X_AXIS_MODE(k).view().substr(0, 3) == "LOG"; }

// Old overlay words by meaning; another word (NONE among them) leaves the
// set's overlay as it was.
void takeOverlayWord(Int k, std::string_view word) {
    NAME_TABLES.FUNCTION_KEYWORDS(k) = word;
    const std::pair<std::string_view, Int> words[] = {
        {"BASE", OVERLAY_BASE}, {"SUPR", OVERLAY_SUPERIMPOSED}, {"STAK", OVERLAY_STACKED},  {"MERG", OVERLAY_MERGED},
        {"ADD", OVERLAY_ADDED}, {"AVG", OVERLAY_AVERAGED},      {"SUB", OVERLAY_SUBTRACTED}};
    for (const auto& [w, code] : words)
        if (textio::equalPadded(word, w)) DATASET_INFO.OVERLAY_MODE(k) = code;
}

// Weighting codes of these files: 0 to 4, the later three one below
// today's (2, 3, 4 are surface, volume and mass).
bool isOldWeighting(Int w) { return w >= 0 && w <= 4; }
Int newWeighting(Int w) { return w > 1 ? w + 1 : w; }

// The unit remembered for a size type or weighting of set k (a weighting
// without an entry keeps the unit it has).
void takeRememberedUnits(Int k, bool input) {
    const auto& I = DATASET_INFO;
    const Int sizeType = input ? I.SIZE_TYPE_IN(k) : I.SIZE_TYPE_DISP(k);
    const Int weighting = input ? I.WEIGHTING_IN(k) : I.WEIGHTING_DISP(k);
    Int& sizeUnit = input ? UNITS.SIZE_UNITS_IN(k) : UNITS.SIZE_UNITS_DISP(k);
    Int& weightUnit = input ? UNITS.WEIGHT_UNITS_IN(k) : UNITS.WEIGHT_UNITS_DISP(k);
    if (isSizeType(sizeType)) sizeUnit = UNIT_FACTORS.SIZE_UNITS_BY_TYPE(sizeType, k);
    if (isWeighting(weighting)) weightUnit = UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(weighting, k);
}

// A function word of an input-fit block: the code it requests for the
// mode; modes 2 and 3 are held back until the target is missed.
void takeModeFunction(Int k, int m, std::string_view word) {
    const std::pair<std::string_view, Int> words[] = {
        {"NORM", FUNCTION_NORMAL}, {"LNDF", FUNCTION_LOGNORMAL}, {"RSRM", FUNCTION_ROSIN_RAMMLER}};
    constexpr Int kDeferred = 1000;
    for (const auto& [w, code] : words)
        if (textio::equalPadded(word, w)) FIT_SETTINGS.FIT_FUNCTION(m, k) = m == 1 ? code : code + kDeferred;
}

// The words of modes 1 to 3 in columns 7-10, 24-27 and 41-44.
void takeModeWords(Int k, const std::string& line) {
    for (int m = 1; m <= 3; ++m) DATASET_TEXT.MODE_TYPE_WORDS(m, k) = columns(line, 17 * m - 10, 4);
}

// Six parameter lines (A6, F11.0) x 3: values in columns 7-17, 24-34, 41-51.
bool readParameterLines(LineInput& in, PerParamModeSet<Real>& params, Int k) {
    std::string line;
    for (int p = 1; p <= 6; ++p) {
        if (!in.next(line)) return false;
        for (int m = 1; m <= 3; ++m)
            if (!readReal(in, columns(line, 17 * m - 10, 11), 0, params(p, m, k))) return false;
    }
    return true;
}

// A mode line of layout A (A4, 2X, 3(1X, A7, G12.6), 3X, I2): its values in
// columns 15-26, 35-46, 55-66.
bool readModeLineValues(LineInput& in, const std::string& line, PerParamModeSet<Real>& params, int m, Int k) {
    for (int p = 1; p <= 3; ++p)
        if (!readReal(in, columns(line, 20 * p - 5, 12), 6, params(p, m, k))) return false;
    return true;
}

// A set's texts and settings up to its points, as read.
struct OldHead {
    std::string title, xCaption, yCaption;
    bool hasTextBox = false;
    Int textBoxLines = 0;
    std::string textBox;
    Int intervals = 0;
    Real density = 0;
    Int densityUnit = 1, weightTechnique = 0;
    std::string overlayWord, xAxis;
    Int sizeType = 0, sizeUnit = 0, weighting = 0, weightUnit = 0, dataType = 0;
};

// The set's types and count can be read into a set: a data form and size
// type the program knows, and one interval at least (cumulative forms count
// N + 1 points; h.intervals becomes N). Otherwise what was found is kept
// as the input's fault.
bool validHead(OldHead& h, LineInput& in) {
    auto noSet = [&in](std::string what) {
        in.setFault(std::move(what));
        return false;
    };
    if (!isDataType(h.dataType)) return noSet("data type " + std::to_string(h.dataType) + ", which is no data form");
    if (!isSizeType(h.sizeType)) return noSet("size type " + std::to_string(h.sizeType) + ", which is no size type");
    if (h.intervals < 1) return noSet(std::to_string(h.intervals) + " intervals");
    if (h.dataType >= DATA_CUM_LESS) --h.intervals;
    return h.intervals >= 1 || noSet("one point of cumulative data");
}

// The placing common to both readers: the set's N intervals, its texts and
// types taken in, its fit state reset. False (nothing taken) when the store
// has no room for it (the data-limit message in the outcome).
bool placeOldSet(Int k, const OldHead& h, std::string_view file, Outcome& outcome) {
    if (placeReadSet(k, h.intervals, file, outcome) < 1) return false;
    auto& I = DATASET_INFO;
    auto& T = DATASET_TEXT;
    T.PLOT_TITLE(k) = h.title;
    T.X_CAPTION(k) = h.xCaption;
    T.Y_CAPTION(k) = h.yCaption;
    if (h.hasTextBox) {
        T.TEXT_BOX = h.textBox;
        if (h.textBoxLines > 0) APP_STATE.TEXT_BOX_DEFAULTS_LOADED = kTrue;
    }
    I.DENSITY(k) = h.density;
    if (isDensityUnit(h.densityUnit)) UNITS.DENSITY_UNITS_IN(k) = h.densityUnit;
    I.WEIGHT_TECHNIQUE(k) = h.weightTechnique;
    takeOverlayWord(k, h.overlayWord);
    T.X_AXIS_MODE(k) = h.xAxis;
    I.SIZE_TYPE_IN(k) = h.sizeType;
    I.WEIGHTING_IN(k) = h.weighting;
    I.DATA_TYPE_IN(k) = h.dataType;
    resetReadSetFitState(k);
    return true;
}

// What the reading of a file of the oldest generations came to.
class OldRead {
public:
    OldRead(std::string text, std::string_view file) : in_(std::move(text)), file_(file) {}
    const Outcome& said() const { return said_; }

protected:
    // The file refused where reading stopped: why, or by default the read
    // error at the line where it stopped.
    bool refuse(std::optional<Message> why = std::nullopt) {
        said_ = Outcome::failed(why ? *why : readErrorAt(file_, in_));
        return false;
    }
    // Reads set k's rows; the file refused when they are not whole or their
    // sizes not in order; a first class boundary of 0 replaced.
    bool readRows(Int k, Int pointsInFile, RowLayout layout) {
        rows_ = readSetPoints(in_, k, pointsInFile, layout, true);
        if (rows_.stop == RowsRead::Stop::BadSize) return refuse(badSizeAt(file_, rows_.badSizeLine, rows_.badSize));
        return rows_.ok() || refuse();
    }
    // Ends a read: a first boundary of 0 replaced, the missing sizes
    // derived, the fitting boundaries read taken in the display size type
    // and unit read, the set finished; a fit range the file keeps only as
    // interval numbers becomes the edges of those intervals on the set as
    // converted.
    bool finish(Int k) {
        if (rows_.zeroFirstBoundary && !replaceZeroFirstBoundary(k, file_, rows_.firstRowLine, said_))
            return refuse(badSizeAt(file_, rows_.firstRowLine,
                                    "a first class boundary of " +
                                        shortestText(DATASET_POINTS.POINT_SIZE(DATASET_INFO.FIRST(k))) +
                                        " that the next boundaries give no step to replace"));
        deriveOldFileSizes(k);
        chooseFitBoundaries(k, DATASET_INFO.FIT_START(k), DATASET_INFO.FIT_END(k));
        finishReadSet(k);
        if (fitIntervals_) fitBoundariesFromIntervals(k, fitIntervals_->first, fitIntervals_->second);
        return true;
    }
    // Reads the fit range as the store indices of its first and last
    // converted interval.
    bool readFitIntervals() {
        Int first = 0, last = 0;
        if (!(keyedInt(in_, 31, first) && keyedInt(in_, 31, last))) return false;
        fitIntervals_ = {first, last};
        return true;
    }

    LineInput in_;
    std::string file_;
    Outcome said_;
    RowsRead rows_;
    std::optional<std::pair<Int, Int>> fitIntervals_;
};

// ---------------------------------------------------------------- READEROLD

class OldReader : public OldRead {
public:
    OldReader(std::string text, std::string_view file, Int k) : OldRead(std::move(text), file), k_(k) {}
    bool read();

private:
    bool readHead(OldHead& h);
    bool readInputFitBlock();
    bool readDisplayBlock();
    bool readFitResultBlock();

    Int k_;
    char layout_ = ' ';  // 'A', 'B', 'C', or any character below 'A' for the plain layout
};

bool OldReader::readHead(OldHead& h) {
    std::string line;
    if (!in_.next(line)) return false;
    layout_ = line.empty() ? ' ' : line[0];
    if (static_cast<unsigned char>(layout_) < 'A') layout_ = ' ';
    if (!in_.skip()) return false;
    for (std::string* text : {&h.title, &h.xCaption, &h.yCaption}) {
        if (!in_.next(line)) return false;
        *text = std::string(std::string_view(line).substr(0, kTextLength));
    }
    if (!(in_.skip(3) && keyedInt(in_, 31, h.intervals) && in_.next(line) &&
          readReal(in_, columns(line, 31, 5), 3, h.density) && keyedInt(in_, 31, h.weightTechnique)))
        return false;
    if (!in_.next(line)) return false;
    h.overlayWord = columns(line, 31, 4);
    if (!in_.next(line)) return false;
    h.xAxis = columns(line, 31, 4);
    if (layout_ == 'C' && !in_.skip()) return false;
    Int oldWeighting = 0;
    if (!(in_.skip(2) && keyedInt(in_, 31, oldWeighting) && keyedInt(in_, 31, h.sizeType) &&
          keyedInt(in_, 31, h.dataType)))
        return false;
    if (!isOldWeighting(oldWeighting)) {
        in_.setFault("weighting " + std::to_string(oldWeighting) + ", which is no weighting of these files");
        return false;
    }
    h.weighting = newWeighting(oldWeighting);
    h.densityUnit = 1;  // these files give densities in gm/cm3
    return true;
}

bool OldReader::readInputFitBlock() {
    std::string line;
    if (layout_ == 'A') {
        if (!in_.skip(2)) return refuse();
        for (int m = 1; m <= 3; ++m)
            if (!in_.next(line) || !readModeLineValues(in_, line, FIT_RESULTS.REPORT_PARAMS, m, k_)) return refuse();
        return in_.skip(2) || refuse();
    }
    if (layout_ != 'B' && layout_ != 'C') return true;
    if (!in_.skip(3) || !in_.next(line)) return refuse();
    takeModeWords(k_, line);
    for (int m = 1; m <= 3; ++m) takeModeFunction(k_, m, DATASET_TEXT.MODE_TYPE_WORDS(m, k_).view());
    for (int m = 4; m <= kModes; ++m) FIT_SETTINGS.FIT_FUNCTION(m, k_) = FUNCTION_NONE;
    if (!readParameterLines(in_, FIT_RESULTS.REPORT_PARAMS, k_) || !in_.next(line)) return refuse();
    for (int m = 1; m <= 3; ++m)
        if (!readInt(in_, columns(line, 16 * m - 6, 3), FIT_RESULTS.MODE_SHOWN(m, k_))) return refuse();
    return in_.skip(3) || refuse();
}

bool OldReader::readDisplayBlock() {
    auto& I = DATASET_INFO;
    Int oldWeighting = 0, sizeType = 0, dataType = 0;
    if (!(in_.skip(layout_ == 'A' ? 3 : 2) && keyedInt(in_, 31, oldWeighting) && keyedInt(in_, 31, sizeType) &&
          keyedInt(in_, 31, dataType) && keyedInt(in_, 31, I.DISPLAY_DATA(k_))))
        return false;
    if (isOldWeighting(oldWeighting)) I.WEIGHTING_DISP(k_) = newWeighting(oldWeighting);
    if (isSizeType(sizeType)) I.SIZE_TYPE_DISP(k_) = sizeType;
    if (isDataType(dataType)) I.DATA_TYPE_DISP(k_) = dataType;
    if (layout_ == ' ') return true;
    return readFitIntervals();
}

bool OldReader::readFitResultBlock() {
    std::string line;
    if (layout_ == 'A') {
        if (!in_.skip(2)) return false;
        for (int m = 1; m <= 3; ++m) {
            if (!in_.next(line) || !readModeLineValues(in_, line, FIT_RESULTS.FIT_PARAMS, m, k_) ||
                !readInt(in_, columns(line, 70, 2), FIT_RESULTS.MODE_SHOWN(m, k_)))
                return false;
            DATASET_TEXT.MODE_TYPE_WORDS(m, k_) = columns(line, 1, 4);
        }
        return true;
    }
    if (!in_.skip(3) || !in_.next(line)) return false;
    takeModeWords(k_, line);
    return readParameterLines(in_, FIT_RESULTS.FIT_PARAMS, k_);
}

bool OldReader::read() {
    OldHead head;
    if (!readHead(head) || !validHead(head, in_)) return refuse();
    if (!placeOldSet(k_, head, file_, said_)) return false;
    if (!readInputFitBlock() || !readRows(k_, head.intervals, RowLayout::Plain)) return false;
    if (!readDisplayBlock() || !readFitResultBlock()) return refuse();
    takeRememberedUnits(k_, true);
    takeRememberedUnits(k_, false);
    return finish(k_);
}

// ---------------------------------------------------------------- READER_E

class IntermediateReader : public OldRead {
public:
    IntermediateReader(std::string text, std::string_view file, Int k) : OldRead(std::move(text), file), k_(k) {}
    bool read();

private:
    bool readHead(OldHead& h);
    bool readTail(Int pointsInFile);

    Int k_;
    bool layoutE_ = false;
};

bool IntermediateReader::readHead(OldHead& h) {
    std::string line;
    if (!in_.next(line)) return false;
    layoutE_ = !line.empty() && line[0] == 'E';
    if (!in_.skip()) return false;
    for (std::string* text : {&h.title, &h.xCaption, &h.yCaption}) {
        if (!in_.next(line)) return false;
        *text = std::string(textFrom(line, 9).substr(0, kTextLength));
    }
    if (layoutE_) {
        h.hasTextBox = true;
        if (!in_.next(line) || !readInt(in_, columns(line, 19, 10), h.textBoxLines)) return false;
        for (Int n = 0; n < h.textBoxLines; ++n) {
            if (!in_.next(line)) break;
            if (h.textBox.size() > static_cast<std::size_t>(kTextBoxLength)) continue;  // full
            if (n > 0) h.textBox += "{\\n}";
            const std::string_view text = textio::trimRight(std::string_view(line).substr(0, kTextBoxLineLength));
            h.textBox += text.empty() ? std::string_view(" ") : text;  // an empty line keeps its place
        }
    }
    if (!(in_.skip(2) && keyedInt(in_, 31, h.intervals) && keyedReal(in_, 31, 5, h.density) &&
          keyedInt(in_, 31, h.densityUnit) && keyedInt(in_, 31, h.weightTechnique)))
        return false;
    if (!in_.next(line)) return false;
    h.overlayWord = columns(line, 31, 4);
    if (!in_.next(line)) return false;
    h.xAxis = columns(line, 31, 4);
    if (!(in_.skip(2) && keyedInt(in_, 31, h.sizeType) && keyedInt(in_, 31, h.sizeUnit) &&
          keyedInt(in_, 31, h.weighting) && keyedInt(in_, 31, h.weightUnit) && keyedInt(in_, 31, h.dataType)))
        return false;
    return isWeightingCode(h.weighting) && in_.skip(3);
}

bool IntermediateReader::readTail(Int pointsInFile) {
    auto& I = DATASET_INFO;
    Int sizeType = 0, sizeUnit = 0, weighting = 0, weightUnit = 0, dataType = 0, mergeRatio = 0;
    logical display = kFalse;
    if (!(in_.skip(2) && keyedInt(in_, 31, sizeType) && keyedInt(in_, 31, sizeUnit) && keyedInt(in_, 31, weighting) &&
          keyedInt(in_, 31, weightUnit)))
        return false;
    if (isSizeType(sizeType)) I.SIZE_TYPE_DISP(k_) = sizeType;
    if (isSizeUnit(sizeUnit)) UNITS.SIZE_UNITS_DISP(k_) = sizeUnit;
    if (isWeightingCode(weighting)) I.WEIGHTING_DISP(k_) = weighting;
    if (isWeightUnit(I.WEIGHTING_DISP(k_), weightUnit)) UNITS.WEIGHT_UNITS_DISP(k_) = weightUnit;
    rememberDisplayWeightUnit(k_);
    if (layoutE_) {
        if (!in_.skip() || !keyedInt(in_, 31, mergeRatio)) return false;
        if (mergeRatio > 0) CONDITIONING.MIN_MERGE_RATIO(k_) = mergeRatio;
    }
    if (!keyedInt(in_, 31, dataType) || !keyedFlag(in_, 31, display)) return false;
    if (isDataType(dataType)) I.DATA_TYPE_DISP(k_) = dataType;
    I.DISPLAY_DATA(k_) = textio::isTrue(display) ? 1 : 0;
    if (layoutE_ && !(keyedReal(in_, 31, 5, I.FIT_START(k_)) && keyedReal(in_, 31, 5, I.FIT_END(k_)))) return false;
    if (!readFitIntervals()) return false;

    // The converted points are not read: they are made again from the input.
    if (!in_.skip(3) || !in_.skip(pointsInFile) || !in_.skip((I.DATA_TYPE_DISP(k_) == DATA_CLASSIFIED ? 1 : 0) + 2))
        return false;

    // The fit settings of this one set.
    Int modeFlag = 0, maxModes = 0;
    if (!(keyedInt(in_, 31, modeFlag) && keyedInt(in_, 31, maxModes) &&
          keyedReal(in_, 31, 5, CONDITIONING.TARGET_CRITERION(k_))))
        return false;
    FIT_SETTINGS.FIT_MODE_FLAG(k_) = modeFlag;
    if (maxModes >= 1 && maxModes <= kModes) FIT_SETTINGS.MAX_MODES(k_) = maxModes;
    if (!(keyedFlag(in_, 31, PLOT_SETTINGS.SHOW_FLAGS(2)) && keyedFlag(in_, 31, PLOT_SETTINGS.SHOW_FLAGS(3))))
        return false;

    // Mode words, parameters and freeze flags; a field that does not hold a
    // number leaves its value as it was. Modes 2 and 3 are read from two
    // columns before where the newer writers put them to the field's last
    // column, 40 and 57, as the newer readers read them, so that an
    // 11-character value keeps its last character.
    std::string line;
    if (!in_.skip() || !in_.next(line)) return false;
    for (int m = 1; m <= 3; ++m) DATASET_TEXT.MODE_TYPE_WORDS(m, k_) = columns(line, 17 * m - 3, 4);
    const int valueColumns[3] = {14, 28, 45};
    const int valueWidths[3] = {12, 13, 13};
    for (int p = 1; p <= 3; ++p) {
        if (!in_.next(line)) return false;
        for (int m = 1; m <= 3; ++m)
            readReal(columns(line, valueColumns[m - 1], valueWidths[m - 1]), 0, FIT_RESULTS.FIT_PARAMS(p, m, k_));
    }
    if (!in_.skip()) return false;
    for (int p = 1; p <= 3; ++p) {
        if (!in_.next(line)) return false;
        for (int m = 1; m <= 3; ++m) readInt(columns(line, 17 * m - 2, 3), FIT_SETTINGS.FREEZE(p, m, k_));
    }
    for (int p = 1; p <= 3; ++p)
        for (int m = 1; m <= 3; ++m)
            if (FIT_SETTINGS.FREEZE(p, m, k_) == 1) FIT_SETTINGS.PARAM(p, m, k_) = FIT_RESULTS.FIT_PARAMS(p, m, k_);
    return true;
}

bool IntermediateReader::read() {
    OldHead head;
    if (!readHead(head) || !validHead(head, in_)) return refuse();
    if (!placeOldSet(k_, head, file_, said_)) return false;
    if (isSizeUnit(head.sizeUnit)) UNITS.SIZE_UNITS_IN(k_) = head.sizeUnit;
    if (isWeightUnit(head.weighting, head.weightUnit)) UNITS.WEIGHT_UNITS_IN(k_) = head.weightUnit;
    if (!readRows(k_, head.intervals, RowLayout::WithInclude)) return false;
    if (!readTail(head.intervals)) return refuse();
    return finish(k_);
}

bool validSlot(Int slot) { return slot >= 1 && slot <= kComponentSets; }

}  // namespace

void deriveOldFileSizes(Int k) {
    auto& P = DATASET_POINTS;
    const auto& I = DATASET_INFO;
    const Int first = I.FIRST(k);
    const Int last = I.LAST(k);
    const Int n = I.N_INTERVALS(k);
    if (first < 1 || last < first || last + 1 > kPointStoreSize) return;
    const bool logAxis = isLogAxis(k);
    const Int type = I.DATA_TYPE_IN(k);
    if (type == DATA_CLASSIFIED || type >= DATA_CUM_LESS) {
        for (Int j = first; j <= last; ++j) {
            const Real lo = P.POINT_SIZE(j);
            const Real hi = P.POINT_SIZE(j + 1);
            P.POINT_SIZE2(j) = logAxis ? std::sqrt(lo * hi) : (lo + hi) / 2.0f;
        }
    } else if (type == DATA_FREQUENCY) {
        const Real s1 = P.POINT_SIZE2(first);
        const Real sN = P.POINT_SIZE2(last);
        const Real count = static_cast<Real>(n);
        P.POINT_SIZE(first) =
            logAxis ? s1 / std::sqrt(std::pow(sN / s1, 1.0f / count)) : s1 - ((sN - s1) / count) / 2.0f;
        for (Int j = first; j <= last; ++j) {
            const Real s = P.POINT_SIZE2(j);
            P.POINT_SIZE(j + 1) = logAxis ? s * s / P.POINT_SIZE(j) : 2.0f * s - P.POINT_SIZE(j);
        }
    }
}

namespace {

// A file's text read by one of the two readers: what it said, and whether
// the set was loaded.
template <typename Reader>
Outcome readWith(std::string text, std::string_view file, Int slot) {
    if (!validSlot(slot)) return Outcome::failed();
    Reader reader(std::move(text), file, slot);
    const bool loaded = reader.read();
    Outcome read = reader.said();
    if (!loaded) read.fail();
    return read;
}

// The file read whole with one of the two readers, and taken whole or not
// at all.
template <typename Reader>
Outcome readFileWith(std::string_view name, Int slot) {
    const std::string file = fileNameOf(name);
    std::string text;
    if (Outcome read = readDataFileText(file, text); !read.ok()) return read;
    const StateCheckpoint before;
    Outcome read = readWith<Reader>(std::move(text), file, slot);
    if (!read.ok()) before.restore();
    return read;
}

}  // namespace

Outcome readOldestFile(std::string text, std::string_view file, Int slot) {
    return readWith<OldReader>(std::move(text), file, slot);
}

Outcome readIntermediateFile(std::string text, std::string_view file, Int slot) {
    return readWith<IntermediateReader>(std::move(text), file, slot);
}

Outcome READEROLD(std::string_view name, Int slot) { return readFileWith<OldReader>(name, slot); }

Outcome READER_E(std::string_view name, Int slot) { return readFileWith<IntermediateReader>(name, slot); }

}  // namespace files
