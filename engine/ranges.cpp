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

BasisRows BasisRowsOf(const ProblemStore& store) {
    BasisRows rows{};
    for (int i = 1; i <= store.ConstraintCount; ++i)
        rows[static_cast<std::size_t>(store.Basis[i])] = static_cast<int16_t>(i);
    return rows;
}

BoundRange CoefficientRangeOf(const ProblemStore& store, int column, Real zeroCriterion,
                              const BasisRows& basisRow) {
    const auto& costs = store.ObjectiveRows[2];
    const auto& criteria = store.CriterionRows[2];
    const Real c = costs[column];
    BoundRange internal;  // of the minimised level, c_j + offsets
    const int r = basisRow[static_cast<std::size_t>(column)];
    if (r == 0) {
        // Non-basic: the cost may fall until it reaches z_j.
        internal.low = c + criteria[column];
    } else {
        Real lo = -Infinity, hi = Infinity;
        for (int k = 1; k <= store.ColumnCount; ++k) {
            if (basisRow[static_cast<std::size_t>(k)] != 0 || IsArtificialColumn(store, k))
                continue;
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
    if (store.Minimize) return internal;
    // A maximised objective is stored negated: turn the range back.
    return {-internal.high, -internal.low};
}

// A quotient beyond the range of Real (a zero criterion of 0 lets tiny
// divisors through) is a fault of the arithmetic, as in the solve.
RangeResult CoefficientRange(const ProblemStore& store, int column, Real zeroCriterion) {
    WatchArithmetic();
    const BoundRange range = CoefficientRangeOf(store, column, zeroCriterion, BasisRowsOf(store));
    return {range, TakeArithmeticFault()};
}

BoundRange RhsRangeOf(const ProblemStore& store, int row, Real zeroCriterion) {
    const int c = store.InitialBasis[row];  // its final column is column `row` of the inverse
    Real lo = -Infinity, hi = Infinity;
    for (int r = 1; r <= store.ConstraintCount; ++r) {
        const Real entry = store.Tableau[r][c];
        if (!(std::abs(entry) > zeroCriterion)) continue;
        const Real q = -store.Rhs[r] / entry;
        if (entry > 0 && q > lo) lo = q;
        if (entry < 0 && q < hi) hi = q;
    }
    return {Shifted(store.InitialRhs[row], lo), Shifted(store.InitialRhs[row], hi)};
}

RangeResult RhsRange(const ProblemStore& store, int row, Real zeroCriterion) {
    WatchArithmetic();
    const BoundRange range = RhsRangeOf(store, row, zeroCriterion);
    return {range, TakeArithmeticFault()};
}

}  // namespace pv
