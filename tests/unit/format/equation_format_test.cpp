// The equation format's number rule, and its lines joined into rows.
#include "format/equation_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pv {
namespace {

// A row of the table: the text, whether ParseNumber accepts it, and the value it must give, 0 for
// a refused text.
struct ParseCase {
    std::string text;
    bool valid;
    Real value;
};

TEST(ParseNumber, AcceptsAndRefusesByTheNumberRule) {
    const std::string digits38(38, '9');
    // Accepted texts are an optional sign, digits and at most one point, with at least one digit;
    // the string built from "1\0" and "2" with length 3 holds an embedded NUL, split in two
    // literals so the escape is not read as octal \02.
    const ParseCase cases[] = {
        {"12", true, 12},
        {"-0.5", true, -0.5},
        {".25", true, 0.25},
        {"3.", true, 3},
        {"+7", true, 7},
        {"0000.1000", true, 0.1},
        {"-0", true, 0},
        {"007", true, 7},
        {"1" + std::string(37, '0'), true, 1e37},
        {"-1" + std::string(37, '0') + ".5", true, -1e37},
        {"+.5", true, 0.5},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"+.", false, 0},
        {"-.", false, 0},
        {"1.2.3", false, 0},
        {"1-2", false, 0},
        {"1+", false, 0},
        {"+-1", false, 0},
        {"1e5", false, 0},
        {"1E5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1,5", false, 0},
        {"--1", false, 0},
        {"0x10", false, 0},
        {std::string("1\0"
                     "2",
                     3),
         false, 0},
    };
    for (const ParseCase& c : cases) {
        const ParsedNumber parsed = ParseNumber(c.text);
        EXPECT_EQ(parsed.valid, c.valid) << '"' << c.text << '"';
        // EXPECT_DOUBLE_EQ allows a few units in the last place; the test of the reading order
        // below demands the exact bits.
        EXPECT_DOUBLE_EQ(parsed.value, c.value) << '"' << c.text << '"';
    }
}

TEST(ParseNumber, IntegerPartOfAtMost38Digits) {
    // d38 is 1 followed by 37 zeros, 38 digits; d39 has one more.
    const std::string d38 = "1" + std::string(37, '0');
    const std::string d39 = d38 + "0";
    EXPECT_TRUE(ParseNumber(d38).valid);
    EXPECT_TRUE(ParseNumber("-" + d38).valid);
    EXPECT_TRUE(ParseNumber("+" + d38).valid);  // the sign is not a digit
    EXPECT_TRUE(ParseNumber(d38 + ".125").valid);
    EXPECT_FALSE(ParseNumber(d39).valid);
    EXPECT_FALSE(ParseNumber("-" + d39).valid);
    EXPECT_FALSE(ParseNumber(d39 + ".5").valid);
    // The fraction has no such limit.
    EXPECT_TRUE(ParseNumber("0." + std::string(300, '3')).valid);
}

TEST(ParseNumber, IntegerLeftToRightFractionFromTheBack) {
    // Integer part value*10+digit left to right; fraction from the last digit back.
    const auto expected = [](const std::string& whole, const std::string& fraction) {
        Real value = 0;
        for (const char c : whole)
            value = value * 10 + (c - '0');
        Real f = 0;
        for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
            f = f / 10 + static_cast<Real>(*it - '0') / 10;
        }
        return value + f;
    };
    const std::pair<std::string, std::string> cases[] = {{"0", "1"},
                                                         {"123", "456"},
                                                         {"2", "675"},
                                                         {"98765432109876", "0123456789"},
                                                         {"0", "3333333333333333333333"},
                                                         {"1", "0000000000000000001"}};
    for (const auto& [whole, fraction] : cases) {
        const Real value = ParseNumber(whole + "." + fraction).value;
        // EXPECT_EQ on Real demands equality, so a parser rounding in any other order fails on the
        // long fractions here.
        EXPECT_EQ(value, expected(whole, fraction)) << whole << "." << fraction;  // bit for bit
        // A leading minus must flip only the sign and leave the magnitude identical.
        EXPECT_EQ(ParseNumber("-" + whole + "." + fraction).value, -value);
    }
}

TEST(ParseNumber, IsZeroWhenRefused) {
    // One character in four is a random byte, the rest are drawn from Interesting; an accepted
    // text must give a finite value and a refused one exactly 0.
    static const std::string Interesting = "0123456789+-.eE \\/:*?\"<>|$CLOKPRNUT\r\n\x1A";
    // A fixed seed gives the same 20000 texts on every run, so a failure reproduces.
    std::mt19937 random(20260101);
    // Lengths up to 45 reach past the 38-digit limit of the integer part.
    std::uniform_int_distribution<std::size_t> length(0, 45);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> from(0, Interesting.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text(length(random), '\0');
        for (char& c : text)
            c = pick(random) == 0 ? static_cast<char>(byte(random)) : Interesting[from(random)];
        const ParsedNumber parsed = ParseNumber(text);
        EXPECT_TRUE(parsed.valid ? std::isfinite(parsed.value) : parsed.value == 0) << text;
    }
}

// Read with the number as typed, the Real is the same bits and the typed
// number is what ReadTypedDecimal makes of the text: leading and trailing
// zeros, zero with a sign, digits at the edge of the short form and beyond.
TEST(ParseNumber, TakesTheNumberAsTypedAsReadTypedDecimalDoes) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0.000",
                                      "7",
                                      "+7",
                                      "-7.50",
                                      "007.0700",
                                      ".5",
                                      "5.",
                                      "-.000001",
                                      "0.0012",
                                      "1000",
                                      "10.000",
                                      "123456789012345678",
                                      "1234567890123456789",
                                      "0.123456789012345678",
                                      "0.1234567890123456789",
                                      "12345678901234567.8",
                                      "99999999999999999.9",
                                      "-0.000000000000000000001",
                                      std::string(38, '9') + "." + std::string(20, '0')};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> length(1, 42);
    // Zero appears six times in the 17 characters, so leading, trailing and all-zero texts come up
    // often.
    static const std::string Alphabet = "00000123456789.+-";
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    for (int i = 0; i < 200000; ++i) {
        std::string text(length(random), '0');
        for (char& c : text)
            c = Alphabet[pick(random)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        TypedDecimal typed;
        // Seeded with a leftover value so the checks below depend on ParseNumber filling typed,
        // not on its starting state.
        typed.longDigits = "stale";
        const ParsedNumber both = ParseNumber(text, &typed);
        const ParsedNumber alone = ParseNumber(text);
        ASSERT_EQ(both.valid, alone.valid) << text;
        // Comparing the bytes catches any difference in the bits, including the sign of a zero,
        // which == would miss.
        ASSERT_EQ(std::memcmp(&both.value, &alone.value, sizeof(Real)), 0) << text;
        if (!both.valid) continue;
        // ReadTypedDecimal on the same text is the reference for every field of the typed number.
        const TypedDecimal expected = ReadTypedDecimal(text);
        ASSERT_EQ(typed.negative, expected.negative) << text;
        ASSERT_EQ(typed.decimals, expected.decimals) << text;
        ASSERT_EQ(typed.digitCount, expected.digitCount) << text;
        ASSERT_EQ(typed.DigitText(), expected.DigitText()) << text;
        // The digits field is compared only when the expected number is in its short form;
        // otherwise DigitText alone is compared.
        if (expected.IsShort()) {
            ASSERT_EQ(typed.digits, expected.digits) << text;
        }
    }
}

}  // namespace
}  // namespace pv
