#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/constants.h"
#include "io/atomic_file.h"

namespace vantorel {

// The application-wide settings kept between runs.
struct Preferences {
    double defaultImpedance = kDefaultImpedanceOhms;
    double defaultSWR = kDefaultSwrCircle;
    bool displayPreviousStep = false;
    bool noUpdateCheck = false;
    int32_t lastUpdateCheckVersion = 0;
};

// The preferences file, little-endian, no header: 2000 filler int32s, two
// reserved length-prefixed strings, a reserved int32, the update-check flag
// (4592 for true), lastUpdateCheckVersion, 10000 filler int32s, the
// previous-step flag (one byte), a reserved int32, the default impedance and
// the default SWR (doubles). 48035 bytes as written here.
inline constexpr size_t kPreferencesFileSize = 48035;
inline constexpr int32_t kNoUpdateCheckFlag = 4592;

std::string SerializePreferences(const Preferences& prefs);

// Reads as far as the bytes go: a field that is cut off reads as 0, false or
// empty. An impedance or SWR that is not above zero, or not finite, falls
// back to 50 or 2.
Preferences ParsePreferences(std::string_view bytes);

enum class PrefsReadStatus {
    Read,        // the file was read (possibly short)
    Missing,     // no such file: the defaults apply
    Unreadable,  // the file exists but could not be read (or is no regular
                 // file): the defaults apply, and the file must not be
                 // overwritten, or one glitch would erase the user's settings
};

struct PrefsReadResult {
    PrefsReadStatus status = PrefsReadStatus::Missing;
    std::string detail;  // readable reason when Unreadable
    Preferences prefs;
};

PrefsReadResult ReadPreferencesFile(const std::string& path);

// Replaces the file at `path` without ever leaving it half-written: the
// former preferences survive a failure. False with a reason in `error`.
bool WritePreferencesFile(const std::string& path, const Preferences& prefs, std::string& error,
                          const FileWriter& writer = WriteFileBytes);

}  // namespace vantorel
