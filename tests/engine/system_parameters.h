// One valid parameter record of every coordinate system, for tables over system pairs.
#pragma once

#include <quillon/se_types.h>

#include "records.h"

namespace quillon::test {

inline SE_COORD_SYSTEM_PARAMETERS ValidParameters(SE_COORD_SYSTEM_ENUM system) {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = system;
    auto& u = p.parameters;
    switch (system) {
    case SE_GDC_COORD_SYSTEM: return Gdc();
    case SE_GM_COORD_SYSTEM: u.gm = {2000, 6371000.0}; break;
    case SE_GEI_COORD_SYSTEM: u.gei = {SE_FK5_J2000_EPOCH}; break;
    case SE_GCS_COORD_SYSTEM: u.gcs = {0.0, 0.0}; break;
    case SE_EC_COORD_SYSTEM: u.ec = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 10.0, 20.0, 0.0, 0.0, 1.0, SE_METERS}; break;
    case SE_PS_COORD_SYSTEM: u.ps = {SE_W84_HDATUM, SE_WGS84E_VDATUM, SE_NORTH_POLE, 0.0, 1.0, SE_METERS}; break;
    case SE_LCC_COORD_SYSTEM: u.lcc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 30.0, 60.0, 40.0, -100.0, SE_METERS}; break;
    case SE_TM_COORD_SYSTEM: return Tm(40, 9);
    case SE_UTM_COORD_SYSTEM: return Utm();
    case SE_LTP_COORD_SYSTEM: u.ltp = {SE_W84_HDATUM, SE_WGS84E_VDATUM, 20.0, 10.0, 45.0, 0.0, 0.0, SE_METERS}; break;
    case SE_LSR_COORD_SYSTEM: u.lsr = {SE_UP_POSITIVE_TERTIARY_AXIS, SE_FORWARD_POSITIVE_SECONDARY_AXIS}; break;
    default: break;  // GCC, GSE, GSM, SM have no parameters
    }
    return p;
}

}  // namespace quillon::test
