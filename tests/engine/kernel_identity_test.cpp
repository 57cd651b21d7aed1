// The benchmark's fits under every kernel this processor runs: the scalar,
// AVX2 and AVX-512 kernels give the same output arrays, the same engine
// state (the fitted parameters in 64 bits included) and the same number of
// objective evaluations, to the bit. And the same again in child processes
// with the C library forced to its variants without FMA, on every kernel:
// nothing the fits compute depends on the variant the C library picks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bench_cases.h"
#include "engine/exponential.h"
#include "engine/lanes.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "engine/workset.h"
#include "support/file_bytes.h"

namespace {

using engine::lanes::Kernel;

// The library's static blocks that outlive a call, saved so that every
// kernel's run starts from the same state.
struct EngineState {
    engine::FitWorkset workset;
    engine::CompositeSet composite;
    engine::StepitControl control;
    engine::FitModel model;

    void save() {
        workset = engine::FIT_WORKSET;
        composite = engine::COMPOSITE_SET;
        control = engine::STEPIT_CONTROL;
        model = engine::FIT_MODEL;
    }
    void restore() const {
        engine::FIT_WORKSET = workset;
        engine::COMPOSITE_SET = composite;
        engine::STEPIT_CONTROL = control;
        engine::FIT_MODEL = model;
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
    cases.push_back({"ManyIntervals_LN_LN_LN", runnerOf<SingleSet>([] { return manyIntervals(); }), true});
    cases.push_back({"RosinRammler", runnerOf<SingleSet>([] { return rosinRammler(); }), false});
    for (int rescale : {1, 2}) {
        const std::string r = std::to_string(rescale);
        cases.push_back({"Composite_ProgramSequence_" + r,
                         runnerOf<CompositeProgram>([rescale] { return CompositeProgram(rescale); }), true});
        cases.push_back({"Composite_HostEntry_" + r,
                         runnerOf<CompositeHost>([rescale] { return CompositeHost(rescale); }), rescale != 1});
    }
    cases.push_back({"FitAllFile_LN_LN", runnerOf<SingleSet>([] { return fitAllFile(); }), false});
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

// Every case run in turn from the library's state as this process has it,
// with its evaluation count, output arrays and engine state, as bytes.
// Then how many of 100000 exponentials the C library's exp gives otherwise
// than the engine's, which has the bits of the C library's FMA variant:
// not 0 when the C library runs its variant without FMA.
std::vector<unsigned char> allOutcomes() {
    std::vector<unsigned char> out;
    for (const FitCase& c : fitCases()) {
#ifndef NDEBUG
        if (c.heavy) continue;
#endif
        const Outcome o = c.run();
        out.insert(out.end(), c.name.begin(), c.name.end());
        appendObject(out, o.evaluations);
        out.insert(out.end(), o.outputs.begin(), o.outputs.end());
        out.insert(out.end(), o.engine.begin(), o.engine.end());
    }
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 70.0);
    std::int64_t otherExp = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = unit(rng);
        if (std::bit_cast<std::uint64_t>(std::exp(x)) != std::bit_cast<std::uint64_t>(engine::exponential(x)))
            ++otherExp;
    }
    appendObject(out, otherExp);
    return out;
}

const char* kernelName(Kernel k) {
    switch (k) {
        case Kernel::Avx512: return "avx512";
        case Kernel::Avx2: return "avx2";
        case Kernel::Scalar: break;
    }
    return "scalar";
}

// The child's side: with QUIBLEN_FIT_OUTCOMES set, the outcomes of every
// case under the kernel QUIBLEN_KERNEL names, written to that file.
TEST(ChildProcess, WritesTheOutcomesOfTheFits) {
    const char* file = std::getenv("QUIBLEN_FIT_OUTCOMES");
    if (file == nullptr) GTEST_SKIP() << "run by AcrossProcesses in a child process";
    const char* kernel = std::getenv("QUIBLEN_KERNEL");
    ASSERT_NE(kernel, nullptr);
    bool chosen = false;
    for (Kernel k : {Kernel::Scalar, Kernel::Avx2, Kernel::Avx512})
        if (std::strcmp(kernel, kernelName(k)) == 0) {
            ASSERT_TRUE(engine::lanes::supported(k)) << kernel;
            engine::lanes::use(k);
            chosen = true;
        }
    ASSERT_TRUE(chosen) << kernel;
    const std::vector<unsigned char> out = allOutcomes();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Runs this test program with the environment given added to its own, only
// the child's test, and returns the file it wrote.
std::vector<unsigned char> childOutcomes(const std::vector<std::string>& settings, const std::string& file) {
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return {};
    std::vector<std::string> env = settings;
    env.push_back("QUIBLEN_FIT_OUTCOMES=" + file);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "GLIBC_TUNABLES" && name != "QUIBLEN_KERNEL" && name != "QUIBLEN_FIT_OUTCOMES")
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=ChildProcess.WritesTheOutcomesOfTheFits";
    std::vector<char*> argv{self, filter.data(), nullptr};
    // The child's report goes nowhere; its failures still reach standard error.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const std::string bytes = test_support::fileBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Each run in a child process, so that every one starts from the library's
// state as loaded: the reference with the environment as it is and the
// best kernel, then one with the C library forced to its variants without
// FMA for every kernel.
TEST(AcrossProcesses, SameBitsWithTheCLibrarysVariantsWithoutFmaOnEveryKernel) {
    const std::string file = ::testing::TempDir() + "fit_outcomes_" + std::to_string(::getpid());
    const Kernel best = engine::lanes::supported(Kernel::Avx512) ? Kernel::Avx512
                        : engine::lanes::supported(Kernel::Avx2) ? Kernel::Avx2
                                                                 : Kernel::Scalar;
    const std::vector<unsigned char> here = childOutcomes({std::string("QUIBLEN_KERNEL=") + kernelName(best)}, file);
    ASSERT_GT(here.size(), sizeof(std::int64_t)) << "the reference child failed";
    const std::size_t fits = here.size() - sizeof(std::int64_t);
    std::int64_t otherExpHere = 0;
    std::memcpy(&otherExpHere, here.data() + fits, sizeof otherExpHere);

    for (Kernel k : {Kernel::Scalar, Kernel::Avx2, Kernel::Avx512}) {
        if (!engine::lanes::supported(k)) continue;
        SCOPED_TRACE(kernelName(k));
        const std::vector<unsigned char> there = childOutcomes(
            {"GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA", std::string("QUIBLEN_KERNEL=") + kernelName(k)}, file);
        ASSERT_EQ(there.size(), here.size()) << "the child process failed or wrote otherwise";
        EXPECT_TRUE(std::equal(here.begin(), here.begin() + static_cast<std::ptrdiff_t>(fits), there.begin()))
            << "the fits differ";
        // Where the reference ran the C library's FMA variant, this child ran
        // the other one.
        std::int64_t otherExp = 0;
        std::memcpy(&otherExp, there.data() + fits, sizeof otherExp);
        if (otherExpHere == 0 && engine::lanes::supported(Kernel::Avx2)) {
            EXPECT_GT(otherExp, 0);
        }
    }
    std::remove(file.c_str());
}

}  // namespace
