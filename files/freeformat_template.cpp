// Writer and reader of the free-format template file.
#include "files/freeformat_template.h"

#include <optional>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/file_damage.h"
#include "core/text_file.h"
#include "files/file_text.h"
#include "textio/latin1.h"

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
    std::vector<std::string> lines{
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
    };
    for (const core::ColumnKind& kind : core::kColumnKinds)
        if (!kind.templateKey.empty())
            lines.push_back(keyField(std::string(kind.templateKey)) + fieldI(ff.FF_KIND_COLUMN(kind.code), 2));
    return lines;
}

constexpr int kValueColumn = 51;

bool count(Int v) { return v >= 0; }
bool fileColumn(Int v) { return v >= 0 && v <= 10; }

// The template's lines with their numbers, and the line where the reading
// stopped when it does.
class TemplateInput {
public:
    explicit TemplateInput(std::string text) : in_(std::move(text)) {}
    bool next(std::string& line) {
        if (held_) {
            line = std::move(*held_);
            held_.reset();
            return true;
        }
        if (in_.next(line)) {
            ++line_;
            return true;
        }
        damage_ = {line_, true};
        return false;
    }
    // The next keyed integer (I5 and the like from column 51), taken only
    // inside its domain (`range` says which values it may take): a value
    // outside it refuses the template at its line.
    template <typename Valid>
    bool integer(Int& target, Valid valid, std::string_view range) {
        std::string line;
        Int v = 0;
        if (!next(line)) return false;
        if (!readInt(valueField(line, kValueColumn, 5), v)) return unreadable();
        if (!valid(v)) {
            outside_ = "line " + std::to_string(line_) + " holds " + std::to_string(v) + ", where " +
                       std::string(range) + " may stand";
            return unreadable();
        }
        target = v;
        return true;
    }
    // The density: the writer always puts a point; one written without is
    // taken as a whole number rather than with five implied decimals.
    bool density(Real& target) {
        std::string line;
        if (!next(line)) return false;
        return readReal(valueField(line, kValueColumn, 15), 0, target) || unreadable();
    }
    bool unreadable() {
        damage_ = {line_, false};
        return false;
    }
    const core::FileDamage& damage() const { return damage_; }
    // Why the template was refused when a value lies outside its domain
    // ("line 13 holds 11, where 0 to 10 may stand"); empty otherwise.
    const std::string& outside() const { return outside_; }
    // The line just read is read again by the next call.
    void putBack(std::string line) { held_ = std::move(line); }

private:
    LineInput in_;
    int line_ = 0;
    core::FileDamage damage_;
    std::string outside_;
    std::optional<std::string> held_;
};

// Whether a template's first line is a version line: its key names
// "version" after its first column (the first version has no such line).
bool namesVersion(std::string_view line) {
    const auto at = columns(line, 1, kValueColumn - 1).find("version");
    return at != std::string::npos && at >= 1;
}

}  // namespace

// Whether the text is a template: a version line of versions 1 to 3, or
// else (the first version, which has none) nine lines, each with a number
// after column 50.
bool isFreeFormatTemplate(const std::string& text) {
    LineInput in(text);
    std::string line;
    if (!in.next(line)) return false;
    if (namesVersion(line)) {
        Int v = 0;
        return readInt(columns(line, kValueColumn, 5), v) && v >= 1 && v <= 3;
    }
    for (int n = 1; n <= 9; ++n) {
        Real v = 0.0f;
        const std::string value = valueField(line, kValueColumn, 5);
        if (value.find_first_not_of(' ') == std::string::npos || !readReal(value, 0, v)) return false;
        if (n < 9 && !in.next(line)) return false;
    }
    return true;
}

namespace {

// Reads a template into ff and units (copies of the state's), line by line;
// false, with the line in the input's damage, when a line its version
// calls for is missing or holds no value that reads.
bool readTemplate(TemplateInput& in, core::FREEFORMAT_t& ff, core::UNITS_t& units) {
    // The first line: a version line names "version" after its first
    // column; version 1 files start with the leading-rows line.
    std::string line;
    Int value = 0;
    if (!in.next(line)) return false;
    if (!readInt(valueField(line, kValueColumn, 5), value)) return in.unreadable();
    constexpr std::string_view kCount = "0 or more";
    Int version = 1;
    if (namesVersion(line)) {
        version = value;
        if (!in.integer(ff.FF_LEADING_ROWS, count, kCount)) return false;
    } else {
        // The first version's first line is the leading-rows line.
        in.putBack(line);
        if (!in.integer(ff.FF_LEADING_ROWS, count, kCount)) return false;
    }
    if (!(in.integer(ff.FF_LEADING_CHARS, count, kCount) && in.integer(ff.FF_INTERVALS, count, kCount) &&
          in.density(ff.FF_DENSITY) && in.integer(units.FF_DENSITY_UNITS, core::isDensityUnit, "1 or 2")))
        return false;
    if (version >= 3 && !in.integer(ff.FF_DATA_TYPE, core::isDataType, "a data form, 0 to 6")) return false;
    if (!(in.integer(ff.FF_SIZE_TYPE, core::isSizeType, "a size type, 1 to 6") &&
          in.integer(units.FF_SIZE_UNITS, core::isSizeUnit, "a size unit, 1 to 5") &&
          in.integer(ff.FF_WEIGHTING, core::isWeighting, "a weighting, 1 to 5")))
        return false;
    const Int w = ff.FF_WEIGHTING;
    if (!in.integer(
            units.FF_WEIGHT_UNITS, [w](Int u) { return core::isWeightUnit(w, u); },
            w == core::WEIGHT_NUMBER ? "a number unit, 1 or 2" : "a weighting unit, 1 to 10"))
        return false;
    if (version < 2) return true;
    for (const core::ColumnKind& kind : core::kColumnKinds)
        if (!kind.templateKey.empty() &&
            !in.integer(ff.FF_KIND_COLUMN(kind.code), fileColumn, "a file column, 0 to 10"))
            return false;
    return true;
}

}  // namespace

core::Outcome WRITEFFPFL(std::string_view fileName, core::Int /*currentSet*/) {
    const core::WriteResult written = core::writeLinesReplacing(core::fileNameOf(fileName), templateLines());
    if (written) return {};
    return core::notWrittenOutcome(std::string(fileName), written);
}

core::Outcome READFFPFL(std::string_view fileName, core::Int /*currentSet*/) {
    const std::string name = core::fileNameOf(fileName);
    core::TextFileContents file = core::readTextFile(name, core::kSettingsFileLimits);
    if (!file.ok()) return core::Outcome::failed(core::notReadMessage(name, file));
    if (!isFreeFormatTemplate(file.text))
        return core::Outcome::failed(core::wrongKindMessage(name, "a free-format file template", file.text.empty()));
    // Read into copies, taken only when the template reads to its end.
    core::FREEFORMAT_t ff = core::FREEFORMAT;
    core::UNITS_t units = core::UNITS;
    TemplateInput in(std::move(file.text));
    if (!readTemplate(in, ff, units)) {
        if (in.outside().empty()) return core::Outcome::failed(core::damagedFileMessage(name, in.damage()));
        return core::Outcome::failed({"File not read", "The file " + textio::nameText(name) + " could not be read: " +
                                                           in.outside() + ". Nothing of it was taken."});
    }
    core::FREEFORMAT = ff;
    core::UNITS = units;
    core::rebuildFreeFormatColumnMap();
    return {};
}

}  // namespace files
