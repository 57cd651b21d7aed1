#include "reports/text_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/distributions.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "platform/api/os_services.h"
#include "reports/goodness_of_fit.h"
#include "reports/module_state.h"
#include "reports/statistics.h"
#include "textio/format.h"
#include "textio/logical.h"

namespace reports {

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::kTiny;
using textio::RecordWriter;

// ---------------------------------------------------------------- numbers

bool allStars(std::string_view field) {
    return !field.empty() && field.find_first_not_of('*') == std::string_view::npos;
}

// The edit descriptor with its field width replaced ("(F7.2)" -> "(F60.2)").
std::string widened(std::string_view form, int width) {
    const std::size_t kind = form.find_first_of("iIfFeEgG");
    if (kind == std::string_view::npos) return std::string(form);
    std::size_t end = kind + 1;
    while (end < form.size() && form[end] >= '0' && form[end] <= '9') ++end;
    return std::string(form.substr(0, kind + 1)) + std::to_string(width) + std::string(form.substr(end));
}

// v written with the descriptor, in a wider field when the descriptor's
// own is too narrow; false for a descriptor that is not one.
bool writeKeepingDigits(std::string_view form, double v, std::string& field) {
    if (!textio::formatByDescriptor(form, v, field)) return false;
    if (allStars(field)) textio::formatByDescriptor(widened(form, 60), v, field);
    return true;
}

// The used part of a number text: without trailing blanks, at least one
// character.
std::string usedPart(std::string_view text) {
    const std::string_view t = textio::trimRight(text);
    return t.empty() ? std::string(" ") : std::string(t);
}

// Number texts are worked in a field of at least 20 characters, the width
// of the report's number texts.
constexpr std::size_t kNumberText = 20;

// ---------------------------------------------------------------- texts

// Label of size type t (1..6) or of weighting w (at 6 + w), blank-padded
// as the table holds it; empty outside the table.
std::string typeLabel(Int index) {
    const auto& labels = core::NAME_TABLES.TYPE_LABELS;
    if (index < labels.lbound() || index > labels.ubound()) return {};
    return std::string(labels(index).view());
}
std::string sizeTypeLabel(Int t) { return typeLabel(t); }
std::string weightingLabel(Int w) { return w >= 0 && w <= core::kWeightings ? typeLabel(6 + w) : std::string(); }

// The keyword of fitting function c (1 normal, 2 lognormal, 3
// Rosin-Rammler).
std::string functionKeyword(Int c) {
    return std::string(textio::trimRight(core::NAME_TABLES.FUNCTION_KEYWORDS(6 + 7 * (c - 1)).view()));
}

std::string convertedTypeLine(Int dataType) {
    switch (dataType) {
        case core::DATA_FREQUENCY: return "Converter Data Type    : Frequency";
        case core::DATA_CUM_LESS: return "Converted Data Type    : Cumulative Less Than";
        case core::DATA_NORM_CUM_LESS: return "Converted Data Type    : Normalized Cumulative Less Than";
        case core::DATA_CUM_GREATER: return "Converted Data Type    : Cumulative Greater Than";
        case core::DATA_NORM_CUM_GREATER: return "Converted Data Type    : Normalized Cumulative Greater Than";
        default: return "Converted Data Type    : Classified";
    }
}

std::string dateText(const platform::DateTime& t) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "???";
    return textio::formatI(t.day, 2, 2) + "-" + month + "-" + textio::formatI(t.year % 100, 2, 2);
}

// A value of a point column, 0 outside the store.
Real at(const core::PointColumn<Real>& column, Int i) {
    return i >= 1 && i <= core::kPointStoreSize ? column(i) : 0.0f;
}

// ---------------------------------------------------------------- the report

const std::string kRule(71, '_');
const std::string kShortRule = "   " + std::string(68, '_');

// The report of set k with the sections it writes (REPORT_SECTIONS as the
// caller set them) and the statistics it prints (as SIZE_STATS holds them),
// both given: the page reads no switch or statistic of the shared state.
class Report {
public:
    Report(Int k, const reports::REPORT_SECTIONS_t& sections, const reports::SIZE_STATS_t& stats)
        : k_(k), sections_(sections), stats_(stats) {
        first_ = std::max(DATASET_INFO.FIRST(k), 1);
        last_ = std::min(first_ + DATASET_INFO.N_CONV(k) - 1, core::kPointStoreSize - 1);
        for (Int m = 1; m <= core::kModes; ++m) fitted_ = fitted_ || core::FIT_RESULTS.MODE_RESULT(m, k) != 0;
    }

    std::vector<std::string> write() {
        if (sectionOn(1)) title();
        if (sectionOn(2)) dateAndFile();
        convertedData();
        if (sectionOn(14)) centralTendency();
        modelColumn();
        if (sectionOn(20) && analyticTotal() > kTiny) fittedModes();
        if (sectionOn(24)) {
            blank(2);
            fractions();
            dataTable();
        }
        return std::move(lines_);
    }

private:
    bool sectionOn(int n) const { return sections_(n) == 1; }
    void line(const RecordWriter& w) { lines_.push_back(w.str()); }
    void text(int indent, std::string_view s) { line(RecordWriter().X(indent).A(s)); }
    void blank(int n = 1) {
        for (int i = 0; i < n; ++i) lines_.push_back(textio::listDirected(""));
    }
    Real analyticTotal() const { return stats_.FIT_TOTAL; }
    bool fitted() const { return fitted_; }
    Int displayForm() const { return DATASET_INFO.DATA_TYPE_DISP(k_); }

    void title() {
        line(RecordWriter().T(23).A("QUIBLEN REPORT FOR THE CONVERTED DATA"));
        text(8, kRule);
        // Control characters of the title are shown, not written.
        text(8, usedPart(core::reportText(core::DATASET_TEXT.PLOT_TITLE(k_).view())));
    }

    void dateAndFile() {
        const platform::DateTime now = platform::currentDateTime();
        line(RecordWriter()
                 .X(8)
                 .A("DATE: " + dateText(now))
                 .X(10)
                 .A("TIME: ", 6)
                 .I(now.hour, 2)
                 .A(":" + textio::formatI(now.minute, 2, 2)));
        // The name as the data files' 255-character field holds it; a
        // longer path stays whole. The report is Latin-1: the name's
        // characters beyond it, its bytes that are not UTF-8 and its control
        // characters are shown as "?".
        const std::string name = core::reportFileName(core::DATASET_TEXT.DATA_FILE_NAME(k_).trimmed());
        line(RecordWriter().X(8).A("Data File: ", 11).A(textio::padded(name, std::max<std::size_t>(name.size(), 255))));
    }

    void convertedData() {
        const auto& S = stats_;
        text(8, "=========================== CONVERTED DATA ============================");
        text(8, "Moment Type (X-axis)   : " + sizeTypeLabel(S.STATS_SIZE_TYPE));
        text(8, "   Included intervals  : " + RCHARLOD(at(DATASET_POINTS.REPORT_SIZE, S.STATS_FIRST), "(1PG14.4)") +
                    " - " + RCHARLOD(at(DATASET_POINTS.REPORT_SIZE, S.STATS_LAST), "(1PG14.4)") + "  (" +
                    ICHARLOD(S.STATS_FIRST, "(i4)") + " - " + ICHARLOD(S.STATS_LAST, "(i4)") + ")");
        text(8, "Weighting Type (Y-axis): " + weightingLabel(S.STATS_WEIGHTING));
        text(8, convertedTypeLine(displayForm()));
        text(8, kRule);
        blank();
    }

    // A row of the central-tendency table: its name and five numbers.
    void statisticsRow(std::string_view name, Real total, Real mean, Real median, std::string_view mode, Real spread) {
        line(RecordWriter()
                 .X(8)
                 .A(name)
                 .X(1)
                 .A(RCHARLOD(total, "(1PG10.3)"))
                 .X(1)
                 .A(RCHARLOD(mean, "(1PG9.3)"))
                 .X(1)
                 .A(RCHARLOD(median, "(1PG9.3)"))
                 .X(1)
                 .A(mode)
                 .X(1)
                 .A(RCHARLOD(spread, "(1PG9.3)")));
    }

    void centralTendency() {
        const auto& S = stats_;
        const bool logAxis = core::DATASET_TEXT.X_AXIS_MODE(k_).view().substr(0, 24) == textio::padded("LOG", 24);
        text(8, logAxis ? "GEOMETRIC MEASURES OF CENTRAL TENDENCY" : "ARITHMETIC MEASURES OF CENTRAL TENDENCY");
        line(RecordWriter().T(14).A("               Total      Mean      Median    Mode     Std Dev"));
        text(11, kShortRule);
        if (sectionOn(16))
            statisticsRow("   Discrete data  :", S.DATA_TOTAL, S.DATA_GEO_MEAN, S.DATA_MEDIAN,
                          RCHARLOD(S.DATA_MODE, "(1PG9.3)"), S.DATA_GEO_STD);
        if (sectionOn(18) && analyticTotal() > kTiny) {
            statisticsRow("   Analytical data:", S.FIT_TOTAL, S.FIT_GEO_MEAN, S.FIT_MEDIAN, " ---", S.FIT_GEO_STD);
            statisticsRow("   Function       :", S.FITINF_TOTAL, S.FITINF_GEO_MEAN, S.FITINF_MEDIAN, " ---",
                          S.FITINF_GEO_STD);
            blank(2);
        }
    }

    // The amounts of the fitted modes in every converted interval, raised
    // to 1e-30 (the measures' first step does that), from the sizes of the
    // statistics.
    void modelColumn() {
        if (!fitted() || last_ < first_) return;
        auto& P = DATASET_POINTS;
        auto& R = core::FIT_RESULTS;
        core::DISCPAR(P.REPORT_SIZE.at(first_), R.FIT_PARAMS.at(1, 1, k_), P.REPORT_MODEL.at(first_),
                      last_ - first_ + 1, R.MODE_RESULT.at(1, k_));
        fitMeasuresOfSet(k_, P.REPORT_MODEL, -1);
    }

    // The modes requested as normal, lognormal or Rosin-Rammler that hold a
    // fit, wherever they stand, with their parameters; the first also with
    // the fit criterion achieved.
    void fittedModes() {
        text(8, "ANALYTICAL FITTING FUNCTIONS");
        text(8, "      Type      Par 1         Par 2          Par 3           Chi\xB2");
        text(11, kShortRule);
        const auto& R = core::FIT_RESULTS;
        for (Int m = 1; m <= core::kModes; ++m) {
            const Int code = core::FIT_SETTINGS.FIT_FUNCTION(m, k_);
            if (code < core::FUNCTION_NORMAL || code > core::FUNCTION_ROSIN_RAMMLER) continue;
            if (R.MODE_RESULT(m, k_) == 0) continue;
            const std::string type = std::string(textio::trimRight(weightingLabel(DATASET_INFO.WEIGHTING_DISP(k_)))) +
                                     " " + functionKeyword(code);
            std::string spread(kNumberText, ' ');
            core::CLEAN1(RCHARLOD(R.FIT_PARAMS(3, m, k_), "(1PG9.3)"), spread, static_cast<Int>(kNumberText));
            RecordWriter row;
            row.X(8)
                .A(type)
                .T(25)
                .A(RCHARLOD(R.FIT_PARAMS(1, m, k_), "(1PG9.3)"))
                .T(38)
                .A(RCHARLOD(R.FIT_PARAMS(2, m, k_), "(1PG9.3)"))
                .T(53)
                .A(usedPart(spread));
            if (m == 1) row.T(68).A(RCHARLOD(R.FIT_PARAMS(4, m, k_), "(1PG9.3)"));
            line(row);
        }
    }

    // A fraction row: its name and the texts of each source.
    void fractionRow(std::string_view name, Real data, Real analytic, Real function) {
        RecordWriter row;
        row.X(8).A(name).X(8).A(RCHARLOD(data, "(1PG9.3)"));
        if (fitted()) row.X(7).A(RCHARLOD(analytic, "(1PG9.3)")).X(7).A(RCHARLOD(function, "(1PG9.3)"));
        line(row);
    }

    void fractions() {
        const auto& S = stats_;
        text(8, fitted() ? "   Size Classification      Discrete Data   Analytical Data  Function"
                         : "   Size Classification      Discrete Data  ");
        text(11, kShortRule);
        fractionRow("   Fraction < 1 [um]: ", S.DATA_BELOW_1UM, S.FIT_BELOW_1UM, S.FITINF_BELOW_1UM);
        fractionRow("   Fraction > 1 [um]: ", S.DATA_ABOVE_1UM, S.FIT_ABOVE_1UM, S.FITINF_ABOVE_1UM);
        blank(2);
    }

    // The percent difference of data and model, one blank before a value
    // strictly between 0 and 10; " ---" where the data are 1e-30 or less.
    static std::string percentText(Real data, Real model) {
        if (!(data > kTiny)) return " ---";
        const Real diff = 100.0f * (data - model) / data;
        const std::string t = RCHARLOD(diff, "(F7.2)");
        return diff > 0.0f && diff < 10.0f ? " " + t : t;
    }

    void dataTable() {
        const auto& P = DATASET_POINTS;
        const Int form = displayForm();
        const bool classified = form == core::DATA_CLASSIFIED;
        text(8, "DISCRETE DATA");
        lines_.push_back(textio::listDirected(textio::padded(sizeTypeLabel(DATASET_INFO.SIZE_TYPE_DISP(k_)), 10) +
                                              std::string(10, ' ') +
                                              (classified ? "  Converted Data  Analytical Data  % Diff.    Included"
                                                          : "  Converted Data                                    ")));
        text(11, kRule);
        const auto g = [](Real v) { return RCHARLOD(v, "(1PG12.4)"); };
        for (Int i = first_; i <= last_; ++i) {
            if (fitted() && classified) {
                line(RecordWriter()
                         .X(11)
                         .A(g(P.REPORT_SIZE(i)))
                         .T(26)
                         .A(g(P.CONV_DATA(i)))
                         .T(41)
                         .A(g(P.REPORT_MODEL(i)))
                         .T(56)
                         .A(percentText(P.CONV_DATA(i), P.REPORT_MODEL(i)))
                         .T(71)
                         .A(textio::isTrue(P.FIT_INCLUDE(i)) ? "1" : "0"));
            } else {
                const Real size = form == core::DATA_FREQUENCY ? P.CONV_SIZE2(i) : P.REPORT_SIZE(i);
                line(RecordWriter().X(11).A(g(size)).T(26).A(g(P.CONV_DATA(i))).T(41).A(g(P.DATA_CORR(i))));
            }
        }
        if (form != core::DATA_FREQUENCY && last_ >= first_) {
            const Int edge = last_ + 1;
            RecordWriter row;
            row.X(11).A(g(P.REPORT_SIZE(edge)));
            if (form >= core::DATA_CUM_LESS && form <= core::DATA_NORM_CUM_GREATER) row.T(26).A(g(P.CONV_DATA(edge)));
            line(row);
        }
    }

    Int k_;
    reports::REPORT_SECTIONS_t sections_;
    reports::SIZE_STATS_t stats_;
    Int first_ = 1;  // the set's converted intervals first_..last_
    Int last_ = 0;
    bool fitted_ = false;  // whether any mode slot holds a fit
    std::vector<std::string> lines_;
};

// Whether set k's input and display forms agree: the same weighting, data
// form and size type, and every correction factor of its points 1.
bool formsAgree(Int k) {
    const auto& I = DATASET_INFO;
    if (I.WEIGHTING_IN(k) != I.WEIGHTING_DISP(k) || I.DATA_TYPE_IN(k) != I.DATA_TYPE_DISP(k) ||
        I.SIZE_TYPE_IN(k) != I.SIZE_TYPE_DISP(k))
        return false;
    const Int first = std::max(I.FIRST(k), 1);
    const Int last = std::min(I.LAST(k), core::kPointStoreSize);
    for (Int i = first; i <= last; ++i)
        if (DATASET_POINTS.DATA_CORR(i) != 1.0f || DATASET_POINTS.SIZE_CORR(i) != 1.0f) return false;
    return true;
}

}  // namespace

std::string RCHARLOD(Real x, std::string_view form) {
    if (isUndefined(x)) return "---";
    std::string field;
    if (!writeKeepingDigits(form, x, field)) return " ";
    field.resize(std::max(field.size(), kNumberText), ' ');
    core::KZSPACE1(field);
    core::KZZERO1(field);
    return usedPart(field);
}

std::string ICHARLOD(Int i, std::string_view form) {
    std::string field;
    if (!writeKeepingDigits(form, i, field)) return " ";
    core::KZSPACE1(field);
    return usedPart(field);
}

core::Outcome REPORT(std::string_view file) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return core::Outcome::failed();
    auto& on = reports::detail::moduleState().REPORT_SECTIONS;
    const Int agree = formsAgree(k) ? 1 : 0;
    on(17) = agree;
    on(19) = agree;
    auto& stats = reports::detail::moduleState().SIZE_STATS;
    stats.STATS_FIRST = DATASET_INFO.FIT_FIRST(k);
    stats.STATS_LAST = DATASET_INFO.FIT_LAST(k);
    if (on(4)) storeTextStatistics(k, "DISPLAY");
    const std::string name = core::fileNameOf(file);
    if (name.empty()) return core::Outcome::failed();
    // The page takes copies of the sections and the statistics as they are
    // now.
    const core::WriteResult written = core::writeLinesReplacing(name, Report(k, on, stats).write());
    if (written) return {};
    return core::notWrittenOutcome(name, written);
}

}  // namespace reports
