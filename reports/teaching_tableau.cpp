// The tableaux to teach from: the current tableau laid out as a textbook
// prints it, with the engine's step marked in it.
#include "reports/teaching_tableau.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "common/numbers.h"
#include "common/short_text.h"
#include "engine/problem_store.h"
#include "engine/simplex.h"
#include "engine/solve_state.h"
#include "reports/report_output.h"
#include "reports/solution_report.h"

namespace pv {

namespace {

// A 40th character would carry the screen's cursor on to the next line.
constexpr int ScreenLineWidth = 39;
constexpr int FileLineWidth = 80;

constexpr std::string_view LabelHeading = "BASIS";
// The lines of a table are counted from 0; these stand for no row of it.
constexpr int HeadingLine = -1;
constexpr int NoLine = -2;

// What the solve does from this tableau: the entering column (0 at an
// optimum) and the leaving row (0 at an optimum or a ray).
struct Step {
    int column = 0;
    int row = 0;
};

Step StepOf(const SolveState& state) {
    switch (state.Ending) {
        case SolveEnding::Running:
            return {state.PivotColumn, state.PivotRow};
        case SolveEnding::Unbounded:
        case SolveEnding::NotFeasible:
            return {state.PivotColumn, 0};
        default:
            return {};
    }
}

enum class ColumnKind { Plain, Entering, Ratio };

// A column of the table: its heading and a text for each line of the table,
// the constraint rows first, then the criterion rows.
struct Column {
    ShortText heading;
    std::vector<ShortText> texts;
    ColumnKind kind = ColumnKind::Plain;
    int textWidth = 0;
};

struct Table {
    std::vector<ShortText> labels;  // of the lines
    int constraintLines = 0;
    int labelWidth = 0;
    int leavingLine = NoLine;  // the line of the leaving row
    std::vector<Column> columns;
};

ShortText NumberText(Real value) {
    return StarNumberField(FormatFixed(value, 0, NumberDecimals), TableauFieldWidth);
}

// The entering column keeps a place on each side for the pivot's brackets,
// the ratio column one after it for the leaving row's mark.
int CellWidth(const Column& column, const Table& table) {
    switch (column.kind) {
        case ColumnKind::Entering:
            return 1 + column.textWidth + 2;
        case ColumnKind::Ratio:
            return 1 + column.textWidth + (table.leavingLine != NoLine ? 2 : 0);
        case ColumnKind::Plain:
            break;
    }
    return 1 + column.textWidth;
}

ShortText Cell(const Column& column, const Table& table, int line) {
    const bool heading = line == HeadingLine;
    const ShortText& text = heading ? column.heading : column.texts[static_cast<std::size_t>(line)];
    switch (column.kind) {
        case ColumnKind::Entering: {
            const bool pivot = line == table.leavingLine;
            return " " + PadLeft(pivot ? "[" + text + "]" : text + " ", column.textWidth + 2);
        }
        case ColumnKind::Ratio:
            return " " + PadLeft(text, column.textWidth) + (line == table.leavingLine ? " <" : "");
        case ColumnKind::Plain:
            break;
    }
    return " " + PadLeft(text, column.textWidth);
}

// The user's levels in the user's sign, the Extra level as the sum of the
// Extra variables.
Real LevelValue(const ProblemStore& s, int level) {
    const Real value = s.ObjectiveValues[level];
    return level == 1 || s.Minimize ? value : -value;
}

Table BuildTable(const ProblemStore& s, const Step& step) {
    Table table;
    const int m = s.ConstraintCount;
    std::vector<int> levels;
    // The Extra level bars the Extra columns from coming back after they have
    // left the basis: the optimality of the last tableau shows only with it.
    for (int l = s.ArtificialCount > 0 ? 1 : 2; l <= s.LevelCount; ++l)
        levels.push_back(l);
    for (int i = 1; i <= m; ++i)
        table.labels.push_back(s.ColumnNames[s.Basis[i]]);
    for (int l : levels)
        table.labels.push_back(s.ObjectiveNames[l]);
    table.constraintLines = m;
    if (step.row != 0) table.leavingLine = step.row - 1;

    for (int j = 1; j <= s.ColumnCount; ++j) {
        Column column{
            s.ColumnNames[j], {}, j == step.column ? ColumnKind::Entering : ColumnKind::Plain};
        for (int i = 1; i <= m; ++i)
            column.texts.push_back(NumberText(s.Tableau[i][j]));
        for (int l : levels)
            column.texts.push_back(NumberText(s.CriterionRows[l][j]));
        table.columns.push_back(column);
    }
    Column rhs{"RHS", {}};
    for (int i = 1; i <= m; ++i)
        rhs.texts.push_back(NumberText(s.Rhs[i]));
    for (int l : levels)
        rhs.texts.push_back(NumberText(LevelValue(s, l)));
    table.columns.push_back(rhs);
    if (step.column != 0) {
        Column ratio{"RATIO", {}, ColumnKind::Ratio};
        for (int i = 1; i <= m; ++i) {
            const Real q = RowRatio(s, i, step.column);
            ratio.texts.push_back(q >= Infinity ? ShortText("-") : NumberText(q));
        }
        ratio.texts.resize(table.labels.size());
        table.columns.push_back(ratio);
    }

    table.labelWidth = static_cast<int>(LabelHeading.size());
    for (const ShortText& label : table.labels)
        table.labelWidth = std::max(table.labelWidth, static_cast<int>(label.size()));
    for (Column& column : table.columns) {
        column.textWidth = static_cast<int>(column.heading.size());
        for (const ShortText& text : column.texts)
            column.textWidth = std::max(column.textWidth, static_cast<int>(text.size()));
    }
    return table;
}

struct Block {
    std::size_t first = 0;
    std::size_t end = 0;
};

// How many columns go together from `first`: the ratio test stands with the
// right-hand sides it divides.
std::size_t UnitSize(const Table& table, std::size_t first) {
    const std::size_t next = first + 1;
    return next < table.columns.size() && table.columns[next].kind == ColumnKind::Ratio ? 2 : 1;
}

int UnitWidth(const Table& table, std::size_t first) {
    int width = 0;
    for (std::size_t k = first; k < first + UnitSize(table, first); ++k)
        width += CellWidth(table.columns[k], table);
    return width;
}

// As many columns as fit the line, or `perBlock` of them when that is set
// (the ratio column not counted); at least one.
std::vector<Block> Blocks(const Table& table, int lineWidth, int perBlock) {
    std::vector<Block> blocks;
    const std::size_t count = table.columns.size();
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + UnitSize(table, first);
        int width = table.labelWidth + UnitWidth(table, first);
        int columns = 1;
        while (end < count) {
            const int next = UnitWidth(table, end);
            const bool fits = perBlock > 0 ? columns < perBlock : width + next <= lineWidth;
            if (!fits) break;
            width += next;
            ++columns;
            end += UnitSize(table, end);
        }
        blocks.push_back({first, end});
        first = end;
    }
    return blocks;
}

ShortText TrimmedRight(ShortText text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

struct Section {
    ReportContext& report;
    bool toConsole;
    int16_t lineCount = 0;

    void Line(const ShortText& text) {
        WriteMargin(report);
        WriteReportLine(report, toConsole, TrimmedRight(text), lineCount);
    }
};

ShortText BlockLine(const Table& table, const Block& block, int line) {
    ShortText text =
        PadRight(line == HeadingLine ? LabelHeading : table.labels[static_cast<std::size_t>(line)],
                 table.labelWidth);
    for (std::size_t k = block.first; k < block.end; ++k)
        text += Cell(table.columns[k], table, line);
    return text;
}

// The headings, the rows, the dashes and the mark.
int BlockHeight(const Table& table, const Block& block) {
    int height = 2 + static_cast<int>(table.labels.size());
    for (std::size_t k = block.first; k < block.end; ++k) {
        if (table.columns[k].kind == ColumnKind::Entering) ++height;
    }
    return height;
}

void WriteBlock(Section& out, const Table& table, const Block& block) {
    const int lines = static_cast<int>(table.labels.size());
    for (int line = HeadingLine; line < table.constraintLines; ++line)
        out.Line(BlockLine(table, block, line));
    out.Line(ShortText(BlockLine(table, block, HeadingLine).size(), '-'));
    for (int line = table.constraintLines; line < lines; ++line)
        out.Line(BlockLine(table, block, line));
    // The entering column's mark stands under the middle of its numbers,
    // which begin after the blank and the pivot's bracket.
    ShortText mark(static_cast<std::size_t>(table.labelWidth), ' ');
    for (std::size_t k = block.first; k < block.end; ++k) {
        const Column& column = table.columns[k];
        ShortText cell(static_cast<std::size_t>(CellWidth(column, table)), ' ');
        if (column.kind == ColumnKind::Entering) {
            cell[static_cast<std::size_t>(2 + (column.textWidth - 1) / 2)] = '^';
        }
        mark += cell;
    }
    if (mark.find('^') != ShortText::npos) out.Line(mark);
}

ShortText EndingText(const ProblemStore& s, const SolveState& state) {
    const ShortText kind = OptimumKind(s.Minimize);
    if (state.Ending == SolveEnding::Unbounded) return "FOUND AN UNBOUNDED " + kind;
    const bool feasible = state.Ending == SolveEnding::Optimal && state.Feasibility.feasible;
    return (feasible ? "FOUND A FEASIBLE " : "FOUND A NON-FEASIBLE ") + kind;
}

}  // namespace

void PrintTeachingTableau(ReportContext& report, const ProblemStore& s, const SolveState& state) {
    const ReportSettings& settings = report.settings;
    const bool toFile = settings.OutputToFile;
    Section out{report, !toFile};
    const Step step = StepOf(state);
    const Table table = BuildTable(s, step);

    if (toFile) {
        StartReportPage(report, s.PageHeaderText, settings.FormfeedPages);
    } else {
        WriteReportLine(report, out.toConsole, "", out.lineCount);
    }
    out.Line("TABLEAU " + IntText(state.TableauNumber));
    const int lineWidth = toFile ? FileLineWidth - settings.LeftMargin : ScreenLineWidth;
    const int perBlock = toFile ? settings.TeachingColumns : 0;
    const std::vector<Block> blocks = Blocks(table, lineWidth, perBlock);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (b > 0) {
            // A block that would run over the screen's page starts a page of its own.
            if (out.lineCount + 1 + BlockHeight(table, blocks[b]) > ScreenPageLines + 1) {
                PauseReport(report, out.lineCount);
            }
            WriteReportLine(report, out.toConsole, "", out.lineCount);
        }
        WriteBlock(out, table, blocks[b]);
    }
    if (step.column != 0) {
        const ShortText leaving =
            step.row != 0 ? s.ColumnNames[s.Basis[step.row]] + " LEAVES" : "NO ROW LEAVES";
        out.Line(s.ColumnNames[step.column] + " ENTERS, " + leaving);
    }
    if (step.row == 0) out.Line(EndingText(s, state));
    // The finished tableau stays on the screen until the user goes on.
    if (out.lineCount > 0) PauseReport(report, out.lineCount);
}

}  // namespace pv
