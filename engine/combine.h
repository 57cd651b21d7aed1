#pragma once
// The composite builder: lays a log-even grid over the component sets that
// join the composite, apportions every set's amounts onto it, rescales later
// sets against earlier ones where asked and combines them by overlay code.
#include <cstdint>

namespace engine {

// Builds the composite of component sets FIRST_SET..LAST_SET (1..4) from
// FIT_WORKSET into COMPOSITE_SET. Always writes SETS_COMBINED, the number
// of joining sets; writes the rest of COMPOSITE_SET only when at least two
// sets join, and otherwise leaves the previous composite as it was. A
// composite that would need more than its 4002 intervals is not built
// either: SETS_COMBINED is then 0. Reads TRIM_TO_INCLUDED and
// COMBINE_STRATEGY from ENGINE_OPTIONS.
void COMBINE(std::int32_t FIRST_SET, std::int32_t LAST_SET);

}  // namespace engine
