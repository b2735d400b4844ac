// One point converted as it is typed: read in any form the batch converter reads, transformed with
// its 90% accuracy, and written in the destination's form and in the forms a person copies it in.
#ifndef QUILLON_WORKBENCH_POINT_CONVERTER_H
#define QUILLON_WORKBENCH_POINT_CONVERTER_H

#include <batch/line_converter.h>
#include <batch/systems.h>

#include <memory>
#include <string>
#include <string_view>

namespace quillon::workbench {

struct PointResult {
    bool converted = false;
    std::string reason;  // why not, when not converted (the reader's or the layer's words)
    std::string text;    // the point in the destination's form, as quillon-convert writes it
    // The 90% circular error of the shift and the 90% linear error of the height, metres: 0 where
    // nothing moves, NaN where no figure is published (WGS 72's shift; the vertical one of a
    // height moved between the ellipsoid and the geoid).
    double horizontal90 = 0;
    double vertical90 = 0;
    // Outside the area of use of a shift: converted all the same, and less accurate than the
    // figures, which hold inside it.
    bool outside_area = false;
    // A UTM zone letter S read as the southern hemisphere, where as the latitude band S it would
    // put the point at 32..40 N.
    bool maybe_band_s = false;
    // Where the result lies on the destination's datum, in degrees, for the map; placed is false
    // when it has no such place (a system with no geodetic form).
    bool placed = false;
    double longitude = 0, latitude = 0;
    // The destination's point in other forms on the destination's datum; empty when it has none
    // there (a UTM form beyond 84 degrees north), with the reason in the matching *_reason.
    std::string decimal, dms, mgrs, utm;
    std::string decimal_reason, dms_reason, mgrs_reason, utm_reason;
};

class PointConverter {
public:
    // Makes the transformation between two descriptions. On failure returns false with the
    // layer's reason in *error (naming the side) and converts nothing until opened again.
    bool Open(std::string_view from, std::string_view to, std::string* error);
    bool IsOpen() const { return points_ != nullptr; }
    // Whether the pair shifts a datum or moves heights (its accuracies mean something).
    bool Shifts() const;

    PointResult Convert(std::string_view line) const;

private:
    batch::Transformation points_;
    std::unique_ptr<batch::LineConverter> reader_;  // the converter's reading of a line
    // From the destination to its own datum's geodetic, MGRS and UTM forms.
    batch::Transformation to_geodetic_, to_mgrs_, to_utm_;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_POINT_CONVERTER_H
