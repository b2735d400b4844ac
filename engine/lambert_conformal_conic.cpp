// Placeholder until the Lambert conformal conic steps land: every LCC path is refused.
#include "steps.h"

extern "C" {
void SE_LCC1InverseSetup(const SE_CONVERSION_CONSTANTS*, const SE_LCC_PARAMETERS*, double*) {}
void SE_LCC2InverseSetup(const SE_CONVERSION_CONSTANTS*, const SE_LCC_PARAMETERS*, double*) {}
void SE_LCC1ForwardSetup(const SE_CONVERSION_CONSTANTS*, const SE_LCC_PARAMETERS*, double*) {}
void SE_LCC2ForwardSetup(const SE_CONVERSION_CONSTANTS*, const SE_LCC_PARAMETERS*, double*) {}
void SE_LatitudeSeriesCoefficients(double, double A[4]) { A[0] = A[1] = A[2] = A[3] = 0.0; }
double SE_LatitudeFromT(double, const double*, bool) { return 0.0; }
void SE_EccentricityFactorCoefficients(double, double, double, double k[10]) {
    for (int i = 0; i < 10; ++i) k[i] = 0.0;
}
double SE_EccentricityFactor(double, const double*, double) { return 1.0; }
}

namespace quillon::engine {
SE_COORD_STATUS_CODE Lcc1Inverse(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D&,
                                 SE_COORD_3D&) { return SE_COORD_UNSUPPORTED; }
SE_COORD_STATUS_CODE Lcc2Inverse(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D&,
                                 SE_COORD_3D&) { return SE_COORD_UNSUPPORTED; }
SE_COORD_STATUS_CODE Lcc1Forward(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D&,
                                 SE_COORD_3D&) { return SE_COORD_UNSUPPORTED; }
SE_COORD_STATUS_CODE Lcc2Forward(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D&,
                                 SE_COORD_3D&) { return SE_COORD_UNSUPPORTED; }
bool LccConeIsDegenerate(const SE_LCC_PARAMETERS&, bool) { return false; }
}  // namespace quillon::engine
