// The simplex iteration: optimality, column and row choice, the pivot's order
// of operations, round-off, whole problems and the cycling guard.
#include "engine/simplex.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

#include "lp_fixture.h"
#include "tests/support/scratch_folder.h"

namespace pv::testing {
namespace {

// A store holding only criterion rows: levels x columns, plus the basis.
std::unique_ptr<ProblemStore> CriteriaStore(const std::vector<std::vector<Real>>& levels,
                                            const std::vector<int16_t>& basis = {}) {
    auto s = std::make_unique<ProblemStore>();
    // The outer size gives the level count and the first row's length gives the column count, so
    // levels must not be empty. The vectors start at 0 and the store at 1, hence the +1.
    s->LevelCount = static_cast<int16_t>(levels.size());
    s->ColumnCount = static_cast<int16_t>(levels[0].size());
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t j = 0; j < levels[l].size(); ++j) {
            s->CriterionRows[l + 1][j + 1] = levels[l][j];
        }
    }
    // The basis size sets ConstraintCount and no tableau entries are filled in, which is enough
    // for tests that read only criteria and the basis.
    s->ConstraintCount = static_cast<int16_t>(basis.size());
    for (std::size_t i = 0; i < basis.size(); ++i)
        s->Basis[i + 1] = basis[i];
    return s;
}

// A column spoils optimality when its first non-zero criterion, read from level 1 down, is
// positive; a negative entry above hides any positive one below. MultipleOptimum comes out true
// only for a non-basic all-zero column: in the last two cases that column is column 2 (non-basic)
// and column 1 (basic).
TEST(Simplex, OptimalityLooksAtEachColumnsFirstNonZeroCriterion) {
    struct Case {
        const char* what;
        std::vector<std::vector<Real>> levels;
        std::vector<int16_t> basis;
        bool optimal;
        bool multiple;
    };
    const Case cases[] = {
        {"all negative", {{-1, -2}, {-3, -1}}, {1}, true, false},
        {"positive at level 1", {{-1, 2}, {0, 0}}, {1}, false, false},
        {"positive below a zero", {{0, -1}, {4, 0}}, {2}, false, false},
        {"positive below a negative", {{-1, 0}, {7, -1}}, {2}, true, false},
        {"negative at the same level does not hide", {{0, 0}, {0, 3}}, {1}, false, false},
        {"non-basic all-zero column", {{-1, 0}, {0, 0}}, {1}, true, true},
        {"basic all-zero column", {{0, -1}, {0, 0}}, {1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = CriteriaStore(c.levels, c.basis);
        SolveState state;
        // It is preset to true so each case shows that TestOptimality writes the flag, clearing it
        // when no such column exists.
        state.MultipleOptimum = true;
        TestOptimality(*s, state);
        EXPECT_EQ(state.Optimal, c.optimal);
        EXPECT_EQ(state.MultipleOptimum, c.multiple);
    }
}

// A column is eligible when no level above the current one holds a negative criterion for it.
// Among eligible columns the largest positive entry at the current level wins, with ties going to
// the lowest column. When the best is zero or negative, or nothing is eligible, the level moves on
// by one instead. In the +5 case, column 1's -1 at level 2 bars it at level 3.
TEST(Simplex, PivotColumnIsTheLargestEligibleCriterion) {
    struct Case {
        const char* what;
        std::vector<std::vector<Real>> levels;
        int16_t level;
        int column;  // 0: the level advances
    };
    const Case cases[] = {
        {"largest wins", {{1, 4, 2}}, 1, 2},
        {"ties go to the lowest column", {{0, 5, 5}}, 1, 2},
        {"negative above makes ineligible", {{-1, 0, 0}, {5, 3, 3}}, 2, 2},
        {"+5 below -1 never enters, column 1 or not", {{0, 0}, {-1, 0}, {5, 2}}, 3, 2},
        {"positive above does not exclude", {{2, 0}, {1, 0.5}}, 2, 1},
        {"largest is zero", {{0, -1, 0}}, 1, 0},
        {"nothing eligible", {{-1, -1}, {3, 3}}, 2, 0},
        {"only negative candidates", {{-2, -1}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = CriteriaStore(c.levels);
        ScriptedConsole console;
        SolveState state;
        state.CurrentLevel = c.level;
        etsi_avainsarake(console, *s, state);
        EXPECT_EQ(state.LevelAdvanced, c.column == 0);
        if (c.column != 0) {
            EXPECT_EQ(state.PivotColumn, c.column);
            EXPECT_EQ(state.CurrentLevel, c.level);
        } else {
            EXPECT_EQ(state.CurrentLevel, c.level + 1);
        }
        // Neither outcome writes anything to the console.
        EXPECT_EQ(console.Transcript(), "");
    }
}

// With one level, CurrentLevel 2 leaves no level to search. The program ends with exit code 0, and
// the empty pattern accepts any output.
TEST(SimplexDeathTest, NoLevelLeftIsAnInternalFailure) {
    auto s = CriteriaStore({{1, 2}});
    SolveState state;
    state.CurrentLevel = 2;
    EXPECT_EXIT(
        {
            ScriptedConsole console;
            etsi_avainsarake(console, *s, state);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Simplex, NoLevelLeftRingsAndNamesTheModule) {
    // The message is on the console before the program ends; a console that
    // ends the test at the first line end shows it.
    struct StopAtLineEnd : ScriptedConsole {
        // Throwing the transcript as a std::string stops the call at its first line end, before
        // the program can end, and hands the text to the catch below.
        void WriteLineEnd() override { throw Transcript(); }
    };
    auto s = CriteriaStore({{1, 2}});
    SolveState state;
    state.CurrentLevel = 2;
    StopAtLineEnd console;
    try {
        etsi_avainsarake(console, *s, state);
        // Reaching here means the call returned instead of failing.
        FAIL() << "returned";
    } catch (const std::string& transcript) {
        // 42 characters: the screen wraps after the 40th.
        EXPECT_EQ(transcript, "\aPROGRAM FAILURE IN MODULE etsi_avainsara\nke");
    }
}

// One column of a tableau, for the ratio test.
struct ColumnCase {
    const char* what;
    // These hold the pivot column's entry in each row and each row's right-hand side, with index 0
    // standing for row 1.
    std::vector<Real> entries;
    std::vector<Real> rhs;
    int row;  // 0: unbounded
};

// The row with the smallest right-hand side over positive entry wins, with ties going to the
// lowest row. For entries 1, 2, 4 and sides 3, 4, 12 the quotients are 3, 2, 3, so row 2 wins. A
// quotient must be below 1E38 to be taken, and negative quotients count, so -1 beats 2.
TEST(Simplex, PivotRowIsTheSmallestQuotient) {
    const ColumnCase cases[] = {
        {"smallest quotient", {1, 2, 4}, {3, 4, 12}, 2},
        {"ties go to the lowest row", {1, 2, 1}, {5, 2, 1}, 2},
        {"zero quotients tie too", {1, 3, 2}, {4, 0, 0}, 2},
        {"non-positive entries are skipped", {-1, 0, 2}, {0, 0, 8}, 3},
        {"quotients are not tested for sign", {1, 1}, {2, -1}, 2},
        {"1E38 is never taken", {1, 1}, {1E38, 3E38}, 0},
        {"just below 1E38 is", {1, 1}, {9.9E37, 1E38}, 1},
        {"no positive entry", {0, -3}, {1, 1}, 0},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<ProblemStore>();
        s->ConstraintCount = static_cast<int16_t>(c.entries.size());
        s->ColumnCount = 1;
        s->LevelCount = 1;
        // Minimize makes the notice say MINIMUM, and TableauNumber 7 appears in it.
        s->Minimize = true;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            s->Tableau[i + 1][1] = c.entries[i];
            s->Rhs[i + 1] = c.rhs[i];
        }
        // With no report file the notice appears on the console.
        ScreenReport report;
        SolveState state;
        state.PivotColumn = 1;
        state.TableauNumber = 7;
        FindPivotRow(report.context, *s, state);
        EXPECT_EQ(state.PivotRow, c.row);
        EXPECT_EQ(state.Unbounded, c.row == 0);
        EXPECT_EQ(report.console.Transcript(),
                  c.row == 0 ? "*** UNBOUNDED MINIMUM (IN TABLEAU 7) ***\n\n" : "");
    }
}

// A column without a positive entry is a ray. While an Extra column is still
// basic above the zero criterion the problem has no feasible solution: no
// unbounded notice and no printout here, the solution report tells it.
TEST(Simplex, ARayIsUnboundedOnlyWhenNoExtraColumnStaysAboveZero) {
    struct Case {
        const char* what;
        const char* basic;
        Real value;
        int16_t choice;  // the tableaux answer
        bool unbounded;
    };
    // The Extra value is compared with a threshold between 4E-6 and 6E-6. At 6E-6 the ray marks
    // the problem as having no feasible solution, while at 0 or 4E-6 it is an unbounded maximum.
    const Case cases[] = {
        {"a decision variable basic", "X", 3, 0, true},
        {"an Extra column at zero", "Extra1", 0, 0, true},
        {"an Extra column below the zero criterion", "Extra1", 4E-6, 0, true},
        {"an Extra column above it, first and last asked for", "Extra1", 6E-6, 2, false},
    };
    const testing::ScratchFolder scratch("pv_simplex");
    const std::string path = scratch.File("ray.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<ProblemStore>();
        s->ConstraintCount = 1;
        s->ColumnCount = 2;
        s->LevelCount = 2;
        s->ColumnNames[1] = "Y";
        s->ColumnNames[2] = c.basic;
        // Index 0 is unused. Column 1 has only -1, so it is a ray, and column 2 is the basic unit
        // column of row 1.
        s->Tableau[1] = {0, -1, 1};
        s->Rhs[1] = c.value;
        s->Basis[1] = 2;
        ScreenReport report;
        report.settings.OutputToFile = true;
        report.settings.OutputName = path;
        report.settings.LeftMargin = 2;
        // The one scratch file is created anew for each case and closed after the call, so
        // ReadFile sees everything this case wrote.
        ASSERT_EQ(report.settings.ReportFile.Create(path), 0);
        SolveState state;
        state.TableauChoice = c.choice;
        state.TableauNumber = 7;
        state.CurrentLevel = 2;
        state.PivotColumn = 1;
        FindPivotRow(report.context, *s, state);
        ASSERT_EQ(report.settings.ReportFile.Close(), 0);
        EXPECT_EQ(state.PivotRow, 0);
        EXPECT_EQ(state.Unbounded, c.unbounded);
        EXPECT_EQ(state.NoFeasibleSolution, !c.unbounded);
        // With output to a file, the full notice goes there after the two-space margin and ends in
        // CR LF, while the console gets only a short line.
        EXPECT_EQ(ReadFile(path),
                  c.unbounded ? "  *** UNBOUNDED MAXIMUM (IN TABLEAU 7) ***\r\n" : "");
        EXPECT_EQ(report.console.Transcript(), c.unbounded ? "FOUND AN UNBOUNDED MAXIMUM\n" : "");
    }
}

// The exit handler's report goes to standard output; the child sends it to
// standard error, where the death test reads it.
void ReportOnStandardError() {
    // File descriptor 1 becomes a copy of 2, so later writes to standard output land on standard
    // error. Because it is called inside each death-test statement, only the child is redirected.
    dup2(2, 1);
}

TEST(SimplexDeathTest, FloatingPointOverflowEndsTheProgramWithItsReport) {
    const std::string report = "A runtime error number 205 has occurred\nFloating point overflow";
    // The ratio test: a quotient beyond the range of Real.
    auto ratio = std::make_unique<ProblemStore>();
    ratio->ConstraintCount = 1;
    ratio->ColumnCount = 1;
    ratio->LevelCount = 1;
    // The entry is positive, so the ratio test divides by it, and 1E300 over 1E-300 is 1E600,
    // beyond the largest double.
    ratio->Tableau[1][1] = 1E-300;
    ratio->Rhs[1] = 1E300;
    EXPECT_EXIT(
        {
            ReportOnStandardError();
            ScreenReport screen;
            SolveState state;
            state.PivotColumn = 1;
            FindPivotRow(screen.context, *ratio, state);
        },
        ::testing::ExitedWithCode(0), report);
    // The pivot: an elimination beyond the range.
    auto pivot = std::make_unique<ProblemStore>();
    pivot->ConstraintCount = 2;
    pivot->ColumnCount = 2;
    pivot->LevelCount = 1;
    // Pivoting on row 1, column 1 (value 1) gives row 2 the factor 1E10. Its column 2 then becomes
    // 1E300 - (-1E300) * 1E10, about 1E310, beyond the largest double.
    pivot->Tableau[1] = {0, 1, -1E300};
    pivot->Tableau[2] = {0, 1E10, 1E300};
    EXPECT_EXIT(
        {
            ReportOnStandardError();
            SolveState state;
            state.PivotRow = 1;
            state.PivotColumn = 1;
            PivotTableau(*pivot, state);
        },
        ::testing::ExitedWithCode(0), report);
    // Set-up: a criterion beyond the range (two objectives, so the costed
    // unit column X is basic).
    const LpSpec huge{
        {"X", "Y"}, {{"R", {1, 1E300}, 'L', 1}}, {{"P", {1E300, 0}}, {"Q", {1, 1}}}, true};
    // With X basic in row R, its cost 1E300 in P times Y's entry 1E300 in that row is 1E600.
    EXPECT_EXIT(
        {
            ReportOnStandardError();
            auto s = MakeStore(huge);
            ScriptedConsole console;
            SetUpTableau(console, *s, 5E-6);
        },
        ::testing::ExitedWithCode(0), report);
}

// The pivot exactly as the design writes it, for comparison.
void PlainPivot(ProblemStore& s, int r, int c) {
    // The pivot value is read once, before any entry of row r or column c changes.
    const Real p = s.Tableau[r][c];
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        // Each factor is taken from column c while it still holds its old values; for the pivot
        // row it is computed and then not used.
        const Real f = s.Tableau[i][c] / p;
        if (i == r) continue;
        // Rows other than r are reduced with row r's entries before row r is divided, so the
        // factor carries the division instead.
        s.Rhs[i] = s.Rhs[i] - s.Rhs[r] * f;
        for (int j = 1; j <= s.ColumnCount; ++j) {
            // Column c is skipped in every update so that later factors and g still read its
            // original entries.
            if (j != c) s.Tableau[i][j] = s.Tableau[i][j] - s.Tableau[r][j] * f;
        }
    }
    for (int l = 1; l <= s.LevelCount; ++l) {
        const Real g = s.CriterionRows[l][c] / p;
        for (int j = 1; j <= s.ColumnCount; ++j) {
            // Criterion rows use the same undivided row r, scaled by g, their column-c entry over
            // the pivot.
            if (j != c) s.CriterionRows[l][j] = s.CriterionRows[l][j] - s.Tableau[r][j] * g;
        }
    }
    for (int j = 1; j <= s.ColumnCount; ++j) {
        if (j != c) s.Tableau[r][j] = s.Tableau[r][j] / p;
    }
    // theta is row r's old right-hand side over the pivot. Each level value falls by its still
    // unchanged column-c criterion times theta.
    const Real theta = s.Rhs[r] / p;
    for (int l = 1; l <= s.LevelCount; ++l) {
        s.ObjectiveValues[l] = s.ObjectiveValues[l] - s.CriterionRows[l][c] * theta;
    }
    s.Rhs[r] = s.Rhs[r] / p;
    // Column c is rewritten last as the unit column with 1 in row r, in the tableau and the
    // criterion rows alike.
    for (int i = 1; i <= s.ConstraintCount; ++i)
        s.Tableau[i][c] = 0;
    for (int l = 1; l <= s.LevelCount; ++l)
        s.CriterionRows[l][c] = 0;
    s.Tableau[r][c] = 1;
}

// Twenty random tableaux of 7 rows, 13 columns and 3 levels are pivoted both ways and compared
// with exact equality. The pivot must therefore perform its operations in the same order, not
// merely the same algebra. The fixed seed makes every run alike.
TEST(Simplex, PivotMatchesTheDesignedOrderBitForBit) {
    std::mt19937 random(20261212);
    std::uniform_real_distribution<Real> value(-10, 10);
    for (int trial = 0; trial < 20; ++trial) {
        auto s = std::make_unique<ProblemStore>();
        s->ConstraintCount = 7;
        s->ColumnCount = 13;
        s->LevelCount = 3;
        for (int i = 1; i <= 7; ++i) {
            s->Rhs[i] = value(random) / 3;
            for (int j = 1; j <= 13; ++j)
                s->Tableau[i][j] = value(random) / 7;
            s->Basis[i] = static_cast<int16_t>(i);
        }
        for (int l = 1; l <= 3; ++l) {
            s->ObjectiveValues[l] = value(random);
            for (int j = 1; j <= 13; ++j)
                s->CriterionRows[l][j] = value(random) / 9;
        }
        // Pivot positions cycle through the tableau; trial 9, for instance, pivots on row 3,
        // column 10.
        const int r = 1 + trial % 7;
        const int c = 1 + trial % 13;
        // A positive pivot of at least 0.1 keeps the divisions away from zero.
        s->Tableau[r][c] = std::fabs(s->Tableau[r][c]) + 0.1;
        // 1 + (r % 7) is the next row, wrapping 7 to 1, so it is never the pivot row itself.
        s->Tableau[1 + (r % 7)][c] = 0;  // a row the pivot leaves alone
        // A zero criterion at level 2 gives that level a factor of 0 as well.
        s->CriterionRows[2][c] = 0;

        // The copy is taken before PivotTableau so that both start from the same numbers.
        auto expected = std::make_unique<ProblemStore>(*s);
        PlainPivot(*expected, r, c);
        SolveState state;
        state.TableauNumber = 4;
        state.PivotRow = static_cast<int16_t>(r);
        state.PivotColumn = static_cast<int16_t>(c);
        PivotTableau(*s, state);

        // The pivot also counts the tableau, from 4 to 5, and puts column c in row r's basis.
        EXPECT_EQ(state.TableauNumber, 5);
        EXPECT_EQ(s->Basis[r], c);
        for (int i = 1; i <= 7; ++i) {
            EXPECT_EQ(s->Rhs[i], expected->Rhs[i]) << i;
            for (int j = 1; j <= 13; ++j)
                EXPECT_EQ(s->Tableau[i][j], expected->Tableau[i][j]);
        }
        for (int l = 1; l <= 3; ++l) {
            EXPECT_EQ(s->ObjectiveValues[l], expected->ObjectiveValues[l]);
            for (int j = 1; j <= 13; ++j) {
                EXPECT_EQ(s->CriterionRows[l][j], expected->CriterionRows[l][j]);
            }
        }
    }
}

// Entries below the criterion in magnitude become 0 and are counted. Exact zeros are not counted,
// and an entry equal to the criterion, such as 5E-6, stays.
TEST(Simplex, RoundOffCountsWhatItZeroes) {
    auto s = std::make_unique<ProblemStore>();
    s->ConstraintCount = 2;
    s->ColumnCount = 3;
    s->LevelCount = 2;
    s->Rhs[1] = 4E-6;
    s->Tableau[1] = {0, 1, -4.9E-6, 5E-6};
    s->Tableau[2] = {0, -1E-12, 0, 2};
    s->ObjectiveValues[2] = -1E-7;
    s->CriterionRows[1] = {0, 3E-6, 0, -6E-6};
    s->ObjectiveRows[2][1] = 1E-9;  // objective coefficients are never rounded

    const auto keep = std::make_unique<ProblemStore>(*s);
    // Starting at 10 shows the count is added to, not reset.
    int32_t count = 10;
    RoundOffTableau(*s, 0, count);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(s->Tableau[2][1], -1E-12);

    // The five entries zeroed are Rhs[1], Tableau[1][2], Tableau[2][1], ObjectiveValues[2] and
    // CriterionRows[1][1], which takes the count from 10 to 15.
    RoundOffTableau(*s, 5E-6, count);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(s->Rhs[1], 0);
    EXPECT_EQ(s->Tableau[1][2], 0);
    EXPECT_EQ(s->Tableau[1][3], 5E-6);
    EXPECT_EQ(s->Tableau[2][1], 0);
    EXPECT_EQ(s->ObjectiveValues[2], 0);
    EXPECT_EQ(s->CriterionRows[1][1], 0);
    EXPECT_EQ(s->CriterionRows[1][3], -6E-6);
    EXPECT_EQ(s->ObjectiveRows[2][1], keep->ObjectiveRows[2][1]);

    // One more round-off, of Rhs[2] at 1E-9, carries the count past INT32_MAX, and the test
    // expects it to come round to INT32_MIN.
    int32_t wrapping = INT32_MAX;
    s->Rhs[2] = 1E-9;
    RoundOffTableau(*s, 5E-6, wrapping);
    EXPECT_EQ(wrapping, INT32_MIN);
}

// Whole problems: set-up and the loop as the driver runs it.
TEST(Simplex, SolvesTheHelpExample) {
    auto s = MakeStore(HelpTextExample());
    ScreenReport report;
    // SetUpAndSolve, called here without a criterion, returns the state the loop ends with.
    const SolveState state = SetUpAndSolve(*s, report.context);
    EXPECT_TRUE(state.Optimal);
    EXPECT_FALSE(state.Unbounded);
    // Level values are as stored: level 1 reaches 0 and level 2 holds -14, which Infeasible with
    // criterion 0 accepts.
    EXPECT_EQ(s->ObjectiveValues[1], 0);
    EXPECT_EQ(s->ObjectiveValues[2], -14);
    EXPECT_FALSE(Infeasible(*s, 0));
    EXPECT_FALSE(state.CyclingPrevented);
    // An empty console means no cycling notice and no unbounded notice was written.
    EXPECT_EQ(report.console.Transcript(), "");
}

TEST(Simplex, WholeProblemEndings) {
    enum class End { Optimal, Unbounded, RayWhileNotFeasible };
    // Each ending records which flag ends the loop, the tableau count at that point, and the flags
    // and level values left in the store.
    struct Ending {
        End end;
        int tableau;  // TableauNumber at the end
        bool multiple;
        bool infeasible;
        std::vector<Real> values;  // level values at the end, as stored
    };
    struct Case {
        const char* what;
        LpSpec lp;
        Real zero;
        Ending end;
    };
    // Each values list has one entry more than its problem has objectives. RayWhileNotFeasible is
    // the ending on a ray with NoFeasibleSolution set instead of Unbounded.
    const Case cases[] = {
        {"optimal at set-up, a slack with zero criteria",
         {{"X", "Y"}, {{"R", {1, 1}, 'L', 4}}, {{"Z", {1, 0}}}, true},
         5E-6,
         {End::Optimal, 1, true, false, {0, 0}}},
        {"maximum unbounded in tableau 2",
         {{"X", "Y"}, {{"R", {1, -1}, 'L', 1}}, {{"Z", {1, 1}}}, false},
         5E-6,
         {End::Unbounded, 2, false, false, {0, -1}}},
        {"contradicting rows end optimal with an Extra column basic",
         {{"X", "Y"}, {{"A", {1, 1}, 'L', 1}, {"B", {1, 1}, 'G', 3}}, {{"Z", {1, 1}}}, false},
         5E-6,
         {End::Optimal, 2, true, true, {2, -1}}},
        // An infeasible problem is never called unbounded, whatever its lower levels do.
        {"a ray below an Extra level that cannot reach zero",
         {{"X1", "X2", "X3"},
          {{"C1", {1, 1, 0}, 'G', 5}, {"C2", {1, 1, 0}, 'L', 3}, {"C3", {-1, 0, 1}, 'G', 0}},
          {{"Z", {0, 0, 1}}},
          false},
         5E-6,
         {End::RayWhileNotFeasible, 4, false, true, {2, -3}}},
        {"goal programming: the second goal cannot undo the first",
         {{"X", "Y"},
          {{"CAP", {1, 1}, 'L', 10}, {"GOAL", {1, 0}, 'G', 4}},
          {{"P1", {0, 1}}, {"P2", {1, 0}}},
          false},
         0,
         {End::Optimal, 2, false, false, {0, -6, -4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = MakeStore(c.lp);
        ScreenReport report;
        const SolveState state = SetUpAndSolve(*s, report.context, c.zero);
        EXPECT_EQ(state.Unbounded, c.end.end == End::Unbounded);
        EXPECT_EQ(state.NoFeasibleSolution, c.end.end == End::RayWhileNotFeasible);
        EXPECT_EQ(state.Optimal, c.end.end == End::Optimal);
        EXPECT_EQ(state.TableauNumber, c.end.tableau);
        EXPECT_EQ(state.MultipleOptimum, c.end.multiple);
        EXPECT_EQ(Infeasible(*s, 0), c.end.infeasible);
        for (std::size_t l = 0; l < c.end.values.size(); ++l) {
            EXPECT_EQ(s->ObjectiveValues[l + 1], c.end.values[l]) << l + 1;
        }
        // A criterion of 0 never rounds, so the count must stay 0; with 5E-6 the count is not
        // checked.
        if (c.zero == 0) {
            EXPECT_EQ(state.RoundOffCount, 0);
        }
        // The notice fills the 40-column line, so the line end leaves an empty row.
        EXPECT_EQ(report.console.Transcript(), c.end.end == End::Unbounded
                                                   ? "*** UNBOUNDED MAXIMUM (IN TABLEAU 2) ***\n\n"
                                                   : "");
    }
}

// Fractional data leaves residues after the pivots: the default criterion
// sets them to zero and counts them, a criterion of 0 never rounds anything.
TEST(Simplex, RoundOffOfAWholeSolveFollowsTheZeroCriterion) {
    // Three constraints in tenths, maximising X+Y+Z. With 5E-6, two residues are rounded on the
    // way to tableau 4; with 0, none are. Both runs end within 1E-12 of the stored level value
    // -3.6.
    const LpSpec lp{{"X", "Y", "Z"},
                    {{"R1", {0.1, 0.2, 0.3}, 'L', 0.6},
                     {"R2", {0.3, 0.1, 0.2}, 'L', 0.6},
                     {"R3", {0.2, 0.3, 0.1}, 'G', 0.6}},
                    {{"W", {1, 1, 1}}},
                    false};
    const std::pair<Real, int32_t> cases[] = {{5E-6, 2}, {0.0, 0}};
    for (const auto& [zero, roundOffs] : cases) {
        SCOPED_TRACE(zero);
        auto s = MakeStore(lp);
        ScreenReport report;
        const SolveState state = SetUpAndSolve(*s, report.context, zero);
        EXPECT_TRUE(state.Optimal);
        EXPECT_EQ(state.TableauNumber, 4);
        EXPECT_EQ(state.RoundOffCount, roundOffs);
        EXPECT_NEAR(s->ObjectiveValues[2], -3.6, 1E-12);
    }
}

// Beale's example cycles under the largest-criterion rule with ties to the
// lowest row; the guard must break the cycle and say so once.
LpSpec Beale() {
    // Four variables, two rows with zero right-hand sides that make the early pivots degenerate,
    // and a third row bounding X6 by 1; the last field makes it a minimisation.
    return {{"X4", "X5", "X6", "X7"},
            {{"R1", {0.25, -8, -1, 9}, 'L', 0},
             {"R2", {0.5, -12, -0.5, 3}, 'L', 0},
             {"R3", {0, 0, 1, 0}, 'L', 1}},
            {{"Z", {-0.75, 20, -0.5, 6}}},
            true};
}

TEST(Simplex, CyclingIsPreventedOnceAndTheOptimumReached) {
    auto s = MakeStore(Beale());
    ScreenReport report;
    // SetUpAndSolve must reach the optimum of -1.25 with the guard stepping in exactly once, as
    // the single INFORMATION line shows.
    const SolveState state = SetUpAndSolve(*s, report.context);
    EXPECT_TRUE(state.Optimal);
    EXPECT_TRUE(state.CyclingPrevented);
    EXPECT_NEAR(s->ObjectiveValues[2], -1.25, 1E-12);
    EXPECT_EQ(report.console.Transcript(), "INFORMATION: CYCLING PREVENTED\n");
}

// A run of degenerate pivots that fills the memory of bases may hide a cycle
// longer than it: the rule that cannot cycle takes over rather than risk a
// loop without end.
TEST(Simplex, ADegenerateRunThatFillsTheMemoryOfBasesSwitchesRule) {
    // With the memory preset to hold Capacity - 2 bases, the degenerate pivot keeps the usual
    // rule; preset full, at Capacity, it switches to the smallest-subscript rule.
    const std::pair<int, bool> cases[] = {{CyclingGuard::Capacity - 2, false},
                                          {CyclingGuard::Capacity, true}};
    for (const auto& [held, switched] : cases) {
        SCOPED_TRACE(held);
        // One level and two columns, with column 2 basic in row 1; column 1 enters with a positive
        // criterion.
        auto s = CriteriaStore({{1, 0}}, {2});
        s->Tableau[1] = {0, 1, 1};  // a zero right-hand side: the step is zero
        SolveState state;
        state.TableauNumber = 5;
        state.CurrentLevel = 1;
        // Level and count are preset as though a degenerate run at level 1 had already stored that
        // many bases.
        state.Cycling.level = 1;
        state.Cycling.count = held;  // keys that no basis here has
        state.PivotRow = 1;
        state.PivotColumn = 1;
        PivotTableau(*s, state);
        EXPECT_EQ(state.Cycling.smallestSubscript, switched);
    }
}

// Two runs share one SolveState; each reaches -1.25 and each prints the notice once.
TEST(Simplex, TheGuardStartsAfreshForEachProblem) {
    ScreenReport report;
    SolveState state;
    for (int run = 0; run < 2; ++run) {
        auto s = MakeStore(Beale());
        // The tableau is set up separately so that the shared state, not a fresh one, goes to
        // SolveQuietly.
        SetUpTableau(report.console, *s, 5E-6);
        // The same state serves both problems, as nothing clears the guard in between.
        SolveQuietly(*s, report.context, state);
        ASSERT_TRUE(state.Optimal);
        EXPECT_NEAR(s->ObjectiveValues[2], -1.25, 1E-12);
    }
    EXPECT_EQ(report.console.Transcript(),
              "INFORMATION: CYCLING PREVENTED\nINFORMATION: CYCLING PREVENTED\n");
}

}  // namespace
}  // namespace pv::testing
