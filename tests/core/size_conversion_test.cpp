#include "core/size_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/code_tables.h"

namespace {

using core::Int;
using core::Real;
using textio::logical;

TEST(SizeConversion, UnitsAndSizeCorrection) {
    const Real in[2] = {2.0f, 2.0f};
    const Real corr[2] = {1.0f, 2.0f};
    const Real rho[2] = {1000.0f, 1000.0f};
    Real out[2] = {};
    core::MOMCNVRT(in, out, 1, 1, 2, rho, 6.53e-8f, corr, 2, 1);  // micron -> nm
    EXPECT_FLOAT_EQ(out[0], 2000.0f);
    EXPECT_FLOAT_EQ(out[1], 4000.0f);
    core::MOMCNVRT(in, out, 1, 1, 1, rho, 6.53e-8f, corr, 2, 5);  // micron -> m
    EXPECT_FLOAT_EQ(out[0], 2e-6f);
}

TEST(SizeConversion, SizeTypesWithoutUnitFactorsKeepTheirNumbers) {
    const Real in[1] = {3.0f};
    const Real corr[1] = {2.0f};
    const Real rho[1] = {1000.0f};
    Real out[1] = {};
    core::MOMCNVRT(in, out, 2, 1, 1, rho, 6.53e-8f, corr, 2, 2);  // Sp -> Dp
    EXPECT_EQ(out[0], 6.0f);
    core::MOMCNVRT(in, out, 1, 1, 1, rho, 6.53e-8f, corr, 9, 2);  // unit code out of range
    EXPECT_EQ(out[0], 6.0f);
}

TEST(Geoaero, SolvesTheSlipCorrectedEquation) {
    const Real lambda = 6.53e-8f;
    const Real aero = core::GEOAERO(1e-6f, 2000.0f, lambda, "AERO");
    const Real geo = core::GEOAERO(1e-6f, 2000.0f, lambda, "GEO ");
    EXPECT_NEAR(aero, 1.44405e-6f, 1e-11f);
    EXPECT_NEAR(geo, 6.8619e-7f, 1e-11f);
    // The root of the equation: rho D^2 Cc(D) = 1000 x^2 Cc(x).
    auto x2cc = [&](double x) {
        const double kn = 2.0 * lambda / x;
        return x * x * (1.0 + kn * (1.17 + 0.525 * std::exp(-0.78 / kn)));
    };
    EXPECT_NEAR(1000.0 * x2cc(aero) / (2000.0 * x2cc(1e-6)), 1.0, 2e-6);
    // The two directions undo each other.
    EXPECT_NEAR(core::GEOAERO(aero, 2000.0f, lambda, "geo"), 1e-6f, 2e-12f);
    // At the reference density nothing changes.
    EXPECT_NEAR(core::GEOAERO(3e-7f, 1000.0f, lambda, "aero"), 3e-7f, 3e-13f);
    EXPECT_NEAR(core::GEOAERO(3e-7f, 1000.0f, lambda, "GEO"), 3e-7f, 3e-13f);
    // Through the size conversion, in micron.
    const Real in[1] = {1.0f};
    const Real one[1] = {1.0f};
    const Real rho[1] = {2000.0f};
    Real out[1] = {};
    core::MOMCNVRT(in, out, 1, 5, 1, rho, lambda, one, 2, 2);
    EXPECT_NEAR(out[0], 1.44405f, 1e-5f);
}

TEST(Geoaero, MeaninglessInputsReturnTheSizeUnchanged) {
    const Real nan = std::nanf("");
    struct Case {
        Real d, rho;
        const char* mode;
    } cases[] = {
        {1e-6f, 0.0f, "AERO"}, {1e-6f, -5.0f, "GEO"},   {0.0f, 2000.0f, "AERO"},  {-1e-6f, 2000.0f, "AERO"},
        {1e-6f, nan, "AERO"},  {1e-6f, 2000.0f, "AER"}, {1e-6f, 2000.0f, "Aero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.rho << " " << c.mode);
        EXPECT_EQ(core::GEOAERO(c.d, c.rho, 6.53e-8f, c.mode), c.d);
    }
}

TEST(Geoaero, SmallFunctions) {
    EXPECT_NEAR(core::SLIP(0.1306f), 1.15298f, 1e-5f);
    Real x = 1e-6f;
    core::ITERATE(
        4.0f, [](Real v, Real p) { return p * v * v; }, x, 1e12f);
    EXPECT_NEAR(x, 2e-6f, 1e-11f);
}

// One data set's columns for CONVDIS: classified amounts in number weighting,
// geometric diameters in micron, both in and out, unless a test changes it.
struct ConvSet {
    explicit ConvSet(std::vector<Real> bounds, std::vector<Real> amounts)
        : n(static_cast<Int>(amounts.size())),
          sizeIn(std::move(bounds)),
          sizeOut(n + 1, -7.0f),
          midOut(n + 1, -7.0f),
          amountIn(std::move(amounts)),
          amountOut(n + 1, -7.0f),
          errorIn(n + 1, 0.1f),
          errorOut(n + 1, -7.0f),
          density(n + 1, 1000.0f),
          sizeCorr(n + 1, 1.0f),
          dataCorr(n + 1, 1.0f),
          includeOut(n + 1, textio::kTrue),
          includeIn(n + 1, textio::kTrue),
          convIndex(n + 1, 0) {
        for (Int i = 0; i < n; ++i) midMetres.push_back(std::sqrt(sizeIn[i] * sizeIn[i + 1]) * 1e-6f);
    }

    core::ConvdisArgs args() {
        core::ConvdisArgs a;
        a.k = k;
        a.sizeIn = sizeIn.data();
        a.sizeOut = sizeOut.data();
        a.midOut = midOut.data();
        a.midMetres = midMetres.data();
        a.amountIn = amountIn.data();
        a.amountOut = amountOut.data();
        a.errorIn = errorIn.data();
        a.errorOut = errorOut.data();
        a.weightingIn = weightingIn;
        a.weightingOut = weightingOut;
        a.sizeTypeIn = 1;
        a.sizeTypeOut = 1;
        a.nIn = n;
        a.nOut = &nConv;
        a.density = density.data();
        a.meanFreePath = 6.53e-8f;
        a.sizeCorr = sizeCorr.data();
        a.dataCorr = dataCorr.data();
        a.dataTypeIn = 1;
        a.sizeUnitIn = 2;
        a.sizeUnitOut = 2;
        a.weightUnitIn = weightUnitIn;
        a.weightUnitOut = weightUnitOut;
        a.mergeRatio = mergeRatio;
        a.maxPerDecade = maxPerDecade;
        a.includeOut = includeOut.data();
        a.includeIn = includeIn.data();
        a.first = first;
        a.last = first + n - 1;
        a.fitFirst = &fitFirst;
        a.fitLast = &fitLast;
        a.fitStart = &fitStart;
        a.fitEnd = &fitEnd;
        a.zerosFlag = zerosFlag;
        a.convIndex = convIndex.data();
        return a;
    }
    void convert() { core::CONVDIS(args()); }
    std::vector<Int> indexes() const { return {convIndex.begin(), convIndex.begin() + n}; }

    Int n;
    Int k = 1;
    Int first = 1;
    Int weightingIn = 1, weightingOut = 1, weightUnitIn = 1, weightUnitOut = 1;
    Int mergeRatio = 1, maxPerDecade = 30, zerosFlag = 1;
    Int nConv = -1, fitFirst = 0, fitLast = 0;
    Real fitStart = 0.0f, fitEnd = 0.0f;
    std::vector<Real> sizeIn, sizeOut, midOut, midMetres, amountIn, amountOut, errorIn, errorOut, density, sizeCorr,
        dataCorr;
    std::vector<logical> includeOut, includeIn;
    std::vector<Int> convIndex;
};

std::vector<Real> geometric(Real x0, Real ratio, int count) {
    std::vector<Real> v;
    for (int i = 0; i < count; ++i) v.push_back(x0 * std::pow(ratio, static_cast<Real>(i)));
    return v;
}

TEST(Convdis, MergeRatioThreeOverSevenIntervals) {
    ConvSet s(geometric(1.0f, 2.0f, 8), {1, 2, 3, 4, 5, 6, 7});
    s.first = 12;
    s.mergeRatio = 3;
    s.convert();
    EXPECT_EQ(s.nConv, 3);
    EXPECT_EQ(s.indexes(), (std::vector<Int>{1, 1, 1, 2, 2, 2, 3}));
    EXPECT_FLOAT_EQ(s.sizeOut[0], 1.0f);
    EXPECT_FLOAT_EQ(s.sizeOut[1], 8.0f);
    EXPECT_FLOAT_EQ(s.sizeOut[2], 64.0f);
    EXPECT_FLOAT_EQ(s.sizeOut[3], 128.0f);
    EXPECT_FLOAT_EQ(s.midOut[0], std::sqrt(8.0f));
    EXPECT_FLOAT_EQ(s.amountOut[0], 6.0f);
    EXPECT_FLOAT_EQ(s.amountOut[1], 15.0f);
    EXPECT_FLOAT_EQ(s.amountOut[2], 7.0f);
    EXPECT_FLOAT_EQ(s.errorOut[1], 1.5f);  // fractional 0.1 of each amount
    // Unset fitting boundaries stay unset, the range the whole set in store
    // indices.
    EXPECT_EQ(s.fitStart, 0.0f);
    EXPECT_EQ(s.fitEnd, 0.0f);
    EXPECT_EQ(s.fitFirst, 12);
    EXPECT_EQ(s.fitLast, 14);
}

// WGTCNVR1: CONVDIS's merging and weighting over boundaries that are
// already the display ones; the size type, unit and correction arguments
// change nothing.
TEST(Convdis, Wgtcnvr1MergesAndWeighsTheBoundariesAsGiven) {
    auto set = [] {
        ConvSet s(geometric(1.0f, 2.0f, 8), {1, 2, 3, 4, 5, 6, 7});
        s.mergeRatio = 3;
        s.weightingOut = core::WEIGHT_VOLUME;
        s.weightUnitOut = 3;
        return s;
    };
    ConvSet converted = set();
    converted.convert();
    ConvSet given = set();
    std::fill(given.sizeCorr.begin(), given.sizeCorr.end(), 2.0f);
    core::ConvdisArgs a = given.args();
    a.sizeTypeOut = 5;
    a.sizeUnitOut = 1;
    a.meanFreePath = 1.0f;
    core::WGTCNVR1(a);
    ASSERT_EQ(given.nConv, 3);
    EXPECT_EQ(given.nConv, converted.nConv);
    EXPECT_EQ(given.indexes(), converted.indexes());
    for (Int j = 0; j < given.nConv; ++j) {
        EXPECT_EQ(given.sizeOut[j], converted.sizeOut[j]) << j;
        EXPECT_EQ(given.midOut[j], converted.midOut[j]) << j;
        EXPECT_EQ(given.amountOut[j], converted.amountOut[j]) << j;
        EXPECT_EQ(given.errorOut[j], converted.errorOut[j]) << j;
    }
    EXPECT_EQ(given.sizeOut[3], 128.0f);
    EXPECT_EQ(given.fitLast, converted.fitLast);
}

TEST(Convdis, MergesByIntervalsPerDecade) {
    std::vector<Real> b;
    for (int i = 0; i <= 10; ++i) b.push_back(1.0f + 0.1f * static_cast<Real>(i));
    ConvSet s(b, std::vector<Real>(10, 1.0f));
    s.maxPerDecade = 10;  // joins while the lower boundary is at most 1.2589 x the start
    s.convert();
    EXPECT_EQ(s.indexes(), (std::vector<Int>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(s.nConv, 3);
    EXPECT_FLOAT_EQ(s.sizeOut[1], 1.3f);
    EXPECT_FLOAT_EQ(s.amountOut[0], 3.0f);
}

TEST(Convdis, StopMarksKeepPointsOnTheirOwn) {
    // An excluded point between included ones.
    ConvSet excl(geometric(1.0f, 1.01f, 6), {1, 1, 1, 1, 1});
    excl.includeIn[2] = textio::kFalse;
    excl.convert();
    EXPECT_EQ(excl.indexes(), (std::vector<Int>{1, 1, 2, 3, 3}));
    EXPECT_TRUE(textio::isTrue(excl.includeOut[0]));
    EXPECT_FALSE(textio::isTrue(excl.includeOut[1]));
    EXPECT_TRUE(textio::isTrue(excl.includeOut[2]));

    // A zero when zeros are left out, and when they count as data.
    ConvSet zero(geometric(1.0f, 1.01f, 6), {1, 1, 0, 1, 1});
    zero.convert();
    EXPECT_EQ(zero.indexes(), (std::vector<Int>{1, 1, 2, 3, 3}));
    EXPECT_EQ(zero.amountOut[1], 1e-30f);
    ConvSet real(geometric(1.0f, 1.01f, 6), {1, 1, 0, 1, 1});
    real.zerosFlag = 0;
    real.convert();
    EXPECT_EQ(real.indexes(), (std::vector<Int>{1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(real.amountOut[0], 4.0f);

    // A fitting start on an input boundary stays a converted boundary.
    ConvSet fit(geometric(1.0f, 1.01f, 6), {1, 1, 1, 1, 1});
    fit.first = 30;
    fit.fitStart = 1.0201f * 1.0005f;  // within 0.1 % of the third boundary
    fit.convert();
    EXPECT_EQ(fit.indexes(), (std::vector<Int>{1, 1, 2, 2, 2}));
    EXPECT_EQ(fit.fitFirst, 31);
    EXPECT_EQ(fit.fitLast, 31);
}

TEST(Convdis, IncludeFlagsAreNeverSetTrue) {
    ConvSet s(geometric(1.0f, 1.01f, 3), {1, 1});
    s.includeOut[0] = textio::kFalse;
    s.convert();
    EXPECT_EQ(s.nConv, 1);
    EXPECT_FALSE(textio::isTrue(s.includeOut[0]));
}

TEST(Convdis, WeightingAndUnits) {
    // Number in "#/cc" shown in "#/m^3".
    ConvSet num(geometric(1.0f, 2.0f, 3), {1, 3});
    num.mergeRatio = 0;  // no merging
    num.weightUnitOut = 2;
    num.convert();
    EXPECT_FLOAT_EQ(num.amountOut[0], 1e6f);
    EXPECT_FLOAT_EQ(num.amountOut[1], 3e6f);

    // Volume in "micron^3/cc" shown as mass in "micro-g/cc" at 2000 kg/m3:
    // 1 micron^3 of it weighs 2e-6 micro-g.
    ConvSet mass(geometric(1.0f, 2.0f, 3), {1, 3});
    mass.mergeRatio = 0;
    mass.weightingIn = core::WEIGHT_VOLUME;
    mass.weightUnitIn = 3;
    mass.weightingOut = core::WEIGHT_MASS;
    mass.weightUnitOut = 3;
    std::fill(mass.density.begin(), mass.density.end(), 2000.0f);
    mass.convert();
    EXPECT_NEAR(mass.amountOut[0] / 2e-6f, 1.0f, 1e-5f);
    EXPECT_NEAR(mass.amountOut[1] / 6e-6f, 1.0f, 1e-5f);

    // Number to volume: each particle counts (pi/6) x^3 in micron^3.
    ConvSet vol(geometric(1.0f, 4.0f, 2), {1});
    vol.weightingOut = core::WEIGHT_VOLUME;
    vol.weightUnitOut = 3;
    vol.convert();
    EXPECT_NEAR(vol.amountOut[0] / (3.1415927f / 6.0f * 8.0f), 1.0f, 1e-5f);
}

// Mass in, mass out, five intervals of different densities merged into one:
// the count and amount of each member in 32 bits in the order the formulas
// read, the amount and count sums in 64 bits, the density sum in 32 bits,
// and the count-weighted density applied to the merged interval.
TEST(Convdis, MergedMassToTheLastBit) {
    ConvSet s(geometric(1.0f, 1.3f, 6), {0.82f, 1.15f, 1.71f, 1.89f, 2.39f});
    s.mergeRatio = 5;
    s.weightingIn = s.weightingOut = core::WEIGHT_MASS;
    s.weightUnitIn = 3;   // micro-g/cc
    s.weightUnitOut = 6;  // mg/m^3
    s.density = {2000.0f, 2000.0f, 2700.0f, 3300.0f, 3100.0f, 3100.0f};
    s.errorIn = {0.1f, 0.3f, 0.07f, 0.11f, 0.13f, 0.0f};
    s.convert();
    ASSERT_EQ(s.nConv, 1);

    const auto& ct = core::CONVERSION_TABLES;
    const Real pi6 = ct.PI / 6.0f;
    double sumA = 0.0, sumE = 0.0, sumC = 0.0;
    Real sumR = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const Real x = s.midMetres[static_cast<std::size_t>(i)];
        const Real x3 = x * x * x;
        const Real count = 1.0f * s.amountIn[static_cast<std::size_t>(i)] * ct.WEIGHT_UNIT_FACTOR(5, 3) /
                           (s.density[static_cast<std::size_t>(i)] * pi6 * x3);
        const Real amount = count * pi6 * x3;
        sumA += amount;
        sumE += amount * s.errorIn[static_cast<std::size_t>(i)];
        sumC += count;
        sumR += count * s.density[static_cast<std::size_t>(i)];
    }
    const Real rhoG = static_cast<Real>(sumR / sumC);
    EXPECT_EQ(s.amountOut[0], static_cast<Real>(sumA) * rhoG / ct.WEIGHT_UNIT_FACTOR(5, 6));
    EXPECT_EQ(s.errorOut[0], static_cast<Real>(sumE) * rhoG / ct.WEIGHT_UNIT_FACTOR(5, 6));
    // 7.96 micro-g/cc is 7960 mg/m^3, give or take the density mixing
    EXPECT_GT(s.amountOut[0], 7960.0f * 2000.0f / 3300.0f);
    EXPECT_LT(s.amountOut[0], 7960.0f * 3300.0f / 2000.0f);
}

// Mass in and mass out in the same unit: the amounts read come back as they
// are, merged intervals as the sums of their members' (corrected) amounts,
// to the bit, whatever the densities; nothing passes through the particle
// count. (Mass in one unit shown in another still does, above.)
TEST(Convdis, MassShownAsReadKeepsItsAmountsWhateverTheDensity) {
    const std::vector<Real> amounts = {0.017f, 1.033f, 11.05f, 0.0003013f, 8.389f, 2.131f, 6.69f};
    const std::vector<std::vector<Real>> densities = {
        std::vector<Real>(8, 2650.0f),
        std::vector<Real>(8, 1000.0f),
        {2650.0f, 1000.0f, 3300.0f, 2000.0f, 2650.0f, 1200.0f, 2700.0f, 2700.0f}};
    for (const Int ratio : {1, 2, 3}) {
        for (const auto& rho : densities) {
            SCOPED_TRACE("merge ratio " + std::to_string(ratio) + ", first density " + std::to_string(rho[1]));
            ConvSet s(geometric(2.0f, 1.6f, 8), amounts);
            s.mergeRatio = ratio;
            s.weightingIn = s.weightingOut = core::WEIGHT_MASS;
            s.weightUnitIn = s.weightUnitOut = 3;
            s.density = rho;
            s.dataCorr[4] = 1.5f;
            s.convert();
            ASSERT_EQ(s.nConv, (7 + ratio - 1) / ratio);
            for (Int j = 0; j < s.nConv; ++j) {
                double sum = 0.0, error = 0.0;
                for (Int i = 0; i < 7; ++i) {
                    if (s.convIndex[static_cast<std::size_t>(i)] != j + 1) continue;
                    const Real a = s.dataCorr[static_cast<std::size_t>(i)] * amounts[static_cast<std::size_t>(i)];
                    sum += a;
                    error += a * s.errorIn[static_cast<std::size_t>(i)];
                }
                EXPECT_EQ(s.amountOut[static_cast<std::size_t>(j)], static_cast<Real>(sum)) << j;
                EXPECT_EQ(s.errorOut[static_cast<std::size_t>(j)], static_cast<Real>(error)) << j;
            }
        }
    }
}

TEST(Convdis, DataCorrectionOfZeroCountsAsOne) {
    ConvSet s(geometric(1.0f, 2.0f, 3), {2, 3});
    s.mergeRatio = 0;
    s.dataCorr = {0.0f, 2.0f, 1.0f};
    s.convert();
    EXPECT_FLOAT_EQ(s.amountOut[0], 2.0f);
    EXPECT_FLOAT_EQ(s.amountOut[1], 6.0f);
    EXPECT_EQ(s.dataCorr[0], 1e-30f);
    EXPECT_EQ(s.dataCorr[1], 2.0f);
}

TEST(Convdis, CompositeAlwaysTakesTheOuterBoundaries) {
    ConvSet s(geometric(1.0f, 2.0f, 4), {1, 1, 1});
    s.k = 5;
    s.fitStart = 2.0f;
    s.fitEnd = 4.0f;
    s.mergeRatio = 0;
    s.convert();
    EXPECT_FLOAT_EQ(s.fitStart, 1.0f);
    EXPECT_FLOAT_EQ(s.fitEnd, 8.0f);
}

TEST(Convdis, NothingUndefinedReachesTheColumns) {
    // A zero size (mid size 0 in metres) and a zero density for mass input
    // would divide by 0.
    ConvSet s(geometric(1.0f, 2.0f, 4), {1, 1, 1});
    s.mergeRatio = 0;
    s.midMetres[0] = 0.0f;
    s.weightingIn = core::WEIGHT_MASS;
    s.density[1] = 0.0f;
    s.convert();
    for (Int j = 0; j < s.nConv; ++j) {
        EXPECT_TRUE(std::isfinite(s.amountOut[j])) << j;
        EXPECT_TRUE(std::isfinite(s.errorOut[j])) << j;
        EXPECT_GE(s.amountOut[j], 1e-30f);
    }
    EXPECT_EQ(s.amountOut[0], 1e-30f);
    EXPECT_EQ(s.amountOut[1], 1e-30f);
}

TEST(Convdis, XyDataIsNotConverted) {
    ConvSet s(geometric(1.0f, 2.0f, 3), {1, 1});
    core::ConvdisArgs a = s.args();
    a.dataTypeIn = core::DATA_XY;
    core::CONVDIS(a);
    EXPECT_EQ(s.nConv, 2);
    EXPECT_EQ(s.sizeOut[0], -7.0f);
}

}  // namespace
