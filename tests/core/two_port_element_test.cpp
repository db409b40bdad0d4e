#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "calc/dissipation.h"
#include "calc/element_network.h"
#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "exchange/two_port_reader.h"
#include "two_port_fixtures.h"

namespace vantorel {
namespace {

using two_port_fixtures::FromFile;
using two_port_fixtures::NumberRows;
using two_port_fixtures::ReadThrough;

// The chain's loss at step 1 of one two-port between `loads` and the
// generator, the document at z0 ohms.
std::vector<double> LossThrough(const Element& twoPort, const DataSet& loads, double z0) {
    Document doc;
    EXPECT_TRUE(doc.LoadFromFile(z0, 2, loads, {twoPort}));
    EXPECT_TRUE(ChainCanDissipate(doc.Chain()));
    const std::vector<double> loss = ChainLossDb(doc.Store(), doc.Chain(), z0);
    return {loss.begin() + static_cast<std::ptrdiff_t>(loads.size()), loss.end()};
}

TEST(TwoPortElement, InTheChainGivesScikitRfsImpedances) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Document doc;
        const two_port_fixtures::Through t = ReadThrough();
        const DataSet& loads = t.loads;
        const DataSet& expected = reversed ? t.seenReversed : t.seen;
        // The file with ports of 50 and 75 ohms; the document's Z0 another.
        ASSERT_TRUE(
            doc.LoadFromFile(35, 2, loads, {FromFile("v2_s_db_21_12_ref_50_75.s2p", reversed)}));
        DataSet seen;
        doc.Store().GetDataArraysForSet(1, seen, 35);
        ASSERT_EQ(expected.size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            const Complex e(expected.resistances[i], expected.reactances[i]);
            const Complex a(seen.resistances[i], seen.reactances[i]);
            EXPECT_LT(std::abs(e - a), 1e-9 * std::abs(e)) << seen.freqs[i];
        }
    }
}

TEST(TwoPortElement, NoValueOutsideItsTableAndOneNoteSaysSo) {
    const Element twoPort = FromFile("v1_s_ri_50.s2p");
    EXPECT_EQ("Two-Port v1_s_ri_50.s2p (1200\u20131800 MHz, 13 points)", ElementRowText(twoPort));
    EXPECT_EQ("Two-Port v1_s_ri_50.s2p (1200\u20131800 MHz, 13 points, reversed)",
              ElementRowText(FromFile("v1_s_ri_50.s2p", true)));
    Document doc;
    const DataSet loads{{1100, 1200, 1525, 1800, 1900}, {50, 50, 50, 50, 50}, {0, 0, 0, 0, 0}};
    ASSERT_TRUE(doc.LoadFromFile(50, 2, loads, {twoPort}));
    DataSet seen;
    doc.Store().GetDataArraysForSet(1, seen, 50);
    EXPECT_TRUE(std::isnan(seen.resistances[0]) && std::isnan(seen.reactances[0]));
    EXPECT_TRUE(std::isnan(seen.resistances[4]) && std::isnan(seen.reactances[4]));
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(std::isfinite(seen.resistances[i])) << i;
    // Its loss likewise: none outside, a figure inside.
    const std::vector<double> loss = LossThrough(twoPort, loads, 50);
    ASSERT_EQ(5u, loss.size());
    EXPECT_TRUE(std::isnan(loss[0]) && std::isnan(loss[4]));
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(std::isfinite(loss[i])) << i;
    EXPECT_EQ(
        "Two-Port v1_s_ri_50.s2p covers 1200\u20131800 MHz: 2 of the 5 loads lie outside it "
        "and have no result (nan)",
        TwoPortCoverageNote(twoPort, loads.freqs));
    EXPECT_EQ("", TwoPortCoverageNote(twoPort, {1200, 1800}));
    // Between two frequencies of the table the S-parameters are
    // interpolated, so the impedance is the closed form of the interpolated
    // S (1525 MHz lies halfway from 1500 to 1550).
    SParameters a, b;
    const TwoPortTable& t = *twoPort.twoPort;
    ASSERT_EQ(1500, t.freqs[6]);
    a = t.s[6];
    b = t.s[7];
    const auto mix = [](Complex x, Complex y) { return x + 0.5 * (y - x); };
    const SParameters s{mix(a.s11, b.s11), mix(a.s21, b.s21), mix(a.s12, b.s12), mix(a.s22, b.s22)};
    const Complex gammaIn = InputReflection(s, 0);
    const Complex z = 50.0 * (1.0 + gammaIn) / (1.0 - gammaIn);
    EXPECT_LT(std::abs(z - Complex(seen.resistances[2], seen.reactances[2])), 1e-9 * std::abs(z));
}

// A matched pad of |S21| = a against its reference R passes, of what enters
// it from a generator, a^2 (1 - g^2) / (1 - a^4 g^2) to a load reflecting g
// against R: its own loss when matched, more when not. Either orientation.
TEST(TwoPortElement, LossOfAMatchedPadIsItsClosedForm) {
    const struct {
        const char* file;
        double r;
        double padDb;
        double fMHz;
    } pads[] = {{"pad_3db_50.s2p", 50, 3, 200}, {"pad_6db_75.s2p", 75, 6, 300}};
    for (const auto& pad : pads) {
        SCOPED_TRACE(pad.file);
        const double a2 = std::pow(10, -pad.padDb / 10);
        const DataSet loads{{pad.fMHz, pad.fMHz, pad.fMHz},
                            {pad.r, 3 * pad.r, 0.2 * pad.r},
                            {0, pad.r, -0.7 * pad.r}};
        for (const bool reversed : {false, true}) {
            const std::vector<double> loss = LossThrough(FromFile(pad.file, reversed), loads, 35);
            ASSERT_EQ(3u, loss.size());
            for (size_t i = 0; i < 3; ++i) {
                const Complex z(loads.resistances[i], loads.reactances[i]);
                const double g2 = std::norm((z - pad.r) / (z + pad.r));
                const double want = -10 * std::log10(a2 * (1 - g2) / (1 - a2 * a2 * g2));
                EXPECT_NEAR(want, loss[i], 1e-9) << i;
            }
            EXPECT_NEAR(pad.padDb, loss[0], 1e-9);
        }
    }
    // Lossless (a series reactance of 40 ohms as S): nothing burnt, whatever
    // the load.
    TwoPortTable lossless{"x.s2p", 50, {100, 200}, {}};
    const SParameters s = SFromAbcd({1, Complex(0, 40), 0, 1}, 50);
    lossless.s = {s, s};
    const DataSet loads{{150, 150}, {50, 7}, {0, -120}};
    for (const double v : LossThrough(TwoPortElement(lossless), loads, 50))
        EXPECT_NEAR(0, v, 1e-12);
}

// The measured part of v1_s_ri_50.s2p is not reciprocal: which way round it
// sits changes what it burns, and reversed it even gives a little gain at
// some loads (negative loss), which stays visible rather than clamped.
// Compared with scikit-rf's chain-matrix circuit (two_port_loss.csv).
TEST(TwoPortElement, LossIsScikitRfsEitherWayRound) {
    DataSet loads;
    std::vector<double> want[2];
    for (const std::vector<double>& v : NumberRows("two_port_loss.csv")) {
        loads.freqs.push_back(v[0]);
        loads.resistances.push_back(v[1]);
        loads.reactances.push_back(v[2]);
        want[0].push_back(v[3]);
        want[1].push_back(v[4]);
    }
    ASSERT_EQ(13u, loads.size());
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const std::vector<double> loss =
            LossThrough(FromFile("v1_s_ri_50.s2p", reversed), loads, 75);
        ASSERT_EQ(loads.size(), loss.size());
        for (size_t i = 0; i < loss.size(); ++i)
            EXPECT_NEAR(want[reversed ? 1 : 0][i], loss[i], 1e-9) << loads.freqs[i];
    }
    EXPECT_LT(*std::min_element(want[1].begin(), want[1].end()), -1);
    // Said when it is added: numpy's largest singular value of S over the
    // table is 0.577 dB above 1, at 1200 MHz. Pads and lossless parts are
    // passive.
    EXPECT_EQ(
        "Two-Port v1_s_ri_50.s2p is not passive: at 1200 MHz it can give 0.58 dB more power "
        "than it takes; the loss column shows such gain as a negative loss",
        TwoPortGainNote(FromFile("v1_s_ri_50.s2p", true)));
    EXPECT_EQ("", TwoPortGainNote(FromFile("pad_3db_50.s2p")));
    TwoPortTable lossless{"x.s2p", 50, {100}, {SFromAbcd({1, Complex(0, 40), 0, 1}, 50)}};
    EXPECT_EQ("", TwoPortGainNote(TwoPortElement(lossless)));
}

TEST(TwoPortElement, ExportedAloneGivesBackTheFilesParameters) {
    const Element twoPort = FromFile("v1_s_ma_75.s2p");
    const TwoPortTable& t = *twoPort.twoPort;
    for (const bool reversed : {false, true}) {
        Element e = twoPort;
        e.value = reversed ? 1 : 0;
        for (size_t i = 0; i < t.freqs.size(); ++i) {
            const SParameters s = ChainS({e}, 0, 1, t.freqs[i], 75);
            const SParameters want = reversed ? Reversed(t.s[i]) : t.s[i];
            EXPECT_LT(std::abs(s.s11 - want.s11) + std::abs(s.s21 - want.s21) +
                          std::abs(s.s12 - want.s12) + std::abs(s.s22 - want.s22),
                      1e-12);
        }
    }
    // Outside the table the network has no value.
    EXPECT_TRUE(std::isnan(ChainS({twoPort}, 0, 1, 1000, 75).s11.real()));
}

TEST(TwoPortElement, DocumentFileAndJsonKeepTheTableExactly) {
    DocumentFileData data;
    data.z0 = 50;
    data.swrCircle = 2;
    data.loads = {{1300, 1500}, {20, 75}, {-10, 30}};
    data.chain = {{element_code::kShuntCapacitor, 2, 0},
                  FromFile("v1_noise_db_50.s2p"),
                  {element_code::kTransmissionLine, 50, 0.1, {0.66, 1, 0}},
                  FromFile("v2_z_ma_ref_75.s2p", true)};
    data.markers = {1400};
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(data, bytes).ok());
    const ReadResult read = ParseDocument(bytes);
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_EQ(data.chain, read.data.chain);
    EXPECT_EQ(data.markers, read.data.markers);
    std::string again;
    ASSERT_TRUE(SerializeDocument(read.data, again).ok());
    EXPECT_EQ(bytes, again);

    const std::string text = DocumentToJson(read.data);
    EXPECT_NE(std::string::npos, text.find("\"twoport\": {\"source\": \"v1_noise_db_50.s2p\""));
    DocumentFileData built;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(text, built, error)) << error;
    std::string fromJson;
    ASSERT_TRUE(SerializeDocument(built, fromJson).ok());
    EXPECT_EQ(bytes, fromJson);

    // A damaged block refuses the file, naming what is wrong.
    struct Damage {
        size_t at;
        char byte;
        const char* fragment;
    };
    // The payload begins 10 bytes after the tag (version and length).
    const size_t block = bytes.find("TWOP");
    ASSERT_NE(std::string::npos, block);
    const Damage damages[] = {
        {block + 10, '\x03', "for 3 two-ports, but the chain has 2"},
        {block + 10 + 2 + 2 + 18 + 8, '\x7f', "says"},
        // JSON would carry another name than the file holds.
        {block + 10 + 2 + 2, '\x9e', "not UTF-8"},
    };
    for (const Damage& d : damages) {
        std::string bad = bytes;
        bad[d.at] = d.byte;
        const ReadResult refused = ParseDocument(bad);
        EXPECT_FALSE(refused.ok());
        EXPECT_NE(std::string::npos, refused.detail.find(d.fragment)) << refused.detail;
    }
    EXPECT_FALSE(ParseDocument(bytes.substr(0, bytes.size() - 1)).ok());
    // Without its block a two-port could not be evaluated or saved again.
    const ReadResult blockless = ParseDocument(bytes.substr(0, block - 4));
    EXPECT_FALSE(blockless.ok());
    EXPECT_NE(std::string::npos, blockless.detail.find("element 2 is a measured two-port"))
        << blockless.detail;

    // Mistakes in the JSON form are named with their place.
    const std::string two =
        "{\"z0\": 50, \"swr\": 2, \"loads\": [], \"chain\": [{\"kind\": 12, "
        "\"value\": 0, \"value2\": 0";
    const std::string table =
        "\"source\": \"a.s2p\", \"reference\": 50, \"f\": [1, 2], \"s11\": "
        "[[0, 0], [0, 0]], \"s21\": [[1, 0], [1, 0]], \"s12\": [[1, 0], [1, "
        "0]], \"s22\": ";
    const struct {
        std::string text;
        const char* fragment;
    } mistakes[] = {
        {two + "}]}", "needs its \"twoport\" table"},
        {two + ", \"twoport\": {" + table + "[[0, 0]]}}]}", "chain[0].twoport.s22: expected one"},
        {"{\"z0\": 50, \"swr\": 2, \"loads\": [], \"chain\": [{\"kind\": 1, \"value\": 0, "
         "\"value2\": 0, \"twoport\": {}}]}",
         "belongs to the two-port kind (12) only"},
    };
    for (const auto& m : mistakes) {
        EXPECT_FALSE(DocumentFromJson(m.text, built, error)) << m.text;
        EXPECT_NE(std::string::npos, error.find(m.fragment)) << error;
    }
    EXPECT_TRUE(
        DocumentFromJson(two + ", \"twoport\": {" + table + "[[0, 0], [0, 0]]}}]}", built, error))
        << error;
}

// A file name in another encoding (Latin-1 here) becomes readable UTF-8,
// which the document stores and its JSON form carries unchanged.
TEST(TwoPortElement, NameInAnotherEncodingIsKeptAsUtf8) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantorel-latin1-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string latin1 = folder.string() + "/filtr\xe9.s2p";
    std::filesystem::copy_file(two_port_fixtures::TwoPortData("pad_3db_50.s2p"), latin1);
    const TwoPortImportResult read = ReadTwoPortFile(latin1);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(read.ok) << read.error.Text();
    EXPECT_EQ("filtr\xEF\xBF\xBD.s2p", read.data.table.sourceName);

    DocumentFileData data;
    data.loads = {{150}, {50}, {0}};
    data.chain = {TwoPortElement(read.data.table)};
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(data, bytes).ok());
    const ReadResult back = ParseDocument(bytes);
    ASSERT_TRUE(back.ok()) << back.detail;
    DocumentFileData built;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(DocumentToJson(back.data), built, error)) << error;
    EXPECT_EQ(data.chain, built.chain);
}

TEST(TwoPortElement, InsertedAsOneStepThatUndoTakesBack) {
    Document doc;
    const DataSet loads{{1300, 1500}, {20, 75}, {-10, 30}};
    const std::vector<Element> network = {{element_code::kShuntCapacitor, 2, 0},
                                          {element_code::kSeriesInductor, 0.01, 0}};
    ASSERT_TRUE(doc.LoadFromFile(50, 2, loads, network));
    const Element filter = FromFile("v1_s_ri_50.s2p");
    EXPECT_EQ(-1, doc.InsertTransformation(3, filter));
    ASSERT_EQ(0, doc.InsertTransformation(0, filter));
    EXPECT_EQ("Add Two-Port", doc.UndoName());
    EXPECT_EQ((std::vector<Element>{filter, network[0], network[1]}), doc.Chain());
    EXPECT_TRUE(doc.IsDirty());
    // Flipping it by its values keeps the table.
    Element flipped = filter;
    flipped.value = 1;
    ASSERT_EQ(0, doc.UpdateTransformation(0, element_code::kTwoPort, 1, 0));
    EXPECT_EQ(flipped, doc.Chain()[0]);
    doc.Undo();
    EXPECT_EQ(filter, doc.Chain()[0]);
    doc.Undo();
    EXPECT_EQ(network, doc.Chain());
    EXPECT_EQ(2, doc.Store().HighestSet());
    doc.Redo();
    EXPECT_EQ(filter, doc.Chain()[0]);
}

}  // namespace
}  // namespace vantorel
