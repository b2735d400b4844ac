// No NaN or infinity is reported as a success: a finite input whose result would not be finite is
// refused with SE_COORD_INVALID_ORIGINAL_COORD, each case beside a neighbour just inside the range
// the pair can represent, which still converts to a finite result. Inputs that hold a NaN or an
// infinity themselves keep their own rules (refused by computing steps, copied by copies).
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"

namespace {

using namespace quillon::test;

SE_COORD_SYSTEM_PARAMETERS Lcc3345() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_LCC_COORD_SYSTEM;
    p.parameters.lcc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 33.0, 45.0, 23.0, -96.0, SE_METERS};
    return p;
}

SE_COORD_SYSTEM_PARAMETERS Ec(double false_easting) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_EC_COORD_SYSTEM;
    p.parameters.ec = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 10.0, 20.0, false_easting, 0.0, 1.0, SE_METERS};
    return p;
}

bool AllFinite(const SE_COORD_3D& c) {
    const double* v = &c.coordinate.ec.easting;  // every system checked here holds three doubles first
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

TEST(FiniteResults, aResultThatIsNotFiniteIsRefusedAndItsNeighbourInsideConverts) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct Row {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS from, to;
        SE_COORD_3D in;
        SE_COORD_STATUS_CODE expected;
    } rows[] = {
        // Geocentric x² overflows from about 1.3e154 m.
        {"GCC to GDC, x 1e155", Gcc(), Gdc(), GccPoint(1e155, 0, 0), SE_COORD_INVALID_ORIGINAL_COORD},
        {"GCC to GDC, x 1e153", Gcc(), Gdc(), GccPoint(1e153, 0, 0), SE_COORD_SUCCESS},
        {"PS north to GDC, easting 1e155", Ps(SE_NORTH_POLE), Gdc(), PlanePoint(SE_PS_COORD_SYSTEM, 1e155, 0),
         SE_COORD_INVALID_ORIGINAL_COORD},
        {"PS north to GDC, easting 1e153", Ps(SE_NORTH_POLE), Gdc(), PlanePoint(SE_PS_COORD_SYSTEM, 1e153, 0),
         SE_COORD_SUCCESS},
        {"LCC 33/45 to GDC, easting 1e154", Lcc3345(), Gdc(), PlanePoint(SE_LCC_COORD_SYSTEM, 1e154, 0),
         SE_COORD_INVALID_ORIGINAL_COORD},
        {"LCC 33/45 to GDC, easting 1e100 (at the pole, but finite)", Lcc3345(), Gdc(),
         PlanePoint(SE_LCC_COORD_SYSTEM, 1e100, 0), SE_COORD_SUCCESS},
        {"TM to GDC, easting 1e60", Tm(40, 9), Gdc(), PlanePoint(SE_TM_COORD_SYSTEM, 1e60, 0),
         SE_COORD_INVALID_ORIGINAL_COORD},
        {"TM to GDC, easting 1e6", Tm(40, 9), Gdc(), PlanePoint(SE_TM_COORD_SYSTEM, 1e6, 0), SE_COORD_SUCCESS},
        {"PS to LCC, easting 1e20: the second stage overflows", Ps(SE_NORTH_POLE), Lcc3345(),
         PlanePoint(SE_PS_COORD_SYSTEM, 1e20, 0), SE_COORD_INVALID_ORIGINAL_COORD},
        {"PS to LCC, easting 1e15", Ps(SE_NORTH_POLE), Lcc3345(), PlanePoint(SE_PS_COORD_SYSTEM, 1e15, 0),
         SE_COORD_SUCCESS},
        {"GDC to LCC 33/45 at latitude -90, the cone's far point", Gdc(), Lcc3345(), GdcPoint(0, -90, 0),
         SE_COORD_INVALID_ORIGINAL_COORD},
        {"GDC to LCC 33/45 at latitude -89.9999", Gdc(), Lcc3345(), GdcPoint(0, -89.9999, 0), SE_COORD_SUCCESS},
        {"GDC metres to feet, elevation 1e308", Gdc(), Gdc(SE_W84_HDATUM, SE_FEET), GdcPoint(0, 0, 1e308),
         SE_COORD_INVALID_ORIGINAL_COORD},
        {"GDC metres to feet, elevation 5e307", Gdc(), Gdc(SE_W84_HDATUM, SE_FEET), GdcPoint(0, 0, 5e307),
         SE_COORD_SUCCESS},
        {"EC offset past the largest double", Ec(-1e308), Ec(1e308), PlanePoint(SE_EC_COORD_SYSTEM, 1e308, 0),
         SE_COORD_INVALID_ORIGINAL_COORD},
        {"EC offset just inside", Ec(-1e300), Ec(1e300), PlanePoint(SE_EC_COORD_SYSTEM, 1e300, 0), SE_COORD_SUCCESS},
        // A copy passes a NaN through as before: only a value that was finite and is no longer fails.
        {"GDC to GDC copies a NaN elevation", Gdc(), Gdc(SE_W84_HDATUM, SE_FEET), GdcPoint(0, 0, kNaN),
         SE_COORD_SUCCESS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SE_COORD_STATUS_CODE created = SE_COORD_FAILURE;
        const Constants k = Create(row.from, row.to, &created);
        ASSERT_EQ(created, SE_COORD_SUCCESS);
        SE_COORD_3D out{};
        EXPECT_EQ(SE_ConvertCoordinate(k.get(), &row.in, &out), row.expected);
        if (row.expected == SE_COORD_SUCCESS && AllFinite(row.in)) {
            EXPECT_TRUE(AllFinite(out));
        } else if (row.expected != SE_COORD_SUCCESS) {
            EXPECT_FALSE(AllFinite(out)) << "the refused result is left in the output";
        }
    }
}

}  // namespace
