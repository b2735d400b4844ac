// Vector kernels of the datum hop and the geoid (shift_kernels.h), compiled by Highway once per
// x86 vector width; the widest the processor has is picked when first called.

// Highway includes this file once per target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "transform/shift_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include <core/vector_math-inl.h>

#include "shift_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace quillon::transform::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

using quillon::HWY_NAMESPACE::vector_math::Atan2;
using quillon::HWY_NAMESPACE::vector_math::Between;
using quillon::HWY_NAMESPACE::vector_math::Finite;
using quillon::HWY_NAMESPACE::vector_math::SinCos;

// 1 + t + 1/t, where t is the cube root of 1 + s + sqrt(s (2 + s)) in Vermeille's closed form, as
// a power series in s, with no root at all: the product of that argument and 1 + s - sqrt(s (2 +
// s)) is 1, so y = t + 1/t is the sum of the two arguments' cube roots, and cubing the sum gives
// y^3 = 2 (1 + s) + 3 y. Its root near 2, y = 2 + e, solves 9 e + 6 e^2 + e^3 = 2 s, whose series
// reversion gives e; the cubic's other roots meet only at s = -2, so for s in [0, 1/20] (where the
// kernel lets it be asked) the terms fall by 40 each, and to the power 10 the rest is below 1e-18.
// Points on the Earth have s below 1e-3.
HWY_INLINE V OnePlusRootPlusInverse(D d, V s) {
    static constexpr double kSeries[] = {2.0 / 9,
                                         -8.0 / 243,
                                         56.0 / 6561,
                                         -160.0 / 59049,
                                         4576.0 / 4782969,
                                         -46592.0 / 129140163,
                                         165376.0 / 1162261467,
                                         -1819136.0 / 31381059609,
                                         61529600.0 / 2541865828329,
                                         -235755520.0 / 22876792454961};
    constexpr int kTerms = sizeof kSeries / sizeof kSeries[0];  // the powers 1 to 10
    V sum = hn::Set(d, kSeries[kTerms - 1]);
    for (int k = kTerms - 2; k >= 0; --k) sum = hn::MulAdd(sum, s, hn::Set(d, kSeries[k]));
    return hn::MulAdd(sum, s, hn::Set(d, 3.0));
}

// 1 / sqrt(1 - x) for x in [0, 1/100] (e^2 sin^2 phi of any of the Earth's ellipsoids, below 0.007):
// the binomial series sum of C(2k, k) x^k / 4^k to the power 8, whose rest is below 1e-17.
HWY_INLINE V InverseRootOfOneLess(D d, V x) {
    static constexpr double kSeries[] = {1.0,        1.0 / 2,      3.0 / 8,      5.0 / 16,      35.0 / 128,
                                         63.0 / 256, 231.0 / 1024, 429.0 / 2048, 6435.0 / 32768};
    constexpr int kTerms = sizeof kSeries / sizeof kSeries[0];
    V sum = hn::Set(d, kSeries[kTerms - 1]);
    for (int k = kTerms - 2; k >= 0; --k) sum = hn::MulAdd(sum, x, hn::Set(d, kSeries[k]));
    return sum;
}

// atan z for |z| <= 1/1000 (a longitude's change by a datum shift): z - z^3/3 + z^5/5 - z^7/7,
// whose next term is below 1e-24 of z.
HWY_INLINE V SmallArctangent(D d, V z) {
    const V z2 = z * z;
    const V series =
        hn::MulAdd(hn::MulAdd(hn::MulAdd(hn::Set(d, -1.0 / 7), z2, hn::Set(d, 1.0 / 5)), z2, hn::Set(d, -1.0 / 3)), z2,
                   hn::Set(d, 1.0));
    return z * series;
}

// The 90% circular and linear errors at positions whose sines and cosines are given, from the
// per-axis variances sigma2 (see AccuracyFrom).
HWY_INLINE void Accuracies(D d, const double* sigma2, V sp, V cp, V sl, V cl, V& h90, V& v90) {
    const V s0 = hn::Set(d, sigma2[0]), s1 = hn::Set(d, sigma2[1]), s2 = hn::Set(d, sigma2[2]);
    // Variances along the local east and north and their covariance, and the variance up.
    const V ee = sl * sl * s0 + cl * cl * s1;
    const V nn = sp * sp * (cl * cl * s0 + sl * sl * s1) + cp * cp * s2;
    const V en = sp * sl * cl * (s0 - s1);
    const V uu = cp * cp * (cl * cl * s0 + sl * sl * s1) + sp * sp * s2;
    const V half = hn::Set(d, 0.5);
    const V mean = half * (ee + nn), diff = half * (ee - nn);
    const V spread = hn::Sqrt(diff * diff + en * en);
    const V major = hn::Sqrt(mean + spread), minor = hn::Sqrt(hn::ZeroIfNegative(mean - spread));
    // CE90 = major g(minor / major), g tabulated at kCircularErrorSteps + 1 ratios.
    const M some = major > hn::Zero(d);
    const V ratio = minor / major * hn::Set(d, kCircularErrorSteps);
    // The table's index from a ratio in [0, steps]; anything else (NaN among it) reads entry 0.
    const V x = hn::IfThenElseZero(hn::And(some, ratio <= hn::Set(d, kCircularErrorSteps)), ratio);
    const V i = hn::Min(hn::Floor(x), hn::Set(d, kCircularErrorSteps - 1));
    const hn::RebindToSigned<D> di;
    const auto index = hn::ConvertTo(di, i);
    const double* table = CircularErrorTable();
    const V g0 = hn::GatherIndex(d, table, index), g1 = hn::GatherIndex(d, table + 1, index);
    h90 = hn::IfThenElseZero(some, major * (g0 + (x - i) * (g1 - g0)));
    v90 = hn::Set(d, kVertical90) * hn::Sqrt(uu);
}

// Points 0..n-1 (n a multiple of the lanes) of the columns through the hop, in place where
// answered (done[i] = 1); the others are left as they were. With sigma2, every point's accuracy.
void HopBlock(const Hop& hop, std::size_t n, double* latitude, double* longitude, double* height, const double* sigma2,
              double* h90, double* v90, double* done) {
    const D d;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double* m = hop.step.m;
    const double from_e2 = hop.from.e2, to_a2 = hop.to.a * hop.to.a, to_e2 = hop.to.e2, to_e4 = to_e2 * to_e2;
    if (!(from_e2 <= 0.01)) {  // beyond the prime vertical's series: no ellipsoid of the Earth
        for (std::size_t i = 0; i < n; ++i) done[i] = 0.0;
        return;
    }
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lat = hn::LoadU(d, latitude + i), lon = hn::LoadU(d, longitude + i), h = hn::LoadU(d, height + i);
        // 1. Geocentric on the source ellipsoid.
        const V phi = lat * K(kRadiansPerDegree), lam = lon * K(kRadiansPerDegree);
        V sp, cp, sl, cl;
        SinCos(d, phi, sp, cp);
        SinCos(d, lam, sl, cl);
        const V N = K(hop.from.a) * InverseRootOfOneLess(d, K(from_e2) * sp * sp);
        const V radial = (N + h) * cp;
        V X = radial * cl, Y = radial * sl, Z = (N * K(1.0 - from_e2) + h) * sp;
        // 2 and 3. The affine step.
        if (hop.step.linear) {
            const V X0 = X, Y0 = Y, Z0 = Z;
            X = K(m[0]) * X0 + K(m[1]) * Y0 + K(m[2]) * Z0;
            Y = K(m[3]) * X0 + K(m[4]) * Y0 + K(m[5]) * Z0;
            Z = K(m[6]) * X0 + K(m[7]) * Y0 + K(m[8]) * Z0;
        }
        X = X + K(hop.step.t[0]);
        Y = Y + K(hop.step.t[1]);
        Z = Z + K(hop.step.t[2]);
        // 4. Vermeille's closed form on the destination ellipsoid (GeocentricToGeodetic), with
        // u = r (1 + t + 1/t) from its series.
        const V rho2 = X * X + Y * Y, rho = hn::Sqrt(rho2);
        const V p = rho2 * K(1.0 / to_a2);
        const V q = Z * Z * K((1.0 - to_e2) / to_a2);
        const V r = (p + q - K(to_e4)) * K(1.0 / 6.0);
        const V s = K(to_e4) * p * q / (K(4.0) * r * r * r);
        const V u = r * OnePlusRootPlusInverse(d, s);
        const V v = hn::Sqrt(u * u + K(to_e4) * q);
        const V w = K(to_e2) * (u + v - q) / (K(2.0) * v);
        const V k = hn::Sqrt(u + v + w * w) - w;
        // The form's D = k rho / (k + e^2) and everything after it are taken (k + e^2) times as
        // large, which leaves the ratios below as they are and folds the division into the last.
        const V k_e2 = k + K(to_e2);
        const V D = k * rho, Zs = Z * k_e2;
        const V hyp = hn::Sqrt(D * D + Zs * Zs);
        // The closed form's latitude is phi' = 2 atan(Z / W), W = D + hyp. With T = Z / W,
        // sin phi' = 2T / (1 + T^2) and cos phi' = (1 - T^2) / (1 + T^2), so the change of latitude
        // d = phi' - phi has tan d = (2 Z W cos phi - (W^2 - Z^2) sin phi) / ((W^2 - Z^2) cos phi +
        // 2 Z W sin phi): a small angle, whose arctangent is a short series, from the sine and
        // cosine the first step made.
        const V W = D + hyp;
        const V W2_Z2 = (W - Zs) * (W + Zs), ZW2 = K(2.0) * Zs * W;
        const V lat_num = ZW2 * cp - W2_Z2 * sp, lat_den = W2_Z2 * cp + ZW2 * sp;
        // The longitude changes by the small angle between the two points' meridian planes:
        // tan = (Y cos lam - X sin lam) / (X cos lam + Y sin lam).
        const V across = X * cl + Y * sl;
        // One division for the three quotients; the height is (k + e^2 - 1) / k of the true hyp.
        const V k_k_e2 = k * k_e2;
        const V inverse = K(1.0) / (k_k_e2 * lat_den * across);
        const V tan_dlat = lat_num * k_k_e2 * across * inverse;
        const V tan_dlon = (Y * cl - X * sl) * k_k_e2 * lat_den * inverse;
        const V new_lat = lat + SmallArctangent(d, tan_dlat) * K(kDegreesPerRadian);
        const V new_h = (k + K(to_e2 - 1.0)) * hyp * lat_den * across * inverse;
        V new_lon = lon + SmallArctangent(d, tan_dlon) * K(kDegreesPerRadian);
        new_lon = hn::IfThenElse(new_lon > K(180.0), new_lon - K(360.0), new_lon);
        new_lon = hn::IfThenElse(new_lon < K(-180.0), new_lon + K(360.0), new_lon);
        const M in_domain = hn::And(
            hn::And(Between(d, lat, -90.0, 90.0), Between(d, lon, -180.0, 180.0)),
            hn::And(hn::And(r > hn::Zero(d), s <= K(0.05)), hn::And(Finite(d, h), hn::Abs(tan_dlon) <= K(1e-3))));
        const M ok = hn::And(hn::And(in_domain, hn::Abs(tan_dlat) <= K(1e-3)),
                             hn::And(Between(d, new_lat, -90.0, 90.0), Finite(d, new_h)));
        hn::StoreU(hn::IfThenElse(ok, new_lat, lat), d, latitude + i);
        hn::StoreU(hn::IfThenElse(ok, new_lon, lon), d, longitude + i);
        hn::StoreU(hn::IfThenElse(ok, new_h, h), d, height + i);
        hn::Store(hn::IfThenElseZero(ok, K(1.0)), d, done + i);
        if (sigma2 != nullptr) {
            V ce, le;
            Accuracies(d, sigma2, sp, cp, sl, cl, ce, le);
            hn::StoreU(ce, d, h90 + i);
            hn::StoreU(le, d, v90 + i);
        }
    }
}

// Keys' cubic convolution weights of the nodes at -1, 0, 1, 2 for t in [0, 1) (CubicWeights).
HWY_INLINE void CubicWeights(D d, V t, V w[4]) {
    const V t2 = t * t, t3 = t2 * t, half = hn::Set(d, 0.5);
    w[0] = half * (hn::Neg(t3) + hn::Set(d, 2.0) * t2 - t);
    w[1] = half * (hn::Set(d, 3.0) * t3 - hn::Set(d, 5.0) * t2 + hn::Set(d, 2.0));
    w[2] = half * (hn::Set(d, -3.0) * t3 + hn::Set(d, 4.0) * t2 + t);
    w[3] = half * (t3 - t2);
}

// The geoid heights of points 0..n-1 (n a multiple of the lanes) whose 4 x 4 nodes lie inside the
// grid without crossing a pole or the west edge; done[i] 1 where answered.
void GeoidBlock(const GeoidGrid& grid, std::size_t n, const double* latitude, const double* longitude, double* heights,
                double* done) {
    const D d;
    const hn::Rebind<float, D> df;
    const hn::Rebind<int32_t, D> di;
    const auto K = [d](double v) { return hn::Set(d, v); };
    const double rows = grid.rows(), columns = grid.columns();
    // A grid of three rows (90-degree cells) holds no point's 4 x 4 nodes, and the first 4 x 4
    // nodes that unanswered lanes read below would run past its end: every point goes the
    // one-point way.
    if (grid.rows() < 4 || grid.columns() < 4) {
        for (std::size_t i = 0; i < n; ++i) done[i] = 0.0;
        return;
    }
    for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
        const V lat = hn::Load(d, latitude + i), lon = hn::Load(d, longitude + i);
        const V y = (lat - K(grid.south())) / K(grid.step());
        const V east = lon - K(grid.west());
        const V x = (east - K(360.0) * hn::Floor(east / K(360.0))) / K(grid.step());
        V row = hn::Floor(y), column = hn::Floor(x);
        const M ok = hn::And(hn::And(Between(d, lat, -90.0, 90.0), Finite(d, lon)),
                             hn::And(Between(d, row, 1.0, rows - 3.0), Between(d, column, 1.0, columns - 3.0)));
        V wy[4], wx[4];
        CubicWeights(d, y - row, wy);
        CubicWeights(d, x - column, wx);
        // Lanes not answered read the grid's first nodes instead of wherever their indices point.
        row = hn::IfThenElse(ok, row, K(1.0));
        column = hn::IfThenElse(ok, column, K(1.0));
        const auto first = hn::DemoteTo(di, (row - K(1.0)) * K(columns) + column - K(1.0));
        V sum = hn::Zero(d);
        for (int a = 0; a < 4; ++a) {
            V across = hn::Zero(d);
            for (int b = 0; b < 4; ++b) {
                const auto index = hn::Add(first, hn::Set(di, static_cast<int32_t>(a * grid.columns() + b)));
                across = across + wx[b] * hn::PromoteTo(d, hn::GatherIndex(df, grid.data(), index));
            }
            sum = sum + wy[a] * across;
        }
        hn::Store(sum, d, heights + i);
        hn::Store(hn::IfThenElseZero(ok, K(1.0)), d, done + i);
    }
}

}  // namespace quillon::transform::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace quillon::transform {

HWY_EXPORT(HopBlock);
HWY_EXPORT(GeoidBlock);

namespace {

// Points a block takes through the kernels: its scratch columns stay in the first-level cache.
constexpr std::size_t kBlock = 256;
constexpr std::size_t kWidest = 8;  // lanes of the widest vectors: a block is padded to them

std::size_t Padded(std::size_t n) { return (n + kWidest - 1) / kWidest * kWidest; }

// Columns of one block, padded with zeros (a real place) to whole vectors.
void Gather(std::size_t n, const double* from, double* to) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    for (std::size_t i = n; i < Padded(n); ++i) to[i] = 0.0;
}

}  // namespace

void HopColumns(const Hop& hop, std::size_t n, double* latitude, double* longitude, double* height,
                const double* sigma2, double* h90, double* v90) {
    // The columns in blocks, in place; the last few points, short of a whole vector, in a padded
    // copy.
    alignas(64) double done[kBlock];
    alignas(64) double lat[kWidest], lon[kWidest], h[kWidest], ce[kWidest], le[kWidest];
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t count = n - start < kBlock ? n - start : kBlock;
        const std::size_t whole = count / kWidest * kWidest;
        double* const la = latitude + start;
        double* const lo = longitude + start;
        double* const he = height + start;
        HWY_DYNAMIC_DISPATCH(HopBlock)
        (hop, whole, la, lo, he, sigma2, sigma2 != nullptr ? h90 + start : nullptr,
         sigma2 != nullptr ? v90 + start : nullptr, done);
        if (whole < count) {
            const std::size_t rest = count - whole;
            Gather(rest, la + whole, lat);
            Gather(rest, lo + whole, lon);
            Gather(rest, he + whole, h);
            HWY_DYNAMIC_DISPATCH(HopBlock)(hop, kWidest, lat, lon, h, sigma2, ce, le, done + whole);
            for (std::size_t i = 0; i < rest; ++i) {
                la[whole + i] = lat[i];
                lo[whole + i] = lon[i];
                he[whole + i] = h[i];
                if (sigma2 != nullptr) {
                    h90[start + whole + i] = ce[i];
                    v90[start + whole + i] = le[i];
                }
            }
        }
        // The points the vectors left, one by one from where they were.
        for (std::size_t i = 0; i < count; ++i) {
            if (done[i] != 0.0) continue;
            if (sigma2 != nullptr) {
                const Accuracy a = AccuracyFrom(sigma2, la[i], lo[i]);
                h90[start + i] = a.horizontal90;
                v90[start + i] = a.vertical90;
            }
            ApplyHop(hop, la[i], lo[i], he[i]);
        }
    }
}

void GeoidColumns(const GeoidGrid& grid, std::size_t n, const double* latitude, const double* longitude,
                  double* heights) {
    alignas(64) double lat[kBlock], lon[kBlock], N[kBlock], done[kBlock];
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t count = n - start < kBlock ? n - start : kBlock;
        Gather(count, latitude + start, lat);
        Gather(count, longitude + start, lon);
        HWY_DYNAMIC_DISPATCH(GeoidBlock)(grid, Padded(count), lat, lon, N, done);
        for (std::size_t i = 0; i < count; ++i) {
            heights[start + i] = done[i] != 0.0 ? N[i] : grid.Height(lat[i], lon[i]);
        }
    }
}

}  // namespace quillon::transform
#endif  // HWY_ONCE
