#pragma once

#include <complex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/part_loss.h"
#include "calc/real_line.h"
#include "calc/transformation_type.h"
#include "calc/two_port.h"

namespace vantorel {

namespace element_code {
// A measured two-port. It is no kind of the editor's menu (whose rows are
// the codes 0 to 11): it comes from a file, carries a table rather than
// two values, and every place that handles it does so before the kinds'
// table. Its first value is the orientation: 0 with port 1 toward the
// load, 1 reversed; the second is not used.
inline constexpr int kTwoPort = 12;
}  // namespace element_code

// One element of the chain as stored: its TransformationType code and its
// two values (units by kind). The code stays a plain integer so that any
// code a file brings is written back as it came; Kind() says which kind it
// names, if any. `line` is the cable of a line kind (ideal unless the
// user chose one); the other kinds carry it ideal. `loss` is the quality
// factor and self-resonance of a capacitor or inductor (kinds 0 to 3), ideal
// unless the user gave them; the other kinds carry it ideal.
struct Element {
    Element() = default;
    Element(int typeCode, double firstValue, double secondValue, LineProperties cable = {})
        : type(typeCode), value(firstValue), value2(secondValue), line(cable) {}

    int type = 0;
    double value = 0;
    double value2 = 0;
    LineProperties line;
    PartLoss loss;
    // The S table of a two-port (kind 12), shared by the copies an undo
    // history keeps; none for every other kind.
    std::shared_ptr<const TwoPortTable> twoPort;

    std::optional<TransformationType> Kind() const { return KindOfCode(type); }
    bool IsTwoPort() const { return type == element_code::kTwoPort; }
    // A two-port with port 2 toward the load.
    bool IsReversed() const { return value != 0; }
    // Equal values, cable and two-port table (by content).
    bool operator==(const Element& other) const;
};

// A two-port element of `table`, port 1 toward the load unless `reversed`.
Element TwoPortElement(TwoPortTable table, bool reversed = false);

// The two-port's S at fMHz as seen in the chain: port 1 toward the load,
// so reversed when the element is; false without a table or outside it.
bool TwoPortSAt(const Element& element, double fMHz, SParameters& s);

// The list row of a two-port: "Two-Port filter.s2p (1200–1800 MHz, 201
// points)", with ", reversed" inside the brackets when it is.
std::string TwoPortRowText(const Element& element);

// What a person needs to know about loads outside a two-port's table: for
// example "Two-Port filter.s2p covers 1200–1800 MHz: 3 of the 20 loads lie
// outside it and have no result (nan)". Empty when every load lies inside
// or the element is no two-port.
std::string TwoPortCoverageNote(const Element& element, const std::vector<double>& loadFreqsMHz);

// What a person needs to know about a two-port whose data is not passive
// (an amplifier, or a measurement of a lossless part a little off): for
// example "Two-Port amp.s2p is not passive: at 1500 MHz it can give 12.04 dB
// more power than it takes; the loss column shows such gain as a negative
// loss". Its worst point, from the largest singular value of S; empty for
// passive data (within 0.01 dB) or no two-port.
std::string TwoPortGainNote(const Element& element);

// The transformation list's row text of an element: the designed text, and
// for a line on a real cable ", VF 0.66, loss 1.386 sqrt(f) + 0.02185 f
// dB/100 m" (VF and the loss terms that are not 0, four digits); for a
// lossy capacitor or inductor ", Q 120 at 14 MHz" (", Q 120" for a Q at
// any frequency), the law when it is not constant (" rising as sqrt(f)",
// " rising as f") and ", SRF 250 MHz" when there is a self-resonance.
std::string ElementRowText(const Element& element);
// The same element as a result for a person (a proposal, a summary): L and
// C with an engineering prefix and four significant digits ("Series
// Inductor 2.400 nH"), line lengths likewise ("50 ohms, 31.25 mm"). The
// list's row and the file keep the exact value.
std::string ElementResultText(const Element& element);
// Just the cable part of it; empty for an ideal line.
std::string LineCableText(const LineProperties& line);
// Just the loss part of it; empty for an ideal part.
std::string PartLossText(const PartLoss& loss);

enum class ElementPlacement {
    kSeries,  // adds a reactance to the point
    kShunt,   // adds a susceptance to the point's admittance
};

// What an element is by itself at one frequency. The element's own figure
// is the reactance (ohms) of a series element or the susceptance (siemens)
// of a shunt element, computed exactly as the chain evaluation adds it; the
// other figure is its plain reciprocal (1 / X or 1 / B, not -1 / X), the
// pair the transformation editor shows.
struct ElementFigures {
    ElementPlacement placement = ElementPlacement::kSeries;
    double reactance = 0;
    double susceptance = 0;
};

// The figures of kind `kind` with values `value` and `value2` at fMHz; none
// for the line in the signal path, the resistors and the transformer, which
// are no single reactance. Nothing is validated: zero or negative values
// give what the arithmetic gives. A stub or series line of a lossy cable
// and a lossy capacitor or inductor also have a resistive part; the figures
// are the imaginary parts of its impedance or admittance.
std::optional<ElementFigures> ElementAlone(TransformationType kind, double value, double value2,
                                           double fMHz, const LineProperties& line = {},
                                           const PartLoss& loss = {});

// What a one-port element adds to a point at fMHz: its impedance in series
// (ohms) or its admittance in shunt (siemens), complex, with the losses of
// its part or cable; none for the line in the signal path, the transformer
// and codes that name no kind. The figures the evaluation adds, though not
// necessarily to the last bit.
struct ElementAddition {
    ElementPlacement placement = ElementPlacement::kSeries;
    std::complex<double> value;
};
std::optional<ElementAddition> ElementAdds(const Element& element, double fMHz);

// What a line of lengthM metres on cable `line` amounts to at fMHz: its
// length as the wave sees it, in wavelengths and in degrees, and its matched
// loss in dB. The figures a cut length is checked against.
struct LineLengthFigures {
    double wavelengths = 0;
    double degrees = 0;
    double lossDb = 0;
};
LineLengthFigures LineAlone(double lengthM, double fMHz, const LineProperties& line);

}  // namespace vantorel
