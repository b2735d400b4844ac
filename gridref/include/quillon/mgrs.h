/*
 * Standard Military Grid Reference System (MGRS) text of a geodetic position, and reading it back.
 *
 * A reference names a square: "31NAA6602100000" is UTM zone 31, latitude band N, the 100 km
 * square of column A and row A, and the 1 m square whose south-west corner lies at easting
 * 166 021 m, northing 0 m of that zone. The zone is written with two digits (01..60), as other
 * standard writers do; the readers take one or two. Between the UTM limits (latitude -80 up to,
 * not including, 84) the rules are:
 *   - the band letter comes from the latitude, 8 degrees per band from C at -80 to X, which spans
 *     the 12 degrees from 72 to 84 (I and O are not used);
 *   - the zone comes from the longitude, 6 degrees per zone from 1 at -180 (180 itself is zone 1),
 *     with the exceptions of band V from 3 to 12 E (zone 32, wider to the west) and band X from 0
 *     to 42 E (zones 31, 33, 35, 37, each 12 degrees wide except 31 and 37 with 9; there is no
 *     32X, 34X or 36X);
 *   - the column letter names the easting in 100 km, from three sets of eight letters (A..H, J..R,
 *     S..Z) by zone; the row letter the northing in 100 km, A..V repeating every 2 000 km.
 * Polar latitudes (84 and above, below -80) use the polar stereographic grid (UPS: scale 0.994 at
 * the pole, false easting and northing 2 000 000 m) with no zone number and the band letter of the
 * side of the 0 meridian, A (west) and B (east, the meridians 0 and 180 included) about the south
 * pole, Y and Z about the north pole; the column and row letters are the standard UPS letters
 * ("ZAH0000000000" is the north pole, "BAN0000000000" the south pole).
 *
 * The digits are truncated, never rounded, at every precision: with p digits per axis a
 * reference names the 10^(5-p) m square that holds the point, so "17TNE87" holds every point of
 * "17TNE8xxx7xxx". Precision 0 is the 100 km square alone ("31NAA").
 *
 * Row lettering by ellipsoid: datums on Clarke 1866, Clarke 1880, Bessel 1841 and Bessel 1841
 * (Namibia) use the older lettering whose rows start at L (odd zones) or R (even zones) on the
 * equator, ten letters on from the A and F of every other ellipsoid; the polar letters do not
 * change.
 *
 * Projections: the library's own transverse Mercator series (UTM scale 0.9996, false easting
 * 500 000 m, southern false northing 10 000 000 m) in any zone, and its polar stereographic, on the
 * ellipsoid of the given datum; no datum shift is applied.
 *
 * C11 and C++ alike; nothing is allocated, no state is kept beyond constant per-datum tables built
 * on first use, and any number of threads may call at once.
 */
#ifndef QUILLON_MGRS_H
#define QUILLON_MGRS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes a caller's buffer needs for any reference: at most 15 characters and the NUL. */
enum { kMgrsTextSize = 16 };

/* Why a reference was not written or read; 0 is success. Format returns the first four and
 * MGRS_NULL_ARGUMENT; the parsers the others and MGRS_BAD_DATUM, MGRS_NULL_ARGUMENT. */
typedef int32_t MGRS_STATUS;
enum {
    MGRS_OK = 0,
    MGRS_BAD_DATUM = 1,          /* not a datum value 0..SE_NUM_HORIZONTAL_DATUMS - 1 */
    MGRS_BAD_LATITUDE = 2,       /* not within -90..90 degrees, or NaN */
    MGRS_BAD_LONGITUDE = 3,      /* not within -180..180 degrees, or NaN */
    MGRS_BAD_PRECISION = 4,      /* not 0..5 digits per axis */
    MGRS_NULL_ARGUMENT = 5,      /* a null text or output pointer */
    MGRS_PARSE_BAD_ZONE = 6,     /* a UTM band with no zone 1..60 before it, a zone before a polar band, or 32X, 34X,
                                    36X */
    MGRS_PARSE_BAD_BAND = 7,     /* no band letter (C..X but I and O; A, B, Y, Z without a zone) */
    MGRS_PARSE_BAD_COLUMN = 8,   /* missing column letter, or one not of the zone's set or the polar side's */
    MGRS_PARSE_BAD_ROW = 9,      /* missing row letter, or one not used by the grid (after V in UTM) */
    MGRS_PARSE_BAD_DIGITS = 10,  /* more than 5 digits per axis, unequal or odd groups, or stray text */
    MGRS_PARSE_OUTSIDE_BAND = 11 /* no square of this row letter lies in or near the band in this zone */
};

/* What a status means, in words for a message ("its row letter is not one of the grid's"); a
 * constant text of the library. */
const char* MgrsStatusText(MGRS_STATUS status);

/*
 * Writes the reference of a geodetic position into text and returns MGRS_OK.
 *
 *   horizontal_datum  a SE_HORIZONTAL_DATUM_ENUM value (quillon/se_types.h); its ellipsoid is used
 *   latitude          degrees, -90..90
 *   longitude         degrees, -180..180 (180 and -180 name the same meridian)
 *   precision         digits per axis, 0 (100 km square) to 5 (1 m square)
 *   text              at least kMgrsTextSize bytes; receives the NUL-terminated reference
 *
 * On failure text holds the empty string (when not null) and the status names the first argument
 * found wrong, in the order datum, latitude, longitude, precision.
 */
MGRS_STATUS FormatMgrs(int horizontal_datum, double latitude, double longitude, int precision, char* text);

/*
 * The reference of a point given on the grid, as a survey gives it: UTM (zone 1..60, north 1 for
 * the northern hemisphere, 0 for the southern) or UPS (zone 0, north naming the pole), easting and
 * northing in metres with the grid's false origins, and the point's geodetic position (degrees)
 * on the datum. The digits are the given easting's and northing's, truncated, so that a point on a
 * grid line names the square it starts: 32N 500000 5000000 is 32TNR0000000000, where a reference
 * of its latitude and longitude, computed back through them, lands a hair short of the line and
 * names the square before it (32TNQ0000099999). The band letter comes from the latitude, as
 * always. A point given on another grid than its reference is on (a neighbouring zone, UTM beyond
 * 84 N, a hemisphere the latitude is not in) gets the reference of its position, as FormatMgrs.
 * Statuses as FormatMgrs's.
 */
MGRS_STATUS FormatMgrsOfGridPoint(int horizontal_datum, int zone, int north, double easting, double northing,
                                  double latitude, double longitude, int precision, char* text);

/*
 * Reads the reference in text[0..length) (no terminating NUL needed; a NUL ends the text early)
 * and writes the centre of the square it names as geodetic degrees on the datum's ellipsoid
 * (longitude -180..180) and its digits per axis (0..5).
 *
 * Letters may be upper or lower case. Blanks (spaces, tabs) may stand before and after the
 * reference and between the zone and band, the band and the square letters, the letters and the
 * digits; the digits come as one group of even length (half easting, half northing) or as two
 * groups of equal length separated by blanks; none for precision 0.
 *
 * The row letter repeats every 2 000 km; the band settles which square is meant: the square must
 * overlap, in the named zone, the band's latitudes widened by 0.0001 degree (about 11 m) on each
 * side; else MGRS_PARSE_OUTSIDE_BAND. A correct writer only ever names a square holding its point,
 * which lies in the band; the margin absorbs other writers' projection differences at the band
 * edges. The easting is not compared with the zone's longitudes: any column letter of the zone's
 * set is read (the squares at a zone's edge reach beyond it), and any UPS letter pair is read.
 *
 * On failure the outputs are not written.
 */
MGRS_STATUS ParseMgrs(int horizontal_datum, const char* text, size_t length, double* latitude, double* longitude,
                      int* precision);

/*
 * As ParseMgrs for a reference at the start of text that more text may follow (a height, a point
 * number), writing also *used, the length of text the reference took (leading blanks included,
 * trailing blanks not); used must not be null (MGRS_NULL_ARGUMENT). The reference ends:
 *   - with digits that follow the square letters directly: they are its digits, one even group or
 *     two equal groups, and must end at a blank or the end of the text (else MGRS_PARSE_BAD_DIGITS);
 *   - with digits after blanks, when they stand alone (a blank or the end after them) and form a
 *     valid even group or pair of groups: they are its digits;
 *   - otherwise with the square letters (precision 0), so "31NAA 123.5" is the square 31NAA and
 *     then "123.5". A blank-separated even group (say a height "12") after a precision-0 reference
 *     is read as digits: separate such a height with something else or write the reference's
 *     digits.
 * Whenever ParseMgrs reads a whole text, this reads the same from it and *used is the text's
 * length without trailing blanks.
 */
MGRS_STATUS ParseMgrsPrefix(int horizontal_datum, const char* text, size_t length, double* latitude, double* longitude,
                            int* precision, size_t* used);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_MGRS_H */
