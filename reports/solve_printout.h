// What the user sees of a solve: the console notices of set-up and of the
// loop, the tableaux the TABLEAUX answer asks for, and the reports of the ending.
#pragma once

#include <cstdint>

#include "engine/problem_store.h"
#include "engine/solve_loop.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

class Console;

// The TABLEAUX answer: none, the first and the last, or all of them.
enum class TableauChoice : int16_t { None = 0, FirstAndLast = 2, All = 8 };

// "INFORMATION: NEGATIVE RHS(s) PROCESSED" when set-up turned a row.
void WriteSetUpNotices(Console& console, const ProblemStore& store);
// Bell and "PROGRAM FAILURE IN MODULE etsi_avainsarake": the pivot column
// choice ran out of levels. The driver ends the program after it.
void WriteProgramFailure(Console& console);

// The printouts and lines that go with the pivots, as the solve runs:
// TABLEAU printouts for the TABLEAUX answer, "COMPUTED TABLEAU n" on the
// console (not for the tableaux that all go to the screen, which speak for
// themselves), "INFORMATION: CYCLING PREVENTED" when the guard takes over and
// "INFORMATION: TABLEAU REBUILT FROM THE PROBLEM DATA" when the verification
// of an ending replaced the tableau.
// The tableaux to teach from (settings.TeachingTableaux) wait for their step:
// each is printed when its pivot is chosen, the last one at the ending.
// A failed write of a printout stops the solve.
class SolvePrintout : public SolveObserver {
  public:
    SolvePrintout(ReportContext& report, TableauChoice choice) : report_(report), choice_(choice) {}
    bool TableauComputed(const ProblemStore& store, const SolveState& state) override;
    bool PivotChosen(const ProblemStore& store, const SolveState& state) override;
    bool ReadsEveryTableau() const override;
    void CyclingPrevented() override;
    void TableauRebuilt() override;

  private:
    ReportContext& report_;
    TableauChoice choice_;
};

// "*** UNBOUNDED MAXIMUM (IN TABLEAU n) ***" on the report, and "FOUND AN
// UNBOUNDED MAXIMUM" on the console when the report goes to a file.
void WriteUnboundedNotice(ReportContext& report, const ProblemStore& store,
                          const SolveState& state);

// The last tableau, when the TABLEAUX answer asks for it at the ending: for
// first and last; with the tableaux to teach from also for all, since those
// wait for the step.
void PrintLastTableau(ReportContext& report, const ProblemStore& store, const SolveState& state,
                      TableauChoice choice);

// The reports of an ending: the last tableau as above; then at an
// unbounded ending its notice on the report ("FOUND AN UNBOUNDED ..." on the
// console when the report is on a file); at the optimal and the not feasible
// ending the solution report, the statistics and the sensitivity analysis.
// Stops at the report's first failure, which the driver reports.
void WriteEndingReports(ReportContext& report, ProblemStore& store, const SolveState& state,
                        TableauChoice choice);

}  // namespace pv
