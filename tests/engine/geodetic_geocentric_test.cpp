// Geodetic to geocentric and back: the worked figures, the polar axis and the centre, feet,
// spheres, the fast method's shell and its boundary, and the same-system pairs.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"

namespace {

using namespace quillon::test;

// Equals a(1 - f) with a = 6378137 m and 1/f = 298.257223563. A point on the axis at z = b lies on
// the ellipsoid, so z = b + 100 must come back as an elevation of 100 m.
constexpr double kWgs84B = 6356752.314245179;  // semi-minor axis of WGS 84

// The two limits have different units: tolerance_degrees bounds latitude, while tolerance_mm
// bounds elevation and is scaled to metres at the comparison (0.1 mm becomes 1e-4 m).
struct RoundTripRow {
    const char* name;
    SE_HORIZONTAL_DATUM_ENUM datum;
    double longitude, latitude, elevation;
    double tolerance_degrees;
    double tolerance_mm;
    const char* source;
};

// A round trip needs no outside reference: the input position is itself the expected answer. An
// error shared by both directions could cancel out, which is why the row tests below compare each
// direction with known figures.
TEST(GeodeticGeocentric, RoundTrips) {
    const RoundTripRow rows[] = {
        {"fast method near the ground", SE_W84_HDATUM, 10, 45, 100, 1e-9, 0.1, "round trip"},
        {"exact method at 60 km", SE_W84_HDATUM, 10, 45, 60000, 1e-12, 0.01, "round trip"},
        {"exact method deep below", SE_W84_HDATUM, -120, -30, -20000, 1e-12, 0.01, "round trip"},
        {"fast method near the pole", SE_W84_HDATUM, 45, 89.9, 10, 1e-9, 0.1, "round trip"},
        {"fast method on the equator", SE_W84_HDATUM, 179.9, 0, 10, 1e-9, 0.1, "round trip"},
        {"far out (geostationary)", SE_W84_HDATUM, 0, 1, 35786000, 1e-12, 0.1, "round trip"},
        {"Clarke 1866", SE_NAS_C_HDATUM, -100, 40, 500, 1e-8, 0.5, "round trip, fast method's stated bound"},
        {"sphere", SE_SPHERICAL_MMR_HDATUM, 30, 60, 250, 1e-12, 0.01, "round trip"},
        {"sphere far out", SE_SPHERICAL_ACM_HDATUM, -30, -60, 100000, 1e-12, 0.01, "round trip"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both directions must be created for the same datum, otherwise the return leg would
        // measure against another ellipsoid and the difference would look like a conversion error.
        const Constants to_gcc = Create(Gdc(row.datum), Gcc());
        const Constants to_gdc = Create(Gcc(), Gdc(row.datum));
        const SE_COORD_3D in = GdcPoint(row.longitude, row.latitude, row.elevation);
        SE_COORD_3D gcc{};
        SE_COORD_3D back{};
        // ASSERT leaves the whole test, so a refused conversion also ends the remaining rows; the
        // EXPECT checks below let the loop carry on.
        ASSERT_EQ(SE_ConvertCoordinate(to_gcc.get(), &in, &gcc), SE_COORD_SUCCESS);
        EXPECT_EQ(gcc.coord_system, SE_GCC_COORD_SYSTEM);
        ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &gcc, &back), SE_COORD_SUCCESS);
        EXPECT_EQ(back.coord_system, SE_GDC_COORD_SYSTEM);
        // Longitude is held to 1e-12 in all rows, including those whose latitude limit is loosened
        // to 1e-9 or 1e-8 for the fast method.
        EXPECT_NEAR(back.coordinate.gdc.longitude, row.longitude, 1e-12);
        EXPECT_NEAR(back.coordinate.gdc.latitude, row.latitude, row.tolerance_degrees);
        EXPECT_NEAR(back.coordinate.gdc.elevation, row.elevation, row.tolerance_mm * 1e-3);
    }
}

// x, y and z are metres whatever units says; units applies to the returned elevation, and
// tolerance is in that same unit. The expected position is compared unless status is
// SE_COORD_INVALID_ORIGINAL_COORD.
struct GccRow {
    const char* name;
    SE_HORIZONTAL_DATUM_ENUM datum;
    SE_DISTANCE_UNITS_ENUM units;
    double x, y, z;
    SE_COORD_STATUS_CODE status;
    double longitude, latitude, elevation;
    double tolerance;
    const char* source;
};

TEST(GeodeticGeocentric, GeocentricToGeodeticRows) {
    const GccRow rows[] = {
        {"north pole, 100 m up", SE_W84_HDATUM, SE_METERS, 0, 0, kWgs84B + 100, SE_COORD_SUCCESS, 0, 90, 100, 1e-8,
         "worked example (z - b)"},
        {"south pole, 100 m up", SE_W84_HDATUM, SE_METERS, 0, 0, -(kWgs84B + 100), SE_COORD_SUCCESS, 0, -90, 100, 1e-8,
         "polar case -(z + b)"},
        {"north pole in feet", SE_W84_HDATUM, SE_FEET, 0, 0, kWgs84B + 100, SE_COORD_SUCCESS, 0, 90,
         100 * 3.2808398950131235, 1e-7, "1 m = 3.2808398950131235 ft"},
        {"centre of the Earth", SE_W84_HDATUM, SE_METERS, 0, 0, 0, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS, 0, 0,
         0, 0, "centre case"},
        {"near the centre", SE_W84_HDATUM, SE_METERS, 100, 100, 100, SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, 0, 0,
         "exact method refuses within 223.6 m"},
        {"equator, on the ellipsoid", SE_W84_HDATUM, SE_METERS, 6378137.0, 0, 0, SE_COORD_SUCCESS, 0, 0, 0, 1e-6,
         "a on the x axis"},
        {"equator at 90 east in feet", SE_W84_HDATUM, SE_FEET, 0, 6378137.0 + 0.3048, 0, SE_COORD_SUCCESS, 90, 0, 1.0,
         1e-6, "1 ft = 0.3048 m"},
        {"sphere: h = r - a", SE_SPHERICAL_MMR_HDATUM, SE_METERS, 3000000, 4000000, 0, SE_COORD_SUCCESS,
         53.13010235415598, 0, 5000000 - 6370000.0, 1e-6, "3-4-5 triangle"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The units go to the geodetic side alone. In the row at 90 east, y is 0.3048 m beyond the
        // equatorial radius, and the expected elevation is therefore 1.0 ft.
        const Constants k = Create(Gcc(), Gdc(row.datum, row.units));
        const SE_COORD_3D in = GccPoint(row.x, row.y, row.z);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), row.status);
        // The zeros in such a row are fillers, not expected output. The point (100, 100, 100) is
        // about 173.2 m from the centre, inside the 223.6 m limit. The exact centre has a
        // different status and so goes on to the checks below.
        if (row.status == SE_COORD_INVALID_ORIGINAL_COORD) continue;
        // The centre still writes zeros along with its refusal.
        EXPECT_NEAR(out.coordinate.gdc.longitude, row.longitude, 1e-12);
        EXPECT_NEAR(out.coordinate.gdc.latitude, row.latitude, 1e-12);
        // The centre row has tolerance 0, which makes this an exact comparison. Elevation may be
        // far below zero: the sphere row has r = 5000000 against a radius of 6370000, giving
        // -1370000.
        EXPECT_NEAR(out.coordinate.gdc.elevation, row.elevation, row.tolerance);
    }
}

// The points lie on the polar axis, where x and y are both zero and longitude is undefined. The
// test fixes the convention: longitude 0, and a latitude of exactly 90 with the sign of z, with no
// rounding allowed.
TEST(GeodeticGeocentric, PolesGiveExactlyNinetyDegrees) {
    const Constants k = Create(Gcc(), Gdc());
    for (double z : {kWgs84B, -kWgs84B}) {
        const SE_COORD_3D in = GccPoint(0, 0, z);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), SE_COORD_SUCCESS);
        EXPECT_EQ(out.coordinate.gdc.latitude, z > 0 ? 90.0 : -90.0);
        EXPECT_EQ(out.coordinate.gdc.longitude, 0.0);
    }
}

// Checks the forward direction alone, at places where the answer can be written down by hand: on
// the equator the distance from the axis is a + h, and at a pole |z| is b + h.
TEST(GeodeticGeocentric, GeodeticToGeocentricRows) {
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source;
        SE_COORD_3D input;
        double x, y, z;
        double tolerance;
        const char* source_note;
    } rows[] = {
        {"origin of longitude on the equator", Gdc(), GdcPoint(0, 0, 0), 6378137.0, 0, 0, 1e-9, "x = a"},
        // N comes from two Newton steps for its square root: about 0.1 mm short at the poles.
        {"north pole", Gdc(), GdcPoint(0, 90, 0), 0, 0, kWgs84B, 0.2e-3, "z = b"},
        {"feet elevation converted once", Gdc(SE_W84_HDATUM, SE_FEET), GdcPoint(90, 0, 1000), 0, 6378137.0 + 304.8, 0,
         1e-6, "1 ft = 0.3048 m"},
        {"sphere: N = a", Gdc(SE_SPHERICAL_NOG_HDATUM), GdcPoint(180, 0, 10), -6371010.0, 0, 0, 1e-6, "radius + h"},
        {"sphere pole", Gdc(SE_SPHERICAL_NOG_HDATUM), GdcPoint(0, -90, 0), 0, 0, -6371000.0, 1e-6, "radius"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, Gcc());
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &row.input, &out), SE_COORD_SUCCESS);
        // One tolerance serves all three axes, including those expected to be zero: the sine of
        // 180 degrees or cosine of 90 is not exactly zero in doubles, and multiplied by the radius
        // it can leave a tiny residue.
        EXPECT_NEAR(out.coordinate.gcc.x, row.x, row.tolerance);
        EXPECT_NEAR(out.coordinate.gcc.y, row.y, row.tolerance);
        EXPECT_NEAR(out.coordinate.gcc.z, row.z, row.tolerance);
    }
}

// The fast method holds inside the shell from about 10005 m below to 50005 m above the
// ellipsoid; both sides of each boundary must agree with the closed-form forward conversion.
TEST(GeodeticGeocentric, ShellBoundaryAgreement) {
    const SE_HORIZONTAL_DATUM_ENUM datums[] = {SE_W84_HDATUM,   SE_ADI_A_HDATUM, SE_NAS_C_HDATUM, SE_EUR_A_HDATUM,
                                               SE_IND_B_HDATUM, SE_OGB_A_HDATUM, SE_NAR_A_HDATUM, SE_W72_HDATUM};
    // The outer pairs straddle the shell's limits: -10006 and 50006 fall outside, -10004 and 50004
    // inside. The other three heights sample the interior.
    const double heights[] = {-10006, -10004, -5000, 0, 25000, 50004, 50006};
    for (SE_HORIZONTAL_DATUM_ENUM datum : datums) {
        SCOPED_TRACE(datum);
        const Constants to_gcc = Create(Gdc(datum), Gcc());
        const Constants to_gdc = Create(Gcc(), Gdc(datum));
        for (double h : heights) {
            // The step 2.5 is exact in binary, so the sum reaches 90 without drift and both poles
            // are tested, 73 latitudes per height.
            for (double lat = -90; lat <= 90; lat += 2.5) {
                // Longitude 37 is not compared afterwards; at the poles x and y all but vanish and
                // cannot be relied on to carry it back.
                const SE_COORD_3D in = GdcPoint(37, lat, h);
                SE_COORD_3D gcc{};
                SE_COORD_3D back{};
                ASSERT_EQ(SE_ConvertCoordinate(to_gcc.get(), &in, &gcc), SE_COORD_SUCCESS);
                ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &gcc, &back), SE_COORD_SUCCESS);
                // 1e-8 degree is roughly 1.1 mm along the ground, of the same order as the 0.5 mm
                // allowed in elevation. Height and latitude are printed because the trace names
                // just the datum.
                EXPECT_NEAR(back.coordinate.gdc.latitude, lat, 1e-8) << h << " " << lat;
                EXPECT_NEAR(back.coordinate.gdc.elevation, h, 0.5e-3) << h << " " << lat;
            }
        }
    }
}

// Datum 171 (Modified Fischer 1960) borrows the WGS 84 coefficient set: inside the shell its
// fast method is off by up to about 3e-5 degree and 3 m. That is the defined result, kept.
TEST(GeodeticGeocentric, ModifiedFischerUsesTheWgs84SetInsideTheShell) {
    const Constants to_gcc = Create(Gdc(SE_SOA_HDATUM), Gcc());
    const Constants to_gdc = Create(Gcc(), Gdc(SE_SOA_HDATUM));
    double worst_degrees = 0;
    double worst_metres = 0;
    for (double lat = -89; lat <= 89; lat += 1) {
        const SE_COORD_3D in = GdcPoint(0, lat, 0);
        SE_COORD_3D gcc{};
        SE_COORD_3D back{};
        ASSERT_EQ(SE_ConvertCoordinate(to_gcc.get(), &in, &gcc), SE_COORD_SUCCESS);
        ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &gcc, &back), SE_COORD_SUCCESS);
        worst_degrees = std::fmax(worst_degrees, std::fabs(back.coordinate.gdc.latitude - lat));
        // The input elevation is 0, so the returned elevation is itself the error.
        worst_metres = std::fmax(worst_metres, std::fabs(back.coordinate.gdc.elevation));
    }
    // The lower bounds matter as much as the upper ones: giving this datum its own coefficients
    // would shrink the error and fail here, which guards the defined result against a well-meant
    // correction.
    EXPECT_GT(worst_degrees, 1e-5);
    EXPECT_LT(worst_degrees, 5e-5);
    EXPECT_GT(worst_metres, 1.0);
    EXPECT_LT(worst_metres, 5.0);

    // Outside the shell the exact method is used and the anomaly is gone.
    const SE_COORD_3D high = GdcPoint(0, 45, 60000);
    SE_COORD_3D gcc{};
    SE_COORD_3D back{};
    ASSERT_EQ(SE_ConvertCoordinate(to_gcc.get(), &high, &gcc), SE_COORD_SUCCESS);
    ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &gcc, &back), SE_COORD_SUCCESS);
    EXPECT_NEAR(back.coordinate.gdc.latitude, 45, 1e-12);
}

TEST(GeodeticGeocentric, SameSystemPairs) {
    // GDC to GDC: angles stand, the elevation changes units.
    const Constants gdc = Create(Gdc(SE_W84_HDATUM, SE_FEET), Gdc(SE_W84_HDATUM, SE_METERS));
    // Stops here if creation failed, before get() is handed to the conversion.
    ASSERT_TRUE(gdc);
    const SE_COORD_3D in = GdcPoint(12.5, -33.25, 1000);
    SE_COORD_3D out{};
    ASSERT_EQ(SE_ConvertCoordinate(gdc.get(), &in, &out), SE_COORD_SUCCESS);
    EXPECT_EQ(out.coord_system, SE_GDC_COORD_SYSTEM);
    // Exact equality is intended: a detour through radians could change the last bits of an angle,
    // and this pair must not touch them.
    EXPECT_EQ(out.coordinate.gdc.longitude, 12.5);
    EXPECT_EQ(out.coordinate.gdc.latitude, -33.25);
    EXPECT_EQ(out.coordinate.gdc.elevation, 304.8);

    // GCC to GCC copies the record bit for bit.
    const Constants gcc = Create(Gcc(), Gcc());
    ASSERT_TRUE(gcc);
    // These values would show up hidden arithmetic: 1/3 has no exact binary form, and -2e-300
    // underflows to zero when squared.
    const SE_COORD_3D point = GccPoint(1.0 / 3.0, -2e-300, 6.5e6);
    SE_COORD_3D copy;
    // The fill pattern makes bytes that the copy leaves unwritten differ from the source. The
    // memcmp below covers the whole record, including coord_system and any padding, so copying
    // just the three coordinates would not be enough.
    std::memset(&copy, 0x5a, sizeof copy);
    ASSERT_EQ(SE_ConvertCoordinate(gcc.get(), &point, &copy), SE_COORD_SUCCESS);
    EXPECT_EQ(std::memcmp(&copy, &point, sizeof point), 0);
}

}  // namespace
