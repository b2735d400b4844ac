// Reading, converting and writing one line with the constants of the run.
//
// A line is read into an SE_COORD_3D of the source system, checked the way convert checks it
// (without the library's diagnostics, so that one bad line gives one error line), converted, and
// written in the destination's layout. Every failure ends in a reason that names the field or the
// rule that was broken, and, where the library refused, the status it returned.
#include "line_converter.h"

#include <quillon/grid_reference.h>
#include <quillon/grid_reference_decode.h>
#include <quillon/se_validation.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quillon::cli {
namespace {

constexpr const char *kStatusNames[] = {
    "SE_COORD_SUCCESS",
    "SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS",
    "SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS",
    "SE_COORD_INVALID_ORIGINAL_COORD",
    "SE_COORD_INVALID_COORD_SYSTEM_PAIR",
    "SE_COORD_INVALID_DEST_COORD",
    "SE_COORD_UNSUPPORTED",
    "SE_COORD_FAILURE",
};

// What went wrong in a grid reference, by MIL_GRID_PARSE_STATUS.
constexpr const char *kGridReferenceProblems[] = {
    "",
    "no UTM zone 1..60 at its start",
    "no latitude band letter C..X (without I and O) after the zone",
    "its column letter is not one of this zone's 100 km columns",
    "its row letter is not one of A..V",
    "its digits are not 1 to 5 for each of easting and northing",
    "no 100 km square of its row letter lies in its latitude band",
};

// The UTM limits of latitude and of easting and northing of a UTM input, as the conversion applies them.
constexpr double kUtmSouthLimit = -80.0;
constexpr double kUtmNorthLimit = 84.0;
constexpr double kUtmMinEasting = 100000.0;
constexpr double kUtmMaxEasting = 900000.0;
constexpr double kUtmMaxNorthing = 10000000.0;
constexpr double kTmLongitudeReach = 3.5;
constexpr double kNearCentre = 50000.0;  // square metres

char *Put(char *p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char *PutFixed(char *p, double value, int decimals) {
    // kMaxOutputLine leaves room for the widest fixed form of a finite double.
    return std::to_chars(p, p + 400, value, std::chars_format::fixed, decimals).ptr;
}

template <typename... Args>
void Say(char *reason, const char *format, Args... args) {
    std::snprintf(reason, kReasonSize, format, args...);
}

// A field for a message: at most 60 characters of it.
int Shown(std::string_view text) { return static_cast<int>(text.size() < 60 ? text.size() : 60); }

}  // namespace

const char *StatusName(SE_COORD_STATUS_CODE status) {
    return (status >= 0 && status <= SE_COORD_FAILURE) ? kStatusNames[status] : "unknown status";
}

LineConverter::~LineConverter() {
    if (constants_ != nullptr) SE_FreeConversionConstants(constants_);
}

bool LineConverter::Open(const SystemSpec &from, const SystemSpec &to, const OutputStyle &style, std::string *error) {
    from_ = from;
    to_ = to;
    style_ = style;
    const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from.parameters, &to.parameters, &constants_);
    if (status == SE_COORD_SUCCESS) return true;
    constants_ = nullptr;
    switch (status) {
    case SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS:
        *error = "the --from system's parameters are not valid (see the messages above)";
        break;
    case SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS:
        *error = "the --to system's parameters are not valid (see the messages above)";
        break;
    case SE_COORD_UNSUPPORTED:
        *error = "this pair of systems does not convert (for the same system on both sides, the datums, "
                 "origin and scale factor must agree)";
        break;
    default: *error = "the conversion could not be prepared"; break;
    }
    *error += std::string(" (") + StatusName(status) + ")";
    return false;
}

bool LineConverter::ReadGeodetic(const Fields &fields, SE_COORD_3D *input, bool *has_height, char *reason) const {
    // Gather the angles, attaching a hemisphere letter written as a field of its own ("45d30m N").
    std::string_view angle_text[2];
    char separate_letter[2] = {0, 0};
    int angles = 0;
    int i = 0;
    for (; i < fields.count && angles < 2; ++i) {
        angle_text[angles] = fields.field[i];
        if (i + 1 < fields.count && IsHemisphereLetter(fields.field[i + 1])) separate_letter[angles] = fields.field[++i][0];
        ++angles;
    }
    const int extra = fields.count - i;
    if (angles < 2 || extra > 1 || fields.overflow) {
        Say(reason, "expected %s [height], found %s%d field%s", style_.lonlat ? "longitude latitude" : "latitude longitude",
            fields.overflow ? "more than " : "", fields.count, fields.count == 1 ? "" : "s");
        return false;
    }

    double value[2];
    char letter[2];
    for (int k = 0; k < 2; ++k) {
        const char *problem = ParseAngle(angle_text[k], &value[k], &letter[k]);
        if (problem == nullptr && separate_letter[k] != 0) {
            if (letter[k] != 0 || angle_text[k][0] == '-' || angle_text[k][0] == '+') {
                problem = "a sign or hemisphere letter and a second hemisphere letter";
            } else {
                letter[k] = separate_letter[k];
                if (letter[k] == 'S' || letter[k] == 'W') value[k] = -value[k];
            }
        }
        if (problem != nullptr) {
            const char letter_apart[3] = {separate_letter[k] ? ' ' : '\0', separate_letter[k], '\0'};
            Say(reason, "'%.*s%s' is not an angle: %s", Shown(angle_text[k]), angle_text[k].data(), letter_apart,
                problem);
            return false;
        }
    }

    // Field order, unless both hemisphere letters say otherwise; a single letter on the wrong
    // field is a mistake, not a reason to swap.
    int lat = style_.lonlat ? 1 : 0;
    auto is_ns = [](char c) { return c == 'N' || c == 'S'; };
    auto is_ew = [](char c) { return c == 'E' || c == 'W'; };
    if (is_ew(letter[lat]) && is_ns(letter[1 - lat])) lat = 1 - lat;
    if (is_ew(letter[lat]) || is_ns(letter[1 - lat])) {
        Say(reason, "hemisphere letters %c and %c do not name one latitude and one longitude",
            letter[0] ? letter[0] : '-', letter[1] ? letter[1] : '-');
        return false;
    }

    double height = 0.0;
    *has_height = extra == 1;
    if (*has_height && !ParseNumber(fields.field[i], &height)) {
        Say(reason, "height '%.*s' is not a number", Shown(fields.field[i]), fields.field[i].data());
        return false;
    }
    input->coord_system = SE_GDC_COORD_SYSTEM;
    input->coordinate.gdc = {value[1 - lat], value[lat], height};
    return true;
}

bool LineConverter::ReadUtm(const Fields &fields, SE_COORD_3D *input, bool *has_height,
                            char *reason) const {
    const std::string_view first = fields.field[0];
    // "32N 578815.3 4983436.8 [h]" or "32 N 578815.3 4983436.8 [h]"; anything else is a grid reference.
    const bool zone_then_letter = fields.count >= 2 && IsHemisphereLetter(fields.field[1]) &&
                                  !first.empty() && first.size() <= 2 && first.back() >= '0' && first.back() <= '9';
    const bool zone_with_letter = first.size() >= 2 && first.size() <= 3 &&
                                  (first.back() == 'N' || first.back() == 'S' || first.back() == 'n' ||
                                   first.back() == 's') &&
                                  first[0] >= '0' && first[0] <= '9' && fields.count >= 2 &&
                                  ParseNumber(fields.field[1], &input->coordinate.utm.easting);
    if (zone_then_letter || zone_with_letter) {
        const int numbers_at = zone_then_letter ? 2 : 1;
        const int numbers = fields.count - numbers_at;
        if (numbers < 2 || numbers > 3 || fields.overflow) {
            Say(reason, "expected zone hemisphere easting northing [height], found %s%d field%s",
                fields.overflow ? "more than " : "", fields.count, fields.count == 1 ? "" : "s");
            return false;
        }
        int zone = 0;
        bool southern = false;
        const char *problem =
            ParseZone(first, zone_then_letter ? fields.field[1] : std::string_view(), &zone, &southern);
        if (problem != nullptr) {
            Say(reason, "'%.*s': %s", Shown(first), first.data(), problem);
            return false;
        }
        double v[3] = {0, 0, 0};
        static constexpr const char *kNames[] = {"easting", "northing", "height"};
        for (int k = 0; k < numbers; ++k) {
            const std::string_view f = fields.field[numbers_at + k];
            if (!ParseNumber(f, &v[k])) {
                Say(reason, "%s '%.*s' is not a number", kNames[k], Shown(f), f.data());
                return false;
            }
        }
        *has_height = numbers == 3;
        input->coord_system = SE_UTM_COORD_SYSTEM;
        input->coordinate.utm.zone = static_cast<uint8_t>(zone);
        input->coordinate.utm.easting = v[0];
        input->coordinate.utm.northing = v[1];
        input->coordinate.utm.elevation = v[2];
        input->coordinate.utm.hemisphere = southern ? SE_SOUTHERN_HEMISPHERE : SE_NORTHERN_HEMISPHERE;
        return true;
    }

    // A grid reference, with or without blanks, and perhaps a height after it. Read as a whole
    // line first (so "18SUJ 2348 0648" is four digits per axis), then without its last field.
    if (fields.overflow) {
        Say(reason, "too many fields for a grid reference [height]");
        return false;
    }
    const char *start = first.data();
    const std::string_view last = fields.field[fields.count - 1];
    const std::string_view whole(start, static_cast<size_t>(last.data() + last.size() - start));
    int zone = 0, northern = 0, precision = 0;
    double easting = 0, northing = 0;
    MIL_GRID_PARSE_STATUS status =
        ParseMilGridReference(whole.data(), whole.size(), &zone, &northern, &easting, &northing, &precision);
    double height = 0.0;
    *has_height = false;
    if (status != MIL_GRID_PARSE_OK && fields.count >= 2) {
        const std::string_view before = fields.field[fields.count - 2];
        const std::string_view shorter(start, static_cast<size_t>(before.data() + before.size() - start));
        const MIL_GRID_PARSE_STATUS without_last = ParseMilGridReference(
            shorter.data(), shorter.size(), &zone, &northern, &easting, &northing, &precision);
        if (without_last == MIL_GRID_PARSE_OK) {
            if (!ParseNumber(last, &height)) {
                Say(reason, "height '%.*s' is not a number", Shown(last), last.data());
                return false;
            }
            *has_height = true;
        }
        if (without_last == MIL_GRID_PARSE_OK || without_last != MIL_GRID_PARSE_BAD_DIGITS) status = without_last;
    }
    if (status != MIL_GRID_PARSE_OK) {
        if (fields.count <= 2 && first.size() <= 3) {
            Say(reason, "expected zone hemisphere easting northing [height] or a grid reference");
        } else {
            Say(reason, "'%.*s' is not a grid reference: %s", Shown(whole), whole.data(),
                kGridReferenceProblems[status]);
        }
        return false;
    }
    input->coord_system = SE_UTM_COORD_SYSTEM;
    input->coordinate.utm.zone = static_cast<uint8_t>(zone);
    // The decoded position carries no false origin of its own; the system's is taken off here.
    input->coordinate.utm.easting = easting - from_.parameters.parameters.utm.false_easting;
    input->coordinate.utm.northing = northing - from_.parameters.parameters.utm.false_northing;
    input->coordinate.utm.elevation = height;
    input->coordinate.utm.hemisphere = northern ? SE_NORTHERN_HEMISPHERE : SE_SOUTHERN_HEMISPHERE;
    return true;
}

bool LineConverter::ReadInput(std::string_view line, SE_COORD_3D *input, bool *has_height, char *reason) const {
    Fields fields;
    SplitFields(line, &fields);
    switch (from_.form) {
    case Form::kGdc: return ReadGeodetic(fields, input, has_height, reason);
    case Form::kUtm:
    case Form::kMgrs:
        if (fields.count == 0) break;
        return ReadUtm(fields, input, has_height, reason);
    case Form::kGcc:
    case Form::kTm:
    case Form::kLcc:
    case Form::kPs: {
        const bool gcc = from_.form == Form::kGcc;
        const int least = gcc ? 3 : 2;
        if (fields.count < least || fields.count > 3 || fields.overflow) {
            Say(reason, "expected %s, found %s%d field%s", gcc ? "x y z" : "easting northing [height]",
                fields.overflow ? "more than " : "", fields.count, fields.count == 1 ? "" : "s");
            return false;
        }
        double v[3] = {0, 0, 0};
        static constexpr const char *kGccNames[] = {"x", "y", "z"};
        static constexpr const char *kPlaneNames[] = {"easting", "northing", "height"};
        for (int k = 0; k < fields.count; ++k) {
            if (!ParseNumber(fields.field[k], &v[k])) {
                Say(reason, "%s '%.*s' is not a number", gcc ? kGccNames[k] : kPlaneNames[k], Shown(fields.field[k]),
                    fields.field[k].data());
                return false;
            }
        }
        *has_height = fields.count == 3;
        input->coord_system = from_.parameters.coord_system;
        if (gcc) {
            input->coordinate.gcc = {v[0], v[1], v[2]};
        } else {
            input->coordinate.tm = {v[0], v[1], v[2]};  // TM, LCC and PS coordinates share one layout
        }
        return true;
    }
    }
    Say(reason, "expected zone hemisphere easting northing [height] or a grid reference");
    return false;
}

void LineConverter::ExplainRefusal(SE_COORD_STATUS_CODE status, const SE_COORD_3D &in, bool refused_by_check,
                                   char *reason) const {
    const Form to = to_.form;
    const bool to_utm = to == Form::kUtm || to == Form::kMgrs;
    const char *name = StatusName(status);
    if (in.coord_system == SE_GDC_COORD_SYSTEM) {
        const double lat = in.coordinate.gdc.latitude;
        const double lon = in.coordinate.gdc.longitude;
        if (refused_by_check) {
            if (!(lat + 0.0005 >= -90.0 && lat - 0.0005 <= 90.0)) {
                return Say(reason, "latitude %.15g is outside -90..90 (%s)", lat, name);
            }
            return Say(reason, "longitude %.15g is outside -180..180 (%s)", lon, name);
        }
        const bool dest_refused = status == SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS;
        const bool input_refused = status == SE_COORD_INVALID_ORIGINAL_COORD;
        if (to_utm && dest_refused && (lat > kUtmNorthLimit || lat < kUtmSouthLimit)) {
            return Say(reason, "latitude %.15g is outside the UTM range -80..84 (%s)", lat, name);
        }
        if (to == Form::kTm && input_refused && (lat > kUtmNorthLimit || lat < kUtmSouthLimit)) {
            return Say(reason, "latitude %.15g is outside the transverse Mercator range -80..84 (%s)", lat, name);
        }
        if (to == Form::kTm && input_refused) {
            return Say(reason, "longitude %.15g is more than %.1f degrees from the central meridian %.15g (%s)", lon,
                       kTmLongitudeReach, to_.parameters.parameters.tm.longitude, name);
        }
        if (to == Form::kPs && dest_refused) {
            return Say(reason,
                       "latitude %.15g is between -80 and 84, which polar stereographic does not cover (%s)", lat,
                       name);
        }
    }
    if (in.coord_system == SE_UTM_COORD_SYSTEM && status == SE_COORD_INVALID_ORIGINAL_COORD && !refused_by_check) {
        const SE_UTM_PARAMETERS &p = from_.parameters.parameters.utm;
        const double e = p.false_easting + in.coordinate.utm.easting;
        const double n = p.false_northing + in.coordinate.utm.northing;
        if (e < kUtmMinEasting || e > kUtmMaxEasting) {
            return Say(reason, "easting %.15g is outside the UTM range 100000..900000 (%s)", e, name);
        }
        if (n < 0.0 || n > kUtmMaxNorthing) {
            return Say(reason, "northing %.15g is outside the UTM range 0..10000000 (%s)", n, name);
        }
    }
    if (in.coord_system == SE_GCC_COORD_SYSTEM) {
        const SE_GCC_COORDINATE &c = in.coordinate.gcc;
        if (status == SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS && c.x == 0 && c.y == 0 && c.z == 0) {
            return Say(reason, "the centre of the Earth has no latitude or longitude (%s)", name);
        }
        // The exact method refuses points within sqrt(50000) m of the centre; anything else the
        // second stage refused.
        if (status == SE_COORD_INVALID_ORIGINAL_COORD && c.x * c.x + c.y * c.y + c.z * c.z < kNearCentre) {
            return Say(reason, "the point is too close to the centre of the Earth (%s)", name);
        }
    }
    // A two-stage conversion refused in its second stage: the geodetic position in between is the cause.
    if (to_utm && status == SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS) {
        return Say(reason, "the point's latitude is outside the UTM range -80..84 (%s)", name);
    }
    if (to == Form::kPs && status == SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS) {
        return Say(reason, "the point's latitude is between -80 and 84, which polar stereographic does not cover (%s)",
                   name);
    }
    if (to == Form::kTm && status == SE_COORD_INVALID_ORIGINAL_COORD && in.coord_system != SE_GDC_COORD_SYSTEM) {
        return Say(reason, "the point's geodetic position is outside the range of the second step (%s)", name);
    }
    if (status == SE_COORD_INVALID_ORIGINAL_COORD) {
        return Say(reason, "the point's geodetic position is outside -90..90, -180..180 (%s)", name);
    }
    Say(reason, "the library refused the point (%s)", name);
}

namespace {

// Whether the values of a GDC, GCC, projected or UTM coordinate are all finite.
bool FiniteCoordinate(const SE_COORD_3D &c) {
    const auto finite = [](double a, double b, double d) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(d); };
    switch (c.coord_system) {
    case SE_GDC_COORD_SYSTEM: return finite(c.coordinate.gdc.longitude, c.coordinate.gdc.latitude, c.coordinate.gdc.elevation);
    case SE_GCC_COORD_SYSTEM: return finite(c.coordinate.gcc.x, c.coordinate.gcc.y, c.coordinate.gcc.z);
    case SE_UTM_COORD_SYSTEM: return finite(c.coordinate.utm.easting, c.coordinate.utm.northing, c.coordinate.utm.elevation);
    case SE_TM_COORD_SYSTEM:
    case SE_LCC_COORD_SYSTEM:
    case SE_PS_COORD_SYSTEM: return finite(c.coordinate.tm.easting, c.coordinate.tm.northing, c.coordinate.tm.elevation);
    default: return true;
    }
}

}  // namespace

char *LineConverter::WriteOutput(const SE_COORD_3D &out, bool has_height, char *p, char *reason) const {
    const int ang = style_.angle_decimals;
    const int met = style_.metre_decimals;
    const char sep = style_.separator;
    auto finite = [](double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); };
    switch (to_.form) {
    case Form::kGdc: {
        const SE_GDC_COORDINATE &g = out.coordinate.gdc;
        if (!finite(g.latitude, g.longitude, g.elevation)) break;
        p = PutFixed(p, style_.lonlat ? g.longitude : g.latitude, ang);
        *p++ = sep;
        p = PutFixed(p, style_.lonlat ? g.latitude : g.longitude, ang);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, g.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    case Form::kGcc: {
        const SE_GCC_COORDINATE &g = out.coordinate.gcc;
        if (!finite(g.x, g.y, g.z)) break;
        p = PutFixed(p, g.x, met);
        *p++ = sep;
        p = PutFixed(p, g.y, met);
        *p++ = sep;
        p = PutFixed(p, g.z, met);
        *p++ = '\n';
        return p;
    }
    case Form::kUtm: {
        const SE_UTM_COORDINATE &u = out.coordinate.utm;
        if (!finite(u.easting, u.northing, u.elevation)) break;
        p = std::to_chars(p, p + 4, static_cast<unsigned>(u.zone)).ptr;
        *p++ = u.hemisphere == SE_SOUTHERN_HEMISPHERE ? 'S' : 'N';
        *p++ = sep;
        p = PutFixed(p, u.easting, met);
        *p++ = sep;
        p = PutFixed(p, u.northing, met);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, u.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    case Form::kMgrs: {
        const SE_UTM_COORDINATE &u = out.coordinate.utm;
        if (!finite(u.easting, u.northing, u.elevation)) break;
        // Whole metres, truncated toward zero, as the grid reference text takes them.
        char text[kMilGridReferenceSize];
        const bool in_range = u.easting >= kUtmMinEasting && u.easting < kUtmMaxEasting && u.northing >= 0.0 &&
                              u.northing <= kUtmMaxNorthing;
        if (!in_range || FormatMilGridReference(0, u.zone, u.hemisphere == SE_NORTHERN_HEMISPHERE,
                                                static_cast<int>(u.easting), static_cast<int>(u.northing),
                                                style_.mgrs_precision, text) != 0) {
            Say(reason, "UTM %u%c %.3f %.3f has no grid reference (easting 100000..899999, northing 0 or more)",
                static_cast<unsigned>(u.zone), u.hemisphere == SE_SOUTHERN_HEMISPHERE ? 'S' : 'N', u.easting,
                u.northing);
            return nullptr;
        }
        p = Put(p, text);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, u.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    case Form::kTm:
    case Form::kLcc:
    case Form::kPs: {
        const SE_TM_COORDINATE &t = out.coordinate.tm;
        if (!finite(t.easting, t.northing, t.elevation)) break;
        p = PutFixed(p, t.easting, met);
        *p++ = sep;
        p = PutFixed(p, t.northing, met);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, t.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    }
    Say(reason, "the conversion gave no finite result");
    return nullptr;
}

char *LineConverter::Convert(std::string_view line, char *out, char reason[kReasonSize]) const {
    // No field holds a NUL byte, and the grid reference reader would stop at one and ignore the
    // rest of the line; every message would show the line cut short there as well.
    if (line.find('\0') != std::string_view::npos) {
        Say(reason, "the line holds a NUL byte");
        return nullptr;
    }
    SE_COORD_3D input{};
    bool has_height = false;
    if (!ReadInput(line, &input, &has_height, reason)) return nullptr;
    // A geocentric source has no height field of its own, but its result has one.
    if (from_.form == Form::kGcc) has_height = true;

    // The check convert makes, without printing: a bad line gets one error line of ours.
    if (!SE_CheckCoord3D(&input, false, nullptr)) {
        ExplainRefusal(SE_COORD_INVALID_ORIGINAL_COORD, input, true, reason);
        return nullptr;
    }
    SE_COORD_3D output{};
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinate(constants_, &input, &output);
    if (status == SE_COORD_INVALID_ORIGINAL_COORD && !FiniteCoordinate(output)) {
        // The library refuses a result that is not finite and leaves it in the output.
        Say(reason, "the conversion gave no finite result (%s)", StatusName(status));
        return nullptr;
    }
    if (status != SE_COORD_SUCCESS) {
        ExplainRefusal(status, input, false, reason);
        return nullptr;
    }
    return WriteOutput(output, has_height, out, reason);
}

}  // namespace quillon::cli
