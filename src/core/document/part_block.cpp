/*
 * Writes and reads the loss extension block for the chain's capacitors and inductors.
 * AppendPartBlock counts the lumped parts and writes nothing unless at least one has a non-ideal
 * loss; otherwise it writes the shared header, a 2-byte count and one 26-byte entry per part, in
 * chain order. ReadPartPayload checks the count against the chain and then the exact length. It
 * decodes and validates every entry into a temporary vector, and only when all pass does it copy
 * them onto the parts in the same order. IsPart is the one filter both sides use, so entries and
 * parts line up by position.
 */
#include "document/part_block.h"

#include <bit>
#include <cstdint>

#include "document/line_block.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// An element without a kind is never a part.
bool IsPart(const Element& e) {
    const std::optional<TransformationType> kind = e.Kind();
    return kind && IsLumpedTransformationType(*kind);
}

// Builds a little-endian value from the last byte down, shifting 8 bits per byte; bytes 03 01 give
// 0x0103 = 259. The caller must have checked that `count` bytes exist.
uint64_t Get(const unsigned char* at, int count) {
    uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

}  // namespace

void AppendPartBlock(const std::vector<Element>& chain, std::string& bytes) {
    size_t parts = 0;
    bool anyLossy = false;
    for (const Element& e : chain) {
        if (!IsPart(e)) continue;
        ++parts;
        anyLossy = anyLossy || !e.loss.IsIdeal();
    }
    // With no parts, or only ideal ones, nothing is appended.
    if (!anyLossy) return;
    const auto put = [&bytes](uint64_t v, int count) {
        for (int i = 0; i < count; ++i, v >>= 8) bytes.push_back(static_cast<char>(v & 0xff));
    };
    bytes += kExtensionMagic;
    bytes += kPartBlockTag;
    put(kPartBlockVersion, 2);
    // The payload length counts the 2 count bytes plus 26 per part (three doubles and a 2-byte
    // law); 3 parts give 80.
    put(2 + kPartEntryBytes * parts, 4);
    put(parts, 2);
    for (const Element& e : chain) {
        if (!IsPart(e)) continue;
        // Each double goes out as its raw bit pattern, low byte first.
        put(std::bit_cast<uint64_t>(e.loss.q), 8);
        put(std::bit_cast<uint64_t>(e.loss.qMHz), 8);
        put(std::bit_cast<uint64_t>(e.loss.srfMHz), 8);
        put(static_cast<uint64_t>(e.loss.law), 2);
    }
}

bool ReadPartPayload(std::string_view payload, std::vector<Element>& chain, std::string& detail) {
    const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
    if (payload.size() < 2) {
        detail = "the loss block is too short for its count";
        return false;
    }
    const size_t count = Get(p, 2);
    size_t parts = 0;
    for (const Element& e : chain) parts += IsPart(e) ? 1u : 0u;
    if (count != parts) {
        detail = "the loss block is for " + std::to_string(count) +
                 " capacitors and inductors, but the chain has " + std::to_string(parts);
        return false;
    }
    // The length must match exactly, so trailing bytes are refused as well as missing ones.
    if (payload.size() != 2 + kPartEntryBytes * count) {
        detail = "the loss block is " + std::to_string(payload.size()) + " bytes long, but " +
                 std::to_string(count) + " parts need " +
                 std::to_string(2 + kPartEntryBytes * count);
        return false;
    }
    std::vector<PartLoss> read(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = p + 2 + kPartEntryBytes * i;
        PartLoss& loss = read[i];
        loss.q = std::bit_cast<double>(Get(entry, 8));
        loss.qMHz = std::bit_cast<double>(Get(entry + 8, 8));
        loss.srfMHz = std::bit_cast<double>(Get(entry + 16, 8));
        const uint64_t law = Get(entry + 24, 2);
        // A law of kQLawCount or more becomes 0xffff, which IsValidPartLoss refuses, while the
        // message still shows the raw number read.
        loss.law = static_cast<QLaw>(law < static_cast<uint64_t>(kQLawCount) ? law : 0xffff);
        if (!IsValidPartLoss(loss)) {
            detail = "part " + std::to_string(i + 1) + " has Q " + GeneralNumberText(loss.q) +
                     " at " + GeneralNumberText(loss.qMHz) + " MHz, law " + std::to_string(law) +
                     " and SRF " + GeneralNumberText(loss.srfMHz) +
                     " MHz (Q and SRF must be finite, above 0 or 0 for none; the law 0, 1 or "
                     "2; f0 above 0 for a law other than 0)";
            return false;
        }
    }
    // Assigning only after every entry has passed leaves `chain` untouched on any failure.
    size_t next = 0;
    for (Element& e : chain)
        if (IsPart(e)) e.loss = read[next++];
    return true;
}

}  // namespace vantorel
