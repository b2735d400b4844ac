// Geodetic (longitude, latitude, elevation) to and from geocentric Cartesian (x, y, z), and the
// two same-system pairs GDC to GDC and GCC to GCC.
//
// Geodetic to geocentric is the closed form through the prime-vertical radius N. Geocentric to
// geodetic has two methods, chosen per point by where the point lies:
//   - inside a shell from 10005 m below to 50005 m above the ellipsoid, a fast method: a
//     per-ellipsoid rational factor Q stretches z so that atan(Q z / W) is the geodetic latitude
//     (two square roots, for W and R, and one arc tangent);
//   - outside the shell, the exact closed-form solution of the quartic (Heikkinen's form as given
//     by Zhu: a cube root, five square roots besides W's, one arc tangent).
// No datum shift: both directions work on the ellipsoid in the constants record.
#include <cmath>

#include <quillon/se_units.h>

#include "datum_table.h"
#include "ellipsoid.h"
#include "steps.h"

namespace quillon::engine {
namespace {

// Defining value of the exact method's cube root exponent (the double nearest 1/3, written out).
constexpr double kOneThird = 0.3333333333333333;

}  // namespace

// phi latitude, lam longitude (radians), h elevation in the stage's destination units.
//   x = (N + h) cos phi cos lam,  y = (N + h) cos phi sin lam,  z = (N' + h) sin phi,
// with N' = N b^2/a^2 = N (1 - e^2). On a sphere N = N' = a.
SE_CONVERSION_REASON GdcToGcc(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                              SE_COORD_3D& out) {
    const double* ell = k.ellipsoid;
    const double phi = in.coordinate.gdc.latitude * kRadiansPerDegree;
    const double lam = in.coordinate.gdc.longitude * kRadiansPerDegree;
    const double h = SE_ConvertDistance(stage.source_units, stage.destination_units, in.coordinate.gdc.elevation);
    out.coord_system = SE_GCC_COORD_SYSTEM;

    const double sin_phi = std::sin(phi);
    const double cos_phi = std::cos(phi);
    double N = ell[kEllA];
    double N_prime = ell[kEllA];
    if (ell[kEllE] != 0.0) {
        N = PrimeVerticalRadius(ell, sin_phi * sin_phi);
        N_prime = N * ell[kEllB2] / ell[kEllA2];
    }
    out.coordinate.gcc.x = (N + h) * cos_phi * std::cos(lam);
    out.coordinate.gcc.y = (N + h) * cos_phi * std::sin(lam);
    out.coordinate.gcc.z = (N_prime + h) * sin_phi;
    return SE_REASON_CONVERTED;
}

// W^2 = x^2 + y^2 (distance from the polar axis squared), lam = atan2(y, x).
SE_CONVERSION_REASON GccToGdc(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                              SE_COORD_3D& out) {
    const double* ell = k.ellipsoid;
    const double* c = stage.setup;
    const double x = in.coordinate.gcc.x;
    const double y = in.coordinate.gcc.y;
    const double z = in.coordinate.gcc.z;
    out.coord_system = SE_GDC_COORD_SYSTEM;

    double h;
    double latitude;
    double longitude;
    if (x == 0.0 && y == 0.0) {
        // On the polar axis the longitude is undefined; it is reported as 0.
        if (z == 0.0) {
            out.coordinate.gdc.longitude = 0.0;
            out.coordinate.gdc.latitude = 0.0;
            out.coordinate.gdc.elevation = 0.0;
            return SE_REASON_CENTRE_OF_THE_EARTH;
        }
        longitude = 0.0;
        latitude = z > 0.0 ? 90.0 : -90.0;
        h = z > 0.0 ? z - ell[kEllB] : -(z + ell[kEllB]);
    } else {
        const double W2 = y * y + x * x;
        const double W = std::sqrt(W2);
        const double z2 = z * z;
        const double lam = std::atan2(y, x);
        double phi;
        if (ell[kEllE] == 0.0) {
            h = std::sqrt(z2 + W2) - ell[kEllA];
            phi = std::atan(z / W);
        } else if (W2 + z2 * ell[kEllShellInnerRatio] > ell[kEllShellInner2] &&
                   W2 + z2 * ell[kEllShellOuterRatio] < ell[kEllShellOuter2]) {
            // Fast method: z' = Q z with Q = c0 + (c1 W^2 + c2)/(c4 W^2 + c3 + z^2); then
            // s^2 = sin^2 phi = z'^2 / (W^2 + z'^2). Near the equator h is the distance R less N;
            // near the poles it is taken along z instead (R/Q - N (1 - e^2)), which keeps it
            // well conditioned.
            const double Q = c[kC0] + (c[kC1] * W2 + c[kC2]) / (c[kC4] * W2 + c[kC3] + z2);
            const double z_prime = Q * z;
            const double S = W2 + z_prime * z_prime;
            const double R = std::sqrt(S);
            const double s2 = z_prime * z_prime / S;
            const double N = PrimeVerticalRadius(ell, s2);
            h = s2 <= 0.5 ? R - N : N * ell[kEllE2Minus1] + R / Q;
            phi = std::atan(z_prime / W);
        } else {
            if (z2 + W2 < kCentreRadius2) return SE_REASON_NEAR_CENTRE_OF_THE_EARTH;
            // Exact method (closed-form root of the quartic in the parametric latitude).
            const double e2 = ell[kEllE2];
            const double a2 = ell[kEllA2];
            const double G = W2 - z2 * ell[kEllE2Minus1] - ell[kEllE2A2MinusB2];
            const double F = ell[kEll54B2] * z2;
            const double P0 = F / (G * G);
            const double m = P0 * ell[kEllE4] * W2 / G;
            const double s = std::pow(std::sqrt((m + 2.0) * m) + m + 1.0, kOneThird);
            const double t = 1.0 / s + s + 1.0;
            const double P = P0 / (3.0 * (t * t));
            const double q = std::sqrt(ell[kEll2E4] * P + 1.0);
            const double K = (1.0 / q + 1.0) - P * (W2 + 2.0 * (1.0 - e2) * z2 / (q * (1.0 + q))) / a2;
            const double T = K > 0.0 ? ell[kEllA] * std::sqrt(K * 0.5) : 0.0;
            const double r0 = T - P * e2 * W / (1.0 + q);
            const double W_minus = W - e2 * r0;
            const double U2 = W_minus * W_minus + z2;
            const double V = std::sqrt(U2 - e2 * z2);
            const double z0 = z * ell[kEllB2OverA] / V;
            h = std::sqrt(U2) * (1.0 - ell[kEllB2OverA] / V);
            phi = std::atan((z + ell[kEllEp2Exact] * z0) / W);
        }
        latitude = phi * kDegreesPerRadian;
        longitude = lam * kDegreesPerRadian;
    }
    // h is metres (geocentric); only feet are converted, by the stored multiplier.
    out.coordinate.gdc.elevation = stage.destination_units == SE_FEET ? h * kFeetPerMetre : h;
    out.coordinate.gdc.latitude = latitude;
    out.coordinate.gdc.longitude = longitude;
    return SE_REASON_CONVERTED;
}

// Same datums on both sides: the angles stand, only the elevation changes units.
SE_CONVERSION_REASON GdcToGdc(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                              SE_COORD_3D& out) {
    out.coord_system = in.coord_system;
    out.coordinate.gdc.longitude = in.coordinate.gdc.longitude;
    out.coordinate.gdc.latitude = in.coordinate.gdc.latitude;
    out.coordinate.gdc.elevation =
        SE_ConvertDistance(stage.source_units, stage.destination_units, in.coordinate.gdc.elevation);
    return SE_REASON_CONVERTED;
}

}  // namespace quillon::engine

extern "C" void SE_GCCToGDCSetup(const SE_GDC_PARAMETERS* parameters, double* setup) {
    // A sphere has no set: its slots stay zero, and the sphere branch never reads them.
    const SE_HORIZONTAL_DATUM_ENUM datum = parameters->horizontal_datum;
    if (datum < 0 || datum >= quillon::engine::kDatumCount) return;
    if (const double* set = quillon::engine::FastMethodCoefficients(datum)) {
        for (int i = 0; i < 5; ++i) setup[i] = set[i];
    }
}
