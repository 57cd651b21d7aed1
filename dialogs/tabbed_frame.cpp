// The tabbed data-set dialog frame and its number texts.
#include "dialogs/tabbed_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/messages.h"
#include "core/state_checkpoint.h"
#include "dialogs/module_state.h"
#include "textio/beyond_latin1.h"
#include "textio/format.h"
#include "textio/latin1.h"
#include "textio/read.h"

namespace dialogs {

using platform::DialogRecord;

TabbedDialogRecords& dataDialogRecords() { return detail::moduleState().records->data; }

std::string tabLabel(int k) { return k == core::kCompositeSet ? "Composite data" : "Data set " + std::to_string(k); }

bool openTabbedDialog(TabbedDialogRecords& r, const TabbedDialogLayout& layout, platform::DialogCallback showSub,
                      platform::DialogCallback changeTabSub) {
    forgetNumberTexts(r.main);
    forgetNumberTexts(r.page);
    // 1. The main dialog; 2. its callbacks (DLGINIT drops earlier ones, so
    // they are registered after it).
    const bool mainLoaded = platform::DLGINIT(layout.mainDialog, r.main);
    platform::DLGSETSUB(r.main, layout.mainDialog, std::move(showSub));
    platform::DLGSETSUB(r.main, layout.tabControl, std::move(changeTabSub));
    // 3. The tabs, each showing the page dialog.
    platform::DLGSETINT(r.main, layout.tabControl, layout.tabs);
    for (int k = 1; k <= layout.tabs; ++k) {
        platform::DLGSETCHAR(r.main, layout.tabControl, tabLabel(k), k);
        platform::DLGSETINT(r.main, layout.tabControl, layout.pageDialog, k);
    }
    // 4. The page.
    const bool pageLoaded = platform::DLGINIT(layout.pageDialog, r.page);
    if (mainLoaded && pageLoaded) return true;
    const int missing = mainLoaded ? layout.pageDialog : layout.mainDialog;
    platform::DLGUNINIT(r.main);
    platform::DLGUNINIT(r.page);
    reportMissingLayout(missing);
    return false;
}

void reportMissingLayout(int dialogId) {
    core::POPUP_MESSAGE("Dialog not found", "The layout of dialog " + std::to_string(dialogId) + " is missing in " +
                                                textio::nameText(platform::dialogResourceFolder()) + ".");
}

bool runStoringDialog(DialogRecord& dlg, std::function<bool()> storeOnOk) {
    // OK has a callback of its own: it ends the dialog only once the store
    // has passed (DLGMODAL then returns OK's id).
    platform::DLGSETSUB(dlg, platform::DLG_IDOK, [store = std::move(storeOnOk)](DialogRecord& d, int, int) {
        if (store()) platform::DLGEXIT(d);
    });
    return platform::DLGMODAL(dlg) == platform::DLG_IDOK;
}

bool runTabbedDialog(TabbedDialogRecords& r, std::function<bool()> storeOnOk) {
    return runStoringDialog(r.main, std::move(storeOnOk));
}

void releaseTabbedDialog(TabbedDialogRecords& r) {
    platform::DLGUNINIT(r.main);
    platform::DLGUNINIT(r.page);
    forgetNumberTexts(r.main);
    forgetNumberTexts(r.page);
}

void showTabbedPage(DialogRecord& dlg, int callbackType, int tabControl, DialogRecord& page) {
    if (callbackType != platform::DLG_INIT) return;
    platform::DLGMODELESS(page, platform::DLG_SHOWNOACTIVATE, platform::GetDlgItem(dlg.hwnd(), tabControl));
    platform::DLGSETINT(dlg, tabControl, 1, platform::DLG_STATE);
}

int selectedTab(DialogRecord& dlg, int tabControl) {
    int k = 0;
    platform::DLGGETINT(dlg, tabControl, k, platform::DLG_STATE);
    return k;
}

void focusTabControl(DialogRecord& dlg, int tabControl) {
    platform::SetFocus(platform::GetDlgItem(dlg.hwnd(), tabControl));
}

void focusFirstField(DialogRecord& page) {
    if (!page.layout()) return;
    using platform::ControlKind;
    for (const platform::ControlLayout& c : page.layout()->controls) {
        const bool field = c.kind == ControlKind::Edit || c.kind == ControlKind::ComboList ||
                           c.kind == ControlKind::ComboEdit || c.kind == ControlKind::ListBox ||
                           c.kind == ControlKind::CheckBox || c.kind == ControlKind::RadioButton;
        const platform::ControlState* state = c.id > 0 ? page.control(c.id) : nullptr;
        if (!field || !state || !state->enabled) continue;
        platform::SetFocus(platform::GetDlgItem(page.hwnd(), c.id));
        return;
    }
}

void changeTabbedPage(DialogRecord& dlg, int tabControl, const std::function<bool()>& storeShown, PageRoutine writer) {
    const int k = selectedTab(dlg, tabControl);
    if (!storeShown()) {
        // The page stays on the set shown, at the refused field.
        platform::DLGSETINT(dlg, tabControl, core::DATASET_INFO.PAGE_SET, platform::DLG_STATE);
        return;
    }
    writer(k);
    focusTabControl(dlg, tabControl);
}

// ================================================================ storing a page
namespace {

// Where a field stands on its dialog, in its dialog's units: a page's
// fields are offset by the control the page is shown in.
struct FieldPlace {
    int y = 0, x = 0;
    friend bool operator<(const FieldPlace& a, const FieldPlace& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

FieldPlace placeOf(DialogRecord* dlg, int id) {
    FieldPlace at;
    for (DialogRecord* r = dlg; r != nullptr; r = r->parent()) {
        if (const platform::ControlState* c = r->control(id)) {
            at.y += c->layout.y;
            at.x += c->layout.x;
        }
        id = r->parentControl();
    }
    return at;
}

}  // namespace

std::vector<Refusal> gatherRefusals(const std::function<void(Refusals&)>& store) {
    Refusals refused;
    store(refused);
    return std::move(refused.gathered);
}

void tellRefusals(std::vector<Refusal> refusals) {
    // A field once: the first of its refusals.
    std::vector<Refusal> once;
    for (Refusal& r : refusals) {
        const bool seen =
            std::any_of(once.begin(), once.end(), [&](const Refusal& o) { return o.dlg == r.dlg && o.id == r.id; });
        if (!seen) once.push_back(std::move(r));
    }
    std::stable_sort(once.begin(), once.end(),
                     [](const Refusal& a, const Refusal& b) { return placeOf(a.dlg, a.id) < placeOf(b.dlg, b.id); });
    // One message names them all, each field once: its own caption when
    // the fields were refused alike, else "Values refused".
    if (!once.empty()) {
        std::string caption = once.front().caption, text;
        for (const Refusal& r : once) {
            if (r.caption != caption) caption = "Values refused";
            text += (text.empty() ? "" : "\n") + r.text;
        }
        core::POPUP_MESSAGE(caption, text);
    }
    if (!once.empty() && once.front().dlg != nullptr)
        platform::SetFocus(platform::GetDlgItem(once.front().dlg->hwnd(), once.front().id));
}

namespace {

// A copy of the dialogs' own blocks (QUIBLEN_DIALOGS_BLOCKS), made when it
// is constructed; restore() puts it back.
struct DialogsBlocksCopy {
#define QUIBLEN_COPY_BLOCK(name, place) std::remove_reference_t<decltype(place)> name = place;
    QUIBLEN_DIALOGS_BLOCKS(QUIBLEN_COPY_BLOCK)
#undef QUIBLEN_COPY_BLOCK
    void restore() const {
#define QUIBLEN_PUT_BACK_BLOCK(name, place) place = name;
        QUIBLEN_DIALOGS_BLOCKS(QUIBLEN_PUT_BACK_BLOCK)
#undef QUIBLEN_PUT_BACK_BLOCK
    }
};

}  // namespace

bool storePage(const std::function<void(Refusals&)>& store) {
    // Every block a reader may write, not only those it is known to: the
    // shared blocks into the checkpoint's kept buffer (the point store is
    // large), the dialogs' own beside it.
    const core::StateCheckpoint shared(core::StateCheckpoint::kEveryBlock);
    const auto own = std::make_unique<const DialogsBlocksCopy>();
    std::vector<Refusal> refused = gatherRefusals(store);
    if (refused.empty()) return true;
    const core::Int pageSet = core::DATASET_INFO.PAGE_SET;
    shared.restore();
    own->restore();
    core::DATASET_INFO.PAGE_SET = pageSet;
    tellRefusals(std::move(refused));
    return false;
}

void refuseValue(Refusals& refused, DialogRecord& dlg, int id, std::string_view caption, std::string text) {
    if (refused.shownAtOnce) {
        core::POPUP_MESSAGE(caption, text);
        return;
    }
    refused.gathered.push_back({&dlg, id, std::string(caption), std::move(text)});
}

// ================================================================ number texts
namespace {

using detail::ShownNumber;

std::map<detail::ShownKey, ShownNumber>& shownNumbers() { return detail::moduleState().shownNumbers; }

}  // namespace

namespace {

std::string_view trimmedBothEnds(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The descriptor's field, left-adjusted in the 25-character field and
// trimmed; empty when the value does not fit (asterisks).
std::string leftAdjusted(const std::string& field) {
    if (field.find('*') != std::string::npos) return {};
    return std::string(trimmedBothEnds(field));
}

std::string writeReal(double v, EditDescriptor d) {
    switch (d.kind) {
        case EditDescriptor::I: return textio::formatF(v, d.w, 0);  // a real under Iw: its whole number
        case EditDescriptor::F: return textio::formatF(v, d.w, d.d);
        case EditDescriptor::PG: return textio::format1PG(v, d.w, d.d);
    }
    return {};
}

void remember(DialogRecord& dlg, int id, const std::string& text, double value) {
    platform::DLGSETCHAR(dlg, id, text);
    shownNumbers()[{&dlg, id}] = ShownNumber{text, value};
}

// The value an untouched field was written from.
const ShownNumber* untouched(DialogRecord& dlg, int id, std::string_view text) {
    auto it = shownNumbers().find({&dlg, id});
    if (it == shownNumbers().end() || it->second.text != trimmedBothEnds(text)) return nullptr;
    return &it->second;
}

// "Data set 2, Mode 5 Mean, Max Value: "text"" (no set for a field of a
// main dialog).
std::string fieldAndText(NumberField field, std::string_view text) {
    std::string where = field.set > 0 ? tabLabel(field.set) + ", " : std::string();
    return where + std::string(field.label) + ": \"" + std::string(trimmedBothEnds(text)) + "\"";
}

// The range of what a field's type holds, for a field read without a
// range of its own: the 32-bit integers, the finite 32-bit reals.
template <typename T>
core::ValueRange typeRange() {
    if constexpr (std::is_integral_v<T>)
        return {static_cast<double>(std::numeric_limits<T>::min()), static_cast<double>(std::numeric_limits<T>::max())};
    else
        return {-core::ranges::kLargestReal, core::ranges::kLargestReal};
}

// The tail of a refusal's message shown at once: the reading goes on with
// the value the field held.
std::string keptTail(const Refusals& refused) {
    return refused.shownAtOnce ? std::string(" The previous value is kept.") : std::string();
}

// Reads an edit through parse (an edit-descriptor read of the text), or
// gives the value an untouched field was written from. A text that parse
// does not take but that reads as a number says what is wrong with it: a
// number with a fraction in a whole-number field ("2.5"), or one beyond
// what the field holds ("1e9" intervals, "1e40" as a 32-bit real), with
// the field's range (range, else that of its type). A whole number written
// with a point or an exponent ("2.0", "1e2") is taken in a whole-number
// field.
template <typename T, typename Parse>
bool readNumber(Refusals& refused, DialogRecord& dlg, int id, T& value, NumberField field, Parse parse,
                int impliedDecimals, const core::ValueRange* range) {
    std::string text;
    if (!platform::DLGGETCHAR(dlg, id, text)) return false;
    if (const ShownNumber* shown = untouched(dlg, id, text)) {
        value = static_cast<T>(shown->value);
        return true;
    }
    T v{};
    if (parse(std::string_view(text), v) == textio::ReadStatus::Ok) {
        value = v;
        return true;
    }
    double wide = 0;
    if (textio::readF(text, impliedDecimals, wide) != textio::ReadStatus::Ok) {
        // A field with a range says what it takes.
        if (range)
            refuseValue(
                refused, dlg, id, "Not a number",
                fieldAndText(field, text) + " is not a number: it must be " + range->text() + "." + keptTail(refused));
        else
            reportNotANumber(refused, dlg, id, field, text);
        return false;
    }
    if constexpr (std::is_integral_v<T>) {
        if (wide != std::trunc(wide)) {
            refuseValue(refused, dlg, id, "Value refused",
                        fieldAndText(field, text) + " is not a whole number." + keptTail(refused));
            return false;
        }
        if (typeRange<T>().contains(wide)) {
            value = static_cast<T>(wide);
            return true;
        }
    }
    reportRefusedNumber(refused, dlg, id, field, text, "it must be " + (range ? *range : typeRange<T>()).text() + ".");
    return false;
}

}  // namespace

std::string numberText(core::Int value, EditDescriptor descriptor) {
    std::string t = leftAdjusted(descriptor.kind == EditDescriptor::I ? textio::formatI(value, descriptor.w)
                                                                      : writeReal(value, descriptor));
    return t.empty() ? leftAdjusted(textio::formatI(value, 11)) : t;
}

std::string numberText(core::Real value, EditDescriptor descriptor) {
    // A float widens to double exactly; the descriptor rounds from there.
    std::string t = leftAdjusted(writeReal(static_cast<double>(value), descriptor));
    return t.empty() ? leftAdjusted(textio::format1PG(static_cast<double>(value), 15, 4)) : t;
}

void setNumberText(DialogRecord& dlg, int id, core::Int value, EditDescriptor descriptor) {
    remember(dlg, id, numberText(value, descriptor), value);
}

void setNumberText(DialogRecord& dlg, int id, core::Real value, EditDescriptor descriptor) {
    remember(dlg, id, numberText(value, descriptor), static_cast<double>(value));
}

namespace {

bool readInt(Refusals& refused, DialogRecord& dlg, int id, core::Int& value, NumberField field,
             const core::ValueRange* range) {
    return readNumber(
        refused, dlg, id, value, field, [](std::string_view text, core::Int& v) { return textio::readI(text, v); }, 0,
        range);
}

bool readReal(Refusals& refused, DialogRecord& dlg, int id, core::Real& value, NumberField field, int impliedDecimals,
              const core::ValueRange* range) {
    return readNumber(
        refused, dlg, id, value, field,
        [impliedDecimals](std::string_view text, core::Real& v) { return textio::readF(text, impliedDecimals, v); },
        impliedDecimals, range);
}

}  // namespace

bool readNumberText(Refusals& refused, DialogRecord& dlg, int id, core::Int& value, NumberField field) {
    return readInt(refused, dlg, id, value, field, nullptr);
}

bool readNumberText(Refusals& refused, DialogRecord& dlg, int id, core::Real& value, NumberField field,
                    int impliedDecimals) {
    return readReal(refused, dlg, id, value, field, impliedDecimals, nullptr);
}

void reportNotANumber(Refusals& refused, DialogRecord& dlg, int id, NumberField field, std::string_view text,
                      std::string_view expected) {
    refuseValue(refused, dlg, id, "Not a number",
                fieldAndText(field, text) + " is not " + std::string(expected) + "." + keptTail(refused));
}

bool numberTextEdited(DialogRecord& dlg, int id) {
    std::string text;
    platform::DLGGETCHAR(dlg, id, text);
    return untouched(dlg, id, text) == nullptr;
}

void reportRefusedNumber(Refusals& refused, DialogRecord& dlg, int id, NumberField field, std::string_view text,
                         std::string_view reason) {
    refuseValue(refused, dlg, id, "Value refused",
                fieldAndText(field, text) + " is refused: " + std::string(reason) + keptTail(refused));
}

bool refusedOutOfRange(Refusals& refused, DialogRecord& dlg, int id, NumberField field, double value,
                       const core::ValueRange& range) {
    if (range.contains(value) || !numberTextEdited(dlg, id)) return false;
    reportRefusedNumber(refused, dlg, id, field, editText(dlg, id), "it must be " + range.text() + ".");
    return true;
}

bool readNumberInRange(Refusals& refused, DialogRecord& dlg, int id, core::Int& value, NumberField field,
                       const core::ValueRange& range) {
    core::Int v = value;
    if (!readInt(refused, dlg, id, v, field, &range) || refusedOutOfRange(refused, dlg, id, field, v, range))
        return false;
    value = v;
    return true;
}

bool readNumberInRange(Refusals& refused, DialogRecord& dlg, int id, core::Real& value, NumberField field,
                       const core::ValueRange& range) {
    core::Real v = value;
    if (!readReal(refused, dlg, id, v, field, 0, &range) || refusedOutOfRange(refused, dlg, id, field, v, range))
        return false;
    value = v;
    return true;
}

void forgetNumberTexts(const DialogRecord& dlg) {
    auto& shown = shownNumbers();
    for (auto it = shown.begin(); it != shown.end();) it = it->first.first == &dlg ? shown.erase(it) : std::next(it);
}

// ================================================================ helpers
bool isChecked(DialogRecord& dlg, int id) {
    textio::logical v = textio::kFalse;
    platform::DLGGETLOG(dlg, id, v);
    return textio::isTrue(v);
}

void setComboItems(DialogRecord& dlg, int id, const std::vector<std::string>& items) {
    platform::DLGSETINT(dlg, id, static_cast<int>(items.size()), platform::DLG_NUMITEMS);
    for (std::size_t i = 0; i < items.size(); ++i) platform::DLGSETCHAR(dlg, id, items[i], static_cast<int>(i) + 1);
}

void setComboItems(DialogRecord& dlg, int id, const std::vector<std::string>& items, int selected) {
    setComboItems(dlg, id, items);
    platform::DLGSETINT(dlg, id, selected, platform::DLG_STATE);
}

int selectedItem(DialogRecord& dlg, int id) {
    int item = 0;
    platform::DLGGETINT(dlg, id, item, platform::DLG_STATE);
    return item;
}

std::string editText(DialogRecord& dlg, int id) {
    std::string text;
    platform::DLGGETCHAR(dlg, id, text);
    return text;
}

std::optional<std::string> fieldText(Refusals& refused, DialogRecord& dlg, int id, NumberField field) {
    std::string text = editText(dlg, id);
    const char32_t c = textio::firstOutsideLatin1(text);
    if (c == 0) return text;
    const std::string where = field.set > 0 ? tabLabel(field.set) + ", " : std::string();
    refuseValue(refused, dlg, id, "Text refused",
                where + std::string(field.label) + ": the character " + textio::quotedWithCode(c) +
                    " cannot be kept: the field holds only the characters of Latin-1 (such as \xE9, \xB5, \xB0)." +
                    keptTail(refused));
    return std::nullopt;
}

void setLeftAdjustedText(DialogRecord& dlg, int id, std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    platform::DLGSETCHAR(dlg, id,
                         first == std::string_view::npos ? std::string_view() : textio::trimRight(text.substr(first)));
}

}  // namespace dialogs
