/*
 * Converting many points at once: n coordinates of the constants' source system, read from and
 * written to strided arrays, with one constants record.
 *
 * Each field of the points is an array of its own, given by a pointer to the first point's value
 * and the distance in bytes from one point's value to the next. So separate columns (stride
 * sizeof(double)), interleaved records (stride the record's size), numpy arrays (their strides)
 * and arrays of SE_COORD_3D (stride sizeof(SE_COORD_3D), pointers into the first record) are all
 * read and written where they are, with no copy.
 *
 *   double lon[N], lat[N], h[N], e[N], n[N], z[N];
 *   uint8_t zone[N];
 *   SE_HEMISPHERE_ENUM hemisphere[N];
 *   SE_COORD_STATUS_CODE status[N];
 *   const SE_COORD_ARRAY in = {{lon, lat, h}, {8, 8, 8}};
 *   SE_COORD_ARRAY out = {{e, n, z}, {8, 8, 8}, zone, 1, hemisphere, sizeof hemisphere[0]};
 *   size_t converted = SE_ConvertCoordinateArray(k, N, &in, &out, status);
 *
 * Thread safety. A constants record is read-only after SE_CreateConversionConstants returns, so
 * any number of threads may convert with one record at once, through this call or
 * SE_ConvertCoordinate, SE_ConvertCoordinateWithReason and the reason functions, provided no
 * thread frees it meanwhile. Not safe to share between threads: the text forms of se_text.h (each
 * returns a static buffer that its next call overwrites) and the diagnostics the validators and
 * SE_ConvertCoordinate write to SE_ErrorStream (lines from several threads may interleave).
 */
#ifndef QUILLON_SE_CONVERSION_ARRAY_H
#define QUILLON_SE_CONVERSION_ARRAY_H

#include <stddef.h>
#include <stdint.h>

#include <quillon/se_conversion.h>
#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The fields of n points. values[0..2] are the three numbers of a coordinate in its record's
 * order (GDC longitude, latitude, elevation; GCC x, y, z; TM, LCC, PS, EC and UTM easting,
 * northing, elevation; the first, second and third number of the other systems), each with its
 * byte stride. UTM also has its zones and hemispheres, and GCS its cell numbers; other systems
 * leave those pointers null. A null values[2] reads as elevation 0 for every point in an input and
 * is not written in an output, for points in two dimensions. A stride may be 0 to read one value
 * for every point (a constant elevation, a single zone), but not in an output. */
typedef struct {
    double* values[3];
    size_t strides[3];
    uint8_t* zones; /* UTM */
    size_t zone_stride;
    SE_HEMISPHERE_ENUM* hemispheres; /* UTM */
    size_t hemisphere_stride;
    uint16_t* cell_ids; /* GCS */
    size_t cell_id_stride;
} SE_COORD_ARRAY;

/* Converts points 0..count-1 of input, in the constants' source system, into output, in their
 * destination system, and returns how many converted. Point by point it gives what
 * SE_ConvertCoordinate gives for the same record: the same status, and values within 1 micrometre
 * and 1e-11 degree (the vector sines and roots of a block of points round a little differently
 * from the scalar ones). A point that is refused (a NaN, a latitude out of range, ...) fails alone:
 * its neighbours convert, its three output values become NaN, and its status says why.
 *
 * statuses, when not null, receives the status of every point (count values, contiguous).
 * A point's output may overlap its own input (the same columns, or the records of an SE_COORD_3D
 * array converted in place, whose tags are then the caller's to set) but no other point's. Writes no diagnostics:
 * SE_ConvertCoordinateWithReason tells why a given point was refused. Returns 0 and converts nothing when constants,
 * input or output is null, or when a pointer the two systems need is null; every status is then SE_COORD_FAILURE. */
size_t SE_ConvertCoordinateArray(const SE_CONVERSION_CONSTANTS* constants, size_t count, const SE_COORD_ARRAY* input,
                                 const SE_COORD_ARRAY* output, SE_COORD_STATUS_CODE* statuses);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_CONVERSION_ARRAY_H */
