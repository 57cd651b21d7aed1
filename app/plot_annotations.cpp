// Plot annotations and hot-spot rectangles.
#include "app/plot_annotations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/module_state.h"
#include "app/plotdist.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "core/strings.h"
#include "platform/api/graphics.h"
#include "plot/draw.h"
#include "plot/lowlevel.h"
#include "plot/mapping.h"
#include "textio/beyond_latin1.h"
#include "textio/format.h"
#include "textio/latin1.h"

namespace app {

namespace {

using core::Int;
using textio::isTrue;

constexpr std::string_view kLineMark = "{\\n}";
constexpr double kLineStep = 120.0;  // table and legend lines
constexpr double kRightEdge = 10240.0;
// Courier New, face 2 of the custom fonts, and the smallest height in
// pixels the table and legend fall back on to fit.
constexpr int kCourierNewFace = 2;
constexpr int kSmallestFittedFont = 8;
constexpr double kOverbarRaise = 0.85;  // of the character cell, as the label writer raises "<overbar>"
// Room the table's lines leave before its right border.
constexpr double kTableRightMargin = 25.0;

bool showFlag(int i) { return isTrue(core::PLOT_SETTINGS.SHOW_FLAGS(i)); }

double hs(int edge, int entry) { return app::detail::moduleState().HOT_SPOTS(edge, entry); }

// Writes (or with draw false measures) one line of mark-up left-aligned at
// x and centred on y; returns where it ends.
double writeLine(double x, double y, std::string_view text, bool draw = true) {
    const PlotModuleState& s = plotModule();
    double xAfter = x, yAfter = y, width = 0.0;
    plot::SCIENDCENTER(s.xscale, s.yscale, x, false, y, y, xAfter, yAfter, draw, text, width);
    return xAfter;
}

void filledRect(double x1, double y1, double x2, double y2, int colour) {
    plot::SCISETFILLTYPE(2);
    platform::setColor(colour);
    platform::rectangle(platform::Shape::FillInterior, x1, y1, x2, y2);
}

void borderRect(double x1, double y1, double x2, double y2, int colour) {
    platform::setColor(colour);
    platform::rectangle(platform::Shape::Border, x1, y1, x2, y2);
}

// A number in a general form, left-justified and without trailing blanks.
std::string trimmedBoth(std::string s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    const auto b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}
std::string general(double v, int w, int d) { return trimmedBoth(textio::format1PG(v, w, d)); }
std::string withoutBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}
// The target and achieved criteria: F7.4 above 0.001, else 1PG15.2.
std::string criterion(double v) { return v > 0.001 ? trimmedBoth(textio::formatF(v, 7, 4)) : general(v, 15, 2); }

// Font kind of the annotations: 2, or 3 on a plot window narrower than
// 1280 or lower than 1000 pixels.
int annotationFont() {
    const PlotModuleState& s = plotModule();
    return s.windowWidth < 1280 || s.windowHeight < 1000 ? 3 : 2;
}

// ---------------------------------------------------------------- table
struct TableFrame {
    double x0 = 0.0;
    double w = 1500.0;
    double AY = 800.0;
};

TableFrame tableFrame() {
    TableFrame t;
    const int screenWidth = plotScreen().width;
    const bool narrow = screenWidth > 0 && screenWidth < 1024;
    t.x0 = app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_X - (narrow ? 400.0 : 0.0);
    t.w = narrow ? 2300.0 : 1500.0;
    // The wider table of a small screen ends at the window's right edge at
    // the latest, where it would otherwise pass it from its start place.
    if (narrow) t.x0 = std::min(t.x0, kRightEdge - t.w);
    t.AY = app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_Y;
    return t;
}

// A font as SCISETFONT takes it.
struct FontChoice {
    int kind = 2;
    int face = 0;
    int size = 0;
    void select() const { plot::SCISETFONT(kind, face, size); }
};

// ---------------------------------------------------------------- text box
// Where the text box starts when nobody moved it: the graph frame's
// top-left corner.
constexpr double kTextBoxStartX = plot::kFrameLeft;
constexpr double kTextBoxStartY = plot::kFrameTop;
// Room kept between the text box and the table, and inside the window's
// edges.
constexpr double kTextBoxGap = 100.0;

// The right and bottom edges the text box's lines keep within where it
// starts: the plot window's, and the table's left edge where the table
// stands right of it.
std::pair<double, double> textBoxRoom(const TableFrame& t) {
    double right = kRightEdge - kTextBoxGap;
    if (t.x0 - kTextBoxGap > kTextBoxStartX + 1000.0) right = std::min(right, t.x0 - kTextBoxGap);
    return {right, plot::kWindowHeight - kTextBoxGap};
}

// The text box's lines are written in this font (the user's, or the
// default kind), or, where they would pass the box's room, in the same
// face (Courier New for a font kind) at the largest height that keeps them
// inside it; the line step shrinks with the height. Leaves it selected.
struct TextBoxFont {
    FontChoice font;
    double step = 0.0;
};
TextBoxFont textBoxFont(const std::vector<std::string_view>& lines, double BX, double BY, double right, double bottom) {
    const PlotModuleState& s = plotModule();
    const auto& S = core::PLOT_SETTINGS;
    plot::SCISETFONT(annotationFont(), 0, 0);
    // The line step comes from the default font even when the lines use a
    // font of the user's, but is at least 0.8 of the lines' own cell (as
    // the default font's step is of its cell), so that a larger font of
    // the user's does not write its lines into each other.
    const double defaultStep = 1.6 * platform::textExtent("A") * s.yscale;
    FontChoice own{annotationFont()};
    if (isTrue(S.CUSTOM_FONTS)) own = {11, S.FONT_CHOICE(4), S.FONT_SIZE(4)};
    own.select();
    const double ownHeight = std::max(1, plot::SCIGETTEXTHEIGHT());
    auto stepOf = [&](const FontChoice& f) {
        f.select();
        const double h = plot::SCIGETTEXTHEIGHT();
        return std::max(defaultStep * h / ownHeight, 0.8 * h * s.yscale);
    };
    auto fits = [&](const FontChoice& f) {
        const double step = stepOf(f);
        if (BY + 20.0 * s.yscale + step * double(lines.size()) > bottom) return false;
        for (std::string_view line : lines) {
            f.select();
            if (writeLine(BX + 20.0 * s.xscale, BY, line, false) + 20.0 * s.xscale > right) return false;
        }
        return true;
    };
    if (fits(own)) return {own, stepOf(own)};
    const int face = own.kind == 11 && own.face >= 1 && own.face <= 4 ? own.face : kCourierNewFace;
    FontChoice f{11, face, kSmallestFittedFont};
    for (int h = int(ownHeight) - 1; h > kSmallestFittedFont; --h) {
        const FontChoice tried{11, face, h};
        if (fits(tried)) {
            f = tried;
            break;
        }
    }
    return {f, stepOf(f)};
}

// A rectangle in window units, y downward.
struct Box {
    double x1, y1, x2, y2;
    bool overlaps(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

// Where a text box of the size (its handle above it included) stands when
// its anchor is (BX, BY): inside the plot window, and where it would meet
// the table, beside it, above it or below it, whichever is nearest and
// inside the window (where none is, it stays where it meets the table).
std::pair<double, double> textBoxPlace(double BX, double BY, double width, double height,
                                       const std::optional<Box>& table) {
    constexpr double kHandle = 100.0;
    auto inside = [&](double x, double y) {
        return std::pair{std::max(kTextBoxGap, std::min(x, kRightEdge - kTextBoxGap - width)),
                         std::max(kTextBoxGap + kHandle, std::min(y, plot::kWindowHeight - kTextBoxGap - height))};
    };
    const auto [x, y] = inside(BX, BY);
    const auto boxAt = [&](double bx, double by) { return Box{bx, by - kHandle, bx + width, by + height}; };
    if (!table) return {x, y};
    const Box clear{table->x1 - kTextBoxGap, table->y1 - kTextBoxGap, table->x2 + kTextBoxGap, table->y2 + kTextBoxGap};
    if (!boxAt(x, y).overlaps(clear)) return {x, y};
    // A unit beyond the clear room's edges: boxes that touch meet.
    const std::pair<double, double> beside[] = {
        {clear.x1 - width - 1.0, y}, {clear.x2 + 1.0, y}, {x, clear.y2 + kHandle + 1.0}, {x, clear.y1 - height - 1.0}};
    std::pair<double, double> best{x, y};
    double nearest = 1e30;
    for (const auto& [bx, by] : beside) {
        if (inside(bx, by) != std::pair{bx, by} || boxAt(bx, by).overlaps(clear)) continue;
        const double d = std::hypot(bx - x, by - y);
        if (d < nearest) {
            nearest = d;
            best = {bx, by};
        }
    }
    return best;
}

// The text box at its anchor, placed by textBoxPlace, in the font its lines
// take where it starts (so that moving it never changes its size); `table`
// is the table's area as drawn. Returns whether it drew the box.
bool drawTextBox(const TableFrame& t, const std::optional<Box>& table) {
    const PlotModuleState& s = plotModule();
    const double anchorX = app::detail::moduleState().PLOT_PLACEMENT.TEXT_BOX_ANCHOR_X;
    const double anchorY = app::detail::moduleState().PLOT_PLACEMENT.TEXT_BOX_ANCHOR_Y;
    // Its place takes clicks even when nothing is drawn.
    setHotSpot(10, anchorX, anchorX + 1000.0, anchorY - 200.0, anchorY);

    // The lines as typed, Latin-1, shown as the program's text.
    std::vector<std::string> shownLines;
    for (std::string_view line : textBoxLines(core::DATASET_TEXT.TEXT_BOX.view()))
        shownLines.push_back(textio::plainText(line));
    const std::vector<std::string_view> lines(shownLines.begin(), shownLines.end());
    if (lines.empty() || !showFlag(5)) return false;
    const auto [right, bottom] = textBoxRoom(t);
    const TextBoxFont font = textBoxFont(lines, kTextBoxStartX, kTextBoxStartY, right, bottom);
    double widest = 1000.0;
    for (std::string_view line : lines) {
        font.font.select();
        widest = std::max(widest, writeLine(20.0 * s.xscale, 0.0, line, false));
    }
    const double width = widest + 20.0 * s.xscale;
    const double height = 20.0 * s.yscale + font.step * double(lines.size());
    const auto [BX, BY] = textBoxPlace(anchorX, anchorY, width, height, table);

    setHotSpot(10, BX, BX + width, BY, BY + height);
    filledRect(hs(1, 10), hs(3, 10), hs(2, 10), hs(4, 10), 15);
    plot::SCISETLINETYPE(6);
    borderRect(hs(1, 10), hs(3, 10), hs(2, 10), hs(4, 10), colourOr0(1));
    double y = BY + 20.0 * s.yscale;
    for (std::string_view line : lines) {
        font.font.select();
        platform::setColor(colourOr0(1));
        writeLine(BX + 20.0 * s.xscale, y, line);
        y += font.step;
    }
    // The handle above the box.
    setHotSpot(11, hs(1, 10), hs(2, 10), hs(3, 10) - 100.0, hs(3, 10));
    filledRect(hs(1, 11), hs(3, 11), hs(2, 11), hs(4, 11), colourOr0(1));
    return true;
}

int tableFont() {
    const PlotModuleState& s = plotModule();
    if (s.windowHeight < 800) return 10;
    return annotationFont();
}

// One line of the table: its text (mark-up) and the y of its middle.
struct TableLine {
    double y;
    std::string text;
};

// The tallest character cell, in window units, of lines 120 units apart:
// the bar over a mean's "D", an accent raised by 0.85 of the cell from just
// below the base line, stays a pixel clear of the line above.
double lineCellLimit() { return (kLineStep - double(plotModule().yscale)) / kOverbarRaise; }

// The font of lines that must end by xEnd in cells no taller than
// cellLimit (window units): the font kind the window's size calls for,
// unless its lines would not fit; then Courier New in the largest height
// below the kind's in which they fit (the smallest tried when none does).
// Leaves it selected.
FontChoice fittingFont(int kind, const std::vector<TableLine>& lines, double x, double xEnd, double cellLimit) {
    const PlotModuleState& s = plotModule();
    auto fits = [&](const FontChoice& f) {
        f.select();
        if (plot::SCIGETTEXTHEIGHT() * double(s.yscale) > cellLimit) return false;
        for (const TableLine& l : lines)
            if (writeLine(x, l.y, l.text, false) > xEnd) return false;
        return true;
    };
    FontChoice f{kind};
    if (fits(f)) return f;
    for (int h = plot::SCIGETTEXTHEIGHT() - 1; h >= kSmallestFittedFont; --h) {
        f = {11, kCourierNewFace, h};
        if (fits(f)) return f;
    }
    f = {11, kCourierNewFace, kSmallestFittedFont};
    f.select();
    return f;
}

void drawHandleAndSelectors(const SetDrawing& d, const TableFrame& t) {
    setHotSpot(9, t.x0, t.x0 + t.w, t.AY - 100.0, t.AY);
    filledRect(t.x0, t.AY - 100.0, t.x0 + t.w, t.AY, colourOr0(1));
    // The selectors' labels are centred 90 units below their boxes' top: a
    // cell of at most 120 units keeps them inside the 150-unit boxes ("C",
    // the last, ends inside its box too).
    const FontChoice selectorFont =
        fittingFont(tableFont(), {{t.AY + 90.0, "C"}}, t.x0 - 100.0 + 275.0 * 5, t.x0 + t.w, 2.0 * (150.0 - 90.0));
    for (int m = 1; m <= 5; ++m) {
        const double x1 = t.x0 + (m - 1) * t.w / 5.0;
        const double x2 = t.x0 + m * t.w / 5.0;
        setHotSpot(11 + m, x1, x2, t.AY, t.AY + 150.0);
        filledRect(x1, t.AY, x2, t.AY + 150.0, colourOr0(1));
        selectorFont.select();
        platform::setColor(d.present(m) > 0 ? 15 : 8);
        writeLine(t.x0 - 100.0 + 275.0 * m, t.AY + 90.0, m == 5 ? std::string("C") : std::to_string(m));
        const bool marked =
            d.overlayMode(m) > 0 && ((!d.multiPlot && m == d.k) || (d.multiPlot && d.present(m) == 1 && m <= 4));
        if (marked) borderRect(x1, t.AY, x2, t.AY + 150.0, 15);
    }
}

// The function names of the table by mode result.
std::string_view functionName(Int result) {
    switch (result) {
        case core::FUNCTION_NORMAL: return "Normal";
        case core::FUNCTION_LOGNORMAL: return "Lognormal";
        case core::FUNCTION_ROSIN_RAMMLER: return "Rosin-Rammler";
        default: return "";
    }
}

// The forms of the table's numbers: totals and spreads in 1PG15.3, means
// as LOADCHR writes them with three decimals (F20.3 from 0.001 to 10000),
// each kind in its fixed form only where every mode's value of that kind
// takes it; otherwise every value of the kind in the exponent form
// (1.338E+04 for totals and spreads, 2.0E4 for means), so that the lines of
// one table never mix 1999.993 with 2.0E4.
struct TableForms {
    bool exponentTotals = false, exponentMeans = false, exponentSpreads = false;
    static std::string fixedOrGeneral(double v, bool exponent) {
        return exponent ? trimmedBoth(textio::format1PE(v, 15, 3)) : general(v, 15, 3);
    }
    std::string total(double v) const { return fixedOrGeneral(v, exponentTotals); }
    std::string spread(double v) const { return fixedOrGeneral(v, exponentSpreads); }
    std::string mean(double v) const {
        if (!exponentMeans) return core::numberText(float(v), 0, 20, 3);
        std::string e = textio::format1PE(float(v), 20, 3);
        core::KZZERO1(e);
        return trimmedBoth(e);
    }
};

TableForms tableForms(const SetDrawing& d) {
    const auto& P = *d.plotParams;
    const auto exponent = [](const std::string& t) { return t.find('E') != std::string::npos; };
    TableForms f;
    for (int m = 1; m <= core::kModes; ++m) {
        if (d.modeResult(m) == 0) continue;
        f.exponentTotals = f.exponentTotals || exponent(general(P(m, 1), 15, 3));
        f.exponentMeans = f.exponentMeans || exponent(core::numberText(float(P(m, 2)), 0, 20, 3));
        f.exponentSpreads = f.exponentSpreads || exponent(general(P(m, 3), 15, 3));
    }
    return f;
}

// The table's lines, each 120 units below the one before, and the hot spots
// of its conditioning lines (5), fit lines (4) and mode blocks (1 to 3).
std::vector<TableLine> tableLines(const SetDrawing& d, const TableFrame& t) {
    const auto& P = *d.plotParams;
    const double x = t.x0 + 50.0;
    double y = t.AY + 240.0;
    std::vector<TableLine> lines;
    auto line = [&](std::string text) {
        lines.push_back({y, std::move(text)});
        y += kLineStep;
    };

    line("<b>-FIT PARAMETERS-</b>");
    if (d.usedMergeRatio > 1)
        line("Merge ratio:" + core::integerText(d.usedMergeRatio, 11) + ":1");
    else
        line("Ints/decade:" + core::integerText(d.maxIntPerDecade, 11));
    line("Intervals  :" + core::integerText(d.intervalsInFit, 15));
    // The conditioning lines open the data-conditioning dialog, the fit
    // lines below them the fitting parameters.
    setHotSpot(5, x, kRightEdge, y - 3 * kLineStep, y - kLineStep);
    setHotSpot(4, x, kRightEdge, y - kLineStep, y);
    if (d.nothingToFit) {
        // Not fitted (no interval holds an amount to fit, or too few
        // intervals): no criterion, no modes; the reason, broken at a blank
        // where it is wider than the table's heading, so that the table
        // keeps its font.
        constexpr std::size_t kWidest = 18;  // "-FIT PARAMETERS-" and a little
        const std::size_t cut = d.notFitted.size() > kWidest ? d.notFitted.rfind(' ', kWidest) : std::string::npos;
        if (cut == std::string::npos) {
            line(d.notFitted);
        } else {
            line(d.notFitted.substr(0, cut));
            line(d.notFitted.substr(cut + 1));
        }
        return lines;
    }
    // The target and the criterion the fit reached, for every fitted set
    // (automatic and held-back modes or not, the composite too).
    line(d.fitModeFlag == 0 ? "Fitting Criterion" : "Fit Parameters");
    if (d.fitModeFlag != 0 || d.nModesFitted > 0) {
        setHotSpot(5, x, kRightEdge, y - 4 * kLineStep, y - 2 * kLineStep);
        setHotSpot(4, x, kRightEdge, y - 2 * kLineStep, y);
        line(" Target  :" + criterion(d.target));
        line(" From fit:" + criterion(P(1, 4)));
    }

    const TableForms forms = tableForms(d);
    for (int m = 1; m <= core::kModes; ++m) {
        const Int result = d.modeResult(m);
        if (result == 0) continue;
        const bool lognormal = result == core::FUNCTION_LOGNORMAL;
        const bool rr = result == core::FUNCTION_ROSIN_RAMMLER;
        y += kLineStep;
        // Modes 1 to 3 take clicks over their whole block.
        if (m <= 3) setHotSpot(m, x, kRightEdge, y, y + 4 * kLineStep);
        line("<b>--- MODE " + std::to_string(m) + " ---</b>");
        line(" Func:" + std::string(functionName(result)));
        auto frozen = [&](int p, std::string text) {
            if (d.frozen(p, m) == 1 && !text.empty()) text[0] = '>';
            return text;
        };
        line(frozen(1, " Tot :" + forms.total(P(m, 1))));
        const std::string meanLabel = lognormal ? " D<overbar><sub>g<sub>  </sub> </sub>:"
                                      : rr      ? " D<overbar><sub>RR<sub>  </sub></sub>:"
                                                : " Mean:";
        line(frozen(2, meanLabel + forms.mean(P(m, 2))));
        const std::string spreadLabel = lognormal ? " <sigma><sub>g<sub>  </sub> </sub>:"
                                        : rr      ? " <sigma><sub>RR<sub>  </sub></sub>:"
                                                  : " <sigma>   :";
        line(frozen(3, spreadLabel + forms.spread(P(m, 3))));
    }
    return lines;
}

// The table's lines, in a font that keeps them inside the table's border;
// returns the y of its last line.
double drawTableText(const SetDrawing& d, const TableFrame& t) {
    const std::vector<TableLine> lines = tableLines(d, t);
    const double x = t.x0 + 50.0;
    fittingFont(tableFont(), lines, x, t.x0 + t.w - kTableRightMargin, lineCellLimit());
    platform::setColor(colourOr0(1));
    for (const TableLine& l : lines) writeLine(x, l.y, l.text);
    return lines.back().y;
}

// ---------------------------------------------------------------- legend

// The text box as drawn, its handle included; nothing when it is not drawn.
std::optional<Box> drawnTextBox(bool drawn) {
    if (!drawn) return std::nullopt;
    return Box{hs(1, 10), hs(3, 11), hs(2, 10), hs(4, 10)};
}

// The numbers of the legend, each kind in one form whatever its size, so
// that the entries of a legend read alike: sizes (means, and the spread of
// a normal mode) and totals in exponent form with four significant digits
// (1.338E+04, 3.456E-07: no value of any unit reads as 0); the spreads of
// lognormal and Rosin-Rammler modes, which have no unit, in fixed form with
// three significant digits (1.60, 0.850, 12.3).
std::string legendExponent(double v) { return trimmedBoth(textio::format1PE(v, 15, 3)); }
std::string legendSpread(double v) {
    if (!(std::abs(v) > 0.0) || !std::isfinite(v)) return trimmedBoth(textio::formatF(v, 15, 2));
    const int decimals = std::clamp(2 - int(std::floor(std::log10(std::abs(v)))), 0, 9);
    return trimmedBoth(textio::formatF(v, 15, decimals));
}

// The legend's room: inside the graph's frame, 100 clear of its edges, so
// that no box covers the axes' numbers or captions or leaves the plot.
constexpr double kLegendLeft = plot::kFrameLeft + 100.0;
constexpr double kLegendTop = plot::kFrameTop + 100.0;
constexpr double kLegendRight = plot::kFrameRight - 100.0;
constexpr double kLegendBottom = plot::kFrameBottom - 100.0;
constexpr double kLegendGap = 100.0;     // between boxes and between columns
constexpr double kLegendIndent = 50.0;   // of the texts in their box
constexpr double kLegendMargin = 100.0;  // behind the widest text

// The right edge of the widest box of the column that entry `last` ends.
double legendColumnRight(int last) {
    const PlotModuleState& s = plotModule();
    const double x1 = s.MULTIPLOT_BOX[std::size_t(last)][0];
    double right = x1;
    for (int i = 1; i <= last; ++i)
        if (s.MULTIPLOT_BOX[std::size_t(i)][0] == x1) right = std::max(right, s.MULTIPLOT_BOX[std::size_t(i)][2]);
    return right;
}

// A column narrower than this starts again at the legend's left edge
// (on a plot too small for the columns, boxes overlap rather than leave it).
constexpr double kLegendLeastWidth = 1000.0;

// The left edge of a new column at x, or the legend's left edge when the
// room right of x is too narrow.
double legendColumnLeft(double x) { return x + kLegendLeastWidth <= kLegendRight ? x : kLegendLeft; }

// Where the entry's box starts: 100 below the entry before it, or, when a
// box of the height would pass the legend's bottom there, at the top of a
// new column 100 right of the widest box of the column before.
std::pair<double, double> legendColumnPlace(int e, double height) {
    const PlotModuleState& s = plotModule();
    if (e <= 1) return {kLegendLeft, kLegendTop};
    const auto& before = s.MULTIPLOT_BOX[std::size_t(e - 1)];
    if (!(before[2] > before[0])) return {kLegendLeft, kLegendTop};  // no box drawn before it
    const double x1 = before[0], y1 = before[3] + kLegendGap;
    if (y1 + height <= kLegendBottom) return {x1, y1};
    return {legendColumnLeft(legendColumnRight(e - 1) + kLegendGap), kLegendTop};
}

// The MultiPlot legend entry of the set being drawn, below the entry before
// it (in columns, all inside the graph's frame) and clear of the text box;
// returns the y of its last line.
double drawLegendEntry(const SetDrawing& d, const std::optional<Box>& textBox) {
    PlotModuleState& s = plotModule();
    const auto& P = *d.plotParams;
    const int e = std::clamp<int>(d.pass, 1, core::kMultiPlotMax);
    int c = 0;
    for (int m = 1; m <= core::kModes; ++m)
        if (d.modeResult(m) != 0) ++c;
    if (d.nothingToFit) c = 1;  // the line that says so
    const bool red = !d.nothingToFit && d.target < P(1, 4);
    const platform::ScreenSize screen = plotScreen();
    const bool narrow = screen.width > 0 && screen.width <= 1280;

    // A label made from the file's name shows the name with every
    // character; 25 characters of it.
    const std::string_view file = core::MULTIPLOT_LIST.MULTIPLOT_FILE(e).trimmed();
    std::string label = textio::shownAsName(core::MULTIPLOT_LIST.SET_LABEL(e).view(), file);
    if (label.empty()) label = textio::nameText(file);
    label = textio::firstCharacters(label, 25);
    const std::string title = "<b><u>" + std::to_string(e) + " " + label + "</u></b>";

    // The entry's lines for a box whose top is y1.
    auto linesFrom = [&](double y1) {
        std::vector<TableLine> lines{{y1 + 72.0, title}};
        double y = y1 + 72.0 + 48.0;
        for (int m = 1; m <= core::kModes; ++m) {
            const Int result = d.modeResult(m);
            if (result == 0) continue;
            const std::string prefix = result == core::FUNCTION_LOGNORMAL       ? "LN:"
                                       : result == core::FUNCTION_ROSIN_RAMMLER ? "RR:"
                                                                                : "N:";
            const bool sizeSpread = result != core::FUNCTION_LOGNORMAL && result != core::FUNCTION_ROSIN_RAMMLER;
            std::string text = prefix + legendExponent(P(m, 2)) + "/" +
                               (sizeSpread ? legendExponent(P(m, 3)) : legendSpread(P(m, 3))) + "/" +
                               legendExponent(P(m, 1));
            if (m == 1) text += "/" + textio::formatF(P(1, 4), 5, 3);  // the fit criterion
            y += kLineStep;
            lines.push_back({y, withoutBlanks(text)});
        }
        if (d.nothingToFit) lines.push_back({y + kLineStep, d.notFitted});
        return lines;
    };
    const double height = (c + 1.5) * kLineStep;
    const std::pair<double, double> place = legendColumnPlace(e, height);
    double x1 = place.first, y1 = place.second;

    // Font kind 2, or 3 on a screen narrower than 1280 or lower than 1000
    // pixels, unless the lines would not end inside the legend's room from
    // the column's left edge on. The box reaches 100 past its widest line
    // (600 more on a screen up to 1280 pixels wide), within the room.
    const int kind = screen.width < 1280 || screen.height < 1000 ? 3 : 2;
    auto measure = [&](double left, FontChoice& font) {
        const std::vector<TableLine> lines = linesFrom(y1);
        font = fittingFont(kind, lines, left + kLegendIndent, kLegendRight - kLegendMargin, lineCellLimit());
        double W = 0.0;
        for (const TableLine& l : lines) W = std::max(W, writeLine(left + kLegendIndent, l.y, l.text, false));
        return std::min(W + kLegendMargin + (narrow ? 600.0 : 0.0), kLegendRight);
    };
    FontChoice font;
    double x2 = measure(x1, font);
    // Where the text box stands, the entry goes below it, or when there is
    // no room below it, to the top of the next column, right of the box.
    if (textBox && textBox->overlaps({x1, y1, x2, y1 + height})) {
        y1 = textBox->y2 + kLegendGap;
        if (y1 + height > kLegendBottom) {
            x1 = legendColumnLeft(std::max(e > 1 ? legendColumnRight(e - 1) : x1, textBox->x2) + kLegendGap);
            y1 = kLegendTop;
            x2 = measure(x1, font);
        }
    }
    const double y2 = y1 + height;
    const std::vector<TableLine> lines = linesFrom(y1);

    // The entry points at its curve where the graph shows it; a set with
    // nothing to fit has none.
    platform::setColor(colourOr0(14));
    if (!d.nothingToFit && std::isfinite(s.MULTIPLOT_ANCHOR_X[std::size_t(e)]) &&
        std::isfinite(s.MULTIPLOT_ANCHOR_Y[std::size_t(e)]))
        plot::SCILINE_W(passLineKind(e), x2, (y1 + y2) / 2.0, s.MULTIPLOT_ANCHOR_X[std::size_t(e)],
                        s.MULTIPLOT_ANCHOR_Y[std::size_t(e)]);
    plot::SCISETLINETYPE(6);
    filledRect(x1, y1, x2, y2, red ? 4 : 15);
    borderRect(x1, y1, x2, y2, colourOr0(1));
    s.MULTIPLOT_BOX[std::size_t(e)] = {x1, y1, x2, y2};
    s.legendBoxesShown = std::max(s.legendBoxesShown, e);
    font.select();
    platform::setColor(red ? 15 : colourOr0(1));
    for (const TableLine& l : lines) writeLine(x1 + kLegendIndent, l.y, l.text);
    return lines.back().y;
}

// Whether a legend box of the graph on screen holds the point.
bool insideLegendBox(double x, double y) {
    const PlotModuleState& s = plotModule();
    for (int e = 1; e <= s.legendBoxesShown && e < int(s.MULTIPLOT_BOX.size()); ++e) {
        const auto& b = s.MULTIPLOT_BOX[std::size_t(e)];
        if (b[0] <= x && x <= b[2] && b[1] <= y && y <= b[3]) return true;
    }
    return false;
}

}  // namespace

void clearHotSpots() {
    for (int entry = 1; entry <= 16; ++entry) setHotSpot(entry, 0.0, 0.0, 0.0, 0.0);
    plotModule().legendBoxesShown = 0;
}

void setHotSpot(int entry, double xmin, double xmax, double ymin, double ymax) {
    app::detail::moduleState().HOT_SPOTS(1, entry) = xmin;
    app::detail::moduleState().HOT_SPOTS(2, entry) = xmax;
    app::detail::moduleState().HOT_SPOTS(3, entry) = ymin;
    app::detail::moduleState().HOT_SPOTS(4, entry) = ymax;
}

int hotSpotAt(double x, double y) {
    // What is drawn on top takes the click: the selectors, the table's
    // handle and lines, then the text box (drawn before them), its handle
    // first, then the title and the captions under it all.
    constexpr std::array<int, 16> kTopFirst{12, 13, 14, 15, 16, 9, 1, 2, 3, 4, 5, 11, 10, 6, 7, 8};
    auto inside = [&](int i) { return hs(1, i) <= x && x <= hs(2, i) && hs(3, i) <= y && y <= hs(4, i); };
    for (int i : kTopFirst) {
        // A legend box of a MultiPlot covers the text box's place below it.
        if (i == 11 && insideLegendBox(x, y)) return 0;
        if (inside(i)) return i;
    }
    return 0;
}

std::vector<std::string_view> textBoxLines(std::string_view text) {
    std::vector<std::string_view> lines;
    const std::size_t end = textio::lenTrim(text);
    if (end == 0) return lines;
    text = text.substr(0, end);
    std::size_t p = 0;
    for (;;) {
        const std::size_t q = text.find(kLineMark, p);
        if (q == std::string_view::npos) {
            lines.push_back(text.substr(p));
            break;
        }
        lines.push_back(text.substr(p, q - p));
        p = q + kLineMark.size();
    }
    return lines;
}

void setFixedHotSpots(const CaptionBoxes& drawn) {
    auto place = [](int entry, std::array<double, 4> r, const std::optional<std::array<double, 4>>& text) {
        if (text)
            r = {std::min(r[0], (*text)[0]), std::max(r[1], (*text)[1]), std::min(r[2], (*text)[2]),
                 std::max(r[3], (*text)[3])};
        setHotSpot(entry, r[0], r[1], r[2], r[3]);
    };
    place(6, {3360.0, 6880.0, 200.0, 400.0}, drawn.title);
    place(7, {3360.0, 6880.0, 7800.0, 7900.0}, drawn.xCaption);
    place(8, {200.0, 300.0, 2108.0, 4724.0}, drawn.yCaption);
}

void drawAnnotations(const SetDrawing& d) {
    const bool curves = showFlag(2) || showFlag(3);
    const TableFrame t = tableFrame();
    const double n = d.nModesFitted;
    double bottom = t.AY + 840.0 + 720.0 * n;
    if (d.fitModeFlag != 0 || n > 0) bottom = t.AY + 960.0 + 720.0 * n;
    if (d.multiPlot) bottom = t.AY + 960.0 + 360.0 * n;
    const bool frameDrawn = curves && !d.multiPlot && showFlag(4);
    const bool selectorsDrawn = !(d.multiPlot && curves && d.present(2) == 0);
    // The table's area as it is drawn below: its handle and selectors, and
    // its frame.
    std::optional<Box> tableArea;
    if (frameDrawn || selectorsDrawn)
        tableArea = Box{t.x0, selectorsDrawn ? t.AY - 100.0 : t.AY, t.x0 + t.w, frameDrawn ? bottom : t.AY + 150.0};

    // 2. The text box, clear of the table.
    const bool textBoxDrawn = drawTextBox(t, tableArea);

    // 3. The table's area; the entries of its lines are made anew below.
    setHotSpot(9, t.x0, t.x0 + t.w, t.AY, bottom);
    for (int entry = 1; entry <= 5; ++entry) setHotSpot(entry, 0.0, 0.0, 0.0, 0.0);
    plot::SCISETFONT(tableFont(), 0, 0);
    if (frameDrawn) {
        filledRect(t.x0, t.AY, t.x0 + t.w, bottom, 15);
        plot::SCISETLINETYPE(6);
        borderRect(t.x0, t.AY, t.x0 + t.w, bottom, colourOr0(1));
    }

    // 4. Handle and selectors.
    if (selectorsDrawn) drawHandleAndSelectors(d, t);

    // 5., 6. The table, or the legend entry of a MultiPlot.
    double last = 0.0;
    bool written = false;
    if (showFlag(4) && curves) {
        last = d.multiPlot ? drawLegendEntry(d, drawnTextBox(textBoxDrawn)) : drawTableText(d, t);
        written = true;
    }
    // 7. Entry 4 reaches down to the table's last line.
    if (showFlag(4)) app::detail::moduleState().HOT_SPOTS(4, 4) = written ? last : t.AY + (d.multiPlot ? 90.0 : 240.0);
}

}  // namespace app
