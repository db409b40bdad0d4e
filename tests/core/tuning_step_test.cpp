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
        {100, 1, 1, "1 %", 101},       {100, -1, 1, "1 %", 100 / 1.01},
        {100, 1, 10, "1 %", 110},      {100, 1, 0.1, "1 %", 100.1},
        {100, 2, 1, "1 %", 102.01},    {47, 1, 1, "E12", 56},
        {47, -1, 1, "E12", 39},        {50, -1, 1, "E12", 47},   // between members: the one below
        {50, 1, 1, "E12", 56},                                   // and the one above
        {82, 1, 1, "E12", 100},                                  // into the next decade
        {10, -1, 1, "E12", 8.2},                                 // and the one below
        {0.0047, 1, 1, "E12", 0.0056}, {47, 1, 10, "E12", 330},  // ten members at a time
        {47, 1, 0.1, "E12", 56},                                 // nothing finer than one member
        {3.3, 1, 1, "E24", 3.6},       {9.1, 1, 1, "E24", 10},
        {100, 1, 1, "E96", 102},       {976, 1, 1, "E96", 1000},
        {0, 1, 1, "1 %", 0},  // no share of nothing
        {-5, 1, 1, "1 %", -5},         {-5, 1, 1, "E12", -5},
        {100, 0, 1, "E12", 100},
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
