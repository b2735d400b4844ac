#include "transformation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <quillon/se_datums.h>

namespace quillon::transform {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool AboveGeoid(int vertical) { return vertical == SE_MSL_VDATUM || vertical == SE_WGS84G_VDATUM; }

// A system's vertical datum replaced; a geocentric system has none.
void SetVerticalDatum(SystemSpec& spec, int vertical) {
    auto& p = spec.parameters.parameters;
    switch (spec.parameters.coord_system) {
    case SE_GDC_COORD_SYSTEM: p.gdc.vertical_datum = vertical; break;
    case SE_UTM_COORD_SYSTEM: p.utm.vertical_datum = vertical; break;
    case SE_TM_COORD_SYSTEM: p.tm.vertical_datum = vertical; break;
    case SE_LCC_COORD_SYSTEM: p.lcc.vertical_datum = vertical; break;
    case SE_PS_COORD_SYSTEM: p.ps.vertical_datum = vertical; break;
    default: break;
    }
}

template <typename T>
T& At(T* base, std::size_t stride, std::size_t i) {
    return *reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(base) + i * stride);
}

void Record(const SE_TRANSFORM_QUALITY* quality, std::size_t i, const PointQuality& q) {
    if (quality == nullptr) return;
    if (quality->horizontal90 != nullptr)
        At(quality->horizontal90, quality->horizontal90_stride, i) = q.accuracy.horizontal90;
    if (quality->vertical90 != nullptr) At(quality->vertical90, quality->vertical90_stride, i) = q.accuracy.vertical90;
    if (quality->outside_area != nullptr)
        At(quality->outside_area, quality->outside_area_stride, i) = q.in_area ? 0 : 1;
}

void Unconverted(const SE_TRANSFORM_QUALITY* quality, std::size_t i) {
    Record(quality, i, PointQuality{true, {kNaN, kNaN}});
}

// Whether a shifted position is a place. A height given as no number or as infinite leaves none,
// and so does a height far beyond any use (some 1e84 m) that overflows the geocentric
// coordinates; given_height, the height before the shift, says which. Such a point is refused
// with its reason, and its values become NaN for the second step, which refuses them too.
bool ShiftedToAPlace(double& latitude, double& longitude, double& height, double given_height,
                     std::vector<PointRefusal>& refused, std::size_t i) {
    if (std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(height)) return true;
    refused.push_back({i, std::isnan(given_height)   ? "the height is not a number"
                          : std::isinf(given_height) ? "the height is infinite"
                                                     : "the datum shift leaves no position for it (a height "
                                                       "far beyond the Earth's)"});
    latitude = longitude = height = kNaN;
    return false;
}

}  // namespace

bool Transformation::Open(const SystemSpec& from, const SystemSpec& to, std::string* error, int32_t* side,
                          SE_TRANSFORM_FAILURE_CODE* code) {
    // Each side's record first, as the reader takes a text: a datum beyond the library's tables is
    // that side's fault, before any shift between the two is looked for.
    for (const int32_t s : {0, 1}) {
        if (!CheckSystemSpec(s == 0 ? from : to, s == 0, error)) {
            *side = s;
            *code = SE_TRANSFORM_BAD_PARAMETERS;
            return false;
        }
    }
    from_ = from;
    to_ = to;
    GeodeticDatums a{DatumOf(from), VerticalDatumOf(from)}, b{DatumOf(to), VerticalDatumOf(to)};
    // A geocentric side has no datum of its own: the pair is computed on the other side's, as the
    // library computes it. Its points are heights above that datum's ellipsoid by their nature, so
    // a height above the geoid on the other side still moves by the geoid height.
    const auto geocentric_beside = [](GeodeticDatums& geocentric, const GeodeticDatums& other) {
        if (geocentric.horizontal >= 0 || other.horizontal < 0) return;
        geocentric.horizontal = other.horizontal;
        geocentric.vertical = AboveGeoid(other.vertical) ? SE_WGS84E_VDATUM : other.vertical;
    };
    geocentric_beside(a, b);
    geocentric_beside(b, a);
    if (a.horizontal >= 0 && b.horizontal >= 0) {
        if (!geodetic_.Init(a, b, "", error)) {
            *side = -1;
            *code = error->find("geoid") != std::string::npos ? SE_TRANSFORM_NO_GEOID : SE_TRANSFORM_NO_SHIFT;
            return false;
        }
        direct_ = geodetic_.identity();
    }
    if (direct_) {
        // MSL and WGS84G name one surface, the geoid: the library, which compares vertical datums
        // by name, is given the source's on both sides.
        SystemSpec same = to;
        if (a.vertical != b.vertical && AboveGeoid(a.vertical) && AboveGeoid(b.vertical)) {
            SetVerticalDatum(same, a.vertical);
        }
        return points_.Open(from, same, error, side, code);
    }
    // The halves meet in geodetic coordinates in metres, on each side's datums.
    geodetic_source_ = from.form == SE_FORM_GDC && from.parameters.parameters.gdc.distance_units == SE_METERS;
    return first_.Open(from, GeodeticSpec(a.horizontal, a.vertical), error, side, code) &&
           second_.Open(GeodeticSpec(b.horizontal, b.vertical), to, error, side, code);
}

void Transformation::Convert(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                             SE_COORD_STATUS_CODE* statuses, TransformWork& work,
                             const SE_TRANSFORM_QUALITY* quality) const {
    if (direct_) {
        points_.Convert(count, in, out, statuses, work.first, &work.refused);
        if (quality == nullptr) return;
        for (std::size_t i = 0; i < count; ++i) {
            if (statuses[i] == SE_COORD_SUCCESS) {
                Record(quality, i, PointQuality{});
            } else {
                Unconverted(quality, i);
            }
        }
        return;
    }
    // The halves meet in columns, which the shift moves whole.
    work.latitude.resize(count);
    work.longitude.resize(count);
    work.height.resize(count);
    work.first_status.resize(count);
    SE_COORD_ARRAY middle{};
    middle.values[0] = work.longitude.data();
    middle.values[1] = work.latitude.data();
    middle.values[2] = work.height.data();
    middle.strides[0] = middle.strides[1] = middle.strides[2] = sizeof(double);
    if (geodetic_source_) {
        ReadGeodetic(count, in, work);
    } else {
        first_.Convert(count, in, middle, work.first_status.data(), work.first, &work.first_refused);
    }
    QualityColumns columns{};
    if (quality != nullptr) {
        work.horizontal90.resize(count);
        work.vertical90.resize(count);
        work.outside_area.resize(count);
        columns = {work.horizontal90.data(), work.vertical90.data(), work.outside_area.data()};
    }
    // The heights given as no number or infinite, whose refusal says so (the first step passes
    // them through): rare, so kept as a list of the points.
    work.unreal_heights.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(work.height[i]) && work.first_status[i] == SE_COORD_SUCCESS) {
            work.unreal_heights.push_back({i, work.height[i]});
        }
    }
    // Points the first step refused are NaN and go through as NaN.
    geodetic_.ApplyColumns(count, work.latitude.data(), work.longitude.data(), work.height.data(),
                           quality != nullptr ? &columns : nullptr);
    work.shift_refused.clear();
    std::size_t next_unreal = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Finite parts have a finite sum (at most a height near the largest double and 630).
        if (std::isfinite(work.latitude[i] + work.longitude[i] + work.height[i])) continue;
        if (work.first_status[i] != SE_COORD_SUCCESS) continue;
        while (next_unreal < work.unreal_heights.size() && work.unreal_heights[next_unreal].first < i) ++next_unreal;
        const bool unreal = next_unreal < work.unreal_heights.size() && work.unreal_heights[next_unreal].first == i;
        const double given = unreal ? work.unreal_heights[next_unreal].second : 0.0;
        ShiftedToAPlace(work.latitude[i], work.longitude[i], work.height[i], given, work.shift_refused, i);
        work.first_status[i] = SE_COORD_INVALID_ORIGINAL_COORD;
    }
    if (quality != nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            Record(quality, i, PointQuality{work.outside_area[i] == 0, {work.horizontal90[i], work.vertical90[i]}});
        }
    }
    second_.Convert(count, middle, out, statuses, work.second, &work.second_refused);

    // Each refused point with the reason of the step that refused it: the first step's or the
    // shift's where they refused it (the second step then saw NaN and refused it too), the
    // second's otherwise. The three lists are in the order of the points, the first two apart.
    work.refused.clear();
    std::size_t next_first = 0, next_shift = 0, next_second = 0;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const auto head = [](const std::vector<PointRefusal>& list, std::size_t next) {
        return next < list.size() ? list[next].index : kNone;
    };
    for (;;) {
        const std::size_t first = head(work.first_refused, next_first), shift = head(work.shift_refused, next_shift);
        const std::size_t second = head(work.second_refused, next_second);
        const std::size_t i = std::min({first, shift, second});
        if (i == kNone) break;
        if (i == first || i == shift) {
            work.refused.push_back(
                std::move(i == first ? work.first_refused[next_first++] : work.shift_refused[next_shift++]));
            statuses[i] = work.first_status[i];
            if (i == second) ++next_second;
        } else {
            work.refused.push_back(std::move(work.second_refused[next_second++]));
        }
        Unconverted(quality, i);
    }
}

// A geodetic source in metres is its own first step for every point that step would pass
// unchanged: a longitude from -180 to 180, a latitude from -90 to 90 and a finite height are
// copied as they are. Only the others take the checked conversion, one by one, for their exact
// result, status and reason.
void Transformation::ReadGeodetic(std::size_t count, const SE_COORD_ARRAY& in, TransformWork& work) const {
    bool all_clean = true;
    for (std::size_t i = 0; i < count; ++i) {
        const double longitude = At(in.values[0], in.strides[0], i), latitude = At(in.values[1], in.strides[1], i);
        const double height = in.values[2] != nullptr ? At(in.values[2], in.strides[2], i) : 0.0;
        work.longitude[i] = longitude;
        work.latitude[i] = latitude;
        work.height[i] = height;
        const bool clean = longitude >= -180.0 && longitude <= 180.0 && latitude >= -90.0 && latitude <= 90.0 &&
                           height - height == 0.0;  // finite
        work.first_status[i] = clean ? SE_COORD_SUCCESS : SE_COORD_FAILURE;
        all_clean = all_clean && clean;
    }
    work.first_refused.clear();
    if (all_clean) return;
    char reason[kReasonSize];
    for (std::size_t i = 0; i < count; ++i) {
        if (work.first_status[i] == SE_COORD_SUCCESS) continue;
        SE_COORD_3D point{}, geodetic{};
        point.coord_system = SE_GDC_COORD_SYSTEM;
        point.coordinate.gdc = {work.longitude[i], work.latitude[i], work.height[i]};
        const SE_COORD_STATUS_CODE status = first_.ConvertOne(point, &geodetic, reason);
        const SE_GDC_COORDINATE& g = geodetic.coordinate.gdc;
        const bool converted = status == SE_COORD_SUCCESS;
        work.longitude[i] = converted ? g.longitude : kNaN;
        work.latitude[i] = converted ? g.latitude : kNaN;
        work.height[i] = converted ? g.elevation : kNaN;
        work.first_status[i] = status;
        if (!converted) work.first_refused.push_back({i, reason});
    }
}

SE_COORD_STATUS_CODE Transformation::ConvertOne(const SE_COORD_3D& point, SE_COORD_3D* result, char* reason,
                                                PointQuality* quality) const {
    if (quality != nullptr) *quality = PointQuality{};
    if (direct_) return points_.ConvertOne(point, result, reason);
    // A point refused on the way has NaN values, as in the array call and as the second step
    // leaves the points it refuses.
    const auto refused_with = [this, result](SE_COORD_STATUS_CODE status) {
        *result = SE_COORD_3D{};
        result->coord_system = RecordSystem(second_.to());
        const SE_COORD_ARRAY fields = RecordFields(result, result->coord_system);
        for (double* value : fields.values) *value = kNaN;
        return status;
    };
    SE_COORD_3D geodetic{};
    const SE_COORD_STATUS_CODE first = first_.ConvertOne(point, &geodetic, reason);
    if (first != SE_COORD_SUCCESS) return refused_with(first);
    SE_GDC_COORDINATE& g = geodetic.coordinate.gdc;
    const double given_height = g.elevation;
    const PointQuality q = geodetic_.Apply(g.latitude, g.longitude, g.elevation);
    std::vector<PointRefusal> refused;
    if (!ShiftedToAPlace(g.latitude, g.longitude, g.elevation, given_height, refused, 0)) {
        Say(reason, "%s", refused.front().reason.c_str());
        return refused_with(SE_COORD_INVALID_ORIGINAL_COORD);
    }
    if (quality != nullptr) *quality = q;
    return second_.ConvertOne(geodetic, result, reason);
}

}  // namespace quillon::transform
