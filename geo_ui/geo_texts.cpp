#include "geo_texts.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include <quillon/grid_reference.h>
#include <quillon/se_reasons.h>

#include "quillon/resources/resources.h"

namespace quillon {

namespace {

// A double cut toward zero to an int; values beyond the int range stop at its ends, which no
// grid square accepts, so they are refused there instead of overflowing here.
int TruncateToInt(double value) {
    if (!(value > static_cast<double>(INT_MIN) - 1.0)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX) + 1.0) return INT_MAX;
    return static_cast<int>(value);
}

// Message boxes do not wrap (the texts break their own lines): words joined into lines of at most
// kLineWidth characters, a longer word (a path) alone on its line and whole.
constexpr std::size_t kLineWidth = 48;

std::string BrokenIntoLines(const std::string& text) {
    std::string lines, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            lines += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return lines + line;
}

}  // namespace

std::string NoGeoidMessage(const std::string& where) {
    return "Problem...Couldn't move the height between\nthe ellipsoid and mean sea level:\n" + BrokenIntoLines(where);
}

std::string GdsToUtmFailureMessage(double latitude) {
    std::string text = "Problem...Couldn't convert Coordinate\n";
    if (latitude >= 85 || latitude <= -81) {
        // A kept out-of-range latitude may be as large as a double gets: 309 digits before the
        // point. The text is measured first, so it is never cut.
        std::string degrees(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%8.5lf", latitude)), '\0');
        std::snprintf(degrees.data(), degrees.size() + 1, "%8.5lf", latitude);
        text += "Outside of +/- 80 degree latitude range.\n\n";
        text += "Latitude is ";
        text += degrees;
        text += " degrees.";
    }
    return text;
}

std::string UtmToGdsFailureMessage(SE_COORD_STATUS_CODE status) {
    // Statuses 0 and 1 never come from a conversion with valid constants; they show as question
    // marks, as a value that is no status does.
    const bool named = status >= SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS && status <= SE_COORD_FAILURE;
    return std::string("Problem...Couldn't convert\n") +
           (named ? SE_CoordStatusName(status) : "???????????????????????");
}

std::string SetupFailureMessage(const GeoConversion& conversion) {
    switch (conversion.outcome) {
    case GeoOutcome::kNoShift: return kNoShiftMessage;
    case GeoOutcome::kNoGeoid: return NoGeoidMessage(conversion.detail);
    default: return kCreateFailedMessage;
    }
}

std::string GeoInfoText() {
    return std::string("Notes:\n") +
           "---------\n"
           "o\tSEDRIS conversion libraries\n"
           "\tcurrently do not support \n"
           "\tvertical and horizontal datums.\n"
           "\tPlease use WGS84 (Vert & Horiz)\n"
           "\twhich are selected by default.\n\n"
           "o\tPlease send any comments\n"
           "\tand suggestions for software\n"
           "\tenhancements to " +
           resources::kMakerEmail + "\n";
}

std::string GridReferenceText(int zone, bool northern, double easting, double northing) {
    char text[kMilGridReferenceSize];
    FormatMilGridReference(0, zone, northern ? 1 : 0, TruncateToInt(easting), TruncateToInt(northing), 5, text);
    return text;
}

std::optional<std::string> NoUtmInfo(double latitude) {
    if (latitude < -80) return "Info: Lat < -80, no UTM coord.";
    if (latitude > 85) return "Info: Lat > 85, no UTM coord.";
    return std::nullopt;
}

}  // namespace quillon
