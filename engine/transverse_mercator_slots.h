// The layout of the transverse Mercator and UTM setup records, shared by the per-point steps and
// the vector kernels of the array call. Internal to the engine.
#pragma once

#include <quillon/se_conversion_steps.h>

namespace quillon::engine {

// Series fractions, in the first four slots of both forward records.
enum SeriesSlot : int { kSixth = 0, kTwentyFourth, kOneHundredTwentieth, kSevenHundredTwentieth };

enum TmForwardSlot : int {
    kTmfK0 = 4,  // central_scale_factor
    kTmfA0,      // meridian arc: A0, then C1..C4 (all zero on a sphere)
    kTmfC1,
    kTmfC2,
    kTmfC3,
    kTmfC4,
    kTmfFalseEasting,
    kTmfFalseNorthing,
    kTmfLam0,  // central meridian, radians
    kTmfM0,    // M(phi0), meridian arc to the origin latitude
    kTmForwardSlots
};

enum TmInverseSlot : int {
    kTmiTwoOverOneMinusE2 = 0,  // 2/(1 - e^2)
    kTmiN,                      // third flattening n (stored, not read per point)
    kTmiSixth,
    kTmiSixthOverOneMinusE2,  // 0.1666666666666668/(1 - e^2)
    kTmiOneHundredTwentieth,
    kTmiOneEightiethOverOneMinusE2,  // 0.00555555555555552/(1 - e^2)
    kTmiK0,
    kTmiD1,  // footpoint: D1..D4 (zero on a sphere)
    kTmiD2,
    kTmiD3,
    kTmiD4,
    kTmiRectifyingRadius,  // a A0 (a on a sphere)
    kTmiFalseEasting,
    kTmiFalseNorthing,
    kTmiLam0,
    kTmiM0,
    kTmInverseSlots
};

enum UtmForwardSlot : int {
    kUtmfK0 = 4,        // 0.9996
    kUtmfThirtyOverPi,  // zones per radian: 30/pi
    kUtmfA0,
    kUtmfC1,
    kUtmfC2,
    kUtmfC3,
    kUtmfC4,
    kUtmfFalseEasting,
    kUtmfFalseNorthing,
    kUtmForwardSlots
};

enum UtmInverseSlot : int {
    kUtmiTwoOverOneMinusE2 = 0,
    kUtmiN,
    kUtmiSixth,
    kUtmiSixthOverOneMinusE2,  // 0.1666666666666668/(1 - e^2)
    kUtmiOneHundredTwentieth,
    kUtmiOneEightiethOverOneMinusE2,  // 0.005555555555555528/(1 - e^2)
    kUtmiK0,
    kUtmiThirtyOverPi,
    kUtmiD1,
    kUtmiD2,
    kUtmiD3,
    kUtmiD4,
    kUtmiUnused1,  // two slots kept zero
    kUtmiUnused2,
    kUtmiRectifyingRadius,
    kUtmiFalseEasting,
    kUtmiFalseNorthing,
    kUtmInverseSlots
};

static_assert(kTmForwardSlots == 14 && kTmInverseSlots == 16 && kUtmForwardSlots == 13 && kUtmInverseSlots == 17,
              "record sizes of the four setups");

// UTM's own false origin, on top of the system's: 500 000 m east, and 10 000 000 m north in the
// southern hemisphere; and its scale.
inline constexpr double kUtmFalseEasting = SE_UTM_FALSE_EASTING;
inline constexpr double kUtmSouthFalseNorthing = SE_UTM_SOUTHERN_FALSE_NORTHING;
inline constexpr double kUtmK0 = SE_UTM_SCALE_FACTOR;

}  // namespace quillon::engine
