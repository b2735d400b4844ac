// A geodetic position with its height, from one horizontal and vertical datum to another: the
// datum shift through WGS 84 (datum_transform.h) and the move of the height between the ellipsoid
// and mean sea level (the EGM96 geoid, geoid.h). Internal to the transformation layer.
//
// What a height means, by vertical datum: MSL and WGS84G are heights above the EGM96 geoid, the
// same surface whatever the horizontal datum; WGS84E is a height above the horizontal datum's own
// ellipsoid; each spherical vertical datum is a height above its sphere. With the source height h
// (above the source ellipsoid) or H (above the geoid):
//   - same horizontal datum, same kind of height: nothing changes, to the bit;
//   - same horizontal datum, the other kind: latitude and longitude stay as they are, and the
//     height moves by the geoid height N at the point's WGS 84 position (on WGS 84 itself,
//     h = H + N exactly; on another datum through that datum's shift);
//   - another horizontal datum: the position goes to WGS 84 with its ellipsoidal height (for a
//     height above the geoid, h84 = H + N at the WGS 84 position, which a height error of metres
//     moves by micrometres), and from there to the destination; a height above the geoid stays
//     what it is, H.
// Spheres have no published shift and no geoid: to or from a sphere the transformation is refused
// unless both sides are the same sphere with the same vertical datum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "datum_transform.h"
#include "geoid.h"

namespace quillon::transform {

struct GeodeticDatums {
    int horizontal = 0;  // SE_HORIZONTAL_DATUM_ENUM
    int vertical = 0;    // SE_VERTICAL_DATUM_ENUM
};

// What one point's transformation says beside its position.
struct PointQuality {
    bool in_area = true;  // inside both shifts' areas of use
    Accuracy accuracy;    // zero where nothing moves; NaN where no accuracy is published
};

// The same for columns of points: n entries each, every one of them given.
struct QualityColumns {
    double* horizontal90;
    double* vertical90;
    uint8_t* outside_area;  // 1 where a point lies outside either shift's area of use
};

class GeodeticTransform {
public:
    // False, with the reason in *error: an unknown datum, a sphere with anything but itself, or a
    // height to move with no geoid grid to be found (the message names where it was looked for).
    // geoid_path names a grid file; empty: the search path of geoid.h.
    bool Init(const GeodeticDatums& from, const GeodeticDatums& to, const std::string& geoid_path, std::string* error);

    // Whether every position comes out as it went in: the caller may skip Apply.
    bool identity() const { return kind_ == Kind::kIdentity; }
    // Whether a datum shift is applied (so that an accuracy is worth reporting).
    bool shifts() const { return kind_ == Kind::kShift; }

    // Latitude, longitude (degrees) and height (metres) replaced by the destination's.
    PointQuality Apply(double& latitude, double& longitude, double& height) const;

    // The same for points 0..n-1 of three columns, in place; quality (or null) receives each
    // point's accuracy and area flag. A point that is no place (NaN) comes out as none.
    void ApplyColumns(std::size_t n, double* latitude, double* longitude, double* height,
                      const QualityColumns* quality) const;

private:
    // ApplyColumns for at most kBlock points, with its scratch columns on the stack.
    static constexpr std::size_t kBlock = 256;
    void ApplyBlock(std::size_t n, double* latitude, double* longitude, double* height, double* horizontal90,
                    double* vertical90, uint8_t* outside_area) const;
    // Its positions and the accuracies as the figures give them, before the unknown ones are
    // marked.
    void MoveBlock(std::size_t n, double* latitude, double* longitude, double* height, double* horizontal90,
                   double* vertical90, uint8_t* outside_area) const;

    enum class Kind { kIdentity, kHeightOnly, kShift };
    Kind kind_ = Kind::kIdentity;
    bool from_geoid_ = false, to_geoid_ = false;  // heights above the geoid on either side
    bool on_wgs84_ = false;                       // a height-only change on WGS 84 itself
    // Whether the accuracies are known: a shift's published figures (WGS 72 has none) and, for a
    // height moved between the ellipsoid and the geoid, the geoid's, which the grid does not give
    // point by point (the model's own error, some tens of centimetres to a metre, is not in it).
    bool horizontal_known_ = true, vertical_known_ = true;
    DatumTransform datums_;
    const GeoidGrid* geoid_ = nullptr;
};

}  // namespace quillon::transform
