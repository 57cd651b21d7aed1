#pragma once
// Two snapshots of the program's state (state_snapshot.h) the same to the
// byte, settings file included, but for the blocks a test lets differ;
// each block that differs is named. "DATASET_INFO.PAGE_SET" lets only that
// field of its block differ (the set whose page a data dialog shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/state_snapshot.h"

namespace test_support {

inline constexpr const char* kPageSet = "DATASET_INFO.PAGE_SET";
// What a dialog open or cancelled keeps of its own: the set of its page
// among the shared blocks, the data dialogs' kind, the data editor's
// working store (loaded with the points of the set shown at every opening
// of a data dialog), the numbers and list items its fields were last given
// and the set a data dialog's page shows (both set anew at every opening).
inline const std::vector<std::string> kDialogWorkingState = {kPageSet,        "DATA_DIALOGS", "EDITOR_BUFFERS",
                                                             "SHOWN_NUMBERS", "SHOWN_ITEMS",  "DATA_DIALOG_SHOWN_SET"};

// The names in differ but those let differ; DATASET_INFO stays named when
// it differs in more than its page's set.
inline std::vector<std::string> notLetDiffer(std::vector<std::string> differ, const std::vector<std::string>& mayDiffer,
                                             const core::DATASET_INFO_t& a, const core::DATASET_INFO_t& b) {
    auto let = [&](const std::string& name) {
        return std::find(mayDiffer.begin(), mayDiffer.end(), name) != mayDiffer.end();
    };
    std::erase_if(differ, [&](const std::string& name) {
        if (let(name)) return true;
        if (name != "DATASET_INFO" || !let(kPageSet)) return false;
        core::DATASET_INFO_t masked = a;
        masked.PAGE_SET = b.PAGE_SET;
        return sameBytes(masked, b);
    });
    return differ;
}

inline void expectSameState(const StateSnapshot& a, const StateSnapshot& b,
                            const std::vector<std::string>& mayDiffer = {}) {
    EXPECT_EQ(
        notLetDiffer(differingBlocks(*a.blocks, *b.blocks), mayDiffer, a.blocks->DATASET_INFO, b.blocks->DATASET_INFO),
        std::vector<std::string>{})
        << "blocks that differ";
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.settingsFileBytes, b.settingsFileBytes);
}

// The state now the same as in the snapshot, but for the blocks a test
// lets change.
inline void expectUnchangedSince(const StateSnapshot& a, const std::vector<std::string>& mayChange = {}) {
    EXPECT_EQ(notLetDiffer(a.changedSince(), mayChange, a.blocks->DATASET_INFO, core::DATASET_INFO),
              std::vector<std::string>{})
        << "blocks changed";
}

}  // namespace test_support
