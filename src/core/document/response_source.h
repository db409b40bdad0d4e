#pragma once

#include "band/response_plot.h"
#include "document/document.h"

namespace vantorel {

// What the response plot draws of a document: its steps, their band
// summaries, its Z0 and its SWR circle, as they are at the moment of drawing.
inline ResponseSource ResponseSourceOf(const Document& doc) {
    return ResponseSource{doc.Store(), doc.BandSummaries(), doc.CharacteristicImpedance(),
                          doc.SwrCircle()};
}

}  // namespace vantorel
