/*
 * One point's text, read and written as quillon-convert reads and writes its lines, for any
 * program that takes points as text (a script's lines, a spreadsheet's cells, a form's field).
 *
 * Reading takes every form a system's lines may have: decimal degrees or degrees, minutes and
 * seconds (together, or apart with their markers or a hemisphere letter after each angle), UTM with
 * its zone and hemisphere or latitude band letter ("32N 578815.3 4983436.8", "33T 500000 4650000"),
 * grid references and standard MGRS, UPS, a height after the point, and what follows it (point
 * numbers, codes) kept to be copied. Fields are apart by blanks and commas or are CSV fields; a
 * lone comma between digits in a line that blanks separate is refused as ambiguous unless the
 * decimal comma is said. Writing gives the system's form with the chosen precisions, degrees,
 * minutes and seconds, MGRS, feet, and the accuracy and area columns, and the column titles of a
 * header. quillon-convert's manual page describes each form.
 *
 * A reader or a writer is made once for a system and a style and reused; the caller owns it from
 * create until free. A writer may be used by any number of threads at once; a reader by one
 * thread at a time (it keeps the last line it laid out in the point's columns). Nothing here
 * converts: see quillon/se_transform.h.
 */
#ifndef QUILLON_SE_POINT_TEXT_H
#define QUILLON_SE_POINT_TEXT_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <quillon/se_transform.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The most columns a line's point may be chosen from (the first ten fields). */
enum { SE_POINT_TEXT_MAX_COLUMNS = 10 };

/* How lines are laid out. SE_DefaultPointTextStyle gives quillon-convert's defaults. */
typedef struct {
    /* Reading and writing */
    char separator;     /* CSV fields apart by ',' ';' or '\t' (quoted as CSV quotes); 0: blanks and commas */
    bool lonlat;        /* geodetic fields longitude first */
    bool decimal_comma; /* numbers with a decimal comma (always so with ';'); fields then apart by blanks alone */
    /* Reading */
    bool bands;                                 /* every UTM zone letter is a latitude band, S too */
    int32_t columns[SE_POINT_TEXT_MAX_COLUMNS]; /* the columns (from 0) that hold the point's fields, in order */
    int32_t column_count;                       /* 0: the point's fields come first */
    bool height; /* a number after the point's fields is its height (false: copied, never a height) */
    /* Writing */
    int32_t angle_decimals; /* decimals of degrees, 0..12 (default 9) */
    int32_t metre_decimals; /* decimals of metres and feet, 0..12 (default 3) */
    bool dms;               /* angles as degrees, minutes and seconds with hemisphere letters */
    int32_t mgrs_precision; /* digits per axis of an MGRS reference, 0..5 (default 5) */
    bool accuracy;          /* the 90% horizontal and vertical errors after the point */
    bool area;              /* then "inside" or "outside" the shifts' areas of use */
} SE_POINT_TEXT_STYLE;

/* Fills *style with the defaults: fields apart by blanks and commas, latitude first, a height
 * read where a number follows the point, 9 decimals of degrees and 3 of metres, MGRS to 1 m. */
void SE_DefaultPointTextStyle(SE_POINT_TEXT_STYLE* style);

/* Room a point's text needs, its NUL included, beside what is copied after it. */
enum { SE_POINT_TEXT_SIZE = 4096 };

/* ---- Reading ------------------------------------------------------------------------------- */

typedef struct SE_POINT_READER SE_POINT_READER;

/* A reader of a system's points (SE_ReadSystemDescription) laid out in a style. Returns null with
 * the reason in message (SE_TRANSFORM_MESSAGE_SIZE bytes, or null) for a null argument, a style out
 * of its ranges (a column beyond the tenth or named twice) or no memory. */
SE_POINT_READER* SE_CreatePointReader(const SE_SYSTEM_DESCRIPTION* system, const SE_POINT_TEXT_STYLE* style,
                                      char* message);
void SE_FreePointReader(SE_POINT_READER* reader);

/* What a read line was made of beside its point. */
typedef struct {
    bool has_height;   /* the line gave a height */
    bool maybe_band_s; /* a UTM zone letter S read as the southern hemisphere, which as the latitude band S
                          would put the point at 32..40 N: converted in the south, and worth saying */
    int32_t fields;    /* how many of the line's first fields (as laid out in the columns) the point took */
    const char* rest;  /* what follows them, to be copied: rest_length bytes in the line, or in the reader's
                          copy of it laid out in the point's columns (valid until the reader's next use) */
    size_t rest_length;
} SE_POINT_TEXT_SHAPE;

/* Reads line[0..length) (no line end) into *point, a record of SE_RecordSystemOf(system) with
 * eastings and northings in metres, and *shape (or null). A geodetic point is as written: its
 * longitude from 180 to 360 and its latitude's range are SE_Transform's to read. Returns false
 * with the reason in reason (SE_TRANSFORM_MESSAGE_SIZE bytes, or null), naming the field, for a
 * line that is not a point of the system; *point is then unspecified. */
bool SE_ReadPoint(SE_POINT_READER* reader, const char* line, size_t length, SE_COORD_3D* point,
                  SE_POINT_TEXT_SHAPE* shape, char* reason);

/* ---- Writing ------------------------------------------------------------------------------- */

typedef struct SE_POINT_WRITER SE_POINT_WRITER;

/* A writer of a system's points in a style; null as SE_CreatePointReader. */
SE_POINT_WRITER* SE_CreatePointWriter(const SE_SYSTEM_DESCRIPTION* system, const SE_POINT_TEXT_STYLE* style,
                                      char* message);
void SE_FreePointWriter(SE_POINT_WRITER* writer);

/* What is written beside a point. */
typedef struct {
    bool has_height;     /* write the height (as quillon-convert does where its input gave one) */
    double horizontal90; /* with the style's accuracy: the 90% errors (SE_TRANSFORM_QUALITY; NaN is */
    double vertical90;   /* written "unpublished") */
    bool outside_area;   /* with the style's area */
    const char* rest;    /* rest_length bytes copied after the point (or null) */
    size_t rest_length;
    /* The point as given, when it was given on the UTM or UPS grid on the same horizontal datum:
     * its MGRS reference then names the square its numbers lie in (see quillon/mgrs.h,
     * FormatMgrsOfGridPoint). Null otherwise. */
    const SE_COORD_3D* given;
    const SE_SYSTEM_DESCRIPTION* given_system;
} SE_POINT_TEXT_NOTES;

/* Writes the point (a record of SE_RecordSystemOf(system), eastings and northings in metres) and
 * what notes (or null) say into text (size bytes), NUL-terminated, without a line end. Returns its
 * length, or 0 with the reason in reason (SE_TRANSFORM_MESSAGE_SIZE bytes, or null) when the point
 * has no such text (a value not finite, a position with no grid reference) or text has too little
 * room (SE_POINT_TEXT_SIZE and the rest are always enough); text then holds the empty string. */
size_t SE_WritePoint(const SE_POINT_WRITER* writer, const SE_COORD_3D* point, const SE_POINT_TEXT_NOTES* notes,
                     char* text, size_t size, char* reason);

/* The column titles of a header line written again for the columns the writer's points have: the
 * system's own titles for the point's first `fields` fields (its height's with has_height), those
 * of the accuracy and area columns, then the header's titles after them as they stand; a header of
 * fewer fields as it stands. Into text (size bytes) as SE_WritePoint; returns the length. The
 * header is laid out with the separator and decimal mark of the writer's style. */
size_t SE_WritePointTitles(const SE_POINT_WRITER* writer, const char* header, size_t length, int32_t fields,
                           bool has_height, char* text, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_POINT_TEXT_H */
