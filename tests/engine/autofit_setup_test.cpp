// AUTOFIT_SETUP: which sets a call fits, when the composite comes back, the
// placeholders of empty mode slots, the staging, and refused calls.
#include "engine/autofit_setup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/driver.h"
#include "engine/exports.h"
#include "engine/module_state.h"
#include "engine/stepit.h"
#include "program_call.h"

namespace {

using spectra::binned;

// Three lognormal component sets: set 1 base, sets 2 and 3 merged over it.
ProgramCall threeSets() {
    ProgramCall c;
    c.addSet(1, binned({{2, 100.0, 0.1, 1.7}}, 0.01, 1.0, 24), {2});
    c.addSet(2, binned({{2, 80.0, 0.15, 1.6}}, 0.05, 2.0, 20), {2});
    c.addSet(3, binned({{2, 60.0, 0.2, 1.8}}, 0.04, 3.0, 20), {2});
    return c;
}

bool compositeWritten(const ProgramCall& c) {
    return c.present[4] == 1 && c.points[4] > 0 && c.mode_result[ProgramCall::ms(1, 5)] != -9;
}

// A call, by its selector, last set and combine flag.
struct Call {
    std::int32_t selector, lastSet;
    bool combineAll;
};

struct SelectorCase {
    const char* what;
    std::optional<Call> before;  // the call made just before, if any
    Call call;
    bool composite;
};

void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.what; }

class SelectorSequence : public ::testing::TestWithParam<SelectorCase> {};

// What a call gives back depends on its own arguments: the composite comes
// back from every call that combines the sets, once the builder joins two
// of them, whatever call came before; the same call gives the same, to the
// bit, after any other call as after loading.
TEST_P(SelectorSequence, CompositeComesBackFromEveryCallThatCombinesTheSets) {
    const SelectorCase& t = GetParam();
    ProgramCall c = threeSets();
    const ProgramCall untouched = c;
    if (t.before) {
        ProgramCall before = threeSets();
        before.call(t.before->selector, t.before->lastSet, t.before->combineAll);
    }
    c.call(t.call.selector, t.call.lastSet, t.call.combineAll);
    EXPECT_EQ(compositeWritten(c), t.composite) << t.what;
    if (t.composite) {
        // The composite lies from index 4002 on, with its fitted modes.
        EXPECT_EQ(c.last[4], 4002 + c.points[4] - 1);
        EXPECT_GT(c.modes_fitted[4], 0);
        EXPECT_GT(c.data[4002 - 1], 0.0f);
        const float criterion = c.params[ProgramCall::pms(4, 1, 5)];
        EXPECT_GT(criterion, 0.0f);
        EXPECT_LT(criterion, 1.0f);
    }
    engine::resetEngineState();
    ProgramCall afterLoading = untouched;
    afterLoading.call(t.call.selector, t.call.lastSet, t.call.combineAll);
    EXPECT_TRUE(c.image() == afterLoading.image()) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SelectorSequence,
    ::testing::Values(SelectorCase{"first call after loading, set 1 alone", std::nullopt, {1, 1, true}, false},
                      SelectorCase{"set 2 after set 1", Call{1, 1, false}, {2, 2, true}, true},
                      SelectorCase{"set 2 after the composite-only call", Call{-5, 2, true}, {2, 2, true}, true},
                      SelectorCase{"set 3 after set 1", Call{1, 1, false}, {3, 3, true}, true},
                      SelectorCase{"set 3 after set 3", Call{3, 3, true}, {3, 3, true}, true},
                      SelectorCase{"set 2 after set 2 alone", Call{2, 2, false}, {2, 2, true}, true},
                      SelectorCase{"set 2 alone without combining", Call{1, 1, false}, {2, 2, false}, false}),
    [](const ::testing::TestParamInfo<SelectorCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(AutofitSetup, CompositeOnlyCallWritesNothing) {
    // Whatever the last set holds: the call does not read it; an empty
    // composite may end anywhere before its first index.
    for (std::int32_t lastSet : {3, INT32_MIN, INT32_MAX}) {
        ProgramCall c = threeSets();
        c.last[4] = lastSet == 3 ? 4001 : INT32_MIN;
        const auto before = c.image();
        c.call(-5, lastSet, true);
        EXPECT_EQ(c.image(), before) << lastSet;
    }
}

// The program's composite view (set 1 alone, sets 1 and 2 together, the
// composite alone) over two sets fitted with held-back modes and a
// composite fitted with its own settings: held-back modes and a frozen
// spread.
ProgramCall compositeView(std::int32_t source) {
    using P = ProgramCall;
    ProgramCall c;
    c.addSet(1, binned(spectra::trimodal(), 0.005, 30.0, 60, 0.03), {2, 1002, 1002}, 0.02f);
    c.addSet(2, binned({{2, 30.0, 0.3, 1.8}, {2, 40.0, 5.0, 2.2}}, 0.1, 40.0, 40, 0.03, 7), {2, 1002}, 0.02f);
    c.source = source;
    for (int m = 1; m <= 3; ++m) c.function[P::ms(m, 5)] = m == 1 ? 2 : 1002;
    c.target[4] = 1e-6f;
    c.freeze[P::pms(3, 2, 5)] = 1;
    c.fixed[P::pms(3, 2, 5)] = 1.3456789f;
    c.call(1, 1, false);
    c.call(2, 2, true);
    c.call(-5, 2, true);
    return c;
}

// A fit depends on its data and settings alone: after other fits (other
// data, automatic and held-back modes, frozen values, a composite from the
// component fits' modes, a composite-only call) the library gives what it
// gives after loading, to the bit. A composite source other than 0 and 1
// fits the composite with its own settings, as 0 does, not with what an
// earlier call collected.
TEST(AutofitSetup, WhatACallGivesDoesNotDependOnTheCallsBefore) {
    using P = ProgramCall;
    const std::vector<unsigned char> afterLoading = compositeView(0).image();
    struct History {
        const char* what;
        void (*calls)();
    };
    const History histories[] = {
        {"another set, automatic modes, frozen values",
         [] {
             ProgramCall c;
             c.addSet(1, binned({{3, 100.0, 0.5, 2.0}, {2, 40.0, 5.0, 1.5}}, 0.01, 30.0, 80, 0.05, 3),
                      {999, 999, 999, 1002, 1002, 1002});
             c.freeze[P::pms(2, 2, 1)] = 1;
             c.fixed[P::pms(2, 2, 1)] = 7.0f;
             c.call(1, 1, false);
         }},
        {"the composite from the component fits' modes", [] { compositeView(1); }},
        {"set 2 alone, then the composite alone",
         [] {
             ProgramCall c = threeSets();
             c.call(2, 2, false);
             c.call(-5, 3, true);
         }},
    };
    for (const History& h : histories) {
        for (std::int32_t source : {0, 7}) {
            engine::resetEngineState();
            h.calls();
            EXPECT_TRUE(compositeView(source).image() == afterLoading) << h.what << ", composite source " << source;
        }
    }
}

TEST(AutofitSetup, WithoutCombiningOnlyTheLastSetChanges) {
    ProgramCall c = threeSets();
    const ProgramCall before = c;
    c.call(2, 2, false);
    for (int s = 1; s <= 5; ++s) {
        const bool changes = s == 2;
        EXPECT_EQ(c.modes_fitted[s - 1] != before.modes_fitted[s - 1], changes) << s;
        for (int m = 1; m <= 6; ++m) {
            if (!changes) {
                EXPECT_EQ(c.mode_result[ProgramCall::ms(m, s)], before.mode_result[ProgramCall::ms(m, s)]);
                for (int p = 1; p <= 6; ++p)
                    EXPECT_EQ(c.params[ProgramCall::pms(p, m, s)], before.params[ProgramCall::pms(p, m, s)]);
            }
        }
    }
    EXPECT_EQ(c.mode_result[ProgramCall::ms(1, 2)], 2);
    EXPECT_EQ(c.modes_fitted[1], 1);
}

TEST(AutofitSetup, FittedAndEmptyModeSlots) {
    ProgramCall c;
    // Two lognormal modes requested with a gap: slot 2 has no function.
    c.addSet(1, binned({{2, 100.0, 0.05, 1.6}, {2, 60.0, 1.0, 1.7}}, 0.005, 20.0, 40), {2, 0, 2});
    c.call(1, 1, false);
    using P = ProgramCall;
    EXPECT_EQ(c.modes_fitted[0], 2);
    EXPECT_EQ(c.mode_result[P::ms(1, 1)], 2);
    EXPECT_EQ(c.mode_result[P::ms(2, 1)], 0);
    EXPECT_EQ(c.mode_result[P::ms(3, 1)], 2);
    // Fitted modes: the set's criterion in mode 1 only, 1e-30 and 1e30 in
    // rows 5 and 6.
    const float criterion = c.params[P::pms(4, 1, 1)];
    EXPECT_GT(criterion, 0.0f);
    EXPECT_LT(criterion, 0.05f);
    EXPECT_EQ(c.params[P::pms(4, 3, 1)], 0.0f);
    for (int m : {1, 3}) {
        EXPECT_EQ(c.params[P::pms(5, m, 1)], 1e-30f);
        EXPECT_EQ(c.params[P::pms(6, m, 1)], 1e30f);
    }
    // Empty slots: the six-value placeholder.
    const float placeholder[6] = {1e-30f, 1.0f, 1.001f, 0.0f, 1e-30f, 1e30f};
    for (int m : {2, 4, 5, 6})
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(c.params[P::pms(p, m, 1)], placeholder[p - 1]);
    // The modes are found, in size order.
    EXPECT_NEAR(c.params[P::pms(2, 1, 1)], 0.05f, 0.005f);
    EXPECT_NEAR(c.params[P::pms(2, 3, 1)], 1.0f, 0.1f);
}

TEST(AutofitSetup, SetsAreTrimmedToTheirIncludedIntervals) {
    ProgramCall c = threeSets();
    // Set 2 (store indexes 26..45) keeps only 30..40 included.
    for (int i = c.first[1]; i <= c.last[1]; ++i) c.include[i - 1] = (i >= 30 && i <= 40) ? -1 : 0;
    // Set 3 has no included interval: not fitted, and no endless search.
    for (int i = c.first[2]; i <= c.last[2]; ++i) c.include[i - 1] = 0;
    c.call(3, 3, true);
    EXPECT_EQ(engine::STAGED_SETS.STAGE_FIRST(2), 30);
    EXPECT_EQ(engine::STAGED_SETS.STAGE_LAST(2), 40);
    EXPECT_LT(engine::STAGED_SETS.STAGE_LAST(3), engine::STAGED_SETS.STAGE_FIRST(3));
    EXPECT_EQ(c.mode_result[ProgramCall::ms(1, 2)], 2);
    EXPECT_EQ(c.mode_result[ProgramCall::ms(1, 3)], 0);
    EXPECT_EQ(c.modes_fitted[2], 0);
}

TEST(AutofitSetup, CallersCompositeModesAreClosedUp) {
    ProgramCall c = threeSets();
    using P = ProgramCall;
    c.function[P::ms(1, 5)] = 2;
    c.function[P::ms(3, 5)] = 3;
    for (int p = 1; p <= 4; ++p) {
        c.params[P::pms(p, 1, 5)] = 10.0f + p;
        c.params[P::pms(p, 3, 5)] = 30.0f + p;
    }
    c.call(-5, 3, true);
    const auto& sc = engine::STAGED_COMPOSITE;
    EXPECT_EQ(sc.COMP_TYPES(1), 2);
    EXPECT_EQ(sc.COMP_TYPES(2), 3);
    EXPECT_EQ(sc.COMP_PARAMS(2, 2), 32.0);
    for (int j = 3; j <= 6; ++j) {
        EXPECT_EQ(sc.COMP_TYPES(j), 0);
        EXPECT_EQ(sc.COMP_PARAMS(1, j), 0.0);
        EXPECT_EQ(sc.COMP_PARAMS(2, j), 1.0);
        EXPECT_EQ(sc.COMP_PARAMS(3, j), engine::kHostPlaceholderSpread);
        EXPECT_EQ(sc.COMP_PARAMS(4, j), 0.0);
    }
}

// The program's composite view fits each set alone at its own pass and
// all sets together at the last one, after it has made the mode limit of
// each set fitted the position of its last fitted mode. A set whose fit
// would read what its last fit read (a mode limit that the fit reads alike
// included) is not fitted again, and the call returns, to the bit, what a
// call that fitted every set returns.
TEST(AutofitSetup, SetsFittedAtTheirOwnPassAreNotFittedAgain) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> functions;
        std::int32_t modeLimit;
        bool dataChanged;
        bool fittedAgain;
    };
    const Case cases[] = {
        // Modes 2 and 3 activated while the limit was 6; the limit 3 stops
        // the activation where the fit stopped for want of modes.
        {"held-back modes", {2, 1002, 1002}, 6, false, false},
        // The limit 2 stopped the activation with mode 4 left; with the
        // limit 3 (the position of mode 3) mode 4 is activated too.
        {"a held-back mode the new limit lets in", {2, 0, 1002, 1002}, 2, false, true},
        {"data changed", {2, 1002, 1002}, 6, true, true},
    };
    using P = ProgramCall;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        ProgramCall c;
        c.addSet(1, binned(spectra::trimodal(), 0.005, 30.0, 60, 0.03), t.functions);
        c.addSet(2, binned({{2, 30.0, 0.3, 1.8}, {2, 40.0, 5.0, 2.2}}, 0.1, 40.0, 40, 0.03, 7), {2, 2});
        c.max_modes[0] = t.modeLimit;
        engine::forgetSetFits();
        c.call(1, 1, false);
        for (int m = 1; m <= 6; ++m)
            if (c.mode_result[P::ms(m, 1)] != 0) c.max_modes[0] = m;
        if (t.dataChanged) c.data[10] *= 1.001f;
        ProgramCall fresh = c;

        const std::int64_t before = engine::ENGINE_COUNTERS.evaluations;
        c.call(2, 2, true);
        const std::int64_t remembered = engine::ENGINE_COUNTERS.evaluations - before;

        engine::forgetSetFits();
        const std::int64_t before2 = engine::ENGINE_COUNTERS.evaluations;
        fresh.call(2, 2, true);
        const std::int64_t fitted = engine::ENGINE_COUNTERS.evaluations - before2;

        EXPECT_TRUE(c.image() == fresh.image());
        EXPECT_EQ(remembered < fitted, !t.fittedAgain) << remembered << " " << fitted;
        EXPECT_TRUE(compositeWritten(c));
    }
}

TEST(AutofitSetup, CallsBeyondTheCapacitiesAreRefused) {
    // Each case spoils one value of a call that would fit sets 1 and 2 and
    // write their composite back (set 2 right after set 1).
    struct Case {
        const char* what;
        void (*spoil)(ProgramCall&, std::int32_t& selector);
    };
    constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    const Case cases[] = {
        {"7 parameter rows", [](ProgramCall& c, std::int32_t&) { c.NP = 7; }},
        {"7 modes", [](ProgramCall& c, std::int32_t&) { c.NM = 7; }},
        {"6 data sets", [](ProgramCall& c, std::int32_t&) { c.NDS = 6; }},
        {"selector 0", [](ProgramCall&, std::int32_t& k) { k = 0; }},
        {"selector beyond the sets", [](ProgramCall&, std::int32_t& k) { k = 6; }},
        {"most negative selector", [](ProgramCall&, std::int32_t& k) { k = kMin; }},
        {"set beyond 4003 edges", [](ProgramCall& c, std::int32_t&) { c.last[1] = 4100; }},
        {"set ending at the largest index", [](ProgramCall& c, std::int32_t&) { c.last[1] = kMax; }},
        {"set starting at 0", [](ProgramCall& c, std::int32_t&) { c.first[1] = 0; }},
        {"composite from the most negative index",
         [](ProgramCall& c, std::int32_t&) {
             c.first[4] = kMin;
             c.last[4] = 0;
         }},
        {"empty composite slot at index 0",
         [](ProgramCall& c, std::int32_t&) {
             c.first[4] = 0;
             c.last[4] = -1;
         }},
        {"composite of 4003 intervals", [](ProgramCall& c, std::int32_t&) { c.last[4] = 4002 + 4002; }},
        {"composite without room for 4002 intervals behind 4003 edges",
         [](ProgramCall& c, std::int32_t&) {
             c.first[4] = 4005;
             c.last[4] = 4004;
         }},
        {"function code far beyond the held-back codes",
         [](ProgramCall& c, std::int32_t&) { c.function[ProgramCall::ms(2, 2)] = 10001002; }},
        {"held-back automatic code", [](ProgramCall& c, std::int32_t&) { c.function[ProgramCall::ms(2, 1)] = 1999; }},
        {"negative function code", [](ProgramCall& c, std::int32_t&) { c.function[ProgramCall::ms(1, 1)] = -2; }},
        {"function code 4 in the composite",
         [](ProgramCall& c, std::int32_t&) { c.function[ProgramCall::ms(3, 5)] = 4; }},
    };
    for (const Case& t : cases) {
        ProgramCall c = threeSets();
        std::int32_t selector = 2;
        t.spoil(c, selector);
        const auto before = c.image();
        testing::internal::CaptureStderr();
        c.call(selector, 2, true);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.image(), before) << t.what;
        EXPECT_NE(err.find("AUTOFIT_SETUP"), std::string::npos) << t.what;
    }
}

}  // namespace
