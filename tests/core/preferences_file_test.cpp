/*
 * Tests the binary preferences file. SerializePreferences lays the fields out little-endian at
 * fixed offsets in 48035 bytes, and ParsePreferences reads them back, replacing out-of-range
 * values with defaults and stopping where a short file ends. The offsets below let tests patch
 * single fields with PutI32At and PutDoubleAt. A fixture gives each disk test a fresh folder, in
 * which ReadPreferencesFile reports a missing or unreadable path and WritePreferencesFile must
 * keep the former file when its writer fails.
 */
#include "prefs/preferences_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// Offsets of the fields as written (reserved strings empty).
constexpr size_t kFlagOffset = 8000 + 1 + 1 + 4;
// Traced through: the flag at 8006, the version at 8010, the previous-step byte at 48014, the
// impedance at 48019 and the SWR at 48027, whose eight bytes end at 48035.
constexpr size_t kVersionOffset = kFlagOffset + 4;
constexpr size_t kPreviousOffset = kVersionOffset + 4 + 40000;
constexpr size_t kImpedanceOffset = kPreviousOffset + 1 + 4;
constexpr size_t kSwrOffset = kImpedanceOffset + 8;

// Writes v low byte first, as the file stores it; the string must already reach at + 4.
void PutI32At(std::string& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] =
            static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
    }
}

// Same for a double's bit pattern: eight bytes, low byte first.
void PutDoubleAt(std::string& bytes, size_t at, double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xff);
    }
}

TEST(PreferencesFile, WritesTheFieldsLittleEndianIn48035Bytes) {
    Preferences prefs;
    prefs.defaultImpedance = 75;
    prefs.defaultSWR = 1.5;
    prefs.displayPreviousStep = true;
    prefs.noUpdateCheck = true;
    prefs.lastUpdateCheckVersion = 0x01020304;
    const std::string bytes = SerializePreferences(prefs);
    ASSERT_EQ(bytes.size(), 48035u);
    // Each empty reserved string is written as a single zero length byte.
    EXPECT_EQ(bytes[8000], '\0');
    EXPECT_EQ(bytes[8001], '\0');
    EXPECT_EQ(bytes.substr(kFlagOffset, 4), std::string("\xf0\x11\0\0", 4));  // 4592
    EXPECT_EQ(bytes.substr(kVersionOffset, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(bytes[kPreviousOffset], '\1');
    std::string expected(16, '\0');
    PutDoubleAt(expected, 0, 75);
    PutDoubleAt(expected, 8, 1.5);
    EXPECT_EQ(bytes.substr(kImpedanceOffset), expected);

    const Preferences back = ParsePreferences(bytes);
    EXPECT_EQ(back.defaultImpedance, 75);
    EXPECT_EQ(back.defaultSWR, 1.5);
    EXPECT_TRUE(back.displayPreviousStep);
    EXPECT_TRUE(back.noUpdateCheck);
    EXPECT_EQ(back.lastUpdateCheckVersion, 0x01020304);
}

TEST(PreferencesFile, StoredValuesAreCheckedAsRead) {
    // Only a flag of 4592 sets noUpdateCheck. An impedance of 0, below 0 or NaN falls back to 50,
    // and an SWR of 0, below 0 or infinite falls back to 2; an impedance of 75 and an SWR of 0.5
    // are kept.
    struct Case {
        int32_t flag;
        double impedance, swr;
        bool noUpdateCheck;
        double wantImpedance, wantSwr;
    } const cases[] = {
        {1, 0, 0, false, 50, 2},
        {4592, -3, -1, true, 50, 2},
        {-4592, 75, 0.5, false, 75, 0.5},  // an SWR below 1 stays as read
        {0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
         false, 50, 2},
    };
    for (const Case& c : cases) {
        std::string bytes = SerializePreferences({});
        PutI32At(bytes, kFlagOffset, c.flag);
        PutDoubleAt(bytes, kImpedanceOffset, c.impedance);
        PutDoubleAt(bytes, kSwrOffset, c.swr);
        const Preferences p = ParsePreferences(bytes);
        EXPECT_EQ(p.noUpdateCheck, c.noUpdateCheck) << c.flag;
        EXPECT_EQ(p.defaultImpedance, c.wantImpedance) << c.impedance;
        EXPECT_EQ(p.defaultSWR, c.wantSwr) << c.swr;
        // Written back as 4592 or 0, whatever was read.
        EXPECT_EQ(SerializePreferences(p).substr(kFlagOffset, 4),
                  c.noUpdateCheck ? std::string("\xf0\x11\0\0", 4) : std::string(4, '\0'));
    }
}

// Each case cuts the full file to a length, and a field is taken only if all its bytes are there.
// So kVersionOffset + 2 leaves the version at 0, kSwrOffset + 7 leaves the SWR at 2, and fields
// past the cut keep their defaults.
TEST(PreferencesFile, ShortFilesReadAsFarAsTheyGo) {
    Preferences full;
    full.defaultImpedance = 75;
    full.defaultSWR = 3;
    full.displayPreviousStep = true;
    full.lastUpdateCheckVersion = 7;
    const std::string bytes = SerializePreferences(full);
    struct Case {
        size_t length;
        int32_t version;
        bool previous;
        double impedance, swr;
    } const cases[] = {
        {0, 0, false, 50, 2},
        {kVersionOffset + 2, 0, false, 50, 2},  // a field cut in half reads as 0
        {kPreviousOffset + 1, 7, true, 50, 2},
        {kSwrOffset, 7, true, 75, 2},
        {kSwrOffset + 7, 7, true, 75, 2},
        {bytes.size(), 7, true, 75, 3},
    };
    for (const Case& c : cases) {
        const Preferences p = ParsePreferences(std::string_view(bytes).substr(0, c.length));
        EXPECT_EQ(p.lastUpdateCheckVersion, c.version) << c.length;
        EXPECT_EQ(p.displayPreviousStep, c.previous) << c.length;
        EXPECT_EQ(p.defaultImpedance, c.impedance) << c.length;
        EXPECT_EQ(p.defaultSWR, c.swr) << c.length;
    }
}

TEST(PreferencesFile, ReservedStringsShiftTheLaterFields) {
    Preferences prefs;
    prefs.defaultImpedance = 300;
    std::string bytes = SerializePreferences(prefs);
    // Replaces the two zero length bytes with lengths 3 and 2 plus their text, seven bytes in
    // place of two. The later fields then sit five bytes further on, and the parser must follow
    // the lengths to find 300.
    bytes.replace(8000, 2, std::string("\3abc\2de", 7));
    EXPECT_EQ(ParsePreferences(bytes).defaultImpedance, 300);
}

class PreferencesFileOnDisk : public ::testing::Test {
  protected:
    // The folder is named by the run's random seed and the test name; removing it first clears
    // anything an earlier run left behind.
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("vantorel-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "Vantorel Preferences").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
};

TEST_F(PreferencesFileOnDisk, MissingFileGivesTheDefaultsAndAWriteReadsBack) {
    PrefsReadResult r = ReadPreferencesFile(path);
    EXPECT_EQ(r.status, PrefsReadStatus::Missing);
    EXPECT_EQ(r.prefs.defaultImpedance, 50);
    EXPECT_EQ(r.prefs.defaultSWR, 2);

    Preferences prefs;
    prefs.defaultSWR = 1.25;
    std::string error;
    ASSERT_TRUE(WritePreferencesFile(path, prefs, error)) << error;
    EXPECT_EQ(fs::file_size(path), 48035u);
    r = ReadPreferencesFile(path);
    EXPECT_EQ(r.status, PrefsReadStatus::Read);
    EXPECT_EQ(r.prefs.defaultSWR, 1.25);
}

TEST_F(PreferencesFileOnDisk, AFailedWriteKeepsTheFormerFile) {
    Preferences former;
    former.defaultImpedance = 75;
    std::string error;
    ASSERT_TRUE(WritePreferencesFile(path, former, error)) << error;

    // Writes only the first 100 bytes, then fails with a reason the caller must pass on.
    const FileWriter failsHalfWay = [](int fd, std::string_view bytes, std::string& why) {
        WriteFileBytes(fd, bytes.substr(0, 100), why);
        why = "disk full";
        return false;
    };
    Preferences next;
    next.defaultImpedance = 600;
    EXPECT_FALSE(WritePreferencesFile(path, next, error, failsHalfWay));
    EXPECT_NE(error.find("disk full"), std::string::npos);
    EXPECT_EQ(ReadPreferencesFile(path).prefs.defaultImpedance, 75);
    // Only one entry is left in the folder: the failed write leaves no partial file behind, and
    // the former file still reads 75.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PreferencesFileOnDisk, UnreadableOrUnwritablePlacesFailCleanly) {
    // A directory where the file should be can neither be read nor replaced.
    fs::create_directories(path);
    // A directory at the path reads as Unreadable but still yields the defaults.
    const PrefsReadResult r = ReadPreferencesFile(path);
    EXPECT_EQ(r.status, PrefsReadStatus::Unreadable);
    EXPECT_EQ(r.prefs.defaultImpedance, 50);
    std::string error;
    EXPECT_FALSE(WritePreferencesFile(path, Preferences{}, error));
    EXPECT_FALSE(error.empty());
    // A path whose parent folders do not exist also fails.
    EXPECT_FALSE(
        WritePreferencesFile((dir / "no" / "such" / "folder").string(), Preferences{}, error));
}

}  // namespace
}  // namespace vantorel
