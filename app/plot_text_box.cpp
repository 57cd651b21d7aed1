// The text box in the text editor.
#include "app/plot_text_box.h"

#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "app/refresh.h"
#include "core/outcome.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/text_box_file.h"
#include "core/text_file.h"
#include "platform/api/editor.h"

namespace app {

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
    // the platform and leaves everything as it was.
    if (platform::runTextEditor(file.string()) < 0) return core::kTrue;

    // 3. Read back (a file that cannot be read is said and leaves the text
    // box as it was; so does a working file that is gone, which the reader
    // would take as an empty text box); 4. kept for the next run.
    if (!std::filesystem::exists(file, ec) && !ec) {
        core::TextFileContents missing;
        missing.failure = core::TextFileContents::Failure::Missing;
        core::tell(core::notReadMessage(file.string(), missing));
        return core::kTrue;
    }
    if (!core::tell(core::READPLOTTEXTBOXINFOFROMFILE(text, file.string()))) return core::kTrue;
    const std::string kept =
        std::string(core::APP_STATE.PROGRAM_FOLDER.trimmed()) + std::string(core::kDefaultTextBoxFileName);
    core::tell(core::WRITEPLOTTEXTBOXINFOTOFILE(box.view(), kept));

    // 5. The plot again, with the new text box. A refresh rather than a
    // single pass, so that an overlay of several sets is drawn as a whole.
    PLOTREFRESH();
    return core::kTrue;
}

}  // namespace app
