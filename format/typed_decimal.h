// A number of the equation format held exactly as it was typed, beside the
// Real the designed conversion makes of it: its sign, its digits and how many
// of them stand after the point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

struct TypedDecimal {
    bool negative = false;
    std::string digits;    // every digit typed, leading zeros left out; empty for zero
    int32_t decimals = 0;  // how many of the digits typed stand after the point
};

// The exact number of a text that ParseNumber accepts.
TypedDecimal ReadTypedDecimal(std::string_view text);
// The same into `number`, in the room its digits already have.
void ReadTypedDecimal(std::string_view text, TypedDecimal& number);

}  // namespace pv
