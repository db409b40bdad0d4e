#include "prefs/preferences_file.h"

#include <bit>
#include <cmath>

#include "io/read_file.h"

namespace vantorel {

namespace {

constexpr int kFirstFillerCount = 2000;
constexpr int kSecondFillerCount = 10000;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutI32(std::string& out, int32_t v) {
    PutU32(out, static_cast<uint32_t>(v));
}

void PutDouble(std::string& out, double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

// Reads fields in order; once the bytes run out every further field (and a
// field only partly present) reads as zero.
class FieldReader {
  public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    void Skip(size_t n) { pos_ = n > Left() ? bytes_.size() : pos_ + n; }

    uint64_t Unsigned(size_t width) {
        if (width > Left()) {
            pos_ = bytes_.size();
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = width; i-- > 0;) {
            v = (v << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
        }
        pos_ += width;
        return v;
    }

    int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
    double Double() { return std::bit_cast<double>(Unsigned(8)); }
    bool Bool() { return Unsigned(1) != 0; }
    void SkipPString() { Skip(static_cast<size_t>(Unsigned(1))); }

  private:
    size_t Left() const { return bytes_.size() - pos_; }

    std::string_view bytes_;
    size_t pos_ = 0;
};

double PositiveOr(double value, double fallback) {
    // Not finite is as unusable as not positive: a NaN impedance would be
    // handed to every new document.
    return std::isfinite(value) && value > 0 ? value : fallback;
}

}  // namespace

std::string SerializePreferences(const Preferences& prefs) {
    std::string out;
    out.reserve(kPreferencesFileSize);
    for (int i = 0; i < kFirstFillerCount; ++i) PutI32(out, 0);
    out.push_back('\0');  // reserved string, empty
    out.push_back('\0');  // reserved string, empty
    PutI32(out, 0);
    PutI32(out, prefs.noUpdateCheck ? kNoUpdateCheckFlag : 0);
    PutI32(out, prefs.lastUpdateCheckVersion);
    for (int i = 0; i < kSecondFillerCount; ++i) PutI32(out, 0);
    out.push_back(prefs.displayPreviousStep ? '\1' : '\0');
    PutI32(out, 0);
    PutDouble(out, prefs.defaultImpedance);
    PutDouble(out, prefs.defaultSWR);
    return out;
}

Preferences ParsePreferences(std::string_view bytes) {
    FieldReader in(bytes);
    Preferences prefs;
    in.Skip(size_t{4} * kFirstFillerCount);
    in.SkipPString();
    in.SkipPString();
    in.Int32();
    prefs.noUpdateCheck = in.Int32() == kNoUpdateCheckFlag;
    prefs.lastUpdateCheckVersion = in.Int32();
    in.Skip(size_t{4} * kSecondFillerCount);
    prefs.displayPreviousStep = in.Bool();
    in.Int32();
    prefs.defaultImpedance = PositiveOr(in.Double(), kDefaultImpedanceOhms);
    prefs.defaultSWR = PositiveOr(in.Double(), kDefaultSwrCircle);
    return prefs;
}

PrefsReadResult ReadPreferencesFile(const std::string& path) {
    PrefsReadResult result;
    // Nothing past the last field is ever read; a larger file costs no more
    // than that, and a named pipe in its place is refused without waiting.
    const FileBytes file = ReadRegularFile(path, kPreferencesFileSize + 2 * 255);
    switch (file.status) {
        case ReadFileStatus::Missing:
            return result;
        case ReadFileStatus::Read:
            result.status = PrefsReadStatus::Read;
            result.prefs = ParsePreferences(file.bytes);
            return result;
        case ReadFileStatus::NotRegular:
        case ReadFileStatus::Failed:
            break;
    }
    result.status = PrefsReadStatus::Unreadable;
    result.detail = file.detail;
    return result;
}

bool WritePreferencesFile(const std::string& path, const Preferences& prefs, std::string& error,
                          const FileWriter& writer) {
    return ReplaceFileContents(path, SerializePreferences(prefs), error, writer);
}

}  // namespace vantorel
