// Polar stereographic steps and setups, run directly on a constants record: worked figures, the
// zone test, the poles themselves, the mirrored hemisphere, round trips, GeographicLib as an
// independent oracle, and second-stage use in place.
#include <cmath>
#include <cstring>
#include <string>

#include <GeographicLib/PolarStereographic.hpp>
#include <gtest/gtest.h>

#include "projection_fixture.h"

namespace quillon::test {
namespace {

// ---- Worked figures ---------------------------------------------------------------------------

TEST(PolarStereographic, WorkedFiguresOnWgs84) {
    struct Row {
        const char* name;
        SE_PS_LATITUDE_ENUM pole;
        double lon, lat;
        double easting, northing;
        double tolerance_m;
        const char* source;
    } rows[] = {
        {"north, 85 on the zero meridian", SE_NORTH_POLE, 0.0, 85.0, 0.0, -558810.25, 0.005, "worked figure"},
        {"north, 85 at 45 east", SE_NORTH_POLE, 45.0, 85.0, 395138.52, -395138.52, 0.005, "worked figure"},
        // The northing's exact value, 27923.6649 (GeographicLib: 27923.664933), lies on the centimetre's
        // rounding boundary and is published rounded up, hence the slightly wider tolerance.
        {"south, -89.5 at 120 west", SE_SOUTH_POLE, -120.0, -89.5, -48365.21, -27923.67, 0.0055, "worked figure"},
        {"north, +89.5 at 120 west", SE_NORTH_POLE, -120.0, 89.5, -48365.21, 27923.67, 0.0055,
         "worked figure: same magnitudes as the south, northing reversed"},
        {"north, the pole", SE_NORTH_POLE, 0.0, 90.0, 0.0, 0.0, 1e-6, "origin"},
        {"south, the pole", SE_SOUTH_POLE, 0.0, -90.0, 0.0, 0.0, 1e-6, "origin"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " (" + row.source + ")");
        const PsSystem ps(kWgs84, row.pole);
        SE_COORD_3D out{};
        ASSERT_EQ(ps.Forward(GdcPoint(row.lon, row.lat, 7.0), out), SE_REASON_CONVERTED);
        EXPECT_EQ(out.coord_system, SE_PS_COORD_SYSTEM);
        EXPECT_NEAR(out.coordinate.ps.easting, row.easting, row.tolerance_m);
        EXPECT_NEAR(out.coordinate.ps.northing, row.northing, row.tolerance_m);
        EXPECT_EQ(out.coordinate.ps.elevation, 7.0);
        const SE_COORD_3D back = ps.Inverse(out);
        EXPECT_EQ(back.coord_system, SE_GDC_COORD_SYSTEM);
        EXPECT_NEAR(back.coordinate.gdc.latitude, row.lat, 1e-9);
        if (std::fabs(row.lat) < 90.0) {
            EXPECT_NEAR(back.coordinate.gdc.longitude, row.lon, 1e-9);
        }
        EXPECT_EQ(back.coordinate.gdc.elevation, 7.0);
    }
}

// The inverse of the origin: atan2(+0, -0) about the north pole gives 180, atan2(+0, +0) gives 0.
TEST(PolarStereographic, InverseOfTheOrigin) {
    const SE_COORD_3D north = PsSystem(kWgs84, SE_NORTH_POLE).Inverse(PlanePoint(SE_PS_COORD_SYSTEM, 0.0, 0.0));
    EXPECT_EQ(north.coordinate.gdc.latitude, 90.0);
    EXPECT_EQ(north.coordinate.gdc.longitude, 180.0);
    const SE_COORD_3D south = PsSystem(kWgs84, SE_SOUTH_POLE).Inverse(PlanePoint(SE_PS_COORD_SYSTEM, 0.0, 0.0));
    EXPECT_EQ(south.coordinate.gdc.latitude, -90.0);
    EXPECT_EQ(south.coordinate.gdc.longitude, 0.0);
}

// ---- The zone test -----------------------------------------------------------------------------

TEST(PolarStereographic, ForwardAcceptsOnlyThePolarZones) {
    struct Row {
        const char* name;
        SE_PS_LATITUDE_ENUM pole;
        double lat;
        SE_CONVERSION_REASON reason;
    } rows[] = {
        {"84 itself", SE_NORTH_POLE, 84.0, SE_REASON_CONVERTED},
        {"-80 itself", SE_SOUTH_POLE, -80.0, SE_REASON_CONVERTED},
        {"83.999", SE_NORTH_POLE, 83.999, SE_REASON_OUTSIDE_POLAR_CAPS},
        {"-79.999", SE_SOUTH_POLE, -79.999, SE_REASON_OUTSIDE_POLAR_CAPS},
        {"equator", SE_NORTH_POLE, 0.0, SE_REASON_OUTSIDE_POLAR_CAPS},
        {"north system, -80 (the test ignores the pole)", SE_NORTH_POLE, -80.0, SE_REASON_CONVERTED},
        {"south system, 84 (the test ignores the pole)", SE_SOUTH_POLE, 84.0, SE_REASON_CONVERTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PsSystem ps(kWgs84, row.pole);
        SE_COORD_3D out = PlanePoint(SE_LTP_COORD_SYSTEM, 1.0, 2.0, 3.0);
        EXPECT_EQ(ps.Forward(GdcPoint(10.0, row.lat, 5.0), out), row.reason);
        EXPECT_EQ(out.coord_system, SE_PS_COORD_SYSTEM);
        if (row.reason != SE_REASON_CONVERTED) {  // coordinate fields untouched
            EXPECT_EQ(out.coordinate.ps.easting, 1.0);
            EXPECT_EQ(out.coordinate.ps.northing, 2.0);
            EXPECT_EQ(out.coordinate.ps.elevation, 3.0);
        }
    }
}

// A point of the other hemisphere is projected as its mirror image; the inverse gives the pole's side.
TEST(PolarStereographic, OtherHemisphereIsMirrored) {
    const PsSystem ps(kWgs84, SE_NORTH_POLE);
    const SE_COORD_3D north = ps.Forward(GdcPoint(30.0, 85.0));
    const SE_COORD_3D south = ps.Forward(GdcPoint(30.0, -85.0));
    EXPECT_EQ(south.coordinate.ps.easting, north.coordinate.ps.easting);
    EXPECT_EQ(south.coordinate.ps.northing, north.coordinate.ps.northing);
    EXPECT_NEAR(ps.Inverse(south).coordinate.gdc.latitude, 85.0, 1e-9);
}

// ---- Oracle and round trips ----------------------------------------------------------------

// Grid of the whole zone in 0.01° of latitude by 7.5° of longitude, to within a hair of the pole.
// Envelopes measured and asserted with some room: on WGS 84 the forward differs from the oracle by
// the approximation's few hundredths of a millimetre; the inverse by well under a micrometre.
TEST(PolarStereographic, AgreesWithGeographicLibAndRoundTripsOverZones) {
    struct Row {
        const char* name;
        Ellipsoid ellipsoid;
        SE_PS_LATITUDE_ENUM pole;
        double forward_mm, inverse_mm, round_trip_degrees;
        const char* source;
    } rows[] = {
        {"WGS 84, north", kWgs84, SE_NORTH_POLE, 0.05, 0.001, 1e-9, "GeographicLib oracle"},
        {"WGS 84, south", kWgs84, SE_SOUTH_POLE, 0.1, 0.001, 1e-9, "GeographicLib oracle"},
        {"sphere, north", kSphere, SE_NORTH_POLE, 0.005, 0.001, 1e-10, "GeographicLib oracle"},
        {"sphere, south", kSphere, SE_SOUTH_POLE, 0.005, 0.001, 1e-10, "GeographicLib oracle"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " (" + row.source + ")");
        const bool north = row.pole == SE_NORTH_POLE;
        const double f = row.ellipsoid.inverse_flattening == 0.0 ? 0.0 : 1.0 / row.ellipsoid.inverse_flattening;
        const GeographicLib::PolarStereographic oracle(row.ellipsoid.a, f, 1.0);
        const PsSystem ps(row.ellipsoid, row.pole);
        double forward = 0, inverse = 0, round_trip = 0;
        const int steps = north ? 600 : 1000;  // from 84 or -80 to the pole
        for (int i = 0; i < steps; ++i) {
            const double magnitude = (north ? 84.0 : 80.0) + i * 0.01;
            const double lat = north ? magnitude : -magnitude;
            for (double lon = -180.0; lon <= 180.0; lon += 7.5) {
                double x, y, gamma, k;
                oracle.Forward(north, lat, lon, x, y, gamma, k);
                const SE_COORD_3D p = ps.Forward(GdcPoint(lon, lat));
                forward = std::max(forward, std::hypot(p.coordinate.ps.easting - x, p.coordinate.ps.northing - y));
                const SE_COORD_3D g = ps.Inverse(PlanePoint(SE_PS_COORD_SYSTEM, x, y));
                inverse =
                    std::max(inverse, GroundDistance(g.coordinate.gdc.longitude, g.coordinate.gdc.latitude, lon, lat));
                const SE_COORD_3D back = ps.Inverse(p);
                double dlon = std::remainder(back.coordinate.gdc.longitude - lon, 360.0);
                round_trip = std::max({round_trip, std::fabs(back.coordinate.gdc.latitude - lat), std::fabs(dlon)});
            }
        }
        EXPECT_LT(forward * 1000.0, row.forward_mm);
        EXPECT_LT(inverse * 1000.0, row.inverse_mm);
        EXPECT_LT(round_trip, row.round_trip_degrees);
    }
}

// ---- Stage use -----------------------------------------------------------------------------

TEST(PolarStereographic, ForwardAsSecondStageRunsInPlace) {
    PsSystem ps(kWgs84, SE_SOUTH_POLE);
    const SE_COORD_3D expected = ps.Forward(GdcPoint(-120.0, -89.5, 4.0));
    SE_CONVERSION_CONSTANTS k = ps.ForwardConstants();
    k.second_stage = k.first_stage;
    k.second_stage.source_units = k.second_stage.destination_units = SE_FEET;
    SE_COORD_3D record = GdcPoint(-120.0, -89.5, 4.0);
    EXPECT_EQ(engine::PsForward(k, k.second_stage, record, record), SE_REASON_CONVERTED);
    EXPECT_EQ(record.coord_system, SE_PS_COORD_SYSTEM);
    EXPECT_EQ(record.coordinate.ps.easting, expected.coordinate.ps.easting);
    EXPECT_EQ(record.coordinate.ps.northing, expected.coordinate.ps.northing);
    EXPECT_EQ(record.coordinate.ps.elevation, 4.0);
}

// A second-stage refusal leaves the first stage's geodetic numbers under the PS tag.
TEST(PolarStereographic, SecondStageRefusalKeepsTheGeodeticNumbers) {
    PsSystem ps(kWgs84, SE_NORTH_POLE);
    const SE_CONVERSION_CONSTANTS& k = ps.ForwardConstants();
    SE_COORD_3D record = GdcPoint(10.0, 50.0, 4.0);
    EXPECT_EQ(engine::PsForward(k, k.first_stage, record, record), SE_REASON_OUTSIDE_POLAR_CAPS);
    EXPECT_EQ(record.coord_system, SE_PS_COORD_SYSTEM);
    EXPECT_EQ(record.coordinate.gdc.longitude, 10.0);
    EXPECT_EQ(record.coordinate.gdc.latitude, 50.0);
    EXPECT_EQ(record.coordinate.gdc.elevation, 4.0);
}

TEST(PolarStereographic, ElevationIsConvertedByTheStageUnitsPair) {
    PsSystem ps(kWgs84, SE_NORTH_POLE);
    SE_CONVERSION_CONSTANTS& k = ps.InverseConstants();
    k.first_stage.source_units = SE_METERS;
    k.first_stage.destination_units = SE_FEET;
    SE_COORD_3D out{};
    engine::PsInverse(k, k.first_stage, PlanePoint(SE_PS_COORD_SYSTEM, 1000.0, 2000.0, 0.3048), out);
    EXPECT_DOUBLE_EQ(out.coordinate.gdc.elevation, 1.0);  // 0.3048 m = 1 ft
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// The records follow their documented layout: series or approximation first, then F, then the pole
// as a 32-bit value inside the next double; on a sphere the coefficient slots stay zero.
TEST(PolarStereographic, SetupRecordLayout) {
    struct Row {
        const char* name;
        Ellipsoid ellipsoid;
        SE_PS_LATITUDE_ENUM pole;
    } rows[] = {
        {"WGS 84, south", kWgs84, SE_SOUTH_POLE},
        {"WGS 84, north", kWgs84, SE_NORTH_POLE},
        {"sphere, south", kSphere, SE_SOUTH_POLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PsSystem ps(row.ellipsoid, row.pole);
        const double a = row.ellipsoid.a;
        const double f = row.ellipsoid.inverse_flattening == 0.0 ? 0.0 : 1.0 / row.ellipsoid.inverse_flattening;
        const double e = std::sqrt((2.0 - f) * f);
        // F = 2a / sqrt((1 + e)^(1 + e) (1 - e)^(1 - e)), the closed form.
        const double F = 2.0 * a / std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
        const bool sphere = e == 0.0;
        const double* inverse = ps.InverseConstants().first_stage.setup;
        const double* forward = ps.ForwardConstants().first_stage.setup;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(inverse[i] == 0.0, sphere) << "series slot " << i;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(forward[i] == 0.0, sphere) << "approximation slot " << i;
        EXPECT_NEAR(inverse[4], F, F * 1e-15);
        EXPECT_NEAR(forward[10], F, F * 1e-15);
        SE_PS_LATITUDE_ENUM pole = -1;
        std::memcpy(&pole, &inverse[5], sizeof pole);
        EXPECT_EQ(pole, row.pole);
        std::memcpy(&pole, &forward[11], sizeof pole);
        EXPECT_EQ(pole, row.pole);
        for (int i = 6; i < 17; ++i) EXPECT_EQ(inverse[i], 0.0) << "unused slot " << i;
        for (int i = 12; i < 17; ++i) EXPECT_EQ(forward[i], 0.0) << "unused slot " << i;
    }
}

}  // namespace
}  // namespace quillon::test
