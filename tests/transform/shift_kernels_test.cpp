// The vector kernels of the datum hop and the geoid against independent evidence: GeographicLib's
// exact geocentric conversions for the hop, anywhere on and well off the Earth, with the points the
// vectors leave to the one-point way (poles, the antimeridian, NaN, heights far out) among them;
// the one-point interpolation for the geoid, whose nodes are checked against PROJ in geoid_test.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <GeographicLib/Geocentric.hpp>
#include <gtest/gtest.h>

#include <quillon/se_datums.h>

#include "datum_transform.h"
#include "geoid.h"
#include "shift_kernels.h"

namespace {

using quillon::transform::Accuracy;
using quillon::transform::AccuracyFrom;
using quillon::transform::DatumTransform;
using quillon::transform::Hop;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Points {
    std::vector<double> lat, lon, h;
};

// Random places anywhere from 500 m below the ellipsoid to 10,000 km above it, then the places
// the vectors hand over: the poles, the antimeridian on both sides, a height of 1e300 m, NaN. An
// odd count leaves a short last vector.
Points Places() {
    Points p;
    std::mt19937_64 rng(8350);
    std::uniform_real_distribution<double> lat(-90.0, 90.0), lon(-180.0, 180.0), h(-500.0, 10000.0);
    for (int i = 0; i < 20000; ++i) {
        p.lat.push_back(lat(rng));
        p.lon.push_back(lon(rng));
        p.h.push_back(i % 10 == 0 ? 1e7 * (h(rng) + 500.0) / 10500.0 : h(rng));
    }
    const double edges[][3] = {{90, 0, 0},   {-90, 45, 100},     {89.99999, 10, 0},    {0, 180, 0},
                               {0, -180, 0}, {10, 179.99999, 0}, {-10, -179.99999, 0}, {45, 0, 1e300},
                               {kNaN, 0, 0}, {0, kNaN, 0},       {0, 0, kNaN}};
    for (const auto& e : edges) {
        p.lat.push_back(e[0]);
        p.lon.push_back(e[1]);
        p.h.push_back(e[2]);
    }
    return p;
}

// The hop by GeographicLib: geocentric forward, the affine step, geocentric reverse.
void ExactHop(const Hop& hop, double& lat, double& lon, double& h) {
    const auto flattening = [](const quillon::transform::Ellipsoid& e) { return 1.0 - std::sqrt(1.0 - e.e2); };
    const GeographicLib::Geocentric from(hop.from.a, flattening(hop.from)), to(hop.to.a, flattening(hop.to));
    double x[3], y[3];
    from.Forward(lat, lon, h, x[0], x[1], x[2]);
    for (int i = 0; i < 3; ++i) {
        y[i] = hop.step.t[i];
        for (int j = 0; j < 3; ++j) y[i] += hop.step.m[3 * i + j] * x[j];
    }
    to.Reverse(y[0], y[1], y[2], lat, lon, h);
}

// Where two positions differ, in metres along the meridian, the parallel and the normal.
double Apart(double lat1, double lon1, double h1, double lat2, double lon2, double h2) {
    double dlon = std::fabs(lon1 - lon2);
    dlon = std::min(dlon, 360.0 - dlon);
    const double metres_per_degree = 111320.0;
    return std::max({std::fabs(lat1 - lat2) * metres_per_degree,
                     dlon * metres_per_degree * std::cos(lat2 * 0.017453292519943295), std::fabs(h1 - h2)});
}

struct Pair {
    SE_HORIZONTAL_DATUM_ENUM from, to;
};

TEST(ShiftKernels, TheHopMatchesTheExactGeocentricConversionsEverywhere) {
    // Translations only, to and from WGS 84 and between two local datums, and WGS 72's rotation
    // and scale.
    for (const Pair pair : {Pair{SE_NAS_C_HDATUM, SE_W84_HDATUM}, Pair{SE_W84_HDATUM, SE_TOY_M_HDATUM},
                            Pair{SE_EUR_A_HDATUM, SE_ARF_M_HDATUM}, Pair{SE_W72_HDATUM, SE_OGB_M_HDATUM}}) {
        DatumTransform t;
        std::string error;
        ASSERT_TRUE(t.Init(pair.from, pair.to, &error)) << error;
        const Points in = Places();
        Points out = in;
        const std::size_t n = in.lat.size();
        std::vector<double> h90(n), v90(n);
        quillon::transform::HopColumns(t.whole(), n, out.lat.data(), out.lon.data(), out.h.data(), t.sigma2(),
                                       h90.data(), v90.data());
        double worst = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double lat = in.lat[i], lon = in.lon[i], h = in.h[i];
            if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(h) || std::fabs(h) > 1e8) {
                // No place to go to: what the one-point way gives, NaN among it.
                quillon::transform::ApplyHop(t.whole(), lat, lon, h);
                EXPECT_EQ(std::isnan(out.lat[i]), std::isnan(lat)) << i;
                EXPECT_EQ(std::isnan(out.h[i]), std::isnan(h)) << i;
                continue;
            }
            ExactHop(t.whole(), lat, lon, h);
            worst = std::max(worst, Apart(out.lat[i], out.lon[i], out.h[i], lat, lon, h));
            EXPECT_LE(std::fabs(out.lon[i]), 180.0);
            // Each point's accuracy is the one-point formula's at its position before the hop.
            const Accuracy a = AccuracyFrom(t.sigma2(), in.lat[i], in.lon[i]);
            EXPECT_NEAR(h90[i], a.horizontal90, 1e-12 * a.horizontal90 + 1e-15) << i;
            EXPECT_NEAR(v90[i], a.vertical90, 1e-12 * a.vertical90 + 1e-15) << i;
        }
        EXPECT_LT(worst, 1e-8) << pair.from << " to " << pair.to;  // 10 nanometres
    }
}

TEST(ShiftKernels, TheGeoidColumnsAreTheOnePointInterpolation) {
    std::string error;
    const quillon::transform::GeoidGrid* grid = quillon::transform::SharedGeoid("", &error);
    ASSERT_NE(grid, nullptr) << error;
    Points p = Places();
    // Beside the random places: the grid's west edge and the last column before it, rows near
    // both poles, and longitudes written beyond 180.
    for (const double lon : {-180.0, -179.9, 179.8, 179.99, 359.0, -359.5, 540.0}) {
        for (const double lat : {-90.0, -89.8, -45.1, 0.0, 89.6, 89.9, 90.0}) {
            p.lat.push_back(lat);
            p.lon.push_back(lon);
        }
    }
    const std::size_t n = p.lat.size();
    std::vector<double> N(n);
    quillon::transform::GeoidColumns(*grid, n, p.lat.data(), p.lon.data(), N.data());
    for (std::size_t i = 0; i < n; ++i) {
        const double expected = grid->Height(p.lat[i], p.lon[i]);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(N[i])) << p.lat[i] << " " << p.lon[i];
        } else {
            EXPECT_NEAR(N[i], expected, 1e-9) << p.lat[i] << " " << p.lon[i];
        }
    }
}

}  // namespace
