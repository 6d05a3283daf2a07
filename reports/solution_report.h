// The solution report after an optimal end: feasibility, values, slacks,
// levels, shadow prices and reduced costs.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_text.h"
#include "engine/problem_store.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

// "MINIMUM" or "MAXIMUM", the word every report uses for the kind of optimum.
ShortText OptimumKind(bool minimize);

// One logical report line: the margin, the text and a line end, counted in lineCount.
void WriteMarginLine(ReportContext& report, std::string_view text, int16_t& lineCount);

// The shadow price of constraint `row` as the report prints it: the negated
// level-2 criterion of the row's initial basic column, for the row as the
// user wrote it (a row that set-up negated gets the opposite sign back).
Real ShadowPrice(const ProblemStore& store, int row);
// The reduced cost of decision variable `column` as printed: its negated level-2 criterion.
Real ReducedCost(const ProblemStore& store, int column);

// After the optimal or the not feasible ending: writes the report through the
// report layer (a new page on a file, an empty line on the screen) and the
// FOUND notice on the console when the report goes to a file. Feasibility is
// the solve's (state.Feasibility). Lists stop after the levels for goal
// programming; shadow prices and reduced costs are read off level 2.
void WriteSolutionReport(ReportContext& report, const ProblemStore& store, const SolveState& state);

}  // namespace pv
