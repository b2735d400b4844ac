// Military Grid Reference System text and band letters: worked examples, the rounding and band
// edges, guarded out-of-range calls, and GeographicLib's MGRS text as an independent oracle.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <quillon/grid_reference.h>

namespace {

struct Position {
    int row_offset, zone, northern, easting, northing, precision;
};

std::string Reference(const Position& p, int* status = nullptr) {
    char text[kMilGridReferenceSize];
    std::memset(text, '#', sizeof text);
    const int result =
        FormatMilGridReference(p.row_offset, p.zone, p.northern, p.easting, p.northing, p.precision, text);
    if (status != nullptr) *status = result;
    return text;
}

TEST(FormatMilGridReference, WritesTheReferenceOfAPosition) {
    struct Row {
        const char* name;
        Position position;
        const char* expected;
        const char* source;
    } rows[] = {
        {"zone 18 at 1 m", {0, 18, 1, 323480, 4306483, 5}, "18SUJ2348006483", "worked example"},
        {"zone 18 at 100 m rounds half up", {0, 18, 1, 323480, 4306483, 3}, "18SUJ235065", "worked example"},
        {"odd zone: rows from A, no shift", {0, 17, 1, 323480, 4306483, 5}, "17SLD2348006483", "worked example"},
        {"zone 1 column set A..H", {0, 1, 1, 500000, 4306483, 5}, "1SED0000006483", "worked example"},
        {"zone 2 column set J..R, row shifted 5", {0, 2, 1, 500000, 4306483, 5}, "2SNJ0000006483", "worked example"},
        {"zone 3 column set S..Z", {0, 3, 1, 500000, 4306483, 5}, "3SWD0000006483", "worked example"},
        {"on the equator the northern band is I", {0, 18, 1, 500000, 0, 5}, "18IWF0000000000", "worked example"},
        {"1 m north of the equator is N", {0, 18, 1, 500000, 1, 5}, "18NWF0000000001", "worked example"},
        {"precision 1 clamps 96,000 to the square", {0, 18, 1, 396000, 4306483, 1}, "18SUJ91", "worked example"},
        {"precision 1 rounds 85,000 up", {0, 18, 1, 385000, 4306483, 1}, "18SUJ91", "worked example"},
        {"precision 1 keeps 84,999 down", {0, 18, 1, 384999, 4306483, 1}, "18SUJ81", "worked example"},
        {"precision 4 clamps the top of a square", {0, 18, 1, 323480, 4399996, 4}, "18SUJ23489999", "rounding rule"},
        {"precision 2, single-digit zone", {0, 5, 1, 250000, 1234567, 2}, "5PKN5035", "rounding rule"},
        {"southern band H, row A after 6,000 km", {0, 33, 0, 500000, 6000000, 5}, "33HWA0000000000", "lettering rule"},
        {"last zone, last column", {0, 60, 1, 899999, 9000000, 5}, "60XZR9999900000", "lettering rule"},
        {"first column of a set", {0, 19, 1, 100000, 4306483, 5}, "19SAD0000006483", "lettering rule"},
        {"row offset moves the row letter", {1, 18, 1, 323480, 4306483, 5}, "18SUK2348006483", "lettering rule"},
        // A negative row offset used to index before the table; rows now cycle below row 0.
        {"row offset below row 0 cycles", {-49, 18, 1, 323480, 4306483, 5}, "18SUV2348006483", "guarded input"},
        {"largest row offset", {INT_MAX, 18, 1, 323480, 4306483, 5}, "18SUR2348006483", "guarded input"},
        {"largest northing", {0, 18, 1, 323480, INT_MAX, 5}, "18XUV2348083647", "lettering rule"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " (" + row.source + ")");
        int status = -1;
        EXPECT_EQ(Reference(row.position, &status), row.expected);
        EXPECT_EQ(status, 0);
    }
}

TEST(FormatMilGridReference, RefusesValuesOutsideTheirRangesWithAnEmptyText) {
    struct Row {
        const char* name;
        Position position;
    } rows[] = {
        {"zone 0", {0, 0, 1, 500000, 4306483, 5}},
        {"zone 61", {0, 61, 1, 500000, 4306483, 5}},
        {"negative zone", {0, INT_MIN, 1, 500000, 4306483, 5}},
        {"easting below column 1", {0, 18, 1, 99999, 4306483, 5}},
        {"easting past column 8", {0, 18, 1, 900000, 4306483, 5}},
        {"negative easting", {0, 18, 1, -500000, 4306483, 5}},
        {"negative northing", {0, 18, 1, 500000, -1, 5}},
        {"precision 0", {0, 18, 1, 500000, 4306483, 0}},
        {"precision 6", {0, 18, 1, 500000, 4306483, 6}},
        {"negative precision", {0, 18, 1, 500000, 4306483, -3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int status = 0;
        EXPECT_EQ(Reference(row.position, &status), "");
        EXPECT_EQ(status, 1);
    }
    EXPECT_EQ(FormatMilGridReference(0, 18, 1, 323480, 4306483, 5, nullptr), 1);
}

TEST(MilGridBandLetter, TakesTheBandWhoseEdgeIsStrictlyBelow) {
    struct Row {
        const char* name;
        int northing, northern;
        char expected;
    } rows[] = {
        {"equator, northern", 0, 1, 'I'},
        {"1 m north", 1, 1, 'N'},
        {"negative northern northing", -5, 1, 'I'},
        {"at P's edge stays in N", 885504, 1, 'N'},
        {"1 m above P's edge", 885505, 1, 'P'},
        {"worked example band", 4306483, 1, 'S'},
        {"at X's edge stays in W", 7991506, 1, 'W'},
        {"above X's edge", 7991507, 1, 'X'},
        {"no upper limit in the north", 9999999, 1, 'X'},
        {"1 m above M's edge", 9114497, 0, 'M'},
        {"at M's edge belongs to L", 9114496, 0, 'L'},
        {"southern northing at the equator", 10000000, 0, 'M'},
        {"1 m above C's edge", 1116919, 0, 'C'},
        {"at C's edge: no band", 1116918, 0, 'I'},
        {"far south: no band", 0, 0, 'I'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MilGridBandLetter(row.northing, row.northern), row.expected);
    }
}

TEST(MilGridBandLetter, TablesSpellTheGridAlphabet) {
    EXPECT_STREQ(kMilGridLetters, "ABCDEFGHJKLMNPQRSTUVWXYZ");
    for (int letter = 0; letter < 26; ++letter) {
        SCOPED_TRACE(static_cast<char>('A' + letter));
        if (letter == 'I' - 'A' || letter == 'O' - 'A') {
            EXPECT_EQ(kBandLetterIndex[letter], 255);
            EXPECT_EQ(kBandMinNorthing[letter], -1);
        } else {
            EXPECT_EQ(kMilGridLetters[kBandLetterIndex[letter]], 'A' + letter);
        }
    }
}

TEST(MilGridBandLetterFromLatitude, UsesEightDegreeBandsFromMinus96) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double latitude;
        char expected;
    } rows[] = {
        {"south pole", -90.0, 'A'},
        {"equator", 0.0, 'N'},
        {"84 north is Y here", 84.0, 'Y'},
        {"north pole", 90.0, 'Z'},
        {"lower edge of A", -96.0, 'A'},
        {"just below -96 truncates into A", -100.0, 'A'},
        {"-104 is outside", -104.0, '?'},
        {"96 is outside", 96.0, '?'},
        {"lower edge inside its band", 8.0, 'P'},
        {"just below an edge", 7.999999, 'N'},
        {"-80 starts C", -80.0, 'C'},
        {"72 starts X", 72.0, 'X'},
        {"not a number", nan, '?'},
        {"infinite", inf, '?'},
        {"huge", 1e300, '?'},
        {"hugely negative", -1e300, '?'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MilGridBandLetterFromLatitude(row.latitude), row.expected);
    }
    EXPECT_EQ(MilGridBandLetter(9500000, 1), 'X') << "the northing rule gives X where the latitude rule gives Y";
}

// Distance in degrees of latitude to the nearest band edge that the northing rule can misplace:
// the edges at +-8, +-16, ... +-72 degrees. The equator is exact (the hemisphere decides it) and
// -80 is C's edge, below which no point is drawn.
double DegreesToMisplacedEdge(double latitude) {
    double nearest = std::numeric_limits<double>::infinity();
    for (int edge = -72; edge <= 72; edge += 8) {
        if (edge != 0) nearest = std::min(nearest, std::fabs(latitude - edge));
    }
    return nearest;
}

// Band edges for the northing rule are the edge parallels' northings 3 degrees from the central
// meridian; at the central meridian the same parallel lies up to 4,356 m (at 48 degrees) nearer the
// equator, which is 0.0392 degrees of latitude. Within that margin the letter may be the band's
// neighbour toward the equator; beyond it the whole text must agree with GeographicLib.
constexpr double kBandMarginDegrees = 0.04;

TEST(FormatMilGridReference, AgreesWithGeographicLibAwayFromBandEdges) {
    std::mt19937_64 random(20240605);
    std::uniform_real_distribution<double> any_latitude(-80.0, 84.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::uniform_int_distribution<int> any_edge(-9, 9);
    std::uniform_real_distribution<double> near_edge(-0.1, 0.1);

    int northern_points = 0, southern_points = 0, compared = 0, within_margin = 0, band_differs = 0;
    double farthest_difference = 0.0;
    for (int i = 0; i < 200000; ++i) {
        // Half the points anywhere, half within 0.1 degrees of a band edge.
        double lat = any_latitude(random);
        if (i % 2 == 1) {
            int edge = any_edge(random);
            if (edge == 0) edge = 1;
            lat = 8.0 * edge + near_edge(random);
        }
        const double lon = longitude(random);
        const int zone = std::min(60, static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1);
        int zone_out = 0;
        bool northp = false;
        double x = 0.0, y = 0.0;
        GeographicLib::UTMUPS::Forward(lat, lon, zone_out, northp, x, y, zone);
        const int easting = static_cast<int>(x), northing = static_cast<int>(y);
        (northp ? northern_points : southern_points)++;

        std::string oracle;
        GeographicLib::MGRS::Forward(zone_out, northp, easting, northing, 5, oracle);
        if (oracle[0] == '0') oracle.erase(0, 1);  // GeographicLib writes zones 1..9 with two digits
        const std::string ours = Reference({0, zone_out, northp ? 1 : 0, easting, northing, 5});

        SCOPED_TRACE(::testing::Message() << "lat " << lat << " lon " << lon << " zone " << zone_out);
        const double to_edge = DegreesToMisplacedEdge(lat);
        if (to_edge > kBandMarginDegrees) {
            ++compared;
            EXPECT_EQ(ours, oracle);
            continue;
        }
        ++within_margin;
        const std::size_t band = zone_out >= 10 ? 2 : 1;
        ASSERT_EQ(ours.size(), oracle.size());
        EXPECT_EQ(ours.substr(0, band), oracle.substr(0, band));
        EXPECT_EQ(ours.substr(band + 1), oracle.substr(band + 1));
        if (ours[band] != oracle[band]) {
            ++band_differs;
            farthest_difference = std::max(farthest_difference, to_edge);
            // Only ever the neighbour on the equator side of the oracle's band.
            const char* letters = kMilGridLetters;
            const long ours_at = std::strchr(letters, ours[band]) - letters;
            const long oracle_at = std::strchr(letters, oracle[band]) - letters;
            EXPECT_EQ(ours_at, northp ? oracle_at - 1 : oracle_at + 1);
        }
    }
    EXPECT_GT(northern_points, 50000);
    EXPECT_GT(southern_points, 50000);
    EXPECT_GT(compared, 100000);
    // The margin is real: the sample finds differing bands, and nearly as far from an edge as allowed.
    EXPECT_GT(band_differs, 0);
    EXPECT_GT(farthest_difference, 0.03);
    RecordProperty("points_within_margin", within_margin);
    RecordProperty("band_letters_differing", band_differs);
    RecordProperty("farthest_difference_microdegrees", static_cast<int>(farthest_difference * 1e6));
}

}  // namespace
