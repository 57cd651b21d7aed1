/*
 * Tests the message routines by capturing each popup's caption and text through a replaced
 * message-box handler. POPUP_MESSAGE drops trailing blanks, and the number variants format in
 * fixed default widths. ERROR_MESSAGES shows a data-limit notice, and MESSAGE fills the status
 * record. CHECK flags or raises bad set data, and CHECKPAR raises parameters by function name.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "platform/api/message_box.h"
#include "support/set_layout.h"

namespace core {
namespace {

class MessagesTest : public ::testing::Test {
protected:
    // The handler records each caption and text instead of showing a box, and the one it replaced
    // is kept so TearDown puts it back.
    void SetUp() override {
        previous_ = platform::setMessageBoxHandler(
            [this](std::string_view c, std::string_view t) { shown.emplace_back(c, t); });
    }
    void TearDown() override { platform::setMessageBoxHandler(std::move(previous_)); }
    std::vector<std::pair<std::string, std::string>> shown;

private:
    platform::MessageBoxHandler previous_;
};

TEST_F(MessagesTest, PopupShowsTextsWithoutTrailingBlanks) {
    POPUP_MESSAGE("read error     ", "  File could not be read.   ");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "read error");
    EXPECT_EQ(shown[0].second, "  File could not be read.");
}

TEST_F(MessagesTest, DataLimitMessage) {
    // Only code 1000 shows a box, so 999 adds none and two boxes result; without a second argument
    // the limit shown is 4000.
    ERROR_MESSAGES(1000);
    ERROR_MESSAGES(999);
    ERROR_MESSAGES(1000, 1000);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Data limit exceeded");
    EXPECT_EQ(shown[0].second, "Data limit of 4000 exceeded. Data will be truncated.");
    EXPECT_EQ(shown[0].second.size(), 52u);
    EXPECT_EQ(shown[1].second, "Data limit of 1000 exceeded. Data will be truncated.");
}

TEST_F(MessagesTest, NumberVariantsUseDefaultWidths) {
    POPUP_MESSAGE_I("i", 42);
    POPUP_MESSAGE_5I2("i2", 1, 2, 3, 4, -5);
    POPUP_MESSAGE_R("r", 300.0f);
    POPUP_MESSAGE_5RD("rd", 1.0, 0.02, 0, 0, 1e30);
    POPUP_MESSAGE_5I("5i", 7, -8, 0, 123456789, -2147483647 - 1);
    POPUP_MESSAGE_5R("5r", 1.5f, -0.25f, 0.0f, 12345.0f, 3e-7f);
    ASSERT_EQ(shown.size(), 6u);
    // An integer takes 12 columns, each of the five in the 5I2 variant 7, and a real 10 with one
    // decimal.
    EXPECT_EQ(shown[0].second, "          42");
    EXPECT_EQ(shown[1].second, "      1      2      3      4     -5");
    EXPECT_EQ(shown[2].second, "     300.0");
    EXPECT_EQ(shown[3].second, "     1.000        2.0000E-02     0.000         0.000        1.0000E+30");
    EXPECT_EQ(shown[4].first, "5i");
    EXPECT_EQ(shown[4].second, "           7          -8           0   123456789 -2147483648");
    EXPECT_EQ(shown[5].first, "5r");
    EXPECT_EQ(shown[5].second, "     1.500       -0.2500         0.000        1.2345E+04    3.0000E-07");
}

// MESSAGE1 takes seven arguments and uses none; neither shows anything or
// touches the status record.
TEST_F(MessagesTest, Message1AndMessage3DoNothing) {
    MESSAGE_STATUS = {};
    MESSAGE1(1, 2.0f, "three", 4, 5, 6, 7);
    MESSAGE3();
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(MESSAGE_STATUS.SET);
}

TEST(Messages, StatusRecord) {
    // MESSAGE marks the record set and stores its argument, -2, in the last of the six entries.
    MESSAGE(-2);
    EXPECT_TRUE(MESSAGE_STATUS.SET);
    EXPECT_EQ(MESSAGE_STATUS.RECORD, (std::array<std::int32_t, 6>{1, 10, -1, 12, 1, -2}));
}

TEST(Check, FlagsBadSetsAndRaisesData) {
    resetInitialState();
    auto& p = DATASET_POINTS;
    test_support::placeComponentSet(1, 3);
    for (int i = 1; i <= 3; ++i) {
        p.POINT_SIZE(i) = p.POINT_SIZE2(i) = static_cast<float>(i);
        p.POINT_DATA(i) = 1.0f;
    }
    // Starting at -1 shows that CHECK writes 0 for a good set.
    std::int32_t flag = -1;
    CHECK(1, flag);
    EXPECT_EQ(flag, 0);

    p.POINT_SIZE(3) = 1.5f;   // not ascending
    p.POINT_DATA(2) = -4.0f;  // raised to the floor
    CHECK(1, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(p.POINT_DATA(2), 1e-30f);
    resetInitialState();
}

TEST(CheckPar, RaisesParametersByFunction) {
    // Each case gives the spread before and after CHECKPAR, so for LNDF 1.0 becomes 1.0001 and for
    // NORM -1 becomes 1e-30.
    const struct {
        const char* name;
        float spreadIn, spreadOut;
        bool changes;
    } cases[] = {{"LNDF", 1.0f, 1.0001f, true},
                 {"RSRM", 0.0f, 0.0001f, true},
                 {"NORM", -1.0f, 1e-30f, true},
                 {"XXXX", -1.0f, -1.0f, false}};
    for (const auto& c : cases) {
        // A mean of -2 is raised to 1e-30 by each known function, while the unknown name leaves
        // mean, spread and flag as they were.
        float total = 0.0f, mean = -2.0f, spread = c.spreadIn;
        std::int32_t flag = 1;
        CHECKPAR(total, mean, spread, c.name, flag);
        EXPECT_EQ(spread, c.spreadOut) << c.name;
        EXPECT_EQ(flag, c.changes ? 0 : 1) << c.name;
        EXPECT_EQ(mean, c.changes ? 1e-30f : -2.0f) << c.name;
    }
}

}  // namespace
}  // namespace core
