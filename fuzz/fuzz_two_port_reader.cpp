#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/two_port_reader.h"
#include "io/text_file.h"

// Any bytes are either refused with a reason and no table, or read into a
// table whose frequencies are finite, never decrease and match its S
// matrices one for one, every parameter finite and the reference positive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantorel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    std::string error;
    if (!DecodeText(bytes, text, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // A small limit lets the fuzzer reach the refusal of too many points.
    const TwoPortImportResult read = ParseTouchstoneTwoPort(text, 64);
    const TwoPortTable& table = read.data.table;
    if (!read.ok) {
        if (read.error.reason.empty() || !table.freqs.empty() || !table.s.empty()) std::abort();
        return 0;
    }
    if (table.freqs.empty() || table.freqs.size() != table.s.size() || table.freqs.size() > 64 ||
        !(table.referenceOhms > 0))
        std::abort();
    const auto finite = [](std::complex<double> c) {
        return std::isfinite(c.real()) && std::isfinite(c.imag());
    };
    for (size_t i = 0; i < table.freqs.size(); ++i) {
        if (!std::isfinite(table.freqs[i]) || table.freqs[i] < 0) std::abort();
        if (i > 0 && table.freqs[i] < table.freqs[i - 1]) std::abort();
        const SParameters& s = table.s[i];
        if (!finite(s.s11) || !finite(s.s21) || !finite(s.s12) || !finite(s.s22)) std::abort();
    }
    return 0;
}
