// The systems of a batch run: the library's system descriptions (quillon/se_transform.h), as
// quillon-convert reads them from --from and --to and the workbench from its panels.
#ifndef QUILLON_BATCH_SYSTEMS_H
#define QUILLON_BATCH_SYSTEMS_H

#include <quillon/se_transform.h>
#include <quillon/se_transform.hpp>

#include <string>
#include <string_view>

namespace quillon::batch {

using SystemSpec = SE_SYSTEM_DESCRIPTION;

// The library's handles, freed when they go out of scope.
using quillon::Transformation;
using quillon::TransformWork;

inline SE_COORD_SYSTEM_ENUM RecordSystem(const SystemSpec& spec) { return SE_RecordSystemOf(&spec); }

// Reads "SYSTEM[:key=value,...]"; on failure returns false and says why in *error.
inline bool ParseSystemSpec(std::string_view text, SystemSpec* spec, std::string* error) {
    char message[SE_TRANSFORM_MESSAGE_SIZE];
    if (SE_ReadSystemDescription(std::string(text).c_str(), spec, message)) return true;
    *error = message;
    return false;
}

}  // namespace quillon::batch

#endif  // QUILLON_BATCH_SYSTEMS_H
