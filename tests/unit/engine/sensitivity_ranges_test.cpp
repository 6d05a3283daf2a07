// The sensitivity ranges read off a solved tableau: open ends, the zero
// criterion's part, and a quotient beyond the range of Real.
#include <gtest/gtest.h>

#include "engine/ranges.h"
#include "lp_fixture.h"

namespace pv::testing {
namespace {

// A non-basic variable may only get worse in one direction: down to -infinite
// in a maximisation, up to infinite in a minimisation.
TEST(CoefficientRange, NonBasicVariableIsOpenOnOneSide) {
    struct Case {
        bool minimize;
        Real low, high;
    };
    const Case cases[] = {{false, -Infinity, 3}, {true, 1, Infinity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimize);
        const LpSpec lp =
            c.minimize ? LpSpec{{"X1", "X2"}, {{"C1", {1, 1}, 'G', 4}}, {{"Z", {1, 3}}}, true}
                       : LpSpec{{"X1", "X2"}, {{"C1", {1, 1}, 'L', 4}}, {{"Z", {3, 1}}}};
        const SolvedLp solved = SolveLp(lp);
        ASSERT_EQ(solved.state.Ending, SolveEnding::Optimal);
        ASSERT_EQ(solved.store->ColumnNames[solved.store->Basis[1]], "X1");
        const RangeResult result = CoefficientRange(*solved.store, 2, 5E-6);
        EXPECT_FALSE(result.fault);
        EXPECT_EQ(result.range.low, c.low);
        EXPECT_EQ(result.range.high, c.high);
    }
}

// With a zero criterion of 0 every entry passes the magnitude test; the sign
// tests alone keep zero divisors out, and the ranges do not change.
TEST(Ranges, ZeroCriterionZeroGivesTheSameRanges) {
    const SolvedLp solved = SolveLp(HelpTextExample());
    const ProblemStore& s = *solved.store;
    for (int j = 1; j <= 5; ++j) {
        const BoundRange a = CoefficientRange(s, j, 5E-6).range;
        const BoundRange b = CoefficientRange(s, j, 0).range;
        EXPECT_EQ(a.low, b.low) << j;
        EXPECT_EQ(a.high, b.high) << j;
    }
    for (int i = 1; i <= 3; ++i) {
        const BoundRange a = RhsRange(s, i, 5E-6).range;
        const BoundRange b = RhsRange(s, i, 0).range;
        EXPECT_EQ(a.low, b.low) << i;
        EXPECT_EQ(a.high, b.high) << i;
    }
}

// With a zero criterion of 0 a tiny divisor passes the magnitude test; a
// quotient beyond the range of Real is handed back as the arithmetic's fault.
TEST(Ranges, QuotientOverflowIsAFault) {
    SolvedLp rhs = SolveLp(HelpTextExample());
    rhs.store->Tableau[1][rhs.store->InitialBasis[1]] = 1E-300;
    rhs.store->Rhs[1] = 1E100;
    EXPECT_EQ(RhsRange(*rhs.store, 1, 0).fault.code, 205);

    SolvedLp cost = SolveLp(HelpTextExample());
    ProblemStore& s = *cost.store;
    const int basic = s.Basis[1];
    const int slack = 4;  // cond1, not basic at the optimum
    s.Tableau[1][slack] = 1E-300;
    s.CriterionRows[2][slack] = -1E100;
    EXPECT_EQ(CoefficientRange(s, basic, 0).fault.code, 205);
    // A fault is not left behind for the next range.
    EXPECT_FALSE(RhsRange(s, 2, 5E-6).fault);
}

// An inverse column with nothing above the zero criterion leaves both ends open.
TEST(RhsRange, NoEntryAboveTheCriterionIsUnbounded) {
    SolvedLp solved = SolveLp(HelpTextExample());
    ProblemStore& s = *solved.store;
    const int c = s.InitialBasis[1];
    for (int r = 1; r <= s.ConstraintCount; ++r)
        s.Tableau[r][c] = 4E-6;
    const BoundRange range = RhsRange(s, 1, 5E-6).range;
    EXPECT_EQ(range.low, -Infinity);
    EXPECT_EQ(range.high, Infinity);
}

}  // namespace
}  // namespace pv::testing
