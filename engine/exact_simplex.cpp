// The design's decisions on the exact tableau.
#include "engine/exact_simplex.h"

#include <cmath>
#include <vector>

#include "engine/problem_store.h"

namespace pv {

namespace {

// A column may enter at `level` only when no earlier level has a negative criterion for it;
// ExactTestOptimality closes a column on a negative sign in the same way. At level 1 the loop is
// empty, so every column is eligible.
bool Eligible(const ExactView& t, int level, int column) {
    for (int l = 1; l < level; ++l) {
        if (t.LevelSign(l, column) < 0) return false;
    }
    return true;
}

// Indexed by column number 0..ColumnCount; an entry is true when some row holds that column as
// basic, and index 0 stays false.
std::vector<bool> BasicColumns(const ExactView& t) {
    std::vector<bool> basic(static_cast<std::size_t>(t.ColumnCount() + 1), false);
    for (int i = 1; i <= t.RowCount(); ++i)
        basic[static_cast<std::size_t>(t.BasicColumn(i))] = true;
    return basic;
}

}  // namespace

// Levels are read in order for each column, and a negative sign closes the column to later levels.
// Signs (0, +) make the tableau not optimal, while (-, +) leave it optimal because the negative
// comes first.
void ExactTestOptimality(const ExactView& t, SolveState& state) {
    state.Optimal = true;
    state.MultipleOptimum = false;
    const int n = t.ColumnCount();
    for (int j = 1; j <= n && state.Optimal; ++j) {
        bool open = true;
        for (int l = 1; l <= t.LevelCount(); ++l) {
            const int sign = t.LevelSign(l, j);
            if (sign < 0) open = false;
            if (open && sign > 0) state.Optimal = false;
        }
    }
    // MultipleOptimum is only looked for once the tableau is optimal; otherwise it stays false
    // from the reset above.
    if (!state.Optimal) return;
    const std::vector<bool> basic = BasicColumns(t);
    // A non-basic column whose criteria are zero at every level could enter without changing any
    // level's value.
    for (int j = 1; j <= n; ++j) {
        if (basic[static_cast<std::size_t>(j)]) continue;
        bool allZero = true;
        for (int l = 1; l <= t.LevelCount(); ++l)
            allZero = allZero && t.LevelSign(l, j) == 0;
        if (allZero) state.MultipleOptimum = true;
    }
}

ColumnChoice ExactChoosePivotColumn(const ExactView& t, SolveState& state) {
    if (state.CurrentLevel > t.LevelCount()) return ColumnChoice::NoLevelLeft;
    const int level = state.CurrentLevel;
    const bool lowest = state.Cycling.smallestSubscript;
    int candidate = 0;
    for (int j = 1; j <= t.ColumnCount(); ++j) {
        if (!Eligible(t, level, j)) continue;
        // Under the smallest-subscript rule the first eligible column with a positive criterion is
        // taken. Otherwise the column with the largest criterion wins, and the earlier column
        // keeps a tie.
        if (lowest) {
            if (t.LevelSign(level, j) > 0) {
                candidate = j;
                break;
            }
        } else if (candidate == 0 || t.CompareCriteria(level, j, candidate) > 0) {
            candidate = j;
        }
    }
    // A winner whose criterion is not positive is passed on as 0, the same as finding no column.
    return SettleColumnChoice(state,
                              candidate != 0 && t.LevelSign(level, candidate) > 0 ? candidate : 0);
}

FeasibilityTest ExactFeasibility(const ExactView& t, const ProblemStore& store) {
    FeasibilityTest test;
    for (int i = 1; i <= t.RowCount(); ++i) {
        if (!IsArtificialColumn(store, t.BasicColumn(i))) continue;
        test.feasible = false;
        if (t.Sign(i, 0) != 0) test.artificialsZero = false;
    }
    return test;
}

void ExactFindPivotRow(const ExactView& t, const ProblemStore& store, SolveState& state) {
    const int c = state.PivotColumn;
    const bool lowest = state.Cycling.smallestSubscript;
    int row = 0;
    // The designed sentinel: a quotient of 1E38 or more is never taken.
    Fraction best = FractionOf(Infinity);
    // Only rows with a positive entry in the pivot column take part. Any finite quotient beats the
    // sentinel, so `row` is set before a tie can be weighed.
    for (int i = 1; i <= t.RowCount(); ++i) {
        if (t.Sign(i, c) <= 0) continue;
        const Fraction q = t.Quotient(i, c);
        const int order = Compare(q, best);
        if (order < 0 ||
            (lowest && row != 0 && order == 0 && t.BasicColumn(i) < t.BasicColumn(row))) {
            best = q;
            row = i;
        }
    }
    state.PivotRow = static_cast<int16_t>(row);
    // When no row is found, the ending is NotFeasible if some basic artificial is nonzero, and
    // Unbounded otherwise.
    state.NoFeasibleSolution = row == 0 && !ExactFeasibility(t, store).artificialsZero;
    state.Unbounded = row == 0 && !state.NoFeasibleSolution;
}

bool ExactBasisFeasible(const ExactView& t) {
    for (int i = 1; i <= t.RowCount(); ++i) {
        if (t.Sign(i, 0) < 0) return false;
    }
    return true;
}

ExactEnding ReplayEnding(const ExactView& t, const ProblemStore& store, const SolveState& state) {
    ExactEnding result;
    if (!ExactBasisFeasible(t)) return result;
    SolveState replay;
    replay.Cycling.smallestSubscript = state.Cycling.smallestSubscript;
    ExactTestOptimality(t, replay);
    result.feasibility = ExactFeasibility(t, store);
    if (replay.Optimal) {
        result.ending = SolveEnding::Optimal;
        result.multipleOptimum = replay.MultipleOptimum;
        return result;
    }
    // The loop asks again until a column is chosen. On NoLevelLeft the ending stays Running.
    for (;;) {
        const ColumnChoice choice = ExactChoosePivotColumn(t, replay);
        if (choice == ColumnChoice::NoLevelLeft) return result;
        if (choice == ColumnChoice::Chosen) break;
    }
    // If the ratio test finds a row, neither flag is set and the ending stays Running.
    ExactFindPivotRow(t, store, replay);
    if (replay.NoFeasibleSolution) result.ending = SolveEnding::NotFeasible;
    if (replay.Unbounded) result.ending = SolveEnding::Unbounded;
    return result;
}

int PivotOutColumn(const ExactView& t, const ProblemStore& store, int row) {
    // The row is read across every column next, so the view is told first.
    t.ReadingRow(row);
    int chosen = 0;
    Real largest = 0;
    for (int j = 1; j <= t.ColumnCount(); ++j) {
        if (IsArtificialColumn(store, j) || t.Sign(row, j) == 0) continue;
        const Real size = std::fabs(NearestReal(t.Value(row, j)));
        // The comparison uses magnitudes rounded to Real, and on a tie the earlier column is kept.
        // Artificial columns and exact zeros are skipped, so the result is 0 only when no other
        // column has a nonzero entry.
        if (chosen == 0 || size > largest) {
            chosen = j;
            largest = size;
        }
    }
    return chosen;
}

}  // namespace pv
