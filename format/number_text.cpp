// Reading MPS values as exact decimals and writing them back with their decimals.
#include "format/number_text.h"

#include <algorithm>
#include <charconv>

namespace pv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool ReadMpsNumber(std::string_view text, MpsNumber& number) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Digits with at most one point, in one look at each character.
    std::size_t point = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) continue;
        if (text[i] != '.' || point != text.size()) return false;
        point = i;
    }
    const std::size_t integerSize = point;
    const std::size_t fractionSize = point == text.size() ? 0 : text.size() - point - 1;
    // A point alone is no number: one of the digit runs must be there.
    if (integerSize + fractionSize == 0) return false;

    // The k-th digit, the point left out.
    const auto digitAt = [&](std::size_t k) { return text[k < integerSize ? k : k + 1]; };
    const std::size_t count = integerSize + fractionSize;
    std::size_t first = 0;  // first significant digit
    while (first < count && digitAt(first) == '0')
        ++first;

    const std::size_t decimals = std::min<std::size_t>(fractionSize, MaxWrittenDecimals);
    const std::size_t kept = integerSize + decimals;
    // Rounding happens at the last written digit or at the twelfth significant
    // one, whichever comes first; the digits after that are written as zeros.
    const std::size_t cut = std::min(kept, first + MaxSignificantDigits);
    uint64_t significand = 0;
    for (std::size_t k = first; k < cut; ++k)
        significand = significand * 10 + (digitAt(k) - '0');
    if (cut < count && digitAt(cut) >= '5') ++significand;

    const bool zero = first == count;
    number.significand = significand;
    number.zeros = static_cast<int16_t>(significand == 0 ? 0 : kept - cut);
    number.decimals = static_cast<uint8_t>(decimals);
    number.negative = negative && !zero;
    number.zero = zero;
    number.unit = first + 1 == integerSize && digitAt(first) == '1' &&
                  std::all_of(text.begin() + integerSize, text.end(),
                              [](char c) { return c == '0' || c == '.'; });
    return true;
}

void AppendNumberText(std::string& out, const MpsNumber& number) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number.significand);
    const std::string_view significand(buffer, end - buffer);
    const std::size_t digits = number.significand == 0 ? 1 : significand.size() + number.zeros;
    const std::size_t decimals = number.decimals;
    if (number.negative) out.push_back('-');
    // Leading zeros up to one integer digit; they count as part of `digits` below.
    const std::size_t padding = digits <= decimals ? decimals + 1 - digits : 0;
    const std::size_t integerDigits = digits + padding - decimals;
    std::size_t written = 0;
    const auto put = [&](char c) {
        if (written == integerDigits) out.push_back('.');
        out.push_back(c);
        ++written;
    };
    for (std::size_t i = 0; i < padding; ++i)
        put('0');
    if (number.significand == 0) {
        put('0');
    } else {
        for (char c : significand)
            put(c);
        for (int i = 0; i < number.zeros; ++i)
            put('0');
    }
}

std::string NumberText(const MpsNumber& number) {
    std::string text;
    AppendNumberText(text, number);
    return text;
}

int IntegerDigits(const MpsNumber& number) {
    if (number.significand == 0) return 1;
    int digits = number.zeros;
    for (uint64_t rest = number.significand; rest != 0; rest /= 10)
        ++digits;
    return std::max(1, digits - number.decimals);
}

}  // namespace pv
