// Point text through its C interface (quillon/se_point_text.h): the lines quillon-convert reads,
// read here into the same points, and points written as it writes them. Expected values are the
// converter's worked examples (GeographicLib's UTM and MGRS for the same points).
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_point_text.hpp>

namespace {

using Reader = quillon::PointReader;
using Writer = quillon::PointWriter;

SE_SYSTEM_DESCRIPTION System(const char* text) {
    SE_SYSTEM_DESCRIPTION d{};
    EXPECT_TRUE(SE_ReadSystemDescription(text, &d, nullptr)) << text;
    return d;
}

SE_POINT_TEXT_STYLE Style() {
    SE_POINT_TEXT_STYLE s;
    SE_DefaultPointTextStyle(&s);
    return s;
}

// The three numbers of a record, whatever its system.
void Numbers(const SE_COORD_3D& p, double v[3]) {
    if (p.coord_system == SE_UTM_COORD_SYSTEM) {
        v[0] = p.coordinate.utm.easting, v[1] = p.coordinate.utm.northing, v[2] = p.coordinate.utm.elevation;
    } else {
        v[0] = p.coordinate.gcc.x, v[1] = p.coordinate.gcc.y, v[2] = p.coordinate.gcc.z;
    }
}

TEST(PointText, LinesReadAsTheConverterReadsThem) {
    const struct {
        const char* name;
        const char* system;
        void (*style)(SE_POINT_TEXT_STYLE&);
        const char* line;
        bool read;
        double v[3];  // longitude, latitude, height; or easting, northing, height
        int zone;     // UTM: its zone (0: not checked)
        bool has_height;
        const char* rest;  // or the reason's words when not read
        bool maybe_band_s;
    } rows[] = {
        {"degrees, a height and a point number",
         "gdc",
         [](SE_POINT_TEXT_STYLE&) {},
         "45 10 100 P1",
         true,
         {10, 45, 100},
         0,
         true,
         "P1",
         false},
        {"the point's columns, no height among them",
         "gdc",
         [](SE_POINT_TEXT_STYLE& s) { s.column_count = 2, s.columns[0] = 1, s.columns[1] = 2; },
         "P7 45 10 17",
         true,
         {10, 45, 0},
         0,
         false,
         "P7 17",
         false},
        {"a latitude band",
         "utm",
         [](SE_POINT_TEXT_STYLE&) {},
         "33T 500000 4650000",
         true,
         {500000, 4650000, 0},
         33,
         false,
         "",
         false},
        {"S that may be band S",
         "utm",
         [](SE_POINT_TEXT_STYLE&) {},
         "13S 375000 4330800",
         true,
         {375000, 4330800, 0},
         13,
         false,
         "",
         true},
        {"a band that does not hold the point",
         "utm",
         [](SE_POINT_TEXT_STYLE&) {},
         "13T 375000 4330800",
         false,
         {},
         0,
         false,
         "outside its zone letter's latitude band T",
         false},
        {"commas that may be decimal commas",
         "gdc",
         [](SE_POINT_TEXT_STYLE&) {},
         "42,2 -8,7",
         false,
         {},
         0,
         false,
         "decimal comma",
         false},
        {"decimal commas said",
         "gdc",
         [](SE_POINT_TEXT_STYLE& s) { s.decimal_comma = true; },
         "42,2 -8,7",
         true,
         {-8.7, 42.2, 0},
         0,
         false,
         "",
         false},
        {"semicolons and decimal commas",
         "gdc",
         [](SE_POINT_TEXT_STYLE& s) { s.separator = ';'; },
         "45,5;10,25;x",
         true,
         {10.25, 45.5, 0},
         0,
         false,
         "x",
         false},
        {"longitude first",
         "gdc",
         [](SE_POINT_TEXT_STYLE& s) { s.lonlat = true; },
         "10 45",
         true,
         {10, 45, 0},
         0,
         false,
         "",
         false},
        {"a line that is no point",
         "gdc",
         [](SE_POINT_TEXT_STYLE&) {},
         "north of here",
         false,
         {},
         0,
         false,
         "'north' is not an angle",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SE_POINT_TEXT_STYLE style = Style();
        row.style(style);
        const SE_SYSTEM_DESCRIPTION system = System(row.system);
        char message[SE_TRANSFORM_MESSAGE_SIZE] = "";
        const Reader reader(SE_CreatePointReader(&system, &style, message));
        ASSERT_NE(reader, nullptr) << message;
        SE_COORD_3D point{};
        SE_POINT_TEXT_SHAPE shape;
        char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
        const bool read = SE_ReadPoint(reader.get(), row.line, std::strlen(row.line), &point, &shape, reason);
        ASSERT_EQ(read, row.read) << reason;
        if (!read) {
            EXPECT_NE(std::string(reason).find(row.rest), std::string::npos) << reason;
            continue;
        }
        double v[3];
        Numbers(point, v);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], row.v[k], 1e-9) << k;
        if (row.zone != 0) {
            EXPECT_EQ(point.coordinate.utm.zone, row.zone);
        }
        EXPECT_EQ(shape.has_height, row.has_height);
        EXPECT_EQ(std::string(shape.rest, shape.rest_length), row.rest);
        EXPECT_EQ(shape.maybe_band_s, row.maybe_band_s);
    }
}

TEST(PointText, PointsWrittenAsTheConverterWritesThem) {
    SE_COORD_3D utm{};
    utm.coord_system = SE_UTM_COORD_SYSTEM;
    utm.coordinate.utm = {32, 578815.3029, 4983436.7688, 100.0, SE_NORTHERN_HEMISPHERE};
    SE_COORD_3D geodetic{};
    geodetic.coord_system = SE_GDC_COORD_SYSTEM;
    geodetic.coordinate.gdc = {10.0, 45.0, 120.5};
    SE_COORD_3D on_line = utm;  // a whole-metre point on a 100 km grid line
    on_line.coordinate.utm.easting = 500000.0, on_line.coordinate.utm.northing = 5000000.0;
    const SE_SYSTEM_DESCRIPTION utm_system = System("utm");
    const struct {
        const char* name;
        const char* system;
        void (*style)(SE_POINT_TEXT_STYLE&);
        const SE_COORD_3D* point;
        SE_POINT_TEXT_NOTES notes;
        const char* text;
    } rows[] = {
        {"UTM with its height and what followed it",
         "utm",
         [](SE_POINT_TEXT_STYLE&) {},
         &utm,
         {true, 0, 0, false, "P1", 2, nullptr, nullptr},
         "32N 578815.303 4983436.769 100.000 P1"},
        {"an accuracy no one published, and the area",
         "utm",
         [](SE_POINT_TEXT_STYLE& s) { s.accuracy = s.area = true; },
         &utm,
         {false, 11.4244, NAN, true, nullptr, 0, nullptr, nullptr},
         "32N 578815.303 4983436.769 11.424 unpublished outside"},
        {"degrees, minutes and seconds",
         "gdc",
         [](SE_POINT_TEXT_STYLE& s) { s.dms = true; },
         &geodetic,
         {},
         "45\xC2\xB0"
         "00'00.00000\"N 10\xC2\xB0"
         "00'00.00000\"E"},
        {"semicolons and decimal commas",
         "gdc",
         [](SE_POINT_TEXT_STYLE& s) { s.separator = ';'; },
         &geodetic,
         {true, 0, 0, false, nullptr, 0, nullptr, nullptr},
         "45,000000000;10,000000000;120,500"},
        {"MGRS of a point given on its grid names its own square",
         "mgrs",
         [](SE_POINT_TEXT_STYLE&) {},
         &geodetic,
         {false, 0, 0, false, nullptr, 0, &on_line, &utm_system},
         "32TNR0000000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SE_POINT_TEXT_STYLE style = Style();
        row.style(style);
        const SE_SYSTEM_DESCRIPTION system = System(row.system);
        const Writer writer(SE_CreatePointWriter(&system, &style, nullptr));
        ASSERT_NE(writer, nullptr);
        SE_COORD_3D point = *row.point;
        if (row.notes.given != nullptr) {
            // The geodetic position of the grid point, as a conversion from it gives it.
            SE_TRANSFORMATION* t = SE_CreateTransformationFromText("utm", "gdc", nullptr);
            ASSERT_EQ(SE_TransformOne(t, row.notes.given, &point, nullptr, nullptr, nullptr, nullptr),
                      SE_COORD_SUCCESS);
            SE_FreeTransformation(t);
        }
        char text[SE_POINT_TEXT_SIZE];
        char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
        const size_t length = SE_WritePoint(writer.get(), &point, &row.notes, text, sizeof text, reason);
        EXPECT_EQ(std::string(text), row.text) << reason;
        EXPECT_EQ(length, std::strlen(row.text));
    }
    // The titles of the columns written, the header's others after them.
    SE_POINT_TEXT_STYLE csv = Style();
    csv.separator = ',';
    const Writer titles(SE_CreatePointWriter(&utm_system, &csv, nullptr));
    char text[SE_POINT_TEXT_SIZE];
    const char header[] = "lat,lon,h,id";
    EXPECT_EQ(SE_WritePointTitles(titles.get(), header, std::strlen(header), 3, true, text, sizeof text), 31u);
    EXPECT_STREQ(text, "zone,easting,northing,height,id");
}

TEST(PointText, WhatItCannotTakeItRefusesAndSays) {
    const SE_SYSTEM_DESCRIPTION gdc = System("gdc");
    const struct {
        const char* name;
        void (*style)(SE_POINT_TEXT_STYLE&);
        const char* reason;
    } styles[] = {
        {"a separator of no CSV", [](SE_POINT_TEXT_STYLE& s) { s.separator = 'x'; }, "separator"},
        {"decimal commas in comma CSV", [](SE_POINT_TEXT_STYLE& s) { s.separator = ',', s.decimal_comma = true; },
         "decimal commas"},
        {"a column beyond the tenth", [](SE_POINT_TEXT_STYLE& s) { s.column_count = 1, s.columns[0] = 10; },
         "first ten"},
        {"a column named twice", [](SE_POINT_TEXT_STYLE& s) { s.column_count = 2, s.columns[0] = s.columns[1] = 3; },
         "twice"},
        {"too many decimals", [](SE_POINT_TEXT_STYLE& s) { s.angle_decimals = 13; }, "decimals"},
    };
    for (const auto& row : styles) {
        SCOPED_TRACE(row.name);
        SE_POINT_TEXT_STYLE style = Style();
        row.style(style);
        char message[SE_TRANSFORM_MESSAGE_SIZE] = "";
        EXPECT_EQ(SE_CreatePointReader(&gdc, &style, message), nullptr);
        EXPECT_NE(std::string(message).find(row.reason), std::string::npos) << message;
        EXPECT_EQ(SE_CreatePointWriter(&gdc, &style, nullptr), nullptr);
    }
    const SE_POINT_TEXT_STYLE style = Style();
    EXPECT_EQ(SE_CreatePointReader(nullptr, &style, nullptr), nullptr);
    EXPECT_EQ(SE_CreatePointWriter(&gdc, nullptr, nullptr), nullptr);
    SE_COORD_3D point{};
    char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
    EXPECT_FALSE(SE_ReadPoint(nullptr, "45 10", 5, &point, nullptr, reason));
    EXPECT_STRNE(reason, "");
    // A line with a NUL is no line of points; one cut short by its length is read to it.
    const Reader reader(SE_CreatePointReader(&gdc, &style, nullptr));
    EXPECT_FALSE(SE_ReadPoint(reader.get(), "45 10\0 7", 8, &point, nullptr, reason));
    EXPECT_TRUE(SE_ReadPoint(reader.get(), "45 10 100", 5, &point, nullptr, reason));
    EXPECT_EQ(point.coordinate.gdc.elevation, 0.0);
    // No room: nothing written, and the text empty.
    const Writer writer(SE_CreatePointWriter(&gdc, &style, nullptr));
    point.coordinate.gdc = {10.0, 45.0, 0.0};
    char small[10] = "unwritten";
    EXPECT_EQ(SE_WritePoint(writer.get(), &point, nullptr, small, sizeof small, reason), 0u);
    EXPECT_STREQ(small, "");
    EXPECT_NE(std::string(reason).find("room"), std::string::npos);
    // A point with no text.
    point.coordinate.gdc.latitude = NAN;
    char text[SE_POINT_TEXT_SIZE];
    EXPECT_EQ(SE_WritePoint(writer.get(), &point, nullptr, text, sizeof text, reason), 0u);
}

}  // namespace
