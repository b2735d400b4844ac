// Unit operations, distance units of a system and parameter equality.
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include <quillon/se_units.h>

namespace {

// Bit-for-bit comparison: the multipliers are the library's defining values, and the tests
// must catch a rewrite as a division or a fraction that changes the last bit.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An input of 1.0 returns the multiplier itself without rounding, so those rows compare the stored
// constants directly. The other two rows check a product after rounding: 180 degrees must give
// exactly the double nearest to pi.
TEST(UnitOperations, MultiplyByTheDefiningConstants) {
    struct Row {
        const char* name;
        double (*op)(double);
        double input;
        double expected;
    } rows[] = {
        {"one foot is 0.3048 m by definition", SE_FeetToMeters, 1.0, 0.3048},
        {"one metre in feet is the stored multiplier", SE_MetersToFeet, 1.0, 3.2808398950131235},
        {"one degree in radians", SE_DegreesToRadians, 1.0, 0.017453292519943295},
        {"one radian in degrees", SE_RadiansToDegrees, 1.0, 57.29577951308232},
        {"180 degrees is pi", SE_DegreesToRadians, 180.0, 3.141592653589793},
        {"a mile of 5280 ft", SE_FeetToMeters, 5280.0, 1609.344},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // EXPECT_TRUE sees only a bool and cannot show the numbers, so the function is called
        // again to put its result in the failure message.
        EXPECT_TRUE(SameBits(row.op(row.input), row.expected)) << row.op(row.input);
    }
}

TEST(UnitOperations, MetresToFeetMultipliesRatherThanDivides) {
    // A division by 0.3048 differs from the multiplication in the last bit for some values;
    // find one and check that the library gives the product.
    for (double x = 1.0; x < 1000.0; x += 1.0) {
        // Repeats the multiplication the library should do, with the same constant. The whole
        // numbers from 1 to 999 are exact doubles, so a difference from the division comes from
        // the constants and the rounding, not from the input.
        const double product = x * 3.2808398950131235;
        if (product != x / 0.3048) {
            EXPECT_TRUE(SameBits(SE_MetersToFeet(x), product)) << x;
            // One value that tells the two methods apart is enough, so the test ends at the first.
            return;
        }
    }
    // Reached only when no input separated the two methods. Without this line the test would then
    // pass without having checked anything.
    FAIL() << "no value where division and multiplication differ";
}

// Equality of the units is decided first: equal units return the value unchanged, even when the
// unit is not a valid one, as with 99 and 99. Otherwise only feet and metres convert into each
// other, and the tested pairs with the third unit give 0.0 and no error, so a caller cannot tell
// that result from a real zero distance.
TEST(ConvertDistance, FollowsTheUnitPairRules) {
    constexpr SE_DISTANCE_UNITS_ENUM kOther = SE_OTHER_DISTANCE_UNITS;
    struct Row {
        const char* name;
        SE_DISTANCE_UNITS_ENUM from, to;
        double input, expected;
    } rows[] = {
        {"feet to metres", SE_FEET, SE_METERS, 1.0, 0.3048},
        {"metres to feet", SE_METERS, SE_FEET, 1.0, 3.2808398950131235},
        {"equal units leave the value", SE_METERS, SE_METERS, 0.1, 0.1},
        {"equal third value leaves the value", kOther, kOther, 7.25, 7.25},
        {"equal out-of-range units leave the value", 99, 99, -3.5, -3.5},
        {"third value to metres gives zero", kOther, SE_METERS, 5.0, 0.0},
        {"feet to the third value gives zero", SE_FEET, kOther, 5.0, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Bit equality matters for the equal units: 0.1 must come back untouched, not after a trip
        // through another unit that could change its last bit.
        EXPECT_TRUE(SameBits(SE_ConvertDistance(row.from, row.to, row.input), row.expected));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN has many bit patterns, so this asks only whether the result is still NaN.
    EXPECT_TRUE(std::isnan(SE_ConvertDistance(SE_FEET, SE_FEET, nan)));
}

// Sets the tag and the matching union member together, which keeps the two consistent. The units
// are the only part that varies, so two results can differ in nothing else.
SE_COORD_SYSTEM_PARAMETERS Gdc(SE_DISTANCE_UNITS_ENUM units) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GDC_COORD_SYSTEM;
    p.parameters.gdc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, units};
    return p;
}

TEST(DistanceUnitsOfSystem, ReadsTheUnitsFieldOrDefaultsToMetres) {
    // A null pointer is legal input here and gives metres, as do a system without a units field
    // and an unknown tag such as 99.
    EXPECT_EQ(SE_DistanceUnitsOfSystem(nullptr), SE_METERS);
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GCC_COORD_SYSTEM;
    EXPECT_EQ(SE_DistanceUnitsOfSystem(&p), SE_METERS);
    p.coord_system = 99;
    EXPECT_EQ(SE_DistanceUnitsOfSystem(&p), SE_METERS);
    p = Gdc(SE_FEET);
    EXPECT_EQ(SE_DistanceUnitsOfSystem(&p), SE_FEET);
    // The field is returned unchecked.
    p = Gdc(SE_OTHER_DISTANCE_UNITS);
    EXPECT_EQ(SE_DistanceUnitsOfSystem(&p), SE_OTHER_DISTANCE_UNITS);
    // The LTP record holds its units after five doubles: the right member must be read.
    SE_COORD_SYSTEM_PARAMETERS ltp{};
    ltp.coord_system = SE_LTP_COORD_SYSTEM;
    ltp.parameters.ltp.distance_units = SE_FEET;
    EXPECT_EQ(SE_DistanceUnitsOfSystem(&ltp), SE_FEET);
}

// The checks run from the outside in: null on either side is unequal, then the tags must match and
// be valid, and only then do the fields of that one system count.
TEST(CoordSystemParametersEqual, ComparesTheFieldsOfTheSystem) {
    const SE_COORD_SYSTEM_PARAMETERS gdc = Gdc(SE_METERS);
    EXPECT_FALSE(SE_CoordSystemParametersEqual(nullptr, &gdc));
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&gdc, nullptr));
    EXPECT_TRUE(SE_CoordSystemParametersEqual(&gdc, &gdc));
    const SE_COORD_SYSTEM_PARAMETERS gdc_feet = Gdc(SE_FEET);
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&gdc, &gdc_feet));

    SE_COORD_SYSTEM_PARAMETERS utm{};
    utm.coord_system = SE_UTM_COORD_SYSTEM;
    // The datums and units are the same as in gdc, so the two records are told apart by their
    // systems and not by a shared field.
    utm.parameters.utm = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 0.0, 0.0, SE_METERS};
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&gdc, &utm)) << "different systems";
    SE_COORD_SYSTEM_PARAMETERS utm2 = utm;
    utm2.parameters.utm.false_easting = 1.0;
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&utm, &utm2)) << "false easting differs";

    // Systems without parameters are equal whatever their union holds.
    SE_COORD_SYSTEM_PARAMETERS gse1{}, gse2{};
    gse1.coord_system = gse2.coord_system = SE_GSE_COORD_SYSTEM;
    // Only one of the two unions is changed, so a comparison of the whole union byte by byte would
    // report a difference.
    gse1.parameters.utm.false_easting = 5.0;
    EXPECT_TRUE(SE_CoordSystemParametersEqual(&gse1, &gse2));

    SE_COORD_SYSTEM_PARAMETERS lsr1{}, lsr2{};
    lsr1.coord_system = lsr2.coord_system = SE_LSR_COORD_SYSTEM;
    lsr1.parameters.lsr = lsr2.parameters.lsr = {SE_UP_POSITIVE_TERTIARY_AXIS, SE_FORWARD_POSITIVE_PRIMARY_AXIS};
    EXPECT_TRUE(SE_CoordSystemParametersEqual(&lsr1, &lsr2));
    // The up directions still match, so this shows that the second field is compared as well.
    lsr2.parameters.lsr.direction_of_forward = SE_FORWARD_POSITIVE_SECONDARY_AXIS;
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&lsr1, &lsr2));

    SE_COORD_SYSTEM_PARAMETERS bad1{}, bad2{};
    // The number 15 is one past the last system. Both records are otherwise identical, so the
    // result comes from the tag alone; unlike a system without parameters, an unknown one is not
    // even equal to its twin.
    bad1.coord_system = bad2.coord_system = 15;
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&bad1, &bad2)) << "invalid tag";

    // Doubles compare exactly: -0.0 equals 0.0, NaN equals nothing.
    SE_COORD_SYSTEM_PARAMETERS gm1{}, gm2{};
    gm1.coord_system = gm2.coord_system = SE_GM_COORD_SYSTEM;
    gm1.parameters.gm = {1990, 6371000.0};
    gm2.parameters.gm = {1990, 6371000.0};
    EXPECT_TRUE(SE_CoordSystemParametersEqual(&gm1, &gm2));
    gm2.parameters.gm.gm_epoch = 1991;
    EXPECT_FALSE(SE_CoordSystemParametersEqual(&gm1, &gm2));
}

TEST(Records, GeodeticCoordinateIsLongitudeFirst) {
    SE_COORD_3D c{};
    c.coord_system = SE_GDC_COORD_SYSTEM;
    // The values are set by position and are all different, so swapping two members in the header
    // would make the named reads below fail.
    c.coordinate.gdc = {10.0, 50.0, 100.0};
    EXPECT_EQ(c.coordinate.gdc.longitude, 10.0);
    EXPECT_EQ(c.coordinate.gdc.latitude, 50.0);
    EXPECT_EQ(c.coordinate.gdc.elevation, 100.0);
}

// The size and value checks run at compile time, so a changed width or number breaks the build.
// The two records exist only to name their members inside sizeof.
TEST(Records, FieldWidthsAreThoseOfTheInterface) {
    SE_COORD_3D c{};
    static_assert(sizeof c.coord_system == 4, "enumerations are 32-bit");
    static_assert(sizeof c.coordinate.utm.zone == 1, "zone is 8-bit");
    static_assert(sizeof c.coordinate.gcs.cell_ID == 2, "cell_ID is 16-bit");
    SE_COORD_SYSTEM_PARAMETERS p{};
    static_assert(sizeof p.parameters.gm.gm_epoch == 2, "gm_epoch is 16-bit");
    static_assert(SE_NUM_HORIZONTAL_DATUMS == 191 && SE_SPHERICAL_MMR_HDATUM == 190 && SE_W84_HDATUM == 180);
    // Fixed points spread through the enumeration: a datum inserted or removed in the middle
    // shifts the later numbers, and at least the last of these would notice it if the change lies
    // before 171.
    static_assert(SE_ADI_A_HDATUM == 0 && SE_COA_HDATUM == 39 && SE_NAR_A_HDATUM == 100 && SE_SOA_HDATUM == 171);
    SUCCEED();
}

}  // namespace
