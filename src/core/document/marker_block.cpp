/*
 * Writes and reads the marker extension block: a 16-bit count, then each marker frequency in MHz
 * as a little-endian double, in the order placed. The writer emits the shared extension header
 * itself and writes nothing when there are no markers. The reader receives only the payload from
 * ApplyExtensionBlocks and replaces the markers only when the count, the size and every value
 * pass.
 */
#include "document/marker_block.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "document/line_block.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

constexpr size_t kMarkerEntryBytes = 8;

}  // namespace

// NaN, the infinities, zero and negative frequencies are refused.
bool IsMarkerFrequency(double fMHz) {
    return std::isfinite(fMHz) && fMHz > 0;
}

void AppendMarkerBlock(const std::vector<double>& markersMHz, std::string& bytes) {
    // No markers means no block, which is why the reader refuses a count of 0.
    if (markersMHz.empty()) return;
    const auto put = [&bytes](uint64_t v, int count) {
        for (int i = 0; i < count; ++i, v >>= 8) bytes.push_back(static_cast<char>(v & 0xff));
    };
    bytes += kExtensionMagic;
    bytes += kMarkerBlockTag;
    put(kMarkerBlockVersion, 2);
    // The payload is 2 + 8 bytes per marker: 26 for three markers.
    put(2 + kMarkerEntryBytes * markersMHz.size(), 4);
    put(markersMHz.size(), 2);
    for (const double f : markersMHz) put(std::bit_cast<uint64_t>(f), 8);
}

bool ReadMarkerPayload(std::string_view payload, std::vector<double>& markersMHz,
                       std::string& detail) {
    const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
    const auto get = [](const unsigned char* at, int count) {
        uint64_t v = 0;
        for (int i = count - 1; i >= 0; --i) v = (v << 8) | at[i];
        return v;
    };
    if (payload.size() < 2) {
        detail = "the marker block is too short for its count";
        return false;
    }
    const size_t count = get(p, 2);
    if (count == 0 || count > kMaxMarkers) {
        detail = "the marker block holds " + std::to_string(count) +
                 " markers, a document has 1 to " + std::to_string(kMaxMarkers);
        return false;
    }
    if (payload.size() != 2 + kMarkerEntryBytes * count) {
        detail = "the marker block is " + std::to_string(payload.size()) + " bytes long, but " +
                 std::to_string(count) + " markers need " +
                 std::to_string(2 + kMarkerEntryBytes * count);
        return false;
    }
    // Values go into a local vector, so the caller's markers stay as they were unless every entry
    // passes.
    std::vector<double> read(count);
    for (size_t i = 0; i < count; ++i) {
        read[i] = std::bit_cast<double>(get(p + 2 + kMarkerEntryBytes * i, 8));
        if (!IsMarkerFrequency(read[i])) {
            detail = "marker " + std::to_string(i + 1) + " stands at " +
                     GeneralNumberText(read[i]) +
                     " MHz (a marker's frequency must be finite and above 0)";
            return false;
        }
    }
    markersMHz = std::move(read);
    return true;
}

}  // namespace vantorel
