/*
 * Writes the multi-plot list as a version line, a count line and two lines (file name, label) per
 * entry, and reads such a file back into a MultiPlotFile without touching the list. The reader
 * checks in order: the file opens, the first two lines carry their keys, the count field reads,
 * and the count fits the list; only then are entries taken.
 */
#include "files/multiplot_file.h"

#include <algorithm>

#include "core/file_damage.h"
#include "core/text_file.h"
#include "files/file_text.h"
#include "textio/latin1.h"

namespace files {

namespace {

constexpr std::string_view kVersionKey = "Version:";
constexpr std::string_view kCountKey = "Number of plots:";
// "Number of plots: " fills 17 characters, so the I2 count written by fieldI(count, 2) sits in
// columns 18 and 19.
constexpr int kCountColumn = 18;  // the count after "Number of plots: "

}  // namespace

core::Outcome WRITEMULTIPLOT(std::string_view name) {
    const auto& mp = core::MULTIPLOT_LIST;
    // The clamp keeps the written count inside 0 to kMultiPlotMax, so a negative count writes 0
    // entries and never more entries than the list holds.
    const Int count = std::clamp<Int>(mp.MULTIPLOT_COUNT, 0, core::kMultiPlotMax);
    std::vector<std::string> lines;
    lines.emplace_back("Version: 1");
    lines.push_back("Number of plots: " + fieldI(count, 2));
    for (Int i = 1; i <= count; ++i) {
        lines.push_back(lineSafe(mp.MULTIPLOT_FILE(i).trimmed()));
        lines.push_back(lineSafe(mp.SET_LABEL(i).trimmed()));
    }
    const core::WriteResult written = core::writeLinesReplacing(core::fileNameOf(name), lines);
    if (written) return {};
    return core::notWrittenOutcome(std::string(name), written);
}

MultiPlotFile readMultiPlotFile(std::string_view name) {
    MultiPlotFile f;
    LineInput in(name, core::kSettingsFileLimits);
    if (!in.isOpen()) {
        f.outcome.fail(in.notReadMessage());
        return f;
    }
    const std::string shown = core::fileNameOf(name);
    std::string version, line;
    // A list begins with its version line and its count line; any other
    // file (a fitting profile, say) is not one.
    const bool empty = !in.next(version);
    // The count line is read only after the version line's key matched.
    if (empty || !version.starts_with(kVersionKey) || !in.next(line) || !line.starts_with(kCountKey)) {
        f.status = MultiPlotFile::Status::Malformed;
        f.outcome.fail(core::wrongKindMessage(shown, "a MultiPlot file", empty));
        return f;
    }
    const std::string countField = valueField(line, kCountColumn, 2);
    Int count = 0;
    // A blank count field is refused as malformed rather than read as a number.
    if (countField.find_first_not_of(' ') == std::string::npos || !readInt(countField, count)) {
        f.status = MultiPlotFile::Status::Malformed;
        f.outcome.fail(core::damagedFileMessage(shown, {.line = 2}));
        return f;
    }
    f.announced = count;
    // A count of 0 or below passes here, and the loop below takes no entries.
    if (count > core::kMultiPlotMax) {
        f.status = MultiPlotFile::Status::TooMany;
        f.outcome.fail({std::string(kMultiPlotCaption), "The file " + textio::nameText(shown) + " lists " +
                                                            std::to_string(count) +
                                                            " plots; a MultiPlot list holds at most 15."});
        return f;
    }
    // Status is Read even when the entries stop short of the announced count.
    f.status = MultiPlotFile::Status::Read;
    for (Int i = 1; i <= count; ++i) {
        if (!in.next(line) || line.empty() || line[0] == ' ') break;
        MultiPlotEntry e;
        e.file = textio::trimRight(line);
        // A name line that is the file's last line keeps its entry, with an empty label.
        if (in.next(line)) e.label = textio::trimRight(line);
        f.entries.push_back(std::move(e));
    }
    return f;
}

}  // namespace files
