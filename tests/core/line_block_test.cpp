#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/cable_list.h"
#include "document/document_file.h"
#include "document/line_block.h"
#include "le_bytes.h"
#include "scratch_files.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
const std::string kData = VANTOREL_TEST_DATA;
using scratch_files::Slurp;

using le_bytes::Le;

const LineProperties kRg58{0.66, 1.3856, 0.0218};

// Two loads, a real stub, a capacitor, an ideal line and a real series line.
DocumentFileData WithCables() {
    DocumentFileData d;
    d.z0 = 50;
    d.swrCircle = 2;
    d.loads.freqs = {14.2, 7.1};
    d.loads.resistances = {25, 50};
    d.loads.reactances = {-10, 0};
    d.chain = {{6, 50, 2.3, kRg58}, {0, 100, 0}, {4, 75, 10}, {7, 300, 1.5, {0.8, 0.29, 0.0065}}};
    return d;
}

// Every document written before cables existed, read and written again,
// gives its own bytes: without real lines there is no block.
TEST(LineBlock, DocumentsWithoutCablesKeepTheirBytes) {
    for (const char* name : {"two_loads_line.vtdc", "empty.vtdc"}) {
        const std::string before = Slurp(fs::path(kData) / name);
        const ReadResult r = ParseDocument(before);
        ASSERT_TRUE(r.ok()) << name << ": " << r.detail;
        std::string after;
        ASSERT_TRUE(SerializeDocument(r.data, after).ok());
        EXPECT_EQ(after, before) << name;
    }
    DocumentFileData d = WithCables();
    for (Element& e : d.chain) e.line = {};
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    EXPECT_EQ(bytes.size(), 20u + 24 * 2 + 18 * 4);
}

TEST(LineBlock, LayoutAndRoundTrip) {
    const DocumentFileData d = WithCables();
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    const size_t records = 20 + 24 * 2 + 18 * 4;
    // Three line elements (the capacitor has none); the ideal line is
    // written too, so entries follow the chain's lines one to one.
    const std::string block = "VTDXLINE" + Le(1, 2) + Le(2 + 3 * 24, 4) + Le(3, 2) + Le(0.66) +
                              Le(1.3856) + Le(0.0218) + Le(1.0) + Le(0.0) + Le(0.0) + Le(0.8) +
                              Le(0.29) + Le(0.0065);
    ASSERT_EQ(bytes.size(), records + block.size());
    EXPECT_EQ(bytes.substr(records), block);

    const ReadResult r = ParseDocument(bytes);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(r.data.chain, d.chain);
    // Readers of the plain layout see the same document without the cables.
    const ReadResult plain = ParseDocument(bytes.substr(0, records));
    ASSERT_TRUE(plain.ok());
    ASSERT_EQ(plain.data.chain.size(), 4u);
    EXPECT_TRUE(plain.data.chain[0].line.IsIdeal());
    EXPECT_EQ(plain.data.chain[0].value2, 2.3);

    // Every cable of the list survives the file to the bit.
    DocumentFileData each = WithCables();
    each.chain.clear();
    for (const CableType& cable : BuiltInCables())
        each.chain.emplace_back(5, cable.impedanceOhms, 1, CableLine(cable));
    ASSERT_TRUE(SerializeDocument(each, bytes).ok());
    const ReadResult back = ParseDocument(bytes);
    ASSERT_TRUE(back.ok()) << back.detail;
    EXPECT_EQ(back.data.chain, each.chain);
}

// A block that is there but damaged refuses the whole file with a reason;
// nothing of the document is handed out. Trailing bytes that are no block
// stay ignored.
TEST(LineBlock, DamagedBlocksRefuseTheFile) {
    std::string good;
    ASSERT_TRUE(SerializeDocument(WithCables(), good).ok());
    const size_t at = 20 + 24 * 2 + 18 * 4;
    const std::string records = good.substr(0, at);
    const std::string entries = good.substr(at + 16);
    auto block = [&](const std::string& tag, uint64_t version, uint64_t length, uint64_t count,
                     const std::string& body) {
        return records + "VTDX" + tag + Le(version, 2) + Le(length, 4) + Le(count, 2) + body;
    };
    auto withEntry = [&](size_t entry, size_t field, double v) {
        std::string bytes = good;
        bytes.replace(at + 16 + entry * 24 + field * 8, 8, Le(v));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown tag", block("LINX", 1, 74, 3, entries), "unknown extension block \"LINX\""},
        {"newer version", block("LINE", 2, 74, 3, entries), "version 2"},
        {"length beyond the file", block("LINE", 1, 75, 3, entries), "75 bytes, but only 74"},
        {"cut in the header", records + "VTDXLINE" + Le(1, 2), "cut short"},
        {"count not the chain's", block("LINE", 1, 74, 2, entries), "for 2 lines"},
        {"length not the count's", block("LINE", 1, 50, 3, entries.substr(0, 48)), "need 74"},
        {"twice", good + good.substr(at), "twice"},
        {"velocity factor 0", withEntry(0, 0, 0), "line 1 has velocity factor 0 "},
        {"velocity factor above 1", withEntry(1, 0, 1.5), "line 2 has velocity factor 1.5"},
        {"negative loss", withEntry(2, 1, -0.1), "line 3"},
        {"loss not a number", withEntry(0, 2, NAN), "nan"},
        {"infinite loss", withEntry(0, 1, INFINITY), "inf"},
    };
    for (const Case& c : cases) {
        const ReadResult r = ParseDocument(c.bytes);
        EXPECT_EQ(r.error, FileError::BadExtension) << c.name;
        EXPECT_NE(r.detail.find(c.reason), std::string::npos) << c.name << ": " << r.detail;
        EXPECT_TRUE(r.data.chain.empty() && r.data.loads.freqs.empty()) << c.name;
    }
    for (const std::string& tail : {std::string("VTD"), std::string("garbage"),
                                    std::string("vtdxLINE"), std::string(1, '\0')}) {
        const ReadResult r = ParseDocument(records + tail);
        EXPECT_TRUE(r.ok()) << tail << ": " << r.detail;
    }
    // Bytes after a good block are ignored like any trailing bytes.
    EXPECT_TRUE(ParseDocument(good + "more").ok());
}

// Opening a damaged file leaves the document as it was; a good one brings
// its cables into the document and a save writes them back unchanged.
TEST(LineBlock, DocumentsOpenAndSaveTheirCables) {
    const fs::path dir = fs::temp_directory_path() / "vantorel-line-block";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string good;
    ASSERT_TRUE(SerializeDocument(WithCables(), good).ok());
    {
        std::ofstream(dir / "good.vtdc", std::ios::binary) << good;
        std::string bad = good;
        bad[bad.size() - 1] = '\xff';  // the last k2 becomes negative NaN
        std::ofstream(dir / "bad.vtdc", std::ios::binary) << bad;
    }
    Document doc;
    ASSERT_TRUE(ReadDataFile(doc, (dir / "good.vtdc").string()).ok());
    EXPECT_EQ(doc.Chain(), WithCables().chain);
    const ReadResult bad = ReadDataFile(doc, (dir / "bad.vtdc").string());
    EXPECT_EQ(bad.error, FileError::BadExtension);
    EXPECT_EQ(doc.Chain(), WithCables().chain);
    ASSERT_TRUE(SaveDataFile(doc, (dir / "saved.vtdc").string()).ok());
    EXPECT_EQ(Slurp(dir / "saved.vtdc"), good);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorel
