// The problem's numbers exactly as they were typed: the constraints'
// coefficients and right-hand sides and the objectives' coefficients, by the
// reader's row, column and objective numbers. The verification of a solve
// works from these, never from the Reals the designed conversion made.
#pragma once

#include <cstdint>
#include <vector>

#include "format/typed_decimal.h"

namespace pv {

struct ProblemStore;

struct ExactEntry {
    int16_t column = 0;
    TypedDecimal value;
};

class ExactProblem {
  public:
    ExactProblem();

    // Forgets the last problem (the room stays).
    void Clear();
    void SetCoefficient(int row, int column, const TypedDecimal& value);
    void SetRhs(int row, const TypedDecimal& value);
    // Objective `objective` counts from 1 in the order read.
    void SetObjectiveCoefficient(int objective, int column, const TypedDecimal& value);

    // The non-zero entries as typed (a zero typed is left out).
    const std::vector<ExactEntry>& Row(int row) const { return rows_[row]; }
    const TypedDecimal& Rhs(int row) const { return rhs_[row]; }
    const std::vector<ExactEntry>& Objective(int objective) const { return objectives_[objective]; }

    // A problem nobody typed (tests, generated problems), from the Reals of
    // the store before set-up: each taken as the shortest decimal that gives
    // it back, or as the exact value of the Real itself.
    enum class Reading { ShortestDecimal, ExactValue };
    static ExactProblem FromStore(const ProblemStore& store,
                                  Reading reading = Reading::ShortestDecimal);

  private:
    std::vector<std::vector<ExactEntry>> rows_;
    std::vector<TypedDecimal> rhs_;
    std::vector<std::vector<ExactEntry>> objectives_;
};

// The shortest decimal that reads back as `value`.
TypedDecimal ShortestDecimal(double value);
// The value of a Real, written out in full (a Real is a dyadic fraction).
TypedDecimal ExactDecimalOf(double value);

}  // namespace pv
