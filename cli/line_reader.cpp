// Reading a line: its fields split, each read by the rules of its kind (angles, numbers, zones,
// grid references), into an SE_COORD_3D of the source system. Every failure names the field.
#include "line_reader.h"

#include "fields.h"
#include "messages.h"

#include <quillon/grid_reference_decode.h>

#include <cmath>
#include <cstring>

namespace quillon::cli {
namespace {

// What went wrong in a grid reference, by MIL_GRID_PARSE_STATUS.
constexpr const char* kGridReferenceProblems[] = {
    "",
    "no UTM zone 1..60 at its start",
    "no latitude band letter C..X (without I and O) after the zone",
    "its column letter is not one of this zone's 100 km columns",
    "its row letter is not one of A..V",
    "its digits are not 1 to 5 for each of easting and northing",
    "no 100 km square of its row letter lies in its latitude band",
};

// Room for the fields of a grid reference and its height joined by blanks; a longer text is
// none.
constexpr size_t kMaxJoined = 128;

// Whether a whole field is a number, its value not wanted.
bool IsNumber(std::string_view text) {
    double value = 0.0;
    return ParseNumber(text, &value);
}

bool ReadGeodetic(const Fields& fields, bool lonlat, SE_COORD_3D* input, bool* has_height, char* reason) {
    // Gather the angles, attaching a hemisphere letter written as a field of its own ("45d30m N").
    std::string_view angle_text[2];
    char separate_letter[2] = {0, 0};
    int angles = 0;
    int i = 0;
    for (; i < fields.count && angles < 2; ++i) {
        angle_text[angles] = fields.field[i];
        if (i + 1 < fields.count && IsHemisphereLetter(fields.field[i + 1])) {
            const char c = fields.field[++i][0];
            separate_letter[angles] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        ++angles;
    }
    const int extra = fields.count - i;
    if (angles < 2 || extra > 1 || fields.overflow) {
        Say(reason, "expected %s [height], found %s%d field%s", lonlat ? "longitude latitude" : "latitude longitude",
            fields.overflow ? "more than " : "", fields.count, fields.count == 1 ? "" : "s");
        return false;
    }

    double value[2];
    char letter[2];
    for (int k = 0; k < 2; ++k) {
        const char* problem = ParseAngle(angle_text[k], &value[k], &letter[k]);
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
    int lat = lonlat ? 1 : 0;
    auto is_ns = [](char c) { return c == 'N' || c == 'S'; };
    auto is_ew = [](char c) { return c == 'E' || c == 'W'; };
    if (is_ew(letter[lat]) && is_ns(letter[1 - lat])) lat = 1 - lat;
    if (is_ew(letter[lat]) || is_ns(letter[1 - lat])) {
        Say(reason, "hemisphere letters %c and %c do not name one latitude and one longitude",
            letter[0] ? letter[0] : '-', letter[1] ? letter[1] : '-');
        return false;
    }

    // Longitudes counted eastward from 0 to 360, as some survey files write them: 350 is -10.
    if (value[1 - lat] > 180.0 && value[1 - lat] <= 360.0) value[1 - lat] -= 360.0;
    // The library lets a latitude overshoot 90 by a little, for values that went through a round
    // trip; a line that says more than 90 is a mistake, not a pole.
    if (std::fabs(value[lat]) > 90.0) {
        Say(reason, "latitude %.15g is beyond 90 degrees", value[lat]);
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

bool ReadUtm(const Fields& fields, const SE_UTM_PARAMETERS& system, SE_COORD_3D* input, bool* has_height,
             char* reason) {
    const std::string_view first = fields.field[0];
    // "32N 578815.3 4983436.8 [h]" or "32 N 578815.3 4983436.8 [h]"; anything else is a grid reference.
    const bool zone_then_letter = fields.count >= 2 && IsHemisphereLetter(fields.field[1]) && !first.empty() &&
                                  first.size() <= 2 && first.back() >= '0' && first.back() <= '9';
    const bool zone_with_letter =
        first.size() >= 2 && first.size() <= 3 &&
        (first.back() == 'N' || first.back() == 'S' || first.back() == 'n' || first.back() == 's') && first[0] >= '0' &&
        first[0] <= '9' && fields.count >= 2 && IsNumber(fields.field[1]);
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
        const char* problem =
            ParseZone(first, zone_then_letter ? fields.field[1] : std::string_view(), &zone, &southern);
        if (problem != nullptr) {
            Say(reason, "'%.*s': %s", Shown(first), first.data(), problem);
            return false;
        }
        double v[3] = {0, 0, 0};
        static constexpr const char* kNames[] = {"easting", "northing", "height"};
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

    // A grid reference, with or without blanks, and perhaps a height after it. The fields are
    // joined by single blanks and read once from the start: the fields the reference does not
    // take are its height. Joined, separators other than blanks do not end the reference early.
    if (fields.overflow) {
        Say(reason, "too many fields for a grid reference [height]");
        return false;
    }
    const char* start = first.data();
    const std::string_view last = fields.field[fields.count - 1];
    const std::string_view whole(start, static_cast<size_t>(last.data() + last.size() - start));
    char joined[kMaxJoined];
    size_t field_end[kMaxFields];
    size_t length = 0;
    for (int k = 0; k < fields.count; ++k) {
        const std::string_view f = fields.field[k];
        if (length + 1 + f.size() > sizeof joined) {
            Say(reason, "'%.*s' is not a grid reference: it is too long", Shown(whole), whole.data());
            return false;
        }
        if (k > 0) joined[length++] = ' ';
        std::memcpy(joined + length, f.data(), f.size());
        length += f.size();
        field_end[k] = length;
    }
    int zone = 0, northern = 0, precision = 0;
    double easting = 0, northing = 0;
    size_t consumed = 0;
    MIL_GRID_PARSE_STATUS status =
        ParseMilGridReferencePrefix(joined, length, &zone, &northern, &easting, &northing, &precision, &consumed);
    int taken = 0;  // fields the reference took
    while (taken < fields.count && field_end[taken] < consumed) ++taken;
    // A reference that ends inside a field ("18SUJ2348x") is not one.
    if (status == MIL_GRID_PARSE_OK && (taken == fields.count || field_end[taken] != consumed)) {
        status = MIL_GRID_PARSE_BAD_DIGITS;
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
    ++taken;
    double height = 0.0;
    *has_height = taken < fields.count;
    if (fields.count - taken > 1) {
        Say(reason, "too many fields for a grid reference [height]");
        return false;
    }
    if (*has_height && !ParseNumber(last, &height)) {
        Say(reason, "height '%.*s' is not a number", Shown(last), last.data());
        return false;
    }
    input->coord_system = SE_UTM_COORD_SYSTEM;
    input->coordinate.utm.zone = static_cast<uint8_t>(zone);
    // The decoded position carries no false origin of its own; the system's is taken off here.
    input->coordinate.utm.easting = easting - system.false_easting;
    input->coordinate.utm.northing = northing - system.false_northing;
    input->coordinate.utm.elevation = height;
    input->coordinate.utm.hemisphere = northern ? SE_NORTHERN_HEMISPHERE : SE_SOUTHERN_HEMISPHERE;
    return true;
}

}  // namespace

bool ReadLine(std::string_view line, const SystemSpec& from, bool lonlat, SE_COORD_3D* input, bool* has_height,
              char* reason) {
    Fields fields;
    SplitFields(line, &fields);
    switch (from.form) {
    case Form::kGdc: return ReadGeodetic(fields, lonlat, input, has_height, reason);
    case Form::kUtm:
    case Form::kMgrs:
        if (fields.count == 0) break;
        return ReadUtm(fields, from.parameters.parameters.utm, input, has_height, reason);
    case Form::kGcc:
    case Form::kTm:
    case Form::kLcc:
    case Form::kPs: {
        const bool gcc = from.form == Form::kGcc;
        const int least = gcc ? 3 : 2;
        if (fields.count < least || fields.count > 3 || fields.overflow) {
            Say(reason, "expected %s, found %s%d field%s", gcc ? "x y z" : "easting northing [height]",
                fields.overflow ? "more than " : "", fields.count, fields.count == 1 ? "" : "s");
            return false;
        }
        double v[3] = {0, 0, 0};
        static constexpr const char* kGccNames[] = {"x", "y", "z"};
        static constexpr const char* kPlaneNames[] = {"easting", "northing", "height"};
        for (int k = 0; k < fields.count; ++k) {
            if (!ParseNumber(fields.field[k], &v[k])) {
                Say(reason, "%s '%.*s' is not a number", gcc ? kGccNames[k] : kPlaneNames[k], Shown(fields.field[k]),
                    fields.field[k].data());
                return false;
            }
        }
        *has_height = fields.count == 3;
        input->coord_system = from.parameters.coord_system;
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

}  // namespace quillon::cli
