// The fixed and scientific number texts.
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pv {
namespace {

struct FixedCase {
    Real value;
    int width;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsHalfAwayFromZeroAndJustifies) {
    const FixedCase cases[] = {
        {0, 8, 3, "   0.000"},
        {-0.0, 8, 3, "   0.000"},     // a zero shows no minus
        {-0.0001, 8, 3, "  -0.000"},  // a non-zero value keeps it
        {-0.0004999, 0, 3, "-0.000"},
        {1.5, 0, 0, "2"},
        {2.5, 0, 0, "3"},       // printf alone gives 2
        {-2.5, 0, 0, "-3"},     // away from zero on both sides
        {0.125, 0, 2, "0.13"},  // an exact binary half
        {0.625, 0, 2, "0.63"},
        {-0.625, 7, 2, "  -0.63"},
        {0.375, 0, 2, "0.38"},
        {2.675, 0, 2, "2.67"},     // stored just below the half: no tie
        {1.005, 0, 2, "1.00"},     // likewise
        {0.0005, 0, 3, "0.001"},   // just above: rounds up anyway
        {123.456, 5, 1, "123.5"},  // wider than asked: never cut
        {123.456, 12, 4, "    123.4560"},
        {1e38, 0, 0, "99999999999999997748809823456034029568"},
        {2251799813685248.5, 0, 0, "2251799813685249"},  // last half step of a double
        {9.5, 4, 0, "  10"},
        {-7, 5, -1, "   -7"},  // negative decimals read as none
        {1234.5, 2, 0, "1235"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
            << c.value << " :" << c.width << ":" << c.decimals;
    }
}

struct ScientificCase {
    Real value;
    int width;
    const char* text;
};

TEST(FormatScientific, SeventeenCharactersWithSignOrBlank) {
    const ScientificCase cases[] = {
        {5e-6, 17, " 5.0000000000E-06"},
        {-1234.5678901, 17, "-1.2345678901E+03"},
        {0, 17, " 0.0000000000E+00"},
        {-0.0, 17, " 0.0000000000E+00"},
        {1, 17, " 1.0000000000E+00"},
        {1e38, 17, " 1.0000000000E+38"},
        {-1e-38, 17, "-1.0000000000E-38"},
        {123456789015, 17, " 1.2345678902E+11"},   // exact half: away from zero
        {-123456789025, 17, "-1.2345678903E+11"},  // printf alone gives ...02
        {999999999995, 17, " 1.0000000000E+12"},
        {5e-6, 20, "    5.0000000000E-06"},
        {5e-6, 3, " 5.0000000000E-06"},
    };
    for (const ScientificCase& c : cases) {
        EXPECT_EQ(FormatScientific(c.value, c.width), c.text) << c.value;
    }
    EXPECT_EQ(FormatScientific(42).size(), 17u);
}

TEST(IntText, PlainDecimal) {
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-42), "-42");
    EXPECT_EQ(IntText(2147483648LL), "2147483648");
}

}  // namespace
}  // namespace pv
