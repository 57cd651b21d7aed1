// Reader of the settings file, for version 20089 and every earlier one.
//
// Reading is positional: each line is taken in its expected place, its key
// (columns 1-50) is ignored and the value is read from fixed columns. The
// layout (core/settings_layout.h) names the lines each version holds. The first end of file or unreadable value ends
// the reading; what was read stays, and the file and the line are named.
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "core/code_tables.h"
#include "core/file_damage.h"
#include "core/settings_file.h"
#include "core/settings_layout.h"
#include "core/state.h"
#include "core/text_file.h"
#include "core/value_ranges.h"
#include "textio/latin1.h"
#include "textio/read.h"
#include "textio/text.h"

namespace core {

namespace {

// Any version and any value of a line without a test.
bool anyInt(Int) { return true; }
constexpr ValueRange kAnyReal{-ranges::kLargestReal, ranges::kLargestReal};

// Columns first..first+width-1 (1-based) of a line, blank-padded past its
// end.
std::string columns(const std::string& line, int first, int width) {
    std::string f = line.size() >= static_cast<std::size_t>(first)
                        ? line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width))
                        : std::string();
    f.resize(static_cast<std::size_t>(width), ' ');
    return f;
}

// Reads the file line by line; every read returns false at the end of the
// file or on a value that cannot be read, which it records with its line,
// and the caller stops there.
class SettingsReader {
public:
    explicit SettingsReader(std::istream& in) : in_(in) {}

    bool skip(int n = 1) {
        for (int i = 0; i < n; ++i)
            if (!next()) return false;
        return true;
    }

    // Integer from columns 51-59 (the version from 51-55; the writer's
    // field is I8, or I5 for the version).
    bool integer(Int& target, const std::function<bool(Int)>& valid = anyInt, int width = 9) {
        if (!next() || !whole(width == 5 ? 5 : 8)) return false;
        Int v = 0;
        if (textio::readI(field(51, width), v) != textio::ReadStatus::Ok) return unreadable();
        // A value the writer's I8 field cannot hold (written whole, wider
        // than the field) is kept out: the current value stays.
        if (v >= -9999999 && v <= 99999999 && valid(v)) target = v;
        return true;
    }
    // A real outside its range keeps the current value.
    bool real(Real& target, const ValueRange& range = kAnyReal) {
        if (!next() || !whole(15)) return false;
        Real v = 0;
        if (!readReal(field(51, 15), v)) return unreadable();
        if (range.contains(v)) target = v;
        return true;
    }
    bool flag(logical& target) {
        if (!next() || !whole(2)) return false;
        return readFlag(field(51, 2), target) || unreadable();
    }
    bool text(textio::FixedString<20>& target) {
        if (!next() || !whole(20)) return false;
        // A carriage return left in the field (one of two at a line's end)
        // is no text: the writer could not write it back in its place.
        target = textio::withoutLineEnds(field(51, 20));
        return true;
    }
    // Freeze flag from columns 51-54 and value from 55-69, where the writer
    // puts them.
    bool freeze(Int& flagTarget, Real& valueTarget) {
        if (!next() || !whole(4 + 15)) return false;
        Int v = 0;
        Real x = 0;
        if (textio::readI(field(51, 4), v) != textio::ReadStatus::Ok) return unreadable();
        if (!readReal(field(55, 15), x)) return unreadable();
        flagTarget = v;
        valueTarget = x;
        return true;
    }
    // Use flag from columns 51-52 and limit from 53-67.
    bool axisLimit(logical& useTarget, Real& limitTarget) {
        if (!next() || !whole(2 + 15)) return false;
        logical use = kFalse;
        Real x = 0;
        if (!readFlag(field(51, 2), use)) return unreadable();
        if (!readReal(field(53, 15), x)) return unreadable();
        useTarget = use;
        limitTarget = x;
        return true;
    }

    // Where the reading stopped, once a read has returned false.
    const FileDamage& damage() const { return damage_; }
    // Whether it stopped at a last line cut inside its value.
    bool stoppedInsideValue() const { return cut_; }

    // Columns first..first+width-1 (1-based) of the line read last.
    std::string field(int first, int width) const { return columns(text_, first, width); }

private:
    // The next line into text_ (whose storage serves every line).
    bool next() {
        std::string& line = text_;
        if (!std::getline(in_, line)) {
            damage_ = {line_, true};
            return false;
        }
        ++line_;
        // The last line has no line end when the file was cut short there.
        unended_ = in_.eof();
        if (!line.empty() && line.back() == '\r') line.pop_back();  // files from other systems
        return true;
    }
    // A last line without a line end that is shorter than the field the
    // writer gives its value (width columns from column 51) was cut inside
    // that value: "2.0000E-0" of 2.0000E-02 would read as 2. It is not
    // taken. Lines with a line end are read as they stand.
    bool whole(int width) {
        if (!unended_ || text_.size() >= static_cast<std::size_t>(50 + width)) return true;
        cut_ = true;
        return unreadable();
    }
    bool unreadable() {
        damage_ = {line_, false};
        return false;
    }
    // Reals carry their point or exponent; a hand-written value without
    // either is taken as a whole number (no implied decimals).
    static bool readReal(const std::string& f, Real& target) {
        Real v = 0;
        if (textio::readF(f, 0, v) != textio::ReadStatus::Ok) return false;
        target = v;
        return true;
    }
    static bool readFlag(const std::string& f, logical& target) {
        logical v = kFalse;
        if (textio::readL(f, v) != textio::ReadStatus::Ok) return false;
        target = v;
        return true;
    }

    std::istream& in_;
    std::string text_;
    int line_ = 0;
    bool unended_ = false;
    bool cut_ = false;
    FileDamage damage_;
};

// The version, then the lines of the layout that version holds, in order;
// a line under a switch that is off is skipped, or ends the reading there.
bool readLines(SettingsReader& r, Int& version) {
    if (!r.integer(version, anyInt, 5)) return false;
    const std::vector<SettingsLine>& layout = settingsLayout();
    for (const SettingsLine& l : layout) {
        if (!l.inVersion(version)) continue;
        if (l.switchLine >= 0 && *layout[static_cast<std::size_t>(l.switchLine)].integer != 1) {
            if (l.off == SwitchedOff::EndsReading) return true;
            if (!r.skip()) return false;
            continue;
        }
        bool read = false;
        switch (l.value) {
            case SettingsValue::Header: read = r.skip(); break;
            case SettingsValue::Integer: read = r.integer(*l.integer, l.valid ? l.valid : anyInt); break;
            case SettingsValue::Real: read = r.real(*l.real, l.range); break;
            case SettingsValue::Flag: read = r.flag(*l.flag); break;
            case SettingsValue::Text: read = r.text(*l.text); break;
            case SettingsValue::Freeze: read = r.freeze(*l.integer, *l.real); break;
            case SettingsValue::AxisLimit: read = r.axisLimit(*l.flag, *l.real); break;
        }
        if (!read) return false;
    }
    return true;
}

// A settings file's first line: the key "Version" and an integer of at
// least 1 in columns 51-55.
bool isSettingsFile(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    Int v = 0;
    const std::string value = columns(line, 51, 5);
    // Versions count from 1; a lower one is no settings file's.
    return textio::trimRight(columns(line, 1, 49)) == "Version" &&
           value.find_first_not_of(" \r") != std::string::npos && textio::readI(value, v) == textio::ReadStatus::Ok &&
           v >= 1;
}

// Whether the name is the program's own settings file (SETTINGS_PATH).
bool isOwnSettingsFile(const std::string& name) {
    const std::string own(APP_STATE.SETTINGS_PATH.trimmed());
    if (name == own) return true;
    std::error_code ec;
    return std::filesystem::equivalent(name, own, ec) && !ec;
}

// What is said of a settings file that was read in part, or (the program's
// own, then read as empty) not at all; keptAs names the copy of it kept.
Message damagedSettingsMessage(const std::string& name, const std::string& why, bool nothingRead,
                               const std::string& keptAs) {
    std::string text = "The settings file " + textio::nameText(name) + " could not be read to its end: " + why + ". ";
    text += nothingRead ? "None of its settings were taken" : "The settings before that line were taken";
    text += "; the others are as they were before the file was read (at start-up the built-in defaults).";
    if (!keptAs.empty()) text += " The damaged file is kept as " + textio::nameText(keptAs) + ".";
    return {"Settings file damaged", text};
}

}  // namespace

std::string damagedCopyName(const std::string& settingsPath) { return settingsPath + ".damaged"; }

Outcome READ_QUIBLEN_PARAMS(std::string_view fileName) {
    const std::string name(textio::trimRight(fileName));
    const std::string settingsPath(APP_STATE.SETTINGS_PATH.trimmed());
    // The program's own name follows only the user's and root's links,
    // checked on what is opened, and is read only from a file of the user's
    // or root's. Through anyone else's link, or from anyone else's file,
    // nothing is read, copied or written here, and this is said once while
    // the program runs (the writer's later refusals of the name say nothing
    // more; a later save replaces another user's file where the folder
    // lets the user, the file then the user's).
    const TextFileContents file =
        readTextFile(name, kSettingsFileLimits, name == settingsPath ? NamedBy::Program : NamedBy::User);
    if (file.refused()) {
        if (!firstRefusalOf(name)) return Outcome::failed();
        return Outcome::failed(
            {"Settings file not read",
             notReadText(name, file) + " The settings stay as they were (at start-up the built-in defaults)" +
                 (file.failure == TextFileContents::Failure::ForeignLink ? ", and nothing is written there."
                                                                         : "; the file is left as it is.")});
    }
    const bool own = isOwnSettingsFile(name);
    const std::string copy = damagedCopyName(settingsPath);
    // Where the reading stopped short, and why.
    std::optional<std::string> damage;
    bool nothingRead = false;
    bool newer = false;  // written by a newer version of the program
    if (!file.ok()) {
        // A file that cannot be read changes nothing, on disk neither. (A
        // program without its settings file yet, at its first start, goes
        // by the built-in defaults without a word and writes the file.)
        if (!(file.failure == TextFileContents::Failure::Missing && own))
            return Outcome::failed(notReadMessage(name, file));
    } else if (!isSettingsFile(file.text)) {
        // A file of the user's that is no settings file is refused; the
        // program's own, so damaged, is read as empty.
        if (!own) return Outcome::failed(wrongKindMessage(name, "a Quiblen parameter file", file.text.empty()));
        damage = file.text.empty() ? "it is empty" : "its first line is not that of a Quiblen parameter file";
        nothingRead = true;
    } else {
        std::istringstream in(file.text);
        SettingsReader r(in);
        Int version = 0;
        if (!readLines(r, version))
            damage = r.stoppedInsideValue() ? "line " + std::to_string(r.damage().line) + " breaks off inside its value"
                                            : damageText(r.damage());
        // A newer layout is read as far as this one goes (its lines are in
        // the same places); what it holds beyond is lost when the file is
        // written again, so the program's own is kept beside it first.
        newer = version > kSettingsVersion;
    }
    // The import goes by the column map, which follows the columns read.
    rebuildFreeFormatColumnMap();
    Outcome read = file.ok() ? Outcome() : Outcome::failed();
    if (newer) {
        std::string text = "The settings file " + textio::nameText(name) +
                           " was written by a newer version; read as far as this version knows.";
        if (own && !damage) {
            if (!writeFileReplacing(copy, file.text)) {
                read.note({"Settings file of a newer version",
                           text + " It could not be kept as " + textio::nameText(copy) +
                               " either, so it is left as it is and the settings were not saved."});
                return read;
            }
            text += " The file is kept as " + textio::nameText(copy) + ".";
        }
        read.note({"Settings file of a newer version", text});
    }
    if (damage) {
        // The damaged file, when it is the one about to be written again, is
        // kept beside it first; when it cannot be, it stays where it is.
        // The copy is a name the program chose, and no more people may read
        // it than may read the file; the bits of a file with more than one
        // name may have been chosen for another of its names (by whoever
        // made the link), and the copy then takes the umask's, as a new file.
        const std::optional<unsigned> bits =
            file.links == 1 ? std::optional<unsigned>((file.bits & 0777) | 0600) : std::nullopt;
        const WriteResult kept =
            own ? writeFileReplacing(copy, file.text, ReplacingFile::Sync::Yes, NamedBy::Program, bits) : WriteResult{};
        if (!kept) {
            const std::string reason = refusalReason(kept);
            read.note({"Settings file damaged",
                       "The settings file " + textio::nameText(name) + " could not be read to its end: " + *damage +
                           ". It could not be kept as " + textio::nameText(copy) +
                           " either, so it is left as it is and the settings were not saved." +
                           (reason.empty() ? std::string() : " The copy was refused: " + reason)});
            return read;
        }
        read.note(damagedSettingsMessage(name, *damage, nothingRead, own ? copy : std::string()));
    }
    // The program's own settings file takes the state as it now is.
    read.note(saveSettingsFile());
    return read;
}

}  // namespace core
