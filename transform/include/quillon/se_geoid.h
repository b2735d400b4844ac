/*
 * Heights of the EGM96 geoid (mean sea level) above the WGS 84 ellipsoid, in metres, from the
 * agency's 15-minute grid egm96_15.gtx (public domain; Debian's proj-data package installs it),
 * interpolated bicubically: exact at the grid's nodes, within about a centimetre of the agency's
 * own interpolated check values between them.
 *
 * The grid is the file named by the environment variable QUILLON_GEOID_GRID when it is set, and
 * otherwise the first file found of: egm96_15.gtx in each directory of PROJ_DATA (or, when that is
 * unset, PROJ_LIB); /usr/share/proj/egm96_15.gtx; /usr/local/share/proj/egm96_15.gtx. The search
 * passes over places where there is no file and stops at the first file there is: when that file
 * cannot be used, opening fails with its reason, and no file further on is taken in its place.
 * A file is read once per process and kept: any number of threads may use it at once.
 *
 * A grid file is checked before it is used: it must be a regular file (a directory, FIFO or
 * device is refused without being read, and never blocks); its GTX header must hold finite
 * numbers within their meaning, and the file exactly the header's rows x columns heights; the
 * grid must cover the whole world (rows from pole to pole, columns once round the world, square
 * cells), so that every place has a height (a regional grid is refused, not used where it
 * reaches); and every height must be finite and within 1000 m. Only what the header implies is
 * read.
 */
#ifndef QUILLON_SE_GEOID_H
#define QUILLON_SE_GEOID_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SE_GEOID SE_GEOID;

/* The grid at path, or with a null or empty path the grid of the search path above. On failure
 * returns null and writes why into message (when given, cut to message_size bytes with its
 * terminating zero): the file and what is wrong with it ("the geoid grid /tmp named by
 * QUILLON_GEOID_GRID cannot be used: it is a directory, not a regular file", "... is missing",
 * "... its header's west longitude is not a number"), or every place looked at when none holds a
 * file. A missing or unusable grid is always an error, never a height of zero. On success message
 * is empty. The grid belongs to the library and lives to the end of the process: there is
 * nothing to free. */
const SE_GEOID* SE_OpenGeoid(const char* path, char* message, size_t message_size);

/* The geoid height N (metres above the WGS 84 ellipsoid) at a latitude in -90..90 and any finite
 * longitude (degrees); NaN for any other input. A height above the geoid H and one above the
 * ellipsoid h are related by h = H + N. */
double SE_GeoidHeight(const SE_GEOID* geoid, double latitude, double longitude);

/* The file a grid was read from (owned by the library). */
const char* SE_GeoidPath(const SE_GEOID* geoid);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_GEOID_H */
