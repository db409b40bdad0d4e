#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "calc/two_port.h"
#include "exchange/imported_loads.h"

namespace vantorel {

// The most frequencies a two-port file may hold: the table is kept inside
// the document, whole.
inline constexpr size_t kMaxTwoPortPoints = 100000;

// A two-port read from Touchstone text: S against table.referenceOhms at
// both ports, whatever the file's parameter, format and references were.
struct ImportedTwoPort {
    LoadFileKind kind = LoadFileKind::Touchstone1;
    TwoPortTable table;
    // The file's options as they were understood ("MHz", "S", "MA") and its
    // references, one per port.
    std::string unit;
    std::string parameter;
    std::string format;
    double reference1 = 50;
    double reference2 = 50;
    // Lines of noise parameters after the network data, skipped.
    size_t noiseLines = 0;
};

struct TwoPortImportResult {
    bool ok = false;
    ImportError error;
    ImportedTwoPort data;
};

// Reads two-port Touchstone data (versions 1.x and 2.x) from decoded text,
// or refuses the whole text with the line and reason. The one-port reader's
// rules hold (ParseTouchstone: the option line, comments, keywords, numbers,
// frequencies that never decrease), and beyond them:
// - A frequency's record is the frequency and four pairs (three for a
//   [Matrix Format] of Lower or Upper, the missing one by symmetry); a
//   record may go on over several lines. Version 1.x orders the pairs N11
//   N21 N12 N22; version 2.x as [Two-Port Data Order] says (12_21 or
//   21_12), which it must give.
// - S data are renormalised to the first port's reference when [Reference]
//   gives the ports different ones; Z and Y data (normalised in 1.x,
//   absolute in 2.x) are turned into S against that reference.
// - Noise parameters after the network data are skipped: in version 1.x
//   from the first line of five numbers whose frequency is not above the
//   last one, in 2.x from [Noise Data].
// - At most `limit` frequencies; more refuse the file.
// Once `stop` fires, the reading ends, refused with kReadingStopped.
TwoPortImportResult ParseTouchstoneTwoPort(std::string_view text, size_t limit = kMaxTwoPortPoints,
                                           std::stop_token stop = {});

// Reads (bounded, as files of loads are), decodes and parses a file; the
// table's sourceName is the file's name without folders.
TwoPortImportResult ReadTwoPortFile(const std::string& path);

}  // namespace vantorel
