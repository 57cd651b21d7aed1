// The reader of the instrument-manager exports.
#include "files/export_reader.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/data_sets.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "files/file_text.h"
#include "files/set_loading.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace files {

namespace {

constexpr std::size_t kLineWidth = 3000;
constexpr int kMarkerSearchLines = 1000;
constexpr std::string_view kVrdqMarker = "-------- VRDQ INPUT DATA --------";
constexpr std::string_view kKlnMarker = "-------- KLN INPUT DATA --------";

// One spectrum as the export gives it, channel by channel.
struct Spectrum {
    std::vector<logical> include;
    Real lower = 0.0f;
    std::vector<Real> upper, mid, concentration;
    std::size_t channels() const { return include.size(); }
};

// Reads lines until one begins with the marker: at most 1000 lines.
bool findMarker(core::LineReader& lines, std::string_view marker) {
    std::string line;
    for (int n = 0; n < kMarkerSearchLines; ++n) {
        if (!lines.next(line)) return false;
        if (std::string_view(line).substr(0, marker.size()) == marker) return true;
    }
    return false;
}

// The text of a line from 0-based position `from` on (empty past its end),
// padded to the line width so that the text routines see a whole field.
std::string tail(const std::string& line, std::size_t from) {
    return textio::padded(from < line.size() ? std::string_view(line).substr(from) : std::string_view(), kLineWidth);
}

// The text after the n-th colon of the line; nothing when it has fewer.
std::optional<std::string> afterColons(const std::string& line, std::string_view colons) {
    const Int at = core::MOVETOCHAR(line, colons);
    if (at == 0) return std::nullopt;
    return tail(line, static_cast<std::size_t>(at - 1));
}

// Include digits: "1" or "0" per channel, together or apart, up to the
// first other character (delimiters already blanks).
std::vector<logical> includeDigits(std::string_view text) {
    std::vector<logical> flags;
    for (char c : text) {
        if (c == ' ') continue;
        if (c != '0' && c != '1') break;
        flags.push_back(c == '1' ? core::kTrue : core::kFalse);
    }
    return flags;
}

// Up to `count` values separated by commas (blanks inside a value are
// ignored, as in a fixed field). The list ends at an empty value or one that
// does not read. A value without a point is a whole number.
std::vector<Real> commaValues(std::string_view text, std::size_t count) {
    std::vector<Real> values;
    text = textio::trimRight(text);
    std::size_t from = 0;
    while (values.size() < count && from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view field = text.substr(from, comma - from);
        Real v = 0.0f;
        if (field.find_first_not_of(' ') == std::string_view::npos || !readReal(field, 0, v)) break;
        values.push_back(v);
        from = comma + 1;
    }
    return values;
}

// Left-adjusted, delimiters replaced, left-adjusted again.
std::string prepared(std::string text, char replacement) {
    core::REPLACEDELIMETERS(text, replacement);
    core::KZSPACE1(text);
    return text;
}

// The channels that every line holds, up to the first size that does not
// lie above the boundary before it.
void keepCompleteChannels(Spectrum& s) {
    std::size_t n = std::min({s.include.size(), s.upper.size(), s.mid.size(), s.concentration.size()});
    if (!(s.lower > 0.0f)) n = 0;
    Real below = s.lower;
    for (std::size_t j = 0; j < n; ++j) {
        if (!(s.upper[j] > below)) {
            n = j;
            break;
        }
        below = s.upper[j];
    }
    s.include.resize(n);
}

// The five lines after the VRDQ marker: values after the colons.
std::optional<Spectrum> readVrdq(core::LineReader& lines) {
    std::string line[5];
    for (auto& l : line)
        if (!lines.next(l)) return std::nullopt;
    Spectrum s;
    const auto flags = afterColons(line[0], ":");
    const auto lower = afterColons(line[1], ":");
    const auto upper = afterColons(line[2], ":");
    const auto mid = afterColons(line[3], ":");
    const auto conc = afterColons(line[4], ":::");
    if (!flags || !lower || !upper || !mid || !conc) return std::nullopt;
    s.include = includeDigits(prepared(*flags, ' '));
    const std::size_t n = s.channels();
    const auto lowerValue = commaValues(prepared(*lower, ','), 1);
    if (lowerValue.empty()) return std::nullopt;
    s.lower = lowerValue[0];
    s.upper = commaValues(prepared(*upper, ','), n);
    s.mid = commaValues(prepared(*mid, ','), n);
    s.concentration = commaValues(prepared(*conc, ','), n);
    keepCompleteChannels(s);
    if (s.channels() == 0) return std::nullopt;
    return s;
}

// The five lines after the KLN marker: values after fixed label widths.
std::optional<Spectrum> readKln(core::LineReader& lines) {
    std::string line[5];
    for (auto& l : line)
        if (!lines.next(l)) return std::nullopt;
    auto afterLabel = [](const std::string& l, std::size_t width, char replacement) {
        return prepared(tail(prepared(tail(l, 0), replacement), width), replacement);
    };
    Spectrum s;
    s.include = includeDigits(afterLabel(line[0], 13, ' '));
    const std::size_t n = s.channels();
    const auto lowerValue = commaValues(afterLabel(line[1], 23, ','), 1);
    if (lowerValue.empty()) return std::nullopt;
    s.lower = lowerValue[0];
    s.upper = commaValues(afterLabel(line[2], 24, ','), n);
    s.mid = commaValues(afterLabel(line[3], 23, ','), n);
    // The concentrations after the first 47 characters of the line as read.
    s.concentration = commaValues(prepared(tail(line[4], 47), ','), n);
    keepCompleteChannels(s);
    if (s.channels() == 0) return std::nullopt;
    return s;
}

// Loads one spectrum into component set k behind set k - 1: the channels
// as amounts per channel (concentration x log10(upper / lower)), the fixed
// settings of such spectra, converted. False when the store has no room
// (which, as a cut at its limit, the outcome says).
bool loadSpectrum(const Spectrum& s, Int k, const std::string& name, core::Outcome& outcome) {
    const core::Placement placed =
        core::placeSet(k, static_cast<Int>(s.channels()), core::SetStart::Behind, core::SetEntry::Anew);
    outcome.note(aboutFile(placed.said(), name));
    if (!placed.placed()) return false;
    core::DATASET_TEXT.DATA_FILE_NAME(k) = name;

    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    auto& U = core::UNITS;
    const Int first = I.FIRST(k);
    const Int n = placed.intervals;
    // The export has neither corrections nor errors.
    P.POINT_SIZE(first) = s.lower;
    for (Int j = 1; j <= n; ++j) {
        const Int i = first + j - 1;
        const auto c = static_cast<std::size_t>(j - 1);
        P.POINT_INCLUDE(i) = s.include[c];
        P.POINT_SIZE(i + 1) = s.upper[c];
        P.POINT_SIZE2(i) = s.mid[c];
        P.POINT_DATA(i) = s.concentration[c] * std::log10(P.POINT_SIZE(i + 1) / P.POINT_SIZE(i));
    }

    // Classified number concentrations in nm and #/cc, density 1 gm/cm3,
    // shown as read.
    I.DATA_TYPE_IN(k) = core::DATA_CLASSIFIED;
    I.SIZE_TYPE_IN(k) = core::SIZE_DP;
    I.WEIGHTING_IN(k) = core::WEIGHT_NUMBER;
    U.SIZE_UNITS_IN(k) = 1;
    U.WEIGHT_UNITS_IN(k) = 1;
    U.DENSITY_UNITS_IN(k) = 1;
    I.DENSITY(k) = 1.0f;
    I.DENSITY_KGM3(k) = 1000.0f;
    core::showSetAsRead(k);
    if (core::FREEFORMAT.FF_TITLE_ROW == 0)
        core::DATASET_TEXT.PLOT_TITLE(k) = text255(textio::nameInLatin1(core::fileNamePart(name)));
    core::clearAxisCaptions(k);

    // Fitted over all of its channels.
    core::fitWholeSet(k);
    convertLoadedSet(k);
    // Conditioning of such spectra (in effect from the next conversion).
    core::conditionSpectrum(k);
    return true;
}

core::Message cannotFind(std::string_view what, const std::string& name) {
    const std::string caption = "Cannot find " + std::string(what) + " data";
    return {caption, text255(caption + " in file " + textio::nameText(name))};
}

}  // namespace

core::Outcome READ_JQX_ZAV(std::string_view fileName, Int k, logical /*newSet*/) {
    using core::Outcome;
    const std::string name = core::fileNameOf(fileName);
    if (k != 1)
        return Outcome::failed(aboutFile({"JQX ZAV data",
                                          "Data exported from JQX ZAV software are read as component "
                                          "data sets 1 and 2: read the file as component data set 1."},
                                         name));
    core::TextFileContents file = core::readTextFile(name, core::kTableFileLimits);
    if (!file.ok()) return Outcome::failed(core::notReadMessage(name, file));
    dropByteOrderMark(file.text);
    std::istringstream in(file.text);
    core::LineReader lines(in, kLineWidth);

    // Both sections are read before any set changes.
    const std::optional<Spectrum> vrdq = findMarker(lines, kVrdqMarker) ? readVrdq(lines) : std::nullopt;
    if (!vrdq) return Outcome::failed(cannotFind("VRDQ", name));
    const std::optional<Spectrum> kln = findMarker(lines, kKlnMarker) ? readKln(lines) : std::nullopt;

    auto& I = core::DATASET_INFO;
    Outcome read;
    I.CURRENT_SET = 1;
    loadSpectrum(*vrdq, 1, name, read);
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    I.N_SETS = 1;
    if (!kln) {
        read.note(cannotFind("KLN", name));
        return read;
    }
    I.CURRENT_SET = 2;
    if (loadSpectrum(*kln, 2, name, read)) {
        I.RESCALE_MODE(2) = core::RESCALE_OVERLAPPING_FUNCTIONS;
        I.N_SETS = 2;
    }
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    for (Int s = 1; s <= 2; ++s)
        for (Int m = 4; m <= core::kModes; ++m) core::FIT_SETTINGS.FIT_FUNCTION(m, s) = core::FUNCTION_NONE;
    I.CURRENT_SET = 1;
    return read;
}

}  // namespace files
