#pragma once
// The lines of the settings file after its first (the version, which says
// which of them a file holds): each with its key, the fields of the state
// it holds, how its value is written, the version it entered the layout at
// (and the one it left it at), and the switch line that decides whether it
// is read. The writer writes the lines of the current version in this
// order (core/settings_file_writer.cpp); the reader reads the lines of the
// version a file gives in the same order, skipping the lines a switch
// turned off or ending there (core/settings_file_reader.cpp).
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/value_ranges.h"

namespace core {

// How a line's value is written after its key (columns 1-49, ":" in 50).
enum class SettingsValue {
    Header,     // a section header: its text right-aligned in 50 columns
    Integer,    // I8 from column 51 (read from columns 51-59)
    Real,       // 1PG15.4, or the digits the value needs, from column 51
    Flag,       // L2 from column 51
    Text,       // up to 20 characters from column 51
    Freeze,     // a freeze flag I4 in columns 51-54, the value 1PG15.4 from 55
    AxisLimit,  // a use flag L2 in columns 51-52, the limit 1PG15.4 from 53
};

// What the lines under a switch do when the switch's value is not 1.
enum class SwitchedOff {
    Skipped,      // each is passed over (it must still be there)
    EndsReading,  // the reading ends before it, the file taken as read
};

struct SettingsLine {
    std::string key;  // the header's text for a header
    SettingsValue value = SettingsValue::Header;
    Int since = 1;  // the version the line entered the layout at
    Int until = 0;  // the version it left the layout at (0: it is written)
    // The fields: integer (Integer, Freeze's flag), real (Real, Freeze's
    // value, AxisLimit's limit), flag (Flag, AxisLimit's use flag), text.
    Int* integer = nullptr;
    Real* real = nullptr;
    logical* flag = nullptr;
    textio::FixedString<20>* text = nullptr;
    // The values a read takes (an Integer's test, a Real's range); a value
    // outside keeps the field as it was. No test: any value.
    std::function<bool(Int)> valid;
    ValueRange range{-ranges::kLargestReal, ranges::kLargestReal};
    // The switch line (its index in the layout) this line is read under,
    // and what the line does when it is off; -1: no switch.
    int switchLine = -1;
    SwitchedOff off = SwitchedOff::Skipped;

    bool inVersion(Int version) const { return since <= version && (until == 0 || version < until); }
};

// The layout, built once (its fields are the state blocks' own).
const std::vector<SettingsLine>& settingsLayout();

}  // namespace core
