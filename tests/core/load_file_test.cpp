/*
 * Tests load import and the formats around it. Reference files must read to known closed-form
 * values, and bad files must be refused with a line and reason. Text-level cases pin down the
 * Touchstone reader's rules and the writer's round trip. Further tests cover the column reader,
 * format detection, point thinning during a read, stopping, text decoding, a bounded file read and
 * the document's JSON form. JSON must round-trip byte for byte through SerializeDocument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "exchange/column_reader.h"
#include "exchange/document_json.h"
#include "exchange/load_file.h"
#include "exchange/network_values.h"
#include "exchange/touchstone_reader.h"
#include "exchange/touchstone_writer.h"
#include "io/text_file.h"
#include "reference_cases.h"

namespace vantorel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Test data comes from the folder VANTOREL_TEST_DATA names, loadfiles subfolder.
std::string DataPath(const std::string& name) {
    return std::string(VANTOREL_TEST_DATA) + "/loadfiles/" + name;
}

using reference::FixtureCase;
using reference::kFixtures;

// An infinity must match exactly: EXPECT_NEAR would subtract infinities and get NaN. Otherwise the
// tolerance is 1e-12 relative, with a floor of 1e-12 absolute for values below 1 (1e6 gets 1e-6,
// 0.001 gets 1e-12).
void ExpectClose(double expected, double actual, const std::string& what) {
    if (std::isinf(expected)) {
        EXPECT_EQ(expected, actual) << what;
    } else {
        EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
    }
}

// Each reference file must report its format kind and reference impedance, and every point must
// match the case's closed form.
TEST(LoadFileFixtures, ReadToClosedForms) {
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const ImportResult read = ReadLoadFile(DataPath(c.file), ColumnOptions{});
        ASSERT_TRUE(read.ok) << read.error.Text();
        EXPECT_EQ(c.kind, read.data.kind);
        EXPECT_EQ(c.reference, read.data.referenceOhms);
        ASSERT_EQ(c.loads.size(), read.data.loads.size());
        for (size_t i = 0; i < c.loads.size(); ++i) {
            const std::string at = "point " + std::to_string(i);
            ExpectClose(c.loads[i].fMHz, read.data.loads.freqs[i], at + " f");
            ExpectClose(c.loads[i].r, read.data.loads.resistances[i], at + " R");
            ExpectClose(c.loads[i].x, read.data.loads.reactances[i], at + " X");
        }
    }
}

TEST(LoadFileFixtures, UnitCircleGivesExactZeroResistance) {
    const ImportResult read = ReadLoadFile(DataPath("s_ma_r50.s1p"), ColumnOptions{});
    ASSERT_TRUE(read.ok);
    // |S| = 1 at 90 and 180 degrees: a pure reactance and a short, exactly.
    EXPECT_EQ(0.0, read.data.loads.resistances[3]);
    // At index 5 both parts must be exactly 0.0, not just close, so the conversion must not leave
    // rounding residue.
    EXPECT_EQ(0.0, read.data.loads.resistances[5]);
    EXPECT_EQ(0.0, read.data.loads.reactances[5]);
}

struct ErrorCase {
    const char* file;
    size_t line;
    const char* fragment;
};

const ErrorCase kErrors[] = {
    {"err_decimal_comma.s1p", 3, "decimal comma"},
    {"err_stray_word.s1p", 3, "'hello' is not a number"},
    {"err_missing_value.s1p", 2, "a value is missing"},
    {"err_too_many_values.s1p", 2, "5 values"},
    {"err_decreasing.s1p", 4, "lower than the one on line 3"},
    {"err_unknown_token.s1p", 1, "unknown option 'XYZ'"},
    {"err_h_parameters.s1p", 1, "H parameters"},
    {"err_count_mismatch.ts", 4, "says 3 but the file holds 2"},
    {"err_two_ports.ts", 3, "2-port"},
    {"err_columns_missing.csv", 3, "column 3 (reactance) is missing"},
    {"err_latin1.txt", 0, "line 1: the text is neither UTF-8 nor UTF-16"},
};

// A refused file hands out no loads, not those read before the bad line.
TEST(LoadFileFixtures, RefusedWithLineAndReason) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.file);
        const ImportResult read = ReadLoadFile(DataPath(c.file), ColumnOptions{});
        ASSERT_FALSE(read.ok);
        EXPECT_EQ(c.line, read.error.line) << read.error.Text();
        EXPECT_NE(std::string::npos, read.error.reason.find(c.fragment)) << read.error.reason;
        EXPECT_EQ(0u, read.data.loads.size());
    }
}

TEST(TouchstoneReader, RulesOnText) {
    struct Case {
        const char* text;
        bool ok;
        const char* fragment;  // reason fragment, or empty
    };
    const Case cases[] = {
        {"# MHz S RI R 50\n", false, "no data lines"},
        {"# MHz S RI R 0\n7 0 0\n", false, "must be positive"},
        {"# MHz MHz S\n7 0 0\n", false, "two frequency units"},
        {"# MHz S RI R\n7 0 0\n", false, "R without"},
        {"7 0 0\n# MHz S RI R 50\n", false, "option line must come before the data"},
        {"# MHz S RI R 50\n7 inf 0\n", false, "'inf' is not a number"},
        {"# MHz S RI R 50\n-7 0 0\n", false, "negative frequency"},
        {"# MHz S RI R 50\n7 0 0\n7 0.1 0\n", true, ""},  // equal frequencies are kept
        {"# MHz S RI R 50\n[Number of Ports] 1\n", false, "without [Version] 2.0"},
        {"[Version] 3.0\n", false, "not supported"},
        {"# MHz S RI R 50\n[Version] 2.0\n", false, "must come before everything else"},
        {"[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n7 0 0\n", false,
         "data before [Network Data]"},
        {"[Version] 2.0\n# MHz S RI R 50\n[Network Data]\n", false, "[Number of Ports] must come"},
        {"[Version] 2.0\n[Number of Ports] 1\n[Noise Data]\n", false, "no meaning"},
        {"[Version] 2.0\n[Number of Ports] 1\n[Whatever]\n", false, "unknown keyword"},
        {"[Version] 2.0\n[Number of Ports] 1\n[Reference]\n", false, "[Reference] without a value"},
        {"[Version] 2.0\n[Number of Ports] 1\n[Network Data]\n7 0 0\n", true, ""},  // no [End]
        // Each point is converted as it is read, with the reference in force.
        {"[Version] 2.0\n[Number of Ports] 1\n[Network Data]\n7 0 0\n[Reference] 75\n", false,
         "[Reference] must come before the network data"},
        {"# MHz S RI R 50\n1e308 0 0\n", true, ""},
        {"# GHz S RI R 50\n1e308 0 0\n", false, "out of range"},
        {"# MHz S RI R 50\n+7 -0.5 +.5e-1\n", true, ""},
        // Values that give no impedance a document can hold, named by line;
        // an exact open (S = 1, Y = 0, R beyond a double) is a point of the
        // chart and stays.
        {"# MHz S DB R 50\n7 0 0\n8 1e308 0\n", false, "no finite impedance"},
        {"# MHz S RI R 50\n7 1e300 1e300\n", false, "no finite impedance"},
        {"# MHz Z RI R 50\n7 1 1e308\n", false, "no finite impedance"},
        {"# MHz S RI R 50\n7 1 0\n", true, ""},
        {"# MHz Y RI R 50\n7 0 0\n", true, ""},
        {"# MHz Z RI R 50\n7 1e308 0\n", true, ""},
        // Two-port data, given as loads, is named for what it is and where
        // it goes instead.
        {"# MHz S RI R 50\n1200 0.5 0 0.1 0 0.1 0 0.5 0\n", false,
         "9 values: two-port data, which joins the chain as a measured two-port"},
    };
    // For every case, accepted or not, each stored point is finite or an exact open: R = +infinity
    // with X = 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportResult read = ParseTouchstone(c.text);
        EXPECT_EQ(c.ok, read.ok) << read.error.Text();
        if (!c.ok) {
            EXPECT_NE(std::string::npos, read.error.reason.find(c.fragment)) << read.error.Text();
        }
        for (size_t i = 0; i < read.data.loads.size(); ++i) {
            const double r = read.data.loads.resistances[i];
            const double x = read.data.loads.reactances[i];
            EXPECT_TRUE((std::isfinite(r) && std::isfinite(x)) ||
                        (std::isinf(r) && r > 0 && x == 0));
        }
    }
    const ImportResult bad = ParseTouchstone("# MHz S DB R 50\n7 0 0\n8 1e308 0\n");
    EXPECT_EQ(bad.error.line, 3u);
}

// The point is stored in a 50-ohm document but must still give S = 0.2 + 0.1j when converted back
// at 75 ohms, so the reader converted with the file's R 75.
TEST(TouchstoneReader, SConvertedWithTheFilesReferenceNotTheDocuments) {
    // A 75-ohm file read into a 50-ohm document keeps its impedances.
    const ImportResult read = ParseTouchstone("# MHz S RI R 75\n7 0.2 0.1\n");
    ASSERT_TRUE(read.ok);
    Document doc;
    ASSERT_EQ(50, doc.CharacteristicImpedance());
    DataSet loads = read.data.loads;
    // doc.Loads() comes back from the document, not from the file's data.
    doc.UpdatePoints(loads.freqs, loads.resistances, loads.reactances);
    const DataSet back = doc.Loads();
    double re = 0;
    double im = 0;
    ReflectionFromImpedance(back.resistances[0], back.reactances[0], 75, re, im);
    EXPECT_NEAR(0.2, re, 1e-15);
    EXPECT_NEAR(0.1, im, 1e-15);
}

// -10.457574905606752 dB is 20 log10 0.3, so both lines describe |S| = 0.3 at -37 degrees.
TEST(TouchstoneReader, DecibelAndMagnitudeAgree) {
    // 20 log10 |S| in DB and |S| in MA describe the same point.
    const ImportResult ma = ParseTouchstone("# MHz S MA R 50\n7 0.3 -37\n");
    const ImportResult db = ParseTouchstone("# MHz S DB R 50\n7 -10.457574905606752 -37\n");
    ASSERT_TRUE(ma.ok && db.ok);
    EXPECT_NEAR(ma.data.loads.resistances[0], db.data.loads.resistances[0], 1e-12);
    EXPECT_NEAR(ma.data.loads.reactances[0], db.data.loads.reactances[0], 1e-12);
}

TEST(TouchstoneWriter, ReadsBackTheSameReflection) {
    // A fixed seed keeps the 200 random points the same on every run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> ohms(-500, 500);
    std::vector<double> f;
    std::vector<double> r;
    std::vector<double> x;
    for (int i = 0; i < 200; ++i) {
        f.push_back(1 + i * 0.37);
        // Resistance is kept non-negative; reactance takes either sign.
        r.push_back(std::fabs(ohms(random)));
        x.push_back(ohms(random));
    }
    r.push_back(kInf);  // an open circuit exports as S = 1
    x.push_back(0);
    f.push_back(1000);
    // 12.5 ohms as well as the usual references, so nothing may assume 50.
    for (double z0 : {50.0, 75.0, 12.5}) {
        SCOPED_TRACE(z0);
        Document doc;
        doc.LoadFromFile(z0, 2, DataSet{}, {});
        std::vector<double> ff = f, rr = r, xx = x;
        doc.UpdatePoints(ff, rr, xx);
        std::string text;
        std::string error;
        ASSERT_TRUE(
            TouchstoneText(doc.Store(), 0, z0, TouchstoneComment("/a/b/m.vtdc", 0, 0), text, error))
            << error;
        // The header opens with the comment line and then the option line, giving the document's
        // reference.
        EXPECT_EQ(0u, text.find("! Vantorel: m.vtdc, the loads (step 0)\n# MHz S RI R "));
        const ImportResult read = ParseTouchstone(text);
        ASSERT_TRUE(read.ok) << read.error.Text();
        ASSERT_EQ(f.size(), read.data.loads.size());
        const DataSet loads = doc.Loads();
        for (size_t i = 0; i < f.size(); ++i) {
            double re1 = 0, im1 = 0, re2 = 0, im2 = 0;
            // Compared as reflections at z0 rather than as impedances, so the open at 1000 MHz
            // compares as the finite S = 1 instead of infinity.
            ReflectionFromImpedance(loads.resistances[i], loads.reactances[i], z0, re1, im1);
            ReflectionFromImpedance(read.data.loads.resistances[i], read.data.loads.reactances[i],
                                    z0, re2, im2);
            EXPECT_NEAR(re1, re2, 1e-12);
            EXPECT_NEAR(im1, im2, 1e-12);
            // Frequencies survive text and reading exactly, not just to a tolerance.
            EXPECT_EQ(loads.freqs[i], read.data.loads.freqs[i]);
        }
    }
}

TEST(TouchstoneWriter, RefusesWhatTouchstoneCannotHold) {
    DataSetStore store;
    DataSet one;
    one.freqs = {7};
    one.resistances = {std::nan("")};
    one.reactances = {0};
    store.AddValueToArrays(one, 50);
    std::string text;
    std::string error;
    // A NaN resistance cannot be written; the error names the point's frequency.
    EXPECT_FALSE(TouchstoneText(store, 0, 50, "", text, error));
    EXPECT_NE(std::string::npos, error.find("7 MHz")) << error;
    // A negative reference is refused, as is index 1 in a store that holds only set 0.
    EXPECT_FALSE(TouchstoneText(store, 0, -50, "", text, error));
    EXPECT_FALSE(TouchstoneText(store, 1, 50, "", text, error));

    // Points out of frequency order are written in order; a negative
    // frequency, or no points at all, is refused.
    DataSetStore unordered;
    DataSet two;
    two.freqs = {14, 7};
    two.resistances = {50, 25};
    two.reactances = {0, 0};
    unordered.AddValueToArrays(two, 50);
    // A byte outside valid UTF-8 in the comment is replaced and the newline becomes a space, so
    // the comment stays one "!" line.
    ASSERT_TRUE(TouchstoneText(unordered, 0, 50, "n\xE9\nx", text, error)) << error;
    // Sorted by frequency: 25 ohms at 50 gives S = (25 − 50)/(25 + 50) = −1/3, and 50 ohms gives S
    // = 0.
    EXPECT_EQ(text, "! n\xEF\xBF\xBD x\n# MHz S RI R 50\n7 -0.3333333333333333 0\n14 0 0\n");
    EXPECT_TRUE(ParseTouchstone(text).ok);
    two.freqs = {-1, 7};
    DataSetStore negative;
    negative.AddValueToArrays(two, 50);
    EXPECT_FALSE(TouchstoneText(negative, 0, 50, "", text, error));
    EXPECT_NE(std::string::npos, error.find("negative frequency")) << error;
    // A store with no points is refused too.
    EXPECT_FALSE(TouchstoneText(DataSetStore(), 0, 50, "", text, error));
}

TEST(ColumnReader, ColumnsUnitsAndHeader) {
    ColumnOptions o;
    // unitHz 1e3 reads frequencies in kHz: 7000 becomes 7 MHz and 14200 becomes 14.2. Column
    // indices here count from 0.
    o.unitHz = 1e3;
    o.freqColumn = 2;
    o.resistanceColumn = 0;
    o.reactanceColumn = 1;
    const ImportResult read =
        ParseColumnText("R X f extra\n# not data\n25 -10 7000 x\n50\t0   14200 y\n", o);
    // Header lines go on until the first line with a number in the frequency column.
    ASSERT_TRUE(read.ok) << read.error.Text();
    ASSERT_EQ(2u, read.data.loads.size());
    EXPECT_EQ(7, read.data.loads.freqs[0]);
    EXPECT_EQ(14.2, read.data.loads.freqs[1]);
    EXPECT_EQ(25, read.data.loads.resistances[0]);
    EXPECT_EQ(-10, read.data.loads.reactances[0]);
    // columns counts every field on a data line, the unused fourth one too.
    EXPECT_EQ(4u, read.data.columns);

    // Tabs alone mean blanks; one comma among tabs makes it comma-separated; with semicolons
    // present, the comma in "1,5" does not choose the separator.
    EXPECT_EQ(ColumnSeparator::Blanks, DetectColumnSeparator("1\t2\t3\n"));
    EXPECT_EQ(ColumnSeparator::Comma, DetectColumnSeparator("1\t2,3\n"));
    EXPECT_EQ(ColumnSeparator::Semicolon, DetectColumnSeparator("1,5;2;3\n"));
    EXPECT_EQ(ColumnSeparator::Blanks, DetectColumnSeparator("1  2 3\n"));

    const ImportResult bad = ParseColumnText("7,25,-10\n8,x,1\n", ColumnOptions{});
    ASSERT_FALSE(bad.ok);
    EXPECT_EQ(2u, bad.error.line);
    // A header and no data line is refused.
    EXPECT_FALSE(ParseColumnText("f,R,X\n", ColumnOptions{}).ok);
    // Tabs and spaces are one run of blanks; with commas an empty field counts.
    const ImportResult tabs = ParseColumnText("7\t\t25 \t-10\n", ColumnOptions{});
    ASSERT_TRUE(tabs.ok);
    EXPECT_EQ(25, tabs.data.loads.resistances[0]);
    // With commas, ",," gives an empty second field, the resistance column; the message counts
    // columns from 1.
    const ImportResult empty = ParseColumnText("7,,25,-10\n", ColumnOptions{});
    ASSERT_FALSE(empty.ok);
    EXPECT_NE(std::string::npos, empty.error.reason.find("column 2 (resistance) is empty"));
}

TEST(LoadFileKindDetection, ContentFirstThenName) {
    // An option line or a [Version] line marks Touchstone whatever the name says.
    EXPECT_EQ(LoadFileKind::Touchstone1, DetectLoadFileKind("! c\n# MHz S RI\n7 0 0\n", "a.txt"));
    EXPECT_EQ(LoadFileKind::Touchstone1, DetectLoadFileKind("[Version] 2.0\n", "a.csv"));
    // Without such a line the name decides: .s1p and .ts in any case are Touchstone; only the last
    // extension counts, so a.s1p.txt is column text.
    EXPECT_EQ(LoadFileKind::Touchstone1, DetectLoadFileKind("7 0.5 0\n", "dir/A.S1P"));
    EXPECT_EQ(LoadFileKind::Touchstone1, DetectLoadFileKind("7 0.5 0\n", "a.Ts"));
    EXPECT_EQ(LoadFileKind::ColumnText, DetectLoadFileKind("7 0.5 0\n", "a.s1p.txt"));
    EXPECT_EQ(LoadFileKind::ColumnText, DetectLoadFileKind("f,R,X\n7,0.5,0\n", "a.csv"));
}

TEST(PointSelection, RangeThenEveryNth) {
    DataSet loads;
    for (int i = 0; i < 10; ++i) {
        loads.freqs.push_back(i);
        loads.resistances.push_back(100 + i);
        loads.reactances.push_back(-i);
    }
    PointSelection s;
    s.every = 3;
    // every = 3 over indices 0–9 keeps 0, 3, 6, 9.
    EXPECT_EQ((std::vector<double>{0, 3, 6, 9}), SelectPoints(loads, s).freqs);
    s.fromMHz = 2;
    s.toMHz = 7;
    // The range is applied first, then every third point counted from the first point inside it: 2
    // and 5, not 3 and 6.
    EXPECT_EQ((std::vector<double>{2, 5}), SelectPoints(loads, s).freqs);
    EXPECT_EQ((std::vector<double>{102, 105}), SelectPoints(loads, s).resistances);
    // The smallest step that brings count points within the limit, rounded up: 32768/32767 needs
    // 2, 65534 is exactly 2 × 32767, and 65535 needs 3.
    EXPECT_EQ(1, EveryNeededFor(32767, 32767));
    EXPECT_EQ(2, EveryNeededFor(32768, 32767));
    EXPECT_EQ(2, EveryNeededFor(65534, 32767));
    EXPECT_EQ(3, EveryNeededFor(65535, 32767));
    // The every-n-th it proposes always fits.
    for (size_t count : {32768u, 50000u, 65535u, 100001u}) {
        PointSelection fit;
        fit.every = EveryNeededFor(count, 32767);
        DataSet many;
        many.freqs.assign(count, 1);
        many.resistances.assign(count, 1);
        many.reactances.assign(count, 1);
        EXPECT_LE(SelectPoints(many, fit).size(), 32767u) << count;
    }
}

// Thinning while reading keeps exactly what thinning the whole reading
// keeps, stores no more than the limit, and still counts and spans every
// point; the same for both readers.
TEST(PointSelection, ReadersThinWhileReading) {
    // The same 1000 points in both formats: Touchstone Z RI with R 50 holds normalised values,
    // hence the division by 50. Frequencies run 1, 1.25, … 250.75 MHz.
    std::string touchstone = "! sweep\n# MHz Z RI R 50\n";
    std::string columns = "f,R,X\n";
    for (int i = 0; i < 1000; ++i) {
        const std::string f = std::to_string(1 + i * 0.25);
        const std::string r = std::to_string(20 + i % 37);
        const std::string x = std::to_string(-50 + i % 101);
        touchstone += f + " " + std::to_string((20 + i % 37) / 50.0) + " " +
                      std::to_string((-50 + i % 101) / 50.0) + "\n";
        columns.append(f).append(",").append(r).append(",").append(x).append("\n");
    }
    struct Case {
        int every;
        std::optional<double> from, to;
        size_t limit;
    };
    // Limit 10 caps what is stored; the 1e6–2e6 MHz range lies beyond every point and keeps none.
    const Case cases[] = {
        {1, {}, {}, kStoreAllPoints},
        {7, {}, {}, kStoreAllPoints},
        {1, 30, 99.5, kStoreAllPoints},
        {3, 30, 99.5, kStoreAllPoints},
        {1, {}, {}, 10},
        {5, 2, 1e9, 10},
        {1, 1e6, 2e6, 10},
    };
    for (const bool touch : {true, false}) {
        const std::string& text = touch ? touchstone : columns;
        // An unthinned read of the same text serves as reference; SelectPoints on it gives what
        // thinning during the read must match.
        const ImportResult whole = ParseLoadFile(text, touch ? "a.s1p" : "a.csv", ColumnOptions{});
        ASSERT_TRUE(whole.ok) << whole.error.Text();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (touch ? "Touchstone" : "columns") << " every "
                                            << c.every << " limit " << c.limit);
            const PointSelection keep{c.every, c.from, c.to};
            const ImportResult read =
                ParseLoadFile(text, touch ? "a.s1p" : "a.csv", ColumnOptions{}, keep, c.limit);
            ASSERT_TRUE(read.ok) << read.error.Text();
            const DataSet expected = SelectPoints(whole.data.loads, keep);
            // pointCount and the low and high frequencies describe every point in the file,
            // whatever the selection keeps.
            EXPECT_EQ(read.data.pointCount, 1000u);
            EXPECT_EQ(read.data.lowMHz, 1);
            EXPECT_EQ(read.data.highMHz, 1 + 999 * 0.25);
            // keptCount counts every selected point, even beyond the storage limit, while only the
            // first min(selected, limit) are stored.
            EXPECT_EQ(read.data.keptCount, expected.size());
            const size_t stored = std::min(expected.size(), c.limit);
            ASSERT_EQ(read.data.loads.size(), stored);
            for (size_t i = 0; i < stored; ++i) {
                EXPECT_EQ(read.data.loads.freqs[i], expected.freqs[i]);
                EXPECT_EQ(read.data.loads.resistances[i], expected.resistances[i]);
                EXPECT_EQ(read.data.loads.reactances[i], expected.reactances[i]);
            }
        }
        // Stopped, a reading ends refused, however far it got.
        std::stop_source stop;
        // Stop is requested before the read starts; the read must still end refused with
        // kReadingStopped, not return what it has.
        stop.request_stop();
        std::string longer = touch ? "# MHz Z RI R 50\n" : "";
        for (int i = 1; i <= 5000; ++i)
            longer += std::to_string(i) + (touch ? " 1 0\n" : ",50,0\n");
        const ImportResult stopped =
            ParseLoadFile(longer, touch ? "a.s1p" : "a.csv", ColumnOptions{}, {}, kStoreAllPoints,
                          stop.get_token());
        EXPECT_FALSE(stopped.ok);
        EXPECT_EQ(stopped.error.reason, kReadingStopped);
    }
}

TEST(TextDecoding, Utf16Utf8AndRefusals) {
    std::string text;
    std::string error;
    // U+1D11E (a surrogate pair) and U+00B5 in UTF-16LE.
    const std::string le("\xFF\xFE\x34\xD8\x1E\xDD\xB5\x00\n\x00", 10);
    ASSERT_TRUE(DecodeText(le, text, error)) << error;
    EXPECT_EQ("\xF0\x9D\x84\x9E\xC2\xB5\n", text);
    // An odd byte count cuts a UTF-16 unit in half; the next case is a lone low surrogate.
    EXPECT_FALSE(DecodeText(std::string("\xFF\xFE\x34", 3), text, error));
    EXPECT_FALSE(DecodeText(std::string("\xFF\xFE\x00\xDC", 4), text, error));
    // Text cut inside a UTF-8 sequence on the third line is refused, and the message names that
    // line.
    EXPECT_FALSE(DecodeText(std::string("a\nb\n\xC3", 5), text, error));
    EXPECT_NE(std::string::npos, error.find("line 3")) << error;
    // A zero byte in text without a UTF-16 mark is refused.
    EXPECT_FALSE(DecodeText(std::string("7\x00 1", 4), text, error));
    // A UTF-8 mark is dropped from the decoded text.
    ASSERT_TRUE(
        DecodeText("\xEF\xBB\xBF"
                   "7 1 2",
                   text, error));
    EXPECT_EQ("7 1 2", text);
    // Overlong and surrogate encodings are not UTF-8.
    EXPECT_FALSE(DecodeText("\xC0\xAF", text, error));
    EXPECT_FALSE(DecodeText("\xED\xA0\x80", text, error));
}

TEST(TextFile, BoundedReadRefusesLargeAndNonRegular) {
    std::string bytes;
    std::string error;
    // A directory is refused whatever the size limit.
    EXPECT_FALSE(ReadFileBounded(VANTOREL_TEST_DATA, 1000, bytes, error));
    // A file larger than the limit is refused with a reason mentioning its size, and a large
    // enough limit reads it.
    EXPECT_FALSE(ReadFileBounded(DataPath("s_ma_r50.s1p"), 10, bytes, error));
    EXPECT_NE(std::string::npos, error.find("larger")) << error;
    EXPECT_TRUE(ReadFileBounded(DataPath("s_ma_r50.s1p"), 1000, bytes, error));
    EXPECT_FALSE(ReadFileBounded(DataPath("no such file"), 1000, bytes, error));
}

// Edge values for the round trip: negative zero, ±infinity, NaN, the smallest subnormal, 1e20 MHz
// and a negative element kind.
DocumentFileData SampleDocument() {
    DocumentFileData d;
    d.z0 = 50;
    d.swrCircle = 2;
    d.loads.freqs = {7, 14.2, 0.1, 1e20};
    d.loads.resistances = {25, -0.0, kInf, 1e-300};
    d.loads.reactances = {-10, std::nan(""), -kInf, 5e-324};
    d.chain = {{1, 100, 0}, {4, 50, 1.25}, {-3, 0.1, -0.0}};
    return d;
}

TEST(DocumentJson, DumpBuildGivesTheSameBytes) {
    const DocumentFileData d = SampleDocument();
    std::string bytes;
    // Bytes → JSON → document → bytes must give the same bytes, so JSON loses neither NaN nor the
    // sign of zero.
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    const std::string json = DocumentToJson(d);
    DocumentFileData back;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(json, back, error)) << error;
    std::string again;
    ASSERT_TRUE(SerializeDocument(back, again).ok());
    EXPECT_EQ(bytes, again);
    // Dumping the rebuilt document gives the same JSON text again.
    EXPECT_EQ(json, DocumentToJson(back));
    // NaN is written as the string "nan", and -0.0 keeps its sign.
    EXPECT_NE(std::string::npos, json.find("[14.2, -0.0, \"nan\"]")) << json;
    EXPECT_NE(std::string::npos, json.find("{\"kind\": 4, \"value\": 50, \"value2\": 1.25}"));
}

TEST(DocumentJson, CablesRoundTripAndIdealLinesStayWithoutThem) {
    DocumentFileData d = SampleDocument();
    // A line on a cable, an ideal line, and a cable with only a velocity
    // factor: the extension block and the JSON members must agree.
    d.chain = {{6, 50, 2.3, {0.66, 1.3, 0.021}}, {4, 75, 1.25}, {8, 300, 0.4, {0.8, 0, 0}}};
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    const std::string json = DocumentToJson(d);
    // A line on a cable carries vf, k1 and k2 as JSON members; the ideal line carries none.
    EXPECT_NE(std::string::npos,
              json.find("{\"kind\": 6, \"value\": 50, \"value2\": 2.3, \"vf\": 0.66, "
                        "\"k1\": 1.3, \"k2\": 0.021}"))
        << json;
    EXPECT_NE(std::string::npos, json.find("{\"kind\": 4, \"value\": 75, \"value2\": 1.25}"));
    DocumentFileData back;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(json, back, error)) << error;
    EXPECT_EQ(back.chain, d.chain);
    std::string again;
    ASSERT_TRUE(SerializeDocument(back, again).ok());
    // The JSON form and the binary extension block must hold the same cables, so both routes give
    // the same bytes.
    EXPECT_EQ(bytes, again);
    // Members given singly: the others keep the ideal line's values.
    ASSERT_TRUE(DocumentFromJson(
        R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 5, "value": 50, "value2": 1,
            "k2": 0.5}, {"kind": 1, "value": 9, "value2": 0, "vf": 1, "k1": 0}]})",
        back, error))
        << error;
    // Only k2 was given, so vf and k1 take the ideal line's 1 and 0.
    EXPECT_EQ(back.chain[0].line, (vantorel::LineProperties{1, 0, 0.5}));
    // Members given with exactly the ideal values leave the line ideal.
    EXPECT_TRUE(back.chain[1].line.IsIdeal());
}

TEST(DocumentJson, BuildThenDumpGivesTheSameText) {
    const std::string text =
        "{\n  \"z0\": 75,\n  \"swr\": 1.5,\n  \"loads\": [\n    [7, 25, -10]\n  ],\n"
        "  \"chain\": []\n}\n";
    DocumentFileData d;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(text, d, error)) << error;
    // Text in the dumper's own layout (two-space indent, one load per line, a final newline)
    // rebuilds and dumps unchanged.
    EXPECT_EQ(text, DocumentToJson(d));
    const std::string empty =
        "{\n  \"z0\": 50,\n  \"swr\": 2,\n  \"loads\": [],\n  \"chain\": []\n}\n";
    ASSERT_TRUE(DocumentFromJson(empty, d, error)) << error;
    EXPECT_EQ(empty, DocumentToJson(d));
}

TEST(DocumentJson, RefusedWithPlaceAndReason) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each reason names where it applies: line and column for a syntax error, or a path such as
    // chain[0].vf for a bad member.
    const Case cases[] = {
        {"{\"z0\": 50,, }", "line 1, column 11"},
        {"[1]", "expected an object"},
        {R"({"z0": 50, "swr": 2, "loads": []})", "\"chain\" is missing"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [], "x": 1})", "unknown member \"x\""},
        {R"({"z0": "fifty", "swr": 2, "loads": [], "chain": []})", "z0: \"fifty\" is not a number"},
        {R"({"z0": 50, "swr": 2, "loads": [[1, 2]], "chain": []})", "loads[0]: expected [freq_mhz"},
        {R"({"z0": 50, "swr": 2, "loads": [[1, 2, true]], "chain": []})",
         "loads[0][2]: expected a number, found a boolean"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 1.5, "value": 1, "value2": 0}]})",
         "chain[0].kind"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 70000, "value": 1, "value2": 0}]})",
         "chain[0].kind"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 1, "value": 1}]})",
         "chain[0]: \"value2\" is missing"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 6, "value": 1, "value2": 1,
            "vf": 0}]})",
         "chain[0].vf: the velocity factor must lie above 0 and at most 1"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 6, "value": 1, "value2": 1,
            "vf": 1.01}]})",
         "chain[0].vf: the velocity factor"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 6, "value": 1, "value2": 1,
            "vf": "nan"}]})",
         "chain[0].vf: the velocity factor"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 4, "value": 1, "value2": 1,
            "k1": -0.1}]})",
         "chain[0].k1: the loss constant must be a finite number, 0 or more"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 4, "value": 1, "value2": 1,
            "k2": "inf"}]})",
         "chain[0].k2: the loss constant"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 4, "value": 1, "value2": 1,
            "k2": "0.1"}]})",
         "chain[0].k2: \"0.1\" is not a number"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 2, "value": 1, "value2": 0,
            "vf": 0.66}]})",
         "chain[0]: \"vf\", \"k1\" and \"k2\" belong to the line kinds"},
        {R"({"z0": 50, "swr": 2, "loads": [], "chain": [{"kind": 6, "value": 1, "value2": 1,
            "k3": 0}]})",
         "chain[0]: unknown member \"k3\""},
    };
    // Only the fragment is checked, so messages may carry more context around it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DocumentFileData d;
        std::string error;
        EXPECT_FALSE(DocumentFromJson(c.text, d, error));
        EXPECT_NE(std::string::npos, error.find(c.fragment)) << error;
    }
}

TEST(NetworkValues, ExactAtQuarterTurns) {
    double s = 0;
    double c = 0;
    // Multiples of 90 degrees, negative ones and one beyond a full turn, where converting to
    // radians leaves a small residue.
    for (double deg : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0, -180.0, 450.0}) {
        SinCosDegrees(deg, s, c);
        EXPECT_EQ(std::sin(deg * M_PI / 180), s == 0 ? std::sin(deg * M_PI / 180) : s) << deg;
        // At quarter turns the results must equal the rounded library values exactly, e.g. sin
        // 180° is 0 rather than about 1.2e-16.
        EXPECT_EQ(std::round(std::sin(deg * M_PI / 180)), s) << deg;
        EXPECT_EQ(std::round(std::cos(deg * M_PI / 180)), c) << deg;
    }
    SinCosDegrees(30, s, c);
    // Between quarter turns the ordinary result is kept: sin 30° is 0.5 within 1e-15.
    EXPECT_NEAR(0.5, s, 1e-15);
    double r = 0;
    double x = 0;
    // Zero admittance gives the open: R = +infinity with X = 0, the point the Touchstone reader
    // keeps.
    ImpedanceFromAdmittance(0, 0, r, x);
    EXPECT_EQ(kInf, r);
    EXPECT_EQ(0, x);
}

}  // namespace
}  // namespace vantorel
