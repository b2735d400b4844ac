// Writing one converted coordinate as an output line.
#ifndef QUILLON_TEXT_LINE_WRITER_H
#define QUILLON_TEXT_LINE_WRITER_H

#include <text/line_reader.h>

#include <quillon/se_transform.h>

#include <quillon/se_types.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillon::text {

struct OutputStyle {
    int angle_decimals = 9;  // 1e-9 degree
    int metre_decimals = 3;  // millimetres (or thousandths of the eastings' and northings' foot)
    char separator = ' ';
    char csv_input = 0;      // input lines are CSV with this separator (0: blanks and commas)
    bool lonlat = false;     // geodetic fields longitude first, input and output
    bool dms = false;        // angles as degrees, minutes and seconds with hemisphere letters
    int mgrs_precision = 5;  // digits per axis of a grid reference
    bool accuracy = false;   // each line ends its point's fields with the 90% horizontal and vertical errors
    bool area = false;       // and then with "inside" or "outside": the areas of use of the shifts applied
    // Input: whether a number after the point's fields is its height (ReadStyle::height); false
    // when the user's columns give the point none.
    bool read_height = true;
    bool bands = false;  // input: every UTM zone letter is a latitude band, S too (ReadStyle::bands)
    // Numbers are read and written with a decimal comma (ReadStyle::decimal_comma): --decimal-comma;
    // CSV separated by ';' always is (LineConverter).
    bool decimal_comma = false;
    // Input: the columns (from 0) that hold the point's fields, in its form's order, the others
    // copied after it (columns.h); empty: the point's fields come first.
    std::vector<int> columns;
};

// A style as a run uses it: CSV separated by semicolons is how numbers with decimal commas are
// kept apart, so they are read so and written back so. The reader's part of it.
inline OutputStyle Settled(OutputStyle style) {
    if (style.csv_input == ';') style.decimal_comma = true;
    return style;
}
inline ReadStyle ReadingOf(const OutputStyle& style) {
    return ReadStyle{style.lonlat, style.csv_input, style.read_height, style.bands, style.decimal_comma};
}

// What --accuracy writes for a figure that no one published (a shift without accuracies, a
// height moved to or from the geoid).
inline constexpr std::string_view kUnpublishedAccuracy = "unpublished";
// What --area writes: whether a point lies inside the areas of use of the shifts that moved it.
inline constexpr std::string_view kInsideArea = "inside", kOutsideArea = "outside";

// The column titles of a header line written again for the columns the output has: the destination's
// titles for the point's fields (its height's only with has_height), the accuracy's and the area's
// when written, then the header's own titles after its first `fields`, as they stand; with the
// newline, at p (room for kMaxOutputLine characters and the header), returning the end. A header
// of fewer fields is written as it stands.
char* WriteTitles(std::string_view header, int fields, bool has_height, const SE_SYSTEM_DESCRIPTION& to,
                  const OutputStyle& style, char* p);

// The most a converted line can take, newline included.
constexpr size_t kMaxOutputLine = 4096;

// Writes value with `decimals` places at p and returns the end: the same characters as
// std::to_chars in its fixed form, the exact binary value rounded half to even.
char* PutFixed(char* p, double value, int decimals);

// A point as it was given on the UTM or UPS grid (see FormatMgrsOfGridPoint): its MGRS reference
// names the square its easting and northing lie in.
struct GridPoint {
    int zone = 0;                          // 1..60; 0 for UPS
    int north = 1;                         // the hemisphere, or UPS's pole
    double easting = 0.0, northing = 0.0;  // metres, with the grid's false origins
};

// The grid point of an input record of a UTM or UPS system, for a conversion on its own datum:
// false when the system is neither.
bool GridPointOf(const SE_COORD_3D& input, const SE_SYSTEM_DESCRIPTION& from, GridPoint* grid);

// Writes the coordinate (a record of SE_RecordSystemOf(to), eastings and northings in metres) in the
// layout of the system `to`, then the rest of its input line when there is one, and its newline,
// at p (room for kMaxOutputLine characters and the rest) and returns the end of what it wrote;
// the height only when the input line had one, then with style.accuracy the two figures of
// accuracy (the 90% horizontal and vertical errors in metres, accuracy[0] and [1]), then with
// style.area whether the point lies outside the area of use of a shift applied. An MGRS
// reference is that of grid, when given, the point as its UTM or UPS input gave it. Returns nullptr
// with the reason in reason (kReasonSize bytes) when the coordinate has no such text (a value that
// is not finite, a position with no grid reference).
char* WriteLine(const SE_COORD_3D& output, const SE_SYSTEM_DESCRIPTION& to, const OutputStyle& style, bool has_height,
                const double* accuracy, std::string_view rest, char* p, char* reason, bool outside_area = false,
                const GridPoint* grid = nullptr);

}  // namespace quillon::text

#endif  // QUILLON_TEXT_LINE_WRITER_H
