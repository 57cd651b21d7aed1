#pragma once
// Steps of a user's sequence that several program tests take: a data set
// conditioned through its dialog, a click on a set's selector, a foreign
// table written to be read, and the messages that refuse another user's
// link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/module_state.h"
#include "dialogs/data_conditioning.h"
#include "platform/api/dialog.h"
#include "support/program_driver.h"

namespace program_steps {

// The data-conditioning dialog run on set k's tab with at most `perDecade`
// intervals per decade, accepted.
inline void conditionSet(test_support::ProgramDriver& program, int k, int perDecade) {
    namespace cp = dialogs::conditioning_page;
    using platform::DialogAction;
    program.dialogs().runs.push_back(
        {157,
         {DialogAction::selectTab(1335, k), DialogAction::type(cp::kMaxIntervalsPerDecade, std::to_string(perDecade)),
          DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
}

// A click on the plot's selector of set k ("C" for the composite, 5).
inline void clickSelector(test_support::ProgramDriver& program, int k) {
    const auto& hs = app::detail::moduleState().HOT_SPOTS;
    const int i = 11 + k;
    program.leftClick((hs(1, i) + hs(2, i)) / 2.0, (hs(3, i) + hs(4, i)) / 2.0);
}

// A table of 24 classified intervals at 40 a decade from 0.1 µm (merged two
// by two at 30 a decade); `zeros` rows hold nothing and, left out, stay
// intervals of their own, so that the table has more intervals.
inline void writeTable(const std::filesystem::path& file, std::initializer_list<int> zeros = {}) {
    std::ofstream out(file);
    for (int j = 0; j <= 24; ++j) {
        const double size = 0.1 * std::pow(10.0, j / 40.0);
        const double x = std::log(size / 0.3);
        const bool zero = std::find(zeros.begin(), zeros.end(), j) != zeros.end();
        out << size << " " << (j < 24 && !zero ? 1000.0 * std::exp(-x * x / 0.5) + 1.0 : 0.0) << "\n";
    }
}

// How many messages name `file` and give `reason` (by default, that it is
// a link of another user).
inline std::size_t refusals(const std::vector<test_support::Message>& messages, const std::filesystem::path& file,
                            std::string_view reason) {
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(), [&](const test_support::Message& m) {
            return m.text.find(file.string()) != std::string::npos && m.text.find(reason) != std::string::npos;
        }));
}
inline std::size_t linkRefusals(const std::vector<test_support::Message>& messages, const std::filesystem::path& file) {
    return refusals(messages, file, "symbolic link that belongs to another user");
}

}  // namespace program_steps
