#pragma once
// A fresh program state, the program's dialog layouts, scripted dialogs, a
// message-box recorder and a settings file in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>

#include "app/dialog_commands.h"
#include "app/refresh.h"
#include "core/state.h"
#include "platform/api/dialog.h"
#include "platform/api/message_box.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_dialogs.h"
#include "support/fresh_start.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace dialogs::testing {

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::freshStart();
        platform::setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
        script = std::make_shared<platform::DialogScript>();
        platform::installScriptedDialogs(script);
        previousBox = platform::setMessageBoxHandler(
            [this](std::string_view c, std::string_view t) { messages.emplace_back(c, t); });
        folder = test_support::makeTempFolder("quiblen_dialogs_");
        settingsFile = folder / "Quiblen.PRM";
        core::APP_STATE.SETTINGS_PATH = settingsFile.string();
    }
    void TearDown() override {
        if (countingPasses) app::replacePlotPass(std::move(previousPass));
        platform::setDialogRunner(nullptr);
        platform::setMessageBoxHandler(std::move(previousBox));
        platform::setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
        std::filesystem::remove_all(folder);
    }
    // Data set 1 present (a refresh does nothing without it) and every
    // plot pass of a refresh counted in passes instead of drawn, with
    // whether it would refit.
    void countPlotPasses() {
        test_support::ProgramDriver::loadLognormalSet(1);
        previousPass = app::replacePlotPass([this](const app::PassRequest& r) {
            ++passes;
            passRefits.push_back(r.refit);
        });
        countingPasses = true;
    }
    // The dialogs run on real widgets (offscreen), still by script.
    void useWidgets() {
        platform::qt::testing::app();
        platform::qt::installQtDialogs()->script = script;
    }
    // The next dialog to open runs these actions.
    void userDoes(int dialogId, std::vector<platform::DialogAction> actions) {
        script->runs.push_back({dialogId, std::move(actions)});
    }
    static std::string text(platform::DialogRecord& dlg, int id) {
        std::string s;
        platform::DLGGETCHAR(dlg, id, s);
        return s;
    }
    // The page shown inside the tab control of an open dialog.
    static platform::DialogRecord& pageIn(platform::DialogRecord& dlg, int tabControl) {
        platform::DialogRecord* p = platform::pageShownIn(dlg, tabControl);
        EXPECT_NE(p, nullptr);
        return *p;
    }

    std::shared_ptr<platform::DialogScript> script;
    std::vector<std::pair<std::string, std::string>> messages;
    platform::MessageBoxHandler previousBox;
    std::filesystem::path folder, settingsFile;
    int passes = 0;
    std::vector<bool> passRefits;
    bool countingPasses = false;
    app::PlotPass previousPass;
};

// A look action that keeps a picture of the open dialog with its pages as
// build/<config>/test_output/<name>.png (dialogs on real widgets only).
inline platform::DialogAction picture(const char* name) {
    return platform::DialogAction::look([name](platform::DialogRecord& d) {
        const QImage shot = platform::qt::grabDialog(d);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString((test_support::testOutputFolder() / name).string() + ".png")));
    });
}

}  // namespace dialogs::testing
