// The simplex iteration: the optimality test, the choice of the pivot column
// and row, the pivot itself and the round-off pass, called by the solve loop.
#pragma once

#include <cstdint>

#include "common/numbers.h"
#include "engine/arithmetic_fault.h"
#include "engine/solve_state.h"

namespace pv {

struct ProblemStore;

// Sets Optimal (no column's first non-zero criterion, in level order, is
// positive) and, when optimal, MultipleOptimum (a non-basic column whose
// criteria are all zero).
void TestOptimality(const ProblemStore& store, SolveState& state);

enum class ColumnChoice {
    Chosen,         // PivotColumn is set
    LevelAdvanced,  // no column at CurrentLevel: the next level is up
    NoLevelLeft,    // the internal failure "PROGRAM FAILURE IN MODULE etsi_avainsarake"
};

// The pivot column: the eligible column (no negative criterion above
// CurrentLevel) with the largest positive criterion at CurrentLevel, ties to
// the lowest column. When there is none, raises CurrentLevel and sets
// LevelAdvanced. While the guard against cycling is in force, the lowest
// eligible column with a positive criterion is taken instead, and the first
// time in a problem CyclingPrevented is set.
ColumnChoice ChoosePivotColumn(const ProblemStore& store, SolveState& state);
// The column choice's outcome, for the column found (0: none at CurrentLevel).
ColumnChoice SettleColumnChoice(SolveState& state, int column);

// Whether an artificial column is still basic, and whether all such are zero
// within zeroCriterion.
FeasibilityTest TestFeasibility(const ProblemStore& store, Real zeroCriterion);

// The quotient of the ratio test for `row` in `column`: the right-hand side
// over a positive entry; Infinity for a row outside the test. A quotient of
// Infinity or more is never taken.
Real RowRatio(const ProblemStore& store, int row, int column);

// The pivot row by the ratio test (quotients of 1E38 or more never taken,
// ties to the lowest row; under the guard against cycling, to the row whose
// basic column is lowest). With no row, sets Unbounded -- unless an Extra
// column is still basic above the zero criterion: then the problem has no
// feasible solution and NoFeasibleSolution is set instead.
[[nodiscard]] ArithmeticFault FindPivotRow(const ProblemStore& store, SolveState& state,
                                           Real zeroCriterion);

// Pivots on (PivotRow, PivotColumn), raises TableauNumber, and keeps the
// guard against cycling up to date.
[[nodiscard]] ArithmeticFault PivotTableau(ProblemStore& store, SolveState& state);

// An order-free key of the set of basic columns.
uint64_t BasisKey(const ProblemStore& store);
// Keeps the guard against cycling up to date after a pivot: `progress` when
// the pivot moved the values, `keyBefore` the basis key before it.
void TrackCycling(const ProblemStore& store, SolveState& state, bool progress, uint64_t keyBefore);

// Sets every non-zero value below `zeroCriterion` in magnitude to zero (right-
// hand sides, tableau, level values, criteria) and counts them in `roundOffCount`.
void RoundOffTableau(ProblemStore& store, Real zeroCriterion, int32_t& roundOffCount);

// PivotTableau, then RoundOffTableau on state.RoundOffCount, in one sweep of
// the rows the pivot changes: the same values and the same count.
[[nodiscard]] ArithmeticFault PivotAndRoundOff(ProblemStore& store, SolveState& state,
                                               Real zeroCriterion);

}  // namespace pv
