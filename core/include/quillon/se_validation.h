/*
 * Validation of coordinates and system parameters.
 *
 * Every validator takes (record, print, error_count) and returns true when every check passed.
 * Validation never stops at the first failed field: each failed check increments *error_count (when
 * given) and, when print is true, writes its message to SE_ErrorStream(). The top-level validators
 * add a record-level message last. With print false nothing is written. Nothing else changes.
 *
 * A null record is one failed check with the record's "NULL ..." message. The EC and LTP parameter
 * records have no such message: a null one there counts once and writes nothing.
 */
#ifndef QUILLON_SE_VALIDATION_H
#define QUILLON_SE_VALIDATION_H

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>

#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The stream that all of the library's diagnostics go to: standard error. */
FILE* SE_ErrorStream(void);

bool SE_CheckCoord3D(const SE_COORD_3D* coord, bool print, int32_t* error_count);
bool SE_CheckCoordSystemParameters(const SE_COORD_SYSTEM_PARAMETERS* parameters, bool print, int32_t* error_count);

bool SE_CheckGDCCoordinate(const SE_GDC_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckGMCoordinate(const SE_GM_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckGEICoordinate(const SE_GEI_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckGSECoordinate(const SE_GSE_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckGSMCoordinate(const SE_GSM_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckSMCoordinate(const SE_SM_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckGCSCoordinate(const SE_GCS_COORDINATE* coord, bool print, int32_t* error_count);
bool SE_CheckUTMCoordinate(const SE_UTM_COORDINATE* coord, bool print, int32_t* error_count);

bool SE_CheckGDCParameters(const SE_GDC_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckGMParameters(const SE_GM_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckGEIParameters(const SE_GEI_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckECParameters(const SE_EC_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckPSParameters(const SE_PS_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckLCCParameters(const SE_LCC_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckTMParameters(const SE_TM_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckUTMParameters(const SE_UTM_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckLTPParameters(const SE_LTP_PARAMETERS* parameters, bool print, int32_t* error_count);
bool SE_CheckLSRParameters(const SE_LSR_PARAMETERS* parameters, bool print, int32_t* error_count);

/* True for SE_FEET and SE_METERS. On failure writes the feet-or-meters message to stream when a
 * stream is given (null: nothing written). Never touches a counter. */
bool SE_CheckDistanceUnits(SE_DISTANCE_UNITS_ENUM units, FILE* stream);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_VALIDATION_H */
