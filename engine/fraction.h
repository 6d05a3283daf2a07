// Rationals as the exact arithmetic of the verification holds them.
#pragma once

#include <gmpxx.h>

#include "common/numbers.h"

namespace pv {

// A numerator over a positive denominator, not reduced.
struct Fraction {
    mpz_class num;
    mpz_class den = 1;
};
int Compare(const Fraction& a, const Fraction& b);
// num / den with the sign moved to the numerator.
Fraction Quotient(mpz_class num, mpz_class den);
// The Real nearest to a rational (ties to even).
Real NearestReal(const mpz_class& num, const mpz_class& den);
Real NearestReal(const Fraction& value);
Fraction FractionOf(Real value);  // exactly

}  // namespace pv
