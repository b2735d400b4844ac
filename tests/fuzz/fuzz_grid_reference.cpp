// Fuzz target: reading any bytes as a grid reference, and writing any integers as one. A reference
// that reads must write back to text that reads to the same square.
#include <quillon/grid_reference.h>
#include <quillon/grid_reference_decode.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that reading one byte too far is caught.
    std::vector<char> text(data, data + size);
    int zone = 0, northern = 0, precision = 0;
    double easting = 0, northing = 0;
    const MIL_GRID_PARSE_STATUS status =
        ParseMilGridReference(text.data(), text.size(), &zone, &northern, &easting, &northing, &precision);
    if (status < MIL_GRID_PARSE_OK || status > MIL_GRID_PARSE_ROW_OUTSIDE_BAND) std::abort();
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
    return 0;
}
