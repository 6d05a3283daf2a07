// Sensitivity analysis: objective-coefficient and right-hand-side ranges.
#include "reports/sensitivity.h"

#include <array>
#include <cmath>

#include "common/exit_handler.h"
#include "console/console.h"
#include "dialog/questions.h"
#include "dialog/run_settings.h"
#include "reports/solution_report.h"

namespace pv {
namespace {

constexpr int LabelWidth = 11;
constexpr int BoundWidth = 10;
constexpr int BoundDecimals = 2;

// base + offset, an open end staying open whatever the base.
Real Shifted(Real base, Real offset) {
    if (offset == Infinity || offset == -Infinity) return offset;
    return base + offset;
}

}  // namespace

// A quotient beyond the range of Real (a zero criterion of 0 lets tiny
// divisors through) is a run-time failure of the arithmetic, as in the solve.
BoundRange CoefficientRange(const ProblemStore& store, int column, Real zeroCriterion) {
    ClearFloatingPoint();
    const auto& costs = store.ObjectiveRows[2];
    const auto& criteria = store.CriterionRows[2];
    const Real c = costs[column];
    BoundRange internal;  // of the minimised level, c_j + offsets
    // The row of each basic column, found once rather than for every column looked at.
    std::array<int16_t, MaxColumns + 1> basisRow{};
    for (int i = 1; i <= store.ConstraintCount; ++i)
        basisRow[store.Basis[i]] = static_cast<int16_t>(i);
    const int r = basisRow[column];
    if (r == 0) {
        // Non-basic: the cost may fall until it reaches z_j.
        internal.low = c + criteria[column];
    } else {
        Real lo = -Infinity, hi = Infinity;
        for (int k = 1; k <= store.ColumnCount; ++k) {
            if (basisRow[k] != 0 || IsArtificialColumn(store.ColumnNames[k])) continue;
            const Real entry = store.Tableau[r][k];
            if (std::abs(entry) < zeroCriterion) continue;
            if (entry > 0) {
                const Real q = -criteria[k] / entry;
                if (q < hi) hi = q;
            } else if (entry < 0) {
                const Real q = -criteria[k] / entry;
                if (q > lo) lo = q;
            }
        }
        internal = {Shifted(c, lo), Shifted(c, hi)};
    }
    CheckFloatingPoint();
    if (store.Minimize) return internal;
    // A maximised objective is stored negated: turn the range back.
    return {-internal.high, -internal.low};
}

BoundRange RhsRange(const ProblemStore& store, int row, Real zeroCriterion) {
    ClearFloatingPoint();
    const int c = store.InitialBasis[row];  // its final column is column `row` of the inverse
    Real lo = -Infinity, hi = Infinity;
    for (int r = 1; r <= store.ConstraintCount; ++r) {
        const Real entry = store.Tableau[r][c];
        if (!(std::abs(entry) > zeroCriterion)) continue;
        const Real q = -store.Rhs[r] / entry;
        if (entry > 0 && q > lo) lo = q;
        if (entry < 0 && q < hi) hi = q;
    }
    const BoundRange range{Shifted(store.InitialRhs[row], lo), Shifted(store.InitialRhs[row], hi)};
    CheckFloatingPoint();
    return range;
}

ShortText FormatBound(Real value, int width, int decimals) {
    if (value == Infinity) return RightJustifyField("infinite", width);
    if (value == -Infinity) return RightJustifyField("-infinite", width);
    return StarNumberField(FormatFixed(value, width, decimals), width);
}

void WriteRangeLine(ReportContext& report, bool isCoefficient, const ShortText& name, Real low,
                    Real high, int16_t& lineCount) {
    const ShortText label = isCoefficient ? "C(" + name + ")" : name;
    WriteMarginLine(report,
                    PadRight(label, LabelWidth) + "FROM" +
                        FormatBound(low, BoundWidth, BoundDecimals) + " TO " +
                        FormatBound(high, BoundWidth, BoundDecimals),
                    lineCount);
}

void WriteCoefficientRanges(ReportContext& report, const ProblemStore& store) {
    int16_t lineCount = 0;
    if (report.settings.OutputToFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
    }
    WriteMarginLine(report, "VALUES OF VARIABLES IN " + OptimumKind(store.Minimize) + " DO NOT",
                    lineCount);
    WriteMarginLine(report, "CHANGE WHEN THE OBJECTIVE COEFFICIENTS:", lineCount);
    for (int j = 1; j <= store.ColumnCount; ++j) {
        if (IsArtificialColumn(store.ColumnNames[j])) continue;
        const BoundRange range = CoefficientRange(store, j, report.run.ZeroCriterion);
        WriteRangeLine(report, true, store.ColumnNames[j], range.low, range.high, lineCount);
    }
}

void WriteRhsRanges(ReportContext& report, const ProblemStore& store) {
    int16_t lineCount = 0;
    if (report.settings.OutputToFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
    }
    WriteMarginLine(report, OptimumKind(store.Minimize) + " BASIS DOES NOT CHANGE WHEN ",
                    lineCount);
    WriteMarginLine(report, "THE RIGHT-HAND SIDES:", lineCount);
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        const BoundRange range = RhsRange(store, i, report.run.ZeroCriterion);
        WriteRangeLine(report, false, store.ConstraintNames[i], range.low, range.high, lineCount);
    }
}

void WriteSensitivityAnalysis(ReportContext& report, const ProblemStore& store,
                              const SolveState& state) {
    Console& console = report.console;
    if (!AskYesNoHelped(console, report.run, "SENSITIVITY ANALYSIS", 'N')) return;
    if (store.LevelCount == 2 && state.Feasible) {
        if (store.NegativeRhs) {
            console.WriteLine("NOT FOR PROBLEMS WITH NEGATIVE RHS");
            return;
        }
        WriteCoefficientRanges(report, store);
        int16_t lineCount = 0;
        ContinuePause(console, report.run, report.settings.OutputToFile, lineCount);
        WriteRhsRanges(report, store);
        return;
    }
    if (store.LevelCount > 2) console.WriteLine("NOT FOR GOAL PROGRAMMING PROBLEMS");
    if (!state.Feasible) console.WriteLine("NOT FOR NON-FEASIBLE SOLUTIONS");
}

}  // namespace pv
