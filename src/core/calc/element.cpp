/*
 * Builds the display text of chain elements and the figures an element contributes at one
 * frequency. ElementAlone gives an element's lone reactance or susceptance, together with its
 * reciprocal, trying the real-cable, lossy-part and ideal formulas in that order. ElementAdds
 * gives the complex impedance or admittance the element adds in series or in shunt. A measured
 * two-port holds a shared, immutable table that is read through TwoPortSAt, which interpolates it
 * and swaps the ports when the element is reversed; the row text, coverage note and gain note all
 * read that table. LineAlone gives a length's size in wavelengths and degrees and its loss.
 */
#include "calc/element.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "calc/constants.h"
#include "calc/lumped.h"
#include "calc/part_loss.h"
#include "calc/real_line.h"
#include "calc/tline.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// Holds both figures of a series element: the reactance and its reciprocal. A zero reactance gives
// an infinite reciprocal.
ElementFigures Series(double reactance) {
    return {ElementPlacement::kSeries, reactance, 1 / reactance};
}

// The shunt mirror of Series: the susceptance and its reciprocal.
ElementFigures Shunt(double susceptance) {
    return {ElementPlacement::kShunt, 1 / susceptance, susceptance};
}

// Four significant digits, never locale-dependent; enough to tell cables
// apart in a list row.
std::string ShortNumberText(double v) {
    char buf[32];
    // Uses general format with precision 4. For example, 0.66 stays "0.66" and 12345.6 becomes
    // "1.235e+04".
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 4).ptr;
    return std::string(buf, end);
}

// A stub or series line of a real cable: the imaginary part of the
// stub's admittance or the series line's impedance.
std::optional<ElementFigures> RealLineAlone(TransformationType kind, double zl, double lengthM,
                                            double fMHz, const LineProperties& line) {
    // t is tanh of the complex propagation times length, shared by all four formulas below.
    const std::complex<double> t = std::tanh(PropagationTimesLength(line, lengthM, fMHz));
    switch (kind) {
        case TransformationType::kOpenStub:
            // A stub sits in shunt, so its figure is a susceptance, the imaginary part of 1/Z.
            return Shunt((1.0 / RealOpenLineImpedance(zl, t)).imag());
        case TransformationType::kShortedStub:
            return Shunt((1.0 / RealShortedLineImpedance(zl, t)).imag());
        case TransformationType::kOpenSeriesLine:
            return Series(RealOpenLineImpedance(zl, t).imag());
        case TransformationType::kShortedSeriesLine:
            return Series(RealShortedLineImpedance(zl, t).imag());
        // The through line and the other kinds have no lone figure on a real cable.
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string LineCableText(const LineProperties& line) {
    // An ideal cable adds nothing to the row text.
    if (line.IsIdeal()) return {};
    std::string text = ", VF " + ShortNumberText(line.vf);
    // Each loss term appears only when it is nonzero. For example, k1 = 2 and k2 = 0.1 give ",
    // loss 2 sqrt(f) + 0.1 f dB/100 m" after the VF.
    if (line.k1 != 0 || line.k2 != 0) {
        text += ", loss ";
        if (line.k1 != 0) text += ShortNumberText(line.k1) + " sqrt(f)";
        if (line.k1 != 0 && line.k2 != 0) text += " + ";
        if (line.k2 != 0) text += ShortNumberText(line.k2) + " f";
        text += " dB/100 m";
    }
    return text;
}

std::string PartLossText(const PartLoss& loss) {
    std::string text;
    // The Q clauses appear only when a Q is set, and a qMHz of 0 leaves the reference frequency
    // out.
    if (loss.HasQ()) {
        text += ", Q " + GeneralNumberText(loss.q);
        if (loss.qMHz != 0) text += " at " + GeneralNumberText(loss.qMHz) + " MHz";
        // The rising clause follows the Q law; any other law adds no clause.
        if (loss.law == QLaw::kSqrt) text += " rising as sqrt(f)";
        if (loss.law == QLaw::kLinear) text += " rising as f";
    }
    // The self-resonance clause is written independently of the Q.
    if (loss.HasSrf()) text += ", SRF " + GeneralNumberText(loss.srfMHz) + " MHz";
    return text;
}

bool Element::operator==(const Element& other) const {
    // Values are compared with == inside !(...), so a NaN value makes an element unequal even to
    // itself.
    if (type != other.type || !(value == other.value) || !(value2 == other.value2) ||
        !(line == other.line) || !(loss == other.loss))
        return false;
    // The same shared table, or no table on either side, counts as equal without reading any
    // contents.
    if (twoPort == other.twoPort) return true;
    // Otherwise both elements must hold tables, and the tables' contents must be equal.
    return twoPort && other.twoPort && *twoPort == *other.twoPort;
}

Element TwoPortElement(TwoPortTable table, bool reversed) {
    // A value of 1 marks a reversed two-port and value2 is unused. The table sits behind a pointer
    // to const, so copies of the element share it.
    Element e(element_code::kTwoPort, reversed ? 1 : 0, 0);
    e.twoPort = std::make_shared<const TwoPortTable>(std::move(table));
    return e;
}

bool TwoPortSAt(const Element& element, double fMHz, SParameters& s) {
    // Returns false when there is no table or when InterpolateS gives no value at fMHz.
    if (!element.twoPort || !InterpolateS(*element.twoPort, fMHz, s)) return false;
    // The ports of a reversed element are swapped here, so callers get S already oriented.
    if (element.IsReversed()) s = Reversed(s);
    return true;
}

std::string TwoPortRowText(const Element& element) {
    std::string text = "Two-Port";
    const TwoPortTable* table = element.twoPort.get();
    // A missing or empty table gives "Two-Port (no data)".
    if (table == nullptr || table->freqs.empty()) return text + " (no data)";
    text += ' ';
    text += table->sourceName.empty() ? std::string("(unnamed)") : table->sourceName;
    // Shows the name, the first to last frequency and the point count; a table of one frequency
    // reads "point" in the singular.
    text += " (" + GeneralNumberText(table->freqs.front()) + "\u2013" +
            GeneralNumberText(table->freqs.back()) + " MHz, " +
            std::to_string(table->freqs.size()) + (table->freqs.size() == 1 ? " point" : " points");
    if (element.IsReversed()) text += ", reversed";
    return text + ")";
}

std::string TwoPortCoverageNote(const Element& element, const std::vector<double>& loadFreqsMHz) {
    if (!element.IsTwoPort()) return {};
    size_t outside = 0;
    SParameters s;
    // Each load frequency that TwoPortSAt rejects counts as outside; the interpolated S itself is
    // discarded.
    for (const double f : loadFreqsMHz) outside += TwoPortSAt(element, f, s) ? 0u : 1u;
    // There is no note when every load is covered or when the list is empty.
    if (outside == 0) return {};
    const TwoPortTable* table = element.twoPort.get();
    std::string text = "Two-Port ";
    if (table == nullptr || table->freqs.empty()) {
        text += "has no data";
    } else {
        text += (table->sourceName.empty() ? std::string("(unnamed)") : table->sourceName) +
                " covers " + GeneralNumberText(table->freqs.front()) + "\u2013" +
                GeneralNumberText(table->freqs.back()) + " MHz";
    }
    return text + ": " + std::to_string(outside) + " of the " +
           std::to_string(loadFreqsMHz.size()) + " loads lie outside it and have no result (nan)";
}

std::string TwoPortGainNote(const Element& element) {
    // Only elements that are two-ports and hold a table are checked.
    const TwoPortTable* table = element.IsTwoPort() ? element.twoPort.get() : nullptr;
    if (table == nullptr) return {};
    // The most power S can give back for the power sent in: the largest
    // eigenvalue of S^H S, (t + sqrt(t^2 - 4 |det S|^2)) / 2 with t the sum
    // of the |Sij|^2. Either orientation has the same.
    double worst = 1;
    size_t at = 0;
    // Bounded by both vectors, so the check reads only the indices that both of them hold.
    for (size_t i = 0; i < table->s.size() && i < table->freqs.size(); ++i) {
        const SParameters& s = table->s[i];
        const double t = std::norm(s.s11) + std::norm(s.s21) + std::norm(s.s12) + std::norm(s.s22);
        const double det = std::norm(s.s11 * s.s22 - s.s21 * s.s12);
        // Clamping at 0 keeps rounding from feeding sqrt a negative number. For example, S21 = 2
        // with all else 0 gives t = 4, det = 0 and most = 4, which is 6.02 dB.
        const double most = (t + std::sqrt(std::max(0.0, t * t - 4 * det))) / 2;
        if (most > worst) {
            worst = most;
            at = i;
        }
    }
    const double gainDb = 10 * std::log10(worst);
    // A gain of 0.01 dB or less, or a NaN, gives no note.
    if (!(gainDb > 0.01)) return {};
    return "Two-Port " +
           (table->sourceName.empty() ? std::string("(unnamed)") : table->sourceName) +
           " is not passive: at " + GeneralNumberText(table->freqs[at]) + " MHz it can give " +
           FormatMask(gainDb, "##0.00") +
           " dB more power than it takes; the loss column shows such gain as a negative loss";
}

std::string ElementRowText(const Element& element) {
    if (element.IsTwoPort()) return TwoPortRowText(element);
    std::string text = TransformationRowText(element.type, element.value, element.value2);
    const std::optional<TransformationType> kind = element.Kind();
    // Cable text applies to line kinds and loss text to lumped kinds; an element of no known kind
    // gets only the bare row text.
    if (kind && IsLineTransformationType(*kind)) text += LineCableText(element.line);
    if (kind && IsLumpedTransformationType(*kind)) text += PartLossText(element.loss);
    return text;
}

std::string ElementResultText(const Element& element) {
    if (element.IsTwoPort()) return TwoPortRowText(element);
    const std::optional<TransformationType> kind = element.Kind();
    // An element without a known kind falls back to its row text.
    if (!kind) return ElementRowText(element);
    std::string text(TransformationName(element.type));
    text += ' ';
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
        case TransformationType::kShuntCapacitor:
            return text + CapacitanceText(element.value) + PartLossText(element.loss);
        case TransformationType::kSeriesInductor:
        case TransformationType::kShuntInductor:
            return text + InductanceText(element.value) + PartLossText(element.loss);
        case TransformationType::kSeriesResistor:
        case TransformationType::kShuntResistor:
            return text + EngineeringText(element.value, "ohms");
        case TransformationType::kIdealTransformer:
            // The transformer uses the plain row text.
            return ElementRowText(element);
        default:
            break;
    }
    // The remaining line kinds show impedance in ohms, then length in metres from value2, then the
    // cable.
    return text + GeneralNumberText(element.value) + " ohms, " +
           EngineeringText(element.value2, "m") + LineCableText(element.line);
}

std::optional<ElementFigures> ElementAlone(TransformationType kind, double value, double value2,
                                           double fMHz, const LineProperties& line,
                                           const PartLoss& loss) {
    // A real cable is handled first; there the through line also yields nullopt.
    if (!line.IsIdeal() && IsLineTransformationType(kind))
        return RealLineAlone(kind, value, value2, fMHz, line);
    const double v = value;
    // Only the imaginary part is reported here; the resistive part of a lossy part enters as eta
    // in the dissipation code.
    if (!loss.IsIdeal() && IsLumpedTransformationType(kind)) {
        const bool capacitor = kind == TransformationType::kSeriesCapacitor ||
                               kind == TransformationType::kShuntCapacitor;
        const std::complex<double> z = capacitor ? LossyCapacitorImpedance(fMHz, v, loss)
                                                 : LossyInductorImpedance(fMHz, v, loss);
        const bool shunt = kind == TransformationType::kShuntCapacitor ||
                           kind == TransformationType::kShuntInductor;
        // Shunt parts report the susceptance Im(1/Z), and series parts the reactance Im(Z).
        return shunt ? Shunt((1.0 / z).imag()) : Series(z.imag());
    }
    // For stubs and series lines the ideal formulas take tan of the electrical length found from
    // value2 and fMHz.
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
        case TransformationType::kSeriesResistor:
        // Resistors and the transformer have no reactive figure of their own.
        case TransformationType::kShuntResistor:
        case TransformationType::kIdealTransformer:
            return std::nullopt;
    }
    return std::nullopt;
}

// Unlike ElementAlone, this keeps the real part, so losses reach the point. Lumped parts always go
// through the lossy formulas, which receive the element's loss as it stands.
std::optional<ElementAddition> ElementAdds(const Element& element, double fMHz) {
    const std::optional<TransformationType> kind = element.Kind();
    if (!kind) return std::nullopt;
    const double v = element.value;
    const auto series = [](std::complex<double> z) {
        return ElementAddition{ElementPlacement::kSeries, z};
    };
    const auto shunt = [](std::complex<double> y) {
        return ElementAddition{ElementPlacement::kShunt, y};
    };
    const bool realLine = !element.line.IsIdeal();
    // These are lambdas so that tanh or tan is evaluated only in the branch that needs it.
    const auto lineT = [&] {
        return std::tanh(PropagationTimesLength(element.line, element.value2, fMHz));
    };
    const auto tanTheta = [&] { return std::tan(ElectricalLength(element.value2, fMHz)); };
    switch (*kind) {
        case TransformationType::kSeriesCapacitor:
            return series(LossyCapacitorImpedance(fMHz, v, element.loss));
        case TransformationType::kShuntCapacitor:
            return shunt(1.0 / LossyCapacitorImpedance(fMHz, v, element.loss));
        case TransformationType::kSeriesInductor:
            return series(LossyInductorImpedance(fMHz, v, element.loss));
        case TransformationType::kShuntInductor:
            return shunt(1.0 / LossyInductorImpedance(fMHz, v, element.loss));
        case TransformationType::kOpenStub:
            // On a real cable a stub adds the admittance 1/Z; on an ideal one it adds a pure
            // susceptance.
            if (realLine) return shunt(1.0 / RealOpenLineImpedance(v, lineT()));
            return shunt({0, OpenStubSusceptance(v, tanTheta())});
        case TransformationType::kShortedStub:
            if (realLine) return shunt(1.0 / RealShortedLineImpedance(v, lineT()));
            return shunt({0, ShortedStubSusceptance(v, tanTheta())});
        case TransformationType::kOpenSeriesLine:
            if (realLine) return series(RealOpenLineImpedance(v, lineT()));
            return series({0, OpenSeriesLineReactance(v, tanTheta())});
        case TransformationType::kShortedSeriesLine:
            if (realLine) return series(RealShortedLineImpedance(v, lineT()));
            return series({0, ShortedSeriesLineReactance(v, tanTheta())});
        case TransformationType::kSeriesResistor:
            // Resistors add their value as a real part: ohms in series, conductance 1/v in shunt,
            // so 200 ohms in shunt adds 0.005 S.
            return series({v, 0});
        case TransformationType::kShuntResistor:
            return shunt({1 / v, 0});
        case TransformationType::kTransmissionLine:
        // These two have no series or shunt addition and give nullopt.
        case TransformationType::kIdealTransformer:
            break;
    }
    return std::nullopt;
}

LineLengthFigures LineAlone(double lengthM, double fMHz, const LineProperties& line) {
    LineLengthFigures figures;
    // Wavelengths are the length times fMHz over vf times kWavelengthTimesMHz, and degrees follow
    // at 360 per wavelength.
    figures.wavelengths = lengthM * fMHz / (line.vf * kWavelengthTimesMHz);
    figures.degrees = figures.wavelengths * 360;
    figures.lossDb = LineLossDb(line, lengthM, fMHz);
    return figures;
}

}  // namespace vantorel
