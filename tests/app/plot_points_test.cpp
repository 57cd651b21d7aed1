#include "app/plot_points.h"
#include "app/module_state.h"

#include <gtest/gtest.h>

#include "tests/app/plot_fixture.h"

namespace app::test {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
app::PLOT_PASS_t& PLOT_PASS = app::detail::moduleState().PLOT_PASS;
// Set 1 shown in its own display form.
core::Int formOfSetOne() { return DATASET_INFO.DATA_TYPE_DISP(1); }

TEST_F(PlotPassTest, CaptionsFromTypesAndUnits) {
    loadLognormalSet(1);
    struct Case {
        const char* what;
        int dataType, weighting, weightUnit;
        bool log10;
        const char* x;
        const char* y;
    };
    for (const Case& c : {
             Case{"number", 1, 1, 1, false, "Dp [\xB5m]", "dN/dln(Dp) [#/cm\xB3]"},
             Case{"volume per log10", 2, 4, 3, true, "Dp [\xB5m]", "dV/dlog10(Dp) [\xB5m\xB3/cm\xB3]"},
             Case{"cumulative less than", 3, 4, 3, false, "Dp [\xB5m]", "Cumulative volume less than [%]"},
             Case{"cumulative greater than", 6, 5, 7, false, "Dp [\xB5m]", "Cumulative mass greater than [%]"},
         }) {
        DATASET_INFO.DATA_TYPE_DISP(1) = c.dataType;
        DATASET_INFO.WEIGHTING_DISP(1) = c.weighting;
        core::UNITS.WEIGHT_UNITS_DISP(1) = c.weightUnit;
        core::PLOT_SETTINGS.NORMALIZE_LOG10 = textio::toLogical(c.log10);
        makePlotTexts(1, formOfSetOne());
        EXPECT_EQ(PLOT_PASS.PLOT_LABELS(2, 1).str(), c.x) << c.what;
        EXPECT_EQ(PLOT_PASS.PLOT_LABELS(3, 1).str(), c.y) << c.what;
    }
    // The user's captions, and the multi-plot labels over them.
    core::DATASET_TEXT.X_CAPTION(1) = "Size";
    core::DATASET_TEXT.PLOT_TITLE(1) = "Run 7";
    makePlotTexts(1, formOfSetOne());
    EXPECT_EQ(PLOT_PASS.PLOT_LABELS(1, 1).str(), "Run 7");
    EXPECT_EQ(PLOT_PASS.PLOT_LABELS(2, 1).str(), "Size");
    core::PLOT_SETTINGS.DISTPLOT_LABELS(1) = "All runs";
    makePlotTexts(1, formOfSetOne());
    EXPECT_EQ(PLOT_PASS.PLOT_LABELS(1, 1).str(), "Run 7");  // a graph of its own
    makePlotTexts(1, formOfSetOne(), true);                 // a graph of several sets
    EXPECT_EQ(PLOT_PASS.PLOT_LABELS(1, 1).str(), "All runs");
    EXPECT_EQ(PLOT_PASS.PLOT_LABELS(2, 1).str(), "Size");
}

TEST_F(PlotPassTest, PlotPointsOfClassifiedData) {
    loadLognormalSet(1);
    core::PLOT_SETTINGS.NORMALIZE_LOG10 = core::kTrue;
    buildPlotPoints(1, formOfSetOne());
    const double w = std::log(DATASET_POINTS.CONV_SIZE(4)) - std::log(DATASET_POINTS.CONV_SIZE(3));
    EXPECT_EQ(PLOT_PASS.PLOT_POINTS(1, 3), DATASET_POINTS.CONV_SIZE(3));
    EXPECT_NEAR(PLOT_PASS.PLOT_POINTS(2, 3), DATASET_POINTS.CONV_DATA(3) * 2.302585 / w,
                1e-4 * PLOT_PASS.PLOT_POINTS(2, 3));
    EXPECT_EQ(plotPointCount(1, formOfSetOne()), 25);
    EXPECT_EQ(PLOT_PASS.PLOT_POINTS(1, 25), DATASET_POINTS.CONV_SIZE(25));
    EXPECT_EQ(PLOT_PASS.PLOT_POINTS(2, 25), 0.0);
}

// Clicks in the plot area against the bars of the last drawing of set 1:
// edges 1600 + 280 (j - 1) across the frame, tops at y 3000.
class ClickTest : public PlotPassTest {
protected:
    void SetUp() override {
        PlotPassTest::SetUp();
        loadLognormalSet(1);
        app::detail::moduleState().PASS_MEMO.SAME_SET = core::kTrue;
        buildPlotPoints(1, formOfSetOne());
        DATASET_INFO.FIT_FIRST(1) = 1;
        DATASET_INFO.FIT_LAST(1) = 24;
        recordBars(1);
    }
    static void recordBars(int set) {
        std::vector<double> x, y;
        for (int j = 1; j <= 25; ++j) {
            x.push_back(1600.0 + 280.0 * (j - 1));
            y.push_back(3000.0);
        }
        recordPlotPositions(set,
                            setFitBoundaries(1, formOfSetOne(), {DATASET_INFO.FIT_FIRST(1), DATASET_INFO.FIT_LAST(1)}),
                            true, 25, x.data(), y.data());
    }
    void left(double x, double y) { click = {.left = true, .x = x, .y = y}; }
    void right(double x) { click = {.right = true, .x = x, .y = 1000.0}; }
    static const LAST_DRAWING_t& drawn() { return app::detail::moduleState().LAST_DRAWING; }
    static bool included(int i) { return textio::isTrue(DATASET_POINTS.POINT_INCLUDE(i)); }
    void apply() {
        EXPECT_FALSE(applyBarClick(1, formOfSetOne(), click, drawn()));
        applyBoundaryClicks(1, formOfSetOne(), click, drawn());
        EXPECT_FALSE(click.any());
    }
    PlotClick click;
};

TEST_F(ClickTest, ClickOnABarTogglesItsPoint) {
    left(1600.0 + 280.0 * 2 + 100.0, 4000.0);  // inside bar 3
    apply();
    EXPECT_FALSE(included(3));
    EXPECT_TRUE(included(2) && included(4));
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 1);
    left(1600.0 + 280.0 * 2 + 100.0, 4000.0);
    apply();
    EXPECT_TRUE(included(3));
    // On the edge two bars share: both.
    left(1600.0 + 280.0 * 3, 4000.0);
    apply();
    EXPECT_FALSE(included(3));
    EXPECT_FALSE(included(4));
}

TEST_F(ClickTest, ClicksBesideTheBarsMoveTheBoundaries) {
    left(1600.0 + 280.0 * 4 + 10.0, 2000.0);  // above bar 5, nearest interval 5
    apply();
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 5);
    right(1600.0 + 280.0 * 15 + 10.0);  // nearest the point between intervals 15 and 16
    apply();
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), 15);
    // Beyond the first or last midpoint: back to the ends of the set.
    left(1700.0, 2000.0);
    apply();
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 1);
    right(8600.0);
    apply();
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), 24);
    for (int i = 1; i <= 24; ++i) EXPECT_TRUE(included(i));
}

// Positions of another set's drawing are not tested: the click is used up
// and changes nothing.
TEST_F(ClickTest, PositionsOfAnotherDrawingTestNothing) {
    recordBars(2);
    left(1600.0 + 280.0 * 2 + 100.0, 4000.0);
    apply();
    right(1700.0);
    apply();
    for (int i = 1; i <= 24; ++i) EXPECT_TRUE(included(i));
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 1);
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), 24);
    // A drawing that made none.
    recordPlotPositions(1, setFitBoundaries(1, formOfSetOne(), {DATASET_INFO.FIT_FIRST(1), DATASET_INFO.FIT_LAST(1)}),
                        true, 0, nullptr, nullptr);
    left(1600.0 + 280.0 * 2 + 100.0, 4000.0);
    apply();
    EXPECT_TRUE(included(3));
}

// Merged data: every input point of the clicked interval flips and the set
// is converted again.
TEST_F(ClickTest, ClickOnAMergedBar) {
    core::CONDITIONING.MIN_MERGE_RATIO(1) = 2;
    core::CONVERTDATA(1);
    ASSERT_EQ(DATASET_INFO.N_CONV(1), 12);
    buildPlotPoints(1, formOfSetOne());
    std::vector<double> x, y;
    for (int j = 1; j <= 13; ++j) {
        x.push_back(1600.0 + 500.0 * (j - 1));
        y.push_back(3000.0);
    }
    recordPlotPositions(1, setFitBoundaries(1, formOfSetOne(), {DATASET_INFO.FIT_FIRST(1), DATASET_INFO.FIT_LAST(1)}),
                        true, 13, x.data(), y.data());
    left(1600.0 + 500.0 + 100.0, 4000.0);  // bar 2
    EXPECT_TRUE(applyBarClick(1, formOfSetOne(), click, drawn()));
    EXPECT_FALSE(click.left);
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(included(i), i != 3 && i != 4) << i;
    EXPECT_FALSE(textio::isTrue(DATASET_POINTS.FIT_INCLUDE(2)));  // converted again
}

// A set new to the pass: the whole set becomes its range and a boundary
// click waits for the next pass.
TEST_F(ClickTest, NewSetTakesTheWholeRange) {
    app::detail::moduleState().PASS_MEMO.SAME_SET = core::kFalse;
    DATASET_INFO.FIT_FIRST(1) = 0;
    DATASET_INFO.FIT_LAST(1) = 0;
    left(1600.0 + 280.0 * 4 + 10.0, 2000.0);
    EXPECT_FALSE(applyBarClick(1, formOfSetOne(), click, drawn()));
    applyBoundaryClicks(1, formOfSetOne(), click, drawn());
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 1);
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), 24);
    EXPECT_TRUE(click.left);
}

}  // namespace
}  // namespace app::test
