#include "app/distplot.h"

namespace app {

// Placeholder until the real plot-and-fit pass replaces it.
void DISTPLOT() {}

}  // namespace app
