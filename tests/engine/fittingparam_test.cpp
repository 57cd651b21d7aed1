// FITTINGPARAM: the fit criterion of given parameters against a data set,
// called as the library's callers call it (32-bit arrays from element 1).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/exports.h"

namespace {

// A data set handed over from its first interval, and up to six modes with
// six parameter rows each, as the program's arrays hold them.
struct Criterion {
    std::int32_t first = 1;
    std::vector<float> edges, data;
    std::vector<std::int32_t> include;
    std::vector<std::int32_t> types;
    std::vector<float> params;  // (6, NM)
    int count = -1;             // intervals passed; -1: all of data

    void addMode(std::int32_t type, float total, float mean, float spread) {
        types.push_back(type);
        params.insert(params.end(), {total, mean, spread, 0.0f, 1e-30f, 1e30f});
    }
    float operator()() const {
        const std::int32_t np = 6;
        const std::int32_t nm = static_cast<std::int32_t>(types.size());
        const std::int32_t n = count < 0 ? static_cast<std::int32_t>(data.size()) : count;
        const std::int32_t last = first + n - 1;
        float criterion = -1.0f;
        FITTINGPARAM(&np, &nm, &first, &last, types.data(), edges.data(), data.data(), include.data(), params.data(),
                     &criterion);
        return criterion;
    }
};

Criterion threeIntervals() {
    Criterion c;
    c.edges = {1, 2, 3, 4};
    c.data = {10, 20, 30};
    c.include = {-1, -1, -1};
    return c;
}

TEST(Fittingparam, ModesWithoutAFunctionGiveOne) {
    Criterion c = threeIntervals();
    EXPECT_EQ(c(), 1.0f);
    c.addMode(0, 100, 2, 1);
    c.addMode(1002, 100, 2, 1);
    EXPECT_EQ(c(), 1.0f);
}

TEST(Fittingparam, NothingTakingPartGivesZero) {
    Criterion c = threeIntervals();
    c.include = {0, 2, 0};  // 2: lowest bit clear
    EXPECT_EQ(c(), 0.0f);
    c.include = {-1, -1, 1};
    c.data = {0.0f, -5.0f, std::nextafter(1e-30f, 0.0f)};  // all below 1e-30
    EXPECT_EQ(c(), 0.0f);
    c.data.clear();  // LAST = FIRST - 1: no interval at all
    EXPECT_EQ(c(), 0.0f);
}

TEST(Fittingparam, DataOfExactly1e30TakePart) {
    Criterion c;
    c.edges = {1, 2, 3};
    c.data = {1e-30f, std::nextafter(1e-30f, 0.0f)};
    c.include = {-1, -1};
    // Only the first interval takes part: 1e-30 / (1e-30 + 1e-30).
    EXPECT_EQ(c(), 0.5f);
}

TEST(Fittingparam, ReadsTheIntervalCountFromTheFirstElement) {
    // The composite's stretch 4002..4010: nine intervals from element 1.
    Criterion c;
    c.first = 4002;
    for (int i = 0; i < 10; ++i) c.edges.push_back(1.0f + i);
    c.data.assign(9, 2.0f);
    c.include.assign(9, -1);
    c.addMode(3, 18.0f, 5.0f, 2.0f);
    // A tenth interval beyond LAST = 4010 would spoil the criterion.
    c.edges.push_back(11.0f);
    c.data.push_back(1e20f);
    c.include.push_back(-1);
    c.count = 9;
    double sumSq = 0.0;
    for (int i = 0; i < 9; ++i) {
        const double m = 18.0 * (std::exp(-std::pow((1.0 + i) / 5.0, 2.0)) - std::exp(-std::pow((2.0 + i) / 5.0, 2.0)));
        sumSq += (m - 2.0) * (m - 2.0) / 2.0;
    }
    EXPECT_NEAR(c(), sumSq / 18.0, 1e-6);
}

TEST(Fittingparam, TheSumOfSquaresIsHeldInSinglePrecision) {
    // Without modes every interval adds its own amount. 1 + 1e-8 is 1 in
    // single precision, so a hundred tiny amounts leave the criterion sum at
    // 1, while the sum of the data, kept in 64 bits, grows past it.
    Criterion c;
    c.edges.assign(102, 1.0f);
    c.data.assign(101, 1e-8f);
    c.data[0] = 1.0f;
    c.include.assign(101, -1);
    const double sumData = 1.0 + 100.0 * double(1e-8f);
    EXPECT_EQ(c(), static_cast<float>(1.0 / (sumData + double(1e-30f))));
    EXPECT_LT(c(), 1.0f);
}

TEST(Fittingparam, CriterionOfEachFunction) {
    // One interval [1, 2] with 30 units against a mode of total 100:
    // lognormal (GM 1, GSD 2) puts 34.1345 there, normal (mean 1, SD 2)
    // 19.1462, Rosin-Rammler (scale 2, shape 2) 100 (e^-0.25 - e^-1) =
    // 41.0922. The criterion is (M - D)^2 / D / D.
    struct Case {
        std::int32_t type;
        float mean, spread;
        double model;
    };
    for (const Case& k : {Case{2, 1.0f, 2.0f, 34.1345}, Case{1, 1.0f, 2.0f, 19.1462}, Case{3, 2.0f, 2.0f, 41.0922}}) {
        Criterion c;
        c.edges = {1, 2};
        c.data = {30};
        c.include = {-1};
        c.addMode(k.type, 100.0f, k.mean, k.spread);
        const double d = k.model - 30.0;
        EXPECT_NEAR(c(), d * d / 30.0 / 30.0, 2e-5) << k.type;
    }
}

TEST(Fittingparam, CallsBeyondTheCapacitiesAreRefused) {
    struct Case {
        const char* what;
        std::int32_t np, nm, first, last;
    };
    const Case cases[] = {
        {"first and last at the ends of the integers", 6, 1, INT32_MAX, INT32_MIN},
        {"last far below first", 6, 1, 10, -5},
        {"4003 intervals", 6, 1, 1, 4003},
        {"two parameter rows", 2, 1, 1, 3},
        {"seven modes", 6, 7, 1, 3},
        {"negative mode count", 6, -1, 1, 3},
    };
    // Arrays large enough for any call within the capacities.
    std::vector<float> edges(4003, 1.0f), data(4002, 1.0f), params(6 * 6, 1.0f);
    std::vector<std::int32_t> include(4002, -1), types(6, 2);
    for (const Case& c : cases) {
        float criterion = -3.0f;
        testing::internal::CaptureStderr();
        FITTINGPARAM(&c.np, &c.nm, &c.first, &c.last, types.data(), edges.data(), data.data(), include.data(),
                     params.data(), &criterion);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(criterion, -3.0f) << c.what;
        EXPECT_NE(err.find("FITTINGPARAM"), std::string::npos) << c.what;
    }
}

}  // namespace
