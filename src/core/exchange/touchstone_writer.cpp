#include "exchange/touchstone_writer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "calc/element_network.h"
#include "exchange/network_values.h"
#include "io/utf8.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// The comment as one line of valid UTF-8 (the readers refuse anything else):
// line breaks become spaces, bytes that are no UTF-8 (a file name in another
// encoding) become U+FFFD.
void AppendCommentText(std::string_view comment, std::string& text) {
    for (size_t i = 0; i < comment.size();) {
        const size_t n = Utf8SequenceLength(comment.substr(i));
        if (n == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else if (comment[i] == '\n' || comment[i] == '\r' || comment[i] == '\0') {
            text += ' ';
            ++i;
        } else {
            text.append(comment.substr(i, n));
            i += n;
        }
    }
}

}  // namespace

std::string TouchstoneComment(std::string_view documentPath, int step, int elementCount) {
    const size_t slash = documentPath.find_last_of("/\\");
    const std::string_view name =
        slash == std::string_view::npos ? documentPath : documentPath.substr(slash + 1);
    std::string text = "Vantorel: ";
    text += name.empty() ? std::string_view("Untitled") : name;
    text += step == 0 ? ", the loads (step 0)"
                      : ", step " + std::to_string(step) + " of " + std::to_string(elementCount);
    return text;
}

bool TouchstoneText(const DataSetStore& store, int step, double z0, std::string_view comment,
                    std::string& text, std::string& error) {
    if (!(z0 > 0) || !std::isfinite(z0)) {
        error = "the characteristic impedance " + GeneralNumberText(z0) +
                " cannot be a Touchstone reference";
        return false;
    }
    if (step < 0 || step > store.HighestSet()) {
        error = "there is no step " + std::to_string(step);
        return false;
    }
    if (store.PointCount() == 0) {
        error = "the document has no loads to export";
        return false;
    }
    const double* f = store.Freqs(step);
    const double* r = store.Resistances(step);
    const double* x = store.Reactances(step);
    // Touchstone lists frequencies in increasing order; a document may hold
    // its loads in any order (as typed, or as an older file stored them).
    std::vector<size_t> order(store.PointCount());
    std::iota(order.begin(), order.end(), size_t{0});
    // (NaN last, so the order stays strict; such a point is refused below.)
    std::stable_sort(order.begin(), order.end(), [f](size_t a, size_t b) {
        return f[a] < f[b] || (std::isnan(f[b]) && !std::isnan(f[a]));
    });
    text.clear();
    text += "! ";
    AppendCommentText(comment, text);
    text += "\n# MHz S RI R " + GeneralNumberText(z0) + "\n";
    for (const size_t i : order) {
        if (f[i] < 0) {
            error = "the load at " + GeneralNumberText(f[i]) +
                    " MHz has a negative frequency, which Touchstone cannot hold";
            return false;
        }
        double re = 0;
        double im = 0;
        // The store is normalised to z0, so the reference is 1.
        ReflectionFromImpedance(r[i], x[i], 1, re, im);
        if (!std::isfinite(re) || !std::isfinite(im) || !std::isfinite(f[i])) {
            error = "the point at " + GeneralNumberText(f[i]) +
                    " MHz has no finite reflection coefficient";
            return false;
        }
        text += GeneralNumberText(f[i]);
        text += ' ';
        text += GeneralNumberText(re);
        text += ' ';
        text += GeneralNumberText(im);
        text += '\n';
    }
    return true;
}

std::string NetworkComment(std::string_view documentPath, int fromStep, int toStep) {
    const size_t slash = documentPath.find_last_of("/\\");
    const std::string_view name =
        slash == std::string_view::npos ? documentPath : documentPath.substr(slash + 1);
    std::string text = "Vantorel: ";
    text += name.empty() ? std::string_view("Untitled") : name;
    text += ", the network from step " + std::to_string(fromStep) + " to step " +
            std::to_string(toStep) + "; port 1 on the load side";
    return text;
}

bool NetworkTouchstoneText(const std::vector<Element>& chain, int fromStep, int toStep,
                           std::vector<double> freqsMHz, double z0, std::string_view comment,
                           std::string& text, std::string& error) {
    if (!(z0 > 0) || !std::isfinite(z0)) {
        error = "the characteristic impedance " + GeneralNumberText(z0) +
                " cannot be a Touchstone reference";
        return false;
    }
    const int count = static_cast<int>(chain.size());
    if (fromStep < 0 || toStep > count || fromStep > toStep) {
        error = "the network needs steps 0 <= from <= to <= " + std::to_string(count) +
                ", not from " + std::to_string(fromStep) + " to " + std::to_string(toStep);
        return false;
    }
    if (freqsMHz.empty()) {
        error = "the document has no load frequencies to export the network at";
        return false;
    }
    for (const double f : freqsMHz) {
        if (!std::isfinite(f) || f < 0) {
            error = "the load frequency " + GeneralNumberText(f) +
                    " MHz cannot be a Touchstone frequency";
            return false;
        }
    }
    // Touchstone lists each frequency once, increasing; the loads may repeat
    // one or come in any order.
    std::sort(freqsMHz.begin(), freqsMHz.end());
    freqsMHz.erase(std::unique(freqsMHz.begin(), freqsMHz.end()), freqsMHz.end());
    text.clear();
    text += "! ";
    AppendCommentText(comment, text);
    text += "\n# MHz S RI R " + GeneralNumberText(z0) + "\n";
    for (const double f : freqsMHz) {
        const SParameters s =
            ChainS(chain, static_cast<size_t>(fromStep), static_cast<size_t>(toStep), f, z0);
        text += GeneralNumberText(f);
        for (const Complex c : {s.s11, s.s21, s.s12, s.s22}) {
            if (!std::isfinite(c.real()) || !std::isfinite(c.imag())) {
                error = "at " + GeneralNumberText(f) +
                        " MHz the network has no finite S-parameters (an element gives no value "
                        "there)";
                return false;
            }
            text += ' ';
            text += GeneralNumberText(c.real());
            text += ' ';
            text += GeneralNumberText(c.imag());
        }
        text += '\n';
    }
    return true;
}

}  // namespace vantorel
