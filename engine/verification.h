// The verification of a solve's ending against the problem's exact data: the
// basis's values, every level's criteria and the design's own decisions
// (optimality with eligibility across levels, the Extra variables, the ray),
// and every number the reports print at the precision they print it.
#pragma once

#include "common/numbers.h"
#include "engine/exact_problem.h"
#include "engine/exact_tableau.h"
#include "engine/solve_state.h"

namespace pv {

struct ProblemStore;

struct EndingCheck {
    bool agrees = false;
    // The ending and feasibility the exact data give (they decide when the
    // floating ones differ only in what the zero criterion made of a value).
    SolveEnding ending = SolveEnding::Running;
    FeasibilityTest feasibility;
    // An Extra column basic at zero that can leave the basis: the pivot.
    int pivotOutRow = 0;
    int pivotOutColumn = 0;
    // The basis's columns are dependent in exact arithmetic, or some of its
    // values are below zero: the simplex cannot go on from it.
    bool singularBasis = false;
    bool infeasibleBasis = false;
    // The sensitivity ranges as shown, where the check computed them.
    ShownRanges ranges;
    // The accurate tableau of the floating basis proved the ending wrong,
    // and the store now holds it in the floating one's place.
    bool rebuilt = false;
};

// `state` is the floating solve's at its ending (Optimal, NotFeasible or
// Unbounded). The store is as it was unless `rebuilt` says otherwise. Where the floating figures
// with their bounds do not settle it, `tableau` is left set up from the exact data, ready to be
// moved to the basis for a rebuild.
EndingCheck VerifyEnding(ProblemStore& store, const ExactProblem& exact, const SolveState& state,
                         Real zeroCriterion, ExactTableau& tableau);

}  // namespace pv
