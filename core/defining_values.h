// The library's defining multipliers, used by the unit operations and by every step of the
// engine. Each is the decimal given to the last digit that results depend on: conversions must
// match bit for bit, so none is rewritten as a fraction (metres to feet is not 1 / 0.3048, which
// can differ in the last bit, nor degrees to radians pi / 180). Internal to the library.
#pragma once

namespace quillon {

inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kFeetPerMetre = 3.2808398950131235;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace quillon
