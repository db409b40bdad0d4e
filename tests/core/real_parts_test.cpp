#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "calc/dissipation.h"
#include "calc/evaluation.h"
#include "calc/part_loss.h"
#include "calc/real_line.h"
#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "le_bytes.h"

namespace vantorel {
namespace {

using le_bytes::Le;

Element Part(int kind, double value, PartLoss loss) {
    Element e{kind, value, 0};
    e.loss = loss;
    return e;
}

// A capacitor with a Q at 10 MHz rising as sqrt(f), an inductor with a
// constant Q and a self-resonance, a line between them, both resistors and
// the transformer.
DocumentFileData WithRealParts() {
    DocumentFileData d;
    d.z0 = 50;
    d.swrCircle = 2;
    d.loads.freqs = {7.1, 14.2};
    d.loads.resistances = {200, 30};
    d.loads.reactances = {-40, 12};
    d.chain = {Part(1, 330, {400, 10, QLaw::kSqrt, 0}),
               {4, 50, 1.5},
               Part(2, 2.2, {100, 0, QLaw::kConstant, 150}),
               {9, 4.7, 0},
               {10, 1500, 0},
               {11, 4, 0}};
    return d;
}

// One point through one element, in ohms.
std::complex<double> Through(const Element& e, double fMHz, std::complex<double> z,
                             double* eta = nullptr) {
    const double z0 = 50;
    const double r = z.real() / z0, x = z.imag() / z0;
    double outR = 0, outX = 0;
    EvaluateStep(e, z0, &fMHz, &r, &x, &outR, &outX, 1);
    if (eta) EvaluateStepEfficiency(e, z0, &fMHz, &r, &x, eta, 1);
    return {outR * z0, outX * z0};
}

// The kinds against their definitions, with the power balance as the second
// truth: what a series element burns is |I|^2 Re(Zs), what a shunt element
// burns |V|^2 Re(Ys).
TEST(RealParts, NewKindsAndLossyPartsFollowTheirDefinitions) {
    const std::complex<double> load(200, -40);
    const double f = 7.1;
    const double w = 2 * kPi * f * 1e6;
    double eta = 0;

    EXPECT_NEAR(std::abs(Through({9, 4.7, 0}, f, load, &eta) - (load + 4.7)), 0, 1e-9);
    EXPECT_NEAR(eta, 200 / 204.7, 1e-15);
    const std::complex<double> shunt = 1.0 / (1.0 / load + 1.0 / 1500.0);
    EXPECT_NEAR(std::abs(Through({10, 1500, 0}, f, load, &eta) - shunt), 0, 1e-9);
    EXPECT_NEAR(eta, (1.0 / load).real() / ((1.0 / load).real() + 1 / 1500.0), 1e-15);
    // A 4:1 balun shows a 200 ohm antenna as 50 ohms, and burns nothing.
    EXPECT_EQ(Through({11, 4, 0}, f, {200, 0}, &eta), std::complex<double>(50, 0));
    EXPECT_EQ(eta, 1);

    // Inductor, Q 100 at any frequency, SRF 150 MHz: the coil's R + jwL
    // with Cp across it.
    const PartLoss coil{100, 0, QLaw::kConstant, 150};
    const double l = 2.2e-6;
    const double cp = 1 / std::pow(2 * kPi * 150e6, 2) / l;
    const std::complex<double> zl =
        1.0 / (1.0 / std::complex<double>(w * l / 100, w * l) + std::complex<double>(0, w * cp));
    EXPECT_NEAR(std::abs(LossyInductorImpedance(f, 2.2, coil) - zl), 0, 1e-9 * std::abs(zl));
    // Capacitor, Q 400 at 10 MHz rising as f, SRF 90 MHz.
    const PartLoss cap{400, 10, QLaw::kLinear, 90};
    const double c = 330e-12;
    const double ls = 1 / std::pow(2 * kPi * 90e6, 2) / c;
    const std::complex<double> zc(1 / (w * c * 400 * f / 10), w * ls - 1 / (w * c));
    EXPECT_NEAR(std::abs(LossyCapacitorImpedance(f, 330, cap) - zc), 0, 1e-9 * std::abs(zc));
    EXPECT_DOUBLE_EQ(QualityAt({400, 10, QLaw::kSqrt, 0}, 40), 800);

    // Power balance of a lossy series inductor and shunt capacitor.
    for (const Element& e : {Part(2, 2.2, coil), Part(1, 330, cap)}) {
        const std::complex<double> in = Through(e, f, load, &eta);
        const bool series = e.type == 2;
        const double burnt = series ? (in - load).real() / in.real()  // |I|^2 cancels
                                    : (1.0 / in - 1.0 / load).real() / (1.0 / in).real();
        EXPECT_NEAR(eta, 1 - burnt, 1e-12) << e.type;
        EXPECT_LT(eta, 1) << e.type;
    }
}

// A part without Q or SRF is the ideal part to the bit, and burns nothing.
TEST(RealParts, IdealPartsAreTheIdealFormulas) {
    const double f[] = {1.8, 7.1, 144};
    const double r[] = {0.4, 1.3, 9};
    const double x[] = {-0.6, 0.2, 3};
    for (int kind = 0; kind < 4; ++kind) {
        Element ideal{kind, 47, 0};
        Element srfOnly = Part(kind, 47, {0, 0, QLaw::kConstant, 1e300});
        double r1[3], x1[3], r2[3], x2[3], eta[3];
        EvaluateStep(ideal, 50, f, r, x, r1, x1, 3);
        EvaluateStepEfficiency(ideal, 50, f, r, x, eta, 3);
        for (const double e : eta) EXPECT_EQ(e, 1) << kind;
        // A resonance far above every frequency changes nothing measurable.
        EvaluateStep(srfOnly, 50, f, r, x, r2, x2, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r2[i], r1[i], 1e-12 * std::abs(r1[i])) << kind;
            EXPECT_NEAR(x2[i], x1[i], 1e-12 * std::abs(x1[i])) << kind;
        }
    }
}

// A matched line on a cable burns its matched loss; a mismatched one more.
TEST(RealParts, LossOfALineIsItsMatchedLossWhenMatched) {
    const LineProperties rg58{0.66, 1.3856, 0.0218};
    const Element line{4, 50, 30, rg58};
    double eta = 0;
    Through(line, 14.2, {50, 0}, &eta);
    EXPECT_NEAR(-10 * std::log10(eta), LineLossDb(rg58, 30, 14.2), 1e-12);
    double mismatched = 0;
    Through(line, 14.2, {200, 80}, &mismatched);
    EXPECT_LT(mismatched, eta);
    // Ideal and lossless-cable lines burn nothing.
    Through({4, 50, 30}, 14.2, {200, 80}, &eta);
    EXPECT_EQ(eta, 1);
    Through({4, 50, 30, {0.66, 0, 0}}, 14.2, {200, 80}, &eta);
    EXPECT_EQ(eta, 1);
}

// The document: chain loss per step, 0 at the loads and for ideal chains.
TEST(RealParts, ChainLossAccumulatesStepByStep) {
    const DocumentFileData d = WithRealParts();
    Document doc;
    doc.LoadFromFile(d.z0, d.swrCircle, d.loads, d.chain, {});
    EXPECT_TRUE(ChainCanDissipate(doc.Chain()));
    const std::vector<double> loss = ChainLossDb(doc.Store(), doc.Chain(), 50);
    ASSERT_EQ(loss.size(), 2u * 7);
    EXPECT_EQ(loss[0], 0);
    EXPECT_EQ(loss[1], 0);
    for (size_t s = 1; s <= 6; ++s)
        for (size_t i = 0; i < 2; ++i) EXPECT_GE(loss[s * 2 + i], loss[(s - 1) * 2 + i]);
    // The ideal line (step 2) and the transformer (step 6) add nothing.
    EXPECT_EQ(loss[4], loss[2]);
    EXPECT_EQ(loss[12], loss[10]);

    DocumentFileData ideal = d;
    for (Element& e : ideal.chain) e.loss = {};
    ideal.chain.resize(3);
    Document plain;
    plain.LoadFromFile(ideal.z0, ideal.swrCircle, ideal.loads, ideal.chain, {});
    EXPECT_FALSE(ChainCanDissipate(plain.Chain()));
    for (const double v : ChainLossDb(plain.Store(), plain.Chain(), 50)) {
        EXPECT_EQ(v, 0);
        EXPECT_FALSE(std::signbit(v));
    }
    // Transducer loss of a perfect match is the dissipation alone.
    EXPECT_NEAR(TransducerLossDb(1, 0, 50, 0.7), 0.7, 1e-15);
    EXPECT_NEAR(TransducerLossDb(3, 0, 50, 0), -10 * std::log10(0.75), 1e-12);
}

// The file: new kinds are records, losses a block of their own; a document
// without losses keeps its bytes; a damaged block refuses the file.
TEST(RealParts, FileRoundTripAndLayout) {
    const DocumentFileData d = WithRealParts();
    std::string bytes;
    ASSERT_TRUE(SerializeDocument(d, bytes).ok());
    const size_t records = 20 + 24 * 2 + 18 * 6;
    const std::string block = "VTDXPART" + Le(1, 2) + Le(2 + 2 * 26, 4) + Le(2, 2) + Le(400.0) +
                              Le(10.0) + Le(0.0) + Le(1, 2) + Le(100.0) + Le(0.0) + Le(150.0) +
                              Le(0, 2);
    ASSERT_EQ(bytes.size(), records + block.size());
    EXPECT_EQ(bytes.substr(records), block);
    const ReadResult back = ParseDocument(bytes);
    ASSERT_TRUE(back.ok()) << back.detail;
    EXPECT_EQ(back.data.chain, d.chain);

    DocumentFileData ideal = d;
    for (Element& e : ideal.chain) e.loss = {};
    ASSERT_TRUE(SerializeDocument(ideal, bytes).ok());
    EXPECT_EQ(bytes.size(), records);

    std::string good;
    ASSERT_TRUE(SerializeDocument(d, good).ok());
    auto withField = [&](size_t entry, size_t offset, const std::string& v) {
        std::string b = good;
        b.replace(records + 16 + entry * 26 + offset, v.size(), v);
        return b;
    };
    const std::string head = good.substr(0, records);
    const std::string entries = good.substr(records + 16);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"newer version", head + "VTDXPART" + Le(2, 2) + Le(54, 4) + Le(2, 2) + entries,
         "loss block is of version 2"},
        {"count not the chain's", head + "VTDXPART" + Le(1, 2) + Le(54, 4) + Le(3, 2) + entries,
         "for 3 capacitors and inductors, but the chain has 2"},
        {"length not the count's",
         head + "VTDXPART" + Le(1, 2) + Le(28, 4) + Le(2, 2) + entries.substr(0, 26), "need 54"},
        {"twice", good + good.substr(records), "appears twice"},
        {"Q below 0", withField(0, 0, Le(-3.0)), "part 1 has Q -3"},
        {"SRF not finite", withField(1, 16, Le(INFINITY)), "part 2"},
        {"unknown law", withField(1, 24, Le(7, 2)), "law 7"},
        {"law without f0", withField(1, 24, Le(2, 2)), "part 2"},
        // No Q but an f0: an entry no writer makes.
        {"f0 without Q", withField(1, 0, Le(0.0) + Le(5.0)), "part 2"},
    };
    for (const Case& c : cases) {
        const ReadResult r = ParseDocument(c.bytes);
        EXPECT_EQ(r.error, FileError::BadExtension) << c.name;
        EXPECT_NE(r.detail.find(c.reason), std::string::npos) << c.name << ": " << r.detail;
        EXPECT_TRUE(r.data.chain.empty()) << c.name;
    }
}

// JSON: losses and the new kinds round trip; values out of range are
// refused naming the member.
TEST(RealParts, JsonRoundTripAndRangeChecks) {
    const DocumentFileData d = WithRealParts();
    const std::string text = DocumentToJson(d);
    EXPECT_NE(text.find(R"({"kind": 1, "value": 330, "value2": 0, "q": 400, "q_mhz": 10, )"
                        R"("q_law": "sqrt"})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"kind": 2, "value": 2.2, "value2": 0, "q": 100, "srf_mhz": 150})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"kind": 11, "value": 4})"), std::string::npos) << text;
    DocumentFileData back;
    std::string error;
    ASSERT_TRUE(DocumentFromJson(text, back, error)) << error;
    EXPECT_EQ(back.chain, d.chain);

    struct Case {
        const char* element;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"kind": 2, "value": 1, "value2": 0, "q": 0})", "chain[0].q: "},
        {R"({"kind": 2, "value": 1, "value2": 0, "q": "inf"})", "chain[0].q: "},
        {R"({"kind": 2, "value": 1, "value2": 0, "q": 50, "q_mhz": -1})", "chain[0].q_mhz: "},
        {R"({"kind": 2, "value": 1, "value2": 0, "q": 50, "q_law": "cubic"})", "chain[0].q_law: "},
        {R"({"kind": 2, "value": 1, "value2": 0, "q": 50, "q_law": "sqrt"})", "chain[0].q_mhz: "},
        {R"({"kind": 2, "value": 1, "value2": 0, "q_mhz": 7})", "\"q_mhz\" needs"},
        {R"({"kind": 0, "value": 1, "value2": 0, "srf_mhz": 0})", "chain[0].srf_mhz: "},
        {R"({"kind": 4, "value": 50, "value2": 1, "q": 50})", "kinds 0 to 3"},
        {R"({"kind": 9, "value": -1})", "chain[0].value: the resistance"},
        {R"({"kind": 10, "value": "nan"})", "chain[0].value: the resistance"},
        {R"({"kind": 11, "value": 0})", "chain[0].value: the impedance ratio"},
        {R"({"kind": 11, "value": "inf"})", "chain[0].value: the impedance ratio"},
        {R"({"kind": 3, "value": 1})", "\"value2\" is missing"},
    };
    for (const Case& c : cases) {
        const std::string doc =
            std::string(R"({"z0": 50, "swr": 2, "loads": [], "chain": [)") + c.element + "]}";
        DocumentFileData out;
        EXPECT_FALSE(DocumentFromJson(doc, out, error)) << c.element;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.element << ": " << error;
    }
}

// Each kind in exactly one family: parts that may be lossy (0-3), lines
// (4-8), one-value kinds (9-11).
TEST(RealParts, KindFamilies) {
    for (int code = 0; code < kTransformationTypeCount; ++code) {
        const TransformationType kind = *KindOfCode(code);
        EXPECT_EQ(IsLumpedTransformationType(kind), code <= 3) << code;
        EXPECT_EQ(IsLineTransformationType(kind), code >= 4 && code <= 8) << code;
        EXPECT_EQ(IsOneValueTransformationType(kind), code >= 9 && code <= 11) << code;
    }
}

// Row texts of the list: the loss only for lossy parts.
TEST(RealParts, RowTexts) {
    EXPECT_EQ(ElementRowText(Part(2, 2.2, {120, 14, QLaw::kConstant, 0})),
              "Series Inductor 2.2 uH, Q 120 at 14 MHz");
    EXPECT_EQ(ElementRowText(Part(1, 100, {})), "Shunt Capacitor 100 pF");
    EXPECT_EQ(ElementRowText(Part(0, 100, {300, 10, QLaw::kLinear, 250})),
              "Series Capacitor 100 pF, Q 300 at 10 MHz rising as f, SRF 250 MHz");
    EXPECT_EQ(ElementRowText({9, 4.7, 0}), "Series Resistor 4.7 ohms");
    EXPECT_EQ(ElementRowText({10, 1500, 0}), "Shunt Resistor 1500 ohms");
    EXPECT_EQ(ElementRowText({11, 4, 0}), "Ideal Transformer 4:1");
}

}  // namespace
}  // namespace vantorel
