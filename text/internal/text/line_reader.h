// Reading one input line into a coordinate of the source system.
#ifndef QUILLON_TEXT_LINE_READER_H
#define QUILLON_TEXT_LINE_READER_H

#include <quillon/se_transform.h>

#include <quillon/se_types.h>

#include <string_view>

namespace quillon::text {

// How lines are laid out.
struct ReadStyle {
    bool lonlat = false;  // geodetic fields longitude first
    char csv = 0;         // the separator of CSV lines (',' ';' or tab); 0: fields apart by blanks and commas
    // Whether a number after the point's own fields is its height, as every form but the
    // geocentric one allows ([H]); false when the user's columns give the point no height, so that
    // a column they chose to copy (a point number) is copied, never read as a height.
    bool height = true;
    // Whether every letter after a UTM zone is a latitude band, S too (band S, 32..40 N); false:
    // N and S are the hemispheres and the other letters bands.
    bool bands = false;
    // Whether a comma in a field is its decimal comma: fields are then apart by blanks alone (or by
    // the CSV separator, a tab or ';'). Without it, a comma between digits in a line that blanks
    // separate too is refused as ambiguous ("42,2 -8,7").
    bool decimal_comma = false;
};

// What a UTM line's letter leaves to check against the point's latitude, once it is known.
struct UtmLetter {
    char band = 0;                    // a band letter C..X the point must lie in; 0 for a hemisphere
    bool southern_or_band_s = false;  // S read as the southern hemisphere, which band S would put at 32..40 N
};

// What a read line was made of, beside its point.
struct LineShape {
    UtmLetter letter;  // a UTM line's letter
    int fields = 0;    // how many of the line's first fields the point took, its height included
};

// Reads a line (no line end) written in the layout of the system `from` into *input (in the
// record of SE_RecordSystemOf(from), eastings and northings in metres), whether it gave a height into
// *has_height, and what follows the point's fields into *rest (empty when nothing does). On
// failure returns false with the reason, naming the field, in reason (kReasonSize bytes). What the
// line was made of goes to *shape when it is not null.
bool ReadLine(std::string_view line, const SE_SYSTEM_DESCRIPTION& from, const ReadStyle& style, SE_COORD_3D* input,
              bool* has_height, std::string_view* rest, char* reason, LineShape* shape = nullptr);

}  // namespace quillon::text

#endif  // QUILLON_TEXT_LINE_READER_H
