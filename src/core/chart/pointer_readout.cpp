/*
 * Builds the readout line from the normalised pointer value m + jn: with absolute values it is
 * times Z0 on the impedance chart and divided by Z0 on the admittance chart, then shown with its
 * SWR.
 */
#include "chart/pointer_readout.h"

#include <cmath>

#include "calc/impedance.h"
#include "text/number_text.h"

namespace vantorel {

std::string PointerReadoutText(double m, double n, double z0, ValueType valueType,
                               ChartType chartType) {
    const bool absolute = valueType == ValueType::Absolute;
    const bool impedance = chartType == ChartType::Impedance;
    double a = m;
    double b = n;
    double swr = 0;
    if (impedance) {
        if (absolute) {
            a = m * z0;
            b = n * z0;
            swr = ComputeSWR(a, b, z0);
        } else {
            swr = ComputeSWR(a, b, 1);
        }
    } else {
        if (absolute) {
            a = m / z0;
            b = n / z0;
        }
        double r = 0;
        double x = 0;
        // The SWR always comes from the normalised impedance, so on the admittance chart m + jn is
        // first turned into r + jx, whatever the value type.
        ConvertAdmittanceToImpedance(m, n, r, x);
        swr = ComputeSWR(r, x, 1);
    }

    std::string text = FormatMask(a, "#.0000");
    // The separator carries the imaginary part's sign, the mask its size.
    text += b < 0 ? "  -j" : "  +j";
    text += FormatMask(std::fabs(b), "#.0000");
    text += " ohm    SWR: ";
    text += FormatMask(swr, "##.0000");
    return text;
}

}  // namespace vantorel
