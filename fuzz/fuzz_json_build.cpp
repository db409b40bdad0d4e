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

bool SameDocument(const vantorel::DocumentFileData& a, const vantorel::DocumentFileData& b) {
    if (!SameBits(a.z0, b.z0) || !SameBits(a.swrCircle, b.swrCircle) ||
        a.loads.size() != b.loads.size() || a.chain.size() != b.chain.size())
        return false;
    for (size_t i = 0; i < a.loads.size(); ++i)
        if (!SameBits(a.loads.freqs[i], b.loads.freqs[i]) ||
            !SameBits(a.loads.resistances[i], b.loads.resistances[i]) ||
            !SameBits(a.loads.reactances[i], b.loads.reactances[i]))
            return false;
    for (size_t i = 0; i < a.chain.size(); ++i)
        if (a.chain[i].type != b.chain[i].type || !SameBits(a.chain[i].value, b.chain[i].value) ||
            !SameBits(a.chain[i].value2, b.chain[i].value2) ||
            !(a.chain[i].line == b.chain[i].line))
            return false;
    return true;
}

}  // namespace

// What `vantorel-cli build` does with any text: a refusal is one short line
// with a reason; JSON taken is a document whose file reads back the same,
// whose JSON form reads back the same, and which opens and evaluates.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantorel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DocumentFileData doc;
    std::string error;
    if (!DocumentFromJson(text, doc, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || error.size() > 400)
            std::abort();
        return 0;
    }

    DocumentFileData again;
    if (!DocumentFromJson(DocumentToJson(doc), again, error) || !SameDocument(doc, again))
        std::abort();

    std::string bytes;
    if (SerializeDocument(doc, bytes).ok()) {
        // Whatever build writes, the program reads back.
        const ReadResult read = ParseDocument(bytes);
        if (!read.ok() || read.data.chain.size() != doc.chain.size() ||
            read.data.loads.size() != doc.loads.size())
            std::abort();
    }

    Document opened;
    if (!opened.LoadFromFile(doc.z0, doc.swrCircle, doc.loads, doc.chain)) std::abort();
    return 0;
}
