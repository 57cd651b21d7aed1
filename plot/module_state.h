#pragma once
// What the plotting library keeps for the life of the process: the font
// state shared by the font selection and the label writer, the label
// writer's own state and the graph template GETGRAPHDEFAULTS stores the
// graph type in. Each member's initialiser is its value as the process
// starts; resetPlotModuleState() assigns a new ModuleState (tests, through
// the fresh start).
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
