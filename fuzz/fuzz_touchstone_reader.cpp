#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/touchstone_reader.h"
#include "io/text_file.h"

// Any bytes are either refused with a reason or read into loads whose three
// lists agree in length, with finite frequencies that never decrease.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantorel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    std::string error;
    if (!DecodeText(bytes, text, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const ImportResult read = ParseTouchstone(text);
    if (!read.ok) {
        if (read.error.reason.empty()) std::abort();
        return 0;
    }
    const DataSet& loads = read.data.loads;
    if (loads.size() == 0 || loads.resistances.size() != loads.size() ||
        loads.reactances.size() != loads.size() || !(read.data.referenceOhms > 0))
        std::abort();
    for (size_t i = 0; i < loads.size(); ++i) {
        if (!std::isfinite(loads.freqs[i]) || loads.freqs[i] < 0) std::abort();
        if (i > 0 && loads.freqs[i] < loads.freqs[i - 1]) std::abort();
    }
    return 0;
}
