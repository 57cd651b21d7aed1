#include "dialogs/page_setup.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"
#include "platform/api/dialog.h"
#include "textio/logical.h"

namespace dialogs {

namespace {

using namespace page_setup;
using platform::DialogRecord;

constexpr std::string_view kFontSizeNames[4] = {"Axes numbers size", "Axes labels size", "Plot title size",
                                                "Text box size"};
constexpr std::string_view kDigitsNames[2] = {"X axis decimal places", "Y axis decimal places"};
constexpr std::string_view kLimitNames[4] = {"XMin", "XMax", "YMin", "YMax"};

// SHOW_FLAGS in the order the dialog reads them.
constexpr int kShowOrder[6] = {1, 2, 3, 4, 6, 5};

DialogRecord& record() { return detail::moduleState().records->pageSetup; }

void show(DialogRecord& dlg) {
    const auto& ps = core::PLOT_SETTINGS;
    platform::DLGSETLOG(dlg, kColor, textio::toLogical(!textio::isTrue(ps.COLOR_PLOTS)));
    platform::DLGSETLOG(dlg, kBlackAndWhite, ps.COLOR_PLOTS);
    for (int i = 1; i <= 6; ++i) platform::DLGSETLOG(dlg, kShowFlag[i - 1], ps.SHOW_FLAGS(i));
    platform::DLGSETLOG(dlg, kNormalizeLog10, ps.NORMALIZE_LOG10);
    for (int i = 1; i <= 4; ++i) {
        platform::DLGSETLOG(dlg, kUseLimit[i - 1], ps.USE_LIMIT(i));
        setNumberText(dlg, kAxisLimit[i - 1], ps.AXIS_LIMIT(i), kPG15_4);
    }
    platform::DLGSETLOG(dlg, kLogYAxis, ps.PAGE_OPTION_A);
    platform::DLGSETLOG(dlg, kGrid, ps.GRID);
    platform::DLGSETLOG(dlg, kTicksInside, ps.TICKS_INSIDE);
    platform::DLGSETLOG(dlg, kCustomFonts, ps.CUSTOM_FONTS);
    for (int i = 1; i <= 4; ++i) {
        setComboItems(dlg, kFontChoice[i - 1], {"Arial", "Courier", "Palatino", "Roman"}, ps.FONT_CHOICE(i));
        setNumberText(dlg, kFontSize[i - 1], ps.FONT_SIZE(i), kI3);
    }
    platform::DLGSETLOG(dlg, kCustomNumberFormat, ps.CUSTOM_NUMBER_FORMAT);
    for (int i = 1; i <= 2; ++i) {
        setComboItems(dlg, kNumberType[i - 1], {"General", "Scientific"}, ps.NUMBER_TYPE(i));
        setNumberText(dlg, kNumberDigits[i - 1], ps.NUMBER_DIGITS(i), kI3);
    }
}

// A text without the blanks around it.
std::string trimmed(std::string_view t) {
    const auto first = t.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string()
                                           : std::string(t.substr(first, t.find_last_not_of(' ') - first + 1));
}

core::logical checked(DialogRecord& dlg, int id) { return textio::toLogical(isChecked(dlg, id)); }

void store(Refusals& refused, DialogRecord& dlg) {
    auto& ps = core::PLOT_SETTINGS;
    ps.COLOR_PLOTS = checked(dlg, kBlackAndWhite);
    for (int i : kShowOrder) ps.SHOW_FLAGS(i) = checked(dlg, kShowFlag[i - 1]);
    ps.NORMALIZE_LOG10 = checked(dlg, kNormalizeLog10);
    for (int i = 1; i <= 4; ++i) ps.USE_LIMIT(i) = checked(dlg, kUseLimit[i - 1]);
    ps.PAGE_OPTION_A = checked(dlg, kLogYAxis);
    ps.GRID = checked(dlg, kGrid);
    ps.TICKS_INSIDE = checked(dlg, kTicksInside);
    ps.CUSTOM_FONTS = checked(dlg, kCustomFonts);
    // Sizes and decimal places are read from their whole text.
    for (int i = 1; i <= 4; ++i)
        readNumberInRange(refused, dlg, kFontSize[i - 1], ps.FONT_SIZE(i), {kFontSizeNames[i - 1]},
                          core::ranges::kFontSize);
    for (int i = 1; i <= 4; ++i) ps.FONT_CHOICE(i) = selectedItem(dlg, kFontChoice[i - 1]);
    ps.CUSTOM_NUMBER_FORMAT = checked(dlg, kCustomNumberFormat);
    for (int i = 1; i <= 2; ++i) ps.NUMBER_TYPE(i) = selectedItem(dlg, kNumberType[i - 1]);
    for (int i = 1; i <= 2; ++i)
        readNumberInRange(refused, dlg, kNumberDigits[i - 1], ps.NUMBER_DIGITS(i), {kDigitsNames[i - 1]},
                          core::ranges::kDecimalPlaces);
    // A limit in use on a logarithmic axis (the size axis always, the y
    // axis when it is logarithmic) must be above 0; the y axis' lower end
    // that it cannot show is passed over by the plot.
    bool read[4] = {};
    for (int i = 1; i <= 4; ++i) {
        core::Real limit = ps.AXIS_LIMIT(i);
        if (!readNumberText(refused, dlg, kAxisLimit[i - 1], limit, {kLimitNames[i - 1]})) continue;
        const bool logarithmic = i <= 2 || (i == 4 && textio::isTrue(ps.PAGE_OPTION_A));
        if (logarithmic && textio::isTrue(ps.USE_LIMIT(i)) &&
            refusedOutOfRange(refused, dlg, kAxisLimit[i - 1], {kLimitNames[i - 1]}, limit,
                              core::ranges::kLogAxisLimit))
            continue;
        ps.AXIS_LIMIT(i) = limit;
        read[i - 1] = true;
    }
    // Both limits of an axis in use: the minimum must lie below the
    // maximum, whether typed now or kept from before.
    for (int min = 1; min <= 3; min += 2) {
        const int max = min + 1;
        if (!(read[min - 1] && read[max - 1] && textio::isTrue(ps.USE_LIMIT(min)) && textio::isTrue(ps.USE_LIMIT(max))))
            continue;
        if (ps.AXIS_LIMIT(min) < ps.AXIS_LIMIT(max)) continue;
        const std::string minName(kLimitNames[min - 1]), maxName(kLimitNames[max - 1]);
        refuseValue(refused, dlg, kAxisLimit[min - 1], "Value refused",
                    minName + ": \"" + trimmed(editText(dlg, kAxisLimit[min - 1])) + "\" and " + maxName + ": \"" +
                        trimmed(editText(dlg, kAxisLimit[max - 1])) + "\" are refused: " + minName +
                        " must lie below " + maxName + ".");
    }
}

}  // namespace

DialogResult PAGE_SETUP_DIALOG() {
    DialogRecord& dlg = record();
    if (!platform::DLGINIT(kDialog, dlg)) {
        reportMissingLayout(kDialog);
        return DialogResult::cancelled();
    }
    show(dlg);
    // OK stores the settings whole, or stays open at a refused field.
    const bool accepted =
        runStoringDialog(dlg, [&dlg] { return storePage([&dlg](Refusals& refused) { store(refused, dlg); }); });
    forgetNumberTexts(dlg);
    platform::DLGUNINIT(dlg);
    if (!accepted) return DialogResult::cancelled();

    // Single plots are redrawn from the fit already held; the plots of the
    // MultiPlot list are refitted.
    const FollowUp redraw =
        core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0 ? FollowUp::Refresh : FollowUp::RefreshWithoutRefit;
    return DialogResult::accepted({redraw, FollowUp::SaveSettings});
}

}  // namespace dialogs
