// The simplex iteration: the optimality test, the choice of the pivot column
// and row, the pivot itself and the round-off pass, called by the solve loop.
#pragma once

#include <cstdint>

#include "common/numbers.h"

namespace pv {

class Console;
struct ProblemStore;
struct ReportContext;
struct SolveState;

// Sets Optimal (no column's first non-zero criterion, in level order, is
// positive) and, when optimal, MultipleOptimum (a non-basic column whose
// criteria are all zero).
void TestOptimality(const ProblemStore& store, SolveState& state);

// The pivot column: the eligible column (no negative criterion above
// CurrentLevel) with the largest positive criterion at CurrentLevel, ties to
// the lowest column. When there is none, raises CurrentLevel and sets
// LevelAdvanced. While the guard against cycling is in force, the lowest
// eligible column with a positive criterion is taken instead; the first time
// in a problem the console shows "INFORMATION: CYCLING PREVENTED".
// With no level left: bell, "PROGRAM FAILURE IN MODULE etsi_avainsarake", end.
void etsi_avainsarake(Console& console, const ProblemStore& store, SolveState& state);

// The pivot row by the ratio test (quotients of 1E38 or more never taken,
// ties to the lowest row; under the guard against cycling, to the row whose
// basic column is lowest). With no row, sets Unbounded, prints the tableau
// when TableauChoice is 2 and writes the unbounded notice on the report (and
// "FOUND AN UNBOUNDED ..." on the console when the report is on a file) --
// unless an Extra column is still basic above the zero criterion: then the
// problem has no feasible solution, NoFeasibleSolution is set instead and
// nothing is written; the solution report tells it.
void FindPivotRow(ReportContext& report, const ProblemStore& store, SolveState& state);

// Pivots on (PivotRow, PivotColumn), raises TableauNumber, and keeps the
// guard against cycling up to date. A floating-point fault ends the program.
void PivotTableau(ProblemStore& store, SolveState& state);

// Sets every non-zero value below `zeroCriterion` in magnitude to zero (right-
// hand sides, tableau, level values, criteria) and counts them in `roundOffCount`.
void RoundOffTableau(ProblemStore& store, Real zeroCriterion, int32_t& roundOffCount);

}  // namespace pv
