// The conversion frame: argument statuses in their order, the tag checks of TM, UTM and GM
// inputs, unknown path codes, the second stage, and the refusal of NaN and infinite inputs.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>
#include <quillon/se_units.h>

#include "records.h"
#include "steps.h"
#include "system_parameters.h"

namespace {

using namespace quillon::test;

TEST(ConvertCoordinate, ArgumentStatusesInOrder) {
    const Constants k = Create(Gdc(), Utm());
    const SE_COORD_3D in = GdcPoint(10, 45, 0);
    SE_COORD_3D out{};
    EXPECT_EQ(SE_ConvertCoordinate(nullptr, nullptr, nullptr), SE_COORD_INVALID_DEST_COORD);
    EXPECT_EQ(SE_ConvertCoordinate(k.get(), &in, nullptr), SE_COORD_INVALID_DEST_COORD);
    EXPECT_EQ(SE_ConvertCoordinate(nullptr, nullptr, &out), SE_COORD_INVALID_ORIGINAL_COORD);
    EXPECT_EQ(SE_ConvertCoordinate(k.get(), nullptr, &out), SE_COORD_INVALID_ORIGINAL_COORD);
    EXPECT_EQ(SE_ConvertCoordinate(nullptr, &in, &out), SE_COORD_INVALID_COORD_SYSTEM_PAIR);
    EXPECT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), SE_COORD_SUCCESS);
}

TEST(ConvertCoordinate, InvalidInputIsRefusedBeforeTheConstants) {
    const SE_COORD_3D bad = GdcPoint(10, 95, 0);
    SE_COORD_3D out{};
    EXPECT_EQ(SE_ConvertCoordinate(nullptr, &bad, &out), SE_COORD_INVALID_ORIGINAL_COORD);
}

TEST(ConvertCoordinate, InputSystemAgainstThePath) {
    SE_COORD_SYSTEM_PARAMETERS gm = ValidParameters(SE_GM_COORD_SYSTEM);
    SE_COORD_3D gm_point{};
    gm_point.coord_system = SE_GM_COORD_SYSTEM;
    gm_point.coordinate.gm = {10, 20, 6371000};
    const SE_COORD_3D tm = PlanePoint(SE_TM_COORD_SYSTEM, 1000, 2000, 0);
    const SE_COORD_3D utm = UtmPoint(32, SE_NORTHERN_HEMISPHERE, 500000, 5000000);
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        SE_COORD_3D input;
        SE_COORD_STATUS_CODE status;
    } rows[] = {
        {"GM coordinate with GM constants", gm, gm, gm_point, SE_COORD_INVALID_ORIGINAL_COORD},
        {"GM coordinate with GDC constants", Gdc(), Utm(), gm_point, SE_COORD_INVALID_ORIGINAL_COORD},
        {"TM coordinate, TM to GDC", Tm(40, 9), Gdc(), tm, SE_COORD_SUCCESS},
        {"TM coordinate, TM to TM", Tm(40, 9), Tm(40, 9, 0.9996, 1.0), tm, SE_COORD_SUCCESS},
        {"TM coordinate, GDC to UTM", Gdc(), Utm(), tm, SE_COORD_UNSUPPORTED},
        {"TM coordinate, UTM to GDC", Utm(), Gdc(), tm, SE_COORD_UNSUPPORTED},
        {"UTM coordinate, UTM to GDC", Utm(), Gdc(), utm, SE_COORD_SUCCESS},
        {"UTM coordinate, UTM to UTM", Utm(), Utm(SE_W84_HDATUM, 1.0), utm, SE_COORD_SUCCESS},
        {"UTM coordinate, TM to GDC", Tm(40, 9), Gdc(), utm, SE_COORD_UNSUPPORTED},
        {"UTM coordinate, GDC to UTM", Gdc(), Utm(), utm, SE_COORD_UNSUPPORTED},
        {"UTM coordinate, UTM to TM", Utm(), Tm(40, 9), utm, SE_COORD_SUCCESS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, row.destination);
        ASSERT_TRUE(k);
        SE_COORD_3D out{};
        EXPECT_EQ(SE_ConvertCoordinate(k.get(), &row.input, &out), row.status);
    }
}

TEST(ConvertCoordinate, UnknownPathCodes) {
    // A record not made by create: path codes outside 1..27, second codes that are no forward step.
    const Constants made = Create(Gdc(), Utm());
    SE_CONVERSION_CONSTANTS k = *made;
    const SE_COORD_3D in = GdcPoint(10, 45, 0);
    SE_COORD_3D out{};
    for (int code : {0, -1, 28, 1000}) {
        k.first_stage.path_code = code;
        EXPECT_EQ(SE_ConvertCoordinate(&k, &in, &out), SE_COORD_INVALID_COORD_SYSTEM_PAIR) << code;
    }
    k.first_stage.path_code = 16;  // GDC to GDC gives a valid geodetic first result
    for (int code : {1, 2, 4, 7, 9, 10, 12, 14, 27, -3, 99}) {
        k.second_stage.path_code = code;
        EXPECT_EQ(SE_ConvertCoordinate(&k, &in, &out), SE_COORD_INVALID_COORD_SYSTEM_PAIR) << code;
    }
}

TEST(ConvertCoordinate, TwoStagePairsAreTheCompositionOfTheirSteps) {
    // Each pair against its two single steps run one after the other; the elevation is converted
    // from the source's units to the destination's exactly once.
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        SE_COORD_3D input;
        SE_HORIZONTAL_DATUM_ENUM pair_datum;
    } rows[] = {
        {"TM (feet) to UTM (metres)", Tm(40, 9, 0.9996, 0, 0, SE_W84_HDATUM, SE_FEET),
         Utm(SE_W84_HDATUM, 0, 0, SE_METERS), PlanePoint(SE_TM_COORD_SYSTEM, 150000, 600000, 1000), SE_W84_HDATUM},
        {"UTM (metres) to TM (feet)", Utm(SE_W84_HDATUM, 0, 0, SE_METERS),
         Tm(40, 9, 0.9996, 0, 0, SE_W84_HDATUM, SE_FEET), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 500000, 4900000, 100),
         SE_W84_HDATUM},
        {"GCC to UTM (feet)", Gcc(), Utm(SE_W84_HDATUM, 0, 0, SE_FEET), GccPoint(4000000, 800000, 4900000),
         SE_W84_HDATUM},
        {"UTM to GCC", Utm(), Gcc(), UtmPoint(21, SE_SOUTHERN_HEMISPHERE, 407650.3967, 6237393.3400, 20),
         SE_W84_HDATUM},
        {"GCC to TM on Clarke 1866", Gcc(), Tm(40, -100, 0.9996, 0, 0, SE_NAS_C_HDATUM),
         GccPoint(-850000, -4820000, 4078000), SE_NAS_C_HDATUM},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The intermediate geodetic system carries the destination's units, as the second stage does.
        const SE_COORD_SYSTEM_PARAMETERS middle = Gdc(row.pair_datum, SE_DistanceUnitsOfSystem(&row.destination));
        const Constants pair = Create(row.source, row.destination);
        const Constants first = Create(row.source, middle);
        const Constants second = Create(middle, row.destination);
        ASSERT_TRUE(pair && first && second);
        SE_COORD_3D direct{};
        SE_COORD_3D gdc{};
        SE_COORD_3D composed{};
        ASSERT_EQ(SE_ConvertCoordinate(pair.get(), &row.input, &direct), SE_COORD_SUCCESS);
        ASSERT_EQ(SE_ConvertCoordinate(first.get(), &row.input, &gdc), SE_COORD_SUCCESS);
        ASSERT_EQ(SE_ConvertCoordinate(second.get(), &gdc, &composed), SE_COORD_SUCCESS);
        // Field by field (padding bytes of the in-place second stage keep earlier bytes).
        ASSERT_EQ(direct.coord_system, composed.coord_system);
        const auto& d = direct.coordinate;
        const auto& c = composed.coordinate;
        switch (direct.coord_system) {
        case SE_UTM_COORD_SYSTEM:
            EXPECT_EQ(d.utm.zone, c.utm.zone);
            EXPECT_EQ(d.utm.hemisphere, c.utm.hemisphere);
            EXPECT_EQ(d.utm.easting, c.utm.easting);
            EXPECT_EQ(d.utm.northing, c.utm.northing);
            EXPECT_EQ(d.utm.elevation, c.utm.elevation);
            break;
        default:  // GCC, TM: three doubles
            EXPECT_EQ(d.gcc.x, c.gcc.x);
            EXPECT_EQ(d.gcc.y, c.gcc.y);
            EXPECT_EQ(d.gcc.z, c.gcc.z);
            break;
        }
    }
    // The elevation figures themselves: 1000 ft is 304.8 m.
    const Constants tm_utm = Create(Tm(40, 9, 0.9996, 0, 0, SE_W84_HDATUM, SE_FEET), Utm());
    const SE_COORD_3D tm = PlanePoint(SE_TM_COORD_SYSTEM, 150000, 600000, 1000);
    SE_COORD_3D out{};
    ASSERT_EQ(SE_ConvertCoordinate(tm_utm.get(), &tm, &out), SE_COORD_SUCCESS);
    EXPECT_DOUBLE_EQ(out.coordinate.utm.elevation, 304.8);
}

TEST(ConvertCoordinate, SecondStageDifferences) {
    // GDC to TM as the second stage makes no range check: a UTM point far from the TM meridian
    // converts; as a first stage the same geodetic point is refused.
    const Constants utm_tm = Create(Utm(), Tm(0, 100));
    const SE_COORD_3D utm = UtmPoint(32, SE_NORTHERN_HEMISPHERE, 500000, 4983436.7688);
    SE_COORD_3D out{};
    EXPECT_EQ(SE_ConvertCoordinate(utm_tm.get(), &utm, &out), SE_COORD_SUCCESS);
    const Constants gdc_tm = Create(Gdc(), Tm(0, 100));
    const SE_COORD_3D gdc = GdcPoint(9, 45, 0);
    EXPECT_EQ(SE_ConvertCoordinate(gdc_tm.get(), &gdc, &out), SE_COORD_INVALID_ORIGINAL_COORD);

    // GDC to UTM as the second stage refuses an absolute longitude above 180 (status 2); the
    // inverse of TM does not bring its longitude back into -180..180.
    const Constants tm_utm = Create(Tm(0, 179), Utm());
    const SE_COORD_3D east = PlanePoint(SE_TM_COORD_SYSTEM, 300000, 1000, 0);
    const Constants tm_gdc = Create(Tm(0, 179), Gdc());
    ASSERT_EQ(SE_ConvertCoordinate(tm_gdc.get(), &east, &out), SE_COORD_SUCCESS);
    ASSERT_GT(out.coordinate.gdc.longitude, 180.0);
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinate(tm_utm.get(), &east, &out);
    EXPECT_EQ(status, SE_COORD_INVALID_ORIGINAL_COORD);  // the first result fails validation

    // A first-stage refusal ends the conversion without the second stage.
    const Constants gcc_utm = Create(Gcc(), Utm());
    const SE_COORD_3D centre = GccPoint(0, 0, 0);
    EXPECT_EQ(SE_ConvertCoordinate(gcc_utm.get(), &centre, &out), SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS);
    const SE_COORD_3D north_of_84 = GccPoint(0, 0, 6356752.314245179);
    EXPECT_EQ(SE_ConvertCoordinate(gcc_utm.get(), &north_of_84, &out), SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS);
}

// Regression rows: before the frame checked them, these inputs came back with status 0 and NaN
// in the result (no range check covers geocentric x, y, z, eastings, northings or elevations).
TEST(ConvertCoordinate, NonFiniteInputsOfComputedStepsAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        SE_COORD_3D input;
    } rows[] = {
        {"GCC x NaN", Gcc(), Gdc(), GccPoint(nan, 0, 6400000)},
        {"GCC y infinite", Gcc(), Gdc(), GccPoint(6400000, inf, 0)},
        {"GCC z NaN, two stages", Gcc(), Utm(), GccPoint(6400000, 0, nan)},
        {"GDC elevation NaN to GCC", Gdc(), Gcc(), GdcPoint(10, 45, nan)},
        {"GDC elevation infinite to UTM", Gdc(), Utm(), GdcPoint(10, 45, -inf)},
        {"GDC elevation NaN to TM", Gdc(), Tm(40, 9), GdcPoint(10, 45, nan)},
        {"UTM easting NaN", Utm(), Gdc(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, nan, 4983436.0)},
        {"UTM northing NaN", Utm(), Gdc(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 578815.0, nan)},
        {"UTM elevation infinite", Utm(), Gdc(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 578815.0, 4983436.0, inf)},
        {"TM easting infinite", Tm(40, 9), Gdc(), PlanePoint(SE_TM_COORD_SYSTEM, inf, 0, 0)},
        {"TM northing NaN", Tm(40, 9), Utm(), PlanePoint(SE_TM_COORD_SYSTEM, 0, nan, 0)},
        {"TM elevation NaN", Tm(40, 9), Gdc(), PlanePoint(SE_TM_COORD_SYSTEM, 0, 0, nan)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, row.destination);
        ASSERT_TRUE(k);
        SE_COORD_3D out{};
        EXPECT_EQ(SE_ConvertCoordinate(k.get(), &row.input, &out), SE_COORD_INVALID_ORIGINAL_COORD);
    }
}

TEST(ConvertCoordinate, LccConeWithoutConstantIsRefusedAtCreate) {
    SE_COORD_SYSTEM_PARAMETERS lcc = ValidParameters(SE_LCC_COORD_SYSTEM);
    lcc.parameters.lcc.first_standard_parallel = 1.0;
    lcc.parameters.lcc.second_standard_parallel = -1.0;
    SE_COORD_STATUS_CODE status = -1;
    EXPECT_FALSE(Create(lcc, Gdc(), &status));
    EXPECT_EQ(status, SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS);
    EXPECT_FALSE(Create(Utm(), lcc, &status));
    EXPECT_EQ(status, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS);
}

}  // namespace
