/*
 * Drives the command-line tool through Cli on a document written to a temporary directory, then
 * checks what the two-port commands leave behind: export --network, deembed and add. Each test
 * reads the results back with the application's own readers (ParseTouchstoneTwoPort,
 * ReadDocumentFile). It then compares them with the core's ChainS or with reference figures from
 * the test data. In these tests a mistake in the arguments ends with status 1 and a problem in a
 * file's contents with status 2; in both cases the output file must stay absent or empty.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/element_network.h"
#include "cli_test_support.h"
#include "document/document_file.h"
#include "exchange/two_port_reader.h"

namespace vantorel {
namespace {

// Each test gets a fresh temporary directory holding m.vtdc, so files written by one test are
// never seen by another.
class TwoPortCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a usable directory every Path below would point nowhere, so the test stops here.
        ASSERT_TRUE(dir.isValid());
        // 75 ohms rather than 50, so that the export's option line can be checked for the
        // document's own reference.
        doc.z0 = 75;
        doc.swrCircle = 2;
        // The loads are unsorted and 14.2 MHz appears twice; the exported two-port is expected to
        // hold each frequency once, ascending: 3.5, 7.1, 14.2.
        doc.loads.freqs = {14.2, 7.1, 14.2, 3.5};
        doc.loads.resistances = {12, 50, 12, 300};
        doc.loads.reactances = {-40, 0, -40, 80};
        doc.chain = {{1, 120, 0}, {4, 60, 2.1}, {2, 0.5, 0}};
        ASSERT_TRUE(WriteDocumentFile(Path("m.vtdc"), doc).ok());
    }
    // Full path of a file inside the temporary directory, in the form the CLI takes it.
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    QTemporaryDir dir;
    DocumentFileData doc;
};

TEST_F(TwoPortCliTest, ExportNetworkWritesTheSpanAsATwoPort) {
    struct Case {
        std::vector<std::string> range;
        size_t first, last;
    };
    // first and last are what ChainS is given for each range: no option means 0 and 3, the whole
    // three-element chain, and --from 1 alone keeps 3 as the end.
    const Case cases[] = {
        {{}, 0, 3}, {{"--from", "1"}, 1, 3}, {{"--from", "1", "--to", "2"}, 1, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"export", Path("m.vtdc"), "--network", "-o",
                                         Path("n.s2p")};
        // The range options, if any, are appended after the output path.
        args.insert(args.end(), c.range.begin(), c.range.end());
        const CliRun run = Cli(args);
        ASSERT_EQ(0, run.status) << run.err;
        const std::string text = ReadAll(Path("n.s2p"));
        // The option line gives MHz, S-parameters in real/imaginary form and the document's 75
        // ohms as reference.
        EXPECT_NE(std::string::npos, text.find("\n# MHz S RI R 75\n")) << text;
        const TwoPortImportResult read = ParseTouchstoneTwoPort(text);
        ASSERT_TRUE(read.ok) << read.error.Text();
        // The duplicated 14.2 is collapsed and the order sorted.
        ASSERT_EQ((std::vector<double>{3.5, 7.1, 14.2}), read.data.table.freqs);
        for (size_t i = 0; i < 3; ++i) {
            // Each row is compared exactly with what the core computes for the same span at 75
            // ohms, so the file's numbers must read back as the very same doubles.
            const SParameters s = ChainS(doc.chain, c.first, c.last, read.data.table.freqs[i], 75);
            EXPECT_EQ(s, read.data.table.s[i]);
        }
    }  // Handed to a command that takes a document, the network is named for
    // what it is rather than read as a document of thousands of loads.
    for (const char* command : {"info", "table"}) {
        // The .s2p written above is given where a document is expected.
        const CliRun run = Cli({command, Path("n.s2p")});
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.err.find("n.s2p: a Touchstone file, not a Vantorel "
                                                  "document: import reads loads from it"))
            << run.err;
    }
}

TEST_F(TwoPortCliTest, ExportNetworkMistakes) {
    // Each is refused before anything is written: a start past the chain, a start after the end,
    // --step alongside --network, and a range without --network.
    const std::vector<std::vector<std::string>> mistakes = {
        {"export", Path("m.vtdc"), "--network", "--from", "4", "-o", Path("n.s2p")},
        {"export", Path("m.vtdc"), "--network", "--from", "2", "--to", "1", "-o", Path("n.s2p")},
        {"export", Path("m.vtdc"), "--network", "--step", "1", "-o", Path("n.s2p")},
        {"export", Path("m.vtdc"), "--from", "1", "-o", Path("n.s2p")},
    };
    for (const auto& args : mistakes) {
        const CliRun run = Cli(args);
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("export:")) << run.err;
    }
    // The output is checked only after all four runs, so none of them may have left a file with
    // contents.
    EXPECT_TRUE(ReadAll(Path("n.s2p")).empty());
}

TEST_F(TwoPortCliTest, DeembedGivesBackTheLoadsBehindTheFixture) {
    // Loads and what scikit-rf sees of them through the fixture's port 2 and,
    // reversed, its port 1.
    std::ifstream in(std::string(VANTOREL_TEST_DATA) + "/twoport/through_fixture.csv");
    std::string line;
    std::getline(in, line);
    DataSet loads, seen, seenReversed;
    while (std::getline(in, line)) {
        double v[7];
        char comma;
        std::istringstream(line) >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3] >>
            comma >> v[4] >> comma >> v[5] >> comma >> v[6];
        // All three sets share the frequency column.
        for (DataSet* d : {&loads, &seen, &seenReversed}) d->freqs.push_back(v[0]);
        loads.resistances.push_back(v[1]);
        loads.reactances.push_back(v[2]);
        seen.resistances.push_back(v[3]);
        seen.reactances.push_back(v[4]);
        seenReversed.resistances.push_back(v[5]);
        seenReversed.reactances.push_back(v[6]);
    }
    // Expecting 13 rows keeps a short or unreadable file from passing with nothing to compare.
    ASSERT_EQ(13u, loads.size());
    const std::string fixture =
        std::string(VANTOREL_TEST_DATA) + "/twoport/v2_s_db_21_12_ref_50_75.s2p";
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        // The fixture's document takes the seen loads for this orientation; its chain and z0 from
        // SetUp stay as they are.
        doc.loads = reversed ? seenReversed : seen;
        ASSERT_TRUE(WriteDocumentFile(Path("measured.vtdc"), doc).ok());
        std::vector<std::string> args = {"deembed", Path("measured.vtdc"), "--s2p", fixture,
                                         "-o",      Path("loads.vtdc")};
        if (reversed) args.emplace_back("--reversed");
        const CliRun run = Cli(args);
        ASSERT_EQ(0, run.status) << run.err;
        const ReadResult read = ReadDocumentFile(Path("loads.vtdc"));
        ASSERT_TRUE(read.ok());
        // Deembedding replaces only the loads; the chain must come through unchanged.
        EXPECT_EQ(doc.chain, read.data.chain);
        ASSERT_EQ(loads.size(), read.data.loads.size());
        for (size_t i = 0; i < loads.size(); ++i) {
            const std::complex<double> e(loads.resistances[i], loads.reactances[i]);
            const std::complex<double> a(read.data.loads.resistances[i],
                                         read.data.loads.reactances[i]);
            // Relative tolerance: the error must stay under a billionth of the expected
            // impedance's magnitude.
            EXPECT_LT(std::abs(e - a), 1e-9 * std::abs(e)) << loads.freqs[i];
        }
    }
    // A load outside the fixture's table: said with its frequency, nothing written.
    const CliRun outside = Cli({"deembed", Path("m.vtdc"), "--s2p", fixture, "-o", Path("x.vtdc")});
    EXPECT_EQ(2, outside.status);
    EXPECT_NE(std::string::npos, outside.err.find("no S-parameters at 14.2 MHz")) << outside.err;
    EXPECT_TRUE(ReadAll(Path("x.vtdc")).empty());
    // Through an isolator (S12 = 0) the loads behind cannot be known: the
    // first load's frequency is named and nothing is written.
    WriteAll(Path("isolator.s2p"), "# MHz S RI R 50\n1 0 0 1 0 0 0 0 0\n20 0 0 1 0 0 0 0 0\n");
    const CliRun isolator =
        Cli({"deembed", Path("m.vtdc"), "--s2p", Path("isolator.s2p"), "-o", Path("x.vtdc")});
    EXPECT_EQ(2, isolator.status);
    EXPECT_NE(std::string::npos, isolator.err.find("passes nothing at 14.2 MHz")) << isolator.err;
    EXPECT_TRUE(ReadAll(Path("x.vtdc")).empty());
    // Without --s2p the mistake is in the arguments, so the status is 1, not 2.
    const CliRun missing = Cli({"deembed", Path("m.vtdc"), "-o", Path("x.vtdc")});
    EXPECT_EQ(1, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("--s2p FIXTURE is missing")) << missing.err;
}

TEST_F(TwoPortCliTest, AddPutsAnElementOrATwoPortWhereAsked) {
    // Kind 3 with value 0.25 inserted at index 1: the chain grows from three to four elements, and
    // the former second element moves to index 2.
    const CliRun shunt = Cli({"add", Path("m.vtdc"), "--kind", "3", "--value", "0.25", "--at", "1",
                              "-o", Path("a.vtdc")});
    ASSERT_EQ(0, shunt.status) << shunt.err;
    ReadResult read = ReadDocumentFile(Path("a.vtdc"));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(4u, read.data.chain.size());
    EXPECT_EQ(Element(3, 0.25, 0), read.data.chain[1]);
    EXPECT_EQ(doc.chain[1], read.data.chain[2]);

    // A filter between the loads and the network: its table goes into the
    // document; loads outside it are said once, and have no result; data
    // that can give gain is said too.
    const std::string filter = std::string(VANTOREL_TEST_DATA) + "/twoport/v1_s_ri_50.s2p";
    // The filter is inserted before the first element and turned round; stderr must hold exactly
    // the two warnings below and nothing else.
    const CliRun two = Cli(
        {"add", Path("m.vtdc"), "--s2p", filter, "--reversed", "--at", "0", "-o", Path("b.vtdc")});
    ASSERT_EQ(0, two.status) << two.err;
    // All four loads, 3.5 to 14.2 MHz, lie below the table's 1200–1800 MHz.
    EXPECT_EQ(
        "vantorel-cli: Two-Port v1_s_ri_50.s2p covers 1200\u20131800 MHz: 4 of the 4 loads "
        "lie outside it and have no result (nan)\n"
        "vantorel-cli: Two-Port v1_s_ri_50.s2p is not passive: at 1200 MHz it can give 0.58 dB "
        "more power than it takes; the loss column shows such gain as a negative loss\n",
        two.err);
    read = ReadDocumentFile(Path("b.vtdc"));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(4u, read.data.chain.size());
    const Element& e = read.data.chain[0];
    ASSERT_TRUE(e.IsTwoPort() && e.twoPort);
    EXPECT_TRUE(e.IsReversed());
    EXPECT_EQ("v1_s_ri_50.s2p", e.twoPort->sourceName);
    // The whole 13-point table is stored in the document, not only values at the load frequencies.
    EXPECT_EQ(13u, e.twoPort->freqs.size());
    const CliRun info = Cli({"info", Path("b.vtdc")});
    EXPECT_NE(std::string::npos,
              info.out.find("Two-Port v1_s_ri_50.s2p (1200\u20131800 MHz, 13 points, reversed)"))
        << info.out;
    // With no load inside the table, the results past the two-port show nan.
    const CliRun table = Cli({"table", Path("b.vtdc"), "--step", "1"});
    EXPECT_NE(std::string::npos, table.out.find("nan")) << table.out;

    // In order: neither --kind nor --s2p, then both, then kind 12, a value that is no number, and
    // a position past the end (positions run 0 to 3). Then --reversed on an element that is no
    // two-port, and two values that build refuses.
    const std::vector<std::vector<std::string>> mistakes = {
        {"add", Path("m.vtdc"), "-o", Path("x.vtdc")},
        {"add", Path("m.vtdc"), "--kind", "1", "--value", "1", "--s2p", filter, "-o",
         Path("x.vtdc")},
        {"add", Path("m.vtdc"), "--kind", "12", "--value", "0", "-o", Path("x.vtdc")},
        {"add", Path("m.vtdc"), "--kind", "1", "--value", "x", "-o", Path("x.vtdc")},
        {"add", Path("m.vtdc"), "--kind", "1", "--value", "1", "--at", "4", "-o", Path("x.vtdc")},
        {"add", Path("m.vtdc"), "--kind", "1", "--value", "1", "--reversed", "-o", Path("x.vtdc")},
        // What `build` refuses, `add` does not write: `dump` then `build`
        // must give the document back.
        {"add", Path("m.vtdc"), "--kind", "9", "--value", "-1", "-o", Path("x.vtdc")},
        {"add", Path("m.vtdc"), "--kind", "11", "--value", "0", "-o", Path("x.vtdc")},
    };
    for (const auto& args : mistakes) {
        const CliRun run = Cli(args);
        EXPECT_EQ(1, run.status) << run.err;
        // rfind from position 0 returns 0 only when the text starts with the prefix, so this
        // checks that the message begins with it.
        EXPECT_EQ(0u, run.err.rfind("vantorel-cli: add:", 0)) << run.err;
    }
    EXPECT_TRUE(ReadAll(Path("x.vtdc")).empty());

    // A one-port file given as a two-port is refused at its first line, and
    // nothing is written: its lines joined would read as a two-port.
    WriteAll(Path("loads.s1p"), "# MHz S RI R 50\n1 0.5 0.1\n4 0.4 0.2\n7 0.3 0.3\n");
    const CliRun onePort =
        Cli({"add", Path("m.vtdc"), "--s2p", Path("loads.s1p"), "-o", Path("x.vtdc")});
    // Status 2: the fault lies in the file's contents, not in the arguments.
    EXPECT_EQ(2, onePort.status);
    EXPECT_NE(std::string::npos, onePort.err.find("line 2: 3 values: one-port data"))
        << onePort.err;
    EXPECT_TRUE(ReadAll(Path("x.vtdc")).empty());
}

}  // namespace
}  // namespace vantorel
