// The simplex tableau of one basis in exact arithmetic. Fraction-free: every
// entry is an integer over one common denominator (the basis's determinant of
// the integer-scaled rows), so that a pivot needs exact divisions only and no
// fraction is ever reduced. Each level's row carries its own scale besides.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <span>
#include <vector>

#include "common/numbers.h"
#include "engine/exact_view.h"
#include "engine/fraction.h"

namespace pv {

class ExactProblem;
class ExactView;
struct ProblemStore;

class ExactTableau : public ExactView {
  public:
    // The tableau of set-up in exact numbers: the typed coefficients with the
    // store's set-up around them (slack and artificial columns, rows turned
    // for their negative right-hand sides, the direction, the Extra level),
    // on the store's initial basis.
    void SetUp(const ExactProblem& exact, const ProblemStore& store);
    // Pivots until row i holds basic column basis[i]; false (and the tableau
    // no longer usable) when those columns are linearly dependent.
    bool MoveToBasis(std::span<const int16_t> basis);
    // One pivot: column `column` enters the basis in row `row`.
    void Pivot(int row, int column);

    int RowCount() const override { return rows_; }
    int ColumnCount() const override { return columns_; }
    int LevelCount() const override { return levels_; }
    int16_t BasicColumn(int row) const override { return basis_[static_cast<std::size_t>(row)]; }

    // Constraint rows 1..RowCount, column 0 the right-hand side (the basic value).
    int Sign(int row, int column) const override;
    // Level rows 1..LevelCount: the criteria, column 0 the level's value.
    int LevelSign(int level, int column) const override;
    Fraction Value(int row, int column) const override;
    Fraction LevelValue(int level, int column) const override;
    int CompareCriteria(int level, int a, int b) const override;
    Fraction Quotient(int row, int column) const override;
    // The numerators as held (on a tableau just set up: the scaled set-up
    // matrix itself).
    const mpz_class& Cell(int row, int column) const { return At(row, column); }
    const mpz_class& LevelCell(int level, int column) const { return At(rows_ + level, column); }
    int DenominatorSign() const { return sgn(denominator_); }
    const mpz_class& Denominator() const { return denominator_; }
    // What a level's costs were multiplied by to make them whole.
    const mpz_class& LevelScale(int level) const {
        return levelScale_[static_cast<std::size_t>(level)];
    }
    // The objective coefficient of a column at a level, exactly.
    Fraction Cost(int level, int column) const;
    Fraction InitialRhs(int row) const;

    // The tableau rounded to Real into the store: Tableau, Rhs, CriterionRows,
    // ObjectiveValues and Basis (an exact zero stays zero).
    void CopyTo(ProblemStore& store) const;

  private:
    mpz_class& At(int row, int column) { return cells_[Index(row, column)]; }
    const mpz_class& At(int row, int column) const { return cells_[Index(row, column)]; }
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_ + 1) +
               static_cast<std::size_t>(column);
    }

    int rows_ = 0, columns_ = 0, levels_ = 0;
    std::vector<mpz_class> cells_;       // rows 0..rows_+levels_, columns 0..columns_
    std::vector<mpz_class> rowScale_;    // what each constraint row was multiplied by
    std::vector<mpz_class> levelScale_;  // the same for each level's costs
    std::vector<mpz_class> costs_;       // the scaled costs, level by column
    std::vector<mpz_class> initialRhs_;  // the scaled right-hand sides of set-up
    std::vector<int16_t> basis_;
    mpz_class denominator_ = 1;
    // Each basic column holds the denominator in its own row and zeros
    // elsewhere (once moved to a basis).
    bool inBasisForm_ = false;
    mpz_class work_;
};

}  // namespace pv
