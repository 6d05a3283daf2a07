// What the user sees of a solve while it runs and when it ends.
#include "reports/solve_printout.h"

#include <charconv>
#include <string_view>

#include "common/numbers.h"
#include "common/short_text.h"
#include "console/console.h"
#include "reports/sensitivity.h"
#include "reports/solution_report.h"
#include "reports/statistics.h"
#include "reports/tableau_printout.h"
#include "reports/teaching_tableau.h"

namespace pv {

namespace {

// Once a pivot: the line is made in place, no text is allocated during a solve.
void WriteComputedTableau(ReportContext& report, const SolveState& state) {
    // The line is built in a fixed buffer: the prefix is copied in, and std::to_chars writes the
    // tableau number straight after it and returns the end pointer. For tableau 12, the view
    // covers the 17 prefix characters plus "12", which makes 19 characters.
    char line[32] = "COMPUTED TABLEAU ";
    // The literal's size counts its terminating null, so subtracting one gives the 17 visible
    // characters after which the digits go.
    constexpr std::size_t prefix = sizeof "COMPUTED TABLEAU " - 1;
    const auto end = std::to_chars(line + prefix, line + sizeof line, state.TableauNumber).ptr;
    WriteConsoleLine(report, std::string_view(line, static_cast<std::size_t>(end - line)));
}

}  // namespace

void WriteUnboundedNotice(ReportContext& report, const ProblemStore& store,
                          const SolveState& state) {
    const ShortText kind = OptimumKind(store.Minimize);
    const bool toFile = report.settings.OutputToFile;
    int16_t lineCount = 0;
    WriteMargin(report);
    // The notice goes to the console only when the report is not on a file. Its own line count
    // starts at zero because it is a one-line report.
    WriteReportLine(
        report, !toFile,
        "*** UNBOUNDED " + kind + " (IN TABLEAU " + IntText(state.TableauNumber) + ") ***",
        lineCount);
    if (toFile) WriteConsoleLine(report, "FOUND AN UNBOUNDED " + kind);
}

void WriteSetUpNotices(Console& console, const ProblemStore& store) {
    if (store.NegativeRhs) console.WriteLine("INFORMATION: NEGATIVE RHS(s) PROCESSED");
}

void WriteProgramFailure(Console& console) {
    Beep(console);
    // The designed text keeps the old name of the pivot column choice.
    console.WriteLine("PROGRAM FAILURE IN MODULE etsi_avainsarake");
}

bool SolvePrintout::TableauComputed(const ProblemStore& store, const SolveState& state) {
    const bool teaching = report_.settings.TeachingTableaux;
    // For the first tableau, any choice but None prints the plain printout in place of the
    // COMPUTED line. Tableaux to teach from wait for PivotChosen, which knows the step. With None,
    // only the console line appears.
    if (state.TableauNumber == 1) {
        if (choice_ != TableauChoice::None) {
            if (!teaching) PrintTableau(report_, store, state);
        } else {
            WriteComputedTableau(report_, state);
        }
        // The result is the loop's go-on flag, false once the report has stopped.
        return !report_.Stopped();
    }
    // Later tableaux are printed only for All. FirstAndLast leaves the last one to
    // PrintLastTableau at the ending, and on a file the console still gets the COMPUTED line as
    // progress.
    if (choice_ == TableauChoice::All && !teaching) PrintTableau(report_, store, state);
    // All tableaux on the screen speak for themselves.
    if (choice_ != TableauChoice::All || report_.settings.OutputToFile) {
        WriteComputedTableau(report_, state);
    }
    return !report_.Stopped();
}

bool SolvePrintout::PivotChosen(const ProblemStore& store, const SolveState& state) {
    // Without tableaux to teach from, nothing waits for the pivot, so the solve always goes on
    // here.
    if (!report_.settings.TeachingTableaux) return true;
    // With FirstAndLast, only tableau 1 is printed here; the last one comes from PrintLastTableau.
    if (choice_ == TableauChoice::All ||
        (choice_ == TableauChoice::FirstAndLast && state.TableauNumber == 1)) {
        PrintTeachingTableau(report_, store, state);
    }
    return !report_.Stopped();
}

bool SolvePrintout::ReadsEveryTableau() const {
    // With tableaux to teach from, any choice but None may print from PivotChosen; plain printouts
    // read every tableau only for All.
    if (report_.settings.TeachingTableaux) return choice_ != TableauChoice::None;
    return choice_ == TableauChoice::All;
}

void SolvePrintout::CyclingPrevented() {
    report_.console.WriteLine("INFORMATION: CYCLING PREVENTED");
}

void SolvePrintout::TableauRebuilt() {
    report_.console.WriteLine("INFORMATION: TABLEAU REBUILT FROM THE PROBLEM DATA");
}

void PrintLastTableau(ReportContext& report, const ProblemStore& store, const SolveState& state,
                      TableauChoice choice) {
    // Plain printouts come out here only for FirstAndLast, since All printed each tableau during
    // the solve. Tableaux to teach from are printed here for both FirstAndLast and All, because
    // the last one's step is known only at the ending.
    if (!report.settings.TeachingTableaux) {
        if (choice == TableauChoice::FirstAndLast) PrintTableau(report, store, state);
    } else if (choice != TableauChoice::None) {
        PrintTeachingTableau(report, store, state);
    }
}

void WriteEndingReports(ReportContext& report, ProblemStore& store, const SolveState& state,
                        TableauChoice choice) {
    PrintLastTableau(report, store, state, choice);
    if (state.Ending == SolveEnding::Unbounded) {
        WriteUnboundedNotice(report, store, state);
        return;
    }
    // A not feasible ending also takes this path: the solution report returns after its notice,
    // and the statistics and the sensitivity analysis are still called after it.
    WriteSolutionReport(report, store, state);
    WriteStatistics(report, store, state);
    WriteSensitivityAnalysis(report, store, state);
}

}  // namespace pv
