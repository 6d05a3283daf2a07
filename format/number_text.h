// Numbers of the MPS text held in their exact decimal form, so that the
// equation text shows each value with the decimals it was written with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

// At most this many decimals and significant digits reach the equation text.
inline constexpr int MaxWrittenDecimals = 11;
inline constexpr int MaxSignificantDigits = 12;

// A value as it will be written: the digits of |value| x 10^decimals rounded
// half away from zero (at most 12 significant), that is `significand` followed
// by `zeros` zeros. The flags describe the exact value read, not the rounded one.
struct MpsNumber {
    uint64_t significand = 0;
    int16_t zeros = 0;
    uint8_t decimals = 0;   // as written, cut to MaxWrittenDecimals
    bool negative = false;  // the value read is below zero
    bool zero = true;       // the value read is exactly 0
    bool unit = false;      // the value read is exactly 1 or -1
};

// Reads an MPS value field: an optional sign, digits, optionally a point and
// digits (either digit run may be empty, not both). False when the text is
// anything else.
bool ReadMpsNumber(std::string_view text, MpsNumber& number);

// Appends the fixed-point text: "-" for a negative value, the integer digits
// and, with decimals, the point and that many digits.
void AppendNumberText(std::string& out, const MpsNumber& number);
std::string NumberText(const MpsNumber& number);

// Digits before the point in the written text.
int IntegerDigits(const MpsNumber& number);

// Decimals in the written text.
inline int Decimals(const MpsNumber& number) {
    return number.decimals;
}

inline bool IsZero(const MpsNumber& number) {
    return number.zero;
}
inline bool IsNegative(const MpsNumber& number) {
    return number.negative;
}
inline bool IsUnit(const MpsNumber& number) {
    return number.unit;
}

}  // namespace pv
