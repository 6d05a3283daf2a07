// The tableau printout: every array of the current tableau as one report
// section, through the report output layer.
#include "reports/tableau_printout.h"

#include "common/short_text.h"
#include "engine/problem_store.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"

namespace pv {

namespace {

// A field is one blank and a 12-character text: three fill a 39-column line.
ShortText Cell(const ShortText& text) {
    // With TableauFieldWidth text, each cell is one column wider than its field, which keeps
    // neighbouring numbers apart.
    ShortText cell(1, ' ');
    cell += text;
    return cell;
}

ShortText NameCell(const ShortText& name) {
    return Cell(RightJustifyField(name, TableauFieldWidth));
}

ShortText NumberCell(Real value) {
    return Cell(NumberField(value, TableauFieldWidth));
}

// The context, the console flag and the running line count are held together, so every write of
// the printout advances the one count.
struct Section {
    ReportContext& report;
    bool toConsole;
    int16_t lineCount = 0;

    void TitleLine(std::string_view text) {
        WriteMargin(report);
        WriteReportLine(report, toConsole, text, lineCount);
    }
    void Field(int index, const ShortText& text) {
        WriteReportField(report, toConsole, static_cast<int16_t>(index), text, lineCount);
    }
    void EndRow(int lastIndex) {
        EndFieldRow(report, toConsole, static_cast<int16_t>(lastIndex), lineCount);
    }
    // Fields are numbered 1 to count like the columns. The sign multiplies each entry, and only
    // objective rows are flipped.
    void NumberRow(const TableauRow& values, int count, Real sign) {
        for (int j = 1; j <= count; ++j)
            Field(j, NumberCell(sign * values[j]));
        EndRow(count);
    }
};

}  // namespace

void PrintTableau(ReportContext& report, const ProblemStore& s, const SolveState& state) {
    const bool toFile = report.settings.OutputToFile;
    // The console gets the printout exactly when the report is not going to a file.
    Section out{report, !toFile};
    const int n = s.ColumnCount;
    const int m = s.ConstraintCount;
    const int levels = s.LevelCount;
    // Negating shows the user's own signs on a maximised problem.
    const Real userSign = s.Minimize ? 1.0 : -1.0;

    if (toFile) {
        StartReportPage(report, s.PageHeaderText, report.settings.FormfeedPages);
    } else {
        WriteReportLine(report, out.toConsole, "", out.lineCount);
    }
    out.TitleLine("TABLEAU " + IntText(state.TableauNumber));
    for (int j = 1; j <= n; ++j)
        out.Field(j, NameCell(s.ColumnNames[j]));
    out.EndRow(n);

    WriteMargin(report);
    // The heading is written without a line end, so the first level's OBJECTIVE line follows it on
    // the same line; only later levels start with a new margin.
    WriteReportText(report, out.toConsole, "COEFFICIENTS: ");
    for (int l = 1; l <= levels; ++l) {
        if (l > 1) WriteMargin(report);
        WriteReportLine(report, out.toConsole, "OBJECTIVE " + s.ObjectiveNames[l], out.lineCount);
        out.NumberRow(s.ObjectiveRows[l], n, userSign);
    }

    for (int i = 1; i <= m; ++i) {
        out.TitleLine("CONSTRAINT " + s.ConstraintNames[i]);
        // Constraint rows and criteria are shown in the internal sign, unlike the objective
        // coefficients.
        out.NumberRow(s.Tableau[i], n, 1.0);
    }

    WriteMargin(report);
    WriteReportText(report, out.toConsole, "SIMPLEX CRITERIA: ");
    // Criteria are listed from the highest level down to level 1, the reverse of the coefficients.
    for (int l = levels; l >= 1; --l) {
        if (l < levels) WriteMargin(report);
        WriteReportLine(report, out.toConsole, "OBJECTIVE " + s.ObjectiveNames[l], out.lineCount);
        out.NumberRow(s.CriterionRows[l], n, 1.0);
    }

    out.TitleLine("VARIABLES IN BASIS");
    for (int i = 1; i <= m; ++i)
        out.Field(i, NameCell(s.ColumnNames[s.Basis[i]]));
    out.EndRow(m);
    for (int i = 1; i <= m; ++i)
        out.Field(i, NumberCell(s.Rhs[i]));
    out.EndRow(m);

    out.TitleLine("VALUES OF OBJECTIVES");
    for (int l = levels; l >= 1; --l)
        out.Field(l, NameCell(s.ObjectiveNames[l]));
    out.EndRow(1);
    // Levels above 1 keep the stored value when minimising and are negated when maximising, while
    // level 1 is always negated. For example, a stored 5 at level 2 prints -5 on a maximised
    // problem.
    for (int l = levels; l >= 1; --l) {
        const Real value = s.ObjectiveValues[l];
        out.Field(l, NumberCell(s.Minimize && l > 1 ? value : -value));
    }
    // Forces the pause on the screen so the finished tableau can be read.
    out.lineCount = 1000;
    out.EndRow(1);
}

}  // namespace pv
