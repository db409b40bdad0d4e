#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/element.h"

namespace vantorel {

class Document;

// What a printout says about itself, as text lines for people: the
// document's name, when it was printed, Z0 and the SWR circle, the step
// shown, the whole chain with its values in engineering notation and the
// band summary of the step. The printout, the one-page summary and the
// command line's report carry the same lines.
std::vector<std::string> ReportCaption(const Document& document, std::string_view name,
                                       std::string_view date, int step);

// One element as a person reads it: "Series Capacitor 10.00 pF", "Shunt
// Inductor 56.00 nH", "Transmission Line 50 Ω, 3.200 m, VF 0.66, ...". A
// code only a file can bring keeps the list's row text.
std::string ElementCaptionText(const Element& element);

// "Page 2 of 5".
std::string PageNumberText(int page, int pages);

}  // namespace vantorel
