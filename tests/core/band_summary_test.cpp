#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "band/band_summary.h"
#include "calc/constants.h"
#include "calc/impedance.h"
#include "calc/transformation_type.h"
#include "document/document.h"

namespace vantorel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct BandCase {
    const char* name;
    std::vector<double> freqs;
    std::vector<double> swr;
    double circle;
    double worst, best, bestFreq;  // NaN: none
    double low, high;              // NaN: no band
};

void ExpectSameOrBothNone(double actual, double expected, const char* what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

TEST(BandSummary, HandBuiltSteps) {
    const BandCase cases[] = {
        {"one load within", {14.2}, {1.5}, 2, 1.5, 1.5, 14.2, 14.2, 14.2},
        {"one load outside", {14.2}, {3}, 2, 3, 3, 14.2, kNaN, kNaN},
        {"all within", {1, 2, 3, 4}, {1.9, 1.1, 1.2, 2}, 2, 2, 1.1, 2, 1, 4},
        {"none within", {1, 2, 3}, {2.5, 4, 3}, 2, 4, 2.5, 1, kNaN, kNaN},
        // Two runs: 1-2 MHz (two loads, 1 MHz wide) and 5-8 MHz (three loads
        // over 3 MHz); the wider one is the band, not the one with more loads
        // or the first.
        {"two runs, the widest",
         {1, 1.5, 2, 3, 5, 6.5, 8, 9},
         {1.2, 1.1, 1.3, 5, 1.9, 1.05, 1.8, 2.1},
         2,
         5,
         1.05,
         6.5,
         5,
         8},
        // Equally wide runs: the first (lowest) is kept.
        {"equal runs, the first", {1, 2, 3, 4, 5}, {1.1, 1.2, 3, 1.3, 1.4}, 2, 3, 1.1, 1, 1, 2},
        // A load whose SWR is not a number is skipped for worst and best and
        // ends a run.
        {"NaN in the middle",
         {1, 2, 3, 4, 5, 6},
         {1.5, 1.4, kNaN, 1.3, 1.2, 1.9},
         2,
         1.9,
         1.2,
         5,
         4,
         6},
        {"all NaN", {1, 2}, {kNaN, kNaN}, 2, kNaN, kNaN, kNaN, kNaN, kNaN},
        // Best tied: the first in frequency order.
        {"tied best", {1, 2, 3}, {1.5, 1.2, 1.2}, 2, 1.5, 1.2, 2, 1, 3},
        // Exactly on the circle counts as within.
        {"on the circle", {1, 2}, {2, 2.0000000000000004}, 2, 2.0000000000000004, 2, 1, 1, 1},
        // |Gamma| = 1 (SWR infinite) is the worst, and outside: two runs of
        // one load each, equally narrow, so the first.
        {"infinite SWR", {1, 2, 3}, {1.1, kInf, 1.2}, 2, kInf, 1.1, 1, 1, 1},
        // |Gamma| > 1 gives an SWR below 1: worse than infinity, never within.
        {"beyond the outer circle", {1, 2, 3}, {-3, kInf, 1.5}, 2, -3, 1.5, 3, 3, 3},
        // A circle of 1 or less admits only a perfect match.
        {"circle below 1", {1, 2}, {1, 1.5}, 0.5, 1.5, 1, 1, kNaN, kNaN},
        {"no loads", {}, {}, 2, kNaN, kNaN, kNaN, kNaN, kNaN},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<size_t> order = FrequencyOrder(c.freqs.data(), c.freqs.size());
        const BandSummary s = SummarizeBand(c.freqs.data(), c.swr.data(), order, c.circle);
        ExpectSameOrBothNone(s.worstSwr, c.worst, "worst");
        ExpectSameOrBothNone(s.bestSwr, c.best, "best");
        ExpectSameOrBothNone(s.bestFreqMHz, c.bestFreq, "best frequency");
        ExpectSameOrBothNone(s.bandLowMHz, c.low, "band low");
        ExpectSameOrBothNone(s.bandHighMHz, c.high, "band high");
        EXPECT_EQ(s.HasBand(), !std::isnan(c.low));
    }
}

TEST(BandSummary, RunsFollowFrequencyNotListOrder) {
    // As a read document may list them: 3, 1, 2, 4 MHz. In frequency order
    // the loads within are 1, 2, 3 MHz; 4 MHz is outside.
    const std::vector<double> freqs = {3, 1, 2, 4, kNaN};
    const std::vector<double> swr = {1.5, 1.4, 1.1, 3, 1.0};
    const std::vector<size_t> order = FrequencyOrder(freqs.data(), freqs.size());
    EXPECT_EQ(order, (std::vector<size_t>{1, 2, 0, 3, 4}));
    const BandSummary s = SummarizeBand(freqs.data(), swr.data(), order, 2);
    EXPECT_EQ(s.bandLowMHz, 1);
    EXPECT_EQ(s.bandHighMHz, 3);
    // The load without a frequency still has the best SWR, but no band.
    EXPECT_EQ(s.bestSwr, 1.0);
    EXPECT_TRUE(std::isnan(s.bestFreqMHz));
}

bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(BandSummary, QuickStepSummaryAgreesWithTheTablesSwr) {
    // Random steps salted with the awkward values: perfect matches, points
    // on the outer circle, negative resistances (|Gamma| > 1), -Z0 (the
    // pole), NaN, infinities, huge and tiny values, near-ties at the circle.
    std::srand(11);
    const double awkward[][2] = {{50, 0},     {0, 30},        {-20, 5},         {-50, 0},
                                 {kNaN, 1},   {kInf, 0},      {3, kInf},        {1e200, 1},
                                 {1e-300, 0}, {100, 0},       {25, 0},          {50, 1e-9},
                                 {0, 0},      {1e155, 1e155}, {50.000000001, 0}};
    for (int trial = 0; trial < 300; ++trial) {
        const size_t n = 1 + static_cast<size_t>(std::rand() % 40);
        DataSet set;
        for (size_t i = 0; i < n; ++i) {
            set.freqs.push_back(std::rand() % 7 == 0 ? kNaN : (std::rand() % 1000) / 10.0);
            if (std::rand() % 4 == 0) {
                const auto& a = awkward[std::rand() % std::size(awkward)];
                set.resistances.push_back(a[0]);
                set.reactances.push_back(a[1]);
            } else {
                set.resistances.push_back((std::rand() % 2000) / 10.0);
                set.reactances.push_back((std::rand() % 2000 - 1000) / 10.0);
            }
        }
        DataSetStore store;
        const double z0 = trial % 3 == 0 ? 75 : 50;
        store.AddValueToArrays(set, z0);
        const std::vector<size_t> order = FrequencyOrder(store.Freqs(0), n);
        std::vector<double> swr(n), scratch;
        StepSwr(store, 0, z0, swr.data());
        for (double circle : {2.0, 1.0, 0.5, 3.0, 1.5, kInf, kNaN, swr[0]}) {
            const BandSummary slow = SummarizeBand(store.Freqs(0), swr.data(), order, circle);
            const BandSummary quick = SummarizeStep(store, 0, z0, order, circle, scratch);
            SCOPED_TRACE(testing::Message() << "trial " << trial << ", circle " << circle);
            EXPECT_TRUE(Same(quick.worstSwr, slow.worstSwr))
                << quick.worstSwr << " " << slow.worstSwr;
            EXPECT_TRUE(Same(quick.bestSwr, slow.bestSwr)) << quick.bestSwr << " " << slow.bestSwr;
            EXPECT_TRUE(Same(quick.bestFreqMHz, slow.bestFreqMHz));
            EXPECT_TRUE(Same(quick.bandLowMHz, slow.bandLowMHz));
            EXPECT_TRUE(Same(quick.bandHighMHz, slow.bandHighMHz));
        }
    }
}

Document MatchedDocument(double swrCircle) {
    // Loads of 25 ohms at 5 to 15 MHz against 50 ohms, through a low-pass L
    // that matches at 10 MHz: series 0.39789 uH, then shunt 318.31 pF
    // (X = 25, B = 1/50 at 10 MHz).
    DataSet loads;
    for (int f = 5; f <= 15; ++f) {
        loads.freqs.push_back(f);
        loads.resistances.push_back(25);
        loads.reactances.push_back(0);
    }
    Document doc;
    const double pi = kPi;
    const double uH = 25 / (2 * pi * 10);
    const double pF = 1e12 / (50 * 2 * pi * 10e6);  // B = 1/50 S at 10 MHz
    doc.LoadFromFile(50, swrCircle, loads,
                     {Element{CodeOf(TransformationType::kSeriesInductor), uH, 0},
                      Element{CodeOf(TransformationType::kShuntCapacitor), pF, 0}});
    return doc;
}

TEST(BandSummary, DocumentKeepsOneSummaryPerStep) {
    Document doc = MatchedDocument(1.5);
    const std::vector<BandSummary>& s = doc.BandSummaries();
    ASSERT_EQ(s.size(), 3u);
    // The loads: SWR 2 everywhere (25 ohms on 50), the first is the best.
    EXPECT_NEAR(s[0].worstSwr, 2, 1e-12);
    EXPECT_NEAR(s[0].bestSwr, 2, 1e-12);
    EXPECT_EQ(s[0].bestFreqMHz, 5);
    EXPECT_FALSE(s[0].HasBand());
    // After the L the match is perfect at 10 MHz.
    EXPECT_NEAR(s[2].bestSwr, 1, 1e-9);
    EXPECT_EQ(s[2].bestFreqMHz, 10);
    ASSERT_TRUE(s[2].HasBand());
    EXPECT_LE(s[2].bandLowMHz, 10);
    EXPECT_GE(s[2].bandHighMHz, 10);

    // The band agrees with the SWR of every load, read as the table does.
    const DataSetStore& store = doc.Store();
    for (size_t i = 0; i < store.PointCount(); ++i) {
        const double f = store.Freqs(2)[i];
        const double swr =
            ComputeSWR(50 * store.Resistances(2)[i], 50 * store.Reactances(2)[i], 50);
        const bool inBand = f >= s[2].bandLowMHz && f <= s[2].bandHighMHz;
        EXPECT_EQ(inBand, swr <= 1.5) << f << " MHz, SWR " << swr;
    }

    // A wider circle widens the band at once; no re-evaluation needed.
    const double narrow = s[2].bandHighMHz - s[2].bandLowMHz;
    doc.SetSwrCircle(3);
    ASSERT_EQ(doc.BandSummaries().size(), 3u);
    EXPECT_GT(doc.BandSummaries()[2].bandHighMHz - doc.BandSummaries()[2].bandLowMHz, narrow);

    // Every evaluation refreshes them: one element fewer, one summary fewer.
    doc.DeleteTransformation(2);
    EXPECT_EQ(doc.BandSummaries().size(), 2u);
    doc.ClearAllFrequencies();
    EXPECT_TRUE(doc.BandSummaries().empty());
}

// The summaries are made when asked for, not by each evaluation; whatever
// changed in between (Z0, circle, chain, undo, redo), they are those of a
// fresh computation from the store.
TEST(BandSummary, AskedForAfterAnyChangeTheyAreCurrent) {
    Document doc = MatchedDocument(1.5);
    const auto expectCurrent = [&doc](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<BandSummary> fresh =
            ComputeBandSummaries(doc.Store(), doc.CharacteristicImpedance(), doc.SwrCircle());
        const std::vector<BandSummary>& kept = doc.BandSummaries();
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_TRUE(Same(kept[i].worstSwr, fresh[i].worstSwr)) << i;
            EXPECT_TRUE(Same(kept[i].bestSwr, fresh[i].bestSwr)) << i;
            EXPECT_TRUE(Same(kept[i].bandLowMHz, fresh[i].bandLowMHz)) << i;
            EXPECT_TRUE(Same(kept[i].bandHighMHz, fresh[i].bandHighMHz)) << i;
        }
    };
    expectCurrent("read");
    doc.SetCharacteristicImpedance(25);
    expectCurrent("Z0");
    doc.SetSwrCircle(3);
    expectCurrent("circle");
    doc.Undo();
    expectCurrent("undo of the circle");
    doc.UpdateTransformation(1, CodeOf(TransformationType::kShuntCapacitor), 100, 0);
    expectCurrent("edit");
    doc.Undo();
    expectCurrent("undo of the edit");
    doc.Redo();
    expectCurrent("redo of the edit");
}

TEST(BandSummary, Text) {
    BandSummary s;
    EXPECT_EQ(BandSummaryText(s, 2), "No loads with an SWR");
    s.worstSwr = 3.4123;
    s.bestSwr = 1.02;
    s.bestFreqMHz = 14.2;
    EXPECT_EQ(BandSummaryText(s, 2),
              "Worst SWR 3.412, best 1.020 at 14.20 MHz; never within SWR 2");
    s.bandLowMHz = 13.5;
    s.bandHighMHz = 2450.123456;
    EXPECT_EQ(BandSummaryText(s, 2),
              "Worst SWR 3.412, best 1.020 at 14.20 MHz; SWR \u2264 2 from "
              "13.50 MHz to 2.450 GHz");
    // The exact text, for a tooltip.
    EXPECT_EQ(BandSummaryText(s, 2, true),
              "Worst SWR 3.412, best 1.020 at 14.2 MHz; SWR \u2264 2 "
              "from 13.5 MHz to 2450.123456 MHz");
}

// Loads with |Gamma| > 1 (SWR (1 + g) / (1 - g) below 1) rank as the worst,
// by |Gamma|, and read as "|Γ| 1.23 (active)", never as a negative SWR.
TEST(BandSummary, ActiveLoadsRankByGammaAndShowIt) {
    const auto swrOf = [](double g) { return (1 + g) / (1 - g); };
    // As reported: every load near the outer circle, one just past it.
    const std::vector<double> freqs = {1, 2, 3, 4};
    const std::vector<double> swr = {swrOf(0.9836), swrOf(1.00933), swrOf(0.99), swrOf(1.0005)};
    const std::vector<size_t> order = FrequencyOrder(freqs.data(), freqs.size());
    const BandSummary s = SummarizeBand(freqs.data(), swr.data(), order, 2);
    EXPECT_EQ(s.worstSwr, swr[1]);
    EXPECT_EQ(s.bestSwr, swr[0]);
    EXPECT_EQ(BandSummaryText(s, 2),
              "Worst |\u0393| 1.01 (active), best 120.951 at 1.000 MHz; never within SWR 2");

    struct Case {
        double gamma;
        const char* text;
    };
    const Case cases[] = {{1.23, "|\u0393| 1.23 (active)"},
                          {1.0005, "|\u0393| 1.0005 (active)"},  // not "1.00"
                          {11, "|\u0393| 11.00 (active)"}};
    for (const Case& c : cases) EXPECT_EQ(ActiveLoadText(swrOf(c.gamma)), c.text) << c.gamma;

    BandSummary all;
    all.worstSwr = swrOf(1.5);
    all.bestSwr = swrOf(1.1);
    all.bestFreqMHz = 14.2;
    EXPECT_EQ(BandSummaryText(all, 2),
              "Worst |\u0393| 1.50 (active), best |\u0393| 1.10 (active) at 14.20 MHz; never "
              "within SWR 2");
}

}  // namespace
}  // namespace vantorel
