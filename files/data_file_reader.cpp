// Readers of the data file: the dispatch by first line (READER) and the
// readers of the numbered generations, READER2007 for version 20071 and
// later and READERNEW for the versions before it.
//
// A block is found by its marker line and then read line by line in the
// writer's order: keys are skipped by their width, values taken from the
// columns behind them, input rows read in free layout. A file is taken
// whole or not at all: a block or a composite block that breaks off, a line
// that does not read (a value that is no finite number or does not fit its
// field), sizes that are not above 0 or not strictly in order, or fewer
// blocks than the file announces refuse the file, and everything read from
// it before is given back (StateCheckpoint). One message says where reading
// stopped, naming the file and the line. A file that ends after its last
// block without a composite block is whole; blocks beyond the last
// component slot are read, to know that the file is whole, but left out,
// and said.
#include <algorithm>
#include <optional>
#include <string>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/messages.h"
#include "files/data_file.h"
#include "files/file_text.h"
#include "files/old_data_files.h"
#include "files/set_loading.h"
#include "textio/read.h"
#include "textio/text.h"

namespace files {

namespace {

using namespace core;

constexpr std::string_view kBlockMarker = "-------------------- DATA SET";
constexpr std::string_view kFittingMarker = " ****************** FITTING FUNCTION";
constexpr std::string_view kCompositeMarker = " ---------------------- COMPOSITE DATA SET";
constexpr std::string_view kCompositeFittingMarker = " ****************** FITTING FUNCTION PARAMETERS";
constexpr Int kFirst2007Version = 20071;
constexpr std::size_t kTextBoxLineLength = 2000;
constexpr std::string_view kTextBoxSeparator = "{\\n}";

const Message kNotFound{"read error", "Could not find data set in file."};

// Only some of the file's data sets could be loaded: the component slots
// end at data set 4.
Message setsLeftOut(Int loaded, Int inFile, std::string_view file) {
    const std::string n = std::to_string(loaded);
    return aboutFile({"Data sets left out", "Only " + n + " of the " + std::to_string(inFile) +
                                                " data sets in the file " + (loaded == 1 ? "was" : "were") +
                                                " loaded: there is no component data set after data set 4."},
                     file);
}

// A block's texts and settings up to its points, as read.
struct BlockHead {
    std::string title, label, xCaption, yCaption;
    Int textBoxLines = 0;
    std::string textBox;
    Int intervals = 0;
    Real density = 0;
    Int densityUnit = 0, weightTechnique = 0, overlay = 0, rescale = 0;
    std::string xAxis;
    Int sizeType = 0, sizeUnit = 0, weighting = 0, weightUnit = 0, dataType = 0;
    Int errorType = 0, showErrorBars = 0;
};

class NumberedReader {
public:
    NumberedReader(std::string text, std::string name, bool current, SlotLabel slotLabel = SlotLabel::Taken)
        : in_(std::move(text)), name_(std::move(name)), current_(current), slotLabel_(slotLabel) {}
    // Done when a set was loaded; refused (nothing loaded, one message
    // saying where reading stopped) when the file is not whole.
    Outcome read(Int slot);

private:
    bool readHead(BlockHead& h);
    bool readBlock(Int k, Outcome& said, bool& loaded);
    void takeHead(Int k, const BlockHead& h);
    bool readTail(Int k);
    bool readComposite();
    // Ends the reading with the file refused: why, or by default the read
    // error at the line where reading stopped.
    bool refuse(Message why) {
        refusal_ = std::move(why);
        return false;
    }
    Outcome refused() const { return Outcome::failed(refusal_ ? *refusal_ : readErrorAt(name_, in_)); }
    // A block whose count or data type make no set: what was found.
    bool noSet(std::string what) {
        in_.setFault(std::move(what));
        return false;
    }

    LineInput in_;
    std::string name_;
    bool current_;  // READER2007's layout; READERNEW's otherwise
    SlotLabel slotLabel_;
    Outcome said_;
    std::optional<Message> refusal_;
};

bool NumberedReader::readHead(BlockHead& h) {
    std::string line;
    auto text = [&](std::string& target) {
        if (!in_.next(line)) return false;
        target = std::string(textFrom(line, 9));
        return true;
    };
    if (!(text(h.title) && text(h.label) && text(h.xCaption) && text(h.yCaption))) return false;
    // A label left blank names the file the title came from.
    if (h.label.empty() || h.label[0] == ' ') {
        const std::string_view title = textio::trimRight(h.title);
        const std::size_t sep = title.find_last_of("\\/");
        h.label = sep == std::string_view::npos ? std::string(title) : std::string(title.substr(sep));
    }

    if (!in_.next(line) || !readInt(in_, columns(line, 19, 10), h.textBoxLines)) return false;
    for (Int n = 0; n < h.textBoxLines; ++n) {
        if (!in_.next(line)) break;  // the text box ends where the file does
        if (h.textBox.size() > static_cast<std::size_t>(kTextBoxLength)) continue;  // full: the rest is cut
        if (n > 0) h.textBox += kTextBoxSeparator;
        h.textBox += textio::trimRight(std::string_view(line).substr(0, kTextBoxLineLength));
    }

    // A set holds one interval at least (cumulative forms count their N + 1
    // points).
    if (!(in_.skip(2) && keyedInt(in_, 31, h.intervals))) return false;
    if (h.intervals < 1) return noSet(std::to_string(h.intervals) + " intervals");
    if (!(keyedReal(in_, 31, 5, h.density) && keyedInt(in_, 31, h.densityUnit) &&
          keyedInt(in_, 31, h.weightTechnique) && keyedInt(in_, 31, h.overlay) && keyedInt(in_, 51, h.rescale) &&
          in_.next(line)))
        return false;
    h.xAxis = columns(line, 31, 4);
    // The points' layout hangs on the data type.
    if (!(in_.skip(2) && keyedInt(in_, 31, h.sizeType) && keyedInt(in_, 31, h.sizeUnit) &&
          keyedInt(in_, 31, h.weighting) && keyedInt(in_, 31, h.weightUnit) && keyedInt(in_, 31, h.dataType)))
        return false;
    if (!isDataType(h.dataType)) return noSet("data type " + std::to_string(h.dataType) + ", which is no data form");
    if (h.dataType >= DATA_CUM_LESS && --h.intervals < 1) return noSet("one point of cumulative data");
    if (current_ && !(keyedInt(in_, 51, h.errorType) && keyedInt(in_, 51, h.showErrorBars))) return false;
    return in_.skip(3);
}

void NumberedReader::takeHead(Int k, const BlockHead& h) {
    auto& I = DATASET_INFO;
    auto& T = DATASET_TEXT;
    T.PLOT_TITLE(k) = h.title;
    // Labels 1 to 15 are the multi-plot list's while it is kept: no
    // block's label replaces an entry's.
    if (slotLabel_ == SlotLabel::Taken) MULTIPLOT_LIST.SET_LABEL(k) = h.label;
    T.X_CAPTION(k) = h.xCaption;
    T.Y_CAPTION(k) = h.yCaption;
    T.TEXT_BOX = h.textBox;
    if (h.textBoxLines >= 1) APP_STATE.TEXT_BOX_DEFAULTS_LOADED = kTrue;
    I.DENSITY(k) = h.density;
    keepIf(isDensityUnit(h.densityUnit), UNITS.DENSITY_UNITS_IN(k), h.densityUnit);
    I.WEIGHT_TECHNIQUE(k) = h.weightTechnique;
    keepIf(isOverlayMode(h.overlay), I.OVERLAY_MODE(k), h.overlay);
    keepIf(isRescaleMode(h.rescale), I.RESCALE_MODE(k), h.rescale);
    T.X_AXIS_MODE(k) = h.xAxis;
    keepIf(isSizeType(h.sizeType), I.SIZE_TYPE_IN(k), h.sizeType);
    keepIf(isSizeUnit(h.sizeUnit), UNITS.SIZE_UNITS_IN(k), h.sizeUnit);
    keepIf(isWeightingCode(h.weighting), I.WEIGHTING_IN(k), h.weighting);
    keepIf(isWeightUnit(I.WEIGHTING_IN(k), h.weightUnit), UNITS.WEIGHT_UNITS_IN(k), h.weightUnit);
    I.DATA_TYPE_IN(k) = h.dataType;
    if (current_) {
        keepIf(isErrorType(h.errorType), I.ERROR_TYPE(k), h.errorType);
        I.SHOW_ERROR_BARS(k) = h.showErrorBars;
    }
}

// The converted settings and the fitting settings of a placed set.
bool NumberedReader::readTail(Int k) {
    auto& I = DATASET_INFO;
    auto& C = CONDITIONING;
    Int sizeType = 0, sizeUnit = 0, weighting = 0, weightUnit = 0, maxPerDecade = 0, mergeMethod = 0, mergeRatio = 0,
        dataType = 0;
    Real minFreq = 0, maxMinRatio = 0, fitStart = 0, fitEnd = 0;
    logical display = kFalse;
    if (!(in_.skip(2) && keyedInt(in_, 31, sizeType) && keyedInt(in_, 31, sizeUnit) && keyedInt(in_, 31, weighting) &&
          keyedInt(in_, 31, weightUnit)))
        return false;
    keepIf(isSizeType(sizeType), I.SIZE_TYPE_DISP(k), sizeType);
    keepIf(isSizeUnit(sizeUnit), UNITS.SIZE_UNITS_DISP(k), sizeUnit);
    keepIf(isWeightingCode(weighting), I.WEIGHTING_DISP(k), weighting);
    keepIf(isWeightUnit(I.WEIGHTING_DISP(k), weightUnit), UNITS.WEIGHT_UNITS_DISP(k), weightUnit);
    rememberDisplayWeightUnit(k);
    if (!(keyedInt(in_, 31, maxPerDecade) && keyedReal(in_, 31, 5, minFreq) && keyedReal(in_, 31, 5, maxMinRatio) &&
          keyedInt(in_, 31, mergeMethod) && keyedInt(in_, 31, mergeRatio) && keyedInt(in_, 31, dataType) &&
          keyedFlag(in_, 31, display) && keyedReal(in_, 31, 5, fitStart) && keyedReal(in_, 31, 5, fitEnd)))
        return false;
    keepIf(maxPerDecade > 0, C.MAX_INT_PER_DECADE(k), maxPerDecade);
    C.MIN_FREQ_VALUE(k) = minFreq;
    C.MAXMIN_FREQ_RATIO(k) = maxMinRatio;
    C.MERGE_METHOD(k) = mergeMethod;
    keepIf(mergeRatio > 0, C.MIN_MERGE_RATIO(k), mergeRatio);
    keepIf(isDataType(dataType), I.DATA_TYPE_DISP(k), dataType);
    I.DISPLAY_DATA(k) = textio::isTrue(display) ? 1 : 0;
    core::chooseFitBoundaries(k, fitStart, fitEnd);

    // The converted points are not read: they are made again from the input.
    std::string line;
    if (!findLineStarting(in_, kFittingMarker, line)) return false;
    if (current_) {
        Int source = 0;
        if (!keyedInt(in_, 51, source)) return false;
        FIT_SETTINGS.COMPOSITE_MODE_SOURCE = source;
    }
    for (int m = 1; m <= 3; ++m) {
        Int code = 0;
        if (!keyedInt(in_, 51, code)) return false;
        keepIf(isFittingFunction(code), FIT_SETTINGS.FIT_FUNCTION(m, k), code);
    }
    if (!findLineStarting(in_, "Target", line) || !readReal(in_, columns(line, 31, 15), 5, C.TARGET_CRITERION(k)))
        return false;
    if (!(keyedFlag(in_, 31, PLOT_SETTINGS.SHOW_FLAGS(2)) && keyedFlag(in_, 31, PLOT_SETTINGS.SHOW_FLAGS(3))))
        return false;

    // The table of fitted parameters: the totals, second- and third-
    // parameter rows of modes 1 to 3; then the freeze flags. The writer puts
    // mode 1's value from column 14 and mode m's from column 17m - 4, at
    // most 11 characters; modes 2 and 3 are read over their whole 13-column
    // fields, 28 to 40 and 45 to 57, each of which begins two columns before
    // the value the writer puts in it.
    // A row with a value too wide for its field has every mode's value, in
    // free layout behind the label's colon (column 13); it is told by a
    // character in column 26 or 27, which the fixed layout leaves blank.
    if (!in_.skip(2)) return false;
    const int valueColumns[3] = {14, 28, 45};
    const int valueWidths[3] = {12, 13, 13};
    for (int p = 1; p <= 3; ++p) {
        if (!in_.next(line)) return false;
        if (columns(line, 26, 2) != "  ") {
            textio::ListReader values(textFrom(line, 14));
            for (int m = 1; m <= 3; ++m)
                if (values.read(FIT_RESULTS.FIT_PARAMS(p, m, k)) != textio::ReadStatus::Ok) return false;
            continue;
        }
        for (int m = 1; m <= 3; ++m)
            if (!readReal(in_, columns(line, valueColumns[m - 1], valueWidths[m - 1]), 0,
                          FIT_RESULTS.FIT_PARAMS(p, m, k)))
                return false;
    }
    if (!in_.skip()) return false;
    for (int p = 1; p <= 3; ++p) {
        // The flags stand in columns 16, 33 and 50 after the label; a
        // widened flag moves the ones after it, so they are read in free
        // layout behind the label's colon (column 13).
        if (!in_.next(line)) return false;
        textio::ListReader flags(textFrom(line, 14));
        for (int m = 1; m <= 3; ++m)
            if (flags.read(FIT_SETTINGS.FREEZE(p, m, k)) != textio::ReadStatus::Ok) {
                in_.setFault(flags.lastText().empty() ? "a freeze flag missing" : notANumberText(flags.lastText()));
                return false;
            }
    }
    for (int p = 1; p <= 3; ++p)
        for (int m = 1; m <= 3; ++m)
            if (FIT_SETTINGS.FREEZE(p, m, k) == 1) FIT_SETTINGS.PARAM(p, m, k) = FIT_RESULTS.FIT_PARAMS(p, m, k);
    return true;
}

// The composite's texts (and, in the current layout, how it is fitted).
// A file without a composite block is whole; one whose composite block
// breaks off is not.
bool NumberedReader::readComposite() {
    std::string line;
    if (!findLineStarting(in_, kCompositeMarker, line)) return true;
    std::string title, xCaption, yCaption;
    if (!(in_.next(title) && in_.next(xCaption) && in_.next(yCaption))) return refuse(aboutFile(kNotFound, name_, in_));
    auto& T = DATASET_TEXT;
    T.PLOT_TITLE(kCompositeSet) = textFrom(title, 9);
    T.X_CAPTION(kCompositeSet) = textFrom(xCaption, 9);
    T.Y_CAPTION(kCompositeSet) = textFrom(yCaption, 9);
    if (!current_) return true;
    if (!findLineStarting(in_, kCompositeFittingMarker, line) || !in_.next(line))
        return refuse(aboutFile(kNotFound, name_, in_));
    Int source = 0;
    if (!readInt(in_, valueField(line, 51, 10), source)) return false;
    FIT_SETTINGS.COMPOSITE_MODE_SOURCE = source;
    return true;
}

// Reads the next block into slot k; false, with the reading refused, when
// the block is not whole. A block without room in the store is passed
// over (the data-limit message in `said` says so).
bool NumberedReader::readBlock(Int k, Outcome& said, bool& loaded) {
    std::string line;
    if (!findLineStarting(in_, kBlockMarker, line)) return refuse(aboutFile(kNotFound, name_, in_));
    BlockHead head;
    if (!readHead(head)) return false;
    if (placeReadSet(k, head.intervals, name_, said) < 1) return true;
    loaded = true;
    takeHead(k, head);
    resetReadSetFitState(k);
    const RowsRead rows = readSetPoints(in_, k, head.intervals, current_ ? RowLayout::Current : RowLayout::WithInclude);
    if (rows.stop == RowsRead::Stop::BadSize) return refuse(badSizeAt(name_, rows.badSizeLine, rows.badSize));
    if (!rows.ok() || !readTail(k)) return false;
    finishReadSet(k);
    PLOT_RANGE.SHOW_ALL_SETS = kTrue;
    return true;
}

Outcome NumberedReader::read(Int slot) {
    std::string line;
    Int blocks = 0;
    if (!in_.next(line) || !in_.next(line) || !readInt(valueField(line, 21, 11), blocks) || blocks < 1)
        return Outcome::failed(aboutFile(kNotFound, name_, in_));
    DATASET_INFO.CURRENT_SET = slot;
    // Blocks beyond the last component slot are not loaded, but read all
    // the same (into set 1, given back at once), so that a file is taken
    // only when it is whole, whatever slot it is read into.
    const Int lastSlot = std::min<Int>(kComponentSets, slot + std::min<Int>(blocks, kComponentSets) - 1);
    bool loaded = false;
    for (Int k = slot; k <= lastSlot; ++k)
        if (!readBlock(k, said_, loaded)) return refused();
    for (Int b = lastSlot - slot + 2; b <= blocks; ++b) {
        const StateCheckpoint leftOut;
        Outcome unsaid;
        bool ignored = false;
        const bool whole = readBlock(1, unsaid, ignored);
        leftOut.restore();
        if (!whole) return refused();
    }
    if (blocks > lastSlot - slot + 1) said_.note(setsLeftOut(lastSlot - slot + 1, blocks, name_));
    if (!readComposite()) return refused();
    if (!loaded) said_.fail();
    return said_;
}

bool validSlot(Int slot) { return slot >= 1 && slot <= kComponentSets; }

// Reads a data file's text with the reader of its generation, taking the
// file whole or giving back everything read from it.
template <typename Read>
Outcome wholeOrNothing(Read read) {
    const StateCheckpoint before;
    Outcome outcome = read();
    if (!outcome.ok()) before.restore();
    return outcome;
}

// A numbered generation's file read with the layout of the current
// versions or of those before 20071.
Outcome readNumbered(std::string_view name, Int slot, bool current) {
    if (!validSlot(slot)) return Outcome::failed();
    const std::string file = fileNameOf(name);
    std::string text;
    if (Outcome read = readDataFileText(file, text); !read.ok()) return read;
    NumberedReader reader(std::move(text), file, current);
    return wholeOrNothing([&] { return reader.read(slot); });
}

}  // namespace

Outcome READER(std::string_view name, Int slot, SlotLabel slotLabel) {
    if (!validSlot(slot)) return Outcome::failed();
    const std::string file = fileNameOf(name);
    std::string text;
    if (Outcome read = readDataFileText(file, text); !read.ok()) return read;
    const std::string line = firstLineOf(text);
    // The generation by the first line: a character and a digit, then (for
    // the numbered ones) the version in its first five characters.
    Int digit = 0, version = 0;
    const auto c = static_cast<unsigned char>(line.empty() ? ' ' : line[0]);
    const bool numbered = !(c < 'D' && c != '2') && c != 'D' && c != 'E';
    if (text.empty() || !readInt(columns(line, 2, 1), digit) || (numbered && !readInt(columns(line, 1, 5), version)))
        return Outcome::failed(aboutFile(kNotFound, file, text.empty() ? 0 : 1));
    if (!numbered) {
        return wholeOrNothing([&] {
            return c == 'D' || c == 'E' ? readIntermediateFile(std::move(text), file, slot)
                                        : readOldestFile(std::move(text), file, slot);
        });
    }
    NumberedReader reader(std::move(text), file, version >= kFirst2007Version, slotLabel);
    return wholeOrNothing([&] { return reader.read(slot); });
}

Outcome READER2007(std::string_view name, Int slot) { return readNumbered(name, slot, true); }

Outcome READERNEW(std::string_view name, Int slot) { return readNumbered(name, slot, false); }

}  // namespace files
