// Writer and readers of the fitting profile. The file is one value a line:
// a 50-character key (its text padded with blanks, ":" in column 50) and the
// value behind it. The readers go by line position and never compare keys.
#include "files/fit_profile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/file_damage.h"
#include "core/text_file.h"
#include "files/file_text.h"
#include "files/freeformat_template.h"
#include "textio/format.h"
#include "textio/latin1.h"
#include "textio/read.h"
#include "textio/text.h"

namespace files {

namespace {

using namespace core;

constexpr int kValueColumn = 51;

std::string key50(std::string_view text) { return textio::padded(text, 49) + ":"; }
// "Data set 2", "Composite data set": a set as the messages name it.
std::string setName(Int k) { return k == kCompositeSet ? "Composite data set" : "Data set " + std::to_string(k); }
// Every real as the shortest text that reads back to the same 32-bit value,
// right-aligned in the 15 columns of the value's field.
std::string real15(Real v) { return shortestField(v, 15); }

std::string freezeKey(int m, int p, bool value) {
    return key50(std::string(value ? "    " : "  ") + "Mode " + std::to_string(m) + ", parameter " + std::to_string(p) +
                 " freeze parameter" + (value ? " value" : ""));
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
//
// A profile is read whole into copies of the blocks it changes and taken
// only when it reads to its end: a file that is no profile, or one that
// breaks off or holds a value that does not read, changes nothing.

// The version on the first line: the number after column 50, 0 when there
// is none. Profiles are of versions 1 to 4 or from 20051 on.
Int versionOf(const std::string& line) {
    Int v = 0;
    return readInt(valueField(line, kValueColumn, 10), v) ? v : 0;
}
bool isProfileVersion(Int v) { return (v >= 1 && v <= 4) || v >= kFitProfileVersion; }

// A point's row: its include flag and data correction factor.
struct PointRow {
    logical include = kTrue;
    Real correction = 1.0f;
};

// What a profile changes, read into copies: the blocks it writes, and the
// rows of each set whose block the file holds, as many as it holds.
struct StagedProfile {
    CONDITIONING_t C = CONDITIONING;
    FIT_SETTINGS_t F = FIT_SETTINGS;
    DATASET_INFO_t I = DATASET_INFO;
    UNITS_t U = UNITS;
    std::array<std::optional<std::vector<PointRow>>, kSets + 1> rows;  // [k], 1-based
    // The fit range of the oldest profiles: store indices of its first and
    // last converted interval.
    std::array<std::optional<std::pair<Int, Int>>, kSets + 1> intervals;  // [k], 1-based
};

// The profile's lines with their numbers, and where it stopped reading
// when it does.
class ProfileInput {
public:
    explicit ProfileInput(std::string text) : in_(std::move(text)) {}

    // The next line; false at the end of the file (nothing recorded: the
    // rows of the last set may end there).
    bool next(std::string& line) {
        if (held_) {
            line = std::move(*held_);
            held_.reset();
            return true;
        }
        if (!in_.next(line)) return false;
        ++line_;
        return true;
    }
    // The line just read is read again by the next call.
    void putBack(std::string line) { held_ = std::move(line); }

    // Lines the layout calls for: the end of the file before them is
    // damage.
    bool skip(int n = 1) {
        std::string line;
        for (int i = 0; i < n; ++i)
            if (!nextDue(line)) return false;
        return true;
    }
    bool keyed(Int& v) {
        std::string line;
        return nextDue(line) && (readInt(valueField(line, kValueColumn, 10), v) || unreadable());
    }
    bool keyed(Real& v) {
        std::string line;
        return nextDue(line) && (readReal(valueField(line, kValueColumn, 15), 0, v) || unreadable());
    }
    // The line just read holds what cannot be read; always false.
    bool unreadable() {
        damage_ = {line_, false};
        return false;
    }
    const core::FileDamage& damage() const { return damage_; }

private:
    bool nextDue(std::string& line) {
        if (next(line)) return true;
        damage_ = {line_, true};
        return false;
    }
    LineInput in_;
    int line_ = 0;  // lines taken from the file
    std::optional<std::string> held_;
    core::FileDamage damage_;
};

bool keyedChecked(ProfileInput& in, Int& target, bool (*valid)(Int)) {
    Int v = 0;
    if (!in.keyed(v)) return false;
    keepIf(valid(v), target, v);
    return true;
}

bool positive(Int v) { return v > 0; }

// The freeze flags of modes 1..modes, parameters 1 to 3, each flag of 1
// followed by its value line.
bool readFreezeLines(ProfileInput& in, FIT_SETTINGS_t& F, Int k, int modes) {
    for (int m = 1; m <= modes; ++m) {
        for (int p = 1; p <= 3; ++p) {
            if (!in.keyed(F.FREEZE(p, m, k))) return false;
            if (F.FREEZE(p, m, k) == 1 && !in.keyed(F.PARAM(p, m, k))) return false;
        }
    }
    return true;
}

// The five display lines.
bool readDisplayLines(ProfileInput& in, StagedProfile& s, Int k) {
    auto& I = s.I;
    Int weighting = 0, weightUnit = 0;
    if (!(keyedChecked(in, I.DATA_TYPE_DISP(k), isDataType) && keyedChecked(in, I.SIZE_TYPE_DISP(k), isSizeType) &&
          keyedChecked(in, s.U.SIZE_UNITS_DISP(k), isSizeUnit) && in.keyed(weighting) && in.keyed(weightUnit)))
        return false;
    keepIf(isWeightingCode(weighting), I.WEIGHTING_DISP(k), weighting);
    keepIf(isWeightUnit(I.WEIGHTING_DISP(k), weightUnit), s.U.WEIGHT_UNITS_DISP(k), weightUnit);
    return true;
}

// The rows of set k, one a line: a number (not used), the include flag and
// the data correction factor. They end at the first line that does not
// begin with a number (the next block's title, the blank lines before the
// comments) or at the end of the file; a line that begins with one and
// does not hold a flag and a factor after it is damage.
bool readRows(ProfileInput& in, StagedProfile& s, Int k) {
    std::vector<PointRow>& rows = s.rows[static_cast<std::size_t>(k)].emplace();
    std::string line;
    while (in.next(line)) {
        textio::ListReader values(line);
        std::string first;
        if (values.read(first) != textio::ReadStatus::Ok || first.empty() ||
            std::string_view("0123456789+-.").find(first.front()) == std::string_view::npos) {
            in.putBack(std::move(line));
            return true;
        }
        textio::ListReader row(line);
        Real number = 0.0f;
        PointRow r;
        if (row.read(number) != textio::ReadStatus::Ok || row.readLogical(r.include) != textio::ReadStatus::Ok ||
            row.read(r.correction) != textio::ReadStatus::Ok)
            return in.unreadable();
        rows.push_back(r);
    }
    return true;
}

bool readFunctionLine(ProfileInput& in, FIT_SETTINGS_t& F, Int k, Int m) {
    Int code = 0;
    if (!in.keyed(code)) return false;
    if (m <= kModes) keepIf(isFittingFunction(code), F.FIT_FUNCTION(m, k), code);
    return true;
}

// Version 20051: a block for each set.
bool readBlock2005(ProfileInput& in, StagedProfile& s, Int k) {
    auto& C = s.C;
    auto& I = s.I;
    if (!(in.skip() && in.keyed(C.ZEROS_FLAG(k)) && keyedChecked(in, C.MAX_INT_PER_DECADE(k), positive) &&
          keyedChecked(in, C.MIN_MERGE_RATIO(k), positive) && in.keyed(C.MIN_FREQ_VALUE(k)) &&
          in.keyed(C.MAXMIN_FREQ_RATIO(k)) && in.keyed(C.TARGET_CRITERION(k)) && readFreezeLines(in, s.F, k, kModes) &&
          in.keyed(I.FIT_START(k)) && in.keyed(I.FIT_END(k))))
        return false;
    if (!in.skip(2)) return false;
    for (Int m = 1; m <= 3; ++m)
        if (!readFunctionLine(in, s.F, k, m)) return false;
    return in.skip(2) && readDisplayLines(in, s, k) && in.skip(2) && readRows(in, s, k);
}

// Versions 1 to 4: set 1 alone up to version 3, all five in version 4.
bool readBlockV1(ProfileInput& in, StagedProfile& s, Int k, Int version) {
    auto& F = s.F;
    auto& I = s.I;
    if (!in.skip() || !in.keyed(F.FIT_MODE_FLAG(k))) return false;
    if (version >= 3 && !in.keyed(s.C.ZEROS_FLAG(k))) return false;
    const bool automatic = F.FIT_MODE_FLAG(k) == 1;
    if (automatic && !in.keyed(s.C.TARGET_CRITERION(k))) return false;
    Int modes = 0;
    if (!in.keyed(modes)) return false;
    keepIf(modes >= 1 && modes <= kModes, F.MAX_MODES(k), modes);
    if (!automatic && !readFreezeLines(in, F, k, 3)) return false;
    if (version <= 1) {
        // Fitted intervals as point indices, which become boundaries on
        // the set as converted once the profile is taken.
        Int fitFirst = 0, fitLast = 0;
        if (!(in.keyed(fitFirst) && in.keyed(fitLast))) return false;
        s.intervals[static_cast<std::size_t>(k)] = {fitFirst, fitLast};
    } else {
        if (!(in.keyed(I.FIT_START(k)) && in.keyed(I.FIT_END(k)))) return false;
    }
    if (!in.skip(2)) return false;
    // One line for each mode the file counts; those past the sixth are read
    // and dropped.
    for (Int m = 1; m <= modes; ++m)
        if (!readFunctionLine(in, F, k, m)) return false;
    return in.skip(2) && readDisplayLines(in, s, k) && in.skip(2) && readRows(in, s, k);
}

bool readProfile2005(ProfileInput& in, StagedProfile& s) {
    if (!in.skip(2)) return false;
    for (Int k = 1; k <= kSets; ++k)
        if (!readBlock2005(in, s, k)) return false;
    return true;
}

bool readProfileV1(ProfileInput& in, StagedProfile& s) {
    std::string line;
    if (!in.next(line) || !in.skip()) return false;
    const Int version = versionOf(line);
    const Int sets = version >= 4 ? kSets : 1;
    for (Int k = 1; k <= sets; ++k)
        if (!readBlockV1(in, s, k, version)) return false;
    return true;
}

// What taking a profile left out: the sets that hold data and another
// number of points, whose rows were left, and the sets whose fitting
// boundaries hold none of their intervals: a lower boundary above the
// upper one (reversed), or boundaries outside the set's sizes.
struct ProfileTaken {
    std::vector<Int> rowsLeft;
    std::vector<Int> reversed;
    std::vector<Int> outside;
};

// Takes a profile read to its end: its settings, and the rows of each set
// that holds as many points as the file gives it rows. The fitting
// boundaries are in the display size type and unit the profile gives; the
// present component sets are converted with everything taken.
ProfileTaken takeProfile(const StagedProfile& s) {
    CONDITIONING = s.C;
    FIT_SETTINGS = s.F;
    DATASET_INFO = s.I;
    UNITS = s.U;
    auto& P = DATASET_POINTS;
    ProfileTaken taken;
    for (Int k = 1; k <= kSets; ++k) {
        const auto& rows = s.rows[static_cast<std::size_t>(k)];
        if (!rows || DATASET_INFO.PRESENT(k) != 1) continue;
        const Int first = rowFirst(k);
        if (static_cast<Int>(rows->size()) != rowLast(k) - first + 1) {
            taken.rowsLeft.push_back(k);
            continue;
        }
        for (std::size_t j = 0; j < rows->size(); ++j) {
            P.POINT_INCLUDE(first + static_cast<Int>(j)) = (*rows)[j].include;
            P.DATA_CORR(first + static_cast<Int>(j)) = (*rows)[j].correction;
        }
    }
    for (Int k = 1; k <= kSets; ++k) core::chooseFitBoundaries(k, DATASET_INFO.FIT_START(k), DATASET_INFO.FIT_END(k));
    for (Int k = 1; k <= kComponentSets; ++k) {
        if (DATASET_INFO.PRESENT(k) != 1) continue;
        core::CONVERTDATA(k);
        if (const auto& range = s.intervals[static_cast<std::size_t>(k)])
            core::fitBoundariesFromIntervals(k, range->first, range->second);
        if (!textio::isTrue(DATASET_INFO.FIT_RANGE_EMPTY(k))) continue;
        const Real start = DATASET_INFO.FIT_START(k), end = DATASET_INFO.FIT_END(k);
        (start > 1e-29f && end > 1e-29f && start > end ? taken.reversed : taken.outside).push_back(k);
    }
    return taken;
}

// "data set 2", "data sets 1 and 3", "data sets 1, 2 and 4", "the
// composite data set", "data set 2 and the composite data set".
std::string setsText(const std::vector<Int>& sets) {
    std::vector<Int> components;
    for (Int k : sets)
        if (k != kCompositeSet) components.push_back(k);
    const bool composite = components.size() < sets.size();
    std::string text;
    if (!components.empty()) text = components.size() == 1 ? "data set " : "data sets ";
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) text += i + 1 == components.size() && !composite ? " and " : ", ";
        text += std::to_string(components[i]);
    }
    if (composite) text += std::string(components.empty() ? "" : " and ") + "the composite data set";
    return text;
}

// One message for what the profile's read left out, naming the sets.
core::Message leftOutMessage(const std::string& name, const ProfileTaken& taken) {
    std::string caption, text = "The fitting profile " + textio::nameText(name);
    if (const auto& sets = taken.rowsLeft; !sets.empty()) {
        const bool one = sets.size() == 1;
        caption = "Include flags not applied";
        text += " holds include flags and data correction factors for another number of points than " + setsText(sets) +
                (one ? " holds" : " hold") + "; they were not applied to " + (one ? "it" : "these sets") + ".";
    }
    // The sets it gives no interval to fit, and why.
    auto noRange = [&](const std::vector<Int>& sets, const char* title, const std::string& why) {
        if (sets.empty()) return;
        const bool one = sets.size() == 1;
        if (caption.empty())
            caption = title;
        else
            text += " It";
        text += " gives " + setsText(sets) + " " + why + "; " + (one ? "it is" : "they are") + " not fitted until " +
                (one ? "its" : "their") + " fitting range is set anew.";
    };
    const bool oneReversed = taken.reversed.size() == 1;
    noRange(taken.reversed, "Fitting range reversed",
            std::string(oneReversed ? "a lower fitting boundary" : "lower fitting boundaries") + " that " +
                (oneReversed ? "lies above its upper one" : "lie above their upper ones"));
    noRange(
        taken.outside, "Fitting range outside the data",
        std::string("fitting boundaries that lie outside ") + (taken.outside.size() == 1 ? "its" : "their") + " sizes");
    return {caption, text + " The profile's other settings were taken."};
}

}  // namespace

core::Outcome WRITEFITPFL(std::string_view name, Int /*set*/) {
    const auto& C = CONDITIONING;
    const auto& F = FIT_SETTINGS;
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    std::vector<std::string> out;
    // Every real written passes here: a profile with a value that is not
    // finite is not written.
    FiniteValues finite;
    auto value = [&finite](Real v, Int k, const std::string& what) {
        return real15(finite(v, [&] { return setName(k) + ", " + what; }));
    };
    out.push_back(key50("File version number") + fieldI(kFitProfileVersion, 5));
    out.push_back(textio::blanks(18));
    for (Int k = 1; k <= kSets; ++k) {
        out.push_back("FITTING PARAMETERS FOR DISTRIBUTION " + fieldI(k, 1));
        out.push_back(key50("Zero data treatment (included:0, excluded:1)") + fieldI(C.ZEROS_FLAG(k), 2));
        out.push_back(key50("Maximum number of intervals per decade") + fieldI(C.MAX_INT_PER_DECADE(k), 5));
        out.push_back(key50("Minimum interval merge ratio") + fieldI(C.MIN_MERGE_RATIO(k), 2));
        out.push_back(key50("Minimum frequency dist value") +
                      value(C.MIN_FREQ_VALUE(k), k, "minimum frequency data value"));
        out.push_back(key50("Maximum max/min frequency distribution ratio") +
                      value(C.MAXMIN_FREQ_RATIO(k), k, "max-min frequency data ratio"));
        out.push_back(key50("Data set fitting criterion") +
                      value(C.TARGET_CRITERION(k), k, "target fitting criterion"));
        for (int m = 1; m <= kModes; ++m) {
            for (int p = 1; p <= 3; ++p) {
                out.push_back(freezeKey(m, p, false) + fieldI(F.FREEZE(p, m, k), 2));
                if (F.FREEZE(p, m, k) == 1)
                    out.push_back(freezeKey(m, p, true) +
                                  value(F.PARAM(p, m, k), k,
                                        "mode " + std::to_string(m) + " frozen parameter " + std::to_string(p)));
            }
        }
        out.push_back(key50("Lower fitting boundary") + value(I.FIT_START(k), k, "lower fitting boundary"));
        out.push_back(key50("Upper fitting boundary") + value(I.FIT_END(k), k, "upper fitting boundary"));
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
            out.push_back(Record()
                              .I(1, i - I.FIRST(k) + 1, 3)
                              .L(16, P.POINT_INCLUDE(i), 2)
                              .at(26, shortestField(finite(P.DATA_CORR(i),
                                                           [&] {
                                                               return setName(k) + ", row " +
                                                                      std::to_string(i - I.FIRST(k) + 1) +
                                                                      ", data correction";
                                                           }),
                                                    10))
                              .str());
        }
    }
    out.push_back(" ");
    out.push_back(" ");
    for (const char* line : kComments) out.push_back(line);
    if (!finite.ok()) return finite.refusal(std::string(name));
    const core::WriteResult written = writeLinesReplacing(fileNameOf(name), out);
    if (written) return {};
    return core::notWrittenOutcome(std::string(name), written);
}

namespace {

using ProfileReader = bool (*)(ProfileInput&, StagedProfile&);

// Reads the profile with the reader given, or (nullptr) with that of its
// version: read whole, recognised by its first line, and taken only when it
// reads to its end.
core::Outcome readProfile(std::string_view name, ProfileReader reader) {
    const std::string file = fileNameOf(name);
    TextFileContents contents = readTextFile(file, kDataFileLimits);
    if (!contents.ok()) return core::Outcome::failed(notReadMessage(file, contents));
    const Int version = versionOf(firstLineOf(contents.text));
    if (!isProfileVersion(version))
        return core::Outcome::failed(core::wrongKindMessage(file, "a fitting profile", contents.text.empty()));
    if (!reader) reader = version <= 4 ? readProfileV1 : readProfile2005;
    const std::string text = contents.text;
    ProfileInput in(std::move(contents.text));
    const auto staged = std::make_unique<StagedProfile>();
    if (!reader(in, *staged)) {
        // The first versions' version line may be a template's: a file that
        // reads as one is no profile.
        if (version <= 4 && isFreeFormatTemplate(text))
            return core::Outcome::failed(core::wrongKindMessage(file, "a fitting profile", false));
        return core::Outcome::failed(core::damagedFileMessage(file, in.damage()));
    }
    core::Outcome read;
    const ProfileTaken taken = takeProfile(*staged);
    if (!taken.rowsLeft.empty() || !taken.reversed.empty() || !taken.outside.empty())
        read.note(leftOutMessage(file, taken));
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
