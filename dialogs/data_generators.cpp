// The automatic data entry of the data editor.
#include "dialogs/data_generators.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "core/code_tables.h"
#include "core/distributions.h"
#include "core/messages.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using namespace generator_controls;
using core::Int;
using core::Real;
using platform::DialogRecord;

namespace {

// Shown as classified data once distribution data are generated, because CALCULATEDISTDATA changes
// the set's input form at the same time.
constexpr int kDataForm = 1002;  // the page's data-form list
// Captions of the pop-up messages that refuse a generation; a refused generation leaves the editor
// buffers unchanged.
constexpr std::string_view kSizeCaption = "Size data not generated";
constexpr std::string_view kDistCaption = "Distribution data not generated";

// Shared by the size and distribution count-kind lists: item 1 counts intervals per decade of size
// and item 2 counts them in total.
const CodeList& countKindList() {
    static const CodeList list{{"intervals/decade of size", "total number of intervals"}, {kPerDecade, kInTotal}};
    return list;
}

// Item 1 ("none") maps to kModeNone, which CALCULATEDISTDATA passes on as FUNCTION_NONE, so that
// mode adds nothing.
const CodeList& modeFunctionList() {
    static const CodeList list{{"none", "lognormal", "Rosin-Rammler"}, {kModeNone, kModeLognormal, kModeRosinRammler}};
    return list;
}

// Clamped so that an out-of-range EDITOR_SET still indexes the per-component arrays within
// 1..kComponentSets.
int editorSet() {
    return std::clamp<Int>(dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SET, 1, core::kComponentSets);
}

// The generators' inputs read from the page into DATA_GENERATION (a text
// that is not a number is refused).
void readSizeRange(Refusals& refused, DialogRecord& p, int t) {
    auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    readNumberText(refused, p, kSizeMin, g.GEN_SIZE_MIN(t), {"Minimum size", t});
    readNumberText(refused, p, kSizeMax, g.GEN_SIZE_MAX(t), {"Maximum size", t});
    readChoice(p, kSizeCountKind, countKindList(), g.GEN_SIZE_COUNT_KIND(t));
    readNumberText(refused, p, kSizeCount, g.GEN_SIZE_COUNT(t), {"Number of size intervals", t});
}

void readModes(Refusals& refused, DialogRecord& p, int t) {
    auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    for (int m = 1; m <= 3; ++m) {
        // Each mode's parameters go to GEN_MODE_PARAMS rows 1 (total), 2 (mean) and 3 (spread),
        // the order DISCPAR receives them in.
        const std::string mode = "Mode " + std::to_string(m) + " ";
        readChoice(p, kModeFunction[m - 1], modeFunctionList(), g.GEN_MODE_FUNCTION(m, t));
        readNumberText(refused, p, kModeTotal[m - 1], g.GEN_MODE_PARAMS(1, m, t), {mode + "Total", t});
        readNumberText(refused, p, kModeMean[m - 1], g.GEN_MODE_PARAMS(2, m, t), {mode + "Mean", t});
        readNumberText(refused, p, kModeSpread[m - 1], g.GEN_MODE_PARAMS(3, m, t), {mode + "Spread", t});
    }
    readNumberText(refused, p, kDistCount, g.GEN_DIST_COUNT(t), {"Number of distribution intervals", t});
    readChoice(p, kDistCountKind, countKindList(), g.GEN_DIST_COUNT_KIND(t));
}

// The grid's rows and a generator's inputs, read whole or not at all
// (storePage): false when a value was refused.
bool storeInputs(const std::function<void(Refusals&)>& readInputs) {
    // The grid is read before a generator fills a column, because WRITE_DATA_GROUP rewrites all 15
    // rows afterwards and any text still unread in the other columns would be lost.
    return storePage([&](Refusals& refused) {
        READ_DATA_GROUP(refused);
        readInputs(refused);
    });
}

// The value kept in GEN_SIZE_SOURCE is 2 when the sizes already in the editor are used and 1 when
// the sizes are generated.
Int sizeSource(DialogRecord& p) { return isChecked(p, kUseExistingSizes) ? 2 : 1; }

// Only shows the message; unlike a page reader's refusal, it records nothing in Refusals.
void refuse(std::string_view caption, const std::string& text) { core::POPUP_MESSAGE(caption, text); }

// Every check runs before any buffer row is written. Example: a = 0.1, b = 10, 30 per decade: r =
// 100, so intervals = trunc(30 × 2) = 60 and q = 100^(1/60) ≈ 1.08. That fills size rows 1..61 and
// clears rows 62 onward, and the function returns 60.
int logSizes(Real a, Real b, Int count, Int kind, std::string_view caption) {
    if (!(a > 0.0f)) {
        refuse(caption, "The minimum size must be above 0.");
        return 0;
    }
    // The negated comparison also refuses NaN, and isfinite refuses an infinite maximum.
    if (!(b > a) || !std::isfinite(b)) {
        refuse(caption, "The maximum size must be above the minimum size.");
        return 0;
    }
    constexpr int kMaxIntervals = dialogs::kEditorRows - 1;
    const std::string limits = "from 1 to " + std::to_string(kMaxIntervals) + ".";
    // A per-decade count is checked against the 1000-interval limit only once the range is known.
    if (count < 1 || (kind == kInTotal && count > kMaxIntervals)) {
        refuse(caption, "The number of intervals must be " + limits);
        return 0;
    }
    const Real r = b / a;
    // The ratio can overflow even when both sizes are finite, for example with a very small
    // minimum.
    if (!std::isfinite(r)) {
        refuse(caption, "The size range is too wide.");
        return 0;
    }
    // Intervals per decade: the count times log10 of the range, as a
    // 32-bit real, truncated.
    const double intervals =
        kind == kInTotal ? double(count) : std::trunc(double(static_cast<Real>(count) * std::log10(r)));
    // Truncation can give 0: 5 per decade over a range of 1.5 gives trunc(5 × 0.176) = 0, which is
    // refused. The min with 1e15 keeps the cast to long long in range.
    if (!(intervals >= 1.0 && intervals <= kMaxIntervals)) {
        refuse(caption, "These sizes make " + std::to_string(static_cast<long long>(std::min(intervals, 1e15))) +
                            " intervals; the number of intervals must be " + limits);
        return 0;
    }
    const int n = static_cast<int>(intervals);
    // The sizes are built by repeated float multiplication, so the last one need not equal b
    // exactly.
    const Real q = std::pow(r, 1.0f / static_cast<Real>(n));
    auto& size = dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SIZE;
    size(1) = a;
    for (int i = 1; i <= n; ++i) size(i + 1) = q * size(i);
    // Clearing the rows behind the last size marks the end of the set, which checkedEditorRows and
    // the Ctrl+End key find at the first blank size.
    for (int i = n + 2; i <= dialogs::kEditorRows; ++i) size(i) = 0.0f;
    return n;
}

// The first mode (1..3) whose mean or spread its function cannot take, with
// the reason; 0 when all can.
int badMode(int t, std::string& why) {
    // Only lognormal and Rosin-Rammler modes are checked; the totals are not checked at all.
    const auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    for (int m = 1; m <= 3; ++m) {
        const Int f = g.GEN_MODE_FUNCTION(m, t);
        const Real mean = g.GEN_MODE_PARAMS(2, m, t), spread = g.GEN_MODE_PARAMS(3, m, t);
        if (f != kModeLognormal && f != kModeRosinRammler) continue;
        // The negated comparison also catches a NaN mean.
        if (!(mean > 0.0f) || !std::isfinite(mean))
            why = "the mean must be above 0.";
        else if (f == kModeLognormal && !(spread > 1.0f && std::isfinite(spread)))
            why = "the spread (geometric standard deviation) of a lognormal mode must be above 1.";
        else if (f == kModeRosinRammler && !(spread > 0.0f && std::isfinite(spread)))
            why = "the spread (shape) of a Rosin-Rammler mode must be above 0.";
        else
            continue;
        // Only the first failing mode is reported, even when later ones fail as well.
        return m;
    }
    return 0;
}

// The size range the modes cover: three geometric standard deviations
// either side of a lognormal mode; from (1/300)^(1/k) to 8^(1/k) times the
// scale of a Rosin-Rammler mode. False when no mode is chosen.
bool modeRange(int t, Real& xmin, Real& xmax) {
    // The bounds start inverted, at kHuge and kTiny, so the first mode sets both and each later
    // mode can only widen them.
    const auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    xmin = core::kHuge;
    xmax = core::kTiny;
    bool any = false;
    for (int m = 1; m <= 3; ++m) {
        const Real mean = g.GEN_MODE_PARAMS(2, m, t), spread = g.GEN_MODE_PARAMS(3, m, t);
        switch (g.GEN_MODE_FUNCTION(m, t)) {
            case kModeLognormal: {
                // Example: mean 1, spread 2 gives cube 8 and a range of 0.125 to 8.
                const Real cube = spread * spread * spread;
                xmin = std::min(xmin, mean / cube);
                xmax = std::max(xmax, mean * cube);
                any = true;
                break;
            }
            case kModeRosinRammler:
                // Example: scale 10, shape 1 gives about 0.033 to 80; a larger shape narrows the
                // range towards the scale.
                xmin = std::min(xmin, mean * std::pow(0.0033333334f, 1.0f / spread));
                xmax = std::max(xmax, mean * std::pow(8.0f, 1.0f / spread));
                any = true;
                break;
            default: break;
        }
    }
    return any;
}

}  // namespace

// Public form of logSizes, using the size-data caption for its messages.
int generateLogSizes(Real a, Real b, Int count, Int kind) { return logSizes(a, b, count, kind, kSizeCaption); }

void writeDataGeneration(DialogRecord& p, int k) {
    // Only page 171 carries the generator controls; on other pages the writer and the reader do
    // nothing.
    if (!hasControl(p, kSizeButton)) return;
    const auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    // "Use existing sizes" is set first, so a source other than 1 shows it; source 1 then sets
    // "Generate sizes".
    platform::DLGSETLOG(p, kUseExistingSizes, textio::kTrue);
    if (g.GEN_SIZE_SOURCE(k) == 1) platform::DLGSETLOG(p, kGenerateSizes, textio::kTrue);
    setNumberText(p, kSizeMin, g.GEN_SIZE_MIN(k), kPG15_3);
    setNumberText(p, kSizeMax, g.GEN_SIZE_MAX(k), kPG15_3);
    showCode(p, kSizeCountKind, countKindList(), g.GEN_SIZE_COUNT_KIND(k));
    showCode(p, kDistCountKind, countKindList(), g.GEN_DIST_COUNT_KIND(k));
    setNumberText(p, kSizeCount, g.GEN_SIZE_COUNT(k), kI11);
    setNumberText(p, kDistCount, g.GEN_DIST_COUNT(k), kI11);
    for (int m = 1; m <= 3; ++m) {
        showCode(p, kModeFunction[m - 1], modeFunctionList(), g.GEN_MODE_FUNCTION(m, k));
        setNumberText(p, kModeTotal[m - 1], g.GEN_MODE_PARAMS(1, m, k), kPG15_3);
        setNumberText(p, kModeMean[m - 1], g.GEN_MODE_PARAMS(2, m, k), kPG15_3);
        setNumberText(p, kModeSpread[m - 1], g.GEN_MODE_PARAMS(3, m, k), kPG15_3);
    }
    setNumberText(p, kSizeCorrValue, g.GEN_SIZE_CORR_VALUE(k), kPG15_3);
    setNumberText(p, kDataCorrValue, g.GEN_DATA_CORR_VALUE(k), kPG15_3);
}

void readDataGeneration(Refusals& refused, DialogRecord& p, int k) {
    if (!hasControl(p, kSizeButton)) return;
    auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    g.GEN_SIZE_SOURCE(k) = sizeSource(p);
    readSizeRange(refused, p, k);
    readModes(refused, p, k);
    readNumberText(refused, p, kDataCorrValue, g.GEN_DATA_CORR_VALUE(k), {"Set all data correction values to", k});
}

void CALCULATESIZEDATA(DialogRecord& dlg, int, int) {
    const int t = editorSet();
    auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    // Only the grid and the size inputs are read, so refused mode fields cannot block size
    // generation.
    if (!storeInputs([&](Refusals& refused) {
            g.GEN_SIZE_SOURCE(t) = sizeSource(dlg);
            readSizeRange(refused, dlg, t);
        }))
        return;
    // The grid is redrawn only when sizes were written; a refused range leaves both the buffers
    // and the grid as they were.
    if (generateLogSizes(g.GEN_SIZE_MIN(t), g.GEN_SIZE_MAX(t), g.GEN_SIZE_COUNT(t), g.GEN_SIZE_COUNT_KIND(t)) > 0)
        WRITE_DATA_GROUP();
}

void CALCULATEDISTDATA(DialogRecord& dlg, int, int) {
    const int t = editorSet();
    auto& g = dialogs::detail::moduleState().DATA_GENERATION;
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    // Only the grid, the size source and the mode inputs are read here.
    if (!storeInputs([&](Refusals& refused) {
            g.GEN_SIZE_SOURCE(t) = sizeSource(dlg);
            readModes(refused, dlg, t);
        }))
        return;

    std::string why;
    if (const int m = badMode(t, why)) {
        refuse(kDistCaption, "Mode " + std::to_string(m) + ": " + why);
        return;
    }
    Real xmin = 0.0f, xmax = 0.0f;
    if (!modeRange(t, xmin, xmax)) {
        refuse(kDistCaption, "Choose lognormal or Rosin-Rammler for at least one mode.");
        return;
    }

    // The sizes: generated over the modes' range, or those in the editor
    // from row 1 up to the first that is not above 0.
    int n = 0;
    // With source 1 the size column is replaced by a grid over the modes' range; otherwise the
    // editor's sizes are counted from row 1 up to the first that is not above 0, and 31 sizes make
    // 30 intervals.
    if (g.GEN_SIZE_SOURCE(t) == 1) {
        n = logSizes(xmin, xmax, g.GEN_DIST_COUNT(t), g.GEN_DIST_COUNT_KIND(t), kDistCaption);
        if (n == 0) return;
    } else {
        int sizes = 0;
        while (sizes < dialogs::kEditorRows && E.EDITOR_SIZE(sizes + 1) > 0.0f) ++sizes;
        n = sizes - 1;
        if (n < 1) {
            refuse(kDistCaption, "Use existing size data needs at least two sizes in the editor, from row 1 on.");
            return;
        }
    }

    // Classified data from here on.
    core::DATASET_INFO.DATA_TYPE_IN(t) = core::DATA_CLASSIFIED;
    showCode(dlg, kDataForm, dataFormList(), core::DATA_CLASSIFIED);

    // The amount of each mode in each interval.
    Int codes[core::kModes] = {};
    for (int m = 1; m <= 3; ++m) {
        const Int f = g.GEN_MODE_FUNCTION(m, t);
        codes[m - 1] = f == kModeLognormal      ? core::FUNCTION_LOGNORMAL
                       : f == kModeRosinRammler ? core::FUNCTION_ROSIN_RAMMLER
                                                : core::FUNCTION_NONE;
    }
    // DISCPAR receives the n + 1 sizes, set t's parameters starting at (1, 1, t) and the mode
    // codes, and writes the data for intervals 1..n.
    core::DISCPAR(E.EDITOR_SIZE.data(), g.GEN_MODE_PARAMS.at(1, 1, t), E.EDITOR_DATA.data(), n, codes);
    // Rows from the closing boundary n + 1 onward are cleared so that no old data stay behind the
    // new intervals.
    for (int i = n + 1; i <= dialogs::kEditorRows; ++i) E.EDITOR_DATA(i) = 0.0f;
    WRITE_DATA_GROUP();
}

namespace {

// A correction value read from its field into every row of its column.
void fillCorrections(DialogRecord& dlg, int field, dialogs::PerComponent<Real> dialogs::DATA_GENERATION_t::*value,
                     dialogs::EditorColumn<Real> dialogs::EDITOR_BUFFERS_t::*column, std::string_view label) {
    // The field's value and the grid are read together; when anything is refused, no row of the
    // column is filled.
    const int t = editorSet();
    Real& v = (dialogs::detail::moduleState().DATA_GENERATION.*value)(t);
    if (!storeInputs([&](Refusals& refused) { readNumberText(refused, dlg, field, v, {label, t}); })) return;
    (dialogs::detail::moduleState().EDITOR_BUFFERS.*column).fill(v);
    WRITE_DATA_GROUP();
}

}  // namespace

void CALCULATECORRECTIONDP(DialogRecord& dlg, int, int) {
    fillCorrections(dlg, kSizeCorrValue, &dialogs::DATA_GENERATION_t::GEN_SIZE_CORR_VALUE,
                    &dialogs::EDITOR_BUFFERS_t::EDITOR_SIZE_CORR, "Set all size correction values to");
}

void CALCULATECORRECTIONDATA(DialogRecord& dlg, int, int) {
    fillCorrections(dlg, kDataCorrValue, &dialogs::DATA_GENERATION_t::GEN_DATA_CORR_VALUE,
                    &dialogs::EDITOR_BUFFERS_t::EDITOR_DATA_CORR, "Set all data correction values to");
}

}  // namespace dialogs
