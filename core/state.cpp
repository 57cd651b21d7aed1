// The single definitions of the program-wide state blocks. Their initial
// values are the default member initialisers of core/state.h.
#include "core/state.h"

#include "core/state_blocks.h"

#include <type_traits>

namespace core {

PerModeSet<Int> initialFitFunctions() {
    PerModeSet<Int> f{};
    for (int k = 1; k <= kSets; ++k) {
        f(1, k) = 2;     // lognormal
        f(2, k) = 1002;  // held-back lognormal
        f(3, k) = 1002;
    }
    return f;
}

PerModeSet<textio::FixedString<4>> initialModeTypeWords() {
    PerModeSet<textio::FixedString<4>> w;
    for (int k = 1; k <= kSets; ++k)
        for (int m = 1; m <= kModes; ++m) w(m, k) = m <= 3 ? "LNDF" : "NONE";
    return w;
}

// One list (core/state_blocks.h) gives the definitions, the image of the
// initial values and the reset, so that no block is left out of a fresh
// start.
#define QUIBLEN_DEFINE_BLOCK(T, name, read) T name;
QUIBLEN_STATE_BLOCKS(QUIBLEN_DEFINE_BLOCK)
#undef QUIBLEN_DEFINE_BLOCK

namespace {

// Every block as it stands at process start, made once (zero-filled, then
// the default member initialisers, as static storage starts) and copied
// back by resetInitialState(): the blocks are plain data, so a reset is a
// copy of about 4 MB, without an allocation after the first.
struct InitialBlocks {
#define QUIBLEN_IMAGE_BLOCK(T, name, read) T name;
    QUIBLEN_STATE_BLOCKS(QUIBLEN_IMAGE_BLOCK)
#undef QUIBLEN_IMAGE_BLOCK
};
static_assert(std::is_trivially_copyable_v<InitialBlocks>, "a reset copies the blocks as they stand");

const InitialBlocks& initialBlocks() {
    // Value-initialised: zeros first, then the member initialisers.
    static const InitialBlocks* const blocks = new InitialBlocks();
    return *blocks;
}

}  // namespace

void rebuildFreeFormatColumnMap() {
    auto& ff = FREEFORMAT;
    ff.FF_COLUMN_KIND.fill(0);
    for (Int j = 1; j <= 10; ++j)
        for (Int n = 1; n <= 10; ++n)
            if (ff.FF_KIND_COLUMN(n) == j) ff.FF_COLUMN_KIND(j) = n;
}

void resetInitialState() {
    const InitialBlocks& b = initialBlocks();
#define QUIBLEN_RESET_BLOCK(T, name, read) name = b.name;
    QUIBLEN_STATE_BLOCKS(QUIBLEN_RESET_BLOCK)
#undef QUIBLEN_RESET_BLOCK
}

}  // namespace core
