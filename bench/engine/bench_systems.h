// The systems the engine benchmarks convert between: WGS 84 in metres; UTM without a false origin
// of its own; TM on meridian 9 E with origin latitude 0 and UTM's scale.
#pragma once

#include <quillon/se_types.h>

namespace {

inline SE_COORD_SYSTEM_PARAMETERS GdcParameters() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GDC_COORD_SYSTEM;
    p.parameters.gdc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, SE_METERS};
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS UtmParameters() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_UTM_COORD_SYSTEM;
    p.parameters.utm = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 0.0, 0.0, SE_METERS};
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS TmParameters() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_TM_COORD_SYSTEM;
    p.parameters.tm = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 0.0, 9.0, 0.0, 0.0, 0.9996, SE_METERS};
    return p;
}

inline SE_COORD_SYSTEM_PARAMETERS GccParameters() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GCC_COORD_SYSTEM;
    return p;
}

}  // namespace
