// The HTML fit report page.
#include "reports/fit_report.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/frame_pages.h"
#include "core/state.h"
#include "core/strings.h"
#include "reports/module_state.h"
#include "textio/format.h"
#include "textio/text.h"

namespace reports {

namespace {

constexpr int kUnits = detail::kFitReportUnits;
using Unit = detail::FitReportUnit;

// The units' pages and the last page written (module state).
std::array<Unit, kUnits + 1>& units() { return detail::moduleState().fitReportUnits; }

FitReportPage& lastPage() { return detail::moduleState().lastFitReportPage; }

using core::Int;
using core::NAME_TABLES;

void line(std::string& out, std::string_view text) {
    out += text;
    out += '\n';
}

// A colour name of the report tables (Silver, White) without trailing
// blanks; empty for an index outside the table.
std::string reportColor(int which) {
    const Int index = NAME_TABLES.REPORT_COLORS(which);
    if (index < 1 || index > 17) return std::string();
    return std::string(NAME_TABLES.HTML_COLOR_NAMES(index).trimmed());
}

// An integer written in a field of w characters, its blanks removed.
std::string integerText(std::int32_t v, int w) {
    std::string s = textio::formatI(v, w);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Criterion and size text: LOADCHR kind 0, width 15, 4 decimals.
std::string criterionText(float v) { return core::numberText(v, 0, 15, 4); }

// Parameter text: 1PG15.4 without its blanks.
std::string parameterText(float v) {
    std::string s = textio::format1PG(v, 15, 4);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Names from the program's tables; an index outside a table gives an
// empty name rather than a read beyond it.
std::string functionName(Int code) {
    if (code < 0 || code > core::kFunctionNamesLast) return std::string();
    return std::string(NAME_TABLES.FUNCTION_NAMES(code).trimmed());
}
std::string weightingName(Int w) {
    if (w < 0 || w > 5) return std::string();
    return std::string(NAME_TABLES.WEIGHTING_NAMES(w).trimmed());
}
std::string typeLabel(Int t) {
    if (t < 1 || t > core::kSizeTypes) return std::string();
    return std::string(NAME_TABLES.TYPE_LABELS(t).trimmed());
}
std::string sizeUnitName(Int type, Int unit) {
    if (type < 1 || type > core::kSizeTypes || unit < 1 || unit > core::kSizeUnits) return std::string();
    return std::string(core::UNIT_NAMES.SIZE_UNIT_NAMES_HTML(type, unit).trimmed());
}
std::string weightUnitName(Int w, Int unit) {
    if (w < 1 || w > core::kWeightings || unit < 1 || unit > core::kWeightUnits) return std::string();
    return std::string(core::UNIT_NAMES.WEIGHT_UNIT_NAMES_HTML(w, unit).trimmed());
}

void writeHead(std::string& out) {
    const std::string c1 = reportColor(1);
    const std::string c2 = reportColor(2);
    line(out, core::kHtmlCharsetLine);
    line(out, "<style>");
    line(out, "TD.Header {font-size : 14pt; font-family : Arial; font-weight : bold; background-color: " + c1 + ";}");
    line(out, "TD.Label {font-size : 12pt; font-family : Arial; font-weight : bold;}");
    line(out, "</style>");
    line(out, "<script language=\"javascript\">");
    line(out, "var ipass = 0;");
    line(out, "var color_default = \"" + c1 + "\";");
    line(out, "var color_hilite = \"" + c2 + "\";");
    // The page finds its tables by id and scrolls itself; the fit file list
    // (a page of its own, which browsers keep apart from this one) asks for
    // a table by a window message.
    line(out, "function JumpToFile(file){");
    line(out, "table_object_new=document.getElementById(file+\"_Table\");");
    line(out, "if(!table_object_new) return;");
    line(out, "if(ipass == 1) {table_object_old.bgColor=color_default; table_object_old.frame=\"void\";}");
    line(out, "table_object_new.bgColor=color_hilite;");
    line(out, "table_object_new.frame=\"box\";");
    line(out, "if(location.hash != \"#\"+file) location.hash=file;");
    line(out, "table_object_old=table_object_new;");
    line(out, "ipass=1;");
    line(out, "}");
    line(out,
         "window.addEventListener(\"message\", function(event){var m = event.data; if (m && m.quiblen == "
         "\"JumpToFile\" && typeof m.file == \"string\") JumpToFile(m.file);});");
    line(out, "</script>");
    line(out, "<body onload=JumpToFile(\"File1\")>");
    line(out, "<table><tr><td>");
}

// The anchor and the opening of table n, which the fit file list's links
// and the page's script find by their names.
void openTable(std::string& out, std::int32_t number) {
    const std::string n = integerText(number, 8);
    line(out, "<a name=\"File" + n + "\">");
    line(out, "<table name=\"File" + n + "_Table\" id=\"File" + n + "_Table\" bgcolor=\"" + reportColor(1) +
                  "\" frame=\"void\">");
}

// The table of data set k after its anchor and opening, from its header
// line to the line that closes it.
void writeTableBody(std::string& out, std::string_view name, Int k, TableHeading heading) {
    using core::CONDITIONING;
    using core::DATASET_INFO;
    using core::FIT_RESULTS;
    using core::FIT_SETTINGS;
    using core::UNITS;

    const std::string header = "<tr><td align=\"center\" colspan=3 class=\"Header\">Fitting parameters for ";
    if (heading == TableHeading::BySet) {
        // A component table names its set by its number, as the fit list
        // and the plot's selectors do.
        if (k == core::kCompositeSet)
            line(out, header + "Composite Data Set</td></tr>");
        else
            line(out, header + "Component Data Set " + integerText(k, 8) + "</td></tr>");
    } else {
        // The file (or the set's plot title, in its mark-up) and the set of
        // it the table holds.
        std::string title(textio::trimRight(name));
        title = textio::lenTrim(title) > 0 ? core::htmlFileName(title)
                                           : markupToHtml(core::DATASET_TEXT.PLOT_TITLE(k).trimmed());
        if (!title.empty())
            line(out, header + title + ", " +
                          (k == core::kCompositeSet ? std::string("composite") : "set " + integerText(k, 8)) +
                          "</td></tr>");
    }

    const Int sizeType = DATASET_INFO.SIZE_TYPE_DISP(k);
    const Int weighting = DATASET_INFO.WEIGHTING_DISP(k);
    line(out, "<tr><td class=\"Label\">Particle size:</td><td colspan=2>" + typeLabel(sizeType) + " [" +
                  sizeUnitName(sizeType, UNITS.SIZE_UNITS_DISP(k)) + "]</td></tr>");
    line(out, "<tr><td class=\"Label\">Particle weighting:</td><td colspan=2>" + weightingName(weighting) + " [" +
                  weightUnitName(weighting, UNITS.WEIGHT_UNITS_DISP(k)) + "]</td></tr>");
    // The conditioning in force, as the plot's table gives it: the merge
    // ratio, or with a ratio of 1 the most intervals per decade, and the
    // intervals read against the intervals they became.
    if (CONDITIONING.USED_MERGE_RATIO(k) > 1)
        line(out, "<tr><td class=\"Label\">Data interval merge ratio:</td><td colspan=2>" +
                      integerText(CONDITIONING.USED_MERGE_RATIO(k), 11) + ":1</td></tr>");
    else
        line(out, "<tr><td class=\"Label\">Ints/decade:</td><td colspan=2>" +
                      integerText(CONDITIONING.MAX_INT_PER_DECADE(k), 11) + "</td></tr>");
    line(out, "<tr><td class=\"Label\">Data intervals merged:</td><td colspan=2>" +
                  integerText(DATASET_INFO.N_INTERVALS(k), 11) + " into " + integerText(DATASET_INFO.N_CONV(k), 11) +
                  "</td></tr>");
    if (const core::NoFit noFit = core::whyNotFitted(k); noFit != core::NoFit::Fitted) {
        // Not fitted: there is no range, criterion, function or parameter
        // of a fit to give; the reason.
        const std::string reason =
            noFit == core::NoFit::TooFewIntervals ? core::tooFewIntervalsText(k) : std::string(kNothingToFit);
        line(out, "<tr><td class=\"Label\">Fit:</td><td colspan=2>" + reason + "</td></tr>");
        line(out, " </table></td></tr><tr><td><br></td></tr><tr><td><BR>");
        return;
    }

    // The unit of the fitting boundaries: the unit their numbers are in,
    // that of the sizes shown (as on the particle size's line), its first 10
    // characters without blanks. The unit the dialogs remember for a size
    // type may be another: a file read brings the unit it was shown in.
    std::string boundaryUnit = sizeUnitName(sizeType, UNITS.SIZE_UNITS_DISP(k)).substr(0, 10);
    boundaryUnit.erase(std::remove(boundaryUnit.begin(), boundaryUnit.end(), ' '), boundaryUnit.end());
    // The sizes the set's last fit covered (its fitting boundaries before
    // any fit).
    const bool fitted = FIT_RESULTS.FIT_SIZE_RANGE(1, k) > 0.0f;
    const core::Real low = fitted ? FIT_RESULTS.FIT_SIZE_RANGE(1, k) : DATASET_INFO.FIT_START(k);
    const core::Real high = fitted ? FIT_RESULTS.FIT_SIZE_RANGE(2, k) : DATASET_INFO.FIT_END(k);
    line(out, "<tr><td class=\"Label\">Minimum particle size in fit:</td><td colspan=2>" + criterionText(low) + " [" +
                  boundaryUnit + "]</td></tr>");
    line(out, "<tr><td class=\"Label\">Maximum particle size in fit:</td><td colspan=2>" + criterionText(high) + " [" +
                  boundaryUnit + "]</td></tr>");
    line(out, "<tr><td class=\"Label\">Data intervals in fit:</td><td colspan=2>" +
                  integerText(FIT_RESULTS.INTERVALS_IN_FIT(k), 11) + "</td></tr>");
    if (CONDITIONING.ZEROS_FLAG(k) == 0)
        line(out, "<tr><td class=\"Label\">0 data:</td><td  colspan=2>Treated as real data</td></tr>");
    else if (CONDITIONING.ZEROS_FLAG(k) == 1)
        line(out, "<tr><td class=\"Label\">0 data:</td><td  colspan=2>Excluded</td></tr>");

    line(out,
         "<tr><td class=\"Label\" valign=\"bottom\"><br>Fit Conditions</td><td class=\"Label\" "
         "valign=\"bottom\">Target</td><td class=\"Label\" valign=\"bottom\">Final</td></tr>");
    line(out,
         "<tr><td  class=\"Label\">Fit criteria:</td><td>" + criterionText(CONDITIONING.TARGET_CRITERION(k)) + "</td>");
    line(out, "<td>" + criterionText(FIT_RESULTS.FIT_PARAMS(4, 1, k)) + "</td></tr>");

    line(out, "<tr><td colspan=3 class=\"Label\">Fit Functions</td></tr>");
    for (int m = 1; m <= core::kModes; ++m) {
        if (FIT_SETTINGS.FIT_FUNCTION(m, k) <= 0) continue;
        std::string cell1 = "<td>" + functionName(FIT_SETTINGS.FIT_FUNCTION(m, k)) + "</td>";
        if (cell1.size() < 21) cell1.resize(21, ' ');
        line(out, "<tr><td class=\"Label\" align=right>Mode " + std::to_string(m) + ":</td>" + cell1 + "<td>" +
                      functionName(FIT_RESULTS.MODE_RESULT(m, k)) + "</td></tr>");
    }

    line(out, "<tr><td colspan=3 class=\"Label\">Fit Parameters</td></tr>");
    for (int m = 1; m <= core::kModes; ++m) {
        if (FIT_RESULTS.MODE_RESULT(m, k) == 0) continue;
        line(out, "<tr><td class=\"Label\" align=right>Mode " + integerText(m, 8) + ":</td>");
        line(out, "<td>Total:</td><td>" + parameterText(FIT_RESULTS.FIT_PARAMS(1, m, k)) + "</td></tr>");
        line(out, "<tr><td></td><td>Mean:</td><td>" + parameterText(FIT_RESULTS.FIT_PARAMS(2, m, k)) + "</td></tr>");
        line(out, "<tr><td></td><td>Spread:</td><td>" + parameterText(FIT_RESULTS.FIT_PARAMS(3, m, k)) + "</td></tr>");
    }
    line(out, " </table></td></tr><tr><td><br></td></tr><tr><td><BR>");
}

// A table appended to the unit's page as its next: its anchor and opening
// numbered by the unit's count, then its body.
void appendTable(Unit& u, std::int32_t k, std::string_view file, std::string body) {
    u.tables += 1;
    openTable(u.page, u.tables);
    u.page += body;
    u.sets.push_back(k);
    u.files.emplace_back(file);
    u.bodies.push_back(std::move(body));
}

// The end of a page: the outer table and the body closed.
void writeTail(std::string& out) {
    line(out, "</td></tr></table>");
    line(out, "</body>");
}

}  // namespace

std::string fitReportFailureText(std::string_view file) {
    return "The fit report " + std::string(textio::trimRight(file)) + " cannot be written in this folder.";
}

std::optional<core::Outcome> FIT_REPORT(std::string_view file, std::string_view name, std::int32_t unit,
                                        std::int32_t mode, std::int32_t k, std::int32_t n, TableHeading heading) {
    if (unit < 1 || unit > kUnits) return std::nullopt;
    Unit& u = units()[static_cast<std::size_t>(unit)];

    if (mode < 0) {
        if (!u.open) return std::nullopt;
        writeTail(u.page);
        core::Outcome written;
        const core::Outcome page = core::writeHtmlPage(u.path, u.page);
        if (!page.ok()) {
            written.fail({"Report not written", fitReportFailureText(u.file)});
            if (core::pageRefused(page)) written.note(page);
        }
        lastPage() = {unit, std::move(u.page), std::move(u.sets), std::move(u.files), std::move(u.bodies)};
        u.open = false;
        u.page.clear();
        u.sets.clear();
        u.files.clear();
        u.bodies.clear();
        return written;
    }

    if (mode == 1) {
        // A bare name lands in the folder current now, wherever the current
        // folder is when the page is closed.
        const std::string given(textio::trimRight(file));
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
        u.open = true;
        u.file = given;
        u.path = ec ? given : absolute.string();
        u.page.clear();
        u.sets.clear();
        u.files.clear();
        u.bodies.clear();
        writeHead(u.page);
        u.tables = 0;
    }

    if (n > 0) appendFitTable(unit, name, k, heading);
    return std::nullopt;
}

void appendFitTable(std::int32_t unit, std::string_view name, std::int32_t k, TableHeading heading) {
    if (unit < 1 || unit > kUnits || k < 1 || k > core::kSets) return;
    Unit& u = units()[static_cast<std::size_t>(unit)];
    if (!u.open) return;
    std::string body;
    writeTableBody(body, name, k, heading);
    appendTable(u, k, heading == TableHeading::ByFile ? textio::trimRight(name) : std::string_view(), std::move(body));
}

void appendKeptFitTable(std::int32_t unit, const FitReportPage& page, std::size_t i) {
    if (unit < 1 || unit > kUnits || i >= page.bodies.size()) return;
    Unit& u = units()[static_cast<std::size_t>(unit)];
    if (!u.open) return;
    appendTable(u, i < page.sets.size() ? page.sets[i] : 0, i < page.files.size() ? page.files[i] : std::string(),
                page.bodies[i]);
}

std::int32_t fitTableCount(std::int32_t unit) {
    if (unit < 1 || unit > kUnits) return 0;
    return units()[static_cast<std::size_t>(unit)].tables;
}

bool fitReportOpen(std::int32_t unit) {
    if (unit < 1 || unit > kUnits) return false;
    return units()[static_cast<std::size_t>(unit)].open;
}

const FitReportPage& lastFitReportPage() { return lastPage(); }

std::string emptyFitReportPage() {
    std::string page;
    writeHead(page);
    writeTail(page);
    return page;
}

void resetFitReportUnits() {
    for (Unit& u : units()) u = Unit{};
    lastPage() = FitReportPage{};
}

std::string markupToHtml(std::string_view text) {
    static constexpr std::array<std::string_view, 5> kTags{"b", "i", "u", "sub", "sup"};
    std::string out;
    std::vector<std::string_view> open;  // tags opened and not yet closed
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                const bool closing = !tag.empty() && tag[0] == '/';
                if (closing) tag.remove_prefix(1);
                const auto known = std::find(kTags.begin(), kTags.end(), tag);
                if (known != kTags.end()) {
                    if (!closing) {
                        open.push_back(*known);
                        out += "<" + std::string(*known) + ">";
                        i = close + 1;
                        continue;
                    }
                    // A closing tag passes only when it closes the innermost
                    // open tag.
                    if (!open.empty() && open.back() == *known) {
                        open.pop_back();
                        out += "</" + std::string(*known) + ">";
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        out += core::htmlText(text.substr(i, 1));
        ++i;
    }
    while (!open.empty()) {
        out += "</" + std::string(open.back()) + ">";
        open.pop_back();
    }
    return out;
}

}  // namespace reports
