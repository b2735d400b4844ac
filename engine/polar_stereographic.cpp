// Placeholder until the polar stereographic steps land: every PS path is refused.
#include "steps.h"

extern "C" {
void SE_PSInverseSetup(const SE_CONVERSION_CONSTANTS*, const SE_PS_PARAMETERS*, double*) {}
void SE_PSForwardSetup(const SE_CONVERSION_CONSTANTS*, const SE_PS_PARAMETERS*, double*) {}
}

namespace quillon::engine {
SE_COORD_STATUS_CODE PsInverse(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D&,
                               SE_COORD_3D&) { return SE_COORD_UNSUPPORTED; }
SE_COORD_STATUS_CODE PsForward(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D&,
                               SE_COORD_3D&) { return SE_COORD_UNSUPPORTED; }
}  // namespace quillon::engine
