// A system's lines read as points, as quillon-convert reads them: the line's fields by the rules of
// its form (line_reader.h), and a UTM zone's letter held to the point's latitude once it is known.
#ifndef QUILLON_TEXT_POINT_READER_H
#define QUILLON_TEXT_POINT_READER_H

#include <text/line_reader.h>

#include <quillon/se_transform.h>
#include <quillon/se_transform.hpp>

#include <string>
#include <string_view>

namespace quillon::text {

// What a read line was made of beside its point.
struct ReadPoint {
    bool has_height = false;
    // A zone letter S read as the southern hemisphere where, as the latitude band S, it would put
    // the point at 32..40 N: the point is in the south all the same, and the caller says so.
    bool maybe_band_s = false;
    int fields = 0;         // how many of the line's first fields the point took
    std::string_view rest;  // what follows them, to be copied (a view into the line)
};

class PointReader {
public:
    // Reads lines of `system` with `style`. False, with the reason in *error, where the system's
    // zone letters cannot be held to their latitudes (no transformation to geodetic coordinates).
    bool Open(const SE_SYSTEM_DESCRIPTION& system, const ReadStyle& style, std::string* error);

    // One line (no line end) into *point (a record of SE_RecordSystemOf(system), eastings and
    // northings in metres) and *read. A band letter the point's latitude is not in (beyond a margin
    // of 0.0001 degree, about 11 m, for another writer's rounding at a band's edge) refuses the
    // line. On failure returns false with the reason, naming the field, in reason (kReasonSize bytes).
    // Any number of threads may read with one reader at once.
    bool Read(std::string_view line, SE_COORD_3D* point, ReadPoint* read, char* reason) const;

    const SE_SYSTEM_DESCRIPTION& system() const { return system_; }
    const ReadStyle& style() const { return style_; }

private:
    // The latitude of a UTM point on its own datum; NaN where it has none.
    double LatitudeOf(const SE_COORD_3D& point) const;

    SE_SYSTEM_DESCRIPTION system_{};
    ReadStyle style_{};
    Transformation latitudes_;  // a UTM system to geodetic coordinates on its own datums, for its letters
};

}  // namespace quillon::text

#endif  // QUILLON_TEXT_POINT_READER_H
