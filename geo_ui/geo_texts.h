// The texts the Geo dialog and the world map show, and the small rules that choose them.
#pragma once

#include <optional>
#include <string>

#include <quillon/se_types.h>

namespace quillon {

inline constexpr const char* kCreateFailedMessage = "Problem...Couldn't create\nCoordinate Conversion Constants";
inline constexpr const char* kFreeFailedMessage = "Problem...Couldn't free\nCoordinate Conversion Memory";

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
