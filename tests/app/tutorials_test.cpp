// New data set and the two built-in tutorials: what they leave in the
// program's state (the drawing is seen through the program driver in
// tutorials_program_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "app/module_state.h"
#include "app/new_data.h"
#include "app/tutorials.h"
#include "command_fixture.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "support/set_layout.h"

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Int;
using core::Real;
using textio::isTrue;

// 10^((i - 56)/64) x 1e-7 rounded to five significant digits, as a 32-bit
// real read from its decimal text.
Real loggedBoundary(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4e", std::pow(10.0, (i - 56) / 64.0) * 1e-7);
    return std::strtof(text, nullptr);
}

class Tutorials : public app::testing::CommandFixture {
protected:
    // Whatever data the user had: both sets and the composite present, odd
    // per-point values, a fitting boundary and settings away from the
    // defaults.
    static void earlierData() {
        auto& I = DATASET_INFO;
        auto& P = DATASET_POINTS;
        test_support::layOutSets({40, 40, 40, 40});
        test_support::placeComposite(20);
        for (Int i = 1; i <= 200; ++i) {
            P.POINT_SIZE2(i) = 77.0f;
            P.SIZE_CORR(i) = 3.0f;
            P.POINT_ERROR(i) = 0.5f;
            P.POINT_INCLUDE(i) = core::kFalse;
        }
        I.FIT_END(1) = 77.0f;
        I.CURRENT_SET = 3;
        core::CONDITIONING.TARGET_CRITERION(1) = 0.5f;
        core::PLOT_SETTINGS.COLOR_PLOTS = core::kFalse;
        app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = "/data/earlier.qbl";
        core::APP_STATE.MULTIFIT_RUNNING = core::kTrue;
        core::DATASET_TEXT.TEXT_BOX = "earlier text";
    }
};

TEST_F(Tutorials, TheSamplesAreThoseOfTheTables) {
    using namespace app::tutorial_data;
    ASSERT_EQ(tutorial1Sizes().size(), 34u);
    ASSERT_EQ(tutorial1Data().size(), 34u);
    EXPECT_EQ(tutorial1Sizes()[17], 1.715f);
    EXPECT_EQ(tutorial1Data()[32], 0.78765f);
    ASSERT_EQ(tutorial2Set1Bounds().size(), 112u);
    for (int i = 1; i <= 112; ++i) EXPECT_EQ(tutorial2Set1Bounds()[std::size_t(i - 1)], loggedBoundary(i)) << i;
    ASSERT_EQ(tutorial2Set1Data().size(), 111u);
    EXPECT_EQ(tutorial2Set1Data()[94], 337.5f);
    EXPECT_EQ(tutorial2Set1Data()[110], 232.3f);
    ASSERT_EQ(tutorial2Set2Bounds().size(), 48u);
    EXPECT_EQ(tutorial2Set2Bounds()[21], 1.43e-06f);
    EXPECT_EQ(tutorial2Set2Bounds()[47], 9.4308e-06f);
    ASSERT_EQ(tutorial2Set2Data().size(), 47u);
    EXPECT_EQ(tutorial2Set2Data()[39], 0.0073332f);
    EXPECT_EQ(tutorial2Set2Data()[46], 0.0f);
    // Eleven lines, each but the last ending in one blank before the mark.
    const std::string_view box = tutorial1TextBox();
    EXPECT_EQ(box.size(), 775u);
    std::size_t lines = 1;
    for (auto at = box.find("{\\n}"); at != std::string_view::npos; at = box.find("{\\n}", at + 1), ++lines)
        EXPECT_EQ(box[at - 1], ' ');
    EXPECT_EQ(lines, 11u);
    EXPECT_NE(box.find(" {\\n}and uncheck the checkbox \"Show text box\". {\\n}Text can be"), std::string_view::npos);
}

TEST_F(Tutorials, NewDataSetForgetsTheSetsAndTheirCompositeButNotTheirPoints) {
    earlierData();
    DATASET_POINTS.POINT_DATA(5) = 42.0f;
    app::NEW_DATASET();
    for (Int k = 1; k <= core::kComponentSets; ++k) EXPECT_EQ(DATASET_INFO.PRESENT(k), 0) << k;
    EXPECT_EQ(DATASET_INFO.PRESENT(5), 0);  // built from the sets forgotten
    EXPECT_EQ(DATASET_INFO.CURRENT_SET, 1);
    EXPECT_FALSE(isTrue(core::APP_STATE.MULTIFIT_RUNNING));
    EXPECT_TRUE(core::DATASET_TEXT.TEXT_BOX == "");
    EXPECT_TRUE(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE == "");
    EXPECT_EQ(DATASET_POINTS.POINT_DATA(5), 42.0f);
    EXPECT_TRUE(passes.empty());
}

TEST_F(Tutorials, TutorialOneLoadsItsFrequencySetAndTextBox) {
    earlierData();
    app::TUTORIAL1();
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.PRESENT(2), 0);
    EXPECT_EQ(I.CURRENT_SET, 1);
    EXPECT_EQ(I.DATA_TYPE_IN(1), core::DATA_FREQUENCY);
    EXPECT_EQ(I.FIRST(1), 1);
    EXPECT_EQ(I.LAST(1), 34);
    EXPECT_EQ(P.POINT_SIZE2(1), 0.523f);
    EXPECT_EQ(P.POINT_DATA(34), 0.97742f);
    for (Int i = 1; i <= 35; ++i) {
        EXPECT_EQ(P.SIZE_CORR(i), 1.0f) << i;
        EXPECT_EQ(P.POINT_ERROR(i), 0.0f) << i;
        EXPECT_TRUE(isTrue(P.POINT_INCLUDE(i))) << i;
    }
    // Every interval fitted, between the outer converted boundaries, though
    // the store held a size beyond the set.
    EXPECT_EQ(I.FIT_FIRST(1), 1);
    EXPECT_EQ(I.FIT_LAST(1), I.FIRST(1) + I.N_CONV(1) - 1);
    EXPECT_EQ(I.FIT_START(1), P.CONV_SIZE(1));
    EXPECT_EQ(I.FIT_END(1), P.CONV_SIZE(I.FIT_LAST(1) + 1));
    EXPECT_LT(I.FIT_START(1), 0.523f);
    EXPECT_GT(I.FIT_END(1), 5.425f);
    // Nor does a size left beyond the set on one of its converted boundaries
    // cut the range short.
    DATASET_POINTS.POINT_SIZE2(35) = P.CONV_SIZE(21);
    app::TUTORIAL1();
    EXPECT_EQ(I.FIT_LAST(1), 34);
    EXPECT_EQ(core::FIT_SETTINGS.FIT_FUNCTION(3, 1), 999);
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), 0.02f);
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 100);
    EXPECT_TRUE(core::DATASET_TEXT.TEXT_BOX == app::tutorial_data::tutorial1TextBox());
    EXPECT_TRUE(isTrue(core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED));
    EXPECT_TRUE(core::DATASET_TEXT.PLOT_TITLE(1) == "Tutorial 1 Distribution");
    EXPECT_TRUE(isTrue(core::PLOT_SETTINGS.CUSTOM_NUMBER_FORMAT));
    EXPECT_EQ(core::PLOT_SETTINGS.NUMBER_DIGITS(1), 3);
    EXPECT_TRUE(isTrue(core::PLOT_SETTINGS.COLOR_PLOTS));  // the defaults are back
    EXPECT_TRUE(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE == "");
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].set, 1);
}

TEST_F(Tutorials, TutorialTwoPlacesBothSetsAndShowsThemTogether) {
    earlierData();
    app::TUTORIAL2();
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    EXPECT_EQ(I.LAST(1), 111);
    EXPECT_EQ(I.FIRST(2), 113);
    EXPECT_EQ(I.LAST(2), 159);
    EXPECT_EQ(I.N_INTERVALS(2), 47);
    EXPECT_EQ(P.POINT_SIZE(112), 7.4989e-07f);
    EXPECT_EQ(P.POINT_SIZE(113), 2.9436e-07f);
    EXPECT_EQ(P.POINT_SIZE(160), 9.4308e-06f);
    EXPECT_EQ(P.POINT_DATA(159), 0.0f);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_IN(2), 5);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_DISP(2), 2);
    EXPECT_EQ(I.DENSITY_KGM3(2), 1000.0f);
    EXPECT_EQ(I.RESCALE_MODE(2), core::RESCALE_OVERLAPPING_FUNCTIONS);
    // Every interval fitted (no fit range before; the converted sizes are
    // micron).
    EXPECT_EQ(I.FIT_FIRST(1), 1);
    EXPECT_EQ(I.FIT_FIRST(2), 113);
    EXPECT_EQ(I.FIT_START(2), 0.0f);  // unset: the set's ends
    EXPECT_TRUE(core::MULTIPLOT_LIST.SET_LABEL(1) == "VRDQ Data Set");
    EXPECT_TRUE(core::MULTIPLOT_LIST.SET_LABEL(2) == "KLN Data Set");
    EXPECT_TRUE(core::DATASET_TEXT.PLOT_TITLE(5) == "Composite Data Set");
    EXPECT_TRUE(core::DATASET_TEXT.TEXT_BOX == "");
    EXPECT_TRUE(isTrue(core::PLOT_SETTINGS.CUSTOM_FONTS));
    EXPECT_EQ(I.CURRENT_SET, 1);
    // Set 1 as Base in the composite view: both sets, overlaid.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].set, 1);
    EXPECT_EQ(passes[1].set, 2);
}

TEST_F(Tutorials, TutorialOneAfterTwoShowsOneSet) {
    app::TUTORIAL2();
    app::TUTORIAL1();
    EXPECT_EQ(DATASET_INFO.PRESENT(2), 0);
    EXPECT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes.back().set, 1);
}

// A tutorial names the sets it loads or leaves them unnamed, whatever the
// sets were called before: no label of earlier data heads its sets in the
// data report or goes into a file saved from it, nor stays on a set it
// leaves absent.
TEST_F(Tutorials, LabelsOfTheLoadedSetsAreTheTutorials) {
    auto& labels = core::MULTIPLOT_LIST.SET_LABEL;
    using Labels = std::tuple<std::string, std::string, std::string>;  // sets 1, 2 and the composite
    auto shown = [&] {
        return Labels(labels(1).trimmed(), labels(2).trimmed(), labels(core::kCompositeSet).trimmed());
    };
    struct Case {
        void (*before)();
        void (*tutorial)();
        Labels expected;
    };
    for (const Case& c : {
             Case{app::TUTORIAL2, app::TUTORIAL1, {"", "", ""}},
             Case{app::TUTORIAL1, app::TUTORIAL2, {"VRDQ Data Set", "KLN Data Set", ""}},
             Case{app::TUTORIAL2, app::TUTORIAL2, {"VRDQ Data Set", "KLN Data Set", ""}},
         }) {
        labels(core::kCompositeSet) = "Earlier composite";
        c.before();
        c.tutorial();
        EXPECT_EQ(shown(), c.expected);
    }
}

// Whatever an earlier load left (Tutorial 1's fitting boundary at 0.523
// micron meets a boundary of Tutorial 2's set 1, a boundary the user moved,
// a profile's fourth mode), Tutorial 2 fits as after start-up.
TEST_F(Tutorials, TutorialTwoFitsAsAfterStartUpWhateverCameBefore) {
    auto& I = DATASET_INFO;
    auto& F = core::FIT_SETTINGS.FIT_FUNCTION;
    // The fit ranges and boundaries of both sets, the function of mode 4.
    auto fit = [&] {
        return std::tuple(I.FIT_FIRST(1), I.FIT_LAST(1), I.FIT_FIRST(2), I.FIT_LAST(2), I.FIT_START(1), I.FIT_END(1),
                          I.FIT_START(2), I.FIT_END(2), F(4, 1), F(4, 2));
    };
    app::TUTORIAL2();
    const auto fresh = fit();
    EXPECT_EQ(std::get<0>(fresh), 1);
    EXPECT_EQ(std::get<1>(fresh), 111);

    // Tutorial 1, as its pass leaves it: fitted from its first size.
    app::TUTORIAL1();
    I.FIT_START(1) = 0.523f;
    app::TUTORIAL2();
    EXPECT_EQ(fit(), fresh);

    I.FIT_START(1) = DATASET_POINTS.CONV_SIZE(20);
    I.FIT_END(2) = DATASET_POINTS.CONV_SIZE(140);
    F(4, 1) = core::FUNCTION_LOGNORMAL;
    app::TUTORIAL2();
    EXPECT_EQ(fit(), fresh);
}

}  // namespace
