// The simplex iteration: optimality, column and row choice, the pivot's order
// of operations, round-off, whole problems and the cycling guard.
#include "engine/simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lp_fixture.h"
#include "tests/support/scratch_folder.h"

namespace pv::testing {
namespace {

// A store holding only criterion rows: levels x columns, plus the basis.
std::unique_ptr<ProblemStore> CriteriaStore(const std::vector<std::vector<Real>>& levels,
                                            const std::vector<int16_t>& basis = {}) {
    // Criteria are shifted to the store's 1-based indices, so levels[l][j] lands in
    // CriterionRows[l + 1][j + 1]. levels must hold at least one row, because the column count is
    // read from levels[0]. The constraint count is the basis size.
    auto s = std::make_unique<ProblemStore>();
    s->LevelCount = static_cast<int16_t>(levels.size());
    s->ColumnCount = static_cast<int16_t>(levels[0].size());
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t j = 0; j < levels[l].size(); ++j) {
            s->CriterionRows[l + 1][j + 1] = levels[l][j];
        }
    }
    s->ConstraintCount = static_cast<int16_t>(basis.size());
    for (std::size_t i = 0; i < basis.size(); ++i)
        s->Basis[i + 1] = basis[i];
    return s;
}

// For each column, TestOptimality looks down the levels to the first non-zero criterion, and a
// positive one there means not optimal. For example, in "positive below a negative" column 1 reads
// -1 before 7, and column 2 reads 0 and then -1, so the tableau is optimal. A non-basic column
// whose criteria are all zero marks a multiple optimum, but a basic one does not.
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
        // Preset to true so that the cases expecting false show TestOptimality clears the flag
        // rather than only setting it.
        state.MultipleOptimum = true;
        TestOptimality(*s, state);
        EXPECT_EQ(state.Optimal, c.optimal);
        EXPECT_EQ(state.MultipleOptimum, c.multiple);
    }
}

// At CurrentLevel a column is eligible unless a level above it holds a negative criterion; a
// positive one above does not exclude it. The eligible column with the largest criterion wins. For
// example, in "+5 below -1" at level 3, column 1 sits under -1, so column 2 with 2 is taken. When
// the largest is not positive, the level advances by one.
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
        SolveState state;
        state.CurrentLevel = c.level;
        const ColumnChoice choice = ChoosePivotColumn(*s, state);
        // Column 0 in a case stands for LevelAdvanced, and any other column stands for Chosen with
        // that column as the pivot.
        EXPECT_EQ(choice, c.column == 0 ? ColumnChoice::LevelAdvanced : ColumnChoice::Chosen);
        EXPECT_EQ(state.LevelAdvanced, c.column == 0);
        if (c.column != 0) {
            EXPECT_EQ(state.PivotColumn, c.column);
            EXPECT_EQ(state.CurrentLevel, c.level);
        } else {
            EXPECT_EQ(state.CurrentLevel, c.level + 1);
        }
        EXPECT_FALSE(state.CyclingPrevented);
    }
}

TEST(Simplex, NoLevelLeftIsAnInternalFailure) {
    // LevelCount is 1, so asking at level 2 leaves no level to advance to; the level is left
    // unchanged.
    auto s = CriteriaStore({{1, 2}});
    SolveState state;
    state.CurrentLevel = 2;
    EXPECT_EQ(ChoosePivotColumn(*s, state), ColumnChoice::NoLevelLeft);
    EXPECT_EQ(state.CurrentLevel, 2);
}

// Under the guard the lowest eligible column with a positive criterion is
// taken, and the guard's notice is due.
TEST(Simplex, TheGuardTakesTheLowestPositiveColumn) {
    // The largest criterion would pick column 3 (5), but the guard takes column 2, the lowest with
    // a positive criterion; column 1 is skipped as negative.
    auto s = CriteriaStore({{-1, 1, 5}});
    SolveState state;
    state.Cycling.smallestSubscript = true;
    EXPECT_EQ(ChoosePivotColumn(*s, state), ColumnChoice::Chosen);
    EXPECT_EQ(state.PivotColumn, 2);
    EXPECT_TRUE(state.CyclingPrevented);
}

// One column of a tableau, for the ratio test.
struct ColumnCase {
    const char* what;
    std::vector<Real> entries;
    std::vector<Real> rhs;
    int row;  // 0: unbounded
};

// Rows with a positive entry give the quotient rhs / entry, and the smallest wins, with ties going
// to the lowest row. In "smallest quotient" the quotients are 3, 2 and 3, so row 2 is taken. A
// quotient must be below 1E38 to count at all, which is why 1E38 and 3E38 end as unbounded.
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
        s->Minimize = true;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            s->Tableau[i + 1][1] = c.entries[i];
            s->Rhs[i + 1] = c.rhs[i];
        }
        SolveState state;
        state.PivotColumn = 1;
        state.TableauNumber = 7;
        // FindPivotRow hands back a fault value that tests false when no fault occurred.
        EXPECT_FALSE(FindPivotRow(*s, state, 5E-6));
        EXPECT_EQ(state.PivotRow, c.row);
        EXPECT_EQ(state.Unbounded, c.row == 0);
        // The quotients a printout shows: rows outside the test are never
        // below 1E38, and the row taken has the least.
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const Real q = RowRatio(*s, static_cast<int>(i + 1), 1);
            if (!(c.entries[i] > 0)) {
                EXPECT_GE(q, Infinity);
            }
            if (c.row != 0) {
                EXPECT_LE(RowRatio(*s, c.row, 1), q);
            }
        }
    }
}

// A column without a positive entry is a ray. While an Extra column is still
// basic above the zero criterion the problem has no feasible solution rather
// than an unbounded one.
TEST(Simplex, ARayIsUnboundedOnlyWhenNoExtraColumnStaysAboveZero) {
    // Column 1 holds only -1, so it is a ray. Row 1 has column 2 basic, and ArtificialCount 1
    // makes that column an Extra column in the artificial cases. Its value is set through Rhs[1]
    // and compared with the 5E-6 criterion: 4E-6 lies below it and counts as unbounded, while 6E-6
    // lies above it and counts as no feasible solution.
    struct Case {
        const char* what;
        bool artificial;  // the basic column
        Real value;
        bool unbounded;
    };
    const Case cases[] = {
        {"a decision variable basic", false, 3, true},
        {"an Extra column at zero", true, 0, true},
        {"an Extra column below the zero criterion", true, 4E-6, true},
        {"an Extra column above it", true, 6E-6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<ProblemStore>();
        s->ConstraintCount = 1;
        s->ColumnCount = 2;
        s->ArtificialCount = c.artificial ? 1 : 0;
        s->LevelCount = 2;
        s->Tableau[1] = {0, -1, 1};
        s->Rhs[1] = c.value;
        s->Basis[1] = 2;
        SolveState state;
        state.CurrentLevel = 2;
        state.PivotColumn = 1;
        EXPECT_FALSE(FindPivotRow(*s, state, 5E-6));
        EXPECT_EQ(state.PivotRow, 0);
        EXPECT_EQ(state.Unbounded, c.unbounded);
        EXPECT_EQ(state.NoFeasibleSolution, !c.unbounded);
    }
}

// Arithmetic beyond the range of Real is handed back as the run-time failure
// code, never an infinite or a NaN taken for a number.
TEST(Simplex, FloatingPointOverflowIsHandedBack) {
    // The ratio test: a quotient beyond the range of Real.
    auto ratio = std::make_unique<ProblemStore>();
    ratio->ConstraintCount = 1;
    ratio->ColumnCount = 1;
    ratio->LevelCount = 1;
    // The ratio 1E300 / 1E-300 would be 1E600, well beyond what a double holds, so the ratio test
    // reports code 205.
    ratio->Tableau[1][1] = 1E-300;
    ratio->Rhs[1] = 1E300;
    SolveState rowState;
    rowState.PivotColumn = 1;
    EXPECT_EQ(FindPivotRow(*ratio, rowState, 5E-6).code, 205);
    // The pivot: an elimination beyond the range.
    auto pivot = std::make_unique<ProblemStore>();
    pivot->ConstraintCount = 2;
    pivot->ColumnCount = 2;
    pivot->LevelCount = 1;
    // The pivot is row 1, column 1, with a pivot of 1. Eliminating row 2, column 2 gives 1E300 -
    // (-1E300) * 1E10, about 1E310, which overflows.
    pivot->Tableau[1] = {0, 1, -1E300};
    pivot->Tableau[2] = {0, 1E10, 1E300};
    SolveState pivotState;
    pivotState.PivotRow = 1;
    pivotState.PivotColumn = 1;
    EXPECT_EQ(PivotTableau(*pivot, pivotState).code, 205);
    // Set-up: a criterion beyond the range (two objectives, so the costed
    // unit column X is basic).
    const LpSpec huge{
        {"X", "Y"}, {{"R", {1, 1E300}, 'L', 1}}, {{"P", {1E300, 0}}, {"Q", {1, 1}}}, true};
    auto s = MakeStore(huge);
    EXPECT_EQ(SetUpTableau(*s, 5E-6).code, 205);
    // The loop ends on it and keeps the code.
    SolveState state;
    EXPECT_EQ(SetUpAndSolve(*MakeStore(huge)).Ending, SolveEnding::ArithmeticFault);
    // With a zero criterion of 0 nothing is rounded off, so the 1E-300 entry survives set-up, and
    // the overflow first appears in the loop's ratio 1E300 / 1E-300.
    auto loop = MakeStore({{"X"}, {{"R", {1E-300}, 'L', 1E300}}, {{"Z", {1}}}, false});
    const ExactProblem exact = TypedNumbers(*loop);
    ASSERT_FALSE(SetUpTableau(*loop, 0));
    RecordingObserver observer;
    // Solve reports ArithmeticFault as its ending and keeps the code in state.Fault for the
    // caller.
    EXPECT_EQ(Solve(*loop, exact, state, 0, observer), SolveEnding::ArithmeticFault);
    EXPECT_EQ(state.Fault.code, 205);
}

// The pivot exactly as the design writes it, for comparison.
void PlainPivot(ProblemStore& s, int r, int c) {
    // The reference pivot fixes the order of operations on which the bit-for-bit test rests. Each
    // row's factor is taken from the still unmodified pivot column, and the other rows subtract
    // the pivot row before that row is divided. Theta uses Rhs[r] before it is divided, and the
    // objective values use the pivot-column criteria before those are zeroed. The pivot column
    // becomes a unit column only at the end. Basis is not touched.
    const Real p = s.Tableau[r][c];
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        const Real f = s.Tableau[i][c] / p;
        if (i == r) continue;
        s.Rhs[i] = s.Rhs[i] - s.Rhs[r] * f;
        for (int j = 1; j <= s.ColumnCount; ++j) {
            if (j != c) s.Tableau[i][j] = s.Tableau[i][j] - s.Tableau[r][j] * f;
        }
    }
    for (int l = 1; l <= s.LevelCount; ++l) {
        // The criterion rows are eliminated with the undivided pivot row and the factor criterion
        // / p, not with the divided row.
        const Real g = s.CriterionRows[l][c] / p;
        for (int j = 1; j <= s.ColumnCount; ++j) {
            if (j != c) s.CriterionRows[l][j] = s.CriterionRows[l][j] - s.Tableau[r][j] * g;
        }
    }
    for (int j = 1; j <= s.ColumnCount; ++j) {
        if (j != c) s.Tableau[r][j] = s.Tableau[r][j] / p;
    }
    // At this point Rhs[r] is still undivided and CriterionRows[l][c] still unzeroed, because of
    // the j != c skips above; reordering these lines would change the rounding.
    const Real theta = s.Rhs[r] / p;
    for (int l = 1; l <= s.LevelCount; ++l) {
        s.ObjectiveValues[l] = s.ObjectiveValues[l] - s.CriterionRows[l][c] * theta;
    }
    s.Rhs[r] = s.Rhs[r] / p;
    for (int i = 1; i <= s.ConstraintCount; ++i)
        s.Tableau[i][c] = 0;
    for (int l = 1; l <= s.LevelCount; ++l)
        s.CriterionRows[l][c] = 0;
    s.Tableau[r][c] = 1;
}

TEST(Simplex, PivotMatchesTheDesignedOrderBitForBit) {
    // A fixed seed makes the 20 trials repeatable, which exact EXPECT_EQ comparisons of doubles
    // need.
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
        // Across the trials the pivot moves through rows 1..7 and columns 1..13, and the pivot is
        // forced to be at least 0.1 so that no tiny divisor appears.
        const int r = 1 + trial % 7;
        const int c = 1 + trial % 13;
        s->Tableau[r][c] = std::fabs(s->Tableau[r][c]) + 0.1;
        // 1 + (r % 7) is the next row, wrapping from r = 7 back to row 1, so the zero factor path
        // is taken in every trial, as it is for criterion level 2.
        s->Tableau[1 + (r % 7)][c] = 0;  // a row the pivot leaves alone
        s->CriterionRows[2][c] = 0;

        auto expected = std::make_unique<ProblemStore>(*s);
        PlainPivot(*expected, r, c);
        SolveState state;
        state.TableauNumber = 4;
        state.PivotRow = static_cast<int16_t>(r);
        state.PivotColumn = static_cast<int16_t>(c);
        ASSERT_FALSE(PivotTableau(*s, state));

        // Beyond the arithmetic, PivotTableau advances the tableau number and records column c as
        // basic in row r, neither of which PlainPivot does.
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

// RoundOffTableau zeroes entries whose magnitude is below the criterion in the right-hand sides,
// the tableau, the objective values and the criterion rows, and adds one to the count for each.
// With a criterion of 0 nothing changes.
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
    int32_t count = 10;
    RoundOffTableau(*s, 0, count);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(s->Tableau[2][1], -1E-12);

    // Five entries fall: 4E-6, -4.9E-6, -1E-12, -1E-7 and 3E-6, so the count goes from 10 to 15.
    // 5E-6 itself and -6E-6 are not below the criterion and stay. Entries already zero are not
    // counted.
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

    // Only Rhs[2] is newly small, so one zeroing from INT32_MAX is expected to wrap the count
    // round to INT32_MIN.
    int32_t wrapping = INT32_MAX;
    s->Rhs[2] = 1E-9;
    RoundOffTableau(*s, 5E-6, wrapping);
    EXPECT_EQ(wrapping, INT32_MIN);
}

// Whole problems: set-up and the loop as the driver runs it.
TEST(Simplex, SolvesTheHelpExample) {
    auto s = MakeStore(HelpTextExample());
    RecordingObserver observer;
    const SolveState state = SetUpAndSolve(*s, 5E-6, observer);
    EXPECT_EQ(state.Ending, SolveEnding::Optimal);
    EXPECT_TRUE(state.Optimal);
    EXPECT_FALSE(state.Unbounded);
    EXPECT_TRUE(state.Feasibility.feasible);
    EXPECT_EQ(s->ObjectiveValues[1], 0);
    EXPECT_EQ(s->ObjectiveValues[2], -14);
    EXPECT_FALSE(Infeasible(*s, 0));
    EXPECT_FALSE(state.CyclingPrevented);
    // The observer records "T" and the tableau number for each tableau shown, so this problem
    // shows four tableaux.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"T1", "T2", "T3", "T4"}));
}

// Each case's values list holds one more stored level value than the problem has objectives.
// Infeasible(*s, 0) is expected exactly where that first stored value is not zero, as in the
// contradicting rows (2) and the ray case (2).
TEST(Simplex, WholeProblemEndings) {
    enum class End { Optimal, Unbounded, RayWhileNotFeasible };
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
        const SolveState state = SetUpAndSolve(*s, c.zero);
        // RayWhileNotFeasible is expected as SolveEnding::NotFeasible, never as Unbounded.
        EXPECT_EQ(state.Ending, c.end.end == End::Unbounded             ? SolveEnding::Unbounded
                                : c.end.end == End::RayWhileNotFeasible ? SolveEnding::NotFeasible
                                                                        : SolveEnding::Optimal);
        EXPECT_EQ(state.Unbounded, c.end.end == End::Unbounded);
        EXPECT_EQ(state.NoFeasibleSolution, c.end.end == End::RayWhileNotFeasible);
        EXPECT_EQ(state.Optimal, c.end.end == End::Optimal);
        EXPECT_EQ(state.TableauNumber, c.end.tableau);
        EXPECT_EQ(state.MultipleOptimum, c.end.multiple);
        EXPECT_EQ(Infeasible(*s, 0), c.end.infeasible);
        for (std::size_t l = 0; l < c.end.values.size(); ++l) {
            EXPECT_EQ(s->ObjectiveValues[l + 1], c.end.values[l]) << l + 1;
        }
        // Only the cases solved with a criterion of 0 can promise that nothing was rounded off.
        if (c.zero == 0) {
            EXPECT_EQ(state.RoundOffCount, 0);
        }
        // Feasibility is compared only when the solve did not stop as unbounded.
        if (c.end.end != End::Unbounded) {
            EXPECT_EQ(state.Feasibility.feasible, !c.end.infeasible);
        }
    }
}

// Fractional data leaves residues after the pivots: the default criterion
// sets them to zero and counts them, a criterion of 0 never rounds anything.
TEST(Simplex, RoundOffOfAWholeSolveFollowsTheZeroCriterion) {
    const LpSpec lp{{"X", "Y", "Z"},
                    {{"R1", {0.1, 0.2, 0.3}, 'L', 0.6},
                     {"R2", {0.3, 0.1, 0.2}, 'L', 0.6},
                     {"R3", {0.2, 0.3, 0.1}, 'G', 0.6}},
                    {{"W", {1, 1, 1}}},
                    false};
    // Each pair is a zero criterion and its expected round-off count: 5E-6 zeroes two residues,
    // while 0 zeroes none. Both criteria reach the same optimum in four tableaux.
    const std::pair<Real, int32_t> cases[] = {{5E-6, 2}, {0.0, 0}};
    for (const auto& [zero, roundOffs] : cases) {
        SCOPED_TRACE(zero);
        auto s = MakeStore(lp);
        const SolveState state = SetUpAndSolve(*s, zero);
        EXPECT_TRUE(state.Optimal);
        EXPECT_EQ(state.TableauNumber, 4);
        EXPECT_EQ(state.RoundOffCount, roundOffs);
        // The optimum of W is stored as its negation, -3.6, and is compared within 1E-12 because
        // the fractional data leaves residues.
        EXPECT_NEAR(s->ObjectiveValues[2], -3.6, 1E-12);
    }
}

TEST(Simplex, CyclingIsPreventedOnceAndTheOptimumReached) {
    // This problem, returned by Beale(), needs the guard once before it reaches its optimum of
    // -1.25 as stored.
    auto s = MakeStore(Beale());
    RecordingObserver observer;
    const SolveState state = SetUpAndSolve(*s, 5E-6, observer);
    EXPECT_TRUE(state.Optimal);
    EXPECT_TRUE(state.CyclingPrevented);
    EXPECT_NEAR(s->ObjectiveValues[2], -1.25, 1E-12);
    // Told once, at the pivot the guard chose, before that pivot's tableau.
    const auto& events = observer.events;
    EXPECT_EQ(std::count(events.begin(), events.end(), "cycling"), 1);
    // The "cycling" notice must come directly before a "T" event, the tableau of the pivot the
    // guard chose.
    const auto at = std::find(events.begin(), events.end(), "cycling");
    ASSERT_NE(at, events.end());
    ASSERT_NE(at + 1, events.end());
    EXPECT_EQ((at + 1)->front(), 'T');
}

// A run of degenerate pivots that fills the memory of bases may hide a cycle
// longer than it: the rule that cannot cycle takes over rather than risk a
// loop without end.
TEST(Simplex, ADegenerateRunThatFillsTheMemoryOfBasesSwitchesRule) {
    // The memory of bases is preloaded with held keys. Capacity - 2 keys leave the rule unchanged
    // after the degenerate pivot, while a full Capacity switches it to the smallest subscript.
    const std::pair<int, bool> cases[] = {{CyclingGuard::Capacity - 2, false},
                                          {CyclingGuard::Capacity, true}};
    for (const auto& [held, switched] : cases) {
        SCOPED_TRACE(held);
        auto s = CriteriaStore({{1, 0}}, {2});
        s->Tableau[1] = {0, 1, 1};  // a zero right-hand side: the step is zero
        SolveState state;
        state.TableauNumber = 5;
        state.CurrentLevel = 1;
        state.Cycling.level = 1;
        state.Cycling.count = held;  // keys that no basis here has
        state.PivotRow = 1;
        state.PivotColumn = 1;
        ASSERT_FALSE(PivotTableau(*s, state));
        EXPECT_EQ(state.Cycling.smallestSubscript, switched);
    }
}

TEST(Simplex, TheGuardStartsAfreshForEachProblem) {
    RecordingObserver observer;
    SolveState state;
    // Each run is Beale's problem, which needs the guard once.
    for (int run = 0; run < 2; ++run) {
        auto s = MakeStore(Beale());
        const ExactProblem exact = TypedNumbers(*s);
        ASSERT_FALSE(SetUpTableau(*s, 5E-6));
        // The same state serves both problems: the loop starts it afresh.
        Solve(*s, exact, state, 5E-6, observer);
        ASSERT_TRUE(state.Optimal);
        EXPECT_NEAR(s->ObjectiveValues[2], -1.25, 1E-12);
    }
    // Two notices, one per run, show that the guard's memory from the first problem did not carry
    // into the second.
    EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "cycling"), 2);
}

// An observer that can no longer show a tableau stops the solve there.
TEST(SolveLoop, AnObserverThatRefusesStopsTheSolve) {
    for (int number : {1, 3}) {
        SCOPED_TRACE(number);
        auto s = MakeStore(HelpTextExample());
        // StopAfter refuses to show further once number tableaux are shown, so both the tableau
        // number and the event count stop at number.
        StopAfter observer(number);
        const SolveState state = SetUpAndSolve(*s, 5E-6, observer);
        EXPECT_EQ(state.Ending, SolveEnding::Stopped);
        EXPECT_EQ(state.TableauNumber, number);
        EXPECT_EQ(observer.events.size(), static_cast<std::size_t>(number));
    }
}

// Every pivot is told before it is made, with the store still holding the
// tableau it was chosen in; an observer that refuses it stops the solve there.
TEST(SolveLoop, EachPivotIsToldBeforeItIsMade) {
    struct Pivots : RecordingObserver {
        bool PivotChosen(const ProblemStore& s, const SolveState& state) override {
            // The pivot is told before PivotTableau runs, so Basis[PivotRow] still names the
            // column about to leave.
            events.push_back("P" + std::to_string(state.TableauNumber) + " " +
                             s.ColumnNames[state.PivotColumn] + " for " +
                             s.ColumnNames[s.Basis[state.PivotRow]]);
            // Tableau numbers start at 1, so a refuseAt of 0 never matches and this observer never
            // refuses.
            return state.TableauNumber != refuseAt;
        }
        int refuseAt = 0;
    };
    Pivots observer;
    auto s = MakeStore(HelpTextExample());
    EXPECT_EQ(SetUpAndSolve(*s, 5E-6, observer).Ending, SolveEnding::Optimal);
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"T1", "P1 X3 for Extra3", "T2", "P2 X1 for Extra2", "T3",
                                        "P3 X2 for cond1", "T4"}));

    Pivots refusing;
    refusing.refuseAt = 2;
    auto stopped = MakeStore(HelpTextExample());
    const SolveState state = SetUpAndSolve(*stopped, 5E-6, refusing);
    EXPECT_EQ(state.Ending, SolveEnding::Stopped);
    EXPECT_EQ(state.TableauNumber, 2);
    // The solve stopped before the refused pivot, so row 2 still holds Extra2 rather than X1.
    EXPECT_EQ(stopped->ColumnNames[stopped->Basis[state.PivotRow]], "Extra2");
}

}  // namespace
}  // namespace pv::testing
