/*
 * The horizontal datum table as data: each datum's short code and its ellipsoid, for programs that
 * name datums in their own input and output ("W84", "NAS-C") and list them for their users.
 * Safe to call from any number of threads at once.
 */
#ifndef QUILLON_SE_DATUMS_H
#define QUILLON_SE_DATUMS_H

#include <stdbool.h>

#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One datum. The texts are constants of the library: do not change or free them. A code is not
 * unique ("COA" is Corrego Alegre, datum 39, and the COAMPS sphere, datum 184); the datum value is.
 * The name is empty where the table does not hold it. A sphere has an inverse flattening of
 * exactly 0 and a radius as its semi-major axis. */
typedef struct {
    const char* code;           /* "W84" */
    const char* name;           /* "WGS 1984", or "" */
    const char* ellipsoid_code; /* "WE" */
    const char* ellipsoid_name; /* "WGS 84" */
    double semi_major_axis;     /* metres */
    double inverse_flattening;  /* 1/f; 0 for a sphere */
} SE_DATUM_DESCRIPTION;

/* Fills *description for a datum value 0..SE_NUM_HORIZONTAL_DATUMS - 1 and returns true; returns
 * false and leaves *description alone for any other value or a null pointer. */
bool SE_DescribeHorizontalDatum(SE_HORIZONTAL_DATUM_ENUM datum, SE_DATUM_DESCRIPTION* description);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_DATUMS_H */
