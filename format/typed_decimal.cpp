// Numbers of the equation format exactly as typed.
#include "format/typed_decimal.h"

#include "format/equation_format.h"

namespace pv {

void ReadTypedDecimal(std::string_view text, TypedDecimal& number) {
    number.negative = false;
    number.decimals = 0;
    number.digits.clear();  // keeps its room
    std::size_t start = 0;
    if (!text.empty() && IsSign(text[0])) {
        number.negative = text[0] == '-';
        start = 1;
    }
    bool afterPoint = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c)) continue;
        if (afterPoint) ++number.decimals;
        if (number.digits.empty() && c == '0') continue;
        number.digits.push_back(c);
    }
    // Trailing zeros after the point add nothing.
    while (number.decimals > 0 && !number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
        --number.decimals;
    }
    if (number.digits.empty()) {
        number.negative = false;
        number.decimals = 0;
    }
}

TypedDecimal ReadTypedDecimal(std::string_view text) {
    TypedDecimal number;
    ReadTypedDecimal(text, number);
    return number;
}

}  // namespace pv
