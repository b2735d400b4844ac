// Transverse Mercator and UTM: the worked figures, zone and hemisphere rules, the range checks and
// their statuses, the false-origin sign convention, round trips in every zone, sphere datums and
// the same-system offsets.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"

namespace {

using namespace quillon::test;

struct ForwardRow {
    const char* name;
    SE_COORD_SYSTEM_PARAMETERS destination;
    double longitude, latitude, elevation;
    SE_COORD_STATUS_CODE status;
    int zone;
    SE_HEMISPHERE_ENUM hemisphere;
    double easting, northing;
    double tolerance_mm;
    const char* source;
};

TEST(TransverseMercator, ForwardRows) {
    const ForwardRow rows[] = {
        {"zone 32 north", Utm(), 10, 45, 0, SE_COORD_SUCCESS, 32, SE_NORTHERN_HEMISPHERE, 578815.3029, 4983436.7688,
         0.1, "worked example"},
        {"zone 21 south", Utm(), -58, -34, 0, SE_COORD_SUCCESS, 21, SE_SOUTHERN_HEMISPHERE, 407650.3967, 6237393.3400,
         0.1, "worked example"},
        {"false easting 1000 lowers the stored easting", Utm(SE_W84_HDATUM, 1000.0), 10, 45, 0, SE_COORD_SUCCESS, 32,
         SE_NORTHERN_HEMISPHERE, 577815.3029, 4983436.7688, 0.1, "sign convention"},
        {"false northing 2000 lowers the stored northing in the south", Utm(SE_W84_HDATUM, 0.0, 2000.0), -58, -34, 0,
         SE_COORD_SUCCESS, 21, SE_SOUTHERN_HEMISPHERE, 407650.3967, 6235393.3400, 0.1, "sign convention"},
        {"TM origin 40/9", Tm(40, 9), 12, 45, 0, SE_COORD_SUCCESS, 0, 0, 236446.0261, 559572.2862, 0.1,
         "worked example"},
        {"TM with false origin", Tm(40, 9, 0.9996, 100.0, -200.0), 12, 45, 0, SE_COORD_SUCCESS, 0, 0, 236346.0261,
         559772.2862, 0.1, "sign convention"},
        {"longitude 180 is zone 60", Utm(), 180, 0, 0, SE_COORD_SUCCESS, 60, SE_NORTHERN_HEMISPHERE, NAN, NAN, 0,
         "zone rule"},
        {"longitude -180 is zone 1", Utm(), -180, 0, 0, SE_COORD_SUCCESS, 1, SE_NORTHERN_HEMISPHERE, NAN, NAN, 0,
         "zone rule"},
        {"longitude 0 is zone 31", Utm(), 0, 10, 0, SE_COORD_SUCCESS, 31, SE_NORTHERN_HEMISPHERE, NAN, NAN, 0,
         "zone rule"},
        {"central meridian of zone 31 is easting 500000", Utm(), 3, 10, 0, SE_COORD_SUCCESS, 31, SE_NORTHERN_HEMISPHERE,
         500000.0, NAN, 0.001, "zone rule"},
        {"just west of 0 is zone 30", Utm(), -1e-9, 10, 0, SE_COORD_SUCCESS, 30, SE_NORTHERN_HEMISPHERE, NAN, NAN, 0,
         "zone rule"},
        {"equator is north, northing 0", Utm(), 3, 0, 0, SE_COORD_SUCCESS, 31, SE_NORTHERN_HEMISPHERE, 500000.0, 0.0,
         0.001, "hemisphere rule"},
        {"latitude 84 accepted", Utm(), 10, 84, 0, SE_COORD_SUCCESS, 32, SE_NORTHERN_HEMISPHERE, NAN, NAN, 0,
         "latitude limit"},
        {"latitude above 84 refused", Utm(), 10, 84.0000001, 0, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS, 0, 0,
         NAN, NAN, 0, "latitude limit"},
        {"latitude -80 accepted", Utm(), 10, -80, 0, SE_COORD_SUCCESS, 32, SE_SOUTHERN_HEMISPHERE, NAN, NAN, 0,
         "latitude limit"},
        {"latitude below -80 refused", Utm(), 10, -80.0000001, 0, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS, 0, 0,
         NAN, NAN, 0, "latitude limit"},
        {"TM 3.5 degrees from the meridian accepted", Tm(40, 9), 12.5, 45, 0, SE_COORD_SUCCESS, 0, 0, NAN, NAN, 0,
         "meridian distance limit"},
        {"TM more than 3.5 degrees from the meridian refused", Tm(40, 9), 12.5001, 45, 0,
         SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, NAN, NAN, 0, "meridian distance limit"},
        {"TM latitude above 84 refused", Tm(40, 9), 9, 84.001, 0, SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, NAN, NAN, 0,
         "latitude limit"},
        {"TM latitude below -80 refused", Tm(40, 9), 9, -80.001, 0, SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, NAN, NAN, 0,
         "latitude limit"},
    };
    for (const ForwardRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(Gdc(), row.destination);
        ASSERT_TRUE(k);
        const SE_COORD_3D in = GdcPoint(row.longitude, row.latitude, row.elevation);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), row.status);
        if (row.status != SE_COORD_SUCCESS) continue;
        EXPECT_EQ(out.coord_system, row.destination.coord_system);
        double easting = out.coordinate.tm.easting;
        double northing = out.coordinate.tm.northing;
        if (out.coord_system == SE_UTM_COORD_SYSTEM) {
            EXPECT_EQ(out.coordinate.utm.zone, row.zone);
            EXPECT_EQ(out.coordinate.utm.hemisphere, row.hemisphere);
            easting = out.coordinate.utm.easting;
            northing = out.coordinate.utm.northing;
        }
        if (!std::isnan(row.easting)) {
            EXPECT_NEAR(easting, row.easting, row.tolerance_mm * 1e-3);
        }
        if (!std::isnan(row.northing)) {
            EXPECT_NEAR(northing, row.northing, row.tolerance_mm * 1e-3);
        }
    }
}

struct InverseRow {
    const char* name;
    SE_COORD_SYSTEM_PARAMETERS source;
    SE_COORD_3D input;
    SE_COORD_STATUS_CODE status;
    double longitude, latitude;
    double tolerance_degrees;
    const char* source_note;
};

TEST(TransverseMercator, InverseRows) {
    const InverseRow rows[] = {
        {"zone 32 north back", Utm(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 578815.3029, 4983436.7688), SE_COORD_SUCCESS,
         10, 45, 1e-8, "worked example"},
        {"zone 21 south back", Utm(), UtmPoint(21, SE_SOUTHERN_HEMISPHERE, 407650.3967, 6237393.3400), SE_COORD_SUCCESS,
         -58, -34, 1e-8, "worked example"},
        {"false easting 1000 is added back", Utm(SE_W84_HDATUM, 1000.0),
         UtmPoint(32, SE_NORTHERN_HEMISPHERE, 577815.3029, 4983436.7688), SE_COORD_SUCCESS, 10, 45, 1e-8,
         "sign convention"},
        {"TM origin 40/9 back", Tm(40, 9), PlanePoint(SE_TM_COORD_SYSTEM, 236446.0261, 559572.2862, 0),
         SE_COORD_SUCCESS, 12, 45, 1e-8, "worked example"},
        {"easting 99999 refused", Utm(), UtmPoint(31, SE_NORTHERN_HEMISPHERE, 99999, 1000),
         SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, 0, "easting bound"},
        {"easting 100000 accepted", Utm(), UtmPoint(31, SE_NORTHERN_HEMISPHERE, 100000, 1000), SE_COORD_SUCCESS, NAN,
         NAN, 0, "easting bound"},
        {"easting 900000 accepted", Utm(), UtmPoint(31, SE_NORTHERN_HEMISPHERE, 900000, 1000), SE_COORD_SUCCESS, NAN,
         NAN, 0, "easting bound"},
        {"easting 900000.001 refused", Utm(), UtmPoint(31, SE_NORTHERN_HEMISPHERE, 900000.001, 1000),
         SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, 0, "easting bound"},
        {"false easting counts in the bound", Utm(SE_W84_HDATUM, 1000.0),
         UtmPoint(31, SE_NORTHERN_HEMISPHERE, 99000, 1000), SE_COORD_SUCCESS, NAN, NAN, 0, "easting bound"},
        {"northing 10000000 accepted", Utm(), UtmPoint(31, SE_SOUTHERN_HEMISPHERE, 500000, 10000000), SE_COORD_SUCCESS,
         3, 0, 1e-9, "northing bound"},
        {"northing 10000000.001 refused", Utm(), UtmPoint(31, SE_SOUTHERN_HEMISPHERE, 500000, 10000000.001),
         SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, 0, "northing bound"},
        {"northing 0 accepted", Utm(), UtmPoint(31, SE_NORTHERN_HEMISPHERE, 500000, 0), SE_COORD_SUCCESS, 3, 0, 1e-9,
         "northing bound"},
        {"negative northing refused", Utm(), UtmPoint(31, SE_NORTHERN_HEMISPHERE, 500000, -0.001),
         SE_COORD_INVALID_ORIGINAL_COORD, 0, 0, 0, "northing bound"},
        {"TM has no range check", Tm(40, 9), PlanePoint(SE_TM_COORD_SYSTEM, -50000, -4000000, 0), SE_COORD_SUCCESS, NAN,
         NAN, 0, "no range check"},
    };
    for (const InverseRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, Gdc());
        ASSERT_TRUE(k);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &row.input, &out), row.status);
        if (row.status != SE_COORD_SUCCESS) continue;
        EXPECT_EQ(out.coord_system, SE_GDC_COORD_SYSTEM);
        if (!std::isnan(row.longitude)) {
            EXPECT_NEAR(out.coordinate.gdc.longitude, row.longitude, row.tolerance_degrees);
        }
        if (!std::isnan(row.latitude)) {
            EXPECT_NEAR(out.coordinate.gdc.latitude, row.latitude, row.tolerance_degrees);
        }
    }
}

TEST(TransverseMercator, ElevationConvertsBetweenUnitsOnce) {
    // 1 ft = 0.3048 m; metres to feet by the stored multiplier.
    const Constants to_utm = Create(Gdc(SE_W84_HDATUM, SE_FEET), Utm(SE_W84_HDATUM, 0, 0, SE_METERS));
    const SE_COORD_3D in = GdcPoint(10, 45, 1000.0);
    SE_COORD_3D out{};
    ASSERT_EQ(SE_ConvertCoordinate(to_utm.get(), &in, &out), SE_COORD_SUCCESS);
    EXPECT_DOUBLE_EQ(out.coordinate.utm.elevation, 304.8);

    const Constants to_gdc = Create(Utm(SE_W84_HDATUM, 0, 0, SE_METERS), Gdc(SE_W84_HDATUM, SE_FEET));
    const SE_COORD_3D utm = UtmPoint(32, SE_NORTHERN_HEMISPHERE, 578815.3029, 4983436.7688, 100.0);
    ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &utm, &out), SE_COORD_SUCCESS);
    EXPECT_DOUBLE_EQ(out.coordinate.gdc.elevation, 328.08398950131235);
}

// Forward then inverse over a grid of one zone; returns the largest ground error in metres.
double ZoneRoundTripError(int zone, SE_HORIZONTAL_DATUM_ENUM datum) {
    const Constants forward = Create(Gdc(datum), Utm(datum));
    const Constants inverse = Create(Utm(datum), Gdc(datum));
    double worst = 0.0;
    const double central = 6.0 * zone - 183.0;
    for (double dlon = -2.999; dlon <= 2.999; dlon += 0.75) {
        for (double lat = -80.0; lat <= 84.0; lat += 4.0) {
            const SE_COORD_3D gdc = GdcPoint(central + dlon, lat, 10.0);
            SE_COORD_3D utm{};
            SE_COORD_3D back{};
            if (SE_ConvertCoordinate(forward.get(), &gdc, &utm) != SE_COORD_SUCCESS) return INFINITY;
            if (utm.coordinate.utm.zone != zone) return INFINITY;
            if (SE_ConvertCoordinate(inverse.get(), &utm, &back) != SE_COORD_SUCCESS) return INFINITY;
            worst = std::fmax(worst, GroundDistance(central + dlon, lat, back.coordinate.gdc.longitude,
                                                    back.coordinate.gdc.latitude));
            worst = std::fmax(worst, std::fabs(back.coordinate.gdc.elevation - 10.0));
        }
    }
    return worst;
}

// The truncated series do not invert each other exactly: at the zone edge on the equator the round
// trip drifts by about 1.8 mm, and much less towards the central meridian.
constexpr double kRoundTripMetres = 2.5e-3;

TEST(TransverseMercator, RoundTripsInEveryZone) {
    for (int zone = 1; zone <= 60; ++zone) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        EXPECT_LT(ZoneRoundTripError(zone, SE_W84_HDATUM), kRoundTripMetres);
    }
}

TEST(TransverseMercator, RoundTripsOnOtherEllipsoidsAndSpheres) {
    const struct {
        const char* name;
        SE_HORIZONTAL_DATUM_ENUM datum;
    } rows[] = {
        {"Clarke 1880", SE_ADI_A_HDATUM},          {"International 1924", SE_EUR_A_HDATUM},
        {"Everest (India 1956)", SE_IND_I_HDATUM}, {"sphere ACM", SE_SPHERICAL_ACM_HDATUM},
        {"sphere MFE", SE_SPHERICAL_MFE_HDATUM},   {"sphere MMR", SE_SPHERICAL_MMR_HDATUM},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int zone : {1, 17, 31, 60}) EXPECT_LT(ZoneRoundTripError(zone, row.datum), kRoundTripMetres) << zone;
    }
}

TEST(TransverseMercator, SphereUsesTheSphericalSeries) {
    // On a sphere of radius R the central meridian maps to k0 R phi, and the equator at 3 degrees
    // from it to k0 R atanh(sin 3 degrees) to within the series' error.
    const Constants k = Create(Gdc(SE_SPHERICAL_MMR_HDATUM), Utm(SE_SPHERICAL_MMR_HDATUM));
    const double R = 6370000.0;
    SE_COORD_3D out{};
    const SE_COORD_3D on_meridian = GdcPoint(3, 45, 0);
    ASSERT_EQ(SE_ConvertCoordinate(k.get(), &on_meridian, &out), SE_COORD_SUCCESS);
    EXPECT_NEAR(out.coordinate.utm.northing, 0.9996 * R * 45 * 0.017453292519943295, 1e-6);
    EXPECT_NEAR(out.coordinate.utm.easting, 500000.0, 1e-6);
    const SE_COORD_3D on_equator = GdcPoint(5.9, 0, 0);
    ASSERT_EQ(SE_ConvertCoordinate(k.get(), &on_equator, &out), SE_COORD_SUCCESS);
    EXPECT_NEAR(out.coordinate.utm.easting - 500000.0, 0.9996 * R * std::atanh(std::sin(2.9 * 0.017453292519943295)),
                0.01);
}

TEST(TransverseMercator, InverseAtTheOuterEdgeOfZone60MayPassLongitude180) {
    // The inverse does not wrap its longitude; a second stage then refuses it through validation.
    const Constants k = Create(Utm(), Gdc());
    const SE_COORD_3D utm = UtmPoint(60, SE_NORTHERN_HEMISPHERE, 850000, 1000000);
    SE_COORD_3D out{};
    ASSERT_EQ(SE_ConvertCoordinate(k.get(), &utm, &out), SE_COORD_SUCCESS);
    EXPECT_GT(out.coordinate.gdc.longitude, 180.0);

    const Constants two_stage = Create(Utm(), Tm(0, 177));
    EXPECT_EQ(SE_ConvertCoordinate(two_stage.get(), &utm, &out), SE_COORD_INVALID_ORIGINAL_COORD);
}

TEST(TransverseMercator, SameSystemPairsMoveByTheFalseOrigins) {
    const Constants utm = Create(Utm(SE_W84_HDATUM, 0.0), Utm(SE_W84_HDATUM, 500.0, 0.0, SE_FEET));
    ASSERT_TRUE(utm);
    const SE_COORD_3D in = UtmPoint(32, SE_SOUTHERN_HEMISPHERE, 50.0, 12.0, 3.048);
    SE_COORD_3D out{};
    ASSERT_EQ(SE_ConvertCoordinate(utm.get(), &in, &out), SE_COORD_SUCCESS);
    EXPECT_EQ(out.coordinate.utm.zone, 32);
    EXPECT_EQ(out.coordinate.utm.hemisphere, SE_SOUTHERN_HEMISPHERE);
    EXPECT_DOUBLE_EQ(out.coordinate.utm.easting, -450.0);  // no range check
    EXPECT_DOUBLE_EQ(out.coordinate.utm.northing, 12.0);
    EXPECT_DOUBLE_EQ(out.coordinate.utm.elevation, 3.048 * 3.2808398950131235);

    // TM to TM agrees with TM to GDC followed by GDC to TM.
    const SE_COORD_SYSTEM_PARAMETERS tm_a = Tm(40, 9, 0.9996, 0.0, 0.0);
    const SE_COORD_SYSTEM_PARAMETERS tm_b = Tm(40, 9, 0.9996, 500.0, -250.0);
    const Constants direct = Create(tm_a, tm_b);
    const Constants to_gdc = Create(tm_a, Gdc());
    const Constants from_gdc = Create(Gdc(), tm_b);
    const SE_COORD_3D tm = PlanePoint(SE_TM_COORD_SYSTEM, 123456.0, 654321.0, 7.0);
    SE_COORD_3D via_direct{};
    SE_COORD_3D gdc{};
    SE_COORD_3D via_gdc{};
    ASSERT_EQ(SE_ConvertCoordinate(direct.get(), &tm, &via_direct), SE_COORD_SUCCESS);
    ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &tm, &gdc), SE_COORD_SUCCESS);
    ASSERT_EQ(SE_ConvertCoordinate(from_gdc.get(), &gdc, &via_gdc), SE_COORD_SUCCESS);
    EXPECT_DOUBLE_EQ(via_direct.coordinate.tm.easting, 123456.0 - 500.0);
    EXPECT_NEAR(via_direct.coordinate.tm.easting, via_gdc.coordinate.tm.easting, 1e-3);
    EXPECT_NEAR(via_direct.coordinate.tm.northing, via_gdc.coordinate.tm.northing, 1e-3);
}

}  // namespace
