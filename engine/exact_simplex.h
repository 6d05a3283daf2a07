// The design's decisions taken on the exact tableau, without rounding noise:
// the optimality test, the pivot column and row and the Extra variables'
// values. They verify the ending of a floating solve and finish a solve in
// exact arithmetic when the floating one keeps failing.
#pragma once

#include "engine/exact_view.h"
#include "engine/simplex.h"
#include "engine/solve_state.h"

namespace pv {

struct ProblemStore;

// As TestOptimality: sets Optimal and MultipleOptimum.
void ExactTestOptimality(const ExactView& tableau, SolveState& state);
// As ChoosePivotColumn, the criteria compared exactly.
ColumnChoice ExactChoosePivotColumn(const ExactView& tableau, SolveState& state);
// As FindPivotRow, the quotients compared exactly: sets PivotRow, Unbounded
// and NoFeasibleSolution. `store` tells the artificial columns.
void ExactFindPivotRow(const ExactView& tableau, const ProblemStore& store, SolveState& state);
// The Extra variables in the basis and whether every one is exactly zero.
FeasibilityTest ExactFeasibility(const ExactView& tableau, const ProblemStore& store);
// Whether every basic value is at least zero.
bool ExactBasisFeasible(const ExactView& tableau);

// What the design, run exactly, decides on this tableau: an ending
// (Optimal, NotFeasible, Unbounded) with its flags, or Running when it would
// pivot again. The level search starts over from the Extra level; the rule
// against cycling is the one `state` has in force.
struct ExactEnding {
    SolveEnding ending = SolveEnding::Running;
    bool multipleOptimum = false;
    FeasibilityTest feasibility;
};
ExactEnding ReplayEnding(const ExactView& tableau, const ProblemStore& store,
                         const SolveState& state);

// A row whose basic column is artificial at zero: the non-artificial column
// with the largest entry that is exactly not zero, or 0 when the row has none
// (it is then a combination of the other rows).
int PivotOutColumn(const ExactView& tableau, const ProblemStore& store, int row);

}  // namespace pv
