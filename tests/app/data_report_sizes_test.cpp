// The data report of a set shown in aerodynamic or geometric diameters, as
// a user makes it: every statistic, from the data and from the fitted
// modes, is in the size type and unit the plot shows, and agrees with an
// independent computation in that size type (the data from the plot's own
// conversion in each weighting, the fitted modes integrated on a fine grid
// of their own, moved into each weighting through the geometric diameter).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/size_conversion.h"
#include "core/state.h"
#include "dialogs/data_set_page.h"
#include "platform/api/dialog.h"
#include "reports/module_state.h"
#include "support/program_driver.h"
#include "tests/app/report_pages.h"

namespace {

using platform::DialogAction;
using report_pages::count;
using report_pages::Opener;
using test_support::ProgramDriver;

constexpr int kSet = 1;
constexpr int kDisplayDialog = 145;
constexpr int kInputDialog = 150;

// Total, geometric mean, median, mode and geometric standard deviation, as
// the report's rows give them.
struct Expected {
    double total = 0.0, geoMean = 0.0, median = 0.0, mode = 0.0, geoStd = 0.0;
    // The data's mode is refined inside the densest interval and its
    // neighbours: the sizes it must lie between.
    double modeLow = 0.0, modeHigh = 0.0;
};

// Set 1's statistics from the data as the plot converts it into weighting
// w: the accepted intervals of its fit range, amounts per interval, sizes
// in the display size type and unit.
Expected dataStatisticsIn(int w) {
    auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    const core::Int shown = I.WEIGHTING_DISP(kSet);
    I.WEIGHTING_DISP(kSet) = w;
    core::CONVERTDATA(kSet);
    struct Interval {
        double x0, x1, mid, y;
    };
    std::vector<Interval> accepted;
    for (int i = I.FIT_FIRST(kSet); i <= I.FIT_LAST(kSet); ++i)
        if (P.FIT_DATA(i) > 1e-30f && P.DATA_CORR(i) > 1e-30f)
            accepted.push_back({P.CONV_SIZE(i), P.CONV_SIZE(i + 1), P.CONV_SIZE2(i), P.FIT_DATA(i)});
    I.WEIGHTING_DISP(kSet) = shown;
    core::CONVERTDATA(kSet);

    Expected e;
    double sumLn = 0.0;
    for (const Interval& v : accepted) {
        e.total += v.y;
        sumLn += v.y * std::log(v.mid);
    }
    e.geoMean = std::exp(sumLn / e.total);
    double cumulative = 0.0, squares = 0.0, densest = -1.0;
    std::size_t densestAt = 0;
    for (std::size_t j = 0; j < accepted.size(); ++j) {
        const Interval& v = accepted[j];
        const double half = e.total / 2.0;
        if (cumulative <= half && half <= cumulative + v.y) e.median = v.x0 + (v.x1 - v.x0) * (half - cumulative) / v.y;
        cumulative += v.y;
        squares += v.y * std::pow(std::log(v.mid / e.geoMean), 2);
        const double density = v.y / std::log(v.x1 / v.x0);
        if (density > densest) {
            densest = density;
            densestAt = j;
        }
    }
    e.geoStd = std::exp(std::sqrt(squares / e.total));
    e.modeLow = accepted[densestAt > 0 ? densestAt - 1 : 0].x0;
    e.modeHigh = accepted[std::min(densestAt + 1, accepted.size() - 1)].x1;
    return e;
}

// Set 1's fitted modes, per unit of ln size, in the weighting they were
// fitted in, at size d of the display size type and unit.
double fittedSum(double d) {
    const auto& R = core::FIT_RESULTS;
    double f = 0.0;
    for (int m = 1; m <= core::kModes; ++m) {
        const double t = R.FIT_PARAMS(1, m, kSet), a = R.FIT_PARAMS(2, m, kSet), s = R.FIT_PARAMS(3, m, kSet);
        switch (R.MODE_RESULT(m, kSet)) {
            case core::FUNCTION_LOGNORMAL: {
                const double z = std::log(d / a) / std::log(s);
                f += t / (std::sqrt(2.0 * M_PI) * std::log(s)) * std::exp(-z * z / 2.0);
                break;
            }
            case core::FUNCTION_ROSIN_RAMMLER: {
                const double y = std::pow(d / a, s);
                f += t * s * y * std::exp(-y);
                break;
            }
            case core::FUNCTION_NORMAL: {
                const double z = (d - a) / s;
                f += t * d / (s * std::sqrt(2.0 * M_PI)) * std::exp(-z * z / 2.0);
                break;
            }
            default: break;
        }
    }
    return f;
}

// The fitted modes on a grid of steps of 2e-5 in ln size from 1e-4 to 1e4
// display units: ln size, the modes' sum in the fit's weighting and the
// geometric diameter in metres (the size a particle's amount in a weighting
// goes by, whatever size type the plot shows).
struct Grid {
    std::vector<double> u, f, metres;
};
Grid fittedGrid() {
    const auto& I = core::DATASET_INFO;
    const auto& ct = core::CONVERSION_TABLES;
    const double unit = ct.SIZE_UNIT_FACTOR(core::SIZE_DP, core::UNITS.SIZE_UNITS_DISP(kSet));
    Grid g;
    constexpr double kStep = 2e-5;
    for (double u = std::log(1e-4); u <= std::log(1e4); u += kStep) {
        const double d = std::exp(u + kStep / 2.0);
        g.u.push_back(u + kStep / 2.0);
        g.f.push_back(fittedSum(d) * kStep);
        const float metres = static_cast<float>(d * unit);
        g.metres.push_back(I.SIZE_TYPE_DISP(kSet) == core::SIZE_AERO
                               ? core::GEOAERO(metres, I.DENSITY_KGM3(kSet), ct.GAS_MEAN_FREE_PATH, "GEO ")
                               : metres);
    }
    return g;
}

// The amount of a particle of geometric diameter D (m) in weighting t, in
// the unit the set uses for t.
double amountPerParticle(int t, double D) {
    const auto& ct = core::CONVERSION_TABLES;
    double a = ct.WEIGHT_FACTOR(t) * std::pow(D, double(ct.WEIGHT_EXPONENT(t))) /
               ct.WEIGHT_UNIT_FACTOR(t, core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(t, kSet));
    if (t == core::WEIGHT_MASS) a *= core::DATASET_INFO.DENSITY_KGM3(kSet);
    return a;
}

// The statistics of the fitted modes moved into weighting w, between the
// sizes lo and hi (display units).
Expected fittedStatisticsIn(const Grid& g, int w, double lo, double hi) {
    const int v = core::DATASET_INFO.WEIGHTING_DISP(kSet);  // the fit's
    std::vector<double> f(g.u.size(), 0.0);
    for (std::size_t n = 0; n < g.u.size(); ++n)
        if (g.u[n] >= std::log(lo) && g.u[n] <= std::log(hi))
            f[n] = g.f[n] * amountPerParticle(w, g.metres[n]) / amountPerParticle(v, g.metres[n]);
    Expected e;
    double sumLn = 0.0, highest = -1.0;
    for (std::size_t n = 0; n < f.size(); ++n) {
        e.total += f[n];
        sumLn += f[n] * g.u[n];
        if (f[n] > highest) {
            highest = f[n];
            e.mode = std::exp(g.u[n]);
        }
    }
    const double meanLn = sumLn / e.total;
    double variance = 0.0, cumulative = 0.0;
    for (std::size_t n = 0; n < f.size(); ++n) {
        variance += f[n] * (g.u[n] - meanLn) * (g.u[n] - meanLn);
        if (cumulative < e.total / 2.0 && cumulative + f[n] >= e.total / 2.0) e.median = std::exp(g.u[n]);
        cumulative += f[n];
    }
    e.geoMean = std::exp(meanLn);
    e.geoStd = std::exp(std::sqrt(variance / e.total));
    return e;
}

// The report's values for weighting w and source c against the expected.
void compare(int w, int c, const Expected& e) {
    SCOPED_TRACE("weighting " + std::to_string(w) + ", source " + std::to_string(c));
    auto stat = [&](int s) { return double(reports::detail::moduleState().REPORT_STATS(w, kSet, s, c)); };
    EXPECT_NEAR(stat(1), e.total, 2e-3 * e.total) << "total";
    EXPECT_NEAR(stat(2), e.geoMean, 1e-3 * e.geoMean) << "geometric mean";
    EXPECT_NEAR(stat(3), e.median, 1e-3 * e.median) << "median";
    if (c == 1) {
        EXPECT_GE(stat(4), e.modeLow) << "mode";
        EXPECT_LE(stat(4), e.modeHigh) << "mode";
    } else {
        EXPECT_NEAR(stat(4), e.mode, 2e-3 * e.mode) << "mode";
    }
    EXPECT_NEAR(stat(5), e.geoStd, 1e-3 * e.geoStd) << "geometric standard deviation";
}

// Tutorial 1 with a particle density of 2.5 g/cm3, shown in aerodynamic and
// then in geometric diameters: each time the data report's three tables, in
// all five weightings, are those of the sizes the plot shows and that the
// diameter rows name.
TEST(DataReportSizes, EveryColumnIsInTheSizeTypeAndUnitThePlotShows) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.dialogs().runs.push_back(
        {kInputDialog, {DialogAction::type(dialogs::data_page::kDensity, "2.5"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    ASSERT_EQ(core::DATASET_INFO.DENSITY_KGM3(kSet), 2500.0f);

    struct Shown {
        int item;  // of the size-type list
        core::Int sizeType;
        const char* unitCell;  // of the diameter rows
    };
    for (const Shown& shown : {Shown{2, core::SIZE_AERO, "D Aero [&micro;m]"}, Shown{1, core::SIZE_DP, "[&micro;m]"}}) {
        SCOPED_TRACE("size type " + std::to_string(shown.sizeType));
        program.dialogs().runs.push_back(
            {kDisplayDialog,
             {DialogAction::select(dialogs::data_page::kSizeType, shown.item), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
        ASSERT_EQ(core::DATASET_INFO.SIZE_TYPE_DISP(kSet), shown.sizeType);
        ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
        EXPECT_EQ(core::DATASET_INFO.SIZE_TYPE_DISP(kSet), shown.sizeType);

        const auto& I = core::DATASET_INFO;
        const auto& P = core::DATASET_POINTS;
        const double low = P.CONV_SIZE(I.FIT_FIRST(kSet)), high = P.CONV_SIZE(I.FIT_LAST(kSet) + 1);
        const Grid grid = fittedGrid();
        for (int w = 1; w <= core::kWeightings; ++w) {
            compare(w, 1, dataStatisticsIn(w));
            compare(w, 2, fittedStatisticsIn(grid, w, low, high));
            compare(w, 3, fittedStatisticsIn(grid, w, 1e-4, 1e4));
        }
        // The diameter rows of the three tables name that size type.
        const std::string page = test_support::fileBytes(program.folder() / "Dat_Report.htm");
        EXPECT_EQ(count(page, "Geom. mean diam. </td><td>" + std::string(shown.unitCell) + "</td>"), 3u);
    }
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
