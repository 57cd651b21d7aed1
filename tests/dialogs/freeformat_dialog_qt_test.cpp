// The free-format dialog on real widgets, driven as a user would, with a
// picture of it under test_output/ for the eye.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "app/dialog_commands.h"
#include "core/defaults.h"
#include "core/state.h"
#include "dialogs/freeformat_dialog.h"
#include "platform/api/dialog.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_dialogs.h"

namespace dialogs {
namespace {

TEST(FreeFormatDialogQt, UserEditsReachTheTemplate) {
    platform::qt::testing::app();
    // State is reset and the defaults restored so no earlier test's template reaches the dialog;
    // the same reset at the end keeps this test's edits from reaching later tests.
    core::resetInitialState();
    core::RESTORE_DEFAULTS();
    const QString out = QUIBLEN_BINARY_DIR "/test_output";
    QDir().mkpath(out);
    // OK writes the settings file to this path, so pointing it into test_output keeps that write
    // beside the picture and out of the source tree.
    core::APP_STATE.SETTINGS_PATH = (out + "/freeformat_dialog_Quiblen.PRM").toStdString();
    core::FREEFORMAT.FF_LEADING_ROWS = 2;
    core::FREEFORMAT.FF_TITLE_ROW = 1;
    platform::setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    auto runner = platform::qt::installQtDialogs();
    runner->script = std::make_shared<platform::DialogScript>();
    QImage shot;
    // The script answers dialog 113 only: it sets the controls, the look action grabs the dialog
    // while the edits are still on screen, and only then does press(1) close it with OK.
    runner->script->runs = {
        {113,
         {platform::DialogAction::check(1189), platform::DialogAction::check(1233), platform::DialogAction::check(1377),
          platform::DialogAction::select(1158, 3), platform::DialogAction::check(1122),
          platform::DialogAction::type(1010, "2.65"),
          platform::DialogAction::look([&](platform::DialogRecord& d) { shot = platform::qt::grabDialog(d); }),
          platform::DialogAction::press(1)}}};
    EXPECT_TRUE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
    // The scripted Qt runner is removed at once so later tests open no dialog through it.
    platform::setDialogRunner(nullptr);
    const auto& ff = core::FREEFORMAT;
    EXPECT_EQ(ff.FF_KIND_COLUMN(2), 3);
    EXPECT_EQ(ff.FF_KIND_COLUMN(5), 4);
    EXPECT_EQ(ff.FF_KIND_COLUMN(6), 2);  // its own row: the error row keeps column 4
    // Choosing item 3 in the data form list stores its code, 3.
    EXPECT_EQ(ff.FF_DATA_TYPE, 3);
    EXPECT_EQ(ff.FF_WEIGHTING, 4);
    EXPECT_EQ(ff.FF_DENSITY, 2.65f);
    // Asserted rather than expected, so a failed grab stops the test before a null image is saved.
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(out + "/dialog_113_freeformat.png"));
    core::resetInitialState();
}

}  // namespace
}  // namespace dialogs
