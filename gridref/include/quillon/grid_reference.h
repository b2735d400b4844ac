/*
 * Military Grid Reference System text of a UTM position, and latitude band letters.
 *
 * A reference reads zone, latitude band letter, the two letters of the 100 km square (column from
 * the easting, row from the northing) and the easting and northing digits inside that square, for
 * example 18SUJ2348006483. The functions are pure: no state, nothing written to any stream.
 *
 * The band letter of a reference comes from the northing, not from the latitude: each band's edge
 * is the northing that its edge parallel reaches at a zone's edge, 3 degrees from the central
 * meridian (the parallel's largest northing in the zone in the north, its smallest in the south).
 * Near the central meridian a point up to about 4.4 km (0.04 degrees of latitude) on the polar side
 * of a band edge therefore carries the letter of the band on the equator side.
 * MilGridBandLetterFromLatitude is the plain 8-degree banding of a latitude, a different rule near
 * the poles.
 */
#ifndef QUILLON_GRID_REFERENCE_H
#define QUILLON_GRID_REFERENCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The grid alphabet: A to Z without I and O, NUL-terminated. Position 0 is A, 23 is Z. */
extern const char kMilGridLetters[25];

/* Latitude band table, indexed by a letter's position in the full alphabet A..Z (0 = A, 25 = Z).
 * kBandMinNorthing: the northing in metres above which a point belongs to the band (southern
 * bands include the 10,000,000 m false northing);
 * -1 for letters that are not bands of the table (A, B, I, O, Y, Z).
 * kBandLetterIndex: the position of the same letter in kMilGridLetters; 255 for I and O. */
extern const int32_t kBandMinNorthing[26];
extern const int32_t kBandLetterIndex[26];

/* Bytes a caller's buffer needs for any reference: at most 15 characters and the NUL. */
enum { kMilGridReferenceSize = 16 };

/* Writes the reference of a UTM position into text and returns 0.
 *
 *   row_offset  added to the 100 km row number before the row letter is chosen (normally 0)
 *   zone        UTM zone, 1 to 60
 *   northern    non-zero for the northern hemisphere
 *   easting     whole metres, 100,000 up to (not including) 900,000
 *   northing    whole metres, 0 or more; a southern northing includes the 10,000,000 m false northing
 *   precision   digits for each of easting and northing, 1 (10 km) to 5 (1 m); below 5 the position
 *               inside the square is rounded half up but never into the next square
 *   text        at least kMilGridReferenceSize bytes; receives the NUL-terminated reference
 *
 * A northing below every band of its hemisphere (a northern northing of 0) gives the band letter I,
 * as MilGridBandLetter does; that is still a successful call.
 * Any argument outside the ranges above, or a null text, returns 1 and leaves text empty (when
 * given): such values have no 100 km square letter and no digit count. */
int FormatMilGridReference(int row_offset, int zone, int northern, int easting, int northing, int precision,
                           char* text);

/* The band letter of a northing (metres) in the given hemisphere (northern non-zero): the band
 * whose minimum northing is strictly below the northing, scanning X down to N in the north and M
 * down to C in the south. A northing equal to a band's minimum belongs to the band below. Returns I
 * when no band matches (a northern northing of 0 or less, a southern one of 1,116,918 or less). */
char MilGridBandLetter(int northing, int northern);

/* The 8-degree band of a latitude in degrees, counted from -96: A covers [-96, -88), N [0, 8),
 * X [72, 80), Y [80, 88), Z [88, 96); the lower edge of each band lies inside it. The band number
 * is truncated toward zero, so latitudes just below -96 (above -104) also give A. Returns '?' for
 * any other latitude, NaN included. */
char MilGridBandLetterFromLatitude(double latitude);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_GRID_REFERENCE_H */
