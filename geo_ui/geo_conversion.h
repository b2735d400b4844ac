// One point from one side of the Geo dialog to the other, on each side's datums.
//
// The library's conversion computes on one ellipsoid and applies no datum shift, which is right
// when both sides name one datum, and wrong by up to hundreds of metres when they do not: the
// dialog's two datum lists promise a point on each. So the pair is looked at first:
//   - one datum on both sides (the same horizontal datum, heights above the same surface): one
//     create / convert / free cycle of the library, as the dialog has always run it;
//   - two datums: the transformation layer (quillon/se_transform.h), which takes the position
//     through WGS 84 by each datum's published shift and moves heights between the ellipsoid and
//     mean sea level (the EGM96 geoid), the same figures and code as quillon-convert.
// Heights: MSL and WGS84G both name the EGM96 geoid, so that pair is one vertical datum; WGS84E is
// the horizontal datum's own ellipsoid; a spherical vertical datum is a height above its sphere,
// for which no shift is published (as for a sphere horizontal datum), so it converts only to
// itself. A value that is no datum of the lists (a list with no selection) goes to the library's
// cycle, which refuses it with its own diagnostics on standard error, as it always has.
#pragma once

#include <string>

#include <quillon/se_types.h>

namespace quillon {

// How a conversion ended; the dialog shows one message for each way it can fail.
enum class GeoOutcome {
    kConverted,   // output holds the point
    kNotCreated,  // a side's parameters were refused (the library said why on standard error)
    kNoShift,     // a sphere, or heights above one, with another datum: no shift is published
    kNoGeoid,     // heights to move between the ellipsoid and the geoid, and no geoid grid found
    kRefused,     // the point was refused; status says how
};

struct GeoConversion {
    GeoOutcome outcome = GeoOutcome::kNotCreated;
    // The point's status: SE_COORD_SUCCESS when converted, the refusal's otherwise.
    SE_COORD_STATUS_CODE status = SE_COORD_FAILURE;
    // The point in the destination's record; meaningful only when converted.
    SE_COORD_3D output{};
    // Whether the transformation layer was used (two datums), not the library's cycle.
    bool shifted = false;
    // False when freeing the cycle's constants failed after the point converted.
    bool freed = true;
    // The layer's own words where it gave some (for kNoGeoid, the places the grid was looked for).
    std::string detail;
};

// Whether source and destination name one datum (see above): the pair the library's cycle serves.
// Both are geodetic or UTM parameters, as the dialog builds them.
bool OnOneDatum(const SE_COORD_SYSTEM_PARAMETERS& source, const SE_COORD_SYSTEM_PARAMETERS& destination);

// Converts input (a record of source's system: geodetic longitude, latitude in degrees, or a UTM
// zone, hemisphere, easting and northing in metres minus the false origin; elevation in each
// side's distance units) into destination's system. Through the transformation layer a UTM
// destination gets the zone of the point's own longitude on the destination's datum, as the
// library chooses it.
GeoConversion ConvertGeoPoint(const SE_COORD_SYSTEM_PARAMETERS& source, const SE_COORD_SYSTEM_PARAMETERS& destination,
                              const SE_COORD_3D& input);

}  // namespace quillon
