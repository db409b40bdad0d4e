/*
 * Runs the command-line "match" command end to end and checks its output. Each test writes a small
 * document of loads with WriteDocumentFile, under its own file name in the test temp directory,
 * and runs the command through Cli. Rows and Split turn the CSV standard output into Row values.
 * The checks cover how many solutions each family gives, their order by worst SWR, element values
 * at full precision, the agreement of an appended solution with the "table" and "info" commands,
 * the options, cable cutting, and errors that are one line with the right exit status.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calc/e_series.h"
#include "cli_commands.h"
#include "cli_test_support.h"
#include "document/document_file.h"
#include "text/number_text.h"

namespace vantorel {
namespace {

// Splits at every separator and keeps empty fields, so "a,,b" gives three parts. An empty text
// gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    // std::getline yields no final empty part when the text ends in the separator, so "a,b," would
    // give only two parts without this line; adding it keeps column counts exact when the last
    // cell is empty.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// The first line of every match output; when nothing matches, the output is this line alone. Its
// nine names are the cell count Rows demands.
const char* kHeader =
    "solution,family,elements,swr_at_f0,worst_swr,best_swr,band_low_mhz,band_high_mhz,band_swr";

// Five loads of a short antenna around 14 MHz behind a series 470 pF.
std::string SweepDocument(const std::string& name, std::vector<Element> chain = {{0, 470, 0}}) {
    // The default one-element chain gives the document steps 0 and 1. The error test relies on 1
    // being the last step, and the append test counts this element in the total. A failed write is
    // only recorded, so the test goes on.
    DocumentFileData data;
    data.z0 = 50;
    data.swrCircle = 2;
    data.loads.freqs = {13, 13.5, 14, 14.5, 15};
    data.loads.resistances = {31, 34, 37, 41, 45};
    data.loads.reactances = {-38, -22, -6, 9, 24};
    data.chain = std::move(chain);
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(WriteDocumentFile(path, data).ok());
    return path;
}

// One parsed output line. The band SWR stays as text so it can be compared digit for digit with
// the table command's output.
struct Row {
    int solution = 0;
    std::string family;
    std::vector<std::vector<std::string>> elements;  // kind, value, value2
    double swrAtF0 = 0, worst = 0, best = 0, low = 0, high = 0;
    std::vector<std::string> bandSwr;
};

// Demands the header first, then turns each further line into a Row and reads numbers with
// LenientRead.
std::vector<Row> Rows(const std::string& csv) {
    std::vector<std::string> lines = Split(csv, '\n');
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), kHeader);
    std::vector<Row> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The output ends in a newline, so Split's last part is empty; skipping blank lines keeps
        // that part from becoming a row.
        if (lines[i].empty()) continue;
        const std::vector<std::string> cells = Split(lines[i], ',');
        EXPECT_EQ(cells.size(), 9u) << lines[i];
        // A line of the wrong width has already failed the test above; skipping it keeps std::stoi
        // and the cell indexing off a short vector.
        if (cells.size() != 9) continue;
        Row row;
        row.solution = std::stoi(cells[0]);
        row.family = cells[1];
        // An element cell "k:v:v2;k:v:v2" becomes two three-part entries; the callers assert three
        // parts for each.
        for (const std::string& e : Split(cells[2], ';')) row.elements.push_back(Split(e, ':'));
        row.swrAtF0 = LenientRead(cells[3]);
        row.worst = LenientRead(cells[4]);
        row.best = LenientRead(cells[5]);
        row.low = LenientRead(cells[6]);
        row.high = LenientRead(cells[7]);
        row.bandSwr = Split(cells[8], ';');
        rows.push_back(row);
    }
    return rows;
}

TEST(CliMatch, OneRowPerSolutionWithItsFiguresAtEveryLoad) {
    const std::string file = SweepDocument("match_sweep.vtdc");
    const CliRun r = Cli({"match", file, "--series", "E12,E24"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<Row> rows = Rows(r.out);
    // Two or four L-networks, each also in E12 and E24; four stubs; two
    // quarter-wave transformers.
    int l = 0, lE12 = 0, lE24 = 0, open = 0, shorted = 0, qw = 0;
    // Rows must come in non-decreasing worst SWR. An SWR is never below 1, so starting at 0 leaves
    // the first comparison always true.
    double previousWorst = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Solutions are numbered from 1 in output order, so row i carries i + 1.
        EXPECT_EQ(row.solution, static_cast<int>(i) + 1);
        l += row.family == "L";
        lE12 += row.family == "L_E12";
        lE24 += row.family == "L_E24";
        open += row.family == "stub_open";
        shorted += row.family == "stub_short";
        qw += row.family == "qw";
        // One band SWR for each of the five loads.
        EXPECT_EQ(row.bandSwr.size(), 5u);
        EXPECT_GE(row.worst, previousWorst);
        previousWorst = row.worst;
        for (const auto& e : row.elements) {
            ASSERT_EQ(e.size(), 3u);
            const int kind = std::stoi(e[0]);
            EXPECT_GE(kind, 0);
            EXPECT_LE(kind, 6);
            // Full precision: the text reads back to the value it came from.
            EXPECT_EQ(GeneralNumberText(LenientRead(e[1])), e[1]);
            if (row.family == "L_E12") {
                // Snapped rows are held to series membership rather than to an exact match at f0.
                EXPECT_TRUE(IsSeriesValue(LenientRead(e[1]), ESeries::E12)) << e[1];
            }
        }
        // Only the unsnapped families must reach SWR 1 at f0; the L_E12 and L_E24 rows are left
        // out.
        if (row.family == "L" || row.family == "stub_open" || row.family == "stub_short" ||
            row.family == "qw") {
            EXPECT_NEAR(row.swrAtF0, 1, 1e-9) << row.family;
            // f0 is the load nearest the middle: 14 MHz, the third.
            EXPECT_EQ(LenientRead(row.bandSwr[2]), row.swrAtF0);
            // The reported band must contain the design frequency, 14 MHz.
            EXPECT_LE(row.low, 14);
            EXPECT_GE(row.high, 14);
        }
    }
    // Four exact L rows, each with one E12 and one E24 twin, plus 2 + 2 + 2 others: 18 rows in
    // all.
    EXPECT_EQ(l, 4);
    EXPECT_EQ(lE12, l);
    EXPECT_EQ(lE24, l);
    EXPECT_EQ(open, 2);
    EXPECT_EQ(shorted, 2);
    EXPECT_EQ(qw, 2);
}

TEST(CliMatch, AppendedSolutionIsWhatTheTableShows) {
    const std::string file = SweepDocument("match_append.vtdc");
    const std::string out = ::testing::TempDir() + "match_appended.vtdc";
    // Each pass rewrites the same output file from the unchanged input, so each check sees only
    // the chosen solution appended.
    for (int n : {1, 3, 7}) {
        const CliRun r = Cli({"match", file, "--append", std::to_string(n), "-o", out});
        ASSERT_EQ(r.status, kExitOk) << r.err;
        // Because solutions are numbered from 1 in output order, --append n is row n - 1 of the
        // parsed output.
        const Row row = Rows(r.out)[static_cast<size_t>(n - 1)];
        const CliRun table = Cli({"table", out});
        ASSERT_EQ(table.status, kExitOk) << table.err;
        // The chain grew by the solution's elements and every SWR of the
        // last step is the one the match row gave, to the last digit.
        const CliRun info = Cli({"info", out});
        // The document's own series capacitor plus the appended elements.
        EXPECT_NE(info.out.find("Elements: " + std::to_string(1 + row.elements.size())),
                  std::string::npos)
            << info.out;
        const std::vector<std::string> lines = Split(table.out, '\n');
        ASSERT_GE(lines.size(), 6u);
        for (size_t i = 0; i < 5; ++i) {
            const std::vector<std::string> cells = Split(lines[i + 1], ',');
            EXPECT_EQ(cells[0], std::to_string(1 + row.elements.size()));
            EXPECT_EQ(cells[4], row.bandSwr[i]) << row.family;
        }
    }
}

TEST(CliMatch, OptionsChooseFrequencyFamiliesAndStep) {
    const std::string file = SweepDocument("match_options.vtdc");
    // Not a load frequency: the nearest load, said once on standard error.
    CliRun r = Cli({"match", file, "--freq", "13.6", "--families", "stub"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err,
              "vantorel-cli: match: 13.6 MHz is not a load frequency; using the nearest "
              "load, 13.5 MHz\n");
    std::vector<Row> rows = Rows(r.out);
    ASSERT_EQ(rows.size(), 4u);
    for (const Row& row : rows) {
        EXPECT_TRUE(row.family == "stub_open" || row.family == "stub_short");
        // bandSwr[1] is the second load, 13.5 MHz, the one the warning chose.
        EXPECT_NEAR(LenientRead(row.bandSwr[1]), 1, 1e-9);
    }
    // A load frequency is taken silently; the loads themselves (step 0) can
    // be matched too.
    r = Cli({"match", file, "--freq", "15", "--families", "qw,l", "--step", "0"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    rows = Rows(r.out);
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
        EXPECT_TRUE(row.family == "L" || row.family == "qw");
        // bandSwr[4] is the fifth load, 15 MHz.
        EXPECT_NEAR(LenientRead(row.bandSwr[4]), 1, 1e-9);
    }
}

// Cut from RG-58 the lines are about two thirds of their free-space length,
// still match at f0 (the tuned line and stub) and the appended document
// carries the cable; asking for the ideal line changes nothing.
TEST(CliMatch, CableCutsTheLinesAndTravelsWithTheDocument) {
    const std::string file = SweepDocument("match_cable.vtdc");
    const CliRun plain = Cli({"match", file, "--families", "stub"});
    ASSERT_EQ(plain.status, kExitOk) << plain.err;
    // The ideal cable must give output identical byte for byte to giving no --cable at all.
    EXPECT_EQ(Cli({"match", file, "--families", "stub", "--cable", "ideal"}).out, plain.out);
    const std::string out = ::testing::TempDir() + "match_cable_out.vtdc";
    const CliRun r =
        Cli({"match", file, "--families", "stub", "--cable", "RG-58", "--append", "1", "-o", out});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<Row> free = Rows(plain.out);
    const std::vector<Row> cut = Rows(r.out);
    ASSERT_EQ(cut.size(), free.size());
    for (const Row& row : cut) {
        EXPECT_NEAR(row.swrAtF0, 1, 1e-6) << row.family;
        // The third field of each element is summed as the line length the test compares.
        double total = 0;
        for (const auto& e : row.elements) total += LenientRead(e[2]);
        // The free-space network of the same family whose lengths are in
        // proportion (0.66, give or take the loss's retuning).
        bool found = false;
        for (const Row& f : free) {
            if (f.family != row.family || f.elements.size() != row.elements.size()) continue;
            double freeTotal = 0;
            for (const auto& e : f.elements) freeTotal += LenientRead(e[2]);
            // Any free-space row of the same family and element count can match. For example, a
            // free total of 0.25 and a cut total of 0.165 give a ratio of 0.66.
            found = found || std::fabs(total / freeTotal - 0.66) < 0.02;
        }
        EXPECT_TRUE(found) << row.family << " " << total;
    }
    const CliRun dump = Cli({"dump", out});
    ASSERT_EQ(dump.status, kExitOk) << dump.err;
    // The appended document must record the cable's velocity factor.
    EXPECT_NE(dump.out.find("\"vf\": 0.66"), std::string::npos) << dump.out;
    const CliRun table = Cli({"table", out});
    const std::vector<std::string> lines = Split(table.out, '\n');
    ASSERT_GE(lines.size(), 6u);
    // --append 1 wrote cut[0], the first solution, so the table's SWR must equal its band values.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Split(lines[i + 1], ',')[4], cut[0].bandSwr[i]) << i;
}

TEST(CliMatch, FamiliesWithoutASolutionSayWhy) {
    // At 14 MHz the load is 50 ohms already.
    DocumentFileData data;
    data.loads.freqs = {14};
    data.loads.resistances = {50};
    data.loads.reactances = {0};
    const std::string file = ::testing::TempDir() + "match_matched.vtdc";
    ASSERT_TRUE(WriteDocumentFile(file, data).ok());
    const CliRun r = Cli({"match", file, "--families", "l,qw"});
    EXPECT_EQ(r.status, kExitOk);
    // The header and its newline, with no solution rows.
    EXPECT_EQ(r.out, std::string(kHeader) + "\n");
    // One reason line for each requested family, in the order they were given.
    EXPECT_EQ(r.err,
              "vantorel-cli: match: l: the start impedance is already Z0 at the design "
              "frequency\n"
              "vantorel-cli: match: qw: the start impedance is already Z0 at the design "
              "frequency\n");
}

TEST(CliMatch, ErrorsAreOneLineWithTheRightStatus) {
    const std::string file = SweepDocument("match_errors.vtdc");
    DocumentFileData empty;
    const std::string noLoads = ::testing::TempDir() + "match_no_loads.vtdc";
    // A default DocumentFileData has no loads.
    ASSERT_TRUE(WriteDocumentFile(noLoads, empty).ok());
    const std::string out = ::testing::TempDir() + "match_never.vtdc";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string mention;
    };
    // Each case gives its arguments, the expected status and a fragment the message must contain.
    const Case cases[] = {
        {{"match", noLoads}, kExitUsage, "no loads"},
        {{"match"}, kExitUsage, "FILE"},
        {{"match", file, "--families", "l,pi"}, kExitUsage, "'pi'"},
        {{"match", file, "--series", "E13"}, kExitUsage, "'E13'"},
        {{"match", file, "--cable", "RG-99"}, kExitUsage, "unknown cable 'RG-99' (Ideal, RG-58"},
        {{"match", file, "--freq", "abc"}, kExitUsage, "'abc'"},
        {{"match", file, "--step", "2"}, kExitUsage, "beyond the last step 1"},
        {{"match", file, "--append", "1"}, kExitUsage, "-o"},
        {{"match", file, "-o", out}, kExitUsage, "--append"},
        {{"match", file, "--append", "99", "-o", out}, kExitUsage, "only 10 solutions"},
        {{"match", file, "--step", "0", "--append", "1", "-o", out},
         kExitUsage,
         "only the last step"},
        {{"match", file + ".missing"}, kExitUnreadable, "No such file"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
        // The first newline must be the last character, so the message is a single line. With an
        // empty err both sides are npos, and the mention check above is what catches it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // None of the cases, including those that give -o, may create the output file.
    EXPECT_FALSE(ReadDocumentFile(out).ok());
}

}  // namespace
}  // namespace vantorel
