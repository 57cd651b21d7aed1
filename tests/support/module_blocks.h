#pragma once
// The blocks of every module but core's (whose list is core/state_blocks.h)
// that the test program links, each by its name with how to copy it and
// tell two copies apart: the lists each module exports beside its module
// state (QUIBLEN_APP_BLOCKS, QUIBLEN_DIALOGS_BLOCKS, QUIBLEN_REPORTS_BLOCKS,
// QUIBLEN_PLOT_BLOCKS, QUIBLEN_PLATFORM_BLOCKS, QUIBLEN_ENGINE_BLOCKS),
// composed in module_blocks.cpp under the conditions of the fresh start
// (one library per set of modules linked, tests/support/CMakeLists.txt).
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace test_support {

struct ModuleBlock {
    std::string name;
    // Where the block lives now (a fresh start may move a block the module
    // state holds on the heap).
    std::function<void*()> place;
    std::function<std::shared_ptr<void>(const void*)> copy;  // a copy of the block at place
    std::function<void(void*, const void*)> assign;          // copy = block, into the same buffer
    std::function<bool(const void*, const void*)> same;      // two copies alike
};

// Blocks of plain bytes are alike byte for byte; the others by their ==.
template <typename T>
bool alike(const T& a, const T& b) {
    if constexpr (std::is_trivially_copyable_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

template <typename T>
ModuleBlock moduleBlock(std::string name, std::function<T&()> place) {
    return {std::move(name), [place] { return static_cast<void*>(&place()); },
            [](const void* b) -> std::shared_ptr<void> { return std::make_shared<T>(*static_cast<const T*>(b)); },
            [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
            [](const void* a, const void* b) { return alike(*static_cast<const T*>(a), *static_cast<const T*>(b)); }};
}

// Every module's blocks, in the layers' order from the top.
const std::vector<ModuleBlock>& everyModuleBlock();

}  // namespace test_support
