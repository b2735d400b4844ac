// Fuzz target: reading any bytes as a grid reference, and writing any integers as one. A reference
// that reads must write back to text that reads to the same square. The same for standard MGRS:
// any bytes read as a reference (whole and as the start of a line), and any doubles written as one.
#include <quillon/grid_reference.h>
#include <quillon/grid_reference_decode.h>
#include <quillon/mgrs.h>
#include <quillon/se_datums.h>
#include <quillon/se_types.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest radius of curvature of a datum's figure, metres: its radius for a sphere, a^2/b at
// the poles for an ellipsoid (6,400 km for a datum the table does not have).
double LargestRadius(int datum) {
    SE_DATUM_DESCRIPTION d{};
    if (!SE_DescribeHorizontalDatum(datum, &d)) return 6400000.0;
    return d.inverse_flattening == 0.0 ? d.semi_major_axis : d.semi_major_axis / (1.0 - 1.0 / d.inverse_flattening);
}

// Chord between two geodetic points on a sphere of the given radius, metres: with a datum's
// largest radius, an upper bound of the distance on its figure.
double Chord(double lat1, double lon1, double lat2, double lon2, double radius) {
    constexpr double kRad = 3.141592653589793 / 180.0;
    const double x = std::cos(lat1 * kRad) * std::cos(lon1 * kRad) - std::cos(lat2 * kRad) * std::cos(lon2 * kRad);
    const double y = std::cos(lat1 * kRad) * std::sin(lon1 * kRad) - std::cos(lat2 * kRad) * std::sin(lon2 * kRad);
    const double z = std::sin(lat1 * kRad) - std::sin(lat2 * kRad);
    return radius * std::sqrt(x * x + y * y + z * z);
}

// A point written at a precision reads back to the centre of its square: within half the
// square's diagonal on the grid, which on the ground is at most that over the smallest grid scale
// (UPS's 0.994 at the poles, UTM's 0.9996), and a centimetre. The chord on the datum's largest
// radius overstates a distance by up to that radius over the smallest (1.0102 for a meridian at
// the equator, where UTM's scale holds; nothing on a sphere, where UPS's may).
void CheckWrittenPointReadsBack(int datum, double latitude, double longitude, int precision) {
    char text[kMgrsTextSize + 1];
    text[kMgrsTextSize] = '\x7f';
    const MGRS_STATUS status = FormatMgrs(datum, latitude, longitude, precision, text);
    if (status < MGRS_OK || status > MGRS_NULL_ARGUMENT) std::abort();
    if (text[kMgrsTextSize] != '\x7f' || std::strlen(text) >= kMgrsTextSize) std::abort();
    if (status != MGRS_OK) {
        if (text[0] != '\0') std::abort();
        return;
    }
    double lat = 0;
    double lon = 0;
    int p = -1;
    if (ParseMgrs(datum, text, std::strlen(text), &lat, &lon, &p) != MGRS_OK || p != precision) std::abort();
    const double side = std::pow(10.0, 5 - precision);
    const double reach = 0.7072 * 1.011 * side + 0.01;
    if (!(Chord(latitude, longitude, lat, lon, LargestRadius(datum)) <= reach)) std::abort();
}

// Any bytes as a standard MGRS reference: the two readers agree, and what reads writes again to a
// text whose square holds the centre that was read.
void FuzzMgrs(const std::vector<char>& text, int datum) {
    double latitude = 0;
    double longitude = 0;
    int precision = -1;
    const MGRS_STATUS status = ParseMgrs(datum, text.data(), text.size(), &latitude, &longitude, &precision);
    if (status < MGRS_OK || status > MGRS_PARSE_OUTSIDE_BAND) std::abort();
    double lat = 0;
    double lon = 0;
    int p = -1;
    size_t used = 0;
    const MGRS_STATUS prefix = ParseMgrsPrefix(datum, text.data(), text.size(), &lat, &lon, &p, &used);
    if (prefix < MGRS_OK || prefix > MGRS_PARSE_OUTSIDE_BAND) std::abort();
    if (status == MGRS_OK) {
        if (prefix != MGRS_OK || lat != latitude || lon != longitude || p != precision) std::abort();
        for (size_t i = used; i < text.size() && text[i] != '\0'; ++i) {
            if (text[i] != ' ' && text[i] != '\t') std::abort();
        }
        if (!(latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0) || precision < 0 ||
            precision > 5) {
            std::abort();
        }
        CheckWrittenPointReadsBack(datum, latitude, longitude, precision);
    }
    if (prefix == MGRS_OK) {
        double lat2 = 0;
        double lon2 = 0;
        int p2 = -1;
        if (used > text.size() || ParseMgrs(datum, text.data(), used, &lat2, &lon2, &p2) != MGRS_OK || lat2 != lat ||
            lon2 != lon || p2 != p) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that reading one byte too far is caught.
    std::vector<char> text(data, data + size);
    int zone = 0, northern = 0, precision = 0;
    double easting = 0, northing = 0;
    const MIL_GRID_PARSE_STATUS status =
        ParseMilGridReference(text.data(), text.size(), &zone, &northern, &easting, &northing, &precision);
    if (status < MIL_GRID_PARSE_OK || status > MIL_GRID_PARSE_ROW_OUTSIDE_BAND) std::abort();
    // Standard MGRS on WGS 84, on Clarke 1866 (the older row lettering) and on a sphere.
    constexpr int kDatums[3] = {SE_W84_HDATUM, SE_NAS_C_HDATUM, SE_SPHERICAL_NOG_HDATUM};
    FuzzMgrs(text, kDatums[size % 3]);
    // Read as the start of a line, the same bytes give the same reference and leave only blanks;
    // and whatever reference the start gives, the text it took reads alone to the same one.
    {
        int z = 0, n = 0, p = 0;
        double e = 0, no = 0;
        size_t consumed = 0;
        const MIL_GRID_PARSE_STATUS prefix =
            ParseMilGridReferencePrefix(text.data(), text.size(), &z, &n, &e, &no, &p, &consumed);
        if (status == MIL_GRID_PARSE_OK) {
            if (prefix != MIL_GRID_PARSE_OK || z != zone || n != northern || e != easting || no != northing ||
                p != precision) {
                std::abort();
            }
            for (size_t i = consumed; i < text.size() && text[i] != '\0'; ++i) {
                if (text[i] != ' ' && text[i] != '\t') std::abort();
            }
        }
        if (prefix == MIL_GRID_PARSE_OK) {
            int z2 = 0, n2 = 0, p2 = 0;
            double e2 = 0, no2 = 0;
            if (consumed > text.size() ||
                ParseMilGridReference(text.data(), consumed, &z2, &n2, &e2, &no2, &p2) != MIL_GRID_PARSE_OK ||
                z2 != z || n2 != n || e2 != e || no2 != no || p2 != p) {
                std::abort();
            }
        }
    }
    if (status == MIL_GRID_PARSE_OK) {
        if (zone < 1 || zone > 60 || precision < 1 || precision > 5 || !std::isfinite(easting) ||
            !std::isfinite(northing) || easting < 100000 || easting >= 900000 || northing < 0 || northing > 1e7) {
            std::abort();
        }
        // Written again from the square's south-west corner, which the writer keeps in its square.
        const double side = std::pow(10.0, 5 - precision);
        // The reader takes any square of the row letter's 100 km square that touches the band; one
        // wholly or partly outside it is written again with another band letter and is left out here.
        size_t at = 0;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || (text[at] >= '0' && text[at] <= '9'))) ++at;
        const char band = static_cast<char>(text[at] & ~0x20);
        const int corner_north = static_cast<int>(northing - 0.5 * side);
        if (MilGridBandLetter(corner_north, northern) != band ||
            MilGridBandLetter(static_cast<int>(northing + 0.5 * side) - 1, northern) != band) {
            return 0;
        }
        char again[kMilGridReferenceSize];
        if (FormatMilGridReference(0, zone, northern, static_cast<int>(easting - 0.5 * side), corner_north, precision,
                                   again) != 0) {
            std::abort();
        }
        int zone2 = 0, northern2 = 0, precision2 = 0;
        double easting2 = 0, northing2 = 0;
        if (ParseMilGridReference(again, std::strlen(again), &zone2, &northern2, &easting2, &northing2, &precision2) !=
                MIL_GRID_PARSE_OK ||
            zone2 != zone || northern2 != northern || precision2 != precision || easting2 != easting ||
            northing2 != northing) {
            std::abort();
        }
    }

    // The same bytes as the integer arguments of the writer.
    if (size >= 24) {
        int32_t v[6];
        std::memcpy(v, data, sizeof v);
        char out[kMilGridReferenceSize + 1];
        out[kMilGridReferenceSize] = '\x7f';
        const int r = FormatMilGridReference(v[0] % 4 == 0 ? 0 : v[0], v[1], v[2], v[3], v[4], v[5], out);
        if (out[kMilGridReferenceSize] != '\x7f' || std::strlen(out) >= kMilGridReferenceSize) std::abort();
        if (r == 0) {
            MilGridBandLetter(v[4], v[2]);
        }
        double lat = 0;
        std::memcpy(&lat, data + 16, sizeof lat);
        MilGridBandLetterFromLatitude(lat);
    }
    // The same bytes as a datum, a precision and two doubles for the MGRS writer; the doubles are
    // also folded into the ranges, so that most calls write.
    if (size >= 18) {
        double a = 0;
        double b = 0;
        std::memcpy(&a, data + 2, sizeof a);
        std::memcpy(&b, data + 10, sizeof b);
        const int datum = data[0] % (SE_NUM_HORIZONTAL_DATUMS + 2) - 1;
        const int precision = data[1] % 8 - 1;
        CheckWrittenPointReadsBack(datum, a, b, precision);
        if (std::isfinite(a) && std::isfinite(b)) {
            CheckWrittenPointReadsBack(datum, std::fmod(a, 90.0), std::fmod(b, 180.0), precision);
        }
    }
    return 0;
}
