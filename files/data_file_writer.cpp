// Writer of the data file, version 20081. The readers find each block by its
// marker line and then read its lines by position and fixed columns, so the
// layout below holds to the column.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "files/data_file.h"
#include "files/file_text.h"
#include "platform/api/os_services.h"
#include "textio/format.h"
#include "textio/read.h"
#include "textio/text.h"

namespace files {

namespace {

using namespace core;

// ---------------------------------------------------------------- keys and names

// A 30-character key: the text padded with blanks (or cut) to 29 characters
// and "=" in column 30.
std::string key30(std::string_view text) { return textio::padded(text, 29) + "="; }
// A 50-character key ending in the given character.
std::string key50(std::string_view text, char end) { return textio::padded(text, 49) + end; }

// A number "as text": the shortest decimal text that reads back to the
// same 32-bit value (shortestText), at most 15 characters: the value's field
// after a 30-character key is columns 31 to 45, read as F15.5.
std::string asText(Real v) { return shortestText(v); }
// A code "as text": the integer left-justified.
std::string codeText(Int v) { return integerText(v, 11); }

// Table entries; a code without an entry gives a blank text.
std::string sizeLabel(Int type) { return isSizeType(type) ? NAME_TABLES.TYPE_LABELS(type).str() : ""; }
std::string weightLabel(Int w) {
    return w >= WEIGHT_USER && w <= WEIGHT_MASS ? NAME_TABLES.TYPE_LABELS(6 + w).str() : "";
}
std::string sizeUnitName(Int unit, Int type) {
    return isSizeType(type) && isSizeUnit(unit) ? UNIT_NAMES.SIZE_UNIT_NAMES_FILE(type, unit).str() : "";
}
std::string weightUnitName(Int unit, Int w) {
    return isWeighting(w) && unit >= 1 && unit <= kWeightUnits ? UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(w, unit).str() : "";
}
std::string densityUnitName(Int unit) { return isDensityUnit(unit) ? UNIT_NAMES.DENSITY_UNIT_NAMES(unit).str() : ""; }
std::string overlayName4(Int mode) {
    return textio::padded(isOverlayMode(mode) ? NAME_TABLES.OVERLAY_NAMES(mode).view() : "", 4);
}

std::string dataTypeKey(Int code) {
    switch (code) {
        case DATA_XY: return key30("Data type (X-Y)");
        case DATA_CLASSIFIED: return key30("Data type (Interval)");
        case DATA_FREQUENCY: return key30("Data type (Frequency)");
        case DATA_CUM_LESS:
        case DATA_NORM_CUM_LESS: return key30("Data type (Cum. Less Than)");
        case DATA_CUM_GREATER:
        case DATA_NORM_CUM_GREATER: return key30("Data type (Cum. Greater Than)");
        default: return key30("Data type");
    }
}

std::string rescaleKey(Int mode) {
    switch (mode) {
        case RESCALE_OVERLAPPING_DATA: return key50("Rescale mode (overlapping data)", '=');
        case RESCALE_OVERLAPPING_FUNCTIONS: return key50("Rescale mode (overlapping distribution functions)", '=');
        default: return key50("Rescale mode (combined data sets not rescaled)", '=');
    }
}

// The 44 characters after "Mode m" on a fitting-function line.
std::string functionText(Int code) {
    const char* name = nullptr;
    switch (code) {
        case FUNCTION_NONE: name = "(none)"; break;
        case FUNCTION_NORMAL: name = "(normal)"; break;
        case FUNCTION_LOGNORMAL: name = "(lognormal)"; break;
        case FUNCTION_ROSIN_RAMMLER: name = "(Rosin-Rammler)"; break;
        case FUNCTION_FULL_AUTO: name = "(full auto)"; break;
        case FUNCTION_AUTO_LOGNORMAL: name = "(auto lognormal)"; break;
        case FUNCTION_AUTO_ROSIN_RAMMLER: name = "(auto Rosin-Rammler)"; break;
        default: return textio::padded("", 43) + ":";
    }
    return textio::padded(std::string(" distribution function ") + name, 43) + ":";
}

// The function keyword of a mode word: its entry in FUNCTION_KEYWORDS (the
// keyword, then its three parameter names), 0 for a word that is none of
// the seven keywords.
int keywordEntry(std::string_view word) {
    constexpr int kFirst = 6, kRows = 7, kRowLength = 7;
    for (int r = 0; r < kRows; ++r) {
        const int e = kFirst + kRowLength * r;
        if (NAME_TABLES.FUNCTION_KEYWORDS(e) == word) return e;
    }
    return 0;
}
std::string keywordText(int entry, int offset) { return NAME_TABLES.FUNCTION_KEYWORDS(entry + offset).str(); }

// A number on a free line of its own: 1PG14.6 without its blanks.
std::string numberAlone(Real v) {
    const std::string f = field1PG(v, 14, 6);
    const std::size_t from = f.find_first_not_of(' ');
    return from == std::string::npos ? "" : std::string(textio::trimRight(std::string_view(f).substr(from)));
}

// The lines of the text box: its text split at the separators "{\n}".
std::vector<std::string> textBoxLines(std::string_view text) {
    constexpr std::string_view kSeparator = "{\\n}";
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(kSeparator, start);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, at - start));
        start = at + kSeparator.size();
    }
}

// The first line: the version, a blank, the file's name with ".qbl" in
// place of its extension (of the name, never of a folder).
std::string firstLine(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
    return textio::formatI(kDataFileVersion, 5) + " " + lineSafe(stem) + ".qbl";
}

// ---------------------------------------------------------------- the writer

// "Data set 2", "Composite data set": a set as the messages name it.
std::string setName(Int k) { return k == kCompositeSet ? "Composite data set" : "Data set " + std::to_string(k); }

class DataFileWriter {
public:
    std::vector<std::string> lines;
    // Every real written passes here: a file with a value that is not
    // finite is not written.
    FiniteValues finite;

    void componentBlock(Int k);
    void compositeBlock();

private:
    void add(std::string line) { lines.push_back(std::move(line)); }
    // A value of set k, and one of row `row` of its input or converted data.
    Real value(Real v, Int k, const char* what) {
        return finite(v, [&] { return setName(k) + ", " + what; });
    }
    Real value(Real v, Int k, const char* rows, Int row, const char* what) {
        return finite(v, [&] { return setName(k) + ", " + rows + " row " + std::to_string(row) + ", " + what; });
    }
    void text(std::string_view prefix, std::string_view value) { add(std::string(prefix) + lineSafe(value)); }
    void titleAndCaptions(Int k, bool withLabel);
    void textBox();
    void inputRows(Int k);
    void convertedPart(Int k);
    void convertedRows(Int k);
    void parameterTable(Int k);
    void freezeLines(Int k);
    void typeKeys(Int sizeType, Int sizeUnit, Int weighting, Int weightUnit);
    // Labels of the second- and third-parameter rows (blank when mode 1 has
    // no function keyword).
    std::string rowLabel(Int k, int p) const;
};

void DataFileWriter::titleAndCaptions(Int k, bool withLabel) {
    auto& T = DATASET_TEXT;
    KZSPACE1(T.PLOT_TITLE(k));
    KZSPACE1(T.X_CAPTION(k));
    KZSPACE1(T.Y_CAPTION(k));
    text("Title : ", T.PLOT_TITLE(k).trimmed());
    if (withLabel) text("Label : ", MULTIPLOT_LIST.SET_LABEL(k).trimmed());
    text("X axis: ", T.X_CAPTION(k).trimmed());
    text("Y axis: ", T.Y_CAPTION(k).trimmed());
}

// A text box that holds anything: a count line and the lines. An empty
// one: one empty line (the readers take it as a count of 0).
void DataFileWriter::textBox() {
    const std::string_view box = DATASET_TEXT.TEXT_BOX.trimmed();
    if (box.empty()) {
        add("");
        return;
    }
    const std::vector<std::string> boxLines = textBoxLines(box);
    add("Lines in text box: " + fieldI(static_cast<Int>(boxLines.size()), 3));
    for (const auto& l : boxLines) text("", l);
}

void DataFileWriter::typeKeys(Int sizeType, Int sizeUnit, Int weighting, Int weightUnit) {
    add(key30("Moment (" + sizeLabel(sizeType) + ")") + codeText(sizeType));
    add(key30("  Units (" + sizeUnitName(sizeUnit, sizeType) + ")") + codeText(sizeUnit));
    add(key30("Weighting (" + weightLabel(weighting) + ")") + codeText(weighting));
    add(key30("  Units (" + weightUnitName(weightUnit, weighting) + ")") + codeText(weightUnit));
}

void DataFileWriter::componentBlock(Int k) {
    auto& I = DATASET_INFO;
    const Int dataType = I.DATA_TYPE_IN(k);
    const bool cumulative = dataType >= DATA_CUM_LESS && dataType <= DATA_NORM_CUM_GREATER;

    add("-------------------- DATA SET " + fieldI(k, 1) + "--------------------");
    titleAndCaptions(k, true);
    textBox();
    const platform::DateTime now = platform::currentDateTime();
    add("DATE: " + textio::formatI(now.year, 4, 4) + "." + textio::formatI(now.month, 2, 2) + "." +
        textio::formatI(now.day, 2, 2) + textio::blanks(10) + "TIME: " + fieldI(now.hour, 2) + ":" +
        textio::formatI(now.minute, 2, 2));
    add("");

    // Cumulative forms carry a value at each of the N + 1 boundaries.
    add(key30("Number of intervals") + fieldI(I.N_INTERVALS(k) + (cumulative ? 1 : 0), 4));
    add(key30("Particle density") + asText(value(I.DENSITY(k), k, "particle density")));
    add(key30("  Density units [" + densityUnitName(UNITS.DENSITY_UNITS_IN(k)) + "]") +
        fieldI(UNITS.DENSITY_UNITS_IN(k), 1));
    add(key30("Weighting conversion techniq") + codeText(I.WEIGHT_TECHNIQUE(k)));
    add(key30("Overlay mode (" + overlayName4(I.OVERLAY_MODE(k)) + ")") + fieldI(I.OVERLAY_MODE(k), 1));
    add(rescaleKey(I.RESCALE_MODE(k)) + fieldI(I.RESCALE_MODE(k), 1));
    add(key30("X-Axis (LOG/LIN)") + lineSafe(DATASET_TEXT.X_AXIS_MODE(k).view().substr(0, 4)));
    add("");

    add(freeLine("----------------------- INPUT DATA SET -----------------------"));
    typeKeys(I.SIZE_TYPE_IN(k), UNITS.SIZE_UNITS_IN(k), I.WEIGHTING_IN(k), UNITS.WEIGHT_UNITS_IN(k));
    add(dataTypeKey(dataType) + fieldI(dataType, 1));
    add(key50("Data error type: 1/2 absolute/fractional value", ' ') + fieldI(I.ERROR_TYPE(k), 1));
    add(key50("Show error bars on plot", ' ') + fieldI(I.SHOW_ERROR_BARS(k), 1));
    add("");

    add(freeLine("************************* INPUT DATA *************************"));
    add(Record()
            .at(4, textio::padded(sizeLabel(I.SIZE_TYPE_IN(k)), 4))
            .at(18, textio::padded(weightLabel(I.WEIGHTING_IN(k)), 1))
            .at(26, "Shape Fact")
            .at(37, " Correction")
            .at(51, "Blank")
            .at(59, "Uncertainty")
            .at(72, "Include")
            .str());
    inputRows(k);
    add("");
    add(freeLine("---------------------- CONVERTED DATA SET ---------------------"));
    convertedPart(k);
}

void DataFileWriter::inputRows(Int k) {
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    const Int dataType = I.DATA_TYPE_IN(k);
    if (!isDataType(dataType)) return;
    const Int first = I.FIRST(k);
    const Int last = I.LAST(k);
    if (first < 1 || last + 1 > kPointStoreSize) return;
    const auto& sizes = dataType == DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;

    for (Int i = first; i <= last; ++i) {
        const Int r = i - first + 1;
        add(Record()
                .PG(2, value(sizes(i), k, "input", r, "size"), 14, 6)
                .FHeld(17, value(P.SIZE_CORR(i), k, "input", r, "size correction"), 7, 4)
                .PG(26, value(P.POINT_DATA(i), k, "input", r, "data"), 12, 6)
                .FHeld(39, value(P.DATA_CORR(i), k, "input", r, "data correction"), 7, 4)
                .PG(49, value(P.POINT_BLANK(i), k, "input", r, "blank"), 12, 4)
                .PG(62, value(P.POINT_ERROR(i), k, "input", r, "uncertainty"), 12, 4)
                .PG(76, value(P.POINT_DENSITY(i), k, "input", r, "particle density in kg/m3"), 12, 4)
                .L(90, P.POINT_INCLUDE(i), 1)
                .str());
    }
    // The closing boundary: classified data its size and size correction,
    // cumulative data also the value there.
    const Int b = last + 1;
    const Int r = b - first + 1;
    if (dataType == DATA_CLASSIFIED || dataType >= DATA_CUM_LESS) {
        Record closing;
        closing.PG(2, value(P.POINT_SIZE(b), k, "input", r, "size"), 14, 6)
            .FHeld(17, value(P.SIZE_CORR(b), k, "input", r, "size correction"), 7, 4);
        if (dataType >= DATA_CUM_LESS) closing.PG(26, value(P.POINT_DATA(b), k, "input", r, "data"), 12, 6);
        add(closing.str());
    }
}

// Items common to component and composite blocks: the converted settings
// and points and the fitting settings.
void DataFileWriter::convertedPart(Int k) {
    const auto& I = DATASET_INFO;
    const auto& C = CONDITIONING;
    typeKeys(I.SIZE_TYPE_DISP(k), UNITS.SIZE_UNITS_DISP(k), I.WEIGHTING_DISP(k), UNITS.WEIGHT_UNITS_DISP(k));
    add(key30("Maximum intervals per decade") + fieldI(C.MAX_INT_PER_DECADE(k), 5));
    add(key30("Minimum frequency data value") +
        field1PG(value(C.MIN_FREQ_VALUE(k), k, "minimum frequency data value"), 14, 6));
    add(key30("Max-min frequency data ratio") +
        field1PG(value(C.MAXMIN_FREQ_RATIO(k), k, "max-min frequency data ratio"), 14, 6));
    add(key30("Interval merging method") + fieldI(C.MERGE_METHOD(k), 4));
    add(key30("Minimum data merge ratio") + fieldI(C.MIN_MERGE_RATIO(k), 2));
    add(dataTypeKey(I.DATA_TYPE_DISP(k)) + fieldI(I.DATA_TYPE_DISP(k), 1));
    add(key30("Display data") + fieldL(I.DISPLAY_DATA(k) & 1 ? kTrue : kFalse, 2));
    add(key30("Starting interval") + asText(value(I.FIT_START(k), k, "lower fitting boundary")));
    add(key30("Ending interval") + asText(value(I.FIT_END(k), k, "upper fitting boundary")));
    add("");

    add(freeLine(k == kCompositeSet ? "************************ COMPOSITE DATA ************************"
                                    : "************************ CONVERTED DATA ************************"));
    add(Record()
            .at(4, textio::padded(sizeLabel(I.SIZE_TYPE_DISP(k)), 4))
            .at(25, textio::padded(weightLabel(I.WEIGHTING_DISP(k)), 4))
            .str());
    convertedRows(k);
    add("");

    add(freeLine("****************** FITTING FUNCTION PARAMETERS *****************"));
    add(key50("Fit composite data using component params", ':') + fieldI(FIT_SETTINGS.COMPOSITE_MODE_SOURCE, 3));
    const int modes = k == kCompositeSet ? kModes : 3;
    for (int m = 1; m <= modes; ++m) {
        const Int code = FIT_SETTINGS.FIT_FUNCTION(m, k);
        add("Mode " + fieldI(m, 1) + functionText(code) + fieldI(code, 4));
    }
    add(key30("Target Chi-sqaure") + asText(value(C.TARGET_CRITERION(k), k, "target fitting criterion")));
    add(key30("Show functions superimposed") + fieldL(PLOT_SETTINGS.SHOW_FLAGS(2), 2));
    add(key30("Show functions added") + fieldL(PLOT_SETTINGS.SHOW_FLAGS(3), 2));
    parameterTable(k);
    freezeLines(k);
    add(freeLine("\f"));
}

void DataFileWriter::convertedRows(Int k) {
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    const Int type = I.DATA_TYPE_DISP(k);
    if (type < DATA_CLASSIFIED || type > DATA_NORM_CUM_GREATER) return;
    const Int first = I.FIRST(k);
    const Int n = I.N_CONV(k);
    if (first < 1 || n < 0 || first + n > kPointStoreSize) return;
    // The composite's classified and frequency amounts are those it was
    // fitted to.
    const auto& values = k == kCompositeSet && type <= DATA_FREQUENCY ? P.FIT_DATA : P.CONV_DATA;
    const auto& sizes = type == DATA_FREQUENCY ? P.CONV_SIZE2 : P.CONV_SIZE;
    auto row = [&](Int i, Real size, Real amount) {
        const Int r = i - first + 1;
        return Record()
            .PG(4, value(size, k, "converted", r, "size"), 14, 6)
            .PG(20, value(amount, k, "converted", r, "data"), 12, 6)
            .str();
    };
    for (Int i = first; i < first + n; ++i) add(row(i, sizes(i), values(i)));
    const Int b = first + n;
    if (type == DATA_CLASSIFIED)
        add(freeLine(numberAlone(value(P.CONV_SIZE(b), k, "converted", n + 1, "size"))));
    else if (type >= DATA_CUM_LESS)
        add(row(b, P.CONV_SIZE(b), P.CONV_DATA(b)));
}

std::string DataFileWriter::rowLabel(Int k, int p) const {
    const int e = keywordEntry(DATASET_TEXT.MODE_TYPE_WORDS(1, k).view());
    if (e == 0) return "";
    if (p == 2 && NAME_TABLES.FUNCTION_KEYWORDS(e) == "LNDF") {
        // lognormal: the median's name, as VMD for volume weighting and Dp
        const std::string w = weightLabel(DATASET_INFO.WEIGHTING_DISP(k));
        const std::string s = sizeLabel(DATASET_INFO.SIZE_TYPE_DISP(k));
        return std::string(1, w.empty() ? ' ' : w[0]) + "M" + std::string(1, s.empty() ? ' ' : s[0]);
    }
    return keywordText(e, p);
}

// A parameter as the table gives it: in 11 columns with four significant
// digits when that text reads back to the same 32-bit value, otherwise the
// shortest text that does (a frozen 0.61234567 comes back as it was typed).
std::string parameterText(Real v) {
    std::string text = numberText(v, 0, 11, 4);
    Real back = 0;
    if (!std::isfinite(v) || (textio::readF(text, 0, back) == textio::ReadStatus::Ok && back == v)) return text;
    return shortestText(v);
}

// The table of fitted parameters: six free lines, mode m's field in file
// columns 17m-15 .. 17m+1 (the leading blank of the free line is column 1).
// Only the totals, second- and third-parameter rows of modes 1 to 3 are read
// back. A row with a value wider than its 11 columns is written in free
// layout instead: every mode's value (0. for a mode without one) from
// column 14 on, one blank between them, then the units; such a row has a
// character in column 26 or 27, which the fixed layout of every generation
// leaves blank, and is read so.
void DataFileWriter::parameterTable(Int k) {
    const auto& I = DATASET_INFO;
    const auto& F = FIT_RESULTS.FIT_PARAMS;
    const bool composite = k == kCompositeSet;
    const int modes = composite ? kModes : 3;
    // The units stand after the last mode's field: in columns 58-66 beside
    // three modes, in 105-113 beside the composite's six.
    const int unitsColumn = composite ? 105 : 58;
    // The parameter p of mode m, for a message.
    auto number = [&](Real v, int m, int p) {
        static constexpr const char* kNames[] = {"total", "second parameter", "third parameter", "fitting criterion"};
        return parameterText(finite(
            v, [&] { return setName(k) + ", mode " + std::to_string(m) + " " + kNames[std::clamp(p, 1, 4) - 1]; }));
    };
    auto valueColumn = [](int m) { return m == 1 ? 14 : 17 * m - 4; };
    auto label = [](std::string_view text) { return textio::padded(text, 11) + ":"; };
    int entry[kModes + 1] = {};
    for (int m = 1; m <= modes; ++m) entry[m] = keywordEntry(DATASET_TEXT.MODE_TYPE_WORDS(m, k).view());
    const bool labelled = entry[1] != 0;

    Record header;
    header.at(2, "         < MODE 1 >       < MODE 2 >       < MODE 3 >");
    if (composite) header.append("       < MODE 4 >       < MODE 5 >       < MODE 6 >");
    add(header.str());

    Record words;
    for (int m = 1; m <= modes; ++m)
        if (entry[m] != 0) words.at(17 * m - 3, textio::padded(keywordText(entry[m], 0), 5));
    words.at(unitsColumn, "  Units  ");
    add(std::string(textio::trimRight(words.str())));

    // One row: its label (none: blank), the value texts of the modes (empty
    // for a mode without one) and its units (none: empty).
    auto row = [&](const std::string* labelText, const std::vector<std::string>& values, const std::string& units) {
        bool fits = true;
        for (const std::string& v : values) fits = fits && v.size() <= 11;
        Record r;
        if (labelText) r.at(2, label(*labelText));
        if (fits) {
            for (int m = 1; m <= modes; ++m)
                if (!values[std::size_t(m - 1)].empty()) r.at(valueColumn(m), values[std::size_t(m - 1)]);
            if (!units.empty()) r.at(unitsColumn, textio::padded(units, 9));
        } else {
            std::string free = std::string(textio::padded(r.str(), 13));
            for (int m = 1; m <= modes; ++m) {
                const std::string& v = values[std::size_t(m - 1)];
                free += (m == 1 ? "" : " ") + (v.empty() ? std::string("0.") : v);
            }
            if (!units.empty()) free += " " + units;
            r = Record().at(1, free);
        }
        add(std::string(textio::trimRight(r.str())));
    };

    std::vector<std::string> values(static_cast<std::size_t>(modes));
    for (int m = 1; m <= modes; ++m) values[std::size_t(m - 1)] = number(F(1, m, k), m, 1);
    const std::string totalsLabel = weightLabel(I.WEIGHTING_DISP(k));
    row(&totalsLabel, values, weightUnitName(UNITS.WEIGHT_UNITS_DISP(k), I.WEIGHTING_DISP(k)));

    for (int p = 2; p <= 3; ++p) {
        for (int m = 1; m <= modes; ++m) values[std::size_t(m - 1)] = entry[m] != 0 ? number(F(p, m, k), m, p) : "";
        const std::string rowText = labelled ? rowLabel(k, p) : std::string();
        row(labelled ? &rowText : nullptr, values,
            p == 2 ? sizeUnitName(UNITS.SIZE_UNITS_DISP(k), I.SIZE_TYPE_DISP(k)) : std::string());
    }

    add(Record().at(2, "Chi2       :").at(14, number(F(4, 1, k), 1, 4)).str());
}

void DataFileWriter::freezeLines(Int k) {
    const std::string labels[3] = {weightLabel(DATASET_INFO.WEIGHTING_DISP(k)), rowLabel(k, 2), rowLabel(k, 3)};
    for (int p = 1; p <= 3; ++p) {
        Record r;
        r.append("Freeze " + textio::padded(labels[p - 1], 5) + ":");
        for (int m = 1; m <= 3; ++m) r.I(17 * m - 1, FIT_SETTINGS.FREEZE(p, m, k), 1);
        add(r.str());
    }
}

void DataFileWriter::compositeBlock() {
    add(freeLine("---------------------- COMPOSITE DATA SET ---------------------"));
    titleAndCaptions(kCompositeSet, false);
    convertedPart(kCompositeSet);
}

}  // namespace

core::Outcome WRITER(std::string_view name, Int /*set*/) {
    const std::string fileName = fileNameOf(name);
    const core::Message notWritten = notWrittenMessage(std::string(name));
    if (fileName.empty() || fileName[0] == ' ' || fileName.rfind("NONE", 0) == 0)
        return core::Outcome::failed(notWritten);

    DataFileWriter w;
    w.lines.push_back(firstLine(fileName));
    Int blocks = 0;
    for (Int k = 1; k <= kComponentSets; ++k)
        if (DATASET_INFO.PRESENT(k) == 1) ++blocks;
    // The count is that of the blocks that follow, which is what the
    // readers go by.
    w.lines.push_back("Number of data sets: " + fieldI(blocks, 1));
    w.lines.push_back("");
    for (Int k = 1; k <= kComponentSets; ++k) {
        if (DATASET_INFO.PRESENT(k) != 1) continue;
        CONVERTDATA(k);
        w.componentBlock(k);
    }
    // A composite that holds nothing (no joint fit built it) has no block.
    // Like each component set it is converted first, so that its block
    // holds it in the form its key names, whatever form a plot last showed
    // it in.
    if (DATASET_INFO.PRESENT(kCompositeSet) == 1 && core::compositeBuilt()) {
        CONVERTDATA(kCompositeSet);
        w.compositeBlock();
    }
    if (!w.finite.ok()) return w.finite.refusal(std::string(name));
    const core::WriteResult written = writeLinesReplacing(fileName, w.lines);
    if (written) return {};
    return core::notWrittenOutcome(std::string(name), written);
}

}  // namespace files
