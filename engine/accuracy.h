// The accuracy check of a solved problem: the final tableau rebuilt from the
// basis inverse, and the two measures the statistics print.
#pragma once

#include "common/numbers.h"
#include "engine/arithmetic_fault.h"
#include "engine/problem_store.h"

namespace pv {

// Above this the inaccuracy line carries a warning.
inline constexpr Real InaccuracyWarningLevel = 0.01;

struct AccuracyMeasures {
    Real NonOptimality = 0;  // length of the positive recomputed criteria that allow a pivot
    Real Inaccuracy = 0;     // length of the differences, final tableau against recomputed
    ArithmeticFault Fault;   // arithmetic beyond the range of Real: the measures mean nothing
};

// Recomputes the final tableau from the basis inverse (the final columns of the
// initial basis) and the saved InitialTableau/InitialRhs, and compares. Uses
// store.AccuracyColumn as its only work space.
AccuracyMeasures CheckAccuracy(ProblemStore& store);

}  // namespace pv
