#include "engine/workset.h"

namespace engine {

FitWorkset FIT_WORKSET;
CompositeSet COMPOSITE_SET;

}  // namespace engine
