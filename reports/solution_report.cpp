// The solution report after an optimal end.
#include "reports/solution_report.h"

#include <array>

#include "common/numbers.h"
#include "console/console.h"

namespace pv {
namespace {

constexpr int NameFieldWidth = 12;

void WriteValueLine(ReportContext& report, const ShortText& name, Real value, int16_t& lineCount) {
    WriteMarginLine(report,
                    PadRight(name, NameFieldWidth) + "= " + NumberField(value, ReportFieldWidth),
                    lineCount);
}

// Absent entries of a list are zero; this line says so, its 0.000 under the values.
void WriteClosingLine(ReportContext& report, int16_t& lineCount) {
    WriteMarginLine(report, "If not in list then      0.000", lineCount);
}

void WriteZeroExtraNotice(ReportContext& report, int16_t& lineCount) {
    WriteMarginLine(report, "*** AN Extra VARIABLE WITH ZERO VALUE REMAINS IN BASIS ***",
                    lineCount);
    WriteMarginLine(report, "*** CHECK YOUR PROBLEM FOR LINEAR DEPENDENCIES         ***",
                    lineCount);
}

void WriteNotFeasible(ReportContext& report, const ShortText& kind, bool artificialsZero,
                      int16_t& lineCount) {
    if (artificialsZero) {
        WriteZeroExtraNotice(report, lineCount);
        WriteMarginLine(report, "*** SEE THE LAST SIMPLEX TABLEAU FOR THE SOLUTION      ***",
                        lineCount);
    } else {
        WriteMarginLine(report, "*** AN Extra VARIABLE REMAINS IN BASIS ***", lineCount);
        WriteMarginLine(report, "*** " + kind + " SOLUTION IS NOT FEASIBLE   ***", lineCount);
    }
    if (report.settings.OutputToFile) WriteConsoleLine(report, "FOUND A NON-FEASIBLE " + kind);
}

void WriteVariables(ReportContext& report, const ProblemStore& store, int16_t& lineCount) {
    WriteMarginLine(report, "VARIABLES:", lineCount);
    // Matched by column, not by name: a variable may carry the name a slack
    // column has too.
    for (int j = 1; j <= store.OriginalVariableCount; ++j) {
        for (int i = 1; i <= store.ConstraintCount; ++i) {
            if (store.Basis[i] == j) {
                WriteValueLine(report, store.OriginalColumnNames[j], store.Rhs[i], lineCount);
            }
        }
    }
    WriteClosingLine(report, lineCount);
}

// A slack column carries its constraint's name in small letters. Decision
// variables are left out: the reader lets a variable take the name of an
// earlier constraint, and its value is no slack.
void WriteSlacks(ReportContext& report, const ProblemStore& store, int16_t& lineCount) {
    WriteMarginLine(report, "SLACKS:", lineCount);
    // The names of the basic slack and artificial columns, in capitals, taken once.
    std::array<ShortText, MaxConstraints + 1> basicNames{};
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        if (store.Basis[i] > store.OriginalVariableCount) {
            basicNames[i] = UpperCaseAccented(store.ColumnNames[store.Basis[i]]);
        }
    }
    for (int j = 1; j <= store.ConstraintCount; ++j) {
        for (int i = 1; i <= store.ConstraintCount; ++i) {
            if (store.Basis[i] <= store.OriginalVariableCount) continue;
            if (basicNames[i] == store.ConstraintNames[j]) {
                WriteValueLine(report, basicNames[i], store.Rhs[i], lineCount);
            }
        }
    }
    WriteClosingLine(report, lineCount);
}

void WriteObjectives(ReportContext& report, const ProblemStore& store, int16_t& lineCount) {
    WriteMarginLine(report, "OBJECTIVES:", lineCount);
    for (int l = 1; l <= store.LevelCount; ++l) {
        // Levels are minimised internally; a maximised objective is shown in the user's sign.
        const Real value =
            (!store.Minimize && l >= 2) ? -store.ObjectiveValues[l] : store.ObjectiveValues[l];
        WriteValueLine(report, store.ObjectiveNames[l], value, lineCount);
    }
}

// Shadow prices and reduced costs keep the internal minimisation's sign for
// both directions: they are never turned back like the objective values.
void WriteShadowPrices(ReportContext& report, const ProblemStore& store, int16_t& lineCount) {
    WriteMarginLine(report, "SHADOW PRICES:", lineCount);
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        if (store.CriterionRows[2][store.InitialBasis[i]] != 0) {
            WriteValueLine(report, UpperCaseAccented(store.ConstraintNames[i]),
                           ShadowPrice(store, i), lineCount);
        }
    }
    WriteClosingLine(report, lineCount);
}

void WriteReducedCosts(ReportContext& report, const ProblemStore& store, int16_t& lineCount) {
    WriteMarginLine(report, "REDUCED COST:", lineCount);
    for (int j = 1; j <= store.OriginalVariableCount; ++j) {
        if (store.CriterionRows[2][j] != 0) {
            WriteValueLine(report, UpperCaseAccented(store.ColumnNames[j]), ReducedCost(store, j),
                           lineCount);
        }
    }
    WriteClosingLine(report, lineCount);
}

}  // namespace

ShortText OptimumKind(bool minimize) {
    return minimize ? "MINIMUM" : "MAXIMUM";
}

void WriteMarginLine(ReportContext& report, std::string_view text, int16_t& lineCount) {
    WriteMargin(report);
    WriteReportLine(report, !report.settings.OutputToFile, text, lineCount);
}

Real ShadowPrice(const ProblemStore& store, int row) {
    const Real v = store.CriterionRows[2][store.InitialBasis[row]];
    // A row negated by set-up has the opposite price as the user wrote it.
    return store.RowNegated[row] ? v : -v;
}

Real ReducedCost(const ProblemStore& store, int column) {
    return -store.CriterionRows[2][column];
}

void WriteSolutionReport(ReportContext& report, const ProblemStore& store,
                         const SolveState& state) {
    int16_t lineCount = 0;
    const bool toFile = report.settings.OutputToFile;
    const ShortText kind = OptimumKind(store.Minimize);

    if (toFile) {
        StartReportPage(report, store.PageHeaderText, report.settings.FormfeedPages);
    } else {
        WriteReportLine(report, true, "", lineCount);
    }
    WriteMarginLine(report,
                    ShortText(state.MultipleOptimum ? "MULTIPLE " : "") + kind + " IN TABLEAU " +
                        IntText(state.TableauNumber),
                    lineCount);

    const FeasibilityTest& test = state.Feasibility;
    if (!test.feasible) {
        WriteNotFeasible(report, kind, test.artificialsZero, lineCount);
        return;
    }
    // The Extra column's row is a combination of the others: its zero value
    // is no obstacle, and the solution follows here instead of in the tableau.
    if (test.dependentRows) WriteZeroExtraNotice(report, lineCount);
    if (toFile) WriteConsoleLine(report, "FOUND A FEASIBLE " + kind);

    WriteVariables(report, store, lineCount);
    WriteSlacks(report, store, lineCount);
    WriteObjectives(report, store, lineCount);
    if (store.LevelCount > 2) return;
    WriteShadowPrices(report, store, lineCount);
    WriteReducedCosts(report, store, lineCount);
}

}  // namespace pv
