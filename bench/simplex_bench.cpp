// Speed of the simplex engine in process: set-up and solve of the seeded dense
// capacity problem (80 constraints, 120 variables) and of the hard mixed one
// (<, > and = rows, about 540 pivots; also without the verification, the
// designed iteration alone), and one pivot; each with the vector
// kernels of every instruction set the machine runs. The solves report the
// time per pivot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/capacity_problem.h"
#include "engine/tableau_kernels.h"
#include "tests/unit/engine/lp_fixture.h"

namespace pv::testing {
namespace {

constexpr int Seed = 20261212;

// Set-up and the shipped solve, its endings verified unless `verify` is
// false (the designed iteration alone); the numbers as typed come from the
// reader in the program, and are not timed here.
void SetUpAndSolve(benchmark::State& state, bool mixed, bool verify = true) {
    const auto problem = MakeStore(CapacityProblem(Seed, MaxConstraints, MaxVariables, mixed));
    const ExactProblem exact = TypedNumbers(*problem);
    auto work = std::make_unique<ProblemStore>();
    RecordingObserver observer;
    int pivots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *work = *problem;
        observer.events.clear();
        state.ResumeTiming();
        if (SetUpTableau(*work, 5E-6)) state.SkipWithError("set-up failed");
        SaveInitialTableau(*work);
        SolveState solved;
        Solve(*work, exact, solved, 5E-6, observer, {.verify = verify});
        pivots = solved.TableauNumber - 1;
        benchmark::DoNotOptimize(work->ObjectiveValues[2]);
    }
    state.counters["pivots"] = pivots;
    state.counters["per_pivot"] = benchmark::Counter(
        pivots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One pivot with its round-off on the initial tableau of the capacity problem
// (the hot loop).
void Pivot(benchmark::State& state) {
    auto initial = MakeStore(CapacityProblem(Seed, MaxConstraints, MaxVariables));
    if (SetUpTableau(*initial, 5E-6)) state.SkipWithError("set-up failed");
    SolveState choice;
    choice.CurrentLevel = 2;
    ChoosePivotColumn(*initial, choice);
    if (FindPivotRow(*initial, choice, 5E-6)) state.SkipWithError("ratio test failed");
    auto work = std::make_unique<ProblemStore>();
    for (auto _ : state) {
        state.PauseTiming();
        *work = *initial;
        SolveState pivot = choice;
        state.ResumeTiming();
        benchmark::DoNotOptimize(PivotAndRoundOff(*work, pivot, 5E-6));
        benchmark::DoNotOptimize(work->Rhs[1]);
    }
}

// Each benchmark with every instruction set the machine runs; SetUpAndSolve
// alone is the capacity problem with the machine's own choice.
void RegisterAll() {
    const InstructionSet best = SelectedInstructionSet();
    const auto on = [best](InstructionSet set, auto run) {
        return [set, best, run](benchmark::State& state) {
            SelectInstructionSet(set);
            run(state);
            SelectInstructionSet(best);
        };
    };
    const auto capacity = [](benchmark::State& state) { SetUpAndSolve(state, false); };
    const auto mixed = [](benchmark::State& state) { SetUpAndSolve(state, true); };
    const auto designed = [](benchmark::State& state) { SetUpAndSolve(state, true, false); };
    benchmark::RegisterBenchmark("SetUpAndSolve", on(best, capacity))
        ->Unit(benchmark::kMicrosecond);
    for (const InstructionSet set : AllInstructionSets) {
        if (!Supported(set)) continue;
        const std::string isa = InstructionSetName(set);
        benchmark::RegisterBenchmark(("SetUpAndSolve/" + isa).c_str(), on(set, capacity))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SetUpAndSolveMixed/" + isa).c_str(), on(set, mixed))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SetUpAndSolveMixedUnverified/" + isa).c_str(),
                                     on(set, designed))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Pivot/" + isa).c_str(), on(set, Pivot))
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace
}  // namespace pv::testing

// "--optimum" prints the capacity problem's optimum instead, so that a script
// can check that glpsol solves the same problem.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--optimum") == 0) {
        using namespace pv::testing;
        auto store = MakeStore(CapacityProblem(Seed, pv::MaxConstraints, pv::MaxVariables));
        const pv::SolveState solved = SetUpAndSolve(*store);
        std::printf("%.6f %d\n", -store->ObjectiveValues[2], solved.TableauNumber - 1);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    pv::testing::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
