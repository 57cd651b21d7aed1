// Writer and readers of the fitting profile. The file is one value a line:
// a 50-character key (its text padded with blanks, ":" in column 50) and the
// value behind it. The readers go by line position and never compare keys.
#include "files/fit_profile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/text_file.h"
#include "files/file_text.h"
#include "textio/format.h"
#include "textio/text.h"

namespace files {

namespace {

using namespace core;

constexpr int kValueColumn = 51;

std::string key50(std::string_view text) { return textio::padded(text, 49) + ":"; }
std::string real15(Real v) { return field1PG(v, 15, 4); }

std::string freezeKey(int m, int p, bool value) {
    return key50(std::string(value ? "    " : "  ") + "Mode " + std::to_string(m) + ", parameter " +
                 std::to_string(p) + " freeze parameter" + (value ? " value" : ""));
}

const char* const kComments[] = {
    "=================COMMENTS=================",
    "\"Data set fitting criterion\" is a fitting criterion applied to the entire",
    "data set: it measures how far the sum of the fitted functions lies from",
    "the data over all intervals within the fitting boundaries. When a fit",
    "does not meet it, the fit is tried again with one more mode (the modes",
    "held back are added in turn), up to a trimodal fit; the first fit that",
    "meets the criterion is kept.",
    " ",
    "An interval fitting criterion compares, in each size interval of the",
    "input data, the amount of the fitted functions with the amount of the",
    "data, so that a fit is judged interval by interval rather than by the",
    "data set as a whole. Intervals outside the fitting boundaries, excluded",
    "intervals and zero values left out by the zero treatment take no part",
    "in the comparison. The data set fitting criterion above is the one that",
    "decides whether a further mode is added.",
    " ",
    "The maximum number of modes limits how many modes a fit of the data set",
    "may use; modes beyond it are not added even when the data set fitting",
    "criterion is missed.",
    " ",
    "To force trimodal fits, set the data set fitting criterion to 0 and the",
    "maximum number of modes to 3.",
};

std::string sizeUnitName(Int k) {
    const Int type = DATASET_INFO.SIZE_TYPE_DISP(k);
    const Int unit = UNITS.SIZE_UNITS_DISP(k);
    return isSizeType(type) && isSizeUnit(unit) ? UNIT_NAMES.SIZE_UNIT_NAMES_FILE(type, unit).str() : "";
}
std::string weightUnitName(Int k) {
    const Int w = DATASET_INFO.WEIGHTING_DISP(k);
    const Int unit = UNITS.WEIGHT_UNITS_DISP(k);
    return isWeighting(w) && unit >= 1 && unit <= kWeightUnits ? UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(w, unit).str() : "";
}

// Point indices of set k's rows, kept inside the store.
Int rowFirst(Int k) { return std::max<Int>(DATASET_INFO.FIRST(k), 1); }
Int rowLast(Int k) { return std::min<Int>(DATASET_INFO.LAST(k), kPointStoreSize); }

// ---------------------------------------------------------------- reading

// A keyed value from column 51, as written.
bool keyedValue(LineInput& in, Int& v) { return keyedInt(in, kValueColumn, v); }
bool keyedValue(LineInput& in, Real& v) { return keyedReal(in, kValueColumn, 0, v); }

bool keyedChecked(LineInput& in, Int& target, bool (*valid)(Int)) {
    Int v = 0;
    if (!keyedValue(in, v)) return false;
    keepIf(valid(v), target, v);
    return true;
}

bool positive(Int v) { return v > 0; }

// The freeze flags of modes 1..modes, parameters 1 to 3, each flag of 1
// followed by its value line.
bool readFreezeLines(LineInput& in, Int k, int modes) {
    auto& F = FIT_SETTINGS;
    for (int m = 1; m <= modes; ++m) {
        for (int p = 1; p <= 3; ++p) {
            if (!keyedValue(in, F.FREEZE(p, m, k))) return false;
            if (F.FREEZE(p, m, k) == 1 && !keyedValue(in, F.PARAM(p, m, k))) return false;
        }
    }
    return true;
}

// The fitted-interval indices of a present set from its fitting boundaries
// and its converted intervals as loaded: the last index whose lower size
// lies within 0.1 % of the lower boundary, and the last whose upper size
// lies within 0.1 % of the upper one; an index that no size matches is
// kept. Only the N_CONV converted intervals count: sizes beyond them are
// left from an earlier conversion of more intervals.
void deriveFitRange(Int k) {
    auto& I = DATASET_INFO;
    if (I.PRESENT(k) != 1) return;
    const auto& P = DATASET_POINTS;
    const Real s = I.FIT_START(k);
    const Real e = I.FIT_END(k);
    auto near = [](Real x, Real target) { return x > 0.999f * target && x < 1.001f * target; };
    const Int last = std::min<Int>({rowLast(k), rowFirst(k) + I.N_CONV(k) - 1, kPointStoreSize - 1});
    for (Int i = rowFirst(k); i <= last; ++i) {
        if (near(P.CONV_SIZE(i), s) || near(P.CONV_SIZE2(i), s)) I.FIT_FIRST(k) = i;
        if (near(P.CONV_SIZE2(i), e) || near(P.CONV_SIZE(i + 1), e)) I.FIT_LAST(k) = i;
    }
}

// The five display lines.
bool readDisplayLines(LineInput& in, Int k) {
    auto& I = DATASET_INFO;
    Int weighting = 0, weightUnit = 0;
    if (!(keyedChecked(in, I.DATA_TYPE_DISP(k), isDataType) && keyedChecked(in, I.SIZE_TYPE_DISP(k), isSizeType) &&
          keyedChecked(in, UNITS.SIZE_UNITS_DISP(k), isSizeUnit) && keyedValue(in, weighting) &&
          keyedValue(in, weightUnit)))
        return false;
    keepIf(isWeightingCode(weighting), I.WEIGHTING_DISP(k), weighting);
    keepIf(isWeightUnit(I.WEIGHTING_DISP(k), weightUnit), UNITS.WEIGHT_UNITS_DISP(k), weightUnit);
    return true;
}

// The rows of set k: a number (not used), the include flag and the data
// correction factor. Rows of a set that holds no data are read and left
// out, so that they cannot fall on the points of a set that does.
bool readRows(LineInput& in, Int k) {
    auto& P = DATASET_POINTS;
    const bool present = DATASET_INFO.PRESENT(k) == 1;
    for (Int i = rowFirst(k); i <= rowLast(k); ++i) {
        logical include = present ? P.POINT_INCLUDE(i) : kTrue;
        Real corr = present ? P.DATA_CORR(i) : 1.0f;
        if (!readFreeRow(in, {skippedValue(), flagValue(include), realValue(corr)})) return false;
        if (present) {
            P.POINT_INCLUDE(i) = include;
            P.DATA_CORR(i) = corr;
        }
    }
    return true;
}

bool readFunctionLine(LineInput& in, Int k, int m) {
    Int code = 0;
    if (!keyedValue(in, code)) return false;
    if (m <= kModes) keepIf(isFittingFunction(code), FIT_SETTINGS.FIT_FUNCTION(m, k), code);
    return true;
}

// Version 20051: a block for each set.
bool readBlock2005(LineInput& in, Int k) {
    auto& C = CONDITIONING;
    auto& I = DATASET_INFO;
    if (!(in.skip() && keyedValue(in, C.ZEROS_FLAG(k)) && keyedChecked(in, C.MAX_INT_PER_DECADE(k), positive) &&
          keyedChecked(in, C.MIN_MERGE_RATIO(k), positive) && keyedValue(in, C.MIN_FREQ_VALUE(k)) &&
          keyedValue(in, C.MAXMIN_FREQ_RATIO(k)) && keyedValue(in, C.TARGET_CRITERION(k)) &&
          readFreezeLines(in, k, kModes) && keyedValue(in, I.FIT_START(k)) && keyedValue(in, I.FIT_END(k))))
        return false;
    deriveFitRange(k);
    if (!in.skip(2)) return false;
    for (int m = 1; m <= 3; ++m)
        if (!readFunctionLine(in, k, m)) return false;
    return in.skip(2) && readDisplayLines(in, k) && in.skip(2) && readRows(in, k);
}

// Versions 1 to 4: set 1 alone up to version 3, all five in version 4.
bool readBlockV1(LineInput& in, Int k, Int version) {
    auto& F = FIT_SETTINGS;
    auto& I = DATASET_INFO;
    if (!in.skip() || !keyedValue(in, F.FIT_MODE_FLAG(k))) return false;
    if (version >= 3 && !keyedValue(in, CONDITIONING.ZEROS_FLAG(k))) return false;
    const bool automatic = F.FIT_MODE_FLAG(k) == 1;
    if (automatic && !keyedValue(in, CONDITIONING.TARGET_CRITERION(k))) return false;
    Int modes = 0;
    if (!keyedValue(in, modes)) return false;
    keepIf(modes >= 1 && modes <= kModes, F.MAX_MODES(k), modes);
    if (!automatic && !readFreezeLines(in, k, 3)) return false;
    if (version <= 1) {
        // Fitted intervals as point indices: kept only inside the set.
        Int fitFirst = 0, fitLast = 0;
        if (!(keyedValue(in, fitFirst) && keyedValue(in, fitLast))) return false;
        auto inSet = [&](Int i) { return i >= I.FIRST(k) && i <= I.LAST(k); };
        keepIf(inSet(fitFirst), I.FIT_FIRST(k), fitFirst);
        keepIf(inSet(fitLast), I.FIT_LAST(k), fitLast);
    } else {
        if (!(keyedValue(in, I.FIT_START(k)) && keyedValue(in, I.FIT_END(k)))) return false;
        deriveFitRange(k);
    }
    if (!in.skip(2)) return false;
    // One line for each mode the file counts; those past the sixth are read
    // and dropped.
    for (Int m = 1; m <= modes; ++m)
        if (!readFunctionLine(in, k, m)) return false;
    return in.skip(2) && readDisplayLines(in, k) && in.skip(2) && readRows(in, k);
}

// The version: the number after column 50 of the first line, 0 when there
// is none.
Int versionOf(const std::string& line) {
    Int v = 0;
    return readInt(valueField(line, kValueColumn, 10), v) ? v : 0;
}

}  // namespace

core::Outcome WRITEFITPFL(std::string_view name, Int /*set*/) {
    const auto& C = CONDITIONING;
    const auto& F = FIT_SETTINGS;
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    std::vector<std::string> out;
    out.push_back(key50("File version number") + fieldI(kFitProfileVersion, 5));
    out.push_back(textio::blanks(18));
    for (Int k = 1; k <= kSets; ++k) {
        out.push_back("FITTING PARAMETERS FOR DISTRIBUTION " + fieldI(k, 1));
        out.push_back(key50("Zero data treatment (included:0, excluded:1)") + fieldI(C.ZEROS_FLAG(k), 2));
        out.push_back(key50("Maximum number of intervals per decade") + fieldI(C.MAX_INT_PER_DECADE(k), 5));
        out.push_back(key50("Minimum interval merge ratio") + fieldI(C.MIN_MERGE_RATIO(k), 2));
        out.push_back(key50("Minimum frequency dist value") + real15(C.MIN_FREQ_VALUE(k)));
        out.push_back(key50("Maximum max/min frequency distribution ratio") + real15(C.MAXMIN_FREQ_RATIO(k)));
        out.push_back(key50("Data set fitting criterion") + real15(C.TARGET_CRITERION(k)));
        for (int m = 1; m <= kModes; ++m) {
            for (int p = 1; p <= 3; ++p) {
                out.push_back(freezeKey(m, p, false) + fieldI(F.FREEZE(p, m, k), 2));
                if (F.FREEZE(p, m, k) == 1) out.push_back(freezeKey(m, p, true) + real15(F.PARAM(p, m, k)));
            }
        }
        out.push_back(key50("Lower fitting boundary") + real15(I.FIT_START(k)));
        out.push_back(key50("Upper fitting boundary") + real15(I.FIT_END(k)));
        out.push_back(textio::blanks(50));
        out.push_back(textio::blanks(5) +
                      "Fitting Functions (Normal/Lognormal/Rosin-Rammler/Full Auto/Auto lognormal/Auto "
                      "Rosin-Rammler: 1/2/3/999/1002/1003)");
        for (int m = 1; m <= 3; ++m)
            out.push_back(key50("Mode " + std::to_string(m)) + fieldI(F.FIT_FUNCTION(m, k), 4));
        out.push_back(" ");
        out.push_back("DATA PARAMETERS");
        out.push_back(key50("Display data type") + fieldI(I.DATA_TYPE_DISP(k), 2));
        out.push_back(key50("Display moment type") + fieldI(I.SIZE_TYPE_DISP(k), 2));
        out.push_back(key50("  Units (" + sizeUnitName(k) + ")") + fieldI(UNITS.SIZE_UNITS_DISP(k), 2));
        out.push_back(key50("Display weighting type") + fieldI(I.WEIGHTING_DISP(k), 2));
        out.push_back(key50("  Units (" + weightUnitName(k) + ")") + fieldI(UNITS.WEIGHT_UNITS_DISP(k), 2));
        out.push_back(" ");
        out.push_back(textio::padded("Data Int.    Include     Correction", 50));
        for (Int i = rowFirst(k); i <= rowLast(k); ++i) {
            out.push_back(
                Record().I(1, i - I.FIRST(k) + 1, 3).L(16, P.POINT_INCLUDE(i), 2).F(26, P.DATA_CORR(i), 10, 4).str());
        }
    }
    out.push_back(" ");
    out.push_back(" ");
    for (const char* line : kComments) out.push_back(line);
    const core::WriteResult written = writeLinesReplacing(fileNameOf(name), out);
    if (written) return {};
    return core::notWrittenOutcome(std::string(name), written);
}

namespace {

void readProfile2005(LineInput& in) {
    if (!in.skip(2)) return;
    for (Int k = 1; k <= kSets; ++k)
        if (!readBlock2005(in, k)) return;
}

void readProfileV1(LineInput& in) {
    std::string line;
    if (!in.next(line) || !in.skip()) return;
    const Int version = versionOf(line);
    const Int sets = version >= 4 ? kSets : 1;
    for (Int k = 1; k <= sets; ++k)
        if (!readBlockV1(in, k, version)) return;
}

// The profile read whole; the reading fails, saying why, when it cannot be.
core::Outcome profileText(std::string_view name, std::string& text) {
    const std::string file = fileNameOf(name);
    TextFileContents contents = readTextFile(file, kDataFileLimits);
    if (!contents.ok()) return core::Outcome::failed(notReadMessage(file, contents));
    text = std::move(contents.text);
    return {};
}

// The profile read with the reader given, or (nullptr) with that of its
// version.
core::Outcome readProfile(std::string_view name, void (*reader)(LineInput&)) {
    std::string text;
    core::Outcome read = profileText(name, text);
    if (!read.ok()) return read;
    if (!reader) reader = versionOf(firstLineOf(text)) <= 4 ? readProfileV1 : readProfile2005;
    LineInput in(std::move(text));
    reader(in);
    return read;
}

}  // namespace

core::Outcome READFITPFL(std::string_view name, Int /*set*/) { return readProfile(name, nullptr); }

core::Outcome READFITPFL_V2005(std::string_view name) { return readProfile(name, readProfile2005); }

core::Outcome READFITPFL_V1(std::string_view name) { return readProfile(name, readProfileV1); }

void LOADCOMPOSITEPARAMS() {
    auto& I = DATASET_INFO;
    constexpr Int c = kCompositeSet;
    I.DATA_TYPE_DISP(c) = I.DATA_TYPE_DISP(1);
    I.SIZE_TYPE_DISP(c) = I.SIZE_TYPE_DISP(1);
    UNITS.SIZE_UNITS_DISP(c) = UNITS.SIZE_UNITS_DISP(1);
    I.WEIGHTING_DISP(c) = I.WEIGHTING_DISP(1);
    UNITS.WEIGHT_UNITS_DISP(c) = UNITS.WEIGHT_UNITS_DISP(1);
    I.DISPLAY_DATA(c) = I.DISPLAY_DATA(1);
    CONDITIONING.MIN_MERGE_RATIO(c) = CONDITIONING.MIN_MERGE_RATIO(1);
    I.FIT_START(c) = 1.0f;
    I.FIT_END(c) = static_cast<Real>(I.LAST(c) - I.FIRST(c) + 1);
}

}  // namespace files
