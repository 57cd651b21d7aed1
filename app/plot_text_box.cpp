// The text box in the text editor.
#include "app/plot_text_box.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "app/refresh.h"
#include "core/messages.h"
#include "core/outcome.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/text_box_file.h"
#include "core/text_file.h"
#include "platform/api/editor.h"
#include "textio/beyond_latin1.h"
#include "textio/latin1.h"
#include "textio/logical.h"
#include "textio/text.h"

namespace app {

using textio::isTrue;

namespace {

// The text the user wrote (UTF-8) as the text box can keep it, or nothing
// when it holds a character Latin-1 lacks: that is refused aloud, naming
// the first such character. Typographic quotes and dashes are taken in
// their plain forms, said once.
std::optional<std::string> keepableText(std::string_view written, bool& refusedBefore) {
    const textio::PlainText plain = textio::plainTypography(written);
    if (const char32_t c = textio::firstBeyondLatin1(plain.text)) {
        core::POPUP_MESSAGE("Text refused",
                            "Text box: the character " + textio::quotedWithCode(c) +
                                " cannot be kept: the text box holds only the characters of Latin-1 (such as \xE9, "
                                "\xB5, \xB0). " +
                                (refusedBefore ? std::string()
                                               : "The editor opens again on what you wrote; close it without a "
                                                 "change to keep the text box as it was."));
        refusedBefore = true;
        return std::nullopt;
    }
    if (!plain.replaced.empty()) {
        std::string plainForms;
        for (const std::string& c : plain.replaced)
            plainForms +=
                (plainForms.empty() ? "" : ", ") + textio::nameText(c) + " as " + textio::plainTypography(c).text;
        core::POPUP_MESSAGE("Characters replaced", "Text box: typographic characters are kept in their plain forms (" +
                                                       plainForms +
                                                       "), since the text box holds only the "
                                                       "characters of Latin-1.");
    }
    return plain.text;
}

}  // namespace

int PLOT_TEXT_BOX_DIALOG() {
    auto& box = core::DATASET_TEXT.TEXT_BOX;
    const std::span<char> text(box.data(), box.size());

    // 1. The working file in the current folder, named whole for the editor
    // and in messages. One that cannot be written is said, and the editor
    // is not started: the text box stays as it was.
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(kTextBoxFileName, ec);
    if (ec) file = kTextBoxFileName;
    if (!core::tell(core::WRITEPLOTTEXTBOXINFOTOFILE(box.view(), file.string()))) return core::kTrue;

    // 2. The editor, waited for. One that cannot be started is reported by
    // the platform and leaves everything as it was. 3. Read back (a file
    // that cannot be read is said and leaves the text box as it was; so
    // does a working file that is gone, which the reader would take as an
    // empty text box). A text that holds a character Latin-1 lacks is
    // refused aloud, and the editor opens again on it, as a dialog stays
    // at a refused field; the same text back unchanged leaves the text box
    // as it was.
    std::optional<std::string> taken;
    std::optional<std::string> refused;
    bool refusedBefore = false;
    while (!taken) {
        if (platform::runTextEditor(file.string()) < 0) return core::kTrue;
        if (!std::filesystem::exists(file, ec) && !ec) {
            core::TextFileContents missing;
            missing.failure = core::TextFileContents::Failure::Missing;
            core::tell(core::notReadMessage(file.string(), missing));
            return core::kTrue;
        }
        std::string written;
        if (!core::tell(core::readTextBoxFileText(written, file.string()))) return core::kTrue;
        if (refused == written) return core::kTrue;
        taken = keepableText(written, refusedBefore);
        if (!taken) refused = written;
    }
    core::textBoxFromFileText(text, *taken);
    // 4. Kept for the next run.
    const std::string kept =
        std::string(core::APP_STATE.PROGRAM_FOLDER.trimmed()) + std::string(core::kDefaultTextBoxFileName);
    core::tell(core::WRITEPLOTTEXTBOXINFOTOFILE(box.view(), kept));
    // A text box that the plot does not show says so.
    if (!isTrue(core::PLOT_SETTINGS.SHOW_FLAGS(5)) && textio::lenTrim(box.view()) > 0)
        core::POPUP_MESSAGE("Text box not shown",
                            "The text box is kept, but the plot does not show it: \"Show text box\" is off in "
                            "Edit > Plot setup... (MultiPlot turns it off).");

    // 5. The plot again, with the new text box. A refresh rather than a
    // single pass, so that an overlay of several sets is drawn as a whole.
    PLOTREFRESH();
    return core::kTrue;
}

}  // namespace app
