// The systems the engine benchmarks convert between, from the records the tests use: WGS 84 in
// metres; UTM without a false origin of its own; TM on meridian 9 E with origin latitude 0 and
// UTM's scale.
#pragma once

#include <quillon/se_types.h>

#include "records.h"

namespace {

inline SE_COORD_SYSTEM_PARAMETERS GdcParameters() { return quillon::test::Gdc(); }
inline SE_COORD_SYSTEM_PARAMETERS UtmParameters() { return quillon::test::Utm(); }
inline SE_COORD_SYSTEM_PARAMETERS TmParameters() { return quillon::test::Tm(0.0, 9.0, 0.9996); }
inline SE_COORD_SYSTEM_PARAMETERS GccParameters() { return quillon::test::Gcc(); }

}  // namespace
