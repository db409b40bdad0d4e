#pragma once

#include "band/response_plot.h"
#include "calc/dissipation.h"
#include "document/document.h"

namespace vantorel {

// What the response plot draws of a document: its steps, their band
// summaries, its Z0 and its SWR circle, as they are at the moment of drawing;
// with `loss` (for the transducer loss) what its chain burns, when it burns
// anything.
inline ResponseSource ResponseSourceOf(const Document& doc, bool loss = false) {
    ResponseSource source{doc.Store(), doc.BandSummaries(), doc.CharacteristicImpedance(),
                          doc.SwrCircle()};
    if (loss && ChainCanDissipate(doc.Chain()))
        source.chainLossDb = ChainLossDb(doc.Store(), doc.Chain(), doc.CharacteristicImpedance());
    return source;
}

}  // namespace vantorel
