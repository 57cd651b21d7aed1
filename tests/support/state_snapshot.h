#pragma once
// Every block of the program taken at one moment: core's and the code
// tables (core/state_blocks.h, each typed, by its name) and those of every
// other module the test program links (module_blocks.h);
// with a settings file, also the program's settings as that file would
// hold them and the file's bytes on disk. What differs between two
// snapshots, or between one and the state now, is told by block name, so
// that a test compares every block against the few it lets change. For
// the tests and the fuzz targets alike (no test framework here).
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/state_blocks.h"
#include "support/file_bytes.h"
#include "support/module_blocks.h"

namespace test_support {

template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A copy of every block: core's by the block's name, the other modules'
// in the order of everyModuleBlock().
struct StateBlocks {
#define QUIBLEN_SNAPSHOT_MEMBER(T, name, read) core::T name = core::name;
    QUIBLEN_EVERY_BLOCK(QUIBLEN_SNAPSHOT_MEMBER)
#undef QUIBLEN_SNAPSHOT_MEMBER
    std::vector<std::shared_ptr<void>> modules = takeModuleBlocks();

    static std::vector<std::shared_ptr<void>> takeModuleBlocks() {
        std::vector<std::shared_ptr<void>> copies;
        for (const ModuleBlock& b : everyModuleBlock()) copies.push_back(b.copy(b.place()));
        return copies;
    }
};

// The names of the blocks that differ, byte for byte, between a and b, in
// the list's order.
inline std::vector<std::string> differingBlocks(const StateBlocks& a, const StateBlocks& b) {
    std::vector<std::string> names;
#define QUIBLEN_COMPARE_BLOCK(T, name, read) \
    if (!sameBytes(a.name, b.name)) names.emplace_back(#name);
    QUIBLEN_EVERY_BLOCK(QUIBLEN_COMPARE_BLOCK)
#undef QUIBLEN_COMPARE_BLOCK
    const std::vector<ModuleBlock>& modules = everyModuleBlock();
    for (std::size_t i = 0; i < modules.size(); ++i)
        if (!modules[i].same(a.modules[i].get(), b.modules[i].get())) names.push_back(modules[i].name);
    return names;
}

struct StateSnapshot {
    StateSnapshot() = default;
    explicit StateSnapshot(const std::filesystem::path& settingsFile)
        : settings(core::settingsFileLines()), settingsFileBytes(fileBytes(settingsFile)) {}

    // On the heap: the point store alone is megabytes.
    std::unique_ptr<StateBlocks> blocks = std::make_unique<StateBlocks>();
    std::vector<std::string> settings;  // with a settings file only
    std::string settingsFileBytes;      // with a settings file only

    // Takes the blocks again into the same buffers (a fuzz target keeps one
    // snapshot for all its inputs).
    void retake() {
#define QUIBLEN_RETAKE_BLOCK(T, name, read) blocks->name = core::name;
        QUIBLEN_EVERY_BLOCK(QUIBLEN_RETAKE_BLOCK)
#undef QUIBLEN_RETAKE_BLOCK
        const std::vector<ModuleBlock>& modules = everyModuleBlock();
        for (std::size_t i = 0; i < modules.size(); ++i)
            modules[i].assign(blocks->modules[i].get(), modules[i].place());
    }

    // The names of the blocks that differ now from what was taken.
    std::vector<std::string> changedSince() const {
        std::vector<std::string> names;
#define QUIBLEN_CHANGED_BLOCK(T, name, read) \
    if (!sameBytes(blocks->name, core::name)) names.emplace_back(#name);
        QUIBLEN_EVERY_BLOCK(QUIBLEN_CHANGED_BLOCK)
#undef QUIBLEN_CHANGED_BLOCK
        const std::vector<ModuleBlock>& modules = everyModuleBlock();
        for (std::size_t i = 0; i < modules.size(); ++i)
            if (!modules[i].same(blocks->modules[i].get(), modules[i].place())) names.push_back(modules[i].name);
        return names;
    }

    // Whether every block is now byte for byte as taken.
    bool unchanged() const { return changedSince().empty(); }
};

}  // namespace test_support
