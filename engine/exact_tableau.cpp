// The exact tableau: set-up from the typed numbers, fraction-free pivots
// (each entry stays a minor of the scaled set-up matrix), rounding to Real.
#include "engine/exact_tableau.h"

#include <algorithm>
#include <cmath>

#include "engine/exact_problem.h"
#include "engine/problem_store.h"

namespace pv {

namespace {

mpz_class PowerOfTen(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return power;
}

// The number times 10^scale, which must leave a whole number.
mpz_class Scaled(const ExactProblem& exact, const ExactNumber& number, int scale) {
    if (number.IsZero()) return 0;
    mpz_class value = exact.Digits(number);
    value *= PowerOfTen(scale - number.decimals);
    if (number.negative) value = -value;
    return value;
}

int DecimalsOf(const ExactNumber& number) {
    return number.IsZero() ? 0 : number.decimals;
}

}  // namespace

void ExactTableau::SetUp(const ExactProblem& exact, const ProblemStore& s) {
    rows_ = s.ConstraintCount;
    columns_ = s.ColumnCount;
    levels_ = s.LevelCount;
    const std::size_t cells =
        static_cast<std::size_t>(rows_ + levels_ + 1) * static_cast<std::size_t>(columns_ + 1);
    cells_.assign(cells, mpz_class(0));
    rowScale_.assign(static_cast<std::size_t>(rows_ + 1), mpz_class(1));
    levelScale_.assign(static_cast<std::size_t>(levels_ + 1), mpz_class(1));
    costs_.assign(static_cast<std::size_t>(levels_ + 1) * static_cast<std::size_t>(columns_ + 1),
                  mpz_class(0));
    initialRhs_.assign(static_cast<std::size_t>(rows_ + 1), mpz_class(0));
    basis_.assign(s.InitialBasis.begin(), s.InitialBasis.begin() + rows_ + 1);
    denominator_ = 1;
    inBasisForm_ = false;

    const int structural = s.OriginalVariableCount;
    for (int i = 1; i <= rows_; ++i) {
        int scale = DecimalsOf(exact.Rhs(i));
        for (const ExactEntry& entry : exact.Row(i))
            scale = std::max(scale, DecimalsOf(entry.value()));
        rowScale_[static_cast<std::size_t>(i)] = PowerOfTen(scale);
        const bool turned = s.RowNegated[i];
        for (const ExactEntry& entry : exact.Row(i)) {
            if (entry.column > structural) continue;
            mpz_class value = Scaled(exact, entry.value(), scale);
            At(i, entry.column) = turned ? mpz_class(-value) : value;
        }
        const mpz_class rhs = Scaled(exact, exact.Rhs(i), scale);
        At(i, 0) = turned ? mpz_class(-rhs) : rhs;
        initialRhs_[static_cast<std::size_t>(i)] = At(i, 0);
    }
    // The columns set-up adds, as it adds them: a slack for each row that is
    // no equation (+1 for "<", -1 for ">", turned with its row), then the
    // artificial columns of the rows that had no unit column.
    int slack = structural;
    for (int i = 1; i <= rows_; ++i) {
        if (s.Relations[i] == 'E') continue;
        const int sign = (s.Relations[i] == 'L' ? 1 : -1) * (s.RowNegated[i] ? -1 : 1);
        At(i, ++slack) = rowScale_[static_cast<std::size_t>(i)] * sign;
    }
    for (int i = 1; i <= rows_; ++i) {
        const int column = s.InitialBasis[i];
        if (IsArtificialColumn(s, column)) At(i, column) = rowScale_[static_cast<std::size_t>(i)];
    }
    const auto cost = [this](int level, int column) -> mpz_class& {
        return costs_[static_cast<std::size_t>(level) * static_cast<std::size_t>(columns_ + 1) +
                      static_cast<std::size_t>(column)];
    };
    // Level 1 is the Extra level set-up made; the objectives follow, in the
    // direction of the solve (a maximised one negated).
    for (int j = 1; j <= columns_; ++j)
        cost(1, j) = IsArtificialColumn(s, j) ? 1 : 0;
    for (int l = 2; l <= levels_; ++l) {
        int scale = 0;
        for (const ExactEntry& entry : exact.Objective(l - 1))
            scale = std::max(scale, DecimalsOf(entry.value()));
        levelScale_[static_cast<std::size_t>(l)] = PowerOfTen(scale);
        for (const ExactEntry& entry : exact.Objective(l - 1)) {
            mpz_class value = Scaled(exact, entry.value(), scale);
            cost(l, entry.column) = s.Minimize ? value : mpz_class(-value);
        }
    }
    for (int l = 1; l <= levels_; ++l) {
        for (int j = 1; j <= columns_; ++j)
            At(rows_ + l, j) = -cost(l, j);
    }
}

bool ExactTableau::MoveToBasis(std::span<const int16_t> basis) {
    // Each row pivots on its own basic column where that entry is not zero;
    // where none is left, another row of the remaining ones takes a column
    // and the rows are put back in order at the end.
    std::vector<int> owner(static_cast<std::size_t>(rows_ + 1), 0);  // by basis position
    std::vector<bool> rowDone(static_cast<std::size_t>(rows_ + 1), false);
    std::vector<bool> positionDone(static_cast<std::size_t>(rows_ + 1), false);
    for (int done = 0; done < rows_;) {
        int row = 0, position = 0;
        for (int i = 1; i <= rows_ && row == 0; ++i) {
            if (!rowDone[static_cast<std::size_t>(i)] &&
                !positionDone[static_cast<std::size_t>(i)] &&
                sgn(At(i, basis[static_cast<std::size_t>(i)])) != 0) {
                row = position = i;
            }
        }
        for (int i = 1; i <= rows_ && row == 0; ++i) {
            if (rowDone[static_cast<std::size_t>(i)]) continue;
            for (int k = 1; k <= rows_; ++k) {
                if (positionDone[static_cast<std::size_t>(k)] ||
                    sgn(At(i, basis[static_cast<std::size_t>(k)])) == 0) {
                    continue;
                }
                row = i;
                position = k;
                break;
            }
        }
        if (row == 0) return false;
        Pivot(row, basis[static_cast<std::size_t>(position)]);
        rowDone[static_cast<std::size_t>(row)] = true;
        positionDone[static_cast<std::size_t>(position)] = true;
        owner[static_cast<std::size_t>(position)] = row;
        ++done;
    }
    // Row `owner[k]` now holds the basic column of position k: bring it to row k.
    std::vector<mpz_class> moved(cells_.size());
    for (int k = 1; k <= rows_; ++k) {
        for (int j = 0; j <= columns_; ++j)
            moved[Index(k, j)].swap(At(owner[static_cast<std::size_t>(k)], j));
    }
    for (int r = rows_ + 1; r <= rows_ + levels_; ++r) {
        for (int j = 0; j <= columns_; ++j)
            moved[Index(r, j)].swap(At(r, j));
    }
    cells_.swap(moved);
    // The scales and the set-up right-hand sides belong to the constraints,
    // not to the rows of the tableau: they stay.
    for (int k = 1; k <= rows_; ++k)
        basis_[static_cast<std::size_t>(k)] = basis[static_cast<std::size_t>(k)];
    inBasisForm_ = true;
    return true;
}

void ExactTableau::Pivot(int row, int column) {
    const mpz_class pivot = At(row, column);
    const bool divide = denominator_ != 1;
    // A basic column other than the one leaving keeps its single entry, which
    // becomes the new denominator: it needs no arithmetic.
    std::vector<bool> staysBasic(static_cast<std::size_t>(columns_ + 1), false);
    for (int i = 1; i <= rows_ && inBasisForm_; ++i) {
        if (i != row)
            staysBasic[static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)])] = true;
    }
    for (int i = 1; i <= rows_ + levels_; ++i) {
        if (i == row) continue;
        const mpz_class factor = At(i, column);
        const bool plain = sgn(factor) == 0;
        if (plain && pivot == denominator_) continue;
        for (int j = 0; j <= columns_; ++j) {
            mpz_class& cell = At(i, j);
            if (staysBasic[static_cast<std::size_t>(j)]) {
                if (sgn(cell) != 0) cell = pivot;
                continue;
            }
            const mpz_class& pivotCell = At(row, j);
            if (plain) {
                if (sgn(cell) == 0) continue;
                mpz_mul(work_.get_mpz_t(), cell.get_mpz_t(), pivot.get_mpz_t());
            } else {
                if (sgn(cell) == 0 && sgn(pivotCell) == 0) continue;
                mpz_mul(work_.get_mpz_t(), cell.get_mpz_t(), pivot.get_mpz_t());
                mpz_submul(work_.get_mpz_t(), factor.get_mpz_t(), pivotCell.get_mpz_t());
            }
            if (divide) {
                mpz_divexact(cell.get_mpz_t(), work_.get_mpz_t(), denominator_.get_mpz_t());
            } else {
                cell.swap(work_);
            }
        }
    }
    denominator_ = pivot;
    basis_[static_cast<std::size_t>(row)] = static_cast<int16_t>(column);
}

int ExactTableau::Sign(int row, int column) const {
    return sgn(At(row, column)) * sgn(denominator_);
}

int ExactTableau::LevelSign(int level, int column) const {
    return sgn(At(rows_ + level, column)) * sgn(denominator_);
}

Fraction ExactTableau::Value(int row, int column) const {
    Fraction value{At(row, column), denominator_};
    if (sgn(value.den) < 0) {
        value.num = -value.num;
        value.den = -value.den;
    }
    return value;
}

Fraction ExactTableau::LevelValue(int level, int column) const {
    Fraction value{At(rows_ + level, column),
                   denominator_ * levelScale_[static_cast<std::size_t>(level)]};
    if (sgn(value.den) < 0) {
        value.num = -value.num;
        value.den = -value.den;
    }
    return value;
}

int ExactTableau::CompareCriteria(int level, int a, int b) const {
    return cmp(At(rows_ + level, a), At(rows_ + level, b)) * sgn(denominator_);
}

Fraction ExactTableau::Quotient(int row, int column) const {
    // Both over the same denominator, which cancels.
    return pv::Quotient(At(row, 0), At(row, column));
}

Fraction ExactTableau::Cost(int level, int column) const {
    return {costs_[static_cast<std::size_t>(level) * static_cast<std::size_t>(columns_ + 1) +
                   static_cast<std::size_t>(column)],
            levelScale_[static_cast<std::size_t>(level)]};
}

Fraction ExactTableau::InitialRhs(int row) const {
    return {initialRhs_[static_cast<std::size_t>(row)], rowScale_[static_cast<std::size_t>(row)]};
}

void ExactTableau::CopyTo(ProblemStore& s) const {
    for (int i = 1; i <= rows_; ++i) {
        for (int j = 1; j <= columns_; ++j)
            s.Tableau[i][j] = NearestReal(At(i, j), denominator_);
        s.Rhs[i] = NearestReal(At(i, 0), denominator_);
        s.Basis[i] = basis_[static_cast<std::size_t>(i)];
    }
    for (int l = 1; l <= levels_; ++l) {
        const mpz_class scale = denominator_ * levelScale_[static_cast<std::size_t>(l)];
        for (int j = 1; j <= columns_; ++j)
            s.CriterionRows[l][j] = NearestReal(At(rows_ + l, j), scale);
        s.ObjectiveValues[l] = NearestReal(At(rows_ + l, 0), scale);
    }
}

}  // namespace pv
