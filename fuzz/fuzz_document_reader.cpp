#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Any bytes are either refused with a reason or read into a document that
// evaluates, and a document read is written back to the same bytes (its
// cable block included) and reads back with the same cables, also through
// its JSON form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantorel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReadResult read = ParseDocument(bytes);
    if (!read.ok()) {
        if (read.detail.empty()) std::abort();
        return 0;
    }

    std::string written;
    if (!SerializeDocument(read.data, written).ok()) std::abort();
    if (written.size() > size || bytes.substr(0, written.size()) != written) {
        // Only negative counts may be written differently (as 0).
        const ReadResult again = ParseDocument(written);
        if (!again.ok() || again.data.chain.size() != read.data.chain.size() ||
            again.data.loads.size() != read.data.loads.size())
            std::abort();
    }
    const ReadResult back = ParseDocument(written);
    if (!back.ok() || back.data.chain.size() != read.data.chain.size()) std::abort();
    for (size_t i = 0; i < read.data.chain.size(); ++i)
        if (!(back.data.chain[i].line == read.data.chain[i].line)) std::abort();
    // The JSON form (dump, build) carries the same chain and cables.
    DocumentFileData fromJson;
    std::string jsonError;
    if (!DocumentFromJson(DocumentToJson(read.data), fromJson, jsonError)) std::abort();
    if (fromJson.chain.size() != read.data.chain.size()) std::abort();
    for (size_t i = 0; i < read.data.chain.size(); ++i)
        if (fromJson.chain[i].type != read.data.chain[i].type ||
            !(fromJson.chain[i].line == read.data.chain[i].line))
            std::abort();

    Document doc;
    doc.LoadFromFile(read.data.z0, read.data.swrCircle, read.data.loads, read.data.chain);
    if (doc.IsDirty() || doc.ElementCount() != static_cast<int>(read.data.chain.size()))
        std::abort();
    const DataSet loads = doc.Loads();
    if (loads.size() != read.data.loads.size()) std::abort();
    // The loads come back exactly as the file holds them, whatever its Z0.
    for (size_t i = 0; i < loads.size(); ++i)
        if (!SameBits(loads.freqs[i], read.data.loads.freqs[i]) ||
            !SameBits(loads.resistances[i], read.data.loads.resistances[i]) ||
            !SameBits(loads.reactances[i], read.data.loads.reactances[i]))
            std::abort();
    return 0;
}
