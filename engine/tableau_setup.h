// Tableau set-up: turns a problem as the reader leaves it into the initial
// tableau of the one-phase lexicographic simplex.
#pragma once

#include "common/numbers.h"

namespace pv {

class Console;
struct ProblemStore;

// Adds the slack columns, the Extra level (level 1, the sum of the artificial
// columns), the sign change for maximisation, the positive right-hand sides,
// the initial basis with artificial columns where no unit column serves, the
// criterion rows (values below `zeroCriterion` in magnitude stored as 0) and
// the level values. Writes "INFORMATION: NEGATIVE RHS(s) PROCESSED" on the
// console at the first negative right-hand side. Never fails; a floating-point
// fault in the arithmetic ends the program through the exit handler.
void SetUpTableau(Console& console, ProblemStore& store, Real zeroCriterion);

}  // namespace pv
