// Builders of parameter and coordinate records, a constants record owned for the length of a
// test, and the distance on the ground between two nearby geodetic positions.
#pragma once

#include <cmath>
#include <memory>

#include <quillon/se_conversion.h>
#include <quillon/se_types.h>
#include <quillon/se_validation.h>

namespace quillon::test {

inline SE_COORD_SYSTEM_PARAMETERS Gdc(SE_HORIZONTAL_DATUM_ENUM datum = SE_W84_HDATUM,
                                      SE_DISTANCE_UNITS_ENUM units = SE_METERS,
                                      SE_VERTICAL_DATUM_ENUM vertical = SE_WGS84E_VDATUM) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GDC_COORD_SYSTEM;
    p.parameters.gdc = {datum, vertical, units};
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS Gcc() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GCC_COORD_SYSTEM;
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS Utm(SE_HORIZONTAL_DATUM_ENUM datum = SE_W84_HDATUM, double false_easting = 0.0,
                                      double false_northing = 0.0, SE_DISTANCE_UNITS_ENUM units = SE_METERS) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_UTM_COORD_SYSTEM;
    p.parameters.utm = {datum, SE_WGS84E_VDATUM, false_easting, false_northing, units};
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS Tm(double latitude, double longitude, double k0 = 0.9996, double false_easting = 0.0,
                                     double false_northing = 0.0, SE_HORIZONTAL_DATUM_ENUM datum = SE_W84_HDATUM,
                                     SE_DISTANCE_UNITS_ENUM units = SE_METERS) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_TM_COORD_SYSTEM;
    p.parameters.tm = {datum, SE_WGS84E_VDATUM, latitude, longitude, false_easting, false_northing, k0, units};
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS Ps(SE_PS_LATITUDE_ENUM pole = SE_NORTH_POLE) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_PS_COORD_SYSTEM;
    p.parameters.ps = {SE_W84_HDATUM, SE_WGS84E_VDATUM, pole, 0.0, 1.0, SE_METERS};
    return p;
}

inline SE_COORD_3D GdcPoint(double longitude, double latitude, double elevation = 0.0) {
    SE_COORD_3D c{};
    c.coord_system = SE_GDC_COORD_SYSTEM;
    c.coordinate.gdc = {longitude, latitude, elevation};
    return c;
}

inline SE_COORD_3D GccPoint(double x, double y, double z) {
    SE_COORD_3D c{};
    c.coord_system = SE_GCC_COORD_SYSTEM;
    c.coordinate.gcc = {x, y, z};
    return c;
}

inline SE_COORD_3D UtmPoint(int zone, SE_HEMISPHERE_ENUM hemisphere, double easting, double northing,
                            double elevation = 0.0) {
    SE_COORD_3D c{};
    c.coord_system = SE_UTM_COORD_SYSTEM;
    c.coordinate.utm.zone = static_cast<uint8_t>(zone);
    c.coordinate.utm.easting = easting;
    c.coordinate.utm.northing = northing;
    c.coordinate.utm.elevation = elevation;
    c.coordinate.utm.hemisphere = hemisphere;
    return c;
}

inline SE_COORD_3D PlanePoint(SE_COORD_SYSTEM_ENUM system, double easting, double northing, double elevation = 0.0) {
    SE_COORD_3D c{};
    c.coord_system = system;
    c.coordinate.ec = {easting, northing, elevation};
    return c;
}

// Owns a constants record for the length of a test.
struct ConstantsDeleter {
    void operator()(SE_CONVERSION_CONSTANTS* k) const { SE_FreeConversionConstants(k); }
};
using Constants = std::unique_ptr<SE_CONVERSION_CONSTANTS, ConstantsDeleter>;

inline Constants Create(const SE_COORD_SYSTEM_PARAMETERS& source, const SE_COORD_SYSTEM_PARAMETERS& destination,
                        SE_COORD_STATUS_CODE* status = nullptr) {
    SE_CONVERSION_CONSTANTS* k = nullptr;
    const SE_COORD_STATUS_CODE s = SE_CreateConversionConstants(&source, &destination, &k);
    if (status) *status = s;
    return Constants(k);
}

// Distance on the ground, metres, between two geodetic positions close to each other (degrees).
inline double GroundDistance(double lon1, double lat1, double lon2, double lat2) {
    constexpr double kMetresPerDegree = 111319.49;  // equatorial degree of WGS 84, near enough here
    const double dlat = (lat2 - lat1) * kMetresPerDegree;
    double dlon = lon2 - lon1;
    if (dlon > 180.0) dlon -= 360.0;
    if (dlon < -180.0) dlon += 360.0;
    const double dx = dlon * kMetresPerDegree * std::cos(lat1 * 0.017453292519943295);
    return std::hypot(dx, dlat);
}

}  // namespace quillon::test
