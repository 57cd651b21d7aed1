#pragma once
// The number of members of an aggregate, counted at compile time: the most
// initialisers a brace initialisation of it takes. A module state checks
// with it that each of its members is either in its list of blocks or
// marked as no program state:
//
//   static_assert(core::kMemberCount<ModuleState> == 0 QUIBLEN_X_BLOCKS(QUIBLEN_COUNT_MEMBER) ...);
//
// Every member counts as one (a member that is itself an aggregate is taken
// whole); the aggregate has no member of array, reference or bit-field
// type.
#include <cstddef>

namespace core {

namespace detail {

// Stands for a value of any member's type (only in unevaluated operands).
struct AnyMember {
    template <typename T>
    operator T() const;
};

template <typename T, typename... Members>
consteval std::size_t countMembers() {
    if constexpr (requires { T{Members{}..., AnyMember{}}; })
        return countMembers<T, Members..., AnyMember>();
    else
        return sizeof...(Members);
}

}  // namespace detail

template <typename T>
inline constexpr std::size_t kMemberCount = detail::countMembers<T>();

}  // namespace core

// One for each entry of a block list or a list of members.
#define QUIBLEN_COUNT_MEMBER(...) +1
