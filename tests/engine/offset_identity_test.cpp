// Offset and identity pairs: the false-origin sign convention, units of the height component,
// the compared fields, whole-record copies and the refusal of GM coordinates.
#include <cstring>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"
#include "system_parameters.h"

namespace {

using namespace quillon::test;

// Starts from the valid EC record and overwrites only the false origins and the units. Two systems
// built here therefore agree in latitude, longitude, scale factor and both datums, which create
// compares, so the pair is accepted as an offset pair.
SE_COORD_SYSTEM_PARAMETERS Ec(double false_easting, double false_northing, SE_DISTANCE_UNITS_ENUM units = SE_METERS) {
    SE_COORD_SYSTEM_PARAMETERS p = ValidParameters(SE_EC_COORD_SYSTEM);
    p.parameters.ec.false_easting = false_easting;
    p.parameters.ec.false_northing = false_northing;
    p.parameters.ec.distance_units = units;
    return p;
}

// Same scheme as Ec, but with no default for the units, so each LTP row states them on both sides.
// Azimuth, latitude and longitude stay as ValidParameters sets them, since a difference in one of
// those makes create refuse the pair.
SE_COORD_SYSTEM_PARAMETERS Ltp(double false_easting, double false_northing, SE_DISTANCE_UNITS_ENUM units) {
    SE_COORD_SYSTEM_PARAMETERS p = ValidParameters(SE_LTP_COORD_SYSTEM);
    p.parameters.ltp.false_easting = false_easting;
    p.parameters.ltp.false_northing = false_northing;
    p.parameters.ltp.distance_units = units;
    return p;
}

// Replaces the whole gcs member, so both origins come from the arguments. There is no unit field
// to set, which is why the GCS row expects its z of 30 back unscaled.
SE_COORD_SYSTEM_PARAMETERS Gcs(double origin_x, double origin_y) {
    SE_COORD_SYSTEM_PARAMETERS p = ValidParameters(SE_GCS_COORD_SYSTEM);
    p.parameters.gcs = {origin_x, origin_y};
    return p;
}

// The tag and the three values are set separately: the values go in through the ltp member
// whatever system is named, so this suits only systems whose coordinate is three doubles in that
// order. GCS is not one of them, because its cell_ID comes first.
SE_COORD_3D XyzPoint(SE_COORD_SYSTEM_ENUM system, double x, double y, double z) {
    SE_COORD_3D c{};
    c.coord_system = system;
    c.coordinate.ltp = {x, y, z};
    return c;
}

// The rule under test is output = input + source false origin - destination false origin, applied
// to the first two components. In the feet row the northing is 2 + 100 - (-50) = 152: the false
// origins are not scaled by the units, which act on the elevation alone, 10 * 0.3048 = 3.048. For
// GCS, x is 10 + 100 - 1 = 109 and y is 20 + 200 - 2 = 218.
TEST(OffsetPairs, MoveByTheDifferenceOfTheFalseOrigins) {
    SE_COORD_3D gcs_point{};
    gcs_point.coord_system = SE_GCS_COORD_SYSTEM;
    // The cell_ID is nonzero so that a conversion which failed to carry it into the zeroed output
    // would be caught.
    gcs_point.coordinate.gcs = {4711, 10.0, 20.0, 30.0};
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        SE_COORD_3D input;
        double first, second, third;  // easting/x, northing/y, elevation/z expected
        const char* source_note;
    } rows[] = {
        {"EC false easting 500000 to 0 adds it", Ec(500000, 0), Ec(0, 0), PlanePoint(SE_EC_COORD_SYSTEM, 1, 2, 3),
         500001, 2, 3, "sign convention"},
        {"EC false easting 0 to 500000 subtracts it", Ec(0, 0), Ec(500000, 0), PlanePoint(SE_EC_COORD_SYSTEM, 1, 2, 3),
         -499999, 2, 3, "sign convention"},
        {"EC false northing and feet", Ec(0, 100, SE_FEET), Ec(0, -50, SE_METERS),
         PlanePoint(SE_EC_COORD_SYSTEM, 1, 2, 10), 1, 152, 3.048, "1 ft = 0.3048 m"},
        {"LTP metres to metres keeps z", Ltp(10, 20, SE_METERS), Ltp(0, 0, SE_METERS),
         XyzPoint(SE_LTP_COORD_SYSTEM, 1, 2, 3), 11, 22, 3, "sign convention"},
        {"LTP feet to metres", Ltp(0, 0, SE_FEET), Ltp(0, 0, SE_METERS), XyzPoint(SE_LTP_COORD_SYSTEM, 1, 2, 10), 1, 2,
         3.048, "1 ft = 0.3048 m"},
        {"LTP metres to feet", Ltp(0, 0, SE_METERS), Ltp(0, 0, SE_FEET), XyzPoint(SE_LTP_COORD_SYSTEM, 1, 2, 1), 1, 2,
         3.2808398950131235, "stored multiplier"},
        {"LTP unit 2 to metres gives z 0", Ltp(0, 0, SE_OTHER_DISTANCE_UNITS), Ltp(0, 0, SE_METERS),
         XyzPoint(SE_LTP_COORD_SYSTEM, 1, 2, 10), 1, 2, 0, "unit rule"},
        {"GCS origins, no units", Gcs(100, 200), Gcs(1, 2), gcs_point, 109, 218, 30, "sign convention"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, row.destination);
        ASSERT_TRUE(k);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &row.input, &out), SE_COORD_SUCCESS);
        EXPECT_EQ(out.coord_system, row.input.coord_system);
        // GCS needs its own branch because cell_ID precedes x, y and z; reading it through ltp
        // would not line up with its fields.
        if (out.coord_system == SE_GCS_COORD_SYSTEM) {
            EXPECT_EQ(out.coordinate.gcs.cell_ID, 4711);
            EXPECT_DOUBLE_EQ(out.coordinate.gcs.x, row.first);
            EXPECT_DOUBLE_EQ(out.coordinate.gcs.y, row.second);
            EXPECT_DOUBLE_EQ(out.coordinate.gcs.z, row.third);
        } else {
            // EC and LTP coordinates are three doubles in the same order.
            EXPECT_DOUBLE_EQ(out.coordinate.ltp.x, row.first);
            EXPECT_DOUBLE_EQ(out.coordinate.ltp.y, row.second);
            // Compared within a few units in the last place, since a scaled height such as 10 *
            // 0.3048 need not round to the same double as the literal 3.048. With
            // SE_OTHER_DISTANCE_UNITS as the source, the expected height is 0 although both create
            // and convert succeed.
            EXPECT_DOUBLE_EQ(out.coordinate.ltp.z, row.third);
        }
    }
}

// Each row changes at most one field of the destination, so the status from create shows whether
// that field takes part in the comparison. The comparison has no tolerance: a scale factor of
// 1.0000000001 is already refused.
TEST(OffsetPairs, ComparedFields) {
    struct Row {
        const char* name;
        SE_COORD_SYSTEM_ENUM system;
        // A plain function pointer, so the lambdas in the table must stay without captures to
        // convert to it.
        void (*change)(SE_COORD_SYSTEM_PARAMETERS&);
        SE_COORD_STATUS_CODE status;
    };
    const Row rows[] = {
        {"EC false northing may differ", SE_EC_COORD_SYSTEM, [](auto& p) { p.parameters.ec.false_northing = 9; },
         SE_COORD_SUCCESS},
        {"EC units may differ", SE_EC_COORD_SYSTEM, [](auto& p) { p.parameters.ec.distance_units = SE_FEET; },
         SE_COORD_SUCCESS},
        {"EC scale factor by any amount", SE_EC_COORD_SYSTEM,
         [](auto& p) { p.parameters.ec.scale_factor = 1.0000000001; }, SE_COORD_UNSUPPORTED},
        {"EC latitude", SE_EC_COORD_SYSTEM, [](auto& p) { p.parameters.ec.latitude = 11; }, SE_COORD_UNSUPPORTED},
        {"EC longitude", SE_EC_COORD_SYSTEM, [](auto& p) { p.parameters.ec.longitude = 21; }, SE_COORD_UNSUPPORTED},
        {"EC horizontal datum", SE_EC_COORD_SYSTEM, [](auto& p) { p.parameters.ec.horizontal_datum = SE_W72_HDATUM; },
         SE_COORD_UNSUPPORTED},
        {"EC vertical datum", SE_EC_COORD_SYSTEM, [](auto& p) { p.parameters.ec.vertical_datum = SE_MSL_VDATUM; },
         SE_COORD_UNSUPPORTED},
        {"LTP azimuth", SE_LTP_COORD_SYSTEM, [](auto& p) { p.parameters.ltp.azimuth = 46; }, SE_COORD_UNSUPPORTED},
        {"LTP latitude", SE_LTP_COORD_SYSTEM, [](auto& p) { p.parameters.ltp.latitude = 1; }, SE_COORD_UNSUPPORTED},
        {"LTP longitude", SE_LTP_COORD_SYSTEM, [](auto& p) { p.parameters.ltp.longitude = 1; }, SE_COORD_UNSUPPORTED},
        {"LTP vertical datum", SE_LTP_COORD_SYSTEM, [](auto& p) { p.parameters.ltp.vertical_datum = SE_MSL_VDATUM; },
         SE_COORD_UNSUPPORTED},
        {"LTP false easting may differ", SE_LTP_COORD_SYSTEM, [](auto& p) { p.parameters.ltp.false_easting = 3; },
         SE_COORD_SUCCESS},
        {"GCS origins may differ", SE_GCS_COORD_SYSTEM, [](auto& p) { p.parameters.gcs.origin_y = 3; },
         SE_COORD_SUCCESS},
        {"GM epoch", SE_GM_COORD_SYSTEM, [](auto& p) { p.parameters.gm.gm_epoch = 1990; }, SE_COORD_UNSUPPORTED},
        {"GM radius", SE_GM_COORD_SYSTEM, [](auto& p) { p.parameters.gm.gm_earth_radius = 6371001; },
         SE_COORD_UNSUPPORTED},
        {"GM equal", SE_GM_COORD_SYSTEM, [](auto&) {}, SE_COORD_SUCCESS},
        {"GEI epoch", SE_GEI_COORD_SYSTEM, [](auto& p) { p.parameters.gei.epoch = SE_M50_EPOCH; },
         SE_COORD_UNSUPPORTED},
        {"LSR forward axis", SE_LSR_COORD_SYSTEM,
         [](auto& p) { p.parameters.lsr.direction_of_forward = SE_FORWARD_POSITIVE_PRIMARY_AXIS; },
         SE_COORD_UNSUPPORTED},
        {"LSR up axis", SE_LSR_COORD_SYSTEM,
         [](auto& p) { p.parameters.lsr.direction_of_up = SE_UP_NEGATIVE_TERTIARY_AXIS; }, SE_COORD_UNSUPPORTED},
        {"GSE whatever the union holds", SE_GSE_COORD_SYSTEM, [](auto& p) { p.parameters.gcs.origin_x = 5; },
         SE_COORD_SUCCESS},
        {"GSM", SE_GSM_COORD_SYSTEM, [](auto&) {}, SE_COORD_SUCCESS},
        {"SM", SE_SM_COORD_SYSTEM, [](auto&) {}, SE_COORD_SUCCESS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SE_COORD_SYSTEM_PARAMETERS source = ValidParameters(row.system);
        // Copied from the source rather than built again, so the row's change is the sole
        // difference between the two sides. An empty change leaves an identical pair.
        SE_COORD_SYSTEM_PARAMETERS destination = source;
        row.change(destination);
        SE_COORD_STATUS_CODE status = -1;
        const Constants k = Create(source, destination, &status);
        EXPECT_EQ(status, row.status);
        // Ties the handle to the status in both directions: a refusal must give no constants, and
        // a success must give some.
        EXPECT_EQ(k != nullptr, row.status == SE_COORD_SUCCESS);
    }
}

// Identity pairs are checked byte for byte, so the record has to arrive complete and not merely
// with its three values.
TEST(IdentityPairs, CopyTheWholeRecord) {
    const struct {
        const char* name;
        SE_COORD_SYSTEM_ENUM system;
        // clang-format off
    } rows[] = {{"GEI", SE_GEI_COORD_SYSTEM}, {"GSE", SE_GSE_COORD_SYSTEM}, {"GSM", SE_GSM_COORD_SYSTEM},
                {"SM", SE_SM_COORD_SYSTEM},   {"LSR", SE_LSR_COORD_SYSTEM}};
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SE_COORD_SYSTEM_PARAMETERS p = ValidParameters(row.system);
        const Constants k = Create(p, p);
        ASSERT_TRUE(k);
        SE_COORD_3D in;
        // Gives every byte a known value before the fields are set, including union bytes that the
        // three doubles do not cover, because the memcmp below looks at all of them.
        std::memset(&in, 0, sizeof in);
        in.coord_system = row.system;
        // The gse member serves all five systems here; the test depends on the bytes being copied,
        // not on which member names them.
        in.coordinate.gse = {123.25, -45.5, 7000000.0};  // right ascension/x, declination/y, radius/z
        SE_COORD_3D out;
        // A nonzero fill makes bytes that the conversion skips differ from the zeroed input. Had
        // the output started at zero, an incomplete copy could still compare equal.
        std::memset(&out, 0xa5, sizeof out);
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), SE_COORD_SUCCESS);
        EXPECT_EQ(std::memcmp(&out, &in, sizeof in), 0);
    }
}

// Create accepts an equal GM pair, as the "GM equal" row above also expects, so the refusal comes
// only at conversion. A successful create is therefore no promise that a coordinate will convert.
TEST(IdentityPairs, GmCoordinatesAreNeverConverted) {
    const SE_COORD_SYSTEM_PARAMETERS gm = ValidParameters(SE_GM_COORD_SYSTEM);
    const Constants k = Create(gm, gm);
    ASSERT_TRUE(k);
    SE_COORD_3D in{};
    in.coord_system = SE_GM_COORD_SYSTEM;
    in.coordinate.gm = {10, 20, 6371000};
    SE_COORD_3D out;
    std::memset(&out, 0xa5, sizeof out);
    // Snapshot of the filled output, used to show that the refused call wrote nothing into the
    // caller's record.
    SE_COORD_3D untouched = out;
    EXPECT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), SE_COORD_INVALID_ORIGINAL_COORD);
    EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
}

// When only the units differ, the plane coordinates must pass through bit for bit, without a trip
// through geodetic coordinates that could round them.
TEST(ProjectionSameSystemPairs, CopyEastingAndNorthingAndConvertTheElevation) {
    SE_COORD_SYSTEM_PARAMETERS ps_m = ValidParameters(SE_PS_COORD_SYSTEM);
    SE_COORD_SYSTEM_PARAMETERS ps_ft = ps_m;
    ps_ft.parameters.ps.distance_units = SE_FEET;
    SE_COORD_SYSTEM_PARAMETERS lcc_ft = ValidParameters(SE_LCC_COORD_SYSTEM);
    lcc_ft.parameters.lcc.distance_units = SE_FEET;
    // Each metre and feet variant is a copy of its partner with the units replaced, which keeps
    // the projection parameters identical within a pair.
    SE_COORD_SYSTEM_PARAMETERS lcc_m = lcc_ft;
    lcc_m.parameters.lcc.distance_units = SE_METERS;
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        double elevation_in, elevation_out;
    } rows[] = {
        {"PS metres to feet", ps_m, ps_ft, 1.0, 3.2808398950131235},
        {"LCC feet to metres", lcc_ft, lcc_m, 10.0, 3.048},
        {"LCC same units", lcc_m, lcc_m, 10.0, 10.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, row.destination);
        ASSERT_TRUE(k);
        const SE_COORD_3D in = PlanePoint(row.source.coord_system, -1234.5, 6789.25, row.elevation_in);
        SE_COORD_3D out{};
        ASSERT_EQ(SE_ConvertCoordinate(k.get(), &in, &out), SE_COORD_SUCCESS);
        EXPECT_EQ(out.coord_system, row.source.coord_system);
        // Exact comparison is intended for easting and northing, since they are copied; the
        // elevation below is multiplied, so it gets the rounding allowance. PS and LCC results are
        // both read through ec.
        EXPECT_EQ(out.coordinate.ec.easting, -1234.5);
        EXPECT_EQ(out.coordinate.ec.northing, 6789.25);
        EXPECT_DOUBLE_EQ(out.coordinate.ec.elevation, row.elevation_out);
    }
}

}  // namespace
