// One seeded problem solved by the engine, with and without the verification
// of its endings, at the default, the finest and the exact zero criterion,
// against glpsol: the same status (optimal, infeasible, unbounded) and the
// same optimum to a relative 1E-9. Where glpsol's floating simplex and its
// exact one (glpsol --exact) differ, the exact one is the reference. Shared by
// the differential test and the benchmark that counts the wrong endings.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/exact_problem.h"
#include "glpsol.h"
#include "random_lp.h"
#include "tests/support/scratch_folder.h"

namespace pv::testing {

inline constexpr Real Tolerance = 1E-9;
inline constexpr std::array<Real, 3> Criteria = {5E-6, 5E-11, 0};

inline bool Agree(const Outcome& a, const Outcome& b) {
    if (a.status != b.status) return false;
    if (a.status != Status::Optimal) return true;
    const Real scale = std::max({1.0, std::fabs(a.objective), std::fabs(b.objective)});
    return std::fabs(a.objective - b.objective) <= Tolerance * scale;
}

// glpsol's verdict on the problem written in the CPLEX LP format, by its
// floating simplex or by its exact one.
inline Outcome GlpsolOutcome(const LpSpec& lp, const ScratchFolder& scratch, bool exact) {
    const std::string lpPath = scratch.File("problem.lp");
    const std::string solutionPath = scratch.File("problem.sol");
    std::ofstream(lpPath) << CplexLpText(lp);
    std::vector<std::string> arguments = {"--lp", lpPath, "--nopresol", "-w", solutionPath};
    if (exact) arguments.push_back("--exact");
    Outcome outcome;
    if (RunGlpsol(arguments) == 0) outcome = OutcomeOf(ReadGlpsolSolution(solutionPath));
    std::remove(lpPath.c_str());
    std::remove(solutionPath.c_str());
    return outcome;
}

// The engine takes each number as the decimal written in the problem's text
// (the shortest that gives the Real back). glpsol reads each into a Real and
// its exact simplex solves with the exact values of those Reals: a problem
// balanced on a knife's edge may differ between the two readings, so the
// engine can take that reading too.
inline Outcome EngineOutcome(
    const LpSpec& lp, Real zeroCriterion, bool verify,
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

// A problem's outcomes: the reference (Unknown where glpsol gave none), and
// at each criterion the engine's without the verification and with it.
struct Comparison {
    Outcome reference;
    std::array<Outcome, Criteria.size()> before, after;
    bool peerDiffered = false;  // glpsol's floating and exact simplex disagreed
    int knifeEdges = 0;         // the exact values of the Reals settled it
};

// glpsol's exact simplex is slow on the larger problems: it is asked only
// where its floating one does not confirm the verified answer.
inline Comparison CompareProblem(const LpSpec& lp, const ScratchFolder& scratch) {
    Comparison result;
    const Outcome floating = GlpsolOutcome(lp, scratch, false);
    result.reference = floating;
    if (floating.status == Status::Unknown) return result;
    bool exactKnown = false;
    for (std::size_t k = 0; k < Criteria.size(); ++k) {
        const Real zero = Criteria[k];
        result.before[k] = EngineOutcome(lp, zero, false);
        Outcome& after = result.after[k];
        after = EngineOutcome(lp, zero, true);
        if (!Agree(after, result.reference) && !exactKnown) {
            exactKnown = true;
            const Outcome exact = GlpsolOutcome(lp, scratch, true);
            result.reference = exact;
            if (exact.status == Status::Unknown) return result;
            result.peerDiffered = !Agree(exact, floating);
        }
        if (!Agree(after, result.reference)) {
            after = EngineOutcome(lp, zero, true, ExactProblem::Reading::ExactValue);
            result.knifeEdges += Agree(after, result.reference);
        }
    }
    return result;
}

// The counts over a generator's problems.
struct Tally {
    std::array<int, 4> statuses{};  // of the references, by Status
    std::array<int, Criteria.size()> wrongBefore{}, wrongAfter{};
    int peerDiffered = 0, knifeEdges = 0;

    void Add(const Comparison& c) {
        ++statuses[static_cast<std::size_t>(c.reference.status)];
        for (std::size_t k = 0; k < Criteria.size(); ++k) {
            wrongBefore[k] += !Agree(c.before[k], c.reference);
            wrongAfter[k] += !Agree(c.after[k], c.reference);
        }
        peerDiffered += c.peerDiffered;
        knifeEdges += c.knifeEdges;
    }

    void Print(const char* what, uint64_t problems) const {
        std::printf("%s: %llu problems, %d optimal, %d infeasible, %d unbounded\n", what,
                    static_cast<unsigned long long>(problems), statuses[0], statuses[1],
                    statuses[2]);
        for (std::size_t k = 0; k < Criteria.size(); ++k) {
            std::printf("  zero criterion %g: %d wrong without the verification, %d with it\n",
                        Criteria[k], wrongBefore[k], wrongAfter[k]);
        }
        std::printf("  glpsol's floating simplex differed from its exact one on %d\n",
                    peerDiffered);
        std::printf("  the decimals and their Reals made different problems %d times\n",
                    knifeEdges);
    }
};

}  // namespace pv::testing
