// The multi-fit window's grid: where listed files go, what a click hits,
// entry codes.
#include "app/multifit_grid.h"
#include "app/module_state.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "core/state.h"

namespace app {
namespace {

// A grid listing n files named f0001.qbl, f0002.qbl, ... (widest name 5).
void listFiles(int n) {
    core::resetInitialState();
    app::detail::moduleState().MULTIFIT_GRID = std::make_unique<app::MULTIFIT_GRID_t>();
    clearGrid();
    placeGridButtons();
    for (int i = 1; i <= n; ++i) {
        std::string name = std::to_string(i);
        ASSERT_TRUE(addGridFile("f" + std::string(4 - std::min<std::size_t>(4, name.size()), '0') + name + ".qbl"))
            << i;
    }
}

struct Box {
    core::Int xmin, ymin, xmax, ymax;
    friend bool operator==(const Box&, const Box&) = default;
};
Box boxOf(GridCell c) {
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    return {b(1, c.column, c.row), b(2, c.column, c.row), b(3, c.column, c.row), b(4, c.column, c.row)};
}

TEST(MultiFitGrid, FilesFillColumnsOfTheirCells) {
    struct Case {
        int files;
        int nth;        // which file
        GridCell cell;  // where it is
        Box box;
    };
    // Widest name 5 characters: cells 40 wide; column 2 at 10 + 40 + 15.
    const Case cases[] = {
        {60, 1, {1, 3}, {10, 13, 50, 26}},
        {60, 60, {1, 62}, {10, 60 * 13, 50, 61 * 13}},
        {500, 499, {1, 501}, {10, 499 * 13, 50, 500 * 13}},
        {500, 500, {2, 2}, {65, 13, 105, 26}},
        {1500, 1499, {3, 501}, {120, 500 * 13, 160, 501 * 13}},
    };
    for (const Case& c : cases) {
        listFiles(c.files);
        EXPECT_EQ(listedCount(), c.files);
        char name[16];
        std::snprintf(name, sizeof name, "f%04d", c.nth);
        EXPECT_EQ(app::detail::moduleState().MULTIFIT_GRID->GRID_NAME(c.cell.column, c.cell.row), std::string(name))
            << c.files << " " << c.nth;
        EXPECT_EQ(app::detail::moduleState().MULTIFIT_GRID->GRID_FILE(c.cell.column, c.cell.row),
                  std::string(name) + ".qbl");
        EXPECT_EQ(boxOf(c.cell), c.box) << c.files << " " << c.nth;
    }
    // Row 2 of column 1 stays empty; a column's cells are as wide as its
    // widest name, also for the names before it.
    listFiles(3);
    EXPECT_EQ(boxOf({1, 2}), (Box{-1, -1, -1, -1}));
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().MULTIFIT_GRID->GRID_LISTED(1, 2)));
    addGridFile("a.much.longer.name.qbl");
    EXPECT_EQ(app::detail::moduleState().MULTIFIT_GRID->GRID_NAME(1, 6), "a.much.longer.name");  // up to the last "."
    EXPECT_EQ(boxOf({1, 3}).xmax, 10 + 18 * 8);
}

TEST(MultiFitGrid, HoldsAtMost4999Files) {
    listFiles(4999);
    EXPECT_FALSE(addGridFile("one-more.qbl"));
    EXPECT_EQ(listedCount(), 4999);
    EXPECT_TRUE(textio::isTrue(app::detail::moduleState().MULTIFIT_GRID->GRID_LISTED(10, 501)));
}

TEST(MultiFitGrid, ClickHitsInsideACellOnly) {
    listFiles(3);  // (1,3) 10..50 x 13..26
    struct Case {
        int x, y;
        std::optional<GridCell> hit;
    };
    const Case cases[] = {
        {11, 14, GridCell{1, 3}}, {49, 25, GridCell{1, 3}}, {30, 30, GridCell{1, 4}},
        {10, 20, std::nullopt},   {50, 20, std::nullopt},   {30, 13, std::nullopt},    // borders
        {5, 20, std::nullopt},    {30, 60, std::nullopt},                              // beside and below every cell
        {20, 6, GridCell{1, 1}},  {100, 6, GridCell{2, 1}}, {180, 6, GridCell{3, 1}},  // buttons
        {68, 6, std::nullopt},                                                         // between two buttons
    };
    for (const Case& c : cases) EXPECT_EQ(gridCellAt(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(MultiFitGrid, EntryCodesAndNames) {
    for (GridCell c : {GridCell{1, 1}, GridCell{1, 510}, GridCell{2, 1}, GridCell{10, 510}})
        EXPECT_EQ(cellOfEntry(entryCode(c)), c);
    EXPECT_EQ(entryCode({2, 2}), 512);
    listFiles(3);
    addGridFile("f0002.QBL");  // the same name with another extension: the first one wins
    EXPECT_EQ(gridCellNamed("f0002"), (GridCell{1, 4}));
    EXPECT_EQ(gridCellNamed("f000"), std::nullopt);
    EXPECT_EQ(gridCellNamed(""), std::nullopt);  // blank cells hold no name
}

}  // namespace
}  // namespace app
