// The solve loop: optimality test, pivot column, pivot row, pivot and
// round-off, until the tableau is optimal or a ray or a failure ends it.
#include "engine/solve_loop.h"

#include "engine/problem_store.h"
#include "engine/simplex.h"

namespace pv {

namespace {

SolveEnding End(SolveState& state, SolveEnding ending) {
    state.Ending = ending;
    return ending;
}

SolveEnding EndByFault(SolveState& state, ArithmeticFault fault) {
    state.Fault = fault;
    return End(state, SolveEnding::ArithmeticFault);
}

}  // namespace

SolveEnding Solve(ProblemStore& store, SolveState& state, Real zeroCriterion,
                  SolveObserver& observer) {
    state = SolveState{};
    if (!observer.TableauComputed(store, state)) return End(state, SolveEnding::Stopped);
    for (;;) {
        TestOptimality(store, state);
        if (state.Optimal) {
            state.Feasibility = TestFeasibility(store, zeroCriterion);
            return End(state, SolveEnding::Optimal);
        }
        const bool guarded = state.CyclingPrevented;
        const ColumnChoice choice = ChoosePivotColumn(store, state);
        if (choice == ColumnChoice::NoLevelLeft) return End(state, SolveEnding::NoLevelLeft);
        if (!guarded && state.CyclingPrevented) observer.CyclingPrevented();
        if (choice == ColumnChoice::LevelAdvanced) continue;
        if (const ArithmeticFault fault = FindPivotRow(store, state, zeroCriterion)) {
            return EndByFault(state, fault);
        }
        if (state.Unbounded) return End(state, SolveEnding::Unbounded);
        if (state.NoFeasibleSolution) {
            state.Feasibility = TestFeasibility(store, zeroCriterion);
            return End(state, SolveEnding::NotFeasible);
        }
        if (!observer.PivotChosen(store, state)) return End(state, SolveEnding::Stopped);
        if (const ArithmeticFault fault = PivotAndRoundOff(store, state, zeroCriterion)) {
            return EndByFault(state, fault);
        }
        if (!observer.TableauComputed(store, state)) return End(state, SolveEnding::Stopped);
    }
}

}  // namespace pv
