#pragma once
// A value of the shared state changed for one scope and put back on every
// way out of it (the end of the scope, a return, an exception), for the
// places where code that reads the state in place must see it changed for
// a while:
//
//     const core::ScopedValue currentSet(core::DATASET_INFO.CURRENT_SET, k);
//     ...a routine that works on the current set...
//     // CURRENT_SET is as it was again
//
// A change that is to last once a step has succeeded is kept:
//
//     core::ScopedValue readInto(core::DATASET_INFO.CURRENT_SET, n);
//     if (!read()) return;  // CURRENT_SET as it was
//     readInto.keep();      // CURRENT_SET stays n
#include <utility>

namespace core {

template <typename T>
class ScopedValue {
public:
    // The place keeps value until the object ends, then its value before.
    ScopedValue(T& place, T value) : place_(place), kept_(std::exchange(place, std::move(value))) {}
    // The place's value now comes back when the object ends, whatever the
    // scope sets meanwhile.
    explicit ScopedValue(T& place) : place_(place), kept_(place) {}
    ~ScopedValue() {
        if (restore_) place_ = std::move(kept_);
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    // The place keeps what it holds when the object ends.
    void keep() { restore_ = false; }

private:
    T& place_;
    T kept_;
    bool restore_ = true;
};

}  // namespace core
