// The solution report after an optimal end: feasibility, values, slacks,
// levels, shadow prices and reduced costs.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_text.h"
#include "solver/problem_store.h"
#include "solver/report_output.h"
#include "solver/solve_state.h"

namespace pv {

// "MINIMUM" or "MAXIMUM", the word every report uses for the kind of optimum.
ShortText OptimumKind(bool minimize);

// Artificial columns are told by the first five characters of their names.
bool IsArtificialColumn(const ShortText& name);

// One logical report line: the margin, the text and a line end, counted in lineCount.
void WriteMarginLine(ReportContext& report, std::string_view text, int16_t& lineCount);

// Whether an artificial ("Extra") column is still basic, and whether every
// basic artificial is zero within zeroCriterion.
struct FeasibilityTest {
    bool feasible = true;
    bool artificialsZero = true;
};
FeasibilityTest TestFeasibility(const ProblemStore& store, Real zeroCriterion);

// Called by the driver right after the optimality test succeeds. Writes the
// report through the report layer (a new page on a file, an empty line on the
// screen) and the FOUND notice on the console when the report goes to a file.
// Sets state.Feasible, which the sensitivity analysis reads. The zero
// criterion comes from report.run. Lists stop after the levels for goal
// programming; shadow prices and reduced costs are read off level 2.
void WriteSolutionReport(ReportContext& report, const ProblemStore& store, SolveState& state);

}  // namespace pv
