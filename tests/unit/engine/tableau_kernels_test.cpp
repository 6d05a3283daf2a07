// The vector kernels and the pivot that rounds off in the same sweep, against
// the plain loops they replace, bit for bit and count for count, for every
// instruction set this machine runs.
#include "engine/tableau_kernels.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/problem_store.h"
#include "engine/simplex.h"
#include "engine/solve_state.h"

namespace pv::testing {
namespace {

// Zero-criteria used in the tests. With 0 nothing is ever rounded off, because no magnitude is
// below 0. The other three values each zero a different band of small values.
constexpr Real Criteria[] = {0, 5E-11, 5E-6, 1E-3};

// Keeps the sets of AllInstructionSets that Supported accepts, in their listed order, so every
// test loop runs only kernels this machine can execute.
std::vector<InstructionSet> MachineSets() {
    std::vector<InstructionSet> sets;
    for (const InstructionSet set : AllInstructionSets) {
        if (Supported(set)) sets.push_back(set);
    }
    return sets;
}

// The kernels in use go back to the machine's choice when a test ends.
class Selection : public ::testing::Test {
  protected:
    // Puts the selection back as it was when the fixture was built. Tests that call
    // SelectInstructionSet change which kernels the tableau functions use, and later tests would
    // otherwise inherit that choice.
    void TearDown() override { SelectInstructionSet(initial_); }

  private:
    // The member initializer runs when the fixture is constructed, before the test body, so it
    // records the choice that was in force before any test changed it.
    InstructionSet initial_ = SelectedInstructionSet();
};

// The plain loops the pivot and the round-off were before the kernels.
uint32_t RoundOffValues(Real* values, int count, Real zeroCriterion) {
    // Counts and zeroes only nonzero values whose magnitude is strictly below the criterion. With
    // criterion 5E-6, -4E-6 becomes +0 and counts 1, while 5E-6 itself stays. Both zeros stay as
    // they are with their sign and are not counted, because -0.0 != 0 is false. NaN is never below
    // the criterion, so it is kept.
    uint32_t zeroed = 0;
    for (int k = 0; k < count; ++k) {
        const Real v = values[k];
        const bool small = v != 0 && std::fabs(v) < zeroCriterion;
        zeroed += small;
        // A zeroed value is written as +0 whatever its sign was. Because the comparisons use
        // memcmp, the kernels must produce that same +0.
        values[k] = small ? 0 : v;
    }
    return zeroed;
}

// Rows are indexed from 1, so slot 0 is never read or written. Only columns 1..n change.
void Eliminate(TableauRow& row, const TableauRow& pivot, Real f, int n) {
    for (int j = 1; j <= n; ++j)
        row[j] = row[j] - pivot[j] * f;
}

// The pivot on element (r, c), written as the plain loops. Other constraint rows and the criterion
// rows are eliminated using the pivot row before it is divided. For this reason each factor is
// entry / p and not the entry itself, and the pivot row is scaled only afterwards.
void ReferencePivot(ProblemStore& s, int r, int c) {
    const int m = s.ConstraintCount;
    const int n = s.ColumnCount;
    const int levels = s.LevelCount;
    const Real p = s.Tableau[r][c];
    s.Basis[r] = static_cast<int16_t>(c);
    for (int i = 1; i <= m; ++i) {
        if (i == r) continue;
        // A row whose factor is exactly zero is skipped entirely, right-hand side included. Its
        // bits, and the sign of any zero in it, are left untouched.
        const Real f = s.Tableau[i][c] / p;
        if (f == 0) continue;
        s.Rhs[i] = s.Rhs[i] - s.Rhs[r] * f;
        Eliminate(s.Tableau[i], s.Tableau[r], f, n);
    }
    // Each level's entry in the pivot column is saved before Eliminate changes it. The objective
    // update further down needs the value from before elimination.
    std::array<Real, MaxLevels + 1> pivotCriteria{};
    for (int l = 1; l <= levels; ++l) {
        pivotCriteria[l] = s.CriterionRows[l][c];
        const Real g = pivotCriteria[l] / p;
        if (g == 0) continue;
        Eliminate(s.CriterionRows[l], s.Tableau[r], g, n);
    }
    // The pivot row is divided only now, after it has served every elimination.
    for (int j = 1; j <= n; ++j)
        s.Tableau[r][j] = s.Tableau[r][j] / p;
    // theta uses the right-hand side of the pivot row before that right-hand side is divided two
    // lines below. Reversing these two steps would divide twice.
    const Real theta = s.Rhs[r] / p;
    for (int l = 1; l <= levels; ++l)
        s.ObjectiveValues[l] = s.ObjectiveValues[l] - pivotCriteria[l] * theta;
    s.Rhs[r] = s.Rhs[r] / p;
    // Each entry of the pivot column is set to an exact 0, and the pivot itself to exactly 1. This
    // removes whatever rounding the eliminations left in that column.
    for (int i = 1; i <= m; ++i)
        s.Tableau[i][c] = 0;
    for (int l = 1; l <= levels; ++l)
        s.CriterionRows[l][c] = 0;
    s.Tableau[r][c] = 1;
}

// A whole round-off pass. It covers the right-hand side and columns 1..n of each constraint row,
// then each level's objective value and criterion row, and returns the sum of the counts.
// ObjectiveRows and Basis are not touched.
uint32_t ReferenceRoundOff(ProblemStore& s, Real zeroCriterion) {
    uint32_t count = 0;
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        count += RoundOffValues(&s.Rhs[i], 1, zeroCriterion);
        count += RoundOffValues(s.Tableau[i].data() + 1, s.ColumnCount, zeroCriterion);
    }
    for (int l = 1; l <= s.LevelCount; ++l) {
        count += RoundOffValues(&s.ObjectiveValues[l], 1, zeroCriterion);
        count += RoundOffValues(s.CriterionRows[l].data() + 1, s.ColumnCount, zeroCriterion);
    }
    return count;
}

// Values of every kind the round-off meets: ordinary ones, zeros of both
// signs, and values at, just below and just above the criterion.
class Values {
  public:
    // The generator is seeded, so every run draws the same sequence. The criterion only decides
    // where the values near it fall.
    Values(unsigned seed, Real zeroCriterion) : random_(seed), zc_(zeroCriterion) {}

    Real Next() {
        // With criterion 0 the values still cluster around 5E-6. Those small values must then
        // survive, because a zero criterion rounds nothing off.
        const Real near = zc_ == 0 ? 5E-6 : zc_;
        // Pick(12) weights the cases. Cases 0–1 (2 in 12) give +0, case 2 gives -0, cases 3–7 give
        // small values, each with a random sign, and cases 8–11 (4 in 12) give ordinary values in
        // [-100, 100).
        switch (Pick(12)) {
            case 0:
            case 1:
                return 0;
            case 2:
                return -0.0;
            case 3:
                return Sign(near);
            case 4:
                // nextafter towards 0 gives the largest value below the criterion, which must be
                // rounded off. nextafter towards 1 in the next case gives the smallest value above
                // it, which must be kept.
                return Sign(std::nextafter(near, 0.0));
            case 5:
                return Sign(std::nextafter(near, 1.0));
            case 6:
                return Sign(near * Uniform(0, 2));
            case 7:
                // Subnormal values of 1 to 3 times the smallest one. Any nonzero criterion rounds
                // them off.
                return Sign(std::numeric_limits<Real>::denorm_min() * (1 + Pick(3)));
            default:
                return Uniform(-100, 100);
        }
    }
    // Returns a value in [0, count - 1], so count must be at least 1. Pick(1) always returns 0.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    Real Uniform(Real low, Real high) {
        return std::uniform_real_distribution<Real>(low, high)(random_);
    }

  private:
    // Applied only to nonzero values, so it never turns +0 into -0.
    Real Sign(Real v) { return Pick(2) == 0 ? v : -v; }
    std::mt19937 random_;
    Real zc_;
};

// For each instruction set, criterion and length 0..41, each of the three kernels is compared with
// a plain loop followed by RoundOffValues. The comparison covers both the returned count and every
// byte of the row.
TEST_F(Selection, EveryKernelComputesAndCountsAsThePlainLoop) {
    for (const InstructionSet set : MachineSets()) {
        const TableauKernels& kernels = KernelsFor(set);
        for (const Real zc : Criteria) {
            for (int count = 0; count <= 41; ++count) {
                SCOPED_TRACE(::testing::Message() << InstructionSetName(set) << " criterion " << zc
                                                  << " count " << count);
                // The seed depends only on the length, so a failure can be reproduced by rerunning
                // that one count.
                Values values(static_cast<unsigned>(count * 131 + 7), zc);
                // Guards on both sides must stay as they are.
                std::vector<Real> row(count + 2), source(count + 2);
                for (Real& v : row)
                    v = values.Next();
                for (Real& v : source)
                    v = values.Next();
                const Real f = values.Uniform(-3, 3);
                const Real p = values.Uniform(0.5, 4);

                // The kernels receive data() + 1 and count values. The memcmp below covers the
                // whole vector, so a write to slot 0 or to slot count + 1 fails as well as a
                // difference in any bit, the sign of zero included.
                std::vector<Real> expected = row, actual = row;
                uint32_t want = 0;
                for (int j = 1; j <= count; ++j)
                    expected[j] = expected[j] - source[j] * f;
                want = RoundOffValues(expected.data() + 1, count, zc);
                EXPECT_EQ(kernels.eliminate(actual.data() + 1, source.data() + 1, f, count, zc),
                          want);
                EXPECT_EQ(std::memcmp(actual.data(), expected.data(), row.size() * sizeof(Real)),
                          0);

                // The comma operator resets both copies from the untouched row before the next
                // kernel is checked.
                expected = row, actual = row;
                for (int j = 1; j <= count; ++j)
                    expected[j] = expected[j] / p;
                want = RoundOffValues(expected.data() + 1, count, zc);
                EXPECT_EQ(kernels.divide(actual.data() + 1, p, count, zc), want);
                EXPECT_EQ(std::memcmp(actual.data(), expected.data(), row.size() * sizeof(Real)),
                          0);

                expected = row, actual = row;
                want = RoundOffValues(expected.data() + 1, count, zc);
                EXPECT_EQ(kernels.roundOff(actual.data() + 1, count, zc), want);
                EXPECT_EQ(std::memcmp(actual.data(), expected.data(), row.size() * sizeof(Real)),
                          0);
            }
        }
    }
}

// The searches of the pivot column and row as plain loops.
int PlainLargestEligible(const std::vector<Real>& values,
                         const std::vector<std::vector<Real>>& blockers) {
    // Ties keep the first index, because only a strictly larger value replaces the candidate. A
    // column is eligible only if no blocker is negative there. -0.0 and NaN are not below 0, so
    // they do not block. With values {3, 3, 1} and one blocker {-2, 0, 0}, index 0 is blocked and
    // index 1 wins over index 2.
    int candidate = -1;
    for (std::size_t j = 0; j < values.size(); ++j) {
        bool eligible = true;
        for (const std::vector<Real>& blocker : blockers)
            eligible = eligible && !(blocker[j] < 0);
        if (!eligible) continue;
        if (candidate < 0 || values[j] > values[static_cast<std::size_t>(candidate)]) {
            candidate = static_cast<int>(j);
        }
    }
    // Returns -1 when no column is eligible, or when the largest eligible value is not above 0.
    // This covers +0 and -0 winning.
    return candidate >= 0 && values[static_cast<std::size_t>(candidate)] > 0 ? candidate : -1;
}

// Returns the first index of the strictly smallest value below limit, or -1 if no value is below
// it. With {1, -2, -2} and limit Infinity it returns 1, because the second -2 is not strictly
// smaller.
int PlainFirstSmallest(const std::vector<Real>& values, Real limit) {
    int row = -1;
    Real best = limit;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < best) {
            best = values[i];
            row = static_cast<int>(i);
        }
    }
    return row;
}

// Values with many ties, zeros of both signs and negatives, so that the first
// of several equal largest or smallest values must be found.
std::vector<Real> FewValues(std::mt19937& random, int count) {
    // 3 appears twice and both zeros are listed, so ties come often. 1E38 and 2E38 are still below
    // an infinite limit.
    constexpr Real Choices[] = {-2, -0.5, -0.0, 0, 0.25, 1, 3, 3, 1E38, 2E38};
    std::vector<Real> values(static_cast<std::size_t>(count));
    for (Real& v : values)
        v = Choices[random() % std::size(Choices)];
    return values;
}

// The column search, the row search and the quotient kernel, each against a plain loop. Lengths
// run 0..41, with zero, one or two blocker rows.
TEST_F(Selection, TheColumnAndRowSearchesFindWhatThePlainLoopsFind) {
    std::mt19937 random(20261213);
    for (const InstructionSet set : MachineSets()) {
        const TableauKernels& kernels = KernelsFor(set);
        for (int trial = 0; trial < 400; ++trial) {
            const int count = trial % 42;
            SCOPED_TRACE(::testing::Message()
                         << InstructionSetName(set) << " trial " << trial << " count " << count);
            const std::vector<Real> values = FewValues(random, count);
            // random() % 3 gives 0, 1 or 2 blocker rows. With none, every column is eligible.
            std::vector<std::vector<Real>> blockers(random() % 3);
            std::vector<const Real*> rows;
            for (std::vector<Real>& blocker : blockers) {
                blocker = FewValues(random, count);
                rows.push_back(blocker.data());
            }
            EXPECT_EQ(kernels.largestEligible(values.data(), rows.data(),
                                              static_cast<int>(rows.size()), count),
                      PlainLargestEligible(values, blockers));
            EXPECT_EQ(kernels.firstSmallest(values.data(), count, Infinity),
                      PlainFirstSmallest(values, Infinity));

            // Quotients only of positive entries: a zero entry raises nothing.
            const std::vector<Real> rhs = FewValues(random, count);
            const std::vector<Real> entries = FewValues(random, count);
            std::vector<Real> quotients(static_cast<std::size_t>(count) + 1, -7);
            // Floating-point exception flags are cleared first, so the check below sees only what
            // the quotients kernel raised.
            std::feclearexcept(FE_ALL_EXCEPT);
            kernels.quotients(rhs.data(), entries.data(), quotients.data(), count, Infinity);
            // Entries of 0, -0 or below 0 must give Infinity without any division being done.
            // Otherwise 1 / 0 would set FE_DIVBYZERO and 0 / 0 would set FE_INVALID.
            EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
            for (std::size_t i = 0; i < rhs.size(); ++i) {
                // A negative right-hand side over a positive entry keeps its negative quotient.
                // memcmp also requires that -0.0 / 1 stays -0.0.
                const Real plain = entries[i] > 0 ? rhs[i] / entries[i] : Infinity;
                EXPECT_EQ(std::memcmp(&quotients[i], &plain, sizeof plain), 0) << i;
            }
            // The buffer is one slot longer than count. That extra slot must keep -7, so the
            // kernel writes exactly count quotients.
            EXPECT_EQ(quotients.back(), -7);
        }
    }
}

// The range check's search as a plain loop: the bars first, then the entries
// that pass them.
std::vector<int> PlainQuotientCandidates(const std::vector<Real>& entries,
                                         const std::vector<Real>& numerator,
                                         const std::vector<Real>& quickFrom,
                                         const std::vector<Real>& width,
                                         const std::vector<Real>& surelyOut) {
    // An entry is quick when its magnitude is above its own quickFrom and at most 0x1p100. Since
    // every quickFrom is positive, quick entries are never zero. NaN and infinite entries are
    // never quick.
    const auto quick = [&](std::size_t j) {
        const Real size = std::fabs(entries[j]);
        return size > quickFrom[j] && size <= 0x1p100;
    };
    // For a quick entry, w is the numerator over the entry's magnitude. width[j] widens it into
    // the interval w ± |w| * width[j].
    const auto w = [&](std::size_t j) { return numerator[j] / std::fabs(entries[j]); };
    // Each side has its own bar. upper is the least high end among positive quick entries, and
    // lower is the least high end among negative ones.
    Real upper = Infinity, lower = Infinity;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (!quick(j)) continue;
        const Real high = w(j) + std::fabs(w(j)) * width[j];
        Real& bar = entries[j] > 0 ? upper : lower;
        if (high < bar) bar = high;
    }
    std::vector<int> found;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (quick(j)) {
            // A quick entry is dropped when the low end of its interval reaches its side's bar.
            // For example, take entries {1, 2}, numerators {4, 2}, width 0.01 and quickFrom 0.1.
            // Then w is 4 and 1, the bar is 1.01, 3.96 is at least 1.01 so the first entry is
            // dropped, and 0.99 is below it so the second is kept.
            if (w(j) - std::fabs(w(j)) * width[j] >= (entries[j] > 0 ? upper : lower)) continue;
        } else if (std::fabs(entries[j]) < surelyOut[j]) {
            continue;
        }
        found.push_back(static_cast<int>(j));
    }
    return found;
}

// Entries and bounds are drawn from small lists that include the edges: Infinity in quickFrom
// makes an entry never quick, a surelyOut of 0 drops nothing, and NaN, ±0 and magnitudes above
// 0x1p100 are present.
TEST_F(Selection, TheRangeChecksSearchKeepsTheEntriesThePlainLoopKeeps) {
    constexpr Real Entries[] = {-2, -0.5, -0.0, 0, 1E-9, 0.25, 1, 3, -3, 0x1p101, -Infinity, NAN};
    constexpr Real Numerators[] = {-1, 0.5, 2, -7, 1E-300, 1E300, 0, Infinity, NAN};
    constexpr Real QuickFrom[] = {Infinity, 0.1, 1E-6, 2};
    constexpr Real Widths[] = {Infinity, 0.01, 0.3, 1E-5};
    constexpr Real SurelyOut[] = {Infinity, 0.1, 0, 1};
    std::mt19937 random(20261215);
    const auto pick = [&random](const auto& choices, int count) {
        std::vector<Real> values(static_cast<std::size_t>(count));
        for (Real& v : values)
            v = choices[random() % std::size(choices)];
        return values;
    };
    for (const InstructionSet set : MachineSets()) {
        for (int trial = 0; trial < 600; ++trial) {
            const int count = trial % 45;
            SCOPED_TRACE(::testing::Message()
                         << InstructionSetName(set) << " trial " << trial << " count " << count);
            const std::vector<Real> entries = pick(Entries, count);
            const std::vector<Real> numerator = pick(Numerators, count);
            const std::vector<Real> quickFrom = pick(QuickFrom, count);
            const std::vector<Real> width = pick(Widths, count);
            const std::vector<Real> surelyOut = pick(SurelyOut, count);
            const QuotientBounds bounds{numerator.data(), quickFrom.data(), width.data(),
                                        surelyOut.data()};
            // The kernel must report the kept indices in ascending order, as the plain loop lists
            // them. The count + 1 slot must keep -7 even when all count entries are kept.
            std::vector<int> found(static_cast<std::size_t>(count) + 1, -7);
            const int kept =
                KernelsFor(set).quotientCandidates(entries.data(), bounds, count, found.data());
            ASSERT_GE(kept, 0);
            EXPECT_EQ(std::vector<int>(found.begin(), found.begin() + kept),
                      PlainQuotientCandidates(entries, numerator, quickFrom, width, surelyOut));
            EXPECT_EQ(found.back(), -7);
        }
    }
}

// `rowCount` rows of `count` values of many sizes (some zero where asked),
// each after a value the kernels must not read, and a factor for each.
struct RandomRows {
    // rows is sized before any row's data() is taken, and rows is not resized after that, so the
    // pointers in starts stay valid.
    RandomRows(std::mt19937& random, int count, int rowCount, bool zeros)
        : rows(static_cast<std::size_t>(rowCount)) {
        std::uniform_real_distribution<Real> value(-1E3, 1E3);
        for (std::vector<Real>& row : rows) {
            row.resize(static_cast<std::size_t>(count) + 1);
            for (Real& v : row) {
                // Magnitudes vary from about 1E-4 times the base draw to 1E4 times it. When zeros
                // is false, && skips the % 5 draw, so the random stream differs between the two
                // modes.
                v = zeros && random() % 5 == 0
                        ? 0
                        : value(random) * std::pow(10.0, static_cast<int>(random() % 9) - 4);
            }
            // Slot 0 of each row is left out. starts[t][i] therefore reads row index i + 1.
            starts.push_back(row.data() + 1);
            factors.push_back(value(random));
        }
    }
    std::vector<std::vector<Real>> rows;
    std::vector<const Real*> starts;
    std::vector<Real> factors;
};

// body(set, count, rowCount) for each instruction set, row length and number of rows.
template <class Body>
void ForEachRowCount(Body body) {
    for (const InstructionSet set : MachineSets()) {
        for (int count = 0; count <= 41; ++count) {
            // Every multiple of 7 gets no rows at all, and the other counts get between 1 and 13
            // rows. For example, count 15 gets 3 rows and count 14 gets none.
            const int rowCount = count % 7 == 0 ? 0 : count % 13 + 1;
            SCOPED_TRACE(::testing::Message()
                         << InstructionSetName(set) << " count " << count << " rows " << rowCount);
            body(set, count, rowCount);
        }
    }
}

// memcmp requires the sum for column i to be built as +0 plus the products of rows 0, 1, 2 … in
// that order. Any reordering could round differently. With no rows the sum is +0.
TEST_F(Selection, RowSumsAddInTheOrderOfTheRows) {
    std::mt19937 random(20261214);
    ForEachRowCount([&](InstructionSet set, int count, int rowCount) {
        RandomRows rows(random, count, rowCount, false);
        const std::vector<const Real*>& starts = rows.starts;
        const std::vector<Real>& factors = rows.factors;
        std::vector<Real> sums(static_cast<std::size_t>(count) + 1, -7);
        KernelsFor(set).sumRows(starts.data(), factors.data(), rowCount, sums.data(), count);
        for (int i = 0; i < count; ++i) {
            Real plain = 0;
            for (int t = 0; t < rowCount; ++t)
                plain +=
                    starts[static_cast<std::size_t>(t)][i] * factors[static_cast<std::size_t>(t)];
            EXPECT_EQ(std::memcmp(&sums[static_cast<std::size_t>(i)], &plain, sizeof plain), 0)
                << i;
        }
        // Only count sums may be written. The slot after them must keep -7.
        EXPECT_EQ(sums.back(), -7);
    });
}

// The sums with their sizes, and the residuals' bounds made from them,
// against the plain loops, NaN and infinite entries included.
TEST_F(Selection, SumsWithSizesAndResidualMaximaAreThePlainLoops) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<Real> value(-1E3, 1E3);
    const auto same = [](Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    ForEachRowCount([&](InstructionSet set, int count, int rowCount) {
        RandomRows rows(random, count, rowCount, true);
        const std::vector<const Real*>& starts = rows.starts;
        const std::vector<Real>& factors = rows.factors;
        std::vector<Real> minus(static_cast<std::size_t>(count) + 1), maxima(minus);
        for (std::size_t i = 0; i < minus.size(); ++i) {
            minus[i] = value(random);
            maxima[i] = std::fabs(value(random)) * 1E-3;
        }
        if (count > 3) {
            // rows[0][3] is read through starts as index 2, so the NaN is in column 2 while the
            // infinite minus value is in column 3. Each of them makes that column's bound
            // infinite.
            if (rowCount > 0) rows.rows[0][3] = std::numeric_limits<Real>::quiet_NaN();
            minus[3] = std::numeric_limits<Real>::infinity();
        }
        std::vector<Real> sums(static_cast<std::size_t>(count) + 1, -7), sizes(sums);
        // residualMaxima updates kept in place, raising each entry to the new bound when that
        // bound is larger. That is why kept starts as a copy of maxima.
        std::vector<Real> kept = maxima;
        KernelsFor(set).sumRowsAndSizes(starts.data(), factors.data(), rowCount, sums.data(),
                                        sizes.data(), count);
        KernelsFor(set).residualMaxima(starts.data(), factors.data(), rowCount, minus.data(), 3E-14,
                                       kept.data(), count);
        for (int i = 0; i < count; ++i) {
            const auto u = static_cast<std::size_t>(i);
            Real sum = 0, size = 0;
            for (int t = 0; t < rowCount; ++t) {
                const Real product =
                    starts[static_cast<std::size_t>(t)][i] * factors[static_cast<std::size_t>(t)];
                sum += product;
                size += std::fabs(product);
            }
            EXPECT_TRUE(same(sums[u], sum)) << i;
            EXPECT_TRUE(same(sizes[u], size)) << i;
            const Real a = minus[u];
            // The bound is |sum - a| + 3E-14 * (size + |a|). A NaN bound is taken as +Infinity, so
            // NaN data can never leave a bound that looks small.
            Real v = std::fabs(sum - a) + 3E-14 * (size + std::fabs(a));
            if (std::isnan(v)) v = __builtin_inf();
            EXPECT_TRUE(same(kept[u], maxima[u] > v ? maxima[u] : v)) << i;
        }
        EXPECT_EQ(sums.back(), -7);
        EXPECT_EQ(sizes.back(), -7);
        // The slot after count must be left holding its starting value.
        EXPECT_EQ(kept.back(), maxima.back());
    });
}

// The residual in twice the working precision, against the plain loop of
// error-free steps it replaces, zeros and their signs included.
TEST_F(Selection, TheResidualTakesTheSameStepsAsThePlainLoop) {
    // A Veltkamp split. high + low equals a exactly, and each half has few enough significant bits
    // that products of halves are exact, which the error-free product below relies on.
    const auto split = [](Real a, Real& high, Real& low) {
        const Real c = 134217729.0 * a;
        high = c - (c - a);
        low = a - high;
    };
    std::mt19937 random(20261213);
    std::uniform_real_distribution<Real> value(-1, 1);
    for (const InstructionSet set : MachineSets()) {
        for (int count = 0; count <= 37; ++count) {
            // Multiples of 5 get no columns, so sums and errors must come back unchanged. The
            // other counts get between 1 and 11 columns.
            const int columnCount = count % 5 == 0 ? 0 : count % 11 + 1;
            SCOPED_TRACE(::testing::Message() << InstructionSetName(set) << " count " << count
                                              << " columns " << columnCount);
            std::vector<std::vector<Real>> columns(static_cast<std::size_t>(columnCount));
            std::vector<const Real*> starts;
            std::vector<Real> high, low;
            for (std::vector<Real>& column : columns) {
                column.resize(static_cast<std::size_t>(count) + 1);
                for (Real& v : column)
                    v = random() % 4 == 0 ? 0 : value(random);
                // starts points at data() itself here, not at data() + 1. Index count exists in
                // each column but is never used.
                starts.push_back(column.data());
                high.push_back(value(random) * 1E3);
                // Each coefficient is the pair high + low, with low 2^-54 times high, so that b *
                // low adds a term below the precision of b * high.
                low.push_back(high.back() * 0x1p-54);
            }
            std::vector<Real> sums(static_cast<std::size_t>(count) + 1, -7);
            std::vector<Real> errors(sums);
            for (int i = 0; i < count; ++i) {
                // Every third sum starts as -0.0, so that adding a zero product must keep the sign
                // of zero exactly as the plain steps do.
                sums[static_cast<std::size_t>(i)] = i % 3 == 0 ? -0.0 : value(random);
                errors[static_cast<std::size_t>(i)] = 0;
            }
            std::vector<Real> plainSums(sums), plainErrors(errors);
            KernelsFor(set).residual(starts.data(), high.data(), low.data(), columnCount,
                                     sums.data(), errors.data(), count);
            // Columns make up the outer loop and rows the inner one. The kernel must add the
            // columns into each sum in this same order.
            for (int k = 0; k < columnCount; ++k) {
                const auto u = static_cast<std::size_t>(k);
                Real termHigh, termLow;
                split(high[u], termHigh, termLow);
                for (int i = 0; i < count; ++i) {
                    const auto v = static_cast<std::size_t>(i);
                    const Real b = starts[u][i];
                    Real bHigh, bLow;
                    split(b, bHigh, bLow);
                    const Real product = b * high[u];
                    // The exact rounding error of b * high, built from the split halves. The
                    // grouping of the terms is part of what must match bit for bit.
                    const Real productError =
                        ((bHigh * termHigh - product) + bHigh * termLow + bLow * termHigh) +
                        bLow * termLow;
                    const Real sum = plainSums[v] + -product;
                    const Real z = sum - plainSums[v];
                    // Knuth's two-sum: the exact error of adding -product to the running sum,
                    // found without branches.
                    const Real sumError = (plainSums[v] - (sum - z)) + (-product - z);
                    plainSums[v] = sum;
                    // The error slot collects both exact errors and the low part of the
                    // coefficient. sums + errors then tracks the initial sum minus the sum of b *
                    // (high + low) in roughly twice the working precision.
                    plainErrors[v] += sumError - productError - b * low[u];
                }
            }
            // The loop runs to count inclusive, so the -7 slot must also come back unchanged in
            // both outputs.
            for (int i = 0; i <= count; ++i) {
                const auto v = static_cast<std::size_t>(i);
                EXPECT_EQ(std::memcmp(&sums[v], &plainSums[v], sizeof(Real)), 0) << i;
                EXPECT_EQ(std::memcmp(&errors[v], &plainErrors[v], sizeof(Real)), 0) << i;
            }
        }
    }
}

// A seeded tableau: some rows near a multiple of another, so eliminations
// end near the criterion, and zeros in every column, so pivots leave rows
// alone.
std::unique_ptr<ProblemStore> SeededTableau(Values& values, int m, int n, int levels) {
    auto s = std::make_unique<ProblemStore>();
    s->ConstraintCount = static_cast<int16_t>(m);
    s->ColumnCount = static_cast<int16_t>(n);
    s->LevelCount = static_cast<int16_t>(levels);
    for (int i = 1; i <= m; ++i) {
        s->Rhs[i] = values.Next();
        s->Basis[i] = static_cast<int16_t>(i);
        // like is drawn from 0..i-1. 0 leaves the row independent. Otherwise about two thirds of
        // its entries become a multiple of row like plus noise of order 1E-3, so eliminating one
        // row with another leaves values near the criterion.
        const int like = values.Pick(i);
        const Real multiple = values.Uniform(-2, 2);
        for (int j = 1; j <= n; ++j) {
            s->Tableau[i][j] = values.Next();
            if (like != 0 && values.Pick(3) != 0)
                s->Tableau[i][j] = s->Tableau[like][j] * multiple + values.Next() * 1E-3;
        }
    }
    for (int l = 1; l <= levels; ++l) {
        s->ObjectiveValues[l] = values.Next();
        for (int j = 1; j <= n; ++j)
            s->CriterionRows[l][j] = values.Next();
    }
    return s;
}

// A pivot element of some size, so that no step overflows; false when none.
bool ChoosePivot(const ProblemStore& s, Values& values, int& r, int& c) {
    // Up to 50 random tries for an entry with a magnitude of at least 0.5. If none turns up, the
    // pivot sequence for that tableau stops.
    for (int tries = 0; tries < 50; ++tries) {
        r = 1 + values.Pick(s.ConstraintCount);
        c = 1 + values.Pick(s.ColumnCount);
        if (std::fabs(s.Tableau[r][c]) >= 0.5) return true;
    }
    return false;
}

void ExpectSameStore(const ProblemStore& actual, const ProblemStore& expected) {
    // Whole arrays are compared byte for byte, unused slots included, so a kernel writing past row
    // m or column n fails here too.
    EXPECT_EQ(std::memcmp(&actual.Tableau, &expected.Tableau, sizeof actual.Tableau), 0);
    EXPECT_EQ(std::memcmp(&actual.Rhs, &expected.Rhs, sizeof actual.Rhs), 0);
    EXPECT_EQ(
        std::memcmp(&actual.CriterionRows, &expected.CriterionRows, sizeof actual.CriterionRows),
        0);
    EXPECT_EQ(std::memcmp(&actual.ObjectiveValues, &expected.ObjectiveValues,
                          sizeof actual.ObjectiveValues),
              0);
    EXPECT_EQ(actual.Basis, expected.Basis);
}

// Sequences of pivots from the first tableau on, as the solve loop makes them,
// mixed with plain pivots and whole round-off passes and a criterion that
// changes on the way: every value and the count as the plain loops leave them.
TEST_F(Selection, PivotAndRoundOffMatchesThePivotThenTheRoundOffPass) {
    struct Shape {
        int m, n, levels;
    };
    const Shape shapes[] = {{1, 1, 1},
                            {3, 5, 2},
                            {7, 13, 3},
                            {12, 37, 2},
                            {20, 63, 4},
                            {33, 101, 2},
                            {MaxConstraints, MaxColumns, MaxLevels}};
    for (const InstructionSet set : MachineSets()) {
        // PivotTableau, RoundOffTableau and PivotAndRoundOff use the selected set, so it is
        // switched for each pass and TearDown switches it back.
        ASSERT_TRUE(SelectInstructionSet(set));
        for (const Real zc : Criteria) {
            // Seeds restart for each criterion, so every criterion runs the same tableaux with the
            // same draws.
            unsigned seed = 1;
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(::testing::Message() << InstructionSetName(set) << " criterion " << zc
                                                  << " " << shape.m << " x " << shape.n);
                Values values(seed++, zc);
                auto actual = SeededTableau(values, shape.m, shape.n, shape.levels);
                // The reference copy begins equal to the tableau under test. Pivots are then
                // chosen from it, so both follow the same path.
                auto expected = std::make_unique<ProblemStore>(*actual);
                SolveState state;
                uint32_t expectedCount = 0;
                Real criterion = zc;
                for (int step = 0; step < 12; ++step) {
                    int r = 0, c = 0;
                    if (!ChoosePivot(*expected, values, r, c)) break;
                    state.PivotRow = static_cast<int16_t>(r);
                    state.PivotColumn = static_cast<int16_t>(c);
                    ReferencePivot(*expected, r, c);
                    // The reference always takes the full pivot. Case 0 adds no round-off, case 1
                    // adds the two separate calls, and every other case uses the combined call. In
                    // each case the expected count grows by exactly what the reference pass
                    // counts.
                    switch (values.Pick(8)) {
                        case 0:  // a pivot alone
                            // A false return is what the test requires of each of the three calls.
                            ASSERT_FALSE(PivotTableau(*actual, state));
                            break;
                        case 1:  // the two steps apart
                            ASSERT_FALSE(PivotTableau(*actual, state));
                            RoundOffTableau(*actual, criterion, state.RoundOffCount);
                            expectedCount += ReferenceRoundOff(*expected, criterion);
                            break;
                        case 2:  // another criterion from here on
                            // The new criterion stays in force for the rest of the sequence. Later
                            // steps therefore round off against it.
                            criterion = Criteria[values.Pick(4)];
                            [[fallthrough]];
                        default:
                            ASSERT_FALSE(PivotAndRoundOff(*actual, state, criterion));
                            expectedCount += ReferenceRoundOff(*expected, criterion);
                            break;
                    }
                    ExpectSameStore(*actual, *expected);
                    EXPECT_EQ(static_cast<uint32_t>(state.RoundOffCount), expectedCount);
                    // A fresh SolveState must report tableau 1, and each of the three paths must
                    // add exactly one per pivot.
                    EXPECT_EQ(state.TableauNumber, step + 2);
                    // Later steps build on the state left by earlier ones, so after a first
                    // failure the run stops rather than report follow-on differences.
                    if (::testing::Test::HasFailure()) return;
                }
            }
        }
    }
}

TEST_F(Selection, OnlyTheMachinesInstructionSetsCanBeSelected) {
    // The test treats SSE2 as present on every machine it runs on. It is also the set selected at
    // the end.
    EXPECT_TRUE(Supported(InstructionSet::Sse2));
    for (const InstructionSet set : AllInstructionSets) {
        EXPECT_EQ(SelectInstructionSet(set), Supported(set)) << InstructionSetName(set);
        if (Supported(set)) {
            EXPECT_EQ(SelectedInstructionSet(), set);
        }
    }
    EXPECT_TRUE(SelectInstructionSet(InstructionSet::Sse2));
    // Kernels() must return the very object that KernelsFor gives for the selected set, as shown
    // by comparing their addresses.
    EXPECT_EQ(&Kernels(), &KernelsFor(InstructionSet::Sse2));
}

}  // namespace
}  // namespace pv::testing
