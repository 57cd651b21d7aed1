// Number texts of the tabbed data-set dialogs: how numbers are shown in an
// edit and read back from it.
#include "dialogs/tabbed_frame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "dialog_fixture.h"
#include "dialogs/display_data.h"
#include "dialogs/module_state.h"
#include "support/same_state.h"

namespace dialogs {
namespace {

using core::Int;
using core::Real;

TEST(NumberText, WrittenLeftAdjustedWithTheWideFormWhereTheDescriptorOverflows) {
    struct Case {
        Real value;
        EditDescriptor d;
        const char* text;
    } const reals[] = {
        {300.0f, kF11_0, "300."},        {1.5f, kF11_0, "2."},          {1e6f, kF11_0, "1000000."},
        {1e-30f, kPG15_4, "1.0000E-30"}, {300.0f, kPG15_4, "300.0"},    {0.5f, kPG15_4, "0.5000"},
        {0.0f, kPG15_4, "0.000"},        {1e12f, kF11_0, "1.0000E+12"}, {-2.5e10f, kF11_0, "-2.5000E+10"},
        {1.0f, kF15_5, "1.00000"},       {1e6f, kPG15_3, "1.000E+06"},  {0.02f, kF7_4, "0.0200"},
        {150.0f, kF7_4, "150.0"},  // F7.4 cannot hold it
    };
    for (const Case& c : reals) EXPECT_EQ(numberText(c.value, c.d), c.text) << c.value;
    EXPECT_EQ(numberText(Int{2147483647}, kI11), "2147483647");
    EXPECT_EQ(numberText(Int{-30}, kI11), "-30");
    EXPECT_EQ(numberText(Int{28}, kI3), "28");
    EXPECT_EQ(numberText(Int{1000}, kI3), "1000");  // I3 cannot hold it
}

class NumberFieldTest : public testing::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(platform::DLGINIT(158, page));
    }
    void TearDown() override {
        platform::DLGUNINIT(page);
        forgetNumberTexts(page);
        DialogFixture::TearDown();
    }
    platform::DialogRecord page;
    // Read outside a store: each refusal is shown as it comes.
    Refusals atOnce{Refusals::kShownAtOnce};
};

TEST_F(NumberFieldTest, TypedTextIsReadWholeAndBadTextKeepsTheValueAndNamesTheField) {
    constexpr int kReal = 1336, kInt = 1339;
    const std::string notANumber = "Not a number", refused = "Value refused";
    struct Case {
        const char* typed;
        Real expected;          // NaN: the previous value stays
        std::string caption{};  // of the message refusing it
        std::string what{};     // after the field and its text
    } const reals[] = {
        {"1000000000000", 1e12f},
        {"-2.50000E-05", -2.5e-5f},
        {"", 0.0f},
        {"  7 ", 7.0f},
        {"1.23456789012", 1.23456789012f},
        {"2.5", 2.5f},
        {"abc", NAN, notANumber, "is not a number."},
        {"1,5", NAN, notANumber, "is not a number."},
        {"-", NAN, notANumber, "is not a number."},
        // A number, but none a 32-bit real holds.
        {"1e39", NAN, refused, "is refused: it must be from -3.4028235E+38 to 3.4028235E+38."},
    };
    for (const Case& c : reals) {
        messages.clear();
        setNumberText(page, kReal, 42.0f, kPG15_4);
        page.userSetText(kReal, c.typed);
        Real v = 42.0f;
        const bool ok = readNumberText(atOnce, page, kReal, v, {"Cutoff value (Ymin)", 3});
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(ok) << c.typed;
            EXPECT_EQ(v, 42.0f) << c.typed;
            ASSERT_EQ(messages.size(), 1u) << c.typed;
            EXPECT_EQ(messages[0].first, c.caption);
            EXPECT_EQ(messages[0].second, std::string("Data set 3, Cutoff value (Ymin): \"") + c.typed + "\" " +
                                              c.what + " The previous value is kept.");
        } else {
            EXPECT_TRUE(ok) << c.typed;
            EXPECT_EQ(v, c.expected) << c.typed;
            EXPECT_TRUE(messages.empty()) << c.typed;
        }
    }
    // Integers: a whole number however it is written; one with a fraction,
    // or beyond the 32-bit integers, says so.
    struct IntCase {
        const char* typed;
        Int expected;
        std::string what{};
    } const ints[] = {
        {"12", 12},
        {" -3", -3},
        {"", 0},
        {"1e3", 1000},
        {"2.0", 2},
        {"1.5", 30, "is not a whole number."},
        {"99999999999", 30, "is refused: it must be from -2147483648 to 2147483647."},
        {"x1", 30, "is not a number."},
    };
    for (const IntCase& c : ints) {
        messages.clear();
        setNumberText(page, kInt, Int{30}, kI11);
        page.userSetText(kInt, c.typed);
        Int v = 30;
        EXPECT_EQ(readNumberText(atOnce, page, kInt, v, {"Max number of intervals per decade", 1}), c.what.empty())
            << c.typed;
        EXPECT_EQ(v, c.expected) << c.typed;
        if (c.what.empty()) {
            EXPECT_TRUE(messages.empty()) << c.typed;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.typed;
            EXPECT_EQ(messages[0].second, std::string("Data set 1, Max number of intervals per decade: \"") + c.typed +
                                              "\" " + c.what + " The previous value is kept.");
        }
    }
    // With a range of its own, a number beyond the type names that range.
    messages.clear();
    page.userSetText(kInt, "1e9");
    Int v = 30;
    EXPECT_FALSE(readNumberInRange(atOnce, page, kInt, v, {"Max number of intervals per decade", 1},
                                   core::ranges::kIntervalsPerDecade));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second,
              "Data set 1, Max number of intervals per decade: \"1e9\" is refused: it must be from 1 to 99999999. The "
              "previous value is kept.");
}

TEST_F(NumberFieldTest, AnUntouchedFieldGivesBackTheValueItWasWrittenFrom) {
    constexpr int kReal = 1336;
    for (Real shown : {1.5f, 1.23456789e-7f, 0.1f, 3.0e10f, -0.0f}) {
        setNumberText(page, kReal, shown, kF11_0);
        Real v = 99.0f;
        EXPECT_TRUE(readNumberText(atOnce, page, kReal, v, {"x"}));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(shown)) << shown;
    }
    // Typed over, the text counts: 1.5 shown as "2." and typed as "2".
    setNumberText(page, kReal, 1.5f, kF11_0);
    page.userSetText(kReal, "2");
    Real v = 0.0f;
    readNumberText(atOnce, page, kReal, v, {"x"});
    EXPECT_EQ(v, 2.0f);
    // Forgotten with the record: the text is then read as it stands.
    setNumberText(page, kReal, 1.5f, kF11_0);
    forgetNumberTexts(page);
    readNumberText(atOnce, page, kReal, v, {"x"});
    EXPECT_EQ(v, 2.0f);
}

// A refused page puts back whatever its reader wrote before the refusal,
// in any block (the point store, a block no file read writes, the dialogs'
// own), with no list of blocks from the caller; an accepted page keeps it.
TEST_F(NumberFieldTest, ARefusedPagePutsBackEveryBlockItsReaderWrote) {
    constexpr int kReal = 1336;
    auto& own = detail::moduleState();
    auto reader = [&](Refusals& refused) {
        core::DATASET_POINTS.POINT_DATA(1) = 42.0f;
        core::FREEFORMAT.FF_LEADING_ROWS = 7;
        core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;
        own.EDITOR_BUFFERS.EDITOR_SIZE(1) = 3.0f;
        own.DATA_GENERATION.GEN_SIZE_MIN(1) = 5.0f;
        Real v = 0.0f;
        readNumberText(refused, page, kReal, v, {"Size"});
    };

    page.userSetText(kReal, "abc");
    const auto before = std::make_unique<test_support::StateSnapshot>();
    EXPECT_FALSE(storePage(reader));
    test_support::expectUnchangedSince(*before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Not a number");

    page.userSetText(kReal, "2");
    EXPECT_TRUE(storePage(reader));
    EXPECT_EQ(core::DATASET_POINTS.POINT_DATA(1), 42.0f);
    EXPECT_EQ(core::FREEFORMAT.FF_LEADING_ROWS, 7);
    EXPECT_EQ(own.EDITOR_BUFFERS.EDITOR_SIZE(1), 3.0f);
    EXPECT_EQ(own.DATA_GENERATION.GEN_SIZE_MIN(1), 5.0f);
}

// A size that I3 cannot show is shown whole and, untouched, kept.
TEST_F(NumberFieldTest, AnIntegerTooWideForItsDescriptorIsShownWhole) {
    constexpr int kField = 1339;
    setNumberText(page, kField, Int{1000}, kI3);
    EXPECT_EQ(text(page, kField), "1000");
    Int v = 0;
    readNumberText(atOnce, page, kField, v, {"x"});
    EXPECT_EQ(v, 1000);
}

// A fresh start releases the data dialogs' records from the dialog layer
// (the page leaves the dialog it was shown in) and forgets the set shown.
using DialogsState = testing::DialogFixture;

TEST_F(DialogsState, AFreshStartReleasesTheRecordsAndForgetsTheSetShown) {
    TabbedDialogRecords& r = dataDialogRecords();
    ASSERT_TRUE(platform::DLGINIT(157, r.main));
    ASSERT_TRUE(platform::DLGINIT(158, r.page));
    r.main.setOpen(true);
    ASSERT_TRUE(platform::DLGMODELESS(r.page, platform::DLG_SHOWNOACTIVATE, platform::GetDlgItem(r.main.hwnd(), 1335)));
    ASSERT_EQ(r.page.parent(), &r.main);
    dataDialogShownSet() = 3;

    resetDialogsState();

    for (platform::DialogRecord* d : {&dataDialogRecords().main, &dataDialogRecords().page}) {
        EXPECT_FALSE(d->loaded());
        EXPECT_FALSE(d->isOpen());
        EXPECT_EQ(d->parent(), nullptr);
        EXPECT_TRUE(d->pages().empty());
    }
    EXPECT_EQ(dataDialogShownSet(), 1);
}

}  // namespace
}  // namespace dialogs
