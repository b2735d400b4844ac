// The edges of each step's domain: where a step refuses a point rather than convert it. The steps
// test against these and the reason texts quote them, so a limit changed here changes both.
#pragma once

#include <quillon/se_conversion_steps.h>

namespace quillon::engine {

// UTM is defined from 80 degrees south to 84 degrees north, both limits included; the transverse
// Mercator series are held to the same band.
inline constexpr double kUtmMinLatitude = SE_UTM_MIN_LATITUDE;
inline constexpr double kUtmMaxLatitude = SE_UTM_MAX_LATITUDE;

// A UTM easting and northing with their false origins added (metres): the easting spans the widest
// zone at the equator with room to spare, the northing one hemisphere.
inline constexpr double kUtmMinEasting = 100000.0;
inline constexpr double kUtmMaxEasting = 900000.0;
inline constexpr double kUtmMaxNorthing = 10000000.0;

// Transverse Mercator: the series keep millimetres within this many degrees of the central meridian.
inline constexpr double kTmMaxDegreesFromMeridian = 3.5;

// Polar stereographic covers the two caps beyond UTM: -80 < latitude < 84 is refused, the limits
// themselves pass.
inline constexpr double kPsSouthCapLimit = SE_UTM_MIN_LATITUDE;
inline constexpr double kPsNorthCapLimit = SE_UTM_MAX_LATITUDE;

// Points closer to the centre of the Earth than this (x^2 + y^2 + z^2, square metres) have no
// geodetic position the exact geocentric-to-geodetic method can resolve.
inline constexpr double kCentreRadius2 = 50000.0;

}  // namespace quillon::engine
