// The accuracy check: the final tableau recomputed from the basis inverse and
// the saved initial tableau, compared with the tableau the iterations left.
#include "engine/accuracy.h"

#include <array>
#include <cmath>

#include "engine/tableau_kernels.h"

namespace pv {
namespace {

Real RootOrZero(Real sumOfSquares) {
    return sumOfSquares > 0 ? std::sqrt(sumOfSquares) : 0;
}

Real Squared(Real value) {
    return value * value;
}

// The final basis inverse, transposed: row j holds column j of the inverse,
// which sits in the final tableau where the initial identity column j was.
using InverseRows = std::array<std::array<Real, MaxConstraints + 1>, MaxConstraints + 1>;

void TakeInverse(const ProblemStore& store, InverseRows& inverse) {
    const int m = store.ConstraintCount;
    for (int j = 1; j <= m; ++j) {
        const int column = store.InitialBasis[j];
        for (int i = 1; i <= m; ++i)
            inverse[j][i] = store.Tableau[i][column];
    }
}

// AccuracyColumn := the final basis inverse times a column of the initial
// tableau. Every entry sums its products in the order j = 1..m, the entries
// worked side by side. A zero entry of the column is passed over: the inverse
// is finite, and a zero product leaves a sum that started at +0 as it was.
template <typename InitialColumn>
void RecomputeColumn(ProblemStore& store, const InverseRows& inverse, InitialColumn initial) {
    const int m = store.ConstraintCount;
    std::array<const Real*, MaxConstraints> rows;
    std::array<Real, MaxConstraints> factors;
    int count = 0;
    for (int j = 1; j <= m; ++j) {
        const Real factor = initial(j);
        if (factor == 0) continue;
        rows[count] = inverse[j].data() + 1;
        factors[count] = factor;
        ++count;
    }
    Kernels().sumRows(rows.data(), factors.data(), count, store.AccuracyColumn.data() + 1, m);
}

}  // namespace

AccuracyMeasures CheckAccuracy(ProblemStore& store) {
    // Squares of a tableau the iterations kept in range may still overflow;
    // that is a fault of the arithmetic, not an infinite or (through a NaN) a
    // zero inaccuracy.
    WatchArithmetic();
    const int m = store.ConstraintCount;
    auto& recomputed = store.AccuracyColumn;

    InverseRows inverse;  // filled for the rows in use only
    TakeInverse(store, inverse);
    RecomputeColumn(store, inverse, [&store](int j) { return store.InitialRhs[j]; });
    Real sb = 0;
    for (int i = 1; i <= m; ++i)
        sb += Squared(store.Rhs[i] - recomputed[i]);

    // The objective coefficients of the basic columns, level by level.
    std::array<std::array<Real, MaxConstraints + 1>, MaxLevels + 1> basicCosts;
    for (int l = 1; l <= store.LevelCount; ++l) {
        for (int i = 1; i <= m; ++i)
            basicCosts[l][i] = store.ObjectiveRows[l][store.Basis[i]];
    }

    Real sa = 0, sz = 0, no = 0;
    for (int k = 1; k <= store.ColumnCount; ++k) {
        RecomputeColumn(store, inverse, [&store, k](int j) { return store.InitialTableau[j][k]; });
        for (int i = 1; i <= m; ++i)
            sa += Squared(store.Tableau[i][k] - recomputed[i]);
        // Only the first positive criterion counts, and only while no level above blocks.
        bool open = true;
        for (int l = 1; l <= store.LevelCount; ++l) {
            Real z = 0;
            for (int i = 1; i <= m; ++i)
                z += basicCosts[l][i] * recomputed[i];
            const Real d = z - store.ObjectiveRows[l][k];
            sz += Squared(store.CriterionRows[l][k] - d);
            if (d < 0) open = false;
            if (open && d > 0) {
                no += Squared(d);
                open = false;
            }
        }
    }
    const Real sum = sa + sb + sz;
    return {RootOrZero(no), RootOrZero(sum), TakeArithmeticFault()};
}

}  // namespace pv
