/*
 * Tests the file layer on a scratch folder. ReadRegularFile checks what a path names before
 * reading it, and its short reason ("is a named pipe", "is a device") reaches the document,
 * preferences and load-file readers unchanged. ReplaceFileContents hands the new bytes to a
 * FileWriter callback; the tests inject writers that fail midway or inspect the open file. On
 * failure the folder's entries must match a snapshot taken before. Further tests cover the
 * document step budget, whole-or-nothing load decoding, a bounded stream read and the round trip
 * of file-name bytes through UTF-16.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "document/document_file.h"
#include "exchange/column_reader.h"
#include "exchange/load_file.h"
#include "io/atomic_file.h"
#include "io/file_name.h"
#include "io/read_file.h"
#include "io/text_file.h"
#include "prefs/preferences_file.h"
#include "scratch_files.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using scratch_files::Slurp;
using scratch_files::Spit;

// Adds named pipes to the scratch folder; a pipe is the one object here that would make a careless
// open wait for a writer.
class FileIo : public scratch_files::ScratchFolder {
  protected:
    // EXPECT rather than ASSERT: gtest's ASSERT macros return void and cannot appear in a function
    // that returns a path, so a failed mkfifo is recorded and the path is still returned.
    fs::path Fifo(const char* name) const {
        const fs::path path = dir_ / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
};

// A named pipe with no writer would block a plain open forever: every
// reader refuses it at once, before reading a byte.
TEST_F(FileIo, ReadersRefuseAnythingButRegularFiles) {
    const fs::path fifo = Fifo("pipe");
    const FileBytes fromFifo = ReadRegularFile(fifo.string(), 100);
    EXPECT_EQ(fromFifo.status, ReadFileStatus::NotRegular);
    EXPECT_EQ(fromFifo.detail, "is a named pipe");
    // A directory is refused with the same NotRegular status as the pipe, not reported as
    // unreadable.
    EXPECT_EQ(ReadRegularFile(dir_.string(), 100).status, ReadFileStatus::NotRegular);
    // /dev/zero would never end if read, so the kind check must come before any read; here only
    // the detail text is checked.
    EXPECT_EQ(ReadRegularFile("/dev/zero", 100).detail, "is a device");
    // An absent path gets its own status, Missing, so callers can tell "not there" from "wrong
    // kind of file".
    EXPECT_EQ(ReadRegularFile((dir_ / "none").string(), 100).status, ReadFileStatus::Missing);

    // Each higher reader has its own result type and error enum, but the detail string is
    // ReadRegularFile's, word for word.
    const ReadResult document = ReadDocumentFile(fifo.string());
    EXPECT_EQ(document.error, FileError::CannotOpen);
    EXPECT_EQ(document.detail, "is a named pipe");
    const PrefsReadResult prefs = ReadPreferencesFile(fifo.string());
    EXPECT_EQ(prefs.status, PrefsReadStatus::Unreadable);
    EXPECT_EQ(prefs.detail, "is a named pipe");
    const ImportResult loads = ReadLoadFile(fifo.string(), LenientColumns(LoadDelimiter::Space));
    EXPECT_FALSE(loads.ok);
    EXPECT_EQ(loads.error.reason, "is a named pipe");

    // A link to a regular file is read; the limit says whether there is more.
    Spit(dir_ / "ten", "0123456789");
    fs::create_symlink(dir_ / "ten", dir_ / "link");
    // A read through a link is allowed. With limit 4 on a 10-byte file, bytes holds the first 4
    // and more is true.
    const FileBytes some = ReadRegularFile((dir_ / "link").string(), 4);
    EXPECT_EQ(some.bytes, "0123");
    EXPECT_TRUE(some.more);
    // A limit equal to the size reads everything and reports no more, so the limit counts bytes
    // that may be returned, not a size to stay under.
    const FileBytes all = ReadRegularFile((dir_ / "ten").string(), 10);
    EXPECT_EQ(all.bytes, "0123456789");
    EXPECT_FALSE(all.more);
}

// The file format allows 32767 loads through 32767 elements in 1.4 MB;
// their results would take 24 GiB. Refused from the counts alone.
TEST_F(FileIo, ADocumentBeyondTheStepBudgetIsRefusedFromItsCounts) {
    DocumentFileData data;
    // 32767 of each is the largest count the format allows, per the test's leading comment.
    data.loads.freqs.assign(32767, 1);
    data.loads.resistances.assign(32767, 50);
    data.loads.reactances.assign(32767, 0);
    data.chain.assign(32767, Element{2, 0.1, 0});
    // Writing is not checked against the budget; only reading refuses, so the writer can produce
    // the file under test.
    ASSERT_TRUE(WriteDocumentFile((dir_ / "huge.vtdc").string(), data).ok());
    const ReadResult r = ReadDocumentFile((dir_ / "huge.vtdc").string());
    EXPECT_EQ(r.error, FileError::TooLarge);
    // 24.0 GiB over 32767 × 32767 load-element pairs comes to about 24 bytes a pair; the message
    // names both counts and the total.
    EXPECT_NE(r.detail.find("32767 loads through 32767 elements would need 24.0 GiB"),
              std::string::npos)
        << r.detail;
    // A refused read hands out no loads at all, not a prefix of them.
    EXPECT_TRUE(r.data.loads.freqs.empty());

    // With the same 32767 loads and only 1364 elements the file opens, so the refusal depends on
    // the product of the counts, not on either count alone.
    data.chain.resize(1364);
    ASSERT_TRUE(WriteDocumentFile((dir_ / "fits.vtdc").string(), data).ok());
    EXPECT_TRUE(ReadDocumentFile((dir_ / "fits.vtdc").string()).ok());
}

// Each case is either decoded and parsed in full or refused with a reason and no rows; nothing is
// kept from a file that fails halfway.
TEST_F(FileIo, LoadFilesAreDecodedOrRefusedWhole) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // part of the reason, or null when the file reads
        size_t rows;
    };
    // A CRLF line; the UTF-16 cases append a second line without a line end.
    const std::string line = "14.2 50 -25\r\n";
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    std::string noBom;
    // Builds UTF-16 from ASCII by pairing each byte with a zero: little-endian puts the zero
    // second, big-endian first, and noBom is the little-endian bytes without the mark.
    for (char c : line + "7 25 -10") {
        utf16le += std::string{c, '\0'};
        utf16be += std::string{'\0', c};
        noBom += std::string{c, '\0'};
    }
    std::string manyLines;
    // Exactly kMaxImportedLoads data lines; the "one load too many" case shows that limit is
    // 32767.
    for (size_t i = 0; i < kMaxImportedLoads; ++i) manyLines += "1 2 3\n";
    const Case cases[] = {
        {"utf-16le", utf16le, nullptr, 2},
        {"utf-16be", utf16be, nullptr, 2},
        {"utf-16 without its mark", noBom, "not a text file", 0},
        {"utf-16 cut in half a unit", utf16le + "1", "not valid UTF-16", 0},
        {"utf-16 lone surrogate", "\xFF\xFE\x00\xDC"s, "not valid UTF-16", 0},
        {"a picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "not a text file", 0},
        {"DOS end-of-file mark", line + "\x1A", nullptr, 1},
        {"Latin-1 header", "Freq \xB5H\n" + line, nullptr, 1},
        {"the most loads", manyLines, nullptr, kMaxImportedLoads},
        {"the most loads and a header", "f R X\n" + manyLines, nullptr, kMaxImportedLoads},
        {"one load too many", manyLines + "1 2 3", "more than 32767 loads", 0},
    };
    // Repeats ReadLoadFile's two stages by hand, decode then parse, and copies a decoding refusal
    // into an ImportResult so both kinds of refusal are checked the same way.
    for (const Case& c : cases) {
        std::string text;
        std::string error;
        ImportResult r;
        if (DecodeLoadText(c.bytes, ColumnMode::Lenient, text, error)) {
            r = ParseColumnText(text, LenientColumns(LoadDelimiter::Space));
        } else {
            r.error.reason = error;
        }
        // ok must be true exactly when no refusal is expected, and the error text is printed on a
        // mismatch.
        EXPECT_EQ(r.ok, c.refusal == nullptr) << c.name << ": " << r.error.Text();
        if (c.refusal != nullptr) {
            EXPECT_NE(r.error.reason.find(c.refusal), std::string::npos)
                << c.name << ": " << r.error.reason;
        }
        // Refused cases expect 0 rows; the "a header" case shows a header line does not count
        // toward the load limit.
        EXPECT_EQ(r.data.loads.size(), c.rows) << c.name;
    }
    std::string decoded;
    std::string error;
    // Decodes big-endian again to check values, not just counts; a byte-order mistake would still
    // give two rows.
    ASSERT_TRUE(DecodeLoadText(utf16be, ColumnMode::Lenient, decoded, error)) << error;
    const ImportResult read = ParseColumnText(decoded, LenientColumns(LoadDelimiter::Space));
    ASSERT_EQ(read.data.loads.size(), 2u);
    // -25 is the first line's reactance and 7 the second line's frequency, so both lines came
    // through in order.
    EXPECT_EQ(read.data.loads.reactances[0], -25);
    EXPECT_EQ(read.data.loads.freqs[1], 7);

    // A file larger than any list of loads needs is not read at all (a
    // sparse file: nothing of it is ever written or read).
    { std::ofstream create(dir_ / "big.txt"); }
    // resize_file extends the empty file to one byte over kMaxMeasuredFileBytes without writing
    // data, so the refusal must come from the file's size before any read.
    fs::resize_file(dir_ / "big.txt", kMaxMeasuredFileBytes + 1);
    const ImportResult big =
        ReadLoadFile((dir_ / "big.txt").string(), LenientColumns(LoadDelimiter::Space));
    EXPECT_FALSE(big.ok);
    // The reason names the limit in MiB rather than the file's byte count.
    EXPECT_NE(big.error.reason.find("larger than 256 MiB"), std::string::npos) << big.error.reason;
}

// --- the atomic writer ------------------------------------------------------

FileWriter Failing() {
    // Writes only the first 3 bytes and then reports failure, so a partly written temporary file
    // exists when the save gives up and must be cleaned away.
    return [](int fd, std::string_view bytes, std::string& error) {
        WriteFileBytes(fd, bytes.substr(0, 3), error);
        // The error is overwritten with a fixed message so the test can check that the save passes
        // the writer's reason on unchanged.
        error = "No space left on device";
        return false;
    };
}

// Another user's file and a dangling link sit under the names a numbered temporary scheme would
// try first; a save must neither fail because of them nor remove them.
TEST_F(FileIo, PlantedNamesNeitherBlockASaveNorGetDeleted) {
    const fs::path doc = dir_ / "doc.vtdc";
    Spit(doc, "former");
    // What another user could plant under the names of a predictable scheme.
    Spit(dir_ / "doc.vtdc.saving-0", "planted");
    fs::create_symlink(dir_ / "nowhere", dir_ / "doc.vtdc.saving-1");
    // Snapshot of the folder's entries; both the failed and the successful save must leave exactly
    // this set.
    const std::set<std::string> before = Entries();

    std::string error;
    // The failing writer: the save reports its reason, the folder is back to the snapshot and the
    // document keeps its former bytes.
    EXPECT_FALSE(ReplaceFileContents(doc.string(), "new bytes", error, Failing()));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Slurp(doc), "former");

    // The same save with the default writer succeeds; the new content takes the document's name,
    // so no entry is added, and the planted entries remain as they were.
    ASSERT_TRUE(ReplaceFileContents(doc.string(), "new bytes", error)) << error;
    EXPECT_EQ(Slurp(doc), "new bytes");
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Slurp(dir_ / "doc.vtdc.saving-0"), "planted");
    EXPECT_TRUE(fs::is_symlink(dir_ / "doc.vtdc.saving-1"));
}

// 255 bytes is the usual limit for one name on common Linux file systems. A temporary name formed
// by appending to a name this long would pass it, yet both saves must succeed.
TEST_F(FileIo, TheLongestNamesSave) {
    for (size_t length : {247u, 250u, 255u}) {
        const fs::path doc = dir_ / (std::string(length - 5, 'n') + ".vtdc");
        std::string error;
        // The first save creates the file and the second replaces it, exercising both the new-file
        // and the existing-file paths at each length.
        ASSERT_TRUE(ReplaceFileContents(doc.string(), "first", error)) << length << ": " << error;
        ASSERT_TRUE(ReplaceFileContents(doc.string(), "second", error)) << length << ": " << error;
        EXPECT_EQ(Slurp(doc), "second");
    }
    // Three entries, one per length: no temporary file is left behind by any of the six saves.
    EXPECT_EQ(Entries().size(), 3u);
}

// The new content of a private document is never readable by others, not
// even while it is being written.
TEST_F(FileIo, TheTemporaryFileHasTheTargetsPermissionsFromTheStart) {
    const fs::path doc = dir_ / "private.vtdc";
    Spit(doc, "former");
    // The document is 0600 before the save.
    fs::permissions(doc, fs::perms::owner_read | fs::perms::owner_write);
    // umask 022 is set so the results do not depend on the caller's mask; the old mask is restored
    // at the end.
    const mode_t oldMask = ::umask(022);
    mode_t seen = 0777;
    // Records the mode bits of the open descriptor while bytes are being written, then writes
    // normally.
    const FileWriter watching = [&seen](int fd, std::string_view bytes, std::string& error) {
        struct stat info {};
        ::fstat(fd, &info);
        seen = info.st_mode & 0777;
        return WriteFileBytes(fd, bytes, error);
    };
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(doc.string(), "secret", error, watching)) << error;
    // The file was already 0600 while written, not the 0644 a fresh file under umask 022 would get
    // and only later narrowed.
    EXPECT_EQ(seen, 0600u);
    EXPECT_EQ(fs::status(doc).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A shared document keeps its wider permissions although the umask
    // would take them.
    fs::permissions(doc, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read);
    ASSERT_TRUE(ReplaceFileContents(doc.string(), "shared", error)) << error;
    // Masking with perms::all drops set-id and sticky bits from the comparison.
    EXPECT_EQ(fs::status(doc).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write | fs::perms::others_read);
    // A new file takes what the umask allows.
    ASSERT_TRUE(ReplaceFileContents((dir_ / "new.vtdc").string(), "new", error)) << error;
    // A file that did not exist gets 0666 less umask 022, which is 0644: owner read-write, group
    // and others read.
    EXPECT_EQ(fs::status(dir_ / "new.vtdc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    ::umask(oldMask);
}

TEST_F(FileIo, LinksAreFollowedAndOnlyRegularFilesReplaced) {
    const fs::path real = dir_ / "real.vtdc";
    Spit(real, "former");
    // Relative link targets resolve from the link's folder; link.vtdc → hop2 → real.vtdc is a
    // two-hop chain.
    fs::create_symlink("real.vtdc", dir_ / "hop2");
    fs::create_symlink("hop2", dir_ / "link.vtdc");
    std::string error;
    // Saving through the chain changes real.vtdc and leaves both links as links, so the new
    // content lands where the chain ends, not over the link.
    ASSERT_TRUE(ReplaceFileContents((dir_ / "link.vtdc").string(), "through", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.vtdc"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "hop2"));
    EXPECT_EQ(Slurp(real), "through");

    // A dangling link creates the file it names and stays a link.
    fs::create_directories(dir_ / "sub");
    // The link points at a file that does not exist yet; the save creates it under sub and keeps
    // the link.
    fs::create_symlink("sub/target.vtdc", dir_ / "dangling.vtdc");
    ASSERT_TRUE(ReplaceFileContents((dir_ / "dangling.vtdc").string(), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.vtdc"));
    EXPECT_EQ(Slurp(dir_ / "sub" / "target.vtdc"), "made");

    // Every target below is refused; each reason fragment says what the path, or the end of its
    // link chain, turned out to be.
    const fs::path fifo = Fifo("pipe");
    fs::create_symlink(fifo, dir_ / "to-pipe.vtdc");
    fs::create_symlink("/dev/null", dir_ / "to-device.vtdc");
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    const struct {
        fs::path path;
        const char* reason;
    } refused[] = {
        {fifo, "is a named pipe; only a regular file is replaced"},
        {dir_ / "to-pipe.vtdc", "which is a named pipe"},
        {dir_ / "to-device.vtdc", "it is a link to /dev/null, which is a device"},
        {dir_ / "sub", "is a directory"},
        {dir_ / "loop-a", "symbolic links"},
        {dir_ / "missing" / "x.vtdc", "No such file"},
    };
    // Snapshot so the loop can show that no refused save leaves anything behind.
    const std::set<std::string> before = Entries();
    for (const auto& c : refused) {
        // error is reused across cases; each refusal must overwrite it with its own reason.
        EXPECT_FALSE(ReplaceFileContents(c.path.string(), "x", error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        // The message is about the user's file, never a hidden temporary one.
        EXPECT_EQ(error.find(".vt"), std::string::npos) << error;
    }
    // The refused objects themselves are untouched: the pipe is still a pipe, the link still a
    // link, the device still a device.
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(dir_ / "to-pipe.vtdc"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A rename replaces any file whatever its mode: a write-protected one is
// refused first, directly and through a link, and left as it was.
TEST_F(FileIo, AWriteProtectedFileIsNotReplaced) {
    // A rename would replace the file regardless of its mode, so the read-only check must come
    // before any temporary file exists.
    const fs::path doc = dir_ / "ro.vtdc";
    Spit(doc, "former");
    // 0444: nobody may write.
    fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("ro.vtdc", dir_ / "link.vtdc");
    const std::set<std::string> before = Entries();
    std::string error;
    // Checked both by name and through a link; the link must be resolved before the mode is
    // checked.
    for (const fs::path& path : {doc, dir_ / "link.vtdc"}) {
        EXPECT_FALSE(ReplaceFileContents(path.string(), "new", error)) << path;
        EXPECT_EQ(error, "the file is read-only");
    }
    EXPECT_EQ(Slurp(doc), "former");
    EXPECT_EQ(Entries(), before);
    // Once owner write is added back, the same save succeeds.
    fs::permissions(doc, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(ReplaceFileContents(doc.string(), "new", error)) << error;
    EXPECT_EQ(Slurp(doc), "new");
}

// ReadStreamBounded accepts a stream exactly at its bound and refuses one beyond it.
TEST(StreamBound, AStreamIsReadUpToItsBoundAndRefusedBeyond) {
    std::string bytes;
    std::string error;
    std::istringstream atBound(std::string(10, 'a'));
    ASSERT_TRUE(ReadStreamBounded(atBound, 10, bytes, error)) << error;
    EXPECT_EQ(bytes, std::string(10, 'a'));
    // 3u << 20 is 3 MiB read against a 2 MiB bound; the error states the bound, not the stream's
    // size.
    std::istringstream beyond(std::string(3u << 20, 'b'));
    // The output is preset so the test shows a refused read leaves it unchanged rather than
    // holding a partial read.
    bytes = "untouched";
    EXPECT_FALSE(ReadStreamBounded(beyond, 2u << 20, bytes, error));
    EXPECT_EQ(error, "more than 2 MiB");
    EXPECT_EQ(bytes, "untouched");
}

// --- file names -----------------------------------------------------------

TEST(FileName, EveryByteSequenceSurvivesTheTripThroughText) {
    // Valid UTF-8 decodes to its code points; each byte outside valid UTF-8 becomes a lone low
    // surrogate, U+DC00 plus the byte (0xE9 → 0xDCE9), which EncodeFileName turns back into that
    // byte.
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plain.vtdc", u"plain.vtdc"},
        {"caf\xC3\xA9.vtdc", u"caf\u00E9.vtdc"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        // Latin-1, an overlong slash, an encoded surrogate, a cut sequence.
        {"caf\xE9.vtdc", u"caf\xDCE9.vtdc"},
        {"\xC0\xAF", u"\xDCC0\xDCAF"},
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"\xE2\x82", u"\xDCE2\xDC82"},
        {"\xFF\xFE", u"\xDCFF\xDCFE"},
    };
    // Both directions are checked, so every name, valid or not, can be shown as text and still
    // opened by its exact bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeFileName(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(EncodeFileName(DecodeFileName(c.bytes)), c.bytes) << c.bytes;
    }
}

}  // namespace
}  // namespace vantorel
