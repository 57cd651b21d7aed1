#pragma once
// Menu commands run without the program's windows: a fresh program state,
// a folder of its own as the current folder (with the settings file),
// scripted dialogs on the program's layouts, a message-box recorder, a
// scripted text editor, and the refresh's passes recorded instead of
// drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/refresh.h"
#include "core/state.h"
#include "platform/api/dialog.h"
#include "platform/api/editor.h"
#include "platform/api/message_box.h"
#include "support/fresh_start.h"
#include "tests/temp_folder.h"
#include "textio/logical.h"

namespace app::testing {

struct Pass {
    core::Int set;
    bool refit;  // whether the pass refits
};

class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::freshStart();
        folder = test_support::makeTempFolder("quiblen_commands_");
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        settingsFile = folder / "Quiblen.PRM";
        core::APP_STATE.SETTINGS_PATH = settingsFile.string();

        platform::setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
        script = std::make_shared<platform::DialogScript>();
        platform::installScriptedDialogs(script);
        previousBox_ = platform::setMessageBoxHandler(
            [this](std::string_view c, std::string_view t) { messages.emplace_back(std::string(c), std::string(t)); });
        if (const char* v = std::getenv("VISUAL")) previousVisual_ = v;
        ::setenv("VISUAL", "/bin/true", 1);
        previousRunner_ = platform::setProgramRunner([this](const std::vector<std::string>& argv) {
            editedFiles.push_back(argv.back());
            if (editor) editor(argv.back());
            return 0;
        });
        previousPass_ = app::replacePlotPass([this](const app::PassRequest& r) { passes.push_back({r.set, r.refit}); });
    }
    void TearDown() override {
        app::replacePlotPass(std::move(previousPass_));
        platform::setProgramRunner(std::move(previousRunner_));
        if (previousVisual_)
            ::setenv("VISUAL", previousVisual_->c_str(), 1);
        else
            ::unsetenv("VISUAL");
        platform::setMessageBoxHandler(std::move(previousBox_));
        platform::setDialogRunner(nullptr);
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(folder);
    }
    // The next dialog to open runs these actions.
    void userDoes(int dialogId, std::vector<platform::DialogAction> actions) {
        script->runs.push_back({dialogId, std::move(actions)});
    }

    std::filesystem::path folder, settingsFile;
    std::shared_ptr<platform::DialogScript> script;
    std::vector<std::pair<std::string, std::string>> messages;
    // The text editor: called with the file it would edit; the files edited.
    std::function<void(const std::string& file)> editor;
    std::vector<std::string> editedFiles;
    std::vector<Pass> passes;

private:
    std::filesystem::path previousFolder_;
    platform::MessageBoxHandler previousBox_;
    std::optional<std::string> previousVisual_;
    platform::ProgramRunner previousRunner_;
    app::PlotPass previousPass_;
};

}  // namespace app::testing
