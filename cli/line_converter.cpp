// One run's conversion: the constants of the pair, created once, and for each line the reading,
// the conversion and the writing. A refused point is explained by the library's own reason, with
// the status it returned.
#include "line_converter.h"

#include "line_reader.h"

#include <quillon/se_conversion_array.h>
#include <quillon/se_reasons.h>

#include <cstring>

namespace quillon::cli {

LineConverter::~LineConverter() {
    if (constants_ != nullptr) SE_FreeConversionConstants(constants_);
    if (to_geodetic_ != nullptr) SE_FreeConversionConstants(to_geodetic_);
}

bool LineConverter::Open(const SystemSpec& from, const SystemSpec& to, const OutputStyle& style, std::string* error) {
    from_ = from;
    to_ = to;
    style_ = style;
    const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from.parameters, &to.parameters, &constants_);
    if (status == SE_COORD_SUCCESS) {
        // A polar stereographic destination takes only its own pole's hemisphere; to see which
        // hemisphere a projected or geocentric point is in, its latitude is needed first.
        if (to.form == Form::kPs && from.form != Form::kGdc && from.form != Form::kPs) {
            SE_COORD_SYSTEM_PARAMETERS geodetic{};
            geodetic.coord_system = SE_GDC_COORD_SYSTEM;
            const int datum = DatumOf(from) >= 0 ? DatumOf(from) : DatumOf(to);
            geodetic.parameters.gdc = {datum, SE_WGS84E_VDATUM, SE_METERS};
            SE_CreateConversionConstants(&from.parameters, &geodetic, &to_geodetic_);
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
    if (!ReadPoint(line, &input, &has_height, reason) || OnTheOtherHemisphere(input, reason)) return nullptr;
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

// Room for n more bytes at the end of out; returns where they start.
char* Grow(std::vector<char>& out, std::size_t n) {
    const std::size_t used = out.size();
    out.resize(used + n);
    return out.data() + used;
}

}  // namespace

void LineConverter::ConvertBatch(Batch& batch, std::size_t longest_line, const char* marker) const {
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
        if (IsCopiedLine(line)) continue;
        bool has_height = false;
        if (!ReadPoint(line, &batch.points[count], &has_height, reason) ||
            OnTheOtherHemisphere(batch.points[count], reason)) {
            batch.bad_lines.push_back({i, 0, reason});
            continue;
        }
        batch.has_height[count] = has_height;
        batch.point_of_line[i] = static_cast<std::int32_t>(count++);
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
            std::memcpy(Grow(batch.out, length), marker, length);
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
            char* p = Grow(batch.out, line.size() + 1);
            std::memcpy(p, line.data(), line.size());
            p[line.size()] = '\n';
            continue;
        }
        if (batch.statuses[point] != SE_COORD_SUCCESS) {
            ExplainRefusal(batch.points[point], reason);
            fail(i, reason);
            continue;
        }
        const std::size_t used = batch.out.size();
        char* end = WriteLine(batch.results[point], to_.form, style_, batch.has_height[point] != 0,
                              Grow(batch.out, kMaxOutputLine), reason);
        if (end == nullptr) {
            batch.out.resize(used);
            fail(i, reason);
            continue;
        }
        batch.out.resize(static_cast<std::size_t>(end - batch.out.data()));
    }
}

}  // namespace quillon::cli
