#include "core/shiftdata.h"

#include <algorithm>

#include "core/messages.h"

namespace core {

namespace {

// Moves element `from` of every column that travels with a set to `to`.
void moveElement(Int from, Int to) {
    auto& P = DATASET_POINTS;
    P.POINT_SIZE(to) = P.POINT_SIZE(from);
    P.POINT_SIZE2(to) = P.POINT_SIZE2(from);
    P.POINT_DATA(to) = P.POINT_DATA(from);
    P.SIZE_CORR(to) = P.SIZE_CORR(from);
    P.DATA_CORR(to) = P.DATA_CORR(from);
    P.POINT_ERROR(to) = P.POINT_ERROR(from);
    P.POINT_INCLUDE(to) = P.POINT_INCLUDE(from);
    P.POINT_BLANK(to) = P.POINT_BLANK(from);
    P.FIT_INCLUDE(to) = P.FIT_INCLUDE(from);
}

// A set's record lies inside the component part of the store, and so does
// its place after a move by d (a record that does not is left alone).
bool recordInStore(Int s, Int d) {
    const Int first = DATASET_INFO.FIRST(s);
    const Int last = DATASET_INFO.LAST(s);
    return first >= 1 && last >= first - 1 && last + 1 <= kCompositeFirst && first - d >= 1;
}

}  // namespace

void SHIFTDATA(Int k) {
    auto& I = DATASET_INFO;
    // 1.-3. Only component sets with a present successor, and only when the
    //       spacing is off.
    if (k < 1 || k >= kComponentSets) return;
    if (I.PRESENT(k + 1) == 0) return;
    if (I.LAST(k) < 0 || I.LAST(k) > kComponentLastIndex) return;  // not a placed set
    const Int d = I.FIRST(k + 1) - (I.LAST(k) + 2);
    if (d == 0) return;

    // Points kept of each moved set: all of them, unless moving up would
    // carry the set past the last component index. The set's extra boundary
    // element must stay at or below that index too, so that nothing is
    // written into the composite's first element.
    textio::Vec<Int, kComponentSets> keep{};
    bool truncated = false;
    for (Int s = k + 1; s <= kComponentSets; ++s) {
        if (I.PRESENT(s) != 1 || !recordInStore(s, d)) continue;
        keep(s) = I.LAST(s) - I.FIRST(s) + 1;
        const Int newFirst = I.FIRST(s) - d;
        if (newFirst + keep(s) > kComponentLastIndex) {
            keep(s) = std::max<Int>(0, kComponentLastIndex - newFirst);
            truncated = true;
        }
    }

    auto renumber = [&](Int s) {
        const Int newFirst = I.FIRST(s) - d;
        const Int newLast = newFirst + keep(s) - 1;
        const bool cut = newLast != I.LAST(s) - d;
        I.FIRST(s) = newFirst;
        I.LAST(s) = newLast;
        I.FIT_FIRST(s) -= d;
        I.FIT_LAST(s) -= d;
        if (cut) {
            I.N_INTERVALS(s) = keep(s);
            I.N_CONV(s) = std::min(I.N_CONV(s), keep(s));
            I.FIT_FIRST(s) = std::min(I.FIT_FIRST(s), newLast);
            I.FIT_LAST(s) = std::min(I.FIT_LAST(s), newLast);
        }
    };

    if (d > 0) {
        // 4. Set k shrank: close the gap, lowest set and element first.
        for (Int s = k + 1; s <= kComponentSets; ++s) {
            if (I.PRESENT(s) != 1 || !recordInStore(s, d)) continue;
            for (Int i = I.FIRST(s); i <= I.LAST(s) + 1; ++i) moveElement(i, i - d);
            renumber(s);
        }
    } else {
        // 5. Set k grew: make room, highest set and element first, so that
        //    every element is read before anything overwrites it.
        for (Int s = kComponentSets; s >= k + 1; --s) {
            if (I.PRESENT(s) != 1 || !recordInStore(s, d)) continue;
            if (keep(s) < 1) {
                I.PRESENT(s) = 0;  // no room left for a single point
                continue;
            }
            for (Int i = I.FIRST(s) + keep(s); i >= I.FIRST(s); --i) moveElement(i, i - d);
            renumber(s);
        }
    }
    if (truncated) ERROR_MESSAGES(1000);
}

}  // namespace core
