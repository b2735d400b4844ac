// The values a new Geo dialog starts from, and the fixed system of the world map's UTM read-out:
// WGS 84 horizontal and ellipsoidal vertical datums, metres, zone 10 north, every number 0.
#pragma once

#include <quillon/se_types.h>

namespace quillon {

inline constexpr SE_GDC_COORDINATE kDefaultGdcCoordinate{0.0, 0.0, 0.0};  // longitude, latitude, elevation
inline constexpr SE_GDC_PARAMETERS kDefaultGdcParameters{SE_W84_HDATUM, SE_WGS84E_VDATUM, SE_METERS};
inline constexpr SE_UTM_COORDINATE kDefaultUtmCoordinate{10, 0.0, 0.0, 0.0, SE_NORTHERN_HEMISPHERE};
inline constexpr SE_UTM_PARAMETERS kDefaultUtmParameters{SE_W84_HDATUM, SE_WGS84E_VDATUM, 0.0, 0.0, SE_METERS};

}  // namespace quillon
