#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tune/tuning_step.h"

namespace vantorel {
namespace {

struct StepCase {
    double value;
    int notches;
    double scale;
    const char* rule;  // as the user picks it
    double expected;
};

// Share steps against the arithmetic; series steps against the printed
// E12, E24 and E96 lists.
TEST(TuningStep, MovesByShareOrToTheNeighbouringSeriesMember) {
    const StepCase cases[] = {
        {100, 1, 1, "1 %", 101},       {100, -1, 1, "1 %", 99.01}, {100, 1, 10, "1 %", 110},
        {100, 1, 0.1, "1 %", 100.1},   {100, 2, 1, "1 %", 102.01}, {47, 1, 1, "E12", 56},
        {47, -1, 1, "E12", 39},        {50, -1, 1, "E12", 47},   // between members: the one below
        {50, 1, 1, "E12", 56},                                   // and the one above
        {82, 1, 1, "E12", 100},                                  // into the next decade
        {10, -1, 1, "E12", 8.2},                                 // and the one below
        {0.0047, 1, 1, "E12", 0.0056}, {47, 1, 10, "E12", 330},  // ten members at a time
        {47, 1, 0.1, "E12", 56},                                 // nothing finer than one member
        {3.3, 1, 1, "E24", 3.6},       {9.1, 1, 1, "E24", 10},     {100, 1, 1, "E96", 102},
        {976, 1, 1, "E96", 1000},      {0, 1, 1, "1 %", 0},  // no share of nothing
        {-5, 1, 1, "1 %", -5},         {-5, 1, 1, "E12", -5},      {100, 0, 1, "E12", 100},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.value << " " << c.notches << " x" << c.scale << " " << c.rule);
        EXPECT_NEAR(TunedValue(c.value, c.notches, c.scale, ParseTuningRule(c.rule)), c.expected,
                    1e-12 * std::fabs(c.expected));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(TunedValue(nan, 1, 1, TuningRule{})));
}

// A tuned value keeps six significant digits, never the noise of repeated
// products; series members come out as the printed values, to the bit.
TEST(TuningStep, TunedValuesKeepSixDigits) {
    const TuningRule percent;
    EXPECT_EQ(TunedValue(0.51, 3, 1, percent), 0.525454);              // not 0.5254535100000001
    EXPECT_EQ(TunedValue(0.0525505025, 0, 1, percent), 0.0525505025);  // no step, no change
    // Down across a decade: six digits at the scale of the value it came
    // from (100.000), so 93.272.
    EXPECT_EQ(TunedValue(100, -7, 1, percent), 93.272);
    EXPECT_EQ(TunedValue(1, -3, 1, percent), 0.97059);
    const char* series[] = {"E12", "E24", "E96"};
    for (const char* name : series) {
        SCOPED_TRACE(name);
        for (double v : {0.0047, 0.33, 4.7, 47.0, 1e-3, 976.0}) {
            const double up = TunedValue(v, 1, 1, ParseTuningRule(name));
            EXPECT_EQ(up, RoundToDigits(up, 3));
        }
    }
    EXPECT_EQ(TunedValue(3.3, 1, 1, ParseTuningRule("E24")), 3.6);
    EXPECT_EQ(TunedValue(0.0047, 1, 1, ParseTuningRule("E12")), 0.0056);

    struct Case {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {0.5254535100000001, 6, 0.525454},
        {123456789, 6, 123457000},
        {-2.5e-9 / 3, 3, -8.33e-10},
        {9.9999951, 6, 10},
        {1.5, 1, 2},
        {0, 6, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToDigits(c.value, c.digits), c.expected) << c.value;
    EXPECT_TRUE(std::isinf(RoundToDigits(INFINITY, 6)));
    EXPECT_TRUE(std::isnan(RoundToDigits(NAN, 6)));
}

TEST(TuningStep, StepsUpAndDownComeBack) {
    for (double v : {0.33, 47.0, 1e-3, 12345.0}) {
        const double up = TunedValue(v, 3, 1, TuningRule{});
        EXPECT_DOUBLE_EQ(TunedValue(up, -3, 1, TuningRule{}), v);
        const TuningRule e24 = ParseTuningRule("E24");
        const double member = TunedValue(v, 1, 1, e24);
        EXPECT_DOUBLE_EQ(TunedValue(TunedValue(member, 2, 1, e24), -2, 1, e24), member);
    }
}

TEST(TuningStep, RuleNamesReadBack) {
    for (const char* name : {"1 %", "E12", "E24", "E96"})
        EXPECT_EQ(TuningRuleName(ParseTuningRule(name)), name);
    EXPECT_EQ(TuningRuleName(ParseTuningRule("anything")), "1 %");
}

}  // namespace
}  // namespace vantorel
