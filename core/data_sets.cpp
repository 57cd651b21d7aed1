#include "core/data_sets.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/code_tables.h"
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

// The re-packing behind set k: true when later sets had to be cut.
bool shiftSetsBehind(Int k) {
    auto& I = DATASET_INFO;
    // 1.-3. Only component sets with a present successor, and only when the
    //       spacing is off.
    if (k < 1 || k >= kComponentSets) return false;
    if (I.PRESENT(k + 1) == 0) return false;
    if (I.LAST(k) < 0 || I.LAST(k) > kComponentLastIndex) return false;  // not a placed set
    const Int d = I.FIRST(k + 1) - (I.LAST(k) + 2);
    if (d == 0) return false;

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
    return truncated;
}

// An absent set's place says nothing of the store's use: where it would let
// the set before or after it overlap a present set, it is given an empty
// place behind `last` instead (no points, no room).
void placeEmpty(Int j, Int last) {
    DATASET_INFO.LAST(j) = last;
    DATASET_INFO.FIRST(j) = last + 1;
}

// The present sets after component set k follow it. The next present set
// moves as SHIFTDATA moves it (up or down); past absent sets, a later
// present set moves only when set k now reaches into it, the absent sets
// between taking an empty place behind set k. True when later sets had to
// be cut.
bool repackBehind(Int k) {
    auto& I = DATASET_INFO;
    if (k >= kComponentSets) return false;
    Int j = k + 1;
    while (j <= kComponentSets && I.PRESENT(j) == 0) ++j;
    if (j > kComponentSets) return false;
    if (j > k + 1) {
        if (I.FIRST(j) >= I.LAST(k) + 2) return false;
        for (Int a = k + 1; a < j; ++a) placeEmpty(a, I.LAST(k));
    }
    return shiftSetsBehind(j - 1);
}

}  // namespace

// ================================================================ placing

Outcome Placement::said() const {
    Outcome o;
    if (cut) o.note(dataLimitMessage());
    if (laterSetsCut) o.note(dataLimitMessage());
    return o;
}

SetRoom roomFor(Int k, SetStart start) {
    const auto& I = DATASET_INFO;
    if (start == SetStart::InPlace && I.PRESENT(k) == 1) {
        const Int first = I.FIRST(k);
        return {first, std::max<Int>(0, kLastComponentElement - first)};
    }
    SetRoom r;
    if (k <= 1) {
        r.intervals = kLastComponentElement - r.first;
        return r;
    }
    // Behind the set before k, and never before the end of the last set
    // before k that holds data: an absent set before k may keep a stretch
    // of its own (the data dialogs leave it), or may never have held data
    // and have none.
    const Int before = std::min<Int>(k, kComponentSets + 1) - 1;
    Int end = I.LAST(before);
    for (Int p = before; p >= 1; --p) {
        if (I.PRESENT(p) == 1) {
            end = std::max(end, I.LAST(p));
            break;
        }
    }
    r.first = std::max<Int>(end + 2, 1);
    r.intervals = std::max<Int>(0, kLastComponentElement - r.first);
    return r;
}

Placement placeSet(Int k, Int n, SetStart start, SetEntry entry) {
    auto& I = DATASET_INFO;
    Placement p;
    if (k < 1 || k > kComponentSets) return p;
    const SetRoom room = roomFor(k, start);
    p.cut = n > room.intervals;
    p.intervals = std::min(n, room.intervals);
    if (p.intervals < 1) {
        p.intervals = 0;
        return p;
    }
    // The elements the set held (an absent set, or one that moves, none).
    const bool stays = I.PRESENT(k) == 1 && I.FIRST(k) == room.first;
    const Int heldEnd = stays ? I.LAST(k) + 1 : room.first - 1;

    I.FIRST(k) = room.first;
    I.LAST(k) = room.first + p.intervals - 1;
    I.N_INTERVALS(k) = p.intervals;
    p.laterSetsCut = repackBehind(k);

    const Int first = I.FIRST(k), end = I.LAST(k) + 1;
    switch (entry) {
        case SetEntry::Kept: break;
        case SetEntry::Added: enterPointsAnew(heldEnd + 1, end); break;
        case SetEntry::Anew: enterPointsAnew(first, end); break;
        case SetEntry::Blank: enterSetAnew(first, end); break;
    }
    // A set entered anew was read from no file until its reader names one.
    if (entry == SetEntry::Anew || entry == SetEntry::Blank) DATASET_TEXT.DATA_FILE_NAME(k) = "";
    return p;
}

Placement placeComposite(Int n) {
    auto& I = DATASET_INFO;
    constexpr Int k = kCompositeSet;
    Placement p;
    const Int room = kPointStoreSize - I.FIRST(k);
    p.cut = n > room;
    p.intervals = std::min(n, room);
    if (p.intervals < 1) {
        p.intervals = 0;
        return p;
    }
    I.N_INTERVALS(k) = p.intervals;
    I.LAST(k) = I.FIRST(k) + p.intervals - 1;
    return p;
}

void cutSet(Int k, Int n) {
    auto& I = DATASET_INFO;
    if (k < 1 || k > kComponentSets) return;
    if (n < 1) {
        I.PRESENT(k) = 0;
        I.LAST(k) = I.FIRST(k) - 1;
        I.N_INTERVALS(k) = 0;
    } else {
        I.LAST(k) = I.FIRST(k) + n - 1;
        I.N_INTERVALS(k) = n;
    }
    // Sets only move down: nothing is cut.
    repackBehind(k);
}

void markPresent(Int k) {
    if (k >= 1 && k <= kSets) DATASET_INFO.PRESENT(k) = 1;
}

bool compositeBuilt() {
    const auto& I = DATASET_INFO;
    constexpr Int k = kCompositeSet;
    return I.N_CONV(k) >= 1 && I.FIRST(k) >= kCompositeFirst && I.LAST(k) >= I.FIRST(k) &&
           I.LAST(k) + 1 <= kPointStoreSize;
}

bool takeCompositeAsBuilt() {
    if (!compositeBuilt()) return false;
    DATASET_INFO.N_INTERVALS(kCompositeSet) = DATASET_INFO.N_CONV(kCompositeSet);
    return true;
}

Stretch ownStretch(Int k) {
    const auto& I = DATASET_INFO;
    if (k == kCompositeSet) return {kCompositeFirst, kPointStoreSize};
    if (k < 1 || k > kComponentSets) return {};
    return {I.FIRST(k), std::max(I.LAST(k) + 1, I.FIRST(k))};
}

namespace {

// Calls f(name, column now, column before) for every column of the point
// store; the assertion below keeps the list whole.
template <typename F>
void eachColumn(const DATASET_POINTS_t& now, const DATASET_POINTS_t& before, F&& f) {
    f("POINT_SIZE", now.POINT_SIZE, before.POINT_SIZE);
    f("POINT_SIZE2", now.POINT_SIZE2, before.POINT_SIZE2);
    f("POINT_DATA", now.POINT_DATA, before.POINT_DATA);
    f("POINT_ERROR", now.POINT_ERROR, before.POINT_ERROR);
    f("POINT_BLANK", now.POINT_BLANK, before.POINT_BLANK);
    f("DATA_CORR", now.DATA_CORR, before.DATA_CORR);
    f("SIZE_CORR", now.SIZE_CORR, before.SIZE_CORR);
    f("POINT_INCLUDE", now.POINT_INCLUDE, before.POINT_INCLUDE);
    f("POINT_DENSITY", now.POINT_DENSITY, before.POINT_DENSITY);
    f("CONV_SIZE", now.CONV_SIZE, before.CONV_SIZE);
    f("CONV_SIZE2", now.CONV_SIZE2, before.CONV_SIZE2);
    f("CONV_DATA", now.CONV_DATA, before.CONV_DATA);
    f("FIT_DATA", now.FIT_DATA, before.FIT_DATA);
    f("CONV_ERROR", now.CONV_ERROR, before.CONV_ERROR);
    f("FIT_INCLUDE", now.FIT_INCLUDE, before.FIT_INCLUDE);
    f("CONV_INDEX", now.CONV_INDEX, before.CONV_INDEX);
    f("MOMENT_SIZE", now.MOMENT_SIZE, before.MOMENT_SIZE);
    f("MOMENT_SIZE2", now.MOMENT_SIZE2, before.MOMENT_SIZE2);
    f("CONV_WORK", now.CONV_WORK, before.CONV_WORK);
    f("ERROR_WORK", now.ERROR_WORK, before.ERROR_WORK);
    f("REPORT_SIZE", now.REPORT_SIZE, before.REPORT_SIZE);
    f("REPORT_MODEL", now.REPORT_MODEL, before.REPORT_MODEL);
}
static_assert(sizeof(DATASET_POINTS_t) == 22 * sizeof(PointColumn<Real>),
              "a column of the point store is missing from eachColumn");

// The set whose stretch holds index i, for the message; 0 when none does.
Int setHolding(Int i) {
    for (Int s = 1; s <= kSets; ++s) {
        const Stretch st = ownStretch(s);
        if (DATASET_INFO.PRESENT(s) > 0 && i >= st.first && i <= st.last) return s;
    }
    return 0;
}

}  // namespace

OwnStretchOnly::OwnStretchOnly(Int k, bool check) : k_(k), own_(ownStretch(k)) {
    if (check) before_ = std::make_unique<DATASET_POINTS_t>(DATASET_POINTS);
}

std::string OwnStretchOnly::strayWrite() const {
    std::string found;
    if (!before_) return found;
    eachColumn(DATASET_POINTS, *before_, [&](const char* name, const auto& now, const auto& before) {
        for (Int i = 1; i <= kPointStoreSize && found.empty(); ++i) {
            if (i >= own_.first && i <= own_.last) continue;
            if (std::memcmp(&now(i), &before(i), sizeof now(i)) == 0) continue;
            found = "point store: " + std::string(name) + "(" + std::to_string(i) + ") changed while only set " +
                    std::to_string(k_) + "'s stretch " + std::to_string(own_.first) + ".." + std::to_string(own_.last) +
                    " may change; it lies in the stretch of set " + std::to_string(setHolding(i)) + " (0: of none)";
        }
    });
    return found;
}

OwnStretchOnly::~OwnStretchOnly() {
    const std::string stray = strayWrite();
    if (stray.empty()) return;
    std::fprintf(stderr, "%s\n", stray.c_str());
    std::abort();
}

PresentFlags clearSets() {
    auto& I = DATASET_INFO;
    const PresentFlags before = I.PRESENT;
    I.PRESENT.fill(0);
    return before;
}

PresentFlags keepOnlySet(Int k) {
    auto& I = DATASET_INFO;
    const PresentFlags before = I.PRESENT;
    for (Int s = 1; s <= kSets; ++s)
        if (s != k) I.PRESENT(s) = 0;
    return before;
}

EnteredSets EnteredSets::now() {
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    const auto& U = UNITS;
    EnteredSets e;
    auto take = [&e](auto v) {
        static_assert(sizeof v == sizeof(std::uint32_t));
        e.bits_.push_back(std::bit_cast<std::uint32_t>(v));
    };
    for (Int k = 1; k <= kComponentSets; ++k) {
        take(I.PRESENT(k));
        if (I.PRESENT(k) <= 0) continue;
        for (const Int code :
             {I.FIRST(k), I.LAST(k), I.N_INTERVALS(k), I.DATA_TYPE_IN(k), I.SIZE_TYPE_IN(k), I.WEIGHTING_IN(k),
              U.SIZE_UNITS_IN(k), U.WEIGHT_UNITS_IN(k), U.DENSITY_UNITS_IN(k), I.ERROR_TYPE(k)})
            take(code);
        take(I.DENSITY(k));
        const Stretch own = ownStretch(k);
        for (Int i = std::max<Int>(own.first, 1); i <= std::min<Int>(own.last, kPointStoreSize); ++i) {
            for (const Real v : {P.POINT_SIZE(i), P.POINT_SIZE2(i), P.POINT_DATA(i), P.POINT_ERROR(i), P.POINT_BLANK(i),
                                 P.DATA_CORR(i), P.SIZE_CORR(i), P.POINT_DENSITY(i)})
                take(v);
            take(P.POINT_INCLUDE(i));
        }
    }
    return e;
}

void forgetComposite() { DATASET_INFO.PRESENT(kCompositeSet) = 0; }

void restorePresent(const PresentFlags& flags) { DATASET_INFO.PRESENT = flags; }

Placement shiftLaterSets(Int k) {
    Placement p;
    p.laterSetsCut = shiftSetsBehind(k);
    if (k >= 1 && k <= kComponentSets) p.intervals = std::max<Int>(DATASET_INFO.N_INTERVALS(k), 0);
    return p;
}

void SHIFTDATA(Int k) { shiftLaterSets(k); }

// ================================================================ entering

void enterPointsAnew(Int first, Int last) {
    auto& P = DATASET_POINTS;
    first = std::max<Int>(first, 1);
    last = std::min<Int>(last, kComponentLastIndex);
    for (Int i = first; i <= last; ++i) {
        P.SIZE_CORR(i) = 1.0f;
        P.DATA_CORR(i) = 1.0f;
        P.POINT_ERROR(i) = 0.0f;
        P.POINT_BLANK(i) = 0.0f;
        P.POINT_INCLUDE(i) = kTrue;
    }
}

void enterSetAnew(Int first, Int last) {
    auto& P = DATASET_POINTS;
    first = std::max<Int>(first, 1);
    last = std::min<Int>(last, kComponentLastIndex);
    for (Int i = first; i <= last; ++i) {
        P.POINT_SIZE(i) = kTiny;
        P.POINT_SIZE2(i) = kTiny;
        P.POINT_DATA(i) = kTiny;
    }
    enterPointsAnew(first, last);
}

// ================================================================ a new set's defaults

void fitWholeSet(Int k) {
    auto& I = DATASET_INFO;
    I.FIT_START(k) = 0.0f;
    I.FIT_END(k) = 0.0f;
}

void showSetAsRead(Int k) {
    auto& I = DATASET_INFO;
    auto& U = UNITS;
    I.DATA_TYPE_DISP(k) = I.DATA_TYPE_IN(k);
    I.SIZE_TYPE_DISP(k) = I.SIZE_TYPE_IN(k);
    I.WEIGHTING_DISP(k) = I.WEIGHTING_IN(k);
    U.SIZE_UNITS_DISP(k) = U.SIZE_UNITS_IN(k);
    U.WEIGHT_UNITS_DISP(k) = U.WEIGHT_UNITS_IN(k);
    const Int t = I.SIZE_TYPE_DISP(k);
    const Int w = I.WEIGHTING_DISP(k);
    if (t >= 1 && t <= kSizeTypes) UNIT_FACTORS.SIZE_UNITS_BY_TYPE(t, k) = U.SIZE_UNITS_DISP(k);
    if (w >= 1 && w <= kWeightings) UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k) = U.WEIGHT_UNITS_DISP(k);
}

void clearAxisCaptions(Int k) {
    DATASET_TEXT.X_CAPTION(k) = "";
    DATASET_TEXT.Y_CAPTION(k) = "";
}

void resetFitResultSlots(int k) {
    for (int m = 1; m <= kModes; ++m) {
        for (auto* a : {&FIT_RESULTS.FIT_PARAMS, &FIT_RESULTS.REPORT_PARAMS}) {
            (*a)(4, m, k) = 0.0f;
            (*a)(5, m, k) = -kHuge;
            (*a)(6, m, k) = kHuge;
        }
    }
}

void conditionTypedSet(Int k) {
    auto& C = CONDITIONING;
    C.MIN_FREQ_VALUE(k) = kTiny;
    C.MAXMIN_FREQ_RATIO(k) = 1e6f;
    C.MIN_MERGE_RATIO(k) = 1;
    C.AVG_INT_PER_DECADE(k) = 100;
    C.MAX_INT_PER_DECADE(k) = 100;
    C.MERGE_METHOD(k) = 1;
}

void conditionSpectrum(Int k) {
    auto& C = CONDITIONING;
    C.MAX_INT_PER_DECADE(k) = 100;
    C.AVG_INT_PER_DECADE(k) = 100;
    C.MERGE_METHOD(k) = 1;
    C.USED_MERGE_RATIO(k) = 1;
    C.MAXMIN_FREQ_RATIO(k) = 1000.0f;
    C.MIN_FREQ_VALUE(k) = 0.0f;
    C.TARGET_CRITERION(k) = 0.02f;
}

namespace {

// A block as the program starts with it (built on the heap: the point store
// is large).
template <typename T>
void startAfresh(T& block) {
    const auto fresh = std::make_unique<T>();
    block = *fresh;
}

}  // namespace

void startSetsAfresh() {
    auto& I = DATASET_INFO;
    const Int peg = I.PEG_DISPLAY, pageSet = I.PAGE_SET;
    startAfresh(I);
    I.PEG_DISPLAY = peg;
    I.PAGE_SET = pageSet;
    I.CURRENT_SET = 1;
    startAfresh(DATASET_POINTS);
    startAfresh(CONDITIONING);
    startAfresh(FIT_SETTINGS);
    startAfresh(FIT_RESULTS);
    startAfresh(UNIT_FACTORS);
    startAfresh(DATASET_TEXT);
    const UNITS_t units = UNITS;
    startAfresh(UNITS);
    UNITS.FF_SIZE_UNITS = units.FF_SIZE_UNITS;
    UNITS.FF_WEIGHT_UNITS = units.FF_WEIGHT_UNITS;
    UNITS.FF_DENSITY_UNITS = units.FF_DENSITY_UNITS;
    UNITS.FF_ERROR_TYPE = units.FF_ERROR_TYPE;
    for (Int k = 1; k <= kSets; ++k) MULTIPLOT_LIST.SET_LABEL(k) = "";
}

}  // namespace core
