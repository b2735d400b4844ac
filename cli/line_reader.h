// Reading one input line into a coordinate of the source system.
#ifndef QUILLON_CLI_LINE_READER_H
#define QUILLON_CLI_LINE_READER_H

#include "systems.h"

#include <quillon/se_types.h>

#include <string_view>

namespace quillon::cli {

// Reads a line (no line end) written in the layout of the system `from` (geodetic fields longitude
// first when lonlat) into *input, and whether it gave a height into *has_height. On failure
// returns false with the reason, naming the field, in reason (kReasonSize bytes).
bool ReadLine(std::string_view line, const SystemSpec& from, bool lonlat, SE_COORD_3D* input, bool* has_height,
              char* reason);

}  // namespace quillon::cli

#endif  // QUILLON_CLI_LINE_READER_H
