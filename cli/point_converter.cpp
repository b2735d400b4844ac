// The checks that keep a conversion from printing positions that are not real, and the bulk
// conversion around them. A refused point is explained by the library's own reason, with the
// status it returned.
#include "point_converter.h"

#include <quillon/se_conversion_steps.h>
#include <quillon/se_reasons.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quillon::cli {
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

}  // namespace

SE_COORD_ARRAY RecordFields(SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system) {
    SE_COORD_ARRAY array{};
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

PointConverter::~PointConverter() {
    if (constants_ != nullptr) SE_FreeConversionConstants(constants_);
    if (to_geodetic_ != nullptr) SE_FreeConversionConstants(to_geodetic_);
    if (back_ != nullptr) SE_FreeConversionConstants(back_);
    for (SE_CONVERSION_CONSTANTS* k : zone_back_) {
        if (k != nullptr) SE_FreeConversionConstants(k);
    }
}

bool PointConverter::Open(const SystemSpec& from, const SystemSpec& to, std::string* error) {
    from_ = from;
    to_ = to;
    const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from.parameters, &to.parameters, &constants_);
    if (status != SE_COORD_SUCCESS) {
        constants_ = nullptr;
        switch (status) {
        case SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS:
            *error = "the --from system's parameters are not valid (see the messages above)";
            break;
        case SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS:
            *error = "the --to system's parameters are not valid (see the messages above)";
            break;
        case SE_COORD_UNSUPPORTED:
            *error =
                "this pair of systems does not convert (for the same system on both sides, the datums, "
                "origin and scale factor must agree)";
            break;
        default: *error = "the conversion could not be prepared"; break;
        }
        *error += std::string(" (") + SE_CoordStatusName(status) + ")";
        return false;
    }
    // The source's points on their way to geodetic coordinates: a polar stereographic destination
    // takes only its own pole's hemisphere, and a projected point must come back from geodetic
    // coordinates to where it was.
    const bool projected = from.form == Form::kUtm || from.form == Form::kMgrs || from.form == Form::kTm ||
                           from.form == Form::kLcc || from.form == Form::kPs;
    const bool same_system = from.parameters.coord_system == to.parameters.coord_system;
    SE_COORD_SYSTEM_PARAMETERS geodetic{};
    geodetic.coord_system = SE_GDC_COORD_SYSTEM;
    geodetic.parameters.gdc = {DatumOf(from) >= 0 ? DatumOf(from) : DatumOf(to), SE_WGS84E_VDATUM, SE_METERS};
    if ((to.form == Form::kPs && from.form != Form::kGdc && from.form != Form::kPs) || (projected && !same_system)) {
        SE_CreateConversionConstants(&from.parameters, &geodetic, &to_geodetic_);
    }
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
                SE_CreateConversionConstants(&geodetic, &tm, &zone_back_[static_cast<std::size_t>(zone - 1)]);
            }
        } else {
            SE_COORD_SYSTEM_PARAMETERS plane = from.parameters;  // the same projection, in metres
            plane.parameters.tm.distance_units = SE_METERS;
            if (from.form == Form::kLcc) plane.parameters.lcc.distance_units = SE_METERS;
            if (from.form == Form::kPs) plane.parameters.ps.distance_units = SE_METERS;
            SE_CreateConversionConstants(&geodetic, &plane, &back_);
        }
    }
    return true;
}

bool PointConverter::ChecksHemisphere() const { return to_.form == Form::kPs && from_.form != Form::kPs; }

bool PointConverter::ChecksRoundTrip() const {
    return to_geodetic_ != nullptr && (back_ != nullptr || zone_back_[0] != nullptr);
}

bool PointConverter::OnTheOtherHemisphere(const SE_COORD_3D& input, char* reason) const {
    double latitude = input.coordinate.gdc.latitude;
    if (from_.form != Form::kGdc) {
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

void PointConverter::Convert(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                             SE_COORD_STATUS_CODE* statuses, PointWork& work,
                             std::vector<PointRefusal>* refused) const {
    refused->clear();
    if (count == 0) return;
    const bool round_trip = ChecksRoundTrip();
    if (round_trip) RoundTrip(count, in, work);
    SE_ConvertCoordinateArray(constants_, count, &in, &out, statuses);

    // The checks' refusals stand before the library's: the library would convert such a point,
    // wrongly.
    const SE_COORD_SYSTEM_ENUM source = from_.parameters.coord_system;
    const bool hemisphere = ChecksHemisphere();
    char reason[kReasonSize];
    for (std::size_t i = 0; i < count; ++i) {
        if (!hemisphere && !round_trip && statuses[i] == SE_COORD_SUCCESS) continue;
        const SE_COORD_3D point = PointAt(in, source, i);
        SE_COORD_STATUS_CODE status = statuses[i];
        if (hemisphere && OnTheOtherHemisphere(point, reason)) {
            status = SE_COORD_INVALID_DEST_COORD;
        } else if (round_trip && work.round_trip[i] == SE_COORD_SUCCESS &&
                   CameBackElsewhere(point, work.back[i], work.round_trip[count + i], reason)) {
            status = SE_COORD_INVALID_ORIGINAL_COORD;
        } else if (status != SE_COORD_SUCCESS) {
            ExplainRefusal(point, reason);
        } else {
            continue;
        }
        statuses[i] = status;
        Unconverted(out, i);
        refused->push_back({i, reason});
    }
}

SE_COORD_STATUS_CODE PointConverter::ConvertOne(const SE_COORD_3D& point, SE_COORD_3D* result, char* reason) const {
    SE_COORD_3D input = point;
    result->coord_system = to_.parameters.coord_system;
    SE_COORD_STATUS_CODE status = SE_COORD_FAILURE;
    PointWork work;
    std::vector<PointRefusal> refused;
    Convert(1, RecordFields(&input, from_.parameters.coord_system), RecordFields(result, to_.parameters.coord_system),
            &status, work, &refused);
    if (!refused.empty()) Say(reason, "%s", refused.front().reason.c_str());
    return status;
}

}  // namespace quillon::cli
