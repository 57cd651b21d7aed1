#pragma once
// A value of the shared state changed for one scope and put back on every
// way out of it (the end of the scope, a return, an exception), for the
// places where code that reads the state in place must see it changed for
// a while:
//
//     const core::ScopedValue overlay(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 1);
//     ...passes that draw over the first set...
//     // MULTIPLOT_MODE is as it was again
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
    ~ScopedValue() { place_ = std::move(kept_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& place_;
    T kept_;
};

}  // namespace core
