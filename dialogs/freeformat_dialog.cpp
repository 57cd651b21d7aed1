// The free-format file parameters dialog.
#include "dialogs/freeformat_dialog.h"

#include <iterator>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"
#include "platform/api/dialog.h"
#include "textio/format.h"
#include "textio/read.h"
#include "textio/text.h"

namespace dialogs {

namespace {

using core::Int;
using core::Real;
using namespace platform;

constexpr int kDialogId = 113;

// Controls.
constexpr int kInstrumentExport = 1163;
constexpr int kLeadingRows = 1012;
constexpr int kTitleRow = 1069;
constexpr int kLeadingChars = 1011;
constexpr int kIntervals = 1009;
constexpr int kDensity = 1010;
constexpr int kDensityUnits = 1130;
constexpr int kDataForm = 1158;
constexpr int kSizeType = 1157;
constexpr int kSizeUnits = 1136;
constexpr int kErrorType = 1324;
constexpr int kDontShowAgain = 1162;
// Weighting radio buttons and their unit lists, by weighting 1..5.
constexpr int kWeightingButton[core::kWeightings] = {1119, 1120, 1121, 1122, 1123};
constexpr int kWeightUnitList[core::kWeightings] = {1118, 1103, 1104, 1105, 1106};

// The column grid: for column kinds 1..6 the radio buttons of file columns
// 1..10 and, last, "Not in file".
constexpr int kColumnButton[6][11] = {
    {1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1175},  // size
    {1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 1186},  // distribution data
    {1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1197},  // size correction
    {1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1208},  // data correction
    {1230, 1231, 1232, 1233, 1235, 1236, 1237, 1238, 1239, 1240, 1234},  // data error
    {1376, 1377, 1378, 1379, 1380, 1381, 1382, 1383, 1384, 1385, 1386},  // include/exclude
};
constexpr int kGridColumns = 10;
static_assert(std::size(kColumnButton) == core::kColumnKinds.size(), "a row of buttons per column kind");

constexpr const char* kSizeTypes[] = {"Geometric diameter", "Aerodynamic diameter"};
constexpr const char* kErrorTypes[] = {"Enter absolute errors", "Enter fractional errors"};

// The item of the data-form list ("Classified", "Frequency", "Cumulative
// less than", "Cumulative greater than") that shows a template's data
// form: normalised cumulative data under their plain forms, none for a
// form the list does not offer.
int dataFormItem(Int code) {
    switch (code) {
        case core::DATA_NORM_CUM_LESS: return itemOfCode(dataFormList(), core::DATA_CUM_LESS);
        case core::DATA_NORM_CUM_GREATER: return itemOfCode(dataFormList(), core::DATA_CUM_GREATER);
        default: return itemOfCode(dataFormList(), code);
    }
}

// A list of count items, item i the text itemText(i), item `selected`
// selected.
void setItems(DialogRecord& dlg, int id, int count, const auto& itemText, int selected) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) items.emplace_back(itemText(i));
    setComboItems(dlg, id, items, selected);
}

// The text without its leading and trailing blanks.
std::string stripped(std::string_view t) {
    const auto first = t.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(textio::trimRight(t.substr(first)));
}

// The density as F15.5, left-adjusted.
std::string densityText(Real v) { return stripped(textio::formatF(v, 15, 5)); }

// Counts are shown left-adjusted, as whole numbers.
void setCount(DialogRecord& dlg, int id, Int value) { DLGSETCHAR(dlg, id, std::to_string(value)); }

// A count typed in an edit: a whole number of 0 or more (an emptied edit
// is 0); anything else is refused.
void readCount(Refusals& refused, DialogRecord& dlg, int id, std::string_view label, Int& target) {
    const std::string typed = editText(dlg, id);
    Int v = 0;
    if (textio::readI(typed, v) == textio::ReadStatus::Ok && v >= 0)
        target = v;
    else
        reportNotANumber(refused, dlg, id, {label}, typed, "a whole number of 0 or more");
}

void fill(DialogRecord& dlg, const FreeFormatAsk& ask) {
    const auto& ff = core::FREEFORMAT;
    const auto& units = core::UNITS;
    const auto& names = core::UNIT_NAMES;

    DLGSETLOG(dlg, kInstrumentExport, ff.FF_INSTRUMENT_EXPORT);
    setCount(dlg, kLeadingRows, ff.FF_LEADING_ROWS);
    DLGSETLOG(dlg, kTitleRow, textio::toLogical(ff.FF_TITLE_ROW == 1));
    setCount(dlg, kLeadingChars, ff.FF_LEADING_CHARS);
    setCount(dlg, kIntervals, ff.FF_INTERVALS);

    // The grid: the button of the kind's file column, "Not in file" for 0.
    for (const core::ColumnKind& kind : core::kColumnKinds) {
        const int n = kind.code;
        const Int j = ff.FF_KIND_COLUMN(n);
        if (j >= 1 && j <= kGridColumns)
            DLGSETLOG(dlg, kColumnButton[n - 1][j - 1], textio::kTrue);
        else if (j == 0)
            DLGSETLOG(dlg, kColumnButton[n - 1][kGridColumns], textio::kTrue);
    }

    DLGSETCHAR(dlg, kDensity, densityText(ff.FF_DENSITY));
    setItems(
        dlg, kDensityUnits, core::kDensityUnits, [&](int i) { return names.DENSITY_UNIT_NAMES(i).str(); },
        units.FF_DENSITY_UNITS);
    // The normalised cumulative forms stand under their plain forms'
    // items; a list left on its item keeps the code it was shown with.
    showChoice(dlg, kDataForm, dataFormList(), dataFormItem(ff.FF_DATA_TYPE), ff.FF_DATA_TYPE);
    const int sizeItem = ff.FF_SIZE_TYPE == core::SIZE_DP ? 1 : ff.FF_SIZE_TYPE == core::SIZE_AERO ? 2 : 0;
    setItems(
        dlg, kSizeType, 2, [](int i) { return kSizeTypes[i - 1]; }, sizeItem);
    setItems(
        dlg, kSizeUnits, core::kSizeUnits, [&](int i) { return names.SIZE_UNIT_NAMES_FILE(core::SIZE_DP, i).str(); },
        units.FF_SIZE_UNITS);

    // Weighting: the template's own button and unit; the other lists show
    // the unit last chosen for their weighting in the current data set.
    const Int k = ask.set;
    for (int w = 1; w <= core::kWeightings; ++w) {
        if (w == ff.FF_WEIGHTING) DLGSETLOG(dlg, kWeightingButton[w - 1], textio::kTrue);
        const int count = w == core::WEIGHT_NUMBER ? 2 : core::kWeightUnits;
        const Int unit = w == ff.FF_WEIGHTING         ? units.FF_WEIGHT_UNITS
                         : k >= 1 && k <= core::kSets ? core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k)
                                                      : 0;
        setItems(
            dlg, kWeightUnitList[w - 1], count, [&](int u) { return names.WEIGHT_UNIT_NAMES_FILE(w, u).str(); }, unit);
    }
    setItems(
        dlg, kErrorType, 2, [](int i) { return kErrorTypes[i - 1]; }, units.FF_ERROR_TYPE);
    DLGSETLOG(dlg, kDontShowAgain, ask.turnedOff ? textio::kFalse : core::DIALOG_STATE.FF_DIALOG_OPTION);
}

void store(Refusals& refused, DialogRecord& dlg, const FreeFormatAsk& ask) {
    auto& ff = core::FREEFORMAT;
    auto& units = core::UNITS;

    ff.FF_INSTRUMENT_EXPORT = textio::toLogical(isChecked(dlg, kInstrumentExport));
    readCount(refused, dlg, kLeadingRows, "Number of rows at top of file to read and disregard", ff.FF_LEADING_ROWS);
    ff.FF_TITLE_ROW = isChecked(dlg, kTitleRow) ? 1 : 0;
    readCount(refused, dlg, kLeadingChars,
              "Number of characters at beginning of each remaining row to read and discard", ff.FF_LEADING_CHARS);
    readCount(refused, dlg, kIntervals, "Number of rows of data to read", ff.FF_INTERVALS);

    // The grid: the highest set column of each row, 0 for none.
    for (const core::ColumnKind& kind : core::kColumnKinds) {
        const int n = kind.code;
        ff.FF_KIND_COLUMN(n) = 0;
        for (int j = 1; j <= kGridColumns; ++j)
            if (isChecked(dlg, kColumnButton[n - 1][j - 1])) ff.FF_KIND_COLUMN(n) = j;
    }

    // The density from the first 11 characters of its text; the text as
    // shown gives back the value itself, unrounded.
    const std::string typed = editText(dlg, kDensity);
    if (typed != densityText(ff.FF_DENSITY)) {
        const std::string field = typed.substr(0, std::min<std::size_t>(typed.size(), 11));
        Real density = 0;
        double wide = 0;
        if (textio::readF(field, 0, density) == textio::ReadStatus::Ok) {
            if (!refusedOutOfRange(refused, dlg, kDensity, {"Particle density"}, density, core::ranges::kDensity))
                ff.FF_DENSITY = density;
        } else if (textio::readF(field, 0, wide) == textio::ReadStatus::Ok) {
            // A number, but beyond the 32-bit reals ("1e40").
            reportRefusedNumber(refused, dlg, kDensity, {"Particle density"}, typed,
                                "it must be " + core::ranges::kDensity.text() + ".");
        } else {
            reportNotANumber(refused, dlg, kDensity, {"Particle density"}, typed);
        }
    }

    if (const int u = selectedItem(dlg, kDensityUnits); u >= 1 && u <= core::kDensityUnits) units.FF_DENSITY_UNITS = u;
    readChoice(dlg, kDataForm, dataFormList(), ff.FF_DATA_TYPE);
    const int sizeItem = selectedItem(dlg, kSizeType);
    if (sizeItem == 1) ff.FF_SIZE_TYPE = core::SIZE_DP;
    if (sizeItem == 2) ff.FF_SIZE_TYPE = core::SIZE_AERO;
    if (const int u = selectedItem(dlg, kSizeUnits); u >= 1 && u <= core::kSizeUnits) units.FF_SIZE_UNITS = u;

    for (int w = 1; w <= core::kWeightings; ++w)
        if (isChecked(dlg, kWeightingButton[w - 1])) ff.FF_WEIGHTING = w;
    if (ff.FF_WEIGHTING >= 1 && ff.FF_WEIGHTING <= core::kWeightings) {
        const int count = ff.FF_WEIGHTING == core::WEIGHT_NUMBER ? 2 : core::kWeightUnits;
        if (const int u = selectedItem(dlg, kWeightUnitList[ff.FF_WEIGHTING - 1]); u >= 1 && u <= count)
            units.FF_WEIGHT_UNITS = u;
    }
    if (const int e = selectedItem(dlg, kErrorType); e >= 1 && e <= 2) units.FF_ERROR_TYPE = e;
    auto& option = core::DIALOG_STATE.FF_DIALOG_OPTION;
    if (isChecked(dlg, kDontShowAgain))
        option = textio::kTrue;
    else if (!ask.turnedOff)
        option = textio::kFalse;
}

}  // namespace

DialogResult FREEFORMAT_FILE_DIALOG() { return freeFormatDialogFor({.set = core::DATASET_INFO.CURRENT_SET}); }

DialogResult freeFormatDialogFor(const FreeFormatAsk& ask) {
    dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND = FREEFORMAT_DIALOG_KIND;
    DialogRecord dlg;
    if (!loadDialog(kDialogId, dlg)) return DialogResult::cancelled();
    fill(dlg, ask);
    // OK stores the template whole, or stays open at a refused field.
    const bool accepted = runStoringDialog(
        dlg, [&dlg, &ask] { return storePage([&dlg, &ask](Refusals& refused) { store(refused, dlg, ask); }); });
    if (!accepted) {
        releaseDialog(dlg);
        return DialogResult::cancelled();
    }
    core::rebuildFreeFormatColumnMap();
    releaseDialog(dlg);
    return DialogResult::accepted({FollowUp::SaveSettings});
}

}  // namespace dialogs
