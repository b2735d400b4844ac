// Reading one input line into a coordinate of the source system.
#ifndef QUILLON_CLI_LINE_READER_H
#define QUILLON_CLI_LINE_READER_H

#include "systems.h"

#include <quillon/se_types.h>

#include <string_view>

namespace quillon::cli {

// How lines are laid out.
struct ReadStyle {
    bool lonlat = false;  // geodetic fields longitude first
    char csv = 0;         // the separator of CSV lines (',' ';' or tab); 0: fields apart by blanks and commas
    // Whether a number after the point's own fields is its height, as every form but the
    // geocentric one allows ([H]); false when the user's columns give the point no height, so that
    // a column they chose to copy (a point number) is copied, never read as a height.
    bool height = true;
};

// Reads a line (no line end) written in the layout of the system `from` into *input (in the
// record of RecordSystem(from), eastings and northings in metres), whether it gave a height into
// *has_height, and what follows the point's fields into *rest (empty when nothing does). On
// failure returns false with the reason, naming the field, in reason (kReasonSize bytes).
bool ReadLine(std::string_view line, const SystemSpec& from, const ReadStyle& style, SE_COORD_3D* input,
              bool* has_height, std::string_view* rest, char* reason);

}  // namespace quillon::cli

#endif  // QUILLON_CLI_LINE_READER_H
