// Every ending verified against the exact data: small problems the floating
// iteration gets wrong at some zero criterion, each with the ending and the
// optimum it must give.
#include "engine/verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/basis_rebuild.h"
#include "engine/float_certificate.h"
#include "engine/simplex.h"
#include "lp_fixture.h"
#include "tests/differential/random_lp.h"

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

// Five rows of mixed magnitudes (the harder differential generator's first
// problem, its negative right-hand sides turned): the floating iteration ends
// off the optimum 13225 at every criterion, so the tableau is rebuilt.
LpSpec FiveBlends() {
    return {{"X1", "X2", "X3", "X4", "X5"},
            {{"R1", {388, -8100, 0.012, -0.009, 6510}, 'G', 7620.912},
             {"R2", {30, -0.007712, 5960, 0.06757, -0.04}, 'L', 90.09514},
             {"R3", {25.49, 0.00193, -0.4305, 0.01606, 0.006}, 'E', 76.50812},
             {"R4", {1800, 0, 4.51, 0.0075, 0.715}, 'E', 5400.73},
             {"R5", {-0.069, 0, -8863, -0.008, 7.94}, 'E', 7.717}},
            {{"Z", {95, 2, 462, 6900, -860}}},
            false};
}

// However often the tableau is rebuilt (and where the solve finishes in exact
// arithmetic), the driver is told once, and the tableaux are numbered on
// without a gap or a repeat.
TEST(Verification, ARebuildIsToldOnceAndTheNumberingGoesOn) {
    struct Case {
        const char* what;
        LpSpec lp;
        Real zeroCriterion;
        int leastRebuilds;
    };
    const Case cases[] = {
        {"five blends, default", FiveBlends(), Default, 1},
        {"five blends, /z0", FiveBlends(), Exact, 1},
        {"hard 5, default (finished exactly)", HardLp(5), Default, 4},
        {"hard 3, /z0", HardLp(3), Exact, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = MakeStore(c.lp);
        RecordingObserver observer;
        const SolveState state = SetUpAndSolve(*s, c.zeroCriterion, observer);
        EXPECT_EQ(state.Ending, SolveEnding::Optimal);
        EXPECT_GE(state.Rebuilds, c.leastRebuilds);
        EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "rebuilt"), 1);
        int next = 1;
        for (const std::string& event : observer.events) {
            if (event == "rebuilt") continue;
            EXPECT_EQ(event, "T" + std::to_string(next));
            ++next;
        }
        EXPECT_EQ(next - 1, state.TableauNumber);
    }
    auto s = MakeStore(FiveBlends());
    SetUpAndSolve(*s, Default);
    EXPECT_NEAR(UserOptimum(*s), 13225, 1E-9 * 13225);
}

// The verifier on endings handed to it as they are and with a figure or a
// claim made wrong: it must accept the right ones, including a figure off by
// less than its printed precision (the optimum only in its last bits), and
// refuse every wrong one.
TEST(Verification, WrongEndingsAreRefusedAndRightOnesAccepted) {
    // The help's example (maximum 14 at X1 = 4, X2 = 2, X3 = 5).
    const LpSpec example = HelpTextExample();
    // X1 - X2 < 1; maximise X1 + X2: unbounded along X2.
    const LpSpec ray{{"X1", "X2"}, {{"C1", {1, -1}, 'L', 1}}, {{"Z", {1, 1}}}, false};
    // X1 + X2 < 1, X1 > 2: no feasible point.
    const LpSpec infeasible{
        {"X1", "X2"}, {{"C1", {1, 1}, 'L', 1}, {"C2", {1, 0}, 'G', 2}}, {{"Z", {1, 1}}}, false};
    const auto basicRow = [](const ProblemStore& s, int column) {
        for (int i = 1; i <= s.ConstraintCount; ++i) {
            if (s.Basis[i] == column) return i;
        }
        return 0;
    };
    using Tamper = std::function<void(ProblemStore&, SolveState&)>;
    const Tamper nothing = [](ProblemStore&, SolveState&) {};
    struct Case {
        const char* what;
        const LpSpec* lp;
        int stopAfter;  // 0: solved to its ending
        Tamper tamper;
        bool agrees;
        // Refused on the proved figures of the accurate tableau of the same
        // basis, without the exact factors.
        bool byRebuild = false;
    };
    const Case cases[] = {
        {"the optimum as solved", &example, 0, nothing, true},
        {"the optimum off in the last printed digit", &example, 0,
         [](ProblemStore& s, SolveState&) { s.ObjectiveValues[2] -= 0.001; }, false, true},
        {"the optimum off below the printed precision, above 1E-10", &example, 0,
         [](ProblemStore& s, SolveState&) { s.ObjectiveValues[2] -= 1E-7; }, false, true},
        {"the optimum off in its last bits", &example, 0,
         [](ProblemStore& s, SolveState&) { s.ObjectiveValues[2] *= 1 + 1E-13; }, true},
        {"a basic value tampered", &example, 0,
         [&](ProblemStore& s, SolveState&) { s.Rhs[basicRow(s, 1)] += 0.01; }, false, true},
        {"a shadow price tampered", &example, 0,
         [](ProblemStore& s, SolveState&) { s.CriterionRows[2][s.InitialBasis[1]] *= 1.01; }, false,
         true},
        {"a shadow price shown as zero", &example, 0,
         [](ProblemStore& s, SolveState&) { s.CriterionRows[2][s.InitialBasis[1]] = 0; }, false,
         true},
        {"a range moved by an entry of the final tableau", &example, 0,
         [&](ProblemStore& s, SolveState&) { s.Tableau[basicRow(s, 2)][s.InitialBasis[1]] *= 2; },
         false},
        {"a basis short of the optimum claimed optimal", &example, 2,
         [](ProblemStore&, SolveState& state) { state.Ending = SolveEnding::Optimal; }, false,
         true},
        {"the optimum claimed unbounded", &example, 0,
         [](ProblemStore& s, SolveState& state) {
             state.Ending = SolveEnding::Unbounded;
             state.CurrentLevel = 2;
             state.PivotColumn = s.InitialBasis[1];
         },
         false},
        {"the optimum claimed not feasible", &example, 0,
         [](ProblemStore&, SolveState& state) { state.Ending = SolveEnding::NotFeasible; }, false},
        {"a ray as found", &ray, 0, nothing, true},
        {"a ray claimed along a column that is none", &ray, 0,
         [](ProblemStore&, SolveState& state) { state.PivotColumn = 3; }, false},
        {"no feasible point as found", &infeasible, 0, nothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = MakeStore(*c.lp);
        StopAfter observer(c.stopAfter == 0 ? 1000 : c.stopAfter);
        SolveState state = SetUpAndSolve(*s, Default, observer, {.verify = false});
        const ExactProblem exact = TypedNumbers(*MakeStore(*c.lp));
        c.tamper(*s, state);
        TableauSnapshot before, after;
        before.Save(*s);
        ExactTableau tableau;
        const EndingCheck check = VerifyEnding(*s, exact, state, Default, tableau);
        EXPECT_EQ(check.agrees, c.agrees);
        EXPECT_EQ(check.rebuilt, c.byRebuild);
        // A tableau rebuilt to judge by, and not kept, is put back as it was.
        after.Save(*s);
        if (!check.rebuilt) {
            EXPECT_EQ(after.tableau, before.tableau);
            EXPECT_EQ(after.criteria, before.criteria);
            EXPECT_EQ(after.rhs, before.rhs);
            EXPECT_EQ(after.objectiveValues, before.objectiveValues);
        }
    }
}

// The quick check settles, without the exact factors, an optimum where a
// ">" row's surplus is basic: its Extra column is then exactly the negated
// unit column of that row, its criteria exact (zero below the Extra level).
// Tampering with what it then takes as exact must still be refused.
TEST(Verification, QuickCheckSettlesTheExtraColumnOfABasicSurplus) {
    // C1: X1 + X2 < 4, C2: X1 - X2 < 2, C3: X1 > 1; maximise 2X1 + X2:
    // 7 at X1 = 3, X2 = 1, the surplus of C3 basic at 2.
    const LpSpec surplusBasic{
        {"X1", "X2"},
        {{"C1", {1, 1}, 'L', 4}, {"C2", {1, -1}, 'L', 2}, {"C3", {1, 0}, 'G', 1}},
        {{"Z", {2, 1}}},
        false};
    using Tamper = std::function<void(ProblemStore&)>;
    struct Case {
        const char* what;
        Tamper tamper;
        bool agrees;
    };
    const Case cases[] = {
        {"as solved", [](ProblemStore&) {}, true},
        {"the Extra column's criterion made non-zero",
         [](ProblemStore& s) { s.CriterionRows[2][s.InitialBasis[3]] = 0.5; }, false},
        {"the Extra column's entry moved off its unit",
         [](ProblemStore& s) {
             for (int i = 1; i <= s.ConstraintCount; ++i) {
                 if (s.Tableau[i][s.InitialBasis[3]] != 0) s.Tableau[i][s.InitialBasis[3]] *= 2;
             }
         },
         false},
        {"the optimum off below the printed precision",
         [](ProblemStore& s) { s.ObjectiveValues[2] -= 1E-7; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = MakeStore(surplusBasic);
        SolveState state = SetUpAndSolve(*s, Default, {.verify = false});
        ASSERT_EQ(state.Ending, SolveEnding::Optimal);
        EXPECT_NEAR(UserOptimum(*s), 7, 1E-12);
        const ExactProblem exact = TypedNumbers(*MakeStore(surplusBasic));
        c.tamper(*s);
        FeasibilityTest feasibility;
        ShownRanges ranges;
        if (c.agrees) {
            EXPECT_TRUE(CertifyOptimalEnding(*s, exact, state, Default, feasibility, ranges));
        }
        ExactTableau tableau;
        EXPECT_EQ(VerifyEnding(*s, exact, state, Default, tableau).agrees, c.agrees);
    }
}

// Where the floating inverse has drifted too far for the quick check, the
// accurate tableau of the same basis, its signs proved, shows the ending
// wrong without the exact factors, and is handed over for the rebuild.
TEST(Verification, TheRebuiltTableauDisprovesADriftedEnding) {
    auto s = MakeStore(FiveBlends());
    const SolveState state = SetUpAndSolve(*s, Default, {.verify = false});
    ASSERT_EQ(state.Ending, SolveEnding::Optimal);
    EXPECT_GT(std::fabs(UserOptimum(*s) - 13225), 1);
    const ExactProblem exact = TypedNumbers(*MakeStore(FiveBlends()));
    ExactTableau tableau;
    const EndingCheck check = VerifyEnding(*s, exact, state, Default, tableau);
    const auto basis = s->Basis;
    EXPECT_FALSE(check.agrees);
    EXPECT_TRUE(check.rebuilt);
    EXPECT_EQ(s->Basis, basis);
    // The floating tableau claimed an optimum this basis does not hold.
    SolveState replay;
    TestOptimality(*s, replay);
    EXPECT_FALSE(replay.Optimal);
}

// A right ending whose floating inverse has drifted too far for the quick
// check (the harder generator's problem 86 at the default criterion): the
// accurate inverse of the same basis proves its figures, and the floating
// tableau stays as it was, every byte of its reports with it.
TEST(Verification, TheAccurateInverseSettlesARightEndingThatDrifted) {
    const LpSpec lp = HardLp(86);
    auto s = MakeStore(lp);
    const SolveState state = SetUpAndSolve(*s, Default, {.verify = false});
    ASSERT_EQ(state.Ending, SolveEnding::Optimal);
    const ExactProblem exact = TypedNumbers(*MakeStore(lp));
    FeasibilityTest feasibility;
    ShownRanges ranges;
    EXPECT_FALSE(CertifyOptimalEnding(*s, exact, state, Default, feasibility, ranges));
    auto accurate = MakeStore(lp);
    *accurate = *s;
    ASSERT_TRUE(RebuildTableau(
        exact, *accurate, {s->Basis.data(), static_cast<std::size_t>(s->ConstraintCount + 1)}));
    EXPECT_TRUE(CertifyOptimalEnding(*s, exact, state, Default, feasibility, ranges,
                                     TableauInverse(*accurate)));

    TableauSnapshot before, after;
    before.Save(*s);
    ExactTableau tableau;
    const EndingCheck check = VerifyEnding(*s, exact, state, Default, tableau);
    EXPECT_TRUE(check.agrees);
    EXPECT_FALSE(check.rebuilt);
    after.Save(*s);
    EXPECT_EQ(after.tableau, before.tableau);
    EXPECT_EQ(after.criteria, before.criteria);
    EXPECT_EQ(after.rhs, before.rhs);
}

}  // namespace
}  // namespace pv::testing
