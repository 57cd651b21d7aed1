#pragma once
// The plot-and-fit pass of the data set CURRENT_SET.
namespace app {

// One pass of the refresh for CURRENT_SET: fit, report, draw, menus.
void DISTPLOT();

}  // namespace app
