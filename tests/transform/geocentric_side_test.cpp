// A geocentric side of a transformation: its points near the centre of the Earth, where the
// nearest point of the ellipsoid is hard to find, and heights above sea level on the other side,
// which a geocentric point (above the ellipsoid by its nature) reaches only through the geoid.
// GeographicLib's Geocentric (Debian's libgeographiclib) is the oracle; the geoid height is the
// layer's own, held to the agency's check values in geoid_test.cpp.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include <GeographicLib/Geocentric.hpp>
#include <gtest/gtest.h>

#include <quillon/se_geoid.h>
#include <quillon/se_transform.hpp>

#include "datum_transform.h"

namespace {

using quillon::Transformation;

Transformation Make(const char* from, const char* to) {
    SE_TRANSFORM_FAILURE failure{};
    Transformation t(SE_CreateTransformationFromText(from, to, &failure));
    EXPECT_NE(t, nullptr) << from << " -> " << to << ": " << failure.message;
    return t;
}

const GeographicLib::Geocentric& Wgs84() {
    static const GeographicLib::Geocentric earth(6378137.0, 1.0 / 298.257223563);
    return earth;
}

// The exact solver against GeographicLib over points everywhere, most of them within 100 km of the
// centre, where the evolute of the meridian ellipse is (a point inside it has several normals to
// the ellipsoid, and the classical closed forms break down), many on the equatorial plane or a
// micrometre off it.
TEST(GeocentricSide, TheExactSolverFindsTheNearestPointEverywhere) {
    const double f = 1.0 / 298.257223563;
    const quillon::transform::Ellipsoid wgs84{6378137.0, f * (2.0 - f)};
    std::mt19937_64 rng(20270103);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double scales[] = {45000.0, 60000.0, 100000.0, 7e6};
    double worst_h = 0.0, worst_lat = 0.0;
    for (int i = 0; i < 400000; ++i) {
        const double s = scales[i % 4];
        double x[3] = {s * u(rng), s * u(rng), s * u(rng)};
        if (i % 7 == 0) x[2] = 0.0;
        if (i % 11 == 0) x[2] = 1e-6 * u(rng);
        double phi, lambda, h, lat, lon, gh;
        quillon::transform::GeocentricToGeodetic(wgs84, x, phi, lambda, h);
        Wgs84().Reverse(x[0], x[1], x[2], lat, lon, gh);
        worst_h = std::max(worst_h, std::fabs(h - gh));
        worst_lat = std::max(worst_lat, std::fabs(phi * 180.0 / M_PI - lat));
        ASSERT_TRUE(std::fabs(h - gh) < 1e-7 && std::fabs(phi * 180.0 / M_PI - lat) < 1e-9)
            << x[0] << " " << x[1] << " " << x[2] << ": " << phi * 180.0 / M_PI << " " << h << " against " << lat << " "
            << gh;
    }
    EXPECT_LT(worst_h, 2e-8);  // 5.6 nm seen
    EXPECT_LT(worst_lat, 1e-10);

    // Far out, where the closed form's powers would overflow, to the last bits of a double; the
    // centre has no nearest point.
    for (const double scale : {1e20, 1e22, 1e150, 1e300}) {
        SCOPED_TRACE(scale);
        const double x[3] = {0.6 * scale, -0.3 * scale, 0.7 * scale};
        double phi, lambda, h, lat, lon, gh;
        quillon::transform::GeocentricToGeodetic(wgs84, x, phi, lambda, h);
        Wgs84().Reverse(x[0], x[1], x[2], lat, lon, gh);
        EXPECT_NEAR(phi * 180.0 / M_PI, lat, 1e-12);
        EXPECT_NEAR(lambda * 180.0 / M_PI, lon, 1e-12);
        EXPECT_NEAR(h / gh, 1.0, 1e-15);
    }
    const double centre[3] = {0.0, 0.0, 0.0};
    double phi, lambda, h;
    quillon::transform::GeocentricToGeodetic(wgs84, centre, phi, lambda, h);
    EXPECT_TRUE(std::isnan(phi) && std::isnan(h));
}

// Through the transformation: the points near the centre convert exactly, whatever the
// destination, and the centre itself, which has no nearest point, is refused.
TEST(GeocentricSide, PointsNearTheCentreConvertToTheirNearestPoint) {
    const struct {
        const char* name;
        double x, y, z;
    } rows[] = {
        // Each came out wrong with success: 1000 0 0 at latitude 0 and height -6293741.655 (6 km
        // off); 30000 30000 0 542 m off; 1000 0 40000 with no result at all.
        {"on the equatorial plane, 1 km from the axis", 1000.0, 0.0, 0.0},
        {"on the plane, 42 km out, inside the evolute", 30000.0, 30000.0, 0.0},
        {"off the plane inside the evolute", 1000.0, 0.0, 40000.0},
        {"on the axis", 0.0, 0.0, 43000.0},
        {"on the plane just outside the evolute", 43000.0, 0.0, 0.0},
        {"a micrometre off the plane", 20000.0, -5000.0, 1e-6},
    };
    const Transformation t = Make("gcc", "gdc");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SE_COORD_3D in{}, out{};
        in.coord_system = SE_GCC_COORD_SYSTEM;
        in.coordinate.gcc = {row.x, row.y, row.z};
        char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
        ASSERT_EQ(SE_TransformOne(t.get(), &in, &out, reason, nullptr, nullptr, nullptr), SE_COORD_SUCCESS) << reason;
        double lat, lon, h;
        Wgs84().Reverse(row.x, row.y, row.z, lat, lon, h);
        EXPECT_NEAR(out.coordinate.gdc.latitude, lat, 1e-9);
        EXPECT_NEAR(out.coordinate.gdc.longitude, lon, 1e-9);
        EXPECT_NEAR(out.coordinate.gdc.elevation, h, 1e-7);
    }
    SE_COORD_3D centre{}, out{};
    centre.coord_system = SE_GCC_COORD_SYSTEM;
    char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
    EXPECT_NE(SE_TransformOne(t.get(), &centre, &out, reason, nullptr, nullptr, nullptr), SE_COORD_SUCCESS);
    EXPECT_NE(std::string(reason).find("centre"), std::string::npos) << reason;

    // In an array with ordinary points around them, each refusal in its place, and to a
    // projection as well: the nearest point 1 km off the axis is at 88.66 N, beyond UTM's 84.
    const Transformation utm = Make("gcc", "utm");
    SE_COORD_3D points[4] = {};
    const double xyz[4][3] = {
        {1000.0, 0.0, 0.0}, {-1403759.204, -4755648.788, 4005248.546}, {0, 0, 0}, {30000, 30000, 0}};
    for (int i = 0; i < 4; ++i) {
        points[i].coord_system = SE_GCC_COORD_SYSTEM;
        points[i].coordinate.gcc = {xyz[i][0], xyz[i][1], xyz[i][2]};
    }
    SE_COORD_3D results[4] = {};
    SE_COORD_STATUS_CODE statuses[4];
    SE_TRANSFORM_WORK* work = SE_CreateTransformWork();
    const SE_COORD_ARRAY in_fields = SE_RecordFields(points, SE_GCC_COORD_SYSTEM);
    const SE_COORD_ARRAY out_fields = SE_RecordFields(results, SE_UTM_COORD_SYSTEM);
    EXPECT_EQ(SE_Transform(utm.get(), work, 4, &in_fields, &out_fields, statuses, nullptr), 2u);
    EXPECT_NE(statuses[0], SE_COORD_SUCCESS);
    EXPECT_EQ(statuses[1], SE_COORD_SUCCESS);
    EXPECT_NE(statuses[2], SE_COORD_SUCCESS);
    EXPECT_EQ(statuses[3], SE_COORD_SUCCESS);
    EXPECT_EQ(results[3].coordinate.utm.zone, 38);
    ASSERT_EQ(SE_TransformRefusals(work), 2u);
    std::size_t index = 9;
    EXPECT_NE(std::string(SE_TransformRefusal(work, 0, &index)).find("UTM range"), std::string::npos);
    EXPECT_EQ(index, 0u);
    EXPECT_NE(std::string(SE_TransformRefusal(work, 1, &index)).find("centre"), std::string::npos);
    EXPECT_EQ(index, 2u);

    // Over their own records, the same: the centre's refusal was read back from the results
    // written over it (the fuzz target of the point converter found it).
    const Transformation gdc = Make("gcc", "gdc");
    SE_COORD_3D over[4];
    std::copy(points, points + 4, over);
    const SE_COORD_ARRAY over_in = SE_RecordFields(over, SE_GCC_COORD_SYSTEM);
    const SE_COORD_ARRAY over_out = SE_RecordFields(over, SE_GDC_COORD_SYSTEM);
    EXPECT_EQ(SE_Transform(gdc.get(), work, 4, &over_in, &over_out, statuses, nullptr), 3u);
    EXPECT_EQ(statuses[2], SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS);  // the library's, for the centre
    ASSERT_EQ(SE_TransformRefusals(work), 1u);
    EXPECT_NE(std::string(SE_TransformRefusal(work, 0, &index)).find("centre"), std::string::npos);
    SE_FreeTransformWork(work);
}

// A height above sea level beside a geocentric side is moved by the geoid: the geocentric point
// of 39.1178 -106.4454 at 4401 m above mean sea level lies 4401 + N above the ellipsoid. Both
// ways, through every face's texts. It was taken as an ellipsoidal height (13.8 m off here, 107 m
// at 4.7 78.8), because the height's step was set up only when both sides have a datum.
TEST(GeocentricSide, HeightsAboveSeaLevelMoveByTheGeoid) {
    const SE_GEOID* geoid = SE_OpenGeoid(nullptr, nullptr, 0);
    ASSERT_NE(geoid, nullptr);
    const struct {
        const char* name;
        const char* geodetic;  // the other side's text
        double lat, lon, H;    // the height in the geodetic side's own units
        double metres;         // metres in one of them
    } rows[] = {
        {"Colorado above mean sea level", "gdc:vdatum=MSL", 39.1178, -106.4454, 4401.0, 1.0},
        {"the Indian Ocean's geoid low", "gdc:vdatum=MSL", 4.7, 78.8, 0.0, 1.0},
        {"WGS84G names the same surface", "gdc:vdatum=WGS84G", -33.9, 18.4, 120.0, 1.0},
        {"in feet", "gdc:vdatum=MSL,units=ft", 45.0, 10.0, 1000.0, 0.3048},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double h = row.H * row.metres + SE_GeoidHeight(geoid, row.lat, row.lon);
        double X, Y, Z;
        Wgs84().Forward(row.lat, row.lon, h, X, Y, Z);

        const Transformation to_gcc = Make(row.geodetic, "gcc");
        SE_COORD_3D in{}, out{};
        in.coord_system = SE_GDC_COORD_SYSTEM;
        in.coordinate.gdc = {row.lon, row.lat, row.H};
        char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
        ASSERT_EQ(SE_TransformOne(to_gcc.get(), &in, &out, reason, nullptr, nullptr, nullptr), SE_COORD_SUCCESS)
            << reason;
        // The library's geodetic to geocentric closed form, within micrometres of GeographicLib's.
        EXPECT_NEAR(out.coordinate.gcc.x, X, 1e-5);
        EXPECT_NEAR(out.coordinate.gcc.y, Y, 1e-5);
        EXPECT_NEAR(out.coordinate.gcc.z, Z, 1e-5);

        const Transformation from_gcc = Make("gcc", row.geodetic);
        SE_COORD_3D point{}, back{};
        point.coord_system = SE_GCC_COORD_SYSTEM;
        point.coordinate.gcc = {X, Y, Z};
        ASSERT_EQ(SE_TransformOne(from_gcc.get(), &point, &back, reason, nullptr, nullptr, nullptr), SE_COORD_SUCCESS)
            << reason;
        EXPECT_NEAR(back.coordinate.gdc.latitude, row.lat, 1e-11);
        EXPECT_NEAR(back.coordinate.gdc.longitude, row.lon, 1e-11);
        EXPECT_NEAR(back.coordinate.gdc.elevation, row.H, 1e-6 / row.metres);
    }
    // A projection above sea level from a geocentric point writes the height above the geoid too.
    const double h = 4401.0 + SE_GeoidHeight(geoid, 39.1178, -106.4454);
    double X, Y, Z;
    Wgs84().Forward(39.1178, -106.4454, h, X, Y, Z);
    for (const char* to : {"utm:vdatum=MSL", "tm:vdatum=MSL,lon0=-105", "mgrs:vdatum=MSL"}) {
        SCOPED_TRACE(to);
        const Transformation t = Make("gcc", to);
        SE_COORD_3D point{}, out{};
        point.coord_system = SE_GCC_COORD_SYSTEM;
        point.coordinate.gcc = {X, Y, Z};
        ASSERT_EQ(SE_TransformOne(t.get(), &point, &out, nullptr, nullptr, nullptr, nullptr), SE_COORD_SUCCESS);
        const double height = out.coord_system == SE_UTM_COORD_SYSTEM  ? out.coordinate.utm.elevation
                              : out.coord_system == SE_TM_COORD_SYSTEM ? out.coordinate.tm.elevation
                                                                       : out.coordinate.gdc.elevation;
        EXPECT_NEAR(height, 4401.0, 1e-6);
    }
}

}  // namespace
