/*
 * Checks that chain evaluation in Document matches a direct reference, and follows a few worked
 * cases and edge inputs. ReferenceEvaluate reads set k of a DataSetStore in ohms, transforms each
 * point with the lumped and line functions, and writes set k+1. So set 0 holds the loads and each
 * later set holds the result after one more element. ExpectSameStore then compares every set bit
 * for bit. Further tests cover sliced evaluation, which must end equal to the whole one,
 * non-finite values that must travel through the chain, and the input-set precondition of
 * ComputeStep.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "calc/evaluation.h"
#include "calc/lumped.h"
#include "calc/tline.h"
#include "document/document.h"

namespace vantorel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares raw bit patterns, so 0 and -0 differ, and a NaN matches only a NaN with the same
// payload.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The evaluation exactly as a plain reading of the chain rules would write
// it: every step read from the store in ohms, transformed point by point,
// written back through SetDataArraysForSet.
void ReferenceEvaluate(DataSetStore& store, const std::vector<Element>& chain, double z0) {
    for (size_t k = 0; k < chain.size(); ++k) {
        const int index = static_cast<int>(k);
        // With no set k to read, the chain stops here and later sets stay unwritten.
        if (store.HighestSet() < index) return;
        DataSet in;
        // Passing z0 gives the set back in ohms, whatever scaling the store keeps inside.
        store.GetDataArraysForSet(index, in, z0);
        const size_t n = in.size();
        DataSet out;
        out.freqs = in.freqs;
        out.resistances.assign(n, 0);
        out.reactances.assign(n, 0);
        const Element& e = chain[k];
        for (size_t i = 0; i < n; ++i) {
            const double f = in.freqs[i], r = in.resistances[i], x = in.reactances[i];
            double& ro = out.resistances[i];
            double& xo = out.reactances[i];
            // Worked out for every kind, with value2 as the length; the lumped cases ignore it.
            const double theta = ElectricalLength(e.value2, f);
            // Codes 0 to 8 are the catalogue kinds; any other code copies the point unchanged.
            switch (e.type) {
                case 0:
                    SeriesCapacitor(r, x, f, e.value, ro, xo);
                    break;
                case 1:
                    ShuntCapacitor(r, x, f, e.value, ro, xo);
                    break;
                case 2:
                    SeriesInductor(r, x, f, e.value, ro, xo);
                    break;
                case 3:
                    ShuntInductor(r, x, f, e.value, ro, xo);
                    break;
                case 4:
                    // Only the full line takes theta itself; stubs and series lines get
                    // tan(theta).
                    CalcImpedanceChangeOnTransmissionLine(e.value, r, x, theta, f, ro, xo);
                    break;
                case 5:
                    OpenStub(r, x, e.value, std::tan(theta), ro, xo);
                    break;
                case 6:
                    ShortedStub(r, x, e.value, std::tan(theta), ro, xo);
                    break;
                case 7:
                    OpenSeriesLine(r, x, e.value, std::tan(theta), ro, xo);
                    break;
                case 8:
                    ShortedSeriesLine(r, x, e.value, std::tan(theta), ro, xo);
                    break;
                default:
                    ro = r;
                    xo = x;
                    break;
            }
        }
        // Writing to index + 1 keeps the rule that set k + 1 is the result after element k.
        store.SetDataArraysForSet(index + 1, out, z0);
    }
}

void ExpectSameStore(const DataSetStore& a, const DataSetStore& b) {
    // Asserting equal shape first stops the loops from indexing past the shorter store.
    ASSERT_EQ(a.HighestSet(), b.HighestSet());
    ASSERT_EQ(a.PointCount(), b.PointCount());
    for (int s = 0; s <= a.HighestSet(); ++s) {
        for (size_t i = 0; i < a.PointCount(); ++i) {
            EXPECT_TRUE(SameBits(a.Freqs(s)[i], b.Freqs(s)[i])) << "set " << s << " point " << i;
            EXPECT_TRUE(SameBits(a.Resistances(s)[i], b.Resistances(s)[i]))
                << "set " << s << " point " << i << ": " << a.Resistances(s)[i] << " vs "
                << b.Resistances(s)[i];
            EXPECT_TRUE(SameBits(a.Reactances(s)[i], b.Reactances(s)[i]))
                << "set " << s << " point " << i << ": " << a.Reactances(s)[i] << " vs "
                << b.Reactances(s)[i];
        }
    }
}

// Every catalogue code once, two codes outside it, a very short line, a zero capacitor and a
// negative inductor.
const std::vector<Element> kEveryKind = {
    {0, 120, 0},  {1, 33, 0},    {2, 0.47, 0}, {3, 1.2, 0},  {4, 50, 0.31},
    {5, 75, 0.9}, {6, 60, 1.25}, {7, 50, 0.7}, {8, 93, 2.1}, {42, 1, 1},
    {-3, 5, 5},   {4, 35, 1e-3}, {1, 0, 0},    {3, -2, 0},
};

TEST(Evaluation, MatchesPointByPointToTheBit) {
    // Everyday loads and the degenerate ones that must travel on as they fall:
    // zero and negative frequency, a short, an open-ish load, NaN.
    DataSet loads;
    loads.freqs = {1.8, 3.5, 7.1, 14.2, 28.4, 0, -5, 30, 144, 10};
    loads.resistances = {50, 12.5, 200, 3.3, 75, 50, 50, 0, 1e9, std::nan("")};
    loads.reactances = {0, -40, 85, 1.1, -0.25, 10, 10, 0, 1, 0};

    // One third has no exact double, so a bit match needs the document to scale by z0 exactly as
    // the reference does.
    for (const double z0 : {50.0, 75.0, 1.0 / 3}) {
        Document doc;
        ASSERT_TRUE(doc.SetCharacteristicImpedance(z0));
        doc.LoadFromFile(z0, 2, loads, kEveryKind);

        DataSetStore reference;
        // Seeds the reference with the loads as set 0 before the chain runs.
        reference.AddValueToArrays(loads, z0);
        ReferenceEvaluate(reference, kEveryKind, z0);
        ExpectSameStore(doc.Store(), reference);
    }
}

TEST(Evaluation, InSlicesEndsAsTheWholeEvaluation) {
    // The same changes made to a document that evaluates at once and to one
    // that evaluates three steps at a time, its slices computed only now and
    // then, so changes arrive while the former one is still pending.
    DataSet loads;
    loads.freqs = {1.8, 3.5, 7.1, 14.2, 28.4, 30, 144, 10};
    loads.resistances = {50, 12.5, 200, 3.3, 75, 0, 1e9, 20};
    loads.reactances = {0, -40, 85, 1.1, -0.25, 0, 1, -3};
    Document whole, sliced;
    // Three points' worth of work per point count makes each slice three chain steps.
    sliced.SetEvaluationSlice(3 * loads.size());
    whole.LoadFromFile(50, 2, loads, kEveryKind);
    sliced.LoadFromFile(50, 2, loads, kEveryKind);
    EXPECT_FALSE(sliced.EvaluationPending()) << "a file read is evaluated at once";

    std::vector<int> map;
    // Tuning, undo, update, delete, insert, move and a new characteristic impedance, each applied
    // to both documents.
    const std::vector<std::function<void(Document&)>> changes = {
        [](Document& d) {
            d.TuneTransformation(0, {0, 130, 0});
        },
        [](Document& d) {
            d.TuneTransformation(5, {5, 75, 0.95});
        },
        [](Document& d) { d.Undo(); },
        [](Document& d) { d.UpdateTransformation(2, 2, 0.5, 0); },
        [](Document& d) { d.DeleteTransformation(4); },
        [](Document& d) {
            d.TuneTransformation(1, {1, 40, 0});
        },
        [](Document& d) {
            d.InsertTransformation(3, {3, 0.9, 0});
        },
        [&map](Document& d) { d.MoveTransformation(2, 9, map); },
        [](Document& d) { d.SetCharacteristicImpedance(75); },
        [](Document& d) {
            d.TuneTransformation(0, {0, 140, 0});
        },
    };
    for (size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE("change " + std::to_string(c));
        // Kept so a change that lengthens the chain can be told apart; a longer chain must come
        // back fully evaluated.
        const int before = sliced.ElementCount();
        changes[c](whole);
        changes[c](sliced);
        const DataSetStore& shown = sliced.StoreAsShown();
        // Every step the chain has is there to draw, fresh or not yet.
        EXPECT_EQ(shown.HighestSet(), sliced.ElementCount());
        if (sliced.ElementCount() > before) {
            EXPECT_FALSE(sliced.EvaluationPending());
        }
        if (!sliced.EvaluationPending()) continue;
        // The steps before the pending one are already final.
        for (int s = 0; s <= sliced.PendingStep(); ++s) {
            for (size_t i = 0; i < shown.PointCount(); ++i)
                EXPECT_TRUE(SameBits(shown.Reactances(s)[i], whole.Store().Reactances(s)[i]));
        }
        const double progress = sliced.EvaluationProgress();
        EXPECT_GE(progress, 0.0);
        EXPECT_LT(progress, 1.0);
        // Every other change is met half evaluated.
        if (c % 2 == 0 && sliced.ContinueEvaluation()) {
            EXPECT_GT(sliced.EvaluationProgress(), progress);
        }
    }
    // Store(), unlike StoreAsShown(), finishes the pending evaluation first.
    ExpectSameStore(sliced.Store(), whole.Store());
    EXPECT_FALSE(sliced.EvaluationPending()) << "reading the results finishes them";
}

TEST(Evaluation, TwoSeriesInductorsAddTheirReactances) {
    Document doc;
    std::vector<double> f = {10, 20}, r = {50, 30}, x = {5, -5};
    doc.UpdatePoints(f, r, x);
    // Index -1 appends, as the two calls giving HighestSet 2 show. At 10 MHz, omega times 1.5e-6
    // is about 94.25 ohms, so X goes from 5 to about 99.25.
    doc.UpdateTransformation(-1, 2, 1.0, 0);
    doc.UpdateTransformation(-1, 2, 0.5, 0);
    ASSERT_EQ(doc.Store().HighestSet(), 2);
    DataSet step2;
    doc.Store().GetDataArraysForSet(2, step2, doc.CharacteristicImpedance());
    for (size_t i = 0; i < 2; ++i) {
        const double omega = 2 * kPi * f[i] * 1e6;
        EXPECT_NEAR(step2.resistances[i], r[i], 1e-9);
        EXPECT_NEAR(step2.reactances[i], x[i] + omega * 1.5e-6, 1e-9);
        // Frequencies pass through every set unchanged.
        for (int s = 0; s <= 2; ++s) EXPECT_EQ(doc.Store().Freqs(s)[i], f[i]);
    }
}

TEST(Evaluation, ShortedEighthWaveStubOnFiftyOhms) {
    Document doc;
    std::vector<double> f = {30}, r = {50}, x = {0};
    doc.UpdatePoints(f, r, x);
    // 1.25 m at 30 MHz gives theta = pi/4 and tan = 1, so B = -1/50. 50 ohms is Y = 0.02 - j0.02,
    // whose inverse is 25 + j25.
    doc.UpdateTransformation(-1, 6, 50, 1.25);
    DataSet out;
    doc.Store().GetDataArraysForSet(1, out, 50);
    EXPECT_NEAR(out.resistances[0], 25, 1e-9);
    EXPECT_NEAR(out.reactances[0], 25, 1e-9);
}

TEST(Evaluation, UnknownCodePassesPointsThrough) {
    const double f[] = {1, 2}, r[] = {0.5, 2}, x[] = {-1, 0.25};
    // Preset to 7 so that a step writing nothing cannot pass.
    double outR[2] = {7, 7}, outX[2] = {7, 7};
    EvaluateStep(Element{99, 1, 1}, 50, f, r, x, outR, outX, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(outR[i], r[i]);
        EXPECT_EQ(outX[i], x[i]);
    }
}

TEST(Evaluation, NonFiniteResultsTravelOn) {
    // A shorted stub at 0 MHz adds -inf of susceptance: R' = 0, X' = NaN, and
    // the series inductor after it keeps the NaN.
    Document doc;
    std::vector<double> f = {0}, r = {50}, x = {0};
    doc.UpdatePoints(f, r, x);
    doc.UpdateTransformation(-1, 6, 50, 1.25);
    // Code 7 is an open series line: at 0 MHz tan(theta) is 0, so it adds -inf reactance, and NaN
    // plus that stays NaN.
    doc.UpdateTransformation(-1, 7, 50, 1.25);
    EXPECT_EQ(doc.Store().Resistances(1)[0], 0.0);
    EXPECT_TRUE(std::isnan(doc.Store().Reactances(1)[0]));
    EXPECT_TRUE(std::isnan(doc.Store().Reactances(2)[0]));

    std::vector<double> f2 = {0}, r2 = {50}, x2 = {0};
    // Clears the chain so the next line acts on the bare 50 ohm load.
    doc.ClearAllTransformations();
    doc.UpdatePoints(f2, r2, x2);
    doc.UpdateTransformation(-1, 7, 50, 1.25);  // open series line: -Zl * inf
    EXPECT_EQ(doc.Store().Reactances(1)[0], -kInf);
}

TEST(Evaluation, ComputeStepNeedsItsInputSet) {
    DataSetStore store;
    // An empty store has no set 0, so step 0 fails and nothing is written.
    EXPECT_FALSE(ComputeStep(store, 0, Element{0, 1, 0}, 50));
    EXPECT_EQ(store.HighestSet(), -1);
    DataSet loads;
    loads.freqs = {10};
    loads.resistances = {50};
    loads.reactances = {0};
    store.AddValueToArrays(loads, 50);
    // Only set 0 exists, so step 1 has no input set.
    EXPECT_FALSE(ComputeStep(store, 1, Element{0, 1, 0}, 50));
    // Step 0 reads set 0 and writes set 1.
    EXPECT_TRUE(ComputeStep(store, 0, Element{0, 1, 0}, 50));
    EXPECT_EQ(store.HighestSet(), 1);
}

}  // namespace
}  // namespace vantorel
