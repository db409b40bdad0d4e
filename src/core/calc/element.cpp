#include "calc/element.h"

#include <cmath>

#include "calc/lumped.h"
#include "calc/tline.h"

namespace vantorel {

namespace {

ElementFigures Series(double reactance) {
    return {ElementPlacement::kSeries, reactance, 1 / reactance};
}

ElementFigures Shunt(double susceptance) {
    return {ElementPlacement::kShunt, 1 / susceptance, susceptance};
}

}  // namespace

std::optional<ElementFigures> ElementAlone(TransformationType kind, double value, double value2,
                                           double fMHz) {
    const double v = value;
    switch (kind) {
        case TransformationType::kSeriesCapacitor:
            return Series(SeriesCapacitorReactance(fMHz, v));
        case TransformationType::kShuntCapacitor:
            return Shunt(ShuntCapacitorSusceptance(fMHz, v));
        case TransformationType::kSeriesInductor:
            return Series(SeriesInductorReactance(fMHz, v));
        case TransformationType::kShuntInductor:
            return Shunt(ShuntInductorSusceptance(fMHz, v));
        case TransformationType::kTransmissionLine:
            return std::nullopt;
        case TransformationType::kOpenStub:
            return Shunt(OpenStubSusceptance(v, std::tan(ElectricalLength(value2, fMHz))));
        case TransformationType::kShortedStub:
            return Shunt(ShortedStubSusceptance(v, std::tan(ElectricalLength(value2, fMHz))));
        case TransformationType::kOpenSeriesLine:
            return Series(OpenSeriesLineReactance(v, std::tan(ElectricalLength(value2, fMHz))));
        case TransformationType::kShortedSeriesLine:
            return Series(ShortedSeriesLineReactance(v, std::tan(ElectricalLength(value2, fMHz))));
    }
    return std::nullopt;
}

}  // namespace vantorel
