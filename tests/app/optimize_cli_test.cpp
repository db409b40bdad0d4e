/*
 * Runs the command-line optimize and bound commands on one generated document and checks their CSV
 * output. FanoDocument writes a 21-load document to the test temporary folder under a name each
 * test picks; Cli runs a command line and returns its status, standard output and standard error;
 * Split breaks the output into lines and cells. A solution written with --append is checked by
 * running the table command on the output document and comparing its fifth column, load by load,
 * with the row's band_swr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calc/e_series.h"
#include "calc/impedance.h"
#include "cli_commands.h"
#include "cli_test_support.h"
#include "document/document_file.h"
#include "text/number_text.h"

namespace vantorel {
namespace {

// std::getline drops a trailing empty field, so it is added back: "a,b," gives {"a", "b", ""},
// output ending in a newline gives a last empty line, and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// 15 ohms in series with 0.5 pF from 8 to 18 GHz (Fano's example), 21 loads.
std::string FanoDocument(const std::string& name) {
    DocumentFileData data;
    data.z0 = 50;
    data.swrCircle = 2;
    for (int i = 0; i <= 20; ++i) {
        // Frequencies are in MHz, 8000 to 18000 in steps of 500, so load i sits at 8000 + 500 i.
        const double f = 8000 + 500 * i;
        data.loads.freqs.push_back(f);
        data.loads.resistances.push_back(15);
        // Reactance of 0.5 pF with f converted to Hz, e.g. about -39.8 ohms at 8000 MHz.
        data.loads.reactances.push_back(-1 / (2 * M_PI * f * 1e6 * 0.5e-12));
    }
    std::string path = ::testing::TempDir() + name;
    // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function returning a value; a
    // failed write still fails the test.
    EXPECT_TRUE(WriteDocumentFile(path, data).ok());
    return path;
}

TEST(CliOptimize, BestLaddersPerFamilyAndPartCountAppendedAsTheyAreReported) {
    const std::string file = FanoDocument("optimize_fano.vtdc");
    const std::vector<std::string> args = {
        "optimize",    file, "--band",   "9000:17000",
        "--max-parts", "3",  "--series", "E24",
        "--append",    "2",  "-o",       ::testing::TempDir() + "optimize_out.vtdc"};
    const CliRun r = Cli(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    // After dropping the empty last line: a header and six solutions, three of which must be of
    // family ladder.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0],
              "solution,family,parts,elements,worst_swr,band_low_mhz,band_high_mhz,band_swr");
    std::vector<std::string> second;
    // SWR is never below 1, so starting at 1 lets the first row pass, and each later worst_swr
    // must not fall below the one before.
    double previous = 1;
    int exact = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_EQ(cells.size(), 8u) << lines[i];
        EXPECT_EQ(cells[0], std::to_string(i));
        const double worst = LenientRead(cells[4]);
        EXPECT_GE(worst, previous);
        previous = worst;
        EXPECT_EQ(cells[5], "9000");
        EXPECT_EQ(cells[6], "17000");
        const std::vector<std::string> elements = Split(cells[3], ';');
        EXPECT_EQ(std::to_string(elements.size()), cells[2]);
        exact += cells[1] == "ladder";
        for (const std::string& e : elements) {
            const std::vector<std::string> parts = Split(e, ':');
            ASSERT_EQ(parts.size(), 3u);
            // Each element has three colon-separated fields, the first at most 3 when read as a
            // number.
            EXPECT_LE(LenientRead(parts[0]), 3);
            // Only rows of the E24 family must use standard E24 values.
            if (cells[1] == "ladder_E24") {
                EXPECT_TRUE(IsSeriesValue(LenientRead(parts[1]), ESeries::E24)) << e;
            }
        }
        // The worst over the loads within 9 to 17 GHz (loads 2 to 18).
        const std::vector<std::string> swr = Split(cells[7], ';');
        ASSERT_EQ(swr.size(), 21u);
        double inBand = 1;
        // Load 2 is 9000 MHz and load 18 is 17000 MHz, so this is the worst over the band;
        // EXPECT_EQ demands exactly the reported number.
        for (size_t p = 2; p <= 18; ++p) inBand = std::max(inBand, LenientRead(swr[p]));
        EXPECT_EQ(inBand, worst);
        // Kept because --append 2 writes the second solution into the output document.
        if (i == 2) second = swr;
    }
    EXPECT_EQ(exact, 3);

    // The appended document does what row 2 says, load by load.
    const CliRun table = Cli({"table", ::testing::TempDir() + "optimize_out.vtdc"});
    ASSERT_EQ(table.status, kExitOk) << table.err;
    const std::vector<std::string> rows = Split(table.out, '\n');
    // Header, 21 loads and the empty piece after the final newline.
    ASSERT_EQ(rows.size(), 23u);
    for (size_t p = 0; p < 21; ++p) {
        const std::vector<std::string> cells = Split(rows[p + 1], ',');
        EXPECT_NEAR(LenientRead(cells[4]), LenientRead(second[p]), 1e-9);
    }
    // The same request writes the same bytes.
    EXPECT_EQ(Cli(args).out, r.out);
}

TEST(CliBound, FanoExampleAndEmptyCells) {
    const std::string file = FanoDocument("bound_fano.vtdc");
    const CliRun r = Cli({"bound", file, "--band", "8000:18000"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "model,r_ohm,l_uh,c_pf,fit_error,bound_gamma,bound_swr");
    const std::vector<std::string> best = Split(lines[1], ',');
    ASSERT_EQ(best.size(), 7u);
    EXPECT_EQ(best[0], "series_rc");
    // The series RC model has no inductance, so its l_uh cell is empty while its c_pf matches the
    // 0.5 pF the loads were made from.
    EXPECT_EQ(best[2], "");
    EXPECT_NEAR(LenientRead(best[3]), 0.5, 1e-12);
    EXPECT_NEAR(LenientRead(best[6]), 1.269, 5e-4);
    bool resistor = false;
    for (const std::string& line : lines) {
        // rfind at position 0 is a prefix test, finding the resistor model's row with r of 15 and
        // empty L and C cells.
        if (line.rfind("resistor,15,,,", 0) == 0) {
            resistor = true;
            // Its bound_gamma is 0 and its bound_swr 1.
            EXPECT_EQ(line.substr(line.size() - 4), ",0,1");
        }
    }
    EXPECT_TRUE(resistor);
}

// --objective mean-loss: the rows go by the mean mismatch loss of their
// band_swr over the band, lowest first.
TEST(CliOptimize, MeanLossObjectiveOrdersByTheMeanLoss) {
    const std::string file = FanoDocument("optimize_mean.vtdc");
    const CliRun r = Cli(
        {"optimize", file, "--band", "9000:17000", "--max-parts", "2", "--objective", "mean-loss"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    std::vector<std::string> lines = Split(r.out, '\n');
    lines.pop_back();
    ASSERT_EQ(lines.size(), 3u);
    double previous = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_EQ(cells.size(), 8u);
        double loss = 0;
        int count = 0;
        const std::vector<std::string> swrs = Split(cells[7], ';');
        for (size_t k = 0; k < swrs.size(); ++k) {
            // Load k's frequency as FanoDocument builds them; loads outside 9000 to 17000 MHz are
            // skipped.
            const double f = 8000 + 500 * static_cast<double>(k);
            if (f < 9000 || f > 17000) continue;
            const double swr = LenientRead(swrs[k]);
            const double g = (swr - 1) / (swr + 1);
            // Mismatch loss in dB from the reflection magnitude, e.g. SWR 2 gives g = 1/3 and
            // about 0.51 dB.
            loss += -10 * std::log10(1 - g * g);
            ++count;
        }
        // Rows must come in nondecreasing mean loss.
        EXPECT_GE(loss / count, previous);
        previous = loss / count;
    }
}

// --kinds stub: a shunt stub (open or shorted) across the loads, then a
// ladder; appended, it does what its row says.
TEST(CliOptimize, StubFamilyStartsWithAShuntStub) {
    const std::string file = FanoDocument("optimize_stub.vtdc");
    const std::string out = ::testing::TempDir() + "optimize_stub_out.vtdc";
    const CliRun r = Cli({"optimize", file, "--band", "9000:17000", "--max-parts", "2", "--kinds",
                          "stub", "--series", "E12", "--append", "1", "-o", out});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    std::vector<std::string> lines = Split(r.out, '\n');
    lines.pop_back();
    ASSERT_EQ(lines.size(), 5u);  // stub and stub_E12, of one and two parts
    std::vector<std::string> first;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_EQ(cells.size(), 8u);
        EXPECT_TRUE(cells[1] == "stub" || cells[1] == "stub_E12") << cells[1];
        const std::vector<std::string> stub = Split(Split(cells[3], ';')[0], ':');
        // The first element of each row's list is the stub: its first field 5 or 6 and its second
        // 50.
        EXPECT_TRUE(stub[0] == "5" || stub[0] == "6") << cells[3];
        EXPECT_EQ(stub[1], "50");
        // Kept because --append 1 writes the first solution.
        if (i == 1) first = Split(cells[7], ';');
    }
    const CliRun table = Cli({"table", out});
    ASSERT_EQ(table.status, kExitOk) << table.err;
    const std::vector<std::string> rows = Split(table.out, '\n');
    ASSERT_EQ(rows.size(), 23u);
    for (size_t p = 0; p < 21; ++p)
        EXPECT_NEAR(LenientRead(Split(rows[p + 1], ',')[4]), LenientRead(first[p]), 1e-9);
}

TEST(CliOptimize, RefusalsExitOneWithOneLine) {
    const std::string file = FanoDocument("optimize_refusals.vtdc");
    // Each case must be refused: a band outside the loads' 8000 to 18000 MHz, a reversed or empty
    // band, part counts 0 and 7, an unknown series, kind or objective, and a missing band.
    const std::vector<std::vector<std::string>> cases = {
        {"optimize", file, "--band", "20000:30000"},
        {"optimize", file, "--band", "12000:9000"},
        {"optimize", file, "--band", "9000:12000", "--max-parts", "0"},
        {"optimize", file, "--band", "9000:12000", "--max-parts", "7"},
        {"optimize", file, "--band", "9000:12000", "--series", "E25"},
        {"optimize", file, "--band", "9000:12000", "--kinds", "lc,coax"},
        {"optimize", file, "--band", "9000:12000", "--objective", "mean"},
        {"optimize", file},
        {"bound", file, "--band", "1:2"},
        {"bound", file, "--band", "3:3"},
    };
    for (const std::vector<std::string>& args : cases) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, kExitUsage) << args[3];
        EXPECT_EQ(r.out, "");
        // Exactly one newline on standard error, so a message of one line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace vantorel
