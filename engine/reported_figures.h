// The figures the solution report prints from a tableau, walked in one place
// for every check that holds them against their accurate values.
#pragma once

#include "common/numbers.h"
#include "engine/problem_store.h"

namespace pv {

enum class ReportedFigure { Value, Level, Criterion };

// Calls visit(figure, index, sign) for each figure the solution report prints
// from `store`, with the sign it is printed in: the value of each basic row
// `index` but an Extra column's, the objective value of each level `index`,
// and with one objective the shadow prices and reduced costs (the criteria of
// column `index` at the objective's level). A visit that returns false stops
// the walk, which then returns false.
template <class Visit>
bool ForEachReportedFigure(const ProblemStore& store, Visit visit) {
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        if (IsArtificialColumn(store, store.Basis[i])) continue;
        if (!visit(ReportedFigure::Value, i, Real{1})) return false;
    }
    for (int l = 1; l <= store.LevelCount; ++l) {
        // A maximised objective is held negated.
        if (!visit(ReportedFigure::Level, l, !store.Minimize && l >= 2 ? -1 : Real{1})) {
            return false;
        }
    }
    if (store.LevelCount != 2) return true;
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        const Real sign = store.RowNegated[i] ? 1 : -1;
        if (!visit(ReportedFigure::Criterion, store.InitialBasis[i], sign)) return false;
    }
    for (int j = 1; j <= store.OriginalVariableCount; ++j) {
        if (!visit(ReportedFigure::Criterion, j, Real{-1})) return false;
    }
    return true;
}

}  // namespace pv
