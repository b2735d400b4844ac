// Placeholder until the validators land: everything passes.
#include <quillon/se_validation.h>

extern "C" {
FILE* SE_ErrorStream(void) { return stderr; }
bool SE_CheckCoord3D(const SE_COORD_3D* c, bool, int32_t*) { return c != nullptr; }
bool SE_CheckCoordSystemParameters(const SE_COORD_SYSTEM_PARAMETERS* p, bool, int32_t*) { return p != nullptr; }
}
