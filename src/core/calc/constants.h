#pragma once

#include <numbers>

// The fixed figures of the calculation, each with its one home. Every value
// here is the exact double the published results were computed with;
// changing one changes results in their last bits.
namespace vantorel {

// The double nearest pi: the same bits as twice the arcsine of 1.
inline constexpr double kPi = std::numbers::pi;

// Free-space wavelength times frequency in metres * MHz: lambda = 300 / f.
// The speed of light rounded, not 299.792458. A real line's wavelength is
// vf * 300 / f with the same figure, so a velocity factor of 1 stays the
// free-space line.
inline constexpr double kWavelengthTimesMHz = 300;

// Unit factors of the element values.
inline constexpr double kHzPerMHz = 1000000;
inline constexpr double kFaradsPerPicofarad = 1e-12;
inline constexpr double kHenriesPerMicrohenry = 1e-6;

// The line transform takes the electrical length in degrees and turns it
// back into radians inside, with two figures for degrees per radian that
// were written down separately: the outward one has seven decimals, the
// inward one is two doubles above it. Their ratio is not 1, so the round
// trip scales the angle by 1 - 2.2e-16 instead of giving it back exactly.
// Both stay as they are, since the results carry that rounding; neither is
// 180 / pi (57.29577951...).
inline constexpr double kDegreesPerRadianOutward = 57.2957791;
inline constexpr double kDegreesPerRadianInward = 57.29577910000001;

// Decibels per neper for the line loss, as used: 20 / ln 10 is
// 8.6858896381, so this figure is off in its tenth digit. Only a non-zero
// loss reads it, and the evaluation always passes 0.
inline constexpr double kDbPerNeper = 8.685889636;

// Decibels per neper for the loss of real lines (cable data): 20 / ln 10.
inline constexpr double kDecibelsPerNeper = 20 / std::numbers::ln10;

// Cable loss figures are given per 100 m of line.
inline constexpr double kLossReferenceLengthM = 100;

// Defaults of a new document until the preferences say otherwise, and what
// an unusable stored value falls back to.
inline constexpr double kDefaultImpedanceOhms = 50;
inline constexpr double kDefaultSwrCircle = 2;

}  // namespace vantorel
