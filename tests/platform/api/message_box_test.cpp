/*
 * Checks that showMessageBox goes to the installed handler, and that setMessageBoxHandler returns
 * the previous one so it can be restored.
 */
#include "platform/api/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(MessageBox, HandlerReceivesCaptionAndTextAndIsReplaceable) {
    std::vector<std::pair<std::string, std::string>> shown;
    auto previous =
        platform::setMessageBoxHandler([&](std::string_view c, std::string_view t) { shown.emplace_back(c, t); });
    platform::showMessageBox("Data limit exceeded", "Data limit of 4000 exceeded.");
    // Once the old handler is back, the second box goes elsewhere, so only one is recorded.
    platform::setMessageBoxHandler(std::move(previous));
    platform::showMessageBox("to stderr", "not recorded");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Data limit exceeded");
    EXPECT_EQ(shown[0].second, "Data limit of 4000 exceeded.");
}
