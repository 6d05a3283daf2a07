// Tableau set-up: slacks, the Extra level, direction, negative right-hand
// sides, the initial basis, and the first criterion rows and level values.
#include "engine/tableau_setup.h"

#include <cmath>

#include "common/short_text.h"
#include "engine/problem_store.h"

namespace pv {

namespace {

// Each constraint that is not an 'E' row gets one new column after the existing ones, named after
// the constraint in lower case. The column holds +1 in its own row for an 'L' row and -1 for any
// other relation, and it is counted in SlackCount.
void AddSlackColumns(ProblemStore& s) {
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        const char relation = s.Relations[i];
        if (relation == 'E') continue;
        const int j = ++s.ColumnCount;
        s.ColumnNames[j] = LowerCaseAccented(s.ConstraintNames[i]);
        s.Tableau[i][j] = relation == 'L' ? 1.0 : -1.0;
        ++s.SlackCount;
    }
}

// Copies each objective row and its name one level down, working from the last level upward so
// that no row is overwritten before it has been copied. Level 1 is then cleared and named "Extra".
// Only the current ColumnCount columns are moved, which includes the slacks. Artificial columns
// added later get their level entries in ChooseInitialBasis.
void AddExtraLevel(ProblemStore& s) {
    const int n = s.ColumnCount;
    ++s.LevelCount;
    for (int l = s.LevelCount - 1; l >= 1; --l) {
        for (int j = 1; j <= n; ++j)
            s.ObjectiveRows[l + 1][j] = s.ObjectiveRows[l][j];
        s.ObjectiveNames[l + 1] = s.ObjectiveNames[l];
    }
    for (int j = 1; j <= n; ++j)
        s.ObjectiveRows[1][j] = 0;
    s.ObjectiveNames[1] = "Extra";
}

// Every level is minimised; a maximised objective is kept negated.
void ApplyDirection(ProblemStore& s) {
    // The loop starts at level 2, so the Extra level is never negated; this relies on
    // AddExtraLevel having run first. A maximised 3x becomes the row entry -3.
    if (s.Minimize) return;
    for (int l = 2; l <= s.LevelCount; ++l) {
        for (int j = 1; j <= s.ColumnCount; ++j)
            s.ObjectiveRows[l][j] = -s.ObjectiveRows[l][j];
    }
}

// A negative right-hand side turns its whole row, slack entry included, so a -1 slack becomes +1
// and can then serve as a unit column. A zero right-hand side is left alone.
void MakeRhsNonNegative(ProblemStore& s) {
    s.NegativeRhs = false;
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        s.RowNegated[i] = s.Rhs[i] < 0;
        if (!s.RowNegated[i]) continue;
        s.Rhs[i] = -s.Rhs[i];
        for (int j = 1; j <= s.ColumnCount; ++j)
            s.Tableau[i][j] = -s.Tableau[i][j];
        s.NegativeRhs = true;
    }
}

// Compares exactly: the entry must be 1 in `row` and 0 in every other row. A column with a 1 in
// only one row can serve only that row.
bool IsUnitColumn(const ProblemStore& s, int row, int j) {
    if (s.Tableau[row][j] != 1) return false;
    for (int k = 1; k <= s.ConstraintCount; ++k) {
        if (k != row && s.Tableau[k][j] != 0) return false;
    }
    // Only a single objective keeps a costed variable out of the first basis.
    return s.LevelCount != 2 || s.ObjectiveRows[2][j] == 0;
}

// Each row takes the first column, from left to right, that is a unit column for it. Otherwise an
// artificial column is appended with 1 in that row, 0 elsewhere and cost 1 on the Extra level
// only, so level 1 minimises the sum of the artificials.
void ChooseInitialBasis(ProblemStore& s) {
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        int chosen = 0;
        for (int j = 1; j <= s.ColumnCount && chosen == 0; ++j) {
            if (IsUnitColumn(s, i, j)) chosen = j;
        }
        if (chosen == 0) {
            chosen = ++s.ColumnCount;
            for (int k = 1; k <= s.ConstraintCount; ++k)
                s.Tableau[k][chosen] = 0;
            for (int l = 1; l <= s.LevelCount; ++l)
                s.ObjectiveRows[l][chosen] = 0;
            s.Tableau[i][chosen] = 1;
            s.ObjectiveRows[1][chosen] = 1;
            // For row 3 this gives "Extra3", cut to NameLength characters.
            s.ColumnNames[chosen] = ShortText("Extra" + IntText(i)).substr(0, NameLength);
            ++s.ArtificialCount;
        }
        s.Basis[i] = static_cast<int16_t>(chosen);
        s.InitialBasis[i] = static_cast<int16_t>(chosen);
    }
}

// Each criterion is z_j - c_j: the basic costs times column j, minus c_j. A basic unit column b
// gives cost_b*1 - cost_b = 0. Magnitudes below zeroCriterion are stored as 0. The level value is
// the basic costs times the right-hand sides.
void ComputeCriteria(ProblemStore& s, Real zeroCriterion) {
    for (int l = 1; l <= s.LevelCount; ++l) {
        const TableauRow& cost = s.ObjectiveRows[l];
        for (int j = 1; j <= s.ColumnCount; ++j) {
            Real criterion = -cost[j];
            for (int i = 1; i <= s.ConstraintCount; ++i) {
                criterion = criterion + cost[s.Basis[i]] * s.Tableau[i][j];
            }
            s.CriterionRows[l][j] = std::fabs(criterion) < zeroCriterion ? 0 : criterion;
        }
        Real value = 0;
        for (int i = 1; i <= s.ConstraintCount; ++i)
            value = value + cost[s.Basis[i]] * s.Rhs[i];
        s.ObjectiveValues[l] = value;
    }
}

}  // namespace

// The order of steps matters. The original count and names are kept before the slacks are
// appended. Direction follows the Extra level because it skips level 1. The right-hand sides are
// made non-negative before the basis is chosen so that turned slacks can serve as unit columns.
// Criteria come last because they need the basis.
ArithmeticFault SetUpTableau(ProblemStore& store, Real zeroCriterion) {
    WatchArithmetic();
    store.SlackCount = 0;
    store.ArtificialCount = 0;
    store.OriginalVariableCount = store.ColumnCount;
    store.OriginalColumnNames = store.ColumnNames;
    AddSlackColumns(store);
    AddExtraLevel(store);
    ApplyDirection(store);
    MakeRhsNonNegative(store);
    ChooseInitialBasis(store);
    ComputeCriteria(store, zeroCriterion);
    return TakeArithmeticFault();
}

}  // namespace pv
