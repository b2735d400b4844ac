// A system's lines read as points, the zone letters of UTM lines checked against the latitudes.
#include <text/point_reader.h>

#include <text/fields.h>
#include <text/messages.h>

#include <cmath>
#include <limits>

namespace quillon::text {

bool PointReader::Open(const SE_SYSTEM_DESCRIPTION& system, const ReadStyle& style, std::string* error) {
    system_ = system;
    style_ = style;
    latitudes_.reset();
    // Zone letters are read only where lines give zones (not one zone's eastings and northings).
    if (system.form != SE_FORM_UTM || SE_IsOneZoneSystem(&system)) return true;
    // Geodetic coordinates on the system's own datums: nothing moves, so no geoid grid is needed.
    SE_SYSTEM_DESCRIPTION geodetic{};
    geodetic.form = SE_FORM_GDC;
    geodetic.parameters.coord_system = SE_GDC_COORD_SYSTEM;
    const SE_UTM_PARAMETERS& u = system.parameters.parameters.utm;
    geodetic.parameters.parameters.gdc = {u.horizontal_datum, u.vertical_datum, u.distance_units};
    geodetic.xy_unit = 1.0;
    SE_TRANSFORM_FAILURE failure;
    latitudes_.reset(SE_CreateTransformation(&system, &geodetic, &failure));
    if (latitudes_ == nullptr) *error = failure.message;
    return latitudes_ != nullptr;
}

double PointReader::LatitudeOf(const SE_COORD_3D& point) const {
    SE_COORD_3D geodetic{};
    if (SE_TransformOne(latitudes_.get(), &point, &geodetic, nullptr, nullptr, nullptr, nullptr) != SE_COORD_SUCCESS) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return geodetic.coordinate.gdc.latitude;
}

bool PointReader::Read(std::string_view line, SE_COORD_3D* point, ReadPoint* read, char* reason) const {
    *read = ReadPoint{};
    // No field holds a NUL byte, and the grid reference reader would stop at one and ignore the
    // rest of the line; every message would show the line cut short there as well.
    if (line.find('\0') != std::string_view::npos) {
        Say(reason, "the line holds a NUL byte");
        return false;
    }
    LineShape shape;
    if (!ReadLine(line, system_, style_, point, &read->has_height, &read->rest, reason, &shape)) return false;
    read->fields = shape.fields;
    const UtmLetter& letter = shape.letter;
    if (letter.band == 0 && !letter.southern_or_band_s) return true;
    // A receiver writes the band its own latitude falls in; another writer's rounding at a band's
    // edge is allowed for by 0.0001 degree (11 m), as the MGRS reader allows for it. A point the
    // conversion refuses is left to say why there.
    constexpr double kBandMargin = 0.0001;
    double south = 0.0, north = 0.0;
    if (letter.band != 0) {
        BandLatitudes(letter.band, &south, &north);
        const double latitude = LatitudeOf(*point);
        if (std::isnan(latitude) || (latitude >= south - kBandMargin && latitude <= north + kBandMargin)) return true;
        Say(reason, "the point lies at latitude %.6f, outside its zone letter's latitude band %c (%g to %g)", latitude,
            letter.band, south, north);
        return false;
    }
    SE_COORD_3D northern = *point;
    northern.coordinate.utm.hemisphere = SE_NORTHERN_HEMISPHERE;
    BandLatitudes('S', &south, &north);
    const double latitude = LatitudeOf(northern);
    read->maybe_band_s = latitude >= south - kBandMargin && latitude <= north + kBandMargin;
    return true;
}

}  // namespace quillon::text
