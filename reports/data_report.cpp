#include "reports/data_report.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/frame_pages.h"
#include "core/strings.h"
#include "reports/module_state.h"
#include "reports/statistics.h"
#include "textio/format.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace reports {

using core::DATASET_INFO;
using core::Int;
using core::Real;

namespace {

// The display settings kept aside (module state).
detail::SavedSettings& savedSettings() { return detail::moduleState().savedSettings; }

constexpr int kStatistics = 5;
constexpr int kSources = 3;

}  // namespace

void SAVESETTINGS(Int mode) {
    auto& I = DATASET_INFO;
    if (mode == 1) {
        savedSettings() = {I.CONV_SETTING_X, I.DATA_TYPE_DISP, I.SIZE_TYPE_DISP, I.WEIGHTING_DISP};
        return;
    }
    for (Int k = 1; k <= core::kSets; ++k) {
        I.CONV_SETTING_X(k) = savedSettings().convSettingX(k);
        I.DATA_TYPE_DISP(k) = savedSettings().dataTypeDisp(k);
        I.SIZE_TYPE_DISP(k) = savedSettings().sizeTypeDisp(k);
        I.WEIGHTING_DISP(k) = savedSettings().weightingDisp(k);
        core::CONVERTDATA(k);
    }
}

void REPORT_HTML() {
    auto& I = DATASET_INFO;
    I.PAGE_SET = I.CURRENT_SET;
    for (Int k = 1; k <= core::kSets; ++k) {
        if (I.PRESENT(k) <= 0) continue;
        // The modes were fitted in the weighting, size type and unit the
        // set is shown in.
        const Int fitWeighting = I.WEIGHTING_DISP(k);
        const Int sizeType = I.SIZE_TYPE_DISP(k);
        for (Int w = 1; w <= core::kWeightings; ++w) {
            // The set in its display size type and unit and in weighting w,
            // converted apart from the columns the plot shows: the data's
            // sizes and the fitted modes' are then of one kind.
            const std::optional<core::ConvertedSet> set = core::convertSet(k, sizeType, w);
            if (!set) continue;
            SetStatistics s = statisticsOfSet(*set, fitWeighting);
            if (!(s.data.total > core::kTiny)) {
                // A set with no positive amount is not fitted: no fitted
                // diameter or spread exists for it either.
                for (FittedStats* f : {&s.fit, &s.fitInf}) f->geoMean = f->median = f->mode = f->geoStd = kUndefined;
            }
            const Real rows[kStatistics][kSources] = {
                {s.data.total, s.fit.total, s.fitInf.total},
                {s.data.geoMean, s.fit.geoMean, s.fitInf.geoMean},
                {s.data.median, s.fit.median, s.fitInf.median},
                // the fitted tables give the mode of the fitted sum
                {s.data.mode, s.fit.mode, s.fitInf.mode},
                {s.data.geoStd, s.fit.geoStd, s.fitInf.geoStd},
            };
            for (int s = 1; s <= kStatistics; ++s)
                for (int c = 1; c <= kSources; ++c)
                    reports::detail::moduleState().REPORT_STATS(w, k, s, c) = rows[s - 1][c - 1];
        }
    }
}

namespace {

// A statistic as the report prints it: three significant digits in 15
// characters (1PG15.3).
std::string numberText(Real v) { return textio::format1PG(v, 15, 3); }

// The HTML name of a weighting unit, empty outside the tables.
std::string weightUnitName(Int w, Int u) {
    if (w < 1 || w > core::kWeightings || u < 1 || u > core::kWeightUnits) return {};
    return std::string(core::UNIT_NAMES.WEIGHT_UNIT_NAMES_HTML(w, u).trimmed());
}

// The HTML name of the display size unit of set k, at most 10 characters.
std::string sizeUnitName(Int k) {
    const Int u = core::UNITS.SIZE_UNITS_DISP(k);
    if (u < 1 || u > core::kSizeUnits) return {};
    return std::string(textio::trimRight(core::UNIT_NAMES.SIZE_UNIT_NAMES_HTML(core::SIZE_DP, u).view().substr(0, 10)));
}

// The size type and unit of set k's diameters, as the diameter rows name
// them: "[&micro;m]" for geometric diameters, and the type's label before
// it for any other ("D Aero [&micro;m]"), as the fit report names it.
std::string diameterUnitCell(Int k) {
    const std::string unit = "[" + sizeUnitName(k) + "]";
    const Int t = DATASET_INFO.SIZE_TYPE_DISP(k);
    if (t == core::SIZE_DP || !core::isSizeType(t)) return unit;
    return std::string(core::NAME_TABLES.TYPE_LABELS(t).trimmed()) + " " + unit;
}

// What the composite's heading names: the composite's plot title (as the
// component sets' headings their labels, all 255 characters), or, when the
// title is blank, the component sets it is made of ("sets 1, 2 and 4"):
// the present ones that join it. The label slot of the composite is not
// its own (the multi-plot list shares it), so it is not used.
std::string compositeName() {
    const auto& title = core::DATASET_TEXT.PLOT_TITLE(core::kCompositeSet);
    if (!title.trimmed().empty()) return core::htmlText(textio::plainText(title.view()));
    std::vector<std::string> sets;
    for (Int k = 1; k <= core::kComponentSets; ++k)
        if (DATASET_INFO.PRESENT(k) == 1 && DATASET_INFO.OVERLAY_MODE(k) != core::OVERLAY_NONE)
            sets.push_back(std::to_string(k));
    if (sets.empty()) return {};
    std::string text = sets.size() == 1 ? "set " : "sets ";
    for (std::size_t i = 0; i < sets.size(); ++i)
        text += (i == 0 ? "" : i + 1 == sets.size() ? " and " : ", ") + sets[i];
    return text;
}

// What a cell shows in place of a statistic whose integral does not
// converge (the fitted modes from 0 to infinity in a weighting that grows
// without bound towards size 0).
constexpr std::string_view kDivergentCell =
    "<span title=\"The integral from 0 to infinity does not converge in this weighting\">diverges</span>";

// What a cell shows in place of a statistic that does not exist (the
// diameters and spreads of a set with no positive amount).
constexpr std::string_view kUndefinedCell =
    "<span title=\"This statistic does not exist for a data set with no positive amount\">none</span>";

// The 50-character cell text of statistic s of weighting w, set k, source c;
// a total carries its unit. A statistic that diverges or does not exist
// shows its marker.
std::string cellText(Int w, Int k, int s, int c) {
    const Real value = reports::detail::moduleState().REPORT_STATS(w, k, s, c);
    if (isDivergent(value)) return std::string(kDivergentCell);
    if (isUndefined(value)) return std::string(kUndefinedCell);
    std::string text = numberText(value);
    if (s == 1) {
        text = std::string(textio::trimRight(text)) + " " +
               weightUnitName(w, core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k));
    }
    text.resize(50, ' ');
    return text;
}

struct TableKind {
    const char* name;  // button, anchor and table name stem
    const char* title;
};
constexpr TableKind kTables[kSources] = {
    {"RawStats", "Statistics calculated from data"},
    {"AnalytStats", "Global statistics for fitted functions integrated over data intervals"},
    {"FunctionStats", "Global statistics for fitted functions integrated from 0 to infinity"},
};

// The script of the page: it highlights the table that the controls page
// names in its messages, and asks the controls page for that once the page
// has loaded.
std::string pageScript() {
    std::string s;
    auto line = [&](const std::string& l) {
        s += l;
        s += '\n';
    };
    line("<script language=\"JavaScript\">");
    line("var color_default = \"" + core::reportColorName(1) + "\";");
    line("var color_hilite = \"" + core::reportColorName(2) + "\";");
    line("var HighlightedTable = null;");
    line("function HighlightTable(name){");
    line("var table = document.getElementById(name);");
    line("if (!table) return;");
    line("if (HighlightedTable) {HighlightedTable.bgColor=color_default; HighlightedTable.frame=\"void\";}");
    line("table.bgColor=color_hilite;");
    line("table.frame=\"box\";");
    line("HighlightedTable = table;");
    line("}");
    line("function GetMainFile(){");
    line("if (window.top == window) return;");
    line(
        "try { var controls = window.top.frames[\"Controls\"]; if (controls) controls.postMessage({quiblen: "
        "\"GetMainFile\"}, \"*\"); } catch (e) {}");
    line("}");
    line("window.addEventListener(\"message\", function(event){");
    line("var m = event.data;");
    line("if (m && m.quiblen == \"HighlightTable\" && typeof m.table == \"string\") HighlightTable(m.table);");
    line("});");
    line("</script>");
    return s;
}

}  // namespace

core::Outcome MAKEMAINFRAMEFILE() {
    std::string page;
    auto line = [&](const std::string& l) {
        page += l;
        page += '\n';
    };
    const std::string colour = core::reportColorName(1);
    line("<head>");
    line(std::string(core::kHtmlCharsetLine));
    line("<base href=\"" + core::htmlEscape(core::fileUrl(core::APP_STATE.PROGRAM_FOLDER.view())) + "\">");
    line("<style>");
    line(".Header {font-size : 14pt;font-weight : bold; background-color: Silver;}");
    line(".Label1 {font-size : 12pt;font-weight : bold;}");
    line("BR.pageEnd {page-break-after: always;}");
    line("</style>");
    page += pageScript();
    line("</head>");
    line("<body onload=\"GetMainFile();\">");
    for (Int k = 1; k <= core::kSets; ++k) {
        if (DATASET_INFO.PRESENT(k) != 1) continue;
        const std::string digit = std::to_string(k);
        const std::string unit = diameterUnitCell(k);
        const std::string label = k == core::kCompositeSet
                                      ? compositeName()
                                      : core::htmlText(textio::plainText(core::MULTIPLOT_LIST.SET_LABEL(k).view()));
        for (int c = 1; c <= kSources; ++c) {
            const TableKind& t = kTables[c - 1];
            line(std::string("<a name=\"") + t.name + digit + "\">");
            if (c == 1) {
                line(k == core::kCompositeSet ? "<h2>Composite data set: " + label + "</h2>"
                                              : "<h2>Component data set " + digit + ": " + label + "</h2>");
            }
            const std::string table = std::string(t.name) + "_Table" + digit;
            line("<table name=\"" + table + "\" id=\"" + table + "\" bgcolor=\"" + colour + "\" width=750>");
            line(std::string("<tr ><td colspan=7 align=\"center\" class=\"Header\">") + t.title + "</td></tr>");
            line(
                "<tr><td colspan=2 class=\"Label1\">Weighting</td><td class=\"Label1\">Number</td><td "
                "class=\"Label1\">Length</td><td class=\"Label1\">Surface area</td><td "
                "class=\"Label1\">Volume</td><td class=\"Label1\">Mass</td></tr>");
            // One row per statistic: its heads, then the five weightings.
            const std::string diameterUnit = "</td><td>" + unit + "</td><td valign=\"bottom\">";
            const std::string rowHeads[kStatistics] = {
                "<tr><td colspan=2 class=\"Label1\">Total</td><td valign=\"bottom\" nowrap>",
                "<tr><td class=\"Label1\" nowrap>Geom. mean diam. " + diameterUnit,
                "<tr><td class=\"Label1\" nowrap>Median diam. " + diameterUnit,
                "<tr><td class=\"Label1\" nowrap>Mode diam. " + diameterUnit,
                "<tr><td class=\"Label1\" nowrap>Geom. std. dev.</td><td>[---]</td><td>",
            };
            for (int s = 1; s <= kStatistics; ++s) {
                // A total keeps its number and unit on one line.
                const std::string between = s == kStatistics ? "</td><td>"
                                            : s == 1         ? "</td><td valign=\"bottom\" nowrap>"
                                                             : "</td><td valign=\"bottom\">";
                std::string row = rowHeads[s - 1] + cellText(1, k, s, c);
                for (Int w = 2; w <= core::kWeightings; ++w) row += between + cellText(w, k, s, c);
                line(row + "</td></tr>");
            }
            line("</table><p>");
        }
        line("<br CLASS=\"pageEnd\">");
    }
    line("</body>");
    return core::writeHtmlPage("Dat_Report.htm", page);
}

}  // namespace reports
