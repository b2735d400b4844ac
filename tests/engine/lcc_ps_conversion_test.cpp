// LCC and PS through the public three calls: the worked figures, the degenerate cone refused by
// create, and every two-stage pair among GCC, TM, UTM, LCC and PS equal to the composition of its
// two single-stage conversions, with the elevation converted exactly once.
#include <cmath>
#include <string>

#include <GeographicLib/PolarStereographic.hpp>
#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"
#include "stderr_capture.h"

namespace quillon::test {
namespace {

SE_COORD_SYSTEM_PARAMETERS LccSystem(double first, double second, double origin, double meridian,
                                     SE_DISTANCE_UNITS_ENUM units = SE_METERS) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_LCC_COORD_SYSTEM;
    p.parameters.lcc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, first, second, origin, meridian, units};
    return p;
}

SE_COORD_SYSTEM_PARAMETERS PsSystem(SE_PS_LATITUDE_ENUM pole, SE_DISTANCE_UNITS_ENUM units = SE_METERS) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_PS_COORD_SYSTEM;
    p.parameters.ps.horizontal_datum = SE_W84_HDATUM;
    p.parameters.ps.vertical_datum = SE_WGS84E_VDATUM;
    p.parameters.ps.ps_latitude = pole;
    p.parameters.ps.longitude = 0.0;
    p.parameters.ps.central_scale_factor = 1.0;
    p.parameters.ps.distance_units = units;
    return p;
}

SE_DISTANCE_UNITS_ENUM& UnitsOf(SE_COORD_SYSTEM_PARAMETERS& p) {
    switch (p.coord_system) {
    case SE_GDC_COORD_SYSTEM: return p.parameters.gdc.distance_units;
    case SE_LCC_COORD_SYSTEM: return p.parameters.lcc.distance_units;
    case SE_PS_COORD_SYSTEM: return p.parameters.ps.distance_units;
    case SE_TM_COORD_SYSTEM: return p.parameters.tm.distance_units;
    case SE_UTM_COORD_SYSTEM: return p.parameters.utm.distance_units;
    default: {
        static SE_DISTANCE_UNITS_ENUM metres = SE_METERS;  // GCC: always metres
        metres = SE_METERS;
        return metres;
    }
    }
}

// One create, convert, free.
SE_COORD_STATUS_CODE Convert(const SE_COORD_SYSTEM_PARAMETERS& from, const SE_COORD_SYSTEM_PARAMETERS& to,
                             const SE_COORD_3D& in, SE_COORD_3D& out) {
    SE_CONVERSION_CONSTANTS* k = nullptr;
    const SE_COORD_STATUS_CODE created = SE_CreateConversionConstants(&from, &to, &k);
    if (created != SE_COORD_SUCCESS) return created;
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinate(k, &in, &out);
    SE_FreeConversionConstants(k);
    return status;
}

// ---- Worked figures ---------------------------------------------------------------------------

TEST(LccPsConversion, WorkedFiguresThroughCreateAndConvert) {
    struct Row {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS system;
        double lon, lat;
        double easting, northing, tolerance_m;
        double round_trip_degrees;  // southern cones: the approximation's tenths of a metre
        const char* source;
    } rows[] = {
        {"PS north, 85 on the zero meridian", PsSystem(SE_NORTH_POLE), 0.0, 85.0, 0.0, -558810.25, 0.005, 1e-9,
         "worked figure"},
        {"PS north, 85 at 45 east", PsSystem(SE_NORTH_POLE), 45.0, 85.0, 395138.52, -395138.52, 0.005, 1e-9,
         "worked figure"},
        // Exact northing 27923.6649, published rounded up to the centimetre.
        {"PS south, -89.5 at 120 west", PsSystem(SE_SOUTH_POLE), -120.0, -89.5, -48365.21, -27923.67, 0.0055, 1e-9,
         "worked figure"},
        {"LCC one parallel -40, its origin", LccSystem(-40, -40, 0, 20), 20.0, -40.0, 0.0, -0.17, 0.005, 5e-6,
         "worked figure: about -0.17 m"},
        {"LCC one parallel -60, its origin", LccSystem(-60, -60, 0, 0), 0.0, -60.0, 0.0, -0.30, 0.005, 5e-6,
         "worked figure: about -0.30 m"},
        {"LCC one parallel 45, its origin", LccSystem(45, 45, 0, 10), 10.0, 45.0, 0.0, 0.0, 0.001, 1e-8,
         "worked figure: within a millimetre"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " (" + row.source + ")");
        SE_COORD_3D out{};
        ASSERT_EQ(Convert(Gdc(), row.system, GdcPoint(row.lon, row.lat, 10.0), out), SE_COORD_SUCCESS);
        EXPECT_EQ(out.coord_system, row.system.coord_system);
        EXPECT_NEAR(out.coordinate.ec.easting, row.easting, row.tolerance_m);
        EXPECT_NEAR(out.coordinate.ec.northing, row.northing, row.tolerance_m);
        EXPECT_EQ(out.coordinate.ec.elevation, 10.0);
        SE_COORD_3D back{};
        ASSERT_EQ(Convert(row.system, Gdc(), out, back), SE_COORD_SUCCESS);
        EXPECT_NEAR(back.coordinate.gdc.latitude, row.lat, row.round_trip_degrees);
        EXPECT_NEAR(back.coordinate.gdc.longitude, row.lon, row.round_trip_degrees);
    }
}

// Within a degree of the north pole the forward step takes the tangent of the small angle
// π/4 − φ/2, as in the south: the form sqrt((1 − s)/(1 + s)) lost its digits there (round trips
// off by 1.5e-7° at 89.999999°, and at 89.9999999° a projected point of exactly (0, 0), its
// longitude lost). Datum 180 (WGS 84) and datum 190 (a sphere of 6,370,000 m), against
// GeographicLib's polar stereographic with scale 1 at the pole.
TEST(LccPsConversion, PsKeepsItsDigitsRightUpToEitherPole) {
    const struct Datum {
        const char* name;
        SE_HORIZONTAL_DATUM_ENUM datum;
        double a, f;
    } datums[] = {
        {"WGS 84", SE_W84_HDATUM, 6378137.0, 1 / 298.257223563},
        {"sphere", SE_SPHERICAL_MMR_HDATUM, 6370000.0, 0.0},
    };
    const double latitudes[] = {89.0, 89.5, 89.9, 89.99, 89.999, 89.9999, 89.99999, 89.999999, 89.9999999};
    const double longitudes[] = {-180.0, -120.0, -45.0, 0.0, 10.0, 90.0, 179.5};
    for (const Datum& d : datums) {
        const GeographicLib::PolarStereographic oracle(d.a, d.f, 1.0);
        for (const SE_PS_LATITUDE_ENUM pole : {SE_NORTH_POLE, SE_SOUTH_POLE}) {
            const bool north = pole == SE_NORTH_POLE;
            SE_COORD_SYSTEM_PARAMETERS ps = PsSystem(pole);
            ps.parameters.ps.horizontal_datum = d.datum;
            const SE_COORD_SYSTEM_PARAMETERS gdc = Gdc(d.datum);
            for (const double magnitude : latitudes)
                for (const double lon : longitudes) {
                    const double lat = north ? magnitude : -magnitude;
                    SCOPED_TRACE(std::string(d.name) + " latitude " + std::to_string(lat) + " longitude " +
                                 std::to_string(lon));
                    SE_COORD_3D projected{}, back{};
                    ASSERT_EQ(Convert(gdc, ps, GdcPoint(lon, lat), projected), SE_COORD_SUCCESS);
                    double x = 0, y = 0, gamma = 0, k = 0;
                    oracle.Forward(north, lat, lon, x, y, gamma, k);
                    EXPECT_LT(std::hypot(projected.coordinate.ps.easting - x, projected.coordinate.ps.northing - y),
                              1e-4);
                    ASSERT_EQ(Convert(ps, gdc, projected, back), SE_COORD_SUCCESS);
                    EXPECT_LT(std::fabs(back.coordinate.gdc.latitude - lat), 1e-9);
                    EXPECT_LT(std::fabs(std::remainder(back.coordinate.gdc.longitude - lon, 360.0)), 1e-9);
                }
        }
    }
}

TEST(LccPsConversion, PsOutsideThePolarZonesIsRefusedWithStatus2) {
    SE_COORD_3D out{};
    EXPECT_EQ(Convert(Gdc(), PsSystem(SE_NORTH_POLE), GdcPoint(0.0, 83.999, 0.0), out),
              SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS);
}

// Regression: parallels +1 and -1 pass validation but made a cone constant of 0 and infinite
// records; create now refuses the side with its invalid-parameters status and one line.
TEST(LccPsConversion, MirroredParallelsAreRefusedByCreate) {
    const std::string line =
        "[SEDRIS CONVERSIONS] LCC2 Params error: standard parallels mirrored about the equator give a cone "
        "constant of zero.\n";
    struct Row {
        const char* name;
        bool lcc_is_source;
        SE_COORD_STATUS_CODE status;
    } rows[] = {
        {"as source", true, SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS},
        {"as destination", false, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SE_COORD_SYSTEM_PARAMETERS lcc = LccSystem(1.0, -1.0, 0.0, 0.0);
        const SE_COORD_SYSTEM_PARAMETERS gdc = Gdc();
        SE_CONVERSION_CONSTANTS placeholder{};
        SE_CONVERSION_CONSTANTS* k = &placeholder;  // create must set it to null
        StderrCapture capture;
        EXPECT_EQ(row.lcc_is_source ? SE_CreateConversionConstants(&lcc, &gdc, &k)
                                    : SE_CreateConversionConstants(&gdc, &lcc, &k),
                  row.status);
        EXPECT_EQ(k, nullptr);
        EXPECT_EQ(capture.Take(), line);
    }
}

// Regression: parallels 1 and the double just beyond -1 pass validation and are not an exact mirror,
// but their cone constant rounds to 0 (or to 0/0): create accepted them and every conversion then
// reported success with NaN easting and northing. Create refuses them as it refuses +1 and -1.
TEST(LccPsConversion, ParallelsMirroredWithinRoundingAreRefusedByCreate) {
    const std::string line =
        "[SEDRIS CONVERSIONS] LCC2 Params error: standard parallels mirrored about the equator give a cone "
        "constant of zero.\n";
    const double just_beyond_minus_one = std::nextafter(-1.0, -2.0);
    struct Row {
        const char* name;
        double second;
        bool lcc_is_source;
        SE_COORD_STATUS_CODE status;
    } rows[] = {
        {"1 and -1 - 1ulp as source", just_beyond_minus_one, true, SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS},
        {"1 and -1 - 1ulp as destination", just_beyond_minus_one, false, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS},
        {"1 and -1 - 2ulp as destination", std::nextafter(just_beyond_minus_one, -2.0), false,
         SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SE_COORD_SYSTEM_PARAMETERS lcc = LccSystem(1.0, row.second, 0.0, 0.0);
        const SE_COORD_SYSTEM_PARAMETERS gdc = Gdc();
        SE_CONVERSION_CONSTANTS placeholder{};
        SE_CONVERSION_CONSTANTS* k = &placeholder;  // create must set it to null
        StderrCapture capture;
        EXPECT_EQ(row.lcc_is_source ? SE_CreateConversionConstants(&lcc, &gdc, &k)
                                    : SE_CreateConversionConstants(&gdc, &lcc, &k),
                  row.status);
        EXPECT_EQ(k, nullptr);
        EXPECT_EQ(capture.Take(), line);
        if (k != nullptr && k != &placeholder) SE_FreeConversionConstants(k);
    }
}

// ---- Two-stage pairs ---------------------------------------------------------------------------

// The coordinate fields of a result, exactly.
void ExpectSameCoordinate(const SE_COORD_3D& actual, const SE_COORD_3D& expected) {
    ASSERT_EQ(actual.coord_system, expected.coord_system);
    switch (expected.coord_system) {
    case SE_GCC_COORD_SYSTEM:
        EXPECT_EQ(actual.coordinate.gcc.x, expected.coordinate.gcc.x);
        EXPECT_EQ(actual.coordinate.gcc.y, expected.coordinate.gcc.y);
        EXPECT_EQ(actual.coordinate.gcc.z, expected.coordinate.gcc.z);
        break;
    case SE_UTM_COORD_SYSTEM:
        EXPECT_EQ(actual.coordinate.utm.zone, expected.coordinate.utm.zone);
        EXPECT_EQ(actual.coordinate.utm.hemisphere, expected.coordinate.utm.hemisphere);
        EXPECT_EQ(actual.coordinate.utm.easting, expected.coordinate.utm.easting);
        EXPECT_EQ(actual.coordinate.utm.northing, expected.coordinate.utm.northing);
        EXPECT_EQ(actual.coordinate.utm.elevation, expected.coordinate.utm.elevation);
        break;
    default:  // TM, LCC, PS
        EXPECT_EQ(actual.coordinate.ec.easting, expected.coordinate.ec.easting);
        EXPECT_EQ(actual.coordinate.ec.northing, expected.coordinate.ec.northing);
        EXPECT_EQ(actual.coordinate.ec.elevation, expected.coordinate.ec.elevation);
    }
}

struct System {
    const char* name;
    SE_COORD_SYSTEM_PARAMETERS parameters;
};

// A two-stage pair equals its source's conversion to GDC followed by GDC to its destination, the
// elevation converted once from the source's units to the destination's (source in feet,
// destination in metres, GDC in between in metres).
TEST(LccPsConversion, TwoStagePairsEqualTheCompositionOfTheirStages) {
    const System systems[] = {
        {"GCC", Gcc()},
        {"TM", Tm(0.0, 9.0)},
        {"UTM", Utm()},
        {"LCC one parallel", LccSystem(45, 45, 0, 10)},
        {"LCC two parallels", LccSystem(30, 60, 40, 10)},
        {"PS north", PsSystem(SE_NORTH_POLE)},
        {"PS south", PsSystem(SE_SOUTH_POLE)},
    };
    // Geodetic points to start from: mid-latitudes for the conics, TM and UTM; the polar zones for
    // PS. TM and UTM (up to 84, down to -80) meet the PS zones (from 84, from -80) only on those
    // two parallels, so those pairs start there, and their composition may meet a range check
    // that the second stage does not make: they are compared whenever both ways succeed.
    const SE_COORD_3D mid = GdcPoint(12.0, 50.0, 328.0);
    const auto is_tm_or_utm = [](const SE_COORD_SYSTEM_PARAMETERS& p) {
        return p.coord_system == SE_TM_COORD_SYSTEM || p.coord_system == SE_UTM_COORD_SYSTEM;
    };
    int compared = 0, expected_compared = 0;
    for (const System& from : systems) {
        for (const System& to : systems) {
            if (from.parameters.coord_system == to.parameters.coord_system) continue;
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            SE_COORD_SYSTEM_PARAMETERS source = from.parameters;
            SE_COORD_SYSTEM_PARAMETERS destination = to.parameters;
            UnitsOf(source) = SE_FEET;
            UnitsOf(destination) = SE_METERS;
            const SE_COORD_SYSTEM_PARAMETERS* ps = source.coord_system == SE_PS_COORD_SYSTEM        ? &source
                                                   : destination.coord_system == SE_PS_COORD_SYSTEM ? &destination
                                                                                                    : nullptr;
            const bool edge = ps != nullptr && (is_tm_or_utm(source) || is_tm_or_utm(destination));
            const bool south = ps != nullptr && ps->parameters.ps.ps_latitude == SE_SOUTH_POLE;
            SE_COORD_3D start = mid;
            if (ps != nullptr) start = GdcPoint(12.0, edge ? (south ? -80.0 : 84.0) : (south ? -83.0 : 85.0), 328.0);
            if (!edge) ++expected_compared;

            // The input: the start point in the source system (elevation in the source's feet).
            SE_COORD_3D in{};
            ASSERT_EQ(Convert(Gdc(SE_W84_HDATUM, SE_FEET), source, start, in), SE_COORD_SUCCESS);

            SE_COORD_3D two_stage{};
            const SE_COORD_STATUS_CODE status = Convert(source, destination, in, two_stage);
            SE_COORD_3D gdc{}, composed{};
            SE_COORD_STATUS_CODE expected = Convert(source, Gdc(), in, gdc);
            if (expected == SE_COORD_SUCCESS) expected = Convert(Gdc(), destination, gdc, composed);
            if (edge && (status != SE_COORD_SUCCESS || expected != SE_COORD_SUCCESS)) continue;
            ASSERT_EQ(status, SE_COORD_SUCCESS);
            ASSERT_EQ(expected, SE_COORD_SUCCESS);
            ++compared;
            ExpectSameCoordinate(two_stage, composed);
            if (source.coord_system != SE_GCC_COORD_SYSTEM && destination.coord_system != SE_GCC_COORD_SYSTEM) {
                // 328 ft converted once.
                const double h = destination.coord_system == SE_UTM_COORD_SYSTEM ? two_stage.coordinate.utm.elevation
                                                                                 : two_stage.coordinate.ec.elevation;
                EXPECT_NEAR(h, 328.0 * 0.3048, 1e-9);
            }
        }
    }
    EXPECT_GE(compared, expected_compared);
}

}  // namespace
}  // namespace quillon::test
