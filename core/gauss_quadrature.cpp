#include "core/gauss_quadrature.h"

#include <cmath>
#include <numbers>

#include "core/code_tables.h"

namespace core {

namespace {

struct GaussRule {
    double node[41];
    double weight[41];
};

// P40(x) and its derivative P40'(x), by the three-term recurrence.
struct Legendre {
    double p;
    double dp;
};
Legendre legendre40(double x) {
    constexpr int kN = 40;
    double p0 = 1.0;
    double p1 = x;
    for (int k = 2; k <= kN; ++k) {
        const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
    }
    return {p1, kN * (x * p1 - p0) / (x * x - 1.0)};
}

// The rule computed once: the nodes are the roots of the Legendre polynomial
// P40, found by Newton's method from the Chebyshev-like first guesses, and
// the weights 2 / ((1 - x^2) P40'(x)^2). Computed in 64 bits to full
// precision and then rounded to single precision, which is what the table
// holds.
GaussRule makeRule() {
    constexpr int kN = 40;
    GaussRule t;
    for (int i = 1; i <= kN / 2; ++i) {
        double x = std::cos(std::numbers::pi * (i - 0.25) / (kN + 0.5));
        for (int iter = 0; iter < 100; ++iter) {
            const Legendre l = legendre40(x);
            const double dx = l.p / l.dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16) break;
        }
        const double dp = legendre40(x).dp;
        const double w = 2.0 / ((1.0 - x * x) * dp * dp);
        // i counts from the right end: node i is the i-th largest root.
        const double node = static_cast<float>(x);
        const double weight = static_cast<float>(w);
        t.node[kN + 1 - i] = node;
        t.node[i] = -node;
        t.weight[kN + 1 - i] = weight;
        t.weight[i] = weight;
    }
    return t;
}

const GaussRule& rule() {
    static const GaussRule kRule = makeRule();
    return kRule;
}

}  // namespace

void GAUSCON() {
    const GaussRule& r = rule();
    for (int i = 1; i <= 40; ++i) {
        CONVERSION_TABLES.GAUSS_TABLE(i, 1) = r.node[i];
        CONVERSION_TABLES.GAUSS_TABLE(i, 2) = r.weight[i];
    }
}

double GAUSINT1(double a, double b, const std::function<double(double)>& f) {
    GAUSCON();
    const double h = (b - a) * 0.5;
    const double c = (b + a) * 0.5;
    double sum = 0.0;
    for (int i = 1; i <= 40; ++i)
        sum += f(h * CONVERSION_TABLES.GAUSS_TABLE(i, 1) + c) * h * CONVERSION_TABLES.GAUSS_TABLE(i, 2);
    return sum;
}

}  // namespace core
