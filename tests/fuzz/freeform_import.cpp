// The free-format import on any bytes as the foreign table, under a
// template of any values its reader and dialog let through (counts from 0
// to the largest, every column map, form, size type, weighting and unit),
// into any component set; a table it refuses changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/code_tables.h"
#include "core/state.h"
#include "files/freeform_import.h"
#include "fresh_program.h"
#include "support/state_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    fuzz::Input in(data, size);
    auto count = [&in] { return in.flag() ? in.inRange(0, 5) : fuzz::hostileInt(in, 0) & INT32_MAX; };
    auto& ff = core::FREEFORMAT;
    ff.FF_LEADING_ROWS = count();
    ff.FF_LEADING_CHARS = count();
    ff.FF_INTERVALS = count();
    for (int n = 1; n <= 6; ++n) ff.FF_KIND_COLUMN(n) = in.inRange(0, 10);
    ff.FF_DATA_TYPE = in.inRange(core::DATA_XY, core::DATA_NORM_CUM_GREATER);
    ff.FF_SIZE_TYPE = in.inRange(core::SIZE_DP, core::SIZE_USER);
    ff.FF_WEIGHTING = in.inRange(core::WEIGHT_NUMBER, core::WEIGHT_MASS);
    ff.FF_DENSITY = static_cast<float>(in.inRange(1, 20000)) / 1000.0f;
    ff.FF_TITLE_ROW = in.flag();
    core::UNITS.FF_SIZE_UNITS = in.inRange(1, core::kSizeUnits);
    core::UNITS.FF_WEIGHT_UNITS = in.inRange(1, ff.FF_WEIGHTING == core::WEIGHT_NUMBER ? 2 : core::kWeightUnits);
    core::UNITS.FF_DENSITY_UNITS = in.inRange(1, core::kDensityUnits);
    core::rebuildFreeFormatColumnMap();
    const core::Int k = in.inRange(1, 4);
    const core::logical newSet = in.flag() ? core::kTrue : core::kFalse;

    const std::string file = fuzz::writeScratch("table.txt", in.rest());
    static test_support::StateSnapshot before;
    before.retake();
    const core::Outcome read = files::READFREEFORM(file, k, newSet);
    if (!read.ok() && !before.unchanged()) std::abort();
    core::tell(read);
    return 0;
}
