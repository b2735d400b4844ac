// Reading grid references back to the centre of their square.
#include <quillon/grid_reference.h>
#include <quillon/grid_reference_decode.h>

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

struct DecodeRow {
    const char* name;
    const char* text;
    MIL_GRID_PARSE_STATUS status;
    int zone;
    int northern;
    double easting;
    double northing;
    int precision;
    const char* source;
};

constexpr DecodeRow kRows[] = {
    {"worked example, 1 m digits", "18SUJ2348006483", MIL_GRID_PARSE_OK, 18, 1, 323480.5, 4306483.5, 5,
     "worked example of the text"},
    {"worked example, 100 m digits", "18SUJ235065", MIL_GRID_PARSE_OK, 18, 1, 323550.0, 4306550.0, 3,
     "worked example; centre of the 100 m square"},
    {"blanks between every part", "  18 S UJ 23480 06483 ", MIL_GRID_PARSE_OK, 18, 1, 323480.5, 4306483.5, 5,
     "same reference written with blanks"},
    {"lower case letters", "18suj2348006483", MIL_GRID_PARSE_OK, 18, 1, 323480.5, 4306483.5, 5, "same reference"},
    {"10 km digits", "18SUJ20", MIL_GRID_PARSE_OK, 18, 1, 325000.0, 4305000.0, 1, "centre of the 10 km square"},
    {"odd zone rows start at A", "17SUD2348006483", MIL_GRID_PARSE_BAD_COLUMN, 0, 0, 0, 0, 0,
     "zone 17 uses J..R for columns, so U is refused"},
    {"odd zone row letter without shift", "17SMD2348006483", MIL_GRID_PARSE_OK, 17, 1, 423480.5, 4306483.5, 5,
     "row 43: 43 mod 20 = 3, D"},
    {"zone 1 column E is 500 km", "1NEA0000000000", MIL_GRID_PARSE_OK, 1, 1, 500000.5, 0.5, 5,
     "first column set, fifth letter"},
    {"zone 2 column N is 500 km", "2NNF0000000000", MIL_GRID_PARSE_OK, 2, 1, 500000.5, 0.5, 5,
     "second set; even zone rows start at F"},
    {"zone 3 column W is 500 km", "3NWA0000000000", MIL_GRID_PARSE_OK, 3, 1, 500000.5, 0.5, 5, "third set"},
    {"band I is a northing on the equator", "31IEA0000000000", MIL_GRID_PARSE_OK, 31, 1, 500000.5, 0.5, 5,
     "the text writes I for northern northing 0"},
    {"band I in the south, odd zone", "31IDM4186716915", MIL_GRID_PARSE_OK, 31, 0, 441867.5, 1116915.5, 5,
     "the text writes I for southern northings up to 1 116 918: UTM 31S 441867 1116915, latitude -80 near the "
     "zone's edge"},
    {"band I in the south, even zone", "32IMS4186716915", MIL_GRID_PARSE_OK, 32, 0, 441867.5, 1116915.5, 5,
     "row 11 shifted by five: S"},
    {"band I in the south at its top", "31IEM0000016918", MIL_GRID_PARSE_OK, 31, 0, 500000.5, 1116918.5, 5,
     "1 116 918 itself is still I; 1 116 919 is C"},
    {"southern band carries the false northing", "21HVC0765037393", MIL_GRID_PARSE_OK, 21, 0, 407650.5, 6237393.5, 5,
     "longitude -58, latitude -34 (UTM 21S 407650.3967 6237393.3400)"},
    {"band M just south of the equator", "31MEV0000099999", MIL_GRID_PARSE_OK, 31, 0, 500000.5, 9999999.5, 5,
     "row V of cycle 4: 9 900 000 m"},
    {"band X is read at its southern end", "33XWG0000000000", MIL_GRID_PARSE_OK, 33, 1, 500000.5, 8600000.5, 5,
     "row G of an odd zone: 600 km or 8 600 km; 8 600 km is in X"},
    {"leading zero of the zone", "05NNA0000000000", MIL_GRID_PARSE_OK, 5, 1, 500000.5, 0.5, 5, "zone 05 is 5"},
    {"zone 0", "0NEA0000000000", MIL_GRID_PARSE_BAD_ZONE, 0, 0, 0, 0, 0, "zones are 1..60"},
    {"zone 61", "61NEA0000000000", MIL_GRID_PARSE_BAD_ZONE, 0, 0, 0, 0, 0, "zones are 1..60"},
    {"no zone", "SUJ2348006483", MIL_GRID_PARSE_BAD_ZONE, 0, 0, 0, 0, 0, "polar references are not UTM"},
    {"band O", "18OUJ2348006483", MIL_GRID_PARSE_BAD_BAND, 0, 0, 0, 0, 0, "O is no grid letter"},
    {"polar band Z", "18ZUJ2348006483", MIL_GRID_PARSE_BAD_BAND, 0, 0, 0, 0, 0, "Y and Z are polar"},
    {"row letter W", "18SUW2348006483", MIL_GRID_PARSE_BAD_ROW, 0, 0, 0, 0, 0, "rows use A..V only"},
    {"row letter missing", "18SU", MIL_GRID_PARSE_BAD_ROW, 0, 0, 0, 0, 0, "two square letters needed"},
    {"row letter outside band", "18SUL2348006483", MIL_GRID_PARSE_ROW_OUTSIDE_BAND, 0, 0, 0, 0, 0,
     "L in zone 18 is row 5, 25, 45...: none within band S"},
    {"odd digit count", "18SUJ234800648", MIL_GRID_PARSE_BAD_DIGITS, 0, 0, 0, 0, 0, "same count per axis"},
    {"no digits", "18SUJ", MIL_GRID_PARSE_BAD_DIGITS, 0, 0, 0, 0, 0, "1 to 5 digits per axis"},
    {"six digits per axis", "18SUJ234800064830", MIL_GRID_PARSE_BAD_DIGITS, 0, 0, 0, 0, 0, "at most 5"},
    {"unequal groups", "18SUJ 2348 06483", MIL_GRID_PARSE_BAD_DIGITS, 0, 0, 0, 0, 0, "groups of one length"},
    {"trailing text", "18SUJ2348006483x", MIL_GRID_PARSE_BAD_DIGITS, 0, 0, 0, 0, 0, "nothing after the digits"},
};

TEST(ParseMilGridReference, TableOfReferences) {
    for (const DecodeRow& row : kRows) {
        SCOPED_TRACE(std::string(row.name) + " [" + row.source + "]");
        int zone = -1, northern = -1, precision = -1;
        double easting = -1, northing = -1;
        const MIL_GRID_PARSE_STATUS status =
            ParseMilGridReference(row.text, std::strlen(row.text), &zone, &northern, &easting, &northing, &precision);
        ASSERT_EQ(status, row.status);
        if (row.status != MIL_GRID_PARSE_OK) {
            EXPECT_EQ(zone, -1) << "nothing is written on failure";
            continue;
        }
        EXPECT_EQ(zone, row.zone);
        EXPECT_EQ(northern, row.northern);
        EXPECT_DOUBLE_EQ(easting, row.easting);
        EXPECT_DOUBLE_EQ(northing, row.northing);
        EXPECT_EQ(precision, row.precision);
    }
}

TEST(ParseMilGridReference, LengthEndsTheText) {
    const char text[] = "18SUJ2348006483 100";
    int zone = 0, northern = 0, precision = 0;
    double easting = 0, northing = 0;
    ASSERT_EQ(ParseMilGridReference(text, 15, &zone, &northern, &easting, &northing, &precision), MIL_GRID_PARSE_OK);
    EXPECT_DOUBLE_EQ(northing, 4306483.5);
}

// A reference at the start of a line: it ends where its digits do, and what follows (a height) is
// left for the caller. A second run of digits is its northing only when the lengths match and the
// run stands apart.
TEST(ParseMilGridReferencePrefix, EndsWhereItsDigitsDo) {
    const struct {
        const char* text;
        MIL_GRID_PARSE_STATUS status;
        int precision;
        double easting, northing;
        size_t consumed;
    } kRows[] = {
        {"18SUJ2348006483 100", MIL_GRID_PARSE_OK, 5, 323480.5, 4306483.5, 15},
        {"18SUJ 2348 0648 12", MIL_GRID_PARSE_OK, 4, 323485.0, 4306485.0, 15},
        {"18SUJ 23 48 10", MIL_GRID_PARSE_OK, 2, 323500.0, 4348500.0, 11},
        {"18SUJ 2348 0648.5", MIL_GRID_PARSE_OK, 2, 323500.0, 4348500.0, 10},  // 0648.5 is a height
        {"18SUJ 23 4800", MIL_GRID_PARSE_OK, 1, 325000.0, 4335000.0, 8},       // lengths differ
        {"  18SUJ20  ", MIL_GRID_PARSE_OK, 1, 325000.0, 4305000.0, 9},
        {"18SUJ2348006483", MIL_GRID_PARSE_OK, 5, 323480.5, 4306483.5, 15},
        {"18SUJ234800648 1", MIL_GRID_PARSE_BAD_DIGITS, 0, 0, 0, 0},  // nine digits
        {"18SUL2348006483 1", MIL_GRID_PARSE_ROW_OUTSIDE_BAND, 0, 0, 0, 0},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.text);
        int zone = 0, northern = 0, precision = 0;
        double easting = 0, northing = 0;
        size_t consumed = 0;
        ASSERT_EQ(ParseMilGridReferencePrefix(row.text, std::strlen(row.text), &zone, &northern, &easting, &northing,
                                              &precision, &consumed),
                  row.status);
        if (row.status != MIL_GRID_PARSE_OK) continue;
        EXPECT_EQ(precision, row.precision);
        EXPECT_DOUBLE_EQ(easting, row.easting);
        EXPECT_DOUBLE_EQ(northing, row.northing);
        EXPECT_EQ(consumed, row.consumed);
    }
}

// The text of every kind of position read back. At 1 m digits: the centre of the metre the text
// was written from. At every precision: the same 100 km square, and the south-west corner of the
// decoded square within one digit step of the written position (half a step, except where the
// writer's clamp keeps a position near the top of the square from rounding into the next one);
// written again from that corner, the same text, unless the corner lies across a band edge.
// Zones of all three column sets and both row shifts, both hemispheres, every band.
TEST(ParseMilGridReference, InvertsTheGridReferenceText) {
    std::mt19937_64 random(31);
    std::uniform_int_distribution<int> zones(1, 60);
    std::uniform_int_distribution<int> eastings(100000, 899999);
    std::uniform_int_distribution<int> northern_northings(1, 9300000);
    std::uniform_int_distribution<int> southern_northings(1116919, 9999999);
    int rewritten = 0;
    for (int i = 0; i < 20000; ++i) {
        const int zone = zones(random);
        const int northern = i % 2;
        const int easting = eastings(random);
        const int northing = northern ? northern_northings(random) : southern_northings(random);
        const int digits = 1 + i % 5;
        char text[kMilGridReferenceSize];
        ASSERT_EQ(FormatMilGridReference(0, zone, northern, easting, northing, digits, text), 0);
        SCOPED_TRACE(text);

        int z = 0, n = 0, p = 0;
        double e = 0, no = 0;
        ASSERT_EQ(ParseMilGridReference(text, std::strlen(text), &z, &n, &e, &no, &p), MIL_GRID_PARSE_OK);
        EXPECT_EQ(z, zone);
        EXPECT_EQ(n, northern);
        EXPECT_EQ(p, digits);
        const double step = std::pow(10.0, 5 - digits);
        const double corner_e = e - 0.5 * step;
        const double corner_n = no - 0.5 * step;
        if (digits == 5) {
            EXPECT_EQ(e, easting + 0.5);
            EXPECT_EQ(no, northing + 0.5);
        }
        EXPECT_EQ(static_cast<int>(corner_e) / 100000, easting / 100000);
        EXPECT_EQ(static_cast<int>(corner_n) / 100000, northing / 100000);
        EXPECT_LE(std::fabs(corner_e - easting), step);
        EXPECT_LE(std::fabs(corner_n - northing), step);
        const char band = text[zone < 10 ? 1 : 2];
        if (MilGridBandLetter(static_cast<int>(corner_n), n) == band) {
            char again[kMilGridReferenceSize];
            ASSERT_EQ(FormatMilGridReference(0, z, n, static_cast<int>(corner_e), static_cast<int>(corner_n), p, again),
                      0);
            EXPECT_STREQ(again, text);
            ++rewritten;
        }
    }
    EXPECT_GT(rewritten, 15000);
}

// GeographicLib's reading of the same references: random points in the middle of their latitude
// band (well away from the band edges, where a band from latitude and one from northing may
// differ), written by GeographicLib at every precision and read back by both.
TEST(ParseMilGridReference, AgreesWithGeographicLibCentres) {
    std::mt19937_64 random(20240607);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr char kBandLetters[] = "CDEFGHJKLMNPQRSTUVWX";
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        const int band = static_cast<int>(unit(random) * 20);
        const double middle = (band == 19) ? 78.0 : -76.0 + 8.0 * band;
        const double lat = middle + (unit(random) - 0.5) * 4.0;
        const double lon = -180.0 + 360.0 * unit(random);
        const int digits = 1 + static_cast<int>(unit(random) * 5);
        int zone = 0;
        bool northp = false;
        double x = 0, y = 0;
        GeographicLib::UTMUPS::Forward(lat, lon, zone, northp, x, y);
        std::string reference;
        GeographicLib::MGRS::Forward(zone, northp, x, y, lat, digits, reference);
        ASSERT_EQ(reference[2], kBandLetters[band]);

        int oracle_zone = 0, oracle_precision = 0;
        bool oracle_north = false;
        double oracle_x = 0, oracle_y = 0;
        GeographicLib::MGRS::Reverse(reference, oracle_zone, oracle_north, oracle_x, oracle_y, oracle_precision, true);

        SCOPED_TRACE(reference);
        int our_zone = 0, our_north = 0, our_precision = 0;
        double our_x = 0, our_y = 0;
        ASSERT_EQ(ParseMilGridReference(reference.c_str(), reference.size(), &our_zone, &our_north, &our_x, &our_y,
                                        &our_precision),
                  MIL_GRID_PARSE_OK);
        EXPECT_EQ(our_zone, oracle_zone);
        EXPECT_EQ(our_north != 0, oracle_north);
        EXPECT_EQ(our_precision, oracle_precision);
        EXPECT_NEAR(our_x, oracle_x, 1e-6);
        EXPECT_NEAR(our_y, oracle_y, 1e-6);
        ++checked;
    }
    EXPECT_EQ(checked, 4000);
}

}  // namespace
