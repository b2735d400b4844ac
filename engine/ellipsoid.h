// The prime-vertical radius, which every ellipsoidal step shares. Internal to the engine.
#pragma once

#include "steps.h"

namespace quillon::engine {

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
