// ZAV_QSB_INTERFACE: the instrument-manager host's entry. The host hands
// over its component spectra; the first two are fitted, combined into the
// composite, and the composite fitted from the distinct modes of the two
// fits. Results go back into the host's arrays with the index ranges
// re-based to 1. With Debug_Flag 1 the call also writes "QSB.out" in the
// current folder.
//
// Host arrays: 32-bit, 1-based, first index fastest; ND component sets of NI
// rows, a composite of NC rows, NP parameter rows and NM mode slots.
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/constants.h"
#include "engine/datafit.h"
#include "engine/driver.h"
#include "engine/exports.h"
#include "engine/host_entry.h"
#include "engine/module_state.h"
#include "engine/options.h"
#include "engine/replacing_file.h"
#include "textio/format.h"

namespace engine {
namespace {

using AA = AutofitArrays;

// The entry's staging, in the layout of the driver's arguments. Static
// storage; every slot the entry reads is staged by the call.
struct HostStaging {
    AA::SetInts overlay, rescale, maxModes, start, stop, nFitted;
    AA::SetReals target;
    AA::ModeSetInts types;  // requested in, fitted out
    AA::EdgeColumns edges;
    AA::DataColumns data;
    AA::FlagColumns include;
    AA::ComponentParams params;  // 7 rows per mode
    AA::SetRowInts fixFlag;
    AA::SetRowReals fixValue, lower, upper;

    AA::ModeInts compTypes;
    double compTarget = 0.0;
    std::int32_t compMaxModes = 0;
    std::int32_t compStart = 0, compStop = 0;
    AA::Edges compEdges;
    AA::Reals compData;
    AA::Flags compInclude;
    double compMedian = 0.0, compGeoMean = 0.0, compGeoSD = 0.0;
    AA::Reals model;
    AA::RowReals compParams;
    double compCriterion = 0.0;
    std::int32_t compNFitted = 0;
    AA::RowInts compFixFlag;
    AA::RowReals compFixValue, compLower, compUpper;
    std::int32_t nCombined = 0;
};
HostStaging H;

// Pre-fill of a mode's rows 1, 2, 3, 5 and 6 (row 4 is left alone).
constexpr float kPrefill[6] = {1e-30f, 1.0f, 1.0001f, 0.0f, 1e-30f, 1e30f};
constexpr bool kPrefilledRow[6] = {true, true, true, false, true, true};

// The diagnostic file: free-form lines (a blank, the text, the values) and
// fixed lines. Values of free-form lines: integers in 12 characters,
// single-precision reals as 1PG15.7, double-precision reals as 1PG25.16,
// flags as L2. The lines are kept and replace "QSB.out" in one step when
// the call ends (engine::writeFileReplacing); a file not written there (a
// symbolic link or a file of another user, a write-protected file, a
// folder in its place, a full disk) is reported on the standard error,
// with why, once a run.
class Diagnostics {
public:
    explicit Diagnostics(bool on) : on_(on) {}
    ~Diagnostics() {
        if (!on_) return;
        const FileWritten written = writeFileReplacing(kFileName, text_);
        if (!written.done && !written.reportedBefore)
            std::fprintf(stderr, "ZAV_QSB_INTERFACE: %s not written: %s\n", kFileName, written.why.c_str());
    }
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;
    bool on() const { return on_; }
    Diagnostics& text(const std::string& s) {
        line_ += s;
        return *this;
    }
    Diagnostics& i(long v) { return text(textio::formatI(v, 12)); }
    Diagnostics& r(float v) { return text(textio::formatG(v, 15, 7, 1)); }
    Diagnostics& d(double v) { return text(textio::formatG(v, 25, 16, 1)); }
    void free() { end(" "); }
    void fixed() { end(""); }

private:
    void end(const char* lead) {
        if (on_) text_ += lead + line_ + '\n';
        line_.clear();
    }
    static constexpr const char* kFileName = "QSB.out";
    bool on_;
    std::string line_;
    std::string text_;
};

struct Host {
    int np, nm, nd, ni, nc;
    std::size_t ik(int i, int k) const { return (i - 1) + std::size_t(ni) * (k - 1); }
    std::size_t jk(int j, int k) const { return (j - 1) + std::size_t(nm) * (k - 1); }
    std::size_t pjk(int p, int j, int k) const { return (p - 1) + std::size_t(np) * jk(j, k); }
    std::size_t pj(int p, int j) const { return (p - 1) + std::size_t(np) * (j - 1); }
};

bool used(const std::int32_t* overlay, int k) { return overlay[k - 1] != 0; }

}  // namespace

bool hostModeDegenerate(std::int32_t type, double total, double mean, double spread) {
    return spread <= kTiny || total <= kTiny || mean <= kTiny || (type == 2 && spread <= 1.0);
}

void detail::resetHostEntryState() { restoreInitial(H); }

}  // namespace engine

using namespace engine;

extern "C" QUIBLEN_EXPORT void ZAV_QSB_INTERFACE(
    const std::int32_t* Debug_Flag, const std::int32_t* NFitParams, const std::int32_t* NModes,
    const std::int32_t* NComponentDataSets, const std::int32_t* NComponent_DataDim,
    const std::int32_t* NComposite_DataDim, const std::int32_t* Rescale, const std::int32_t* Component_OverlayMode,
    float* Component_Dp, float* Component_Data, std::int32_t* Component_Include, std::int32_t* Component_Start,
    std::int32_t* Component_Stop, float* Composite_Dp, float* Composite_Data, std::int32_t* Composite_Include,
    std::int32_t* Composite_Start, std::int32_t* Composite_Stop, std::int32_t* Composite_Built,
    const std::int32_t* Component_FitFunction, const float* Component_Target, const std::int32_t* Composite_FitFunction,
    const float* Composite_Target, std::int32_t* Component_ModeResult, float* Component_Params,
    float* Component_Criterion, std::int32_t* Composite_ModeResult, float* Composite_Params,
    float* Composite_Criterion) {
    std::lock_guard lock(engineMutex());
    const Host h{*NFitParams, *NModes, *NComponentDataSets, *NComponent_DataDim, *NComposite_DataDim};
    const std::int32_t* overlay = Component_OverlayMode;

    // Limits the host must keep: refused calls write nothing back. Index
    // sums are formed in 64 bits, so that no value wraps around a test.
    bool fits = h.nd >= 1 && h.nd <= kMaxSets && h.np >= kParamRows && h.nm >= kMaxModes && h.ni >= 1 && h.nc >= 1;
    for (int k = 1; fits && k <= h.nd; ++k) {
        if (!used(overlay, k)) continue;
        const std::int64_t lo = Component_Start[k - 1], hi = Component_Stop[k - 1];
        fits = lo >= 1 && hi >= lo - 1 && hi + 1 <= h.ni && hi + 1 <= kMaxEdges;
        for (int j = 1; fits && j <= kMaxModes; ++j) fits = isRequestCode(Component_FitFunction[h.jk(j, k)]);
    }
    for (int j = 1; fits && j <= kMaxModes; ++j) fits = isRequestCode(Composite_FitFunction[j - 1]);
    if (!fits) {
        std::fprintf(stderr,
                     "ZAV_QSB_INTERFACE: call beyond the library's limits (NP %d, NM %d, ND %d, "
                     "NI %d, NC %d, or a set's Start/Stop or a function code); nothing fitted\n",
                     h.np, h.nm, h.nd, h.ni, h.nc);
        return;
    }

    // 1. Diagnostics: what the host handed over.
    Diagnostics dbg(*Debug_Flag == 1);
    if (dbg.on()) {
        dbg.text("NFitParams = ").i(h.np).free();
        dbg.text("NModes = ").i(h.nm).free();
        dbg.text("NComponentDataSets = ").i(h.nd).free();
        dbg.text("NComponent_DataDim = ").i(h.ni).free();
        dbg.text("NComposite_DataDim = ").i(h.nc).free();
        dbg.text("Rescale = ").i(*Rescale).free();
        for (int k = 1; k <= h.nd; ++k)
            dbg.text("Component_OverlayMode for mode " + textio::formatI(k, 1) + " = " +
                     textio::formatI(overlay[k - 1], 4))
                .fixed();
        for (int k = 1; k <= h.nd; ++k) {
            if (!used(overlay, k)) continue;
            dbg.text("------- DATA SET " + textio::formatI(k, 1) + " DATA ---------").fixed();
            dbg.text("Start/Stop intervals = ").i(Component_Start[k - 1]).i(Component_Stop[k - 1]).free();
            for (int i = Component_Start[k - 1]; i <= Component_Stop[k - 1]; ++i)
                dbg.text("Dp,Data,Include for interval " + textio::formatI(i, 2) +
                         textio::format1PG(Component_Dp[h.ik(i, k)], 15, 4) +
                         textio::format1PG(Component_Data[h.ik(i, k)], 15, 4) +
                         textio::formatL(Component_Include[h.ik(i, k)], 15))
                    .fixed();
            dbg.text("------- DATA SET " + textio::formatI(k, 1) + " FITTING PARAMETERS ---------").fixed();
            dbg.text("Target fitting criterion = ").r(Component_Target[k - 1]).free();
            for (int j = 1; j <= h.nm; ++j)
                dbg.text("Fitting function for mode " + textio::formatI(j, 1) + " = " +
                         textio::formatI(Component_FitFunction[h.jk(j, k)], 4))
                    .fixed();
        }
        dbg.text("------- COMPOSITE DATA SET FITTING PARAMETERS ---------").fixed();
        dbg.text("Target fitting criterion = ").r(*Composite_Target).free();
        for (int j = 1; j <= h.nm; ++j)
            dbg.text("Fitting function for mode " + textio::formatI(j, 1) + " = " +
                     textio::formatI(Composite_FitFunction[j - 1], 4))
                .fixed();
    }

    // 2. Engine options.
    USERFLAG();
    ENGINE_OPTIONS.TRIM_TO_INCLUDED = textio::kTrue;

    // 3. The used sets.
    int count = 0;
    for (int k = 1; k <= h.nd; ++k)
        if (used(overlay, k)) ++count;

    // 4. Staging. The host's sets 1..count take slots 1..count as they
    // stand; every other slot the call reads (slot 2 for the driver, the
    // slot of each used set for the results) is staged as well: a used set
    // with its data, an unused one or one beyond ND empty.
    const int slots = h.nd > 2 ? h.nd : 2;
    for (int k = 1; k <= slots; ++k) {
        const bool inHost = k <= h.nd;
        const bool withData = inHost && used(overlay, k);
        H.overlay(k) = inHost ? overlay[k - 1] : 0;
        H.rescale(k) = *Rescale;
        H.target(k) = inHost ? Component_Target[k - 1] : 0.0;
        H.maxModes(k) = kMaxModes;
        if (withData) {
            H.start(k) = Component_Start[k - 1];
            H.stop(k) = Component_Stop[k - 1];
            for (int i = H.start(k); i <= H.stop(k); ++i) {
                H.edges(i, k) = Component_Dp[h.ik(i, k)];
                H.data(i, k) = Component_Data[h.ik(i, k)];
                H.include(i, k) = Component_Include[h.ik(i, k)];
            }
            H.edges(H.stop(k) + 1, k) = Component_Dp[h.ik(H.stop(k) + 1, k)];
        } else {
            H.start(k) = 1;
            H.stop(k) = 0;
        }
        for (int j = 1; j <= kMaxModes; ++j) {
            H.types(j, k) = inHost ? Component_FitFunction[h.jk(j, k)] : 0;
            H.compTypes(j) = Composite_FitFunction[j - 1];
            for (int p = 1; p <= kParamRows; ++p) {
                H.fixFlag(p, j, k) = 0;
                H.fixValue(p, j, k) = 0.0;
                H.lower(p, j, k) = kTiny;
                H.upper(p, j, k) = kHuge;
                H.compFixFlag(p, j) = 0;
                H.compFixValue(p, j) = 0.0;
                H.compLower(p, j) = kTiny;
                H.compUpper(p, j) = kHuge;
                if (!kPrefilledRow[p - 1]) continue;
                if (k <= count) {
                    Component_Params[h.pjk(p, j, k)] = kPrefill[p - 1];
                    Composite_Params[h.pj(p, j)] = kPrefill[p - 1];
                }
                H.params(p, j, k) = kPrefill[p - 1];
                H.compParams(p, j) = kPrefill[p - 1];
            }
        }
    }
    H.compMaxModes = kMaxModes;

    // 5.-6. The composite's target; the driver on sets 1 and 2, the
    // composite from their distinct modes.
    H.compTarget = *Composite_Target;
    {
        const textio::logical reportFlag = textio::kFalse;
        const std::int32_t dataDim = kMaxIntervals, resultRows = 3, nModes = kMaxModes;
        const std::int32_t firstSet = 1, lastSet = 2, modeSource = 1;
        AUTOFIT(reportFlag, dataDim, resultRows, H.overlay, H.rescale, H.target, H.maxModes, H.types, H.start, H.stop,
                nModes, count, firstSet, lastSet, H.nCombined, H.edges, H.data, H.include, H.params, H.nFitted,
                H.compTypes, H.compTarget, H.compMaxModes, H.compStart, H.compStop, H.compEdges, H.compData,
                H.compInclude, H.compMedian, H.compGeoMean, H.compGeoSD, H.model, H.compParams, H.compCriterion,
                H.compNFitted, H.fixFlag, H.fixValue, H.compFixFlag, H.compFixValue, H.lower, H.upper, H.compLower,
                H.compUpper, modeSource);
    }

    // 7. Mode results, degenerate modes returned as 0.
    for (int j = 1; j <= kMaxModes; ++j) {
        const std::int32_t t = H.compTypes(j);
        Composite_ModeResult[j - 1] =
            hostModeDegenerate(t, H.compParams(1, j), H.compParams(2, j), H.compParams(3, j)) ? 0 : t;
        for (int k = 1; k <= h.nd; ++k) {
            const std::int32_t tk = H.types(j, k);
            Component_ModeResult[h.jk(j, k)] =
                hostModeDegenerate(tk, H.params(1, j, k), H.params(2, j, k), H.params(3, j, k)) ? 0 : tk;
        }
    }

    // 8. Component results, re-based to row 1.
    for (int k = 1; k <= h.nd; ++k) {
        if (dbg.on()) dbg.text("Component data set ").i(k).text(" overlay mode ").i(overlay[k - 1]).free();
        if (!used(overlay, k)) continue;
        const int first = H.start(k), last = H.stop(k);
        const int n = last - first + 1;
        Component_Start[k - 1] = 1;
        Component_Stop[k - 1] = n;
        for (int i = first; i <= last; ++i) {
            const int row = i - first + 1;
            Component_Dp[h.ik(row, k)] = static_cast<float>(H.edges(i, k));
            Component_Data[h.ik(row, k)] = static_cast<float>(H.data(i, k));
            Component_Include[h.ik(row, k)] = H.include(i, k);
        }
        Component_Dp[h.ik(n + 1, k)] = static_cast<float>(H.edges(last + 1, k));
        for (int j = 1; j <= kMaxModes; ++j) {
            if (Component_ModeResult[h.jk(j, k)] != 0) {
                for (int p : {1, 2, 3, 5, 6}) Component_Params[h.pjk(p, j, k)] = static_cast<float>(H.params(p, j, k));
                Component_Criterion[k - 1] = static_cast<float>(H.params(4, 1, k));
            }
            if (dbg.on())
                dbg.text("Component")
                    .i(Component_ModeResult[h.jk(j, k)])
                    .r(Component_Params[h.pjk(1, j, k)])
                    .r(Component_Params[h.pjk(2, j, k)])
                    .r(Component_Params[h.pjk(3, j, k)])
                    .free();
        }
    }

    // 9. The composite, when more than one set was combined and it fits the
    // host's composite arrays.
    *Composite_Built = 0;
    if (dbg.on())
        dbg.text("Composite NComponentDataSets = ")
            .i(count)
            .text(", User_Number_of_Data_Sets_Combined = ")
            .i(H.nCombined)
            .free();
    if (count > 1 && H.nCombined > 1) {
        const int n = H.compStop - H.compStart + 1;
        if (n + 1 > h.nc) {
            std::fprintf(stderr,
                         "ZAV_QSB_INTERFACE: composite of %d intervals exceeds NComposite_DataDim "
                         "%d; not returned\n",
                         n, h.nc);
            return;
        }
        *Composite_Built = 1;
        *Composite_Start = 1;
        *Composite_Stop = n;
        for (int i = 1; i <= n; ++i) {
            const int from = H.compStart + i - 1;
            Composite_Dp[i - 1] = static_cast<float>(H.compEdges(from));
            Composite_Data[i - 1] = static_cast<float>(H.compData(from));
            Composite_Include[i - 1] = H.compInclude(from);
        }
        Composite_Dp[n] = static_cast<float>(H.compEdges(H.compStop + 1));
        for (int j = 1; j <= kMaxModes; ++j) {
            if (dbg.on())
                dbg.text("Composite")
                    .i(H.compTypes(j))
                    .d(H.compParams(1, j))
                    .d(H.compParams(2, j))
                    .d(H.compParams(3, j))
                    .free();
            if (Composite_ModeResult[j - 1] != 0) {
                for (int p = 1; p <= 3; ++p) Composite_Params[h.pj(p, j)] = static_cast<float>(H.compParams(p, j));
                *Composite_Criterion = static_cast<float>(H.compCriterion);
            }
        }
    }
    // 10. The diagnostic file closes with dbg.
}
