/*
 * Tests the two-port reader and the S-parameter arithmetic it relies on. Each Touchstone fixture
 * is parsed with ReadTwoPortFile or ParseTouchstoneTwoPort and checked against a CSV table that
 * ExpectedTable loads, entry by entry through ExpectSClose. Text cases pin both the line number
 * and a fragment of the reason for each refused file, and check that a refused file leaves no
 * frequencies behind. The math tests check chain-matrix conversion, renormalisation, de-embedding
 * and interpolation against closed forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/two_port.h"
#include "exchange/two_port_reader.h"
#include "scratch_files.h"

namespace vantorel {
namespace {

std::string TwoPortData(const std::string& name) {
    // Joins the VANTOREL_TEST_DATA root with the twoport subfolder, where both the Touchstone
    // fixtures and the expected CSV tables are kept.
    return std::string(VANTOREL_TEST_DATA) + "/twoport/" + name;
}

// A fixture table scikit-rf wrote: frequency in MHz, then S11 S21 S12 S22
// as real and imaginary parts.
TwoPortTable ExpectedTable(const std::string& name) {
    // A file that does not open gives an empty table rather than an error, because every getline
    // then fails at once.
    std::ifstream in(TwoPortData(name));
    TwoPortTable table;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::vector<double> v;
        std::string field;
        while (std::getline(fields, field, ',')) v.push_back(std::stod(field));
        // Rows with other than nine fields, such as a blank line, are skipped; a field that is not
        // a number makes std::stod throw instead.
        if (v.size() != 9) continue;
        table.freqs.push_back(v[0]);
        // Fields pair up as real and imaginary parts, so v[1], v[2] form S11 and v[7], v[8] form
        // S22, in the order the SParameters aggregate takes its members.
        table.s.push_back({{v[1], v[2]}, {v[3], v[4]}, {v[5], v[6]}, {v[7], v[8]}});
    }
    return table;
}

void ExpectSClose(const SParameters& expected, const SParameters& actual, double tolerance,
                  const std::string& what) {
    // The distance is absolute per entry, so a tolerance of 1e-9 does not scale with the size of
    // the entry; the label and the entry name mark any failure.
    const Complex e[] = {expected.s11, expected.s21, expected.s12, expected.s22};
    const Complex a[] = {actual.s11, actual.s21, actual.s12, actual.s22};
    const char* names[] = {"S11", "S21", "S12", "S22"};
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(std::abs(e[k] - a[k]), tolerance) << what << " " << names[k];
}

// Ten encodings of the same network (Touchstone 1 and 2; S, Z and Y data; RI, MA and DB formats)
// must all reduce to one S table at the listed reference. The reader's conversions are therefore
// checked against each other as well as against the scikit-rf tables.
TEST(TwoPortReader, EveryFormatGivesScikitRfsParameters) {
    struct Case {
        const char* file;
        const char* expected;
        double reference;
        LoadFileKind kind;
    };
    const Case cases[] = {
        {"v1_s_ri_50.s2p", "expected_s_50.csv", 50, LoadFileKind::Touchstone1},
        {"v1_s_ma_75.s2p", "expected_s_75.csv", 75, LoadFileKind::Touchstone1},
        {"v1_s_db_50.s2p", "expected_s_50.csv", 50, LoadFileKind::Touchstone1},
        {"v1_z_ri_50.s2p", "expected_s_50.csv", 50, LoadFileKind::Touchstone1},
        {"v1_y_ma_75.s2p", "expected_s_75.csv", 75, LoadFileKind::Touchstone1},
        {"v1_noise_db_50.s2p", "expected_s_50.csv", 50, LoadFileKind::Touchstone1},
        {"v2_s_ri_12_21.s2p", "expected_s_50.csv", 50, LoadFileKind::Touchstone2},
        // Port 2 at 75 ohms, renormalised to port 1's 50.
        {"v2_s_db_21_12_ref_50_75.s2p", "expected_s_50.csv", 50, LoadFileKind::Touchstone2},
        {"v2_s_ma_21_12_ref_75.s2p", "expected_s_75.csv", 75, LoadFileKind::Touchstone2},
        {"v2_z_ma_ref_75.s2p", "expected_s_75.csv", 75, LoadFileKind::Touchstone2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TwoPortImportResult read = ReadTwoPortFile(TwoPortData(c.file));
        ASSERT_TRUE(read.ok) << read.error.Text();
        const TwoPortTable expected = ExpectedTable(c.expected);
        const TwoPortTable& table = read.data.table;
        EXPECT_EQ(c.kind, read.data.kind);
        // The source name holds the bare file name, not the full path that was passed in.
        EXPECT_EQ(c.file, table.sourceName);
        EXPECT_EQ(c.reference, table.referenceOhms);
        ASSERT_EQ(expected.freqs.size(), table.freqs.size());
        for (size_t i = 0; i < table.freqs.size(); ++i) {
            EXPECT_NEAR(expected.freqs[i], table.freqs[i], 1e-9);
            ExpectSClose(expected.s[i], table.s[i], 1e-9, "point " + std::to_string(i));
        }
    }
    // The noise block is counted apart from the network data; the noise file matched the plain S
    // table above, so those lines do not alter it.
    EXPECT_EQ(2u, ReadTwoPortFile(TwoPortData("v1_noise_db_50.s2p")).data.noiseLines);
    EXPECT_EQ(1u, ReadTwoPortFile(TwoPortData("v2_s_ri_12_21.s2p")).data.noiseLines);
}

TEST(TwoPortReader, RulesOnText) {
    struct Case {
        const char* text;
        size_t line;           // 0 for a file that is read
        const char* fragment;  // reason fragment
    };
    const char* v2head =
        "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n";
    const std::string v2(v2head);
    // A line field of "0" marks text that must be read. Any other value is the expected error
    // line, held as text and compared after std::stoul.
    const std::string cases2[][3] = {
        // text, expected line (text), reason fragment
        {v2 + "[Network Data]\n1 0 0 1 0 1 0 0 0\n", "0", ""},
        {v2 + "[Reference] 50 75\n[Network Data]\n1 0 0 1 0 1 0 0 0\n", "0", ""},
        {v2 + "[Reference]\n50 75\n[Network Data]\n1 0 0 1 0 1 0 0 0\n", "0", ""},
        {v2 + "[Reference] 50 75 100\n", "5", "one resistance or one for each port"},
        {v2 + "[Reference] 50 -1\n", "5", "must be positive"},
        {v2 + "[Matrix Format] Lower\n[Network Data]\n1 0 0 1 0 0 0\n", "0", ""},
        {v2 + "[Matrix Format] Upper\n[Network Data]\n1 0 0 1 0 0 0 0 0\n", "7", "9 values"},
        {v2 + "[Network Data]\n1 0 0 1 0 1 0 0 0\n[Noise Data]\n1 2 3 4 5\n[End]\n", "0", ""},
        {"[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Network Data]\n", "4",
         "[Two-Port Data Order] must come"},
        {"[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n", "3", "a two-port file has 2"},
        {v2 + "[Two-Port Data Order] 12_12\n", "5", "12_21 or 21_12"},
        {v2 + "[Network Data]\n1 0 0 1 0 1 0 0 0\n[Reference] 75\n", "7",
         "must come before the network data"},
        {v2 + "[Number of Frequencies] 2\n[Network Data]\n1 0 0 1 0 1 0 0 0\n", "5",
         "says 2 but the file holds 1"},
        {v2 + "[Mixed-Mode Order] D2,1\n", "5", "no meaning"},
        {v2 + "1 0 0 1 0 1 0 0 0\n", "5", "data before [Network Data]"},
    };
    for (const auto& c : cases2) {
        SCOPED_TRACE(c[0]);
        const TwoPortImportResult read = ParseTouchstoneTwoPort(c[0]);
        EXPECT_EQ(c[1] == "0", read.ok) << read.error.Text();
        if (c[1] != "0") {
            EXPECT_EQ(std::stoul(c[1]), read.error.line) << read.error.Text();
            EXPECT_NE(std::string::npos, read.error.reason.find(c[2])) << read.error.Text();
            // A refused file returns no frequencies, so a caller never sees a partial table.
            EXPECT_TRUE(read.data.table.freqs.empty());
        }
    }
    const Case cases1[] = {
        {"# MHz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n", 0, ""},
        // A record may go on over several lines.
        {"# MHz S RI R 50\n1 0 0 1 0\n 1 0 0 0\n", 0, ""},
        {"# MHz S RI R 50\n1 0 0 1 0 1 0 0\n", 2, "a value is missing"},
        {"# MHz S RI R 50\n1 0 0 1 0 1 0 0\n2 0 0 1 0 1 0 0 0\n", 3, "too many values"},
        {"# MHz S RI R 50\n1 0 0 1 0 1 0 0 0 0\n", 2, "10 values"},
        {"# MHz S RI R 50\n2 0 0 1 0 1 0 0 0\n1 0 0 1 0 1 0 0 0\n", 3,
         "lower than the one on line 2"},
        {"# MHz S RI R 50\n1 0 0 1 0 1 0 0 0\n1 0 0 1 0 1 0 0 0\n", 0, ""},  // equal kept
        {"# MHz S RI R 50\n-1 0 0 1 0 1 0 0 0\n", 2, "negative frequency"},
        {"# MHz S RI R 50\n1 0 0 1,5 0 1 0 0 0\n", 2, "decimal comma"},
        {"# MHz H RI R 50\n", 1, "H parameters are not read"},
        {"# MHz S XY R 50\n", 1, "unknown option 'XY'"},
        {"# MHz S RI R 50\n", 0, "no data lines"},
        {"# MHz S DB R 50\n1 0 0 1e308 0 1 0 0 0\n", 2, "no finite S-parameters"},
        // Magnitudes no network has are refused where they stand, before
        // they overflow in the chain; a large real gain is read.
        {"# MHz S RI R 50\n1 1e308 0 1 0 1 0 0 0\n", 2, "|S11| is 1e+308"},
        {"# MHz S MA R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 2e6 90 1 0 0 0\n", 3,
         "|S21| is 2000000: an S-parameter above 1e6"},
        {"# MHz S DB R 50\n1 0 0 100 0 1 0 0 0\n", 0, ""},
        // A one-port file: its lines are loads, not pieces of one record.
        {"# MHz S RI R 50\n1 0.5 0.1\n4 0.4 0.2\n7 0.3 0.3\n", 2, "3 values: one-port data"},
        {"! loads\n1 0.5 0.1\n", 2, "one-port data"},
        // The identity matrix has no S-parameters.
        {"# MHz Z RI R 50\n1 1 0 0 0 0 0 -1 0\n", 2, "no finite S-parameters"},
        {"# MHz S RI R 50\n[Number of Ports] 2\n", 2, "without [Version] 2.0"},
        // Noise lines: five numbers from a frequency not above the last.
        {"# MHz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n2 1 2 3 4\n1 x y\n", 0, ""},
    };
    for (const Case& c : cases1) {
        SCOPED_TRACE(c.text);
        const TwoPortImportResult read = ParseTouchstoneTwoPort(c.text);
        if (c.line == 0 && std::string(c.fragment).empty()) {
            EXPECT_TRUE(read.ok) << read.error.Text();
            continue;
        }
        ASSERT_FALSE(read.ok);
        EXPECT_EQ(c.line, read.error.line) << read.error.Text();
        EXPECT_NE(std::string::npos, read.error.reason.find(c.fragment)) << read.error.Text();
    }
    // The limit counts frequencies; one more refuses the file.
    EXPECT_TRUE(ParseTouchstoneTwoPort("1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n", 2).ok);
    const TwoPortImportResult over =
        ParseTouchstoneTwoPort("1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n3 0 0 1 0 1 0 0 0\n", 2);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(3u, over.error.line);
}

TEST(TwoPortReader, LowerAndUpperMatricesAreSymmetric) {
    const std::string head =
        "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n";
    // The six values after the frequency form three complex numbers: S11, the single off-diagonal
    // entry, then S22. Both layouts must mirror that middle entry into S21 and S12.
    for (const char* format : {"Lower", "Upper"}) {
        const TwoPortImportResult read = ParseTouchstoneTwoPort(
            head + "[Matrix Format] " + format + "\n[Network Data]\n1 0.1 0.2 0.3 0.4 0.5 0.6\n");
        ASSERT_TRUE(read.ok) << read.error.Text();
        const SParameters& s = read.data.table.s[0];
        EXPECT_EQ(Complex(0.1, 0.2), s.s11);
        EXPECT_EQ(Complex(0.3, 0.4), s.s21);
        EXPECT_EQ(Complex(0.3, 0.4), s.s12);
        EXPECT_EQ(Complex(0.5, 0.6), s.s22);
    }
}

TEST(TwoPortReader, StopsWhenAsked) {
    std::string text = "# MHz S RI R 50\n";
    for (int i = 0; i < 5000; ++i) text += std::to_string(i) + " 0 0 1 0 1 0 0 0\n";
    std::stop_source stop;
    // The stop is requested before parsing begins, so the reader itself must check the token; the
    // result must then be the stopped reason, not a table of 5000 records.
    stop.request_stop();
    const TwoPortImportResult read =
        ParseTouchstoneTwoPort(text, kMaxTwoPortPoints, stop.get_token());
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(kReadingStopped, read.error.reason);
}

TEST(TwoPortMath, ConversionsAgreeWithClosedFormsAndEachOther) {
    // A series impedance z between the ports: S11 = S22 = z / (z + 2r),
    // S21 = S12 = 2r / (z + 2r); its chain matrix is [1 z; 0 1].
    const double r = 50;
    // With r = 50 and z = 30 - 40j, z + 2r = 130 - 40j, so S11 = (30 - 40j) / (130 - 40j) and S21
    // = 100 / (130 - 40j).
    const Complex z(30, -40);
    const SParameters series = SFromAbcd({1, z, 0, 1}, r);
    EXPECT_LT(std::abs(series.s11 - z / (z + 2 * r)), 1e-15);
    EXPECT_LT(std::abs(series.s21 - 2 * r / (z + 2 * r)), 1e-15);
    // Converting back must recover b = z, together with a = d = 1 and c = 0, to within rounding.
    const Abcd back = AbcdFromS(series, r);
    EXPECT_LT(std::abs(back.b - z), 1e-12);
    EXPECT_LT(std::abs(back.a - 1.0) + std::abs(back.c) + std::abs(back.d - 1.0), 1e-14);
    // Renormalising there and back gives the same matrix; renormalising a
    // matched port to another reference gives that reference's reflection.
    const SParameters s{{0.1, 0.2}, {0.7, -0.1}, {0.3, 0.05}, {-0.2, 0.1}};
    ExpectSClose(s, Renormalize(Renormalize(s, 50, 50, 75), 75, 75, 50), 1e-14, "round trip");
    const SParameters split = Renormalize(Renormalize(s, 50, 50, 75), 75, 75, 50);
    ExpectSClose(s, split, 1e-14, "split");
    // An all-zero S is matched at 50 ohms; against a 75 ohm reference the port reflects (50 - 75)
    // / (50 + 75) = -0.2.
    const SParameters matched = Renormalize({0, 0, 0, 0}, 50, 50, 75);
    EXPECT_LT(std::abs(matched.s11 - (-0.2)), 1e-15);
    // A measurement through the two-port de-embeds to the load behind it.
    const Complex gammaL(0.3, -0.4);
    // LoadReflectionBehind undoes InputReflection: the reflection seen at port 1 through s maps
    // back to the load's own gammaL.
    EXPECT_LT(std::abs(LoadReflectionBehind(s, InputReflection(s, gammaL)) - gammaL), 1e-14);
}

TEST(TwoPortMath, InterpolatesInsideTheTableOnly) {
    TwoPortTable table;
    // 200 appears twice, forming a step in the table; only points away from that step are queried.
    table.freqs = {100, 200, 200, 300};
    table.s = {{{0, 0}, {1, 0}, {1, 0}, {0, 0}},
               {{0.2, 0.4}, {0, 1}, {0, 1}, {0, 0}},
               {{0.5, 0.5}, {0, 1}, {0, 1}, {0, 0}},
               {{1, 0}, {-1, 0}, {-1, 0}, {0, 0}}};
    SParameters s;
    ASSERT_TRUE(InterpolateS(table, 150, s));
    // 150 lies halfway from row 0 to row 1. S11 goes from 0 to 0.2 + 0.4j, giving 0.1 + 0.2j, and
    // S21 goes from 1 to j, giving 0.5 + 0.5j.
    EXPECT_EQ(Complex(0.1, 0.2), s.s11);
    EXPECT_EQ(Complex(0.5, 0.5), s.s21);
    // Both ends of the table count as inside. A point just outside either end, a NaN frequency, or
    // an empty table returns false.
    ASSERT_TRUE(InterpolateS(table, 100, s));
    EXPECT_EQ(Complex(0, 0), s.s11);
    ASSERT_TRUE(InterpolateS(table, 300, s));
    EXPECT_EQ(Complex(1, 0), s.s11);
    EXPECT_FALSE(InterpolateS(table, 99.999, s));
    EXPECT_FALSE(InterpolateS(table, 300.001, s));
    EXPECT_FALSE(InterpolateS(table, std::nan(""), s));
    EXPECT_FALSE(InterpolateS(TwoPortTable{}, 100, s));
}

}  // namespace
}  // namespace vantorel
