#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/dissipation.h"
#include "calc/element_network.h"
#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "same_document.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Any bytes are either refused with a reason or read into a document that
// evaluates, and a document read is written back to the same bytes (its
// blocks included) and reads back the same, also through its JSON form.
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
    if (!back.ok() || !fuzz::SameDocument(back.data, read.data)) std::abort();
    // What was written once is written again the same, blocks included.
    std::string rewritten;
    if (!SerializeDocument(back.data, rewritten).ok() || rewritten != written) std::abort();
    // The JSON form (dump, build) carries everything the file does. The one
    // difference on purpose: build refuses a resistor or transformer no
    // part can be (the file keeps any value), and says so.
    DocumentFileData fromJson;
    std::string jsonError;
    const bool impossiblePart =
        std::any_of(read.data.chain.begin(), read.data.chain.end(),
                    [](const Element& e) { return !OneValueProblem(e).empty(); });
    if (DocumentFromJson(DocumentToJson(read.data), fromJson, jsonError)) {
        if (impossiblePart || !fuzz::SameDocument(fromJson, read.data)) std::abort();
    } else if (!impossiblePart || jsonError.find(".value: ") == std::string::npos) {
        std::abort();
    }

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
    // What the window and the CLI show of it: the loss column and the band
    // summaries with their transducer loss, the list's rows and the notes on
    // loads a two-port does not reach and on its gain, the network of the
    // whole chain.
    const std::vector<double> loss =
        ChainLossDb(doc.Store(), doc.Chain(), doc.CharacteristicImpedance());
    if (!loss.empty() && loss.size() != doc.Store().PointCount() * (doc.Chain().size() + 1))
        std::abort();
    (void)doc.BandSummaries();
    for (const Element& e : doc.Chain()) {
        if (ElementRowText(e).empty()) std::abort();
        (void)TwoPortCoverageNote(e, loads.freqs);
        (void)TwoPortGainNote(e);
    }
    if (!loads.freqs.empty())
        (void)ChainS(doc.Chain(), 0, doc.Chain().size(), loads.freqs.front(),
                     doc.CharacteristicImpedance());
    return 0;
}
