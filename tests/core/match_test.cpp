/*
 * Checks the matching side of the program against independent arithmetic: E-series tables and
 * snapping, worked textbook examples, closed-form L-network, stub and quarter-wave identities, the
 * reasons given when no match exists, band figures drawn from SWR lists, and matching on a real
 * cable. MakeDocument builds a document holding one load at three frequencies, and RequestFor
 * points a MatchRequest at its last data set and middle point. SwrAfterAppending replays a
 * proposed network through a copy of the document's own chain, so every figure the assistant
 * reports is compared with what the document would show. ClosedForm and SameValues give the
 * expected networks without using the synthesis code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "calc/cable_list.h"
#include "calc/constants.h"
#include "calc/e_series.h"
#include "calc/frequency_order.h"
#include "calc/impedance.h"
#include "calc/transformation_type.h"
#include "document/document.h"
#include "match/match_assistant.h"
#include "match/synthesis.h"
#include "reference_cases.h"

namespace vantorel {
namespace {

using Complex = std::complex<double>;

using namespace element_code;

// NaN and infinity feed the odd-input cases of snapping, the no-solution reasons and the band
// figures.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A document with the given loads (ohms) at 0.8 f0, f0 and 1.25 f0, opened
// as a window opens one.
Document MakeDocument(Complex load, double z0, double f0) {
    Document doc;
    doc.SetCharacteristicImpedance(z0);
    // The design frequency sits at index 1, which RequestFor picks by default; indices 0 and 2
    // supply the off-frequency SWRs that each solution reports.
    std::vector<double> f{0.8 * f0, f0, 1.25 * f0};
    std::vector<double> r(3, load.real());
    std::vector<double> x(3, load.imag());
    doc.UpdatePoints(f, r, x);
    return doc;
}

// startStep is the highest set, so matching begins after every element already in the document;
// designPoint 1 is f0 in a document made by MakeDocument.
MatchRequest RequestFor(const Document& doc, int designPoint = 1) {
    MatchRequest q;
    q.store = &doc.Store();
    q.startStep = doc.Store().HighestSet();
    q.designPoint = designPoint;
    q.z0 = doc.CharacteristicImpedance();
    q.swrCircle = 2;
    return q;
}

// The SWR at the load of index `point` after appending `network` to a copy
// of the document, read from the document's own store as the table does.
double SwrAfterAppending(Document doc, const Network& network, int point) {
    // The document is taken by value, so appending the network with index -1 leaves the caller's
    // document unchanged.
    for (const Element& e : network) doc.UpdateTransformation(-1, e);
    const DataSetStore& store = doc.Store();
    const int last = store.HighestSet();
    const double z0 = doc.CharacteristicImpedance();
    const auto i = static_cast<size_t>(point);
    // The store holds values normalised to z0, so they are scaled back to ohms before ComputeSWR.
    return ComputeSWR(store.Resistances(last)[i] * z0, store.Reactances(last)[i] * z0, z0);
}

// ---------------------------------------------------------------- E series

// IEC 60063 E96, as printed.
constexpr int kPrintedE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
                               140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
                               196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
                               274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
                               383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
                               536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                               750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

TEST(ESeries, ThreeDigitSeriesAreThePrintedLists) {
    const auto e96 = ESeriesMantissas(ESeries::E96);
    // Besides the count, every entry must equal the table; on failure the streamed index names the
    // first entry that differs.
    ASSERT_EQ(e96.size(), std::size(kPrintedE96));
    for (size_t i = 0; i < e96.size(); ++i) EXPECT_EQ(e96[i], kPrintedE96[i]) << i;
    // E48 is every second E96 value.
    const auto e48 = ESeriesMantissas(ESeries::E48);
    ASSERT_EQ(e48.size(), 48u);
    // E48 is compared with the even indices 0, 2, 4 … of the same table.
    for (size_t i = 0; i < e48.size(); ++i) EXPECT_EQ(e48[i], kPrintedE96[2 * i]) << i;
}

TEST(ESeries, TwoDigitSeriesKeepTheTraditionalValues) {
    const auto e24 = ESeriesMantissas(ESeries::E24);
    ASSERT_EQ(e24.size(), 24u);
    // The eight that rounding 10^(i/24) does not give.
    int traditional = 0;
    for (size_t i = 0; i < e24.size(); ++i) {
        // The formula rounds 10·10^(i/24); for example i = 10 gives 26.1, so 26, where the series
        // holds 27, and that counts as one traditional value.
        const int formula = static_cast<int>(std::lround(10 * std::pow(10.0, i / 24.0)));
        if (formula != e24[i]) ++traditional;
    }
    // Exactly eight members differ from the formula, and each of the eight listed values must
    // still be present.
    EXPECT_EQ(traditional, 8);
    for (int v : {27, 30, 33, 36, 39, 43, 47, 82})
        EXPECT_NE(std::find(e24.begin(), e24.end(), v), e24.end()) << v;
    // E12 and E6 take every second and fourth E24 value.
    const auto e12 = ESeriesMantissas(ESeries::E12);
    const auto e6 = ESeriesMantissas(ESeries::E6);
    ASSERT_EQ(e12.size(), 12u);
    ASSERT_EQ(e6.size(), 6u);
    // E12 must equal entries 0, 2, 4 … of E24, and E6 must equal entries 0, 4, 8 ….
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(e12[i], e24[2 * i]);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(e6[i], e24[4 * i]);
}

TEST(ESeries, NamesReadBack) {
    // Each name round-trips through parsing, and parsing ignores case; an unknown or empty name
    // parses to a false result.
    for (ESeries s : kAllESeries) EXPECT_EQ(ParseESeries(ESeriesName(s)), s);
    EXPECT_EQ(ParseESeries("e12"), ESeries::E12);
    EXPECT_FALSE(ParseESeries("E13"));
    EXPECT_FALSE(ParseESeries(""));
}

TEST(ESeries, SnapsToTheNearestMemberOnALogScale) {
    struct Case {
        double value;
        ESeries series;
        double expected;
    };
    // Nearness is measured on a log scale. For 7.1 in E96 the neighbours are 6.98 and 7.15; the
    // ratios are 1.017 and 1.007, so 7.15 wins. For 123456 in E48 the ratios to 121000 and 127000
    // are 1.020 and 1.029, so 121000 wins. 0.0998 crosses into the next decade and snaps to 0.1.
    const Case cases[] = {
        {4.8, ESeries::E12, 4.7},       {5.2, ESeries::E12, 5.6},  // log midpoint 5.13
        {9.9, ESeries::E6, 10},         {0.00123, ESeries::E24, 0.0012}, {1e-3, ESeries::E96, 1e-3},
        {3.0e5, ESeries::E24, 3.0e5},   {0.3, ESeries::E12, 0.33},       {7.1, ESeries::E96, 7.15},
        {123456, ESeries::E48, 121000}, {0.0998, ESeries::E48, 0.1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SnapToSeries(c.value, c.series), c.expected)
            << c.value << " " << ESeriesName(c.series);
    }
    // Zero, negative, infinite and NaN inputs come back unchanged; NaN is checked with isnan,
    // because NaN never compares equal to itself.
    for (double odd : {0.0, -4.7, kInf, kNan}) {
        const double snapped = SnapToSeries(odd, ESeries::E24);
        EXPECT_TRUE(snapped == odd || (std::isnan(odd) && std::isnan(snapped)));
    }
}

TEST(ESeries, SnappedValuesAreMembersAndNoMemberIsNearer) {
    for (ESeries s : kAllESeries) {
        const int digits = ESeriesDigits(s);
        // The factor 1.0373 is not tied to any series, so about 640 values spread over ten decades
        // land at many positions between members.
        for (double v = 1.7e-4; v < 3e6; v *= 1.0373) {
            const double snapped = SnapToSeries(v, s);
            ASSERT_TRUE(IsSeriesValue(snapped, s)) << v << " -> " << snapped;
            // Brute force over the decades around v.
            const int decade = static_cast<int>(std::floor(std::log10(v)));
            for (int d = decade - 2; d <= decade + 2; ++d) {
                for (int m : ESeriesMantissas(s)) {
                    // A mantissa has `digits` digits, so m·10^(d−digits+1) puts it in decade d;
                    // for example, E24 with m = 47 and d = 0 gives 4.7.
                    const double member = m * std::pow(10.0, d - (digits - 1));
                    // The snapped value's log distance from v must not exceed any member's; 1e-12
                    // allows for rounding in log10.
                    EXPECT_LE(std::fabs(std::log10(snapped / v)),
                              std::fabs(std::log10(member / v)) + 1e-12)
                        << v << " " << ESeriesName(s) << " " << member;
                }
            }
        }
    }
    // 4.8 and 2.6 are not members, while 2.7e-9 is one, far below the range swept above.
    EXPECT_FALSE(IsSeriesValue(4.8, ESeries::E12));
    EXPECT_FALSE(IsSeriesValue(2.6, ESeries::E24));
    EXPECT_TRUE(IsSeriesValue(2.7e-9, ESeries::E24));
}

// ------------------------------------------------------- worked examples

// Worked examples of textbooks, from the reference table the manual's
// validation appendix is made of: every figure the book gives, on the
// network the program proposes.
TEST(MatchExamples, AgreeWithTheBooks) {
    // Each reference example is proposed anew, and its book figures are recomputed on the network
    // that ChosenNetwork selects.
    for (const reference::MatchExample& ex : reference::kMatchExamples) {
        SCOPED_TRACE(std::string(ex.source) + ": " + ex.what);
        const Complex load(ex.loadR, ex.loadX);
        const Synthesis s = reference::Propose(ex);
        // A zero network count in an example means the count is not checked.
        if (ex.networks != 0) {
            EXPECT_EQ(s.networks.size(), ex.networks);
        }
        const Network* n = reference::ChosenNetwork(ex, s);
        ASSERT_NE(n, nullptr);
        for (int i = 0; i < ex.figureCount; ++i) {
            const reference::BookFigure& f = ex.figures[i];
            EXPECT_NEAR(reference::FigureOf(f, *n, ex.z0, ex.fMHz, load), f.book, f.tolerance)
                << f.name;
        }
        // Only single open-stub examples go on to the document check below.
        if (ex.family != reference::Family::kSingleOpenStub) continue;
        // Stubs and lines of Z0; where the stub goes, the document's own line
        // gives the admittance the formula does.
        EXPECT_EQ((*n)[0].value, ex.z0);
        EXPECT_EQ((*n)[1].value, ex.z0);
        Document doc = MakeDocument(load, ex.z0, ex.fMHz);
        // Only the first element, the line from the load to the stub's place, is applied, so set 1
        // holds the impedance that the stub sees.
        doc.UpdateTransformation(-1, (*n)[0].type, (*n)[0].value, (*n)[0].value2);
        // The store holds normalised values.
        const Complex y =
            1.0 / Complex(doc.Store().Resistances(1)[1], doc.Store().Reactances(1)[1]);
        // The normalised admittance at that place must have g = 1 and |b| = 1.47; the sign of b is
        // left open.
        EXPECT_NEAR(y.real(), 1.00, 0.005);
        EXPECT_NEAR(std::fabs(y.imag()), 1.47, 0.005);
    }
}

// ----------------------------------------------------------- identities

// Loads over the whole chart: inside and outside the r = 1 and g = 1
// circles, on them, above, below and on the real axis.
std::vector<Complex> GridLoads(double z0) {
    std::vector<Complex> loads;
    // r and x are in units of z0, spanning inside, on and outside the unit circles and both
    // half-planes.
    for (double r : {0.05, 0.2, 0.5, 1.0, 1.7, 4.0, 25.0}) {
        for (double x : {-6.0, -1.0, -0.4, 0.0, 0.3, 1.0, 2.5}) {
            // The matched load z = z0 is skipped, because it has nothing to match and is reported
            // as a problem instead.
            if (r == 1 && x == 0) continue;
            loads.emplace_back(r * z0, x * z0);
        }
    }
    // On the g = 1 circle: y = 1 + jb.
    for (double b : {-2.0, 0.5}) loads.push_back(z0 / Complex(1, b));
    return loads;
}

TEST(MatchIdentities, EveryExactSolutionMatchesAtTheDesignFrequency) {
    for (double z0 : {50.0, 75.0}) {
        for (Complex load : GridLoads(z0)) {
            const Document doc = MakeDocument(load, z0, 14.2);
            const MatchResult result = Match(RequestFor(doc));
            ASSERT_TRUE(result.problems.empty()) << load;
            // Every grid load must get at least five solutions at both impedances, each giving an
            // SWR of 1 at f0 within 1e-9.
            ASSERT_GE(result.solutions.size(), 5u) << load;
            for (const MatchSolution& s : result.solutions) {
                EXPECT_NEAR(SwrAfterAppending(doc, s.elements, 1), 1, 1e-9)
                    << load << " " << s.family;
                // The figures of the assistant are the document's.
                EXPECT_EQ(s.swr[0], SwrAfterAppending(doc, s.elements, 0));
                EXPECT_EQ(s.swrAtF0, s.swr[1]);
            }
        }
    }
}

// The textbook formulas, written independently of the implementation:
// series-first exists for R <= Z0 (Pozar's "R_L < Z0" case, mirrored),
// shunt-first for G <= 1 / Z0; the single stub's positions from
// t = tan(beta d) = [X +- sqrt(R((Z0 - R)^2 + X^2) / Z0)] / (R - Z0), or
// t = -X / 2Z0 and the quarter wave when R = Z0.
struct Expected {
    std::vector<Network> lNetworks;  // element kinds and signs
    std::vector<double> stubPlaces;  // in wavelengths
};

// Builds the expected L networks of both signs for each orientation that exists, and the two
// single-stub places in wavelengths.
Expected ClosedForm(Complex z, double z0, double fMHz) {
    Expected e;
    const double omega = 2 * kPi * fMHz * 1e6;
    const double r = z.real(), x = z.imag();
    // A reactance in ohms becomes microhenries or picofarads at the design frequency. For example,
    // +30 Ω at 10 MHz gives 30/6.283e7 = 0.477 µH.
    auto series = [&](double ohms) {
        return ohms > 0 ? Element{kSeriesInductor, ohms / omega * 1e6, 0}
                        : Element{kSeriesCapacitor, -1 / (omega * ohms) * 1e12, 0};
    };
    // A susceptance in siemens becomes picofarads or microhenries in the same way.
    auto shunt = [&](double siemens) {
        return siemens > 0 ? Element{kShuntCapacitor, siemens / omega * 1e12, 0}
                           : Element{kShuntInductor, -1 / (omega * siemens) * 1e6, 0};
    };
    if (r <= z0) {
        for (double sign : {1.0, -1.0}) {
            // For a series element first, xs brings R + jX onto the g = 1/z0 circle, and b cancels
            // the remaining susceptance. For 25 Ω and z0 = 50: xs = ±25 and b = ±0.02, because
            // 1/(25+j25) = 0.02 − j0.02.
            const double xs = sign * std::sqrt(r * (z0 - r)) - x;
            const double b = sign * std::sqrt((z0 - r) / r) / z0;
            Network n;
            // Elements that come out near zero, relative to z0, are left out, as the synthesis
            // does.
            if (std::fabs(xs) > 1e-7 * z0) n.push_back(series(xs));
            if (std::fabs(b) > 1e-7 / z0) n.push_back(shunt(b));
            e.lNetworks.push_back(n);
        }
    }
    const Complex y = 1.0 / z;
    const double g = y.real(), bl = y.imag(), y0 = 1 / z0;
    // The dual case: a shunt element first, written with admittances, exists when g ≤ 1/z0.
    if (g <= y0) {
        for (double sign : {1.0, -1.0}) {
            const double b = sign * std::sqrt(g * (y0 - g)) - bl;
            const double xs = sign * std::sqrt((y0 - g) / g) / y0;
            Network n;
            if (std::fabs(b) > 1e-7 / z0) n.push_back(shunt(b));
            if (std::fabs(xs) > 1e-7 * z0) n.push_back(series(xs));
            e.lNetworks.push_back(n);
        }
    }
    // Maps t = tan(βd) to βd in [0, π) and then to wavelengths in [0, 0.5). For example, t = −0.5
    // gives (π − 0.464)/2π = 0.426.
    auto place = [&](double t) { return (t >= 0 ? std::atan(t) : kPi + std::atan(t)) / (2 * kPi); };
    // When r = z0 the formula's denominator vanishes, so the closed form switches to the
    // unit-circle case.
    if (std::fabs(r - z0) > 1e-9 * z0) {
        const double root = std::sqrt(r * ((z0 - r) * (z0 - r) + x * x) / z0);
        e.stubPlaces = {place((x + root) / (r - z0)), place((x - root) / (r - z0))};
    } else {
        e.stubPlaces = {place(-x / (2 * z0)), 0.25};
    }
    return e;
}

// Networks are the same when their sizes and element types agree and their values agree to 1e-7
// relative; value2 is not compared.
bool SameValues(const Network& a, const Network& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || std::fabs(a[i].value - b[i].value) > 1e-7 * a[i].value)
            return false;
    }
    return true;
}

TEST(MatchIdentities, NoSolutionOfTheClosedFormsIsMissing) {
    // lambda is the free-space wavelength in metres, 300/f0 with f0 in MHz.
    const double z0 = 50, f0 = 7.1, lambda = 300 / f0;
    for (Complex load : GridLoads(z0)) {
        const Expected expected = ClosedForm(load, z0, f0);
        const Synthesis l = LNetworks(load, z0, f0);
        for (const Network& n : expected.lNetworks) {
            const bool found = std::any_of(l.networks.begin(), l.networks.end(),
                                           [&](const Network& m) { return SameValues(n, m); });
            EXPECT_TRUE(found) << load << " L network of " << n.size() << " elements";
        }
        // Listed once each: no two offered networks are the same.
        for (size_t i = 0; i < l.networks.size(); ++i)
            for (size_t j = i + 1; j < l.networks.size(); ++j)
                EXPECT_FALSE(SameValues(l.networks[i], l.networks[j])) << load;

        // Open and shorted stubs must each yield two networks that cover both closed-form places.
        for (bool shorted : {false, true}) {
            const Synthesis s = SingleStubs(load, z0, f0, shorted);
            ASSERT_EQ(s.networks.size(), 2u) << load;
            for (double d : expected.stubPlaces) {
                const bool found =
                    std::any_of(s.networks.begin(), s.networks.end(), [&](const Network& m) {
                        // A one-element network puts the stub at the load, which counts as place
                        // 0.
                        const double place = m.size() == 2 ? m[0].value2 / lambda : 0;
                        // A place of half a wavelength is the same point as the load, so a match
                        // shifted by 0.5 also counts.
                        return std::fabs(place - d) < 1e-9 || std::fabs(place - d + 0.5) < 1e-9;
                    });
                EXPECT_TRUE(found) << load << " stub at " << d << " wavelengths";
            }
            // The stub, which is the last element, and any line before it must be shorter than
            // half a wavelength.
            for (const Network& m : s.networks) {
                EXPECT_LT(m.back().value2, lambda / 2);
                if (m.size() == 2) {
                    EXPECT_LT(m[0].value2, lambda / 2);
                }
            }
        }
        const Synthesis q = QuarterWaveTransformers(load, z0, f0);
        EXPECT_EQ(q.networks.size(), 2u) << load;
    }
}

TEST(MatchIdentities, AnElementThatComesOutZeroIsLeftOutAndListedOnce) {
    // At 10 MHz, 50+j30 lies on the r = 1 circle, so a single series capacitor of −30 Ω matches
    // it. Exactly one single-element network must appear, not one for each sign.
    const double omega = 2 * kPi * 10e6;
    // On the r = 1 circle: one series capacitor cancels +j30.
    Synthesis s = LNetworks({50, 30}, 50, 10);
    int single = 0;
    for (const Network& n : s.networks) {
        if (n.size() != 1) continue;
        ++single;
        ASSERT_EQ(n[0].type, kSeriesCapacitor);
        EXPECT_NEAR(-1 / (n[0].value * 1e-12 * omega), -30, 1e-9);
    }
    EXPECT_EQ(single, 1);
    // On the g = 1 circle: one shunt inductor cancels +j0.01 S.
    s = LNetworks(1.0 / Complex(0.02, 0.01), 50, 10);
    single = 0;
    for (const Network& n : s.networks) {
        if (n.size() != 1) continue;
        ++single;
        ASSERT_EQ(n[0].type, kShuntInductor);
        EXPECT_NEAR(-1 / (n[0].value * 1e-6 * omega), -0.01, 1e-12);
    }
    EXPECT_EQ(single, 1);
}

TEST(MatchIdentities, QuarterWaveLeavesOutALineOfNoLength) {
    // The wavelength is 10 m at 30 MHz, so every line and section is 2.5 m long.
    const double lambda = 300.0 / 30;
    struct Case {
        Complex load;
        size_t firstSize;   // to the voltage maximum
        size_t secondSize;  // to the minimum
        double firstSection, secondSection;
    };
    // 100 Ω already sits at a voltage maximum, so that network is the section alone, at √5000;
    // reaching the minimum of 2500/100 = 25 Ω needs a quarter-wave line. For 20 Ω the roles swap:
    // the maximum is 125 Ω and the load itself is the minimum.
    const Case cases[] = {
        {{100, 0}, 1, 2, std::sqrt(50.0 * 100), std::sqrt(50.0 * 25)},
        {{20, 0}, 2, 1, std::sqrt(50.0 * 125), std::sqrt(50.0 * 20)},
    };
    for (const Case& c : cases) {
        const Synthesis s = QuarterWaveTransformers(c.load, 50, 30);
        ASSERT_EQ(s.networks.size(), 2u);
        EXPECT_EQ(s.networks[0].size(), c.firstSize);
        EXPECT_EQ(s.networks[1].size(), c.secondSize);
        EXPECT_NEAR(s.networks[0].back().value, c.firstSection, 1e-9);
        EXPECT_NEAR(s.networks[1].back().value, c.secondSection, 1e-9);
        for (const Network& n : s.networks) {
            EXPECT_DOUBLE_EQ(n.back().value2, lambda / 4);
            if (n.size() == 2) {
                EXPECT_NEAR(n[0].value2, lambda / 4, 1e-12);
            }
        }
    }
}

TEST(MatchIdentities, TheStubOnTheUnitCircleIncludesTheQuarterWavePlace) {
    const double lambda = 300.0 / 100;
    // The shorted-stub places for 50+j50 are the quarter wave and the t = −x/2z0 = −0.5 place from
    // ClosedForm, which is 0.426.
    const Synthesis s = SingleStubs({50, 50}, 50, 100, true);
    ASSERT_EQ(s.networks.size(), 2u);
    std::vector<double> places;
    for (const Network& n : s.networks) places.push_back(n[0].value2 / lambda);
    std::sort(places.begin(), places.end());
    EXPECT_NEAR(places[0], 0.25, 1e-12);
    EXPECT_NEAR(places[1], (kPi - std::atan(0.5)) / (2 * kPi), 1e-12);
}

TEST(MatchIdentities, EverySeriesSnappedValueIsAMemberAndReChecked) {
    const Document doc = MakeDocument({12, -31}, 50, 3.6);
    MatchRequest q = RequestFor(doc);
    // Three series are requested for the L family only, so each exact network yields one snapped
    // copy per series.
    q.series = {ESeries::E6, ESeries::E24, ESeries::E96};
    q.families = {MatchFamily::L};
    const MatchResult result = Match(q);
    size_t exact = 0, snapped = 0;
    for (const MatchSolution& s : result.solutions) {
        if (!s.snapped) {
            ++exact;
            EXPECT_EQ(s.family, "L");
            continue;
        }
        ++snapped;
        EXPECT_EQ(s.family, "L_" + std::string(ESeriesName(s.series)));
        for (const Element& e : s.elements) EXPECT_TRUE(IsSeriesValue(e.value, s.series));
        for (size_t i = 0; i < s.swr.size(); ++i)
            EXPECT_EQ(s.swr[i], SwrAfterAppending(doc, s.elements, static_cast<int>(i)));
    }
    // 12−j31 has R < 50 and G ≈ 0.011 < 0.02, so both orientations exist in both signs, giving
    // four exact and twelve snapped solutions.
    EXPECT_EQ(exact, 4u);
    EXPECT_EQ(snapped, 3 * exact);
    // Solutions are ordered from the lowest worst-case SWR to the highest.
    for (size_t i = 1; i < result.solutions.size(); ++i)
        EXPECT_LE(result.solutions[i - 1].worstSwr, result.solutions[i].worstSwr);
}

// ---------------------------------------------------------- no solution

TEST(MatchProblems, EachFamilyGivesAReasonAndNoNumbers) {
    struct Case {
        Complex load;
        double f0;
        const char* words;
    };
    // Negative or zero R, a non-finite load, a zero or infinite design frequency and an already
    // matched load must each give no error, no solutions, and three problems whose reasons contain
    // the case's words.
    const Case cases[] = {
        {{-20, 5}, 10, "not positive"},    {{0, 50}, 10, "not positive"},
        {{kNan, 0}, 10, "not finite"},     {{50, kInf}, 10, "not finite"},
        {{30, 10}, 0, "design frequency"}, {{30, 10}, kInf, "design frequency"},
        {{50, 0}, 10, "already Z0"},
    };
    for (const Case& c : cases) {
        DataSetStore store;
        DataSet loads;
        loads.freqs = {c.f0};
        loads.resistances = {c.load.real()};
        loads.reactances = {c.load.imag()};
        // The store holds a single data set with a single point at the case's frequency.
        store.AddValueToArrays(loads, 50);
        MatchRequest q;
        q.store = &store;
        q.z0 = 50;
        q.series = {ESeries::E12};
        const MatchResult result = Match(q);
        EXPECT_TRUE(result.error.empty());
        EXPECT_TRUE(result.solutions.empty()) << c.words;
        ASSERT_EQ(result.problems.size(), 3u) << c.words;
        for (const MatchFamilyProblem& p : result.problems)
            EXPECT_NE(p.reason.find(c.words), std::string::npos) << p.reason;
    }
}

TEST(MatchProblems, ARequestWithoutSuchAStepOrLoadIsAnError) {
    const Document doc = MakeDocument({30, 10}, 50, 5);
    MatchRequest q = RequestFor(doc);
    // The document holds only the loads, so step 1 does not exist; design point 3 is past the
    // three points.
    q.startStep = 1;
    EXPECT_FALSE(Match(q).error.empty());
    q = RequestFor(doc, 3);
    EXPECT_FALSE(Match(q).error.empty());
}

// --------------------------------------------------------- band figures

TEST(MatchBand, RunAroundTheDesignPointWithinTheCircle) {
    const double freqs[] = {1, 2, 3, 4, 5, 6, 7};
    struct Case {
        std::vector<double> swr;
        int design;
        double circle;
        bool hasBand;
        double low, high, worst, best;
    };
    // In the first case the run starts at 4 MHz and grows while SWR ≤ 2, covering 2–5 MHz, and
    // stops at 2.5 and 3. A NaN ends the run and makes the worst SWR infinite. A design SWR above
    // the circle means no band. A negative SWR also makes the worst SWR infinite.
    const Case cases[] = {
        {{3, 1.5, 1.2, 1, 1.4, 2.5, 1.1}, 3, 2, true, 2, 5, 3, 1},
        {{1, 1, 1, 1, 1, 1, 1}, 0, 1, true, 1, 7, 1, 1},
        {{1.1, 3, 1, 1.2, kNan, 1.05, 1.3}, 2, 1.5, true, 3, 4, kInf, 1},
        {{1.1, 1.2, 2.5, 1.2, 1.1, 1.0, 1.3}, 2, 2, false, kNan, kNan, 2.5, 1},
        {{-3, 1.2, 1.1, 1.3, 1.2, 1.0, 1.3}, 1, 0, false, kNan, kNan, kInf, 1},
    };
    for (const Case& c : cases) {
        MatchSolution s;
        s.swr = c.swr;
        ComputeBandFigures(s, freqs, FrequencyOrder(freqs, 7), c.design, c.circle);
        EXPECT_EQ(s.hasBand, c.hasBand);
        EXPECT_EQ(s.swrAtF0, c.swr[static_cast<size_t>(c.design)]);
        EXPECT_EQ(s.worstSwr, c.worst);
        EXPECT_EQ(s.bestSwr, c.best);
        if (c.hasBand) {
            EXPECT_EQ(s.bandLowMHz, c.low);
            EXPECT_EQ(s.bandHighMHz, c.high);
        }
    }
}

TEST(MatchBand, RunFollowsFrequencyNotFileOrder) {
    // As a file may hold them: 3, 1, 2, 5, 4 MHz.
    const double freqs[] = {3, 1, 2, 5, 4};
    MatchSolution s;
    s.swr = {1, 1.5, 2.5, 1.2, 1.1};
    ComputeBandFigures(s, freqs, FrequencyOrder(freqs, 5), 0, 2);
    ASSERT_TRUE(s.hasBand);
    EXPECT_EQ(s.bandLowMHz, 3);  // 2 MHz is outside
    EXPECT_EQ(s.bandHighMHz, 5);
}

TEST(MatchBand, DesignPointNearestTheMiddleOfTheBand) {
    const double freqs[] = {1, 2, 3.4, 3.6, 10};
    // The middle of the band 1–10 MHz is 5.5 MHz; 3.6 MHz at index 3 is 1.9 away, which is nearer
    // than 10 MHz at 4.5.
    EXPECT_EQ(MiddleDesignPoint(freqs, 5), 4 - 1 + 0);  // middle 5.5: 3.6 is nearest
    const double withNan[] = {2, 4, kNan};
    // NaN is passed over, so the middle is 3 MHz and 2 and 4 MHz tie; an empty list gives −1.
    EXPECT_EQ(MiddleDesignPoint(withNan, 3), 0);  // a tie takes the lower
    EXPECT_EQ(MiddleDesignPoint(freqs, 0), -1);
    // A target outside the band goes to the nearest end: 9 MHz gives index 4 and −100 gives index
    // 0.
    EXPECT_EQ(NearestDesignPoint(freqs, 5, 9), 4);
    EXPECT_EQ(NearestDesignPoint(freqs, 5, -100), 0);
}

TEST(MatchBand, FamiliesAskedAreTheOnesGiven) {
    const Document doc = MakeDocument({12, -31}, 50, 3.6);
    MatchRequest q = RequestFor(doc);
    // The quarter-wave family alone gives two solutions; the stub family gives four, half of them
    // open.
    q.families = {MatchFamily::QuarterWave};
    MatchResult result = Match(q);
    ASSERT_EQ(result.solutions.size(), 2u);
    for (const MatchSolution& s : result.solutions) EXPECT_EQ(s.family, "qw");
    q.families = {MatchFamily::Stub};
    result = Match(q);
    ASSERT_EQ(result.solutions.size(), 4u);
    int open = 0;
    for (const MatchSolution& s : result.solutions) open += s.family == "stub_open";
    EXPECT_EQ(open, 2);
}

// ------------------------------------------------------------ on a cable

// Stubs and lines cut from a real cable. Without loss a line of velocity
// factor v is the free-space line of length / v, so every length is the
// free-space one times v and the match is as exact as before. With loss the
// line and stub are tuned again and still match at f0, checked through the
// document's own chain; the quarter-wave section keeps its lossless cut and
// comes close. Every line carries the cable; the L-networks stay as they
// are.
TEST(MatchOnCable, LinesAndStubsAreCutFromTheCable) {
    // FindCable returns an index into the built-in list, and CableLine turns that entry into line
    // properties.
    const LineProperties rg58 = CableLine(BuiltInCables()[static_cast<size_t>(FindCable("RG-58"))]);
    const LineProperties ladder =
        CableLine(BuiltInCables()[static_cast<size_t>(FindCable("450 Ohm window line"))]);
    struct Case {
        Complex load;
        double f0;
        LineProperties cable;
    };
    // The cases cover two lossless velocity factors, RG-58 at two frequencies, the window line,
    // and a custom lossy line.
    const Case cases[] = {
        {{25, -30}, 14.2, {0.66, 0, 0}}, {{150, 60}, 7.1, {0.8, 0, 0}},
        {{25, -30}, 14.2, rg58},         {{150, 60}, 144, rg58},
        {{12, 40}, 3.6, ladder},         {{90, -120}, 28.5, {0.85, 0.5, 0.002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.load << " at " << c.f0 << " MHz, VF " << c.cable.vf
                                        << ", k1 " << c.cable.k1);
        const Document doc = MakeDocument(c.load, 50, c.f0);
        MatchRequest q = RequestFor(doc);
        const MatchResult free = Match(q);
        q.cable = c.cable;
        const MatchResult cut = Match(q);
        ASSERT_EQ(cut.solutions.size(), free.solutions.size());
        const bool lossless = c.cable.k1 == 0 && c.cable.k2 == 0;
        for (const MatchSolution& s : cut.solutions) {
            // Its free-space counterpart: same family, same element kinds,
            // lengths in proportion.
            const MatchSolution* twin = nullptr;
            for (const MatchSolution& f : free.solutions) {
                if (f.family != s.family || f.elements.size() != s.elements.size()) continue;
                bool same = true;
                for (size_t i = 0; i < f.elements.size(); ++i) {
                    const Element &a = f.elements[i], &b = s.elements[i];
                    // Lengths are compared after dividing by vf, within 3% of a free-space
                    // wavelength, so retuned lossy lengths still find their twin; L networks have
                    // zero value2 on both sides.
                    same = same && a.type == b.type && a.value == b.value &&
                           std::fabs(b.value2 / c.cable.vf - a.value2) <= 0.03 * (300 / c.f0);
                }
                if (same) twin = &f;
            }
            ASSERT_NE(twin, nullptr) << s.family;
            for (size_t i = 0; i < s.elements.size(); ++i) {
                const Element& e = s.elements[i];
                // Only line elements carry the cable; all other elements keep default line
                // properties.
                const bool line = IsLineTransformationType(*e.Kind());
                EXPECT_EQ(e.line, line ? c.cable : LineProperties{}) << s.family;
                // Without loss, and for quarter-wave sections, each line length is exactly the
                // free-space length times vf.
                if (lossless || s.family == "qw") {
                    EXPECT_EQ(e.value2, twin->elements[i].value2 * (line ? c.cable.vf : 1));
                }
            }
            // The reported swrAtF0 must equal the document's chain to the last bit of a double.
            const double swr = SwrAfterAppending(doc, s.elements, 1);
            EXPECT_DOUBLE_EQ(s.swrAtF0, swr) << s.family;
            // Two-element stubs are retuned for loss and L networks use no line, so both match
            // within 1e-6; quarter-wave sections and stubs at the load on a lossy cable need only
            // stay under 1.2.
            const bool tuned = s.family.starts_with("stub") && s.elements.size() == 2;
            if (lossless || tuned || s.family.starts_with("L"))
                EXPECT_NEAR(swr, 1, 1e-6) << s.family;
            else
                EXPECT_LT(swr, 1.2) << s.family;
        }
    }
}

}  // namespace
}  // namespace vantorel
