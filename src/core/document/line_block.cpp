/*
 * Writes the cable extension block and reads every extension block that follows a document's
 * element records. Each block is a 14-byte header (the magic, a 4-byte tag, a 16-bit version and a
 * 32-bit payload length) followed by its payload. ApplyExtensionBlocks walks the tail block by
 * block and hands the marker, loss, two-port and cable payloads to their readers, each block
 * allowed at most once. It works on copies of the chain and the markers and writes them back only
 * after every block and the two-port check pass, so a refused file leaves the caller's values as
 * they were.
 */
#include "document/line_block.h"

#include <bit>
#include <cstdint>

#include "document/marker_block.h"
#include "document/part_block.h"
#include "document/two_port_block.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// Builds a little-endian integer by shifting in the highest byte first: the bytes 0x34 0x12 give
// 0x1234. The caller must make sure `bytes` bytes are there.
uint64_t ReadUnsigned(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Takes the 8 bytes as the bits of a double, so a value read back equals the one written, bit for
// bit.
double ReadDouble(const unsigned char* p) {
    return std::bit_cast<double>(ReadUnsigned(p, 8));
}

// Emits the low `bytes` bytes of v, least significant first; bits above them are not written.
void WriteUnsigned(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(v & 0xff));
        v >>= 8;
    }
}

void WriteDouble(std::string& out, double v) {
    WriteUnsigned(out, std::bit_cast<uint64_t>(v), 8);
}

// An element with no known kind is never counted as a line.
bool IsLine(const Element& e) {
    const std::optional<TransformationType> kind = e.Kind();
    return kind && IsLineTransformationType(*kind);
}

// Turns every byte outside printable ASCII into '?', so a damaged tag can appear in the readable
// reason.
std::string Printable(std::string_view tag) {
    std::string out;
    for (const char c : tag) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// The payload of a version 1 cable block, checked whole before anything is
// applied.
bool ReadLinePayload(std::string_view payload, std::vector<Element>& chain, std::string& detail) {
    const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
    if (payload.size() < 2) {
        detail = "the cable block is too short for its count";
        return false;
    }
    // Entries are matched to lines by their order among the lines, so the count must equal the
    // chain's lines exactly.
    const size_t count = ReadUnsigned(p, 2);
    size_t lines = 0;
    for (const Element& e : chain) lines += IsLine(e) ? 1u : 0u;
    if (count != lines) {
        detail = "the cable block is for " + std::to_string(count) + " lines, but the chain has " +
                 std::to_string(lines);
        return false;
    }
    // The size must match exactly: for 3 lines the payload is 2 + 24 * 3 = 74 bytes, and 73 or 75
    // refuse the block.
    if (payload.size() != 2 + kLineEntryBytes * count) {
        detail = "the cable block is " + std::to_string(payload.size()) + " bytes long, but " +
                 std::to_string(count) + " lines need " +
                 std::to_string(2 + kLineEntryBytes * count);
        return false;
    }
    // Every entry is read and checked before any is stored, so a bad third entry leaves the first
    // two lines of the chain unchanged.
    std::vector<LineProperties> read(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = p + 2 + kLineEntryBytes * i;
        LineProperties& line = read[i];
        line.vf = ReadDouble(entry);
        line.k1 = ReadDouble(entry + 8);
        line.k2 = ReadDouble(entry + 16);
        if (!IsValidLineProperties(line)) {
            detail = "line " + std::to_string(i + 1) + " has velocity factor " +
                     GeneralNumberText(line.vf) + " and loss constants " +
                     GeneralNumberText(line.k1) + ", " + GeneralNumberText(line.k2) +
                     " (the velocity factor must lie in (0, 1], the losses be 0 or more)";
            return false;
        }
    }
    // Hands the entries to the lines in chain order, skipping other elements; `next` stays below
    // count because count equals the lines.
    size_t next = 0;
    for (Element& e : chain)
        if (IsLine(e)) e.line = read[next++];
    return true;
}

}  // namespace

// Counts the lines and looks for a non-ideal one; with none, nothing is written and the document
// keeps the plain layout's bytes.
void AppendLineBlock(const std::vector<Element>& chain, std::string& bytes) {
    size_t lines = 0;
    bool anyReal = false;
    for (const Element& e : chain) {
        if (!IsLine(e)) continue;
        ++lines;
        anyReal = anyReal || !e.line.IsIdeal();
    }
    if (!anyReal) return;
    bytes += kExtensionMagic;
    bytes += kLineBlockTag;
    WriteUnsigned(bytes, kLineBlockVersion, 2);
    // The length covers the payload only: the 2-byte count plus 24 bytes per line, 50 for two
    // lines.
    WriteUnsigned(bytes, 2 + kLineEntryBytes * lines, 4);
    WriteUnsigned(bytes, lines, 2);
    for (const Element& e : chain) {
        if (!IsLine(e)) continue;
        WriteDouble(bytes, e.line.vf);
        WriteDouble(bytes, e.line.k1);
        WriteDouble(bytes, e.line.k2);
    }
}

bool ApplyExtensionBlocks(std::string_view tail, std::vector<Element>& chain,
                          std::vector<double>& markersMHz, std::string& detail) {
    // The block readers write into these copies; the caller's chain and markers change only at the
    // end, after everything has passed.
    std::vector<Element> result = chain;
    std::vector<double> markers = markersMHz;
    bool haveLines = false;
    bool haveMarkers = false;
    bool haveParts = false;
    bool haveTwoPorts = false;
    // Reading goes on while the remaining bytes start with the magic; any other bytes end it and
    // are ignored, and so does an empty tail.
    while (tail.substr(0, kExtensionMagic.size()) == kExtensionMagic) {
        if (tail.size() < kExtensionHeaderBytes) {
            detail = "an extension block is cut short in its header";
            return false;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(tail.data());
        const std::string_view tag = tail.substr(4, 4);
        const uint64_t version = ReadUnsigned(p + 8, 2);
        const uint64_t length = ReadUnsigned(p + 10, 4);
        // Comparing the length with what remains, rather than adding it to an offset, keeps a huge
        // length from overflowing.
        const size_t available = tail.size() - kExtensionHeaderBytes;
        if (length > available) {
            detail = "an extension block says " + std::to_string(length) + " bytes, but only " +
                     std::to_string(available) + " follow";
            return false;
        }
        const std::string_view payload = tail.substr(kExtensionHeaderBytes, length);
        if (tag == kMarkerBlockTag) {
            if (version != kMarkerBlockVersion) {
                detail = "the marker block is of version " + std::to_string(version) +
                         ", this program reads version " + std::to_string(kMarkerBlockVersion);
                return false;
            }
            if (haveMarkers) {
                detail = "the marker block appears twice";
                return false;
            }
            haveMarkers = true;
            if (!ReadMarkerPayload(payload, markers, detail)) return false;
            // Skipping the header and the payload leaves `tail` at the start of whatever follows
            // this block.
            tail.remove_prefix(kExtensionHeaderBytes + length);
            continue;
        }
        if (tag == kPartBlockTag) {
            if (version != kPartBlockVersion) {
                detail = "the loss block is of version " + std::to_string(version) +
                         ", this program reads version " + std::to_string(kPartBlockVersion);
                return false;
            }
            if (haveParts) {
                detail = "the loss block appears twice";
                return false;
            }
            haveParts = true;
            if (!ReadPartPayload(payload, result, detail)) return false;
            tail.remove_prefix(kExtensionHeaderBytes + length);
            continue;
        }
        if (tag == kTwoPortBlockTag) {
            if (version != kTwoPortBlockVersion) {
                detail = "the two-port block is of version " + std::to_string(version) +
                         ", this program reads version " + std::to_string(kTwoPortBlockVersion);
                return false;
            }
            if (haveTwoPorts) {
                detail = "the two-port block appears twice";
                return false;
            }
            haveTwoPorts = true;
            if (!ReadTwoPortPayload(payload, result, detail)) return false;
            tail.remove_prefix(kExtensionHeaderBytes + length);
            continue;
        }
        // Any tag other than the four known ones refuses the whole file; the cable tag is the case
        // left once the others are ruled out.
        if (tag != kLineBlockTag) {
            detail = "unknown extension block \"" + Printable(tag) + "\"";
            return false;
        }
        if (version != kLineBlockVersion) {
            detail = "the cable block is of version " + std::to_string(version) +
                     ", this program reads version " + std::to_string(kLineBlockVersion);
            return false;
        }
        if (haveLines) {
            detail = "the cable block appears twice";
            return false;
        }
        haveLines = true;
        if (!ReadLinePayload(payload, result, detail)) return false;
        tail.remove_prefix(kExtensionHeaderBytes + length);
    }
    // A two-port is its table: without the block it could be neither
    // evaluated nor saved again.
    if (!haveTwoPorts) {
        for (size_t i = 0; i < result.size(); ++i) {
            if (!result[i].IsTwoPort()) continue;
            detail = "element " + std::to_string(i + 1) +
                     " is a measured two-port, but the file holds no two-port block with its "
                     "table";
            return false;
        }
    }
    // Only here, after every block and the two-port check, do the caller's chain and markers take
    // the new values.
    chain = std::move(result);
    markersMHz = std::move(markers);
    return true;
}

}  // namespace vantorel
