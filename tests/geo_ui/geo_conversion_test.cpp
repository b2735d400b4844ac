// The Geo dialog's choice between the library's one-datum cycle and the datum shift, and what
// each gives: points against GeographicLib and PROJ, the one-datum results bit for bit those of
// the library's own cycle, and every way a conversion can fail.
#include "geo_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <quillon/se_conversion.h>

#include "stderr_capture.h"

namespace quillon {
namespace {

SE_COORD_SYSTEM_PARAMETERS Gdc(int horizontal, int vertical, int units = SE_METERS) {
    SE_COORD_SYSTEM_PARAMETERS p{SE_GDC_COORD_SYSTEM, {}};
    p.parameters.gdc = {horizontal, vertical, units};
    return p;
}

SE_COORD_SYSTEM_PARAMETERS Utm(int horizontal, int vertical, double false_easting = 0, double false_northing = 0) {
    SE_COORD_SYSTEM_PARAMETERS p{SE_UTM_COORD_SYSTEM, {}};
    p.parameters.utm = {horizontal, vertical, false_easting, false_northing, SE_METERS};
    return p;
}

SE_COORD_3D GdcPoint(double latitude, double longitude, double elevation = 0) {
    SE_COORD_3D point{SE_GDC_COORD_SYSTEM, {}};
    point.coordinate.gdc = {longitude, latitude, elevation};
    return point;
}

SE_COORD_3D UtmPoint(int zone, SE_HEMISPHERE_ENUM hemisphere, double easting, double northing, double elevation = 0) {
    SE_COORD_3D point{SE_UTM_COORD_SYSTEM, {}};
    point.coordinate.utm = {static_cast<uint8_t>(zone), easting, northing, elevation, hemisphere};
    return point;
}

// The three numbers of a record: easting, northing, elevation or latitude, longitude, elevation.
struct Numbers {
    double first, second, elevation;
};

Numbers NumbersOf(const SE_COORD_3D& record) {
    if (record.coord_system == SE_UTM_COORD_SYSTEM) {
        const SE_UTM_COORDINATE& u = record.coordinate.utm;
        return {u.easting, u.northing, u.elevation};
    }
    const SE_GDC_COORDINATE& g = record.coordinate.gdc;
    return {g.latitude, g.longitude, g.elevation};
}

constexpr double kDegreePerMetre = 1.0 / 111320.0;  // a degree of latitude is some 111 km

struct Row {
    const char* name;
    SE_COORD_SYSTEM_PARAMETERS source, destination;
    SE_COORD_3D input;
    GeoOutcome outcome;
    bool shifted;
    SE_COORD_STATUS_CODE status;  // of the point, when it was converted or refused
    Numbers expected;             // when converted
    int zone;                     // UTM destinations: the zone written (0: not checked)
    double tolerance_m;           // on the ground, and for the elevation
    const char* source_of_truth;
};

// PROJ: cct -d 4 (or -I -d 9) over +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad
// +step +proj=cart +ellps=E +step +proj=helmert +x= +y= +z= +step +inv +proj=cart +ellps=WGS84
// +step +proj=utm +zone=Z [+south] +ellps=WGS84, with NAD 27 (CONUS mean) clrk66 -8 160 176 and
// AGD 66 aust_SA -133 -48 148; mean sea level by +proj=vgridshift +grids=egm96_15.gtx
// +multiplier=-1 (bilinear, where the layer is bicubic: within a centimetre).
const Row kRows[] = {
    {"one datum, WGS 84: the library's cycle, the worked point",
     Gdc(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(38.889504696, -77.035267431, 12.5),
     GeoOutcome::kConverted,
     false,
     SE_COORD_SUCCESS,
     {323480.9, 4306483.7, 12.5},
     18,
     5e-3,
     "worked example: 18N 323480.9 4306483.7"},
    {"one datum, NAD 27 on both sides: on Clarke 1866 with no shift",
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(39.1178, -106.4454),
     GeoOutcome::kConverted,
     false,
     SE_COORD_SUCCESS,
     {375042.1348, 4330635.4296, 0},
     13,
     1e-3,
     "GeographicLib TransverseMercatorProj -e 6378206.4 1/294.9786982 -k 0.9996 -l -105, x + 500000"},
    {"one datum, one sphere on both sides: the library's cycle on the sphere",
     Gdc(SE_SPHERICAL_MMR_HDATUM, SE_SPHERICAL_MMR_VDATUM),
     Utm(SE_SPHERICAL_MMR_HDATUM, SE_SPHERICAL_MMR_VDATUM),
     GdcPoint(10, -100),
     GeoOutcome::kConverted,
     false,
     SE_COORD_SUCCESS,
     {390550.1359, 1111495.8926, 0},
     14,
     1e-3,
     "PROJ cct +proj=tmerc +R=6370000 +lon_0=-99 +k=0.9996 +x_0=500000"},
    {"MSL and WGS84G are both the EGM96 geoid: one datum, the height kept",
     Gdc(SE_W84_HDATUM, SE_MSL_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84G_VDATUM),
     GdcPoint(38.889504696, -77.035267431, 12.5),
     GeoOutcome::kConverted,
     false,
     SE_COORD_SUCCESS,
     {323480.9, 4306483.7, 12.5},
     18,
     5e-3,
     "worked example, height unchanged"},
    // Regression: the dialog converted this pair on one ellipsoid (375042.1348 4330635.4299, 214 m
    // from the point on WGS 84).
    {"NAD 27 to WGS 84, geodetic to UTM: through the shift",
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(39.1178, -106.4454),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {374992.3825, 4330843.6484, -31.3696},
     13,
     1e-3,
     "PROJ cct, NAD 27 pipeline, zone 13"},
    {"WGS 84 to NAD 27, UTM to geodetic: through the shift",
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     UtmPoint(13, SE_NORTHERN_HEMISPHERE, 375000, 4330000, 1500),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {39.110201138, -106.445156795, 1531.369710907},
     0,
     1e-3,
     "PROJ cct -I, NAD 27 pipeline, zone 13"},
    {"AGD 66 to WGS 84 in the south, geodetic to UTM",
     Gdc(SE_AUA_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(-33.8688, 151.2093, 50),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {334471.6734, 6251125.6658, 67.9258},
     56,
     1e-3,
     "PROJ cct, AGD 66 pipeline, zone 56 south"},
    {"WGS 84 to AGD 66 in the south, UTM to geodetic",
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     Gdc(SE_AUA_HDATUM, SE_WGS84E_VDATUM),
     UtmPoint(56, SE_SOUTHERN_HEMISPHERE, 334368.6, 6250948.3, 50),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {-33.870382708, 151.208152694, 32.080844226},
     0,
     1e-3,
     "PROJ cct -I, AGD 66 pipeline, zone 56 south"},
    {"a false origin through the shift: written eastings are the projected value minus fe",
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM, 1000, -2000),
     GdcPoint(39.1178, -106.4454),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {373992.3825, 4332843.6484, -31.3696},
     13,
     1e-3,
     "PROJ cct, NAD 27 pipeline to +proj=tmerc +lon_0=-105 +k=0.9996 +x_0=499000 +y_0=2000"},
    {"heights in feet on NAD 27 to metres on WGS 84: 100 ft is 30.48 m",
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM, SE_FEET),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(39.1178, -106.4454, 100),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {374992.3828, 4330843.6484, -0.8896},
     13,
     1e-3,
     "PROJ cct, NAD 27 pipeline, height 30.48 m"},
    {"the ellipsoid to mean sea level on one horizontal datum: the height moves by the geoid's",
     Gdc(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_MSL_VDATUM),
     GdcPoint(39.1178, -106.4454),
     GeoOutcome::kConverted,
     true,
     SE_COORD_SUCCESS,
     {375045.3470, 4330843.6228, 13.8157},
     13,
     1e-2,
     "PROJ cct +proj=vgridshift +grids=egm96_15.gtx +multiplier=-1, then zone 13"},
    {"a sphere with WGS 84: no shift is published",
     Gdc(SE_SPHERICAL_MMR_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(10, -100),
     GeoOutcome::kNoShift,
     true,
     SE_COORD_FAILURE,
     {},
     0,
     0,
     "the layer's rule: spheres convert only to themselves"},
    {"heights above a sphere with heights above the ellipsoid: no shift",
     Utm(SE_W84_HDATUM, SE_SPHERICAL_ACM_VDATUM),
     Gdc(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     UtmPoint(13, SE_NORTHERN_HEMISPHERE, 375000, 4330000),
     GeoOutcome::kNoShift,
     true,
     SE_COORD_FAILURE,
     {},
     0,
     0,
     "the layer's rule: spheres convert only to themselves"},
    {"latitude 84.5 through the shift: refused beyond the UTM range",
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(84.5, -106.4454),
     GeoOutcome::kRefused,
     true,
     SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS,
     {},
     0,
     0,
     "UTM's latitude range -80..84"},
    {"an easting beyond the zone through the shift: refused",
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM),
     UtmPoint(13, SE_NORTHERN_HEMISPHERE, 950000, 4330000),
     GeoOutcome::kRefused,
     true,
     SE_COORD_INVALID_ORIGINAL_COORD,
     {},
     0,
     0,
     "UTM's easting range 100000..900000"},
    {"latitude 95 on one datum: the library's refusal",
     Gdc(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(95, 0),
     GeoOutcome::kRefused,
     false,
     SE_COORD_INVALID_ORIGINAL_COORD,
     {},
     0,
     0,
     "a latitude beyond 90"},
    {"a list with no selection (-1) on one side: the library's cycle refuses it, as it always has",
     Gdc(-1, SE_WGS84E_VDATUM),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(10, 10),
     GeoOutcome::kNotCreated,
     false,
     SE_COORD_FAILURE,
     {},
     0,
     0,
     "the library's parameter check"},
    {"a vertical list with no selection beside another horizontal datum: the library's cycle refuses it",
     Gdc(SE_NAS_C_HDATUM, -1),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(10, 10),
     GeoOutcome::kNotCreated,
     false,
     SE_COORD_FAILURE,
     {},
     0,
     0,
     "the library's parameter check"},
    {"distance units the library refuses, through the shift: not created",
     Gdc(SE_NAS_C_HDATUM, SE_WGS84E_VDATUM, -1),
     Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM),
     GdcPoint(10, 10),
     GeoOutcome::kNotCreated,
     true,
     SE_COORD_FAILURE,
     {},
     0,
     0,
     "the library's parameter check, through the layer"},
};

double GroundError(const Row& row, const Numbers& got) {
    const Numbers& want = row.expected;
    if (row.destination.coord_system == SE_UTM_COORD_SYSTEM)
        return std::hypot(got.first - want.first, got.second - want.second);
    const double north = (got.first - want.first) / kDegreePerMetre;
    const double east = (got.second - want.second) / kDegreePerMetre * std::cos(want.first * M_PI / 180);
    return std::hypot(north, east);
}

TEST(GeoConversion, picksTheCycleOrTheShiftAndAgreesWithTheOracles) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.name) + " [" + row.source_of_truth + "]");
        test::StderrCapture diagnostics;  // the refused parameters' messages
        EXPECT_EQ(OnOneDatum(row.source, row.destination), !row.shifted);
        const GeoConversion result = ConvertGeoPoint(row.source, row.destination, row.input);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.shifted, row.shifted);
        if (row.outcome == GeoOutcome::kConverted || row.outcome == GeoOutcome::kRefused) {
            EXPECT_EQ(result.status, row.status);
        }
        if (row.outcome != GeoOutcome::kConverted) continue;
        EXPECT_TRUE(result.freed);
        ASSERT_EQ(result.output.coord_system, row.destination.coord_system);
        const Numbers got = NumbersOf(result.output);
        EXPECT_LT(GroundError(row, got), row.tolerance_m);
        EXPECT_NEAR(got.elevation, row.expected.elevation, row.tolerance_m);
        if (row.zone != 0) {
            EXPECT_EQ(result.output.coordinate.utm.zone, row.zone);
        }
    }
}

// On one datum nothing changed: the point is the library's cycle's to the last bit.
TEST(GeoConversion, onOneDatumTheResultIsTheLibrarysCycleBitForBit) {
    for (const Row& row : kRows) {
        if (row.shifted || row.outcome != GeoOutcome::kConverted) continue;
        SCOPED_TRACE(row.name);
        SE_CONVERSION_CONSTANTS* constants = nullptr;
        ASSERT_EQ(SE_CreateConversionConstants(&row.source, &row.destination, &constants), SE_COORD_SUCCESS);
        SE_COORD_3D library{row.destination.coord_system, {}};
        ASSERT_EQ(SE_ConvertCoordinate(constants, &row.input, &library), SE_COORD_SUCCESS);
        SE_FreeConversionConstants(constants);
        const GeoConversion result = ConvertGeoPoint(row.source, row.destination, row.input);
        // Field by field, each number to its last bit (memcmp: -0 and 0 differ).
        ASSERT_EQ(result.output.coord_system, library.coord_system);
        const Numbers got = NumbersOf(result.output), want = NumbersOf(library);
        EXPECT_EQ(std::memcmp(&got.first, &want.first, sizeof(double)), 0) << got.first << " " << want.first;
        EXPECT_EQ(std::memcmp(&got.second, &want.second, sizeof(double)), 0) << got.second << " " << want.second;
        EXPECT_EQ(std::memcmp(&got.elevation, &want.elevation, sizeof(double)), 0);
        if (library.coord_system == SE_UTM_COORD_SYSTEM) {
            EXPECT_EQ(result.output.coordinate.utm.zone, library.coordinate.utm.zone);
            EXPECT_EQ(result.output.coordinate.utm.hemisphere, library.coordinate.utm.hemisphere);
        }
    }
}

TEST(GeoConversion, theLibrarysParameterMessagesStillReachStandardError) {
    test::StderrCapture diagnostics;
    const GeoConversion result =
        ConvertGeoPoint(Gdc(-1, SE_WGS84E_VDATUM), Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM), GdcPoint(10, 10));
    EXPECT_EQ(result.outcome, GeoOutcome::kNotCreated);
    EXPECT_NE(diagnostics.Take().find("SE_HORIZONTAL_DATUM_ENUM"), std::string::npos);
}

TEST(GeoConversion, aMissingGeoidGridSaysWhereItWasLookedFor) {
    const std::string missing = "/nonexistent/quillon-geo-conversion/egm96_15.gtx";
    setenv("QUILLON_GEOID_GRID", missing.c_str(), 1);
    const GeoConversion result = ConvertGeoPoint(Gdc(SE_NAS_C_HDATUM, SE_MSL_VDATUM),
                                                 Utm(SE_W84_HDATUM, SE_WGS84E_VDATUM), GdcPoint(39.1178, -106.4454));
    unsetenv("QUILLON_GEOID_GRID");
    EXPECT_EQ(result.outcome, GeoOutcome::kNoGeoid);
    EXPECT_TRUE(result.shifted);
    EXPECT_NE(result.detail.find(missing), std::string::npos) << result.detail;
}

}  // namespace
}  // namespace quillon
