/*
 * Holds the built-in cable table and answers lookups on it. Datasheet losses are converted from
 * per 100 ft to per 100 m at compile time. FittedLines fits them to loss constants once, keeping
 * them in table order, so entry i of the fitted list belongs to kCables[i]. CableLine and
 * MatchingCable rely on that pairing.
 */
#include "calc/cable_list.h"

#include <array>
#include <cctype>
#include <vector>

namespace vantorel {

namespace {

// Datasheets give loss per 100 ft; the model works per 100 m.
constexpr double kFeetPerMetre = 1 / 0.3048;

// There are about 328.08 ft in 100 m, so the figure is scaled by feet per metre: RG-58's 4.9 dB
// per 100 ft at 100 MHz becomes about 16.08 dB per 100 m.
constexpr LossFigure Per100ft(double fMHz, double dbPer100ft) {
    return {fMHz, dbPer100ft * kFeetPerMetre};
}

// Typical published figures of each cable type (solid polyethylene
// dielectric where the type exists in several makes, foam where the type is
// foam by definition). Makes differ by some percent; a user with a
// particular datasheet edits the fields.
constexpr LossFigure kRg58[] = {Per100ft(10, 1.4), Per100ft(100, 4.9), Per100ft(1000, 20.0)};
constexpr LossFigure kRg8x[] = {Per100ft(10, 1.0), Per100ft(50, 2.3), Per100ft(150, 4.7),
                                Per100ft(450, 8.6)};
constexpr LossFigure kRg213[] = {Per100ft(10, 0.6), Per100ft(50, 1.3), Per100ft(144, 2.3),
                                 Per100ft(440, 4.1), Per100ft(1296, 7.5)};
constexpr LossFigure kRg174[] = {Per100ft(30, 4.56), Per100ft(150, 10.3)};
constexpr LossFigure kLmr400[] = {Per100ft(30, 0.7),  Per100ft(150, 1.5),  Per100ft(450, 2.7),
                                  Per100ft(900, 3.9), Per100ft(2500, 6.8), Per100ft(5800, 10.8)};
constexpr LossFigure kRg6[] = {Per100ft(55, 1.60), Per100ft(211, 3.05), Per100ft(400, 4.15),
                               Per100ft(750, 5.65), Per100ft(1000, 6.55)};
constexpr LossFigure kRg59[] = {Per100ft(30, 1.79), Per100ft(150, 4.11)};
constexpr LossFigure kTwinLead[] = {Per100ft(10, 0.3), Per100ft(100, 1.1), Per100ft(1000, 4.8)};
constexpr LossFigure kWindowLine[] = {Per100ft(10, 0.08), Per100ft(28, 0.146), Per100ft(100, 0.3)};

constexpr CableType kCables[] = {
    {"Ideal", 0, 1, {}},
    {"RG-58", 50, 0.66, kRg58},
    {"RG-8X", 50, 0.78, kRg8x},
    {"RG-213", 50, 0.66, kRg213},
    {"RG-174", 50, 0.66, kRg174},
    {"LMR-400", 50, 0.85, kLmr400},
    {"RG-6", 75, 0.85, kRg6},
    {"RG-59", 75, 0.66, kRg59},
    {"300 ohm twin-lead", 300, 0.80, kTwinLead},
    {"450 ohm window line", 450, 0.91, kWindowLine},
};

// A function-local static, so the fit runs on the first call only and every later call returns the
// same vector. The ideal line is fitted too, which keeps the indices aligned with kCables.
const std::vector<LineProperties>& FittedLines() {
    static const std::vector<LineProperties> lines = [] {
        std::vector<LineProperties> out;
        for (const CableType& cable : kCables) {
            LineProperties line{cable.vf, 0, 0};
            FitLossFigures(cable.figures.data(), static_cast<int>(cable.figures.size()), line.k1,
                           line.k2);
            out.push_back(line);
        }
        return out;
    }();
    return lines;
}

// Compares byte by byte after lowering each one; the cast to unsigned char keeps bytes above 127
// out of the negative range that std::tolower does not accept.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::span<const CableType> BuiltInCables() {
    return kCables;
}

LineProperties CableLine(const CableType& cable) {
    // Recognises a built-in entry by its address, not its name, and returns its cached fit; any
    // other CableType, even a copy of a built-in one, is fitted afresh.
    for (size_t i = 0; i < std::size(kCables); ++i)
        if (&kCables[i] == &cable) return FittedLines()[i];
    LineProperties line{cable.vf, 0, 0};
    FitLossFigures(cable.figures.data(), static_cast<int>(cable.figures.size()), line.k1, line.k2);
    return line;
}

int FindCable(std::string_view name) {
    for (size_t i = 0; i < std::size(kCables); ++i)
        if (SameName(kCables[i].name, name)) return static_cast<int>(i);
    return -1;
}

int MatchingCable(double impedanceOhms, const LineProperties& line) {
    if (line.IsIdeal()) return 0;
    // Starts at 1 because index 0, the ideal line, was answered above. Both comparisons are exact,
    // so only values taken unchanged from the table and its cached fit match; an edited constant
    // gives -1.
    for (size_t i = 1; i < std::size(kCables); ++i)
        if (kCables[i].impedanceOhms == impedanceOhms && FittedLines()[i] == line)
            return static_cast<int>(i);
    return -1;
}

}  // namespace vantorel
