#pragma once
// Data sets put straight into the point store, and the user's actions on
// the data editor's grid, for the tests of the data-set page and its
// dialogs.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_set_page.h"
#include "platform/api/dialog.h"
#include "support/set_layout.h"

namespace dialogs::testing {

using platform::DialogAction;

// One row of the editor as the user types it; an empty text leaves the
// cell as it is.
struct Row {
    std::string size;
    std::string data;
};

class DataDialogsFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        core::APP_STATE.AUTO_REFIT = 0;  // tests of the refresh turn it on
    }

    // Component set k as a reader leaves it: `sizes` are the boundaries of
    // classified and cumulative data (one more than the intervals) or the
    // point sizes of frequency data; `data` one value per interval
    // (cumulative: per boundary).
    static void putSet(int k, core::Int form, const std::vector<float>& sizes, const std::vector<float>& data) {
        auto& I = core::DATASET_INFO;
        auto& P = core::DATASET_POINTS;
        const bool frequency = form == core::DATA_FREQUENCY;
        const int n = frequency ? int(sizes.size()) : int(sizes.size()) - 1;
        I.DATA_TYPE_IN(k) = form;
        test_support::placeComponentSet(k, n);
        I.FIT_FIRST(k) = I.FIRST(k);
        I.FIT_LAST(k) = I.LAST(k);
        for (std::size_t j = 0; j < sizes.size(); ++j)
            (frequency ? P.POINT_SIZE2 : P.POINT_SIZE)(I.FIRST(k) + int(j)) = sizes[j];
        for (std::size_t j = 0; j < data.size(); ++j) P.POINT_DATA(I.FIRST(k) + int(j)) = data[j];
    }
    // A classified set of n log-spaced intervals from `low` on, data 1, 2,
    // 3, ...
    static void putLogSet(int k, int n, float low = 0.1f, float ratio = 1.5f) {
        std::vector<float> sizes, data;
        for (int i = 0; i <= n; ++i) sizes.push_back(low * std::pow(ratio, float(i)));
        for (int i = 1; i <= n; ++i) data.push_back(float(i));
        putSet(k, core::DATA_CLASSIFIED, sizes, data);
    }

    // The actions that type rows into the grid from grid row 1 on.
    static std::vector<DialogAction> typeRows(const std::vector<Row>& rows, int firstGridRow = 1) {
        std::vector<DialogAction> a;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const int r = firstGridRow + int(j);
            if (!rows[j].size.empty()) a.push_back(DialogAction::type(editor_grid::sizeCell(r), rows[j].size));
            if (!rows[j].data.empty()) a.push_back(DialogAction::type(editor_grid::dataCell(r), rows[j].data));
        }
        return a;
    }
    static std::vector<DialogAction> join(std::vector<std::vector<DialogAction>> parts) {
        std::vector<DialogAction> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    // The set's sizes from FIRST to LAST + 1 (POINT_SIZE2 up to LAST for
    // frequency data) and data from FIRST to LAST (+ 1 for cumulative).
    static std::vector<float> sizesOf(int k) {
        const auto& I = core::DATASET_INFO;
        std::vector<float> v;
        const bool frequency = I.DATA_TYPE_IN(k) == core::DATA_FREQUENCY;
        for (int i = I.FIRST(k); i <= I.LAST(k) + (frequency ? 0 : 1); ++i)
            v.push_back((frequency ? core::DATASET_POINTS.POINT_SIZE2 : core::DATASET_POINTS.POINT_SIZE)(i));
        return v;
    }
    static std::vector<float> dataOf(int k) {
        const auto& I = core::DATASET_INFO;
        std::vector<float> v;
        const bool cumulative = I.DATA_TYPE_IN(k) >= core::DATA_CUM_LESS;
        for (int i = I.FIRST(k); i <= I.LAST(k) + (cumulative ? 1 : 0); ++i)
            v.push_back(core::DATASET_POINTS.POINT_DATA(i));
        return v;
    }

    // A look at the page of an open tabbed dialog.
    static DialogAction onPage(int tabControl, std::function<void(platform::DialogRecord&)> f) {
        return DialogAction::look([tabControl, f](platform::DialogRecord& d) { f(pageIn(d, tabControl)); });
    }
    static bool enabled(platform::DialogRecord& dlg, int id) {
        int v = 0;
        platform::DLGGETINT(dlg, id, v, platform::DLG_ENABLE);
        return v != 0;
    }
};

}  // namespace dialogs::testing
