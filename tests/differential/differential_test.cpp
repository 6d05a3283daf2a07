// The engine against glpsol on seeded random problems, at the default, the
// finest and the exact zero criterion: the same status (optimal, infeasible,
// unbounded) and the same optimum to a relative 1E-9 on every problem. Where
// glpsol's floating simplex and its exact one (glpsol --exact) differ, the
// exact one is the reference. Each run also tells how many problems the
// floating iteration alone gets wrong, without the verification of its endings
// (against glpsol's floating simplex where it confirms the verified answer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>

#include "glpsol.h"
#include "random_lp.h"
#include "tests/support/scratch_folder.h"

namespace pv::testing {
namespace {

enum class Status { Optimal, Infeasible, Unbounded, Unknown };

const char* StatusName(Status status) {
    switch (status) {
        case Status::Optimal:
            return "optimal";
        case Status::Infeasible:
            return "infeasible";
        case Status::Unbounded:
            return "unbounded";
        default:
            return "unknown";
    }
}

struct Outcome {
    Status status = Status::Unknown;
    Real objective = 0;
};

constexpr Real Tolerance = 1E-9;
constexpr std::array<Real, 3> Criteria = {5E-6, 5E-11, 0};

bool Agree(const Outcome& a, const Outcome& b) {
    if (a.status != b.status) return false;
    if (a.status != Status::Optimal) return true;
    const Real scale = std::max({1.0, std::fabs(a.objective), std::fabs(b.objective)});
    return std::fabs(a.objective - b.objective) <= Tolerance * scale;
}

// glpsol's verdict on the problem written in the CPLEX LP format, by its
// floating simplex or by its exact one.
Outcome GlpsolOutcome(const LpSpec& lp, const ScratchFolder& scratch, bool exact) {
    const std::string lpPath = scratch.File("problem.lp");
    const std::string solutionPath = scratch.File("problem.sol");
    std::ofstream(lpPath) << CplexLpText(lp);
    std::vector<std::string> arguments = {"--lp", lpPath, "--nopresol", "-w", solutionPath};
    if (exact) arguments.push_back("--exact");
    Outcome outcome;
    if (RunGlpsol(arguments) == 0) {
        const GlpsolVerdict verdict = ReadGlpsolSolution(solutionPath);
        outcome.objective = verdict.objective;
        if (verdict.primal == 'f' && verdict.dual == 'f') outcome.status = Status::Optimal;
        if (verdict.primal == 'n') outcome.status = Status::Infeasible;
        if (verdict.primal == 'f' && verdict.dual == 'n') outcome.status = Status::Unbounded;
    }
    std::remove(lpPath.c_str());
    std::remove(solutionPath.c_str());
    return outcome;
}

// The engine takes each number as the decimal written in the problem's text
// (the shortest that gives the Real back). glpsol reads each into a Real and
// its exact simplex solves with the exact values of those Reals: a problem
// balanced on a knife's edge may differ between the two readings, so the
// engine can take that reading too.
Outcome EngineOutcome(const LpSpec& lp, Real zeroCriterion, bool verify,
                      ExactProblem::Reading reading = ExactProblem::Reading::ShortestDecimal) {
    auto store = MakeStore(lp);
    const ExactProblem exact = ExactProblem::FromStore(*store, reading);
    SolveState state;
    RecordingObserver observer;
    if (!SetUpTableau(*store, zeroCriterion)) {
        SaveInitialTableau(*store);
        Solve(*store, exact, state, zeroCriterion, observer, {.verify = verify});
    }
    Outcome outcome;
    switch (state.Ending) {
        case SolveEnding::Unbounded:
            outcome.status = Status::Unbounded;
            break;
        case SolveEnding::NotFeasible:
            outcome.status = Status::Infeasible;
            break;
        case SolveEnding::Optimal:
            outcome.status = state.Feasibility.feasible ? Status::Optimal : Status::Infeasible;
            outcome.objective =
                lp.minimize ? store->ObjectiveValues[2] : -store->ObjectiveValues[2];
            break;
        default:
            break;
    }
    return outcome;
}

// Every problem of a generator at the three criteria. glpsol's exact simplex
// is asked where its floating one and the engine do not agree.
void CompareWithGlpsol(const char* what, uint64_t problems,
                       const std::function<LpSpec(uint64_t)>& generate) {
    const ScratchFolder scratch("pv_differential");
    std::array<int, 4> statuses{};
    std::array<int, Criteria.size()> wrongBefore{}, wrongAfter{};
    int peerDiffered = 0, knifeEdges = 0;
    for (uint64_t seed = 1; seed <= problems; ++seed) {
        const LpSpec lp = generate(seed);
        const Outcome floating = GlpsolOutcome(lp, scratch, false);
        ASSERT_NE(floating.status, Status::Unknown) << "glpsol gave no verdict on seed " << seed;
        bool exactKnown = false;
        Outcome reference = floating;
        const auto exactReference = [&]() {
            if (exactKnown) return;
            exactKnown = true;
            const Outcome exact = GlpsolOutcome(lp, scratch, true);
            ASSERT_NE(exact.status, Status::Unknown) << "glpsol --exact failed on seed " << seed;
            if (!Agree(exact, floating)) ++peerDiffered;
            reference = exact;
        };
        for (std::size_t k = 0; k < Criteria.size(); ++k) {
            const Real zero = Criteria[k];
            const Outcome before = EngineOutcome(lp, zero, false);
            Outcome after = EngineOutcome(lp, zero, true);
            // The exact simplex is slow on the larger problems: it is asked
            // only where the floating one does not confirm the verified answer.
            if (!Agree(after, reference)) exactReference();
            if (!Agree(after, reference)) {
                after = EngineOutcome(lp, zero, true, ExactProblem::Reading::ExactValue);
                knifeEdges += Agree(after, reference);
            }
            wrongBefore[k] += !Agree(before, reference);
            wrongAfter[k] += !Agree(after, reference);
            EXPECT_EQ(std::string(StatusName(after.status)), StatusName(reference.status))
                << what << " seed " << seed << ", zero criterion " << zero;
            if (after.status == Status::Optimal && reference.status == Status::Optimal) {
                EXPECT_TRUE(Agree(after, reference))
                    << what << " seed " << seed << ", zero criterion " << zero << ": "
                    << after.objective << " against " << reference.objective;
            }
        }
        ++statuses[static_cast<std::size_t>(reference.status)];
    }
    std::printf("%s: %llu problems, %d optimal, %d infeasible, %d unbounded\n", what,
                static_cast<unsigned long long>(problems), statuses[0], statuses[1], statuses[2]);
    for (std::size_t k = 0; k < Criteria.size(); ++k) {
        std::printf("  zero criterion %g: %d wrong without the verification, %d with it\n",
                    Criteria[k], wrongBefore[k], wrongAfter[k]);
    }
    std::printf("  glpsol's floating simplex differed from its exact one on %d\n", peerDiffered);
    std::printf("  the decimals and their Reals made different problems %d times\n", knifeEdges);
    // The mix must really exercise every ending.
    for (int count : {statuses[0], statuses[1], statuses[2]})
        EXPECT_GT(count, static_cast<int>(problems / 20)) << what;
}

TEST(Differential, EngineAgreesWithGlpsol) {
    CompareWithGlpsol("small whole and two-decimal coefficients", 400,
                      [](uint64_t seed) { return RandomLp(seed); });
}

TEST(Differential, HarderProblemsAgreeWithGlpsol) {
    CompareWithGlpsol("decimals from 0.001 to 10 000, degenerate, dense at the capacity", 100,
                      [](uint64_t seed) { return HardLp(seed); });
}

}  // namespace
}  // namespace pv::testing
