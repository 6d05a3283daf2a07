// MPS values written back with their decimals: rounding, the 11-decimal and
// 12-digit limits, signs of zero, and the texts that are not numbers.
#include "format/number_text.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

struct WrittenCase {
    const char* read;
    const char* written;
};

// Each text is read with ReadMpsNumber, which must accept it, and written back with NumberText; a
// failure is labelled with the text read. For example, "0.123456789015" has twelve decimals, so
// the 5 dropped at the twelfth rounds the eleventh up, giving 0.12345678902. "1234567890125" keeps
// twelve significant digits, its thirteenth digit 5 rounds the twelfth up, and that dropped place
// is written as 0, giving 1234567890130.
TEST(NumberText, WritesTheDecimalsAsRead) {
    const WrittenCase cases[] = {
        {"2", "2"},
        {"+3", "3"},
        {"-1.50", "-1.50"},
        {"3.250", "3.250"},
        {"3.", "3"},
        {".125", "0.125"},
        {"-.5", "-0.5"},
        {"007", "7"},
        {"000.0100", "0.0100"},
        {"0", "0"},
        {"1.0", "1.0"},
        // zero never shows a minus sign; a tiny value keeps it
        {"-0.00", "0.00"},
        {"-0", "0"},
        {"-0.000000000001", "-0.00000000000"},
        // more than 11 decimals: rounded half away from zero at the 11th
        {"0.123456789012", "0.12345678901"},
        {"0.123456789015", "0.12345678902"},
        {"-0.123456789015", "-0.12345678902"},
        {"0.000000000005", "0.00000000001"},
        {"0.000000000004999", "0.00000000000"},
        {"9.999999999995", "10.00000000000"},
        {"-9.999999999995", "-10.00000000000"},
        // at most 12 significant digits; the rest written as zeros
        {"1234567890123", "1234567890120"},
        {"1234567890125", "1234567890130"},
        {"999999999999.5", "1000000000000.0"},
        {"1234567.123456789", "1234567.123460000"},
        {"0.000123456789012345", "0.00012345679"},
        {"123456789012.34", "123456789012.00"},
        {"99999999999999999999", "100000000000000000000"},
        // twelve digits exactly are kept as they are
        {"123456.789012", "123456.789012"},
    };
    for (const auto& c : cases) {
        MpsNumber number;
        ASSERT_TRUE(ReadMpsNumber(c.read, number)) << c.read;
        EXPECT_EQ(NumberText(number), c.written) << c.read;
    }
}

// The flags follow the exact value read, not the rounded text written: a magnitude of exactly one
// is a unit whatever its sign, padding or trailing zeros. "1.0000000000001" and "0.0000000000001"
// differ from one and zero only in the thirteenth decimal, yet they are neither.
TEST(NumberText, TellsZeroOneAndSignFromTheExactText) {
    struct Case {
        const char* read;
        bool zero, unit, negative;
    };
    const Case cases[] = {
        {"0", true, false, false},
        {"-0.00", true, false, false},
        {"1", false, true, false},
        {"1.0", false, true, false},
        {"-1.000", false, true, true},
        {"+001", false, true, false},
        {"1.0000000000001", false, false, false},
        {"0.0000000000001", false, false, false},
        {"-2", false, false, true},
        {"10", false, false, false},
        {"0.1", false, false, false},
    };
    for (const auto& c : cases) {
        MpsNumber number;
        ASSERT_TRUE(ReadMpsNumber(c.read, number)) << c.read;
        EXPECT_EQ(number.zero, c.zero) << c.read;
        EXPECT_EQ(number.unit, c.unit) << c.read;
        EXPECT_EQ(number.negative, c.negative) << c.read;
    }
}

// Every text here must be refused: the empty text, a lone sign or point, exponents, a second point
// or sign, a comma, a blank at either end, a hexadecimal prefix and a non-ASCII byte.
TEST(NumberText, RefusesWhatIsNotAPlainDecimal) {
    for (const char* text :
         {"",    "+",  "-",  "1E3", "1e3",  "2.5D0", "1.2.3", "5-3", "--1", "+-1",
          "1,5", "x1", " 1", "1 ",  "0x10", "1.5.",  "\xff",  ".",   "-.",  "+."}) {
        MpsNumber number;
        EXPECT_FALSE(ReadMpsNumber(text, number)) << text;
    }
}

// The count is taken from the text after rounding: "99.999999999999" is written as
// 100.00000000000, so it has 3 integer digits, while "007" loses its leading zeros and has 1.
TEST(NumberText, CountsIntegerDigitsOfTheWrittenText) {
    const std::pair<const char*, int> cases[] = {
        {"0.5", 1}, {"12.25", 2}, {"007", 1}, {"-123", 3}, {"99.99", 2}, {"99.999999999999", 3},
    };
    for (const auto& [read, digits] : cases) {
        MpsNumber number;
        ASSERT_TRUE(ReadMpsNumber(read, number));
        EXPECT_EQ(IntegerDigits(number), digits) << read;
    }
    // Forty nines are more than twelve significant digits, so rounding carries into a new leading
    // digit: 1 followed by 40 zeros, which is 41 integer digits.
    MpsNumber big;
    ASSERT_TRUE(ReadMpsNumber(std::string(40, '9'), big));
    EXPECT_EQ(IntegerDigits(big), 41);
    EXPECT_EQ(NumberText(big), "1" + std::string(40, '0'));
}

}  // namespace
}  // namespace pv
