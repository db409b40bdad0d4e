/*
 * Tests the command-line entry point in process through RunCli, covering import, export, table,
 * dump and build. Documents are written and read back through the document file API, and the CLI's
 * exit status, standard output and standard error are checked. Each test writes its inputs into a
 * temporary directory owned by the fixture, then runs one or more commands and inspects the
 * results. Run empties both captured streams before every call, so out and err hold only the
 * latest command's text. A test that compares two commands copies the first output before the
 * second Run.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "cli_commands.h"
#include "cli_test_support.h"
#include "document/document_file.h"
#include "exchange/network_values.h"

namespace {

using vantorel::RunCli;

// Builds a path under the loadfiles folder of the test data directory, whose root the build passes
// in as VANTOREL_TEST_DATA.
std::string Fixture(const char* name) {
    return std::string(VANTOREL_TEST_DATA) + "/loadfiles/" + name;
}

class CliExchangeTest : public ::testing::Test {
  protected:
    // Every Path result lies inside this directory, which is removed with the fixture, so a failed
    // temporary directory must stop the test here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Emptying out and err is needed because an ostringstream keeps appending; standard input is a
    // fresh stream over stdinText on each call.
    int Run(const std::vector<std::string>& args) {
        out.str({});
        err.str({});
        std::istringstream in(stdinText);
        return RunCli(args, in, out, err);
    }
    static std::string ReadAll(const std::string& path) { return vantorel::ReadAll(path); }
    static void WriteAll(const std::string& path, const std::string& text) {
        vantorel::WriteAll(path, text);
    }

    QTemporaryDir dir;
    std::string stdinText;
    std::ostringstream out;
    std::ostringstream err;
};

// With --chain-from, import takes z0, SWR circle and chain from the other document, while the
// loads come from the imported file.
TEST_F(CliExchangeTest, ImportWritesTheLoadsAndChainFromAnotherDocument) {
    vantorel::DocumentFileData other;
    other.z0 = 75;
    other.swrCircle = 1.5;
    other.chain = {{1, 100, 0}, {4, 50, 1.25}};
    ASSERT_TRUE(vantorel::WriteDocumentFile(Path("other.vtdc"), other).ok());

    ASSERT_EQ(Run({"import", Fixture("z_ri_r75.z1p"), "-o", Path("a.vtdc"), "--chain-from",
                   Path("other.vtdc")}),
              0)
        << err.str();
    const vantorel::ReadResult read = vantorel::ReadDocumentFile(Path("a.vtdc"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.data.z0, 75);
    EXPECT_EQ(read.data.swrCircle, 1.5);
    EXPECT_EQ(read.data.chain, other.chain);
    ASSERT_EQ(read.data.loads.size(), 2u);
    // The second load's resistance and reactance come from the z_ri_r75.z1p fixture.
    EXPECT_DOUBLE_EQ(read.data.loads.resistances[1], 37.5);
    EXPECT_DOUBLE_EQ(read.data.loads.reactances[1], -15);

    // Without --chain-from: Z0 50 (or --z0), SWR circle 2, no chain.
    ASSERT_EQ(Run({"import", Fixture("z_ri_r75.z1p"), "-o", Path("b.vtdc"), "--z0", "25"}), 0);
    // The defaults are an SWR circle of 2 and an empty chain. The first load still reads 75 with
    // --z0 25, so --z0 here sets the document's z0 without rescaling this fixture's loads.
    const vantorel::ReadResult b = vantorel::ReadDocumentFile(Path("b.vtdc"));
    EXPECT_EQ(b.data.z0, 25);
    EXPECT_EQ(b.data.swrCircle, 2);
    EXPECT_TRUE(b.data.chain.empty());
    EXPECT_DOUBLE_EQ(b.data.loads.resistances[0], 75);
}

TEST_F(CliExchangeTest, ExportThenImportGivesBackTheSameReflection) {
    vantorel::DocumentFileData doc;
    doc.z0 = 50;
    doc.swrCircle = 2;
    doc.loads.freqs = {3.5, 7, 14.2, 28};
    doc.loads.resistances = {12, 50, 250, 1e4};
    doc.loads.reactances = {-40, 0, 130, -3e3};
    doc.chain = {{1, 120, 0}, {4, 75, 2.1}};
    ASSERT_TRUE(vantorel::WriteDocumentFile(Path("m.vtdc"), doc).ok());
    // For each step, export writes the chain's result at that step to m.s1p. Importing it back and
    // tabulating step 0 must match the original document's table at that same step.
    for (const char* step : {"0", "1", "2"}) {
        SCOPED_TRACE(step);
        ASSERT_EQ(Run({"export", Path("m.vtdc"), "--step", step, "-o", Path("m.s1p")}), 0)
            << err.str();
        ASSERT_EQ(Run({"import", Path("m.s1p"), "-o", Path("back.vtdc")}), 0) << err.str();
        std::ostringstream expected;
        // The first table's text is copied out, because the next Run empties out.
        ASSERT_EQ(Run({"table", Path("m.vtdc"), "--step", step}), 0);
        expected << out.str();
        ASSERT_EQ(Run({"table", Path("back.vtdc"), "--step", "0"}), 0);
        std::istringstream a(expected.str());
        std::istringstream b(out.str());
        std::string la;
        std::string lb;
        // Each getline pair first skips the header line of both tables.
        std::getline(a, la);
        std::getline(b, lb);
        // The comparison ends when either table runs out of lines.
        while (std::getline(a, la) && std::getline(b, lb)) {
            double fa, ra, xa, fb, rb, xb;
            char c;
            int s;
            // A row is step, freq, real, imag joined by single separator characters, which are
            // read into c; the step field is read and dropped.
            std::istringstream(la) >> s >> c >> fa >> c >> ra >> c >> xa;
            std::istringstream(lb) >> s >> c >> fb >> c >> rb >> c >> xb;
            double g1r, g1i, g2r, g2i;
            // Reflection against 50 ohms stays bounded even for rows like 1e4 - 3e3j, so one
            // absolute tolerance of 1e-12 fits every row, where R and X in ohms would not.
            vantorel::ReflectionFromImpedance(ra, xa, 50, g1r, g1i);
            vantorel::ReflectionFromImpedance(rb, xb, 50, g2r, g2i);
            // Frequencies must survive the round trip exactly, not just within a tolerance.
            EXPECT_EQ(fa, fb);
            EXPECT_NEAR(g1r, g2r, 1e-12);
            EXPECT_NEAR(g1i, g2i, 1e-12);
        }
    }
}

// The --loads option swaps in the loads of a CSV file for display, and --all prints every step;
// the document file itself must stay byte for byte the same.
TEST_F(CliExchangeTest, TableWithLoadsWritesNothing) {
    vantorel::DocumentFileData doc;
    doc.chain = {{1, 100, 0}};
    doc.swrCircle = 2;
    ASSERT_TRUE(vantorel::WriteDocumentFile(Path("c.vtdc"), doc).ok());
    const std::string before = ReadAll(Path("c.vtdc"));
    ASSERT_EQ(Run({"table", Path("c.vtdc"), "--all", "--loads", Fixture("columns_semicolon.csv")}),
              0)
        << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "step,freq_mhz,real,imag,swr");
    // Step 0 at 7 MHz shows the semicolon CSV's first load unchanged. The one-element chain adds
    // the step 1 rows checked next.
    EXPECT_NE(out.str().find("\n0,7,25.5,-10,"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\n1,14.2,"), std::string::npos) << out.str();
    EXPECT_EQ(ReadAll(Path("c.vtdc")), before);
}

// A document holds at most 32767 loads. A larger file exits with status 2 and a hint unless
// --every or --range thins it.
TEST_F(CliExchangeTest, TooManyPointsNeedEveryOrRange) {
    std::string text = "# Hz S RI R 50\n";
    // Frequencies run from 1 MHz in 1 kHz steps, given in Hz, and every point is S11 = 0 + 0j in
    // real/imaginary form.
    for (int i = 0; i < 40000; ++i) text += std::to_string(1000000 + i * 1000) + " 0 0\n";
    WriteAll(Path("big.s1p"), text);
    EXPECT_EQ(Run({"import", Path("big.s1p"), "-o", Path("big.vtdc")}), 2);
    EXPECT_NE(err.str().find("40000 points, but a document holds at most 32767; keep fewer with "
                             "--every 2 or --range A:B"),
              std::string::npos)
        << err.str();
    // Keeping every second of 40000 points leaves 20000.
    ASSERT_EQ(Run({"import", Path("big.s1p"), "-o", Path("big.vtdc"), "--every", "2"}), 0);
    EXPECT_EQ(vantorel::ReadDocumentFile(Path("big.vtdc")).data.loads.size(), 20000u);
    // Points from 2,000,000 to 3,000,000 Hz at 1 kHz steps number 1001, so --range is in MHz and
    // keeps both ends.
    ASSERT_EQ(Run({"import", Path("big.s1p"), "-o", Path("big.vtdc"), "--range", "2:3"}), 0);
    EXPECT_EQ(vantorel::ReadDocumentFile(Path("big.vtdc")).data.loads.size(), 1001u);

    // Too many even with --every: the hint is the --every to give, so
    // following it fits (70000 points need 3, not 2 on top of the 2 given).
    text = "# Hz S RI R 50\n";
    for (int i = 0; i < 70000; ++i) text += std::to_string(1000000 + i * 1000) + " 0 0\n";
    WriteAll(Path("big.s1p"), text);
    // With --every 2, 70000 points still leave 35000. The hint is ceil(70000 / 32767) = 3, the
    // total step to give rather than an extra factor.
    EXPECT_EQ(Run({"import", Path("big.s1p"), "-o", Path("big.vtdc"), "--every", "2"}), 2);
    EXPECT_NE(err.str().find("35000 points, but a document holds at most 32767; keep fewer with "
                             "--every 3 or"),
              std::string::npos)
        << err.str();
    ASSERT_EQ(Run({"import", Path("big.s1p"), "-o", Path("big.vtdc"), "--every", "3"}), 0);
    // Keeping indices 0, 3, ..., 69999 gives 69999 / 3 + 1 = 23334 loads.
    EXPECT_EQ(vantorel::ReadDocumentFile(Path("big.vtdc")).data.loads.size(), 23334u);
}

TEST_F(CliExchangeTest, DumpAndBuildAreExact) {
    vantorel::DocumentFileData doc;
    doc.z0 = 50;
    doc.swrCircle = 2.5;
    doc.loads.freqs = {14.2, 7};  // the stored order is kept
    // Negative zero, infinity and the subnormal 1e-310 check edge values. The expected JSON keeps
    // the sign of -0.0, writes infinity as the string "inf" and prints 1e-310 in short form.
    doc.loads.resistances = {0.1, -0.0};
    doc.loads.reactances = {HUGE_VAL, 1e-310};
    doc.chain = {{7, 50, 0.3}};
    ASSERT_TRUE(vantorel::WriteDocumentFile(Path("d.vtdc"), doc).ok());
    ASSERT_EQ(Run({"dump", Path("d.vtdc")}), 0) << err.str();
    const std::string json = out.str();
    EXPECT_EQ(json,
              "{\n  \"z0\": 50,\n  \"swr\": 2.5,\n  \"loads\": [\n    [14.2, 0.1, \"inf\"],\n"
              "    [7, -0.0, 1e-310]\n  ],\n  \"chain\": [\n    {\"kind\": 7, \"value\": 50, "
              "\"value2\": 0.3}\n  ]\n}\n");
    WriteAll(Path("d.json"), json);
    ASSERT_EQ(Run({"build", Path("d.json"), "-o", Path("e.vtdc")}), 0) << err.str();
    // Building from the dumped JSON must give the same file bytes, not just equal values.
    EXPECT_EQ(ReadAll(Path("e.vtdc")), ReadAll(Path("d.vtdc")));
    ASSERT_EQ(Run({"dump", Path("e.vtdc")}), 0);
    EXPECT_EQ(out.str(), json);
}

// Each failure prints exactly one line to standard error. Usage errors exit with 1; unreadable or
// missing inputs exit with 2.
TEST_F(CliExchangeTest, ErrorsNameFileLineAndReasonWithTheirStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string bad = Fixture("err_stray_word.s1p");
    const std::vector<Case> cases = {
        {{"import", bad, "-o", Path("x.vtdc")},
         2,
         "vantorel-cli: " + bad + ": line 3: 'hello' is not a number\n"},
        {{"import", Fixture("s_ma_r50.s1p")}, 1, "import: -o OUT is missing"},
        {{"import", Fixture("s_ma_r50.s1p"), "-o", Path("x.vtdc"), "--every", "0"}, 1, "--every"},
        {{"import", Fixture("s_ma_r50.s1p"), "-o", Path("x.vtdc"), "--z0", "-5"}, 1, "--z0"},
        {{"import", Path("missing.s1p"), "-o", Path("x.vtdc")}, 2, "missing.s1p"},
        {{"export", Path("missing.vtdc"), "-o", Path("x.s1p")}, 2, "missing.vtdc"},
        {{"dump"}, 1, "dump: FILE is missing"},
        {{"build", Fixture("s_ma_r50.s1p"), "-o", Path("x.vtdc")}, 2, "line 1, column 1"},
        {{"table", Path("missing.vtdc"), "--loads"}, 1, "--loads needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.message);
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    // None of the failing cases may leave x.vtdc behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("x.vtdc"))));
}

}  // namespace
