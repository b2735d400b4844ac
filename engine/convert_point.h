// One point through the whole conversion, without diagnostics: what SE_ConvertCoordinateWithReason
// does, for the array call's points. Internal to the engine.
#pragma once

#include <quillon/se_conversion.h>
#include <quillon/se_reasons.h>

namespace quillon::engine {

SE_CONVERSION_REASON ConvertPoint(const SE_CONVERSION_CONSTANTS& constants, const SE_COORD_3D& input,
                                  SE_COORD_3D& output);

}  // namespace quillon::engine
