// Sensitivity analysis of a solved single-objective problem: the ranges of the
// objective coefficients and of the right-hand sides, read off the final tableau.
#pragma once

#include <cstdint>

#include "common/numbers.h"
#include "common/short_text.h"
#include "engine/problem_store.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

// A range whose open ends hold the sentinels -Infinity and +Infinity.
struct BoundRange {
    Real low = -Infinity;
    Real high = Infinity;
};

// The user's objective coefficient of column j (a decision variable or a slack)
// may move within this range and the optimal values stay. Level 2 only.
BoundRange CoefficientRange(const ProblemStore& store, int column, Real zeroCriterion);
// The right-hand side of constraint i may move within this range and the basis stays.
// A quotient beyond the range of Real in either ends the program with the
// run-time failure, as in the solve.
BoundRange RhsRange(const ProblemStore& store, int row, Real zeroCriterion);

// One bound in `width`: "infinite", "-infinite", or fixed point with `decimals`
// decimals, starred (the point placed for NumberDecimals) when too long.
ShortText FormatBound(Real value, int width, int decimals);

// "C(name)" or the bare name, padded to 11, then FROM low TO high.
void WriteRangeLine(ReportContext& report, bool isCoefficient, const ShortText& name, Real low,
                    Real high, int16_t& lineCount);

// The two lists; each opens a page when the report goes to a file.
void WriteCoefficientRanges(ReportContext& report, const ProblemStore& store);
void WriteRhsRanges(ReportContext& report, const ProblemStore& store);

// Called by the driver after the statistics: asks SENSITIVITY ANALYSIS
// (default N) and writes both lists with a pause between them on the screen,
// or refuses on the console for goal programming, negative right-hand sides
// and non-feasible solutions (state.Feasible, set by the solution report).
void WriteSensitivityAnalysis(ReportContext& report, const ProblemStore& store,
                              const SolveState& state);

}  // namespace pv
