// The Geo dialog's and the world map's texts and small rules, without any window: the failure
// messages, the grid reference of a conversion result, the world map's status line, and the
// mapping between map pixels and degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "geo_texts.h"
#include "world_map_geometry.h"

namespace quillon {
namespace {

// A failed conversion gives one of two texts. From 85 up and from -81 down, the short text is
// followed by the range line and the latitude with five decimals, and every other latitude gets
// the short text alone. The end values 85 and -81 count as outside, and the rows at 84.99 and
// -80.99 pin the near side of both limits. Latitude 84.5 fails as well but gets only the short
// text.
TEST(GdsToUtmFailureMessage, namesTheLatitudeOnlyOutsideMinus81To85) {
    const std::string plain = "Problem...Couldn't convert Coordinate\n";
    // The range text is built on the plain one, because the longer message starts with the same
    // line and only adds to it.
    const std::string range = plain + "Outside of +/- 80 degree latitude range.\n\n";
    const struct Row {
        const char* name;
        double latitude;
        std::string expected;
    } rows[] = {
        {"latitude 95, kept after its range message", 95, range + "Latitude is 95.00000 degrees."},
        {"85 is outside", 85, range + "Latitude is 85.00000 degrees."},
        {"-81 is outside", -81, range + "Latitude is -81.00000 degrees."},
        {"-90", -90, range + "Latitude is -90.00000 degrees."},
        {"a large latitude is written whole", 1234.5, range + "Latitude is 1234.50000 degrees."},
        // Regression: a fixed 32-byte buffer cut these after 31 characters.
        {"1e30, as kept from the field, whole", 1e30,
         range + "Latitude is 1000000000000000019884624838656.00000 degrees."},
        {"the largest double, all 309 digits", 1.7976931348623157e308,
         range + "Latitude is 1797693134862315708145274237317043567980705675258449965989174768031572607800285"
                 "3876058955863276687817154045895351438246423432132688946418276846754670353751698604991057"
                 "6551282076245490090389328944075868508455133942304583236903222948165808559332123348274797"
                 "826204144723168738177180919299881250404026184124858368.00000 degrees."},
        {"84.99 is inside", 84.99, plain},
        {"-80.99 is inside", -80.99, plain},
        {"84.5, above the zones but not named", 84.5, plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GdsToUtmFailureMessage(row.latitude), row.expected);
    }
}

// Only the statuses 2 to 7 have names; the rest share the row of question marks, 1 included. The
// smallest value of the type is there because a table lookup that first subtracts an offset from
// the status would overflow on it.
TEST(UtmToGdsFailureMessage, namesEveryFailureStatus) {
    const struct Row {
        SE_COORD_STATUS_CODE status;
        const char* name;
    } rows[] = {
        {2, "SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS"},
        {3, "SE_COORD_INVALID_ORIGINAL_COORD"},
        {4, "SE_COORD_INVALID_COORD_SYSTEM_PAIR"},
        {5, "SE_COORD_INVALID_DEST_COORD"},
        {6, "SE_COORD_UNSUPPORTED"},
        {7, "SE_COORD_FAILURE"},
        {1, "???????????????????????"},
        {0, "???????????????????????"},
        {8, "???????????????????????"},
        {-1, "???????????????????????"},
        {std::numeric_limits<SE_COORD_STATUS_CODE>::min(), "???????????????????????"},
    };
    for (const Row& row : rows) {
        // The trace shows the number and not the name, since five rows expect the same question
        // marks and the name could not tell them apart.
        SCOPED_TRACE(row.status);
        EXPECT_EQ(UtmToGdsFailureMessage(row.status), std::string("Problem...Couldn't convert\n") + row.name);
    }
}

TEST(SetupFailureMessage, saysWhyAConversionCouldNotBeSetUp) {
    const std::string where =
        "no EGM96 geoid grid (egm96_15.gtx, Debian's proj-data package) at /usr/share/proj/egm96_15.gtx, "
        "/a/very/long/directory/name/that/takes/a/line/of/its/own/egm96_15.gtx; QUILLON_GEOID_GRID names another "
        "file";
    const struct Row {
        const char* name;
        GeoOutcome outcome;
        std::string detail;
        std::string expected;
    } rows[] = {
        {"parameters refused: the library's create message, as on one datum", GeoOutcome::kNotCreated,
         "the source system's parameters are not valid", "Problem...Couldn't create\nCoordinate Conversion Constants"},
        {"a sphere: no shift is published, said plainly", GeoOutcome::kNoShift, "no shift is published for a sphere",
         "Problem...Couldn't shift the Coordinate\nNo datum shift is published for a sphere:\n"
         "a spherical datum converts only to itself."},
        // The box does not wrap: the layer's one line, broken at blanks into lines of at most 48
        // characters, a path longer than that whole on its own line.
        {"no geoid grid: where it was looked for, in the layer's words", GeoOutcome::kNoGeoid, where,
         "Problem...Couldn't move the height between\nthe ellipsoid and mean sea level:\n"
         "no EGM96 geoid grid (egm96_15.gtx, Debian's\n"
         "proj-data package) at\n"
         "/usr/share/proj/egm96_15.gtx,\n"
         "/a/very/long/directory/name/that/takes/a/line/of/its/own/egm96_15.gtx;\n"
         "QUILLON_GEOID_GRID names another file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoConversion conversion;
        conversion.outcome = row.outcome;
        conversion.detail = row.detail;
        EXPECT_EQ(SetupFailureMessage(conversion), row.expected);
    }
}

TEST(GeoInfoText, isTheNotesLineByLine) {
    // The whole text is compared, tabs, blank lines and the final line break included, so a change
    // in layout fails here just as a change in wording does.
    EXPECT_EQ(GeoInfoText(),
              "Notes:\n---------\no\tSEDRIS conversion libraries\n\tcurrently do not support \n"
              "\tvertical and horizontal datums.\n\tPlease use WGS84 (Vert & Horiz)\n"
              "\twhich are selected by default.\n\no\tPlease send any comments\n"
              "\tand suggestions for software\n\tenhancements to info@orvane.example\n");
}

// Easting and northing are cut to whole metres, and the last five digits of each become the
// reference. So 323480.9 gives 23480 and 4306483.7 gives 06483, with its leading zero kept;
// rounding would give 23481 and 06484. An easting of 99999.9 must stay below the first square,
// though rounding would lift it to 100000. A point without a reference gives an empty string. The
// 1e300 rows need the range check made on the double, because converting such a value to an int is
// undefined.
TEST(GridReferenceText, cutsTheConversionResultTowardZero) {
    const struct Row {
        const char* name;
        int zone;
        bool northern;
        double easting, northing;
        const char* expected;
    } rows[] = {
        {"the worked point, truncated not rounded", 18, true, 323480.9, 4306483.7, "18SUJ2348006483"},
        {"just below a whole metre", 18, true, 323480.999999, 4306483.999999, "18SUJ2348006483"},
        {"southern hemisphere, false northing included", 33, false, 500000.0, 6000000.5, "33HWA0000000000"},
        {"easting below the first square has none", 18, true, 99999.9, 4306483.0, ""},
        {"an easting beyond any int is refused, not overflowed", 18, true, 1e300, 4306483.0, ""},
        {"a northing far below zero likewise", 18, true, 323480.0, -1e300, ""},
        {"zone 0 from a refused zone field", 0, true, 323480.0, 4306483.0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GridReferenceText(row.zone, row.northern, row.easting, row.northing), row.expected);
    }
}

// The limits here are strict: 85 and -80 themselves give nothing. They also differ from those of
// GdsToUtmFailureMessage, which counts 85 as outside and on the southern side starts only at -81,
// so the two rules can't share one check.
TEST(NoUtmInfo, explainsOnlyLatitudesBeyondTheZones) {
    const struct Row {
        double latitude;
        std::optional<std::string> expected;
    } rows[] = {
        {88, "Info: Lat > 85, no UTM coord."},
        {85.0001, "Info: Lat > 85, no UTM coord."},
        {85, std::nullopt},
        {84.5, std::nullopt},
        {0, std::nullopt},
        {-80, std::nullopt},
        {-80.0001, "Info: Lat < -80, no UTM coord."},
        {-85, "Info: Lat < -80, no UTM coord."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.latitude);
        // The optional is compared as a whole, so "no message" must be nullopt; an empty string
        // would fail.
        EXPECT_EQ(NoUtmInfo(row.latitude), row.expected);
    }
}

// One pixel is one degree. Longitude is x - 194 and latitude is 104 - y, because y grows downward:
// pixel (117, 65) gives 117 - 194 = -77 and 104 - 65 = 39.
TEST(MapRect, mapsPixelsToWholeDegreesAndBack) {
    const MapRect map;
    const struct Row {
        const char* name;
        int x, y;
        double latitude, longitude;
    } rows[] = {
        {"latitude 0, longitude 0", 194, 104, 0, 0},    {"the picture's top-left pixel", 14, 14, 90, -180},
        {"its bottom-right pixel", 374, 194, -90, 180}, {"Washington, about", 117, 65, 39, -77},
        {"Sydney, about", 345, 138, -34, 151},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(map.Contains(row.x, row.y));
        EXPECT_EQ(map.LatitudeAt(row.y), row.latitude);
        EXPECT_EQ(map.LongitudeAt(row.x), row.longitude);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        EXPECT_EQ(map.PixelOf(row.latitude, row.longitude), (MapPixel{row.x, row.y}));
    }
}

// Both angles lose their fraction before the pixel is worked out. Latitude -45.7 becomes -45 and
// lands on row 104 + 45 = 149; rounding down would give row 150. Longitude 179.99 becomes 179 and
// lands on column 373, one short of the edge.
TEST(MapRect, placesAPointByCuttingItsAnglesTowardZero) {
    const MapRect map;
    const struct Row {
        const char* name;
        double latitude, longitude;
        MapPixel expected;
    } rows[] = {
        {"-45.7 is the row of -45, not -46", -45.7, 0, {194, 149}},
        {"45.7 is the row of 45", 45.7, 0, {194, 59}},
        {"-0.9 is the column of 0", 0, -0.9, {194, 104}},
        {"179.99 is the column of 179", 0, 179.99, {373, 104}},
        {"the corners", 90, -180, {14, 14}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(map.PixelOf(row.latitude, row.longitude), row.expected);
    }
}

// All four edges belong to the map: x runs from 14 to 374 and y from 14 to 194. That makes 361
// columns and 181 rows, one for each whole degree with both ends counted. The rows test the last
// pixel inside and the first one outside on each side.
TEST(MapRect, holdsThePictureAndNotItsBorder) {
    const MapRect map;
    const struct Row {
        int x, y;
        bool inside;
    } rows[] = {
        {13, 50, false},  {14, 50, true},  {374, 50, true},  {375, 50, false},
        {194, 13, false}, {194, 14, true}, {194, 194, true}, {194, 195, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + ", " + std::to_string(row.y));
        EXPECT_EQ(map.Contains(row.x, row.y), row.inside);
    }
}

}  // namespace
}  // namespace quillon
