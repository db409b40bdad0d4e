#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stop_token>
#include <vector>

#include "calc/dissipation.h"
#include "calc/e_series.h"
#include "calc/element.h"
#include "calc/impedance.h"
#include "calc/lumped.h"
#include "document/document.h"
#include "match/band_optimizer.h"
#include "match/bode_fano.h"
#include "match/ladder_kernel.h"
#include "text/number_text.h"
#include "tune/tuning_step.h"

namespace vantorel {
namespace {

using Complex = std::complex<double>;

// A document whose loads are `model(fMHz)` (ohms) at `count` frequencies
// evenly spread from lowMHz to highMHz.
template <class Model>
Document ModelDocument(Model model, double lowMHz, double highMHz, int count, double z0 = 50) {
    Document doc;
    doc.SetCharacteristicImpedance(z0);
    std::vector<double> f, r, x;
    for (int i = 0; i < count; ++i) {
        const double fi = lowMHz + (highMHz - lowMHz) * i / (count - 1);
        const Complex z = model(fi);
        f.push_back(fi);
        r.push_back(z.real());
        x.push_back(z.imag());
    }
    doc.UpdatePoints(f, r, x);
    return doc;
}

BandOptimizeRequest RequestFor(const Document& doc, std::vector<FrequencyBand> bands) {
    BandOptimizeRequest q;
    q.store = &doc.Store();
    q.startStep = doc.Store().HighestSet();
    q.z0 = doc.CharacteristicImpedance();
    q.bands = std::move(bands);
    return q;
}

const BandSolution* Find(const BandOptimizeResult& r, const std::string& family, int parts) {
    for (const BandSolution& s : r.solutions) {
        if (s.family == family && s.parts == parts) return &s;
    }
    return nullptr;
}

Complex SeriesRC(double fMHz, double rOhm, double cPf) {
    return {rOhm, SeriesCapacitorReactance(fMHz, cPf)};
}

// Fano's example: 15 ohms in series with 0.5 pF over 8 to 18 GHz can be held
// at best to an SWR of 1.269; the other one-reactance limits follow from the
// same integrals, worked by hand: |G| = exp(-pi / (R C dw)) and so on.
TEST(BodeFano, ReproducesTheLimitOfOneReactanceLoads) {
    struct Case {
        OneReactanceModel model;
        double rOhm, lUh, cPf, lowMHz, highMHz, gamma;
    };
    const double w1 = 2 * M_PI * 100e6, w2 = 2 * M_PI * 200e6;
    const Case cases[] = {
        {OneReactanceModel::kSeriesRC, 15, NAN, 0.5, 8000, 18000,
         std::exp(-M_PI * 15 * 0.5e-12 / (1 / (2 * M_PI * 8e9) - 1 / (2 * M_PI * 18e9)))},
        {OneReactanceModel::kParallelRC, 100, NAN, 10, 100, 200,
         std::exp(-M_PI / (100 * 10e-12 * (w2 - w1)))},
        {OneReactanceModel::kSeriesRL, 20, 0.1, NAN, 100, 200,
         std::exp(-M_PI * 20 / (0.1e-6 * (w2 - w1)))},
        {OneReactanceModel::kParallelRL, 200, 0.05, NAN, 100, 200,
         std::exp(-M_PI * 0.05e-6 / 200 / (1 / w1 - 1 / w2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OneReactanceModelKey(c.model)));
        auto model = [&](double f) -> Complex {
            const double w = 2 * M_PI * f * 1e6;
            switch (c.model) {
                case OneReactanceModel::kSeriesRC:
                    return {c.rOhm, -1 / (w * c.cPf * 1e-12)};
                case OneReactanceModel::kSeriesRL:
                    return {c.rOhm, w * c.lUh * 1e-6};
                case OneReactanceModel::kParallelRC:
                    return 1.0 / Complex(1 / c.rOhm, w * c.cPf * 1e-12);
                default:
                    return 1.0 / Complex(1 / c.rOhm, -1 / (w * c.lUh * 1e-6));
            }
        };
        const Document doc = ModelDocument(model, c.lowMHz, c.highMHz, 51);
        const BandBound bound = ComputeBandBound(doc.Store(), 0, 50, {{c.lowMHz, c.highMHz}});
        ASSERT_TRUE(bound.error.empty()) << bound.error;
        const OneReactanceFit& best = bound.fits.front();
        EXPECT_EQ(best.model, c.model);
        EXPECT_LT(best.fitError, 1e-9);
        EXPECT_NEAR(best.rOhm, c.rOhm, 1e-6 * c.rOhm);
        EXPECT_NEAR(best.boundGamma, c.gamma, 1e-4);
    }
    // The textbook figure itself.
    const Document fano =
        ModelDocument([](double f) { return SeriesRC(f, 15, 0.5); }, 8000, 18000, 101);
    const BandBound b = ComputeBandBound(fano.Store(), 0, 50, {{8000, 18000}});
    ASSERT_FALSE(b.fits.empty());
    EXPECT_NEAR(b.fits.front().boundSwr, 1.269, 5e-4);
}

TEST(BodeFano, ResistorAndRefusals) {
    const Document doc = ModelDocument([](double) { return Complex(75, 0); }, 10, 30, 11);
    BandBound b = ComputeBandBound(doc.Store(), 0, 50, {{10, 30}});
    ASSERT_FALSE(b.fits.empty());
    EXPECT_EQ(b.fits.front().model, OneReactanceModel::kResistor);
    EXPECT_EQ(b.fits.front().boundGamma, 0);
    EXPECT_EQ(b.fits.front().boundSwr, 1);
    EXPECT_EQ(ComputeBandBound(doc.Store(), 0, 50, {{40, 50}}).error, "no loads in the band");
}

// A dipole across its resonance (series R, L and C) is no one-reactance
// load: its best fit is far off, and its "limit" of SWR 1 is not shown. The
// textbook load fits and is.
TEST(BodeFano, OnlyAFitThatHoldsGivesALimitToShow) {
    const Document dipole = ModelDocument(
        [](double f) {
            const double w = 2 * M_PI * f * 1e6;
            return Complex(70, w * 5e-6 - 1 / (w * 25e-12));  // resonant near 14.2 MHz
        },
        13, 15.5, 101);
    const BandBound resonant = ComputeBandBound(dipole.Store(), 0, 50, {{13, 15.5}});
    ASSERT_FALSE(resonant.fits.empty());
    EXPECT_GT(resonant.fits.front().fitError, kMaxTrustedFitError);
    EXPECT_EQ(TrustedFit(resonant), nullptr);
    const Document fano =
        ModelDocument([](double f) { return SeriesRC(f, 15, 0.5); }, 8000, 18000, 101);
    const BandBound textbook = ComputeBandBound(fano.Store(), 0, 50, {{8000, 18000}});
    ASSERT_NE(TrustedFit(textbook), nullptr);
    EXPECT_EQ(TrustedFit(textbook), &textbook.fits.front());
    EXPECT_EQ(TrustedFit(ComputeBandBound(fano.Store(), 0, 50, {{1, 2}})), nullptr);
}

// No lossless network beats the Bode-Fano limit: every ladder the search
// proposes for a series RC load stays above it, and four parts come
// reasonably close to it over a 2:1 band.
TEST(BandOptimizer, LaddersRespectTheBodeFanoLimitAndApproachIt) {
    const Document doc = ModelDocument([](double f) { return SeriesRC(f, 15, 20); }, 100, 200, 201);
    BandOptimizeRequest q = RequestFor(doc, {{100, 200}});
    q.series = {ESeries::E24};
    const BandOptimizeResult r = OptimizeBand(q);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const BandBound bound = ComputeBandBound(doc.Store(), 0, 50, q.bands);
    const double limit = bound.fits.front().boundGamma;
    ASSERT_EQ(r.solutions.size(), 8u);
    for (const BandSolution& s : r.solutions) EXPECT_GE(s.worstGamma, limit - 1e-12);
    const BandSolution* four = Find(r, "ladder", 4);
    const BandSolution* one = Find(r, "ladder", 1);
    ASSERT_TRUE(four && one);
    EXPECT_LT(four->worstGamma, one->worstGamma);
    EXPECT_EQ(r.solutions.front().parts, 4);
}

// The mean mismatch loss as objective, on a 10-ohm resistor over a 3:1
// band: for every part count its best ladder loses on average no more than
// the ladder of the smallest worst SWR, which in turn has the smaller worst
// SWR; the reported mean is -10 log10(1 - |Gamma|^2) of the reported SWRs,
// and the rows go by it.
TEST(BandOptimizer, MeanMismatchLossObjective) {
    const Document doc = ModelDocument([](double) { return Complex(10, 0); }, 10, 30, 101);
    BandOptimizeRequest q = RequestFor(doc, {{10, 30}});
    q.maxParts = 3;
    const BandOptimizeResult worst = OptimizeBand(q);
    q.objective = BandObjective::kMeanMismatchLoss;
    const BandOptimizeResult mean = OptimizeBand(q);
    ASSERT_TRUE(mean.error.empty()) << mean.error;
    ASSERT_EQ(mean.solutions.size(), 3u);
    for (int parts = 1; parts <= 3; ++parts) {
        SCOPED_TRACE(parts);
        const BandSolution* m = Find(mean, "ladder", parts);
        const BandSolution* w = Find(worst, "ladder", parts);
        ASSERT_TRUE(m && w);
        EXPECT_LE(m->meanMismatchLossDb, w->meanMismatchLossDb + 1e-6);
        EXPECT_LE(w->worstSwr, m->worstSwr + 1e-9);
        double loss = 0;
        int count = 0;
        for (double swr : m->swr) {
            const double g = (swr - 1) / (swr + 1);
            loss += -10 * std::log10(1 - g * g);
            ++count;
        }
        EXPECT_NEAR(m->meanMismatchLossDb, loss / count, 1e-9);
    }
    // Two parts of a lowpass already do better on average than one.
    EXPECT_LT(Find(mean, "ladder", 2)->meanMismatchLossDb,
              Find(mean, "ladder", 1)->meanMismatchLossDb);
    for (size_t i = 1; i < mean.solutions.size(); ++i)
        EXPECT_LE(mean.solutions[i - 1].meanMismatchLossDb, mean.solutions[i].meanMismatchLossDb);
}

// The figures are what the document does once the network is appended,
// the E24 values are members of the series, the list is sorted, and the
// same request gives the same answer to the bit whatever the threads.
TEST(BandOptimizer, FiguresAreTheDocumentsOwnAndRepeatable) {
    const Document doc =
        ModelDocument([](double f) { return Complex(12 + 0.1 * f, 3 * f - 90); }, 20, 40, 61);
    BandOptimizeRequest q = RequestFor(doc, {{22, 26}, {33, 38}});
    q.maxParts = 3;
    q.series = {ESeries::E24, ESeries::E12};
    q.lines = true;
    q.stubs = true;
    q.threads = 1;
    const BandOptimizeResult one = OptimizeBand(q);
    q.threads = 2;
    const BandOptimizeResult two = OptimizeBand(q);
    // 1 to 3 parts, exact, E24 and E12, of ladders, line ladders and stub
    // ladders.
    ASSERT_EQ(one.solutions.size(), 27u);
    ASSERT_EQ(two.solutions.size(), one.solutions.size());
    EXPECT_EQ(one.bandLowMHz, 22);
    EXPECT_EQ(one.bandHighMHz, 38);
    for (size_t i = 0; i < one.solutions.size(); ++i) {
        const BandSolution& s = one.solutions[i];
        EXPECT_EQ(s.elements, two.solutions[i].elements);
        EXPECT_EQ(s.family, two.solutions[i].family);
        if (i > 0) {
            EXPECT_GE(s.worstSwr, one.solutions[i - 1].worstSwr);
        }
        for (const Element& e : s.elements) {
            // Values a person can read and build: at most six significant
            // digits, as a tuned value keeps.
            for (const double v : {e.value, e.value2})
                EXPECT_EQ(RoundToDigits(v, 6), v) << GeneralNumberText(v);
            if (e.type == 4 || e.type == 5 || e.type == 6) {
                EXPECT_EQ(s.family.rfind(e.type == 4 ? "line" : "stub", 0), 0u);
                EXPECT_EQ(e.value, 50);
                continue;
            }
            if (s.snapped) {
                EXPECT_TRUE(IsSeriesValue(e.value, s.series)) << e.value;
            }
            // A real part: 0.05 ohm to 20 kohm at the centre, sqrt(22 * 38) MHz.
            const std::optional<ElementFigures> alone =
                ElementAlone(*e.Kind(), e.value, 0, std::sqrt(22.0 * 38.0));
            ASSERT_TRUE(alone);
            const double ohms = alone->placement == ElementPlacement::kSeries
                                    ? std::fabs(alone->reactance)
                                    : 1 / std::fabs(alone->susceptance);
            // (to the six digits a value keeps)
            EXPECT_GE(ohms, 0.05 * (1 - 1e-5));
            EXPECT_LE(ohms, 20000 * (1 + 1e-5));
        }
        Document appended = doc;
        for (const Element& e : s.elements) appended.UpdateTransformation(-1, e);
        const DataSetStore& st = appended.Store();
        const int last = st.HighestSet();
        double worst = 1;
        for (size_t p = 0; p < st.PointCount(); ++p) {
            const double swr =
                ComputeSWR(st.Resistances(last)[p] * 50, st.Reactances(last)[p] * 50, 50);
            EXPECT_NEAR(s.swr[p], swr, 1e-9);
            if (InBands(st.Freqs(last)[p], q.bands)) worst = std::max(worst, swr);
        }
        EXPECT_NEAR(s.worstSwr, worst, 1e-9);
    }
}

// The search's own loop agrees with the document's evaluation for every
// part kind in both places and for a z0 line before the parts.
TEST(LadderKernel, AgreesWithTheDocumentsEvaluation) {
    const Document doc =
        ModelDocument([](double f) { return Complex(12 + 0.1 * f, 3 * f - 90); }, 20, 40, 41);
    const double fc = 30, z0 = 50, w = 2 * M_PI * fc * 1e6;
    LadderPoints points;
    const DataSetStore& st = doc.Store();
    for (size_t i = 0; i < st.PointCount(); ++i)
        points.Add(st.Freqs(0)[i] / fc, st.Resistances(0)[i], st.Reactances(0)[i]);
    struct Case {
        double theta;  // 0: no line or stub
        int lead;      // the kind of that first part: 4 a line, 5 or 6 a stub
        bool startsShunt;
        std::vector<double> grow, fall;  // normalised at fc, one of each pair 0
    };
    const Case cases[] = {
        {0, 4, false, {0.7, 0, 1.3}, {0, -2.1, 0}},
        {0, 4, true, {0, 0.4, 0, 2.5}, {-0.9, 0, -0.3, 0}},
        {1.1, 4, false, {0.5, 0}, {0, -0.8}},
        {2.6, 4, true, {0, 0.6, 0}, {-1.7, 0, -0.2}},
        {0.9, 5, false, {0.5, 0}, {0, -0.8}},
        {2.2, 5, false, {}, {}},
        {0.4, 6, false, {0, 1.2, 0}, {-0.6, 0, -1.4}},
    };
    for (const Case& c : cases) {
        LadderCoefficients l;
        l.parts = static_cast<int>(c.grow.size());
        l.startsShunt = c.startsShunt;
        (c.lead == 4 ? l.lineTheta : l.stubTheta) = c.theta;
        l.stubShorted = c.lead == 6;
        Document appended = doc;
        if (c.theta > 0) {
            appended.UpdateTransformation(-1,
                                          Element(c.lead, z0, c.theta / (2 * M_PI) * 300 / fc, {}));
        }
        for (int k = 0; k < l.parts; ++k) {
            const auto uk = static_cast<size_t>(k);
            l.grow[k] = c.grow[uk];
            l.fall[k] = c.fall[uk];
            const bool shunt = c.startsShunt != (k % 2 == 1);
            const double p = c.grow[uk] + -c.fall[uk];
            // The part whose normalised reactance or susceptance at fc is p.
            if (c.grow[uk] != 0) {
                appended.UpdateTransformation(-1, shunt ? Element(1, p / (z0 * w * 1e-12), 0)
                                                        : Element(2, p * z0 / (w * 1e-6), 0));
            } else {
                appended.UpdateTransformation(-1, shunt ? Element(3, z0 / (p * w * 1e-6), 0)
                                                        : Element(0, 1 / (w * 1e-12 * p * z0), 0));
            }
        }
        const DataSetStore& out = appended.Store();
        const int last = out.HighestSet();
        double worst = 0, sum = 0;
        for (size_t i = 0; i < out.PointCount(); ++i) {
            const double g =
                ComputeGamma(out.Resistances(last)[i] * z0, out.Reactances(last)[i] * z0, z0);
            worst = std::max(worst, g * g);
            sum += g * g;
        }
        const LadderScore score = ScoreLadder(points, l);
        EXPECT_NEAR(score.worst, worst, 1e-9 * worst);
        EXPECT_NEAR(score.sum, sum, 1e-9 * sum);
    }
}

// The worst and summed share of the power lost, 1 - 10^(-TL/10), of the
// points of a document's last step: its transducer loss as the loss column
// and the band plot have it.
LadderScore LostPower(const Document& doc) {
    const DataSetStore& st = doc.Store();
    const int last = st.HighestSet();
    const double z0 = doc.CharacteristicImpedance();
    const std::vector<double> burnt = StepLossDb(st, doc.Chain(), z0, last);
    LadderScore score;
    for (size_t i = 0; i < st.PointCount(); ++i) {
        const double tl =
            TransducerLossDb(st.Resistances(last)[i], st.Reactances(last)[i], z0, burnt[i]);
        const double lost = 1 - std::pow(10, -tl / 10);
        score.worst = std::max(score.worst, lost);
        score.sum += lost;
    }
    return score;
}

// With parts of constant Q the search's loop scores the power lost, the
// mismatch and what every part burns, as the document evaluates the same
// real parts; an inductor and a capacitor in either place, behind a line.
TEST(LadderKernel, LossyPartsAgreeWithTheDocumentsTransducerLoss) {
    const Document doc =
        ModelDocument([](double f) { return Complex(12 + 0.1 * f, 3 * f - 90); }, 20, 40, 41);
    const double fc = 30, z0 = 50, w = 2 * M_PI * fc * 1e6;
    LadderPoints points;
    const DataSetStore& st = doc.Store();
    for (size_t i = 0; i < st.PointCount(); ++i)
        points.Add(st.Freqs(0)[i] / fc, st.Resistances(0)[i], st.Reactances(0)[i]);
    struct Case {
        double theta;  // a z0 line first, 0 for none
        bool startsShunt;
        std::vector<double> grow, fall, q;  // q 0: ideal
    };
    const Case cases[] = {
        {0, false, {0.7, 0, 1.3}, {0, -2.1, 0}, {30, 200, 0}},
        {0, true, {0, 0.4, 0, 2.5}, {-0.9, 0, -0.3, 0}, {25, 80, 5, 400}},
        {1.1, true, {0, 0.6}, {-1.7, 0}, {12, 60}},
    };
    for (const Case& c : cases) {
        LadderCoefficients l;
        l.parts = static_cast<int>(c.grow.size());
        l.startsShunt = c.startsShunt;
        l.lineTheta = c.theta;
        Document appended = doc;
        if (c.theta > 0)
            appended.UpdateTransformation(-1, Element(4, z0, c.theta / (2 * M_PI) * 300 / fc, {}));
        for (int k = 0; k < l.parts; ++k) {
            const auto uk = static_cast<size_t>(k);
            l.grow[k] = c.grow[uk];
            l.fall[k] = c.fall[uk];
            const bool shunt = c.startsShunt != (k % 2 == 1);
            const double p = c.grow[uk] + -c.fall[uk];
            Element e;
            if (c.grow[uk] != 0) {
                e = shunt ? Element(1, p / (z0 * w * 1e-12), 0)
                          : Element(2, p * z0 / (w * 1e-6), 0);
            } else {
                e = shunt ? Element(3, z0 / (p * w * 1e-6), 0)
                          : Element(0, 1 / (w * 1e-12 * p * z0), 0);
            }
            e.loss.q = c.q[uk];
            SetPartLoss(l, k, shunt, c.q[uk]);
            appended.UpdateTransformation(-1, e);
        }
        ASSERT_TRUE(l.lossy);
        const LadderScore expected = LostPower(appended);
        const LadderScore score = ScoreLadder(points, l);
        EXPECT_NEAR(score.worst, expected.worst, 1e-9 * expected.worst);
        EXPECT_NEAR(score.sum, expected.sum, 1e-9 * expected.sum);
    }
}

// A short 80 m vertical (a few ohms against several hundred of capacitive
// reactance) matched with a Q 40 coil: the search that sees the coil's
// loss finds a network whose worst transducer loss is below the best of the
// ideal search's networks built with the same parts, and every figure it
// reports is the document's own for the appended network.
TEST(BandOptimizer, RealPartsSearchLosesLessThanRankingIdealLadders) {
    const Document doc = ModelDocument(
        [](double f) { return Complex(6 + 2 * (f - 3.5), -700 + 180 * (f - 3.5)); }, 3.5, 3.6, 41);
    BandOptimizeRequest q = RequestFor(doc, {{3.5, 3.6}});
    q.maxParts = 3;
    BandOptimizeResult ideal = OptimizeBand(q);
    ASSERT_TRUE(ideal.error.empty()) << ideal.error;
    RankByWorstLoss(ideal, q, 40, 1000);
    q.qInductors = 40;
    q.qCapacitors = 1000;
    const BandOptimizeResult real = OptimizeBand(q);
    ASSERT_TRUE(real.error.empty()) << real.error;
    ASSERT_EQ(real.solutions.size(), ideal.solutions.size());
    const double idealBest = ideal.solutions.front().worstLossDb;
    const double realBest = real.solutions.front().worstLossDb;
    EXPECT_LT(realBest, idealBest - 0.05) << idealBest << " " << realBest;

    for (size_t i = 0; i < real.solutions.size(); ++i) {
        const BandSolution& s = real.solutions[i];
        if (i > 0) {
            EXPECT_GE(s.worstLossDb, real.solutions[i - 1].worstLossDb);
        }
        Document appended = doc;
        appended.AppendElements(s.elements, "network");
        for (const Element& e : appended.Chain()) {
            const bool inductor = e.type == 2 || e.type == 3;
            EXPECT_EQ(e.loss.q, inductor ? 40 : 1000);
        }
        const DataSetStore& st = appended.Store();
        const int last = st.HighestSet();
        const std::vector<double> burnt = StepLossDb(st, appended.Chain(), 50, last);
        double worstLoss = 0, worstSwr = 1;
        for (size_t p = 0; p < st.PointCount(); ++p) {
            const double r = st.Resistances(last)[p], x = st.Reactances(last)[p];
            const double swr = ComputeSWR(r * 50, x * 50, 50);
            EXPECT_NEAR(s.swr[p], swr, 1e-9 * swr);
            worstSwr = std::max(worstSwr, swr);
            worstLoss = std::max(worstLoss, TransducerLossDb(r, x, 50, burnt[p]));
        }
        EXPECT_NEAR(s.worstLossDb, worstLoss, 1e-9);
        EXPECT_NEAR(s.worstSwr, worstSwr, 1e-9 * worstSwr);
    }
}

TEST(BandOptimizer, RefusesWhatCannotBeSearchedAndStopsWhenAsked) {
    const Document doc = ModelDocument([](double f) { return SeriesRC(f, 15, 20); }, 100, 200, 11);
    struct Case {
        std::vector<FrequencyBand> bands;
        int parts;
        const char* error;
    };
    const Case cases[] = {
        {{{300, 400}}, 4, "no loads in the band"},
        {{{150, 150}}, 4, "a band's low edge must be below its high edge"},
        {{{100, 200}}, 0, "the number of parts must be 1 to 6"},
        {{{100, 200}}, 7, "the number of parts must be 1 to 6"},
    };
    for (const Case& c : cases) {
        BandOptimizeRequest q = RequestFor(doc, c.bands);
        q.maxParts = c.parts;
        EXPECT_EQ(OptimizeBand(q).error, c.error);
    }
    std::stop_source source;
    BandOptimizeRequest q = RequestFor(doc, {{100, 200}});
    int calls = 0;
    const BandOptimizeResult r = OptimizeBand(
        q,
        [&](int, int) {
            if (++calls == 2) source.request_stop();
        },
        source.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.solutions.empty());
}

}  // namespace
}  // namespace vantorel
