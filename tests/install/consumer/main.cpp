// A C++ program over the installed package: the umbrella header and the Quillon::quillon target.
#include <cstdio>

#include <quillon/quillon.h>

int main() {
    SE_COORD_SYSTEM_PARAMETERS gdc{};
    gdc.coord_system = SE_GDC_COORD_SYSTEM;
    gdc.parameters.gdc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, SE_METERS};
    if (!SE_CoordSystemParametersEqual(&gdc, &gdc)) {
        std::fputs("FAILED: a record equals itself\n", stderr);
        return 1;
    }
    if (SE_ConvertDistance(SE_FEET, SE_METERS, 1.0) != 0.3048) {
        std::fputs("FAILED: one foot is 0.3048 m\n", stderr);
        return 1;
    }
    return 0;
}
