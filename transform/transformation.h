// A transformation between any two systems as the faces name them, on any two datums: the checked
// conversion of point_converter.h, and where the datums or the kinds of height differ, the datum
// shift and the geoid between its two halves. Internal to the transformation layer; the public
// face is quillon/se_transform.h.
//
// Same datum and the same kind of height on both sides (or a geocentric side, which has no datum
// of its own and takes the other side's): one checked conversion, from the source to the
// destination, exactly as before there was any shift. Otherwise three steps:
//   1. the checked conversion from the source to geodetic coordinates on its datum, in metres;
//   2. the geodetic transformation (geodetic_transform.h): datum shift through WGS 84 and the
//      height between ellipsoid and geoid, with each point's 90% accuracy and area of use;
//   3. the checked conversion from geodetic coordinates on the destination's datum to it.
// A point refused in the first step keeps that step's reason; one refused in the third, its.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <quillon/se_transform.h>

#include "geodetic_transform.h"
#include "point_converter.h"

namespace quillon::transform {

// What a transformation of arrays works in, one per thread, reused from call to call.
struct TransformWork {
    PointWork first, second;
    std::vector<PointRefusal> refused, first_refused, shift_refused, second_refused;
    // Between the steps: geodetic positions in columns, and each point's quality.
    std::vector<double> latitude, longitude, height, horizontal90, vertical90;
    std::vector<uint8_t> outside_area;
    std::vector<SE_COORD_STATUS_CODE> first_status;
    std::vector<std::pair<std::size_t, double>> unreal_heights;  // points whose height is NaN or infinite
};

class Transformation {
public:
    // On failure says why in *error, on which side in *side and of what kind in *code.
    bool Open(const SystemSpec& from, const SystemSpec& to, std::string* error, int32_t* side,
              SE_TRANSFORM_FAILURE_CODE* code);

    // As PointConverter::Convert, with the refusals in work.refused; quality (or null) receives
    // each converted point's accuracy and area flag (zero and inside where no shift is applied).
    void Convert(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out, SE_COORD_STATUS_CODE* statuses,
                 TransformWork& work, const SE_TRANSFORM_QUALITY* quality) const;

    SE_COORD_STATUS_CODE ConvertOne(const SE_COORD_3D& point, SE_COORD_3D* result, char* reason,
                                    PointQuality* quality) const;

    const SystemSpec& from() const { return from_; }
    const SystemSpec& to() const { return to_; }
    bool shifts() const { return !direct_; }

private:
    // The first step of a geodetic source in metres, which changes no clean point.
    void ReadGeodetic(std::size_t count, const SE_COORD_ARRAY& in, TransformWork& work) const;

    SystemSpec from_{}, to_{};
    bool direct_ = true;
    bool geodetic_source_ = false;   // the source is geodetic with heights in metres
    PointConverter points_;          // the whole way, when direct_
    PointConverter first_, second_;  // the two halves otherwise
    GeodeticTransform geodetic_;
};

}  // namespace quillon::transform
