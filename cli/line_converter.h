// One conversion per run: the constants of a system pair are created once, then every input
// line is read, converted and written with them. Nothing is allocated per line.
#ifndef QUILLON_CLI_LINE_CONVERTER_H
#define QUILLON_CLI_LINE_CONVERTER_H

#include "batch.h"
#include "line_writer.h"
#include "messages.h"
#include "systems.h"

#include <quillon/se_conversion.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::cli {

// Whether a line is copied to the output as it stands: blank, or a comment starting with #.
bool IsCopiedLine(std::string_view line);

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

    // Converts a batch: reads each line, converts its points through one array call, and writes
    // the output text of every line in order into batch.out (a copied line as it is, a converted
    // one in the destination's layout, a failed one as marker when marker is not null), with the
    // reason of each failure in batch.failures. longest_line is the reader's limit, for the
    // message of a line that exceeded it; the first header_lines lines of each input are copied.
    void ConvertBatch(Batch& batch, std::size_t longest_line, const char* marker,
                      unsigned long long header_lines = 0) const;

private:
    bool ReadPoint(std::string_view line, SE_COORD_3D* input, bool* has_height, char* reason) const;
    void ExplainRefusal(const SE_COORD_3D& input, char* reason) const;
    // True, with the reason, for a point of the hemisphere a polar stereographic destination's
    // pole is not in.
    bool OnTheOtherHemisphere(const SE_COORD_3D& input, char* reason) const;
    // True, with the reason, for a projected point beyond where its projection's series hold: its
    // geodetic position does not project back to it within a few centimetres.
    bool OutsideItsAccuracy(const SE_COORD_3D& input, char* reason) const;
    bool ChecksRoundTrip() const;
    // The constants that take a geodetic position back into the input's projection (its own
    // zone for UTM); null for a UTM zone out of range.
    const SE_CONVERSION_CONSTANTS* BackInto(const SE_COORD_3D& input) const;
    // True, with the reason, when back (with status, from the input's geodetic position) is not
    // the input within the round-trip limit.
    bool CameBackElsewhere(const SE_COORD_3D& input, const SE_COORD_3D& back, SE_COORD_STATUS_CODE status,
                           char* reason) const;

    SystemSpec from_{};
    SystemSpec to_{};
    OutputStyle style_{};
    SE_CONVERSION_CONSTANTS* constants_ = nullptr;
    SE_CONVERSION_CONSTANTS* to_geodetic_ = nullptr;        // source to GDC, for the checks below
    SE_CONVERSION_CONSTANTS* back_ = nullptr;               // GDC back to a TM, LCC or PS source
    std::array<SE_CONVERSION_CONSTANTS*, 60> zone_back_{};  // GDC back into each UTM zone
};

}  // namespace quillon::cli

#endif  // QUILLON_CLI_LINE_CONVERTER_H
