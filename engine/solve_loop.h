// The solve loop: from the initial tableau to an ending, by the simplex steps.
// It prints nothing; what must be shown while it runs goes to an observer.
#pragma once

#include "common/numbers.h"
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
    // The guard against cycling took over, for the first time in this problem.
    virtual void CyclingPrevented() = 0;
};

// Solves the set-up tableau in `store` from a fresh `state` and returns the
// ending, also left in state.Ending (with state.Fault and state.Feasibility).
SolveEnding Solve(ProblemStore& store, SolveState& state, Real zeroCriterion,
                  SolveObserver& observer);

}  // namespace pv
