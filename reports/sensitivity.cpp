// Sensitivity analysis: objective-coefficient and right-hand-side ranges.
#include "reports/sensitivity.h"

#include "reports/solution_report.h"

namespace pv {
namespace {

// A range line is the label padded to 11, then "FROM", a 10-wide bound with 2 decimals, " TO ",
// and the second bound.
constexpr int LabelWidth = 11;
constexpr int BoundWidth = 10;
constexpr int BoundDecimals = 2;

}  // namespace

ShortText FormatBound(Real value, int width, int decimals) {
    // Infinite bounds are printed as words, right-justified: Infinity at width 10 gives "
    // infinite".
    if (value == Infinity) return RightJustifyField("infinite", width);
    if (value == -Infinity) return RightJustifyField("-infinite", width);
    return StarNumberField(FormatFixed(value, width, decimals), width);
}

void WriteRangeLine(ReportContext& report, bool isCoefficient, const ShortText& name, Real low,
                    Real high, int16_t& lineCount) {
    // Coefficient rows read "C(name)"; right-hand-side rows show only the constraint's name.
    const ShortText label = isCoefficient ? "C(" + name + ")" : name;
    WriteMarginLine(report,
                    PadRight(label, LabelWidth) + "FROM" +
                        FormatBound(low, BoundWidth, BoundDecimals) + " TO " +
                        FormatBound(high, BoundWidth, BoundDecimals),
                    lineCount);
}

void WriteCoefficientRanges(ReportContext& report, const ProblemStore& store,
                            const SolveState& state) {
    const Real zeroCriterion = report.settings.ZeroCriterion;
    // When state.Ranges reports its ranges known for this zero criterion, they are reused with an
    // empty fault. Otherwise each range is computed here again.
    const bool known = state.Ranges.Known(zeroCriterion);
    int16_t lineCount = 0;
    if (report.settings.OutputToFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
    }
    WriteMarginLine(report, "VALUES OF VARIABLES IN " + OptimumKind(store.Minimize) + " DO NOT",
                    lineCount);
    WriteMarginLine(report, "CHANGE WHEN THE OBJECTIVE COEFFICIENTS:", lineCount);
    // Columns count from 1, and artificial columns are left out. The loop ends at the first write
    // failure or fault.
    for (int j = 1; j <= store.ColumnCount && !report.Stopped(); ++j) {
        if (IsArtificialColumn(store, j)) continue;
        const RangeResult result =
            known ? RangeResult{state.Ranges.coefficients[static_cast<std::size_t>(j)], {}}
                  : CoefficientRange(store, j, zeroCriterion);
        // The fault is overwritten each round. A set fault stops the loop before the next column.
        report.fault = result.fault;
        WriteRangeLine(report, true, store.ColumnNames[j], result.range.low, result.range.high,
                       lineCount);
    }
}

void WriteRhsRanges(ReportContext& report, const ProblemStore& store, const SolveState& state) {
    const Real zeroCriterion = report.settings.ZeroCriterion;
    const bool known = state.Ranges.Known(zeroCriterion);
    int16_t lineCount = 0;
    if (report.settings.OutputToFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
    }
    WriteMarginLine(report, OptimumKind(store.Minimize) + " BASIS DOES NOT CHANGE WHEN ",
                    lineCount);
    WriteMarginLine(report, "THE RIGHT-HAND SIDES:", lineCount);
    for (int i = 1; i <= store.ConstraintCount && !report.Stopped(); ++i) {
        const RangeResult result =
            known ? RangeResult{state.Ranges.rhs[static_cast<std::size_t>(i)], {}}
                  : RhsRange(store, i, zeroCriterion);
        report.fault = result.fault;
        WriteRangeLine(report, false, store.ConstraintNames[i], result.range.low, result.range.high,
                       lineCount);
    }
}

bool SensitivityAvailable(const ProblemStore& store, const SolveState& state) {
    // Ranges need exactly two levels, a feasible solution and no negative right-hand side.
    return store.LevelCount == 2 && state.Feasibility.feasible && !store.NegativeRhs;
}

void WriteSensitivityAnalysis(ReportContext& report, const ProblemStore& store,
                              const SolveState& state) {
    // Once the report has stopped, the question is not asked; a "no" writes nothing.
    if (report.Stopped() || !report.prompts.AskSensitivityAnalysis()) return;
    const bool feasible = state.Feasibility.feasible;
    if (SensitivityAvailable(store, state)) {
        WriteCoefficientRanges(report, store, state);
        // This pause between the two tables uses a fresh count. On the screen it asks to continue;
        // to a file it only resets that count, and each table opens its own page.
        int16_t lineCount = 0;
        PauseReport(report, lineCount);
        WriteRhsRanges(report, store, state);
        return;
    }
    // With two levels and a feasible solution, the only possible reason left is a negative
    // right-hand side.
    if (store.LevelCount == 2 && feasible) {
        WriteConsoleLine(report, "NOT FOR PROBLEMS WITH NEGATIVE RHS");
        return;
    }
    // A goal problem without a feasible solution gets both notices.
    if (store.LevelCount > 2) WriteConsoleLine(report, "NOT FOR GOAL PROGRAMMING PROBLEMS");
    if (!feasible) WriteConsoleLine(report, "NOT FOR NON-FEASIBLE SOLUTIONS");
}

}  // namespace pv
