// The quick way to verify an optimal ending: the final tableau's own basis
// inverse, checked against the set-up data with rigorous bounds on every
// rounding (of the data as read, of the products, of the inverse), settles
// each decision and each reported figure whose interval is clear of the
// boundary where it would change. Anything closer is left to exact arithmetic.
#pragma once

#include <span>
#include <vector>

#include "common/numbers.h"
#include "engine/exact_problem.h"
#include "engine/solve_state.h"

namespace pv {

class ExactView;
struct ProblemStore;

// An objective level is the figure other programs and scripts compare (the
// batch run gives it at full precision): it must be right far beyond the
// three decimals printed, or an ill-conditioned basis passes with its sixth
// digit wrong.
inline constexpr Real OptimumTolerance = 1E-10;
bool OptimumClose(Real shown, Real accurate);
// True when `shown` is far enough from `proven` (a figure itself within
// OptimumTolerance of the accurate value) that it cannot be close to it.
bool OptimumFar(Real shown, Real proven);

// Ordered: a verdict of a whole is the worst of its parts'.
enum class RangeCheck { Agrees, Undecided, Differs };

// True when the optimal ending in `store` is proven right: the basis's values
// and every criterion have the signs the floating tableau gives them, and
// every reported figure prints as its accurate value does. `feasibility` is
// then the exact one. False says nothing either way.
// `ranges` then holds the ranges it checked, if it checked them.
// `inverse`, where given, is a closer inverse of the basis than the
// tableau's own (as TableauInverse lays it out), to bound the figures with.
bool CertifyOptimalEnding(const ProblemStore& store, const ExactProblem& exact,
                          const SolveState& state, Real zeroCriterion, FeasibilityTest& feasibility,
                          ShownRanges& ranges, std::span<const Real> inverse = {});

// The tableau's columns of the initial basis, the inverse of its basis as
// the iterations left it: column by column, rows 1..m.
std::vector<Real> TableauInverse(const ProblemStore& store);

// True when the signs of the basic values (all above zero) and of every
// criterion the optimality test reads are proven to be the accurate ones, so
// that the test decides on the store as it would on the accurate tableau.
bool CertifySigns(const ProblemStore& store, const ExactProblem& exact, Real zeroCriterion);

// The ranges the sensitivity analysis would print from the store, against
// the design's range formulas on the accurate tableau of the same basis: the
// basic values and criteria taken from `accurate`, the tableau's other
// entries within the bounds its own inverse proves.
RangeCheck CertifyRanges(const ProblemStore& store, const ExactProblem& exact, Real zeroCriterion,
                         const ExactView& accurate);

}  // namespace pv
