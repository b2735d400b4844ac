// The reasons a conversion refuses a point: for each, the status code that names the kind of
// failure (which record or pair was at fault) and the phrase a user reads, with the limits taken
// from the constants the steps test against.
// Internal to the library; the table is here so that convert's lookup of a status is inlined.
#pragma once

#include <iterator>

#include <quillon/se_reasons.h>

#include <core/coordinate_checks.h>
#include <engine/domain_limits.h>

namespace quillon::engine {
namespace reasons_detail {

using core::kLatitudeLimit;
using core::kLongitudeLimit;

// One row per reason, in the order of SE_CONVERSION_REASON. The phrase's %.10g conversions (none,
// one or two) take low and high.
struct ReasonRow {
    SE_COORD_STATUS_CODE status;
    const char* phrase;
    double low = 0.0;
    double high = 0.0;
};

inline constexpr SE_COORD_STATUS_CODE kInput = SE_COORD_INVALID_ORIGINAL_COORD;
inline constexpr SE_COORD_STATUS_CODE kDestination = SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS;
inline constexpr SE_COORD_STATUS_CODE kPair = SE_COORD_INVALID_COORD_SYSTEM_PAIR;

inline constexpr ReasonRow kReasons[] = {
    /* CONVERTED                 */ {SE_COORD_SUCCESS, "converted"},
    /* NO_OUTPUT_RECORD          */ {SE_COORD_INVALID_DEST_COORD, "no output record"},
    /* NO_INPUT_RECORD           */ {kInput, "no input record"},
    /* NO_CONSTANTS              */ {kPair, "no conversion constants"},
    /* LONGITUDE_OUT_OF_RANGE    */ {kInput, "longitude outside %.10g..%.10g", -kLongitudeLimit, kLongitudeLimit},
    /* LATITUDE_OUT_OF_RANGE     */ {kInput, "latitude outside %.10g..%.10g", -kLatitudeLimit, kLatitudeLimit},
    /* INPUT_NOT_VALID           */ {kInput, "the input record does not pass validation"},
    /* GEOMAGNETIC_INPUT         */ {kInput, "geomagnetic coordinates are not converted"},
    /* NOT_THE_SOURCE_SYSTEM     */ {SE_COORD_UNSUPPORTED, "the input is not in the source system of the constants"},
    /* UNKNOWN_PATH              */ {kPair, "the constants name no conversion path"},
    /* INPUT_NOT_FINITE          */ {kInput, "the input holds NaN or an infinity"},
    /* RESULT_NOT_FINITE         */ {kInput, "the conversion gave no finite result"},
    /* OUTSIDE_UTM_LATITUDES     */
    {kDestination, "latitude outside the UTM range %.10g..%.10g", kUtmMinLatitude, kUtmMaxLatitude},
    /* LONGITUDE_BETWEEN_STAGES  */
    {kDestination, "longitude between the two stages outside %.10g..%.10g", -kLongitudeLimit, kLongitudeLimit},
    /* OUTSIDE_TM_LATITUDES      */
    {kInput, "latitude outside the transverse Mercator range %.10g..%.10g", kUtmMinLatitude, kUtmMaxLatitude},
    /* TOO_FAR_FROM_MERIDIAN     */
    {kInput, "longitude more than %.10g degrees from the central meridian", kTmMaxDegreesFromMeridian},
    /* UTM_EASTING_OUT_OF_RANGE  */
    {kInput, "easting outside the UTM range %.10g..%.10g", kUtmMinEasting, kUtmMaxEasting},
    /* UTM_NORTHING_OUT_OF_RANGE */ {kInput, "northing outside the UTM range %.10g..%.10g", 0.0, kUtmMaxNorthing},
    /* OUTSIDE_POLAR_CAPS        */
    {kDestination, "latitude between %.10g and %.10g, which polar stereographic does not cover", kPsSouthCapLimit,
     kPsNorthCapLimit},
    /* CENTRE_OF_THE_EARTH       */ {kDestination, "the centre of the Earth has no latitude or longitude"},
    /* NEAR_CENTRE_OF_THE_EARTH  */ {kInput, "the point is too close to the centre of the Earth"},
    /* NOT_VALID_BETWEEN_STAGES  */ {kInput, "the geodetic position between the two stages is not valid"},
    /* NO_SECOND_STAGE           */ {kPair, "the second stage's path cannot follow the first"},
};
static_assert(std::size(kReasons) == SE_REASON_COUNT, "one row per reason");

// A phrase holds at most two conversions, each of them %.10g (checked at compile time: the
// formats are not literals at the snprintf call).
constexpr bool TakesOnlyLimits(const char* phrase) {
    int conversions = 0;
    for (; *phrase != '\0'; ++phrase) {
        if (*phrase != '%') continue;
        const char* expected = "%.10g";
        for (int i = 0; expected[i] != '\0'; ++i) {
            if (phrase[i] != expected[i]) return false;
        }
        ++conversions;
    }
    return conversions <= 2;
}
constexpr bool AllTakeOnlyLimits() {
    for (const ReasonRow& row : kReasons) {
        if (!TakesOnlyLimits(row.phrase)) return false;
    }
    return true;
}
static_assert(AllTakeOnlyLimits(), "every phrase takes only its two limits");

}  // namespace reasons_detail

using reasons_detail::kReasons;

constexpr bool IsReason(SE_CONVERSION_REASON reason) { return reason >= 0 && reason < SE_REASON_COUNT; }

// The status code of a reason the conversion gave: the record or pair the failure lies in (the
// reason is always one of the table's: no check on the way out of every conversion).
inline SE_COORD_STATUS_CODE StatusOf(SE_CONVERSION_REASON reason) { return kReasons[reason].status; }

}  // namespace quillon::engine
