/*
 * Unit operations and small operations on parameter records.
 *
 * Each unit operation multiplies by one stored constant. The constants are the defining values of
 * the library and must not be "improved": metres to feet multiplies by 3.2808398950131235 rather
 * than dividing by 0.3048, and the two can differ in the last bit.
 */
#ifndef QUILLON_SE_UNITS_H
#define QUILLON_SE_UNITS_H

#include <stdbool.h>

#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

double SE_FeetToMeters(double feet);        /* feet x 0.3048 */
double SE_MetersToFeet(double meters);      /* metres x 3.2808398950131235 */
double SE_DegreesToRadians(double degrees); /* degrees x 0.017453292519943295 */
double SE_RadiansToDegrees(double radians); /* radians x 57.29577951308232 */

/* Converts value from source units to destination units. Equal units return the value unchanged
 * (whatever they hold); feet and metres convert both ways; any other combination gives 0.0. */
double SE_ConvertDistance(SE_DISTANCE_UNITS_ENUM source_units, SE_DISTANCE_UNITS_ENUM destination_units, double value);

/* The units that heights of the system are in: the distance_units field (unchecked) of GDC, EC, PS,
 * LCC, TM, UTM and LTP parameters; SE_METERS for every other system, a tag outside 0..14 and null. */
SE_DISTANCE_UNITS_ENUM SE_DistanceUnitsOfSystem(const SE_COORD_SYSTEM_PARAMETERS* parameters);

/* True when both records describe the same system with the same parameters (the fields that
 * matter for that system, doubles compared exactly). False for null, differing or invalid tags. */
bool SE_CoordSystemParametersEqual(const SE_COORD_SYSTEM_PARAMETERS* first, const SE_COORD_SYSTEM_PARAMETERS* second);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_UNITS_H */
