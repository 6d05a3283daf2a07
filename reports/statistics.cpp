// The statistics of a solved problem.
#include "reports/statistics.h"

#include "engine/accuracy.h"
#include "reports/solution_report.h"

namespace pv {
namespace {

// Count lines are 27 + 7 = 34 columns wide. Measure lines use a 14-column label and a 27 - 7 = 20
// column number, so their numbers also end at column 34.
constexpr int LabelWidth = 27;
constexpr int CountWidth = 7;
constexpr int MeasureLabelWidth = 14;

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

}  // namespace

void WriteStatistics(ReportContext& report, ProblemStore& store, const SolveState& state) {
    int16_t lineCount = 0;
    const bool toFile = report.settings.OutputToFile;
    // On the screen, an empty line separates the question from the solution report above it.
    if (!toFile) WriteReportLine(report, true, "", lineCount);
    // A stopped report skips the question, and a No answer ends the statistics here.
    if (report.Stopped() || !report.prompts.AskStatistics()) return;

    if (toFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
        WriteMargin(report);
        // The section title goes to the file uncounted, the only such line.
        WriteUncountedFileLine(report, "STATISTICS");
    }
    // The page start or the title line may have failed.
    if (report.Stopped()) return;

    const AccuracyMeasures measures = CheckAccuracy(store);
    // The fault passes to the report before any count is written, so the counts never appear
    // without both measures.
    if (measures.Fault) {
        report.fault = measures.Fault;
        return;
    }

    WriteCountLine(report, "ORIGINAL VARIABLES", store.OriginalVariableCount, lineCount);
    WriteCountLine(report, "SLACK VARIABLES", store.SlackCount, lineCount);
    WriteCountLine(report, "ARTIFICIAL VARIABLES", store.ArtificialCount, lineCount);
    WriteCountLine(report, "ALL VARIABLES", store.ColumnCount, lineCount);
    WriteCountLine(report, "CONSTRAINTS", store.ConstraintCount, lineCount);
    // Level 1 is not a user objective, so only levels 2 to LevelCount are counted.
    WriteCountLine(report, "OBJECTIVES", store.LevelCount - 1, lineCount);
    WriteCountLine(report, "ROUND-OFFS", state.RoundOffCount, lineCount);
    WriteMeasureLine(report, "NON-OPTIMALITY", measures.NonOptimality, false, lineCount);
    // Only the inaccuracy is compared with the warning level; the non-optimality line is never
    // flagged.
    WriteMeasureLine(report, "INACCURACY", measures.Inaccuracy,
                     measures.Inaccuracy > InaccuracyWarningLevel, lineCount);
}

}  // namespace pv
