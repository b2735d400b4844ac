// The texts the Geo dialog and the world map show, and the small rules that choose them.
#pragma once

#include <optional>
#include <string>

#include <quillon/se_types.h>

#include "geo_conversion.h"

namespace quillon {

inline constexpr const char* kCreateFailedMessage = "Problem...Couldn't create\nCoordinate Conversion Constants";
inline constexpr const char* kFreeFailedMessage = "Problem...Couldn't free\nCoordinate Conversion Memory";

// Two datums, and one of them a sphere or heights above one: the datum shift needs the datum's
// published shift to WGS 84, and none is published for a sphere.
inline constexpr const char* kNoShiftMessage =
    "Problem...Couldn't shift the Coordinate\nNo datum shift is published for a sphere:\n"
    "a spherical datum converts only to itself.";

// Heights to move between the ellipsoid and mean sea level, and no geoid grid: `where` is the
// transformation layer's account of the file and the places it looked, broken into lines of at
// most 48 characters at its blanks.
std::string NoGeoidMessage(const std::string& where);

// The message of a conversion that could not be set up (kNotCreated, kNoShift or kNoGeoid): the
// library's create message where its parameters were refused, as on one datum.
std::string SetupFailureMessage(const GeoConversion& conversion);

// Geodetic to UTM failed. Far from the equator the likely reason is said, with the latitude
// printed "%8.5lf" (latitude 95 reads "Latitude is 95.00000 degrees.").
std::string GdsToUtmFailureMessage(double latitude);

// UTM to geodetic failed with `status`: the status's name, or question marks for one that
// names no failure of a conversion.
std::string UtmToGdsFailureMessage(SE_COORD_STATUS_CODE status);

// The Info button's notes, tab-indented.
std::string GeoInfoText();

// The grid reference of a UTM position (precision 5), the easting and northing cut toward zero
// to whole metres; empty when the position has no reference (outside the 100 km squares).
std::string GridReferenceText(int zone, bool northern, double easting, double northing);

// The world map's status line.
inline constexpr const char* kValidUtmInfo = "Info: Valid UTM coordinate calculation";
// After a failed conversion: why, for latitudes outside the UTM zones; nothing for others, whose
// line stays as it was.
std::optional<std::string> NoUtmInfo(double latitude);

}  // namespace quillon
