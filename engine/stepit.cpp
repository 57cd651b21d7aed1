#include "engine/stepit.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/constants.h"
#include "engine/module_state.h"
#include "textio/format.h"

namespace engine {

StepitControl STEPIT_CONTROL;
EngineCounters ENGINE_COUNTERS;

namespace {

constexpr int kVars = 18;
constexpr int kPoints = kVars + 1;

// Working storage of the minimiser, rewritten by every call.
struct Simplex {
    // The points, P(k, J) coordinate k of point J: each point's coordinates
    // side by side.
    textio::Array<double, textio::Bounds{1, kVars}, textio::Bounds{1, kPoints}> P{};
    textio::Vec<double, kPoints> F{};  // value of each point
    textio::Vec<double, kVars> C{};    // centroid of all points but the worst
    textio::Vec<double, kVars> R{};    // reflected point
    double FR = 0.0;                   // value at the reflected point
    int NS = 0;                        // number of free variables
    int NP = 0;                        // number of points, NS + 1
    int H = 0;                         // worst point
    int L = 0;                         // best point
    long trials = 0;                   // trial points of this call, evaluated or not
    // The free variables in order (their indexes), as MASK holds them.
    int free[kVars] = {};
    int freeCount = 0;
};
Simplex S;

// The minimisation under way, and how many there have been: a number that
// names each minimisation once for the life of the process (a reset of
// the library's state leaves the count, so that no later minimisation
// takes a number an objective has kept).
struct Minimisations {
    std::uint64_t started = 0;
    bool underWay = false;
};
Minimisations MINIMISATIONS;

// Marks one call of STEPIT as under way while it lives.
class UnderWay {
public:
    UnderWay() {
        ++MINIMISATIONS.started;
        MINIMISATIONS.underWay = true;
    }
    ~UnderWay() { MINIMISATIONS.underWay = false; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

bool isFree(int j) { return STEPIT_CONTROL.MASK(j) == 0; }

// Lists the free variables, for the loops that visit them alone.
void listFree() {
    S.freeCount = 0;
    for (int j = 1; j <= STEPIT_CONTROL.NVAR; ++j)
        if (isFree(j)) S.free[S.freeCount++] = j;
}

// Value of the trial point in X: 1e38 without evaluation when a free
// variable lies outside its box or is not a number; otherwise the objective
// sets CHISQ. Every trial counts against the budget.
double evaluate(StepitObjective objective, const double* a1, const double* a2, const textio::logical* a3) {
    auto& c = STEPIT_CONTROL;
    ++S.trials;
    for (int f = 0; f < S.freeCount; ++f) {
        const int j = S.free[f];
        const double x = c.X(j);
        if (x > c.XMAX(j) || x < c.XMIN(j) || std::isnan(x)) {
            c.CHISQ = kOutsideBox;
            return c.CHISQ;
        }
    }
    objective(a1, a2, a3);
    ++c.NFCALLS;
    ++ENGINE_COUNTERS.evaluations;
    return c.CHISQ;
}

// The first n of the values (n is NVAR, 18): of a fixed size, a copy
// without a call.
void copyValues(double* to, const double* from, int n) {
    if (n == kVars) {
        std::memcpy(to, from, sizeof(double) * kVars);
        return;
    }
    for (int k = 0; k < n; ++k) to[k] = from[k];
}

void storePoint(int J, double value) {
    copyValues(&S.P(1, J), &STEPIT_CONTROL.X(1), STEPIT_CONTROL.NVAR);
    S.F(J) = value;
}

// The fixed report written when the budget stops a call, to standard error
// (the library opens no file of its own). Reals in the form E17.10.
void writeBudgetReport() {
    const auto& c = STEPIT_CONTROL;
    std::string out = "\n\n\n\n";
    out += " ABNORMAL TERMINATION....  MORE THAN NFMAX= ";
    out += textio::formatI(c.NFMAX, 10);
    out += " CALLS TO THE CHISQ SUBROUTINE.\n";
    for (int J = 1; J <= S.NP; ++J) {
        out += "\n";
        out += textio::blanks(10);
        out += "SIMPLEX POINT";
        out += textio::formatI(J, 3);
        out += " ....  CHISQ = ";
        out += textio::formatE(S.F(J), 17, 10);
        out += "\n";
        out += textio::blanks(5);
        out += "X(I)....\n";
        for (int k = 1; k <= c.NVAR; ++k) {
            out += ' ';
            out += textio::formatE(S.P(k, J), 17, 10);
            if (k % 7 == 0 || k == c.NVAR) out += "\n";
        }
    }
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
}

// Steps 1 and 2: fill in zero steps, open empty boxes, move the start into
// its box, and build the starting simplex. Returns false when no variable
// is free.
bool prepareAndBuild(StepitObjective objective, const double* a1, const double* a2, const textio::logical* a3) {
    auto& c = STEPIT_CONTROL;
    listFree();
    for (int j = 1; j <= c.NVAR; ++j) {
        if (!isFree(j)) continue;
        if (c.X(j) + c.DELTAX(j) == c.X(j)) c.DELTAX(j) = c.X(j) == 0.0 ? kStepFactor : kStepFactor * c.X(j);
        if (c.XMAX(j) <= c.XMIN(j)) {
            c.XMAX(j) = kOutsideBox;
            c.XMIN(j) = -kOutsideBox;
        }
        // A value that is not a number stays so and is treated as outside.
        if (c.X(j) > c.XMAX(j)) c.X(j) = c.XMAX(j);
        if (c.X(j) < c.XMIN(j)) c.X(j) = c.XMIN(j);
    }

    c.NFCALLS = 0;
    S.trials = 0;
    S.NS = 0;
    for (int j = 1; j <= c.NVAR; ++j) {
        if (!isFree(j)) continue;
        ++S.NS;
        const double saved = c.X(j);
        c.X(j) = saved + c.DELTAX(j);
        storePoint(S.NS, evaluate(objective, a1, a2, a3));
        c.X(j) = saved;
    }
    if (S.NS == 0) return false;
    S.NP = S.NS + 1;
    storePoint(S.NP, evaluate(objective, a1, a2, a3));
    S.L = S.NP;
    return true;
}

// Step 8: the spread of every free coordinate over the simplex is within
// its convergence size (a spread that is not a number is not).
bool converged() {
    const auto& c = STEPIT_CONTROL;
    for (int f = 0; f < S.freeCount; ++f) {
        const int j = S.free[f];
        double hi = S.P(j, 1);
        double lo = S.P(j, 1);
        bool nan = std::isnan(hi);
        for (int J = 2; J <= S.NP; ++J) {
            const double p = S.P(j, J);
            nan = nan || std::isnan(p);
            if (p > hi) hi = p;
            if (p < lo) lo = p;
        }
        if (nan || !(hi - lo <= std::fabs(c.DELMIN(j)))) return false;
    }
    return true;
}

}  // namespace

std::uint64_t minimisationUnderWay() { return MINIMISATIONS.underWay ? MINIMISATIONS.started : 0; }

std::int32_t STEPIT(StepitObjective objective, const double* a1, const double* a2, const textio::logical* a3) {
    const UnderWay underWay;
    auto& c = STEPIT_CONTROL;
    const int nvar = c.NVAR;

    // Steps 1-2; with no free variable every variable is freed.
    if (!prepareAndBuild(objective, a1, a2, a3)) {
        for (int j = 1; j <= nvar; ++j) c.MASK(j) = 0;
        prepareAndBuild(objective, a1, a2, a3);
    }

    for (;;) {
        // 3. Worst and best point; strict comparisons keep earlier choices.
        int worst = S.L, best = S.L;
        double fWorst = S.F(worst), fBest = fWorst;
        for (int J = 1; J <= S.NP; ++J) {
            const double f = S.F(J);
            if (f > fWorst) {
                worst = J;
                fWorst = f;
            }
            if (f < fBest) {
                best = J;
                fBest = f;
            }
        }
        if (worst == best) worst = best == 1 ? 2 : 1;
        S.H = worst;
        S.L = best;
        const int H = S.H;

        // 4. Centroid of all points but the worst: every coordinate summed
        // over the points in order, side by side. The worst point adds +0,
        // which leaves a sum as it is: a sum that starts at +0 is never -0
        // (nor a signalling NaN), so no branch waits on H.
        const int nf = S.freeCount;
        double sum[kVars] = {};
        for (int J = 1; J <= S.NP; ++J) {
            const std::uint64_t keep = J == H ? 0 : ~std::uint64_t{0};
            const double* point = &S.P(1, J);
            for (int k = 0; k < kVars; ++k)
                sum[k] = sum[k] + std::bit_cast<double>(std::bit_cast<std::uint64_t>(point[k]) & keep);
        }
        for (int f = 0; f < nf; ++f) {
            const int j = S.free[f];
            S.C(j) = sum[j - 1] / S.NS;
        }

        // 5. Reflection of the worst point.
        for (int f = 0; f < nf; ++f) {
            const int j = S.free[f];
            c.X(j) = (1.0 + kReflect) * S.C(j) - kReflect * S.P(j, H);
        }
        copyValues(&S.R(1), &c.X(1), nvar);
        S.FR = evaluate(objective, a1, a2, a3);

        if (S.FR < S.F(S.L)) {
            // 6. Expansion.
            for (int f = 0; f < nf; ++f) {
                const int j = S.free[f];
                c.X(j) = kExpand * S.R(j) + (1.0 - kExpand) * S.C(j);
            }
            const double fe = evaluate(objective, a1, a2, a3);
            if (fe < S.FR) {
                storePoint(H, fe);
            } else {
                copyValues(&S.P(1, H), &S.R(1), nvar);
                S.F(H) = S.FR;
            }
        } else {
            // 7.1 The reflected point beats some point other than the worst.
            bool beatsOther = false;
            for (int J = 1; J <= S.NP; ++J)
                if (J != H && S.FR < S.F(J)) beatsOther = true;
            if (beatsOther) {
                copyValues(&S.P(1, H), &S.R(1), nvar);
                S.F(H) = S.FR;
            } else {
                // 7.2 Contraction, from the better of the worst and the
                // reflected point.
                if (S.FR < S.F(H)) {
                    copyValues(&S.P(1, H), &S.R(1), nvar);
                    S.F(H) = S.FR;
                }
                for (int f = 0; f < nf; ++f) {
                    const int j = S.free[f];
                    c.X(j) = kContract * S.P(j, H) + (1.0 - kContract) * S.C(j);
                }
                const double fc = evaluate(objective, a1, a2, a3);
                if (fc < S.F(H)) {
                    storePoint(H, fc);
                } else {
                    // 7.3 Shrink every point halfway towards the best one.
                    const int oldL = S.L;
                    int best = oldL;
                    for (int J = 1; J <= S.NP; ++J) {
                        if (J == oldL) continue;
                        for (int j = 1; j <= nvar; ++j) {
                            const double pj = S.P(j, J);
                            if (!isFree(j)) {
                                c.X(j) = pj;
                                continue;
                            }
                            const double pl = S.P(j, oldL);
                            if (pj == pl) {
                                c.X(j) = pl;
                            } else {
                                const double mid = (pj + pl) * kShrink;
                                c.X(j) = mid == pj ? pl : mid;
                            }
                        }
                        storePoint(J, evaluate(objective, a1, a2, a3));
                        if (S.F(J) < S.F(best)) best = J;
                    }
                    S.L = best;
                }
            }
        }

        // 8. Convergence, then the budget.
        if (converged()) break;
        if (S.trials > c.NFMAX) {
            ++ENGINE_COUNTERS.budgetStops;
            writeBudgetReport();
            break;
        }
    }

    // 9. Return the best point with its own value in CHISQ.
    if (S.F(S.H) < S.F(S.L)) S.L = S.H;
    copyValues(&c.X(1), &S.P(1, S.L), nvar);
    evaluate(objective, a1, a2, a3);
    return 0;
}

void detail::resetStepitState() {
    restoreInitial(STEPIT_CONTROL);
    restoreInitial(ENGINE_COUNTERS);
    restoreInitial(S);
    MINIMISATIONS.underWay = false;
}

}  // namespace engine
