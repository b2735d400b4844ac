// Writing one converted coordinate as an output line.
#ifndef QUILLON_CLI_LINE_WRITER_H
#define QUILLON_CLI_LINE_WRITER_H

#include "systems.h"

#include <quillon/se_types.h>

#include <cstddef>

namespace quillon::cli {

struct OutputStyle {
    int angle_decimals = 9;  // 1e-9 degree
    int metre_decimals = 3;  // millimetres
    char separator = ' ';
    bool lonlat = false;     // geodetic fields longitude first, input and output
    int mgrs_precision = 5;  // digits per axis of a grid reference
};

// The most a converted line can take, newline included.
constexpr size_t kMaxOutputLine = 4096;

// Writes the coordinate in the layout of the form `to`, with its newline, at p (room for
// kMaxOutputLine characters) and returns the end of what it wrote; the height only when the input
// line had one. Returns nullptr with the reason in reason (kReasonSize bytes) when the coordinate
// has no such text (a value that is not finite, a UTM position with no grid reference).
char* WriteLine(const SE_COORD_3D& output, Form to, const OutputStyle& style, bool has_height, char* p, char* reason);

}  // namespace quillon::cli

#endif  // QUILLON_CLI_LINE_WRITER_H
