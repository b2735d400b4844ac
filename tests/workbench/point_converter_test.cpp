// One point as the workbench converts it: read in the converter's forms, transformed with its
// accuracy, written in the destination's form and the copy forms. Expected values are the worked
// examples of the README (PROJ's pipeline for the NAD 27 point, GeographicLib's MGRS text).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "point_converter.h"

namespace quillon::workbench {
namespace {

struct Row {
    const char* name;
    const char* from;
    const char* to;
    const char* point;
    const char* result;  // null: refused, with reason containing `reason`
    const char* reason;
    double horizontal90, vertical90;  // metres, to 1 mm
};

const Row kRows[] = {
    {"decimal degrees to UTM (library example)", "gdc", "utm", "45 10", "32N 578815.303 4983436.769", nullptr, 0, 0},
    {"degrees, minutes and seconds apart, with letters", "gdc", "utm", "45° 30' 15\" N 10° 20' 5\" E 120",
     "32N 604269.734 5039825.790 120.000", nullptr, 0, 0},
    {"NAD 27 to WGS 84 UTM (PROJ: 374992.4190 4330843.6484, h 4369.6304)", "gdc:datum=NAS-C", "utm",
     "39.1178 -106.4454 4401", "13N 374992.419 4330843.649 4369.630", nullptr, 11.424, 8.915},
    {"NAD 27 above sea level to WGS 84 UTM above sea level", "gdc:datum=NAS-C,vdatum=MSL", "utm:vdatum=MSL",
     "39.1178 -106.4454 4401", "13N 374992.419 4330843.649 4401.000", nullptr, 11.424, 8.915},
    {"UTM with its zone to MGRS", "utm", "mgrs", "32N 578815.303 4983436.769", "32TNQ7881583436", nullptr, 0, 0},
    {"a latitude beyond 90 is refused with its reason", "gdc", "utm", "95 10", nullptr, "latitude 95 is beyond 90", 0,
     0},
    {"text that is no point", "gdc", "utm", "north of here", nullptr, "", 0, 0},
    {"one datum on both sides: nothing shifted, no accuracy to state", "gdc", "gdc", "45 10",
     "45.000000000 10.000000000", nullptr, 0, 0},
    {"the text after a point goes with it, as the converter copies it", "gdc:datum=NAS-C", "utm",
     "39.1178 -106.4454 4401 Mount Elbert", "13N 374992.419 4330843.649 4369.630 Mount Elbert", nullptr, 11.424, 8.915},
    // A point on a grid line names the square it starts (GeoConvert -m): through latitude and
    // longitude it named 32TNQ0000099999.
    {"whole metres of UTM to MGRS", "utm", "mgrs", "32N 500000 5000000", "32TNR0000000000", nullptr, 0, 0},
    // A latitude band as GPS receivers show it (GeoConvert for 33N): 33T was refused as a grid
    // reference, and 13S came out at 51 S.
    {"a UTM zone with its latitude band", "utm", "gdc", "33T 500000 4650000", "42.002015468 15.000000000", nullptr, 0,
     0},
    {"a band that does not hold the point", "utm", "gdc", "13T 375000 4330800", nullptr,
     "outside its zone letter's latitude band T", 0, 0},
    {"decimal commas apart by blanks are not guessed", "gdc:datum=EUR-D", "utm", "42,2 -8,7", nullptr, "decimal comma",
     0, 0},
};

// S is the southern hemisphere, and the result says where band S would put the point instead.
TEST(WorkbenchPointConverter, aZoneLetterSThatMayBeABandIsSaid) {
    PointConverter converter;
    std::string error;
    ASSERT_TRUE(converter.Open("utm", "gdc", &error)) << error;
    const PointResult maybe = converter.Convert("13S 375000 4330800");
    ASSERT_TRUE(maybe.converted) << maybe.reason;
    EXPECT_EQ(maybe.text, "-51.160568008 -106.787636797");  // GeoConvert: -51.16057 -106.78764
    EXPECT_TRUE(maybe.maybe_band_s);
    const PointResult south = converter.Convert("13S 375000 6330800");
    EXPECT_TRUE(south.converted);
    EXPECT_FALSE(south.maybe_band_s);
    // The MGRS copy form of a point typed in UTM names its square, whatever the destination.
    const PointResult grid_line = converter.Convert("32N 500000 5000000");
    EXPECT_EQ(grid_line.mgrs, "32TNR0000000000");
    // The copy form in MGRS of a UTM destination names its square too.
    ASSERT_TRUE(converter.Open("utm", "utm", &error)) << error;
    EXPECT_EQ(converter.Convert("32N 500000 5000000").mgrs, "32TNR0000000000");
}

TEST(WorkbenchPointConverter, convertsEachFormAsTheBatchConverterDoes) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        PointConverter converter;
        std::string error;
        ASSERT_TRUE(converter.Open(row.from, row.to, &error)) << error;
        const PointResult r = converter.Convert(row.point);
        if (row.result == nullptr) {
            EXPECT_FALSE(r.converted);
            EXPECT_FALSE(r.reason.empty());
            EXPECT_NE(r.reason.find(row.reason), std::string::npos) << r.reason;
            continue;
        }
        ASSERT_TRUE(r.converted) << r.reason;
        EXPECT_EQ(r.text, row.result);
        EXPECT_FALSE(r.maybe_band_s);
        EXPECT_NEAR(r.horizontal90, row.horizontal90, 5e-4);
        EXPECT_NEAR(r.vertical90, row.vertical90, 5e-4);
    }
}

// Text after the point longer than any line the writer makes on its own is copied whole.
TEST(WorkbenchPointConverter, aLongNameAfterThePointIsKeptWhole) {
    PointConverter converter;
    std::string error;
    ASSERT_TRUE(converter.Open("gdc", "utm", &error)) << error;
    const std::string name(20000, 'x');
    const PointResult r = converter.Convert("45 10 " + name);
    ASSERT_TRUE(r.converted) << r.reason;
    EXPECT_EQ(r.text, "32N 578815.303 4983436.769 " + name);
}

TEST(WorkbenchPointConverter, theCopyFormsAreTheDestinationsPointInEachForm) {
    PointConverter converter;
    std::string error;
    ASSERT_TRUE(converter.Open("gdc", "utm", &error)) << error;
    const PointResult r = converter.Convert("45 10");
    ASSERT_TRUE(r.converted) << r.reason;
    // The UTM point read back: the place typed, within the half millimetre (4e-9 degree) of the
    // series' round trip.
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(r.decimal.c_str(), "%lf %lf", &lat, &lon), 2) << r.decimal;
    EXPECT_NEAR(lat, 45.0, 1e-8);
    EXPECT_NEAR(lon, 10.0, 1e-8);
    EXPECT_EQ(r.dms.rfind("45°00'00.000", 0), 0u) << r.dms;
    EXPECT_NE(r.dms.find("N 10°00'00.000"), std::string::npos) << r.dms;
    EXPECT_EQ(r.mgrs, "32TNQ7881583436");  // GeographicLib's GeoConvert -m text
    EXPECT_EQ(r.utm, "32N 578815.303 4983436.769");
}

// A destination with its zone forced: its points, each with that zone, read back as a source of
// their own. Once the layer refused a zone on a source, the copy forms came out empty here.
TEST(WorkbenchPointConverter, theCopyFormsOfAForcedZoneReadItsPointsBack) {
    PointConverter converter;
    std::string error;
    ASSERT_TRUE(converter.Open("gdc", "utm:zone=31", &error)) << error;
    const PointResult r = converter.Convert("45 5");
    ASSERT_TRUE(r.converted) << r.reason;
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(r.decimal.c_str(), "%lf %lf", &lat, &lon), 2) << r.decimal << r.decimal_reason;
    EXPECT_NEAR(lat, 45.0, 1e-8);
    EXPECT_NEAR(lon, 5.0, 1e-8);
    EXPECT_EQ(r.mgrs, "31TFK5763084896") << r.mgrs_reason;  // GeographicLib's GeoConvert -m text
    EXPECT_EQ(r.utm.substr(0, 4), "31N ") << r.utm_reason;
}

TEST(WorkbenchPointConverter, aFormThePointHasNoneOfSaysWhy) {
    PointConverter converter;
    std::string error;
    ASSERT_TRUE(converter.Open("gdc", "gdc", &error)) << error;
    const PointResult r = converter.Convert("86 10");  // beyond UTM's 84 degrees north; UPS and MGRS reach it
    ASSERT_TRUE(r.converted) << r.reason;
    EXPECT_TRUE(r.utm.empty());
    EXPECT_FALSE(r.utm_reason.empty());
    EXPECT_EQ(r.mgrs.substr(0, 1), "Z");  // the UPS band east of the meridian of Greenwich
}

TEST(WorkbenchPointConverter, mgrsTextGivesTheReadmesDegreesMinutesAndSeconds) {
    PointConverter converter;
    std::string error;
    ASSERT_TRUE(converter.Open("mgrs", "gdc", &error)) << error;
    const PointResult r = converter.Convert("32TNQ7881583436");
    ASSERT_TRUE(r.converted) << r.reason;
    EXPECT_EQ(r.dms, "44°59'59.99123\"N 10°00'00.00885\"E");
    // The same in decimal degrees, to the 1.4e-9 degree the seconds' five decimals keep.
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(r.text.c_str(), "%lf %lf", &lat, &lon), 2) << r.text;
    EXPECT_NEAR(lat, 44 + 59.0 / 60 + 59.99123 / 3600, 2e-9);
    EXPECT_NEAR(lon, 10 + 0.00885 / 3600, 2e-9);
}

TEST(WorkbenchPointConverter, aPairThatMakesNoTransformationSaysWhichSide) {
    PointConverter converter;
    std::string error;
    EXPECT_FALSE(converter.Open("gdc:datum=NOSUCH", "utm", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(converter.IsOpen());
    EXPECT_FALSE(converter.Convert("45 10").converted);
}

}  // namespace
}  // namespace quillon::workbench
