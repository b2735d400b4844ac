// Lambert conformal conic steps and setups, run directly on a constants record: worked figures,
// round trips, GeographicLib as an independent oracle, longitude adjustments, the tangent form
// near the pole, second-stage use in place, elevation units, and the degenerate cone.
#include <cmath>
#include <string>
#include <vector>

#include <GeographicLib/LambertConformalConic.hpp>
#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "projection_fixture.h"
#include "stderr_capture.h"

namespace quillon::test {
namespace {

struct Cone {
    const char* name;
    Ellipsoid ellipsoid;
    double first, second, origin, meridian;
};

GeographicLib::LambertConformalConic OracleFor(const Cone& c) {
    const double f = c.ellipsoid.inverse_flattening == 0.0 ? 0.0 : 1.0 / c.ellipsoid.inverse_flattening;
    return c.first == c.second ? GeographicLib::LambertConformalConic(c.ellipsoid.a, f, c.first, 1.0)
                               : GeographicLib::LambertConformalConic(c.ellipsoid.a, f, c.first, c.second, 1.0);
}

// The oracle's projected point, moved to this system's origin (latitude of origin, central meridian).
struct OracleLcc {
    explicit OracleLcc(const Cone& c) : cone(c), lcc(OracleFor(c)) {
        double gamma, k;
        lcc.Forward(c.meridian, c.first == c.second ? c.first : c.origin, c.meridian, x0, y0, gamma, k);
    }
    void Forward(double lon, double lat, double& x, double& y) const {
        double gamma, k;
        lcc.Forward(cone.meridian, lat, lon, x, y, gamma, k);
        x -= x0;
        y -= y0;
    }
    Cone cone;
    GeographicLib::LambertConformalConic lcc;
    double x0 = 0, y0 = 0;
};

// ---- Worked figures ---------------------------------------------------------------------------

// The origin of a one-parallel cone is (standard parallel, central meridian). The northing there
// is the approximation's error: well under a millimetre in the north; south of about −37.7° the
// second piece is evaluated at negative sines and the origin lands tenths of a metre off.
TEST(LambertConformalConic, OriginOfOneParallelConeOnWgs84) {
    struct Row {
        const char* name;
        double parallel;
        double northing, tolerance_m;
        const char* source;
    } rows[] = {
        {"northern 33", 33.0, 0.0, 0.001, "worked figure: within a millimetre"},
        {"northern 45", 45.0, 0.0, 0.001, "worked figure: within a millimetre"},
        {"northern 60", 60.0, 0.0, 0.001, "worked figure: within a millimetre"},
        {"northern 89", 89.0, 0.0, 0.001, "worked figure: within a millimetre"},
        {"southern -20", -20.0, 0.0, 0.001, "first piece, negative sine"},
        {"southern -40", -40.0, -0.17, 0.005, "worked figure: about -0.17 m"},
        {"southern -60", -60.0, -0.30, 0.005, "worked figure: about -0.30 m"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " (" + row.source + ")");
        const LccSystem lcc(kWgs84, row.parallel, row.parallel, 0.0, 15.0);
        const SE_COORD_3D out = lcc.Forward(GdcPoint(15.0, row.parallel, 0.0));
        EXPECT_EQ(out.coord_system, SE_LCC_COORD_SYSTEM);
        EXPECT_EQ(out.coordinate.lcc.easting, 0.0);
        EXPECT_NEAR(out.coordinate.lcc.northing, row.northing, row.tolerance_m);
    }
}

TEST(LambertConformalConic, OriginOfTwoParallelConeIsNearZero) {
    const LccSystem lcc(kWgs84, 33.0, 45.0, 23.0, -96.0);
    const SE_COORD_3D out = lcc.Forward(GdcPoint(-96.0, 23.0));
    EXPECT_EQ(out.coordinate.lcc.easting, 0.0);
    EXPECT_NEAR(out.coordinate.lcc.northing, 0.0, 0.001);
}

// ---- GeographicLib oracle and round trips over grids -----------------------------------------

// Envelopes measured over the grid (latitude step 0.5°, longitude ±60° about the central meridian
// in 2° steps) and asserted with some room. Forward differences come from the eccentricity-factor
// approximation; the inverse series is far closer. Southern cones evaluate the approximation at
// negative sines, hence decimetres there.
struct OracleRow {
    Cone cone;
    double lat_from, lat_to;  // grid, degrees (any order)
    double forward_mm;        // forward against the oracle, on the ground
    double inverse_mm;        // inverse of the oracle's easting/northing, on the ground
    double round_trip_mm;     // forward then inverse
    const char* source;
};

const OracleRow kOracleRows[] = {
    {{"WGS 84, one parallel 33", kWgs84, 33, 33, 0, -100}, -20, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, one parallel 45", kWgs84, 45, 45, 0, 10}, -20, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, one parallel 60", kWgs84, 60, 60, 0, 0}, -20, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, one parallel 89", kWgs84, 89, 89, 0, 0}, 60, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, two parallels 30/60", kWgs84, 30, 60, 40, -100}, -20, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, two parallels 33/45", kWgs84, 33, 45, 23, -96}, -20, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, two parallels 60/30", kWgs84, 60, 30, 50, 0}, -20, 89.5, 2.0, 0.05, 1.0, "GeographicLib oracle"},
    {{"WGS 84, one parallel -40", kWgs84, -40, -40, 0, 20}, 20, -89.5, 500.0, 0.05, 500.0, "GeographicLib oracle"},
    {{"WGS 84, one parallel -60", kWgs84, -60, -60, 0, 0}, 20, -89.5, 500.0, 0.05, 500.0, "GeographicLib oracle"},
    // clang-format off
    {{"WGS 84, two parallels -30/-60", kWgs84, -30, -60, -45, 140}, 20, -89.5, 500.0, 0.05, 500.0,
     "GeographicLib oracle"},
    {{"WGS 84, parallels 1/-5 (passes validation)", kWgs84, 1, -5, 0, 0}, 20, -89.5, 1500.0, 0.05, 500.0,
     "GeographicLib oracle"},
    {{"sphere, one parallel 45", kSphere, 45, 45, 0, 10}, -20, 89.5, 0.001, 0.001, 0.001, "GeographicLib oracle"},
    {{"sphere, two parallels 30/60", kSphere, 30, 60, 40, -100}, -20, 89.5, 0.001, 0.001, 0.001,
     "GeographicLib oracle"},
    {{"sphere, one parallel -40", kSphere, -40, -40, 0, 20}, 20, -89.5, 0.001, 0.001, 0.001, "GeographicLib oracle"},
    {{"sphere, two parallels -30/-60", kSphere, -30, -60, -45, 140}, 20, -89.5, 0.001, 0.001, 0.001,
     // clang-format on
     "GeographicLib oracle"},
};

TEST(LambertConformalConic, AgreesWithGeographicLibAndRoundTripsOverGrid) {
    for (const OracleRow& row : kOracleRows) {
        SCOPED_TRACE(std::string(row.cone.name) + " (" + row.source + ")");
        const Cone& c = row.cone;
        const LccSystem lcc(c.ellipsoid, c.first, c.second, c.origin, c.meridian);
        const OracleLcc oracle(c);
        double forward = 0, inverse = 0, round_trip = 0;
        const double step = row.lat_to > row.lat_from ? 0.5 : -0.5;
        const int count = static_cast<int>(std::lround((row.lat_to - row.lat_from) / step));
        for (int i = 0; i <= count; ++i) {
            const double lat = row.lat_from + i * step;
            for (double dlon = -60.0; dlon <= 60.0; dlon += 2.0) {
                double lon = c.meridian + dlon;
                if (lon > 180.0) lon -= 360.0;
                double x, y;
                oracle.Forward(lon, lat, x, y);
                const SE_COORD_3D p = lcc.Forward(GdcPoint(lon, lat));
                forward = std::max(forward, std::hypot(p.coordinate.lcc.easting - x, p.coordinate.lcc.northing - y));
                const SE_COORD_3D back = lcc.Inverse(p);
                round_trip = std::max(
                    round_trip, GroundDistance(back.coordinate.gdc.longitude, back.coordinate.gdc.latitude, lon, lat));
                const SE_COORD_3D g = lcc.Inverse(PlanePoint(SE_LCC_COORD_SYSTEM, x, y));
                inverse =
                    std::max(inverse, GroundDistance(g.coordinate.gdc.longitude, g.coordinate.gdc.latitude, lon, lat));
            }
        }
        EXPECT_LT(forward * 1000.0, row.forward_mm);
        EXPECT_LT(inverse * 1000.0, row.inverse_mm);
        EXPECT_LT(round_trip * 1000.0, row.round_trip_mm);
    }
}

// Northern cones on WGS 84 return latitude and longitude to within about 1e-8 degrees.
TEST(LambertConformalConic, RoundTripInDegreesForNorthernCones) {
    for (const auto& [first, second] : {std::pair{33.0, 33.0}, std::pair{30.0, 60.0}}) {
        SCOPED_TRACE(first == second ? "one parallel" : "two parallels");
        const LccSystem lcc(kWgs84, first, second, 40.0, -100.0);
        double worst = 0;
        for (double lat = -20.0; lat <= 89.5; lat += 0.25) {
            for (double lon = -170.0; lon <= -30.0; lon += 5.0) {
                const SE_COORD_3D back = lcc.Inverse(lcc.Forward(GdcPoint(lon, lat)));
                worst = std::max({worst, std::fabs(back.coordinate.gdc.latitude - lat),
                                  std::fabs(back.coordinate.gdc.longitude - lon)});
            }
        }
        EXPECT_LT(worst, 1.5e-8);
    }
}

// ---- Longitude adjustments and the pole ----------------------------------------------------

TEST(LambertConformalConic, LongitudeDifferenceIsAdjustedOnceAndNotAtExactlyPi) {
    const LccSystem lcc(kWgs84, 30.0, 60.0, 40.0, 0.0);
    // 181° east of the central meridian is 179° west.
    const SE_COORD_3D east = lcc.Forward(GdcPoint(181.0, 50.0));
    const SE_COORD_3D west = lcc.Forward(GdcPoint(-179.0, 50.0));
    EXPECT_NEAR(east.coordinate.lcc.easting, west.coordinate.lcc.easting, 1e-6);
    EXPECT_NEAR(east.coordinate.lcc.northing, west.coordinate.lcc.northing, 1e-6);
    // Exactly ±180° stay where they are: the two sides of the cut.
    const SE_COORD_3D plus = lcc.Forward(GdcPoint(180.0, 50.0));
    const SE_COORD_3D minus = lcc.Forward(GdcPoint(-180.0, 50.0));
    EXPECT_GT(plus.coordinate.lcc.easting, 0.0);
    EXPECT_EQ(minus.coordinate.lcc.easting, -plus.coordinate.lcc.easting);
    EXPECT_EQ(minus.coordinate.lcc.northing, plus.coordinate.lcc.northing);
}

TEST(LambertConformalConic, InverseBringsLongitudeIntoRangeOnce) {
    const LccSystem lcc(kWgs84, 30.0, 60.0, 40.0, 170.0);
    const SE_COORD_3D p = lcc.Forward(GdcPoint(-175.0, 45.0));  // 15° east of the meridian
    EXPECT_GT(p.coordinate.lcc.easting, 0.0);
    const SE_COORD_3D back = lcc.Inverse(p);
    EXPECT_NEAR(back.coordinate.gdc.longitude, -175.0, 1e-8);
    EXPECT_NEAR(back.coordinate.gdc.latitude, 45.0, 1e-8);
}

// North of 89° the conformal factor switches to its tangent form; both sides agree with the oracle.
TEST(LambertConformalConic, TangentFormNorthOf89IsContinuous) {
    const Cone cone{"WGS 84, 30/60", kWgs84, 30, 60, 40, 0};
    const LccSystem lcc(kWgs84, cone.first, cone.second, cone.origin, cone.meridian);
    const OracleLcc oracle(cone);
    for (double lat : {88.9999999, 89.0, 89.0000001, 89.9, 89.999999, 90.0}) {
        SCOPED_TRACE(lat);
        double x, y;
        oracle.Forward(30.0, lat, x, y);
        const SE_COORD_3D p = lcc.Forward(GdcPoint(30.0, lat));
        EXPECT_LT(std::hypot(p.coordinate.lcc.easting - x, p.coordinate.lcc.northing - y), 0.002);
    }
}

// ---- Stage use -----------------------------------------------------------------------------

TEST(LambertConformalConic, ElevationIsConvertedByTheStageUnitsPair) {
    LccSystem lcc(kWgs84, 30.0, 60.0, 40.0, 0.0);
    SE_CONVERSION_CONSTANTS& k = lcc.ForwardConstants();
    k.first_stage.source_units = SE_FEET;
    k.first_stage.destination_units = SE_METERS;
    SE_COORD_3D out{};
    engine::Lcc2Forward(k, k.first_stage, GdcPoint(5.0, 45.0, 1000.0), out);
    EXPECT_DOUBLE_EQ(out.coordinate.lcc.elevation, 304.8);  // 1 ft = 0.3048 m
}

// As a second stage the forward step runs in place on the first stage's geodetic result, with the
// destination's units on both sides: same easting and northing, elevation untouched.
TEST(LambertConformalConic, ForwardAsSecondStageRunsInPlace) {
    for (const auto& [first, second] : {std::pair{45.0, 45.0}, std::pair{30.0, 60.0}}) {
        SCOPED_TRACE(first == second ? "one parallel" : "two parallels");
        LccSystem lcc(kWgs84, first, second, 40.0, -100.0);
        const SE_COORD_3D expected = lcc.Forward(GdcPoint(-90.0, 50.0, 12.5));
        SE_CONVERSION_CONSTANTS k = lcc.ForwardConstants();
        k.second_stage = k.first_stage;
        k.second_stage.source_units = k.second_stage.destination_units = SE_FEET;
        SE_COORD_3D record = GdcPoint(-90.0, 50.0, 12.5);
        (first == second ? engine::Lcc1Forward : engine::Lcc2Forward)(k, k.second_stage, record, record);
        EXPECT_EQ(record.coord_system, SE_LCC_COORD_SYSTEM);
        EXPECT_EQ(record.coordinate.lcc.easting, expected.coordinate.lcc.easting);
        EXPECT_EQ(record.coordinate.lcc.northing, expected.coordinate.lcc.northing);
        EXPECT_EQ(record.coordinate.lcc.elevation, 12.5);
    }
}

// With one standard parallel the latitude field takes no part in the mathematics.
TEST(LambertConformalConic, OneParallelIgnoresTheLatitudeField) {
    const LccSystem a(kWgs84, 33.0, 33.0, 0.0, -100.0);
    const LccSystem b(kWgs84, 33.0, 33.0, 40.0, -100.0);
    const SE_COORD_3D pa = a.Forward(GdcPoint(-95.0, 35.0));
    const SE_COORD_3D pb = b.Forward(GdcPoint(-95.0, 35.0));
    EXPECT_EQ(pa.coordinate.lcc.easting, pb.coordinate.lcc.easting);
    EXPECT_EQ(pa.coordinate.lcc.northing, pb.coordinate.lcc.northing);
}

// ---- The degenerate cone -----------------------------------------------------------------------

// Regression: parallels +1 and -1 pass validation but give a cone constant of 0, and the two-parallel
// setups divided by it (infinite and NaN records). Create now asks this predicate and refuses the side.
TEST(LambertConformalConic, MirroredParallelsAreADegenerateCone) {
    struct Row {
        const char* name;
        double first, second;
        bool degenerate;
    } rows[] = {
        {"+1 and -1", 1.0, -1.0, true},       {"-1 and +1", -1.0, 1.0, true},
        {"one parallel 1", 1.0, 1.0, false},  {"one parallel -1", -1.0, -1.0, false},
        {"30 and 60", 30.0, 60.0, false},     {"1 and -5 (crosses the equator, n is not 0)", 1.0, -5.0, false},
        {"-30 and -60", -30.0, -60.0, false},
    };
    const std::string message =
        "[SEDRIS CONVERSIONS] LCC2 Params error: standard parallels mirrored about the equator give a cone "
        "constant of zero.\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SE_LCC_PARAMETERS p{};
        p.first_standard_parallel = row.first;
        p.second_standard_parallel = row.second;
        StderrCapture capture;
        EXPECT_EQ(engine::LccConeIsDegenerate(p, false), row.degenerate);
        EXPECT_EQ(capture.Take(), "");
        EXPECT_EQ(engine::LccConeIsDegenerate(p, true), row.degenerate);
        EXPECT_EQ(capture.Take(), row.degenerate ? message : "");
    }
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// The records follow their documented layout (slot order of each path), checked against the cone's
// defining facts: n = sin φ0 for one parallel, ρ0 the polar distance of the origin, 1/(2n).
TEST(LambertConformalConic, SetupRecordLayout) {
    const double phi0 = 45.0 * 0.017453292519943295;
    LccSystem one(kWgs84, 45.0, 45.0, 0.0, 10.0);
    // Path 10: A0..A3; λ0; n; u0; ρ0; ρ0²; 1/(2n).
    SE_CONVERSION_CONSTANTS inverse = MakeConstants(kWgs84);
    SE_LCC1InverseSetup(&inverse, &one.Parameters(), inverse.first_stage.setup);
    const double* r = inverse.first_stage.setup;
    EXPECT_DOUBLE_EQ(r[4], 10.0 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(r[5], std::sin(phi0));
    EXPECT_DOUBLE_EQ(r[8], r[7] * r[7]);
    EXPECT_DOUBLE_EQ(r[9], 1.0 / (2.0 * r[5]));
    // ρ0 = N cos φ0 / sin φ0 = N / tan φ0, on WGS 84 at 45°: N = a / sqrt(1 - e² sin² φ0).
    const double f_wgs84 = 1.0 / 298.257223563;
    const double e2 = (2.0 - f_wgs84) * f_wgs84;
    EXPECT_NEAR(r[7], 6378137.0 / std::sqrt(1.0 - e2 * 0.5), 1e-6);
    // Path 11: k0..k9; λ0; n; u0; ρ0 (the same cone's n, u0 and ρ0).
    const double* f = one.ForwardConstants().first_stage.setup;
    EXPECT_EQ(f[10], r[4]);
    EXPECT_EQ(f[11], r[5]);
    EXPECT_EQ(f[12], r[6]);
    EXPECT_EQ(f[13], r[7]);
    for (int i = 14; i < 17; ++i) EXPECT_EQ(f[i], 0.0) << "unused slot " << i;

    // Path 12: A0..A3; λ0; ρ0; n; 1/(2n); ρ1²; u1.  Path 13: k0..k9; λ0; ρ1; ρ0; u1; n.
    LccSystem two(kWgs84, 30.0, 60.0, 40.0, 10.0);
    SE_CONVERSION_CONSTANTS inverse2 = MakeConstants(kWgs84);
    SE_LCC2InverseSetup(&inverse2, &two.Parameters(), inverse2.first_stage.setup);
    const double* r2 = inverse2.first_stage.setup;
    const double* f2 = two.ForwardConstants().first_stage.setup;
    EXPECT_EQ(f2[10], r2[4]);
    EXPECT_NEAR(f2[11] * f2[11], r2[8], r2[8] * 1e-15);
    EXPECT_EQ(f2[12], r2[5]);
    EXPECT_EQ(f2[13], r2[9]);
    EXPECT_EQ(f2[14], r2[6]);
    EXPECT_DOUBLE_EQ(r2[7], 1.0 / (2.0 * r2[6]));
    // n of the secant cone of 30 and 60 on WGS 84: the sine of GeographicLib's tangent-cone latitude.
    const double lat0 = OracleFor({"", kWgs84, 30, 60, 40, 10}).OriginLatitude();
    EXPECT_NEAR(r2[6], std::sin(lat0 * 0.017453292519943295), 1e-12);
}

}  // namespace
}  // namespace quillon::test
