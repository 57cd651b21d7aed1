// Writer and reader of the free-format template file.
#include "files/freeformat_template.h"

#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/text_file.h"
#include "files/file_text.h"

namespace files {

namespace {

// File-form unit names, blank for a code outside the tables.
std::string densityUnitName(Int u) {
    return core::isDensityUnit(u) ? core::UNIT_NAMES.DENSITY_UNIT_NAMES(u).str() : std::string();
}
std::string sizeUnitName(Int type, Int u) {
    return core::isSizeType(type) && core::isSizeUnit(u) ? core::UNIT_NAMES.SIZE_UNIT_NAMES_FILE(type, u).str()
                                                         : std::string();
}
std::string weightUnitName(Int w, Int u) {
    return core::isWeighting(w) && u >= 1 && u <= core::kWeightUnits
               ? core::UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(w, u).str()
               : std::string();
}

// The fifteen lines of version 3. A value too wide for its field is
// written whole, never as asterisks.
std::vector<std::string> templateLines() {
    const auto& ff = core::FREEFORMAT;
    const auto& units = core::UNITS;
    using core::keyField;
    return {
        keyField("File version") + fieldI(kTemplateVersion, 5),
        keyField("Leading rows to discard") + fieldI(ff.FF_LEADING_ROWS, 5),
        keyField("Leading characters in each row to discard") + fieldI(ff.FF_LEADING_CHARS, 5),
        keyField("Number of intervals (0: autodetect)") + fieldI(ff.FF_INTERVALS, 5),
        keyField("Particle density") + fieldF(ff.FF_DENSITY, 15, 5),
        keyField("  Density units [" + densityUnitName(units.FF_DENSITY_UNITS) + "]") +
            fieldI(units.FF_DENSITY_UNITS, 1),
        keyField("Data type") + fieldI(ff.FF_DATA_TYPE, 5),
        keyField("Moment type") + fieldI(ff.FF_SIZE_TYPE, 5),
        keyField("  Units (" + sizeUnitName(ff.FF_SIZE_TYPE, units.FF_SIZE_UNITS) + ")") +
            fieldI(units.FF_SIZE_UNITS, 2),
        keyField("Weighting type") + fieldI(ff.FF_WEIGHTING, 5),
        keyField("  Units (" + weightUnitName(ff.FF_WEIGHTING, units.FF_WEIGHT_UNITS) + ")") +
            fieldI(units.FF_WEIGHT_UNITS, 2),
        keyField("File column with moment data") + fieldI(ff.FF_KIND_COLUMN(core::COLUMN_SIZE), 2),
        keyField("File column with weighting data") + fieldI(ff.FF_KIND_COLUMN(core::COLUMN_DATA), 2),
        // The next two keys name other columns than the values they carry.
        keyField("File column with weighting data correction data") +
            fieldI(ff.FF_KIND_COLUMN(core::COLUMN_SIZE_CORR), 2),
        keyField("File column with include/exclude flags") + fieldI(ff.FF_KIND_COLUMN(core::COLUMN_DATA_CORR), 2),
    };
}

constexpr int kValueColumn = 51;

bool count(Int v) { return v >= 0; }
bool fileColumn(Int v) { return v >= 0 && v <= 10; }

// The keyed lines in order: each read is false at the end of the file or
// when the value does not read, and the reading stops there; a value
// outside its domain keeps the current one.
template <typename Valid>
bool integer(LineInput& in, Int& target, Valid valid) {
    Int v = 0;
    if (!keyedInt(in, kValueColumn, v)) return false;
    if (valid(v)) target = v;
    return true;
}
// The writer always puts a point; a density written without one is taken
// as a whole number rather than with five implied decimals.
bool density(LineInput& in, Real& target) { return keyedReal(in, kValueColumn, 0, target); }

void readTemplate(LineInput& in) {
    auto& ff = core::FREEFORMAT;
    auto& units = core::UNITS;
    // The first line: a version line names "version" after its first
    // column; version 1 files start with the leading-rows line.
    std::string line;
    Int value = 0;
    if (!in.next(line) || !readInt(valueField(line, kValueColumn, 5), value)) return;
    Int version = 1;
    const auto at = columns(line, 1, kValueColumn - 1).find("version");
    if (at != std::string::npos && at >= 1) {
        version = value;
        if (!integer(in, ff.FF_LEADING_ROWS, count)) return;
    } else if (count(value)) {
        ff.FF_LEADING_ROWS = value;
    }
    if (!(integer(in, ff.FF_LEADING_CHARS, count) && integer(in, ff.FF_INTERVALS, count) && density(in, ff.FF_DENSITY) &&
          integer(in, units.FF_DENSITY_UNITS, core::isDensityUnit)))
        return;
    if (version >= 3 && !integer(in, ff.FF_DATA_TYPE, core::isDataType)) return;
    if (!(integer(in, ff.FF_SIZE_TYPE, core::isSizeType) && integer(in, units.FF_SIZE_UNITS, core::isSizeUnit) &&
          integer(in, ff.FF_WEIGHTING, core::isWeighting)))
        return;
    const Int w = ff.FF_WEIGHTING;
    if (!integer(in, units.FF_WEIGHT_UNITS, [w](Int u) { return core::isWeightUnit(w, u); })) return;
    if (version < 2) return;
    for (Int n = core::COLUMN_SIZE; n <= core::COLUMN_DATA_CORR; ++n)
        if (!integer(in, ff.FF_KIND_COLUMN(n), fileColumn)) return;
}

}  // namespace

core::Outcome WRITEFFPFL(std::string_view fileName, core::Int /*currentSet*/) {
    const core::WriteResult written = core::writeLinesReplacing(core::fileNameOf(fileName), templateLines());
    if (written) return {};
    return core::notWrittenOutcome(std::string(fileName), written);
}

core::Outcome READFFPFL(std::string_view fileName, core::Int /*currentSet*/) {
    LineInput in(fileName, core::kSettingsFileLimits);
    if (!in.isOpen()) return core::Outcome::failed(in.notReadMessage());
    readTemplate(in);
    core::rebuildFreeFormatColumnMap();
    return {};
}

}  // namespace files
