#include "dialogs/freeformat_dialog.h"

#include "app/dialog_commands.h"
#include "core/settings_file.h"
#include "dialogs/module_state.h"
#include "files/files_fixture.h"
#include "platform/api/dialog.h"

namespace dialogs {
namespace {

using namespace core;
using platform::DialogAction;
using platform::DialogRecord;
namespace fs = std::filesystem;

class FreeFormatDialog : public files::testing::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        platform::setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
        script = std::make_shared<platform::DialogScript>();
        platform::installScriptedDialogs(script);
    }
    void TearDown() override {
        platform::setDialogRunner(nullptr);
        FilesTest::TearDown();
    }
    void run(std::vector<DialogAction> actions) { script->runs.push_back({113, std::move(actions)}); }

    static std::string text(DialogRecord& d, int id, int selector = platform::DLG_DEFAULT) {
        std::string s;
        EXPECT_TRUE(platform::DLGGETCHAR(d, id, s, selector)) << id;
        return s;
    }
    static int integer(DialogRecord& d, int id, int selector = platform::DLG_STATE) {
        int v = -99;
        EXPECT_TRUE(platform::DLGGETINT(d, id, v, selector)) << id;
        return v;
    }
    static bool on(DialogRecord& d, int id) {
        textio::logical v = 7;
        EXPECT_TRUE(platform::DLGGETLOG(d, id, v)) << id;
        return textio::isTrue(v);
    }
    std::shared_ptr<platform::DialogScript> script;
};

// A template away from the defaults in every control.
void setTemplate() {
    auto& ff = FREEFORMAT;
    ff.FF_INSTRUMENT_EXPORT = kTrue;
    ff.FF_LEADING_ROWS = 2;
    ff.FF_TITLE_ROW = 1;
    ff.FF_LEADING_CHARS = 3;
    ff.FF_INTERVALS = 0;
    const Int columns[6] = {1, 2, 0, 0, 5, 0};
    for (int n = 1; n <= 6; ++n) ff.FF_KIND_COLUMN(n) = columns[n - 1];
    ff.FF_DENSITY = 2.65f;
    UNITS.FF_DENSITY_UNITS = 2;
    ff.FF_DATA_TYPE = DATA_NORM_CUM_LESS;  // 4: shown as "Cumulative less than"
    ff.FF_SIZE_TYPE = SIZE_VP;             // neither list item
    UNITS.FF_SIZE_UNITS = 1;
    ff.FF_WEIGHTING = WEIGHT_SURFACE;
    UNITS.FF_WEIGHT_UNITS = 5;
    UNITS.FF_ERROR_TYPE = 2;
    DATASET_INFO.CURRENT_SET = 2;
    UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(WEIGHT_VOLUME, 2) = 8;
}

TEST_F(FreeFormatDialog, ShowsTheTemplateAndOkUnchangedKeepsIt) {
    setTemplate();
    run({DialogAction::look([](DialogRecord& d) {
             EXPECT_TRUE(on(d, 1163));
             EXPECT_EQ(text(d, 1012), "2");
             EXPECT_TRUE(on(d, 1069));
             EXPECT_EQ(text(d, 1011), "3");
             EXPECT_EQ(text(d, 1009), "0");
             // Size column 1, data column 2, the corrections not in the
             // file, errors in column 5, include flags not in the file.
             for (int id : {1176, 1188, 1197, 1208, 1235, 1386}) EXPECT_TRUE(on(d, id)) << id;
             for (int id : {1175, 1187, 1198, 1234, 1376}) EXPECT_FALSE(on(d, id)) << id;
             EXPECT_EQ(text(d, 1010), "2.65000");
             EXPECT_EQ(integer(d, 1130), 2);
             EXPECT_EQ(text(d, 1130), "kg/m3");
             EXPECT_EQ(integer(d, 1158), 3);
             EXPECT_EQ(text(d, 1158), "Cumulative less than");
             EXPECT_EQ(integer(d, 1157), 0);
             EXPECT_EQ(integer(d, 1136, platform::DLG_NUMITEMS), 5);
             EXPECT_EQ(text(d, 1136, 2), "micron");
             EXPECT_EQ(integer(d, 1136), 1);
             EXPECT_TRUE(on(d, 1121));
             EXPECT_FALSE(on(d, 1119));
             // The template's unit in its weighting's list, the units last
             // chosen in data set 2 in the others.
             EXPECT_EQ(integer(d, 1104), 5);
             EXPECT_EQ(text(d, 1104), "mm^2/cc");
             EXPECT_EQ(integer(d, 1105), 8);
             EXPECT_EQ(integer(d, 1118), 1);
             EXPECT_EQ(integer(d, 1118, platform::DLG_NUMITEMS), 2);
             EXPECT_EQ(text(d, 1118, 2), "#/m^3");
             EXPECT_EQ(text(d, 1105, 7), "cc/cc");
             EXPECT_EQ(integer(d, 1324), 2);
             EXPECT_FALSE(on(d, 1162));
         }),
         DialogAction::press(1)});
    EXPECT_TRUE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
    EXPECT_EQ(script->opened, std::vector<int>{113});
    EXPECT_EQ(dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND, dialogs::FREEFORMAT_DIALOG_KIND);
    auto& ff = FREEFORMAT;
    EXPECT_EQ(ff.FF_DATA_TYPE, DATA_NORM_CUM_LESS);  // the list left as shown keeps the code
    EXPECT_EQ(ff.FF_SIZE_TYPE, SIZE_VP);             // no item chosen: kept
    EXPECT_EQ(ff.FF_LEADING_ROWS, 2);
    EXPECT_EQ(ff.FF_DENSITY, 2.65f);
    EXPECT_EQ(UNITS.FF_WEIGHT_UNITS, 5);
    EXPECT_EQ(ff.FF_KIND_COLUMN(5), 5);
    EXPECT_EQ(ff.FF_COLUMN_KIND(5), 5);
    EXPECT_EQ(readLines(path("Quiblen.PRM")), settingsFileLines());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FreeFormatDialog, OkStoresEveryControl) {
    setTemplate();
    run({DialogAction::uncheck(1163), DialogAction::type(1012, "5"), DialogAction::uncheck(1069),
         DialogAction::type(1011, ""), DialogAction::type(1009, " 12 "),
         // size in column 3, data in 1, size correction in 10, data
         // correction not in the file, errors in 2, include flags in 4
         DialogAction::check(1178), DialogAction::check(1187), DialogAction::check(1207), DialogAction::check(1208),
         DialogAction::check(1231), DialogAction::check(1379),
         DialogAction::type(1010, "2.500000000abc"),  // read from its first 11 characters
         DialogAction::select(1130, 1), DialogAction::select(1158, 2), DialogAction::select(1157, 2),
         DialogAction::select(1136, 3), DialogAction::check(1122), DialogAction::select(1105, 6),
         DialogAction::select(1104, 9), DialogAction::select(1324, 1), DialogAction::check(1162),
         DialogAction::press(1)});
    EXPECT_TRUE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
    const auto& ff = FREEFORMAT;
    EXPECT_EQ(ff.FF_INSTRUMENT_EXPORT, kFalse);
    EXPECT_EQ(ff.FF_LEADING_ROWS, 5);
    EXPECT_EQ(ff.FF_TITLE_ROW, 0);
    EXPECT_EQ(ff.FF_LEADING_CHARS, 0);  // a blank count is 0
    EXPECT_EQ(ff.FF_INTERVALS, 12);
    const Int columns[6] = {3, 1, 10, 0, 2, 4};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(ff.FF_KIND_COLUMN(n), columns[n - 1]) << n;
    const Int map[10] = {2, 5, 1, 6, 0, 0, 0, 0, 0, 3};
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(ff.FF_COLUMN_KIND(j), map[j - 1]) << j;
    EXPECT_EQ(ff.FF_DENSITY, 2.5f);
    EXPECT_EQ(UNITS.FF_DENSITY_UNITS, 1);
    EXPECT_EQ(ff.FF_DATA_TYPE, DATA_FREQUENCY);
    EXPECT_EQ(ff.FF_SIZE_TYPE, SIZE_AERO);
    EXPECT_EQ(UNITS.FF_SIZE_UNITS, 3);
    EXPECT_EQ(ff.FF_WEIGHTING, WEIGHT_VOLUME);
    EXPECT_EQ(UNITS.FF_WEIGHT_UNITS, 6);  // the volume list; the surface list is not read
    EXPECT_EQ(UNITS.FF_ERROR_TYPE, 1);
    EXPECT_EQ(DIALOG_STATE.FF_DIALOG_OPTION, kTrue);
    EXPECT_EQ(readLines(path("Quiblen.PRM")), settingsFileLines());
    EXPECT_TRUE(messages.empty());
}

// The data form: normalised cumulative forms show under their plain
// forms and keep their codes while the list is left as shown; a choice
// made stores the item's code.
TEST_F(FreeFormatDialog, DataFormKeepsItsCodeUnlessChanged) {
    const struct {
        Int code;
        int shown;
        int chosen;  // 0: left as shown
        Int stored;
    } cases[] = {
        {DATA_NORM_CUM_LESS, 3, 0, DATA_NORM_CUM_LESS}, {DATA_NORM_CUM_GREATER, 4, 0, DATA_NORM_CUM_GREATER},
        {DATA_CUM_GREATER, 4, 0, DATA_CUM_GREATER},     {DATA_XY, 0, 0, DATA_XY},
        {DATA_NORM_CUM_LESS, 3, 4, DATA_CUM_GREATER},   {DATA_NORM_CUM_GREATER, 4, 3, DATA_CUM_LESS},
        {DATA_CLASSIFIED, 1, 4, DATA_CUM_GREATER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.chosen);
        FREEFORMAT.FF_DATA_TYPE = c.code;
        const int shown = c.shown;
        std::vector<DialogAction> actions{
            DialogAction::look([shown](DialogRecord& d) { EXPECT_EQ(integer(d, 1158), shown); })};
        if (c.chosen > 0) actions.push_back(DialogAction::select(1158, c.chosen));
        actions.push_back(DialogAction::press(1));
        run(actions);
        EXPECT_TRUE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
        EXPECT_EQ(FREEFORMAT.FF_DATA_TYPE, c.stored);
    }
}

TEST_F(FreeFormatDialog, CancelOrCloseChangesNothing) {
    setTemplate();
    const auto before = settingsFileLines();
    run({DialogAction::type(1012, "9"), DialogAction::check(1162), DialogAction::select(1324, 1),
         DialogAction::press(2)});
    run({DialogAction::check(1180), DialogAction::cancel()});
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
    EXPECT_EQ(settingsFileLines(), before);
    EXPECT_EQ(UNITS.FF_ERROR_TYPE, 2);
    EXPECT_EQ(DIALOG_STATE.FF_DIALOG_OPTION, kFalse);
    EXPECT_FALSE(fs::exists(dir / "Quiblen.PRM"));
    // Without its layout the dialog cannot run: a message, and nothing read.
    platform::setDialogResourceFolder(dir.string());
    EXPECT_FALSE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Dialog not found");
    EXPECT_EQ(settingsFileLines(), before);
}

// Counts and the density that do not read are refused at OK, in field
// order: the dialog stays open at the first of them and stores nothing until
// they are corrected.
TEST_F(FreeFormatDialog, TextThatIsNotANumberIsRefusedUntilCorrected) {
    setTemplate();
    FREEFORMAT.FF_DENSITY = 2.6543219f;  // more digits than the field shows
    const auto nothingStored = DialogAction::look([](DialogRecord& d) {
        EXPECT_EQ(FREEFORMAT.FF_LEADING_ROWS, 2);
        EXPECT_EQ(FREEFORMAT.FF_INTERVALS, 0);
        EXPECT_EQ(FREEFORMAT.FF_LEADING_CHARS, 3);
        EXPECT_EQ(FREEFORMAT.FF_TITLE_ROW, 1);
        EXPECT_EQ(d.focus().control, 1012);
        EXPECT_EQ(text(d, 1010), "2,65");
        EXPECT_FALSE(on(d, 1069));
    });
    // An emptied count is 0; the density as shown keeps every digit.
    run({DialogAction::type(1012, "abc"), DialogAction::type(1009, "-2"), DialogAction::type(1011, " 1.5 "),
         DialogAction::type(1010, "2,65"), DialogAction::uncheck(1069), DialogAction::press(1), nothingStored,
         DialogAction::type(1012, ""), DialogAction::type(1009, "7"), DialogAction::type(1011, "4"),
         DialogAction::type(1010, "2.65432"), DialogAction::press(1)});
    EXPECT_TRUE(app::carryOut(dialogs::FREEFORMAT_FILE_DIALOG()));
    EXPECT_EQ(FREEFORMAT.FF_LEADING_ROWS, 0);
    EXPECT_EQ(FREEFORMAT.FF_INTERVALS, 7);
    EXPECT_EQ(FREEFORMAT.FF_LEADING_CHARS, 4);
    EXPECT_EQ(FREEFORMAT.FF_TITLE_ROW, 0);
    EXPECT_EQ(FREEFORMAT.FF_DENSITY, 2.6543219f);
    // One message names every refused field.
    const std::vector<files::testing::Message> want = {
        {"Not a number",
         "Number of rows at top of file to read and disregard: \"abc\" is not a whole number of 0 or more.\n"
         "Number of characters at beginning of each remaining row to read and discard: \"1.5\" is not "
         "a whole number of 0 or more.\n"
         "Number of rows of data to read: \"-2\" is not a whole number of 0 or more.\n"
         "Particle density: \"2,65\" is not a number."},
    };
    EXPECT_EQ(messages, want);
}

}  // namespace
}  // namespace dialogs
