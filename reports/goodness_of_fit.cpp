#include "reports/goodness_of_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/strings.h"
#include "reports/cells.h"
#include "reports/module_state.h"
#include "reports/statistics.h"
#include "reports/text_report.h"
#include "textio/format.h"
#include "textio/logical.h"

namespace reports {

namespace {

using core::kTiny;

// Line n (1..8) of the scratch lines.
TextLine& line(int n) { return reports::detail::moduleState().TEXT_SCRATCH.LINE_BUFFERS(n); }

// Writes text into line n from column `column` (1-based) on, over what was
// there; nothing beyond the line's end.
void put(int n, int column, std::string_view text) {
    TextLine& l = line(n);
    for (std::size_t j = 0; j < text.size(); ++j) {
        const std::size_t at = static_cast<std::size_t>(column - 1) + j;
        if (at >= TextLine::size()) break;
        l[at] = text[j];
    }
}

// A summary value: 1PG10.4, left-adjusted, without trailing blanks.
std::string summaryText(Real v) {
    std::string t = textio::format1PG(v, 10, 4);
    core::KZSPACE1(t);
    return std::string(textio::trimRight(t));
}

// The goodness-of-fit file: the header records and one I cell per interval
// of the range first..first + n - 1, after the header.
bool writeIntervalFile(Int first, Int n) {
    DirectAccessFile f;
    if (!f.open("totchs0.edt", 81)) return false;
    std::string header;
    for (const std::int32_t v : {0, 0, 1, n}) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) header.push_back(static_cast<char>((u >> (8 * b)) & 0xFFu));
    }
    f.write(1, header);
    f.write(2, "Interval");
    for (Int c = 1; c <= n; ++c) VARLOAD(first + c - 1, 0.0f, "", 'I', f, c + 2);
    f.close();
    return true;
}

void writeSummary(const FitMeasures& m) {
    line(1) = line(7).view();
    line(2) = line(8).view();
    for (int n = 3; n <= 5; ++n) line(n) = "";
    const char chiMark = static_cast<char>(255);
    put(3, 1, "Analytical = ");
    put(3, 14, summaryText(m.modelTotal));
    put(3, 28, std::string(" Abs Chi") + chiMark + "  = ");
    put(3, 41, summaryText(m.relChi));
    if (!m.anyData) put(3, 56, "No interval has data above Ymin");
    put(4, 1, "  Discrete = ");
    put(4, 14, summaryText(m.dataTotal));
    put(4, 28, std::string(" Rel Chi") + chiMark + "  = ");
    put(4, 41, summaryText(m.chi));
    const Real percent = m.anyData ? 100.0f * (m.modelTotal - m.dataTotal) / m.dataTotal : 0.0f;
    put(5, 1, "    % Diff = ");
    put(5, 14, summaryText(percent));
    put(5, 26, "Avg Abs Diff = ");
    put(5, 41, summaryText(m.meanAbsPercent) + " %");
}

void writeStatisticsTable(Int k, const FitMeasures& m) {
    storeTextStatistics(k, "DISPLAY");
    const auto& S = reports::detail::moduleState().SIZE_STATS;
    struct Cell {
        int line;
        int column;
        Real value;
        bool wide;   // 1PG10.4 in 10 characters, else 1PG9.3 in 9
        bool blank;  // a blank after the value
    };
    const Cell cells[] = {
        {2, 11, S.DATA_TOTAL, true, false},       {3, 11, S.DATA_GEO_MEAN, false, false},
        {4, 11, S.DATA_MEDIAN, false, false},     {5, 11, S.DATA_MODE, false, false},
        {6, 11, S.DATA_GEO_STD, false, false},    {7, 14, S.DATA_ACGIH_LN, false, false},
        {2, 25, S.FIT_TOTAL, true, false},        {3, 25, S.FIT_GEO_MEAN, false, false},
        {4, 25, S.FIT_MEDIAN, false, false},      {6, 25, S.FIT_GEO_STD, false, true},
        {7, 27, S.FIT_ACGIH_LN, false, true},     {2, 40, S.FITINF_TOTAL, true, false},
        {3, 40, S.FITINF_GEO_MEAN, false, false}, {4, 40, S.FITINF_MEDIAN, false, false},
        {6, 40, S.FITINF_GEO_STD, false, true},   {7, 41, S.FITINF_ACGIH_LN, false, true},
        {8, 16, m.relChi, false, false},          {8, 42, m.chi, false, false},
    };
    for (const Cell& c : cells) {
        const std::size_t width = c.wide ? 10 : 9;
        put(c.line, c.column,
            textio::padded(RCHARLOD(c.value, c.wide ? "(1PG10.4)" : "(1PG9.3)"), width) + (c.blank ? " " : ""));
    }
    // The fitted modes have no mode statistic.
    put(5, 25, " ---      ");
    put(5, 40, " ---      ");
}

}  // namespace

FitMeasures fitMeasures(std::span<Real> model, std::span<const Real> data, std::span<const core::logical> include,
                        Real cutOff) {
    FitMeasures m;
    const std::size_t n = std::min({model.size(), data.size(), include.size()});

    // Chi measures over the intervals above the cut-off. Each term is
    // formed from the difference itself: the quotient form with r = d / y
    // squares r, which leaves the 32-bit range once a model value is the
    // 1e-30 floor.
    Real sumY = 0.0f, sumD = 0.0f, a = 0.0f, b = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        Real& y = model[i];
        if (!(y >= kTiny)) y = kTiny;
        const Real d = data[i];
        if (!(d > cutOff)) continue;
        sumY += y;
        sumD += d;
        const double e = double(d) - double(y);
        a += static_cast<Real>(e * e / (double(d) + double(y)));
        b += static_cast<Real>(e * e / double(d));
        m.anyData = true;
    }
    m.modelTotal = sumY;
    m.dataTotal = sumD;
    if (sumD > 0.0f) m.relChi = b / sumD;
    if (sumD + sumY > 0.0f) m.chi = 4.0f * a / (sumD + sumY);
    m.anyData = m.anyData && sumD > 0.0f;

    // Mean absolute percentage difference over the included intervals,
    // counting every interval of the range.
    Real p = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Real d = data[i];
        if (textio::isTrue(include[i]) && d > kTiny) p += std::fabs(100.0f * (d - model[i]) / d);
    }
    if (n > 0) m.meanAbsPercent = p / static_cast<Real>(n);
    return m;
}

FitMeasures fitMeasuresOfSet(Int k, core::PointColumn<Real>& model, Int mode) {
    if (k < 1 || k > core::kSets) return {};
    auto& P = core::DATASET_POINTS;
    const Int i1 = std::max(core::DATASET_INFO.FIT_FIRST(k), 1);
    const Int i2 = std::min(core::DATASET_INFO.FIT_LAST(k), core::kPointStoreSize);
    const Int n = std::max(i2 - i1 + 1, 0);
    reports::detail::moduleState().SIZE_STATS.STATS_FIRST = core::DATASET_INFO.FIT_FIRST(k);
    reports::detail::moduleState().SIZE_STATS.STATS_LAST = core::DATASET_INFO.FIT_LAST(k);

    const std::size_t count = static_cast<std::size_t>(n);
    const Real cutOff = std::max(core::CONDITIONING.MIN_FREQ_VALUE(k), 0.0f);
    const FitMeasures m =
        n > 0 ? fitMeasures({model.at(i1), count}, {P.CONV_DATA.at(i1), count}, {P.FIT_INCLUDE.at(i1), count}, cutOff)
              : FitMeasures{};

    if (mode == -1) return m;
    if (mode != 0 && !writeIntervalFile(i1, n)) return m;
    writeSummary(m);
    if (mode == 0) writeStatisticsTable(k, m);
    return m;
}

FitMeasures TOTCHIS(core::PointColumn<Real>& model, Int mode) {
    return fitMeasuresOfSet(core::DATASET_INFO.CURRENT_SET, model, mode);
}

}  // namespace reports
