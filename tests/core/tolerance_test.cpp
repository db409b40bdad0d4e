#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <stop_token>
#include <string>

#include "band/tolerance.h"
#include "calc/dissipation.h"
#include "calc/impedance.h"
#include "document/document.h"
#include "exchange/document_json.h"

namespace vantorel {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

DocumentFileData Fixture(const std::string& path) {
    DocumentFileData d;
    std::string error;
    EXPECT_TRUE(DocumentFromJson(Slurp(std::string(VANTOREL_TEST_DATA) + path), d, error)) << error;
    return d;
}

ToleranceRequest RequestFor(const DocumentFileData& d, double low, double high) {
    ToleranceRequest q;
    q.chain = d.chain;
    q.steps = static_cast<int>(d.chain.size());
    q.loads = d.loads;
    q.z0 = d.z0;
    q.bandLowMHz = low;
    q.bandHighMHz = high;
    q.limitSwr = d.swrCircle;
    return q;
}

// The yield of a 40 m L-network at 5 % against make_fixture.py's Monte
// Carlo of 400,000 draws with other random numbers: 40,000 draws here hold
// the yield within 0.015 (six standard errors) and the percentiles close.
TEST(Tolerance, AgreesWithAnIndependentMonteCarlo) {
    std::ifstream expected(std::string(VANTOREL_TEST_DATA) + "/tolerance/expected_yield.txt");
    std::string comment;
    std::getline(expected, comment);
    double samples = 0, yield = 0, p50 = 0, p95 = 0, nominal = 0;
    expected >> samples >> yield >> p50 >> p95 >> nominal;
    ASSERT_EQ(samples, 400000);

    ToleranceRequest q = RequestFor(Fixture("/tolerance/l_network_40m.json"), 7.0, 7.3);
    q.tolPercent = 5;
    q.samples = 40000;
    q.seed = 7;
    const ToleranceResult r = RunTolerance(q);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.samples, 40000);
    EXPECT_EQ(r.loadsInBand, 31u);
    EXPECT_NEAR(r.yield, yield, 0.015);
    EXPECT_NEAR(r.worstSwrP50, p50, 0.003);
    EXPECT_NEAR(r.worstSwrP95, p95, 0.003);
    EXPECT_GE(r.worstSwrMax, r.worstSwrP95);

    // At 0 % every draw is the nominal design.
    q.tolPercent = 0;
    q.samples = 3;
    const ToleranceResult exact = RunTolerance(q);
    for (const double v : exact.worstSwr) EXPECT_NEAR(v, nominal, 1e-9);
}

// With no tolerance the draw loop is the chain's own evaluation: every kind,
// lossy parts, cables, resistors and the transformer give the worst SWR the
// document shows, and the spread closes on the nominal curve.
TEST(Tolerance, ZeroToleranceIsTheDocumentsOwnEvaluation) {
    DocumentFileData d = Fixture("/real_parts/real_parts.json");
    d.chain.emplace_back(4, 75, 3.1, LineProperties{0.66, 1.3856, 0.0218});
    d.chain.emplace_back(5, 50, 1.2);
    d.chain.emplace_back(6, 60, 0.7, LineProperties{0.8, 0.3, 0.01});
    d.chain.emplace_back(7, 93, 2.1);
    d.chain.emplace_back(8, 40, 0.4, LineProperties{0.9, 0.1, 0});
    d.chain.emplace_back(4, 50, 0.9);
    d.chain.emplace_back(42, 1, 1);
    // A measured two-port against 75 ohms, a lossy pad (series 10 + j5 ohms,
    // then a shunt 10 - j2 mS), in both orientations.
    TwoPortTable pad;
    pad.referenceOhms = 75;
    pad.freqs = {1, 100};
    Abcd series, shunt;
    series.b = {10, 5};
    shunt.c = {0.01, -0.002};
    pad.s.assign(2, SFromAbcd(Cascade(series, shunt), 75));
    d.chain.push_back(TwoPortElement(pad));
    d.chain.push_back(TwoPortElement(pad, true));
    Document doc;
    doc.LoadFromFile(d.z0, d.swrCircle, d.loads, d.chain, {});
    ToleranceRequest q = RequestFor(d, 1, 100);
    q.tolPercent = 0;
    q.samples = 2;
    q.spread = true;
    for (int steps : {0, 5, 11, 12, static_cast<int>(d.chain.size())}) {
        q.steps = steps;
        const ToleranceResult r = RunTolerance(q);
        ASSERT_TRUE(r.error.empty()) << r.error;
        double worst = 1;
        for (size_t i = 0; i < doc.Loads().size(); ++i) {
            double rr = 0, x = 0;
            doc.Store().PointOhms(steps, i, d.z0, rr, x);
            const double swr = ComputeSWR(rr, x, d.z0);
            worst = std::max(worst, swr);
            // The spread's bins are 0.001 of |Gamma| wide.
            const double g = (swr - 1) / (swr + 1);
            const double low = (r.spreadLow[i] - 1) / (r.spreadLow[i] + 1);
            const double high = (r.spreadHigh[i] - 1) / (r.spreadHigh[i] + 1);
            EXPECT_NEAR(low, g, 0.0006) << steps << " " << i;
            EXPECT_NEAR(high, g, 0.0006) << steps << " " << i;
        }
        EXPECT_NEAR(r.worstSwr[0], worst, 1e-9 * worst) << steps;
        EXPECT_EQ(r.worstSwr[0], r.worstSwr[1]);
    }
}

// The |Gamma| of a lossless network that delivers as much as a transducer
// loss of `db` lets through: the spread's bins are 0.001 of it wide.
double LossGamma(double db) {
    return std::sqrt(1 - std::pow(10, -db / 10));
}

// A real 40 m network: a Q 100 coil, a capacitor with Q and self-resonance,
// a swamping resistor and lossy feed line.
std::vector<Element> LossyChain() {
    std::vector<Element> chain{
        {2, 0.7678, 0}, {1, 545.2, 0}, {10, 5000, 0}, {4, 50, 6, {0.66, 1.3856, 0.0218}}};
    chain[0].loss = {100, 7, QLaw::kSqrt, 0};
    chain[1].loss = {400, 0, QLaw::kConstant, 80};
    return chain;
}

// The transducer loss of each load through `chain` (step `steps`), by the
// document's own evaluation: the mismatch and the dissipation up to it.
std::vector<double> DocumentLossDb(const DocumentFileData& d, const std::vector<Element>& chain,
                                   int steps) {
    Document doc;
    doc.LoadFromFile(d.z0, d.swrCircle, d.loads, chain, {});
    const std::vector<double> burnt = StepLossDb(doc.Store(), chain, d.z0, steps);
    std::vector<double> loss;
    for (size_t i = 0; i < d.loads.size(); ++i) {
        double r = 0, x = 0;
        doc.Store().PointOhms(steps, i, 1, r, x);
        loss.push_back(TransducerLossDb(r, x, d.z0, burnt[i]));
    }
    return loss;
}

// The spread of the transducer loss holds every draw's dissipation: with no
// tolerance it is the document's own figure at every load and step; at 5 %
// its 5 % and 95 % lie where a Monte Carlo of the document's evaluation,
// with its own random numbers, puts them.
TEST(Tolerance, LossSpreadIsTheDocumentsTransducerLoss) {
    DocumentFileData d = Fixture("/tolerance/l_network_40m.json");
    d.chain = LossyChain();
    ToleranceRequest q = RequestFor(d, 7, 7.3);
    q.spread = true;
    q.tolPercent = 0;
    q.samples = 2;
    for (int steps : {0, 1, 2, 3, 4}) {
        q.steps = steps;
        const ToleranceResult r = RunTolerance(q);
        const std::vector<double> loss = DocumentLossDb(d, d.chain, steps);
        ASSERT_EQ(r.spreadLossLowDb.size(), loss.size());
        for (size_t i = 0; i < loss.size(); ++i) {
            EXPECT_NEAR(LossGamma(r.spreadLossLowDb[i]), LossGamma(loss[i]), 0.0006) << steps;
            EXPECT_NEAR(LossGamma(r.spreadLossHighDb[i]), LossGamma(loss[i]), 0.0006) << steps;
        }
    }
    EXPECT_GT(DocumentLossDb(d, d.chain, 4)[20], 0.3);

    // A measured two-port that passes more one way than the other, turned
    // either way round after the network: its loss is the document's too.
    TwoPortTable lopsided;
    lopsided.freqs = {1, 100};
    lopsided.s.assign(2, SParameters{{0.1, 0.05}, {0.3, 0}, {0.7, 0.1}, {0, -0.1}});
    for (const bool reversed : {false, true}) {
        ToleranceRequest withPart = q;
        withPart.chain.push_back(TwoPortElement(lopsided, reversed));
        withPart.steps = 5;
        const ToleranceResult r = RunTolerance(withPart);
        const std::vector<double> loss = DocumentLossDb(d, withPart.chain, 5);
        for (size_t i = 0; i < loss.size(); ++i) {
            EXPECT_NEAR(LossGamma(r.spreadLossLowDb[i]), LossGamma(loss[i]), 0.0006) << reversed;
            EXPECT_NEAR(LossGamma(r.spreadLossHighDb[i]), LossGamma(loss[i]), 0.0006) << reversed;
        }
    }

    q.steps = 4;
    q.tolPercent = 5;
    q.samples = 4000;
    const ToleranceResult r = RunTolerance(q);
    constexpr int kDraws = 3000;
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> factor(0.95, 1.05);
    std::vector<std::vector<double>> drawn(d.loads.size());
    for (int k = 0; k < kDraws; ++k) {
        std::vector<Element> chain = d.chain;
        chain[0].value *= factor(random);
        chain[1].value *= factor(random);
        const std::vector<double> loss = DocumentLossDb(d, chain, 4);
        for (size_t i = 0; i < loss.size(); ++i) drawn[i].push_back(LossGamma(loss[i]));
    }
    double widest = 0;
    for (size_t i = 0; i < drawn.size(); i += 5) {
        std::sort(drawn[i].begin(), drawn[i].end());
        // Six standard errors of a quantile of 3000 and 4000 draws either
        // side, and half a bin.
        const auto at = [&](double p) { return SortedPercentile(drawn[i], p); };
        const double low = LossGamma(r.spreadLossLowDb[i]);
        const double high = LossGamma(r.spreadLossHighDb[i]);
        EXPECT_GE(low, at(0.025) - 0.0005) << i;
        EXPECT_LE(low, at(0.075) + 0.0005) << i;
        EXPECT_GE(high, at(0.925) - 0.0005) << i;
        EXPECT_LE(high, at(0.975) + 0.0005) << i;
        widest = std::max(widest, at(0.95) - at(0.05));
    }
    EXPECT_GT(widest, 0.02);
}

// The draws of a seed do not depend on the threads; another seed draws
// others; only capacitors and inductors are drawn.
TEST(Tolerance, DeterministicPerSeedWhateverTheThreads) {
    ToleranceRequest q = RequestFor(Fixture("/tolerance/l_network_40m.json"), 7.0, 7.3);
    q.tolPercent = 10;
    q.samples = 1000;
    q.seed = 42;
    q.threads = 1;
    const ToleranceResult one = RunTolerance(q);
    q.threads = 3;
    const ToleranceResult three = RunTolerance(q);
    EXPECT_EQ(one.worstSwr, three.worstSwr);
    EXPECT_EQ(one.yield, three.yield);
    q.seed = 43;
    EXPECT_NE(RunTolerance(q).worstSwr, one.worstSwr);

    // A chain of a resistor and a transformer has nothing to draw.
    q.chain = {{9, 10, 0}, {11, 0.7, 0}};
    q.steps = 2;
    const ToleranceResult fixed = RunTolerance(q);
    EXPECT_TRUE(std::all_of(fixed.worstSwr.begin(), fixed.worstSwr.end(),
                            [&](double v) { return v == fixed.worstSwr[0]; }));
}

TEST(Tolerance, RefusesWhatCannotBeDrawnAndStopsWhenAsked) {
    const ToleranceRequest good = RequestFor(Fixture("/tolerance/l_network_40m.json"), 7, 7.3);
    const struct {
        const char* name;
        void (*change)(ToleranceRequest&);
        const char* reason;
    } cases[] = {
        {"band reversed", [](ToleranceRequest& q) { q.bandLowMHz = 8; }, "the band"},
        {"band at 0", [](ToleranceRequest& q) { q.bandLowMHz = 0; }, "the band"},
        {"no loads in band",
         [](ToleranceRequest& q) {
             q.bandLowMHz = 10;
             q.bandHighMHz = 11;
         },
         "no load"},
        {"negative tolerance", [](ToleranceRequest& q) { q.tolPercent = -1; }, "tolerance"},
        {"tolerance nan", [](ToleranceRequest& q) { q.tolPercent = NAN; }, "tolerance"},
        {"no samples", [](ToleranceRequest& q) { q.samples = 0; }, "samples"},
        {"step beyond", [](ToleranceRequest& q) { q.steps = 3; }, "beyond"},
        {"limit below 1", [](ToleranceRequest& q) { q.limitSwr = 0.5; }, "limit"},
    };
    for (const auto& c : cases) {
        ToleranceRequest q = good;
        c.change(q);
        const ToleranceResult r = RunTolerance(q);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
        EXPECT_TRUE(r.worstSwr.empty()) << c.name;
    }
    ToleranceRequest q = good;
    q.samples = 100000;
    std::stop_source stop;
    int calls = 0;
    const ToleranceResult r = RunTolerance(
        q,
        [&](int, int) {
            if (++calls == 2) stop.request_stop();
        },
        stop.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.worstSwr.empty());
}

// Tens of thousands of loads: the spread's histogram gets coarser so its
// memory stays bounded, and still brackets the nominal SWR of every load.
TEST(Tolerance, SpreadOfManyLoadsStaysCloseToTheCurve) {
    DocumentFileData d = Fixture("/tolerance/l_network_40m.json");
    DataSet many;
    for (int k = 0; k < 30000; ++k) {
        const double f = 7 + 0.3 * k / 29999.0;
        many.freqs.push_back(f);
        many.resistances.push_back(20 + 5 * (f - 7.15));
        many.reactances.push_back(-10 + 20 * (f - 7.15) + 3 * std::sin(50 * f));
    }
    d.loads = many;
    Document doc;
    doc.LoadFromFile(d.z0, d.swrCircle, d.loads, d.chain, {});
    ToleranceRequest q = RequestFor(d, 7, 7.3);
    q.tolPercent = 0;
    q.samples = 3;
    q.spread = true;
    const ToleranceResult r = RunTolerance(q);
    ASSERT_EQ(r.spreadLow.size(), 30000u);
    for (size_t i = 0; i < 30000; i += 997) {
        double rr = 0, x = 0;
        doc.Store().PointOhms(2, i, d.z0, rr, x);
        const double g = ComputeGamma(rr, x, d.z0);
        const double low = (r.spreadLow[i] - 1) / (r.spreadLow[i] + 1);
        const double high = (r.spreadHigh[i] - 1) / (r.spreadHigh[i] + 1);
        EXPECT_NEAR(low, g, 0.006) << i;
        EXPECT_NEAR(high, g, 0.006) << i;
    }
}

TEST(Tolerance, PercentilesInterpolate) {
    EXPECT_EQ(SortedPercentile({1, 2, 3, 4, 5}, 0.5), 3);
    EXPECT_DOUBLE_EQ(SortedPercentile({1, 2}, 0.95), 1.95);
    EXPECT_EQ(SortedPercentile({1, 2, INFINITY}, 1), INFINITY);
    EXPECT_EQ(SortedPercentile({1, 2, INFINITY}, 0.5), 2);
    EXPECT_TRUE(std::isnan(SortedPercentile({}, 0.5)));
}

}  // namespace
}  // namespace vantorel
