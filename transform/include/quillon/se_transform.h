/*
 * Checked conversion of whole arrays of points between two coordinate systems, as quillon-convert
 * and the Python module do it, described by text ("utm:datum=NAS-C,units=ft") or by a record.
 *
 * Beside what SE_ConvertCoordinate refuses, a point is refused here when converting it would give a
 * position that is not real: a projected point beyond where its projection's series hold (it does
 * not come back to itself from its geodetic position, within 5 cm), a point of the hemisphere that
 * a polar stereographic destination's pole does not reach (the projection would mirror it), a UPS
 * point outside its polar cap or with no pole named, a latitude given beyond 90 degrees. A geodetic
 * longitude from 180 to 360 counts east (350 is -10). Besides the library's systems this layer
 * knows UPS (the polar stereographic of either pole with UPS's scale and false origin, the pole
 * per point), a UTM zone forced on every point, eastings and northings in feet, and standard MGRS
 * (as a geodetic system: the text is the caller's, see quillon/mgrs.h).
 *
 * Every call is safe from any number of threads at once, a transformation being read-only after
 * it is made; a work area belongs to one thread at a time. No call crashes on a null pointer or
 * lets an exception out: each returns its failure (below), memory running out among them.
 */
#ifndef QUILLON_SE_TRANSFORM_H
#define QUILLON_SE_TRANSFORM_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <quillon/se_conversion_array.h>
#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Systems ------------------------------------------------------------------------------- */

/* How a system's points are written. SE_FORM_MGRS and SE_FORM_UPS have the geodetic system of their
 * datum as parameters; a UPS point is held in a UTM record (zone 0, the hemisphere naming the pole). */
typedef int32_t SE_SYSTEM_FORM;
enum {
    SE_FORM_GDC = 0,
    SE_FORM_GCC = 1,
    SE_FORM_UTM = 2,
    SE_FORM_TM = 3,
    SE_FORM_LCC = 4,
    SE_FORM_PS = 5,
    SE_FORM_MGRS = 6,
    SE_FORM_UPS = 7
};

/* A description as SE_ReadSystemDescription makes it from a text. A record filled in by a caller is
 * taken only where a text would give it: SE_CreateTransformation refuses any other (with
 * SE_TRANSFORM_BAD_PARAMETERS on its side, saying what is wrong as the reader says it of a text)
 * and SE_WriteSystemDescription writes none. That is: a form of the list, with the library's
 * system of that form (GDC for MGRS and UPS); the library's horizontal and vertical datums (0 to
 * SE_NUM_HORIZONTAL_DATUMS - 1, 0 to SE_SPHERICAL_MMR_VDATUM) and height units (SE_METERS,
 * SE_FEET); finite numbers; a zone of 0, or for UTM 1 to 60: on a destination alone, or with a
 * hemisphere on either side (a source's points otherwise carry their own zones), and a hemisphere
 * only with a zone; xy_unit 1, 0.3048 or 1200/3937 (and 1 for gdc, gcc and mgrs, which have no
 * eastings); a polar stereographic of either pole with longitude 0 and scale 1; a cone of one
 * standard parallel (sp2 = sp1) with its origin on it or at latitude 0. */

/* The hemisphere of a UTM system of one zone, as a file of plain eastings and northings in one
 * zone has it (EPSG's "WGS 84 / UTM zone 30N"): every point's northing is counted from that
 * hemisphere's origin, so a point across the equator has a northing below 0 (north) or above
 * 10,000,000 m (south), as a single-zone projection continues there. */
typedef int32_t SE_ZONE_HEMISPHERE;
enum {
    SE_EACH_POINTS_HEMISPHERE = 0, /* each point has its own zone and hemisphere (no zone), or its own hemisphere */
    SE_ZONE_NORTH = 1,
    SE_ZONE_SOUTH = 2
};

typedef struct {
    SE_SYSTEM_FORM form;
    SE_COORD_SYSTEM_PARAMETERS parameters; /* the library's system; GDC for MGRS and UPS */
    int32_t zone;                          /* UTM: the zone every point is written in; 0: its own */
    double xy_unit;                        /* metres in one unit of eastings and northings (1, 0.3048, 1200/3937) */
    SE_ZONE_HEMISPHERE hemisphere;         /* UTM with a zone: the points are eastings and northings of that
                                              zone and this hemisphere alone (no zone or hemisphere fields) */
} SE_SYSTEM_DESCRIPTION;

/* Room for any message of this layer (a reason or a failure), with its NUL. */
enum { SE_TRANSFORM_MESSAGE_SIZE = 512 };

/* Reads "SYSTEM[:key=value,...]", for example "gdc", "utm:datum=NAS-C,units=ft",
 * "tm:lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000,datum=OGB-M" (the British National Grid:
 * fe and fn are added to the projected value, as EPSG gives them; the record's false_easting and
 * false_northing, which the library takes away, get their opposites). Defaults: datum W84,
 * vdatum WGS84E, units m, no false origin, scale factor 1. On failure returns false and says why in
 * message (SE_TRANSFORM_MESSAGE_SIZE bytes; may be null), "out of memory" when memory ran out.
 * SE_SystemList names the systems and keys. */
bool SE_ReadSystemDescription(const char* text, SE_SYSTEM_DESCRIPTION* description, char* message);

/* A description as text that SE_ReadSystemDescription reads back to the same record: the system's
 * name and each key whose value is not the default, in SE_DescribeSystemKey's order, datums by code
 * (by index where a code is two datums'), numbers in the fewest digits that read back exactly
 * ("utm:datum=NAS-C,zone=33"). Writes at most size bytes, the last a NUL, and returns the length of
 * the whole text without its NUL: 0 (and an empty text) for a null description, one the reader
 * could not have made, or one no text reads back to (a false origin in feet that no decimal number
 * of feet gives back exactly). */
size_t SE_WriteSystemDescription(const SE_SYSTEM_DESCRIPTION* description, char* text, size_t size);

/* The datums and height units a description's points are on, into each pointer not null; false,
 * writing nothing, for a geocentric system (it has none of its own) or a null description. */
bool SE_SystemDatums(const SE_SYSTEM_DESCRIPTION* description, int32_t* horizontal, int32_t* vertical,
                     SE_DISTANCE_UNITS_ENUM* height_units);

/* The system of the SE_COORD_3D records that hold a description's points: UTM for UPS, the
 * parameters' system for every other form. */
SE_COORD_SYSTEM_ENUM SE_RecordSystemOf(const SE_SYSTEM_DESCRIPTION* description);

/* Whether a description is a UTM system of one zone and hemisphere (zone and hemisphere given):
 * its points are eastings and northings alone, and SE_Transform needs no zones or hemispheres for
 * that side (given, a source's are not read; a destination's receive the system's). */
bool SE_IsOneZoneSystem(const SE_SYSTEM_DESCRIPTION* description);

/* The fields of an array of SE_COORD_3D records of a system, as SE_ConvertCoordinateArray and
 * SE_Transform read and write them: the three numbers and, for UTM, the zone and hemisphere. A null
 * records pointer gives no fields (every pointer null). */
SE_COORD_ARRAY SE_RecordFields(SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system);

/* The horizontal datum named by a code ("W84", "NAS-C"), an enumerator name ("SE_NAS_C_HDATUM") or
 * an index ("106"); -1 when none, -2 when a code names two datums ("COA"). */
int32_t SE_FindHorizontalDatum(const char* name);
/* The vertical datum named by its short name ("MSL", "WGS84E"), enumerator name or index; -1 when none. */
int32_t SE_FindVerticalDatum(const char* name);
/* A vertical datum's short name, as SE_FindVerticalDatum reads it and SE_WriteSystemDescription
 * writes it ("MSL", "WGS84E", "SPHERICAL_MOD_M"); null for an index out of range. The library's. */
const char* SE_VerticalDatumShortName(int32_t vertical);

/* Texts for a program's users, owned by the library: each system with the keys it takes, one per
 * line; every horizontal datum with its index, code, ellipsoid and name, one per line. */
const char* SE_SystemList(void);
const char* SE_DatumList(void);

/* The same systems and their keys as records, for a program that offers them (a form, a list to
 * complete from). */

/* What a key's value is. */
typedef int32_t SE_SYSTEM_KEY_KIND;
enum {
    SE_KEY_HORIZONTAL_DATUM = 0, /* a datum's code, enumerator name or index (SE_FindHorizontalDatum) */
    SE_KEY_VERTICAL_DATUM = 1,   /* a vertical datum's short name, enumerator name or index */
    SE_KEY_WORD = 2,             /* one of the key's words */
    SE_KEY_ZONE = 3,             /* a UTM zone, 1 to 60 */
    SE_KEY_DEGREES = 4,          /* an angle in degrees */
    SE_KEY_DISTANCE = 5,         /* a distance in the system's easting and northing units (key xy) */
    SE_KEY_NUMBER = 6,           /* a number with no unit (a scale factor) */
    SE_KEY_HEMISPHERE = 7        /* N or S (north, south), in either case */
};

enum { SE_SYSTEM_KEY_MAX_WORDS = 3, SE_SYSTEM_MAX_KEYS = 14 };

typedef struct {
    const char* name;  /* "xy" */
    const char* title; /* "easting and northing units" */
    SE_SYSTEM_KEY_KIND kind;
    /* What a description without the key has, as the key would give it ("W84", "m", "1"); "" where
     * that is no value: no zone (each point its own), no second standard parallel (the first). */
    const char* default_value;
    const char* words[SE_SYSTEM_KEY_MAX_WORDS + 1];       /* SE_KEY_WORD: its words, the default first; then null */
    const char* word_titles[SE_SYSTEM_KEY_MAX_WORDS + 1]; /* what each word means ("US survey feet") */
} SE_SYSTEM_KEY;

typedef struct {
    const char* name;                         /* "utm" */
    const char* title;                        /* "Universal Transverse Mercator" */
    const char* keys[SE_SYSTEM_MAX_KEYS + 1]; /* the keys it takes, in SE_DescribeSystemKey's order; then null */
} SE_SYSTEM_KIND;

/* System kind or key number index (from 0, in the order SE_SystemList gives them) into *kind or
 * *key, and true; false past the last or for a null pointer. The texts are the library's. */
bool SE_DescribeSystemKind(size_t index, SE_SYSTEM_KIND* kind);
bool SE_DescribeSystemKey(size_t index, SE_SYSTEM_KEY* key);

/* Which of a word key's words (0, 1, ...) text names, in any spelling a description may give it
 * ("metres" and "feet" for the units "m" and "ft"); -1 when it names none, or the key takes no words. */
int SE_SystemKeyWord(const char* key, const char* text);

/* The fields of a system's points, as its lines, a file's columns and a program's arrays give them,
 * so that no program keeps a list of them. */
typedef int32_t SE_SYSTEM_FIELD_KIND;
enum {
    SE_FIELD_LATITUDE = 0,  /* degrees */
    SE_FIELD_LONGITUDE = 1, /* degrees */
    SE_FIELD_HEIGHT = 2,    /* in the system's height units (key units) */
    SE_FIELD_X = 3,         /* geocentric, metres */
    SE_FIELD_Y = 4,
    SE_FIELD_Z = 5,
    SE_FIELD_ZONE = 6,       /* a UTM zone, 1..60 */
    SE_FIELD_HEMISPHERE = 7, /* N or S: a UTM point's hemisphere, a UPS point's pole */
    SE_FIELD_EASTING = 8,    /* in the system's easting and northing units (key xy) */
    SE_FIELD_NORTHING = 9,
    SE_FIELD_REFERENCE = 10 /* an MGRS reference: text */
};

typedef struct {
    SE_SYSTEM_FIELD_KIND kind;
    const char* name;    /* "lat": short, as a program's columns are named */
    const char* title;   /* "Latitude": for a person, as a window's column is headed */
    const char* heading; /* "latitude": the column's title in a file quillon-convert writes */
    int32_t value;       /* which of a record's values holds it (SE_RecordFields's values), 0..2; -1 for the
                            zone, the hemisphere and a reference, which are not values */
    bool optional;       /* may be left out: the height */
    bool with_previous;  /* in a line, written in the field of the one before it (a zone's letter, "32N") */
} SE_SYSTEM_FIELD;

/* Field number index (from 0, in the order lines and columns give them; a geodetic system's
 * longitude first with lonlat) of a system's points into *field, and true; false past the last or
 * for a null pointer. The texts are the library's. */
bool SE_DescribeSystemField(const SE_SYSTEM_DESCRIPTION* system, bool lonlat, size_t index, SE_SYSTEM_FIELD* field);

/* A geodetic position as a person or a file gives it: a longitude from 180 to 360 counts east from
 * 0 and is turned into -180..180 (350 is -10); a latitude beyond 90 degrees is refused (false, with
 * the reason in reason, SE_TRANSFORM_MESSAGE_SIZE bytes, when given): the library takes up to
 * 90.0005 as a pole rounded on its way through another conversion, but a position given as more
 * than 90 is a mistake, not a pole. SE_Transform reads every geodetic source this way. */
bool SE_ReadGeodeticPosition(double latitude, double* longitude, char* reason);

/* ---- Transformations ----------------------------------------------------------------------- */

typedef struct SE_TRANSFORMATION SE_TRANSFORMATION;

/* Why a transformation could not be made: which side, and in words. */
typedef int32_t SE_TRANSFORM_FAILURE_CODE;
enum {
    SE_TRANSFORM_MADE = 0,
    SE_TRANSFORM_BAD_PARAMETERS = 1,   /* the library refuses a side's parameters: its validators' words are in the
                                          message (they are not written to SE_ErrorStream) */
    SE_TRANSFORM_UNSUPPORTED_PAIR = 2, /* the library converts no such pair */
    SE_TRANSFORM_NO_SHIFT = 3,         /* a sphere with anything but itself: no shift is published for one */
    SE_TRANSFORM_NO_GEOID = 4,         /* a height to move, and no usable geoid grid: none where it was
                                          looked for, or the first found refused (the message says why) */
    SE_TRANSFORM_NO_MEMORY = 5         /* memory ran out while it was made (side -1) */
};
typedef struct {
    SE_TRANSFORM_FAILURE_CODE code;
    int32_t side; /* 0 the source, 1 the destination, -1 the pair */
    char message[SE_TRANSFORM_MESSAGE_SIZE];
} SE_TRANSFORM_FAILURE;

/* Makes the transformation between two systems. On failure returns null and, when failure is not
 * null, says why there: a null description or one the reader could not have made (see
 * SE_SYSTEM_DESCRIPTION) is SE_TRANSFORM_BAD_PARAMETERS on its side, before anything else is
 * looked at. Free with SE_FreeTransformation.
 *
 * Between two datums the position goes through WGS 84 by each datum's published shift (the exact
 * geocentric translation; WGS 72 by its seven parameters; see SE_DescribeDatumShift), so that two
 * parameter sets of one datum (NAS-B, NAS-C) are shifted between as well. Heights: the vertical
 * datums MSL and WGS84G are heights above the EGM96 geoid, WGS84E above the datum's ellipsoid; where
 * the two sides differ, the geoid height is added or taken away (quillon/se_geoid.h says where the
 * grid is found). A geocentric side takes the other side's datum. Spheres convert only to
 * themselves. */
SE_TRANSFORMATION* SE_CreateTransformation(const SE_SYSTEM_DESCRIPTION* from, const SE_SYSTEM_DESCRIPTION* to,
                                           SE_TRANSFORM_FAILURE* failure);
/* The same from two descriptions as text (SE_ReadSystemDescription), a misread one failing with
 * SE_TRANSFORM_BAD_PARAMETERS on its side. */
SE_TRANSFORMATION* SE_CreateTransformationFromText(const char* from, const char* to, SE_TRANSFORM_FAILURE* failure);
void SE_FreeTransformation(SE_TRANSFORMATION* transformation);

const SE_SYSTEM_DESCRIPTION* SE_TransformationSource(const SE_TRANSFORMATION* transformation);
const SE_SYSTEM_DESCRIPTION* SE_TransformationDestination(const SE_TRANSFORMATION* transformation);

/* The room a transformation of arrays works in: made once per thread and reused, so that it grows to
 * its working size once, a few megabytes whatever the number of points (SE_Transform converts
 * them in blocks). It also holds the reasons of the points the last call refused, some 170 bytes
 * each. SE_CreateTransformWork returns null when memory runs out. */
typedef struct SE_TRANSFORM_WORK SE_TRANSFORM_WORK;
SE_TRANSFORM_WORK* SE_CreateTransformWork(void);
void SE_FreeTransformWork(SE_TRANSFORM_WORK* work);

/* What a transformation says of each point beside its position, in arrays of count entries with
 * byte strides as SE_COORD_ARRAY's (any of them null when not wanted): the 90% horizontal circular
 * error and 90% vertical linear error of the datum shift in metres, as the agencies state accuracy
 * (from the published accuracies of both datums' shifts; 0 where nothing moves), and 1 where the
 * point lies outside the area of use of either shift (it is transformed all the same, and is less
 * accurate than its figures say). A converted point's accuracy is NaN where none is published: a
 * shift without published accuracies (WGS 72's seven parameters), and, for the vertical, a height
 * moved between the ellipsoid and the geoid (the geoid grid gives no accuracy of its own). A point
 * not converted gets NaN accuracies too: its status tells the two apart. */
typedef struct {
    double* horizontal90;
    size_t horizontal90_stride;
    double* vertical90;
    size_t vertical90_stride;
    uint8_t* outside_area;
    size_t outside_area_stride;
} SE_TRANSFORM_QUALITY;

/* Transforms points 0..count-1 of in (fields of SE_RecordSystemOf(source), eastings and northings in
 * metres) into out (the destination's), as SE_ConvertCoordinateArray reads and writes arrays: any
 * stride and alignment (a field that is not aligned for its type is read and written bytewise), a
 * stride of 0 for one input value read by every point. A point's output may lie over its own
 * input, but not over another point's. statuses (count entries, or null) receives each point's
 * status; a point not converted has NaN values in out, and its reason in work. Returns how many
 * points were converted.
 *
 * Refused whole, as SE_ConvertCoordinateArray refuses them: a null transformation, work area, in
 * or out, or a field the two systems need left null (values[0] and values[1] each way, and for
 * UTM's records, UTM and UPS, the zones and hemispheres). Then every status is SE_COORD_FAILURE,
 * nothing is written to out and the call returns 0. A count of more points than an array can hold
 * (over PTRDIFF_MAX / 8) converts nothing and writes no status. When memory runs out on the way
 * (for the reasons of refused points) the call fails whole: it returns 0, every status is
 * SE_COORD_FAILURE, every point's values in out and accuracies are NaN; in each of these the work
 * area holds no refusals. */
size_t SE_Transform(const SE_TRANSFORMATION* transformation, SE_TRANSFORM_WORK* work, size_t count,
                    const SE_COORD_ARRAY* in, const SE_COORD_ARRAY* out, SE_COORD_STATUS_CODE* statuses,
                    const SE_TRANSFORM_QUALITY* quality);

/* The points the last SE_Transform with this work area refused, in order: refusal k (0 ..
 * SE_TransformRefusals - 1) is point *index, for the reason returned (owned by the work area, valid
 * until its next use). */
size_t SE_TransformRefusals(const SE_TRANSFORM_WORK* work);
const char* SE_TransformRefusal(const SE_TRANSFORM_WORK* work, size_t k, size_t* index);

/* One point the same way; on failure the reason is in reason (SE_TRANSFORM_MESSAGE_SIZE bytes, or
 * null). horizontal90, vertical90 and outside_area (each may be null) receive the point's quality.
 * A null transformation, in or out gives SE_COORD_FAILURE and writes nothing to out; memory running
 * out gives SE_COORD_FAILURE with NaN values, "out of memory" its reason. */
SE_COORD_STATUS_CODE SE_TransformOne(const SE_TRANSFORMATION* transformation, const SE_COORD_3D* in, SE_COORD_3D* out,
                                     char* reason, double* horizontal90, double* vertical90, bool* outside_area);

/* Whether the transformation applies a datum shift or moves heights (so that its accuracies mean
 * something), or is one checked conversion on one datum. */
bool SE_TransformationShifts(const SE_TRANSFORMATION* transformation);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_TRANSFORM_H */
