// Numbers held exactly as decimal digits, for MPS values that come with an
// exponent: 1.5E-03 is written 0.0015, digit for digit, never through a
// binary double. Sums and negations stay exact.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format/equation_format.h"

namespace pv {

// The digits a value may have after its point; before it the format's
// MaxIntegerDigits.
inline constexpr int MaxExactDecimals = 38;

class Decimal {
  public:
    // Zero, written "0".
    Decimal() = default;

    // An optional sign, digits with at most one point (digits may be missing on
    // one side of it), and optionally E or e with an optionally signed
    // exponent. Nothing when the text is anything else, or when the value needs
    // more than MaxIntegerDigits digits before its point or has a digit other
    // than 0 past MaxExactDecimals after it (then `outOfRange`, when given, is
    // set true; it is set false otherwise).
    static std::optional<Decimal> Read(std::string_view text, bool* outOfRange = nullptr);

    // a + b, exactly; nothing when the sum has more than MaxIntegerDigits
    // digits before its point. It shows the larger of the two decimal counts.
    static std::optional<Decimal> Sum(const Decimal& a, const Decimal& b);

    Decimal Negated() const;
    Decimal Magnitude() const;
    bool IsZero() const;
    bool IsNegative() const { return negative_ && !IsZero(); }
    bool IsUnit() const;  // exactly 1 or -1
    // -1, 0 or 1 as a is below, equal to or above b.
    static int Compare(const Decimal& a, const Decimal& b);

    // Digits before the point in the written text (at least 1).
    int IntegerDigits() const;
    int Decimals() const { return decimals_; }

    // The fixed-point text: "-" for a value below zero, the integer digits and,
    // with decimals, the point and that many digits.
    void AppendText(std::string& out) const;
    std::string Text() const;

  private:
    static constexpr int Places = MaxIntegerDigits + MaxExactDecimals;
    // digits_[i] weighs 10^(MaxIntegerDigits - 1 - i).
    std::array<uint8_t, Places> digits_{};
    uint8_t decimals_ = 0;  // shown after the point: as written, at most MaxExactDecimals
    bool negative_ = false;
};

// The same vocabulary as the subset's MpsNumber, so that one writer serves both.
inline void AppendNumberText(std::string& out, const Decimal& number) {
    number.AppendText(out);
}
inline int IntegerDigits(const Decimal& number) {
    return number.IntegerDigits();
}
inline int Decimals(const Decimal& number) {
    return number.Decimals();
}
inline bool IsZero(const Decimal& number) {
    return number.IsZero();
}
inline bool IsNegative(const Decimal& number) {
    return number.IsNegative();
}
inline bool IsUnit(const Decimal& number) {
    return number.IsUnit();
}

}  // namespace pv
