// One run's conversion: the constants of the pair, created once, and for each line the reading,
// the conversion and the writing. A refused point is explained by the library's own reason, with
// the status it returned.
#include "line_converter.h"

#include "line_reader.h"

#include <quillon/se_conversion_array.h>
#include <quillon/se_reasons.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillon::cli {
namespace {

// How far a projected point may come back from its round trip through geodetic coordinates.
// Points inside the projections' ranges come back within 2 mm (the transverse Mercator series 3.5
// degrees from their meridian); beyond where a series holds, points come back metres to
// kilometres away, or not at all.
constexpr double kRoundTripLimit = 0.05;

}  // namespace

LineConverter::~LineConverter() {
    if (constants_ != nullptr) SE_FreeConversionConstants(constants_);
    if (to_geodetic_ != nullptr) SE_FreeConversionConstants(to_geodetic_);
    if (back_ != nullptr) SE_FreeConversionConstants(back_);
    for (SE_CONVERSION_CONSTANTS* k : zone_back_) {
        if (k != nullptr) SE_FreeConversionConstants(k);
    }
}

bool LineConverter::Open(const SystemSpec& from, const SystemSpec& to, const OutputStyle& style, std::string* error) {
    from_ = from;
    to_ = to;
    style_ = style;
    const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from.parameters, &to.parameters, &constants_);
    if (status == SE_COORD_SUCCESS) {
        // The source's points on their way to geodetic coordinates: a polar stereographic
        // destination takes only its own pole's hemisphere, and a projected point must come back
        // from geodetic coordinates to where it was.
        const bool projected = from.form == Form::kUtm || from.form == Form::kMgrs || from.form == Form::kTm ||
                               from.form == Form::kLcc || from.form == Form::kPs;
        const bool same_system = from.parameters.coord_system == to.parameters.coord_system;
        SE_COORD_SYSTEM_PARAMETERS geodetic{};
        geodetic.coord_system = SE_GDC_COORD_SYSTEM;
        geodetic.parameters.gdc = {DatumOf(from) >= 0 ? DatumOf(from) : DatumOf(to), SE_WGS84E_VDATUM, SE_METERS};
        if ((to.form == Form::kPs && from.form != Form::kGdc && from.form != Form::kPs) ||
            (projected && !same_system)) {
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

bool IsCopiedLine(std::string_view line) {
    for (char c : line) {
        if (c == '#') return true;
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

bool LineConverter::ReadPoint(std::string_view line, SE_COORD_3D* input, bool* has_height, char* reason) const {
    // No field holds a NUL byte, and the grid reference reader would stop at one and ignore the
    // rest of the line; every message would show the line cut short there as well.
    if (line.find('\0') != std::string_view::npos) {
        Say(reason, "the line holds a NUL byte");
        return false;
    }
    if (!ReadLine(line, from_, style_.lonlat, input, has_height, reason)) return false;
    // A geocentric source has no height field of its own, but its result has one.
    if (from_.form == Form::kGcc) *has_height = true;
    return true;
}

bool LineConverter::OnTheOtherHemisphere(const SE_COORD_3D& input, char* reason) const {
    if (to_.form != Form::kPs || from_.form == Form::kPs) return false;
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

bool LineConverter::ChecksRoundTrip() const {
    return to_geodetic_ != nullptr && (back_ != nullptr || zone_back_[0] != nullptr);
}

const SE_CONVERSION_CONSTANTS* LineConverter::BackInto(const SE_COORD_3D& input) const {
    if (input.coord_system != SE_UTM_COORD_SYSTEM) return back_;
    const int zone = input.coordinate.utm.zone;
    return zone >= 1 && zone <= 60 ? zone_back_[static_cast<std::size_t>(zone - 1)] : nullptr;
}

bool LineConverter::CameBackElsewhere(const SE_COORD_3D& input, const SE_COORD_3D& back, SE_COORD_STATUS_CODE status,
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
    const double off = std::hypot(back_easting - easting, back_northing - northing);
    if (!(off > kRoundTripLimit)) return false;
    Say(reason, "the point is outside where the projection is accurate (it converts back %.3f m away)", off);
    return true;
}

bool LineConverter::OutsideItsAccuracy(const SE_COORD_3D& input, char* reason) const {
    if (!ChecksRoundTrip()) return false;
    const SE_CONVERSION_CONSTANTS* back_into = BackInto(input);
    SE_COORD_3D geodetic{}, back{};
    // A point that does not convert says why in the conversion itself.
    if (back_into == nullptr ||
        SE_ConvertCoordinateWithReason(to_geodetic_, &input, &geodetic, nullptr) != SE_COORD_SUCCESS) {
        return false;
    }
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(back_into, &geodetic, &back, nullptr);
    return CameBackElsewhere(input, back, status, reason);
}

void LineConverter::ExplainRefusal(const SE_COORD_3D& input, char* reason) const {
    // Converted again, alone, for the library's reason: refusals are rare, and the array call
    // gives statuses only.
    SE_COORD_3D output{};
    SE_CONVERSION_REASON why = SE_REASON_CONVERTED;
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(constants_, &input, &output, &why);
    char text[SE_REASON_TEXT_SIZE];
    SE_ConversionReasonText(why, text, sizeof text);
    Say(reason, "%s (%s)", text, SE_CoordStatusName(status));
}

char* LineConverter::Convert(std::string_view line, char* out, char reason[kReasonSize]) const {
    SE_COORD_3D input{};
    bool has_height = false;
    if (!ReadPoint(line, &input, &has_height, reason) || OnTheOtherHemisphere(input, reason) ||
        OutsideItsAccuracy(input, reason)) {
        return nullptr;
    }
    // Converted without the library's diagnostics: a refused line gets one error line of ours,
    // with the library's reason and status.
    SE_COORD_3D output{};
    if (SE_ConvertCoordinateWithReason(constants_, &input, &output, nullptr) != SE_COORD_SUCCESS) {
        ExplainRefusal(input, reason);
        return nullptr;
    }
    return WriteLine(output, to_.form, style_, has_height, out, reason);
}

namespace {

// The three numbers (and UTM's zone and hemisphere) of each record of a coordinate array, as the
// array call reads and writes them.
SE_COORD_ARRAY FieldsOf(std::vector<SE_COORD_3D>& records, SE_COORD_SYSTEM_ENUM system) {
    SE_COORD_ARRAY array{};
    SE_COORD_3D& first = records.front();
    constexpr std::size_t kStride = sizeof(SE_COORD_3D);
    if (system == SE_UTM_COORD_SYSTEM) {
        array.values[0] = &first.coordinate.utm.easting;
        array.values[1] = &first.coordinate.utm.northing;
        array.values[2] = &first.coordinate.utm.elevation;
        array.zones = &first.coordinate.utm.zone;
        array.zone_stride = kStride;
        array.hemispheres = &first.coordinate.utm.hemisphere;
        array.hemisphere_stride = kStride;
    } else {  // GDC, GCC, TM, LCC and PS keep three doubles from the start
        array.values[0] = &first.coordinate.gcc.x;
        array.values[1] = &first.coordinate.gcc.y;
        array.values[2] = &first.coordinate.gcc.z;
    }
    array.strides[0] = array.strides[1] = array.strides[2] = kStride;
    return array;
}

// The same fields from point first on.
SE_COORD_ARRAY Offset(SE_COORD_ARRAY array, std::size_t first) {
    for (int f = 0; f < 3; ++f) {
        array.values[f] =
            reinterpret_cast<double*>(reinterpret_cast<unsigned char*>(array.values[f]) + first * array.strides[f]);
    }
    if (array.zones != nullptr) array.zones += first * array.zone_stride;
    if (array.hemispheres != nullptr) {
        array.hemispheres = reinterpret_cast<SE_HEMISPHERE_ENUM*>(reinterpret_cast<unsigned char*>(array.hemispheres) +
                                                                  first * array.hemisphere_stride);
    }
    return array;
}

}  // namespace

void LineConverter::ConvertBatch(Batch& batch, std::size_t longest_line, const char* marker,
                                 unsigned long long header_lines) const {
    const std::size_t lines = batch.lines();
    batch.points.resize(lines);
    batch.has_height.resize(lines);
    batch.point_of_line.assign(lines, -1);
    batch.failures.clear();
    batch.bad_lines.clear();
    batch.out.clear();
    char reason[kReasonSize];

    // Read every line: its point, or why it has none.
    std::size_t count = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        if (batch.too_long[i]) {
            Say(reason, "the line is longer than %zu bytes", longest_line);
            batch.bad_lines.push_back({i, 0, reason});
            continue;
        }
        const std::string_view line = batch.Line(i);
        if (batch.first_line + i <= header_lines || IsCopiedLine(line)) continue;  // copied as it stands
        bool has_height = false;
        if (!ReadPoint(line, &batch.points[count], &has_height, reason) ||
            OnTheOtherHemisphere(batch.points[count], reason)) {
            batch.bad_lines.push_back({i, 0, reason});
            continue;
        }
        batch.has_height[count] = has_height;
        batch.point_of_line[i] = static_cast<std::int32_t>(count++);
    }

    // A projected point must come back to itself from its geodetic position: the whole batch to
    // geodetic coordinates, then back into its projection (UTM points into their own zones, a run
    // of one zone at a time).
    if (ChecksRoundTrip() && count > 0) {
        batch.points.resize(count);
        batch.geodetic.resize(count);
        batch.back.resize(count);
        batch.round_trip.resize(2 * count);
        SE_COORD_STATUS_CODE* to_geodetic = batch.round_trip.data();
        SE_COORD_STATUS_CODE* back = to_geodetic + count;
        const SE_COORD_ARRAY in = FieldsOf(batch.points, from_.parameters.coord_system);
        const SE_COORD_ARRAY geodetic = FieldsOf(batch.geodetic, SE_GDC_COORD_SYSTEM);
        SE_ConvertCoordinateArray(to_geodetic_, count, &in, &geodetic, to_geodetic);
        if (from_.parameters.coord_system != SE_UTM_COORD_SYSTEM) {
            SE_COORD_ARRAY to = FieldsOf(batch.back, SE_TM_COORD_SYSTEM);
            SE_ConvertCoordinateArray(back_, count, &geodetic, &to, back);
        } else {
            // UTM points go back into their own zones: ordered by zone (a counting sort), each
            // zone's run through its own constants, and the results put back in place.
            std::array<std::size_t, 62> start{};  // zones 0 (none) .. 60, and the end
            for (std::size_t j = 0; j < count; ++j) {
                const int zone = batch.points[j].coordinate.utm.zone;
                ++start[static_cast<std::size_t>(zone >= 1 && zone <= 60 ? zone : 0) + 1];
            }
            for (std::size_t z = 1; z < start.size(); ++z) start[z] += start[z - 1];
            batch.order.resize(count);
            std::array<std::size_t, 61> next{};
            std::copy(start.begin(), start.end() - 1, next.begin());
            for (std::size_t j = 0; j < count; ++j) {
                const int zone = batch.points[j].coordinate.utm.zone;
                batch.order[next[static_cast<std::size_t>(zone >= 1 && zone <= 60 ? zone : 0)]++] = j;
            }
            batch.sorted.resize(count);
            batch.sorted_back.resize(count);
            batch.sorted_status.resize(count);
            for (std::size_t k = 0; k < count; ++k) batch.sorted[k] = batch.geodetic[batch.order[k]];
            for (std::size_t z = 0; z <= 60; ++z) {
                const std::size_t first = start[z], end = start[z + 1];
                if (first == end) continue;
                if (z == 0) {  // no such zone: nothing to go back into
                    for (std::size_t k = first; k < end; ++k) batch.sorted_status[k] = SE_COORD_FAILURE;
                    continue;
                }
                const SE_COORD_ARRAY from = Offset(FieldsOf(batch.sorted, SE_GDC_COORD_SYSTEM), first);
                const SE_COORD_ARRAY to = Offset(FieldsOf(batch.sorted_back, SE_TM_COORD_SYSTEM), first);
                SE_ConvertCoordinateArray(zone_back_[z - 1], end - first, &from, &to, &batch.sorted_status[first]);
            }
            for (std::size_t k = 0; k < count; ++k) {
                batch.back[batch.order[k]] = batch.sorted_back[k];
                back[batch.order[k]] = batch.sorted_status[k];
            }
        }
        bool refused = false;
        for (std::size_t line = 0; line < lines; ++line) {
            const std::int32_t j = batch.point_of_line[line];
            if (j < 0 || to_geodetic[j] != SE_COORD_SUCCESS) continue;  // the conversion says why
            if (CameBackElsewhere(batch.points[j], batch.back[j], back[j], reason)) {
                batch.bad_lines.push_back({line, 0, reason});
                batch.point_of_line[line] = -1;
                refused = true;
            }
        }
        if (refused) {
            std::sort(batch.bad_lines.begin(), batch.bad_lines.end(),
                      [](const Batch::Failure& a, const Batch::Failure& b) { return a.line < b.line; });
        }
    }

    // Convert them all at once.
    batch.results.resize(count);
    batch.statuses.resize(count);
    if (count > 0) {
        batch.points.resize(count);
        const SE_COORD_ARRAY in = FieldsOf(batch.points, from_.parameters.coord_system);
        const SE_COORD_ARRAY out = FieldsOf(batch.results, to_.parameters.coord_system);
        SE_ConvertCoordinateArray(constants_, count, &in, &out, batch.statuses.data());
    }

    // Write the lines in order: results, copied lines, and a marker for each failure.
    std::size_t next_bad = 0;
    const auto fail = [&](std::size_t line, const char* why) {
        batch.failures.push_back({line, batch.out.size(), why});
        if (marker != nullptr) {
            const std::size_t length = std::strlen(marker);
            std::memcpy(batch.out.Append(length), marker, length);
        }
    };
    for (std::size_t i = 0; i < lines; ++i) {
        if (next_bad < batch.bad_lines.size() && batch.bad_lines[next_bad].line == i) {
            fail(i, batch.bad_lines[next_bad++].reason.c_str());
            continue;
        }
        const std::int32_t point = batch.point_of_line[i];
        if (point < 0) {
            const std::string_view line = batch.Line(i);
            char* p = batch.out.Append(line.size() + 1);
            std::memcpy(p, line.data(), line.size());
            p[line.size()] = '\n';
            continue;
        }
        if (batch.statuses[point] != SE_COORD_SUCCESS) {
            ExplainRefusal(batch.points[point], reason);
            fail(i, reason);
            continue;
        }
        char* end = WriteLine(batch.results[point], to_.form, style_, batch.has_height[point] != 0,
                              batch.out.Room(kMaxOutputLine), reason);
        if (end == nullptr) {
            fail(i, reason);
            continue;
        }
        batch.out.Commit(end);
    }
}

}  // namespace quillon::cli
