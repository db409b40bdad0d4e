/*
 * Checks the binary document format and the file functions built on it. The layout is 16 header
 * bytes, a 16-bit load count, 24 bytes per load, a 16-bit element count and 18 bytes per element.
 * The tests cover how ParseDocument treats short, long and odd input, the 32767-item limit, and
 * how SaveDataFile, ReadDataFile and WriteDocumentFile move data between a Document and disk. File
 * tests run in a scratch folder whose entries are checked so that no stray file is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "document/document_file.h"
#include "scratch_files.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
// Folder of fixture files, passed in by the build as a macro.
const std::string kData = VANTOREL_TEST_DATA;

using DocumentFileTest = scratch_files::ScratchFolder;
using scratch_files::Slurp;
using scratch_files::Spit;

DocumentFileData Sample() {
    DocumentFileData d;
    d.z0 = 50;
    d.swrCircle = 2;
    d.loads.freqs = {14.2, 7.1};
    d.loads.resistances = {25, 50};
    d.loads.reactances = {-10, 0};
    d.chain = {{4, 50, 0.25}};
    return d;
}

TEST(DocumentFormat, LayoutIsLittleEndianWithoutPadding) {
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(DocumentFileData{50, 0, {}, {}, {}}, bytes).ok());
    // With no loads and no elements there are still 20 bytes: the 16 header bytes and two 16-bit
    // counts.
    EXPECT_EQ(bytes, std::string("\0\0\0\0\0\0\x49\x40"
                                 "\0\0\0\0\0\0\0\0"
                                 "\0\0\0\0",
                                 20));

    ASSERT_TRUE(SerializeDocument(Sample(), bytes).ok());
    // 86 = 20 + 2 loads * 24 + 1 element * 18; the element count follows the loads at 18 + 48 =
    // 66.
    EXPECT_EQ(bytes.size(), 86u);
    EXPECT_EQ(bytes, Slurp(kData + "/two_loads_line.vtdc"));
    // The element's code sits right after the element count, as 16 bits.
    EXPECT_EQ(bytes.substr(66, 4), std::string("\x01\x00\x04\x00", 4));
}

TEST(DocumentFormat, ParsesTheFixtureWithoutSortingLoads) {
    const ReadResult r = ReadDocumentFile(kData + "/two_loads_line.vtdc");
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(r.data.z0, 50);
    EXPECT_EQ(r.data.swrCircle, 2);
    EXPECT_EQ(r.data.loads.freqs, (std::vector<double>{14.2, 7.1}));
    EXPECT_EQ(r.data.loads.reactances, (std::vector<double>{-10, 0}));
    EXPECT_EQ(r.data.chain, (std::vector<Element>{{4, 50, 0.25}}));

    const ReadResult empty = ReadDocumentFile(kData + "/empty.vtdc");
    ASSERT_TRUE(empty.ok());
    // The empty fixture still carries its own z0, 75.
    EXPECT_EQ(empty.data.z0, 75);
    EXPECT_TRUE(empty.data.loads.freqs.empty());
    EXPECT_TRUE(empty.data.chain.empty());
}

TEST(DocumentFormat, MalformedBytes) {
    std::string good;
    ASSERT_TRUE(SerializeDocument(Sample(), good).ok());
    std::string negative;
    ASSERT_TRUE(SerializeDocument(DocumentFileData{50, 2, {}, {}, {}}, negative).ok());
    // With -1 loads none are read, so the element count is read straight after, at 18.
    negative[16] = '\xff';
    negative[17] = '\xff';  // -1 loads
    negative[18] = '\x00';
    negative[19] = '\x80';  // -32768 elements
    std::string odd = good;
    odd[68] = '\x09';  // an unknown code is taken as it is
    odd[69] = '\x7f';

    struct Case {
        const char* name;
        std::string bytes;
        FileError error;
        size_t loads, elements;
    };
    // Short input is refused as Truncated, with no items kept; bytes after the chain are ignored,
    // negative counts read as no items, and an unknown element code is kept as it is.
    const Case cases[] = {
        {"empty", "", FileError::Truncated, 0, 0},
        {"header only", good.substr(0, 18), FileError::Truncated, 0, 0},
        {"one load short", good.substr(0, 18 + 24), FileError::Truncated, 0, 0},
        {"element cut", good.substr(0, 85), FileError::Truncated, 0, 0},
        {"exact", good, FileError::None, 2, 1},
        {"trailing bytes", good + "garbage after the chain", FileError::None, 2, 1},
        {"negative counts", negative, FileError::None, 0, 0},
        {"unknown code", odd, FileError::None, 2, 1},
    };
    for (const Case& c : cases) {
        const ReadResult r = ParseDocument(c.bytes);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.detail.empty(), c.error == FileError::None) << c.name << ": " << r.detail;
        EXPECT_EQ(r.data.loads.freqs.size(), c.loads) << c.name;
        EXPECT_EQ(r.data.chain.size(), c.elements) << c.name;
    }
    EXPECT_EQ(ParseDocument(odd).data.chain[0].type, 0x7f09);
    // The detail text names how many bytes the input had.
    EXPECT_NE(ParseDocument(good.substr(0, 85)).detail.find("85 bytes"), std::string::npos);
}

TEST(DocumentFormat, MoreThan32767ItemsIsRefused) {
    DocumentFileData d;
    // Counts are stored as signed 16-bit values, so 32768 is one too many; the refusal leaves the
    // output string as it was.
    d.loads.freqs.assign(32768, 1);
    std::string bytes = "untouched";
    const WriteResult r = SerializeDocument(d, bytes);
    EXPECT_EQ(r.error, FileError::TooManyItems);
    EXPECT_NE(r.detail.find("32768 loads"), std::string::npos) << r.detail;
    EXPECT_EQ(bytes, "untouched");

    DocumentFileData most;
    most.chain.assign(32767, Element{1, 2, 3});
    ASSERT_TRUE(SerializeDocument(most, bytes).ok());
    // 20 header bytes plus 18 bytes per element.
    EXPECT_EQ(bytes.size(), 20u + 18 * 32767);
    EXPECT_EQ(ParseDocument(bytes).data.chain.size(), 32767u);
}

TEST_F(DocumentFileTest, SaveAndReadBackThroughDocuments) {
    Document doc;
    // 0.1 + 0.2 is not exactly 0.3, so the exact comparison below shows z0 survives the round trip
    // bit for bit.
    ASSERT_TRUE(doc.SetCharacteristicImpedance(0.1 + 0.2));
    doc.SetSwrCircle(1.7);
    std::vector<double> f = {30, 10}, r = {20, 80}, x = {5, -5};
    doc.UpdatePoints(f, r, x);
    doc.UpdateTransformation(-1, 1, 100, 0);
    doc.UpdateTransformation(-1, 8, 50, 1.5);
    doc.SetTestFreq(0, 7);
    const std::string path = (dir_ / "a.vtdc").string();
    ASSERT_TRUE(SaveDataFile(doc, path).ok());
    EXPECT_FALSE(doc.IsDirty());
    EXPECT_TRUE(doc.WasDirty());
    // 20 + 2 loads * 24 + 2 elements * 18 = 104 bytes; test frequencies are not stored, so they
    // come back empty.
    EXPECT_EQ(fs::file_size(path), 20u + 2 * 24 + 2 * 18);
    EXPECT_EQ(Entries(), std::set<std::string>{"a.vtdc"});

    Document back;
    ASSERT_TRUE(ReadDataFile(back, path).ok());
    EXPECT_EQ(back.CharacteristicImpedance(), doc.CharacteristicImpedance());
    EXPECT_EQ(back.SwrCircle(), 1.7);
    // Loads come back in rising frequency order.
    EXPECT_EQ(back.Loads().freqs, (std::vector<double>{10, 30}));
    EXPECT_EQ(back.Loads().resistances, doc.Loads().resistances);
    EXPECT_EQ(back.Chain(), doc.Chain());
    EXPECT_TRUE(back.TestFreqs().empty());
    EXPECT_FALSE(back.IsDirty());
    EXPECT_TRUE(back.WasDirty());
    // Reading rebuilds the store, so the two elements give sets up to 2.
    EXPECT_EQ(back.Store().HighestSet(), 2);
    EXPECT_EQ(back.Store().Reactances(2)[1], doc.Store().Reactances(2)[1]);
}

TEST_F(DocumentFileTest, UnreadableFileLeavesTheDocumentAsItWas) {
    Document doc;
    std::vector<double> f = {10}, r = {20}, x = {5};
    doc.UpdatePoints(f, r, x);
    doc.UpdateTransformation(-1, 1, 100, 0);
    int calls = 0;
    doc.onResultsChanged = [&calls] { ++calls; };

    struct Case {
        std::string path;
        FileError error;
    };
    // A truncated file, a missing file and a directory all fail; after each, the loads, chain,
    // store and dirty flags must be as before, and onResultsChanged must not have run.
    const Case cases[] = {
        {kData + "/truncated.vtdc", FileError::Truncated},
        {(dir_ / "missing.vtdc").string(), FileError::CannotOpen},
        {dir_.string(), FileError::CannotOpen},
    };
    for (const Case& c : cases) {
        const ReadResult result = ReadDataFile(doc, c.path);
        EXPECT_EQ(result.error, c.error) << c.path;
        EXPECT_FALSE(result.detail.empty());
        EXPECT_EQ(doc.ElementCount(), 1);
        EXPECT_EQ(doc.Loads().freqs, std::vector<double>{10});
        EXPECT_EQ(doc.Store().HighestSet(), 1);
        EXPECT_TRUE(doc.IsDirty());
        EXPECT_FALSE(doc.WasDirty());
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(DocumentFileTest, FailedSaveKeepsTheFormerFileAndTheDirtyFlag) {
    const fs::path path = dir_ / "keep.vtdc";
    Spit(path, "former contents");
    Document doc;
    doc.UpdateTransformation(-1, 0, 1, 0);

    // A disk that fills up half way through.
    const FileWriter failing = [](int fd, std::string_view bytes, std::string& error) {
        std::string written;
        WriteFileBytes(fd, bytes.substr(0, bytes.size() / 2), written);
        error = "No space left on device";
        return false;
    };
    const WriteResult r = SaveDataFile(doc, path.string(), failing);
    EXPECT_EQ(r.error, FileError::WriteFailed);
    EXPECT_NE(r.detail.find("No space left"), std::string::npos) << r.detail;
    EXPECT_EQ(Slurp(path), "former contents");
    // No other file is left beside it.
    EXPECT_EQ(Entries(), std::set<std::string>{"keep.vtdc"});
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_FALSE(doc.WasDirty());

    // A path inside a folder that does not exist also fails and keeps the document dirty.
    const WriteResult nowhere = SaveDataFile(doc, (dir_ / "no" / "such.vtdc").string());
    EXPECT_EQ(nowhere.error, FileError::WriteFailed);
    EXPECT_TRUE(doc.IsDirty());

    // A directory cannot be replaced by a file.
    fs::create_directory(dir_ / "dir.vtdc");
    EXPECT_EQ(SaveDataFile(doc, (dir_ / "dir.vtdc").string()).error, FileError::WriteFailed);
    EXPECT_TRUE(fs::is_directory(dir_ / "dir.vtdc"));

    ASSERT_TRUE(SaveDataFile(doc, path.string()).ok());
    // No loads and one element: 20 + 18 = 38 bytes.
    EXPECT_EQ(fs::file_size(path), 38u);
    EXPECT_FALSE(doc.IsDirty());
}

TEST_F(DocumentFileTest, SaveKeepsLinksAndPermissions) {
    const fs::path real = dir_ / "real.vtdc";
    Spit(real, "former");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, dir_ / "link.vtdc");
    // Saving through a symlink writes the 86-byte sample into the file it points to, and keeps
    // both the link and that file's permission bits.
    ASSERT_TRUE(WriteDocumentFile((dir_ / "link.vtdc").string(), Sample()).ok());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.vtdc"));
    EXPECT_EQ(fs::file_size(real), 86u);
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DocumentFileTest, OversizedSaveWritesNothing) {
    const fs::path path = dir_ / "big.vtdc";
    Spit(path, "former");
    DocumentFileData d;
    d.chain.assign(32768, Element{});
    // The item limit is checked before the file is touched.
    const WriteResult r = WriteDocumentFile(path.string(), d);
    EXPECT_EQ(r.error, FileError::TooManyItems);
    EXPECT_EQ(Slurp(path), "former");
    EXPECT_EQ(Entries(), std::set<std::string>{"big.vtdc"});
}

// Files the fuzzer found worth keeping: each must be read or refused, never crash.
TEST(DocumentFormat, FuzzCorpusParsesOrIsRefused) {
    const fs::path corpus = fs::path(kData) / "fuzz_corpus";
    ASSERT_TRUE(fs::is_directory(corpus));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const ReadResult r = ReadDocumentFile(entry.path().string());
        // A refusal must carry a detail text and a success none; accepted data must also load into
        // a Document with its element count intact.
        EXPECT_EQ(r.ok(), r.detail.empty()) << entry.path();
        if (r.ok()) {
            Document doc;
            doc.LoadFromFile(r.data.z0, r.data.swrCircle, r.data.loads, r.data.chain);
            EXPECT_EQ(doc.ElementCount(), static_cast<int>(r.data.chain.size()));
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vantorel
