#include "app/distplot.h"

#include <gtest/gtest.h>

#include "app/module_state.h"
#include "tests/app/plot_fixture.h"

namespace app::test {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::FIT_RESULTS;
using core::FIT_SETTINGS;

class DistplotTest : public PlotPassTest {
protected:
    void SetUp() override {
        PlotPassTest::SetUp();
        loadLognormalSet(1);
        core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
    }
    // A two-mode lognormal result written back by the stand-in library.
    static void fitResult() {
        FakeAutofitResult& r = fakeResult();
        r.write = true;
        r.modeResult = {2, 2, 0, 0, 0, 0};
        r.params[0] = {600.0f, 0.3f, 1.6f, 0.012f, 0.0f, 0.0f};
        r.params[1] = {400.0f, 2.0f, 1.5f, 0.0f, 0.0f, 0.0f};
        for (int m = 2; m < 6; ++m) r.params[std::size_t(m)] = {1e-30f, 1.0f, 1.001f, 0.0f, 1e-30f, 1e30f};
        r.modesFitted = 2;
    }
};

// The library receives the program's values as they lie: every set's
// descriptors, the set's intervals, data and include flags, its fitting
// settings and the targets; the mode limits and argument 25 (whether sets 1
// to k are fitted together) are the pass's own (ModeLimitOfAutomaticModes,
// AJointFitsModeLimitsFollowTheSettings).
TEST_F(DistplotTest, CallsTheLibraryWithTheProgramsValues) {
    fitResult();
    FIT_SETTINGS.PARAM(2, 1, 1) = 0.75f;
    FIT_SETTINGS.FREEZE(2, 1, 1) = 1;
    core::CONDITIONING.TARGET_CRITERION(1) = 0.015f;
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    std::vector<std::int32_t> included, functions, modeResults, freeze;
    std::vector<float> edges, data, fixed, lower, upper, params;
    fakeResult().during = [&] {
        for (core::Int i = I.FIRST(1); i <= I.LAST(1) + 1; ++i) {
            edges.push_back(P.CONV_SIZE(i));
            data.push_back(P.FIT_DATA(i));
            included.push_back(P.FIT_INCLUDE(i));
        }
        for (int m = 1; m <= core::kModes; ++m) {
            functions.push_back(FIT_SETTINGS.FIT_FUNCTION(m, 1));
            modeResults.push_back(FIT_RESULTS.MODE_RESULT(m, 1));
            for (int p = 1; p <= core::kParams; ++p) {
                freeze.push_back(FIT_SETTINGS.FREEZE(p, m, 1));
                fixed.push_back(FIT_SETTINGS.PARAM(p, m, 1));
                lower.push_back(FIT_SETTINGS.PARAM_MIN(p, m, 1));
                upper.push_back(FIT_SETTINGS.PARAM_MAX(p, m, 1));
                params.push_back(FIT_RESULTS.FIT_PARAMS(p, m, 1));
            }
        }
    };
    DISTPLOT({.set = 1});
    fakeResult().during = nullptr;
    ASSERT_EQ(fakeCalls().size(), 1u);
    const FakeAutofitCall& c = fakeCalls()[0];
    EXPECT_EQ(c.np, 6);
    EXPECT_EQ(c.nm, 6);
    EXPECT_EQ(c.nds, 5);
    EXPECT_EQ(c.selector, 1);
    EXPECT_EQ(c.lastSet, 1);
    for (std::size_t s = 0; s < 5; ++s) {
        const core::Int k = core::Int(s) + 1;
        EXPECT_EQ(c.present[s], I.PRESENT(k)) << k;
        EXPECT_EQ(c.overlay[s], I.OVERLAY_MODE(k)) << k;
        EXPECT_EQ(c.rescale[s], I.RESCALE_MODE(k)) << k;
        EXPECT_EQ(c.first[s], I.FIRST(k)) << k;
        EXPECT_EQ(c.last[s], I.LAST(k)) << k;
        EXPECT_EQ(c.points[s], I.N_CONV(k)) << k;
        EXPECT_EQ(c.targets[s], core::CONDITIONING.TARGET_CRITERION(k)) << k;
    }
    EXPECT_EQ(c.targets[0], 0.015f);
    ASSERT_EQ(c.edges.size(), std::size_t(I.LAST(1) - I.FIRST(1) + 2));
    EXPECT_EQ(c.edges, edges);
    EXPECT_EQ(c.data, data);
    EXPECT_EQ(c.include, included);
    EXPECT_EQ(c.functions, functions);
    EXPECT_EQ(c.modeResults, modeResults);
    EXPECT_EQ(c.freeze, freeze);
    EXPECT_EQ(c.fixed, fixed);
    EXPECT_EQ(c.fixed[1], 0.75f);  // parameter 2 of mode 1
    EXPECT_EQ(c.lower, lower);
    EXPECT_EQ(c.upper, upper);
    EXPECT_EQ(c.params, params);
    EXPECT_EQ(c.compositeSource, FIT_SETTINGS.COMPOSITE_MODE_SOURCE);
    EXPECT_EQ(c.combineAll, core::kFalse);

    // The fitted modes are kept and drawn.
    EXPECT_EQ(FIT_RESULTS.N_MODES_FITTED(1), 2);
    EXPECT_DOUBLE_EQ(app::detail::moduleState().PLOT_PASS.PLOT_PARAMS(2, 2), 2.0);
    EXPECT_DOUBLE_EQ(app::detail::moduleState().PLOT_PASS.PLOT_PARAMS(3, 1), double(1e-30f));
    EXPECT_EQ(FIT_RESULTS.MODE_SHOWN(1, 1), 1);
    EXPECT_EQ(FIT_RESULTS.MODE_SHOWN(3, 1), 0);
    EXPECT_FALSE(calls("line").empty());
    EXPECT_TRUE(messages.empty());
}

// Automatic modes: the library may fit one mode per three included
// intervals beyond the first, at most MAX_MODES.
TEST_F(DistplotTest, ModeLimitOfAutomaticModes) {
    struct Case {
        int included;
        int limit;
    };
    for (const Case& c : {Case{10, 3}, Case{3, 0}, Case{24, 6}}) {
        fakeCalls().clear();
        FIT_SETTINGS.MAX_MODES(1) = 6;
        core::CONDITIONING.AUTO_CONDITIONING(1) = 0;
        for (int i = 1; i <= 24; ++i) DATASET_POINTS.POINT_INCLUDE(i) = textio::toLogical(i > 24 - c.included);
        DISTPLOT({.set = 1});
        ASSERT_EQ(fakeCalls().size(), 1u);
        EXPECT_EQ(FIT_RESULTS.INTERVALS_IN_FIT(1), c.included);
        EXPECT_EQ(fakeCalls()[0].modeLimit, c.limit) << c.included;
        EXPECT_EQ(int(fakeCalls()[0].included.size()), c.included);
    }
    // Modes given, not automatic: MAX_MODES itself.
    for (int m = 1; m <= 6; ++m) FIT_SETTINGS.FIT_FUNCTION(m, 1) = m <= 2 ? 2 : 0;
    fakeCalls().clear();
    DISTPLOT({.set = 1});
    EXPECT_EQ(FIT_SETTINGS.FIT_MODE_FLAG(1), 0);
    EXPECT_EQ(fakeCalls()[0].modeLimit, 6);
}

// Every set's mode limit in a joint fit is the one its settings give now,
// whatever the passes before left: set 1's five modes given, though its own
// pass fitted two.
TEST_F(DistplotTest, AJointFitsModeLimitsFollowTheSettings) {
    loadLognormalSet(2, 12, 500.0, 3.0, 1.5, 1.0, 20.0);
    fitResult();
    for (int m = 1; m <= core::kModes; ++m) FIT_SETTINGS.FIT_FUNCTION(m, 1) = m <= 2 ? 2 : 0;
    FIT_SETTINGS.MAX_MODES(1) = 5;
    FIT_SETTINGS.MAX_MODES(2) = 6;
    DISTPLOT({.set = 1, .kind = PassKind::AllSetsFitAlone});
    DISTPLOT({.set = 2, .kind = PassKind::AllSets, .refitOthers = false});
    ASSERT_FALSE(fakeCalls().empty());
    const FakeAutofitCall& joint = fakeCalls().back();
    ASSERT_EQ(joint.selector, 2);
    EXPECT_EQ(joint.combineAll & 1, 1);
    EXPECT_EQ(joint.modeLimits[0], 5);
    // Set 2's automatic modes: one per three included intervals beyond the
    // first; none held back for the composite the call builds.
    EXPECT_EQ(joint.modeLimits[1], std::min((joint.includedCount[1] - 1) / 3, 6));
    EXPECT_EQ(joint.modeLimits[4], 0);
}

// No fitting library: its three boxes at every pass, in order; the plot and
// the report page are made all the same.
TEST_F(DistplotTest, LibraryAbsent) {
    useLibrary(Library::None);
    DISTPLOT({.set = 1});
    DISTPLOT({.set = 1});
    const std::vector<Message> once{{"cannot find autofit_setup", "Cannot find autofit_setup"},
                                    {"cannot find fittingparam", "Cannot find fittingparam"},
                                    {"cannot find ZAV_QSB_INTERFACE", "Cannot find ZAV_QSB_INTERFACE"}};
    std::vector<Message> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(messages, twice);
    EXPECT_NE(page().find("Component Data Set 1"), std::string::npos);
    EXPECT_FALSE(calls("rect_fill").empty());
}

TEST_F(DistplotTest, LibraryWithoutOneEntry) {
    useLibrary(Library::WithoutFittingParam);
    DISTPLOT({.set = 1});
    EXPECT_EQ(messages, (std::vector<Message>{{"cannot find fittingparam", "Cannot find fittingparam"}}));
    EXPECT_EQ(fakeCalls().size(), 1u);  // the fit goes on
}

// A plot-area click while all sets are shown: the pass ends at once and
// both clicks are dropped.
TEST_F(DistplotTest, PendingClickInTheOverlayView) {
    DISTPLOT({.set = 1, .kind = PassKind::AllSets, .click = {.left = true, .right = true}});
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.LEFT));
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.RIGHT));
    EXPECT_TRUE(fakeCalls().empty());
    EXPECT_FALSE(fs::exists(folder / "Fit_Report.htm"));
    EXPECT_TRUE(calls("line").empty());
    // The next pass runs normally.
    DISTPLOT({.set = 1, .kind = PassKind::AllSets});
    EXPECT_EQ(fakeCalls().size(), 1u);
}

// A click the pass cannot apply (its set absent) waits for the next click,
// which takes its buttons at its own position; a pass without a click
// drops it.
TEST_F(DistplotTest, AClickThePassCannotApplyWaitsForTheNextClick) {
    const auto& waiting = app::detail::moduleState().WAITING_CLICK;
    DISTPLOT({.set = 3, .click = {.right = true, .x = 5000.0, .y = 1000.0}});
    EXPECT_TRUE(textio::isTrue(waiting.RIGHT));
    const PlotClick next = withWaitingClick({.left = true, .x = 6000.0, .y = 2000.0});
    EXPECT_TRUE(next.right);
    EXPECT_TRUE(next.left);
    EXPECT_EQ(next.x, 6000.0);
    EXPECT_EQ(next.y, 2000.0);
    EXPECT_FALSE(textio::isTrue(waiting.RIGHT));

    DISTPLOT({.set = 3, .click = {.right = true, .x = 5000.0, .y = 1000.0}});
    app::detail::moduleState().MOUSE_STATE.CLICK_X = 6000.0;
    EXPECT_FALSE(withWaitingClick({}).any());
    EXPECT_FALSE(textio::isTrue(waiting.RIGHT));
}

// The report page: one table per set that holds data, the composite last.
TEST_F(DistplotTest, ReportOfEverySetThatHoldsData) {
    loadLognormalSet(2, 12, 500.0, 3.0, 1.5, 1.0, 20.0);
    test_support::placeComposite(12);
    DISTPLOT({.set = 1});
    const std::string p = page();
    const auto a1 = p.find("Component Data Set 1<"), a2 = p.find("Component Data Set 2<"),
               a5 = p.find("Composite Data Set<");
    ASSERT_NE(a1, std::string::npos);
    ASSERT_NE(a2, std::string::npos);
    ASSERT_NE(a5, std::string::npos);
    EXPECT_LT(a1, a2);
    EXPECT_LT(a2, a5);
    EXPECT_NE(p.find("<a name=\"File3\">"), std::string::npos);
    EXPECT_EQ(p.substr(p.size() - 27), "</td></tr></table>\n</body>\n");
    EXPECT_FALSE(reports::fitReportOpen(5));
}

// During a multi-fit run the tables go to the open multi-fit report and
// "Fit_Report.htm" of the plots is left alone; afterwards the plots write
// their page again.
TEST_F(DistplotTest, MultiFitRunAppendsToItsReport) {
    fs::create_directories(folder / "run");
    reports::FIT_REPORT((folder / "run" / "Fit_Report.htm").string(), "", 13, 1, 1, 0);
    core::APP_STATE.MULTIFIT_RUNNING = core::kTrue;
    constexpr reports::TableHeading kByFile = reports::TableHeading::ByFile;
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = "first.qbl";
    DISTPLOT({.set = 1, .report = FitReportTarget::BatchReport, .heading = kByFile});
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = "second.qbl";
    DISTPLOT({.set = 1, .report = FitReportTarget::BatchReport, .heading = kByFile});
    reports::FIT_REPORT("", "", 13, -1, 1, 0);
    EXPECT_FALSE(fs::exists(folder / "Fit_Report.htm"));
    const std::string run = page("run/Fit_Report.htm");
    EXPECT_NE(run.find("Fitting parameters for first.qbl, set 1<"), std::string::npos);
    EXPECT_NE(run.find("Fitting parameters for second.qbl, set 1<"), std::string::npos);
    EXPECT_NE(run.find("<a name=\"File2\">"), std::string::npos);

    // The run over, the flag still set: the replot that ends the run keeps
    // the run's report the fit report; any later pass writes the page of
    // the plots again, its tables headed by set whatever flag the run left.
    DISTPLOT({.set = 1, .report = FitReportTarget::None, .refitOthers = false});
    EXPECT_FALSE(fs::exists(folder / "Fit_Report.htm"));
    EXPECT_EQ(reports::lastFitReportPage().unit, 13);
    DISTPLOT({.set = 1});
    EXPECT_NE(page().find("Fitting parameters for Component Data Set 1<"), std::string::npos);
    EXPECT_EQ(page().find("second.qbl"), std::string::npos);
    EXPECT_EQ(reports::lastFitReportPage().unit, 5);
    EXPECT_EQ(page("run/Fit_Report.htm"), run);
}

// A folder where the page cannot be written: no hang, the plot is drawn and
// the status text says so, until a page is written again.
TEST_F(DistplotTest, ReportPageCannotBeWritten) {
    fs::create_directories(folder / "Fit_Report.htm");
    DISTPLOT({.set = 1});
    EXPECT_FALSE(calls("line").empty());
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), reports::fitReportFailureText("Fit_Report.htm"));
    EXPECT_TRUE(messages.empty());

    fs::remove(folder / "Fit_Report.htm");
    DISTPLOT({.set = 1});
    EXPECT_TRUE(fs::is_regular_file(folder / "Fit_Report.htm"));
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "");
}

// The conditioning trims the range the fit uses; the set keeps the range
// and boundaries that the user chose.
TEST_F(DistplotTest, UserRangeKeptThroughConditioning) {
    // Three empty intervals at the upper end are left out by the fit.
    for (int i = 22; i <= 24; ++i) DATASET_POINTS.POINT_DATA(i) = 0.0f;
    core::CONVERTDATA(1);
    const core::Int first = DATASET_INFO.FIT_FIRST(1), last = DATASET_INFO.FIT_LAST(1);
    const core::Real start = DATASET_INFO.FIT_START(1), end = DATASET_INFO.FIT_END(1);
    DISTPLOT({.set = 1});
    EXPECT_EQ(FIT_RESULTS.INTERVALS_IN_FIT(1), 21);
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), first);
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), last);
    EXPECT_EQ(DATASET_INFO.FIT_START(1), start);
    EXPECT_EQ(DATASET_INFO.FIT_END(1), end);
    EXPECT_EQ(DATASET_INFO.FITTED_RANGE(2, 1), 21);  // the range the fit used
}

// The count beside a fit is the number of intervals that fit used. Sets 1
// and 2 shown together: set 2's pass refits both, with set 1's include
// flags as they lie by then (here one interval of set 1 excluded since its
// own pass); a pass that does not fit leaves the count of the last fit.
// Set 2, never fitted, is fitted alone before set 1's pass writes the
// report, which shows no stale fit.
TEST_F(DistplotTest, IntervalsInFitAreThoseOfTheLastFit) {
    loadLognormalSet(2, 12, 500.0, 3.0, 1.5, 1.0, 20.0);
    fitResult();
    DISTPLOT({.set = 1, .kind = PassKind::AllSets});
    ASSERT_EQ(fakeCalls().size(), 2u);
    EXPECT_EQ(fakeCalls().front().selector, 2);
    EXPECT_EQ(fakeCalls().front().combineAll & 1, 0);
    EXPECT_EQ(FIT_RESULTS.INTERVALS_IN_FIT(1), fakeCalls().back().includedCount[0]);

    DATASET_POINTS.POINT_INCLUDE(DATASET_INFO.FIRST(1) + 5) = core::kFalse;
    DISTPLOT({.set = 2, .kind = PassKind::AllSets});
    ASSERT_EQ(fakeCalls().size(), 3u);
    const FakeAutofitCall& joint = fakeCalls().back();
    EXPECT_EQ(joint.combineAll & 1, 1);
    EXPECT_EQ(joint.includedCount[0], 23);
    EXPECT_EQ(FIT_RESULTS.INTERVALS_IN_FIT(1), joint.includedCount[0]);
    EXPECT_EQ(FIT_RESULTS.INTERVALS_IN_FIT(2), joint.includedCount[1]);

    // Set 1 replotted without a fit, its interval included again: the
    // results shown are still those of the joint fit.
    DATASET_POINTS.POINT_INCLUDE(DATASET_INFO.FIRST(1) + 5) = core::kTrue;
    DISTPLOT({.set = 1, .refit = false, .kind = PassKind::AllSets});
    EXPECT_EQ(fakeCalls().size(), 3u);
    EXPECT_EQ(FIT_RESULTS.INTERVALS_IN_FIT(1), 23);
    EXPECT_NE(page().find("Data intervals in fit:</td><td colspan=2>23<"), std::string::npos);
}

// Without refitting the library is not called: the plot and the report are
// made from the results at hand. With no curves shown the set is fitted all
// the same.
TEST_F(DistplotTest, NoFitWithoutRefitButAFitWithoutCurves) {
    DISTPLOT({.set = 1, .refit = false});
    EXPECT_TRUE(fakeCalls().empty());
    EXPECT_NE(page().find("Component Data Set 1"), std::string::npos);
    core::PLOT_SETTINGS.SHOW_FLAGS(2) = core::kFalse;
    core::PLOT_SETTINGS.SHOW_FLAGS(3) = core::kFalse;
    DISTPLOT({.set = 1});
    EXPECT_EQ(fakeCalls().size(), 1u);
}

// On a logarithmic y axis a pass shows its set as frequencies (points at the
// intervals' mid sizes, no cumulative caption); on a linear one in the form
// the user chose. Either way that form stays the set's own all through the
// pass: whatever reads it meanwhile (here, the library's call) finds the
// forms the user chose.
TEST_F(DistplotTest, LogAxisDrawsFrequenciesAndLeavesEverySetsFormAlone) {
    auto& I = DATASET_INFO;
    const auto& pass = app::detail::moduleState().PLOT_PASS;
    I.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    I.DATA_TYPE_DISP(5) = core::DATA_NORM_CUM_GREATER;
    core::CONVERTDATA(1);
    using Forms = std::array<core::Int, core::kSets>;
    const auto forms = [] {
        const auto& D = DATASET_INFO;
        return Forms{D.DATA_TYPE_DISP(1), D.DATA_TYPE_DISP(2), D.DATA_TYPE_DISP(3), D.DATA_TYPE_DISP(4),
                     D.DATA_TYPE_DISP(5)};
    };
    const Forms chosen = forms();  // sets 2 to 4 pegged to set 1
    std::vector<Forms> seen;
    fakeResult().during = [&] { seen.push_back(forms()); };
    for (const bool logAxis : {false, true}) {
        SCOPED_TRACE(logAxis ? "logarithmic" : "linear");
        core::PLOT_SETTINGS.PAGE_OPTION_A = textio::toLogical(logAxis);
        seen.clear();
        DISTPLOT({.set = 1});
        EXPECT_EQ(seen, std::vector<Forms>{chosen});
        EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_CUM_LESS);
        const core::Int first = I.FIRST(1);
        EXPECT_EQ(pass.PLOT_POINTS(1, 2),
                  double(logAxis ? DATASET_POINTS.CONV_SIZE2(first + 1) : DATASET_POINTS.CONV_SIZE(first + 1)));
        EXPECT_EQ(pass.PLOT_LABELS(3, 1).view().starts_with("Cumulative number less than"), !logAxis);
    }
    fakeResult().during = nullptr;
}

}  // namespace
}  // namespace app::test
