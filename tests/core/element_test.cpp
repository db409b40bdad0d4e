#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "calc/constants.h"
#include "calc/element.h"
#include "calc/evaluation.h"
#include "calc/impedance.h"
#include "calc/transformation_type.h"

namespace vantorel {
namespace {

using T = TransformationType;

// Every kind with values that reach different regions: everyday ones, a
// length past a quarter wave (tan theta < 0), negative values and a
// frequency of zero, where the figures become infinite.
struct Case {
    T kind;
    double value, value2, fMHz;
};
constexpr Case kCases[] = {
    {T::kSeriesCapacitor, 100, 0, 10},   {T::kSeriesCapacitor, 3.3, 9, 432},
    {T::kSeriesCapacitor, -47, 0, 7.1},  {T::kShuntCapacitor, 100, 0, 10},
    {T::kShuntCapacitor, 1e4, 0, 1.8},   {T::kShuntCapacitor, 220, 5, 0},
    {T::kSeriesInductor, 1, 0, 10},      {T::kSeriesInductor, 0.047, 0, 1296},
    {T::kShuntInductor, 1, 0, 10},       {T::kShuntInductor, 12, 0, 0.136},
    {T::kTransmissionLine, 50, 2.5, 30}, {T::kOpenStub, 50, 1.25, 30},
    {T::kOpenStub, 75, 3.1, 14.2},       {T::kShortedStub, 50, 1.25, 30},
    {T::kShortedStub, 93, 0.4, 144},     {T::kOpenSeriesLine, 50, 1.25, 30},
    {T::kOpenSeriesLine, 60, 2.2, 28.4}, {T::kShortedSeriesLine, 50, 1.25, 30},
    {T::kShortedSeriesLine, 35, 7, 21},  {T::kShortedSeriesLine, 50, 1, 0},
};

bool SameBits(double a, double b) {
    return a == b ? std::signbit(a) == std::signbit(b) : std::isnan(a) && std::isnan(b);
}

// One point through one chain step, in ohms (Z0 = 1, so the store's
// normalisation is exact).
void ChainStep(const Case& c, double r, double x, double& outR, double& outX) {
    const Element element{CodeOf(c.kind), c.value, c.value2};
    EvaluateStep(element, 1, &c.fMHz, &r, &x, &outR, &outX, 1);
}

// A series element on a short (0 + j0) leaves exactly its own reactance; a
// shunt element on an open (admittance 0 + j0) exactly its own susceptance,
// which comes back as the impedance 1 / (jB). An impedance too large to
// square gives the admittance 0 - j0 inside the step.
TEST(ElementAlone, IsWhatTheChainAddsForEveryKind) {
    int kindsSeen = 0;
    for (int code = 0; code < kTransformationTypeCount; ++code) {
        for (const Case& c : kCases) {
            if (CodeOf(c.kind) != code) continue;
            ++kindsSeen;
            const std::optional<ElementFigures> alone =
                ElementAlone(c.kind, c.value, c.value2, c.fMHz);
            if (c.kind == T::kTransmissionLine) {
                EXPECT_FALSE(alone.has_value());
                continue;
            }
            ASSERT_TRUE(alone.has_value()) << code;
            double r = -1, x = -1;
            if (alone->placement == ElementPlacement::kSeries) {
                ChainStep(c, 0, 0, r, x);
                EXPECT_EQ(r, 0) << code;
                EXPECT_TRUE(SameBits(x, alone->reactance)) << code << ": " << x;
                EXPECT_TRUE(SameBits(alone->susceptance, 1 / alone->reactance)) << code;
            } else {
                ChainStep(c, 1e300, 0, r, x);
                double wantR = 0, wantX = 0;
                ConvertAdmittanceToImpedance(0, alone->susceptance, wantR, wantX);
                EXPECT_TRUE(SameBits(r, wantR)) << code << ": " << r;
                EXPECT_TRUE(SameBits(x, wantX)) << code << ": " << x;
                EXPECT_TRUE(SameBits(alone->reactance, 1 / alone->susceptance)) << code;
            }
        }
    }
    EXPECT_EQ(kindsSeen, static_cast<int>(std::size(kCases)));
}

// Which way each kind sits, against the catalogue of kinds.
TEST(ElementAlone, PlacementByKind) {
    const struct {
        T kind;
        std::optional<ElementPlacement> placement;
    } kinds[] = {
        {T::kSeriesCapacitor, ElementPlacement::kSeries},
        {T::kShuntCapacitor, ElementPlacement::kShunt},
        {T::kSeriesInductor, ElementPlacement::kSeries},
        {T::kShuntInductor, ElementPlacement::kShunt},
        {T::kTransmissionLine, std::nullopt},
        {T::kOpenStub, ElementPlacement::kShunt},
        {T::kShortedStub, ElementPlacement::kShunt},
        {T::kOpenSeriesLine, ElementPlacement::kSeries},
        {T::kShortedSeriesLine, ElementPlacement::kSeries},
        {T::kSeriesResistor, std::nullopt},
        {T::kShuntResistor, std::nullopt},
        {T::kIdealTransformer, std::nullopt},
    };
    static_assert(std::size(kinds) == kTransformationTypeCount);
    for (const auto& k : kinds) {
        const auto alone = ElementAlone(k.kind, 50, 1, 10);
        ASSERT_EQ(alone.has_value(), k.placement.has_value()) << CodeOf(k.kind);
        if (alone) {
            EXPECT_EQ(alone->placement, *k.placement) << CodeOf(k.kind);
        }
    }
}

// The closed forms: Xc = -1 / (2 pi f C), Bc = 2 pi f C, XL = 2 pi f L,
// BL = -1 / (2 pi f L); with theta = 2 pi len f / c, an open stub
// tan(theta) / Zl, a shorted one -cot(theta) / Zl, an open series line
// -Zl cot(theta) and a shorted one Zl tan(theta).
TEST(ElementAlone, MatchesTheClosedForms) {
    for (const Case& c : kCases) {
        if (c.fMHz == 0 || c.kind == T::kTransmissionLine) continue;
        const double w = 2 * M_PI * c.fMHz * 1e6;
        const double theta = 2 * M_PI * c.value2 * c.fMHz / 300;
        double own = 0;
        switch (c.kind) {
            case T::kSeriesCapacitor:
                own = -1 / (w * c.value * 1e-12);
                break;
            case T::kShuntCapacitor:
                own = w * c.value * 1e-12;
                break;
            case T::kSeriesInductor:
                own = w * c.value * 1e-6;
                break;
            case T::kShuntInductor:
                own = -1 / (w * c.value * 1e-6);
                break;
            case T::kOpenStub:
                own = std::tan(theta) / c.value;
                break;
            case T::kShortedStub:
                own = -1 / (std::tan(theta) * c.value);
                break;
            case T::kOpenSeriesLine:
                own = -c.value / std::tan(theta);
                break;
            case T::kShortedSeriesLine:
                own = c.value * std::tan(theta);
                break;
            case T::kTransmissionLine:
            case T::kSeriesResistor:
            case T::kShuntResistor:
            case T::kIdealTransformer:
                break;
        }
        const auto alone = ElementAlone(c.kind, c.value, c.value2, c.fMHz);
        ASSERT_TRUE(alone.has_value());
        const double got =
            alone->placement == ElementPlacement::kSeries ? alone->reactance : alone->susceptance;
        EXPECT_NEAR(got, own, std::fabs(own) * 1e-12) << CodeOf(c.kind) << " " << c.value;
    }
    // The worked figures: 100 pF at 10 MHz, and 50 ohm lines of an eighth of
    // a wave at 30 MHz.
    EXPECT_NEAR(ElementAlone(T::kSeriesCapacitor, 100, 0, 10)->reactance, -159.15494309, 1e-8);
    EXPECT_NEAR(ElementAlone(T::kShortedStub, 50, 1.25, 30)->susceptance, -0.02, 1e-15);
    EXPECT_NEAR(ElementAlone(T::kOpenSeriesLine, 50, 1.25, 30)->reactance, -50, 1e-12);
    EXPECT_NEAR(ElementAlone(T::kShortedSeriesLine, 50, 1.25, 30)->reactance, 50, 1e-12);
}

// A stub in shunt is the same piece of line as the series line of its
// ending, seen as an admittance: B = -1 / X, to the bit for the shorted pair
// (the same product), up to rounding for the open one.
TEST(ElementAlone, StubsAreTheNegativeReciprocalsOfTheSeriesLines) {
    for (const double len : {0.3, 1.25, 2.4, 4.9}) {
        for (const double f : {3.5, 30.0, 144.0}) {
            const double shorted = ElementAlone(T::kShortedSeriesLine, 75, len, f)->reactance;
            const double open = ElementAlone(T::kOpenSeriesLine, 75, len, f)->reactance;
            EXPECT_EQ(ElementAlone(T::kShortedStub, 75, len, f)->susceptance, -1 / shorted);
            EXPECT_NEAR(ElementAlone(T::kOpenStub, 75, len, f)->susceptance, -1 / open,
                        std::fabs(1 / open) * 1e-15);
        }
    }
}

// The line in the path is no single reactance, but its two ends give the
// series lines: ended in a short it is the shorted series line, and it
// passes a load of its own impedance unchanged. The line transform turns the
// angle into degrees and back with two figures that differ in the last bits,
// so the match is to rounding.
TEST(ElementAlone, LineInThePathEndsInTheSeriesLines) {
    for (const double len : {0.3, 1.25, 2.4}) {
        for (const double f : {3.5, 30.0, 144.0}) {
            const Case line{T::kTransmissionLine, 75, len, f};
            double r = 0, x = 0;
            ChainStep(line, 0, 0, r, x);
            const double shorted = ElementAlone(T::kShortedSeriesLine, 75, len, f)->reactance;
            EXPECT_NEAR(r, 0, 1e-9) << len << " m at " << f;
            EXPECT_NEAR(x, shorted, std::fabs(shorted) * 1e-9) << len << " m at " << f;
            ChainStep(line, 75, 0, r, x);
            EXPECT_NEAR(r, 75, 1e-9);
            EXPECT_NEAR(x, 0, 1e-9);
        }
    }
}

TEST(TransformationType, CodesNameKindsOnlyInsideTheCatalogue) {
    for (int code = -2; code < kTransformationTypeCount + 2; ++code) {
        const std::optional<T> kind = KindOfCode(code);
        EXPECT_EQ(kind.has_value(), code >= 0 && code < kTransformationTypeCount) << code;
        if (kind) {
            EXPECT_EQ(CodeOf(*kind), code);
        }
        EXPECT_EQ((Element{code, 1, 2}.Kind()), kind) << code;
    }
    EXPECT_FALSE((Element{32767, 0, 0}.Kind().has_value()));
    EXPECT_FALSE((Element{-32768, 0, 0}.Kind().has_value()));
    EXPECT_TRUE(IsLineTransformationType(T::kTransmissionLine));
    EXPECT_FALSE(IsLineTransformationType(T::kShuntInductor));
}

}  // namespace
}  // namespace vantorel
