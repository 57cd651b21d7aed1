// The menu bar as built and its enable rules, compared with saved dumps
// (tests/app/data/menus_*.txt; a mismatch leaves the actual dump in
// test_output/ beside them).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/menus.h"
#include "app/module_state.h"
#include "core/state.h"
#include "platform/api/menus.h"
#include "support/program_driver.h"

namespace {

using test_support::ProgramDriver;

std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void expectDump(const std::vector<std::string>& actual, const std::string& name) {
    const auto expected = readLines(std::filesystem::path(QUIBLEN_SOURCE_DIR) / "tests/app/data" / (name + ".txt"));
    if (actual == expected) return;
    std::ofstream out(test_support::testOutputFolder() / (name + ".txt"));
    for (const auto& l : actual) out << l << '\n';
    ADD_FAILURE() << "menu dump " << name << " differs from the saved one; actual dump in test_output/";
}

TEST(MenuRules, FollowTheDataState) {
    ProgramDriver program;
    program.start();
    expectDump(program.menuDump(), "menus_startup");

    ProgramDriver::loadLognormalSet(1);
    expectDump(program.menuDump(), "menus_set1");

    ProgramDriver::loadLognormalSet(2);
    expectDump(program.menuDump(), "menus_sets12");

    app::detail::moduleState().MULTIFIT_WINDOW = textio::kTrue;
    app::SETMENUOPTIONS();
    expectDump(program.menuDump(), "menus_multifit");

    // "&Save Multiplot file..." only while MultiPlot is on (exactly 1).
    for (auto [mode, enabled] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}}) {
        core::MULTIPLOT_LIST.MULTIPLOT_MODE = mode;
        app::SETMENUOPTIONS();
        EXPECT_EQ(program.menuEnabled("&File", "&Save Multiplot file..."), enabled) << mode;
    }
}

TEST(MenuRules, PositionsOfTheRulesAreThoseOfTheItems) {
    ProgramDriver program;
    program.start();
    const auto& bar = platform::menuBar();
    for (const app::MenuRow& row : app::menuTable()) {
        if (!row.position) continue;
        const int pos = app::detail::moduleState().MENU_POSITIONS.*row.position;
        ASSERT_GE(pos, 1);
        EXPECT_EQ(bar[std::size_t(row.menu - 1)].items[std::size_t(pos - 1)].text, row.text);
    }
    EXPECT_EQ(app::detail::moduleState().MENU_POSITIONS.SAVE_PLOT, 25);
    EXPECT_EQ(app::detail::moduleState().MENU_POSITIONS.COPY, 17);

    // Reading component set n enables File item n + 2 directly (here n = 2).
    app::enableMenuItem(app::kFileMenu, 4);
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 3..."));
    EXPECT_TRUE(program.chooseMenu("&File", "&Read component data set 3..."));
    EXPECT_EQ(program.fileDialogRequests().size(), 1u);  // the command ran (and was cancelled)
}

// Every item is enabled where its rule holds and grayed where it does not.
TEST(Menus, EveryItemIsEnabledWhereItsRuleHolds) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    ProgramDriver::loadLognormalSet(2);
    ProgramDriver::loadLognormalSet(3);
    core::MULTIPLOT_LIST.MULTIPLOT_MODE = 1;
    const auto& bar = platform::menuBar();
    ASSERT_EQ(bar.size(), 3u);
    // With the MultiFit window closed and open, so that the rules of every
    // item hold in one of the two.
    for (bool window : {false, true}) {
        app::detail::moduleState().MULTIFIT_WINDOW = textio::toLogical(window);
        app::SETMENUOPTIONS();
        for (const app::MenuRow& row : app::menuTable()) {
            if (!row.text || !row.position) continue;
            const bool ruleHolds = row.rule == app::EnableRule::MultiFitWindow          ? window
                                   : row.rule == app::EnableRule::Set1PresentNoMultiFit ? !window
                                                                                        : true;
            const int pos = app::detail::moduleState().MENU_POSITIONS.*row.position;
            EXPECT_EQ(bar[std::size_t(row.menu - 1)].items[std::size_t(pos - 1)].grayed(), !ruleHolds) << row.text;
        }
    }
    app::detail::moduleState().MULTIFIT_WINDOW = textio::kFalse;
    app::SETMENUOPTIONS();
    // The run time's own items are there and work once set 1 is present.
    EXPECT_TRUE(program.menuEnabled("&File", "&Save plot as BMP file..."));
    EXPECT_TRUE(program.menuEnabled("&Edit", "&Copy"));
    EXPECT_TRUE(program.menuEnabled("&File", "E&xit"));
}

}  // namespace
