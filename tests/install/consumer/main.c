/* A C11 program over the library's public interface: proves the headers are C and the symbols
 * have C linkage. Exits non-zero on the first wrong answer. */
#include <stdio.h>
#include <string.h>

#include <quillon/quillon.h>

/* Runs a fixed list of library calls with known answers and turns the outcome into the exit
   status. Each answer goes through one helper, which reports a wrong one on standard error, adds
   it to a shared counter and lets the run go on, so one run can list several failures. Unit
   factors, parameter records, texts, validators, grid text and colours come first, then a full
   create, convert and free cycle. The counter is read once, at the end of main. */
static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* The worked example of the UTM forward conversion on WGS 84: longitude 10, latitude 45 lies in
 * zone 32 north at 578815.3029 E, 4983436.7688 N. Create, convert and free from C. */
static void check_conversion(void) {
    const SE_COORD_SYSTEM_PARAMETERS gdc = {
        .coord_system = SE_GDC_COORD_SYSTEM,
        .parameters.gdc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, SE_METERS}};
    const SE_COORD_SYSTEM_PARAMETERS utm = {
        .coord_system = SE_UTM_COORD_SYSTEM,
        .parameters.utm = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 0.0, 0.0, SE_METERS}};
    const SE_COORD_3D in = {.coord_system = SE_GDC_COORD_SYSTEM, .coordinate.gdc = {10.0, 45.0, 0.0}};
    SE_COORD_3D out;
    SE_CONVERSION_CONSTANTS *k = NULL;

    check(SE_CreateConversionConstants(&gdc, &utm, &k) == SE_COORD_SUCCESS && k != NULL, "create GDC to UTM");
    /* The calls below need the constants, so a failed create, already counted above, ends this
       part here. */
    if (k == NULL) return;
    check(SE_ConvertCoordinate(k, &in, &out) == SE_COORD_SUCCESS, "convert GDC to UTM");
    /* Zones are 6 degrees wide, starting at 180 west: (10 + 180) / 6 is 31.67, cut to 31, and
       counting from 1 gives 32. */
    check(out.coord_system == SE_UTM_COORD_SYSTEM && out.coordinate.utm.zone == 32 &&
              out.coordinate.utm.hemisphere == SE_NORTHERN_HEMISPHERE,
          "zone 32 north");
    check(out.coordinate.utm.easting > 578815.3028 && out.coordinate.utm.easting < 578815.3030,
          "easting 578815.3029");
    check(out.coordinate.utm.northing > 4983436.7687 && out.coordinate.utm.northing < 4983436.7689,
          "northing 4983436.7688");
    check(SE_FreeConversionConstants(k) == SE_COORD_SUCCESS, "free");
}

int main(void) {
    SE_COORD_SYSTEM_PARAMETERS gdc;
    SE_COORD_SYSTEM_PARAMETERS same;
    SE_GDC_COORDINATE point;
    SE_COORD_3D coord;
    int32_t count = 0;

    check(SE_FeetToMeters(1.0) == 0.3048, "one foot is 0.3048 m");
    check(SE_ConvertDistance(SE_METERS, SE_FEET, 1.0) == 3.2808398950131235, "one metre in feet");

    /* Zeroing first gives a known value to the union's bytes that the GDC fields set below do not
       cover. */
    memset(&gdc, 0, sizeof gdc);
    gdc.coord_system = SE_GDC_COORD_SYSTEM;
    gdc.parameters.gdc.horizontal_datum = SE_W84_HDATUM;
    gdc.parameters.gdc.vertical_datum = SE_WGS84E_VDATUM;
    gdc.parameters.gdc.distance_units = SE_METERS;
    same = gdc;
    check(SE_CoordSystemParametersEqual(&gdc, &same), "a record equals its copy");
    check(SE_DistanceUnitsOfSystem(&gdc) == SE_METERS, "units of a GDC system");
    check(SE_CheckCoordSystemParameters(&gdc, false, NULL), "default GDC parameters are valid");
    check(SE_ErrorStream() == stderr, "diagnostics go to standard error");

    /* Text forms. */
    check(strcmp(SE_HorizontalDatumText(SE_W84_HDATUM), "W84 HDatum") == 0, "datum 180 text");
    check(strcmp(SE_HorizontalDatumText(SE_NUM_HORIZONTAL_DATUMS), "Num Horizontal Datums") == 0,
          "the count of datums has a text");
    check(strcmp(SE_CoordSystemText(-1), "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (-1)") == 0,
          "error text of a negative tag");
    check(strcmp(SE_FloatText(95.0), "    95.00000") == 0, "width 12, five decimals");

    /* Validators, silent with a counter: longitude and latitude both fail. */
    point.longitude = 200.0;
    point.latitude = 95.0;
    point.elevation = 0.0;
    /* Longitude 200 breaks its bound of 180 and latitude 95 its bound of 90; the count of 2 shows
       that the first failure does not end the checking. */
    check(!SE_CheckGDCCoordinate(&point, false, &count), "a GDC coordinate out of range fails");
    check(count == 2, "two failed checks counted");
    point.longitude = 180.0005;
    point.latitude = -90.0;
    count = 0;
    check(SE_CheckGDCCoordinate(&point, false, &count) && count == 0, "180.0005 is within tolerance");

    memset(&coord, 0, sizeof coord);
    coord.coord_system = SE_UTM_COORD_SYSTEM;
    coord.coordinate.utm.zone = 61;
    coord.coordinate.utm.hemisphere = SE_SOUTHERN_HEMISPHERE;
    count = 0;
    check(!SE_CheckCoord3D(&coord, false, &count) && count == 1, "UTM zone 61 fails once");
    check(!SE_CheckCoord3D(NULL, false, NULL), "a null coordinate fails without a counter");

    /* Grid reference text and colour models from C. */
    {
        /* The two numbers are the position's last five digits in metres: 323480 gives 23480 and
           4306483 gives 06483, leading zero kept. */
        char grid[kMilGridReferenceSize];
        ColorTriple red = {kColorModelRgb, {1.0, 0.0, 0.0}};
        /* The model starts at -1 so that the check below can tell that the conversion itself wrote
           it. */
        ColorTriple cmy = {-1, {0.0, 0.0, 0.0}};
        check(FormatMilGridReference(0, 18, 1, 323480, 4306483, 5, grid) == 0 && strcmp(grid, "18SUJ2348006483") == 0,
              "grid reference text of a UTM position");
        check(MilGridBandLetterFromLatitude(0.0) == 'N', "band letter of the equator");
        check(Convert_Color(&red, kColorModelCmy, &cmy) == 0 && cmy.model == kColorModelCmy &&
                  cmy.components[0] == 0.0 && cmy.components[1] == 1.0 && cmy.components[2] == 1.0,
              "red is magenta and yellow ink");
        /* The scales run to 240, so hue 80 is a third of the circle, 120 degrees, at half
           lightness and full saturation. */
        check(HlsToColorRef(80, 120, 240) == 0x00FF00u, "HLS hue 80 is pure green");
    }

    check_conversion();
    /* The count is folded to 0 or 1, since many systems keep just the low eight bits of a status
       and 256 failures would read as success. */
    return failures == 0 ? 0 : 1;
}
