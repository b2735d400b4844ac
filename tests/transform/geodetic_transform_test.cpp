// Datums and heights together: what each kind of height becomes, the geoid height added or taken
// away where the kind changes, nothing changed where nothing should, spheres and missing grids
// refused with their reasons.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_geoid.h>
#include <quillon/se_types.h>

#include "datum_transform.h"
#include "geodetic_transform.h"

namespace {

using quillon::transform::DatumTransform;
using quillon::transform::GeodeticDatums;
using quillon::transform::GeodeticTransform;
using quillon::transform::PointQuality;

const SE_GEOID* Geoid() { return SE_OpenGeoid(nullptr, nullptr, 0); }

GeodeticTransform Make(GeodeticDatums from, GeodeticDatums to, const std::string& grid = "") {
    GeodeticTransform t;
    std::string error;
    EXPECT_TRUE(t.Init(from, to, grid, &error)) << error;
    return t;
}

constexpr GeodeticDatums kW84Msl{SE_W84_HDATUM, SE_MSL_VDATUM};
constexpr GeodeticDatums kW84Geoid{SE_W84_HDATUM, SE_WGS84G_VDATUM};
constexpr GeodeticDatums kW84Ellipsoid{SE_W84_HDATUM, SE_WGS84E_VDATUM};
constexpr GeodeticDatums kNascMsl{SE_NAS_C_HDATUM, SE_MSL_VDATUM};
constexpr GeodeticDatums kNascEllipsoid{SE_NAS_C_HDATUM, SE_WGS84E_VDATUM};

TEST(GeodeticTransform, NothingChangesWhereTheDatumsAndTheKindOfHeightAgree) {
    for (auto [from, to] : {std::pair{kW84Msl, kW84Msl}, {kW84Msl, kW84Geoid}, {kNascEllipsoid, kNascEllipsoid}}) {
        const GeodeticTransform t = Make(from, to);
        EXPECT_TRUE(t.identity());
        double lat = 39.7, lon = -105.0, h = 1609.0;
        t.Apply(lat, lon, h);
        EXPECT_EQ(lat, 39.7);
        EXPECT_EQ(lon, -105.0);
        EXPECT_EQ(h, 1609.0);
    }
}

// On WGS 84 itself, a height above mean sea level becomes one above the ellipsoid by adding the
// geoid height there, and back by taking it away; latitude and longitude stay.
TEST(GeodeticTransform, OnWgs84TheGeoidHeightIsAddedOrTakenAway) {
    const GeodeticTransform up = Make(kW84Msl, kW84Ellipsoid), down = Make(kW84Ellipsoid, kW84Msl);
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), h(-400, 8800);
    for (int i = 0; i < 1000; ++i) {
        const double la = lat(rng), lo = lon(rng), H = h(rng);
        double a = la, b = lo, c = H;
        up.Apply(a, b, c);
        EXPECT_EQ(a, la);
        EXPECT_EQ(b, lo);
        EXPECT_DOUBLE_EQ(c, H + SE_GeoidHeight(Geoid(), la, lo));
        down.Apply(a, b, c);
        EXPECT_NEAR(c, H, 1e-9);
    }
}

// Mount Elbert, Colorado, on NAD 27 (CONUS mean): 4401 m above sea level stays 4401 m on WGS 84,
// the position moves by the datum shift; the same point's height above the Clarke 1866 ellipsoid
// goes to WGS 84 with the geocentric translation and then loses the geoid height.
TEST(GeodeticTransform, AcrossDatumsAHeightAboveSeaLevelStaysAndAnEllipsoidalOneIsShifted) {
    DatumTransform shift;
    std::string error;
    ASSERT_TRUE(shift.Init(SE_NAS_C_HDATUM, SE_W84_HDATUM, &error)) << error;

    double lat = 39.1178, lon = -106.4454, H = 4401.0;
    const GeodeticTransform msl = Make(kNascMsl, kW84Msl);
    EXPECT_FALSE(msl.identity());
    const auto q = msl.Apply(lat, lon, H);
    EXPECT_TRUE(q.in_area);
    EXPECT_EQ(H, 4401.0);
    double slat = 39.1178, slon = -106.4454, sh = 4401.0;
    shift.Apply(slat, slon, sh);
    EXPECT_NEAR(lat, slat, 1e-10);  // 11 micrometres
    EXPECT_NEAR(lon, slon, 1e-10);
    EXPECT_GT(q.accuracy.horizontal90, 10.0);  // NAS-C: 5, 5, 6 m per axis
    EXPECT_LT(q.accuracy.horizontal90, 14.0);

    double elat = 39.1178, elon = -106.4454, h = 4385.0;  // above the Clarke 1866 ellipsoid
    double wlat = elat, wlon = elon, wh = h;
    shift.Apply(wlat, wlon, wh);
    Make(kNascEllipsoid, kW84Msl).Apply(elat, elon, h);
    // Two ways to the same height, each within some 6 nanometres of the exact conversion.
    EXPECT_NEAR(h, wh - SE_GeoidHeight(Geoid(), wlat, wlon), 1e-8);
    EXPECT_NEAR(elat, wlat, 1e-12);
}

// A height of one kind on a local datum becomes the other kind on the same datum: the position
// does not move, and going back returns the height.
TEST(GeodeticTransform, OnALocalDatumOnlyTheHeightMoves) {
    const GeodeticTransform up = Make(kNascMsl, kNascEllipsoid), down = Make(kNascEllipsoid, kNascMsl);
    double lat = 35.0, lon = -90.0, h = 100.0;
    up.Apply(lat, lon, h);
    EXPECT_EQ(lat, 35.0);
    EXPECT_EQ(lon, -90.0);
    EXPECT_GT(std::fabs(h - 100.0), 1.0);  // the geoid and NAD 27's ellipsoid are metres apart
    down.Apply(lat, lon, h);
    EXPECT_NEAR(h, 100.0, 1e-6);
}

// From WGS 84 above the geoid to NAD 27 above its ellipsoid and back: the way through WGS 84 has a
// half that is WGS 84 to itself on either side, and either way the point comes back, the geoid
// height is the one at the WGS 84 position, and the accuracy is the shift's at the point (the
// vertical one unknown: the geoid's own error is in no figure).
TEST(GeodeticTransform, AHeightsKindAndTheDatumChangeTogetherEitherWay) {
    const GeodeticTransform to_nad27 = Make(kW84Msl, kNascEllipsoid), to_wgs84 = Make(kNascEllipsoid, kW84Msl);
    DatumTransform shift;
    std::string error;
    ASSERT_TRUE(shift.Init(SE_W84_HDATUM, SE_NAS_C_HDATUM, &error)) << error;
    double lat = 39.1178, lon = -106.4454, H = 4401.0;
    const double N = SE_GeoidHeight(Geoid(), lat, lon);
    const auto there = to_nad27.Apply(lat, lon, H);
    double slat = 39.1178, slon = -106.4454, sh = 4401.0 + N;  // the same place by the shift alone
    shift.Apply(slat, slon, sh);
    EXPECT_NEAR(lat, slat, 1e-12);
    EXPECT_NEAR(lon, slon, 1e-12);
    EXPECT_NEAR(H, sh, 1e-8);
    const auto back = to_wgs84.Apply(lat, lon, H);
    EXPECT_NEAR(lat, 39.1178, 1e-12);
    EXPECT_NEAR(lon, -106.4454, 1e-12);
    EXPECT_NEAR(H, 4401.0, 1e-8);
    for (const auto& q : {there, back}) {
        EXPECT_TRUE(q.in_area);
        EXPECT_NEAR(q.accuracy.horizontal90, shift.AccuracyAt(39.1178, -106.4454).horizontal90, 1e-6);
        EXPECT_TRUE(std::isnan(q.accuracy.vertical90));
    }
}

// What is known of a point's accuracy: the shifts' published figures, zero where nothing moves, and
// NaN ("not published") where no one gave a figure. WGS 72's table row has zero accuracies for a
// shift of some 13 m: reporting them as 0.000 m said the shift was exact.
TEST(GeodeticTransform, AnAccuracyNobodyPublishedIsUnknownNotZero) {
    constexpr double kUnknown = -1.0;  // stands for NaN in the table
    const GeodeticDatums w72{SE_W72_HDATUM, SE_WGS84E_VDATUM};
    const double nasc_h90 = 11.424, nasc_v90 = 8.915;  // NAD 27 CONUS: 5, 5, 6 m per axis, at the point
    const struct {
        const char* name;
        GeodeticDatums from, to;
        double horizontal90, vertical90;  // metres, to a millimetre
    } rows[] = {
        {"one datum, one kind of height: nothing moves", kW84Ellipsoid, kW84Ellipsoid, 0.0, 0.0},
        {"NAD 27 to WGS 84: the agency's figures", kNascEllipsoid, kW84Ellipsoid, nasc_h90, nasc_v90},
        {"both above the geoid: the geoid cancels", kNascMsl, kW84Msl, nasc_h90, nasc_v90},
        {"WGS 84 to the geoid: exact position, the geoid's error unknown", kW84Ellipsoid, kW84Msl, 0.0, kUnknown},
        {"NAD 27 on its ellipsoid to WGS 84 above the geoid", kNascEllipsoid, kW84Msl, nasc_h90, kUnknown},
        {"WGS 72: seven parameters with no accuracy published", w72, kW84Ellipsoid, kUnknown, kUnknown},
        {"WGS 72 to NAD 27: one unknown half makes the whole unknown", w72, kNascEllipsoid, kUnknown, kUnknown},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const GeodeticTransform t = Make(row.from, row.to);
        double lat = 39.1178, lon = -106.4454, h = 4401.0;
        const PointQuality q = t.Apply(lat, lon, h);
        const auto expect = [](double value, double expected) {
            if (expected == kUnknown) {
                EXPECT_TRUE(std::isnan(value)) << value;
            } else {
                EXPECT_NEAR(value, expected, 5e-4);
            }
        };
        expect(q.accuracy.horizontal90, row.horizontal90);
        expect(q.accuracy.vertical90, row.vertical90);
    }
}

TEST(GeodeticTransform, SpheresConvertOnlyToThemselves) {
    GeodeticTransform t;
    std::string error;
    const GeodeticDatums coa{SE_SPHERICAL_COA_HDATUM, SE_SPHERICAL_COA_VDATUM};
    EXPECT_TRUE(t.Init(coa, coa, "", &error)) << error;
    EXPECT_TRUE(t.identity());
    for (auto [from, to] : {std::pair{coa, kW84Msl},
                            {kW84Msl, coa},
                            {coa, GeodeticDatums{SE_SPHERICAL_COA_HDATUM, SE_MSL_VDATUM}},
                            {kW84Ellipsoid, GeodeticDatums{SE_W84_HDATUM, SE_SPHERICAL_MMR_VDATUM}}}) {
        error.clear();
        EXPECT_FALSE(t.Init(from, to, "", &error));
        EXPECT_NE(error.find("sphere"), std::string::npos) << error;
    }
}

// A height that has to move with no grid to move it by is an error naming the file; heights that
// do not move need no grid.
TEST(GeodeticTransform, AMissingGridIsAnErrorOnlyWhereAHeightMoves) {
    const std::string missing = ::testing::TempDir() + "missing_egm96.gtx";
    GeodeticTransform t;
    std::string error;
    EXPECT_FALSE(t.Init(kW84Msl, kW84Ellipsoid, missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_TRUE(t.Init(kNascMsl, kW84Msl, missing, &error)) << error;
    EXPECT_TRUE(t.Init(kNascEllipsoid, kW84Ellipsoid, missing, &error)) << error;
}

TEST(GeodeticTransform, RefusesValuesThatNameNoDatum) {
    GeodeticTransform t;
    std::string error;
    EXPECT_FALSE(t.Init({191, SE_MSL_VDATUM}, kW84Msl, "", &error));
    EXPECT_FALSE(t.Init(kW84Msl, {SE_W84_HDATUM, 11}, "", &error));
    EXPECT_FALSE(t.Init(kW84Msl, {SE_W84_HDATUM, -1}, "", &error));
}

}  // namespace
