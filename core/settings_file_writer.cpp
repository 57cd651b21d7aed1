// Writer of the settings file: the version, then the lines of the layout
// (core/settings_layout.h) that the current version holds, 672 in all.
#include <filesystem>
#include <system_error>

#include "core/module_state.h"
#include "core/settings_file.h"
#include "core/settings_layout.h"
#include "core/state.h"
#include "core/text_file.h"
#include "textio/format.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace core {

namespace {

// A section header: the text right-aligned in 50 columns.
std::string sectionHeader(std::string_view text) {
    return std::string(text.size() < 50 ? 50 - text.size() : 0, ' ') + std::string(text);
}

// 1PG15.4, or as many more digits as the value needs to come back exactly.
std::string real15(Real v) { return textio::format1PGExact(v, 15, 4); }

// Iw, or the value's digits whole where they do not fit its field (a count
// typed into the free-format dialog may): the reader keeps such a value
// out, where asterisks would stop its reading there.
std::string whole(Int v, int w) {
    const std::string digits = textio::formatI(v, 0);
    return static_cast<int>(digits.size()) > w ? digits : textio::formatI(v, w);
}

class LineBuilder {
public:
    LineBuilder() { lines_.reserve(kSettingsLines); }
    void header(std::string_view text) { lines_.push_back(sectionHeader(text)); }
    void int5(std::string_view key, Int v) { keyed(key, whole(v, 5)); }
    void int8(std::string_view key, Int v) { keyed(key, whole(v, 8)); }
    void real(std::string_view key, Real v) { keyed(key, real15(v)); }
    void flag(std::string_view key, logical v) { keyed(key, textio::formatL(v, 2)); }
    // A line end inside a text would break the file's line layout.
    void text(std::string_view key, std::string_view v) { keyed(key, textio::withoutLineEnds(v)); }
    // A key with two fields after it ("freeze flag" and value, "use" flag
    // and limit).
    void pair(std::string_view key, std::string_view first, std::string_view second) {
        keyed(key, first).append(second);
    }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    // keyField(key) + value, built in the line's own storage.
    std::string& keyed(std::string_view key, std::string_view value) {
        constexpr std::size_t kKeyWidth = 50;
        std::string& line = lines_.emplace_back();
        line.reserve(kKeyWidth + 32);
        line.append(key.substr(0, kKeyWidth - 1));
        line.resize(kKeyWidth - 1, ' ');
        line += ':';
        line.append(value);
        return line;
    }

    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> settingsFileLines() {
    LineBuilder out;
    out.int5("Version", kSettingsVersion);
    for (const SettingsLine& l : settingsLayout()) {
        if (!l.inVersion(kSettingsVersion)) continue;
        switch (l.value) {
            case SettingsValue::Header: out.header(l.key); break;
            case SettingsValue::Integer: out.int8(l.key, *l.integer); break;
            case SettingsValue::Real: out.real(l.key, *l.real); break;
            case SettingsValue::Flag: out.flag(l.key, *l.flag); break;
            case SettingsValue::Text: out.text(l.key, l.text->view()); break;
            case SettingsValue::Freeze: out.pair(l.key, textio::formatI(*l.integer, 4), real15(*l.real)); break;
            case SettingsValue::AxisLimit: out.pair(l.key, textio::formatL(*l.flag, 2), real15(*l.real)); break;
        }
    }
    return out.take();
}

Outcome SAVE_QUIBLEN_PARAMS(std::string_view fileName) {
    const std::string name(textio::trimRight(fileName));
    const WriteResult written = writeLinesReplacing(name, settingsFileLines());
    if (written) return {};
    return notWrittenOutcome(std::string(fileName), written);
}

namespace {
// Whether a failure to save the settings file was said since the last save
// that succeeded (module state).
bool& saveFailureSaid() { return detail::moduleState().settingsSaveFailureSaid; }
}  // namespace

Outcome saveSettingsFile() {
    // A name the program chose: its own links only. The file is written at
    // start-up, before every read of a data file and at every dialog's OK,
    // so a failure is said once, until a save succeeds again.
    const std::string name(APP_STATE.SETTINGS_PATH.trimmed());
    const WriteResult written = writeLinesReplacing(name, settingsFileLines(), NamedBy::Program);
    if (written) {
        saveFailureSaid() = false;
        return {};
    }
    if (written.saidBefore || saveFailureSaid()) return Outcome::failed();
    saveFailureSaid() = true;
    // Where no file was there before, nothing keeps the settings.
    std::error_code ec;
    const bool before = std::filesystem::exists(name, ec);
    if (written.refused())
        return Outcome::failed(
            {"Settings not saved", "The settings were not written to " + textio::nameText(name) + ": " +
                                       refusalReason(written) +
                                       (before ? " The file keeps the settings saved before."
                                               : " The settings of this session will not be kept.")});
    return Outcome::failed({"Settings not saved", "The settings could not be written to " + textio::nameText(name) +
                                                      (before ? "; the file keeps the settings saved before."
                                                              : "; the settings of this session will not be kept.")});
}

}  // namespace core
