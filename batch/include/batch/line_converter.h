// One conversion per run: the constants of a system pair are created once, then every input
// line is read, converted and written with them. Nothing is allocated per line.
#ifndef QUILLON_BATCH_LINE_CONVERTER_H
#define QUILLON_BATCH_LINE_CONVERTER_H

#include <batch/batch.h>
#include <text/line_reader.h>
#include <text/point_reader.h>
#include <text/line_writer.h>
#include <text/messages.h>
#include <batch/systems.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::batch {

// Whether a line is copied to the output as it stands: blank, or a comment starting with #.
bool IsCopiedLine(std::string_view line);

class LineConverter {
public:
    LineConverter() = default;
    LineConverter(const LineConverter&) = delete;
    LineConverter& operator=(const LineConverter&) = delete;
    ~LineConverter() = default;

    // Creates the conversion constants of the pair. On failure says why in *error (with the
    // library's status name) and returns false.
    bool Open(const SystemSpec& from, const SystemSpec& to, const text::OutputStyle& style, std::string* error);

    // Converts one line (no line end). On success writes the output line and its newline at out
    // (which has room for kMaxOutputLine characters and the line) and returns the end of what it wrote. On
    // failure returns nullptr and leaves the reason, NUL-terminated, in reason.
    char* Convert(std::string_view line, char* out, char reason[text::kReasonSize]) const;

    // Converts a batch: reads each line, converts its points through one array call, and writes
    // the output text of every line in order into batch.out (a copied line as it is, a converted
    // one in the destination's layout, a failed one as marker when marker is not null), with the
    // reason of each failure in batch.failures. longest_line is the reader's limit, for the
    // message of a line that exceeded it; the first header_lines lines of each input are copied.
    void ConvertBatch(Batch& batch, std::size_t longest_line, const char* marker,
                      unsigned long long header_lines = 0) const;

    // Reads a line's point; a UTM line's band letter is held to the point's latitude, and *maybe_band_s
    // says whether its S, read as the southern hemisphere, would as band S put it at 32..40 N.
    // *fields (when not null) receives how many of the line's fields the point took.
    bool ReadPoint(std::string_view line, SE_COORD_3D* input, bool* has_height, std::string_view* rest, char* reason,
                   bool* maybe_band_s, int* fields) const;

    // A point as it was given on the UTM or UPS grid, when the MGRS reference of its conversion is
    // to name the square its numbers lie in (GridPointOf).
    bool GridPointOfInput(const SE_COORD_3D& input, text::GridPoint* grid) const;

private:
    Transformation points_;
    text::PointReader reader_;  // the source's lines read, their zone letters checked
    text::OutputStyle style_{};
    text::ReadStyle read_style_{};  // the reader's part of style_
    bool grid_references_ = false;  // MGRS written on the source's own datum
};

}  // namespace quillon::batch

#endif  // QUILLON_BATCH_LINE_CONVERTER_H
