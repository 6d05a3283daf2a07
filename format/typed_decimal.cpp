// Numbers of the equation format exactly as typed.
#include "format/typed_decimal.h"

#include "format/equation_format.h"

namespace pv {

namespace {

// Trailing zeros after the point add nothing; then the digits as a whole
// number where they are few enough.
void SetDigits(std::string_view digits, TypedDecimal& number) {
    while (number.decimals > 0 && !digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        --number.decimals;
    }
    number.digitCount = static_cast<int32_t>(digits.size());
    number.digits = 0;
    number.longDigits.clear();
    if (number.IsShort()) {
        for (const char digit : digits)
            number.digits = number.digits * 10 + static_cast<uint64_t>(digit - '0');
    } else {
        number.longDigits.assign(digits);
    }
    if (digits.empty()) {
        number.negative = false;
        number.decimals = 0;
    }
}

}  // namespace

std::string TypedDecimal::DigitText() const {
    if (!IsShort()) return longDigits;
    return digitCount == 0 ? std::string() : std::to_string(digits);
}

void ReadTypedDecimal(std::string_view text, TypedDecimal& number) {
    number.negative = false;
    number.decimals = 0;
    number.digitCount = 0;
    number.digits = 0;
    number.longDigits.clear();  // keeps its room
    std::size_t start = 0;
    if (!text.empty() && IsSign(text[0])) {
        number.negative = text[0] == '-';
        start = 1;
    }
    // The digits as a whole number on the way, no text made: the text only
    // where there are too many of them.
    bool afterPoint = false;
    int count = 0;
    uint64_t digits = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c)) continue;
        if (afterPoint) ++number.decimals;
        if (count == 0 && c == '0') continue;
        ++count;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
    }
    if (count > TypedDecimal::ShortDigits) {
        std::string typed;
        for (std::size_t i = start; i < text.size(); ++i) {
            if (IsDigit(text[i]) && (!typed.empty() || text[i] != '0')) typed.push_back(text[i]);
        }
        SetDigits(typed, number);
        return;
    }
    while (number.decimals > 0 && count > 0 && digits % 10 == 0) {
        digits /= 10;
        --number.decimals;
        --count;
    }
    number.digitCount = count;
    number.digits = digits;
    if (count == 0) {
        number.negative = false;
        number.decimals = 0;
    }
}

TypedDecimal ReadTypedDecimal(std::string_view text) {
    TypedDecimal number;
    ReadTypedDecimal(text, number);
    return number;
}

TypedDecimal TypedDecimalOf(bool negative, std::string_view digits, int decimals) {
    TypedDecimal number;
    number.negative = negative;
    number.decimals = decimals;
    SetDigits(digits, number);
    return number;
}

}  // namespace pv
