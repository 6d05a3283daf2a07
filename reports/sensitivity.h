// Sensitivity analysis of a solved single-objective problem: the lists of the
// ranges of the objective coefficients and of the right-hand sides.
#pragma once

#include <cstdint>

#include "common/numbers.h"
#include "common/short_text.h"
#include "engine/problem_store.h"
#include "engine/ranges.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

// One bound in `width`: "infinite", "-infinite", or fixed point with `decimals`
// decimals, starred (the point placed for NumberDecimals) when too long.
ShortText FormatBound(Real value, int width, int decimals);

// "C(name)" or the bare name, padded to 11, then FROM low TO high.
void WriteRangeLine(ReportContext& report, bool isCoefficient, const ShortText& name, Real low,
                    Real high, int16_t& lineCount);

// The two lists; each opens a page when the report goes to a file. A fault
// of a range's arithmetic stops the report before its line. The ranges the
// verification of the ending checked are printed as they are.
void WriteCoefficientRanges(ReportContext& report, const ProblemStore& store,
                            const SolveState& state);
void WriteRhsRanges(ReportContext& report, const ProblemStore& store, const SolveState& state);

// Whether the ranges can be given: a feasible solution of one objective whose
// right-hand sides were all non-negative.
bool SensitivityAvailable(const ProblemStore& store, const SolveState& state);

// After the statistics: asks SENSITIVITY ANALYSIS (default N) and writes both
// lists with a pause between them on the screen, or refuses on the console
// for goal programming, negative right-hand sides and non-feasible solutions.
void WriteSensitivityAnalysis(ReportContext& report, const ProblemStore& store,
                              const SolveState& state);

}  // namespace pv
