/*
 * Why a conversion was refused, in words a user can act on.
 *
 * SE_ConvertCoordinate answers with one of eight status codes, and the same status stands for many
 * different causes (SE_COORD_INVALID_ORIGINAL_COORD is a latitude beyond 90, an easting outside
 * UTM's range, a point at the centre of the Earth, ...). SE_ConvertCoordinateWithReason converts
 * exactly as SE_ConvertCoordinate does and returns the same status, and also names the rule that
 * refused the point. It writes no diagnostics: the reason is the diagnostic, so a program that
 * converts many points gives one message of its own per refused point.
 *
 *   SE_CONVERSION_REASON why;
 *   if (SE_ConvertCoordinateWithReason(k, &in, &out, &why) != SE_COORD_SUCCESS) {
 *       char text[SE_REASON_TEXT_SIZE];
 *       SE_ConversionReasonText(why, text, sizeof text);
 *       fprintf(stderr, "%s (%s)\n", text, SE_CoordStatusName(SE_ConversionReasonStatus(why)));
 *   }
 *
 * Every function here is safe to call from any number of threads at once.
 */
#ifndef QUILLON_SE_REASONS_H
#define QUILLON_SE_REASONS_H

#include <stddef.h>

#include <quillon/se_conversion.h>
#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Each reason belongs to exactly one status (SE_ConversionReasonStatus). New reasons may be added
 * at the end; the numbers of existing ones stay. */
typedef enum {
    SE_REASON_CONVERTED = 0,             /* SE_COORD_SUCCESS */
    SE_REASON_NO_OUTPUT_RECORD,          /* the output pointer is null */
    SE_REASON_NO_INPUT_RECORD,           /* the input pointer is null */
    SE_REASON_NO_CONSTANTS,              /* the constants pointer is null */
    SE_REASON_LONGITUDE_OUT_OF_RANGE,    /* the input's longitude fails validation */
    SE_REASON_LATITUDE_OUT_OF_RANGE,     /* the input's latitude fails validation */
    SE_REASON_INPUT_NOT_VALID,           /* another field of the input fails validation */
    SE_REASON_GEOMAGNETIC_INPUT,         /* geomagnetic coordinates are never converted */
    SE_REASON_NOT_THE_SOURCE_SYSTEM,     /* a TM or UTM input given to another system's constants */
    SE_REASON_UNKNOWN_PATH,              /* the constants name no conversion path */
    SE_REASON_INPUT_NOT_FINITE,          /* NaN or an infinity in a value the conversion reads */
    SE_REASON_RESULT_NOT_FINITE,         /* a finite input whose result is not finite */
    SE_REASON_OUTSIDE_UTM_LATITUDES,     /* to UTM: latitude outside the band UTM covers */
    SE_REASON_LONGITUDE_BETWEEN_STAGES,  /* to UTM: the first stage's longitude is beyond 180 */
    SE_REASON_OUTSIDE_TM_LATITUDES,      /* to TM: latitude outside the band the series hold in */
    SE_REASON_TOO_FAR_FROM_MERIDIAN,     /* to TM: too far from the central meridian */
    SE_REASON_UTM_EASTING_OUT_OF_RANGE,  /* from UTM: easting (with its false origin) out of range */
    SE_REASON_UTM_NORTHING_OUT_OF_RANGE, /* from UTM: northing (with its false origin) out of range */
    SE_REASON_OUTSIDE_POLAR_CAPS,        /* to PS: latitude between the two polar caps */
    SE_REASON_CENTRE_OF_THE_EARTH,       /* from GCC: 0, 0, 0 has no latitude or longitude */
    SE_REASON_NEAR_CENTRE_OF_THE_EARTH,  /* from GCC: too close to the centre to resolve */
    SE_REASON_NOT_VALID_BETWEEN_STAGES,  /* the first stage's geodetic result fails validation */
    SE_REASON_NO_SECOND_STAGE,           /* the second stage's path cannot follow the first */
    SE_REASON_COUNT                      /* not a reason: the number of reasons */
} SE_CONVERSION_REASON;

/* Converts as SE_ConvertCoordinate does (same result, same status) without writing diagnostics,
 * and stores the reason in *reason when reason is not null: SE_REASON_CONVERTED on success. */
SE_COORD_STATUS_CODE SE_ConvertCoordinateWithReason(const SE_CONVERSION_CONSTANTS* constants, const SE_COORD_3D* input,
                                                    SE_COORD_3D* output, SE_CONVERSION_REASON* reason);

/* The status SE_ConvertCoordinate returns for the reason; SE_COORD_FAILURE for a value that is not
 * a reason. */
SE_COORD_STATUS_CODE SE_ConversionReasonStatus(SE_CONVERSION_REASON reason);

/* Room for the longest reason text and its NUL. */
#define SE_REASON_TEXT_SIZE 128

/* Writes the reason as a short phrase ("latitude outside the UTM range -80..84") into text, at
 * most size bytes with the NUL, and returns the phrase's length as snprintf does. The limits in
 * the phrase are the ones the conversion applies. */
int SE_ConversionReasonText(SE_CONVERSION_REASON reason, char* text, size_t size);

/* The name of a status code ("SE_COORD_INVALID_ORIGINAL_COORD"), a constant text; "unknown status"
 * for a value that is none. */
const char* SE_CoordStatusName(SE_COORD_STATUS_CODE status);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_REASONS_H */
