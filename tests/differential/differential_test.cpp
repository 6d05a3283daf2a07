// The engine against glpsol on seeded random problems: the same status
// (optimal, infeasible, unbounded) and the same optimum to a relative 1E-6.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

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

// glpsol's verdict on the problem written in the CPLEX LP format.
Outcome GlpsolOutcome(const LpSpec& lp, const std::string& stem) {
    const std::string lpPath = stem + ".lp";
    const std::string solutionPath = stem + ".sol";
    std::ofstream(lpPath) << CplexLpText(lp);
    Outcome outcome;
    if (RunGlpsol({"--lp", lpPath, "--nopresol", "-w", solutionPath}) == 0) {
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

Outcome EngineOutcome(const LpSpec& lp, Real zeroCriterion) {
    auto store = MakeStore(lp);
    const SolveState state = SetUpAndSolve(*store, zeroCriterion);
    Outcome outcome;
    // The Extra level holds the sum of the artificial values. An infeasible
    // problem must never be called unbounded, whatever its lower levels do.
    const bool feasible = store->ObjectiveValues[1] <= 1E-6;
    if (state.Unbounded) {
        outcome.status = Status::Unbounded;
    } else if (!feasible) {
        outcome.status = Status::Infeasible;
    } else {
        outcome.status = Status::Optimal;
        outcome.objective = lp.minimize ? store->ObjectiveValues[2] : -store->ObjectiveValues[2];
    }
    return outcome;
}

void ExpectAgreement(const Outcome& ours, const Outcome& peer, Real tolerance, uint64_t seed,
                     Real zeroCriterion) {
    EXPECT_EQ(StatusName(ours.status), StatusName(peer.status))
        << "seed " << seed << ", zero criterion " << zeroCriterion;
    if (ours.status != Status::Optimal || peer.status != Status::Optimal) return;
    const Real scale = std::max({1.0, std::fabs(ours.objective), std::fabs(peer.objective)});
    EXPECT_LE(std::fabs(ours.objective - peer.objective), tolerance * scale)
        << "seed " << seed << ", zero criterion " << zeroCriterion << ": " << ours.objective
        << " against " << peer.objective;
}

// With the finest zero criterion the command line allows, every optimum
// agrees to 1E-6. The default criterion (5E-6, an absolute threshold) gives
// up some accuracy on the large problems with fractional data, as designed:
// there the optimum must agree to 1E-3.
TEST(Differential, EngineAgreesWithGlpsol) {
    constexpr uint64_t Problems = 400;
    constexpr Real Finest = 5E-11;
    constexpr Real Default = 5E-6;
    const ScratchFolder scratch("pv_differential");
    const std::string stem = scratch.File("case");
    int counts[4] = {};
    for (uint64_t seed = 1; seed <= Problems; ++seed) {
        const LpShape shape = ShapeOf(seed);
        const LpSpec lp = RandomLp(seed, shape);
        const Outcome peer = GlpsolOutcome(lp, stem);
        ASSERT_NE(peer.status, Status::Unknown) << "glpsol gave no verdict on seed " << seed;
        ++counts[static_cast<int>(peer.status)];

        const Outcome finest = EngineOutcome(lp, Finest);
        ExpectAgreement(finest, peer, 1E-6, seed, Finest);
        const Outcome standard = EngineOutcome(lp, Default);
        ExpectAgreement(standard, peer, shape.rows <= 30 ? 1E-6 : 1E-3, seed, Default);
    }
    std::printf("%llu problems: %d optimal, %d infeasible, %d unbounded\n",
                static_cast<unsigned long long>(Problems), counts[0], counts[1], counts[2]);
    // The mix must really exercise every ending.
    EXPECT_GT(counts[0], 40);
    EXPECT_GT(counts[1], 40);
    EXPECT_GT(counts[2], 40);
}

}  // namespace
}  // namespace pv::testing
