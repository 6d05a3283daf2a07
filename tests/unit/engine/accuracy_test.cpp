// The accuracy check: the final tableau rebuilt from the basis inverse and
// compared with the one the iterations left.
#include "engine/accuracy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lp_fixture.h"

namespace pv::testing {
namespace {

TEST(CheckAccuracy, SolvedTableauAgreesWithItsRecomputation) {
    SolvedLp solved = SolveLp(HelpTextExample());
    ASSERT_EQ(solved.state.Ending, SolveEnding::Optimal);
    const AccuracyMeasures measures = CheckAccuracy(*solved.store);
    EXPECT_FALSE(measures.Fault);
    EXPECT_LT(measures.Inaccuracy, 1E-12);
    EXPECT_LT(measures.NonOptimality, 1E-12);
}

// Without a pivot the inverse is the identity: the recomputation is the initial
// tableau itself, and every column whose first non-zero criterion is positive
// adds its square: X2 (1) and X3 (3) at the Extra level; X1 and cond3 are closed
// by a negative one.
TEST(CheckAccuracy, InitialTableauIsReproducedAndItsOpenCriteriaCount) {
    auto s = MakeStore(HelpTextExample());
    ASSERT_FALSE(SetUpTableau(*s, 5E-6));
    s->InitialRhs = s->Rhs;
    s->InitialTableau = s->Tableau;
    const AccuracyMeasures measures = CheckAccuracy(*s);
    EXPECT_EQ(measures.Inaccuracy, 0);
    EXPECT_DOUBLE_EQ(measures.NonOptimality, std::sqrt(10.0));
}

// A problem whose initial tableau is already optimal: nothing to recompute
// differs, and no criterion is open.
TEST(CheckAccuracy, OptimalWithoutAPivot) {
    SolvedLp solved = SolveLp({{"X1", "X2"}, {{"C1", {1, 1}, 'L', 4}}, {{"COST", {1, 2}}}, true});
    ASSERT_EQ(solved.state.TableauNumber, 1);
    const AccuracyMeasures measures = CheckAccuracy(*solved.store);
    EXPECT_EQ(measures.Inaccuracy, 0);
    EXPECT_EQ(measures.NonOptimality, 0);
}

// A tableau in range whose squared differences are not: the arithmetic's
// fault, never an infinite or a NaN turned into a zero inaccuracy.
TEST(CheckAccuracy, OverflowIsAFault) {
    SolvedLp solved = SolveLp(HelpTextExample());
    solved.store->Rhs[1] = 1E200;
    EXPECT_EQ(CheckAccuracy(*solved.store).Fault.code, 205);
}

// Each part of the tableau takes part: right-hand side, coefficients, criteria.
TEST(CheckAccuracy, EveryPartOfTheTableauIsCompared) {
    struct Case {
        const char* part;
        void (*spoil)(ProblemStore&);
    };
    const Case cases[] = {
        {"rhs", [](ProblemStore& s) { s.Rhs[1] += 0.5; }},
        {"coefficient", [](ProblemStore& s) { s.Tableau[2][1] += 0.5; }},
        {"criterion", [](ProblemStore& s) { s.CriterionRows[2][4] += 0.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        SolvedLp solved = SolveLp(
            {{"X1", "X2"}, {{"C1", {1, 0}, 'E', 4}, {"C2", {0, 1}, 'L', 3}}, {{"Z", {1, 1}}}});
        ASSERT_EQ(solved.state.Ending, SolveEnding::Optimal);
        ASSERT_EQ(CheckAccuracy(*solved.store).Inaccuracy, 0);
        c.spoil(*solved.store);
        EXPECT_EQ(CheckAccuracy(*solved.store).Inaccuracy, 0.5);
    }
}

}  // namespace
}  // namespace pv::testing
