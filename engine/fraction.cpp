// Rationals as the exact arithmetic of the verification holds them.
#include "engine/fraction.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace pv {

// Cross-multiplying gives the right order without reducing either fraction, because both
// denominators are positive; the result is negative, zero or positive as a is below, equal to or
// above b.
int Compare(const Fraction& a, const Fraction& b) {
    return cmp(a.num * b.den, b.num * a.den);
}

Real NearestReal(const mpz_class& num, const mpz_class& den) {
    if (sgn(num) == 0) return 0;
    const bool negative = sgn(num) != sgn(den);
    mpz_class a = abs(num), b = abs(den);
    // A quotient of 55 or 56 bits, and whether anything was left over.
    const long shift = 55 - (static_cast<long>(mpz_sizeinbase(a.get_mpz_t(), 2)) -
                             static_cast<long>(mpz_sizeinbase(b.get_mpz_t(), 2)));
    // Scaling by 2^shift makes the quotient 55 or 56 bits long, so 2 or 3 bits lie below the 53 a
    // Real keeps.
    if (shift >= 0) {
        a <<= static_cast<mp_bitcnt_t>(shift);
    } else {
        b <<= static_cast<mp_bitcnt_t>(-shift);
    }
    mpz_class quotient, remainder;
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    uint64_t q = mpz_get_ui(quotient.get_mpz_t());
    const bool sticky = sgn(remainder) != 0;
    const int extra = std::bit_width(q) - 53;
    const uint64_t rest = q & ((uint64_t{1} << extra) - 1);
    const uint64_t half = uint64_t{1} << (extra - 1);
    uint64_t mantissa = q >> extra;
    // Round half to even: an exact half rounds up only when the remainder is non-zero or the
    // mantissa is odd.
    if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
    // q approximates num/den times 2^shift, so this undoes that scaling.
    const Real value = std::ldexp(static_cast<Real>(mantissa), static_cast<int>(extra - shift));
    return negative ? -value : value;
}

Real NearestReal(const Fraction& value) {
    return NearestReal(value.num, value.den);
}

Fraction Quotient(mpz_class num, mpz_class den) {
    // Compare needs a positive denominator.
    if (sgn(den) < 0) {
        num = -num;
        den = -den;
    }
    return {num, den};
}

Fraction FractionOf(Real value) {
    // Every finite double is a binary fraction, so the conversion is exact.
    const mpq_class exact(value);
    return {exact.get_num(), exact.get_den()};
}

}  // namespace pv
