// The accurate tableau of a basis from LU factors: the floating solve for the
// values, the solve modulo a prime for the exact zeros. Each row of the
// set-up data is scaled to whole numbers as the exact tableau scales it; a
// tableau entry is the same for any scaling of the rows, and whole numbers
// below 2^53 are exact as Reals and as residues alike.
#include "engine/basis_rebuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/exact_problem.h"
#include "engine/problem_store.h"
#include "engine/tableau_kernels.h"

namespace pv {

namespace {

// Arithmetic modulo the Mersenne prime 2^61 - 1: an exact value that is not
// zero is zero modulo it only by a coincidence of about one in 2^61.
constexpr uint64_t Prime = (uint64_t{1} << 61) - 1;

uint64_t Reduce(unsigned __int128 x) {
    uint64_t r = static_cast<uint64_t>(x & Prime) + static_cast<uint64_t>(x >> 61);
    r = (r & Prime) + (r >> 61);
    return r >= Prime ? r - Prime : r;
}

uint64_t MulMod(uint64_t a, uint64_t b) {
    return Reduce(static_cast<unsigned __int128>(a) * b);
}

uint64_t SubMod(uint64_t a, uint64_t b) {
    return a >= b ? a - b : a + Prime - b;
}

uint64_t InverseMod(uint64_t a) {
    uint64_t result = 1;
    for (uint64_t e = Prime - 2; e != 0; e >>= 1) {
        if (e & 1) result = MulMod(result, a);
        a = MulMod(a, a);
    }
    return result;
}

// Error-free transformations: a sum or a product as its rounded value and
// the exact remainder (no fused multiply-add: every machine gives the same).
struct Split {
    double high, low;
};

Split SplitOf(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    return {high, a - high};
}

void TwoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double z = sum - a;
    error = (a - (sum - z)) + (b - z);
}

double ProductError(double product, Split a, Split b) {
    return ((a.high * b.high - product) + a.high * b.low + a.low * b.high) + a.low * b.low;
}

// The residue of a Real that is a whole number below 2^53.
uint64_t ResidueOf(double whole) {
    return whole >= 0 ? static_cast<uint64_t>(whole) : Prime - static_cast<uint64_t>(-whole);
}

constexpr int MaxScale = 15;                  // 10^15 < 2^53
constexpr double Limit = 9007199254740992.0;  // 2^53

constexpr std::array<uint64_t, MaxScale + 1> PowersOfTen = [] {
    std::array<uint64_t, MaxScale + 1> powers{};
    uint64_t p = 1;
    for (uint64_t& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

double WholeOf(uint64_t magnitude, bool negative) {
    const double real = static_cast<double>(magnitude);
    return negative ? -real : real;
}

// The number times 10^scale; false when that is not a whole number below
// 2^53 (digits held long, or too many of them).
bool Scaled(const ExactNumber& number, int scale, bool negate, double& out) {
    if (number.IsZero()) {
        out = 0;
        return true;
    }
    const int shift = scale - number.decimals;
    if (number.longNumber >= 0 || shift < 0 || shift > MaxScale) return false;
    const unsigned __int128 value = static_cast<unsigned __int128>(number.digits) *
                                    PowersOfTen[static_cast<std::size_t>(shift)];
    if (value >= static_cast<unsigned __int128>(Limit)) return false;
    out = WholeOf(static_cast<uint64_t>(value), number.negative != negate);
    return true;
}

int DecimalsOf(const ExactNumber& number) {
    return number.IsZero() ? 0 : number.decimals;
}

// The set-up data as the exact tableau lays it out: the constraint matrix
// column by column (column 0 the right-hand sides), each row scaled to whole
// numbers, and each level's costs scaled the same way.
struct SetUpData {
    int rows = 0, columns = 0, levels = 0;
    std::vector<double> real;        // (columns + 1) x rows
    std::vector<int> rowShift;       // the power of two each row was scaled by
    std::vector<double> cost;        // (levels + 1) x (columns + 1)
    std::vector<double> levelScale;  // 10^decimals of each level

    std::size_t At(int row, int column) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(row - 1);
    }
    std::size_t CostAt(int level, int column) const {
        return static_cast<std::size_t>(level) * static_cast<std::size_t>(columns + 1) +
               static_cast<std::size_t>(column);
    }
    void Set(int row, int column, double value) { real[At(row, column)] = value; }
    void SetCost(int level, int column, double value) { cost[CostAt(level, column)] = value; }
    // The whole number as set, modulo the prime.
    uint64_t Residue(int row, int column) const {
        return ResidueOf(
            std::ldexp(real[At(row, column)], rowShift[static_cast<std::size_t>(row)]));
    }
    uint64_t CostResidue(int level, int column) const {
        return ResidueOf(cost[CostAt(level, column)]);
    }
};

bool ReadSetUp(const ExactProblem& exact, const ProblemStore& s, SetUpData& d) {
    d.rows = s.ConstraintCount;
    d.columns = s.ColumnCount;
    d.levels = s.LevelCount;
    const std::size_t cells =
        static_cast<std::size_t>(d.columns + 1) * static_cast<std::size_t>(d.rows);
    d.real.assign(cells, 0.0);
    d.rowShift.assign(static_cast<std::size_t>(d.rows + 1), 0);
    const std::size_t costs =
        static_cast<std::size_t>(d.levels + 1) * static_cast<std::size_t>(d.columns + 1);
    d.cost.assign(costs, 0.0);
    d.levelScale.assign(static_cast<std::size_t>(d.levels + 1), 1.0);

    const int structural = s.OriginalVariableCount;
    std::vector<uint64_t> rowScale(static_cast<std::size_t>(d.rows + 1), 1);
    for (int i = 1; i <= d.rows; ++i) {
        int scale = DecimalsOf(exact.Rhs(i));
        for (const ExactEntry& entry : exact.Row(i))
            scale = std::max(scale, DecimalsOf(entry.value()));
        if (scale > MaxScale) return false;
        rowScale[static_cast<std::size_t>(i)] = PowersOfTen[static_cast<std::size_t>(scale)];
        const bool turned = s.RowNegated[i];
        double value = 0;
        for (const ExactEntry& entry : exact.Row(i)) {
            if (entry.column > structural) continue;
            if (!Scaled(entry.value(), scale, turned, value)) return false;
            d.Set(i, entry.column, value);
        }
        if (!Scaled(exact.Rhs(i), scale, turned, value)) return false;
        d.Set(i, 0, value);
    }
    // The slack of each row that is no equation (+1 for "<", -1 for ">",
    // turned with its row), then the artificial columns, as set-up adds them.
    int slack = structural;
    for (int i = 1; i <= d.rows; ++i) {
        if (s.Relations[i] == 'E') continue;
        const bool negative = (s.Relations[i] == 'L') == s.RowNegated[i];
        d.Set(i, ++slack, WholeOf(rowScale[static_cast<std::size_t>(i)], negative));
    }
    for (int i = 1; i <= d.rows; ++i) {
        const int column = s.InitialBasis[i];
        if (IsArtificialColumn(s, column))
            d.Set(i, column, WholeOf(rowScale[static_cast<std::size_t>(i)], false));
    }
    // Level 1 is the Extra level; the objectives follow in the direction of
    // the solve (a maximised one negated).
    for (int j = 1; j <= d.columns; ++j) {
        if (d.levels >= 1 && IsArtificialColumn(s, j)) d.SetCost(1, j, WholeOf(1, false));
    }
    for (int l = 2; l <= d.levels; ++l) {
        int scale = 0;
        for (const ExactEntry& entry : exact.Objective(l - 1))
            scale = std::max(scale, DecimalsOf(entry.value()));
        if (scale > MaxScale) return false;
        d.levelScale[static_cast<std::size_t>(l)] =
            static_cast<double>(PowersOfTen[static_cast<std::size_t>(scale)]);
        double value = 0;
        for (const ExactEntry& entry : exact.Objective(l - 1)) {
            if (!Scaled(entry.value(), scale, !s.Minimize, value)) return false;
            d.SetCost(l, entry.column, value);
        }
    }
    return true;
}

// Each row scaled by a power of two to a largest entry near 1, exactly: the
// scaling to whole numbers (10^decimals) would otherwise mislead the choice of
// pivots where a row has many more decimals than the others.
void Equilibrate(SetUpData& d) {
    for (int i = 1; i <= d.rows; ++i) {
        double largest = 0;
        for (int j = 1; j <= d.columns; ++j)
            largest = std::max(largest, std::fabs(d.real[d.At(i, j)]));
        if (largest == 0) continue;
        int exponent = 0;
        std::frexp(largest, &exponent);
        d.rowShift[static_cast<std::size_t>(i)] = exponent;
        for (int j = 0; j <= d.columns; ++j)
            d.real[d.At(i, j)] = std::ldexp(d.real[d.At(i, j)], -exponent);
    }
}

// The basis matrix factored twice: in floating point with partial pivoting,
// and modulo the prime. Both column by column (m x m), multipliers below the
// diagonal.
struct Factors {
    int m = 0;
    std::vector<double> lu;
    std::vector<int> swaps;  // the row exchanged with each position
    std::vector<double> basis;
    // Modulo the prime: factored only when a solve needs the residues.
    enum class Modular { NotYet, Factored, Singular } modular = Modular::NotYet;
    std::vector<int> columns;  // the basis's columns of the data
    std::vector<uint64_t> luResidue;
    std::vector<int> swapsResidue;
    std::vector<uint64_t> inversePivot;

    std::size_t At(int row, int column) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(m) +
               static_cast<std::size_t>(row);
    }
};

// A pivot this far below its column's largest entry of the basis matrix
// leaves too few digits to vouch for.
constexpr double SmallestPivot = 0x1p-40;

bool FactorReal(Factors& f) {
    const int m = f.m;
    std::vector<double>& a = f.lu;
    std::vector<double> columnSize(static_cast<std::size_t>(m), 0.0);
    for (int k = 0; k < m; ++k) {
        for (int i = 0; i < m; ++i)
            columnSize[static_cast<std::size_t>(k)] =
                std::max(columnSize[static_cast<std::size_t>(k)], std::fabs(a[f.At(i, k)]));
    }
    for (int k = 0; k < m; ++k) {
        int pivot = k;
        for (int i = k + 1; i < m; ++i) {
            if (std::fabs(a[f.At(i, k)]) > std::fabs(a[f.At(pivot, k)])) pivot = i;
        }
        const double p = a[f.At(pivot, k)];
        if (!(std::fabs(p) > SmallestPivot * columnSize[static_cast<std::size_t>(k)])) return false;
        f.swaps[static_cast<std::size_t>(k)] = pivot;
        if (pivot != k) {
            for (int j = 0; j < m; ++j)
                std::swap(a[f.At(k, j)], a[f.At(pivot, j)]);
        }
        // The kernels with a zero criterion of 0: the plain operations.
        Kernels().divide(&a[f.At(k + 1, k)], p, m - k - 1, 0);
        for (int j = k + 1; j < m; ++j) {
            const double factor = a[f.At(k, j)];
            if (factor == 0) continue;
            Kernels().eliminate(&a[f.At(k + 1, j)], &a[f.At(k + 1, k)], factor, m - k - 1, 0);
        }
    }
    return true;
}

void FactorResidue(Factors& f, const SetUpData& d) {
    const int m = f.m;
    std::vector<uint64_t>& a = f.luResidue;
    a.resize(static_cast<std::size_t>(m) * static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        for (int i = 0; i < m; ++i)
            a[f.At(i, k)] = d.Residue(i + 1, f.columns[static_cast<std::size_t>(k)]);
    }
    f.modular = Factors::Modular::Singular;
    for (int k = 0; k < m; ++k) {
        int pivot = k;
        while (pivot < m && a[f.At(pivot, k)] == 0)
            ++pivot;
        if (pivot == m) return;
        f.swapsResidue[static_cast<std::size_t>(k)] = pivot;
        if (pivot != k) {
            for (int j = 0; j < m; ++j)
                std::swap(a[f.At(k, j)], a[f.At(pivot, j)]);
        }
        const uint64_t inverse = InverseMod(a[f.At(k, k)]);
        f.inversePivot[static_cast<std::size_t>(k)] = inverse;
        for (int i = k + 1; i < m; ++i)
            a[f.At(i, k)] = MulMod(a[f.At(i, k)], inverse);
        for (int j = k + 1; j < m; ++j) {
            const uint64_t factor = a[f.At(k, j)];
            if (factor == 0) continue;
            for (int i = k + 1; i < m; ++i)
                a[f.At(i, j)] = SubMod(a[f.At(i, j)], MulMod(a[f.At(i, k)], factor));
        }
    }
    f.modular = Factors::Modular::Factored;
}

// x = B^-1 x in place from the factors in `lu` (column by column) and their
// row exchanges, in the arithmetic the two steps give: `eliminate(x, l, y,
// count)` is x - l y on `count` entries, `divide(x, k, diagonal)` is x over
// the k-th pivot.
template <class T, class Eliminate, class Divide>
void SolveFactored(const Factors& f, const std::vector<int>& swaps, const std::vector<T>& lu, T* x,
                   Eliminate eliminate, Divide divide) {
    const int m = f.m;
    for (int k = 0; k < m; ++k) {
        const int pivot = swaps[static_cast<std::size_t>(k)];
        if (pivot != k) std::swap(x[k], x[pivot]);
    }
    for (int k = 0; k < m; ++k) {
        const T xk = x[k];
        if (xk == 0) continue;
        eliminate(x + k + 1, &lu[f.At(k + 1, k)], xk, m - k - 1);
    }
    for (int k = m - 1; k >= 0; --k) {
        if (x[k] == 0) continue;
        const T* u = &lu[f.At(0, k)];
        x[k] = divide(x[k], k, u[k]);
        eliminate(x, u, x[k], k);
    }
}

void SolveReal(const Factors& f, double* x) {
    SolveFactored(
        f, f.swaps, f.lu, x,
        [](double* a, const double* l, double y, int count) {
            Kernels().eliminate(a, l, y, count, 0);
        },
        [](double a, int, double diagonal) { return a / diagonal; });
}

void SolveResidue(const Factors& f, uint64_t* x) {
    SolveFactored(
        f, f.swapsResidue, f.luResidue, x,
        [](uint64_t* a, const uint64_t* l, uint64_t y, int count) {
            for (int i = 0; i < count; ++i)
                a[i] = SubMod(a[i], MulMod(l[i], y));
        },
        [&f](uint64_t a, int k, uint64_t) {
            return MulMod(a, f.inversePivot[static_cast<std::size_t>(k)]);
        });
}

// An entry whose remaining error is this small beside it is its accurate
// value rounded (but within a tie's hair of a half unit).
constexpr double Settled = 0x1p-50;
constexpr int MostRefinements = 4;
// How much more the error of a round is taken to shrink than the first
// correction against the solution says.
constexpr double ShrinkMargin = 16;

// One column of the tableau: B x = a by refinement, x held as high + low;
// the residual a - B(high + low) summed in twice the working precision. An
// entry that does not settle may be an exact zero: the solve modulo the
// prime tells, for the columns that need it.
struct ColumnSolve {
    std::vector<double> high, low, correction, doubt, sum, error;
    std::vector<uint64_t> residue;
    // The basis's columns with a term of the solution, for the residual.
    std::vector<const double*> columns;
    std::vector<double> terms, tails;
    int column = 0;
    bool residuesKnown = false;

    void Size(int m) {
        for (std::vector<double>* v :
             {&high, &low, &correction, &doubt, &sum, &error, &terms, &tails})
            v->assign(static_cast<std::size_t>(m), 0.0);
        columns.assign(static_cast<std::size_t>(m), nullptr);
        residue.assign(static_cast<std::size_t>(m), 0);
    }

    void Residual(const Factors& f, const double* a) {
        const int m = f.m;
        std::copy(a, a + m, sum.begin());
        std::fill(error.begin(), error.end(), 0.0);
        int count = 0;
        for (int k = 0; k < m; ++k) {
            const auto u = static_cast<std::size_t>(k);
            if (high[u] == 0) continue;
            const auto c = static_cast<std::size_t>(count++);
            columns[c] = &f.basis[f.At(0, k)];
            terms[c] = high[u];
            tails[c] = low[u];
        }
        // The tail is some 2^-53 of the term: its product's rounding is
        // below what the sum keeps anyway.
        Kernels().residual(columns.data(), terms.data(), tails.data(), count, sum.data(),
                           error.data(), m);
        for (int i = 0; i < m; ++i)
            correction[static_cast<std::size_t>(i)] =
                sum[static_cast<std::size_t>(i)] + error[static_cast<std::size_t>(i)];
    }

    // The column modulo the prime (once); false when the basis is singular
    // modulo the prime.
    bool KnowResidues(const SetUpData& d, Factors& f) {
        if (residuesKnown) return true;
        if (f.modular == Factors::Modular::NotYet) FactorResidue(f, d);
        if (f.modular == Factors::Modular::Singular) return false;
        for (int i = 0; i < f.m; ++i)
            residue[static_cast<std::size_t>(i)] = d.Residue(i + 1, column);
        SolveResidue(f, residue.data());
        residuesKnown = true;
        return true;
    }

    bool IsZero(int i) const { return residuesKnown && residue[static_cast<std::size_t>(i)] == 0; }

    // False when the refinement does not settle on an entry that is not
    // zero; entries that are zero are made exactly so.
    bool Solve(const SetUpData& d, Factors& f, int dataColumn) {
        const int m = f.m;
        const double* a = &d.real[d.At(1, dataColumn)];
        column = dataColumn;
        residuesKnown = false;
        std::copy(a, a + m, high.begin());
        std::fill(low.begin(), low.end(), 0.0);
        SolveReal(f, high.data());
        double shrink = -1;
        for (int round = 0; round < MostRefinements; ++round) {
            Residual(f, a);
            SolveReal(f, correction.data());
            double largest = 0, largestCorrection = 0;
            for (int i = 0; i < m; ++i) {
                const auto u = static_cast<std::size_t>(i);
                if (IsZero(i)) continue;
                double h, e;
                TwoSum(high[u], low[u] + correction[u], h, e);
                high[u] = h;
                low[u] = e;
                largest = std::max(largest, std::fabs(h));
                largestCorrection = std::max(largestCorrection, std::fabs(correction[u]));
            }
            // The first correction is about the first solve's error: how
            // much it is against the solution is how much each round leaves.
            if (shrink < 0) {
                shrink = largest == 0 ? 0 : ShrinkMargin * largestCorrection / largest;
                if (!(shrink < 0.5)) return false;
            }
            bool settled = true;
            for (int i = 0; i < m; ++i) {
                const auto u = static_cast<std::size_t>(i);
                doubt[u] = shrink * std::fabs(correction[u]);
                if (IsZero(i)) {
                    high[u] = low[u] = doubt[u] = 0;
                } else if (high[u] == 0 ? doubt[u] != 0
                                        : !(doubt[u] <= Settled * std::fabs(high[u]))) {
                    settled = false;
                }
            }
            if (settled) return true;
            // Entries that do not settle may be exact zeros.
            if (!residuesKnown) {
                if (!KnowResidues(d, f)) return false;
                bool zeroFound = false;
                for (int i = 0; i < m; ++i)
                    zeroFound = zeroFound || IsZero(i);
                if (zeroFound) --round;  // the zeros set, one more round
            }
        }
        return false;
    }
};

// sum / scale, rounded once: the quotient's remainder is exact.
double Divided(double sum, double sumError, double scale) {
    if (scale == 1) return sum + sumError;
    double high, low;
    TwoSum(sum, sumError, high, low);
    const double q = high / scale;
    const double product = q * scale;
    const double remainder = (high - product) - ProductError(product, SplitOf(q), SplitOf(scale));
    return q + (remainder + low) / scale;
}

// A level's criterion C_B x - C_j (the level's value with C_0 = 0), over the
// level's scale; false when it is not zero and its digits are in doubt.
bool Criterion(const SetUpData& d, Factors& f, const std::vector<int16_t>& basis, ColumnSolve& x,
               int level, int column, double& out) {
    const int m = f.m;
    const double scale = d.levelScale[static_cast<std::size_t>(level)];
    double sum = column == 0 ? 0.0 : -d.cost[d.CostAt(level, column)];
    double error = 0, size = std::fabs(sum), doubt = 0;
    int terms = 0;
    for (int k = 0; k < m; ++k) {
        const auto u = static_cast<std::size_t>(k);
        const double c = d.cost[d.CostAt(level, basis[u + 1])];
        if (c == 0 || x.high[u] == 0) continue;
        const Split cs = SplitOf(c);
        for (const double term : {x.high[u], x.low[u]}) {
            if (term == 0) continue;
            ++terms;
            const double product = c * term;
            const double productError = ProductError(product, cs, SplitOf(term));
            double s, e;
            TwoSum(sum, product, s, e);
            sum = s;
            error += e + productError;
        }
        size += std::fabs(c * x.high[u]);
        doubt += std::fabs(c) * x.doubt[u];
    }
    const double value = sum + error;
    // The sum's own error: the products and the sums are error-free, the
    // errors are summed with one rounding each (a margin of 16 besides).
    const double sumError = 0x1p-100 * terms * size;
    if (terms == 0 || (value != 0 && doubt + sumError <= Settled * std::fabs(value))) {
        out = Divided(sum, error, scale);
        return true;
    }
    // Too near zero for the Reals to tell: the residues do.
    if (!x.KnowResidues(d, f)) return false;
    uint64_t residue = column == 0 ? 0 : SubMod(0, d.CostResidue(level, column));
    for (int k = 0; k < m; ++k) {
        const auto u = static_cast<std::size_t>(k);
        residue =
            SubMod(residue, MulMod(SubMod(0, d.CostResidue(level, basis[u + 1])), x.residue[u]));
    }
    out = 0;
    return residue == 0;
}

}  // namespace

bool RebuildTableau(const ExactProblem& exact, ProblemStore& s, std::span<const int16_t> basisIn) {
    const int m = s.ConstraintCount;
    if (m <= 0) return false;
    const std::vector<int16_t> basis(basisIn.begin(), basisIn.begin() + m + 1);
    SetUpData d;
    if (!ReadSetUp(exact, s, d)) return false;
    Equilibrate(d);

    Factors f;
    f.m = m;
    const std::size_t square = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
    f.basis.resize(square);
    f.columns.assign(static_cast<std::size_t>(m), 0);
    f.swaps.assign(static_cast<std::size_t>(m), 0);
    f.swapsResidue.assign(static_cast<std::size_t>(m), 0);
    f.inversePivot.assign(static_cast<std::size_t>(m), 0);
    std::vector<bool> basic(static_cast<std::size_t>(d.columns + 1), false);
    for (int k = 0; k < m; ++k) {
        const int column = basis[static_cast<std::size_t>(k + 1)];
        if (column < 1 || column > d.columns || basic[static_cast<std::size_t>(column)])
            return false;
        basic[static_cast<std::size_t>(column)] = true;
        f.columns[static_cast<std::size_t>(k)] = column;
        for (int i = 0; i < m; ++i) {
            f.basis[f.At(i, k)] = d.real[d.At(i + 1, column)];
        }
    }
    f.lu = f.basis;
    if (!FactorReal(f)) return false;

    ColumnSolve x;
    x.Size(m);
    for (int j = 0; j <= d.columns; ++j) {
        if (basic[static_cast<std::size_t>(j)]) {
            for (int i = 1; i <= m; ++i)
                s.Tableau[i][j] = basis[static_cast<std::size_t>(i)] == j ? 1.0 : 0.0;
            for (int l = 1; l <= d.levels; ++l)
                s.CriterionRows[l][j] = 0;
            continue;
        }
        if (!x.Solve(d, f, j)) return false;
        for (int i = 1; i <= m; ++i) {
            const Real value = x.high[static_cast<std::size_t>(i - 1)];
            (j == 0 ? s.Rhs[i] : s.Tableau[i][j]) = value;
        }
        for (int l = 1; l <= d.levels; ++l) {
            double value = 0;
            if (!Criterion(d, f, basis, x, l, j, value)) return false;
            (j == 0 ? s.ObjectiveValues[l] : s.CriterionRows[l][j]) = value;
        }
    }
    for (int i = 1; i <= m; ++i)
        s.Basis[i] = basis[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace pv
