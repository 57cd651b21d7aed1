#pragma once
// The data form each set is shown in by one plot-and-fit pass. While the y
// axis is logarithmic (PLOT_SETTINGS.PAGE_OPTION_A) a pass shows every set
// as frequencies; otherwise each set in its own display form
// (DATA_TYPE_DISP). The pass takes the forms once, as it prepares its set,
// and hands them to what it runs that reads a form: the conversion of the
// set and of the composite, the plot texts and points, the clicks and the
// drawing. The sets' display forms stay the user's all the while, so that
// whatever reads them (the reports, a save, the dialogs, the record of
// what a fit was made from) finds the forms the user chose.
#include <array>
#include <cstddef>

#include "core/code_tables.h"
#include "core/state.h"
#include "textio/array.h"

namespace app {

class PassForms {
public:
    // The forms of a pass made now.
    static PassForms now() {
        PassForms forms;
        const bool logAxis = textio::isTrue(core::PLOT_SETTINGS.PAGE_OPTION_A);
        for (core::Int s = 1; s <= core::kSets; ++s)
            forms.forms_[index(s)] = logAxis ? core::DATA_FREQUENCY : core::DATASET_INFO.DATA_TYPE_DISP(s);
        return forms;
    }
    // The form set s (1..5) is shown in.
    core::Int operator()(core::Int s) const { return forms_[index(s)]; }
    // Every set's, by set number.
    textio::Span1<const core::Int> all() const { return {forms_.data(), core::kSets}; }

private:
    static std::size_t index(core::Int s) { return static_cast<std::size_t>(s - 1); }
    std::array<core::Int, core::kSets> forms_{};
};

}  // namespace app
