/*
 * Writes the S-parameter tables of the chain's two-port elements into an extension block and reads
 * them back. Callers check TwoPortsStorableProblem before AppendTwoPortBlock. AppendTwoPortBlock
 * builds the whole payload first, so its length can go into the header ahead of it.
 * ReadTwoPortPayload walks the payload with PayloadReader, whose reads fail instead of running
 * past the end. It checks the count, names, reference resistances, point totals and frequencies.
 * Only when the payload is used up exactly does it hand the new shared tables to the two-ports, in
 * chain order.
 */
#include "document/two_port_block.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "document/line_block.h"
#include "io/utf8.h"

namespace vantorel {

namespace {

// Little-endian, low byte first: 0x0102 in 2 bytes gives 02 01.
void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) out.push_back(static_cast<char>(v & 0xff));
}

void PutDouble(std::string& out, double v) {
    Put(out, std::bit_cast<uint64_t>(v), 8);
}

// Reads forward through a payload; every read is checked against the bytes
// left.
class PayloadReader {
  public:
    explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}
    // A read fails without moving when too few bytes remain; at_ never passes the size, so the
    // subtraction cannot wrap.
    bool Unsigned(int count, uint64_t& v) {
        if (bytes_.size() - at_ < static_cast<size_t>(count)) return false;
        v = 0;
        for (int i = count - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(i)]);
        at_ += static_cast<size_t>(count);
        return true;
    }
    bool Double(double& v) {
        uint64_t bits = 0;
        if (!Unsigned(8, bits)) return false;
        v = std::bit_cast<double>(bits);
        return true;
    }
    // Copies the raw bytes; the UTF-8 check is the caller's.
    bool Text(size_t count, std::string& text) {
        if (bytes_.size() - at_ < count) return false;
        text.assign(bytes_.substr(at_, count));
        at_ += count;
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Both the writer and the reader count with this, so the stored count and the chain agree only if
// the chain has not changed.
size_t TwoPortCount(const std::vector<Element>& chain) {
    size_t count = 0;
    for (const Element& e : chain) count += e.IsTwoPort() ? 1u : 0u;
    return count;
}

}  // namespace

std::string TwoPortsStorableProblem(const std::vector<Element>& chain) {
    size_t points = 0;
    for (const Element& e : chain) {
        if (!e.IsTwoPort()) continue;
        // A table is needed with at least one frequency and exactly one S set per frequency.
        if (!e.twoPort || e.twoPort->freqs.empty() ||
            e.twoPort->s.size() != e.twoPort->freqs.size())
            return "a two-port has no S table to store";
        if (e.twoPort->sourceName.size() > kMaxTwoPortNameBytes)
            return "a two-port's file name is longer than " + std::to_string(kMaxTwoPortNameBytes) +
                   " bytes";
        // The point limit applies to all two-ports together, not to each one.
        points += e.twoPort->freqs.size();
    }
    if (points > kMaxDocumentTwoPortPoints)
        return "the two-ports hold " + std::to_string(points) + " points, a document at most " +
               std::to_string(kMaxDocumentTwoPortPoints);
    return {};
}

void AppendTwoPortBlock(const std::vector<Element>& chain, std::string& bytes) {
    const size_t count = TwoPortCount(chain);
    if (count == 0) return;
    std::string payload;
    Put(payload, count, 2);
    for (const Element& e : chain) {
        if (!e.IsTwoPort()) continue;
        // A two-port without a table is written as a default table with no points, which the
        // reader refuses.
        static const TwoPortTable kEmpty;
        const TwoPortTable& t = e.twoPort ? *e.twoPort : kEmpty;
        Put(payload, t.sourceName.size(), 2);
        payload += t.sourceName;
        PutDouble(payload, t.referenceOhms);
        Put(payload, t.freqs.size(), 4);
        for (size_t i = 0; i < t.freqs.size(); ++i) {
            PutDouble(payload, t.freqs[i]);
            // Each point is the frequency plus four complex values as real and imaginary parts: 9
            // doubles, the 72 bytes of kTwoPortPointBytes.
            for (const Complex c : {t.s[i].s11, t.s[i].s21, t.s[i].s12, t.s[i].s22}) {
                PutDouble(payload, c.real());
                PutDouble(payload, c.imag());
            }
        }
    }
    bytes += kExtensionMagic;
    bytes += kTwoPortBlockTag;
    Put(bytes, kTwoPortBlockVersion, 2);
    // The length is known only because the payload was built first.
    Put(bytes, payload.size(), 4);
    bytes += payload;
}

bool ReadTwoPortPayload(std::string_view payload, std::vector<Element>& chain,
                        std::string& detail) {
    PayloadReader in(payload);
    uint64_t count = 0;
    if (!in.Unsigned(2, count)) {
        detail = "the two-port block is too short for its count";
        return false;
    }
    const size_t expected = TwoPortCount(chain);
    if (count != expected) {
        detail = "the two-port block is for " + std::to_string(count) +
                 " two-ports, but the chain has " + std::to_string(expected);
        return false;
    }
    std::vector<std::shared_ptr<const TwoPortTable>> tables;
    size_t allPoints = 0;
    for (uint64_t k = 0; k < count; ++k) {
        const std::string which = "two-port " + std::to_string(k + 1);
        TwoPortTable t;
        uint64_t nameBytes = 0;
        uint64_t points = 0;
        // The name length is checked against its limit before any name bytes are read.
        if (!in.Unsigned(2, nameBytes) || nameBytes > kMaxTwoPortNameBytes ||
            !in.Text(static_cast<size_t>(nameBytes), t.sourceName) || !in.Double(t.referenceOhms) ||
            !in.Unsigned(4, points)) {
            detail = "the two-port block is cut short or damaged in the head of " + which;
            return false;
        }
        // A name that ValidUtf8 would change is not valid UTF-8.
        if (ValidUtf8(t.sourceName) != t.sourceName) {
            detail = which + " has a file name that is not UTF-8 text";
            return false;
        }
        // Written as !(x > 0) so that NaN is refused as well.
        if (!(t.referenceOhms > 0) || !std::isfinite(t.referenceOhms)) {
            detail = which + " has a reference resistance that is not a positive number";
            return false;
        }
        // The running total is checked before the bytes left, so a huge stated count fails without
        // allocating; 1000 points need 72000 bytes left.
        allPoints += static_cast<size_t>(points);
        if (points == 0 || allPoints > kMaxDocumentTwoPortPoints ||
            in.Left() < points * kTwoPortPointBytes) {
            detail = which + " says " + std::to_string(points) +
                     " points, which the block does not hold or a document cannot take";
            return false;
        }
        t.freqs.resize(static_cast<size_t>(points));
        t.s.resize(static_cast<size_t>(points));
        for (size_t i = 0; i < t.freqs.size(); ++i) {
            double v[9];
            // These reads are not checked one by one because the check above ensured points × 72
            // bytes remain.
            for (double& x : v) in.Double(x);
            bool finite = true;
            for (const double x : v) finite = finite && std::isfinite(x);
            // A frequency equal to the one before passes; only a decrease fails.
            if (!finite || v[0] < 0 || (i > 0 && v[0] < t.freqs[i - 1])) {
                detail = which + " has at point " + std::to_string(i + 1) +
                         " a value that is not finite or a frequency below the one before";
                return false;
            }
            t.freqs[i] = v[0];
            // The doubles pair into complex values in stored order: S11, S21, S12, S22.
            t.s[i] = {{v[1], v[2]}, {v[3], v[4]}, {v[5], v[6]}, {v[7], v[8]}};
        }
        tables.push_back(std::make_shared<const TwoPortTable>(std::move(t)));
    }
    // Bytes left after the last table mean the count or a length was wrong.
    if (in.Left() != 0) {
        detail = "the two-port block has " + std::to_string(in.Left()) + " bytes too many";
        return false;
    }
    // Tables are attached only after every check, so `chain` is untouched on failure.
    size_t next = 0;
    for (Element& e : chain)
        if (e.IsTwoPort()) e.twoPort = tables[next++];
    return true;
}

}  // namespace vantorel
