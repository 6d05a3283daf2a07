// Exact decimal numbers: reading with an exponent, sums and the fixed-point text.
#include "format/decimal_number.h"

#include <algorithm>
#include <compare>

namespace pv {

namespace {

// Exponents beyond this put any nonzero digit out of range; the reading stops
// counting there so that no exponent text can overflow.
constexpr int ExponentCap = 10000;

bool AllZero(const uint8_t* begin, const uint8_t* end) {
    return std::all_of(begin, end, [](uint8_t digit) { return digit == 0; });
}

}  // namespace

// For "1.5E-03": integerCount is 1, fractionCount is 1 and exponent is -3. The first digit's
// weight is 1-1-3 = -3, so 1 and 5 land three and four places after the point, and decimals_ is
// 1+3 = 4, giving 0.0015.
std::optional<Decimal> Decimal::Read(std::string_view text, bool* outOfRange) {
    if (outOfRange != nullptr) *outOfRange = false;
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && IsSign(text[at])) negative = text[at++] == '-';

    // The mantissa's digits and where its point stands.
    const std::size_t mantissaStart = at;
    int integerCount = 0, fractionCount = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            // A second point ends the mantissa, and the check at the end of the text then rejects
            // it. A lone "." has no digits and is rejected.
            ++(point ? fractionCount : integerCount);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (integerCount + fractionCount == 0) return std::nullopt;
    const std::string_view mantissa = text.substr(mantissaStart, at - mantissaStart);

    int exponent = 0;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool exponentNegative = false;
        if (at < text.size() && IsSign(text[at])) exponentNegative = text[at++] == '-';
        const std::size_t exponentStart = at;
        for (; at < text.size() && IsDigit(text[at]); ++at)
            exponent = std::min(ExponentCap, exponent * 10 + (text[at] - '0'));
        // An E with no digits after it is rejected.
        if (at == exponentStart) return std::nullopt;
        if (exponentNegative) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;

    Decimal number;
    number.negative_ = negative;
    // The mantissa's first digit weighs 10^(integerCount - 1 + exponent).
    int weight = integerCount - 1 + exponent;
    for (const char c : mantissa) {
        if (c == '.') continue;
        const int digit = c - '0';
        const int place = MaxIntegerDigits - 1 - weight;
        --weight;
        // Zero digits are skipped before the range check, so leading or trailing zeros outside the
        // array, as in "000000…1", are accepted.
        if (digit == 0) continue;
        if (place < 0 || place >= Places) {
            if (outOfRange != nullptr) *outOfRange = true;
            return std::nullopt;
        }
        number.digits_[place] = static_cast<uint8_t>(digit);
    }
    // Digits written after the point, less the exponent, clamped to 0..MaxExactDecimals. For
    // "12E1" this is 0-1 = -1, clamped to 0, so the number shows as "120".
    number.decimals_ =
        static_cast<uint8_t>(std::clamp(fractionCount - exponent, 0, MaxExactDecimals));
    return number;
}

// With equal signs the digits are added from the last place up, and a carry out of the first place
// means the sum does not fit. With opposite signs the smaller magnitude is subtracted from the
// larger, which cannot overflow. Equal magnitudes give zero, and IsNegative reports zero as not
// negative.
std::optional<Decimal> Decimal::Sum(const Decimal& a, const Decimal& b) {
    Decimal sum;
    sum.decimals_ = std::max(a.decimals_, b.decimals_);
    if (a.negative_ == b.negative_) {
        int carry = 0;
        for (int i = Places - 1; i >= 0; --i) {
            const int total = a.digits_[i] + b.digits_[i] + carry;
            sum.digits_[i] = static_cast<uint8_t>(total % 10);
            carry = total / 10;
        }
        if (carry != 0) return std::nullopt;
        sum.negative_ = a.negative_;
        return sum;
    }
    // Opposite signs: the larger magnitude minus the smaller, with its sign.
    const int order = Compare(a.Magnitude(), b.Magnitude());
    const Decimal& larger = order >= 0 ? a : b;
    const Decimal& smaller = order >= 0 ? b : a;
    int borrow = 0;
    for (int i = Places - 1; i >= 0; --i) {
        int difference = larger.digits_[i] - smaller.digits_[i] - borrow;
        borrow = difference < 0 ? 1 : 0;
        sum.digits_[i] = static_cast<uint8_t>(difference + 10 * borrow);
    }
    sum.negative_ = larger.negative_;
    return sum;
}

Decimal Decimal::Negated() const {
    Decimal negated = *this;
    negated.negative_ = !negative_;
    return negated;
}

Decimal Decimal::Magnitude() const {
    Decimal magnitude = *this;
    magnitude.negative_ = false;
    return magnitude;
}

bool Decimal::IsZero() const {
    return AllZero(digits_.begin(), digits_.end());
}

// Ignores the sign, so -1 counts as a unit too.
bool Decimal::IsUnit() const {
    constexpr int OnePlace = MaxIntegerDigits - 1;
    return digits_[OnePlace] == 1 && AllZero(digits_.begin(), digits_.begin() + OnePlace) &&
           AllZero(digits_.begin() + OnePlace + 1, digits_.end());
}

// Uses IsNegative, so a negative zero equals zero. Since every Decimal aligns its digits at the
// same places, comparing the arrays in order compares magnitudes. For negatives the order is
// reversed: -2 against -3 compares magnitudes as -1, which becomes 1.
int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const bool aNegative = a.IsNegative();
    const bool bNegative = b.IsNegative();
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    const auto magnitudeOrder = std::lexicographical_compare_three_way(
        a.digits_.begin(), a.digits_.end(), b.digits_.begin(), b.digits_.end());
    const int order = magnitudeOrder < 0 ? -1 : magnitudeOrder > 0 ? 1 : 0;
    return aNegative ? -order : order;
}

// Counts from the first nonzero integer digit, at least 1: 42 gives 2, and 0.5 gives 1 so that it
// is written "0.5".
int Decimal::IntegerDigits() const {
    const auto first = std::find_if(digits_.begin(), digits_.begin() + MaxIntegerDigits,
                                    [](uint8_t digit) { return digit != 0; });
    return std::max(1, static_cast<int>(digits_.begin() + MaxIntegerDigits - first));
}

// Prints exactly decimals_ digits after the point, and nonzero digits beyond that are not shown. A
// "-" appears only through IsNegative, so negative zero prints "0".
void Decimal::AppendText(std::string& out) const {
    if (IsNegative()) out.push_back('-');
    const int integerDigits = IntegerDigits();
    for (int i = MaxIntegerDigits - integerDigits; i < MaxIntegerDigits; ++i)
        out.push_back(static_cast<char>('0' + digits_[i]));
    if (decimals_ == 0) return;
    out.push_back('.');
    for (int i = MaxIntegerDigits; i < MaxIntegerDigits + decimals_; ++i)
        out.push_back(static_cast<char>('0' + digits_[i]));
}

std::string Decimal::Text() const {
    std::string text;
    AppendText(text);
    return text;
}

}  // namespace pv
