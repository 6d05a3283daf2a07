// A number of the equation format held exactly as it was typed, beside the
// Real the designed conversion makes of it: its sign, its digits and how many
// of them stand after the point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

struct TypedDecimal {
    // Digits this many or fewer are held as a whole number in `digits`, no
    // text made for them; more (seldom typed) as text in `longDigits`.
    static constexpr int ShortDigits = 18;
    bool negative = false;
    int32_t decimals = 0;    // how many of the digits typed stand after the point
    int32_t digitCount = 0;  // every digit typed, leading zeros left out; 0 for zero
    uint64_t digits = 0;
    std::string longDigits;
    bool IsShort() const { return digitCount <= ShortDigits; }
    // The digits as text, either way.
    std::string DigitText() const;
};

// The exact number of a text that ParseNumber accepts.
TypedDecimal ReadTypedDecimal(std::string_view text);
// The same into `number`, in the room its long digits already have.
void ReadTypedDecimal(std::string_view text, TypedDecimal& number);
// The number of the digits `digits` (leading zeros left out) with `decimals`
// of them after the point.
TypedDecimal TypedDecimalOf(bool negative, std::string_view digits, int decimals);

}  // namespace pv
