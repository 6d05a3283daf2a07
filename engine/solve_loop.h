// The solve loop: from the initial tableau to an ending, by the simplex steps.
// It prints nothing; what must be shown while it runs goes to an observer.
#pragma once

#include "common/numbers.h"
#include "engine/exact_problem.h"
#include "engine/solve_state.h"

namespace pv {

struct ProblemStore;

// What the driver and the reports see of a solve while it runs.
class SolveObserver {
  public:
    virtual ~SolveObserver() = default;
    // Tableau state.TableauNumber is computed: the initial one, then one after
    // each pivot. Returning false stops the solve (SolveEnding::Stopped).
    virtual bool TableauComputed(const ProblemStore& store, const SolveState& state) = 0;
    // The pivot on (state.PivotRow, state.PivotColumn) is chosen and not yet
    // made: the store still holds tableau state.TableauNumber. Every pivot is
    // told here first. Returning false stops the solve (SolveEnding::Stopped).
    virtual bool PivotChosen(const ProblemStore& /*store*/, const SolveState& /*state*/) {
        return true;
    }
    // Whether the observer reads the tableau in the store at each step (a
    // printout of every tableau); without, the store's tableau is brought up
    // to date only at the end of a solve in exact arithmetic, where rounding
    // every step would cost more than the step.
    virtual bool ReadsEveryTableau() const { return true; }
    // The guard against cycling took over, for the first time in this problem.
    virtual void CyclingPrevented() = 0;
    // The tableau was replaced by the accurate one of its basis, for the
    // first time in this problem.
    virtual void TableauRebuilt() = 0;
};

struct SolveOptions {
    // Every ending verified against the exact data; off only to measure what
    // the verification costs and what it mends.
    bool verify = true;
};

// Solves the set-up tableau in `store` from a fresh `state` and returns the
// ending, also left in state.Ending (with state.Fault and state.Feasibility).
// Each ending is verified against `exact`, the problem as typed: where the
// floating tableau fails, it is replaced by the accurate one of its basis and
// the solve goes on from there; after a few such rebuilds the solve finishes
// in exact arithmetic.
SolveEnding Solve(ProblemStore& store, const ExactProblem& exact, SolveState& state,
                  Real zeroCriterion, SolveObserver& observer, const SolveOptions& options = {});

}  // namespace pv
