// Every ending verified against the exact data: small problems the floating
// iteration gets wrong at some zero criterion, each with the ending and the
// optimum it must give.
#include "engine/verification.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lp_fixture.h"

namespace pv::testing {
namespace {

constexpr Real Default = 5E-6;
constexpr Real Finest = 5E-11;
constexpr Real Exact = 0;

struct NamedCase {
    const char* what;
    LpSpec lp;
    Real zeroCriterion;
    SolveEnding ending;
    Real optimum;  // in the user's sign, for an optimal ending
    bool feasible;
};

Real UserOptimum(const ProblemStore& s) {
    return s.Minimize ? s.ObjectiveValues[2] : -s.ObjectiveValues[2];
}

std::vector<NamedCase> NamedCases() {
    // C1: 1000X0 + 0.001X2 = 1; maximise X2. The entry 0.000001 that makes
    // X2 basic is below the default criterion.
    const LpSpec tinyEntry{{"X0", "X2"}, {{"C1", {1000, 0.001}, 'E', 1}}, {{"Z", {0, 1}}}, false};
    // C1: X2 > 8, C2: 5X1 - 9X2 > -11; maximise -3X2.
    const LpSpec rayAtZero{
        {"X2", "X1"}, {{"C1", {1, 0}, 'G', 8}, {"C2", {-9, 5}, 'G', -11}}, {{"Z", {-3, 0}}}, false};
    // C1: -2X1 + X2 + X3 = 14, C2: 7X1 - X2 - 3X3 < -8, C3: -4X1 + 8X2 < 46;
    // maximise -5X1 + X2 + 7X3.
    const LpSpec noisyLevel{
        {"X1", "X2", "X3"},
        {{"C1", {-2, 1, 1}, 'E', 14}, {"C2", {7, -1, -3}, 'L', -8}, {"C3", {-4, 8, 0}, 'L', 46}},
        {{"Z", {-5, 1, 7}}},
        false};
    // C1: -X1 > 0, C2: X1 + X2 < 3; maximise X1 + X2: an Extra column stays
    // basic at zero in the row of C1.
    const LpSpec zeroExtra{
        {"X1", "X2"}, {{"C1", {-1, 0}, 'G', 0}, {"C2", {1, 1}, 'L', 3}}, {{"Z", {1, 1}}}, false};
    return {
        {"tiny entry, default criterion", tinyEntry, Default, SolveEnding::Optimal, 1000, true},
        {"tiny entry, finest criterion", tinyEntry, Finest, SolveEnding::Optimal, 1000, true},
        {"tiny entry, exact criterion", tinyEntry, Exact, SolveEnding::Optimal, 1000, true},
        {"ray at /z0", rayAtZero, Exact, SolveEnding::Optimal, -24, true},
        {"ray, default criterion", rayAtZero, Default, SolveEnding::Optimal, -24, true},
        {"noisy Extra level at /z0", noisyLevel, Exact, SolveEnding::Optimal, 404, true},
        {"noisy Extra level, default", noisyLevel, Default, SolveEnding::Optimal, 404, true},
        {"Extra at zero, default", zeroExtra, Default, SolveEnding::Optimal, 3, true},
        {"Extra at zero, /z0", zeroExtra, Exact, SolveEnding::Optimal, 3, true},
    };
}

TEST(Verification, NamedSmallProblemsEndRight) {
    for (const NamedCase& c : NamedCases()) {
        SCOPED_TRACE(c.what);
        auto s = MakeStore(c.lp);
        const SolveState state = SetUpAndSolve(*s, c.zeroCriterion);
        EXPECT_EQ(state.Ending, c.ending);
        EXPECT_EQ(state.Feasibility.feasible, c.feasible);
        if (c.ending == SolveEnding::Optimal) {
            EXPECT_NEAR(UserOptimum(*s), c.optimum, 1E-9 * std::max(1.0, std::fabs(c.optimum)));
        }
    }
}

// The same problems as the floating iteration alone ends them: the faults
// the verification is there for.
TEST(Verification, WithoutItTheFloatingIterationFails) {
    struct Case {
        std::size_t named;  // index into NamedCases
        SolveEnding ending;
        bool feasible;
        Real optimum;
    };
    const Case cases[] = {
        {0, SolveEnding::Unbounded, true, 0},
        {3, SolveEnding::Unbounded, true, 0},
        {5, SolveEnding::Optimal, true, 63.5},
        {7, SolveEnding::Optimal, false, 0},
    };
    const std::vector<NamedCase> named = NamedCases();
    for (const Case& c : cases) {
        const NamedCase& problem = named[c.named];
        SCOPED_TRACE(problem.what);
        auto s = MakeStore(problem.lp);
        const SolveState state = SetUpAndSolve(*s, problem.zeroCriterion, {.verify = false});
        EXPECT_EQ(state.Ending, c.ending);
        if (c.ending != SolveEnding::Optimal) continue;
        EXPECT_EQ(state.Feasibility.feasible, c.feasible);
        if (c.feasible) {
            EXPECT_NEAR(UserOptimum(*s), c.optimum, 1E-9);
        }
    }
}

}  // namespace
}  // namespace pv::testing
