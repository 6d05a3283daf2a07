// The statistics of a solved problem: the counts and the two measures of the
// accuracy check.
#pragma once

#include "engine/problem_store.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

// After the solution report: asks STATISTICS (default Y, "?" shows its help)
// and on Y writes the counts and the two measures, on a new page when the
// report goes to a file. A fault of the accuracy check stops the report.
void WriteStatistics(ReportContext& report, ProblemStore& store, const SolveState& state);

}  // namespace pv
