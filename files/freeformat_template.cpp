// Writer and reader of the free-format template file.
#include "files/freeformat_template.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/text_file.h"
#include "textio/format.h"
#include "textio/read.h"

namespace files {

namespace {

using core::Int;
using core::Real;

// Integer in Iw, widened to its digits where w is too narrow: a value
// written as asterisks could not be read back.
std::string intField(Int v, int w) {
    std::string s = textio::formatI(v, w);
    if (s.find('*') != std::string::npos) s = std::to_string(v);
    return s;
}

// Real in F15.5, widened likewise.
std::string densityField(Real v) {
    std::string s = textio::formatF(v, 15, 5);
    for (int w = 16; s.find('*') != std::string::npos && w <= 60; ++w) s = textio::formatF(v, w, 5);
    return s;
}

// File-form unit names, blank for a code outside the tables.
std::string densityUnitName(Int u) {
    return u >= 1 && u <= core::kDensityUnits ? core::UNIT_NAMES.DENSITY_UNIT_NAMES(u).str() : std::string();
}
std::string sizeUnitName(Int type, Int u) {
    return type >= 1 && type <= core::kSizeTypes && u >= 1 && u <= core::kSizeUnits
               ? core::UNIT_NAMES.SIZE_UNIT_NAMES_FILE(type, u).str()
               : std::string();
}
std::string weightUnitName(Int w, Int u) {
    return w >= 1 && w <= core::kWeightings && u >= 1 && u <= core::kWeightUnits
               ? core::UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(w, u).str()
               : std::string();
}

std::vector<std::string> templateLines() {
    const auto& ff = core::FREEFORMAT;
    const auto& units = core::UNITS;
    using core::keyField;
    return {
        keyField("File version") + intField(kTemplateVersion, 5),
        keyField("Leading rows to discard") + intField(ff.FF_LEADING_ROWS, 5),
        keyField("Leading characters in each row to discard") + intField(ff.FF_LEADING_CHARS, 5),
        keyField("Number of intervals (0: autodetect)") + intField(ff.FF_INTERVALS, 5),
        keyField("Particle density") + densityField(ff.FF_DENSITY),
        keyField("  Density units [" + densityUnitName(units.FF_DENSITY_UNITS) + "]") +
            intField(units.FF_DENSITY_UNITS, 1),
        keyField("Data type") + intField(ff.FF_DATA_TYPE, 5),
        keyField("Moment type") + intField(ff.FF_SIZE_TYPE, 5),
        keyField("  Units (" + sizeUnitName(ff.FF_SIZE_TYPE, units.FF_SIZE_UNITS) + ")") +
            intField(units.FF_SIZE_UNITS, 2),
        keyField("Weighting type") + intField(ff.FF_WEIGHTING, 5),
        keyField("  Units (" + weightUnitName(ff.FF_WEIGHTING, units.FF_WEIGHT_UNITS) + ")") +
            intField(units.FF_WEIGHT_UNITS, 2),
        keyField("File column with moment data") + intField(ff.FF_KIND_COLUMN(core::COLUMN_SIZE), 2),
        keyField("File column with weighting data") + intField(ff.FF_KIND_COLUMN(core::COLUMN_DATA), 2),
        // The next two keys name other columns than the values they carry.
        keyField("File column with weighting data correction data") +
            intField(ff.FF_KIND_COLUMN(core::COLUMN_SIZE_CORR), 2),
        keyField("File column with include/exclude flags") + intField(ff.FF_KIND_COLUMN(core::COLUMN_DATA_CORR), 2),
    };
}

// Domains of the template's values; a value outside keeps the current one.
bool anyInt(Int) { return true; }
bool count(Int v) { return v >= 0; }
bool fileColumn(Int v) { return v >= 0 && v <= 10; }
bool densityUnit(Int v) { return v >= 1 && v <= core::kDensityUnits; }
bool dataType(Int v) { return v >= core::DATA_XY && v <= core::DATA_NORM_CUM_GREATER; }
bool sizeType(Int v) { return v >= 1 && v <= core::kSizeTypes; }
bool sizeUnit(Int v) { return v >= 1 && v <= core::kSizeUnits; }
bool weighting(Int v) { return v >= 1 && v <= core::kWeightings; }

// Reads the keyed lines in order; each read is false at the end of the file
// or when the value does not read, and the reading stops there.
class TemplateReader {
public:
    explicit TemplateReader(std::istream& in) : lines_(in, 4096) {}

    // The first line: its key and its value.
    bool first(std::string& key, Int& value) {
        std::string line;
        if (!lines_.next(line)) return false;
        key = line.substr(0, std::min<std::size_t>(line.size(), 50));
        return textio::readI(valueText(line), value) == textio::ReadStatus::Ok;
    }
    bool integer(Int& target, const std::function<bool(Int)>& valid = anyInt) {
        std::string line;
        Int v = 0;
        if (!lines_.next(line) || textio::readI(valueText(line), v) != textio::ReadStatus::Ok) return false;
        if (valid(v)) target = v;
        return true;
    }
    // The writer always puts a point; a value written without one is taken
    // as a whole number rather than with five implied decimals.
    bool real(Real& target) {
        std::string line;
        Real v = 0;
        if (!lines_.next(line) || textio::readF(valueText(line), 0, v) != textio::ReadStatus::Ok) return false;
        target = v;
        return true;
    }

private:
    // The value from column 51 to the end of the line (a widened field
    // included).
    static std::string_view valueText(const std::string& line) {
        return line.size() > 50 ? std::string_view(line).substr(50) : std::string_view();
    }
    core::LineReader lines_;
};

void readTemplate(TemplateReader& r) {
    auto& ff = core::FREEFORMAT;
    auto& units = core::UNITS;
    std::string key;
    Int value = 0;
    if (!r.first(key, value)) return;
    // A version line names "version" after its first column; version 1
    // files start with the leading-rows line.
    Int version = 1;
    const auto at = key.find("version");
    if (at != std::string::npos && at >= 1) {
        version = value;
        if (!r.integer(ff.FF_LEADING_ROWS, count)) return;
    } else if (count(value)) {
        ff.FF_LEADING_ROWS = value;
    }
    if (!(r.integer(ff.FF_LEADING_CHARS, count) && r.integer(ff.FF_INTERVALS, count) && r.real(ff.FF_DENSITY) &&
          r.integer(units.FF_DENSITY_UNITS, densityUnit)))
        return;
    if (version >= 3 && !r.integer(ff.FF_DATA_TYPE, dataType)) return;
    if (!(r.integer(ff.FF_SIZE_TYPE, sizeType) && r.integer(units.FF_SIZE_UNITS, sizeUnit) &&
          r.integer(ff.FF_WEIGHTING, weighting)))
        return;
    // Number weighting has only the units 1 and 2.
    const Int maxUnit = ff.FF_WEIGHTING == core::WEIGHT_NUMBER ? 2 : core::kWeightUnits;
    if (!r.integer(units.FF_WEIGHT_UNITS, [maxUnit](Int u) { return u >= 1 && u <= maxUnit; })) return;
    if (version < 2) return;
    for (Int n = core::COLUMN_SIZE; n <= core::COLUMN_DATA_CORR; ++n)
        if (!r.integer(ff.FF_KIND_COLUMN(n), fileColumn)) return;
}

}  // namespace

void WRITEFFPFL(std::string_view fileName, core::Int /*currentSet*/) {
    core::writeLinesReplacing(core::fileNameOf(fileName), templateLines());
}

void READFFPFL(std::string_view fileName, core::Int /*currentSet*/) {
    std::ifstream in(core::fileNameOf(fileName), std::ios::binary);
    if (!in) return;
    TemplateReader r(in);
    readTemplate(r);
    core::rebuildFreeFormatColumnMap();
}

}  // namespace files
