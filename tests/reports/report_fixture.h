#pragma once
// Data sets for the report tests, placed in the point store directly:
// classified input in micrometres, converted by the program's own
// conversion, with fitted modes written as the fitting library leaves them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/distributions.h"
#include "core/state.h"
#include "support/file_bytes.h"
#include "support/set_layout.h"
#include "tests/temp_folder.h"

namespace reports_test {

using core::Int;
using core::Real;

// Component set k (1..4) after the sets before it: edges (N + 1 sizes in
// micrometres) and N amounts per interval in weighting `weighting`, unit 1
// of the weighting's table (for number "#/cc").
inline void placeSet(Int k, const std::vector<Real>& edges, const std::vector<Real>& amounts,
                     Int weighting = core::WEIGHT_NUMBER) {
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    const Int n = static_cast<Int>(amounts.size());
    test_support::placeComponentSet(k, n);
    I.DATA_TYPE_IN(k) = core::DATA_CLASSIFIED;
    I.WEIGHTING_IN(k) = weighting;
    I.WEIGHTING_DISP(k) = weighting;
    I.DENSITY_KGM3(k) = 1000.0f;
    core::UNITS.WEIGHT_UNITS_IN(k) = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(weighting, k);
    for (Int j = 0; j <= n; ++j) P.POINT_SIZE(I.FIRST(k) + j) = edges[j];
    for (Int j = 0; j < n; ++j) P.POINT_DATA(I.FIRST(k) + j) = amounts[j];
    I.N_SETS = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s) I.N_SETS += I.PRESENT(s);
}

// n log-spaced edges per decade from lo to hi.
inline std::vector<Real> logEdges(double lo, double hi, int perDecade) {
    std::vector<Real> e;
    const int n = static_cast<int>(std::lround(std::log10(hi / lo) * perDecade));
    for (int j = 0; j <= n; ++j) e.push_back(static_cast<Real>(lo * std::pow(10.0, double(j) / perDecade)));
    return e;
}

// The amounts of one mode in the intervals between the edges.
inline std::vector<Real> modeAmounts(std::vector<Real> edges, Int code, Real total, Real mean, Real spread) {
    float params[36] = {};
    params[0] = total;
    params[1] = mean;
    params[2] = spread;
    const std::int32_t codes[6] = {code, 0, 0, 0, 0, 0};
    std::vector<Real> a(edges.size() - 1);
    core::DISCPAR(edges.data(), params, a.data(), static_cast<std::int32_t>(a.size()), codes);
    return a;
}

// Mode m of set k as fitted: function code, total, mean, spread.
inline void setMode(Int k, Int m, Int code, Real total, Real mean, Real spread) {
    auto& R = core::FIT_RESULTS;
    R.MODE_RESULT(m, k) = code;
    R.FIT_PARAMS(1, m, k) = total;
    R.FIT_PARAMS(2, m, k) = mean;
    R.FIT_PARAMS(3, m, k) = spread;
    R.N_MODES_FITTED(k) = std::max(R.N_MODES_FITTED(k), m);
}

// A fresh folder made current for the test, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        root_ = test_support::makeTempFolder("quiblen_reports_" + tag + "_");
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_, saved_;
};

inline std::vector<std::string> fileLines(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace reports_test
