#include "app/tutorials.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/module_state.h"
#include "app/new_data.h"
#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/defaults.h"

namespace app {

namespace tutorial_data {
namespace {

using core::Real;

// Tutorial 1: frequency data, one size per point (micron) and its number
// per cubic centimetre.
constexpr std::array<Real, 34> kT1Sizes{
    0.523f, 0.542f, 0.583f, 0.626f, 0.673f, 0.723f, 0.777f, 0.835f, 0.898f, 0.965f, 1.037f, 1.114f,
    1.197f, 1.286f, 1.382f, 1.486f, 1.596f, 1.715f, 1.843f, 1.981f, 2.129f, 2.288f, 2.458f, 2.642f,
    2.839f, 3.051f, 3.278f, 3.523f, 3.786f, 4.068f, 4.371f, 4.698f, 5.048f, 5.425f,
};
constexpr std::array<Real, 34> kT1Data{
    3.7372f, 3.8686f, 4.4357f, 4.4643f, 4.281f,  4.1049f, 3.8226f, 2.8126f, 2.8082f,  2.3414f,  1.8348f, 2.4631f,
    1.9747f, 2.3461f, 2.9114f, 2.7097f, 4.0599f, 4.1727f, 3.8671f, 5.1405f, 6.3791f,  6.649f,   5.4845f, 6.5465f,
    5.1824f, 4.3453f, 2.804f,  3.7472f, 2.6572f, 1.2365f, 0.0f,    0.0f,    0.78765f, 0.97742f,
};

// Tutorial 2, set 1: boundary i is 10^((i - 56)/64) x 1e-7 m to five
// significant digits, 64 a decade.
constexpr std::array<Real, 112> kT2Set1Bounds{
    1.3824e-8f, 1.433e-8f,  1.4855e-8f, 1.5399e-8f, 1.5963e-8f, 1.6548e-8f, 1.7154e-8f, 1.7783e-8f, 1.8434e-8f,
    1.911e-8f,  1.981e-8f,  2.0535e-8f, 2.1288e-8f, 2.2067e-8f, 2.2876e-8f, 2.3714e-8f, 2.4582e-8f, 2.5483e-8f,
    2.6416e-8f, 2.7384e-8f, 2.8387e-8f, 2.9427e-8f, 3.0505e-8f, 3.1623e-8f, 3.2781e-8f, 3.3982e-8f, 3.5227e-8f,
    3.6517e-8f, 3.7855e-8f, 3.9242e-8f, 4.0679e-8f, 4.217e-8f,  4.3714e-8f, 4.5316e-8f, 4.6976e-8f, 4.8697e-8f,
    5.0481e-8f, 5.233e-8f,  5.4247e-8f, 5.6234e-8f, 5.8294e-8f, 6.043e-8f,  6.2643e-8f, 6.4938e-8f, 6.7317e-8f,
    6.9783e-8f, 7.2339e-8f, 7.4989e-8f, 7.7737e-8f, 8.0584e-8f, 8.3536e-8f, 8.6596e-8f, 8.9769e-8f, 9.3057e-8f,
    9.6466e-8f, 1e-7f,      1.0366e-7f, 1.0746e-7f, 1.114e-7f,  1.1548e-7f, 1.1971e-7f, 1.2409e-7f, 1.2864e-7f,
    1.3335e-7f, 1.3824e-7f, 1.433e-7f,  1.4855e-7f, 1.5399e-7f, 1.5963e-7f, 1.6548e-7f, 1.7154e-7f, 1.7783e-7f,
    1.8434e-7f, 1.911e-7f,  1.981e-7f,  2.0535e-7f, 2.1288e-7f, 2.2067e-7f, 2.2876e-7f, 2.3714e-7f, 2.4582e-7f,
    2.5483e-7f, 2.6416e-7f, 2.7384e-7f, 2.8387e-7f, 2.9427e-7f, 3.0505e-7f, 3.1623e-7f, 3.2781e-7f, 3.3982e-7f,
    3.5227e-7f, 3.6517e-7f, 3.7855e-7f, 3.9242e-7f, 4.0679e-7f, 4.217e-7f,  4.3714e-7f, 4.5316e-7f, 4.6976e-7f,
    4.8697e-7f, 5.0481e-7f, 5.233e-7f,  5.4247e-7f, 5.6234e-7f, 5.8294e-7f, 6.043e-7f,  6.2643e-7f, 6.4938e-7f,
    6.7317e-7f, 6.9783e-7f, 7.2339e-7f, 7.4989e-7f,
};
constexpr std::array<Real, 111> kT2Set1Data{
    5.069f,  0.9646f, 1.84f,   0.8777f, 0.8371f, 0.0f,   0.7653f, 0.0f,    0.0f,    0.0f,    // 1-10
    0.6467f, 0.0f,    0.0f,    0.0f,    0.5535f, 0.531f, 0.0f,    0.0f,    0.0f,    0.0f,    // 11-20
    0.0f,    0.0f,    0.0f,    0.0f,    0.0f,    0.0f,   0.3733f, 0.0f,    0.0f,    0.0f,    // 21-30
    0.0f,    0.0f,    0.0f,    0.0f,    0.0f,    0.0f,   0.0f,    0.5753f, 0.2828f, 0.0f,    // 31-40
    0.2735f, 0.5382f, 0.5296f, 0.3601f, 0.4175f, 0.508f, 1.257f,  1.197f,  1.772f,  2.44f,   // 41-50
    2.658f,  3.714f,  6.086f,  4.862f,  9.159f,  7.697f, 11.32f,  18.22f,  17.78f,  19.69f,  // 51-60
    25.36f,  33.39f,  37.4f,   42.64f,  45.37f,  55.12f, 67.66f,  71.98f,  89.07f,  95.63f,  // 61-70
    118.2f,  127.4f,  143.1f,  168.7f,  164.3f,  181.2f, 198.8f,  211.8f,  232.1f,  224.9f,  // 71-80
    248.6f,  257.6f,  254.4f,  286.5f,  295.8f,  295.0f, 287.2f,  309.7f,  304.9f,  307.4f,  // 81-90
    312.4f,  313.9f,  300.3f,  317.8f,  337.5f,  320.6f, 314.8f,  309.9f,  301.4f,  316.7f,  // 91-100
    319.4f,  298.1f,  285.3f,  289.2f,  277.8f,  271.9f, 260.2f,  278.6f,  258.1f,  239.8f,  // 101-110
    232.3f,                                                                                  // 111
};

// Tutorial 2, set 2 (m).
constexpr std::array<Real, 48> kT2Set2Bounds{
    2.9436e-07f, 3.1842e-07f, 3.4425e-07f, 3.7201e-07f, 4.0181e-07f, 4.3424e-07f, 4.6857e-07f, 5.0544e-07f,
    5.4506e-07f, 5.8762e-07f, 6.3335e-07f, 6.8249e-07f, 7.3529e-07f, 7.9204e-07f, 8.5303e-07f, 9.1859e-07f,
    9.8904e-07f, 1.0648e-06f, 1.1462e-06f, 1.2336e-06f, 1.3276e-06f, 1.43e-06f,   1.5385e-06f, 1.6551e-06f,
    1.7805e-06f, 1.9152e-06f, 2.06e-06f,   2.2156e-06f, 2.3829e-06f, 2.5626e-06f, 2.7558e-06f, 2.9634e-06f,
    3.1865e-06f, 3.4263e-06f, 3.6839e-06f, 3.9608e-06f, 4.2584e-06f, 4.5781e-06f, 4.9217e-06f, 5.291e-06f,
    5.6879e-06f, 6.1143e-06f, 6.5726e-06f, 7.065e-06f,  7.5942e-06f, 8.1629e-06f, 8.7741e-06f, 9.4308e-06f,
};
constexpr std::array<Real, 47> kT2Set2Data{
    36.68f,    59.7f,      100.8f,     116.4f,     134.3f,      174.6f,      225.5f,    273.4f,
    303.1f,    311.6f,     307.3f,     291.3f,     264.3f,      231.8f,      195.0f,    160.4f,
    130.9f,    107.1f,     89.76f,     74.77f,     61.75f,      49.84f,      38.83f,    28.93f,
    20.83f,    14.41f,     9.645f,     6.174f,     3.759f,      2.25f,       1.326f,    0.7431f,
    0.398f,    0.218f,     0.1064f,    0.052666f,  0.032222f,   0.023777f,   0.014444f, 0.0073332f,
    0.005111f, 0.0048888f, 0.0022222f, 0.0011111f, 0.00088887f, 0.00044444f, 0.0f,
};

// Eleven lines, each but the last ending in one blank before the mark.
constexpr std::string_view kT1TextBox =
    "This is a sample text box. To edit the text, click in this text box, {\\n}"
    "modify the text in the editor when it comes up, and then close the editor. {\\n}"
    "To turn off this text box, either delete all of the text, or goto {\\n}"
    " {\\n}"
    "Edit <rightarrow> Plot setup... {\\n}"
    " {\\n}"
    "and uncheck the checkbox \"Show text box\". {\\n}"
    "Text can be <i>italicized</i>, <b>bold</b>, and <u>underlined</u>. {\\n}"
    "Greek letters are also available, and some examples are shown below. {\\n}"
    " {\\n}"
    "<sigma><sub>g</sub>, <i>d</i><overbar><sub>p</sub><sup>2</sup>, "
    "<integral><sub><sub>0<//sub><sup><sup><infinity><//sup><beta>(<i>d</i><sub>p<sub>1<//sub>,"
    "<i>d</i><sub>p<sub>2<//sub>)<i>n</i>(<i>d</i><sub>p<sub>1<//sub>)<i>n</i>(<i>d</i><sub>p<sub>1<//sub>)"
    "d<i>d</i><sub>p<sub>1<//sub>d<i>d</i><sub>p<sub>2<//sub>";

}  // namespace

std::span<const Real> tutorial1Sizes() { return kT1Sizes; }
std::span<const Real> tutorial1Data() { return kT1Data; }
std::span<const Real> tutorial2Set1Bounds() { return kT2Set1Bounds; }
std::span<const Real> tutorial2Set1Data() { return kT2Set1Data; }
std::span<const Real> tutorial2Set2Bounds() { return kT2Set2Bounds; }
std::span<const Real> tutorial2Set2Data() { return kT2Set2Data; }
std::string_view tutorial1TextBox() { return kT1TextBox; }

}  // namespace tutorial_data

namespace {

using core::Int;
using core::Real;
using namespace tutorial_data;

// A sample set: how its numbers read.
struct Sample {
    Int dataType;
    Int sizeUnitIn;               // display in micron
    std::span<const Real> sizes;  // frequency: one per point; classified: the boundaries
    std::span<const Real> data;
    std::string_view title;
};

// Writes sample set k as the tutorials give it, behind the set before it:
// number-weighted geometric diameters of density 1 gm/cm3, every point
// included with correction 1, the conditioning of the samples, the title
// and blank captions; the set is present. It is fitted as after start-up whatever was loaded before: no
// fitting boundaries (the conversion then takes the outermost sizes) and no
// function in modes 4 to 6 (the defaults give modes 1 to 3 theirs). Its fit
// range is left to the caller.
void loadSample(Int k, const Sample& s) {
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    auto& U = core::UNITS;
    auto& C = core::CONDITIONING;

    I.DENSITY(k) = 1.0f;
    U.DENSITY_UNITS_IN(k) = 1;
    I.DENSITY_KGM3(k) = 1000.0f;
    I.DATA_TYPE_IN(k) = s.dataType;
    I.DATA_TYPE_DISP(k) = s.dataType;
    I.SIZE_TYPE_IN(k) = core::SIZE_DP;
    I.SIZE_TYPE_DISP(k) = core::SIZE_DP;
    U.SIZE_UNITS_IN(k) = s.sizeUnitIn;
    U.SIZE_UNITS_DISP(k) = 2;
    I.WEIGHTING_IN(k) = core::WEIGHT_NUMBER;
    I.WEIGHTING_DISP(k) = core::WEIGHT_NUMBER;
    U.WEIGHT_UNITS_IN(k) = 1;
    U.WEIGHT_UNITS_DISP(k) = 1;

    const auto n = static_cast<Int>(s.data.size());
    core::placeSet(k, n, core::SetStart::Behind, core::SetEntry::Anew);
    I.N_CONV(k) = n;
    const Int first = I.FIRST(k);
    auto& sizes = s.dataType == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    std::copy(s.sizes.begin(), s.sizes.end(), sizes.at(first));
    std::copy(s.data.begin(), s.data.end(), P.POINT_DATA.at(first));
    for (Int i = first; i <= first + n; ++i) P.FIT_INCLUDE(i) = core::kTrue;

    core::conditionSpectrum(k);
    C.MIN_MERGE_RATIO(k) = 1;
    C.ZEROS_FLAG(k) = 1;
    I.FIT_START(k) = 0.0f;
    I.FIT_END(k) = 0.0f;
    for (Int m = 4; m <= core::kModes; ++m) core::FIT_SETTINGS.FIT_FUNCTION(m, k) = 0;

    core::DATASET_TEXT.PLOT_TITLE(k) = s.title;
    core::clearAxisCaptions(k);
    core::markPresent(k);
}

// The converted set k and its target criterion.
// No set and nothing the plot-and-fit pass kept of the sets before; the
// built-in defaults.
void startAfresh() {
    NEW_DATASET();
    core::startSetsAfresh();
    auto& state = detail::moduleState();
    state.PLOT_PASS = PLOT_PASS_t{};
    state.PASS_MEMO = PASS_MEMO_t{};
    core::RESTORE_DEFAULTS();
}

void convertSample(Int k) {
    core::CONVERTDATA(k);
    core::CONDITIONING.TARGET_CRITERION(k) = 0.02f;
}

}  // namespace

void TUTORIAL1() {
    auto& I = core::DATASET_INFO;
    auto& page = core::PLOT_SETTINGS;
    startAfresh();

    I.CURRENT_SET = 1;
    page.CUSTOM_FONTS = core::kFalse;
    page.CUSTOM_NUMBER_FORMAT = core::kTrue;
    page.NUMBER_TYPE(1) = 1;
    page.NUMBER_TYPE(2) = 1;
    page.NUMBER_DIGITS(1) = 3;
    page.NUMBER_DIGITS(2) = 1;
    loadSample(1, {core::DATA_FREQUENCY, 2, tutorial1Sizes(), tutorial1Data(), "Tutorial 1 Distribution"});
    // The sample has no label: none of earlier data stays on it.
    core::MULTIPLOT_LIST.SET_LABEL(1) = "";

    core::DATASET_TEXT.TEXT_BOX = tutorial1TextBox();
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    // Lognormal, held-back lognormal, automatic choice.
    const Int functions[core::kModes] = {2, 1002, 999, 0, 0, 0};
    for (Int m = 1; m <= core::kModes; ++m) core::FIT_SETTINGS.FIT_FUNCTION(m, 1) = functions[m - 1];

    // Fit range: every interval, its boundaries the outer edges of the set
    // as converted.
    core::CONVERTDATA(1);
    auto& P = core::DATASET_POINTS;
    core::chooseFitBoundaries(1, P.CONV_SIZE(I.FIRST(1)), P.CONV_SIZE(I.FIRST(1) + I.N_CONV(1)));
    core::CONDITIONING.TARGET_CRITERION(1) = 0.02f;
    PLOTREFRESH();
}

void TUTORIAL2() {
    auto& I = core::DATASET_INFO;
    auto& labels = core::MULTIPLOT_LIST.SET_LABEL;
    startAfresh();

    // Set 1. Without fitting boundaries the conversion takes every interval.
    I.CURRENT_SET = 1;
    core::PLOT_SETTINGS.CUSTOM_NUMBER_FORMAT = core::kFalse;
    core::PLOT_SETTINGS.CUSTOM_FONTS = core::kTrue;
    loadSample(1, {core::DATA_CLASSIFIED, 5, tutorial2Set1Bounds(), tutorial2Set1Data(), "Tutorial 2 Distribution"});
    labels(1) = "VRDQ Data Set";
    core::DATASET_TEXT.TEXT_BOX = "";
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    I.RESCALE_MODE(1) = core::RESCALE_OVERLAPPING_FUNCTIONS;
    convertSample(1);

    // Set 2, two elements after set 1's last point.
    I.CURRENT_SET = 2;
    loadSample(2, {core::DATA_CLASSIFIED, 5, tutorial2Set2Bounds(), tutorial2Set2Data(), "Component Data Set 2"});
    core::DATASET_TEXT.PLOT_TITLE(core::kCompositeSet) = "Composite Data Set";
    labels(2) = "KLN Data Set";
    // The composite the two sets form has no label of its own.
    labels(core::kCompositeSet) = "";
    I.RESCALE_MODE(2) = core::RESCALE_OVERLAPPING_FUNCTIONS;
    convertSample(2);

    I.CURRENT_SET = 1;
    PLOTREFRESH();
}

}  // namespace app
