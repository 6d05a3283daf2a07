// Sensitivity ranges: objective coefficients and right-hand sides.
#include "engine/ranges.h"

#include <array>
#include <cmath>

namespace pv {
namespace {

// base + offset, an open end staying open whatever the base.
Real Shifted(Real base, Real offset) {
    if (offset == Infinity || offset == -Infinity) return offset;
    return base + offset;
}

}  // namespace

// A quotient beyond the range of Real (a zero criterion of 0 lets tiny
// divisors through) is a fault of the arithmetic, as in the solve.
RangeResult CoefficientRange(const ProblemStore& store, int column, Real zeroCriterion) {
    WatchArithmetic();
    const auto& costs = store.ObjectiveRows[2];
    const auto& criteria = store.CriterionRows[2];
    const Real c = costs[column];
    BoundRange internal;  // of the minimised level, c_j + offsets
    // The row of each basic column, found once rather than for every column looked at.
    std::array<int16_t, MaxColumns + 1> basisRow{};
    for (int i = 1; i <= store.ConstraintCount; ++i)
        basisRow[store.Basis[i]] = static_cast<int16_t>(i);
    const int r = basisRow[column];
    if (r == 0) {
        // Non-basic: the cost may fall until it reaches z_j.
        internal.low = c + criteria[column];
    } else {
        Real lo = -Infinity, hi = Infinity;
        for (int k = 1; k <= store.ColumnCount; ++k) {
            if (basisRow[k] != 0 || IsArtificialColumn(store, k)) continue;
            const Real entry = store.Tableau[r][k];
            if (std::abs(entry) < zeroCriterion) continue;
            if (entry > 0) {
                const Real q = -criteria[k] / entry;
                if (q < hi) hi = q;
            } else if (entry < 0) {
                const Real q = -criteria[k] / entry;
                if (q > lo) lo = q;
            }
        }
        internal = {Shifted(c, lo), Shifted(c, hi)};
    }
    const ArithmeticFault fault = TakeArithmeticFault();
    if (store.Minimize) return {internal, fault};
    // A maximised objective is stored negated: turn the range back.
    return {{-internal.high, -internal.low}, fault};
}

RangeResult RhsRange(const ProblemStore& store, int row, Real zeroCriterion) {
    WatchArithmetic();
    const int c = store.InitialBasis[row];  // its final column is column `row` of the inverse
    Real lo = -Infinity, hi = Infinity;
    for (int r = 1; r <= store.ConstraintCount; ++r) {
        const Real entry = store.Tableau[r][c];
        if (!(std::abs(entry) > zeroCriterion)) continue;
        const Real q = -store.Rhs[r] / entry;
        if (entry > 0 && q > lo) lo = q;
        if (entry < 0 && q < hi) hi = q;
    }
    const BoundRange range{Shifted(store.InitialRhs[row], lo), Shifted(store.InitialRhs[row], hi)};
    return {range, TakeArithmeticFault()};
}

}  // namespace pv
