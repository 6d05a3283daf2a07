// Writing the fixed and scientific texts.
#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace pv {
namespace {

// True when |x| times 10^n lies exactly half way between two whole numbers:
// the only values where printf's round-half-even and the half-away-from-zero
// rounding of the reports differ.
bool IsDecimalTie(Real x, int n) {
    x = std::fabs(x);
    if (!std::isfinite(x)) return false;
    if (n >= 0) {
        // A dyadic x has x * 10^n = k + 1/2 exactly when x * 2^(n+1) is an odd integer.
        const Real y = std::ldexp(x, n + 1);
        return std::isfinite(y) && y == std::floor(y) && std::fmod(y, 2.0) == 1.0;
    }
    if (n < -22) return false;  // 10^-n is no longer exact, and no double is such a tie
    const Real unit = std::pow(10.0, -n);
    return std::fmod(x, unit) == unit / 2;
}

std::string Printed(const char* format, int precision, Real x) {
    std::string out(64, '\0');
    int length = std::snprintf(out.data(), out.size(), format, precision, x);
    if (length >= static_cast<int>(out.size())) {
        out.resize(length + 1);
        std::snprintf(out.data(), out.size(), format, precision, x);
    }
    out.resize(length < 0 ? 0 : length);
    return out;
}

// A zero of either sign gets no minus; everything else keeps its sign even when
// its digits round to zero.
ShortText Signed(Real value, const std::string& digits, int width) {
    return Short(PadLeft((value < 0 ? "-" : "") + digits, width));
}

}  // namespace

ShortText FormatFixed(Real value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    Real magnitude = std::fabs(value);
    if (IsDecimalTie(magnitude, decimals)) magnitude = std::nextafter(magnitude, INFINITY);
    return Signed(value, Printed("%.*f", decimals, magnitude), width);
}

ShortText FormatScientific(Real value, int width) {
    constexpr int Decimals = 10;
    Real magnitude = std::fabs(value);
    std::string digits = Printed("%.*E", Decimals, magnitude);
    const std::size_t e = digits.find('E');
    if (e != std::string::npos) {
        const int exponent = std::stoi(digits.substr(e + 1));
        if (IsDecimalTie(magnitude, Decimals - exponent)) {
            digits = Printed("%.*E", Decimals, std::nextafter(magnitude, INFINITY));
        }
    }
    return Signed(value, (value < 0 ? "" : " ") + digits, width);
}

ShortText IntText(long long value) {
    return std::to_string(value);
}

}  // namespace pv
