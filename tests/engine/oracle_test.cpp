// GeographicLib as an independent oracle: UTM and geocentric results on random points over every
// zone and latitude band, the fast/exact geocentric shell on every ellipsoid datum, and the
// agreement envelope of the classical transverse Mercator series with the exact projection.
#include <cmath>
#include <random>
#include <string>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"

namespace {

using namespace quillon::test;

// Sends each point both to GeographicLib and to SE_ConvertCoordinate, whose constants come from
// Create, and bounds the difference. Inverse conversions start from the oracle's coordinates, not
// from the library's own forward result, so a forward error can neither hide nor cause an inverse
// one. The random tests draw through one generator with a fixed seed, so the order of the draws
// decides the points; the others walk fixed grids. GeographicLib takes latitude first, while
// GdcPoint and GroundDistance take longitude first.
double Uniform(std::mt19937_64& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

TEST(GeographicLibOracle, UtmInEveryZoneAndBand) {
    const Constants forward = Create(Gdc(), Utm());
    const Constants inverse = Create(Utm(), Gdc());
    std::mt19937_64 rng(20240611);
    for (int zone = 1; zone <= 60; ++zone) {
        // Zones are six degrees wide and counted from 180 west, so zone 1 is centred on -177, zone
        // 31 on 3 and zone 60 on 177.
        const double central = 6.0 * zone - 183.0;
        for (double band = -80.0; band <= 72.0; band += 8.0) {
            const double band_top = band == 72.0 ? 84.0 : band + 8.0;  // band X is 12 degrees
            for (int n = 0; n < 4; ++n) {
                // Staying 0.001 degree inside the zone's edges keeps the zone the library picks
                // for itself equal to the loop's, and keeps zones 1 and 60 off the 180 degree
                // meridian.
                const double lon = central + Uniform(rng, -2.999, 2.999);
                const double lat = Uniform(rng, band, band_top);
                SCOPED_TRACE("zone " + std::to_string(zone) + " lon " + std::to_string(lon) + " lat " +
                             std::to_string(lat));
                int oracle_zone = 0;
                bool northp = false;
                double x = 0, y = 0, gamma = 0, k = 0;
                // The zone is passed in because GeographicLib's standard choice follows the
                // widened zones off Norway and around Svalbard. At 60 N, 4 E it would pick zone
                // 32, while this test expects the plain six-degree zone 31.
                GeographicLib::UTMUPS::Forward(lat, lon, oracle_zone, northp, x, y, gamma, k, zone);

                const SE_COORD_3D gdc = GdcPoint(lon, lat, 0);
                SE_COORD_3D utm{};
                ASSERT_EQ(SE_ConvertCoordinate(forward.get(), &gdc, &utm), SE_COORD_SUCCESS);
                EXPECT_EQ(utm.coordinate.utm.zone, zone);
                EXPECT_EQ(utm.coordinate.utm.hemisphere == SE_NORTHERN_HEMISPHERE, northp);
                // The envelope of the series within a zone (see TransverseMercatorEnvelope).
                EXPECT_LT(std::hypot(utm.coordinate.utm.easting - x, utm.coordinate.utm.northing - y), 2.1e-3);

                const SE_COORD_3D exact =
                    UtmPoint(zone, northp ? SE_NORTHERN_HEMISPHERE : SE_SOUTHERN_HEMISPHERE, x, y);
                SE_COORD_3D back{};
                ASSERT_EQ(SE_ConvertCoordinate(inverse.get(), &exact, &back), SE_COORD_SUCCESS);
                double oracle_lat = 0, oracle_lon = 0;
                GeographicLib::UTMUPS::Reverse(zone, northp, x, y, oracle_lat, oracle_lon);
                // Half a millimetre suffices for offsets up to 2.999 degrees: the largest inverse
                // bound for 2.5 to 3.0 degrees in TransverseMercatorEnvelope is 0.44 mm.
                EXPECT_LT(
                    GroundDistance(oracle_lon, oracle_lat, back.coordinate.gdc.longitude, back.coordinate.gdc.latitude),
                    0.5e-3);
            }
        }
    }
}

TEST(GeographicLibOracle, GeocentricOnRandomPoints) {
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    const Constants to_gcc = Create(Gdc(), Gcc());
    const Constants to_gdc = Create(Gcc(), Gdc());
    std::mt19937_64 rng(7);
    // Heights and their tolerance are in metres; 1e-8 degree of latitude is about 1.1 mm on the
    // ground, 1e-11 about a micrometre. The gaps from 50000 to 50010 and from -10010 to -10000
    // keep the draws away from the switch between methods, whose tolerances differ;
    // ShellBoundaryOnEveryEllipsoidDatum covers that stretch.
    const struct {
        const char* name;
        double low, high;
        double degrees, metres;
    } shells[] = {
        {"inside the shell (fast method)", -10000.0, 50000.0, 1e-8, 0.5e-3},
        {"above the shell (exact method)", 50010.0, 1.0e6, 1e-11, 0.05e-3},
        {"below the shell (exact method)", -1.0e6, -10010.0, 1e-11, 0.05e-3},
        {"far out (exact method)", 1.0e7, 4.0e7, 1e-11, 0.05e-3},
    };
    for (const auto& shell : shells) {
        SCOPED_TRACE(shell.name);
        for (int n = 0; n < 2000; ++n) {
            const double lat = Uniform(rng, -90, 90);
            const double lon = Uniform(rng, -180, 180);
            const double h = Uniform(rng, shell.low, shell.high);
            double X = 0, Y = 0, Z = 0;
            earth.Forward(lat, lon, h, X, Y, Z);

            const SE_COORD_3D gdc = GdcPoint(lon, lat, h);
            SE_COORD_3D gcc{};
            ASSERT_EQ(SE_ConvertCoordinate(to_gcc.get(), &gdc, &gcc), SE_COORD_SUCCESS);
            // N by two Newton steps is short by up to about 0.1 mm at the poles.
            EXPECT_LT(std::hypot(gcc.coordinate.gcc.x - X, gcc.coordinate.gcc.y - Y, gcc.coordinate.gcc.z - Z), 0.2e-3)
                << lat << " " << lon << " " << h;

            // The oracle's X, Y, Z go in, not gcc: the forward's shortfall of up to 0.1 mm near
            // the poles would by itself exceed the 0.05 mm allowed for the exact method's height.
            const SE_COORD_3D exact = GccPoint(X, Y, Z);
            SE_COORD_3D back{};
            ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &exact, &back), SE_COORD_SUCCESS);
            EXPECT_NEAR(back.coordinate.gdc.latitude, lat, shell.degrees) << lat << " " << lon << " " << h;
            EXPECT_NEAR(back.coordinate.gdc.longitude, lon, 1e-11);
            EXPECT_NEAR(back.coordinate.gdc.elevation, h, shell.metres) << lat << " " << lon << " " << h;
        }
    }
}

TEST(GeographicLibOracle, ShellBoundaryOnEveryEllipsoidDatum) {
    // Just inside and just outside both boundaries of the fast method's shell, on every datum but
    // the spheres and 171 (which borrows the WGS 84 set: see ModifiedFischer...).
    for (int datum = 0; datum < SE_SPHERICAL_ACM_HDATUM; ++datum) {
        if (datum == SE_SOA_HDATUM) continue;
        SCOPED_TRACE("datum " + std::to_string(datum));
        const Constants to_gdc = Create(Gcc(), Gdc(datum));
        ASSERT_TRUE(to_gdc);
        // a and f are read back from the constants under test, so the oracle follows whichever
        // ellipsoid the datum selects. What is checked is the method, not the table's figures.
        const double a = to_gdc->ellipsoid[0];
        const double f = to_gdc->ellipsoid[1];
        const GeographicLib::Geocentric earth(a, f);
        // The two heights of a pair lie two metres apart across one boundary. Both sides get the
        // fast method's looser tolerances, so the result must hold whichever method a point falls
        // to.
        for (double h : {-10006.0, -10004.0, 50004.0, 50006.0}) {
            for (double lat = -89.5; lat <= 90; lat += 8.5) {
                double X = 0, Y = 0, Z = 0;
                earth.Forward(lat, 25.0, h, X, Y, Z);
                const SE_COORD_3D gcc = GccPoint(X, Y, Z);
                SE_COORD_3D out{};
                ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &gcc, &out), SE_COORD_SUCCESS);
                EXPECT_NEAR(out.coordinate.gdc.latitude, lat, 1e-8) << h << " " << lat;
                EXPECT_NEAR(out.coordinate.gdc.elevation, h, 0.5e-3) << h << " " << lat;
            }
        }
    }
}

// The points lie on the surface of the datum's true ellipsoid, so the returned elevation is itself
// the height error, and one meridian is enough for a figure of revolution. The worst errors are
// bounded from below too: a change that made this datum accurate would fail just as one that made
// it worse.
TEST(GeographicLibOracle, ModifiedFischerAnomalyAgainstTheExactSolution) {
    const Constants to_gdc = Create(Gcc(), Gdc(SE_SOA_HDATUM));
    const GeographicLib::Geocentric earth(6378155.0, 1 / 298.3);
    double worst_degrees = 0, worst_metres = 0;
    for (double lat = -89; lat <= 89; lat += 0.5) {
        double X = 0, Y = 0, Z = 0;
        earth.Forward(lat, 0, 0, X, Y, Z);
        const SE_COORD_3D gcc = GccPoint(X, Y, Z);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(to_gdc.get(), &gcc, &out), SE_COORD_SUCCESS);
        worst_degrees = std::fmax(worst_degrees, std::fabs(out.coordinate.gdc.latitude - lat));
        worst_metres = std::fmax(worst_metres, std::fabs(out.coordinate.gdc.elevation));
    }
    // About 3e-5 degree and 3 m: the defined result of the borrowed coefficient set.
    EXPECT_GT(worst_degrees, 1e-5);
    EXPECT_LT(worst_degrees, 5e-5);
    EXPECT_GT(worst_metres, 1.0);
    EXPECT_LT(worst_metres, 5.0);
}

// Agreement of the classical series with GeographicLib's exact transverse Mercator (WGS 84,
// k0 0.9996), by distance from the central meridian and latitude. Forward: distance between the
// projected points; inverse: ground distance between the series' inverse of the exact projected
// point and the original point. The bounds are the measured envelope with a small margin; the
// README's accuracy table lists the measured values.
TEST(GeographicLibOracle, TransverseMercatorEnvelope) {
    // Six edges make five bins. The last stops just short of 3.5 degrees, past which the
    // conversion to TM refuses a point, so rounding in the computed longitude cannot trip the
    // ASSERT.
    const double distance_edges[] = {0.0, 1.0, 2.0, 2.5, 3.0, 3.4999999};
    const double latitude_edges[] = {0.0, 20.0, 40.0, 60.0, 84.0};
    // [distance bin][latitude bin], millimetres.
    const double forward_bound_mm[5][4] = {
        {0.01, 0.35, 1.8, 2.1}, {0.01, 0.35, 1.8, 2.1}, {0.04, 0.35, 1.8, 2.1},
        {0.12, 0.35, 1.8, 2.1}, {0.33, 0.37, 1.8, 2.1},
    };
    const double inverse_bound_mm[5][4] = {
        {0.01, 0.01, 0.01, 0.01}, {0.012, 0.022, 0.027, 0.026}, {0.055, 0.11, 0.13, 0.13},
        {0.19, 0.37, 0.44, 0.43}, {0.53, 1.04, 1.24, 1.22},
    };
    const GeographicLib::TransverseMercatorExact& exact = GeographicLib::TransverseMercatorExact::UTM();
    const double central = 15.0;
    const Constants forward = Create(Gdc(), Tm(0, central));
    const Constants inverse = Create(Tm(0, central), Gdc());
    for (int d = 0; d < 5; ++d) {
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE("distance bin " + std::to_string(d) + ", latitude bin " + std::to_string(b));
            double worst_forward = 0, worst_inverse = 0;
            // Thirteen by thirteen points per bin, both edges included, so neighbouring bins share
            // their border points. With d = 2 and p = 6 the longitude is 15 + 2 + 0.5 * 6 / 12 =
            // 17.25.
            for (int p = 0; p <= 12; ++p) {
                for (int q = 0; q <= 12; ++q) {
                    const double lon =
                        central + distance_edges[d] + (distance_edges[d + 1] - distance_edges[d]) * p / 12;
                    const double lat = latitude_edges[b] + (latitude_edges[b + 1] - latitude_edges[b]) * q / 12;
                    double x = 0, y = 0;
                    exact.Forward(central, lat, lon, x, y);
                    const SE_COORD_3D gdc = GdcPoint(lon, lat, 0);
                    SE_COORD_3D tm{};
                    ASSERT_EQ(SE_ConvertCoordinate(forward.get(), &gdc, &tm), SE_COORD_SUCCESS) << lon << " " << lat;
                    worst_forward = std::fmax(worst_forward,
                                              std::hypot(tm.coordinate.tm.easting - x, tm.coordinate.tm.northing - y));
                    const SE_COORD_3D exact_tm = PlanePoint(SE_TM_COORD_SYSTEM, x, y, 0);
                    SE_COORD_3D back{};
                    ASSERT_EQ(SE_ConvertCoordinate(inverse.get(), &exact_tm, &back), SE_COORD_SUCCESS);
                    worst_inverse = std::fmax(worst_inverse, GroundDistance(lon, lat, back.coordinate.gdc.longitude,
                                                                            back.coordinate.gdc.latitude));
                }
            }
            EXPECT_LT(worst_forward * 1e3, forward_bound_mm[d][b]);
            EXPECT_LT(worst_inverse * 1e3, inverse_bound_mm[d][b]);
        }
    }
}

}  // namespace
