// Vector kernels of the array call (engine/array_kernels.h). Each kernel is the per-point step's formula
// written once over vectors of doubles with Highway, which compiles this file for every x86 vector
// width (SSSE3 to AVX-512, and plain scalar code below that) and picks the widest the processor
// has when first called. A sine and cosine of one angle come together from one reduction, and the
// arctangent of two arguments from atan, both in core/vector_math-inl.h; the rest of the
// transcendental functions from Highway's vector mathematics.
//
// A lane is answered (done = 1) only when the scalar step would convert it and its result is
// finite; see the conditions at each kernel. Lanes past n hold whatever the block held and are
// neither read back nor trusted.

// Highway includes this file once per target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/array_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include <core/vector_math-inl.h>

#include <engine/array_kernels.h>
#include <engine/domain_limits.h>
#include "ellipsoid.h"
#include "paths.h"
#include "steps.h"
#include "transverse_mercator_slots.h"

HWY_BEFORE_NAMESPACE();
namespace quillon::engine::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

using quillon::kHalfPi;
using quillon::kPi;
using quillon::HWY_NAMESPACE::vector_math::Atan2;
using quillon::HWY_NAMESPACE::vector_math::Between;
using quillon::HWY_NAMESPACE::vector_math::Finite;
using quillon::HWY_NAMESPACE::vector_math::SinCos;

// sqrt(1 - e^2 s^2) as PrimeVerticalRadius takes it: two Newton steps from 1 folded into one
// division. N(s^2) = a / RootU(s^2).
HWY_INLINE V RootU(D d, const double* ell, V s2) {
    const V t = hn::Set(d, 0.5) - hn::Set(d, ell[kEllQuarterE2]) * s2;
    return t + (t - hn::Set(d, 0.25)) / t;
}
HWY_INLINE V PrimeVertical(D d, const double* ell, V s2) { return hn::Set(d, ell[kEllA]) / RootU(d, ell, s2); }

// Whether a geodetic input passes validation well inside its ranges, as every kernel from GDC
// asks first.
HWY_INLINE M CleanGeodetic(D d, V lon, V lat, V h) {
    return hn::And(hn::And(Between(d, lon, -180.0, 180.0), Between(d, lat, -90.0, 90.0)), Finite(d, h));
}

// Whether an inverse projection's result is a real place near its projection: latitude -90..90,
// longitude within 45 degrees of the central meridian. Farther out the inverse series still give
// finite numbers, but meaningless ones whose rounding the series magnify; those go the single
// way, which gives them exactly as it always has.
HWY_INLINE M RealGeodetic(D d, V latitude, V lam, V lam0) {
    return hn::And(Between(d, latitude, -90.0, 90.0), hn::Abs(lam - lam0) <= hn::Set(d, kPi / 4));
}

// The central meridian of UTM zones, degrees: the zone rule is linear, so its value at zone 0 and
// its step from zone to zone give it for a vector of zones, exactly (small integers).
HWY_INLINE V CentralMeridian(D d, V zone) {
    constexpr double kStep = SE_UTM_CENTRAL_MERIDIAN(1) - SE_UTM_CENTRAL_MERIDIAN(0);
    return hn::Set(d, kStep) * zone + hn::Set(d, SE_UTM_CENTRAL_MERIDIAN(0));
}

HWY_INLINE void MarkDone(D d, M ok, double* done) { hn::Store(hn::IfThenElseZero(ok, hn::Set(d, 1.0)), d, done); }

// ---- Geodetic and geocentric ----------------------------------------------------------------

// x = (N + h) cos phi cos lam, y = (N + h) cos phi sin lam, z = (N b^2/a^2 + h) sin phi.
void GdcToGccBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE&, const Block& in, Block& out,
                   std::size_t n) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* ell = k.ellipsoid;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lon = hn::Load(d, in.a + i), lat = hn::Load(d, in.b + i), h = hn::Load(d, in.c + i);
        const V phi = lat * K(kRadiansPerDegree);
        const V lam = lon * K(kRadiansPerDegree);
        V sin_phi, cos_phi, sin_lam, cos_lam;
        SinCos(d, phi, sin_phi, cos_phi);
        SinCos(d, lam, sin_lam, cos_lam);
        const V N = PrimeVertical(d, ell, sin_phi * sin_phi);
        const V N_prime = N * K(ell[kEllB2]) / K(ell[kEllA2]);
        const V radial = (N + h) * cos_phi;
        const V x = radial * cos_lam;
        const V y = radial * sin_lam;
        const V z = (N_prime + h) * sin_phi;
        const M ok = hn::And(CleanGeodetic(d, lon, lat, h), hn::And(Finite(d, x), hn::And(Finite(d, y), Finite(d, z))));
        hn::Store(x, d, out.a + i);
        hn::Store(y, d, out.b + i);
        hn::Store(z, d, out.c + i);
        MarkDone(d, ok, out.done + i);
    }
}

// The fast method only: points inside its shell around the ellipsoid (some 10 km below to 50 km
// above it), off the polar axis. The exact method, the axis and the centre go the single way.
// z' = Q z with Q = c0 + (c1 W^2 + c2)/(c4 W^2 + c3 + z^2); sin^2 phi = z'^2/(W^2 + z'^2).
void GccToGdcBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                   std::size_t n) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* ell = k.ellipsoid;
    const double* c = stage.setup;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V x = hn::Load(d, in.a + i), y = hn::Load(d, in.b + i), z = hn::Load(d, in.c + i);
        const V W2 = y * y + x * x;
        const V z2 = z * z;
        const M in_shell = hn::And(W2 + z2 * K(ell[kEllShellInnerRatio]) > K(ell[kEllShellInner2]),
                                   W2 + z2 * K(ell[kEllShellOuterRatio]) < K(ell[kEllShellOuter2]));
        const M off_axis = W2 > hn::Zero(d);
        const V W = hn::Sqrt(W2);
        const V Q = K(c[kC0]) + (K(c[kC1]) * W2 + K(c[kC2])) / (K(c[kC4]) * W2 + K(c[kC3]) + z2);
        const V z_prime = Q * z;
        const V S = W2 + z_prime * z_prime;
        const V R = hn::Sqrt(S);
        const V s2 = z_prime * z_prime / S;
        const V N = PrimeVertical(d, ell, s2);
        const V h = hn::IfThenElse(s2 <= K(0.5), R - N, N * K(ell[kEllE2Minus1]) + R / Q);
        const V latitude = hn::Atan(d, z_prime / W) * K(kDegreesPerRadian);
        const V longitude = Atan2(d, y, x) * K(kDegreesPerRadian);
        const M ok = hn::And(hn::And(in_shell, off_axis), hn::And(Finite(d, h), Finite(d, latitude)));
        hn::Store(longitude, d, out.a + i);
        hn::Store(latitude, d, out.b + i);
        hn::Store(h, d, out.c + i);
        MarkDone(d, ok, out.done + i);
    }
}

// ---- Transverse Mercator and UTM ------------------------------------------------------------

// The forward series of ForwardSeries at a vector of points: easting term E, northing term Q
// beyond the meridian arc, and the meridian arc M.
struct Forward {
    V E, Q, M;
};

HWY_INLINE Forward ForwardSeriesV(D d, const double* ell, const double* rec, double k0, const double* arc, V phi,
                                  V dlam) {
    const auto K = [d](double v) { return hn::Set(d, v); };
    V s, c;
    SinCos(d, phi, s, c);
    const V t = s / c;
    const V s2 = s * s;
    const V T = t * t;
    const V N = PrimeVertical(d, ell, s2);
    const V A = dlam * c;
    const V A2 = A * A;
    const V eta2 = K(ell[kEllEp2]) * c * c;
    const V X3 = K(1.0) - T + eta2;
    const V X5 = K(5.0) - K(18.0) * T + T * T + (K(14.0) - K(58.0) * T) * eta2;
    const V Y5 = K(5.0) - T + K(9.0) * eta2 + K(4.0) * eta2 * eta2;
    const V Y61 = K(61.0) - K(58.0) * T + T * T + (K(270.0) - K(330.0) * T) * eta2;
    Forward f;
    f.E = K(k0) * N * A * (K(1.0) + A2 * (X3 * K(rec[kSixth]) + A2 * X5 * K(rec[kOneHundredTwentieth])));
    f.Q = N * t * A2 * (K(0.5) + A2 * (Y5 * K(rec[kTwentyFourth]) + A2 * Y61 * K(rec[kSevenHundredTwentieth])));
    // M(phi) = a (A0 phi + sin phi cos phi (C1 + s^2 (C2 + s^2 (C3 + s^2 C4))))
    f.M =
        K(ell[kEllA]) * (K(arc[0]) * phi + s * c * (K(arc[1]) + s2 * (K(arc[2]) + s2 * (K(arc[3]) + s2 * K(arc[4])))));
    return f;
}

// The inverse core of InverseCore: footpoint latitude phi1 from mu, then latitude and longitude.
// d_of_inverse_n1 turns 1/N1 at the footpoint into D, the easting over k0 N1. Divisions are the
// slow part of a vector, so 1/N1 and 1/cos phi1 are formed once and multiplied by.
struct InverseConstants {
    const double* footpoint;  // D1..D4
    double k2, k6, k180, sixth, one_hundred_twentieth;
};

template <class DOfInverseN1>
HWY_INLINE void InverseCoreV(D d, const double* ell, const InverseConstants& r, V mu, V lam0,
                             DOfInverseN1 d_of_inverse_n1, V& phi, V& lam) {
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* F = r.footpoint;
    V sin_mu, cos_mu, s1, c1;
    SinCos(d, mu, sin_mu, cos_mu);
    const V s2_mu = sin_mu * sin_mu;
    const V phi1 = mu + sin_mu * cos_mu * (K(F[0]) + s2_mu * (K(F[1]) + s2_mu * (K(F[2]) + s2_mu * K(F[3]))));
    SinCos(d, phi1, s1, c1);
    const V inverse_c1 = K(1.0) / c1;
    const V t1 = s1 * inverse_c1;
    const V T = t1 * t1;
    const V s1_2 = s1 * s1;
    const V eta2 = K(ell[kEllEp2]) * c1 * c1;
    const V q = K(0.25) - K(0.25) * K(ell[kEllE2]) * s1_2;
    const V inverse_N1 = RootU(d, ell, s1_2) * K(1.0 / ell[kEllA]);
    const V P3 = K(1.0) + K(2.0) * T + eta2;
    const V Y5 = K(5.0) + K(3.0) * T + eta2 * (K(1.0) - K(4.0) * eta2) - K(9.0) * eta2 * T;
    const V Z5 = K(5.0) + K(28.0) * T + K(24.0) * T * T + eta2 * (K(6.0) + K(8.0) * T);
    const V Y6 =
        K(61.0) + K(90.0) * T + K(45.0) * T * T +
        eta2 * (K(46.0) - K(3.0) * eta2 - K(252.0) * T - K(90.0) * T * T + eta2 * T * (K(225.0) * T - K(66.0)));
    const V Dv = d_of_inverse_n1(inverse_N1);
    const V D2 = Dv * Dv;
    phi = phi1 - t1 * q * D2 * (K(r.k2) + D2 * (K(-r.k6) * Y5 + D2 * K(r.k180) * Y6));
    lam = lam0 + Dv * (K(1.0) + D2 * (Z5 * K(r.one_hundred_twentieth) * D2 - P3 * K(r.sixth))) * inverse_c1;
}

// GDC to UTM. Answers latitudes -80..84 and longitudes -180..180 (in a second stage too).
void GdcToUtmBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                   std::size_t n) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* rec = stage.setup;
    const double k0 = rec[kUtmfK0];
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lon = hn::Load(d, in.a + i), lat = hn::Load(d, in.b + i), h = hn::Load(d, in.c + i);
        const M clean = hn::And(CleanGeodetic(d, lon, lat, h), Between(d, lat, kUtmMinLatitude, kUtmMaxLatitude));
        const V phi = lat * K(kRadiansPerDegree);
        const V lam = lon * K(kRadiansPerDegree);
        // Zone 1..60 from the integer part of lam (30/pi) + 31, as the scalar step takes it.
        const V zone = hn::Min(hn::Max(hn::Trunc(lam * K(rec[kUtmfThirtyOverPi]) + K(31.0)), K(1.0)), K(60.0));
        const V lam0 = CentralMeridian(d, zone) * K(kRadiansPerDegree);
        const Forward f = ForwardSeriesV(d, k.ellipsoid, rec, k0, rec + kUtmfA0, phi, lam - lam0);
        const V Vn = K(k0) * (f.M + f.Q);
        const V easting = K(kUtmFalseEasting - rec[kUtmfFalseEasting]) + f.E;
        const V northing = hn::IfThenElse(phi < hn::Zero(d), K(kUtmSouthFalseNorthing - rec[kUtmfFalseNorthing]) + Vn,
                                          Vn - K(rec[kUtmfFalseNorthing]));
        const V hemisphere = hn::IfThenElse(lat < hn::Zero(d), K(SE_SOUTHERN_HEMISPHERE), K(SE_NORTHERN_HEMISPHERE));
        const M ok = hn::And(clean, hn::And(Finite(d, easting), Finite(d, northing)));
        hn::Store(easting, d, out.a + i);
        hn::Store(northing, d, out.b + i);
        hn::Store(h, d, out.c + i);
        hn::Store(zone, d, out.zone + i);
        hn::Store(hemisphere, d, out.hemisphere + i);
        MarkDone(d, ok, out.done + i);
    }
}

// UTM to GDC. Answers zones 1..60, both hemispheres, and false-origin sums inside UTM's range.
void UtmToGdcBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                   std::size_t n) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* rec = stage.setup;
    const double k0 = rec[kUtmiK0];
    const InverseConstants r{rec + kUtmiD1,
                             rec[kUtmiTwoOverOneMinusE2],
                             rec[kUtmiSixthOverOneMinusE2],
                             rec[kUtmiOneEightiethOverOneMinusE2],
                             rec[kUtmiSixth],
                             rec[kUtmiOneHundredTwentieth]};
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V e = hn::Load(d, in.a + i), north = hn::Load(d, in.b + i), h = hn::Load(d, in.c + i);
        const V zone = hn::Load(d, in.zone + i), hemisphere = hn::Load(d, in.hemisphere + i);
        const V E_sum = K(rec[kUtmiFalseEasting]) + e;
        const V N_sum = K(rec[kUtmiFalseNorthing]) + north;
        const M south = hemisphere == K(SE_SOUTHERN_HEMISPHERE);
        const M valid_record =
            hn::And(Between(d, zone, 1.0, 60.0), hn::Or(south, hemisphere == K(SE_NORTHERN_HEMISPHERE)));
        const M clean = hn::And(
            hn::And(valid_record, Finite(d, h)),
            hn::And(Between(d, E_sum, kUtmMinEasting, kUtmMaxEasting), Between(d, N_sum, 0.0, kUtmMaxNorthing)));
        const V x = (E_sum - K(kUtmFalseEasting)) * K(1.0 / k0);
        const V y = hn::IfThenElse(south, N_sum - K(kUtmSouthFalseNorthing), N_sum);
        const V mu = y * K(1.0 / (k0 * rec[kUtmiRectifyingRadius]));
        const V lam0 = CentralMeridian(d, zone) * K(kRadiansPerDegree);
        V phi, lam;
        InverseCoreV(
            d, k.ellipsoid, r, mu, lam0, [x](V inverse_N1) { return x * inverse_N1; }, phi, lam);
        const V longitude = lam * K(kDegreesPerRadian);
        const V latitude = phi * K(kDegreesPerRadian);
        const M ok = hn::And(clean, RealGeodetic(d, latitude, lam, lam0));
        hn::Store(longitude, d, out.a + i);
        hn::Store(latitude, d, out.b + i);
        hn::Store(h, d, out.c + i);
        MarkDone(d, ok, out.done + i);
    }
}

// GDC to TM. As a first stage it answers latitudes -80..84 within 3.5 degrees of the central
// meridian; as a second stage every clean geodetic point.
template <bool kSecondStage>
void GdcToTmBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                  std::size_t n) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* rec = stage.setup;
    const double k0 = rec[kTmfK0];
    const double meridian_degrees = kDegreesPerRadian * rec[kTmfLam0];
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lon = hn::Load(d, in.a + i), lat = hn::Load(d, in.b + i), h = hn::Load(d, in.c + i);
        M clean = CleanGeodetic(d, lon, lat, h);
        if (!kSecondStage) {
            clean = hn::And(clean, hn::And(Between(d, lat, kUtmMinLatitude, kUtmMaxLatitude),
                                           hn::Abs(lon - K(meridian_degrees)) <= K(kTmMaxDegreesFromMeridian)));
        }
        const V phi = lat * K(kRadiansPerDegree);
        const V lam = lon * K(kRadiansPerDegree);
        const Forward f = ForwardSeriesV(d, k.ellipsoid, rec, k0, rec + kTmfA0, phi, lam - K(rec[kTmfLam0]));
        const V easting = f.E - K(rec[kTmfFalseEasting]);
        const V northing = K(k0) * (f.M - K(rec[kTmfM0]) + f.Q) - K(rec[kTmfFalseNorthing]);
        const M ok = hn::And(clean, hn::And(Finite(d, easting), Finite(d, northing)));
        hn::Store(easting, d, out.a + i);
        hn::Store(northing, d, out.b + i);
        hn::Store(h, d, out.c + i);
        MarkDone(d, ok, out.done + i);
    }
}
void GdcToTmFirstBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                       std::size_t n) {
    GdcToTmBlock<false>(k, stage, in, out, n);
}
void GdcToTmSecondBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                        std::size_t n) {
    GdcToTmBlock<true>(k, stage, in, out, n);
}

// TM to GDC: no range of its own; finite inputs with real places as results.
void TmToGdcBlock(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage, const Block& in, Block& out,
                  std::size_t n) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* rec = stage.setup;
    const double k0 = rec[kTmiK0];
    const InverseConstants r{
        rec + kTmiD1,   rec[kTmiTwoOverOneMinusE2],  rec[kTmiSixthOverOneMinusE2], rec[kTmiOneEightiethOverOneMinusE2],
        rec[kTmiSixth], rec[kTmiOneHundredTwentieth]};
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V e = hn::Load(d, in.a + i), north = hn::Load(d, in.b + i), h = hn::Load(d, in.c + i);
        const M clean = hn::And(hn::And(Finite(d, e), Finite(d, north)), Finite(d, h));
        const V E_sum = K(rec[kTmiFalseEasting]) + e;
        const V N_sum = K(rec[kTmiFalseNorthing]) + north;
        const V mu = (N_sum * K(1.0 / k0) + K(rec[kTmiM0])) * K(1.0 / rec[kTmiRectifyingRadius]);
        const V easting_over_k0 = E_sum * K(1.0 / k0);
        V phi, lam;
        InverseCoreV(
            d, k.ellipsoid, r, mu, K(rec[kTmiLam0]),
            [easting_over_k0](V inverse_N1) { return easting_over_k0 * inverse_N1; }, phi, lam);
        const V longitude = lam * K(kDegreesPerRadian);
        const V latitude = phi * K(kDegreesPerRadian);
        const M ok = hn::And(clean, RealGeodetic(d, latitude, lam, K(rec[kTmiLam0])));
        hn::Store(longitude, d, out.a + i);
        hn::Store(latitude, d, out.b + i);
        hn::Store(h, d, out.c + i);
        MarkDone(d, ok, out.done + i);
    }
}

// One datum to itself with the elevation in the same units: every clean position is its own result.
void GdcToGdcBlock(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const Block& in, Block& out,
                   std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lon = hn::Load(d, in.a + i), lat = hn::Load(d, in.b + i), h = hn::Load(d, in.c + i);
        hn::Store(lon, d, out.a + i);
        hn::Store(lat, d, out.b + i);
        hn::Store(h, d, out.c + i);
        MarkDone(d, CleanGeodetic(d, lon, lat, h), out.done + i);
    }
}

// Between two stages: the geodetic result must pass the check the single call makes there; the
// kernels' clean range (-180..180, -90..90) lies inside it.
void KeepCleanGeodetic(Block& block, std::size_t n) {
    const D d;
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lon = hn::Load(d, block.a + i), lat = hn::Load(d, block.b + i), h = hn::Load(d, block.c + i);
        const M ok = hn::And(hn::Load(d, block.done + i) > hn::Zero(d), CleanGeodetic(d, lon, lat, h));
        MarkDone(d, ok, block.done + i);
    }
}

}  // namespace quillon::engine::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace quillon::engine {

HWY_EXPORT(GdcToGccBlock);
HWY_EXPORT(GccToGdcBlock);
HWY_EXPORT(GdcToUtmBlock);
HWY_EXPORT(UtmToGdcBlock);
HWY_EXPORT(GdcToTmFirstBlock);
HWY_EXPORT(GdcToTmSecondBlock);
HWY_EXPORT(TmToGdcBlock);
HWY_EXPORT(GdcToGdcBlock);
HWY_EXPORT(KeepCleanGeodetic);

namespace {

using BlockKernel = void (*)(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const Block&, Block&,
                             std::size_t);

// The code of a kernel the table of paths names, for the widest vectors this processor has.
BlockKernel Dispatch(Kernel kernel) {
    switch (kernel) {
    case Kernel::kGdcToGcc: return HWY_DYNAMIC_DISPATCH(GdcToGccBlock);
    case Kernel::kGccToGdc: return HWY_DYNAMIC_DISPATCH(GccToGdcBlock);
    case Kernel::kGdcToUtm: return HWY_DYNAMIC_DISPATCH(GdcToUtmBlock);
    case Kernel::kUtmToGdc: return HWY_DYNAMIC_DISPATCH(UtmToGdcBlock);
    case Kernel::kGdcToTmFirst: return HWY_DYNAMIC_DISPATCH(GdcToTmFirstBlock);
    case Kernel::kGdcToTmSecond: return HWY_DYNAMIC_DISPATCH(GdcToTmSecondBlock);
    case Kernel::kTmToGdc: return HWY_DYNAMIC_DISPATCH(TmToGdcBlock);
    case Kernel::kGdcToGdc: return HWY_DYNAMIC_DISPATCH(GdcToGdcBlock);
    case Kernel::kNone: break;
    }
    return nullptr;
}

// The kernels of a constants record's stages, as its path codes' rows name them.
Kernel FirstKernel(const SE_CONVERSION_CONSTANTS& k) {
    return IsPath(k.first_stage.path_code) ? kPaths[k.first_stage.path_code].first_kernel : Kernel::kNone;
}
Kernel SecondKernel(const SE_CONVERSION_CONSTANTS& k) {
    return IsPath(k.second_stage.path_code) ? kPaths[k.second_stage.path_code].second_kernel : Kernel::kNone;
}

// Elevations that change units take the scalar step's own conversion; kernels pass them through.
bool KeepsUnits(const SE_CONVERSION_STAGE& stage) { return stage.source_units == stage.destination_units; }

}  // namespace

bool HasKernel(const SE_CONVERSION_CONSTANTS& k) {
    // Spheres take other branches of the steps (no eccentricity, no fast-method coefficients).
    if (k.ellipsoid[kEllE] == 0.0) return false;
    if (FirstKernel(k) == Kernel::kNone || !KeepsUnits(k.first_stage)) return false;
    if (k.second_stage.path_code == SE_PATH_NONE) return true;
    return SecondKernel(k) != Kernel::kNone && KeepsUnits(k.second_stage);
}

bool ConvertBlock(const SE_CONVERSION_CONSTANTS& k, const Block& in, Block& out, std::size_t n) {
    if (!HasKernel(k)) return false;
    Dispatch(FirstKernel(k))(k, k.first_stage, in, out, n);
    if (k.second_stage.path_code == SE_PATH_NONE) return true;
    HWY_DYNAMIC_DISPATCH(KeepCleanGeodetic)(out, n);
    // The second kernel reads the first one's geodetic result in place; its done marks are anded
    // with the first stage's.
    alignas(64) double first_done[kBlockPoints];
    for (std::size_t i = 0; i < n; ++i) first_done[i] = out.done[i];
    Dispatch(SecondKernel(k))(k, k.second_stage, out, out, n);
    for (std::size_t i = 0; i < n; ++i) out.done[i] = out.done[i] > 0.0 && first_done[i] > 0.0 ? 1.0 : 0.0;
    return true;
}

}  // namespace quillon::engine
#endif  // HWY_ONCE
