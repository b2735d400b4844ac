/*
 * Reading a Military Grid Reference System reference back to a UTM position.
 *
 * The inverse of the grid reference text: "18SUJ2348006483" is zone 18, latitude band S, the
 * 100 km square of column letter U and row letter J, then easting and northing digits within the
 * square, the same number of each (1 to 5). The result is the centre of the square the digits
 * name: with p digits per axis the square has a side of 10^(5-p) metres and its south-west corner
 * at the digits, so "18SUJ2348006483" gives easting 323480.5 and northing 4306483.5.
 *
 * Lettering read here (the same as the text is written with):
 *   - column letters: three sets of eight, chosen by (zone - 1) mod 3 (A..H, J..R, S..Z), the
 *     first letter of a set naming easting 100 000 to 199 999;
 *   - row letters: A..V (the first 20 grid letters) repeating every 2 000 km of northing, shifted
 *     by five letters in even zones;
 *   - the band letter decides which 2 000 km cycle the row letter belongs to: bands C..M are
 *     southern and their northings carry the 10 000 000 m false northing of UTM, bands N..X
 *     are northern. Band I, which the text uses where no band holds the northing (a northern
 *     northing of 0 on the equator, a southern one of 1 116 918 or less just north of latitude
 *     -80), is read as northern when its row letter is that of northing 0, else as southern.
 *
 * Blanks (spaces, tabs) may separate the zone and band, the band and the square letters, the
 * letters and the digits, and the easting digits from the northing digits; when the digits come
 * as two groups, both must have the same length. Letters may be upper or lower case.
 *
 * C11 and C++ alike; nothing is allocated and no state is kept.
 */
#ifndef QUILLON_GRID_REFERENCE_DECODE_H
#define QUILLON_GRID_REFERENCE_DECODE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What ParseMilGridReference found; 0 is success, every other value names the first part of the
 * text that could not be read. */
typedef int32_t MIL_GRID_PARSE_STATUS;
enum {
    MIL_GRID_PARSE_OK = 0,
    MIL_GRID_PARSE_BAD_ZONE = 1,        /* no zone number 1..60 at the start */
    MIL_GRID_PARSE_BAD_BAND = 2,        /* no latitude band letter C..X (I and O excepted) after the zone */
    MIL_GRID_PARSE_BAD_COLUMN = 3,      /* missing column letter, or one not of this zone's set */
    MIL_GRID_PARSE_BAD_ROW = 4,         /* missing row letter, or one after V */
    MIL_GRID_PARSE_BAD_DIGITS = 5,      /* not 1..5 digits per axis, unequal groups, or stray text */
    MIL_GRID_PARSE_ROW_OUTSIDE_BAND = 6 /* no 100 km square of this row letter lies in the band */
};

/*
 * Reads the reference in text[0..length) (no terminating NUL needed; a NUL ends the text early).
 * On MIL_GRID_PARSE_OK writes the zone (1..60), northern (1 for bands N..X and the equator's I,
 * 0 for C..M and the southern I),
 * the easting and northing of the square's centre in metres (northing with the 10 000 000 m false
 * northing in the south, as UTM stores it with no false origin of its own) and the number of
 * digits per axis (1..5). On failure writes nothing. Null output pointers are not allowed.
 */
MIL_GRID_PARSE_STATUS ParseMilGridReference(const char* text, size_t length, int* zone, int* northern, double* easting,
                                            double* northing, int* precision);

/*
 * Reads a reference at the start of text[0..length) that more text may follow (a height, a point
 * number): as ParseMilGridReference, except that the reference ends where its digits do. A second
 * run of digits is the northing only when it has the easting's length and stands apart from what
 * follows; otherwise the reference ends with its first group of digits. On MIL_GRID_PARSE_OK also
 * writes *consumed, the length of text the reference took (leading blanks included, trailing blanks
 * not), when consumed is not null.
 */
MIL_GRID_PARSE_STATUS ParseMilGridReferencePrefix(const char* text, size_t length, int* zone, int* northern,
                                                  double* easting, double* northing, int* precision, size_t* consumed);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_GRID_REFERENCE_DECODE_H */
