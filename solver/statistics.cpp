// The statistics of a solved problem and the accuracy check.
#include "solver/statistics.h"

#include <cmath>

#include "common/exit_handler.h"
#include "console/console.h"
#include "solver/help_texts.h"
#include "solver/questions.h"
#include "solver/run_settings.h"
#include "solver/solution_report.h"

namespace pv {
namespace {

constexpr int LabelWidth = 27;
constexpr int CountWidth = 7;
constexpr int MeasureLabelWidth = 14;

Real RootOrZero(Real sumOfSquares) {
    return sumOfSquares > 0 ? std::sqrt(sumOfSquares) : 0;
}

Real Squared(Real value) {
    return value * value;
}

// AccuracyColumn := the final basis inverse times a column of the initial
// tableau. Entry (i, j) of that inverse sits where the initial identity was.
template <typename InitialColumn>
void RecomputeColumn(ProblemStore& store, InitialColumn initial) {
    const int m = store.ConstraintCount;
    for (int i = 1; i <= m; ++i) {
        Real sum = 0;
        for (int j = 1; j <= m; ++j)
            sum += store.Tableau[i][store.InitialBasis[j]] * initial(j);
        store.AccuracyColumn[i] = sum;
    }
}

void WriteCountLine(ReportContext& report, const char* label, long long count, int16_t& lineCount) {
    WriteMarginLine(report, PadRight(label, LabelWidth) + PadLeft(IntText(count), CountWidth),
                    lineCount);
}

void WriteMeasureLine(ReportContext& report, const char* label, Real value, bool warn,
                      int16_t& lineCount) {
    ShortText line = PadRight(label, MeasureLabelWidth) +
                     PadLeft(FormatScientific(value), LabelWidth - CountWidth);
    if (warn) line += "   *** WARNING! ***";
    WriteMarginLine(report, line, lineCount);
}

bool AskStatistics(ReportContext& report) {
    for (;;) {
        const YesNoAnswer answer = AskYesNo(report.console, report.run, "STATISTICS", 'Y');
        if (!answer.helpRequested) return answer.yes;
        WriteHelp(report.console, report.run.Colors, HelpTopic::Statistics);
    }
}

}  // namespace

AccuracyMeasures CheckAccuracy(ProblemStore& store) {
    // Squares of a tableau the iterations kept in range may still overflow;
    // that is a run-time failure of the arithmetic, not an infinite or
    // (through a NaN) a zero inaccuracy.
    ClearFloatingPoint();
    const int m = store.ConstraintCount;
    auto& recomputed = store.AccuracyColumn;

    RecomputeColumn(store, [&store](int j) { return store.InitialRhs[j]; });
    Real sb = 0;
    for (int i = 1; i <= m; ++i)
        sb += Squared(store.Rhs[i] - recomputed[i]);

    Real sa = 0, sz = 0, no = 0;
    for (int k = 1; k <= store.ColumnCount; ++k) {
        RecomputeColumn(store, [&store, k](int j) { return store.InitialTableau[j][k]; });
        for (int i = 1; i <= m; ++i)
            sa += Squared(store.Tableau[i][k] - recomputed[i]);
        // Only the first positive criterion counts, and only while no level above blocks.
        bool open = true;
        for (int l = 1; l <= store.LevelCount; ++l) {
            Real z = 0;
            for (int i = 1; i <= m; ++i)
                z += store.ObjectiveRows[l][store.Basis[i]] * recomputed[i];
            const Real d = z - store.ObjectiveRows[l][k];
            sz += Squared(store.CriterionRows[l][k] - d);
            if (d < 0) open = false;
            if (open && d > 0) {
                no += Squared(d);
                open = false;
            }
        }
    }
    const Real sum = sa + sb + sz;
    CheckFloatingPoint();
    return {RootOrZero(no), RootOrZero(sum)};
}

void WriteStatistics(ReportContext& report, ProblemStore& store, const SolveState& state) {
    int16_t lineCount = 0;
    const bool toFile = report.settings.OutputToFile;
    if (!toFile) WriteReportLine(report, true, "", lineCount);
    if (!AskStatistics(report)) return;

    if (toFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
        WriteMargin(report);
        // The section title goes to the file uncounted, the only such line.
        TextWriter& file = report.settings.ReportFile;
        file.Write("STATISTICS");
        file.WriteLineEnd();
        if (file.TakeError() != 0) HaltOnDeviceError(report.console);
    }

    const AccuracyMeasures measures = CheckAccuracy(store);

    WriteCountLine(report, "ORIGINAL VARIABLES", store.OriginalVariableCount, lineCount);
    WriteCountLine(report, "SLACK VARIABLES", store.SlackCount, lineCount);
    WriteCountLine(report, "ARTIFICIAL VARIABLES", store.ArtificialCount, lineCount);
    WriteCountLine(report, "ALL VARIABLES", store.ColumnCount, lineCount);
    WriteCountLine(report, "CONSTRAINTS", store.ConstraintCount, lineCount);
    WriteCountLine(report, "OBJECTIVES", store.LevelCount - 1, lineCount);
    WriteCountLine(report, "ROUND-OFFS", state.RoundOffCount, lineCount);
    WriteMeasureLine(report, "NON-OPTIMALITY", measures.NonOptimality, false, lineCount);
    WriteMeasureLine(report, "INACCURACY", measures.Inaccuracy,
                     measures.Inaccuracy > InaccuracyWarningLevel, lineCount);
}

}  // namespace pv
