#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/dissipation.h"
#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "same_document.h"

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
    if (!DocumentFromJson(DocumentToJson(doc), again, error) || !fuzz::SameDocument(doc, again))
        std::abort();

    std::string bytes;
    if (SerializeDocument(doc, bytes).ok()) {
        // Whatever build writes, the program reads back.
        const ReadResult read = ParseDocument(bytes);
        if (!read.ok() || !fuzz::SameDocument(read.data, doc)) std::abort();
    }

    Document opened;
    if (!opened.LoadFromFile(doc.z0, doc.swrCircle, doc.loads, doc.chain)) std::abort();
    // With what it burns: the loss column and the transducer loss.
    (void)ChainLossDb(opened.Store(), opened.Chain(), opened.CharacteristicImpedance());
    (void)opened.BandSummaries();
    return 0;
}
