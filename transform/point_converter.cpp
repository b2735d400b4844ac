// The checks that keep a conversion from printing positions that are not real, and the bulk
// conversion around them. A refused point is explained by the library's own reason, with the
// status it returned.
#include "point_converter.h"

#include "datum_transform.h"

#include <core/defining_values.h>
#include <engine/domain_limits.h>

#include <quillon/se_conversion_steps.h>
#include <quillon/se_datums.h>
#include <quillon/se_reasons.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quillon::transform {
namespace {

// How far a projected point may come back from its round trip through geodetic coordinates.
// Points inside the projections' ranges come back within 2 mm (the transverse Mercator series 3.5
// degrees from their meridian); beyond where a series holds, points come back metres to
// kilometres away, or not at all.
constexpr double kRoundTripLimit = 0.05;

template <typename T>
T* At(T* base, std::size_t stride, std::size_t i) {
    using Byte = std::conditional_t<std::is_const_v<T>, const unsigned char, unsigned char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + i * stride);
}

// Point i of an array, as a record of the given system.
SE_COORD_3D PointAt(const SE_COORD_ARRAY& array, SE_COORD_SYSTEM_ENUM system, std::size_t i) {
    SE_COORD_3D point{};
    point.coord_system = system;
    double value[3] = {0.0, 0.0, 0.0};
    for (int f = 0; f < 3; ++f) {
        if (array.values[f] != nullptr) value[f] = *At(array.values[f], array.strides[f], i);
    }
    if (system == SE_UTM_COORD_SYSTEM) {
        point.coordinate.utm.zone = *At(array.zones, array.zone_stride, i);
        point.coordinate.utm.hemisphere = *At(array.hemispheres, array.hemisphere_stride, i);
        point.coordinate.utm.easting = value[0];
        point.coordinate.utm.northing = value[1];
        point.coordinate.utm.elevation = value[2];
    } else {  // GDC, GCC, TM, LCC and PS keep three doubles from the start
        point.coordinate.gcc = {value[0], value[1], value[2]};
    }
    return point;
}

// Point i of an array marked as not converted, as the array call marks the points it refuses.
void Unconverted(const SE_COORD_ARRAY& array, std::size_t i) {
    for (int f = 0; f < 3; ++f) {
        if (array.values[f] != nullptr) *At(array.values[f], array.strides[f], i) = std::nan("");
    }
}

// The same fields from point first on.
SE_COORD_ARRAY From(SE_COORD_ARRAY array, std::size_t first) {
    for (int f = 0; f < 3; ++f) {
        if (array.values[f] != nullptr) array.values[f] = At(array.values[f], array.strides[f], first);
    }
    if (array.zones != nullptr) array.zones = At(array.zones, array.zone_stride, first);
    if (array.hemispheres != nullptr) array.hemispheres = At(array.hemispheres, array.hemisphere_stride, first);
    return array;
}

int ZoneSlot(int zone) { return zone >= 1 && zone <= 60 ? zone : 0; }

// The first point from i on whose status is not success, or n: eight statuses at a time are
// or-ed together, which the compiler turns into a few vector instructions (success is 0).
static_assert(SE_COORD_SUCCESS == 0, "a block of successes ors to 0");
std::size_t NextRefused(const SE_COORD_STATUS_CODE* statuses, std::size_t i, std::size_t n) {
    for (; i + 8 <= n; i += 8) {
        SE_COORD_STATUS_CODE any = 0;
        for (std::size_t k = 0; k < 8; ++k) any |= statuses[i + k];
        if (any != 0) break;
    }
    while (i < n && statuses[i] == SE_COORD_SUCCESS) ++i;
    return i;
}

// The bytes [low, high) that a field of count points spans, whatever the sign of its stride (the
// Python module passes a numpy array's negative strides as they are); empty for a field not given.
struct Span {
    std::uintptr_t low = 0, high = 0;
};
Span SpanOf(const void* first, std::size_t stride, std::size_t count, std::size_t size) {
    if (first == nullptr || count == 0) return {};
    const auto start = reinterpret_cast<std::uintptr_t>(first);
    const auto offset = static_cast<std::ptrdiff_t>(stride) * static_cast<std::ptrdiff_t>(count - 1);
    const std::uintptr_t end = start + static_cast<std::uintptr_t>(offset);
    return offset >= 0 ? Span{start, end + size} : Span{end, start + size};
}

// Whether a geodetic point has a longitude beyond 180 or a latitude beyond 90, which a caller's
// array seldom holds.
bool OutsideUsualRanges(const SE_COORD_ARRAY& in, std::size_t count) {
    const auto* longitude = reinterpret_cast<const unsigned char*>(in.values[0]);
    const auto* latitude = reinterpret_cast<const unsigned char*>(in.values[1]);
    bool outside = false;
    for (std::size_t i = 0; i < count; ++i) {
        double lon = 0.0, lat = 0.0;
        std::memcpy(&lon, longitude + i * in.strides[0], sizeof lon);
        std::memcpy(&lat, latitude + i * in.strides[1], sizeof lat);
        outside |= (lon > 180.0) | (std::fabs(lat) > 90.0);
    }
    return outside;
}

// Whether any field of out lies over any field of in.
bool Overlaps(const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out, std::size_t count) {
    const auto spans = [count](const SE_COORD_ARRAY& a) {
        return std::array<Span, 5>{SpanOf(a.values[0], a.strides[0], count, sizeof(double)),
                                   SpanOf(a.values[1], a.strides[1], count, sizeof(double)),
                                   SpanOf(a.values[2], a.strides[2], count, sizeof(double)),
                                   SpanOf(a.zones, a.zone_stride, count, sizeof *a.zones),
                                   SpanOf(a.hemispheres, a.hemisphere_stride, count, sizeof *a.hemispheres)};
    };
    for (const Span& a : spans(in)) {
        for (const Span& b : spans(out)) {
            if (a.low < a.high && b.low < b.high && a.low < b.high && b.low < a.high) return true;
        }
    }
    return false;
}

// A point on the edge of its projection's latitudes (UTM's -80 and 84, a polar cap's edge) can come
// back from its inverse a rounding error beyond the edge, where the forward projection refuses it.
// Such a point (the inverse series put -80 up to about 1e-8 degree beyond) is tried again this far
// inside, either way: 1e-7 degree, about a centimetre, well within the round trip's 5 cm.
constexpr double kEdgeNudge = 1e-7;

// Marks in settled.done the points of a UTM block whose round trip needs no computing. The UTM
// inverse takes eastings of 100 to 900 km and northings of up to 10,000 km with their false
// origins; over all of that, on every ellipsoid of the datum table, each geodetic position with a
// latitude of -80 to 84 degrees and within 3.5 degrees of its zone's meridian projects back into
// the zone within 2.1 mm of where it came from (and the way back takes every one of them): the
// series hold there. So inside that band the round trip would settle the point, and outside it
// the round trip itself decides. The meridian's distance is held a hair inside 3.5 degrees, so
// that the way back's own rounding of its meridian cannot refuse a point settled here.
void SettleUtm(const engine::Block& in, const engine::Block& geodetic, engine::Block& settled, std::size_t n) {
    constexpr double kStep = SE_UTM_CENTRAL_MERIDIAN(1) - SE_UTM_CENTRAL_MERIDIAN(0);
    constexpr double kReach = engine::kTmMaxDegreesFromMeridian - 1e-9;
    for (std::size_t i = 0; i < n; ++i) {
        const double longitude = geodetic.a[i], latitude = geodetic.b[i];
        const double meridian = kStep * in.zone[i] + SE_UTM_CENTRAL_MERIDIAN(0);
        const bool band = latitude >= engine::kUtmMinLatitude && latitude <= engine::kUtmMaxLatitude &&
                          longitude >= -180.0 && longitude <= 180.0 && std::fabs(longitude - meridian) <= kReach;
        settled.done[i] = band ? 1.0 : 0.0;
    }
}

}  // namespace

bool ReadGeodeticPosition(double latitude, double* longitude, char* reason) {
    if (*longitude > 180.0 && *longitude <= 360.0) *longitude -= 360.0;
    if (std::fabs(latitude) > 90.0) {
        Say(reason, "latitude %.15g is beyond 90 degrees", latitude);
        return false;
    }
    return true;
}

SE_COORD_ARRAY RecordFields(SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system) {
    SE_COORD_ARRAY array{};
    if (records == nullptr) return array;  // no records (an empty vector's data): no fields
    constexpr std::size_t kStride = sizeof(SE_COORD_3D);
    if (system == SE_UTM_COORD_SYSTEM) {
        array.values[0] = &records->coordinate.utm.easting;
        array.values[1] = &records->coordinate.utm.northing;
        array.values[2] = &records->coordinate.utm.elevation;
        array.zones = &records->coordinate.utm.zone;
        array.zone_stride = kStride;
        array.hemispheres = &records->coordinate.utm.hemisphere;
        array.hemisphere_stride = kStride;
    } else {
        array.values[0] = &records->coordinate.gcc.x;
        array.values[1] = &records->coordinate.gcc.y;
        array.values[2] = &records->coordinate.gcc.z;
    }
    array.strides[0] = array.strides[1] = array.strides[2] = kStride;
    return array;
}

bool PointConverter::Open(const SystemSpec& from, const SystemSpec& to, std::string* error, int32_t* side,
                          SE_TRANSFORM_FAILURE_CODE* code) {
    const auto failed = [&](int32_t where, SE_TRANSFORM_FAILURE_CODE what) {
        if (side != nullptr) *side = where;
        if (code != nullptr) *code = what;
        return false;
    };
    from_ = from;
    to_ = to;
    // UPS and a forced UTM zone are reached through geodetic coordinates: the library converts
    // between the source and those, and the last leg (either pole; one zone for every point) is
    // taken point by point.
    SE_COORD_SYSTEM_PARAMETERS destination = to.parameters;
    if (to.form == SE_FORM_UTM && to.zone > 0) {
        const SE_UTM_PARAMETERS& u = to.parameters.parameters.utm;
        destination = SE_COORD_SYSTEM_PARAMETERS{};
        destination.coord_system = SE_GDC_COORD_SYSTEM;
        destination.parameters.gdc = {u.horizontal_datum, u.vertical_datum, u.distance_units};
        SE_COORD_SYSTEM_PARAMETERS tm{};
        tm.coord_system = SE_TM_COORD_SYSTEM;
        tm.parameters.tm = {
            u.horizontal_datum,  u.vertical_datum, 0.0, static_cast<double>(SE_UTM_CENTRAL_MERIDIAN(to.zone)), 0.0, 0.0,
            SE_UTM_SCALE_FACTOR, u.distance_units};
        if (gdc_to_zone_.Create(destination, tm) != SE_COORD_SUCCESS) {
            *error = "the destination system's parameters are not valid (see the messages above)";
            return failed(1, SE_TRANSFORM_BAD_PARAMETERS);
        }
    }
    for (const SystemSpec* ups : {&from, &to}) {
        if (ups->form != SE_FORM_UPS || ups_to_gdc_[0] != nullptr) continue;
        const SE_GDC_PARAMETERS& g = ups->parameters.parameters.gdc;
        for (std::size_t k = 0; k < 2; ++k) {
            SE_COORD_SYSTEM_PARAMETERS ps{};
            ps.coord_system = SE_PS_COORD_SYSTEM;
            ps.parameters.ps = {g.horizontal_datum, g.vertical_datum, k == 0 ? SE_NORTH_POLE : SE_SOUTH_POLE, 0.0, 1.0,
                                g.distance_units};
            if (ups_to_gdc_[k].Create(ps, ups->parameters) != SE_COORD_SUCCESS ||
                gdc_to_ups_[k].Create(ups->parameters, ps) != SE_COORD_SUCCESS) {
                *error = std::string(ups == &from ? "the source" : "the destination") +
                         " system's parameters are not valid (see the messages above)";
                return failed(ups == &from ? 0 : 1, SE_TRANSFORM_BAD_PARAMETERS);
            }
        }
    }
    source_ = from.parameters.coord_system;
    destination_ = destination.coord_system;

    const SE_COORD_STATUS_CODE status = constants_.Create(from.parameters, destination);
    if (status != SE_COORD_SUCCESS) {
        switch (status) {
        case SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS:
            *error = "the source system's parameters are not valid (see the messages above)";
            break;
        case SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS:
            *error = "the destination system's parameters are not valid (see the messages above)";
            break;
        case SE_COORD_UNSUPPORTED:
            *error =
                "this pair of systems does not convert (for the same system on both sides, the datums, "
                "origin and scale factor must agree)";
            break;
        default: *error = "the conversion could not be prepared"; break;
        }
        *error += std::string(" (") + SE_CoordStatusName(status) + ")";
        if (status == SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS) return failed(0, SE_TRANSFORM_BAD_PARAMETERS);
        if (status == SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS) return failed(1, SE_TRANSFORM_BAD_PARAMETERS);
        return failed(-1, SE_TRANSFORM_UNSUPPORTED_PAIR);
    }
    // The source's points on their way to geodetic coordinates: a polar stereographic destination
    // takes only its own pole's hemisphere, and a projected point must come back from geodetic
    // coordinates to where it was.
    const bool projected =
        from.form == SE_FORM_UTM || from.form == SE_FORM_TM || from.form == SE_FORM_LCC || from.form == SE_FORM_PS;
    const bool same_system = source_ == destination_;
    SE_COORD_SYSTEM_PARAMETERS geodetic{};
    geodetic.coord_system = SE_GDC_COORD_SYSTEM;
    geodetic.parameters.gdc = {DatumOf(from) >= 0 ? DatumOf(from) : DatumOf(to), SE_WGS84E_VDATUM, SE_METERS};
    // A transverse Mercator destination reached through geodetic coordinates checks its latitudes
    // and its distance from the meridian only when it converts from geodetic coordinates itself:
    // the checked conversion is run beside the pair's, for its statuses.
    const bool checks_tm = to.form == SE_FORM_TM && source_ != SE_GDC_COORD_SYSTEM;
    if ((to.form == SE_FORM_PS && source_ != SE_GDC_COORD_SYSTEM && from.form != SE_FORM_PS) ||
        (projected && !same_system) || checks_tm) {
        to_geodetic_.Create(from.parameters, geodetic);
    }
    if (checks_tm) {
        SE_COORD_SYSTEM_PARAMETERS plane = to.parameters;
        plane.parameters.tm.vertical_datum = SE_WGS84E_VDATUM;
        plane.parameters.tm.distance_units = SE_METERS;
        tm_check_.Create(geodetic, plane);
    }
    // To plain geodetic coordinates in metres, the round trip's first leg is the conversion itself.
    const SE_GDC_PARAMETERS& g = destination.parameters.gdc;
    first_leg_is_conversion_ = destination_ == SE_GDC_COORD_SYSTEM && to.form == SE_FORM_GDC &&
                               g.horizontal_datum == geodetic.parameters.gdc.horizontal_datum &&
                               g.vertical_datum == SE_WGS84E_VDATUM && g.distance_units == SE_METERS;
    if (projected && !same_system) {
        if (from.parameters.coord_system == SE_UTM_COORD_SYSTEM) {
            // Back into the point's own zone, whatever zone its longitude falls in: transverse
            // Mercator on the zone's meridian, with UTM's scale and no false origin.
            for (int zone = 1; zone <= 60; ++zone) {
                SE_COORD_SYSTEM_PARAMETERS tm{};
                tm.coord_system = SE_TM_COORD_SYSTEM;
                SE_TM_PARAMETERS& p = tm.parameters.tm;
                p = {DatumOf(from), SE_WGS84E_VDATUM, 0.0, 0.0, 0.0, 0.0, SE_UTM_SCALE_FACTOR, SE_METERS};
                p.longitude = SE_UTM_CENTRAL_MERIDIAN(zone);
                zone_back_[static_cast<std::size_t>(zone - 1)].Create(geodetic, tm);
            }
        } else {
            SE_COORD_SYSTEM_PARAMETERS plane = from.parameters;  // the same projection, in metres
            plane.parameters.tm.distance_units = SE_METERS;
            if (from.form == SE_FORM_LCC) plane.parameters.lcc.distance_units = SE_METERS;
            if (from.form == SE_FORM_PS) plane.parameters.ps.distance_units = SE_METERS;
            back_.Create(geodetic, plane);
        }
    }
    // A geocentric source goes to its exact geodetic position first (ConvertFromGeocentric).
    if (from.form == SE_FORM_GCC && to.form != SE_FORM_GCC) {
        SE_DATUM_DESCRIPTION d;
        if (SE_DescribeHorizontalDatum(DatumOf(to), &d) && d.inverse_flattening != 0.0) {
            const double f = 1.0 / d.inverse_flattening;
            centre_a_ = d.semi_major_axis;
            centre_e2_ = f * (2.0 - f);
            SystemSpec geodetic_source = GeodeticSpec(DatumOf(to), VerticalDatumOf(to));
            from_centre_ = std::make_unique<PointConverter>();
            if (!from_centre_->Open(geodetic_source, to, error, side, code)) return false;
        }
    }
    const SE_CONVERSION_CONSTANTS* way_back = source_ == SE_UTM_COORD_SYSTEM ? zone_back_[0] : back_;
    by_blocks_ = first_leg_is_conversion_ && ChecksRoundTrip() && way_back != nullptr &&
                 engine::HasKernel(*to_geodetic_) && engine::HasKernel(*way_back);
    return true;
}

bool PointConverter::ChecksHemisphere() const { return to_.form == SE_FORM_PS && from_.form != SE_FORM_PS; }

bool PointConverter::ChecksRoundTrip() const {
    return to_geodetic_ != nullptr && (back_ != nullptr || zone_back_[0] != nullptr);
}

bool PointConverter::OnTheOtherHemisphere(const SE_COORD_3D& input, char* reason) const {
    double latitude = input.coordinate.gdc.latitude;
    if (source_ != SE_GDC_COORD_SYSTEM) {
        SE_COORD_3D geodetic{};
        // A point that does not convert says why in the conversion itself.
        if (SE_ConvertCoordinateWithReason(to_geodetic_, &input, &geodetic, nullptr) != SE_COORD_SUCCESS) return false;
        latitude = geodetic.coordinate.gdc.latitude;
    }
    // The projection of one pole would take a point of the other hemisphere to its mirror image.
    const bool north = to_.parameters.parameters.ps.ps_latitude == SE_NORTH_POLE;
    if (north ? latitude >= 0.0 : latitude <= 0.0) return false;
    Say(reason, "latitude %.15g is in the %s hemisphere, which a projection of the %s pole does not reach", latitude,
        north ? "southern" : "northern", north ? "north" : "south");
    return true;
}

void PointConverter::RoundTrip(std::size_t count, const SE_COORD_ARRAY& in, PointWork& work) const {
    work.geodetic.resize(count);
    work.back.resize(count);
    work.round_trip.resize(2 * count);
    SE_COORD_STATUS_CODE* to_geodetic = work.round_trip.data();
    SE_COORD_STATUS_CODE* back = to_geodetic + count;
    const SE_COORD_ARRAY geodetic = RecordFields(work.geodetic.data(), SE_GDC_COORD_SYSTEM);
    SE_ConvertCoordinateArray(to_geodetic_, count, &in, &geodetic, to_geodetic);
    if (from_.parameters.coord_system != SE_UTM_COORD_SYSTEM) {
        const SE_COORD_ARRAY to = RecordFields(work.back.data(), SE_TM_COORD_SYSTEM);
        SE_ConvertCoordinateArray(back_, count, &geodetic, &to, back);
        return;
    }
    // UTM points go back into their own zones: ordered by zone (a counting sort), each zone's run
    // through its own constants, and the results put back in place.
    std::array<std::size_t, 62> start{};  // zones 0 (none) .. 60, and the end
    for (std::size_t j = 0; j < count; ++j) ++start[ZoneSlot(*At(in.zones, in.zone_stride, j)) + 1];
    for (std::size_t z = 1; z < start.size(); ++z) start[z] += start[z - 1];
    for (std::size_t z = 1; z <= 60; ++z) {
        if (start[z + 1] - start[z] != count) continue;
        // All in one zone, as a file of one area is: no need to sort them.
        const SE_COORD_ARRAY to = RecordFields(work.back.data(), SE_TM_COORD_SYSTEM);
        SE_ConvertCoordinateArray(zone_back_[z - 1], count, &geodetic, &to, back);
        return;
    }
    work.order.resize(count);
    std::array<std::size_t, 61> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (std::size_t j = 0; j < count; ++j) work.order[next[ZoneSlot(*At(in.zones, in.zone_stride, j))]++] = j;
    work.sorted.resize(count);
    work.sorted_back.resize(count);
    work.sorted_status.resize(count);
    for (std::size_t k = 0; k < count; ++k) work.sorted[k] = work.geodetic[work.order[k]];
    for (std::size_t z = 0; z <= 60; ++z) {
        const std::size_t first = start[z], end = start[z + 1];
        if (first == end) continue;
        if (z == 0) {  // no such zone: nothing to go back into
            for (std::size_t k = first; k < end; ++k) work.sorted_status[k] = SE_COORD_FAILURE;
            continue;
        }
        const SE_COORD_ARRAY from = From(RecordFields(work.sorted.data(), SE_GDC_COORD_SYSTEM), first);
        const SE_COORD_ARRAY to = From(RecordFields(work.sorted_back.data(), SE_TM_COORD_SYSTEM), first);
        SE_ConvertCoordinateArray(zone_back_[z - 1], end - first, &from, &to, &work.sorted_status[first]);
    }
    for (std::size_t k = 0; k < count; ++k) {
        work.back[work.order[k]] = work.sorted_back[k];
        back[work.order[k]] = work.sorted_status[k];
    }
}

bool PointConverter::CameBackElsewhere(const SE_COORD_3D& input, const SE_COORD_3D& back, SE_COORD_STATUS_CODE status,
                                       char* reason) const {
    if (status != SE_COORD_SUCCESS) {
        Say(reason,
            "the point is outside where the projection is accurate (its latitude and longitude do not convert "
            "back to it)");
        return true;
    }
    double easting = input.coordinate.tm.easting, northing = input.coordinate.tm.northing;
    double back_easting = back.coordinate.tm.easting, back_northing = back.coordinate.tm.northing;
    if (input.coord_system == SE_UTM_COORD_SYSTEM) {
        // Both with their whole false origins: the system's and UTM's own.
        const SE_UTM_PARAMETERS& p = from_.parameters.parameters.utm;
        easting = input.coordinate.utm.easting + p.false_easting;
        northing = input.coordinate.utm.northing + p.false_northing;
        back_easting += SE_UTM_FALSE_EASTING;
        if (input.coordinate.utm.hemisphere == SE_SOUTHERN_HEMISPHERE) back_northing += SE_UTM_SOUTHERN_FALSE_NORTHING;
    }
    const double de = back_easting - easting, dn = back_northing - northing;
    // Nearly every point comes back within millimetres: the sum of squares, far inside the limit,
    // settles those without the slower correctly rounded hypot. NaN and infinity fail the
    // comparison and go on to hypot, as does anything near the limit.
    if (de * de + dn * dn < 0.5 * kRoundTripLimit * kRoundTripLimit) return false;
    const double off = std::hypot(de, dn);
    if (!(off > kRoundTripLimit)) return false;
    Say(reason, "the point is outside where the projection is accurate (it converts back %.3f m away)", off);
    return true;
}

bool PointConverter::CameBackClose(const SE_COORD_ARRAY& in, const PointWork& work, std::size_t count,
                                   std::size_t i) const {
    if (work.round_trip[i] != SE_COORD_SUCCESS || work.round_trip[count + i] != SE_COORD_SUCCESS) return false;
    const SE_TM_COORDINATE& back = work.back[i].coordinate.tm;
    double de = back.easting - *At(in.values[0], in.strides[0], i);
    double dn = back.northing - *At(in.values[1], in.strides[1], i);
    if (source_ == SE_UTM_COORD_SYSTEM) {
        // Both with their whole false origins: the system's and UTM's own.
        const SE_UTM_PARAMETERS& p = from_.parameters.parameters.utm;
        const bool south = *At(in.hemispheres, in.hemisphere_stride, i) == SE_SOUTHERN_HEMISPHERE;
        de += SE_UTM_FALSE_EASTING - p.false_easting;
        dn += (south ? SE_UTM_SOUTHERN_FALSE_NORTHING : 0.0) - p.false_northing;
    }
    // NaN fails the comparison, and anything near the limit is left to CameBackElsewhere.
    return de * de + dn * dn < 0.5 * kRoundTripLimit * kRoundTripLimit;
}

void PointConverter::ExplainRefusal(const SE_COORD_3D& input, char* reason) const {
    // Converted again, alone, for the library's reason: refusals are rare, and the array call
    // gives statuses only.
    SE_COORD_3D output{};
    SE_CONVERSION_REASON why = SE_REASON_CONVERTED;
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(constants_, &input, &output, &why);
    char text[SE_REASON_TEXT_SIZE];
    SE_ConversionReasonText(why, text, sizeof text);
    Say(reason, "%s (%s)", text, SE_CoordStatusName(status));
}

SE_COORD_STATUS_CODE PointConverter::BackFromTheEdge(const SE_COORD_3D& input, const SE_COORD_3D& geodetic,
                                                     SE_COORD_3D* back, SE_COORD_STATUS_CODE status) const {
    if (status == SE_COORD_SUCCESS) return status;
    const SE_CONVERSION_CONSTANTS* into = back_;
    SE_COORD_3D position = geodetic;
    if (input.coord_system == SE_UTM_COORD_SYSTEM) {
        int zone = input.coordinate.utm.zone;
        // Zone 60 reaches past 180 degrees east and zone 1 past 180 west, where the inverse gives
        // longitudes beyond 180, which no geodetic position has. Such a point goes back through the
        // neighbouring zone, its longitude moved by the 6 degrees between the two meridians, which
        // keeps its distance from the meridian (the move is exact: both longitudes lie between 128
        // and 256 degrees in size).
        double& longitude = position.coordinate.gdc.longitude;
        if (longitude > 180.0 && zone == 60) {
            longitude -= 6.0;
            zone = 59;
        } else if (longitude < -180.0 && zone == 1) {
            longitude += 6.0;
            zone = 2;
        }
        into = zone >= 1 && zone <= 60
                   ? static_cast<const SE_CONVERSION_CONSTANTS*>(zone_back_[static_cast<std::size_t>(zone - 1)])
                   : nullptr;
    }
    if (into == nullptr) return status;
    for (const double nudge : {0.0, kEdgeNudge, -kEdgeNudge}) {
        if (nudge == 0.0 && position.coordinate.gdc.longitude == geodetic.coordinate.gdc.longitude) continue;
        SE_COORD_3D nudged = position;
        nudged.coordinate.gdc.latitude += nudge;
        if (SE_ConvertCoordinateWithReason(into, &nudged, back, nullptr) == SE_COORD_SUCCESS) return SE_COORD_SUCCESS;
    }
    return status;
}

SE_COORD_STATUS_CODE PointConverter::FromUps(const SE_COORD_3D& point, SE_COORD_3D* geodetic, char* reason) const {
    const SE_UTM_COORDINATE& u = point.coordinate.utm;
    // The hemisphere names the pole, and there are two: any other code is no pole at all, not the
    // north one.
    if (u.hemisphere != SE_NORTHERN_HEMISPHERE && u.hemisphere != SE_SOUTHERN_HEMISPHERE) {
        Say(reason, "the hemisphere is not N or S, so it names no pole");
        return SE_COORD_INVALID_ORIGINAL_COORD;
    }
    const std::size_t pole = u.hemisphere == SE_SOUTHERN_HEMISPHERE ? 1 : 0;
    SE_COORD_3D ps{};
    ps.coord_system = SE_PS_COORD_SYSTEM;
    ps.coordinate.ps = {(u.easting - SE_UPS_FALSE_EASTING) / SE_UPS_SCALE_FACTOR,
                        (u.northing - SE_UPS_FALSE_NORTHING) / SE_UPS_SCALE_FACTOR, u.elevation};
    SE_CONVERSION_REASON why = SE_REASON_CONVERTED;
    SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(ups_to_gdc_[pole], &ps, geodetic, &why);
    if (status != SE_COORD_SUCCESS) {
        char text[SE_REASON_TEXT_SIZE];
        SE_ConversionReasonText(why, text, sizeof text);
        Say(reason, "%s (%s)", text, SE_CoordStatusName(status));
        return status;
    }
    // Only the polar caps are UPS: a point that its pole's projection does not take back, or
    // takes back elsewhere, is outside them.
    SE_COORD_3D back{};
    status = SE_ConvertCoordinateWithReason(gdc_to_ups_[pole], geodetic, &back, nullptr);
    const double off = SE_UPS_SCALE_FACTOR * std::hypot(back.coordinate.ps.easting - ps.coordinate.ps.easting,
                                                        back.coordinate.ps.northing - ps.coordinate.ps.northing);
    if (status != SE_COORD_SUCCESS || !(off <= kRoundTripLimit)) {
        Say(reason, "the point is outside the %s polar cap that UPS covers (latitude %.9g)",
            pole == 0 ? "north" : "south", geodetic->coordinate.gdc.latitude);
        return SE_COORD_INVALID_ORIGINAL_COORD;
    }
    return SE_COORD_SUCCESS;
}

SE_COORD_STATUS_CODE PointConverter::Project(const SE_COORD_3D& geodetic, const SE_COORD_3D* projected,
                                             const SE_COORD_ARRAY& out, std::size_t i, char* reason) const {
    const double latitude = geodetic.coordinate.gdc.latitude;
    const bool south = latitude < 0.0;
    SE_COORD_3D plane{};
    if (projected != nullptr) {
        plane = *projected;
    } else {
        const SE_CONVERSION_CONSTANTS* leg = gdc_to_zone_ != nullptr ? gdc_to_zone_ : gdc_to_ups_[south ? 1 : 0];
        SE_CONVERSION_REASON why = SE_REASON_CONVERTED;
        const SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(leg, &geodetic, &plane, &why);
        if (status != SE_COORD_SUCCESS) {
            char text[SE_REASON_TEXT_SIZE];
            SE_ConversionReasonText(why, text, sizeof text);
            Say(reason, "%s (%s)", text, SE_CoordStatusName(status));
            return status;
        }
    }
    const SE_TM_COORDINATE& t = plane.coordinate.tm;  // TM and PS share one layout
    double easting = 0.0, northing = 0.0;
    if (gdc_to_zone_ != nullptr) {  // the zone's UTM, less the system's own false origin
        const SE_UTM_PARAMETERS& u = to_.parameters.parameters.utm;
        easting = t.easting + SE_UTM_FALSE_EASTING - u.false_easting;
        northing = t.northing + (south ? SE_UTM_SOUTHERN_FALSE_NORTHING : 0.0) - u.false_northing;
        *At(out.zones, out.zone_stride, i) = static_cast<std::uint8_t>(to_.zone);
    } else {
        easting = SE_UPS_FALSE_EASTING + SE_UPS_SCALE_FACTOR * t.easting;
        northing = SE_UPS_FALSE_NORTHING + SE_UPS_SCALE_FACTOR * t.northing;
        if (out.zones != nullptr) *At(out.zones, out.zone_stride, i) = 0;
    }
    *At(out.hemispheres, out.hemisphere_stride, i) = south ? SE_SOUTHERN_HEMISPHERE : SE_NORTHERN_HEMISPHERE;
    *At(out.values[0], out.strides[0], i) = easting;
    *At(out.values[1], out.strides[1], i) = northing;
    if (out.values[2] != nullptr) *At(out.values[2], out.strides[2], i) = t.elevation;
    return SE_COORD_SUCCESS;
}

void PointConverter::Convert(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                             SE_COORD_STATUS_CODE* statuses, PointWork& work,
                             std::vector<PointRefusal>* refused) const {
    if (from_centre_ != nullptr) {
        ConvertFromGeocentric(count, in, out, statuses, work, refused);
        return;
    }
    if (by_blocks_) {
        ConvertByBlocks(count, in, out, statuses, work, refused);
        return;
    }
    // A geodetic source's points nearly always lie within the usual ranges: they are converted
    // where they lie and looked at afterwards, where the conversion's refusals spare most of a pass
    // over them (which costs a tenth of a conversion to UTM). The rare block with a longitude to
    // turn or a latitude to refuse is converted again, from a copy read by those rules.
    if (from_.form == SE_FORM_GDC && count > 0 && !Overlaps(in, out, count)) {
        ConvertPoints(count, in, out, statuses, work, refused, false);
        // The library refuses longitudes beyond 180 and latitudes beyond 90.0005, so after a
        // conversion to UTM or transverse Mercator, whose latitudes end at 84, only the points
        // refused can need reading; other destinations take latitudes up to the poles, and a
        // system's copy of itself takes any longitude: there every point is looked at.
        const auto outside = [&in](std::size_t i) {
            return *At(in.values[0], in.strides[0], i) > 180.0 || std::fabs(*At(in.values[1], in.strides[1], i)) > 90.0;
        };
        bool again = false;
        if (destination_ == SE_UTM_COORD_SYSTEM || destination_ == SE_TM_COORD_SYSTEM) {
            for (const PointRefusal& r : *refused) again = again || outside(r.index);
        } else {
            for (std::size_t i = 0; i < count && !again; ++i) again = outside(i);
        }
        if (!again) return;
    }
    ConvertPoints(count, in, out, statuses, work, refused, true);
}

void PointConverter::ConvertByBlocks(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                                     SE_COORD_STATUS_CODE* statuses, PointWork& work,
                                     std::vector<PointRefusal>* refused) const {
    using engine::kBlockPoints;
    const bool utm = source_ == SE_UTM_COORD_SYSTEM;
    engine::Block block, geodetic, back;
    work.rest.clear();
    for (std::size_t start = 0; start < count; start += kBlockPoints) {
        const std::size_t n = std::min(count - start, kBlockPoints);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = start + i;
            block.a[i] = *At(in.values[0], in.strides[0], p);
            block.b[i] = *At(in.values[1], in.strides[1], p);
            block.c[i] = in.values[2] != nullptr ? *At(in.values[2], in.strides[2], p) : 0.0;
            if (utm) {
                block.zone[i] = *At(in.zones, in.zone_stride, p);
                block.hemisphere[i] = *At(in.hemispheres, in.hemisphere_stride, p);
            }
        }
        for (std::size_t i = n; i % 8 != 0; ++i) {  // the widest vectors read up to here
            block.a[i] = block.b[i] = block.c[i] = block.zone[i] = block.hemisphere[i] = 0.0;
        }
        engine::ConvertBlock(*to_geodetic_, block, geodetic, n);
        if (utm) {
            SettleUtm(block, geodetic, back, n);
        } else {
            engine::ConvertBlock(*back_, geodetic, back, n);
            for (std::size_t i = 0; i < n; ++i) {
                const double de = back.a[i] - block.a[i], dn = back.b[i] - block.b[i];
                // Far inside the limit, as CameBackClose settles a point.
                back.done[i] = back.done[i] > 0.0 && de * de + dn * dn < 0.5 * kRoundTripLimit * kRoundTripLimit;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = start + i;
            if (geodetic.done[i] > 0.0 && back.done[i] > 0.0) {
                *At(out.values[0], out.strides[0], p) = geodetic.a[i];
                *At(out.values[1], out.strides[1], p) = geodetic.b[i];
                if (out.values[2] != nullptr) *At(out.values[2], out.strides[2], p) = geodetic.c[i];
                statuses[p] = SE_COORD_SUCCESS;
            } else {
                work.rest.push_back(p);
            }
        }
    }
    refused->clear();
    if (work.rest.empty()) return;

    // The rest (points the kernels left, or that came back farther, or not at all) the general
    // way, gathered: each is converted and checked as it would be in an array of its own.
    const std::size_t m = work.rest.size();
    work.rest_in.resize(m);
    work.rest_out.resize(m);
    work.rest_status.resize(m);
    for (std::size_t k = 0; k < m; ++k) work.rest_in[k] = PointAt(in, source_, work.rest[k]);
    SE_COORD_ARRAY rest_in = RecordFields(work.rest_in.data(), source_);
    if (in.values[2] == nullptr) rest_in.values[2] = nullptr;
    const SE_COORD_ARRAY rest_out = RecordFields(work.rest_out.data(), SE_GDC_COORD_SYSTEM);
    ConvertPoints(m, rest_in, rest_out, work.rest_status.data(), work, &work.rest_refused, true);
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t p = work.rest[k];
        const SE_GDC_COORDINATE& g = work.rest_out[k].coordinate.gdc;
        *At(out.values[0], out.strides[0], p) = g.longitude;
        *At(out.values[1], out.strides[1], p) = g.latitude;
        if (out.values[2] != nullptr) *At(out.values[2], out.strides[2], p) = g.elevation;
        statuses[p] = work.rest_status[k];
    }
    for (PointRefusal& r : work.rest_refused) refused->push_back({work.rest[r.index], std::move(r.reason)});
}

void PointConverter::ConvertPoints(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                                   SE_COORD_STATUS_CODE* statuses, PointWork& work, std::vector<PointRefusal>* refused,
                                   bool ranges_first) const {
    refused->clear();
    if (count == 0) return;
    char reason[kReasonSize];

    // The points as the conversion reads them. Other than UPS points, they are read where they
    // lie, except in two cases, where they are copied first. The checks read the input again after
    // the conversion has written its results, so results written over their own input (as the
    // array call allows) would be read back as the input. And a geodetic point may have a
    // longitude to turn or a latitude to refuse, while the caller's arrays are only read.
    SE_COORD_ARRAY source = in;
    bool refused_before = false;  // a geodetic point's latitude beyond 90
    if (from_.form != SE_FORM_UPS) {
        const bool geodetic = from_.form == SE_FORM_GDC;
        const bool copy = Overlaps(in, out, count) || (geodetic && ranges_first && OutsideUsualRanges(in, count));
        if (copy) {
            work.input.resize(count);
            for (std::size_t i = 0; i < count; ++i) work.input[i] = PointAt(in, source_, i);
            source = RecordFields(work.input.data(), source_);
            if (in.values[2] == nullptr) source.values[2] = nullptr;
        }
        if (copy && geodetic) {
            work.pre_status.assign(count, SE_COORD_SUCCESS);
            work.pre_refused.clear();
            for (std::size_t i = 0; i < count; ++i) {
                SE_GDC_COORDINATE& g = work.input[i].coordinate.gdc;
                if (ReadGeodeticPosition(g.latitude, &g.longitude, reason)) continue;
                work.pre_status[i] = SE_COORD_INVALID_ORIGINAL_COORD;
                work.pre_refused.push_back({i, reason});
                refused_before = true;
            }
        }
    } else {  // UPS points to their geodetic positions, one pole or the other
        work.pre.resize(count);
        work.pre_status.resize(count);
        work.pre_refused.clear();
        for (std::size_t i = 0; i < count; ++i) {
            work.pre_status[i] = FromUps(PointAt(in, SE_UTM_COORD_SYSTEM, i), &work.pre[i], reason);
            if (work.pre_status[i] != SE_COORD_SUCCESS) work.pre_refused.push_back({i, reason});
        }
        source = RecordFields(work.pre.data(), SE_GDC_COORD_SYSTEM);
    }
    const bool pre = from_.form == SE_FORM_UPS || refused_before;  // work.pre_status holds refusals
    // Results for UPS or a forced zone stay geodetic until their last leg.
    const bool post = gdc_to_zone_ != nullptr || to_.form == SE_FORM_UPS;
    SE_COORD_ARRAY destination = out;
    if (post) {
        work.post.resize(count);
        destination = RecordFields(work.post.data(), SE_GDC_COORD_SYSTEM);
    }

    const bool round_trip = ChecksRoundTrip();
    if (round_trip) RoundTrip(count, source, work);
    if (round_trip && first_leg_is_conversion_) {
        // The geodetic positions are the results already: copied, not computed again.
        for (std::size_t i = 0; i < count; ++i) {
            const SE_GDC_COORDINATE& g = work.geodetic[i].coordinate.gdc;
            *At(destination.values[0], destination.strides[0], i) = g.longitude;
            *At(destination.values[1], destination.strides[1], i) = g.latitude;
            if (destination.values[2] != nullptr) *At(destination.values[2], destination.strides[2], i) = g.elevation;
            statuses[i] = work.round_trip[i];
        }
    } else {
        SE_ConvertCoordinateArray(constants_, count, &source, &destination, statuses);
    }

    // The same place for a UTM point past the antimeridian (see BackFromTheEdge): its longitude
    // between -180 and 180 degrees, which the legs after it take (exactly, as there).
    if (source_ == SE_UTM_COORD_SYSTEM && destination_ == SE_GDC_COORD_SYSTEM) {
        for (std::size_t i = 0; i < count; ++i) {
            double& longitude = *At(destination.values[0], destination.strides[0], i);
            if (longitude > 180.0 && longitude <= 540.0) longitude -= 360.0;
            if (longitude < -180.0 && longitude >= -540.0) longitude += 360.0;
        }
    }

    // A transverse Mercator destination's own checks, on the points' geodetic positions.
    const bool tm_check = tm_check_ != nullptr && to_geodetic_ != nullptr;
    if (tm_check) {
        if (!round_trip) {
            work.geodetic.resize(count);
            work.round_trip.resize(2 * count);
            const SE_COORD_ARRAY geodetic = RecordFields(work.geodetic.data(), SE_GDC_COORD_SYSTEM);
            SE_ConvertCoordinateArray(to_geodetic_, count, &source, &geodetic, work.round_trip.data());
        }
        work.checked.resize(count);
        work.check_status.resize(count);
        const SE_COORD_ARRAY geodetic = RecordFields(work.geodetic.data(), SE_GDC_COORD_SYSTEM);
        const SE_COORD_ARRAY checked = RecordFields(work.checked.data(), SE_TM_COORD_SYSTEM);
        SE_ConvertCoordinateArray(tm_check_, count, &geodetic, &checked, work.check_status.data());
    }

    // A forced zone's last leg for every point at once, through the array call's kernels: one
    // transverse Mercator on the zone's meridian, whatever the point's hemisphere. A point it
    // refuses is tried again alone below, for its reason.
    const bool zone_leg = post && gdc_to_zone_ != nullptr;
    if (zone_leg) {
        work.zone_plane.resize(count);
        work.zone_status.resize(count);
        const SE_COORD_ARRAY geodetic = RecordFields(work.post.data(), SE_GDC_COORD_SYSTEM);
        const SE_COORD_ARRAY plane = RecordFields(work.zone_plane.data(), SE_TM_COORD_SYSTEM);
        SE_ConvertCoordinateArray(gdc_to_zone_, count, &geodetic, &plane, work.zone_status.data());
    }

    // The checks' refusals stand before the library's: the library would convert such a point,
    // wrongly.
    const bool hemisphere = ChecksHemisphere();
    // Where only the library's statuses can refuse a point (most pairs), the points it converted
    // are passed over eight at a time.
    const bool statuses_alone = !pre && !post && !hemisphere && !round_trip && !tm_check;
    std::size_t next_pre = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (statuses_alone) {
            i = NextRefused(statuses, i, count);
            if (i == count) break;
        }
        if (!(pre && work.pre_status[i] != SE_COORD_SUCCESS) && !post && !hemisphere &&
            statuses[i] == SE_COORD_SUCCESS && (!round_trip || CameBackClose(source, work, count, i)) &&
            (!tm_check || work.check_status[i] == SE_COORD_SUCCESS)) {
            continue;
        }
        SE_COORD_STATUS_CODE status = statuses[i];
        if (pre && work.pre_status[i] != SE_COORD_SUCCESS) {
            status = work.pre_status[i];
            Say(reason, "%s", work.pre_refused[next_pre++].reason.c_str());
        } else if (const SE_COORD_3D point = PointAt(source, source_, i);
                   hemisphere && OnTheOtherHemisphere(point, reason)) {
            status = SE_COORD_INVALID_DEST_COORD;
        } else if (round_trip && work.round_trip[i] == SE_COORD_SUCCESS &&
                   CameBackElsewhere(
                       point, work.back[i],
                       BackFromTheEdge(point, work.geodetic[i], &work.back[i], work.round_trip[count + i]), reason)) {
            status = SE_COORD_INVALID_ORIGINAL_COORD;
        } else if (status != SE_COORD_SUCCESS) {
            ExplainRefusal(point, reason);
        } else if (tm_check && work.check_status[i] != SE_COORD_SUCCESS) {
            // The pair converts the point; transverse Mercator from its geodetic position does not.
            SE_COORD_3D unused{};
            SE_CONVERSION_REASON why = SE_REASON_CONVERTED;
            status = SE_ConvertCoordinateWithReason(tm_check_, &work.geodetic[i], &unused, &why);
            char text[SE_REASON_TEXT_SIZE];
            SE_ConversionReasonText(why, text, sizeof text);
            Say(reason, "%s (%s)", text, SE_CoordStatusName(status));
        } else if (post) {
            const bool projected = zone_leg && work.zone_status[i] == SE_COORD_SUCCESS;
            status = Project(work.post[i], projected ? &work.zone_plane[i] : nullptr, out, i, reason);
            if (status == SE_COORD_SUCCESS) continue;
        } else {
            continue;
        }
        statuses[i] = status;
        Unconverted(out, i);
        refused->push_back({i, reason});
    }
}

// The library's geocentric to geodetic method is a fast approximation near the Earth's surface
// (a quarter of a millimetre off in height at 4 km) and, within some 43 km of the centre, where a
// point has several normals to the ellipsoid, a closed form that gives no number or a wrong one
// (1000 0 0 came out at latitude 0, height -6293741.655, where the nearest point of the ellipsoid
// is at latitude 88.66248, 6356740.643 m away). A geocentric source is taken to its exact geodetic
// position (GeocentricToGeodetic: to a few nanometres anywhere, the nearest point of the ellipsoid
// inside the evolute too) and on from there as a geodetic point would be. A point that is no
// place (a coordinate not finite, the centre itself) keeps the library's refusal.
void PointConverter::ConvertFromGeocentric(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                                           SE_COORD_STATUS_CODE* statuses, PointWork& work,
                                           std::vector<PointRefusal>* refused) const {
    work.exact.resize(count);
    work.no_place.clear();
    work.no_place_points.clear();
    const Ellipsoid ellipsoid{centre_a_, centre_e2_};
    for (std::size_t i = 0; i < count; ++i) {
        const SE_COORD_3D point = PointAt(in, SE_GCC_COORD_SYSTEM, i);
        const double x[3] = {point.coordinate.gcc.x, point.coordinate.gcc.y, point.coordinate.gcc.z};
        double phi = 0.0, lambda = 0.0, h = 0.0;
        GeocentricToGeodetic(ellipsoid, x, phi, lambda, h);
        SE_COORD_3D& g = work.exact[i];
        g.coord_system = SE_GDC_COORD_SYSTEM;
        if (std::isfinite(phi) && std::isfinite(lambda) && std::isfinite(h)) {
            g.coordinate.gdc = {lambda * kDegreesPerRadian, phi * kDegreesPerRadian, h};
        } else {  // converted as a harmless place, and refused below for the library's reason
            g.coordinate.gdc = {0.0, 0.0, 0.0};
            work.no_place.push_back(i);
            work.no_place_points.push_back(point);  // kept: the results may be written over the input
        }
    }
    if (work.inner == nullptr) work.inner = std::make_unique<PointWork>();
    from_centre_->Convert(count, RecordFields(work.exact.data(), SE_GDC_COORD_SYSTEM), out, statuses, *work.inner,
                          refused);
    if (work.no_place.empty()) return;
    // The points with no place among the refusals, in the order of the points.
    std::vector<PointRefusal> merged;
    std::size_t next = 0;
    char reason[kReasonSize];
    const auto add_no_place = [&]() {
        const SE_COORD_3D point = work.no_place_points[next];
        const std::size_t i = work.no_place[next++];
        SE_COORD_3D unused{};
        statuses[i] = SE_ConvertCoordinateWithReason(constants_, &point, &unused, nullptr);
        if (statuses[i] == SE_COORD_SUCCESS) statuses[i] = SE_COORD_INVALID_ORIGINAL_COORD;
        ExplainRefusal(point, reason);
        Unconverted(out, i);
        merged.push_back({i, reason});
    };
    for (PointRefusal& r : *refused) {
        while (next < work.no_place.size() && work.no_place[next] < r.index) add_no_place();
        if (next < work.no_place.size() && work.no_place[next] == r.index) continue;  // refused as a harmless place?
        merged.push_back(std::move(r));
    }
    while (next < work.no_place.size()) add_no_place();
    *refused = std::move(merged);
}

SE_COORD_STATUS_CODE PointConverter::ConvertOne(const SE_COORD_3D& point, SE_COORD_3D* result, char* reason) const {
    SE_COORD_3D input = point;
    result->coord_system = RecordSystem(to_);
    SE_COORD_STATUS_CODE status = SE_COORD_FAILURE;
    PointWork work;
    std::vector<PointRefusal> refused;
    Convert(1, RecordFields(&input, RecordSystem(from_)), RecordFields(result, RecordSystem(to_)), &status, work,
            &refused);
    if (!refused.empty()) Say(reason, "%s", refused.front().reason.c_str());
    return status;
}

}  // namespace quillon::transform
