// One conversion per run: the constants of a system pair are created once, then every input
// line is read, converted and written with them. Nothing is allocated per line.
#ifndef QUILLON_CLI_LINE_CONVERTER_H
#define QUILLON_CLI_LINE_CONVERTER_H

#include "fields.h"
#include "systems.h"

#include <quillon/se_conversion.h>

#include <cstddef>
#include <string>
#include <string_view>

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
// Room for the reason of a failed line.
constexpr size_t kReasonSize = 512;

// The name of a status code, e.g. "SE_COORD_INVALID_ORIGINAL_COORD".
const char *StatusName(SE_COORD_STATUS_CODE status);

class LineConverter {
public:
    LineConverter() = default;
    LineConverter(const LineConverter &) = delete;
    LineConverter &operator=(const LineConverter &) = delete;
    ~LineConverter();

    // Creates the conversion constants of the pair. On failure says why in *error (with the
    // library's status name) and returns false.
    bool Open(const SystemSpec &from, const SystemSpec &to, const OutputStyle &style, std::string *error);

    // Converts one line (no line end). On success writes the output line and its newline at out
    // (which has room for kMaxOutputLine characters) and returns the end of what it wrote. On
    // failure returns nullptr and leaves the reason, NUL-terminated, in reason.
    char *Convert(std::string_view line, char *out, char reason[kReasonSize]) const;

private:
    bool ReadInput(std::string_view line, SE_COORD_3D *input, bool *has_height, char *reason) const;
    bool ReadGeodetic(const Fields &fields, SE_COORD_3D *input, bool *has_height, char *reason) const;
    bool ReadUtm(const Fields &fields, SE_COORD_3D *input, bool *has_height, char *reason) const;
    void ExplainRefusal(SE_COORD_STATUS_CODE status, const SE_COORD_3D &input, bool refused_by_check,
                        char *reason) const;
    char *WriteOutput(const SE_COORD_3D &output, bool has_height, char *out, char *reason) const;

    SystemSpec from_{};
    SystemSpec to_{};
    OutputStyle style_{};
    SE_CONVERSION_CONSTANTS *constants_ = nullptr;
};

}  // namespace quillon::cli

#endif  // QUILLON_CLI_LINE_CONVERTER_H
