// The tableaux to teach from (/t): a tableau as a textbook prints it, with
// the step the solve takes from it.
#pragma once

namespace pv {

struct ProblemStore;
struct ReportContext;
struct SolveState;

// Tableau state.TableauNumber as one report section: a line per basic
// variable, labelled by it, with its right-hand side in the last column; the
// criterion rows of the levels in priority order (the Extra level when the
// problem has Extra variables), with the levels' values; the entering column, the
// leaving row, the bracketed pivot element and the ratio test; and a line
// naming the step.
// The step is the engine's: while state.Ending is Running, the pivot on
// (state.PivotRow, state.PivotColumn) that is chosen and not yet made;
// otherwise the ending, a ray in state.PivotColumn for an unbounded or a not
// feasible ending.
// The columns are as wide as their numbers need, in blocks that fit the line
// (39 characters on the screen, 80 less the margin in a file), or of
// settings.TeachingColumns columns in a file when that is set.
void PrintTeachingTableau(ReportContext& report, const ProblemStore& store,
                          const SolveState& state);

}  // namespace pv
