// A basis known through its exact fraction-free factors.
#include "engine/exact_basis.h"

#include <utility>

namespace pv {

namespace {

// Offset of (row, column) in a size-by-size matrix stored row by row, computed in size_t rather
// than int.
std::size_t At(int row, int column, int size) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
           static_cast<std::size_t>(column);
}

}  // namespace

// Fraction-free (Bareiss) elimination: at step k the first row at or below k with a non-zero entry
// in column k becomes the pivot row. Each later cell becomes (cell*pivot - factor*pivot-row cell)
// / previous pivot, and that division leaves no remainder. For [[2,1],[4,3]], step 0 turns cell
// (1,1) into (3*2 - 4*1)/1 = 2, and the last pivot, 2, equals the determinant 6 - 4. It returns
// false, with f half-filled, when a column has no non-zero pivot left, that is, when the matrix is
// singular.
bool ExactBasis::Eliminate(Factors& f, std::vector<mpz_class> a) const {
    const int m = rows_;
    f.order.resize(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i)
        f.order[static_cast<std::size_t>(i)] = i;
    f.divisor.assign(static_cast<std::size_t>(m), mpz_class(1));
    mpz_class previous = 1, work;
    for (int k = 0; k < m; ++k) {
        int p = k;
        while (p < m && sgn(a[At(p, k, m)]) == 0)
            ++p;
        if (p == m) return false;
        // Whole rows are exchanged, including the multipliers already kept in earlier columns, and
        // order records the exchange so Solve can permute a right-hand side the same way.
        if (p != k) {
            for (int j = 0; j < m; ++j)
                a[At(p, j, m)].swap(a[At(k, j, m)]);
            std::swap(f.order[static_cast<std::size_t>(p)], f.order[static_cast<std::size_t>(k)]);
        }
        f.divisor[static_cast<std::size_t>(k)] = previous;
        const mpz_class& pivot = a[At(k, k, m)];
        for (int i = k + 1; i < m; ++i) {
            // The multiplier stays where it stands, for later right-hand sides.
            const mpz_class& factor = a[At(i, k, m)];
            // With a zero multiplier the update is cell*pivot/previous, which leaves a zero cell
            // at zero, so that cell's multiply and divide are skipped.
            const bool plain = sgn(factor) == 0;
            for (int j = k + 1; j < m; ++j) {
                mpz_class& cell = a[At(i, j, m)];
                if (plain && sgn(cell) == 0) continue;
                mpz_mul(work.get_mpz_t(), cell.get_mpz_t(), pivot.get_mpz_t());
                if (!plain) {
                    mpz_submul(work.get_mpz_t(), factor.get_mpz_t(), a[At(k, j, m)].get_mpz_t());
                }
                mpz_divexact(cell.get_mpz_t(), work.get_mpz_t(), previous.get_mpz_t());
            }
        }
        previous = pivot;
    }
    // The last pivot is the determinant of the row-exchanged matrix, so its sign may differ from
    // the unexchanged matrix's; Solve scales by this same value, and callers multiply by its sign.
    f.determinant = previous;
    f.cells = std::move(a);
    return true;
}

// Replays the elimination on one right-hand side and then back-substitutes. Continuing the example
// with rhs (3,7): forward, b1 = (7*2 - 4*3)/1 = 2; back, x2 = 2*2/2 = 2 and x1 = (2*3 - 1*2)/2 =
// 2. That is the solution (1,1) times the determinant 2, indexed 1..m with x[0] left zero.
std::vector<mpz_class> ExactBasis::Solve(const Factors& f,
                                         const std::vector<mpz_class>& rhs) const {
    const int m = rows_;
    std::vector<mpz_class> b(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i)
        b[static_cast<std::size_t>(i)] =
            rhs[static_cast<std::size_t>(f.order[static_cast<std::size_t>(i)] + 1)];
    mpz_class work;
    for (int k = 0; k < m; ++k) {
        const mpz_class& pivot = f.cells[At(k, k, m)];
        const mpz_class& divisor = f.divisor[static_cast<std::size_t>(k)];
        for (int i = k + 1; i < m; ++i) {
            mpz_class& cell = b[static_cast<std::size_t>(i)];
            const mpz_class& factor = f.cells[At(i, k, m)];
            if (sgn(cell) == 0 && sgn(factor) == 0) continue;
            mpz_mul(work.get_mpz_t(), cell.get_mpz_t(), pivot.get_mpz_t());
            mpz_submul(work.get_mpz_t(), factor.get_mpz_t(),
                       b[static_cast<std::size_t>(k)].get_mpz_t());
            mpz_divexact(cell.get_mpz_t(), work.get_mpz_t(), divisor.get_mpz_t());
        }
    }
    // Back: each unknown times the determinant is a whole number (Cramer), so
    // the divisions are exact.
    std::vector<mpz_class> x(static_cast<std::size_t>(m + 1));
    for (int i = m - 1; i >= 0; --i) {
        mpz_mul(work.get_mpz_t(), f.determinant.get_mpz_t(),
                b[static_cast<std::size_t>(i)].get_mpz_t());
        for (int j = i + 1; j < m; ++j) {
            mpz_submul(work.get_mpz_t(), f.cells[At(i, j, m)].get_mpz_t(),
                       x[static_cast<std::size_t>(j + 1)].get_mpz_t());
        }
        mpz_divexact(x[static_cast<std::size_t>(i + 1)].get_mpz_t(), work.get_mpz_t(),
                     f.cells[At(i, i, m)].get_mpz_t());
    }
    return x;
}

// basis must hold at least rows_+1 positions. Every later solve reads setUp through the kept
// pointer, so setUp must stay alive while this object is used. B[t][k] is constraint t+1's set-up
// cell in basis column basis[k+1]. Clearing the caches keeps a new basis from serving an old one's
// entries.
bool ExactBasis::Factor(const ExactTableau& setUp, std::span<const int16_t> basis) {
    setUp_ = &setUp;
    rows_ = setUp.RowCount();
    columns_ = setUp.ColumnCount();
    levels_ = setUp.LevelCount();
    basis_.assign(basis.begin(), basis.begin() + rows_ + 1);
    columns_by_number_.clear();
    rows_by_number_.clear();
    criteria_.assign(static_cast<std::size_t>(levels_ + 1), {});
    const int m = rows_;
    std::vector<mpz_class> matrix(static_cast<std::size_t>(m * m)), transposed(matrix.size());
    for (int t = 0; t < m; ++t) {
        for (int k = 0; k < m; ++k) {
            matrix[At(t, k, m)] = setUp.Cell(t + 1, basis_[static_cast<std::size_t>(k + 1)]);
            transposed[At(k, t, m)] = matrix[At(t, k, m)];
        }
    }
    // The transpose is factored separately because rows and criteria come from solves with B
    // transposed. Its own row exchanges can give its determinant a different sign from the direct
    // one.
    if (!Eliminate(direct_, std::move(matrix)) || !Eliminate(transposed_, std::move(transposed))) {
        return false;
    }
    std::vector<mpz_class> rhs(static_cast<std::size_t>(m + 1));
    for (int t = 1; t <= m; ++t)
        rhs[static_cast<std::size_t>(t)] = setUp.Cell(t, 0);
    values_ = Solve(direct_, rhs);
    return true;
}

// Returns the tableau column B^-1 A_column indexed by row, each entry times direct_.determinant,
// solved once and then cached. Because std::map keeps references stable, the returned reference
// stays valid while other columns are added, until Factor clears the cache.
const std::vector<mpz_class>& ExactBasis::Column(int column) const {
    auto found = columns_by_number_.find(column);
    if (found != columns_by_number_.end()) return found->second;
    std::vector<mpz_class> rhs(static_cast<std::size_t>(rows_ + 1));
    for (int t = 1; t <= rows_; ++t)
        rhs[static_cast<std::size_t>(t)] = setUp_->Cell(t, column);
    return columns_by_number_.emplace(column, Solve(direct_, rhs)).first->second;
}

void ExactBasis::AddTimesColumn(mpz_class& sum, const std::vector<mpz_class>& w, int column) const {
    for (int t = 1; t <= rows_; ++t) {
        const mpz_class& cell = setUp_->Cell(t, column);
        if (sgn(cell) != 0)
            mpz_addmul(sum.get_mpz_t(), w[static_cast<std::size_t>(t)].get_mpz_t(),
                       cell.get_mpz_t());
    }
}

// Solving B^T w = e_row makes w row `row` of B^-1 times transposed_.determinant, and its dot
// product with each set-up column gives that tableau row. entries[0] stays zero, since the
// right-hand side comes from values_.
const std::vector<mpz_class>& ExactBasis::Row(int row) const {
    auto found = rows_by_number_.find(row);
    if (found != rows_by_number_.end()) return found->second;
    std::vector<mpz_class> unit(static_cast<std::size_t>(rows_ + 1));
    unit[static_cast<std::size_t>(row)] = 1;
    const std::vector<mpz_class> w = Solve(transposed_, unit);
    std::vector<mpz_class> entries(static_cast<std::size_t>(columns_ + 1));
    for (int k = 1; k <= columns_; ++k)
        AddTimesColumn(entries[static_cast<std::size_t>(k)], w, k);
    return rows_by_number_.emplace(row, std::move(entries)).first->second;
}

// Solves B^T y = c_B for the prices, then sets criterion j = y.A_j - det*c_j, which is z_j - c_j
// with every term times transposed_.determinant. Only the costs' numerators enter, which is why
// LevelValue also divides by the level's scale. An empty vector marks a level not yet computed.
const std::vector<mpz_class>& ExactBasis::Criteria(int level) const {
    std::vector<mpz_class>& criteria = criteria_[static_cast<std::size_t>(level)];
    if (!criteria.empty()) return criteria;
    std::vector<mpz_class> costs(static_cast<std::size_t>(rows_ + 1));
    for (int k = 1; k <= rows_; ++k)
        costs[static_cast<std::size_t>(k)] =
            setUp_->Cost(level, basis_[static_cast<std::size_t>(k)]).num;
    const std::vector<mpz_class> prices = Solve(transposed_, costs);
    criteria.assign(static_cast<std::size_t>(columns_ + 1), mpz_class(0));
    for (int j = 1; j <= columns_; ++j) {
        mpz_class& sum = criteria[static_cast<std::size_t>(j)];
        AddTimesColumn(sum, prices, j);
        mpz_submul(sum.get_mpz_t(), transposed_.determinant.get_mpz_t(),
                   setUp_->Cost(level, j).num.get_mpz_t());
    }
    // The level's value c_B x, over the direct factors' determinant.
    mpz_class& value = criteria[0];
    // criteria[0] was zeroed by the assign above, and values_ carries direct_.determinant, not the
    // transposed one.
    for (int k = 1; k <= rows_; ++k)
        mpz_addmul(value.get_mpz_t(), costs[static_cast<std::size_t>(k)].get_mpz_t(),
                   values_[static_cast<std::size_t>(k)].get_mpz_t());
    return criteria;
}

// values_ and Column entries carry direct_.determinant while Row entries carry
// transposed_.determinant, so each sign is corrected by the determinant its number carries. A row
// already built by Row answers for any column not yet solved, which spares a direct solve.
int ExactBasis::Sign(int row, int column) const {
    if (column == 0) return sgn(values_[static_cast<std::size_t>(row)]) * sgn(direct_.determinant);
    auto cached = rows_by_number_.find(row);
    if (cached != rows_by_number_.end() && columns_by_number_.count(column) == 0) {
        return sgn(cached->second[static_cast<std::size_t>(column)]) * sgn(transposed_.determinant);
    }
    return sgn(Column(column)[static_cast<std::size_t>(row)]) * sgn(direct_.determinant);
}

Fraction ExactBasis::Value(int row, int column) const {
    if (column == 0)
        return pv::Quotient(values_[static_cast<std::size_t>(row)], direct_.determinant);
    auto cached = rows_by_number_.find(row);
    if (cached != rows_by_number_.end() && columns_by_number_.count(column) == 0) {
        return pv::Quotient(cached->second[static_cast<std::size_t>(column)],
                            transposed_.determinant);
    }
    return pv::Quotient(Column(column)[static_cast<std::size_t>(row)], direct_.determinant);
}

// Column 0 is the level's value, built from values_, so it uses the direct determinant; the other
// criteria use the transposed one.
int ExactBasis::LevelSign(int level, int column) const {
    const mpz_class& determinant = column == 0 ? direct_.determinant : transposed_.determinant;
    return sgn(Criteria(level)[static_cast<std::size_t>(column)]) * sgn(determinant);
}

Fraction ExactBasis::LevelValue(int level, int column) const {
    const mpz_class& determinant = column == 0 ? direct_.determinant : transposed_.determinant;
    return pv::Quotient(Criteria(level)[static_cast<std::size_t>(column)],
                        determinant * setUp_->LevelScale(level));
}

// Both numbers share the same factor, so a negative transposed_.determinant reverses the order of
// the stored numbers.
int ExactBasis::CompareCriteria(int level, int a, int b) const {
    const std::vector<mpz_class>& criteria = Criteria(level);
    return cmp(criteria[static_cast<std::size_t>(a)], criteria[static_cast<std::size_t>(b)]) *
           sgn(transposed_.determinant);
}

Fraction ExactBasis::Quotient(int row, int column) const {
    // Both over the direct factors' determinant, which cancels.
    return pv::Quotient(values_[static_cast<std::size_t>(row)],
                        Column(column)[static_cast<std::size_t>(row)]);
}

// Fills the row cache, so later Sign and Value calls on this row read it for columns not yet
// solved, one transposed solve in place of a direct solve per column.
void ExactBasis::ReadingRow(int row) const {
    Row(row);
}

}  // namespace pv
