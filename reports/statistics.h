// The statistics of a solved problem and the accuracy check that rebuilds the
// final tableau from the basis inverse.
#pragma once

#include "common/numbers.h"
#include "engine/problem_store.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

// Above this the inaccuracy line carries a warning.
inline constexpr Real InaccuracyWarningLevel = 0.01;

struct AccuracyMeasures {
    Real NonOptimality = 0;  // length of the positive recomputed criteria that allow a pivot
    Real Inaccuracy = 0;     // length of the differences, final tableau against recomputed
};

// Recomputes the final tableau from the basis inverse (the final columns of the
// initial basis) and the saved InitialTableau/InitialRhs, and compares. Uses
// store.AccuracyColumn as its only work space. Arithmetic beyond the range of
// Real ends the program with the run-time failure, as in the solve.
AccuracyMeasures CheckAccuracy(ProblemStore& store);

// Called by the driver after the solution report: asks STATISTICS (default Y,
// "?" shows its help) and on Y writes the counts and the two measures, on a
// new page when the report goes to a file.
void WriteStatistics(ReportContext& report, ProblemStore& store, const SolveState& state);

}  // namespace pv
