// The quick verification of an optimal ending. With B the basis's columns of
// the set-up data and R the final tableau's columns of the initial basis (its
// inverse as the iterations left it), alpha >= ||I - R B*|| bounds the
// distance of R from the exact inverse: ||B*^-1|| <= ||R|| / (1 - alpha).
// Residuals of the basic values, of the level prices and of the tableau's
// columns, each with its rounding and the data's deviation from the typed
// numbers bounded, then give an interval for every figure the ending rests on.
#include "engine/float_certificate.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "common/short_text.h"
#include "engine/arithmetic_fault.h"
#include "engine/exact_view.h"
#include "engine/problem_store.h"
#include "engine/ranges.h"
#include "engine/reported_figures.h"
#include "engine/simplex.h"
#include "engine/tableau_kernels.h"

namespace pv {

namespace {

constexpr Real UnitRoundOff = 0x1p-53;
// Every bound, computed in round-to-nearest, is raised by this factor: far
// more than the roundings of computing the bounds themselves can take away.
constexpr Real Margin = 1 + 1E-6;
// An inverse this far from the exact one proves too little to be worth it.
constexpr Real LargestAlpha = 0.25;
constexpr int ValueDecimals = 3;
constexpr int RangeDecimals = 2;

constexpr std::array<Real, 23> PowersOfTen = {1E0,  1E1,  1E2,  1E3,  1E4,  1E5,  1E6,  1E7,
                                              1E8,  1E9,  1E10, 1E11, 1E12, 1E13, 1E14, 1E15,
                                              1E16, 1E17, 1E18, 1E19, 1E20, 1E21, 1E22};

// The rounding of a sum of `terms` products, relative to the sum of their magnitudes.
Real Gamma(int terms) {
    const Real k = terms + 2;
    return k * UnitRoundOff / (1 - k * UnitRoundOff) * Margin;
}

struct Interval {
    Real lo = 0;
    Real hi = 0;
};

// A Real below (above) x by at least one unit in the last place: enough to
// cover the rounding of the operation that made x.
Real Lower(Real x) {
    return x - (std::fabs(x) * 0x1p-52 + 0x1p-1074);
}
Real Upper(Real x) {
    return x + (std::fabs(x) * 0x1p-52 + 0x1p-1074);
}

// A radius of zero is an exact value.
Interval Around(Real center, Real radius) {
    if (radius == 0) return {center, center};
    return {Lower(center - radius), Upper(center + radius)};
}

Interval Negated(Interval value) {
    return {-value.hi, -value.lo};
}

// The sign of every value in the interval, or 2 when it holds values of both
// signs or zero with others. A radius of zero is an exact value.
int SignOf(Real center, Real radius) {
    if (radius == 0) return (center > 0) - (center < 0);
    const Interval range = Around(center, radius);
    if (range.lo > 0) return 1;
    if (range.hi < 0) return -1;
    return 2;
}

int SignOf(Real value) {
    return (value > 0) - (value < 0);
}

// Whether every value from lo to hi surely rounds to the same number of
// `decimals` decimals, on the same side of zero: a quick test that leaves
// the close calls to the text itself.
bool OneRounding(Real lo, Real hi, int decimals) {
    const Real scale = PowersOfTen[static_cast<std::size_t>(decimals)];
    const Real low = Lower(Lower(lo * scale)), high = Upper(Upper(hi * scale));
    if (!(std::fabs(low) < 0x1p52 && std::fabs(high) < 0x1p52)) return false;
    if (low < 0 && high >= 0) return false;
    return std::floor(low + 0.5) == std::floor(high + 0.5);
}

// Whether every value of the interval prints as `shown` does.
bool PrintsAs(Real shown, Interval accurate, int decimals) {
    if (OneRounding(std::min(shown, accurate.lo), std::max(shown, accurate.hi), decimals)) {
        return true;
    }
    const ShortText text = FormatFixed(shown, 0, decimals);
    return FormatFixed(accurate.lo, 0, decimals) == text &&
           FormatFixed(accurate.hi, 0, decimals) == text;
}

// A range's end as the design computes it: the sentinel, or a number.
struct End {
    bool open = true;
    Interval value;
};

RangeCheck BoundVerdict(Real shown, const End& accurate, Real sentinel) {
    const bool shownOpen = shown == Infinity || shown == -Infinity;
    if (accurate.open) return shown == sentinel ? RangeCheck::Agrees : RangeCheck::Differs;
    if (shownOpen) return RangeCheck::Differs;
    if (PrintsAs(shown, accurate.value, RangeDecimals)) return RangeCheck::Agrees;
    const bool settled = FormatFixed(accurate.value.lo, 0, RangeDecimals) ==
                         FormatFixed(accurate.value.hi, 0, RangeDecimals);
    return settled ? RangeCheck::Differs : RangeCheck::Undecided;
}

// Both ends of a range against the ones shown.
RangeCheck RangeVerdict(const BoundRange& shown, const End& low, const End& high) {
    const RangeCheck a = BoundVerdict(shown.low, low, -Infinity);
    const RangeCheck b = BoundVerdict(shown.high, high, Infinity);
    if (a == RangeCheck::Differs || b == RangeCheck::Differs) return RangeCheck::Differs;
    if (a == RangeCheck::Undecided || b == RangeCheck::Undecided) return RangeCheck::Undecided;
    return RangeCheck::Agrees;
}

Interval Sum(Interval a, Interval b) {
    return {Lower(a.lo + b.lo), Upper(a.hi + b.hi)};
}

// -d / t, d within rd of its value and t within rt of its (|t| > rt): the
// quotient moves by at most (rd + |q| rt) / (|t| - rt). The slop of a few
// units in the last place covers the roundings of q and of the ends.
Interval AroundQuotient(Real q, Real rd, Real t, Real rt) {
    const Real size = std::fabs(q);
    const Real radius = (rd + size * rt) / Lower(std::fabs(t) - rt);
    const Real width = radius * Margin + (size + radius) * 0x1p-50 + 0x1p-1074;
    return {q - width, q + width};
}
Interval NegatedQuotient(Real d, Real rd, Real t, Real rt) {
    return AroundQuotient(-d / t, rd, t, rt);
}

// A bound on |x - typed| / |x|, where x is the Real read from `typed`; false
// when x is zero and the typed number is not.
[[gnu::noinline]] bool RelativeDeviation(const ExactProblem& problem, const ExactNumber& typed,
                                         Real x, Real& deviation) {
    if (typed.IsZero()) {
        deviation = 0;
        return x == 0;
    }
    if (x == 0 || (x < 0) != typed.negative) return false;
    constexpr uint64_t ExactlyHeld = uint64_t{1} << 53;
    if (typed.longNumber < 0 && typed.digits < ExactlyHeld &&
        typed.decimals < static_cast<int>(PowersOfTen.size())) {
        const Real whole =
            typed.negative ? -static_cast<Real>(typed.digits) : static_cast<Real>(typed.digits);
        // A whole number below 2^53 is a Real exactly.
        if (typed.decimals == 0) {
            deviation = x == whole ? 0 : std::fabs(x - whole) / std::fabs(x) * Margin;
            return true;
        }
        // Both operands exact, so the quotient is the typed number rounded once.
        const Real nearest = whole / PowersOfTen[static_cast<std::size_t>(typed.decimals)];
        deviation = x == nearest ? UnitRoundOff * Margin
                                 : (std::fabs(x - nearest) + UnitRoundOff * std::fabs(nearest)) /
                                       std::fabs(x) * Margin;
        return true;
    }
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(typed.decimals));
    mpq_class exact(problem.Digits(typed), scale);
    exact.canonicalize();
    if (typed.negative) exact = -exact;
    const mpq_class difference = abs(mpq_class(x) - exact) / abs(mpq_class(x));
    deviation = (difference.get_d() + UnitRoundOff) * Margin;
    return true;
}

using SparseEntry = std::pair<int16_t, Real>;
using SparseColumn = std::span<const SparseEntry>;

// The set-up data, the store's initial rows, and how far its Reals may lie
// from the typed numbers (relatively): the matrix and right-hand sides, and
// the costs. The columns set-up added are also held sparse.
struct SetUpData {
    std::vector<SparseEntry> entries;  // column by column
    std::vector<std::size_t> start;    // each column's first entry; then the end
    SparseColumn Column(int j) const {
        const std::size_t from = start[static_cast<std::size_t>(j)];
        return {entries.data() + from, start[static_cast<std::size_t>(j) + 1] - from};
    }
    // Each column's entries that are not zero, and the sum of their magnitudes.
    std::vector<int> count;
    std::vector<Real> norm;
    Real deltaA = 0;
    Real deltaC = 0;
};

// The quick case of RelativeDeviation, without a call: a short whole number
// that its Real holds exactly.
[[gnu::always_inline]] inline bool Deviation(const ExactProblem& problem, const ExactNumber& typed,
                                             Real x, Real& deviation) {
    const auto digits = static_cast<int64_t>(typed.digits);
    if (typed.whole && x == static_cast<Real>(typed.negative ? -digits : digits)) {
        deviation = 0;
        return true;
    }
    return RelativeDeviation(problem, typed, x, deviation);
}

// The store's Reals where a number was typed, each within deltaA of it, and
// zero in every other place of the problem's own columns, which is exactly
// the typed zero: each column's typed numbers, in distinct places and none of
// them zero, are as many as its places that are not zero. The columns
// set-up added are taken as they are.
bool ReadSetUpData(const ProblemStore& s, const ExactProblem& exact, SetUpData& data) {
    const int m = s.ConstraintCount;
    const int n = s.ColumnCount;
    const int structural = s.OriginalVariableCount;
    // Each column's places that are not zero, and its norm, row by row in
    // vector code; then its typed numbers counted.
    std::vector<Real> held(static_cast<std::size_t>(n + 1), 0);
    data.norm.assign(static_cast<std::size_t>(n + 1), 0);
    Real* const nonZero = held.data();
    Real* const norm = data.norm.data();
    for (int i = 1; i <= m; ++i) {
        const Real* row = s.InitialTableau[i].data();
        for (int j = 1; j <= n; ++j) {
            nonZero[j] += row[j] != 0 ? 1.0 : 0.0;
            norm[j] += std::fabs(row[j]);
        }
    }
    // The last row each column had a typed number in, and how many it had.
    std::vector<int16_t> lastRow(static_cast<std::size_t>(n + 1), 0);
    std::vector<int> typedCount(static_cast<std::size_t>(n + 1), 0);
    int* const count = typedCount.data();
    Real deltaA = 0, deviation = 0;
    for (int i = 1; i <= m; ++i) {
        const Real sign = s.RowNegated[i] ? -1 : 1;
        const Real* row = s.InitialTableau[i].data();
        const auto r = static_cast<int16_t>(i);
        for (const ExactEntry& entry : exact.Row(i)) {
            if (entry.column > structural) return false;
            if (!Deviation(exact, entry.value(), sign * row[entry.column], deviation)) return false;
            deltaA = std::max(deltaA, deviation);
            // A number typed twice for one place is no matrix.
            if (lastRow[static_cast<std::size_t>(entry.column)] == r) return false;
            lastRow[static_cast<std::size_t>(entry.column)] = r;
            ++count[entry.column];
        }
        if (!Deviation(exact, exact.Rhs(i), sign * s.InitialRhs[i], deviation)) return false;
        deltaA = std::max(deltaA, deviation);
    }
    data.deltaA = deltaA;
    data.count.assign(static_cast<std::size_t>(n + 1), 0);
    for (int j = 1; j <= n; ++j) {
        const auto u = static_cast<std::size_t>(j);
        data.count[u] = static_cast<int>(held[u]);
        if (j <= structural && data.count[u] != typedCount[u]) return false;
    }
    for (int l = 2; l <= s.LevelCount; ++l) {
        const Real sign = s.Minimize ? 1 : -1;
        int typed = 0, costs = 0;
        for (const ExactEntry& entry : exact.Objective(l - 1)) {
            if (entry.column > structural) return false;
            ++typed;
            if (!Deviation(exact, entry.value(), sign * s.ObjectiveRows[l][entry.column],
                           deviation)) {
                return false;
            }
            data.deltaC = std::max(data.deltaC, deviation);
        }
        for (int j = 1; j <= n; ++j)
            costs += s.ObjectiveRows[l][j] != 0;
        if (typed != costs) return false;
    }
    // The columns set-up added as sparse columns, each scanned down to its
    // last entry; the others stay in the store's rows.
    std::size_t entries = 0;
    for (int j = structural + 1; j <= n; ++j)
        entries += static_cast<std::size_t>(data.count[static_cast<std::size_t>(j)]);
    data.start.assign(static_cast<std::size_t>(n + 2), 0);
    data.entries.resize(entries);
    SparseEntry* const out = data.entries.data();
    std::size_t k = 0;
    for (int j = 1; j <= n; ++j) {
        const auto u = static_cast<std::size_t>(j);
        const std::size_t end = j > structural ? k + static_cast<std::size_t>(data.count[u]) : k;
        for (int t = 1; k < end; ++t) {
            const Real v = s.InitialTableau[t][j];
            out[k] = {static_cast<int16_t>(t), v};
            k += v != 0;
        }
        data.start[u + 1] = k;
    }
    return true;
}

struct Certificate {
    Certificate(const ProblemStore& store, Real criterion, std::span<const Real> inverseGiven = {})
        : s(store),
          zeroCriterion(criterion),
          given(inverseGiven),
          m(store.ConstraintCount),
          n(store.ColumnCount) {}

    const ProblemStore& s;
    Real zeroCriterion;
    // An inverse from elsewhere in place of the tableau's own; the tableau's
    // columns of the initial basis are then figures to bound like the others.
    std::span<const Real> given;
    SetUpData data;
    int m = 0, n = 0;
    std::vector<Real> inverse;  // R, column by column
    std::vector<int> basisRow;  // the row of each basic column, 0 for the others
    std::vector<int> unitOf;    // the initial basis position of each column, 0 for the others
    // A non-basic column that set-up added as a unit column in a row where
    // a basic column is one too (a surplus and its Extra column) is, in the
    // accurate tableau, that basic column's unit vector times twinFactor:
    // its row there, 0 for the others.
    std::vector<int> twinRow;
    std::vector<Real> twinFactor;
    // Columns the store holds exactly as the accurate tableau has them: the
    // basic columns, and the twins whose entries are their unit vectors.
    std::vector<bool> exactColumn;
    Real normInf = 0, norm1 = 0;  // bounds on ||B*^-1||
    Real alphaInf = 0;
    Real betaX = 0;  // on |x* - x| for every basic value
    // On |(b* - B* x)_t|, row by row, and on |c_B* x* - c_B* x| = |y* (b* - B* x)|
    // level by level: far tighter for the objective than the values' bound.
    std::vector<Real> rho, objectiveSpread;
    // The basic values the ranges start from, and their radii: the floating
    // ones within betaX, or exact ones rounded.
    std::vector<Real> value, valueRadius;
    // The criteria as recomputed, and their radii, level by column.
    std::vector<std::vector<Real>> criterion, radius;

    Real R(int i, int t) const { return inverse[static_cast<std::size_t>((t - 1) * m + (i - 1))]; }
    const Real* InverseColumn(int t) const {
        return inverse.data() + static_cast<std::size_t>((t - 1) * m) - 1;
    }
    SparseColumn Column(int j) const { return data.Column(j); }
    // Calls f(t, v) for the entries of the basis's column at `position` that
    // are not zero, row by row: from the sparse data for a column set-up
    // added, from the store's initial rows (where the data's Reals are) for
    // the others, which are not held twice.
    template <class F>
    void ForBasic(int position, F f) const {
        const int column = s.Basis[position];
        if (column > s.OriginalVariableCount) {
            for (const auto& [t, v] : Column(column))
                f(t, v);
            return;
        }
        for (int t = 1; t <= m; ++t) {
            const Real v = s.InitialTableau[t][column];
            if (v != 0) f(t, v);
        }
    }

    // The data, the basis and the inverse's bound, then the first bounds on
    // the values and the criteria; false where the inverse proves too little.
    bool Prepare(const ExactProblem& exact) {
        if (!ReadSetUpData(s, exact, data)) return false;
        basisRow.assign(static_cast<std::size_t>(n + 1), 0);
        unitOf.assign(static_cast<std::size_t>(n + 1), 0);
        for (int i = 1; i <= m; ++i) {
            basisRow[static_cast<std::size_t>(s.Basis[i])] = i;
            unitOf[static_cast<std::size_t>(s.InitialBasis[i])] = i;
        }
        if (!BoundTheInverse()) return false;
        FindTwins();
        BoundTheValues();
        BoundTheCriteria();
        return true;
    }

    void FindTwins() {
        const int structural = s.OriginalVariableCount;
        const auto single = [&](int column) {
            return column > structural && Column(column).size() == 1;
        };
        // The basic position holding each row's added unit column, if any.
        std::vector<int> unitBasic(static_cast<std::size_t>(m + 1), 0);
        for (int j = 1; j <= m; ++j) {
            if (single(s.Basis[j])) {
                unitBasic[static_cast<std::size_t>(Column(s.Basis[j])[0].first)] = j;
            }
        }
        twinRow.assign(static_cast<std::size_t>(n + 1), 0);
        twinFactor.assign(static_cast<std::size_t>(n + 1), 0);
        exactColumn.assign(static_cast<std::size_t>(n + 1), false);
        for (int k = 1; k <= n; ++k) {
            const auto u = static_cast<std::size_t>(k);
            if (basisRow[u] != 0) {
                exactColumn[u] = true;
                continue;
            }
            if (!single(k)) continue;
            const auto [t, v] = Column(k)[0];
            const int r = unitBasic[static_cast<std::size_t>(t)];
            if (r == 0) continue;
            const Real w = Column(s.Basis[r])[0].second;
            // Set-up's unit columns hold +-1: the quotient is exact.
            if (std::fabs(v) != std::fabs(w)) continue;
            twinRow[u] = r;
            twinFactor[u] = v == w ? 1 : -1;
            bool unit = true;
            for (int i = 1; i <= m && unit; ++i)
                unit = s.Tableau[i][k] == (i == r ? twinFactor[u] : 0);
            exactColumn[u] = unit;
        }
    }

    bool BoundTheInverse() {
        if (given.empty()) {
            inverse = TableauInverse(s);
        } else {
            inverse.assign(given.begin(), given.end());
        }
        std::vector<Real> rowSums(static_cast<std::size_t>(m + 1), 0), bRows(rowSums);
        Real rNorm1 = 0, bNorm1 = 0, eNorm1 = 0;
        int widest = 0;
        std::vector<Real> product(static_cast<std::size_t>(m + 1));
        std::vector<Real> eRows(static_cast<std::size_t>(m + 1), 0);
        std::vector<const Real*> rows(static_cast<std::size_t>(m));
        std::vector<Real> factors(static_cast<std::size_t>(m));
        for (int t = 1; t <= m; ++t) {
            Real column = 0;
            for (int i = 1; i <= m; ++i) {
                rowSums[static_cast<std::size_t>(i)] += std::fabs(R(i, t));
                column += std::fabs(R(i, t));
            }
            rNorm1 = std::max(rNorm1, column);
        }
        for (int j = 1; j <= m; ++j) {
            Real bColumn = 0;
            int count = 0;
            ForBasic(j, [&](int t, Real v) {
                bColumn += std::fabs(v);
                bRows[static_cast<std::size_t>(t)] += std::fabs(v);
                rows[static_cast<std::size_t>(count)] = InverseColumn(t) + 1;
                factors[static_cast<std::size_t>(count)] = v;
                ++count;
            });
            widest = std::max(widest, count);
            Kernels().sumRows(rows.data(), factors.data(), count, product.data() + 1, m);
            bNorm1 = std::max(bNorm1, bColumn);
            Real eColumn = 0;
            for (int i = 1; i <= m; ++i) {
                const Real e = std::fabs((i == j ? 1 : 0) - product[static_cast<std::size_t>(i)]);
                eColumn += e;
                eRows[static_cast<std::size_t>(i)] += e;
            }
            eNorm1 = std::max(eNorm1, eColumn);
        }
        const Real rInf = *std::max_element(rowSums.begin(), rowSums.end());
        const Real bInf = *std::max_element(bRows.begin(), bRows.end());
        const Real eInf = *std::max_element(eRows.begin(), eRows.end());
        const Real spread = Gamma(widest) + data.deltaA * (1 + Gamma(widest));
        alphaInf = (eInf * (1 + UnitRoundOff) + spread * rInf * bInf) * Margin;
        const Real alpha1 = (eNorm1 * (1 + UnitRoundOff) + spread * rNorm1 * bNorm1) * Margin;
        if (!(alphaInf < LargestAlpha) || !(alpha1 < LargestAlpha)) return false;
        normInf = rInf / (1 - alphaInf) * Margin;
        norm1 = rNorm1 / (1 - alpha1) * Margin;
        return std::isfinite(normInf) && std::isfinite(norm1);
    }

    void BoundTheValues() {
        std::vector<Real> bx(static_cast<std::size_t>(m + 1), 0), size(bx);
        for (int j = 1; j <= m; ++j) {
            const Real x = s.Rhs[j];
            ForBasic(j, [&](int t, Real v) {
                bx[static_cast<std::size_t>(t)] += v * x;
                size[static_cast<std::size_t>(t)] += std::fabs(v * x);
            });
        }
        const Real spread = Gamma(m + 1) + data.deltaA * (1 + Gamma(m + 1));
        rho.assign(static_cast<std::size_t>(m + 1), 0);
        Real largest = 0;
        for (int t = 1; t <= m; ++t) {
            const Real b = s.InitialRhs[t];
            const auto u = static_cast<std::size_t>(t);
            rho[u] = std::fabs(b - bx[u]) + spread * (std::fabs(b) + size[u]);
            largest = std::max(largest, rho[u]);
        }
        betaX = normInf * largest * Margin;
        value.assign(s.Rhs.begin(), s.Rhs.begin() + m + 1);
        valueRadius.assign(static_cast<std::size_t>(m + 1), betaX);
    }

    // A twin's criterion is f c_j - c_k with the costs of added columns, which
    // are exact (the design's Extra costs at the first level, zero below):
    // exact as a Real where its one sum rounds nothing. A criterion that is
    // exactly zero has no radius to straddle zero with.
    void TwinCriterion(int level, int k) {
        const auto u = static_cast<std::size_t>(k);
        const int r = twinRow[u];
        if (r == 0) return;
        const Real a = twinFactor[u] * s.ObjectiveRows[level][s.Basis[r]];
        const Real b = -s.ObjectiveRows[level][k];
        const Real sum = a + b;
        const Real bVirtual = sum - a;
        if ((a - (sum - bVirtual)) + (b - bVirtual) != 0) return;
        criterion[static_cast<std::size_t>(level)][u] = sum;
        radius[static_cast<std::size_t>(level)][u] = 0;
    }

    // Exact basic values and level-2 criteria in place of the recomputed
    // ones: each rounded to Real, within a unit of its last place.
    void TakeExactFigures(const ExactView& accurate) {
        for (int i = 1; i <= m; ++i) {
            const Real v = NearestReal(accurate.Value(i, 0));
            value[static_cast<std::size_t>(i)] = v;
            valueRadius[static_cast<std::size_t>(i)] = std::fabs(v) * 0x1p-52;
        }
        for (int k = 1; k <= n; ++k) {
            if (basisRow[static_cast<std::size_t>(k)] != 0) continue;
            const Real d = NearestReal(accurate.LevelValue(2, k));
            criterion[2][static_cast<std::size_t>(k)] = d;
            radius[2][static_cast<std::size_t>(k)] = std::fabs(d) * 0x1p-52;
        }
    }

    // The criteria of every non-basic column, level by level, recomputed
    // from prices y with y B = c_B, each with a radius.
    void BoundTheCriteria() {
        const int levels = s.LevelCount;
        criterion.assign(static_cast<std::size_t>(levels + 1),
                         std::vector<Real>(static_cast<std::size_t>(n + 1), 0));
        radius = criterion;
        objectiveSpread.assign(static_cast<std::size_t>(levels + 1), Infinity);
        std::vector<Real> cB(static_cast<std::size_t>(m + 1)), y(cB);
        // z = y A and its sizes, for every column at once.
        std::vector<Real> z(static_cast<std::size_t>(n + 1)), sizes(z), factors(cB);
        std::vector<const Real*> rows(static_cast<std::size_t>(m));
        for (int l = 1; l <= levels; ++l) {
            const Real deltaC = l == 1 ? 0 : data.deltaC;
            for (int j = 1; j <= m; ++j)
                cB[static_cast<std::size_t>(j)] = s.ObjectiveRows[l][s.Basis[j]];
            const bool anyCost =
                std::any_of(cB.begin() + 1, cB.end(), [](Real c) { return c != 0; });
            for (int t = 1; t <= m; ++t) {
                Real sum = 0;
                if (anyCost) {
                    const Real* r = InverseColumn(t);
                    for (int j = 1; j <= m; ++j)
                        sum += cB[static_cast<std::size_t>(j)] * r[j];
                }
                y[static_cast<std::size_t>(t)] = sum;
            }
            Real sigma = 0;
            for (int j = 1; j <= m; ++j) {
                Real by = 0, size = 0;
                ForBasic(j, [&](int t, Real v) {
                    by += v * y[static_cast<std::size_t>(t)];
                    size += std::fabs(v * y[static_cast<std::size_t>(t)]);
                });
                const Real c = cB[static_cast<std::size_t>(j)];
                const Real error = Gamma(m + 1) * (std::fabs(c) + size) + data.deltaA * size +
                                   deltaC * std::fabs(c);
                sigma = std::max(sigma, std::fabs(c - by) + error);
            }
            const Real betaY = norm1 * sigma * Margin;
            Real dual = 0;
            for (int t = 1; t <= m; ++t) {
                const auto u = static_cast<std::size_t>(t);
                dual += (std::fabs(y[u]) + betaY) * rho[u];
            }
            objectiveSpread[static_cast<std::size_t>(l)] = dual * Margin;
            // Without a basic cost the prices are zero: so are z and its radius.
            int priced = 0;
            for (int t = 1; t <= m && anyCost; ++t) {
                const Real price = y[static_cast<std::size_t>(t)];
                if (price == 0) continue;
                rows[static_cast<std::size_t>(priced)] = s.InitialTableau[t].data() + 1;
                factors[static_cast<std::size_t>(priced++)] = price;
            }
            Kernels().sumRowsAndSizes(rows.data(), factors.data(), priced, z.data() + 1,
                                      sizes.data() + 1, n);
            for (int k = 1; k <= n; ++k) {
                const auto u = static_cast<std::size_t>(k);
                if (basisRow[u] != 0) continue;
                const Real c = s.ObjectiveRows[l][k];
                const Real size = sizes[u];
                const Real norm = anyCost ? data.norm[u] : 0;
                const int terms = data.count[u] + 1;
                criterion[static_cast<std::size_t>(l)][u] = z[u] - c;
                radius[static_cast<std::size_t>(l)][u] =
                    (betaY * norm * (1 + data.deltaA) + Gamma(terms) * (size + std::fabs(c)) +
                     data.deltaA * size + deltaC * std::fabs(c)) *
                    Margin;
                TwinCriterion(l, k);
            }
        }
    }

    int CriterionSign(int level, int column) const {
        return SignOf(criterion[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)],
                      radius[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)]);
    }
    Interval CriterionRange(int level, int column) const {
        return Around(criterion[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)],
                      radius[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)]);
    }

    // Each non-basic column's criteria, in level order up to the first that
    // is not zero, have the floating tableau's signs: the optimality test and
    // the multiple optimum come out the same. With one objective its level's
    // criteria are all wanted, for the reports.
    bool CriteriaAgree() const {
        for (int k = 1; k <= n; ++k) {
            if (basisRow[static_cast<std::size_t>(k)] != 0) {
                for (int l = 1; l <= s.LevelCount; ++l) {
                    if (s.CriterionRows[l][k] != 0) return false;
                }
                continue;
            }
            for (int l = 1; l <= s.LevelCount; ++l) {
                const int sign = CriterionSign(l, k);
                if (sign != SignOf(s.CriterionRows[l][k])) return false;
                if (sign != 0 && s.LevelCount != 2) break;
            }
        }
        return true;
    }

    bool ValuesAgree(FeasibilityTest& feasibility) const {
        feasibility = {};
        for (int i = 1; i <= m; ++i) {
            const Real x = s.Rhs[i];
            if (SignOf(x, betaX) != 1) return false;
            if (IsArtificialColumn(s, s.Basis[i])) {
                feasibility.feasible = false;
                feasibility.artificialsZero = false;
            }
        }
        return true;
    }

    // The objective value of level l, v = c_B x, within the interval returned.
    Interval LevelRange(int l) const {
        const Real deltaC = l == 1 ? 0 : data.deltaC;
        Real v = 0, size = 0, weight = 0;
        for (int j = 1; j <= m; ++j) {
            const Real c = s.ObjectiveRows[l][s.Basis[j]];
            v += c * s.Rhs[j];
            size += std::fabs(c * s.Rhs[j]);
            weight += std::fabs(c);
        }
        const Real error =
            std::min(weight * betaX * (1 + deltaC), objectiveSpread[static_cast<std::size_t>(l)]);
        return Around(v, (error + Gamma(m) * size + deltaC * size) * Margin);
    }

    bool ReportedFiguresAgree(const FeasibilityTest& feasibility, ShownRanges& ranges) const {
        const bool agree =
            ForEachReportedFigure(s, [this](ReportedFigure figure, int k, Real sign) {
                const auto inSign = [sign](Interval value) {
                    return sign < 0 ? Negated(value) : value;
                };
                switch (figure) {
                    case ReportedFigure::Value:
                        return PrintsAs(s.Rhs[k], Around(s.Rhs[k], betaX), ValueDecimals);
                    case ReportedFigure::Level: {
                        const Real shown = sign * s.ObjectiveValues[k];
                        const Interval accurate = inSign(LevelRange(k));
                        return PrintsAs(shown, accurate, ValueDecimals) &&
                               OptimumClose(shown, accurate.lo) && OptimumClose(shown, accurate.hi);
                    }
                    case ReportedFigure::Criterion:
                        break;
                }
                // Not listed, and the sign check said so exactly.
                if (s.CriterionRows[2][k] == 0) return true;
                return PrintsAs(sign * s.CriterionRows[2][k], inSign(CriterionRange(2, k)),
                                ValueDecimals);
            });
        if (!agree) return false;
        if (s.LevelCount != 2 || !feasibility.feasible || s.NegativeRhs) return true;
        return RangesAgree(&ranges) == RangeCheck::Agrees;
    }

    // Every column side by side, lane k - 1 for column k, straight from the
    // store's rows (no copy to fault in): the final tableau's entries and the
    // matrix's. The basic columns ride along and are left out of every search.
    struct Lanes {
        const ProblemStore& s;
        int width = 0;
        const Real* TableauRow(int i) const { return s.Tableau[i].data() + 1; }
        const Real* MatrixRow(int t) const { return s.InitialTableau[t].data() + 1; }
        static int ColumnOf(int lane) { return lane + 1; }
        static int LaneOf(int column) { return column - 1; }
    };

    // The distance of each non-basic column of the final tableau from the
    // exact B*^-1 a*_k, for every entry, by lane: from its residual
    // B t_k - a_k, or the inverse's own bound for a column of the initial
    // basis (which is a column of R). The residuals go row by row over every
    // column at once, row t of B choosing the tableau's rows to add.
    std::vector<Real> ColumnRadii(const Lanes& lanes) const {
        // Row t of B from the store's initial row, the basic positions in
        // order: the entries the set-up data holds, without a list of them.
        std::vector<const Real*> rows(static_cast<std::size_t>(m));
        std::vector<Real> factors(static_cast<std::size_t>(m));
        const Real spread = Gamma(m + 1) + data.deltaA * (1 + Gamma(m + 1));
        std::vector<Real> maxima(static_cast<std::size_t>(lanes.width), 0);
        for (int t = 1; t <= m; ++t) {
            const Real* initial = s.InitialTableau[t].data();
            int count = 0;
            for (int i = 1; i <= m; ++i) {
                const Real v = initial[s.Basis[i]];
                if (v == 0) continue;
                rows[static_cast<std::size_t>(count)] = lanes.TableauRow(i);
                factors[static_cast<std::size_t>(count)] = v;
                ++count;
            }
            Kernels().residualMaxima(rows.data(), factors.data(), count, lanes.MatrixRow(t), spread,
                                     maxima.data(), lanes.width);
        }
        std::vector<Real> radii(maxima.size());
        for (std::size_t a = 0; a < radii.size(); ++a) {
            const auto k = static_cast<std::size_t>(Lanes::ColumnOf(static_cast<int>(a)));
            radii[a] = exactColumn[k]                    ? 0
                       : given.empty() && unitOf[k] != 0 ? alphaInf * normInf * Margin
                                                         : normInf * maxima[a] * Margin;
        }
        return radii;
    }

    // Whether the design's test of an entry's size lets it take part, for
    // every value within `spread` of it: `strict` for "above the criterion",
    // otherwise "not below it, and not zero". `decided` is false when the
    // interval holds both answers.
    static bool TakesPart(Real entry, Real spread, Real criterion, bool strict, bool& decided) {
        decided = true;
        const Real size = std::fabs(entry);
        if (spread == 0) return strict ? size > criterion : size >= criterion && size != 0;
        const Interval range = Around(size, spread);
        if (range.lo > 0 && (strict ? range.lo > criterion : range.lo >= criterion)) return true;
        if (strict ? range.hi <= criterion : range.hi < criterion) return false;
        decided = false;
        return false;
    }

    // A non-basic column a basic column's range looks across: its entries'
    // radius and its level-2 criterion with its radius.
    struct Across {
        int column;
        Real spread, criterion, radius;
        // Entries this far above (below) the criterion surely take part (do
        // not), whatever their spread; TakesPart judges the ones between.
        Real surelyIn, surelyOut;
        // An entry above quickFrom, and at most 2^100, surely takes part,
        // and its quotient's interval lies within |q| relativeWidth of q;
        // quickFrom is Infinity where no such bound is proved.
        Real quickFrom, relativeWidth;
    };

    // A bound on AroundQuotient's ends without computing them. Where
    // |t| > max(2^20 rt, 2^-1000), |t| <= 2^100, |d| >= 2^-800 (so q =
    // fl(-d/t) is at least 2^-900, and |d| / |t| <= |q| (1 + 2^-52)) and
    // rd / |d| <= P < 2^-4: its divisor Lower(|t| - rt) is at least
    // |t| (1 - 2^-19), so its radius is at most |q| (P + 2^-20) (1 + 2^-18),
    // and its width, with its roundings and its 2^-1074 (below |q| 2^-173),
    // at most W |q|, W = (P + 2^-20) (1 + 2^-15) + 2^-49. E = 3 (P + 2^-20)
    // as computed exceeds W by more than 2^-21, far above the roundings of
    // the test (1.3 |q| 2^-53): so where q - |q| E >= H holds as computed,
    // with H a Real, q - width >= H holds exactly, and its rounding, the
    // lower end, is not below H either; the upper end is not below q.
    // For a lower end the same test on -q shows q + width <= -H. An infinite
    // q, or a test that overflows, passes only where that end is infinite
    // already and nothing can move it. A smaller |d|, a larger P or a NaN
    // leave the pair to the full interval.
    static void SetQuickBound(Across& k) {
        k.quickFrom = Infinity;
        k.relativeWidth = Infinity;
        const Real d = std::fabs(k.criterion);
        const Real p = k.radius / d * (1 + 0x1p-50);
        if (!(d >= 0x1p-800 && k.radius >= 0 && p < 0x1p-4)) return;
        k.quickFrom = std::max({k.surelyIn, k.spread * 0x1p20, 0x1p-1000});
        k.relativeWidth = 3 * (p + 0x1p-20);
    }

    // The bounds of Across for the test "not below the criterion, and not
    // zero": wide enough to cover the roundings of TakesPart's own bounds.
    static Across AcrossColumn(int column, Real spread, Real criterion, Real radius,
                               Real zeroCriterion) {
        constexpr Real Tiny = 0x1p-1070;
        Across k{column,
                 spread,
                 criterion,
                 radius,
                 (spread + zeroCriterion + Tiny) * (1 + 0x1p-48),
                 ((zeroCriterion - Tiny) * (1 - 0x1p-48) - spread) * (1 - 0x1p-48),
                 0,
                 0};
        SetQuickBound(k);
        return k;
    }

    // Agrees, Differs, or Undecided where an interval is too wide to tell.
    // The ranges as shown are left in `keep` when they agree.
    RangeCheck RangesAgree(ShownRanges* keep = nullptr) const {
        const Lanes lanes{s, n};
        const std::vector<Real> spreads = ColumnRadii(lanes);
        // The bounds lane by lane for the vector search; a column not looked
        // across is never quick and surely out, but where its entry is not
        // finite.
        const auto width = static_cast<std::size_t>(lanes.width);
        std::vector<Across> across;
        std::vector<Real> numerator(width, 0), quickFrom(width, Infinity), relativeWidth(width, 0),
            surelyOut(width, Infinity);
        std::vector<int> acrossOf(width, -1), candidates(width);
        for (std::size_t j = 0; j < width; ++j) {
            const int column = Lanes::ColumnOf(static_cast<int>(j));
            if (basisRow[static_cast<std::size_t>(column)] != 0 || IsArtificialColumn(s, column)) {
                continue;
            }
            const Across k =
                AcrossColumn(column, spreads[j], criterion[2][static_cast<std::size_t>(column)],
                             radius[2][static_cast<std::size_t>(column)], zeroCriterion);
            numerator[j] = -k.criterion;
            quickFrom[j] = k.quickFrom;
            relativeWidth[j] = k.relativeWidth;
            surelyOut[j] = k.surelyOut;
            acrossOf[j] = static_cast<int>(across.size());
            across.push_back(k);
        }
        const QuotientBounds bounds{numerator.data(), quickFrom.data(), relativeWidth.data(),
                                    surelyOut.data()};
        const Real deltaC = data.deltaC;
        RangeCheck verdict = RangeCheck::Agrees;
        // The ranges as the reports will print them; a fault of their
        // arithmetic is a figure that cannot be right.
        WatchArithmetic();
        const BasisRows shownRows = BasisRowsOf(s);
        std::vector<BoundRange> shownCost(static_cast<std::size_t>(n + 1));
        for (int j = 1; j <= n; ++j) {
            if (!IsArtificialColumn(s, j)) {
                shownCost[static_cast<std::size_t>(j)] =
                    CoefficientRangeOf(s, j, zeroCriterion, shownRows);
            }
        }
        std::vector<BoundRange> shownRhs(static_cast<std::size_t>(m + 1));
        for (int i = 1; i <= m; ++i)
            shownRhs[static_cast<std::size_t>(i)] = RhsRangeOf(s, i, zeroCriterion);
        if (TakeArithmeticFault()) return RangeCheck::Differs;
        for (int j = 1; j <= n; ++j) {
            if (IsArtificialColumn(s, j)) continue;
            const BoundRange& shown = shownCost[static_cast<std::size_t>(j)];
            const Real c = s.ObjectiveRows[2][j];
            const Interval cost = Around(c, deltaC * std::fabs(c) * Margin);
            End low, high;
            const int r = basisRow[static_cast<std::size_t>(j)];
            if (r == 0) {
                low = {false, Sum(cost, CriterionRange(2, j))};
            } else {
                Interval lo{-Infinity, -Infinity}, hi{Infinity, Infinity};
                // A quotient whose whole interval lies beyond both ends found
                // so far changes neither: where its bound says so, it is
                // passed over without its interval (the first quotients
                // found set the ends, the rest rarely come near).
                // The vector search leaves out, besides the entries surely
                // out, the quick ones beyond a bar that the ends surely reach:
                // w + |w| relativeWidth as computed bounds the upper end of
                // w's interval as SetQuickBound shows for the lower, so the
                // least of them on a side (or Infinity, where the ends start)
                // is at or beyond that side's end, and one left out would
                // change neither end wherever it came.
                Real hiBar = Infinity, loBar = -Infinity;
                const Real* row = lanes.TableauRow(r);
                const int found =
                    Kernels().quotientCandidates(row, bounds, lanes.width, candidates.data());
                for (int c = 0; c < found; ++c) {
                    const int lane = candidates[static_cast<std::size_t>(c)];
                    const int a = acrossOf[static_cast<std::size_t>(lane)];
                    if (a < 0) continue;
                    const Across& k = across[static_cast<std::size_t>(a)];
                    const Real entry = row[lane];
                    const Real size = std::fabs(entry);
                    if (size > k.quickFrom && size <= 0x1p100) {
                        // The quotient for a positive entry, its negation for
                        // a negative one: one test serves both ends.
                        const Real w = -k.criterion / size;
                        const bool upper = entry > 0;
                        if (w - std::fabs(w) * k.relativeWidth >= (upper ? hiBar : -loBar)) {
                            continue;
                        }
                        Improve(AroundQuotient(upper ? w : -w, k.radius, entry, k.spread), upper,
                                lo, hi, loBar, hiBar);
                        continue;
                    }
                    if (size < k.surelyOut) continue;
                    if (!(size > k.surelyIn && size < Infinity)) {
                        bool decided = true;
                        if (!TakesPart(entry, k.spread, zeroCriterion, false, decided)) {
                            if (!decided) return RangeCheck::Undecided;
                            continue;
                        }
                    }
                    Improve(NegatedQuotient(k.criterion, k.radius, entry, k.spread), entry > 0, lo,
                            hi, loBar, hiBar);
                }
                if (!Close(lo, -Infinity, low, cost) || !Close(hi, Infinity, high, cost)) {
                    return RangeCheck::Undecided;
                }
            }
            if (!s.Minimize) {
                std::swap(low, high);
                low.value = Negated(low.value);
                high.value = Negated(high.value);
            }
            verdict = std::max(verdict, RangeVerdict(shown, low, high));
            if (verdict == RangeCheck::Differs) return verdict;
        }
        const Real columnSpread = alphaInf * normInf * Margin;
        for (int i = 1; i <= m; ++i) {
            const BoundRange& shown = shownRhs[static_cast<std::size_t>(i)];
            const int c = s.InitialBasis[i];
            const Real spread = exactColumn[static_cast<std::size_t>(c)] ? 0
                                : given.empty()
                                    ? columnSpread
                                    : spreads[static_cast<std::size_t>(Lanes::LaneOf(c))];
            Interval lo{-Infinity, -Infinity}, hi{Infinity, Infinity};
            for (int r = 1; r <= m; ++r) {
                const Real entry = s.Tableau[r][c];
                bool decided = true;
                const bool takesPart = TakesPart(entry, spread, zeroCriterion, true, decided);
                if (!decided) return RangeCheck::Undecided;
                if (!takesPart) continue;
                const Interval q =
                    NegatedQuotient(value[static_cast<std::size_t>(r)],
                                    valueRadius[static_cast<std::size_t>(r)], entry, spread);
                if (entry > 0) {
                    lo = {std::max(lo.lo, q.lo), std::max(lo.hi, q.hi)};
                } else {
                    hi = {std::min(hi.lo, q.lo), std::min(hi.hi, q.hi)};
                }
            }
            const Real b = s.InitialRhs[i];
            const Interval base = Around(b, data.deltaA * std::fabs(b) * Margin);
            End low, high;
            if (!Close(lo, -Infinity, low, base) || !Close(hi, Infinity, high, base)) {
                return RangeCheck::Undecided;
            }
            verdict = std::max(verdict, RangeVerdict(shown, low, high));
            if (verdict == RangeCheck::Differs) return verdict;
        }
        if (verdict == RangeCheck::Agrees && keep != nullptr) {
            *keep = {std::move(shownCost), std::move(shownRhs), zeroCriterion};
        }
        return verdict;
    }

    // A quotient's interval into the lowest upper (highest lower) offset,
    // with the bar a quotient must pass to change either end.
    static void Improve(Interval q, bool upper, Interval& lo, Interval& hi, Real& loBar,
                        Real& hiBar) {
        if (upper) {
            hi = {std::min(hi.lo, q.lo), std::min(hi.hi, q.hi)};
            hiBar = std::max(hi.lo, hi.hi);
        } else {
            lo = {std::max(lo.lo, q.lo), std::max(lo.hi, q.hi)};
            loBar = std::min(lo.lo, lo.hi);
        }
    }

    // A range's end from the interval of its offset: the sentinel where no
    // quotient can have replaced it, the base moved by the offset where one
    // surely did; false where the interval straddles the sentinel.
    static bool Close(Interval offset, Real sentinel, End& end, Interval base) {
        const bool atSentinel = sentinel > 0 ? offset.lo >= sentinel : offset.hi <= sentinel;
        const bool clear = sentinel > 0 ? offset.hi < sentinel : offset.lo > sentinel;
        if (atSentinel) {
            end.open = true;
            return true;
        }
        if (!clear) return false;
        end = {false, Sum(base, offset)};
        return true;
    }
};

}  // namespace

std::vector<Real> TableauInverse(const ProblemStore& store) {
    const int m = store.ConstraintCount;
    std::vector<Real> inverse(static_cast<std::size_t>(m * m));
    // Row by row: each row's entries go to their places a column apart.
    const int16_t* columns = store.InitialBasis.data() + 1;
    for (int i = 1; i <= m; ++i) {
        const Real* row = store.Tableau[i].data();
        Real* place = inverse.data() + (i - 1);
        for (int t = 0; t < m; ++t)
            place[static_cast<std::size_t>(t * m)] = row[columns[t]];
    }
    return inverse;
}

bool CertifyOptimalEnding(const ProblemStore& store, const ExactProblem& exact,
                          const SolveState& state, Real zeroCriterion, FeasibilityTest& feasibility,
                          ShownRanges& ranges, std::span<const Real> inverse) {
    if (state.Ending != SolveEnding::Optimal) return false;
    // The signs proved below decide as the floating ones do, so the floating
    // tableau must itself pass the optimality test the ending claims.
    SolveState replay;
    TestOptimality(store, replay);
    if (!replay.Optimal || replay.MultipleOptimum != state.MultipleOptimum) return false;
    Certificate check(store, zeroCriterion, inverse);
    if (!check.Prepare(exact)) return false;
    if (!check.ValuesAgree(feasibility) || !check.CriteriaAgree()) return false;
    // Without an Extra column basic, or with one surely above zero, nothing
    // is left to the exact arithmetic's judgement.
    return !feasibility.feasible || check.ReportedFiguresAgree(feasibility, ranges);
}

RangeCheck CertifyRanges(const ProblemStore& store, const ExactProblem& exact, Real zeroCriterion,
                         const ExactView& accurate) {
    Certificate check(store, zeroCriterion);
    if (!check.Prepare(exact)) return RangeCheck::Undecided;
    check.TakeExactFigures(accurate);
    return check.RangesAgree();
}

bool OptimumClose(Real shown, Real accurate) {
    return std::fabs(shown - accurate) <= OptimumTolerance * std::max(1.0, std::fabs(accurate));
}

// Four tolerances off: the proven figure's own tolerance, the accurate
// value's larger magnitude and the roundings take less than two of them.
bool OptimumFar(Real shown, Real proven) {
    return std::fabs(shown - proven) > 4 * OptimumTolerance * std::max(1.0, std::fabs(proven));
}

bool CertifySigns(const ProblemStore& store, const ExactProblem& exact, Real zeroCriterion) {
    Certificate check(store, zeroCriterion);
    FeasibilityTest feasibility;
    return check.Prepare(exact) && check.ValuesAgree(feasibility) && check.CriteriaAgree();
}

}  // namespace pv
