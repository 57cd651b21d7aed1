#pragma once
// What the plotting library keeps for the life of the process: the font
// state shared by the font selection and the label writer, the label
// writer's own state and the graph template GETGRAPHDEFAULTS stores the
// graph type in. Each member's initialiser is its value as the process
// starts; resetPlotModuleState() assigns a new ModuleState (tests, through
// the fresh start).
#include "core/member_count.h"
#include "plot/defaults.h"
#include "plot/lowlevel.h"
#include "plot/records.h"

namespace plot {

struct ModuleState {
    FontState font;
    LabelState label;
    GRAPH_SETTINGS graphTemplate = builtInGraphTemplate();
};

ModuleState& moduleState();

void resetPlotModuleState();

}  // namespace plot

// The module's state, each part with a block name and where it lives. The tests' snapshot of the whole state takes
// every one (tests/support/module_blocks.cpp); a member added to the module state goes in this list too, which the
// check after it counts.
#define QUIBLEN_PLOT_BLOCKS(X)                \
    X(FONT_STATE, plot::moduleState().font)   \
    X(LABEL_STATE, plot::moduleState().label) \
    X(GRAPH_TEMPLATE, plot::moduleState().graphTemplate)

static_assert(core::kMemberCount<plot::ModuleState> == 0 QUIBLEN_PLOT_BLOCKS(QUIBLEN_COUNT_MEMBER),
              "each member of the plotting library's module state is in QUIBLEN_PLOT_BLOCKS");
