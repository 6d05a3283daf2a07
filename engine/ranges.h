// Sensitivity ranges of a solved single-objective problem, read off the final
// tableau: the objective coefficients' and the right-hand sides'.
#pragma once

#include <array>
#include <cstdint>

#include "common/numbers.h"
#include "engine/arithmetic_fault.h"
#include "engine/problem_store.h"

namespace pv {

// A range whose open ends hold the sentinels -Infinity and +Infinity.
struct BoundRange {
    Real low = -Infinity;
    Real high = Infinity;
};

struct RangeResult {
    BoundRange range;
    ArithmeticFault fault;  // a quotient beyond the range of Real: the range means nothing
};

// The user's objective coefficient of column j (a decision variable or a slack)
// may move within this range and the optimal values stay. Level 2 only.
RangeResult CoefficientRange(const ProblemStore& store, int column, Real zeroCriterion);
// The right-hand side of constraint i may move within this range and the basis stays.
RangeResult RhsRange(const ProblemStore& store, int row, Real zeroCriterion);

// The same without watching the arithmetic (the caller does, around many),
// the basis's row of each column found once for all of them.
using BasisRows = std::array<int16_t, MaxColumns + 1>;
BasisRows BasisRowsOf(const ProblemStore& store);
BoundRange CoefficientRangeOf(const ProblemStore& store, int column, Real zeroCriterion,
                              const BasisRows& basisRow);
BoundRange RhsRangeOf(const ProblemStore& store, int row, Real zeroCriterion);

}  // namespace pv
