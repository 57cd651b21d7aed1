#pragma once
// Where the data sets lie in the point store, and what a set entered anew
// starts from.
//
// This module alone assigns a set's place: FIRST, LAST, N_INTERVALS and
// PRESENT (the fitting library aside, which writes the composite's when it
// builds one). Every reader, dialog, generator, tutorial and command
// places, re-packs, closes and clears sets through it, and takes the
// defaults of a new set from it.
//
// The packing (core/state.h): component set k holds N_INTERVALS(k)
// intervals at FIRST(k)..LAST(k) and its extra boundary at LAST(k) + 1;
// set 1 starts at index 1, each later set behind the set before it. The
// places given here keep three rules:
//   - a component set's stretch, its extra element included, ends at index
//     4001 at most, before the composite's slot at 4002;
//   - a set is never placed before the end of the last present set before
//     it (an absent set between may keep a stretch of its own, or may
//     never have held data and have none);
//   - no two present sets share an element: when a set grows into a later
//     present set, that set and the ones behind it move up, also past
//     absent sets between (SHIFTDATA alone moves nothing when the next set
//     is absent).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "core/state.h"

namespace core {

// The last point-store index a component set's stretch may use, its extra
// boundary element included: the composite's slot starts right after it.
inline constexpr Int kLastComponentElement = kCompositeFirst - 1;

// ---------------------------------------------------------------- placing

// Where a set goes when it is placed.
enum class SetStart {
    Behind,   // behind the set before, present or not (below)
    InPlace,  // a present set keeps its first index; an absent one goes behind
};

// Where component set k (1..4) starts: behind set k - 1, and never before
// the end of the last present set before k (or, InPlace, where it is when
// it is present); and how many intervals it can hold there with its extra
// boundary (0 when none).
struct SetRoom {
    Int first = 1;
    Int intervals = 0;
};
SetRoom roomFor(Int k, SetStart start = SetStart::Behind);

// What the elements of the set's stretch (extra element included) hold
// before the caller writes the set's points.
enum class SetEntry {
    Kept,   // what they hold (a set of the same length read again)
    Added,  // the elements the set did not hold before as a point entered
            // anew (enterPointsAnew); the set's own keep their values
    Anew,   // every element as a point entered anew (enterPointsAnew)
    Blank,  // the same, and sizes and data at the floor 1e-30 (enterSetAnew)
};

// How a placing went: the intervals the set holds now (0: no room, nothing
// changed), whether they had to be cut to the room, and whether later
// sets, moved up, had to be cut to the component part of the store.
struct Placement {
    Int intervals = 0;
    bool cut = false;
    bool laterSetsCut = false;
    bool placed() const { return intervals > 0; }
    // What the caller tells the user: "Data limit exceeded" for each cut,
    // the set's first.
    Outcome said() const;
};

// Places component set k (1..4) for n intervals: FIRST, LAST and
// N_INTERVALS (cut to the room before the composite's slot), the later
// present sets re-packed behind it, its stretch entered as `entry` says
// (entered Anew or Blank, it is read from no file: DATA_FILE_NAME blank,
// until a reader names its file). PRESENT(k) is left to the caller
// (markPresent). With no room at all nothing changes.
Placement placeSet(Int k, Int n, SetStart start, SetEntry entry);

// The composite's own data (analytic data of set 5): n intervals from its
// slot, cut to the end of the store.
Placement placeComposite(Int n);

// Component set k (1..4) cut to its first n intervals (n < 1: closed, no
// longer present, with no stretch: LAST(k) = FIRST(k) - 1), the later sets
// moved down behind it.
void cutSet(Int k, Int n);

// Set k (1..5) holds data.
void markPresent(Int k);

// The composite as the fitting library built it (its converted intervals,
// from its slot) becomes its input: N_INTERVALS(5) = N_CONV(5). Returns
// false, changing nothing, while the composite holds no interval inside its
// part of the store: marked present (a cumulative display form does so)
// before any pass built it, it has nothing to take, and its stretch
// FIRST(5)..LAST(5) + 1 would reach into the component sets' part.
bool takeCompositeAsBuilt();
// Whether the composite holds intervals inside its part of the store, as
// the fitting library builds it (takeCompositeAsBuilt takes nothing else).
bool compositeBuilt();

// Set k's own stretch of the point store: FIRST(k) to LAST(k) + 1 of a
// component set (its extra boundary element included; FIRST(k) alone when
// it holds no interval), the composite's part from kCompositeFirst to the
// end of the store for the composite.
struct Stretch {
    Int first = 1;
    Int last = 0;
};
Stretch ownStretch(Int k);

// A scope in which nothing of the point store outside set k's own stretch
// (as the scope begins) may change. A checked scope that ends with any
// element of another stretch changed stops the program with a message
// naming the column, the index and the set whose stretch holds it, so that
// the test that made the write fails. Scopes are checked in debug builds,
// and in any build where `check` asks for it (a test of the guard itself).
#ifdef NDEBUG
inline constexpr bool kCheckStretches = false;
#else
inline constexpr bool kCheckStretches = true;
#endif
class OwnStretchOnly {
public:
    explicit OwnStretchOnly(Int k, bool check = kCheckStretches);
    ~OwnStretchOnly();
    OwnStretchOnly(const OwnStretchOnly&) = delete;
    OwnStretchOnly& operator=(const OwnStretchOnly&) = delete;

    // The first element outside the stretch changed since the scope began,
    // as the message tells it; "" when none is (or the scope is unchecked).
    std::string strayWrite() const;

private:
    Int k_;
    Stretch own_;
    std::unique_ptr<DATASET_POINTS_t> before_;  // checked scopes only
};

// The present flags of the five sets.
using PresentFlags = PerSet<Int>;
// Every set absent, the composite too; returns the flags they had. The
// sets keep their places.
PresentFlags clearSets();
// Sets k alone present (as it was); returns the flags they had.
PresentFlags keepOnlySet(Int k);
// What the user enters of the component sets, taken to tell whether a
// command changed it: of each present set its place, how its input is
// read (data form, size type, weighting, their units, density and its
// unit, error type) and its input points (sizes, data, corrections,
// blanks, errors, densities, include flags), bit for bit.
class EnteredSets {
public:
    static EnteredSets now();
    friend bool operator==(const EnteredSets&, const EnteredSets&) = default;

private:
    std::vector<std::uint32_t> bits_;
};
// The composite absent: it was built from component sets that are no
// longer held (a read replaced them). The next fit that joins the sets
// builds it anew from those held, when they merge.
void forgetComposite();
// The flags given back.
void restorePresent(const PresentFlags& flags);

// Re-packs the present component sets after k (1..3) when set k changed
// length (the caller has set LAST(k)): each moves so that it starts two
// elements after the previous set's last point again. Every input column
// moves with a set, its extra element at LAST + 1 included, and
// FIT_INCLUDE; FIRST, LAST, FIT_FIRST and FIT_LAST follow. Nothing moves
// when set k + 1 is absent.
//
// Sets that moving up would carry past index 4001 are truncated there (a set
// left without room is marked absent); nothing is written into the
// composite's part of the store. The placement says so (laterSetsCut, its
// intervals those of set k), and the caller tells the user (said()).
Placement shiftLaterSets(Int k);

// shiftLaterSets, its placement not looked at: the re-packing as the
// program's routine is named; it shows nothing itself.
void SHIFTDATA(Int k);

// ---------------------------------------------------------------- entering

// Points first..last (clipped to 1..4001, the component part of the store)
// as a point entered anew has them in the columns that sizes and data do
// not set: size and data corrections 1, no error, no blank, the user's
// include flag true. Loading a set over elements that another set or
// earlier data held leaves none of their values behind; a reader that has
// corrections, errors or include flags of its own writes them afterwards.
void enterPointsAnew(Int first, Int last);
// The same, and sizes and data at the floor 1e-30: nothing earlier data
// left there reaches the set (the extra boundary element of a frequency
// set, say, or the first size column of one).
void enterSetAnew(Int first, Int last);

// ---------------------------------------------------------------- a new set's defaults

// Fitted over all of its intervals: the fitting boundaries are cleared, so
// that the conversion does not pull an earlier set's range onto the new
// points.
void fitWholeSet(Int k);

// Shown as entered: display data form, size type, weighting and units from
// the input ones, and the units remembered for the display size type and
// weighting, which the conversion and the reports take.
void showSetAsRead(Int k);

// Blank axis captions.
void clearAxisCaptions(Int k);

// Slots 4, 5 and 6 of every mode of set k in FIT_PARAMS and REPORT_PARAMS
// reset to 0, -1e30 and 1e30, as a set entered anew has them; slots 1..3
// stay.
void resetFitResultSlots(int k);

// The conditioning of a set typed into the data editor: no minimum
// frequency value (1e-30), a ratio of 1e6, merging to 100 intervals per
// decade (method 1, the maximum's own ratio).
void conditionTypedSet(Int k);
// The conditioning of an instrument's spectrum and of the tutorials'
// samples: 100 intervals per decade (method 1, ratio 1 in use), minimum
// frequency value 0, a ratio of 1000, target criterion 0.02.
void conditionSpectrum(Int k);

// ---------------------------------------------------------------- starting afresh

// Every data set as the program starts with them, before the built-in
// defaults and the settings file: the point store; each set's place, types,
// units, fitting boundaries and range, conditioning, fitting settings,
// results and texts; and the labels of the sets (SET_LABEL 1 to 5).
// Whatever was loaded before leaves nothing behind. CURRENT_SET is 1; the display peg, the page settings, the program
// switches, the free-format template and its units, the multi-plot list's
// entries and the paths stay as they are.
void startSetsAfresh();

}  // namespace core
