/*
 * Coordinate conversion: create the constants of a system pair, convert any number of
 * coordinates with them, free them.
 *
 *   SE_CONVERSION_CONSTANTS *k = NULL;
 *   if (SE_CreateConversionConstants(&gdc_params, &utm_params, &k) == SE_COORD_SUCCESS) {
 *       SE_ConvertCoordinate(k, &in, &out);   // as often as needed
 *       SE_FreeConversionConstants(k);
 *   }
 *
 * Geodetic, geocentric, TM, UTM, LCC and PS coordinates convert among each other through geodetic
 * coordinates; EC, LTP, GCS and the space and magnetic frames convert only to themselves.
 * No datum shift is applied: a conversion is computed on one ellipsoid, the source's (or, for a
 * geocentric source, the destination's). The vertical datum never changes an elevation.
 */
#ifndef QUILLON_SE_CONVERSION_H
#define QUILLON_SE_CONVERSION_H

#include <stdbool.h>
#include <stdint.h>

#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One stage of a conversion: the distance units of its two sides, its path code and its setup
 * record (room for 17 doubles whose layout belongs to the step that reads it; zero where the
 * setup does not reach). */
typedef struct {
    SE_DISTANCE_UNITS_ENUM source_units;
    SE_DISTANCE_UNITS_ENUM destination_units;
    int32_t path_code;
    double setup[17];
} SE_CONVERSION_STAGE;

/* The constants of one system pair: one heap block, allocated zero-filled by create, read-only
 * afterwards, owned by the caller until SE_FreeConversionConstants. The ellipsoid block holds 24
 * quantities of the pair's ellipsoid (all zero when the pair has no datum). The second stage's
 * path code is 0 for a single-stage pair. */
typedef struct {
    double ellipsoid[24];
    SE_CONVERSION_STAGE first_stage;
    SE_CONVERSION_STAGE second_stage;
} SE_CONVERSION_CONSTANTS;

/* Validates both records (diagnostics on SE_ErrorStream), decides the pair's path and precomputes
 * everything a point needs. On SE_COORD_SUCCESS *constants holds the new record; on any other
 * status but SE_COORD_INVALID_COORD_SYSTEM_PAIR (null constants pointer) *constants is null. */
SE_COORD_STATUS_CODE SE_CreateConversionConstants(const SE_COORD_SYSTEM_PARAMETERS *source,
                                                  const SE_COORD_SYSTEM_PARAMETERS *destination,
                                                  SE_CONVERSION_CONSTANTS **constants);

/* Converts one coordinate of the pair's source system. input and output must be distinct records.
 * On SE_COORD_SUCCESS output holds the result tagged with the destination system; on any other
 * status its content is unspecified. Angles are degrees (longitude first), eastings, northings and
 * geocentric x, y, z metres, elevations in each system's distance units (converted once).
 * A geodetic, geocentric or projected input whose values hold NaN or an infinity is refused with
 * SE_COORD_INVALID_ORIGINAL_COORD rather than converted into a NaN result. So is a finite input
 * whose result would hold NaN or an infinity: the input lies beyond what the pair can represent (a
 * geocentric point some 1e154 m out, an easting far outside its projection, the far pole of a
 * conic, an elevation that overflows in feet). The status names the input, since it is the input
 * that has to change; output then holds that non-finite result, for a caller who wants to see
 * which value broke. Copies and offsets pass a NaN or infinity that was in their input through
 * as a success, as before. */
SE_COORD_STATUS_CODE SE_ConvertCoordinate(const SE_CONVERSION_CONSTANTS *constants, const SE_COORD_3D *input,
                                          SE_COORD_3D *output);

/* Releases a record made by create. Null gives SE_COORD_FAILURE. */
SE_COORD_STATUS_CODE SE_FreeConversionConstants(SE_CONVERSION_CONSTANTS *constants);

/* ---- Setups run by create; each fills one setup area and cannot fail ----------------------- */

/* Copies the fast-method coefficients c0..c4 of the datum's ellipsoid (none for a sphere). */
void SE_GCCToGDCSetup(const SE_GDC_PARAMETERS *parameters, double *setup);

void SE_TMForwardSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_TM_PARAMETERS *parameters,
                       double *setup);
void SE_TMInverseSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_TM_PARAMETERS *parameters,
                       double *setup);
void SE_UTMForwardSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_UTM_PARAMETERS *parameters,
                        double *setup);
void SE_UTMInverseSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_UTM_PARAMETERS *parameters,
                        double *setup);

/* Lambert conformal conic: one standard parallel (LCC1, the two parallels compare equal; the
 * parallel is the latitude of origin) or two (LCC2, origin at the parameters' latitude). Each fills
 * its record from the constants' ellipsoid block (sphere forms when e is 0) and the parameters'
 * angles in degrees. Expect parameters that passed validation and, for LCC2, parallels that are not
 * mirrored about the equator (a cone constant of 0); no datum shift, no false origin. */
void SE_LCC1InverseSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_LCC_PARAMETERS *parameters,
                         double *setup);
void SE_LCC2InverseSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_LCC_PARAMETERS *parameters,
                         double *setup);
void SE_LCC1ForwardSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_LCC_PARAMETERS *parameters,
                         double *setup);
void SE_LCC2ForwardSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_LCC_PARAMETERS *parameters,
                         double *setup);

/* Polar stereographic about the pole of ps_latitude, scale 1 at the pole; the parameters' longitude
 * and central_scale_factor take no part. Records as for LCC. */
void SE_PSInverseSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_PS_PARAMETERS *parameters,
                       double *setup);
void SE_PSForwardSetup(const SE_CONVERSION_CONSTANTS *constants, const SE_PS_PARAMETERS *parameters,
                       double *setup);

/* ---- Conformal-latitude helpers shared by LCC and PS ---------------------------------------- */

/* A[0..3] of the closed-form series for geodetic latitude from conformal latitude. */
void SE_LatitudeSeriesCoefficients(double e2, double A[4]);
/* Geodetic latitude (radians) of the conformal value t = tan(pi/4 - chi/2), chi the conformal
 * latitude, without iteration; pi/2 - 2 atan(t) on a sphere (A is then not read). */
double SE_LatitudeFromT(double t, const double A[4], bool sphere);
/* k[0..9] of the two-piece rational approximation of ((1 - e s)/(1 + e s))^(e/2); second_offset_sign
 * is -1 for LCC (the second piece's offset subtracted) and +1 for PS (added). */
void SE_EccentricityFactorCoefficients(double e, double e2, double second_offset_sign, double k[10]);
/* The approximation at sine s: the second piece when |s| > bound, the first otherwise. */
double SE_EccentricityFactor(double s, const double k[10], double bound);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_CONVERSION_H */
