#include "core/state_checkpoint.h"

#include <memory>
#include <vector>

#include "core/state_blocks.h"

namespace core {

// A copy of every block of the list; a checkpoint of the read blocks fills
// only theirs.
struct StateCheckpoint::Copy {
#define QUIBLEN_COPY_MEMBER(T, name, read) T name;
    QUIBLEN_EVERY_BLOCK(QUIBLEN_COPY_MEMBER)
#undef QUIBLEN_COPY_MEMBER
};

std::size_t StateCheckpoint::alive_ = 0;

// Made once (default-initialised, not cleared first) for each depth of
// checkpoints alive together, and kept.
StateCheckpoint::Copy& StateCheckpoint::buffer(std::size_t depth) {
    static std::vector<std::unique_ptr<Copy>> buffers;
    while (buffers.size() <= depth) buffers.push_back(std::unique_ptr<Copy>(new Copy));
    return *buffers[depth];
}

StateCheckpoint::StateCheckpoint(Scope scope) : scope_(scope), copy_(buffer(alive_)) {
    ++alive_;
#define QUIBLEN_TAKE_BLOCK(T, name, read) QUIBLEN_IF_RESTORED(read, copy_.name = name;)
    QUIBLEN_EVERY_BLOCK(QUIBLEN_TAKE_BLOCK)
#undef QUIBLEN_TAKE_BLOCK
    if (scope_ == kEveryBlock) {
#define QUIBLEN_TAKE_BLOCK(T, name, read) QUIBLEN_IF_UNTOUCHED(read, copy_.name = name;)
        QUIBLEN_EVERY_BLOCK(QUIBLEN_TAKE_BLOCK)
#undef QUIBLEN_TAKE_BLOCK
    }
}

StateCheckpoint::~StateCheckpoint() { --alive_; }

void StateCheckpoint::restore() const {
#define QUIBLEN_PUT_BACK_BLOCK(T, name, read) QUIBLEN_IF_RESTORED(read, name = copy_.name;)
    QUIBLEN_EVERY_BLOCK(QUIBLEN_PUT_BACK_BLOCK)
#undef QUIBLEN_PUT_BACK_BLOCK
    if (scope_ == kEveryBlock) {
#define QUIBLEN_PUT_BACK_BLOCK(T, name, read) QUIBLEN_IF_UNTOUCHED(read, name = copy_.name;)
        QUIBLEN_EVERY_BLOCK(QUIBLEN_PUT_BACK_BLOCK)
#undef QUIBLEN_PUT_BACK_BLOCK
    }
}

}  // namespace core
