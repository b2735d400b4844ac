// Internal interface of the conversion engine: the named slots of the ellipsoid block and the
// per-point steps that SE_ConvertCoordinate dispatches to. Not installed.
//
// Every per-point step reads the constants record and the setup record of its stage (pointer to
// const: only setups write), reads all of its input values before it writes any coordinate value
// (as a second stage it runs in place, with `in` and `out` the same record), and returns why it
// refused the point, or SE_REASON_CONVERTED; the reasons table (reasons.cpp) gives each its status.
#pragma once

#include <quillon/se_conversion.h>
#include <quillon/se_reasons.h>
#include <quillon/se_types.h>
#include <quillon/se_units.h>

#include <core/defining_values.h>
#include <engine/domain_limits.h>

namespace quillon::engine {

// An elevation in the stage's destination units: every step converts it once, this way. Equal
// units leave the value as it is, which is what SE_ConvertDistance does too; testing first spares
// the common case a call through the library's symbol table.
inline double StageElevation(const SE_CONVERSION_STAGE& stage, double h) {
    return stage.source_units == stage.destination_units
               ? h
               : SE_ConvertDistance(stage.source_units, stage.destination_units, h);
}

// Slots of SE_CONVERSION_CONSTANTS::ellipsoid, in storage order.
enum EllipsoidSlot : int {
    kEllA = 0,            // a, semi-major axis (sphere radius), metres
    kEllF,                // f = 1 / (1/f); exactly 0 for a sphere
    kEllB,                // b = (1 - f) a
    kEllE2,               // e^2 = (2 - f) f
    kEllE,                // e = sqrt(e^2)
    kEllEp2,              // e'^2 = e^2 / (1 - e^2)      (read by TM and UTM)
    kEllHalfE,            // e / 2
    kEllQuarterE2,        // e^2 / 4
    kEllE2Minus1,         // e^2 - 1
    kEllAE2,              // a e^2
    kEllA2MinusB2OverB,   // (a^2 - b^2) / b
    kEllA2,               // a^2
    kEllB2,               // b^2
    kEllShellOuter2,      // (a + 50005)^2
    kEllShellOuterRatio,  // (a + 50005)^2 / (b + 50005)^2
    kEllShellInner2,      // (a - 10005)^2
    kEllShellInnerRatio,  // (a - 10005)^2 / (b - 10005)^2
    kEllB2OverA,          // b^2 / a
    kEllA2MinusB2,        // a^2 - b^2
    kEll54B2,             // 54 b^2
    kEllE4,               // e^4 = e^2 e^2
    kEllE2A2MinusB2,      // e^2 (a^2 - b^2)
    kEllEp2Exact,         // (a^2 - b^2) / b^2           (read by GCC to GDC)
    kEll2E4,              // 2 e^4
    kEllipsoidSlots
};
static_assert(kEllipsoidSlots == 24, "the ellipsoid block holds 24 doubles");

// Setup record of geocentric to geodetic: the five fast-method coefficients.
enum GccToGdcSlot : int { kC0 = 0, kC1, kC2, kC3, kC4, kGccToGdcSlots };
static_assert(kGccToGdcSlots <= 17, "the record fits a setup area");

using Step = SE_CONVERSION_REASON(const SE_CONVERSION_CONSTANTS& k, const SE_CONVERSION_STAGE& stage,
                                  const SE_COORD_3D& in, SE_COORD_3D& out);

// Lambert conformal conic (paths 10, 12 inverse; 11, 13 forward).
Step Lcc1Inverse;
Step Lcc2Inverse;
Step Lcc1Forward;
Step Lcc2Forward;

// Polar stereographic (path 9 inverse, path 8 forward).
Step PsInverse;
Step PsForward;

// True when LCC parameters with two standard parallels give a cone constant of zero (parallels
// mirrored about the equator, which validation lets through only as +1 and -1): the projection
// is undefined there and create refuses the side. Writes one diagnostic line when print is true.
bool LccConeIsDegenerate(const SE_LCC_PARAMETERS& parameters, bool print);

// True when the setup record of path 12 or 13 holds a cone constant that is 0 or not finite, as
// parallels mirrored only to within rounding give; false for every other path code. Writes the
// same diagnostic line as above when print is true.
bool LccSetupHasNoCone(int32_t code, const double* setup, bool print);

}  // namespace quillon::engine

// ---- Steps of the geodetic, geocentric, transverse Mercator and same-system pairs -------------
namespace quillon::engine {

// Geodetic and geocentric (paths 2, 3, 16).
Step GccToGdc;
Step GdcToGcc;
Step GdcToGdc;

// Transverse Mercator and UTM (paths 4 to 7, 24, 25). The forward steps run with their range
// checks as a first stage and in the second-stage variant as the second stage of a pair.
Step UtmToGdc;  // includes the easting/northing range check on the false-origin sums
Step GdcToUtm;
Step GdcToUtmSecondStage;
Step TmToGdc;
Step GdcToTm;
Step GdcToTmSecondStage;
Step TmToTm;
Step UtmToUtm;

// Offset and identity pairs (paths 1, 14, 15, 17 to 23, 26, 27).
Step EcOffset;
Step LtpOffset;
Step GcsOffset;
Step CopyRecord;
Step PsToPs;
Step LccToLcc;

}  // namespace quillon::engine
