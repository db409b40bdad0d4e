/*
 * Checks that removing a measured fixture or a line gives back the loads behind it. One test reads
 * a two-port file and undoes it for a measurement taken each way round; another refuses
 * frequencies outside the fixture's table. A third feeds S-parameters through a callback so each
 * unknowable case is reached at 20 MHz. A fourth runs loads forward through a line with
 * EvaluateStep and expects RemoveLine to undo it. A refused removal names its first failing
 * frequency and leaves the output DataSet as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/evaluation.h"
#include "calc/fixture_removal.h"
#include "exchange/two_port_reader.h"
#include "two_port_fixtures.h"

namespace vantorel {
namespace {

using two_port_fixtures::ReadThrough;
using two_port_fixtures::Through;
using two_port_fixtures::TwoPortData;

// Frequencies must match exactly; impedances are compared as complex numbers within a tolerance
// relative to the expected magnitude, so 1e-9 means nine significant digits at any impedance
// level.
void ExpectSameLoads(const DataSet& expected, const DataSet& actual, double tolerance) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Complex e(expected.resistances[i], expected.reactances[i]);
        const Complex a(actual.resistances[i], actual.reactances[i]);
        EXPECT_EQ(expected.freqs[i], actual.freqs[i]);
        EXPECT_LT(std::abs(e - a), tolerance * std::abs(e)) << expected.freqs[i] << " MHz";
    }
}

TEST(FixtureRemoval, MeasuredThroughTheFixtureGivesBackTheLoads) {
    const Through t = ReadThrough();
    // Guards the fixture data: the comparisons below mean little if the measurement has the wrong
    // length.
    ASSERT_EQ(13u, t.loads.size());
    // The file with 50 and 75 ohm ports, 21_12 order, in dB.
    const TwoPortImportResult fixture = ReadTwoPortFile(TwoPortData("v2_s_db_21_12_ref_50_75.s2p"));
    ASSERT_TRUE(fixture.ok) << fixture.error.Text();
    DataSet loads;
    std::string error;
    // false takes the fixture the way the file gives it; the result must match the loads to 1e-9.
    ASSERT_TRUE(RemoveTwoPort(t.seen, fixture.data.table, false, loads, error)) << error;
    ExpectSameLoads(t.loads, loads, 1e-9);
    // With true, the measurement taken the other way round through the same fixture also gives
    // back the loads.
    ASSERT_TRUE(RemoveTwoPort(t.seenReversed, fixture.data.table, true, loads, error)) << error;
    ExpectSameLoads(t.loads, loads, 1e-9);
}

TEST(FixtureRemoval, OutsideTheTableNothingChanges) {
    const TwoPortImportResult fixture = ReadTwoPortFile(TwoPortData("v1_s_ri_50.s2p"));
    ASSERT_TRUE(fixture.ok);
    // DataSet lists frequencies, resistances, reactances; 1500 MHz lies inside the 1200–1800
    // table, 1900 does not.
    DataSet measured{{1500, 1900}, {50, 50}, {0, 0}};
    DataSet loads{{1}, {2}, {3}};
    std::string error;
    // The first frequency outside the table ends the whole removal, and the message gives the
    // table's span.
    EXPECT_FALSE(RemoveTwoPort(measured, fixture.data.table, false, loads, error));
    EXPECT_EQ("the fixture has no S-parameters at 1900 MHz (its table spans 1200 to 1800 MHz)",
              error);
    // loads still holds the preset {1}, {2}, {3}: a refusal writes nothing to it.
    EXPECT_EQ((std::vector<double>{1}), loads.freqs);
}

// Where the far side cannot be known, the first such frequency is named and
// nothing changes: a fixture passing nothing one way (an isolator, or a
// product below the smallest double), or a load that comes out infinite.
TEST(FixtureRemoval, AFarSideThatCannotBeKnownIsRefused) {
    // Passes straight through at 10 MHz, so the first point always succeeds and the refusal can
    // only name 20 MHz.
    const SParameters through{0, 1, 1, 0};
    struct Case {
        SParameters s;  // at 20 MHz; 10 MHz goes through
        const char* reason;
    };
    // The third case's product, 1e-200 × 1e-200, underflows to 0 in a double and is refused like
    // an exact zero.
    const Case cases[] = {
        {{0, 1, 0, 0}, "the fixture passes nothing at 20 MHz (S21 S12 is 0)"},
        {{0.1, 0, 0.9, 0.2}, "the fixture passes nothing at 20 MHz (S21 S12 is 0)"},
        {{0, 1e-200, 1e-200, 0}, "the fixture passes nothing at 20 MHz (S21 S12 is 0)"},
        // A matched load seen through a short's reflection: an open behind.
        {{0, 1, 1, -1}, "the load behind the fixture at 20 MHz is not finite"},
    };
    const DataSet measured{{10, 20, 30}, {50, 50, 50}, {0, 0, 0}};
    for (const Case& c : cases) {
        // The fixture as a callback returning the S-parameters at a frequency; the case's values
        // apply at every frequency but 10 MHz.
        const auto fixture = [&](double f, SParameters& s) {
            s = f == 10 ? through : c.s;
            return true;
        };
        DataSet loads{{1}, {2}, {3}};
        std::string error;
        EXPECT_FALSE(RemoveFixture(measured, fixture, 50, loads, error));
        // Position 0: the reason opens the message, and 30 MHz is never reached.
        EXPECT_EQ(0u, error.find(c.reason)) << error;
        EXPECT_EQ((std::vector<double>{1}), loads.freqs);
    }
}

TEST(FixtureRemoval, PortExtensionUndoesTheLine) {
    // Three loads spread from 3.5 to 145 MHz, with a negative, a zero and a positive reactance.
    const DataSet loads{{3.5, 14.2, 145}, {12, 50, 300}, {-40, 0, 120}};
    struct Case {
        double zl, lengthM;
        LineProperties line;
    };
    // An ideal 50-ohm line, a lossy 75-ohm line and a 93-ohm line with only velocity factor and
    // one loss term.
    const Case cases[] = {
        {50, 1.7, {}}, {75, 0.4, {0.66, 1.386, 0.02185}}, {93, 12, {0.84, 0.5, 0}}};
    for (const Case& c : cases) {
        // Built with the case's own line properties, the same values RemoveLine is given below.
        const Element line(element_code::kTransmissionLine, c.zl, c.lengthM, c.line);
        DataSet measured = loads;
        // The evaluation stores normalised values; Z0 1 keeps them in ohms.
        EvaluateStep(line, 1, loads.freqs.data(), loads.resistances.data(), loads.reactances.data(),
                     measured.resistances.data(), measured.reactances.data(), loads.size());
        DataSet back;
        std::string error;
        // Removing the same line from what EvaluateStep produced must give back the original loads
        // to 1e-9.
        ASSERT_TRUE(RemoveLine(measured, c.zl, c.lengthM, c.line, back, error)) << error;
        ExpectSameLoads(loads, back, 1e-9);
    }
}

}  // namespace
}  // namespace vantorel
