// The problem's numbers exactly as they were typed: the constraints'
// coefficients and right-hand sides and the objectives' coefficients, by the
// reader's row, column and objective numbers. The verification of a solve
// works from these, never from the Reals the designed conversion made.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <span>
#include <vector>

#include "format/typed_decimal.h"

namespace pv {

struct ProblemStore;

// A number as typed, held compactly: its digits as a whole number where they
// are few enough, in the problem's side table of long numbers otherwise.
struct ExactNumber {
    uint64_t digits = 0;
    // Its place in the table of long numbers, or -1 (a problem holds fewer
    // than 11,000 numbers).
    int16_t longNumber = -1;
    int16_t decimals = 0;  // how many of the digits stand after the point (a row is shorter)
    bool negative = false;
    // A whole number below 2^53 in `digits`: a Real holds it exactly.
    bool whole = false;
    bool IsZero() const { return longNumber < 0 && digits == 0; }
};

// A number of a row and its column, the column in the number's spare room:
// 16 bytes an entry, for the ten thousand a problem at the capacity holds.
struct ExactEntry : ExactNumber {
    int16_t column = 0;
    const ExactNumber& value() const { return *this; }
};
static_assert(sizeof(ExactEntry) == 16);

class ExactProblem {
  public:
    ExactProblem();

    // Forgets the last problem (the room stays).
    void Clear();
    void SetCoefficient(int row, int column, const TypedDecimal& value);
    // The numbers of a whole row at once, numbers[i] in column columns[i].
    using RowColumns = std::span<const int>;
    using RowNumbers = std::span<const TypedDecimal>;
    void SetRow(int row, RowColumns columns, RowNumbers numbers);
    void SetRhs(int row, const TypedDecimal& value);
    // Objective `objective` counts from 1 in the order read.
    void SetObjectiveCoefficient(int objective, int column, const TypedDecimal& value);

    // The non-zero entries as typed (a zero typed is left out).
    const std::vector<ExactEntry>& Row(int row) const { return rows_[row]; }
    const ExactNumber& Rhs(int row) const { return rhs_[row]; }
    const std::vector<ExactEntry>& Objective(int objective) const { return objectives_[objective]; }
    // The digits of a number as a whole number, its sign left out.
    mpz_class Digits(const ExactNumber& number) const;

    // A problem nobody typed (tests, generated problems), from the Reals of
    // the store before set-up: each taken as the shortest decimal that gives
    // it back, or as the exact value of the Real itself.
    enum class Reading { ShortestDecimal, ExactValue };
    static ExactProblem FromStore(const ProblemStore& store,
                                  Reading reading = Reading::ShortestDecimal);

  private:
    ExactNumber Held(const TypedDecimal& value);
    // The same into `number`, as it was default-made.
    void Hold(const TypedDecimal& value, ExactNumber& number);
    // Digits too many for a whole number, kept as text (seldom typed).
    [[gnu::noinline]] ExactNumber HeldLong(const TypedDecimal& value);
    static void Put(std::vector<ExactEntry>& entries, int column, const ExactNumber& number);

    std::vector<std::vector<ExactEntry>> rows_;
    std::vector<ExactNumber> rhs_;
    std::vector<std::vector<ExactEntry>> objectives_;
    std::vector<std::string> longDigits_;
};

// The shortest decimal that reads back as `value`.
TypedDecimal ShortestDecimal(double value);
// The value of a Real, written out in full (a Real is a dyadic fraction).
TypedDecimal ExactDecimalOf(double value);

}  // namespace pv
