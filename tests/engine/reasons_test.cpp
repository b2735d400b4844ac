// Why a point was refused: each rule that refuses points, met from both sides of its limit. The
// reason follows the input across the limit, its status is the one SE_ConvertCoordinate returns
// for the same point, and its text quotes the limit that was applied.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>
#include <quillon/se_datums.h>
#include <quillon/se_reasons.h>

#include "records.h"
#include "stderr_capture.h"

namespace {

using namespace quillon::test;

// Runs a table of single points through SE_ConvertCoordinateWithReason and checks the reason, the
// status that belongs to it, and agreement with the plain SE_ConvertCoordinate. Null arguments and
// the reason texts have tests of their own, and the last test reads the horizontal datum table
// through SE_DescribeHorizontalDatum. Text turns a reason into a string by way of a fixed buffer;
// it supplies both the values compared in the text test and the failure message in the table test.
std::string Text(SE_CONVERSION_REASON reason) {
    char text[SE_REASON_TEXT_SIZE];
    SE_ConversionReasonText(reason, text, sizeof text);
    return text;
}

// One point and its expected outcome. The point normally carries the coordinate system of from;
// the last row of the table breaks that on purpose.
struct Row {
    const char* name;
    SE_COORD_SYSTEM_PARAMETERS from, to;
    SE_COORD_3D in;
    SE_CONVERSION_REASON reason;
};

TEST(ConversionReasons, EachLimitNamesItsReasonOnlyOnceCrossed) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Far below the 0.0005 of input validation, yet far above the spacing of doubles near 84,
    // about 1.4e-14, so adding it really moves a point past the limit.
    constexpr double kJustOver = 1e-9;
    // Some rows show the order of the checks: 90.0005 passes validation and is refused by the UTM
    // step, while a millionth more fails validation itself. The GCC point (0, 100000, 6400000)
    // lies near 89 degrees north, so the UTM limit applies to the latitude computed from it. With
    // a false easting of 1000 the lower limit drops from 100000 to 99000. The point (100, 100, 0)
    // is 141 m from the centre and refused; (200, 100, 0) is 224 m away and converts.
    const Row kRows[] = {
        // Validation of the input record (latitudes and longitudes with their 0.0005 tolerance).
        {"latitude 90.0005", Gdc(), Utm(), GdcPoint(10, 90.0005), SE_REASON_OUTSIDE_UTM_LATITUDES},
        {"latitude 90.0005 and more", Gdc(), Gcc(), GdcPoint(10, 90.0005 + 1e-6), SE_REASON_LATITUDE_OUT_OF_RANGE},
        {"longitude -180.0005", Gdc(), Gcc(), GdcPoint(-180.0005, 10), SE_REASON_CONVERTED},
        {"longitude beyond -180.0005", Gdc(), Gcc(), GdcPoint(-180.0006, 10), SE_REASON_LONGITUDE_OUT_OF_RANGE},
        {"NaN latitude fails validation", Gdc(), Gcc(), GdcPoint(10, kNaN), SE_REASON_LATITUDE_OUT_OF_RANGE},
        {"UTM zone 61", Utm(), Gdc(), UtmPoint(61, SE_NORTHERN_HEMISPHERE, 500000, 0), SE_REASON_INPUT_NOT_VALID},
        // To UTM: 80 S to 84 N, limits included.
        {"UTM at 84", Gdc(), Utm(), GdcPoint(10, 84.0), SE_REASON_CONVERTED},
        {"UTM past 84", Gdc(), Utm(), GdcPoint(10, 84.0 + kJustOver), SE_REASON_OUTSIDE_UTM_LATITUDES},
        {"UTM at -80", Gdc(), Utm(), GdcPoint(10, -80.0), SE_REASON_CONVERTED},
        {"UTM past -80", Gdc(), Utm(), GdcPoint(10, -80.0 - kJustOver), SE_REASON_OUTSIDE_UTM_LATITUDES},
        {"GCC to UTM past 84", Gcc(), Utm(), GccPoint(0, 100000, 6400000), SE_REASON_OUTSIDE_UTM_LATITUDES},
        // To TM: the same band, and 3.5 degrees either side of the central meridian.
        {"TM at 3.5 degrees", Gdc(), Tm(0, 9), GdcPoint(12.5, 45), SE_REASON_CONVERTED},
        {"TM past 3.5 degrees", Gdc(), Tm(0, 9), GdcPoint(12.5 + kJustOver, 45), SE_REASON_TOO_FAR_FROM_MERIDIAN},
        {"TM past 84", Gdc(), Tm(0, 9), GdcPoint(9, 84.0 + kJustOver), SE_REASON_OUTSIDE_TM_LATITUDES},
        // From UTM: easting 100 000..900 000 and northing 0..10 000 000 with the false origins.
        {"UTM easting 100000", Utm(), Gdc(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 100000, 5e6), SE_REASON_CONVERTED},
        {"UTM easting below", Utm(), Gdc(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 99999.99, 5e6),
         SE_REASON_UTM_EASTING_OUT_OF_RANGE},
        {"false easting moves the limit", Utm(SE_W84_HDATUM, 1000.0), Gdc(),
         UtmPoint(32, SE_NORTHERN_HEMISPHERE, 99000, 5e6), SE_REASON_CONVERTED},
        {"UTM northing 10000000", Utm(), Gdc(), UtmPoint(32, SE_SOUTHERN_HEMISPHERE, 5e5, 1e7), SE_REASON_CONVERTED},
        {"UTM northing above", Utm(), Gdc(), UtmPoint(32, SE_SOUTHERN_HEMISPHERE, 5e5, 1e7 + 0.01),
         SE_REASON_UTM_NORTHING_OUT_OF_RANGE},
        {"UTM northing negative", Utm(), Gdc(), UtmPoint(32, SE_NORTHERN_HEMISPHERE, 5e5, -0.01),
         SE_REASON_UTM_NORTHING_OUT_OF_RANGE},
        // To PS: the polar caps, limits included.
        {"PS at 84", Gdc(), Ps(SE_NORTH_POLE), GdcPoint(0, 84.0), SE_REASON_CONVERTED},
        {"PS below 84", Gdc(), Ps(SE_NORTH_POLE), GdcPoint(0, 84.0 - kJustOver), SE_REASON_OUTSIDE_POLAR_CAPS},
        // From GCC: the centre and points too near it for the exact method.
        {"centre", Gcc(), Gdc(), GccPoint(0, 0, 0), SE_REASON_CENTRE_OF_THE_EARTH},
        {"near the centre", Gcc(), Gdc(), GccPoint(100, 100, 0), SE_REASON_NEAR_CENTRE_OF_THE_EARTH},
        {"just far enough", Gcc(), Gdc(), GccPoint(200, 100, 0), SE_REASON_CONVERTED},
        // Values the arithmetic cannot carry.
        {"infinite easting", Tm(0, 9), Gdc(), PlanePoint(SE_TM_COORD_SYSTEM, INFINITY, 0), SE_REASON_INPUT_NOT_FINITE},
        {"huge easting", Tm(0, 9), Gdc(), PlanePoint(SE_TM_COORD_SYSTEM, 1e300, 1e300), SE_REASON_RESULT_NOT_FINITE},
        // The input does not fit the constants.
        {"TM input to GDC constants", Gdc(), Gcc(), PlanePoint(SE_TM_COORD_SYSTEM, 0, 0),
         SE_REASON_NOT_THE_SOURCE_SYSTEM},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.from, row.to);
        ASSERT_NE(k, nullptr);
        // Both records start out the same because the memcmp below covers them whole, including
        // bytes the conversion may leave unwritten.
        SE_COORD_3D with_reason{}, plain{};
        // The count is not a reason, so a call that failed to set one would not match the row.
        SE_CONVERSION_REASON reason = SE_REASON_COUNT;
        // Must exist before the call to catch what it prints. The plain call comes after Take, so
        // its own diagnostics do not count against the row.
        StderrCapture diagnostics;
        const SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(k.get(), &row.in, &with_reason, &reason);
        EXPECT_EQ(diagnostics.Take(), "") << "the reason replaces the diagnostics";
        EXPECT_EQ(reason, row.reason) << Text(reason);
        EXPECT_EQ(status, SE_ConversionReasonStatus(reason));
        EXPECT_EQ(SE_ConvertCoordinate(k.get(), &row.in, &plain), status) << "the same status as the plain call";
        // A refused point is compared by status alone; the output has to agree only on success.
        if (status == SE_COORD_SUCCESS) {
            EXPECT_EQ(std::memcmp(&plain, &with_reason, sizeof plain), 0) << "the same result as the plain call";
        }
    }
}

// Each call leaves out just one argument, so the test fixes no order among the checks. The
// variable reason carries over between calls, and as each expected value differs from the one
// before, a call that left it unwritten would fail.
TEST(ConversionReasons, MissingRecordsHaveReasonsToo) {
    const Constants k = Create(Gdc(), Utm());
    const SE_COORD_3D in = GdcPoint(10, 45);
    SE_COORD_3D out{};
    SE_CONVERSION_REASON reason = SE_REASON_COUNT;
    EXPECT_EQ(SE_ConvertCoordinateWithReason(k.get(), &in, nullptr, &reason), SE_COORD_INVALID_DEST_COORD);
    EXPECT_EQ(reason, SE_REASON_NO_OUTPUT_RECORD);
    EXPECT_EQ(SE_ConvertCoordinateWithReason(k.get(), nullptr, &out, &reason), SE_COORD_INVALID_ORIGINAL_COORD);
    EXPECT_EQ(reason, SE_REASON_NO_INPUT_RECORD);
    EXPECT_EQ(SE_ConvertCoordinateWithReason(nullptr, &in, &out, &reason), SE_COORD_INVALID_COORD_SYSTEM_PAIR);
    EXPECT_EQ(reason, SE_REASON_NO_CONSTANTS);
    EXPECT_EQ(SE_ConvertCoordinateWithReason(k.get(), &in, &out, nullptr), SE_COORD_SUCCESS) << "reason optional";
}

// The texts quote the limits the steps apply, so they read as the rows above behave.
TEST(ConversionReasons, TextsQuoteTheLimits) {
    const struct {
        SE_CONVERSION_REASON reason;
        const char* text;
    } kRows[] = {
        {SE_REASON_CONVERTED, "converted"},
        {SE_REASON_LATITUDE_OUT_OF_RANGE, "latitude outside -90..90"},
        {SE_REASON_OUTSIDE_UTM_LATITUDES, "latitude outside the UTM range -80..84"},
        {SE_REASON_TOO_FAR_FROM_MERIDIAN, "longitude more than 3.5 degrees from the central meridian"},
        {SE_REASON_UTM_EASTING_OUT_OF_RANGE, "easting outside the UTM range 100000..900000"},
        {SE_REASON_UTM_NORTHING_OUT_OF_RANGE, "northing outside the UTM range 0..10000000"},
        {SE_REASON_OUTSIDE_POLAR_CAPS, "latitude between -80 and 84, which polar stereographic does not cover"},
    };
    for (const auto& row : kRows) EXPECT_EQ(Text(row.reason), row.text);

    // Every reason has a text that fits and a status with a name; anything else is no reason.
    for (int r = 0; r < SE_REASON_COUNT; ++r) {
        const auto reason = static_cast<SE_CONVERSION_REASON>(r);
        char text[SE_REASON_TEXT_SIZE];
        const int length = SE_ConversionReasonText(reason, text, sizeof text);
        EXPECT_GT(length, 0);
        // A length strictly below the buffer size leaves room for the terminating null, which Text
        // relies on when it builds a string from the array.
        EXPECT_LT(length, SE_REASON_TEXT_SIZE);
        EXPECT_STRNE(SE_CoordStatusName(SE_ConversionReasonStatus(reason)), "unknown status");
    }
    // The count is the first value past the last reason: it maps to the general failure status,
    // and its text carries the number.
    EXPECT_EQ(SE_ConversionReasonStatus(SE_REASON_COUNT), SE_COORD_FAILURE);
    EXPECT_EQ(Text(SE_REASON_COUNT), "unknown reason " + std::to_string(SE_REASON_COUNT));
    EXPECT_STREQ(SE_CoordStatusName(SE_COORD_INVALID_ORIGINAL_COORD), "SE_COORD_INVALID_ORIGINAL_COORD");
    EXPECT_STREQ(SE_CoordStatusName(8), "unknown status");
}

// The one description is refilled by each successful call, and the expected codes differ, so a
// call that left it unchanged would show. The axis and flattening are compared exactly because
// they are expected as tabulated, not computed. A sphere's 1/f would be infinite, so 0 stands for
// it.
TEST(HorizontalDatums, DescribedFromTheLibrarysTable) {
    SE_DATUM_DESCRIPTION d{};
    ASSERT_TRUE(SE_DescribeHorizontalDatum(SE_W84_HDATUM, &d));
    EXPECT_STREQ(d.code, "W84");
    EXPECT_STREQ(d.ellipsoid_code, "WE");
    EXPECT_EQ(d.semi_major_axis, 6378137.0);
    EXPECT_EQ(d.inverse_flattening, 298.257223563);
    ASSERT_TRUE(SE_DescribeHorizontalDatum(SE_NAS_C_HDATUM, &d));
    EXPECT_STREQ(d.code, "NAS-C");
    EXPECT_STREQ(d.ellipsoid_name, "Clarke 1866");
    ASSERT_TRUE(SE_DescribeHorizontalDatum(SE_SPHERICAL_COA_HDATUM, &d));
    EXPECT_STREQ(d.code, "COA");
    EXPECT_EQ(d.inverse_flattening, 0.0) << "a sphere";
    // One past the last datum, a negative number and a null destination are each refused by
    // returning false.
    EXPECT_FALSE(SE_DescribeHorizontalDatum(SE_NUM_HORIZONTAL_DATUMS, &d));
    EXPECT_FALSE(SE_DescribeHorizontalDatum(-1, &d));
    EXPECT_FALSE(SE_DescribeHorizontalDatum(SE_W84_HDATUM, nullptr));
}

}  // namespace
