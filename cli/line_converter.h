// One conversion per run: the constants of a system pair are created once, then every input
// line is read, converted and written with them. Nothing is allocated per line.
#ifndef QUILLON_CLI_LINE_CONVERTER_H
#define QUILLON_CLI_LINE_CONVERTER_H

#include "line_writer.h"
#include "messages.h"
#include "systems.h"

#include <quillon/se_conversion.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::cli {

class LineConverter {
public:
    LineConverter() = default;
    LineConverter(const LineConverter&) = delete;
    LineConverter& operator=(const LineConverter&) = delete;
    ~LineConverter();

    // Creates the conversion constants of the pair. On failure says why in *error (with the
    // library's status name) and returns false.
    bool Open(const SystemSpec& from, const SystemSpec& to, const OutputStyle& style, std::string* error);

    // Converts one line (no line end). On success writes the output line and its newline at out
    // (which has room for kMaxOutputLine characters) and returns the end of what it wrote. On
    // failure returns nullptr and leaves the reason, NUL-terminated, in reason.
    char* Convert(std::string_view line, char* out, char reason[kReasonSize]) const;

private:
    SystemSpec from_{};
    SystemSpec to_{};
    OutputStyle style_{};
    SE_CONVERSION_CONSTANTS* constants_ = nullptr;
};

}  // namespace quillon::cli

#endif  // QUILLON_CLI_LINE_CONVERTER_H
