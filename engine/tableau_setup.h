// Tableau set-up: turns a problem as the reader leaves it into the initial
// tableau of the one-phase lexicographic simplex.
#pragma once

#include "common/numbers.h"
#include "engine/arithmetic_fault.h"

namespace pv {

struct ProblemStore;

// Adds the slack columns, the Extra level (level 1, the sum of the artificial
// columns), the sign change for maximisation, the positive right-hand sides,
// the initial basis with artificial columns where no unit column serves, the
// criterion rows (values below `zeroCriterion` in magnitude stored as 0) and
// the level values. store.NegativeRhs tells whether a row was turned for its
// negative right-hand side, a notice the driver shows. Hands back a
// floating-point fault of the arithmetic.
[[nodiscard]] ArithmeticFault SetUpTableau(ProblemStore& store, Real zeroCriterion);

}  // namespace pv
