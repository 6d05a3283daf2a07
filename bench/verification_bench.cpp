// What the verification of every ending costs and what it mends, not a test:
// seeded problems solved with and without it, at the three zero criteria, the
// time of each and how its solve ended (rebuilds, exact arithmetic).
//
//   verification_bench [SEED ...]   (the capacity problem and the harder
//                                    generator's dense problems by default)
//   verification_bench --cost [RUNS] the capacity problem at the default
//                                    criterion: the median microseconds of the
//                                    solve without and with the verification
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/capacity_problem.h"
#include "tests/differential/random_lp.h"

namespace pv::testing {
namespace {

struct Run {
    double microseconds = 0;
    SolveState state;
    Real optimum = 0;
};

Run Timed(const ProblemStore& problem, const ExactProblem& exact, Real zero, bool verify) {
    Run run;
    auto work = std::make_unique<ProblemStore>(problem);
    RecordingObserver observer;
    const auto start = std::chrono::steady_clock::now();
    if (!SetUpTableau(*work, zero)) {
        SaveInitialTableau(*work);
        Solve(*work, exact, run.state, zero, observer, {.verify = verify});
    }
    run.microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    run.optimum = work->Minimize ? work->ObjectiveValues[2] : -work->ObjectiveValues[2];
    return run;
}

const char* EndingName(const SolveState& state) {
    switch (state.Ending) {
        case SolveEnding::Optimal:
            return state.Feasibility.feasible ? "optimal" : "not feasible";
        case SolveEnding::NotFeasible:
            return "not feasible";
        case SolveEnding::Unbounded:
            return "unbounded";
        default:
            return "other";
    }
}

void Measure(const std::string& name, const LpSpec& lp) {
    const auto problem = MakeStore(lp);
    const ExactProblem exact = TypedNumbers(*problem);
    for (const Real zero : {5E-6, 5E-11, 0.0}) {
        // The best of a few runs of each, to stand clear of the machine's noise.
        Run without, with;
        without.microseconds = with.microseconds = 1E30;
        for (int k = 0; k < 3; ++k) {
            const Run a = Timed(*problem, exact, zero, false);
            if (a.microseconds < without.microseconds) without = a;
            const Run b = Timed(*problem, exact, zero, true);
            if (b.microseconds < with.microseconds) with = b;
        }
        std::printf(
            "%-24s z=%-7g %9.0f us %-12s %14.6f | verified %9.0f us %-12s %14.6f  "
            "tableaux %d rebuilds %d%s\n",
            name.c_str(), zero, without.microseconds, EndingName(without.state), without.optimum,
            with.microseconds, EndingName(with.state), with.optimum, with.state.TableauNumber,
            with.state.Rebuilds, with.state.FinishedExactly ? " exact finish" : "");
    }
}

// The runs taken in turns, so that a busy machine weighs on both alike.
void MeasureCost(const LpSpec& lp, int runs) {
    const auto problem = MakeStore(lp);
    const ExactProblem exact = TypedNumbers(*problem);
    std::vector<double> without, with;
    int rebuilds = 0;
    for (int k = 0; k < runs; ++k) {
        without.push_back(Timed(*problem, exact, 5E-6, false).microseconds);
        const Run verified = Timed(*problem, exact, 5E-6, true);
        with.push_back(verified.microseconds);
        rebuilds += verified.state.Rebuilds;
    }
    const auto median = [](std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    std::printf("%.0f %.0f %d\n", median(without), median(with), rebuilds);
}

}  // namespace
}  // namespace pv::testing

int main(int argc, char** argv) {
    using namespace pv::testing;
    const auto capacity = [] {
        return CapacityProblem(20261212, pv::MaxConstraints, pv::MaxVariables);
    };
    if (argc > 1 && std::string(argv[1]) == "--cost") {
        MeasureCost(capacity(), argc > 2 ? std::atoi(argv[2]) : 201);
        return 0;
    }
    if (argc > 1) {
        for (int k = 1; k < argc; ++k) {
            const uint64_t seed = std::strtoull(argv[k], nullptr, 10);
            Measure("hard " + std::to_string(seed), HardLp(seed));
        }
        return 0;
    }
    Measure("capacity 20261212", capacity());
    Measure("capacity mixed 20261212",
            CapacityProblem(20261212, pv::MaxConstraints, pv::MaxVariables, true));
    for (const uint64_t seed : {9, 19, 29})
        Measure("hard " + std::to_string(seed), HardLp(seed));
    return 0;
}
