/*
 * Reads and writes the binary document file. The layout is a little-endian header (Z0 and SWR
 * circle as doubles, then a 16-bit load count), the load records, a 16-bit element count, the
 * element records, and then extension blocks. ParseDocument checks every count against the bytes
 * present and against the step budget before it builds anything. The file and stream readers cap
 * what they read at kMaxUsefulBytes and hand the bytes to ParseDocument. SerializeDocument refuses
 * data the format cannot hold before it writes a byte. ReadDataFile and SaveDataFile tie these to
 * a Document through LoadFromFile and MarkSaved.
 */
#include "document/document_file.h"

#include <algorithm>
#include <bit>
#include <istream>

#include "calc/step_budget.h"
#include "io/read_file.h"

#include "document/line_block.h"
#include "document/marker_block.h"
#include "document/part_block.h"
#include "document/two_port_block.h"

namespace vantorel {

namespace {

// Two 8-byte doubles plus the 2-byte load count: 8 + 8 + 2 = 18.
constexpr size_t kHeaderBytes = 18;  // Z0, SWR circle, load count
// Frequency, resistance and reactance, one 8-byte double each.
constexpr size_t kLoadBytes = 24;
// A 2-byte type followed by value and value2 as doubles: 2 + 8 + 8 = 18.
constexpr size_t kElementBytes = 18;
// Bytes after the last record other than the extension blocks are
// ignored, so a reader never needs more.
constexpr size_t kMaxUsefulBytes =
    kHeaderBytes + 2 + (kLoadBytes + kElementBytes) * kMaxDocumentItems + kMaxExtensionBytes;

// Builds the value from p[7] down to p[0], so p[0] ends up as the lowest byte whatever the host's
// byte order.
uint64_t ReadU64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Reinterprets the 64 bits as a double, so NaN and infinity come back exactly as written.
double ReadDouble(const unsigned char* p) {
    return std::bit_cast<double>(ReadU64(p));
}

// Little-endian, then sign-extended through int16_t: the bytes FF FF read as -1, not 65535.
int ReadI16(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// Writes low byte first, the mirror of ReadU64.
void WriteDouble(std::string& out, double v) {
    uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>(bits & 0xff));
        bits >>= 8;
    }
}

// Keeps only the low 16 bits; callers check counts against kMaxDocumentItems first so nothing is
// lost.
void WriteI16(std::string& out, int v) {
    const auto bits = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<char>(bits & 0xff));
    out.push_back(static_cast<char>(bits >> 8));
}

ReadResult Refuse(FileError error, std::string detail) {
    ReadResult r;
    r.error = error;
    r.detail = std::move(detail);
    return r;
}

WriteResult RefuseWrite(FileError error, std::string detail) {
    WriteResult r;
    r.error = error;
    r.detail = std::move(detail);
    return r;
}

std::string Truncation(size_t have, size_t need, const std::string& what) {
    return "the file is " + std::to_string(have) + " bytes long, but " + what + " need " +
           std::to_string(need) + " bytes";
}

std::string Plural(size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A short resistance or reactance list is written padded with 0, matching how UpdatePoints pads.
double ValueOrZero(const std::vector<double>& values, size_t i) {
    return i < values.size() ? values[i] : 0.0;
}

}  // namespace

ReadResult ParseDocument(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // Even an empty document needs the 18-byte header and the 2-byte element count: 20 bytes.
    if (size < kHeaderBytes + 2)
        return Refuse(FileError::Truncated,
                      Truncation(size, kHeaderBytes + 2, "Z0, SWR and counts"));

    // Negative counts read no items.
    const int loadCount = ReadI16(p + 16);
    const size_t loads = loadCount > 0 ? static_cast<size_t>(loadCount) : 0;
    // The element count follows the loads: with 2 loads it sits at 18 + 24 * 2 = 66, so at least
    // 68 bytes are needed.
    const size_t chainAt = kHeaderBytes + kLoadBytes * loads;
    if (size < chainAt + 2)
        return Refuse(FileError::Truncated,
                      Truncation(size, chainAt + 2, "its " + Plural(loads, "load")));
    const int elementCount = ReadI16(p + chainAt);
    const size_t elements = elementCount > 0 ? static_cast<size_t>(elementCount) : 0;
    // With 2 loads and 3 elements: 66 + 2 + 18 * 3 = 122 bytes; anything after that is extension
    // data.
    const size_t total = chainAt + 2 + kElementBytes * elements;
    if (size < total)
        return Refuse(FileError::Truncated, Truncation(size, total,
                                                       "its " + Plural(loads, "load") + " and " +
                                                           Plural(elements, "element")));

    // A file of 1.4 MB can describe 24 GiB of results; refuse it here,
    // before anything is built for it.
    if (std::string problem = StepBudgetProblem(loads, elements); !problem.empty())
        return Refuse(FileError::TooLarge, std::move(problem));

    // Every count is checked against the bytes present: nothing below can
    // read past the end or allocate more than the file holds.
    ReadResult result;
    DocumentFileData& d = result.data;
    d.z0 = ReadDouble(p);
    d.swrCircle = ReadDouble(p + 8);
    d.loads.freqs.resize(loads);
    d.loads.resistances.resize(loads);
    d.loads.reactances.resize(loads);
    for (size_t i = 0; i < loads; ++i) {
        const unsigned char* rec = p + kHeaderBytes + kLoadBytes * i;
        d.loads.freqs[i] = ReadDouble(rec);
        d.loads.resistances[i] = ReadDouble(rec + 8);
        d.loads.reactances[i] = ReadDouble(rec + 16);
    }
    d.chain.resize(elements);
    for (size_t i = 0; i < elements; ++i) {
        const unsigned char* rec = p + chainAt + 2 + kElementBytes * i;
        d.chain[i] = Element{ReadI16(rec), ReadDouble(rec + 2), ReadDouble(rec + 10)};
    }
    // The bytes past the fixed records go to the extension blocks, which may add to the elements
    // just read and fill the markers; `detail` explains a refusal.
    if (std::string detail; !ApplyExtensionBlocks(bytes.substr(total), d.chain, d.markers, detail))
        return Refuse(FileError::BadExtension, std::move(detail));
    return result;
}

ReadResult ReadDocumentFile(const std::string& path) {
    // A longer file is read only up to the cap, since ParseDocument never looks beyond it.
    const FileBytes file = ReadRegularFile(path, kMaxUsefulBytes);
    if (!file.ok()) return Refuse(FileError::CannotOpen, file.detail);
    return ParseDocument(file.bytes);
}

ReadResult ReadDocumentStream(std::istream& in) {
    std::string bytes;
    char chunk[65536];
    // Stops at the cap or once the stream fails; gcount covers a last, partial read.
    while (bytes.size() < kMaxUsefulBytes && in) {
        in.read(chunk, static_cast<std::streamsize>(
                           std::min(sizeof chunk, kMaxUsefulBytes - bytes.size())));
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Reaching end of file also stops the loop but is not an error; only a bad stream is.
    if (in.bad()) return Refuse(FileError::CannotOpen, "read error");
    return ParseDocument(bytes);
}

WriteResult SerializeDocument(const DocumentFileData& data, std::string& bytes) {
    const size_t loads = data.loads.freqs.size();
    const size_t elements = data.chain.size();
    // Both counts must fit the signed 16-bit fields of the header.
    if (loads > kMaxDocumentItems || elements > kMaxDocumentItems) {
        return RefuseWrite(
            FileError::TooManyItems,
            "a document holds at most 32767 loads and 32767 elements, this one has " +
                Plural(loads, "load") + " and " + Plural(elements, "element"));
    }
    if (data.markers.size() > kMaxMarkers ||
        !std::all_of(data.markers.begin(), data.markers.end(), IsMarkerFrequency)) {
        return RefuseWrite(FileError::TooManyItems,
                           "a document holds at most " + std::to_string(kMaxMarkers) +
                               " markers, each at a finite frequency above 0");
    }
    // Two-port elements the extension block cannot hold are refused here, before any bytes are
    // written.
    if (std::string problem = TwoPortsStorableProblem(data.chain); !problem.empty())
        return RefuseWrite(FileError::TooManyItems, std::move(problem));
    bytes.clear();
    // Reserves only the fixed records; the extension blocks may make the string grow further.
    bytes.reserve(kHeaderBytes + 2 + kLoadBytes * loads + kElementBytes * elements);
    WriteDouble(bytes, data.z0);
    WriteDouble(bytes, data.swrCircle);
    WriteI16(bytes, static_cast<int>(loads));
    for (size_t i = 0; i < loads; ++i) {
        WriteDouble(bytes, data.loads.freqs[i]);
        WriteDouble(bytes, ValueOrZero(data.loads.resistances, i));
        WriteDouble(bytes, ValueOrZero(data.loads.reactances, i));
    }
    WriteI16(bytes, static_cast<int>(elements));
    for (const Element& e : data.chain) {
        WriteI16(bytes, e.type);
        WriteDouble(bytes, e.value);
        WriteDouble(bytes, e.value2);
    }
    // These blocks follow the element records, where ParseDocument passes them to
    // ApplyExtensionBlocks.
    AppendLineBlock(data.chain, bytes);
    AppendPartBlock(data.chain, bytes);
    AppendMarkerBlock(data.markers, bytes);
    AppendTwoPortBlock(data.chain, bytes);
    return {};
}

WriteResult WriteDocumentFile(const std::string& path, const DocumentFileData& data) {
    return WriteDocumentFile(path, data, WriteFileBytes);
}

WriteResult WriteDocumentFile(const std::string& path, const DocumentFileData& data,
                              const FileWriter& writer) {
    std::string bytes;
    if (WriteResult r = SerializeDocument(data, bytes); !r.ok()) return r;

    std::string error;
    if (!ReplaceFileContents(path, bytes, error, writer)) {
        return RefuseWrite(FileError::WriteFailed, error);
    }
    return {};
}

// Loads() gives ohms, and Z0 is stored next to them, so reading the file back does not depend on
// the Z0 it is held normalised to.
DocumentFileData CaptureDocument(const Document& doc) {
    DocumentFileData data;
    data.z0 = doc.CharacteristicImpedance();
    data.swrCircle = doc.SwrCircle();
    data.loads = doc.Loads();
    data.chain = doc.Chain();
    data.markers = doc.Markers();
    return data;
}

// The result is returned whatever happens; the document is touched only when the file was read and
// parsed.
ReadResult ReadDataFile(Document& doc, const std::string& path) {
    ReadResult result = ReadDocumentFile(path);
    if (result.ok())
        doc.LoadFromFile(result.data.z0, result.data.swrCircle, result.data.loads,
                         result.data.chain, result.data.markers);
    return result;
}

WriteResult SaveDataFile(Document& doc, const std::string& path, const FileWriter& writer) {
    WriteResult result = WriteDocumentFile(path, CaptureDocument(doc), writer);
    // Only a successful write marks the document saved, so a failed one leaves its changed flags
    // as they were.
    if (result.ok()) doc.MarkSaved();
    return result;
}

}  // namespace vantorel
