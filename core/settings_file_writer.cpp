// Writer of the settings file: the 672 lines of version 20089, in the order
// the reader expects them.
#include "core/module_state.h"
#include "core/settings_file.h"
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

// "Data set " k(I3) ", mode " m(I1): the start of the fit section's
// numbered keys, written over key.
void setModeKey(std::string& key, int k, int m) {
    key.assign("Data set ").append(textio::formatI(k, 3)).append(", mode ").append(textio::formatI(m, 1));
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
    const auto& app = APP_STATE;
    const auto& ff = FREEFORMAT;
    const auto& ps = PLOT_SETTINGS;

    out.int5("Version", kSettingsVersion);
    out.int8("Retain parameters from session to session", app.SAVE_FLAGS(1));
    out.int8("Automatically refit after exiting dialogs", app.AUTO_REFIT);
    out.text("Default data file extension", app.DEFAULT_EXTENSION.view());

    out.header("----------Free-format file parameters----------");
    out.int8("Save free-format file parameters", app.SAVE_FLAGS(3));
    out.int8("Number of leading rows", ff.FF_LEADING_ROWS);
    out.int8("Number of leading chars", ff.FF_LEADING_CHARS);
    out.int8("Number of intervals", ff.FF_INTERVALS);
    out.int8("Column with size data", ff.FF_KIND_COLUMN(1));
    out.int8("Column with data", ff.FF_KIND_COLUMN(2));
    out.int8("Column with size correction factor", ff.FF_KIND_COLUMN(3));
    out.int8("Column with data correction factor", ff.FF_KIND_COLUMN(4));
    out.int8("Column with data error", ff.FF_KIND_COLUMN(5));
    out.int8("Column with include flag", ff.FF_KIND_COLUMN(6));
    out.real("Particle density", ff.FF_DENSITY);
    out.int8("Particle density units", UNITS.FF_DENSITY_UNITS);
    out.int8("Data type", ff.FF_DATA_TYPE);
    out.int8("Size data type", ff.FF_SIZE_TYPE);
    out.int8("Size data units", UNITS.FF_SIZE_UNITS);
    out.int8("Weighting data type", ff.FF_WEIGHTING);
    out.int8("Weighting data units", UNITS.FF_WEIGHT_UNITS);

    out.header("----------Fit Parameters----------");
    std::string key;  // the fit section's numbered keys, built in place
    out.int8("Save fitting parameters", app.SAVE_FLAGS(4));
    for (int k = 1; k <= kSets; ++k) {
        out.int8("Maximum intervals per decade", CONDITIONING.MAX_INT_PER_DECADE(k));
        out.int8("Average intervals per decade", CONDITIONING.AVG_INT_PER_DECADE(k));
        out.int8("Data merge method", CONDITIONING.MERGE_METHOD(k));
        out.int8("Minimum data merge ratio", CONDITIONING.MIN_MERGE_RATIO(k));
        out.real("Minimum frequency data value", CONDITIONING.MIN_FREQ_VALUE(k));
        out.real("Max-min frequency data ratio", CONDITIONING.MAXMIN_FREQ_RATIO(k));
        out.real("Target fitting criterion", CONDITIONING.TARGET_CRITERION(k));
        out.int8("How to handle 0s  flag", CONDITIONING.ZEROS_FLAG(k));
        out.int8("Use automatic conditioning", CONDITIONING.AUTO_CONDITIONING(k));
        for (int m = 1; m <= kModes; ++m) {
            setModeKey(key, k, m);
            out.int8(key.append(" fitting function"), FIT_SETTINGS.FIT_FUNCTION(m, k));
        }
    }
    for (int k = 1; k <= kSets; ++k) {
        for (int m = 1; m <= kModes; ++m) {
            for (int p = 1; p <= kParams; ++p) {
                setModeKey(key, k, m);
                key.append(", parameter ").append(textio::formatI(p, 1));
                const std::size_t stem = key.size();
                out.pair(key.append(" freeze flag"), textio::formatI(FIT_SETTINGS.FREEZE(p, m, k), 4),
                         real15(FIT_SETTINGS.PARAM(p, m, k)));
                key.resize(stem);
                out.real(key.append(" min. value "), FIT_SETTINGS.PARAM_MIN(p, m, k));
                key.resize(stem);
                out.real(key.append(" max. value "), FIT_SETTINGS.PARAM_MAX(p, m, k));
            }
        }
    }

    out.header("----------Page Parameters----------");
    out.int8("Save page profile parameters", app.SAVE_FLAGS(2));
    out.int8("Plot color scheme", app.SAVE_COLOR_SCHEME);
    out.flag("Show B/W or color plots", ps.COLOR_PLOTS);
    out.int8("Plot components", app.SAVE_PLOT_COMPONENTS);
    out.flag("Show data", ps.SHOW_FLAGS(1));
    out.flag("Show superimposed functions", ps.SHOW_FLAGS(2));
    out.flag("Show added functions", ps.SHOW_FLAGS(3));
    out.flag("Show fit boundaries", ps.SHOW_FLAGS(6));
    out.flag("Show legend", ps.SHOW_FLAGS(4));
    out.flag("Show text box", ps.SHOW_FLAGS(5));
    out.flag("Normalize by log10", ps.NORMALIZE_LOG10);
    out.int8("Graphics parameters", app.SAVE_GRAPHICS_PARAMS);
    const char* limitKeys[4] = {"Use X min", "Use X max", "Use Y min", "Use Y max"};
    for (int i = 1; i <= 4; ++i)
        out.pair(limitKeys[i - 1], textio::formatL(ps.USE_LIMIT(i), 2), real15(ps.AXIS_LIMIT(i)));
    out.flag("Grid lines on/off (True/False)", ps.GRID);
    out.flag("Tick marks inside/outside plot (True/False)", ps.TICKS_INSIDE);
    out.flag("Custom fonts", ps.CUSTOM_FONTS);
    const char* fontKeys[4] = {"axes numbers", "axes labels", "plot title", "text box"};
    for (int i = 1; i <= 4; ++i) {
        out.int8(std::string("Custom font for ") + fontKeys[i - 1], ps.FONT_CHOICE(i));
        out.int8(std::string("Custom font size for ") + fontKeys[i - 1], ps.FONT_SIZE(i));
    }
    out.flag("Custom number format", ps.CUSTOM_NUMBER_FORMAT);
    // The y-axis values go under the same keys as the x-axis values.
    for (int i = 1; i <= 2; ++i) {
        out.int8("Custom number type for x axis", ps.NUMBER_TYPE(i));
        out.int8("Custom number digits for x axis", ps.NUMBER_DIGITS(i));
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
    if (written.refused())
        return Outcome::failed({"Settings not saved", "The settings were not written to " + textio::nameText(name) +
                                                          ": " + refusalReason(written) +
                                                          " The file keeps the settings saved before."});
    return Outcome::failed({"Settings not saved", "The settings could not be written to " + textio::nameText(name) +
                                                      "; the file keeps the settings saved before."});
}

}  // namespace core
