/*
 * Builds, once, the ordered list of settings-file lines, binding each key to fields of the global
 * state blocks so that reading or writing a line goes straight to the state. LayoutBuilder appends
 * lines in the order the file holds them and tags each with the switch opened most recently, so
 * the nesting of openSwitch and closeSwitch calls alone decides which switch governs a line; the
 * calls must be balanced. since() and until give each line its version span, and the validators
 * limit the integer values a read accepts. settingsLayout keeps the result for the whole run.
 */
#include "core/settings_layout.h"

#include "core/code_tables.h"
#include "textio/format.h"

namespace core {

namespace {

// Versions at which lines entered (or left) the layout.
constexpr Int kNormalizeLog10Version = 2;
// A line tagged with one of these is expected only in files whose version is at least it, or below
// it for until, as tested by SettingsLine::inVersion.
constexpr Int kIntervalsPerDecadeVersion = 20051;
constexpr Int kAutoRefitVersion = 20052;
constexpr Int kGraphicsLinesVersion = 20053;
constexpr Int kBoundsVersion = 20071;
constexpr Int kMergeMethodVersion = 20081;
constexpr Int kAutoConditioningVersion = 20089;

// The values the reader takes for codes and counts.
bool nonNegative(Int v) { return v >= 0; }
// The range is captured by value, so the test stays usable after the caller's ValueRange is gone.
std::function<bool(Int)> within(const ValueRange& range) {
    return [range](Int v) { return range.contains(v); };
}
bool fileColumn(Int v) { return v >= 0 && v <= 10; }
bool fontChoice(Int v) { return v >= 1 && v <= 5; }
// Accepts 1 through kModes; 0 is refused, so a file cannot ask for no modes at all.
bool modeCount(Int v) { return v >= 1 && v <= kModes; }

// Builds the layout line by line; a line is read under the switch opened
// last (none before the first).
class LayoutBuilder {
public:
    void header(std::string text) {
        SettingsLine& l = add(std::move(text), SettingsValue::Header);
        // add has already copied the enclosing switch, so this reset keeps a header outside every
        // switch even when one is open.
        l.switchLine = -1;
    }
    // An empty test means any value is taken. The returned reference lets since() or until be set
    // in the same statement.
    SettingsLine& integer(std::string key, Int& field, std::function<bool(Int)> valid = {}) {
        SettingsLine& l = add(std::move(key), SettingsValue::Integer);
        l.integer = &field;
        l.valid = std::move(valid);
        return l;
    }
    SettingsLine& real(std::string key, Real& field, const ValueRange& range = kAnyReal) {
        SettingsLine& l = add(std::move(key), SettingsValue::Real);
        l.real = &field;
        l.range = range;
        return l;
    }
    SettingsLine& flag(std::string key, logical& field) {
        SettingsLine& l = add(std::move(key), SettingsValue::Flag);
        l.flag = &field;
        return l;
    }
    SettingsLine& text(std::string key, textio::FixedString<20>& field) {
        SettingsLine& l = add(std::move(key), SettingsValue::Text);
        l.text = &field;
        return l;
    }
    SettingsLine& freeze(std::string key, Int& flag, Real& value) {
        SettingsLine& l = add(std::move(key), SettingsValue::Freeze);
        // A freeze line holds two values, so it reuses the integer and real slots.
        l.integer = &flag;
        l.real = &value;
        return l;
    }
    SettingsLine& axisLimit(std::string key, logical& use, Real& limit) {
        SettingsLine& l = add(std::move(key), SettingsValue::AxisLimit);
        l.flag = &use;
        l.real = &limit;
        return l;
    }
    // An integer line whose value 1 lets the lines after it be read, up to
    // the next switch or header (or, nested, up to the end of its own).
    void openSwitch(std::string key, Int& field, SwitchedOff off) {
        // The switch is added before it is pushed, so the switch line itself sits under the
        // enclosing switch, not under itself.
        integer(std::move(key), field);
        // After integer appended the switch, its index is size - 1; later lines store that index
        // as switchLine.
        open_.push_back({static_cast<int>(lines_.size()) - 1, off});
    }
    // Each call must match an earlier openSwitch; the innermost switch is closed first.
    void closeSwitch() { open_.pop_back(); }

    // Moves the lines out, so it is called once, after every switch is closed.
    std::vector<SettingsLine> take() { return std::move(lines_); }

private:
    static constexpr ValueRange kAnyReal{-ranges::kLargestReal, ranges::kLargestReal};

    // emplace_back may reallocate, so the returned reference is valid only until the next add.
    // Every caller uses it at once.
    SettingsLine& add(std::string key, SettingsValue value) {
        SettingsLine& l = lines_.emplace_back();
        l.key = std::move(key);
        l.value = value;
        if (!open_.empty()) {
            l.switchLine = open_.back().line;
            l.off = open_.back().off;
        }
        return l;
    }

    struct Open {
        int line;
        SwitchedOff off;
    };
    std::vector<SettingsLine> lines_;
    std::vector<Open> open_;
};

// Returns the same line so the call can wrap a builder call directly.
SettingsLine& since(SettingsLine& l, Int version) {
    l.since = version;
    return l;
}

// "Data set " k(I3) ", mode " m(I1): the start of the fit section's
// numbered keys.
std::string setModeKey(int k, int m) { return "Data set " + textio::formatI(k, 3) + ", mode " + textio::formatI(m, 1); }

std::vector<SettingsLine> buildLayout() {
    LayoutBuilder b;
    // The lines keep pointers into these blocks, so the layout stays valid only while the blocks
    // exist.
    auto& app = APP_STATE;
    auto& ff = FREEFORMAT;
    auto& ps = PLOT_SETTINGS;
    auto& c = CONDITIONING;
    auto& f = FIT_SETTINGS;

    // The four SAVE_FLAGS slots are spread over the file: 1 here, 3 for free-format, 4 for fitting
    // and 2 for the page section.
    b.integer("Retain parameters from session to session", app.SAVE_FLAGS(1));
    since(b.integer("Automatically refit after exiting dialogs", app.AUTO_REFIT), kAutoRefitVersion);
    b.text("Default data file extension", app.DEFAULT_EXTENSION);

    b.header("----------Free-format file parameters----------");
    b.openSwitch("Save free-format file parameters", app.SAVE_FLAGS(3), SwitchedOff::Skipped);
    b.integer("Number of leading rows", ff.FF_LEADING_ROWS, nonNegative);
    b.integer("Number of leading chars", ff.FF_LEADING_CHARS, nonNegative);
    b.integer("Number of intervals", ff.FF_INTERVALS, nonNegative);
    // One line per column kind, each with its own entry version taken from the table.
    for (const ColumnKind& kind : kColumnKinds)
        since(b.integer(std::string(kind.settingsKey), ff.FF_KIND_COLUMN(kind.code), fileColumn), kind.settingsSince);
    b.real("Particle density", ff.FF_DENSITY, ranges::kDensity);
    b.integer("Particle density units", UNITS.FF_DENSITY_UNITS, isDensityUnit);
    b.integer("Data type", ff.FF_DATA_TYPE, isDataType);
    b.integer("Size data type", ff.FF_SIZE_TYPE, isSizeType);
    b.integer("Size data units", UNITS.FF_SIZE_UNITS, isSizeUnit);
    // The weighting must come before its units, because the units test reads FF_WEIGHTING at read
    // time. In the other order a unit would be checked against the old weighting.
    b.integer("Weighting data type", ff.FF_WEIGHTING, isWeighting);
    // The units of the weighting read just before.
    b.integer("Weighting data units", UNITS.FF_WEIGHT_UNITS,
              [](Int u) { return isWeightUnit(FREEFORMAT.FF_WEIGHTING, u); });
    b.closeSwitch();

    b.header("----------Fit Parameters----------");
    b.openSwitch("Save fitting parameters", app.SAVE_FLAGS(4), SwitchedOff::Skipped);
    // Each set's conditioning lines and mode functions come as one block, set 1 first.
    for (int k = 1; k <= kSets; ++k) {
        // The two lines that the conditioning lines took the place of.
        b.integer("Fit mode flag", f.FIT_MODE_FLAG(k)).until = kIntervalsPerDecadeVersion;
        b.integer("Maximum number of modes", f.MAX_MODES(k), modeCount).until = kIntervalsPerDecadeVersion;
        since(b.integer("Maximum intervals per decade", c.MAX_INT_PER_DECADE(k), within(ranges::kIntervalsPerDecade)),
              kIntervalsPerDecadeVersion);
        // This line entered later than its neighbours but keeps its place in the order. A file of
        // an intermediate version simply lacks it.
        since(b.integer("Average intervals per decade", c.AVG_INT_PER_DECADE(k), within(ranges::kIntervalsPerDecade)),
              kMergeMethodVersion);
        since(b.integer("Data merge method", c.MERGE_METHOD(k)), kMergeMethodVersion);
        since(b.integer("Minimum data merge ratio", c.MIN_MERGE_RATIO(k), within(ranges::kMergeRatio)),
              kIntervalsPerDecadeVersion);
        since(b.real("Minimum frequency data value", c.MIN_FREQ_VALUE(k)), kIntervalsPerDecadeVersion);
        since(b.real("Max-min frequency data ratio", c.MAXMIN_FREQ_RATIO(k), ranges::kCutoffRatio),
              kIntervalsPerDecadeVersion);
        b.real("Target fitting criterion", c.TARGET_CRITERION(k), ranges::kTargetCriterion);
        b.integer("How to handle 0s  flag", c.ZEROS_FLAG(k));
        since(b.integer("Use automatic conditioning", c.AUTO_CONDITIONING(k)), kAutoConditioningVersion);
        for (int m = 1; m <= kModes; ++m)
            b.integer(setModeKey(k, m) + " fitting function", f.FIT_FUNCTION(m, k), isFittingFunction);
    }
    // The parameter lines follow every set's block, ordered by set, then mode, then parameter.
    for (int k = 1; k <= kSets; ++k) {
        for (int m = 1; m <= kModes; ++m) {
            for (int p = 1; p <= kParams; ++p) {
                const std::string stem = setModeKey(k, m) + ", parameter " + textio::formatI(p, 1);
                b.freeze(stem + " freeze flag", f.FREEZE(p, m, k), f.PARAM(p, m, k));
                // The trailing space is part of the key as written and matched.
                since(b.real(stem + " min. value ", f.PARAM_MIN(p, m, k)), kBoundsVersion);
                since(b.real(stem + " max. value ", f.PARAM_MAX(p, m, k)), kBoundsVersion);
            }
        }
    }
    b.closeSwitch();

    // The page section's switches decide how far the file is read: a
    // section or part not kept ends the reading.
    b.header("----------Page Parameters----------");
    // The page switch ends reading when off. Because the three inner switches are lines under it,
    // reading stops before any of them.
    b.openSwitch("Save page profile parameters", app.SAVE_FLAGS(2), SwitchedOff::EndsReading);
    b.openSwitch("Plot color scheme", app.SAVE_COLOR_SCHEME, SwitchedOff::Skipped);
    b.flag("Show B/W or color plots", ps.COLOR_PLOTS);
    b.closeSwitch();
    b.openSwitch("Plot components", app.SAVE_PLOT_COMPONENTS, SwitchedOff::Skipped);
    b.flag("Show data", ps.SHOW_FLAGS(1));
    b.flag("Show superimposed functions", ps.SHOW_FLAGS(2));
    b.flag("Show added functions", ps.SHOW_FLAGS(3));
    // The file order of the show flags differs from their index order; changing either one changes
    // the file.
    b.flag("Show fit boundaries", ps.SHOW_FLAGS(6));
    b.flag("Show legend", ps.SHOW_FLAGS(4));
    b.flag("Show text box", ps.SHOW_FLAGS(5));
    since(b.flag("Normalize by log10", ps.NORMALIZE_LOG10), kNormalizeLog10Version);
    b.closeSwitch();
    b.openSwitch("Graphics parameters", app.SAVE_GRAPHICS_PARAMS, SwitchedOff::EndsReading);
    const char* limitKeys[4] = {"Use X min", "Use X max", "Use Y min", "Use Y max"};
    // The key array is 0-based while USE_LIMIT and AXIS_LIMIT are 1-based, hence i - 1.
    for (int i = 1; i <= 4; ++i) b.axisLimit(limitKeys[i - 1], ps.USE_LIMIT(i), ps.AXIS_LIMIT(i));
    since(b.flag("Grid lines on/off (True/False)", ps.GRID), kGraphicsLinesVersion);
    since(b.flag("Tick marks inside/outside plot (True/False)", ps.TICKS_INSIDE), kGraphicsLinesVersion);
    since(b.flag("Custom fonts", ps.CUSTOM_FONTS), kGraphicsLinesVersion);
    const char* fontKeys[4] = {"axes numbers", "axes labels", "plot title", "text box"};
    for (int i = 1; i <= 4; ++i) {
        since(b.integer(std::string("Custom font for ") + fontKeys[i - 1], ps.FONT_CHOICE(i), fontChoice),
              kGraphicsLinesVersion);
        since(b.integer(std::string("Custom font size for ") + fontKeys[i - 1], ps.FONT_SIZE(i),
                        within(ranges::kFontSize)),
              kGraphicsLinesVersion);
    }
    since(b.flag("Custom number format", ps.CUSTOM_NUMBER_FORMAT), kGraphicsLinesVersion);
    // The y-axis values go under the same keys as the x-axis values.
    for (int i = 1; i <= 2; ++i) {
        // Both passes write identical keys, so the x and y lines are told apart only by their
        // position.
        since(b.integer("Custom number type for x axis", ps.NUMBER_TYPE(i)), kGraphicsLinesVersion);
        since(b.integer("Custom number digits for x axis", ps.NUMBER_DIGITS(i), within(ranges::kDecimalPlaces)),
              kGraphicsLinesVersion);
    }
    // Closes the graphics switch and then the page switch, leaving no switch open for take().
    b.closeSwitch();
    b.closeSwitch();
    return b.take();
}

}  // namespace

const std::vector<SettingsLine>& settingsLayout() {
    // Built on the first call and shared afterwards. C++ initializes a function-local static only
    // once, even when the first calls come from several threads.
    static const std::vector<SettingsLine> layout = buildLayout();
    return layout;
}

}  // namespace core
