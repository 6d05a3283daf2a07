// A basis known exactly through the fraction-free factors of its columns of
// the scaled set-up matrix (and of their transpose): the basic values, the
// criteria of every level and any column or row of the tableau follow by
// exact solves, far cheaper than pivoting the whole tableau.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "engine/exact_tableau.h"
#include "engine/exact_view.h"

namespace pv {

class ExactBasis : public ExactView {
  public:
    // `setUp` is a tableau just set up, not moved to a basis: its cells are
    // the scaled set-up matrix. False when the basis's columns are dependent.
    bool Factor(const ExactTableau& setUp, std::span<const int16_t> basis);

    int RowCount() const override { return rows_; }
    int ColumnCount() const override { return columns_; }
    int LevelCount() const override { return levels_; }
    int16_t BasicColumn(int row) const override { return basis_[static_cast<std::size_t>(row)]; }
    int Sign(int row, int column) const override;
    Fraction Value(int row, int column) const override;
    int LevelSign(int level, int column) const override;
    Fraction LevelValue(int level, int column) const override;
    int CompareCriteria(int level, int a, int b) const override;
    Fraction Quotient(int row, int column) const override;
    void ReadingRow(int row) const override;

  private:
    // Fraction-free elimination with row exchanges: the upper triangle and
    // the multipliers below it, so that further right-hand sides follow.
    struct Factors {
        std::vector<mpz_class> cells;    // m x m, row by row
        std::vector<int> order;          // the matrix's row at each position
        std::vector<mpz_class> divisor;  // the pivot before each step (1 first)
        mpz_class determinant;           // the last pivot
    };
    bool Eliminate(Factors& factors, std::vector<mpz_class> matrix) const;
    // The solution times the determinant, for a right-hand side indexed 1..m.
    std::vector<mpz_class> Solve(const Factors& factors, const std::vector<mpz_class>& rhs) const;
    // sum += w . (the set-up data's column), over the rows.
    void AddTimesColumn(mpz_class& sum, const std::vector<mpz_class>& w, int column) const;
    const std::vector<mpz_class>& Column(int column) const;
    const std::vector<mpz_class>& Criteria(int level) const;
    // The row of a tableau column's entries across the columns; T_rk times
    // the transpose's determinant.
    const std::vector<mpz_class>& Row(int row) const;

    const ExactTableau* setUp_ = nullptr;
    int rows_ = 0, columns_ = 0, levels_ = 0;
    std::vector<int16_t> basis_;
    Factors direct_, transposed_;
    std::vector<mpz_class> values_;  // the basic values times direct_.determinant
    mutable std::map<int, std::vector<mpz_class>> columns_by_number_;
    mutable std::map<int, std::vector<mpz_class>> rows_by_number_;
    // Per level, per column (0: the level's value): the criterion times the
    // level's scale and transposed_.determinant.
    mutable std::vector<std::vector<mpz_class>> criteria_;
};

}  // namespace pv
