// The free-format dialog and the foreign readers in the running program,
// offscreen, with pictures under test_output/.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

#include "core/settings_file.h"
#include "core/state.h"
#include "platform/qt/qt_dialogs.h"
#include "support/program_driver.h"

namespace files {
namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

TEST(FreeFormatInTheProgram, EditMenuOpensTheDialogAndOkSavesTheTemplate) {
    ProgramDriver program;
    program.start();
    QImage shot;
    program.dialogs().runs.push_back(
        {113,
         {DialogAction::type(1012, "2"), DialogAction::check(1069), DialogAction::check(1189),
          DialogAction::check(1231), DialogAction::select(1158, 2),
          DialogAction::look([&](platform::DialogRecord& d) { shot = platform::qt::grabDialog(d); }),
          DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Free-format file parameters..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{113});
    const auto& ff = core::FREEFORMAT;
    EXPECT_EQ(ff.FF_LEADING_ROWS, 2);
    EXPECT_EQ(ff.FF_TITLE_ROW, 1);
    EXPECT_EQ(ff.FF_KIND_COLUMN(2), 3);
    EXPECT_EQ(ff.FF_COLUMN_KIND(2), 5);  // errors
    EXPECT_EQ(ff.FF_DATA_TYPE, 2);
    // The settings file in the program folder holds the template now.
    std::ifstream in(program.folder() / "Quiblen.PRM");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines, core::settingsFileLines());
    EXPECT_TRUE(program.messages().empty());
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((test_support::testOutputFolder() / "freeformat_dialog_program.png").string()));
}

}  // namespace
}  // namespace files
