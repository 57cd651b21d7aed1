// The benchmark's fits under every kernel this processor runs: the scalar,
// AVX2 and AVX-512 kernels give the same output arrays, the same engine
// state (the fitted parameters in 64 bits included) and the same number of
// objective evaluations, to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bench_cases.h"
#include "engine/lanes.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "engine/workset.h"

namespace {

using engine::lanes::Kernel;

// The library's static blocks that outlive a call, saved so that every
// kernel's run starts from the same state.
struct EngineState {
    engine::FitWorkset workset;
    engine::CompositeSet composite;
    engine::StepitControl control;
    engine::FitModel model;
    std::int32_t selector = 0;

    void save() {
        workset = engine::FIT_WORKSET;
        composite = engine::COMPOSITE_SET;
        control = engine::STEPIT_CONTROL;
        model = engine::FIT_MODEL;
        selector = engine::REMEMBERED_SELECTOR;
    }
    void restore() const {
        engine::FIT_WORKSET = workset;
        engine::COMPOSITE_SET = composite;
        engine::STEPIT_CONTROL = control;
        engine::FIT_MODEL = model;
        engine::REMEMBERED_SELECTOR = selector;
    }
};

template <typename T>
void appendObject(std::vector<unsigned char>& out, const T& object) {
    appendBytes(out, &object, 1);
}

struct Outcome {
    std::vector<unsigned char> outputs;  // the caller's arrays
    std::vector<unsigned char> engine;   // the work set and the composite, 64-bit
    std::int64_t evaluations = 0;
};

// One case: a fresh copy of its arrays, run, and what the run left.
using Runner = std::function<Outcome()>;

template <typename Case>
Runner runnerOf(std::function<Case()> make) {
    return [make] {
        Case c = make();
        const std::int64_t before = engine::ENGINE_COUNTERS.evaluations;
        c.run();
        Outcome o;
        o.outputs = c.outputs();
        appendObject(o.engine, engine::FIT_WORKSET);
        appendObject(o.engine, engine::COMPOSITE_SET);
        o.evaluations = engine::ENGINE_COUNTERS.evaluations - before;
        return o;
    };
}

struct FitCase {
    std::string name;
    Runner run;
    bool heavy;  // left out of the sanitizer builds, which run the others
};

std::vector<FitCase> fitCases() {
    using namespace bench_cases;
    std::vector<FitCase> cases;
    for (int n : {100, 150, 200}) {
        const std::string size = std::to_string(n);
        cases.push_back({"Trimodal_LN_LN_LN_" + size, runnerOf<SingleSet>([n] {
                             return trimodal(n, {2, 2, 2}, 0.0f);
                         }),
                         n != 100});
        cases.push_back({"Trimodal_LN_heldback_target002_" + size, runnerOf<SingleSet>([n] {
                             return trimodal(n, {2, 1002, 1002}, 0.02f);
                         }),
                         n != 100});
        cases.push_back({"Trimodal_auto_auto_auto_" + size, runnerOf<SingleSet>([n] {
                             return trimodal(n, {999, 999, 999}, 0.0f);
                         }),
                         true});
    }
    cases.push_back({"RosinRammler", runnerOf<SingleSet>([] { return rosinRammler(); }), false});
    for (int rescale : {1, 2}) {
        const std::string r = std::to_string(rescale);
        cases.push_back(
            {"Composite_ProgramSequence_" + r,
             runnerOf<CompositeProgram>([rescale] { return CompositeProgram(rescale); }), true});
        cases.push_back({"Composite_HostEntry_" + r,
                         runnerOf<CompositeHost>([rescale] { return CompositeHost(rescale); }),
                         rescale != 1});
    }
    return cases;
}

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class KernelIdentity : public ::testing::TestWithParam<FitCase> {};

TEST_P(KernelIdentity, EveryKernelGivesTheScalarBits) {
#ifndef NDEBUG
    if (GetParam().heavy) GTEST_SKIP() << "run in the release build";
#endif
    const Kernel saved = engine::lanes::inUse();
    auto start = std::make_unique<EngineState>();
    start->save();

    engine::lanes::use(Kernel::Scalar);
    const Outcome scalar = GetParam().run();
    EXPECT_GT(scalar.evaluations, 0);
    int compared = 0;
    for (Kernel k : {Kernel::Avx2, Kernel::Avx512}) {
        if (!engine::lanes::supported(k)) continue;
        ++compared;
        start->restore();
        engine::lanes::use(k);
        const Outcome o = GetParam().run();
        const int id = static_cast<int>(k);
        EXPECT_EQ(o.evaluations, scalar.evaluations) << "kernel " << id;
        EXPECT_TRUE(o.outputs == scalar.outputs) << "kernel " << id << ": output arrays differ";
        EXPECT_TRUE(o.engine == scalar.engine) << "kernel " << id << ": engine state differs";
    }
    engine::lanes::use(saved);
    if (compared == 0) GTEST_SKIP() << "no vector kernel on this processor";
}

INSTANTIATE_TEST_SUITE_P(BenchmarkFits, KernelIdentity, ::testing::ValuesIn(fitCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
