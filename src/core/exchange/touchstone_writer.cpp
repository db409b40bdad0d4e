#include "exchange/touchstone_writer.h"

#include <cmath>

#include "exchange/network_values.h"
#include "text/number_text.h"

namespace vantorel {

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
    text.clear();
    text += "! ";
    // A comment must stay on its line.
    for (char c : comment) text += (c == '\n' || c == '\r') ? ' ' : c;
    text += "\n# MHz S RI R " + GeneralNumberText(z0) + "\n";
    const double* f = store.Freqs(step);
    const double* r = store.Resistances(step);
    const double* x = store.Reactances(step);
    for (size_t i = 0; i < store.PointCount(); ++i) {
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

}  // namespace vantorel
