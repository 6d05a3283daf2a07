// The solve loop: optimality test, pivot column, pivot row, pivot and
// round-off, until the tableau is optimal or a ray or a failure ends it; each
// ending verified against the exact data, and the floating tableau replaced
// by the accurate one where it fails.
#include "engine/solve_loop.h"

#include <utility>

#include "engine/basis_rebuild.h"
#include "engine/exact_simplex.h"
#include "engine/exact_tableau.h"
#include "engine/problem_store.h"
#include "engine/simplex.h"
#include "engine/verification.h"

namespace pv {

namespace {

// Rebuilds the floating iteration may need at the run's zero criterion; as
// many again at the finest one, which rounds off less; then the solve goes on
// in exact arithmetic.
constexpr int MaxRebuilds = 3;

// An Extra column at zero that could come back after being pivoted out would
// keep the solve going round; after this many (per row) it is left in the
// basis, where its zero value leaves the solution feasible all the same.
constexpr int PivotOutsPerRow = 2;

enum class PivotOutResult { None, Pivoted, Stopped };

SolveEnding End(SolveState& state, SolveEnding ending) {
    state.Ending = ending;
    return ending;
}

SolveEnding EndByFault(SolveState& state, ArithmeticFault fault) {
    state.Fault = fault;
    return End(state, SolveEnding::ArithmeticFault);
}

struct Solver {
    ProblemStore& store;
    const ExactProblem& exact;
    SolveState& state;
    Real zeroCriterion;
    SolveObserver& observer;
    ExactTableau tableau;
    int pivotOuts = 0;
    // The criterion the floating iteration rounds off with: the run's, until
    // it has failed too often.
    Real iterationCriterion = zeroCriterion;

    bool MayPivotOut() const { return pivotOuts < PivotOutsPerRow * store.ConstraintCount; }

    // A pivot column choice; the observer hears when it made the cycling
    // guard take over.
    template <class Choose>
    ColumnChoice TellingCycling(Choose choose) {
        const bool guarded = state.CyclingPrevented;
        const ColumnChoice choice = choose();
        if (!guarded && state.CyclingPrevented) observer.CyclingPrevented();
        return choice;
    }

    // The floating iteration from the tableau in the store to its next ending.
    SolveEnding IterateToEnding() {
        for (;;) {
            TestOptimality(store, state);
            if (state.Optimal) {
                state.Feasibility = TestFeasibility(store, iterationCriterion);
                return End(state, SolveEnding::Optimal);
            }
            const ColumnChoice choice =
                TellingCycling([&] { return ChoosePivotColumn(store, state); });
            if (choice == ColumnChoice::NoLevelLeft) return End(state, SolveEnding::NoLevelLeft);
            if (choice == ColumnChoice::LevelAdvanced) continue;
            if (const ArithmeticFault fault = FindPivotRow(store, state, iterationCriterion)) {
                return EndByFault(state, fault);
            }
            if (state.Unbounded) return End(state, SolveEnding::Unbounded);
            if (state.NoFeasibleSolution) {
                state.Feasibility = TestFeasibility(store, iterationCriterion);
                return End(state, SolveEnding::NotFeasible);
            }
            if (SolveEnding stop = Pivot(); stop != SolveEnding::Running) return stop;
        }
    }

    // The floating pivot on (PivotRow, PivotColumn) and the tableau it makes.
    SolveEnding Pivot() {
        if (!observer.PivotChosen(store, state)) return End(state, SolveEnding::Stopped);
        if (const ArithmeticFault fault = PivotAndRoundOff(store, state, iterationCriterion)) {
            return EndByFault(state, fault);
        }
        if (!observer.TableauComputed(store, state)) return End(state, SolveEnding::Stopped);
        return SolveEnding::Running;
    }

    // The accurate tableau of the current basis in place of the floating one;
    // the level search starts over from it. False when the basis is singular.
    // The quick rebuild from LU factors first; the exact pivots where it
    // cannot vouch for its figures.
    bool Rebuild(const std::array<int16_t, MaxConstraints + 1>& basis) {
        if (RebuildTableau(exact, store, Span(basis))) {
            CountRebuild();
            return true;
        }
        tableau.SetUp(exact, store);
        if (!tableau.MoveToBasis(Span(basis))) return false;
        ShowRebuilt();
        return true;
    }

    void ShowRebuilt() {
        tableau.CopyTo(store);
        CountRebuild();
    }

    void CountRebuild() {
        ++state.Rebuilds;
        if (state.Rebuilds == 1) observer.TableauRebuilt();
        state.CurrentLevel = 1;
    }

    SolveEnding Run(const SolveOptions& options) {
        if (!observer.TableauComputed(store, state)) return End(state, SolveEnding::Stopped);
        for (;;) {
            const SolveEnding ending = IterateToEnding();
            if (!options.verify || !IsVerifiedEnding(ending)) return ending;
            EndingCheck check = VerifyEnding(store, exact, state, zeroCriterion, tableau);
            if (check.agrees) {
                state.Feasibility = check.feasibility;
                if (check.pivotOutRow == 0) {
                    state.Ranges = std::move(check.ranges);
                    return End(state, check.ending);
                }
                if (!MayPivotOut()) {
                    state.Feasibility.feasible = true;
                    state.Feasibility.dependentRows = true;
                    return End(state, check.ending);
                }
                if (SolveEnding stop = PivotOut(check.pivotOutRow, check.pivotOutColumn);
                    stop != SolveEnding::Running) {
                    return stop;
                }
                continue;
            }
            if (state.Rebuilds >= 2 * MaxRebuilds) return FinishExactly();
            // A basis the floating iteration let go below zero (or a singular
            // one) is no place to go on from: the iteration starts over from
            // the initial basis, at the finest criterion, as it does once the
            // run's own criterion has failed too often.
            const bool startOver = check.singularBasis || check.infeasibleBasis;
            if (startOver || state.Rebuilds >= MaxRebuilds) {
                if (iterationCriterion == FinestZeroCriterion && state.Rebuilds >= MaxRebuilds) {
                    return FinishExactly();
                }
                iterationCriterion = FinestZeroCriterion;
            }
            if (!startOver && check.rebuilt) {
                CountRebuild();
            } else if (!Rebuild(startOver ? store.InitialBasis : store.Basis)) {
                return FinishExactly();
            }
        }
    }

    static bool IsVerifiedEnding(SolveEnding ending) {
        return ending == SolveEnding::Optimal || ending == SolveEnding::NotFeasible ||
               ending == SolveEnding::Unbounded;
    }

    // A degenerate pivot that takes an Extra column at zero out of the basis.
    // Its floating entry must be usable; where rounding lost it, the accurate
    // tableau comes first.
    SolveEnding PivotOut(int row, int column) {
        ++pivotOuts;
        if (store.Tableau[row][column] == 0 && !Rebuild(store.Basis)) return FinishExactly();
        state.PivotRow = static_cast<int16_t>(row);
        state.PivotColumn = static_cast<int16_t>(column);
        state.CurrentLevel = 1;
        return Pivot();
    }

    // The rest of the solve in exact arithmetic, from the accurate tableau of
    // the current basis (of the initial one when the current basis is singular).
    SolveEnding FinishExactly() {
        state.FinishedExactly = true;
        // The simplex goes on from a basis whose values are all at least
        // zero: the current one where the floating iteration kept it so,
        // otherwise the initial one.
        tableau.SetUp(exact, store);
        if (!tableau.MoveToBasis(Span(store.Basis)) || !ExactBasisFeasible(tableau)) {
            tableau.SetUp(exact, store);
            tableau.MoveToBasis(Span(store.InitialBasis));
        }
        ShowRebuilt();
        for (;;) {
            ExactTestOptimality(tableau, state);
            if (state.Optimal) {
                state.Feasibility = ExactFeasibility(tableau, store);
                if (!state.Feasibility.feasible && state.Feasibility.artificialsZero) {
                    const PivotOutResult out = TakeOutZeroArtificial();
                    if (out == PivotOutResult::Stopped) return End(state, SolveEnding::Stopped);
                    if (out == PivotOutResult::Pivoted) continue;
                    state.Feasibility.feasible = true;
                    state.Feasibility.dependentRows = true;
                }
                tableau.CopyTo(store);
                return End(state, SolveEnding::Optimal);
            }
            const ColumnChoice choice =
                TellingCycling([&] { return ExactChoosePivotColumn(tableau, state); });
            if (choice == ColumnChoice::NoLevelLeft) return End(state, SolveEnding::NoLevelLeft);
            if (choice == ColumnChoice::LevelAdvanced) continue;
            ExactFindPivotRow(tableau, store, state);
            if (state.Unbounded || state.NoFeasibleSolution) {
                state.Feasibility = ExactFeasibility(tableau, store);
                tableau.CopyTo(store);
                return End(state,
                           state.Unbounded ? SolveEnding::Unbounded : SolveEnding::NotFeasible);
            }
            if (!ExactPivot()) return End(state, SolveEnding::Stopped);
        }
    }

    PivotOutResult TakeOutZeroArtificial() {
        if (!MayPivotOut()) return PivotOutResult::None;
        for (int i = 1; i <= tableau.RowCount(); ++i) {
            if (!IsArtificialColumn(store, tableau.BasicColumn(i))) continue;
            const int column = PivotOutColumn(tableau, store, i);
            if (column == 0) continue;
            ++pivotOuts;
            state.PivotRow = static_cast<int16_t>(i);
            state.PivotColumn = static_cast<int16_t>(column);
            state.CurrentLevel = 1;
            return ExactPivot() ? PivotOutResult::Pivoted : PivotOutResult::Stopped;
        }
        return PivotOutResult::None;
    }

    // The exact pivot on (PivotRow, PivotColumn), shown as the floating one is.
    bool ExactPivot() {
        if (!observer.PivotChosen(store, state)) return false;
        const int r = state.PivotRow;
        const bool progress = tableau.Sign(r, 0) != 0;
        const uint64_t keyBefore = progress ? 0 : BasisKey(store);
        tableau.Pivot(r, state.PivotColumn);
        if (observer.ReadsEveryTableau()) {
            tableau.CopyTo(store);
        } else {
            store.Basis[r] = state.PivotColumn;
        }
        ++state.TableauNumber;
        TrackCycling(store, state, progress, keyBefore);
        return observer.TableauComputed(store, state);
    }

    std::span<const int16_t> Span(const std::array<int16_t, MaxConstraints + 1>& basis) const {
        return {basis.data(), static_cast<std::size_t>(store.ConstraintCount + 1)};
    }
};

}  // namespace

SolveEnding Solve(ProblemStore& store, const ExactProblem& exact, SolveState& state,
                  Real zeroCriterion, SolveObserver& observer, const SolveOptions& options) {
    state = SolveState{};
    Solver solver{store, exact, state, zeroCriterion, observer, {}, 0, zeroCriterion};
    return solver.Run(options);
}

}  // namespace pv
