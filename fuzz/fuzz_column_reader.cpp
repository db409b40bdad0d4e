#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/column_reader.h"
#include "io/text_file.h"

// Any bytes, with columns chosen by the first byte, are either refused with
// a reason or read into loads whose three lists agree in length and hold
// finite numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantorel;
    if (size == 0) return 0;
    ColumnOptions options;
    options.freqColumn = data[0] & 3;
    options.resistanceColumn = (data[0] >> 2) & 3;
    options.reactanceColumn = (data[0] >> 4) & 3;
    options.unitHz = (data[0] & 0x40) != 0 ? 1 : 1e9;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text;
    std::string error;
    if (!DecodeText(bytes, text, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const ImportResult read = ParseColumnText(text, options);
    if (!read.ok) {
        if (read.error.reason.empty()) std::abort();
        return 0;
    }
    const DataSet& loads = read.data.loads;
    if (loads.size() == 0 || loads.resistances.size() != loads.size() ||
        loads.reactances.size() != loads.size() || read.data.columns == 0)
        std::abort();
    for (size_t i = 0; i < loads.size(); ++i) {
        if (!std::isfinite(loads.resistances[i]) || !std::isfinite(loads.reactances[i]))
            std::abort();
    }
    return 0;
}
