/*
 * Checks the two-port export of an element chain: NetworkTouchstoneText writes Touchstone text for
 * the elements from index from up to to, and ParseTouchstoneTwoPort reads it back. Chains cascaded
 * by scikit-rf and stored as text give the reference S-parameters. Another test checks that
 * ChainAbcd turns a load into the same impedance as stepping EvaluateStep through the chain. A
 * last one covers frequency order, the empty slice and the inputs the writer refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/element_network.h"
#include "calc/evaluation.h"
#include "document/document.h"
#include "exchange/touchstone_writer.h"
#include "exchange/two_port_reader.h"

namespace vantorel {
namespace {

// A chain scikit-rf cascaded (tests/data/twoport/chains.txt): its elements
// and the S-parameters of the whole, port 1 on the load side.
struct ChainCase {
    std::string name;
    double z0 = 50;
    std::vector<Element> chain;
    std::vector<double> freqs;
    std::vector<SParameters> s;
};

// Dispatches on each line's first word: "case" opens a ChainCase with a name and z0, "element"
// appends a code, two values and the cable's vf, k1 and k2, and "s" appends a frequency and eight
// numbers; other lines are skipped. Element and s lines go to cases.back(), so the file must start
// with a case line.
std::vector<ChainCase> ReadChainCases() {
    std::ifstream in(std::string(VANTOREL_TEST_DATA) + "/twoport/chains.txt");
    std::vector<ChainCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "case") {
            cases.emplace_back();
            words >> cases.back().name >> cases.back().z0;
        } else if (what == "element") {
            double code = 0, v = 0, w = 0;
            LineProperties cable;
            words >> code >> v >> w >> cable.vf >> cable.k1 >> cable.k2;
            cases.back().chain.emplace_back(static_cast<int>(code), v, w, cable);
        } else if (what == "s") {
            double f = 0, p[8] = {};
            words >> f;
            for (double& x : p) words >> x;
            cases.back().freqs.push_back(f);
            // The eight numbers become four complex values, each real then imaginary, in the order
            // of SParameters' members.
            cases.back().s.push_back({{p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}, {p[6], p[7]}});
        }
    }
    return cases;
}

// Sums the magnitudes of the four complex differences, so it is zero only when all four match.
double Distance(const SParameters& a, const SParameters& b) {
    return std::abs(a.s11 - b.s11) + std::abs(a.s21 - b.s21) + std::abs(a.s12 - b.s12) +
           std::abs(a.s22 - b.s22);
}

TEST(NetworkExport, ChainsAgreeWithScikitRfsCascade) {
    const std::vector<ChainCase> cases = ReadChainCases();
    ASSERT_EQ(4u, cases.size());
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.freqs.empty());
        // Through the written file and the reader, as a simulator would take it.
        std::string text;
        std::string error;
        ASSERT_TRUE(NetworkTouchstoneText(c.chain, 0, static_cast<int>(c.chain.size()), c.freqs,
                                          c.z0, "x", text, error))
            << error;
        const TwoPortImportResult read = ParseTouchstoneTwoPort(text);
        ASSERT_TRUE(read.ok) << read.error.Text();
        EXPECT_EQ(c.z0, read.data.table.referenceOhms);
        ASSERT_EQ(c.freqs.size(), read.data.table.freqs.size());
        for (size_t i = 0; i < c.freqs.size(); ++i)
            EXPECT_LT(Distance(c.s[i], read.data.table.s[i]), 1e-9) << c.freqs[i] << " MHz";
    }
}

// The chain matrix and the evaluation agree on what the generator sees:
// every kind, ideal and on a cable, from one load.
TEST(NetworkExport, ChainMatrixGivesTheEvaluationsImpedance) {
    const LineProperties cable{0.66, 1.386, 0.02185};
    std::vector<Element> chain;
    // One element per code: line kinds get 60 ohms and 0.3 + 0.1 * code metres, then a second copy
    // of 45 ohms and 0.7 m on the cable; other kinds get the value 12 + code, so no two elements
    // are alike.
    for (int code = 0; code < kTransformationTypeCount; ++code) {
        const bool line =
            code >= element_code::kTransmissionLine && code <= element_code::kShortedSeriesLine;
        chain.emplace_back(code, line ? 60.0 : 12.0 + code, line ? 0.3 + 0.1 * code : 0);
        if (line) chain.emplace_back(code, 45.0, 0.7, cable);
        // Capacitors and inductors also as real parts: a Q and an SRF.
        if (code <= element_code::kShuntInductor) {
            Element real(code, 12.0 + code, 0);
            real.loss = {80, 10, QLaw::kSqrt, 90};
            chain.push_back(real);
        }
    }
    chain.emplace_back(77, 1, 2);  // a code a file brought: passed through
    const double z0 = 50;
    for (const double f : {1.8, 14.2, 50.0}) {
        const double r0 = 30, x0 = -20;
        // The load 30 - j20 ohms, normalised to 0.6 - j0.4, is stepped through every element, each
        // output feeding the next input.
        double r = r0 / z0, x = x0 / z0;
        for (const Element& e : chain) {
            double ro = 0, xo = 0;
            EvaluateStep(e, z0, &f, &r, &x, &ro, &xo, 1);
            r = ro;
            x = xo;
        }
        const Abcd m = ChainAbcd(chain, 0, chain.size(), f);
        const Complex zl(r0, x0);
        // The ABCD matrix maps the load in ohms to (A Zl + B) / (C Zl + D); once normalised, this
        // must match the stepped result to within 1e-9 relative.
        const Complex z = (m.a * zl + m.b) / (m.c * zl + m.d);
        EXPECT_LT(std::abs(z / z0 - Complex(r, x)), 1e-9 * std::abs(Complex(r, x))) << f;
    }
}

TEST(NetworkExport, FrequenciesIncreasingOnceAndRefusals) {
    const std::vector<Element> chain = {{element_code::kSeriesCapacitor, 100, 0}};
    std::string text;
    std::string error;
    ASSERT_TRUE(NetworkTouchstoneText(chain, 0, 1, {14.2, 7, 14.2, 3.5}, 50, "c", text, error));
    const TwoPortImportResult read = ParseTouchstoneTwoPort(text);
    ASSERT_TRUE(read.ok);
    // Four requested frequencies give three rows in ascending order, with the repeated 14.2
    // written once.
    EXPECT_EQ((std::vector<double>{3.5, 7, 14.2}), read.data.table.freqs);
    EXPECT_NE(std::string::npos, text.find("\n# MHz S RI R 50\n"));
    // No elements (from = to) is a plain connection.
    ASSERT_TRUE(NetworkTouchstoneText(chain, 1, 1, {7}, 50, "c", text, error));
    // The empty slice is the identity two-port: S11 = 0, S21 = 1, S12 = 1 and S22 = 0, each
    // written as a real and imaginary pair.
    EXPECT_NE(std::string::npos, text.find("\n7 0 0 1 0 1 0 0 0\n")) << text;
    // Refused, in order: from after to, to past the chain's one element, no frequencies, a
    // negative frequency and a zero reference impedance.
    EXPECT_FALSE(NetworkTouchstoneText(chain, 1, 0, {7}, 50, "c", text, error));
    EXPECT_FALSE(NetworkTouchstoneText(chain, 0, 2, {7}, 50, "c", text, error));
    EXPECT_FALSE(NetworkTouchstoneText(chain, 0, 1, {}, 50, "c", text, error));
    EXPECT_FALSE(NetworkTouchstoneText(chain, 0, 1, {-1}, 50, "c", text, error));
    EXPECT_FALSE(NetworkTouchstoneText(chain, 0, 1, {7}, 0, "c", text, error));
    // A series capacitor at 0 MHz is an open: no S-parameters.
    EXPECT_FALSE(NetworkTouchstoneText(chain, 0, 1, {0, 7}, 50, "c", text, error));
    EXPECT_NE(std::string::npos, error.find("at 0 MHz")) << error;
}

}  // namespace
}  // namespace vantorel
