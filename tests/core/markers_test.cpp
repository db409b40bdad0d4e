#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "chart/marker_readout.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/marker_block.h"
#include "exchange/document_json.h"
#include "le_bytes.h"
#include "scratch_files.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
const std::string kData = VANTOREL_TEST_DATA;

using le_bytes::Le;

DocumentFileData TwoLoads() {
    DocumentFileData d;
    d.z0 = 50;
    d.swrCircle = 2;
    d.loads.freqs = {2400, 2500};
    d.loads.resistances = {25, 50};
    d.loads.reactances = {-10, 30};
    d.chain = {{0, 1.5, 0}};  // a series capacitor
    return d;
}

// Marker block after the records (after the cable block when both are
// there); without markers the bytes are those of a document before markers.
TEST(MarkerBlock, LayoutRoundTripAndNoBlockWithoutMarkers) {
    for (const char* name : {"two_loads_line.vtdc", "empty.vtdc"}) {
        const std::string before = scratch_files::Slurp(fs::path(kData) / name);
        const ReadResult r = ParseDocument(before);
        ASSERT_TRUE(r.ok()) << name << ": " << r.detail;
        EXPECT_TRUE(r.data.markers.empty());
        std::string after;
        ASSERT_TRUE(SerializeDocument(r.data, after).ok());
        EXPECT_EQ(after, before) << name;
    }

    DocumentFileData d = TwoLoads();
    d.markers = {2450, 2400.5};
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    const size_t records = 20 + 24 * 2 + 18;
    EXPECT_EQ(bytes.substr(records),
              "VTDXMARK" + Le(1, 2) + Le(2 + 2 * 8, 4) + Le(2, 2) + Le(2450.0) + Le(2400.5));
    ReadResult r = ParseDocument(bytes);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(r.data.markers, d.markers);

    // With a real cable in the chain both blocks are read, in either order.
    d.chain.push_back({4, 50, 10, {0.66, 1.3856, 0.0218}});
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    r = ParseDocument(bytes);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(r.data.markers, d.markers);
    EXPECT_EQ(r.data.chain[1].line.vf, 0.66);
    const size_t lineBlock = 14 + 2 + 24;
    const std::string swapped = bytes.substr(0, records + 18) +
                                bytes.substr(records + 18 + lineBlock) +
                                bytes.substr(records + 18, lineBlock);
    r = ParseDocument(swapped);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(r.data.markers, d.markers);
    EXPECT_EQ(r.data.chain[1].line.vf, 0.66);
}

// A damaged block is refused as a whole, with a reason that names it.
TEST(MarkerBlock, DamagedBlocksAreRefusedWithAReason) {
    std::string plain;
    ASSERT_TRUE(SerializeDocument(TwoLoads(), plain).ok());
    const auto block = [](unsigned version, uint64_t length, uint64_t count,
                          const std::vector<double>& fs) {
        std::string b = "VTDXMARK" + Le(version, 2) + Le(length, 4) + Le(count, 2);
        for (const double f : fs) b += Le(f);
        return b;
    };
    const struct {
        std::string tail;
        const char* reason;
    } cases[] = {
        {block(2, 10, 1, {100}), "version 2"},
        {block(1, 10, 0, {}) + std::string(8, '\0'), "holds 0 markers"},
        {block(1, 2 + 9 * 8, 9, std::vector<double>(9, 100.0)), "holds 9 markers"},
        {block(1, 2 + 8, 2, {100}), "2 markers need 18"},
        {block(1, 2 + 16, 1, {100}), "but only 10 follow"},
        {block(1, 2 + 16, 1, {100, 200}), "markers need"},
        {block(1, 2 + 8, 1, {-5}), "marker 1 stands at -5 MHz"},
        {block(1, 2 + 16, 2, {100, NAN}), "marker 2 stands at"},
        {block(1, 10, 1, {100}) + block(1, 10, 1, {200}), "appears twice"},
        {"VTDXMA", "cut short"},
    };
    for (const auto& c : cases) {
        const ReadResult r = ParseDocument(plain + c.tail);
        EXPECT_EQ(r.error, FileError::BadExtension) << c.reason;
        EXPECT_NE(r.detail.find(c.reason), std::string::npos) << r.detail;
    }
    // A writer never makes what the reader refuses.
    DocumentFileData d = TwoLoads();
    d.markers = std::vector<double>(9, 100.0);
    std::string bytes;
    EXPECT_EQ(SerializeDocument(d, bytes).error, FileError::TooManyItems);
    d.markers = {0};
    EXPECT_EQ(SerializeDocument(d, bytes).error, FileError::TooManyItems);
}

// Markers are the document's: set as one undo step, marked changed, saved
// and read back, undone to the bit.
// dump and build carry the markers; a document without them reads and
// writes its text as before, and bad markers are refused with the place.
TEST(MarkerJson, RoundTripAndRefusals) {
    DocumentFileData d = TwoLoads();
    d.markers = {2450, 2400.5};
    const std::string json = DocumentToJson(d);
    EXPECT_NE(json.find("\"markers\": [2450, 2400.5]\n}"), std::string::npos) << json;
    DocumentFileData back;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(json, back, error)) << error;
    EXPECT_EQ(back.markers, d.markers);
    EXPECT_EQ(DocumentToJson(back), json);
    EXPECT_EQ(DocumentToJson(TwoLoads()).find("markers"), std::string::npos);

    const std::string head = R"({"z0": 50, "swr": 2, "loads": [], "chain": [], "markers": )";
    for (const char* bad : {"[0]", "[\"x\"]", "5", "[1, 2, 3, 4, 5, 6, 7, 8, 9]", "[\"inf\"]"}) {
        EXPECT_FALSE(DocumentFromJson(head + bad + "}", back, error)) << bad;
        EXPECT_EQ(error.rfind("markers", 0), 0u) << error;
    }
}

class DocumentMarkers : public scratch_files::ScratchFolder {};

TEST_F(DocumentMarkers, UndoableSavedAndReadBack) {
    Document doc;
    const DocumentFileData d = TwoLoads();
    ASSERT_TRUE(doc.LoadFromFile(d.z0, d.swrCircle, d.loads, d.chain, {2450}));
    EXPECT_EQ(doc.Markers(), std::vector<double>{2450});
    EXPECT_FALSE(doc.IsDirty());
    int told = 0, repaints = 0;
    doc.onMarkersChanged = [&] { ++told; };
    doc.onRepaint = [&] { ++repaints; };

    EXPECT_TRUE(doc.SetMarkers({2450, 2400}, "Add Marker"));
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_EQ(doc.UndoName(), "Add Marker");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(doc.SetMarkers(std::vector<double>(9, 1.0), "Add Marker"));
    EXPECT_FALSE(doc.SetMarkers({2400, INFINITY}, "Add Marker"));
    EXPECT_EQ(doc.Markers(), (std::vector<double>{2450, 2400}));

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Markers(), std::vector<double>{2450});
    EXPECT_FALSE(doc.IsDirty());  // back to the state as read
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Markers(), (std::vector<double>{2450, 2400}));

    const std::string path = (dir_ / "markers.vtdc").string();
    ASSERT_TRUE(SaveDataFile(doc, path).ok());
    Document reopened;
    ASSERT_TRUE(ReadDataFile(reopened, path).ok());
    EXPECT_EQ(reopened.Markers(), (std::vector<double>{2450, 2400}));
}

// The load nearest a marker, and what the marker table reads there against
// closed forms: Gamma = (Z - Z0) / (Z + Z0), SWR = (1 + |G|) / (1 - |G|),
// RL = -20 log10 |G|, L = X / (2 pi f), C = 1 / (2 pi f |X|).
TEST(MarkerReadout, NearestLoadAndClosedForms) {
    Document doc;
    DocumentFileData d;
    d.loads.freqs = {100, 200, 300};
    d.loads.resistances = {25, 50, 100};
    d.loads.reactances = {-40, 0, 62.8318530717958647};
    ASSERT_TRUE(doc.LoadFromFile(50, 2, d.loads, {}));
    const DataSetStore& store = doc.Store();
    EXPECT_EQ(NearestLoad(store, 0.001), 0);
    EXPECT_EQ(NearestLoad(store, 149), 0);
    EXPECT_EQ(NearestLoad(store, 150), 0);  // equally near: the first
    EXPECT_EQ(NearestLoad(store, 151), 1);
    EXPECT_EQ(NearestLoad(store, 1e9), 2);
    EXPECT_EQ(NearestLoad(DataSetStore{}, 100), -1);

    const MarkerReading c = ReadMarker(store, 0, 50, 90);
    EXPECT_EQ(c.point, 0);
    EXPECT_DOUBLE_EQ(c.fMHz, 100);
    EXPECT_DOUBLE_EQ(c.rOhms, 25);
    EXPECT_DOUBLE_EQ(c.xOhms, -40);
    const double g =
        std::abs((std::complex<double>(25, -40) - 50.0) / (std::complex<double>(25, -40) + 50.0));
    EXPECT_NEAR(c.gammaMagnitude, g, 1e-12);
    EXPECT_NEAR(c.swr, (1 + g) / (1 - g), 1e-9);
    EXPECT_NEAR(c.returnLossDb, -20 * std::log10(g), 1e-9);
    ASSERT_TRUE(c.hasEquivalent);
    EXPECT_TRUE(c.capacitor);
    EXPECT_NEAR(c.equivalent, 1e12 / (2 * kPi * 100e6 * 40), 1e-9);  // pF

    const MarkerReading l = ReadMarker(store, 0, 50, 290);
    ASSERT_TRUE(l.hasEquivalent);
    EXPECT_FALSE(l.capacitor);
    EXPECT_NEAR(l.equivalent, 62.8318530717958647 / (2 * kPi * 300), 1e-12);  // uH
    const auto cells = MarkerCellTexts(3, l);
    EXPECT_EQ(cells[0], "3");
    EXPECT_EQ(cells[1], "300.0 MHz");
    EXPECT_EQ(cells[2], "100.0 \u03A9");
    EXPECT_EQ(cells[7], "L 33.33 nH");

    const MarkerReading matched = ReadMarker(store, 0, 50, 200);
    EXPECT_EQ(matched.gammaMagnitude, 0);
    EXPECT_TRUE(std::isinf(matched.returnLossDb));
    EXPECT_FALSE(matched.hasEquivalent);
    EXPECT_EQ(MarkerCellTexts(2, matched)[7], "");
    EXPECT_EQ(ReadMarker(store, 5, 50, 200).point, -1);  // no such step
}

}  // namespace
}  // namespace vantorel
