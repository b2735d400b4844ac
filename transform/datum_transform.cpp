#include "datum_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <quillon/se_datums.h>

#include <core/defining_values.h>

namespace quillon::transform {
namespace {

constexpr double kArcSecond = kPi / 648000.0;

bool ReadShift(int datum, Wgs84Shift* shift, Ellipsoid* ellipsoid, std::string* error) {
    SE_DATUM_DESCRIPTION d;
    if (!SE_DescribeHorizontalDatum(datum, &d)) {
        *error = "no horizontal datum " + std::to_string(datum);
        return false;
    }
    SE_DATUM_SHIFT s;
    if (!SE_DescribeDatumShift(datum, &s)) {
        *error = std::string("datum ") + d.code + " is a sphere (" + d.name +
                 "), for which no shift to WGS 84 is published: it converts only to itself";
        return false;
    }
    const double f = 1.0 / d.inverse_flattening;
    *ellipsoid = {d.semi_major_axis, f * (2.0 - f)};
    for (int i = 0; i < 3; ++i) {
        shift->t[i] = s.translation[i];
        shift->r[i] = s.rotation[i] * kArcSecond;
        shift->sigma[i] = s.accuracy[i];
    }
    shift->scale = s.scale_ppm * 1e-6;
    shift->rotates = s.rotation[0] != 0.0 || s.rotation[1] != 0.0 || s.rotation[2] != 0.0 || s.scale_ppm != 0.0;
    shift->has_area = s.has_area;
    shift->south = s.south;
    shift->north = s.north;
    shift->west = s.west;
    shift->east = s.east;
    return true;
}

// A shift to WGS 84 as a geocentric step: X84 = T + (1 + s) R X, R = [1 -rz ry; rz 1 -rx; -ry rx 1].
Affine ToWgs84Step(const Wgs84Shift& s) {
    Affine a;
    if (s.rotates) {
        const double k = 1.0 + s.scale;
        const double m[9] = {k, -k * s.r[2], k * s.r[1], k * s.r[2], k, -k * s.r[0], -k * s.r[1], k * s.r[0], k};
        std::copy(m, m + 9, a.m);
        a.linear = true;
    }
    std::copy(s.t, s.t + 3, a.t);
    return a;
}

// Its inverse, X = R^T (X84 - T) / (1 + s): the transpose inverts the small rotation to its second
// order, a few hundredths of a millimetre for WGS 72's half arc-second.
Affine FromWgs84Step(const Wgs84Shift& s) {
    Affine a;
    if (s.rotates) {
        const double k = 1.0 / (1.0 + s.scale);
        const double m[9] = {k, k * s.r[2], -k * s.r[1], -k * s.r[2], k, k * s.r[0], k * s.r[1], -k * s.r[0], k};
        std::copy(m, m + 9, a.m);
        a.linear = true;
    }
    for (int i = 0; i < 3; ++i) a.t[i] = -(a.m[3 * i] * s.t[0] + a.m[3 * i + 1] * s.t[1] + a.m[3 * i + 2] * s.t[2]);
    return a;
}

// b after a: X'' = Mb (Ma X + ta) + tb. Two translations make one, t = ta + tb, to the last bit.
Affine Then(const Affine& a, const Affine& b) {
    Affine c;
    c.linear = a.linear || b.linear;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += b.m[3 * i + k] * a.m[3 * k + j];
            c.m[3 * i + j] = sum;
        }
        c.t[i] = (b.m[3 * i] * a.t[0] + b.m[3 * i + 1] * a.t[1] + b.m[3 * i + 2] * a.t[2]) + b.t[i];
    }
    return c;
}

// P(X^2 + Y^2 <= R^2) for X ~ N(0, 1), Y ~ N(0, c^2), 0 < c <= 1: with x = R sin t the integral
// over the disk is int_{-pi/2}^{pi/2} phi(R sin t) erf(R cos t / (c sqrt 2)) R cos t dt, whose
// integrand is smooth; 64 midpoints are ample for a table of six significant digits.
double DiskProbability(double R, double c) {
    constexpr int kSteps = 64;
    const double dt = kPi / kSteps;
    double sum = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        const double t = -0.5 * kPi + (i + 0.5) * dt;
        const double x = R * std::sin(t), half_chord = R * std::cos(t);
        sum += std::exp(-0.5 * x * x) * std::erf(half_chord / (c * std::sqrt(2.0))) * half_chord;
    }
    return sum * dt / std::sqrt(2.0 * kPi);
}

// CE90 / s1 for s2 = c s1, tabulated at c = 0, 1/64, ..., 1 once and interpolated linearly (the
// function is smooth and flat: interpolation adds less than 1e-5 of the radius).
constexpr int kRatioSteps = kCircularErrorSteps;
const std::array<double, kRatioSteps + 1>& CircularErrorValues() {
    static const std::array<double, kRatioSteps + 1> table = [] {
        std::array<double, kRatioSteps + 1> g{};
        g[0] = kVertical90;  // a line: the two-sided 90% point of the normal
        for (int i = 1; i <= kRatioSteps; ++i) {
            const double c = static_cast<double>(i) / kRatioSteps;
            double lo = 1.6, hi = 2.2;      // the radius lies between the line's and the circle's
            for (int k = 0; k < 40; ++k) {  // to 0.6 / 2^40, some 5e-13
                const double mid = 0.5 * (lo + hi);
                (DiskProbability(mid, c) < 0.9 ? lo : hi) = mid;
            }
            g[i] = 0.5 * (lo + hi);
        }
        return g;
    }();
    return table;
}

}  // namespace

bool Wgs84Shift::Covers(double latitude, double longitude) const {
    if (!has_area) return true;
    if (!(latitude >= south && latitude <= north)) return false;
    return west <= east ? longitude >= west && longitude <= east : longitude >= west || longitude <= east;
}

void GeodeticToGeocentric(const Ellipsoid& e, double phi, double lambda, double h, double x[3]) {
    const double s = std::sin(phi), c = std::cos(phi);
    const double N = e.a / std::sqrt(1.0 - e.e2 * s * s);
    x[0] = (N + h) * c * std::cos(lambda);
    x[1] = (N + h) * c * std::sin(lambda);
    x[2] = (N * (1.0 - e.e2) + h) * s;
}

// Vermeille, H., Direct transformation from geocentric coordinates to geodetic coordinates,
// Journal of Geodesy 76 (2002) 451-454; inside the evolute, the roots as in Vermeille, H., An
// analytical method to transform geocentric into geodetic coordinates, Journal of Geodesy 85
// (2011) 105-117.
//
// With p = rho^2 / a^2 and q = (1 - e^2) Z^2 / a^2, the form's u is the largest real root of the
// cubic u^2 (u - 3 r) = e^4 p q / 2, r = (p + q - e^4) / 6, and everything after it follows from
// u. Outside the evolute of the meridian ellipse (r > 0, every point more than about 43 km from
// the centre) there is one real root, r (1 + t + 1/t) with t^3 = 1 + s + sqrt(s (2 + s)) and
// s = e^4 p q / (4 r^3). Inside it, where a point has up to four normals to the ellipsoid, s (2 + s)
// goes negative and that form gives no number, or one of a wrong root: there the root is taken
// from S = e^4 p q / 4 and r^3 directly (r + T + r^2 / T, T^3 = S + r^3 + sqrt(S (S + 2 r^3)), where
// that square root is real) or, where the cubic has three real roots, as the largest of them by
// the trigonometric form. On the equatorial plane inside the evolute (q = 0, p <= e^4) the nearest
// points of the ellipsoid are off the plane, at cos^2 phi = rho'^2 (1 - e^2) / (1 - e^2 rho'^2),
// rho' = rho / (a e^2), from where the normal reaches the axis plane at rho = N e^2 cos phi; the
// northern one is given. The centre itself has no nearest point, nor a latitude: NaN.
void GeocentricToGeodetic(const Ellipsoid& e, const double x[3], double& phi, double& lambda, double& h) {
    const double a2 = e.a * e.a, e4 = e.e2 * e.e2;
    const double rho2 = x[0] * x[0] + x[1] * x[1], rho = std::sqrt(rho2);
    const double p = rho2 / a2;
    const double q = (1.0 - e.e2) * x[2] * x[2] / a2;
    const double r = (p + q - e4) / 6.0;
    lambda = std::atan2(x[1], x[0]);
    // Far out (1e22 m, where the form's powers of p and q would overflow) the normal through the
    // point is its radius to within e^2 a / R < 1e-17 radian: the geocentric latitude is the
    // geodetic one, and the height is the distance less the ellipsoid's radius there.
    if (!(rho2 + x[2] * x[2] < 1e44)) {  // beyond 1e22 m, an overflow, or no number
        const double far_rho = std::hypot(x[0], x[1]), R = std::hypot(far_rho, x[2]);
        if (!std::isfinite(R)) {
            phi = h = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        phi = std::atan2(x[2], far_rho);
        const double s = std::sin(phi), c = std::cos(phi), N = e.a / std::sqrt(1.0 - e.e2 * s * s);
        h = R - N * std::hypot(c, (1.0 - e.e2) * s);
        return;
    }
    if (q == 0.0 && p <= e4) {  // on the equatorial plane inside the evolute, or the centre
        const double rho1 = rho / (e.a * e.e2);
        if (!(rho1 > 0.0)) {
            phi = h = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        phi = std::atan2(std::sqrt((1.0 - rho1) * (1.0 + rho1)), rho1 * std::sqrt(1.0 - e.e2));
        h = -e.a * std::sqrt((1.0 - e.e2) * (1.0 - e.e2 * rho1 * rho1));
        return;
    }
    double u = 0.0;
    if (r > 0.0) {
        const double s = e4 * p * q / (4.0 * r * r * r);
        const double t = std::cbrt(1.0 + s + std::sqrt(s * (2.0 + s)));
        u = r * (1.0 + t + 1.0 / t);
    } else {
        const double S = e4 * p * q / 4.0, r3 = r * r * r, disc = S * (S + 2.0 * r3);
        if (disc > 0.0) {  // one real root; S + r^3 > -r^3 >= 0, so no cancellation
            const double T = std::cbrt(S + r3 + std::sqrt(disc));
            u = r + T + r * r / T;
        } else {
            // Three real roots (r < 0): the largest is r (1 + 2 cos(alpha + 2 pi / 3)), alpha =
            // theta / 3, written as -r (sqrt(3) sin alpha - 2 sin^2(alpha / 2)) so that it is
            // exactly 0, not a rounding error of either sign, where the point nears the plane.
            const double alpha = std::atan2(std::sqrt(-disc), -(S + r3)) / 3.0;
            const double half = std::sin(0.5 * alpha);
            u = -r * (std::sqrt(3.0) * std::sin(alpha) - 2.0 * half * half);
        }
    }
    const double v = std::sqrt(u * u + e4 * q);
    const double w = e.e2 * (u + v - q) / (2.0 * v);
    // sqrt(u + v + w^2) - w, rationalised where w is large and the two nearly cancel.
    const double k = r > 0.0 ? std::sqrt(u + v + w * w) - w : (u + v) / (std::sqrt(u + v + w * w) + w);
    const double D = k * rho / (k + e.e2);
    const double hyp = std::sqrt(D * D + x[2] * x[2]);  // no overflow within 1e22 m
    phi = 2.0 * std::atan2(x[2], D + hyp);
    h = (k + e.e2 - 1.0) / k * hyp;
}

double CircularError90(double s1, double s2) {
    s1 = std::fabs(s1);
    s2 = std::fabs(s2);
    if (s1 < s2) std::swap(s1, s2);
    if (s1 == 0.0) return 0.0;
    if (!(s1 <= std::numeric_limits<double>::max())) return std::numeric_limits<double>::quiet_NaN();  // NaN, inf
    const auto& g = CircularErrorValues();
    const double x = s2 / s1 * kRatioSteps;
    const int i = std::min(static_cast<int>(x), kRatioSteps - 1);
    return s1 * (g[i] + (x - i) * (g[i + 1] - g[i]));
}

const double* CircularErrorTable() { return CircularErrorValues().data(); }

bool DatumTransform::Init(int source_datum, int destination_datum, std::string* error) {
    Wgs84Shift none;
    Ellipsoid wgs84, source, destination;
    if (!ReadShift(SE_W84_HDATUM, &none, &wgs84, error)) return false;
    if (!ReadShift(source_datum, &source_, &source, error)) return false;
    if (!ReadShift(destination_datum, &destination_, &destination, error)) return false;
    up_ = {source, wgs84, ToWgs84Step(source_)};
    down_ = {wgs84, destination, FromWgs84Step(destination_)};
    whole_ = {source, destination, Then(up_.step, down_.step)};
    for (int i = 0; i < 3; ++i)
        sigma2_[i] = source_.sigma[i] * source_.sigma[i] + destination_.sigma[i] * destination_.sigma[i];
    return true;
}

void ApplyHop(const Hop& hop, double& latitude, double& longitude, double& h) {
    double x[3];
    GeodeticToGeocentric(hop.from, latitude * kRadiansPerDegree, longitude * kRadiansPerDegree, h, x);
    if (hop.step.linear) {
        const double* m = hop.step.m;
        const double X = x[0], Y = x[1], Z = x[2];
        x[0] = m[0] * X + m[1] * Y + m[2] * Z;
        x[1] = m[3] * X + m[4] * Y + m[5] * Z;
        x[2] = m[6] * X + m[7] * Y + m[8] * Z;
    }
    for (int i = 0; i < 3; ++i) x[i] += hop.step.t[i];
    double phi, lambda;
    GeocentricToGeodetic(hop.to, x, phi, lambda, h);
    latitude = phi * kDegreesPerRadian;
    longitude = lambda * kDegreesPerRadian;
}

bool DatumTransform::Apply(double& latitude, double& longitude, double& h) const {
    const bool in_source_area = source_.Covers(latitude, longitude);
    ApplyHop(whole_, latitude, longitude, h);
    return in_source_area && destination_.Covers(latitude, longitude);
}

bool DatumTransform::ToWgs84(double& latitude, double& longitude, double& h) const {
    const bool in_area = source_.Covers(latitude, longitude);
    ApplyHop(up_, latitude, longitude, h);
    return in_area;
}

bool DatumTransform::FromWgs84(double& latitude, double& longitude, double& h) const {
    ApplyHop(down_, latitude, longitude, h);
    return destination_.Covers(latitude, longitude);
}

Accuracy AccuracyFrom(const double sigma2[3], double latitude, double longitude) {
    const double phi = latitude * kRadiansPerDegree, lambda = longitude * kRadiansPerDegree;
    const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
    // The local east, north and up directions in geocentric axes.
    const double east[3] = {-sl, cl, 0.0};
    const double north[3] = {-sp * cl, -sp * sl, cp};
    const double up[3] = {cp * cl, cp * sl, sp};
    double ee = 0.0, nn = 0.0, en = 0.0, uu = 0.0;
    for (int i = 0; i < 3; ++i) {
        ee += east[i] * east[i] * sigma2[i];
        nn += north[i] * north[i] * sigma2[i];
        en += east[i] * north[i] * sigma2[i];
        uu += up[i] * up[i] * sigma2[i];
    }
    // The principal variances of the horizontal error: the eigenvalues of [[ee, en], [en, nn]].
    const double mean = 0.5 * (ee + nn), spread = std::hypot(0.5 * (ee - nn), en);
    const double major = mean + spread, minor = std::max(mean - spread, 0.0);
    return {CircularError90(std::sqrt(major), std::sqrt(minor)), kVertical90 * std::sqrt(uu)};
}

}  // namespace quillon::transform
