/*
 * Runs the command-line tool through Cli, which returns an exit status, stdout and stderr, against
 * fixture files under VANTOREL_TEST_DATA. Most tests first build a document from JSON with build
 * -o, then run table, plot, optimize, info or tolerance on it. The CSV output is split into lines
 * and numeric fields for comparison. The checks cover the closed-form loss values, how options
 * exclude one another, loss ranking under Q, yield determinism under a seed, and the error text of
 * rejected arguments.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.h"

namespace vantorel {
namespace {

std::string RealPartsFixture(const char* name) {
    return std::string(VANTOREL_TEST_DATA) + "/real_parts/" + name;
}

// std::getline drops the newline, and a trailing newline adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// std::stod throws on an empty or non-numeric field, so this is only called on data rows, never on
// header lines.
std::vector<double> Fields(const std::string& line) {
    std::vector<double> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(std::stod(field));
    return fields;
}

// The closed forms of closed_form.py (kept as expected.csv) against `table
// --all --loss` of the same document: every new kind, each Q law, a
// self-resonance on capacitors and inductors, with and without a Q.
TEST(RealPartsCli, TableWithLossAgreesWithTheClosedForms) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string doc = dir.filePath("real_parts.vtdc").toStdString();
    const CliRun build = Cli({"build", RealPartsFixture("real_parts.json"), "-o", doc});
    ASSERT_EQ(build.status, 0) << build.err;

    const CliRun table = Cli({"table", doc, "--all", "--loss"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> got = Lines(table.out);
    const std::vector<std::string> want = Lines(ReadAll(RealPartsFixture("expected.csv")));
    ASSERT_EQ(got.size(), want.size());
    // The header is pinned to a literal as well as to the fixture, so a fixture edit cannot change
    // the expected columns unnoticed.
    ASSERT_EQ(got[0], "step,freq_mhz,real,imag,swr,loss_db");
    ASSERT_EQ(got[0], want[0]);
    for (size_t row = 1; row < want.size(); ++row) {
        const std::vector<double> g = Fields(got[row]);
        const std::vector<double> w = Fields(want[row]);
        ASSERT_EQ(g.size(), 6u) << got[row];
        for (size_t c = 0; c < 6; ++c)
            EXPECT_NEAR(g[c], w[c], 1e-9 * std::max(1.0, std::fabs(w[c])))
                << "row " << row << " column " << c << ": " << got[row] << " vs " << want[row];
    }

    // Without --loss the same rows without the column.
    const CliRun plain = Cli({"table", doc, "--all"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::vector<std::string> rows = Lines(plain.out);
    ASSERT_EQ(rows.size(), got.size());
    EXPECT_EQ(rows[0], "step,freq_mhz,real,imag,swr");
    for (size_t row = 1; row < rows.size(); ++row)
        EXPECT_EQ(rows[row] + ",", got[row].substr(0, got[row].rfind(',') + 1));
}

// plot --tl draws the transducer loss: its axis says so, and it excludes
// the other quantities.
TEST(RealPartsCli, PlotDrawsTheTransducerLoss) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string doc = dir.filePath("real_parts.vtdc").toStdString();
    const std::string svg = dir.filePath("tl.svg").toStdString();
    ASSERT_EQ(Cli({"build", RealPartsFixture("real_parts.json"), "-o", doc}).status, 0);
    // --step 3 picks one step of the chain to plot.
    const CliRun plot = Cli({"plot", doc, "-o", svg, "--tl", "--step", "3"});
    ASSERT_EQ(plot.status, 0) << plot.err;
    EXPECT_NE(ReadAll(svg).find("Transducer loss (dB)"), std::string::npos);
    const CliRun both = Cli({"plot", doc, "-o", svg, "--tl", "--rl"});
    // Any two of --rl, --gamma and --tl are rejected with exit status 1 and the shared message.
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.err.find("--rl, --gamma and --tl exclude each other"), std::string::npos);
}

// A document of ideal parts: the table is byte-identical without --loss, and
// with it every step shows 0.
TEST(RealPartsCli, IdealDocumentShowsNoLoss) {
    const std::string doc = std::string(VANTOREL_TEST_DATA) + "/two_loads_line.vtdc";
    const CliRun plain = Cli({"table", doc, "--all"});
    const CliRun loss = Cli({"table", doc, "--all", "--loss"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(loss.status, 0);
    const std::vector<std::string> a = Lines(plain.out), b = Lines(loss.out);
    ASSERT_EQ(a.size(), b.size());
    // For ideal parts, each loss row is exactly the plain row followed by ",0", which rules out
    // any text like "0.000".
    for (size_t row = 1; row < a.size(); ++row) EXPECT_EQ(a[row] + ",0", b[row]);
    // A single-frequency --at query still gets the loss column header.
    const CliRun at = Cli({"table", doc, "--at", "14.2", "--loss"});
    ASSERT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(Lines(at.out)[0], "step,freq_mhz,real,imag,swr,loss_db");
}

// A 40 m L-network's loads: the ladders found for lossless parts, ranked by
// the worst transducer loss once the inductors have Q 50 and the capacitors
// Q 500; the first one appended carries its Q, and the table of that
// document shows the same worst loss (mismatch plus dissipation).
TEST(RealPartsCli, OptimizeWithRealPartsRanksByWorstLoss) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string doc = dir.filePath("l.vtdc").toStdString();
    const std::string out = dir.filePath("out.vtdc").toStdString();
    ASSERT_EQ(
        Cli({"build", std::string(VANTOREL_TEST_DATA) + "/tolerance/loads_40m.json", "-o", doc})
            .status,
        0);
    // Without the options, the rows as always.
    const CliRun plain = Cli({"optimize", doc, "--band", "7:7.3", "--max-parts", "3"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(Lines(plain.out)[0],
              "solution,family,parts,elements,worst_swr,band_low_mhz,band_high_mhz,band_swr");
    const CliRun real =
        Cli({"optimize", doc, "--band", "7:7.3", "--max-parts", "3", "--q-inductors", "50",
             "--q-capacitors", "500", "--append", "1", "-o", out});
    ASSERT_EQ(real.status, 0) << real.err;
    const std::vector<std::string> rows = Lines(real.out);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0],
              "solution,family,parts,elements,worst_swr,band_low_mhz,band_high_mhz,"
              "band_swr,worst_loss_db");
    double previous = 0;
    // Rows must be sorted by worst loss, ascending, and every loss is above zero because the parts
    // are lossy.
    for (size_t row = 1; row < rows.size(); ++row) {
        const double loss = std::stod(rows[row].substr(rows[row].rfind(',') + 1));
        EXPECT_GE(loss, previous) << rows[row];
        EXPECT_GT(loss, 0) << rows[row];
        previous = loss;
    }
    const double first = std::stod(rows[1].substr(rows[1].rfind(',') + 1));

    const CliRun table = Cli({"table", out, "--loss"});
    ASSERT_EQ(table.status, 0) << table.err;
    double worst = 0;
    for (const std::string& line : Lines(table.out)) {
        // rfind with position 0 tests for the prefix, which skips the header line.
        if (line.rfind("step", 0) == 0) continue;
        const std::vector<double> f = Fields(line);
        // Only rows inside the 7 to 7.3 MHz band count towards the worst loss.
        if (f[1] < 7 || f[1] > 7.3) continue;
        const double g = (f[4] - 1) / (f[4] + 1);
        // The mismatch loss comes from the SWR column: |Gamma| = (S - 1)/(S + 1). For example, SWR
        // 2 gives 1/3, and -10 log10(1 - 1/9) is about 0.51 dB. The dissipation in column 5 is
        // added to it.
        worst = std::max(worst, -10 * std::log10(1 - g * g) + f[5]);
    }
    // The table of the appended document agrees with the first row's worst_loss_db, which is the
    // smallest.
    EXPECT_NEAR(worst, first, 1e-9);
    const CliRun info = Cli({"info", out});
    EXPECT_NE(info.out.find(", Q 50"), std::string::npos) << info.out;
}

// The yield on the command line: the contract's header, the same figures for
// the same seed, the document's SWR circle as the default limit.
TEST(RealPartsCli, ToleranceWritesTheYield) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string doc = dir.filePath("l.vtdc").toStdString();
    ASSERT_EQ(
        Cli({"build", std::string(VANTOREL_TEST_DATA) + "/tolerance/l_network_40m.json", "-o", doc})
            .status,
        0);
    const std::vector<std::string> args = {"tolerance", doc,         "--band", "7:7.3",  "--tol",
                                           "5",         "--samples", "4000",   "--seed", "11"};
    const CliRun a = Cli(args);
    ASSERT_EQ(a.status, 0) << a.err;
    const std::vector<std::string> lines = Lines(a.out);
    // The output is one header and one data row.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "samples,yield,worst_swr_p50,worst_swr_p95,worst_swr_max");
    const std::vector<double> f = Fields(lines[1]);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], 4000);
    EXPECT_GT(f[1], 0.4);
    EXPECT_LT(f[1], 0.65);
    EXPECT_LE(f[2], f[3]);
    EXPECT_LE(f[3], f[4]);
    // With the same seed, a second run gives byte-identical output.
    EXPECT_EQ(Cli(args).out, a.out);
    std::vector<std::string> limited = args;
    limited.insert(limited.end(), {"--limit", "1.28"});
    // An explicit --limit 1.28 reproduces the default output, which fits the document's SWR circle
    // being used as the default limit.
    EXPECT_EQ(Cli(limited).out, a.out);
    limited.back() = "100";
    // With a limit of SWR 100, every sample passes, so the yield is exactly 1.
    EXPECT_EQ(Fields(Lines(Cli(limited).out)[1])[1], 1);

    const struct {
        std::vector<std::string> args;
        const char* reason;
    } bad[] = {
        {{"tolerance", doc, "--tol", "5"}, "--band LOW:HIGH is missing"},
        {{"tolerance", doc, "--band", "7:7.3"}, "--tol PCT is missing"},
        {{"tolerance", doc, "--band", "7.3:7", "--tol", "5"}, "band"},
        {{"tolerance", doc, "--band", "7:7.3", "--tol", "-1"}, "--tol"},
        {{"tolerance", doc, "--band", "7:7.3", "--tol", "5", "--samples", "0"}, "--samples"},
        {{"tolerance", doc, "--band", "7:7.3", "--tol", "5", "--limit", "0.5"}, "--limit"},
        {{"tolerance", doc, "--band", "7:7.3", "--tol", "5", "--step", "3"}, "beyond"},
        {{"tolerance", doc, "--band", "20:21", "--tol", "5"}, "no load lies in the band"},
    };
    // Each bad invocation exits with status 1, and its stderr contains the given reason text.
    for (const auto& b : bad) {
        const CliRun r = Cli(b.args);
        EXPECT_EQ(r.status, 1) << b.reason;
        EXPECT_NE(r.err.find(b.reason), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vantorel
