/*
 * Tests the number text routines. FormatMask lays a value out by a mask of '#', '0', '.' and '-',
 * and GeneralNumberText gives the shortest text that reads back to the same double. LenientRead
 * takes a string's leading number, or 0 when there is none. EngineeringText picks an SI prefix for
 * a count of significant digits, and CapacitanceText and InductanceText apply it to values in pF
 * and µH. Each test runs a table of cases and reports the failing input.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantorel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(FormatMask, FollowsTheMaskConvention) {
    // The decimals equal the count of '0's after the point, rounded; a '#' integer part drops a
    // leading zero (0.5 gives ".50000") yet never cuts digits (123456.789 with "#.0000"). A value
    // that rounds to zero shows no sign: -0.00004 at four decimals gives ".0000".
    const MaskCase cases[] = {
        {0.5, "###.00000", ".50000"},
        {50, "###.0000", "50.0000"},
        {0, "-###.0000", ".0000"},
        {-0.0, "-###.000000", ".000000"},
        {-0.00000001, "-###.0000", ".0000"},
        {-12.5, "-#####.000", "-12.500"},
        {-12.5, "####.000", "-12.500"},
        // A negative value keeps its sign also where the mask has no '-':
        // a resistance of -0.5 ohms and an SWR from a negative resistance.
        {-0.5, "###.0000", "-.5000"},
        {-101, "###.000", "-101.000"},
        {-0.00004, "###.0000", ".0000"},
        {-159.15494309189535, "-###.00000", "-159.15494"},
        {-0.0062831853071795866, "-###.00000", "-.00628"},
        {62.831853071795862, "###.00000", "62.83185"},
        {123456.789, "#.0000", "123456.7890"},
        {1.00024242, "#.0000", "1.0002"},
        {36.57654, "#.0000", "36.5765"},
        {5.828427, "##.0000", "5.8284"},
        {0.02, "###.000000", ".020000"},
        {0.5, "0.00", "0.50"},
        {7, "###", "7"},
        {0.4, "###", "0"},
        {kInf, "##.0000", "inf"},
        {-kInf, "-###.0000", "-inf"},
        {-kInf, "###.0000", "-inf"},
        {kNan, "###.000", "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMask(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
    }
}

// 1e-5 still prints plainly while 2e-7 takes an exponent; 0.1 + 0.2 needs all seventeen digits,
// because 0.3 is a different double.
TEST(GeneralNumberText, ShortestPlainTextForEverydayMagnitudes) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {14.2, "14.2"},  {100, "100"},
        {0.25, "0.25"},  {-10, "-10"},
        {0, "0"},        {-0.0, "0"},
        {7.1, "7.1"},    {1e-5, "0.00001"},
        {2e-7, "2e-07"}, {1.5e20, "1.5e+20"},
        {kInf, "inf"},   {-kInf, "-inf"},
        {kNan, "nan"},   {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.expected);
}

TEST(GeneralNumberText, ReadsBackToTheSameDouble) {
    for (double v : {1.0 / 3, 2.0 / 3 * 1e-9, 123456789.123456789, 6.02214076e23, -4.9e-324,
                     std::numeric_limits<double>::max()}) {
        EXPECT_EQ(LenientRead(GeneralNumberText(v)), v) << GeneralNumberText(v);
    }
}

// Leading blanks and a sign are skipped, and an exponent without digits is dropped ("1e" gives 1).
// Reading stops at the first character that cannot continue the number ("1,5" gives 1), and words
// such as "inf" read as 0.
TEST(LenientRead, TakesTheLeadingNumberElseZero) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"50 ohms", 50},   {"j10", 0},     {"", 0},    {" 14.2", 14.2},    {"\t-25", -25},
        {".5", 0.5},       {"-.5e1x", -5}, {"1e", 1},  {"1e+", 1},         {"+7", 7},
        {"-", 0},          {".", 0},       {"abc", 0}, {"3.", 3},          {"0x10", 0},
        {"inf", 0},        {"nan", 0},     {"1,5", 1}, {"2.5E-3", 0.0025}, {"1e999", kInf},
        {"-1e999", -kInf}, {"1e-999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LenientRead(c.text), c.expected) << '"' << c.text << '"';
}

// Digits too many for a double overflow or underflow by where their first
// significant digit stands, not by the sign of the exponent alone.
TEST(LenientRead, LongDigitRunsBeyondTheDoubleRange) {
    // "0.{zeros}1e5" still lies near 1e-396 and reads as 0, while "1{zeros}e-5" lies near 1e395
    // and reads as infinity.
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {"0." + zeros + "1", 0},
        {"-0." + zeros + "1", -0.0},
        {"0." + zeros + "1e5", 0},
        {"1" + zeros + "e-5", kInf},
        {"-1" + zeros, -kInf},
        {"1" + zeros + "e-1000", 0},
        {"1e-99999999999999999999", 0},
        {"1e99999999999999999999", kInf},
        {"1e-320", 1e-320},
        {"1e308", 1e308},
    };
    for (const auto& c : cases) {
        const double v = LenientRead(c.text);
        EXPECT_EQ(v, c.expected) << c.text.substr(0, 24);
        // EXPECT_EQ treats -0.0 as equal to 0, so the sign bit is compared separately.
        EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.text.substr(0, 24);
    }
}

// 999.96e-9 H rounds to 1000.0 nH and so moves up to 1.000 µH, while 999.94e-9 stays at 999.9 nH.
// Beyond the prefix range, the end prefix is kept and the value gets more digits.
TEST(EngineeringText, ChoosesThePrefixAndKeepsTheDigits) {
    const struct {
        double value;
        const char* unit;
        int digits;
        const char* expected;
    } cases[] = {
        {2.4e-9, "H", 4, "2.400 nH"},
        {100e-12, "F", 4, "100.0 pF"},
        {1.5e-6, "H", 4, "1.500 \u00b5H"},
        {47000, "\u03a9", 4, "47.00 k\u03a9"},
        {-0.0123456, "S", 3, "-12.3 mS"},
        {999.96e-9, "H", 4, "1.000 \u00b5H"},  // rounding carries into the next prefix
        {999.94e-9, "H", 4, "999.9 nH"},
        {1, "", 4, "1.000"},
        {0, "F", 4, "0 F"},
        {3e-18, "F", 4, "0.003000 fF"},  // below the smallest prefix
        {5e15, "Hz", 2, "5000 THz"},     // above the largest
        {kInf, "H", 4, "inf H"},
        {kNan, "F", 4, "nan F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineeringText(c.value, c.unit, c.digits), c.expected) << c.value;
    }
    // The chain's own units: 10 pF is stored as 10, 0.0024 uH is 2.4 nH.
    EXPECT_EQ(CapacitanceText(10), "10.00 pF");
    EXPECT_EQ(InductanceText(0.0024), "2.400 nH");
    // 0.5254535 pF falls below 1 pF, so it shows as 525.5 fF, rounded to four significant digits.
    EXPECT_EQ(CapacitanceText(0.5254535100000001), "525.5 fF");
}

}  // namespace
}  // namespace vantorel
