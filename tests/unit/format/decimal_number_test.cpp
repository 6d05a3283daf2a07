// Exact decimal numbers: what is read, how it is written, the sums and the limits.
#include "format/decimal_number.h"

#include <gtest/gtest.h>

#include <string>

namespace pv {
namespace {

// Reads a text the test expects to be a valid number; a refusal is recorded as a failure and a
// default Decimal is returned so the caller can go on.
Decimal Of(std::string_view text) {
    const std::optional<Decimal> number = Decimal::Read(text);
    EXPECT_TRUE(number.has_value()) << text;
    return number.value_or(Decimal());
}

TEST(Decimal, ReadsExponentsAndWritesTheDigitsExactly) {
    // Each pair is the text read and what Text() writes back: typed trailing fraction zeros are
    // kept, so -1.50 stays -1.50, and an exponent moves the point without dropping digits, so
    // 1.50E1 has digits 150 and one decimal left, written 15.0.
    const std::pair<const char*, std::string> cases[] = {
        {"2", "2"},
        {"-1.50", "-1.50"},
        {".5", "0.5"},
        {"5.", "5"},
        {"+3", "3"},
        {"1.5E-03", "0.0015"},
        {"1.5000000E-3", "0.0015000000"},
        {"1.50E1", "15.0"},
        {"2.5e+2", "250"},
        {"-0.25E-1", "-0.025"},
        {"1e0", "1"},
        {"0.1000000000000000055511151231257827", "0.1000000000000000055511151231257827"},
        {"-0.00", "0.00"},  // a zero never shows a minus
        {"0e999999999999", "0"},
        {"1e37", "1" + std::string(37, '0')},
        {"1e-38", "0." + std::string(37, '0') + "1"},
        {"1.000e-36", "0." + std::string(35, '0') + "100"},  // 38 decimals at most
        // Zeros past the 38th decimal change nothing and are not shown.
        {"1.0000000000000000000000000000000000000000", "1." + std::string(38, '0')},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(Of(text).Text(), written) << text;
    }
}

TEST(Decimal, RefusesWhatIsNoNumberAndWhatTheFormatCannotHold) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"-", false},
        {".", false},
        {"e5", false},
        {"1e", false},
        {"1e+", false},
        {"1.2.3", false},
        {"1x", false},
        {"2.5D3", false},
        {"1,5", false},
        {"--1", false},
        {" 1", false},
        {"1e38", true},
        {"-1e38", true},
        {"1e-39", true},
        {"123456789012345678901234567890123456789", true},
        {"1e99999999999999999999", true},
    };
    for (const auto& [text, outOfRange] : cases) {
        // Starting beyond at the opposite of the expected answer means the check passes only if
        // Read itself sets it.
        bool beyond = !outOfRange;
        // Every case here is refused; the out-parameter tells a malformed text (false) from a
        // well-formed number the format cannot hold (true), such as 1e38 with 39 integer digits or
        // 1e-39 with its digit at the 39th decimal.
        EXPECT_FALSE(Decimal::Read(text, &beyond).has_value()) << text;
        EXPECT_EQ(beyond, outOfRange) << text;
    }
}

TEST(Decimal, SumsAreExactAndRefusedPastTheLimit) {
    // A sum keeps the larger number of decimals of its operands: 4 + -2.50 gives 1.50, and 2.5 +
    // -2.5 gives 0.0.
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {"4", "-2.50", "1.50"},
        {"0.1", "0.2", "0.3"},
        {"-3", "1", "-2"},
        {"1e30", "1e-30", "1" + std::string(30, '0') + "." + std::string(29, '0') + "1"},
        {"2.5", "-2.5", "0.0"},
    };
    for (const auto& [a, b, sum] : cases) {
        const std::optional<Decimal> result = Decimal::Sum(Of(a), Of(b));
        ASSERT_TRUE(result.has_value()) << a << " + " << b;
        EXPECT_EQ(result->Text(), sum) << a << " + " << b;
    }
    // 9e37 + 2e37 is 1.1e38, which needs 39 integer digits and is refused; 9e37 - 2e37 is 7e37 and
    // fits.
    EXPECT_FALSE(Decimal::Sum(Of("9e37"), Of("2e37")).has_value());
    EXPECT_TRUE(Decimal::Sum(Of("9e37"), Of("-2e37")).has_value());
}

TEST(Decimal, SignsUnitsOrderAndDigits) {
    // IsUnit ignores the sign and trailing zeros: 1.000 and -1E0 are units, 10 and 1.001 are not.
    EXPECT_TRUE(Of("1.000").IsUnit());
    EXPECT_TRUE(Of("-1E0").IsUnit());
    EXPECT_FALSE(Of("10").IsUnit());
    EXPECT_FALSE(Of("1.001").IsUnit());
    // A zero read with a minus is zero and not negative, as Text() never shows a minus on a zero.
    EXPECT_TRUE(Of("-0").IsZero());
    EXPECT_FALSE(Of("-0").IsNegative());
    EXPECT_EQ(Of("-3").Negated().Text(), "3");
    EXPECT_EQ(Of("-3").Magnitude().Text(), "3");
    EXPECT_EQ(Decimal::Compare(Of("-2"), Of("1")), -1);
    EXPECT_EQ(Decimal::Compare(Of("-2"), Of("-3")), 1);
    // Compare goes by value and returns -1, 0 or 1, so 2.50 equals 2.5; 1E30 has 31 integer digits
    // against the 30 nines.
    EXPECT_EQ(Decimal::Compare(Of("2.50"), Of("2.5")), 0);
    EXPECT_EQ(Decimal::Compare(Of("1E30"), Of("999999999999999999999999999999")), 1);
    // IntegerDigits counts the digits before the point without the sign, the lone 0 of 0.5
    // counting as one.
    EXPECT_EQ(Of("0.5").IntegerDigits(), 1);
    EXPECT_EQ(Of("-123.4").IntegerDigits(), 3);
}

}  // namespace
}  // namespace pv
