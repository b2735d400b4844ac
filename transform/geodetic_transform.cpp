#include "geodetic_transform.h"

#include <algorithm>
#include <limits>

#include <quillon/se_datums.h>
#include <quillon/se_text.h>
#include <quillon/se_types.h>

#include "shift_kernels.h"

namespace quillon::transform {
namespace {

bool AboveGeoid(int vertical) { return vertical == SE_MSL_VDATUM || vertical == SE_WGS84G_VDATUM; }
bool AboveSphere(int vertical) { return vertical >= SE_SPHERICAL_ACM_VDATUM && vertical <= SE_SPHERICAL_MMR_VDATUM; }

bool IsSphere(int horizontal) {
    SE_DATUM_DESCRIPTION d;
    return SE_DescribeHorizontalDatum(horizontal, &d) && d.inverse_flattening == 0.0;
}

std::string DatumName(int horizontal) {
    SE_DATUM_DESCRIPTION d;
    return SE_DescribeHorizontalDatum(horizontal, &d) ? d.code : std::to_string(horizontal);
}

}  // namespace

bool GeodeticTransform::Init(const GeodeticDatums& from, const GeodeticDatums& to, const std::string& geoid_path,
                             std::string* error) {
    SE_DATUM_DESCRIPTION d;
    for (const GeodeticDatums* side : {&from, &to}) {
        if (!SE_DescribeHorizontalDatum(side->horizontal, &d)) {
            *error = "no horizontal datum " + std::to_string(side->horizontal);
            return false;
        }
        if (side->vertical < SE_MSL_VDATUM || side->vertical > SE_SPHERICAL_MMR_VDATUM) {
            *error = "no vertical datum " + std::to_string(side->vertical);
            return false;
        }
    }
    from_geoid_ = AboveGeoid(from.vertical);
    to_geoid_ = AboveGeoid(to.vertical);
    const bool same_datum = from.horizontal == to.horizontal;
    // MSL and WGS84G name one surface; spherical vertical datums are compared as themselves.
    const bool same_heights = from_geoid_ == to_geoid_ && (from_geoid_ || from.vertical == to.vertical);

    if (IsSphere(from.horizontal) || IsSphere(to.horizontal) || AboveSphere(from.vertical) ||
        AboveSphere(to.vertical)) {
        if (same_datum && same_heights) {
            kind_ = Kind::kIdentity;
            return true;
        }
        *error = "no shift is published for a sphere or to heights above one: " + DatumName(from.horizontal) + " (" +
                 SE_VerticalDatumText(from.vertical) + ") converts only to itself, not to " + DatumName(to.horizontal) +
                 " (" + SE_VerticalDatumText(to.vertical) + ")";
        return false;
    }
    if (same_datum && same_heights) {
        kind_ = Kind::kIdentity;
        return true;
    }
    if (!datums_.Init(from.horizontal, to.horizontal, error)) return false;
    kind_ = same_datum ? Kind::kHeightOnly : Kind::kShift;
    horizontal_known_ = same_datum || (datums_.source().AccuracyKnown() && datums_.destination().AccuracyKnown());
    vertical_known_ = horizontal_known_ && from_geoid_ == to_geoid_;
    on_wgs84_ = same_datum && from.horizontal == SE_W84_HDATUM;
    if (from_geoid_ != to_geoid_) {
        geoid_ = SharedGeoid(geoid_path, error);
        if (geoid_ == nullptr) return false;
    }
    return true;
}

PointQuality GeodeticTransform::Apply(double& latitude, double& longitude, double& height) const {
    double h90 = 0.0, v90 = 0.0;
    uint8_t outside = 0;
    const QualityColumns quality{&h90, &v90, &outside};
    ApplyColumns(1, &latitude, &longitude, &height, &quality);
    return {outside == 0, {h90, v90}};
}

void GeodeticTransform::ApplyColumns(std::size_t n, double* latitude, double* longitude, double* height,
                                     const QualityColumns* quality) const {
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t count = n - start < kBlock ? n - start : kBlock;
        ApplyBlock(count, latitude + start, longitude + start, height + start,
                   quality != nullptr ? quality->horizontal90 + start : nullptr,
                   quality != nullptr ? quality->vertical90 + start : nullptr,
                   quality != nullptr ? quality->outside_area + start : nullptr);
    }
}

void GeodeticTransform::ApplyBlock(std::size_t n, double* latitude, double* longitude, double* height,
                                   double* horizontal90, double* vertical90, uint8_t* outside_area) const {
    const bool quality = horizontal90 != nullptr;
    MoveBlock(n, latitude, longitude, height, horizontal90, vertical90, outside_area);
    if (!quality) return;
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    if (!horizontal_known_) std::fill(horizontal90, horizontal90 + n, kUnknown);
    if (!vertical_known_) std::fill(vertical90, vertical90 + n, kUnknown);
}

void GeodeticTransform::MoveBlock(std::size_t n, double* latitude, double* longitude, double* height,
                                  double* horizontal90, double* vertical90, uint8_t* outside_area) const {
    const bool quality = horizontal90 != nullptr;
    if (quality) {  // no shift: no error and no area to leave, unless the shift below says otherwise
        std::fill(horizontal90, horizontal90 + n, 0.0);
        std::fill(vertical90, vertical90 + n, 0.0);
        std::fill(outside_area, outside_area + n, uint8_t{0});
    }
    if (kind_ == Kind::kIdentity) return;
    double N[kBlock];
    if (kind_ == Kind::kHeightOnly && on_wgs84_) {
        GeoidColumns(*geoid_, n, latitude, longitude, N);
        for (std::size_t i = 0; i < n; ++i) height[i] += from_geoid_ ? N[i] : -N[i];
        return;
    }
    const auto flag_outside = [&](const double* lat, const double* lon, const double* new_lat, const double* new_lon) {
        if (!quality) return;
        for (std::size_t i = 0; i < n; ++i) {
            const bool inside =
                datums_.source().Covers(lat[i], lon[i]) && datums_.destination().Covers(new_lat[i], new_lon[i]);
            outside_area[i] = inside ? 0 : 1;
        }
    };
    const double* sigma2 = quality ? datums_.sigma2() : nullptr;
    double lat[kBlock], lon[kBlock], h[kBlock];

    // Heights of one kind on both sides: the one datum shift, in one geocentric step; a height
    // above the geoid stays what it is.
    if (from_geoid_ == to_geoid_) {
        if (quality) {  // where the points were, for the source's area
            std::copy(latitude, latitude + n, lat);
            std::copy(longitude, longitude + n, lon);
        }
        double* const heights = to_geoid_ ? std::copy(height, height + n, h) - n : height;
        HopColumns(datums_.whole(), n, latitude, longitude, heights, sigma2, horizontal90, vertical90);
        flag_outside(lat, lon, latitude, longitude);
        return;
    }
    std::copy(latitude, latitude + n, lat);
    std::copy(longitude, longitude + n, lon);
    // To WGS 84. A height above the geoid goes as a first guess of the ellipsoidal height: the
    // WGS 84 position it gives is off by micrometres for a guess off by a hundred metres.
    std::copy(height, height + n, h);
    // A half that is WGS 84 to itself (the source or the destination is WGS 84) is left out; the
    // accuracy is then taken before the other half, at the same place.
    const bool shift = kind_ == Kind::kShift;
    const bool up = !datums_.up().identity(), down = !datums_.down().identity();
    if (up) HopColumns(datums_.up(), n, lat, lon, h, shift ? sigma2 : nullptr, horizontal90, vertical90);
    GeoidColumns(*geoid_, n, lat, lon, N);
    for (std::size_t i = 0; i < n; ++i) {
        if (from_geoid_) {
            h[i] = height[i] + N[i];  // the true height above the WGS 84 ellipsoid
        } else {
            height[i] = h[i] - N[i];  // the destination's height above the geoid
        }
    }
    if (down) {
        const double* sigma2_here = shift && !up ? sigma2 : nullptr;
        HopColumns(datums_.down(), n, lat, lon, h, sigma2_here, horizontal90, vertical90);
    }
    if (!to_geoid_) std::copy(h, h + n, height);  // above the destination ellipsoid
    flag_outside(latitude, longitude, lat, lon);
    // A height-only change on another datum keeps the latitude and longitude as they were: the
    // way to WGS 84 and back with another height would move them by a millimetre or so (the two
    // ellipsoids' normals are not parallel), a change of position nobody asked for.
    if (shift) {
        std::copy(lat, lat + n, latitude);
        std::copy(lon, lon + n, longitude);
    }
}

}  // namespace quillon::transform
