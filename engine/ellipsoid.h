// Small pieces every ellipsoidal step shares: the angle factors and the prime-vertical radius.
// Internal to the engine.
#pragma once

#include "steps.h"

namespace quillon::engine {

// Defining values of the library's angle and length factors (the same as the unit operations'):
// results depend on their last bit, so they are not written as pi / 180 or 1 / 0.3048.
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kMetresToFeet = 3.2808398950131235;

// N(s^2): radius of curvature in the prime vertical at a latitude phi, s^2 = sin^2 phi.
//   N = a / sqrt(u),  u = 1 - e^2 s^2.
// sqrt(u) is taken by two Newton steps from 1, which fold into (1 + u)/4 + u/(1 + u); with
// t = 0.5 - (e^2/4) s^2 = (1 + u)/4 that is t + (t - 0.25)/t. For u near 1 (|e^2 s^2| < 0.007)
// two steps leave N within about 0.1 mm (worst near the poles on WGS 84), and no square root is
// needed. On a sphere
// e^2 = 0 gives t = 0.5 and a denominator of exactly 1, so N = a with no branch.
inline double PrimeVerticalRadius(const double* ell, double s2) {
    const double t = 0.5 - ell[kEllQuarterE2] * s2;
    return ell[kEllA] / (t + (t - 0.25) / t);
}

}  // namespace quillon::engine
