/* A C11 program over the library's public interface: proves the headers are C and the symbols
 * have C linkage. Exits non-zero on the first wrong answer. */
#include <stdio.h>
#include <string.h>

#include <quillon/quillon.h>

static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    SE_COORD_SYSTEM_PARAMETERS gdc;
    SE_COORD_SYSTEM_PARAMETERS same;

    check(SE_FeetToMeters(1.0) == 0.3048, "one foot is 0.3048 m");
    check(SE_ConvertDistance(SE_METERS, SE_FEET, 1.0) == 3.2808398950131235, "one metre in feet");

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

    return failures == 0 ? 0 : 1;
}
