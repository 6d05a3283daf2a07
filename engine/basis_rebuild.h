// The accurate tableau of a basis, the quick way: the basis's columns of the
// set-up data factored in floating point, every column solved with iterative
// refinement (residuals summed in twice the working precision), and the exact
// zeros told by the same solve modulo a large prime. Much cheaper than
// pivoting the whole tableau in exact arithmetic, and the same Reals in all
// but ill-conditioned cases, which it declines.
#pragma once

#include <cstdint>
#include <span>

namespace pv {

class ExactProblem;
struct ProblemStore;

// The tableau of `basis` (positions 1..ConstraintCount) rounded to Real into
// the store: Tableau, Rhs, CriterionRows, ObjectiveValues and Basis, an exact
// zero as zero. False when it cannot vouch for every entry (a basis singular
// or nearly so, a refinement that does not settle, numbers too long for a
// Real): then the store's Basis is untouched, its other figures may be
// half-written, and the exact tableau must be put in their place.
bool RebuildTableau(const ExactProblem& exact, ProblemStore& store, std::span<const int16_t> basis);

}  // namespace pv
