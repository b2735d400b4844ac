// Lambert conformal conic projection on the ellipsoid (Snyder, Map Projections: A Working Manual,
// §15, eqs. 15-1 to 15-11), in its two variants: one standard parallel (tangent cone, the parallel
// is also the latitude of origin) and two standard parallels (secant cone, origin at the given
// latitude). The origin (easting 0, northing 0) is the point (latitude of origin, central
// meridian); the scale is exact along the standard parallel(s).
//
// Deliberately not here: no datum shift, no false easting or northing and no scale factor (the
// system has none); no iteration for the inverse latitude (a closed-form series); no power
// function for the eccentricity factor of a point (a rational approximation, whose error in the
// southern hemisphere — tenths of a metre south of about 37.7° — is part of the design). The
// choice between the variants, and the refusal of a degenerate cone, are made by create.
//
// Also home of the public SE_ entry points of the conformal-latitude helpers shared with the
// polar stereographic projection (conformal_latitude.h).
#include <cmath>
#include <cstdio>

#include <quillon/se_units.h>
#include <quillon/se_validation.h>

#include <core/diagnostics.h>

#include "conformal_latitude.h"
#include "steps.h"

namespace quillon::engine {
namespace {

using namespace conformal;

// ---- Setup records --------------------------------------------------------------------------
//
// Notation: φ0 latitude of origin, φ1 and φ2 the standard parallels, λ0 central meridian; n the
// cone constant; u = u(φ) the conformal factor; ρ the polar distance (distance from the apex of
// the cone), ρ0 that of the origin, ρ1 that of the first standard parallel. On the sphere the
// series and approximation slots stay zero from the zero-filled allocation and are never read.

// Path 10, one standard parallel, inverse.
enum Lcc1InverseSlot : int {
    // clang-format off
    kL1iA0 = 0, kL1iA1, kL1iA2, kL1iA3,  // latitude series
    kL1iLambda0,                         // λ0, radians
    kL1iN,                               // n = sin φ0
    kL1iU0,                              // u0 = u(φ0)
    kL1iRho0,                            // ρ0
    kL1iRho0Sq,                          // ρ0²
    kL1iInv2N,                           // 1/(2n)
    // clang-format on
    kL1iSlots
};

// Path 12, two standard parallels, inverse.
enum Lcc2InverseSlot : int {
    // clang-format off
    kL2iA0 = 0, kL2iA1, kL2iA2, kL2iA3,  // latitude series
    kL2iLambda0,                         // λ0, radians
    kL2iRho0,                            // ρ0
    kL2iN,                               // n
    kL2iInv2N,                           // 1/(2n)
    kL2iRho1Sq,                          // ρ1²
    kL2iU1,                              // u1 = u(φ1)
    // clang-format on
    kL2iSlots
};

// Path 11, one standard parallel, forward: k0..k9 of the eccentricity factor first.
enum Lcc1ForwardSlot : int {
    kL1fK = 0,               // k0..k9
    kL1fLambda0 = kEfSlots,  // λ0, radians
    kL1fN,                   // n = sin φ0
    kL1fU0,                  // u0
    kL1fRho0,                // ρ0
    kL1fSlots
};

// Path 13, two standard parallels, forward.
enum Lcc2ForwardSlot : int {
    kL2fK = 0,               // k0..k9
    kL2fLambda0 = kEfSlots,  // λ0, radians
    kL2fRho1,                // ρ1
    kL2fRho0,                // ρ0
    kL2fU1,                  // u1
    kL2fN,                   // n
    kL2fSlots
};

constexpr int kSetupRoom = sizeof(SE_CONVERSION_STAGE::setup) / sizeof(double);
static_assert(kL1iSlots <= kSetupRoom && kL2iSlots <= kSetupRoom && kL1fSlots <= kSetupRoom && kL2fSlots <= kSetupRoom,
              "every LCC record fits a setup area of 17 doubles");

// Switch-over bounds of the eccentricity factor: 35.0·D and 35.5·D as doubles, compared with |sin φ|.
constexpr double kLcc1Bound = 0.6108652381980153;
constexpr double kLcc2Bound = 0.619591884457987;

// sin 89°: north of it the conformal factor uses tan(π/4 + φ/2) directly, since
// sqrt((1 + s)/(1 − s)) loses digits as 1 − s vanishes.
constexpr double kSin89 = 0.9998476952;

// T(φ) = tan(π/4 + φ/2).
double T(double phi) { return std::tan(kQuarterPi + phi / 2.0); }

// g(s) by the power function, for the setups only.
double ExactEccentricityFactor(const SE_CONVERSION_CONSTANTS& k, double s) {
    const double e = k.ellipsoid[kEllE];
    return std::pow((1.0 - e * s) / (1.0 + e * s), k.ellipsoid[kEllHalfE]);
}

bool IsSphere(const SE_CONVERSION_CONSTANTS& k) { return k.ellipsoid[kEllE] == 0.0; }

// ---- Per-point work shared by the variants --------------------------------------------------

// The numbers an inverse step takes from its record.
struct InverseTerms {
    const double* A;  // A0..A3
    double lambda0, n, rho0, rho_ref_sq, u_ref, inv_2n;
};

// LCC (x, y) to geodetic: ρ² = x² + (ρ0 − y)², t = (ρ²/ρref²)^(1/(2n))/uref (Snyder 15-9 with
// t = 1/u), φ from t by the series, λ = atan2(x, ρ0 − y)/n + λ0. A southern cone (n < 0) is the
// northern one turned by 180°, hence the negated x and y.
SE_CONVERSION_REASON Inverse(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const InverseTerms& c,
                             const SE_COORD_3D& in, SE_COORD_3D& out) {
    double x = in.coordinate.lcc.easting;
    double y = in.coordinate.lcc.northing;
    const double h = StageElevation(stage, in.coordinate.lcc.elevation);
    if (c.n < 0.0) {
        x = -x;
        y = -y;
    }
    const double Y = c.rho0 - y;
    const double t = std::pow((x * x + Y * Y) / c.rho_ref_sq, c.inv_2n) / c.u_ref;
    const double phi = LatitudeFromT(t, c.A, IsSphere(k));
    double lam = std::atan2(x, Y) / c.n + c.lambda0;
    if (lam > kPi) {
        lam -= kTwoPi;
    } else if (lam < -kPi) {
        lam += kTwoPi;
    }
    out.coord_system = SE_GDC_COORD_SYSTEM;
    out.coordinate.gdc.longitude = lam * kDegreesPerRadian;
    out.coordinate.gdc.latitude = phi * kDegreesPerRadian;
    out.coordinate.gdc.elevation = h;
    return SE_REASON_CONVERTED;
}

// The numbers a forward step takes from its record.
struct ForwardTerms {
    const double* kef;  // k0..k9
    double lambda0, n, u_ref, rho_ref, rho0, bound;
};

// Geodetic to LCC: u(φ) from the approximation, ρ = ρref·(uref/u)^n (Snyder 15-7 with t = 1/u),
// θ = n·(λ − λ0), x = ρ sin θ, y = ρ0 − ρ cos θ. Reads the whole input before writing, since as a
// second stage it runs in place.
SE_CONVERSION_REASON Forward(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const ForwardTerms& c,
                             const SE_COORD_3D& in, SE_COORD_3D& out) {
    const double phi = in.coordinate.gdc.latitude * kRadiansPerDegree;
    const double lam = in.coordinate.gdc.longitude * kRadiansPerDegree;
    const double h = StageElevation(stage, in.coordinate.gdc.elevation);

    // θ does not depend on φ: taken first, its sine and cosine overlap the latitude's chain of
    // sine, divisions and power.
    double dlam = lam - c.lambda0;
    if (dlam < -kPi) {
        dlam += kTwoPi;
    } else if (dlam > kPi) {
        dlam -= kTwoPi;
    }
    const double theta = c.n * dlam;
    const double sin_theta = std::sin(theta);
    const double cos_theta = std::cos(theta);

    // u(φ): on the sphere g = 1; the tangent form takes over north of 89°.
    const double s = std::sin(phi);
    const double R = IsSphere(k) ? 1.0 : EccentricityFactor(s, c.kef, c.bound);
    const double u = s < kSin89 ? R * std::sqrt((1.0 + s) / (1.0 - s)) : R * T(phi);

    const double rho = std::pow(c.u_ref / u, c.n) * c.rho_ref;
    double x = rho * sin_theta;
    double y = c.rho0 - rho * cos_theta;
    if (c.n < 0.0) {
        x = -x;
        y = -y;
    }
    out.coord_system = SE_LCC_COORD_SYSTEM;
    out.coordinate.lcc.easting = x;
    out.coordinate.lcc.northing = y;
    out.coordinate.lcc.elevation = h;
    return SE_REASON_CONVERTED;
}

// ---- Setup pieces shared by the variants ----------------------------------------------------

// One standard parallel φ0: n = sin φ0 and ρ0 = N(φ0)·cos φ0 / sin φ0 (Snyder 15-1, 15-2 with
// the tangent cone's n), kept squared because the inverse wants ρ0² as well.
struct TangentCone {
    double phi0, s, n, u0, rho0_sq;
};

TangentCone MakeTangentCone(const SE_CONVERSION_CONSTANTS& k, const SE_LCC_PARAMETERS& p) {
    TangentCone c{};
    c.phi0 = p.first_standard_parallel * kRadiansPerDegree;
    c.s = std::sin(c.phi0);
    c.n = c.s;
    const double s2 = c.s * c.s;
    const double c2 = 1.0 - s2;
    const double a2 = k.ellipsoid[kEllA2];
    if (IsSphere(k)) {
        c.u0 = T(c.phi0);
        c.rho0_sq = c2 * a2 / s2;
    } else {
        c.u0 = T(c.phi0) * ExactEccentricityFactor(k, c.s);
        c.rho0_sq = (a2 / (1.0 - k.ellipsoid[kEllE2] * s2)) * c2 / s2;
    }
    return c;
}

// Two standard parallels: n = ln(m1/m2)/ln(u2/u1) with m = N cos φ (Snyder 15-8), computed from
// the squares as ½·ln(m1²/m2²); ρ1² = m1²/n²; ρ0 = ρ1·(u1/u0)^n. Exact power function throughout.
struct SecantCone {
    double u1, n, rho1_sq, rho0;
};

SecantCone MakeSecantCone(const SE_CONVERSION_CONSTANTS& k, const SE_LCC_PARAMETERS& p) {
    const double phi1 = p.first_standard_parallel * kRadiansPerDegree;
    const double phi2 = p.second_standard_parallel * kRadiansPerDegree;
    const double phi0 = p.latitude * kRadiansPerDegree;
    const double s0 = std::sin(phi0), s1 = std::sin(phi1), s2 = std::sin(phi2);
    const double c1_sq = 1.0 - s1 * s1;
    const double c2_sq = 1.0 - s2 * s2;
    const double a2 = k.ellipsoid[kEllA2];
    SecantCone c{};
    double u0, N1_sq;
    if (IsSphere(k)) {
        u0 = T(phi0);
        c.u1 = T(phi1);
        N1_sq = a2;
        c.n = 0.5 * std::log(c1_sq / c2_sq) / std::log(T(phi2) / c.u1);
    } else {
        const double e2 = k.ellipsoid[kEllE2];
        u0 = T(phi0) * ExactEccentricityFactor(k, s0);
        c.u1 = T(phi1) * ExactEccentricityFactor(k, s1);
        const double u2 = T(phi2) * ExactEccentricityFactor(k, s2);
        N1_sq = a2 / (1.0 - e2 * (s1 * s1));
        const double N2_sq = a2 / (1.0 - e2 * (s2 * s2));
        c.n = 0.5 * std::log((N1_sq * c1_sq) / (N2_sq * c2_sq)) / std::log(u2 / c.u1);
    }
    c.rho1_sq = N1_sq * c1_sq / (c.n * c.n);
    c.rho0 = std::pow(c.u1 / u0, c.n) * std::sqrt(c.rho1_sq);
    return c;
}

}  // namespace

// ---- Per-point steps ------------------------------------------------------------------------

SE_CONVERSION_REASON Lcc1Inverse(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage,
                                 const SE_COORD_3D& in, SE_COORD_3D& out) {
    const double* r = stage.setup;
    const InverseTerms c{r + kL1iA0, r[kL1iLambda0], r[kL1iN], r[kL1iRho0], r[kL1iRho0Sq], r[kL1iU0], r[kL1iInv2N]};
    return Inverse(k, stage, c, in, out);
}

SE_CONVERSION_REASON Lcc2Inverse(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage,
                                 const SE_COORD_3D& in, SE_COORD_3D& out) {
    const double* r = stage.setup;
    const InverseTerms c{r + kL2iA0, r[kL2iLambda0], r[kL2iN], r[kL2iRho0], r[kL2iRho1Sq], r[kL2iU1], r[kL2iInv2N]};
    return Inverse(k, stage, c, in, out);
}

SE_CONVERSION_REASON Lcc1Forward(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage,
                                 const SE_COORD_3D& in, SE_COORD_3D& out) {
    const double* r = stage.setup;
    const ForwardTerms c{r + kL1fK, r[kL1fLambda0], r[kL1fN], r[kL1fU0], r[kL1fRho0], r[kL1fRho0], kLcc1Bound};
    return Forward(k, stage, c, in, out);
}

SE_CONVERSION_REASON Lcc2Forward(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage,
                                 const SE_COORD_3D& in, SE_COORD_3D& out) {
    const double* r = stage.setup;
    const ForwardTerms c{r + kL2fK, r[kL2fLambda0], r[kL2fN], r[kL2fU1], r[kL2fRho1], r[kL2fRho0], kLcc2Bound};
    return Forward(k, stage, c, in, out);
}

// Mirrored parallels ±φ have equal m = N cos φ, so ln(m1/m2) and with it n vanish; validation lets
// exactly one such pair through (+1 and −1, since its hemisphere test compares one parallel with
// 1 and the other with 0). m is even in φ and strictly decreasing in |φ|, so in exact arithmetic n
// is zero for no other pair; in doubles a near mirror can still round to it (see below).
namespace {
constexpr const char* kNoConeMessage =
    "[SEDRIS CONVERSIONS] LCC2 Params error: standard parallels mirrored about the equator give a cone "
    "constant of zero.\n";
}  // namespace

bool LccConeIsDegenerate(const SE_LCC_PARAMETERS& parameters, bool print) {
    const double first = parameters.first_standard_parallel;
    const double second = parameters.second_standard_parallel;
    const bool degenerate = first != second && first == -second;
    if (degenerate && print) std::fputs(kNoConeMessage, quillon::DiagnosticStream());
    return degenerate;
}

// Parallels that mirror each other only to within rounding (1 and the double just beyond -1) are
// not caught above, yet their m1²/m2² rounds to 1, or u2/u1 does as well: n comes out 0, or 0/0.
// Only the setup sees n on the pair's own ellipsoid, so its record is asked.
bool LccSetupHasNoCone(int32_t code, const double* setup, bool print) {
    double n = 1.0;
    if (code == SE_PATH_LCC2_TO_GDC) n = setup[kL2iN];
    if (code == SE_PATH_GDC_TO_LCC2) n = setup[kL2fN];
    const bool no_cone = !(std::isfinite(n) && n != 0.0);
    if (no_cone && print) std::fputs(kNoConeMessage, quillon::DiagnosticStream());
    return no_cone;
}

}  // namespace quillon::engine

// ---- Setups run by create -------------------------------------------------------------------

using namespace quillon::engine;
using quillon::kRadiansPerDegree;
using namespace quillon::engine::conformal;

extern "C" {

void SE_LCC1InverseSetup(const SE_CONVERSION_CONSTANTS* constants, const SE_LCC_PARAMETERS* parameters, double* setup) {
    const SE_CONVERSION_CONSTANTS& k = *constants;
    const TangentCone c = MakeTangentCone(k, *parameters);
    if (!IsSphere(k)) LatitudeSeriesCoefficients(k.ellipsoid[kEllE2], setup + kL1iA0);
    setup[kL1iLambda0] = parameters->longitude * kRadiansPerDegree;
    setup[kL1iN] = c.n;
    setup[kL1iU0] = c.u0;
    setup[kL1iRho0] = std::sqrt(c.rho0_sq);
    setup[kL1iRho0Sq] = c.rho0_sq;
    setup[kL1iInv2N] = 1.0 / (c.s + c.s);
}

void SE_LCC2InverseSetup(const SE_CONVERSION_CONSTANTS* constants, const SE_LCC_PARAMETERS* parameters, double* setup) {
    const SE_CONVERSION_CONSTANTS& k = *constants;
    const SecantCone c = MakeSecantCone(k, *parameters);
    if (!IsSphere(k)) LatitudeSeriesCoefficients(k.ellipsoid[kEllE2], setup + kL2iA0);
    setup[kL2iLambda0] = parameters->longitude * kRadiansPerDegree;
    setup[kL2iRho0] = c.rho0;
    setup[kL2iN] = c.n;
    setup[kL2iInv2N] = 1.0 / (c.n + c.n);
    setup[kL2iRho1Sq] = c.rho1_sq;
    setup[kL2iU1] = c.u1;
}

void SE_LCC1ForwardSetup(const SE_CONVERSION_CONSTANTS* constants, const SE_LCC_PARAMETERS* parameters, double* setup) {
    const SE_CONVERSION_CONSTANTS& k = *constants;
    const TangentCone c = MakeTangentCone(k, *parameters);
    if (!IsSphere(k)) {
        EccentricityFactorCoefficients(k.ellipsoid[kEllE], k.ellipsoid[kEllE2], kLccSecondOffsetSign, setup + kL1fK);
    }
    setup[kL1fLambda0] = parameters->longitude * kRadiansPerDegree;
    setup[kL1fN] = c.n;
    setup[kL1fU0] = c.u0;
    setup[kL1fRho0] = std::sqrt(c.rho0_sq);
}

void SE_LCC2ForwardSetup(const SE_CONVERSION_CONSTANTS* constants, const SE_LCC_PARAMETERS* parameters, double* setup) {
    const SE_CONVERSION_CONSTANTS& k = *constants;
    const SecantCone c = MakeSecantCone(k, *parameters);
    if (!IsSphere(k)) {
        EccentricityFactorCoefficients(k.ellipsoid[kEllE], k.ellipsoid[kEllE2], kLccSecondOffsetSign, setup + kL2fK);
    }
    setup[kL2fLambda0] = parameters->longitude * kRadiansPerDegree;
    setup[kL2fRho1] = std::sqrt(c.rho1_sq);
    setup[kL2fRho0] = c.rho0;
    setup[kL2fU1] = c.u1;
    setup[kL2fN] = c.n;
}

// ---- Conformal-latitude helpers, public form ------------------------------------------------

void SE_LatitudeSeriesCoefficients(double e2, double A[4]) { LatitudeSeriesCoefficients(e2, A); }

double SE_LatitudeFromT(double t, const double A[4], bool sphere) { return LatitudeFromT(t, A, sphere); }

void SE_EccentricityFactorCoefficients(double e, double e2, double second_offset_sign, double k[10]) {
    EccentricityFactorCoefficients(e, e2, second_offset_sign, k);
}

double SE_EccentricityFactor(double s, const double k[10], double bound) { return EccentricityFactor(s, k, bound); }

}  // extern "C"
