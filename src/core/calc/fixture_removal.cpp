#include "calc/fixture_removal.h"

#include <cmath>

#include "calc/element_network.h"
#include "text/number_text.h"

namespace vantorel {

bool RemoveFixture(const DataSet& measured, const FixtureS& fixture, double referenceOhms,
                   DataSet& loads, std::string& error) {
    const double r = referenceOhms;
    DataSet out = measured;
    for (size_t i = 0; i < measured.size(); ++i) {
        SParameters s;
        if (!fixture(measured.freqs[i], s)) {
            error = "the fixture has no S-parameters at " + GeneralNumberText(measured.freqs[i]) +
                    " MHz";
            return false;
        }
        const std::string at = " at " + GeneralNumberText(measured.freqs[i]) + " MHz";
        // A fixture that passes nothing one way (an isolator), or so little
        // that the product underflows, hides its far side: any load there
        // gives the same measurement.
        if (s.s21 * s.s12 == Complex(0, 0)) {
            error = "the fixture passes nothing" + at +
                    " (S21 S12 is 0), so the loads behind it cannot be known";
            return false;
        }
        const Complex zm(measured.resistances[i], measured.reactances[i]);
        const Complex gammaL = LoadReflectionBehind(s, (zm - r) / (zm + r));
        const Complex zl = r * (1.0 + gammaL) / (1.0 - gammaL);
        if (!std::isfinite(zl.real()) || !std::isfinite(zl.imag())) {
            error = "the load behind the fixture" + at + " is not finite";
            return false;
        }
        out.resistances[i] = zl.real();
        out.reactances[i] = zl.imag();
    }
    loads = std::move(out);
    return true;
}

bool RemoveTwoPort(const DataSet& measured, const TwoPortTable& table, bool reversed,
                   DataSet& loads, std::string& error) {
    const auto fixture = [&](double f, SParameters& s) {
        if (!InterpolateS(table, f, s)) return false;
        if (reversed) s = Reversed(s);
        return true;
    };
    if (!RemoveFixture(measured, fixture, table.referenceOhms, loads, error)) {
        if (!table.freqs.empty())
            error += " (its table spans " + GeneralNumberText(table.freqs.front()) + " to " +
                     GeneralNumberText(table.freqs.back()) + " MHz)";
        return false;
    }
    return true;
}

bool RemoveLine(const DataSet& measured, double zl, double lengthM, const LineProperties& line,
                DataSet& loads, std::string& error) {
    const Element element(element_code::kTransmissionLine, zl, lengthM, line);
    // A line is the same from either end; its chain matrix goes from the
    // generator (port 1) to the load, so its S is reversed to put port 1 on
    // the load's side.
    const auto fixture = [&](double f, SParameters& s) {
        s = Reversed(SFromAbcd(ElementAbcd(element, f), zl));
        return true;
    };
    return RemoveFixture(measured, fixture, zl, loads, error);
}

}  // namespace vantorel
