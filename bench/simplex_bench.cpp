// Speed of the simplex engine in process: set-up and solve of the seeded dense
// capacity problem (80 constraints, 120 variables), and one pivot of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tests/unit/engine/lp_fixture.h"

namespace pv::testing {
namespace {

constexpr int Seed = 20261212;

// The problem bench/capacity_problem.sh writes for the same seed: the same
// Park-Miller sequence, drawn in the same order.
LpSpec CapacityProblem(long long seed, int rows, int columns) {
    long long state = seed % 2147483646 + 1;
    const auto next = [&state](int low, int high) {
        state = (state * 16807) % 2147483647;
        return static_cast<Real>(low + state % (high - low + 1));
    };
    LpSpec lp;
    lp.minimize = false;
    ObjectiveSpec profit{"PROFIT", {}};
    for (int j = 1; j <= columns; ++j) {
        char name[8];
        std::snprintf(name, sizeof name, "X%03d", j);
        lp.variables.push_back(name);
        profit.coefficients.push_back(next(10, 60));
    }
    for (int i = 1; i <= rows; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "CAP%02d", i);
        RowSpec row{name, {}, 'L', 0};
        for (int j = 1; j <= columns; ++j)
            row.coefficients.push_back(next(1, 20));
        row.rhs = next(2000, 9000);
        lp.rows.push_back(row);
    }
    lp.objectives.push_back(profit);
    return lp;
}

void SetUpAndSolve(benchmark::State& state) {
    const auto problem = MakeStore(CapacityProblem(Seed, MaxConstraints, MaxVariables));
    auto work = std::make_unique<ProblemStore>();
    int pivots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *work = *problem;
        state.ResumeTiming();
        const SolveState solved = testing::SetUpAndSolve(*work);
        pivots = solved.TableauNumber - 1;
        benchmark::DoNotOptimize(work->ObjectiveValues[2]);
    }
    state.counters["pivots"] = pivots;
}
BENCHMARK(SetUpAndSolve)->Unit(benchmark::kMicrosecond);

// One pivot on the initial tableau of the capacity problem (the hot loop).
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
        benchmark::DoNotOptimize(PivotTableau(*work, pivot));
        RoundOffTableau(*work, 5E-6, pivot.RoundOffCount);
        benchmark::DoNotOptimize(work->Rhs[1]);
    }
}
BENCHMARK(Pivot)->Unit(benchmark::kMicrosecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
