#pragma once
// Whole or not at all: a copy of the shared state blocks (the one list in
// core/state_blocks.h) taken when a change starts, put back when the change
// is refused.
#include <cstddef>

namespace core {

// The blocks are copied when the checkpoint is made, and restore() puts the
// copy back. The copy (some megabytes with the point store) goes into a
// buffer made once and kept for the next checkpoint, one per checkpoint
// alive at a time, so that a checkpoint costs a copy and no allocation.
class StateCheckpoint {
public:
    // Which blocks the copy takes:
    //   kReadBlocks  those a file read may write (Restored in the list): the
    //                point store, the sets' records, settings, results,
    //                units and texts, the conversion's interval errors, the
    //                plot's settings and range, the multi-plot list, the
    //                program's switches, the name tables
    //   kEveryBlock  every block of the list, for a change whose writes
    //                its caller does not list (a dialog page's reader)
    enum Scope { kReadBlocks, kEveryBlock };
    explicit StateCheckpoint(Scope scope = kReadBlocks);
    ~StateCheckpoint();
    StateCheckpoint(const StateCheckpoint&) = delete;
    StateCheckpoint& operator=(const StateCheckpoint&) = delete;
    void restore() const;

private:
    struct Copy;
    static Copy& buffer(std::size_t depth);
    static std::size_t alive_;
    Scope scope_;
    Copy& copy_;
};

}  // namespace core
