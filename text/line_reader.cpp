// Reading a line: its fields split, each read by the rules of its kind (angles, numbers, zones,
// grid references), into an SE_COORD_3D of the source system. Every failure names the field.
#include <text/line_reader.h>

#include <text/fields.h>
#include <text/messages.h>

#include <quillon/grid_reference_decode.h>
#include <quillon/mgrs.h>

#include <cstring>
#include <iterator>

namespace quillon::text {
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

// Room for the fields of a grid reference joined by blanks: the first fields, as long as they
// fit, which is more than any reference takes.
constexpr size_t kMaxJoined = 128;

// A required field of a CSV line that is empty: a column left blank is a mistake, not a field
// to skip (the next one would be read in its place).
bool IsEmpty(const Fields& fields, int k, char* reason) {
    if (k >= fields.count || !fields.field[k].empty()) return false;
    Say(reason, "field %d is empty", k + 1);
    return true;
}

// What follows a point's fields, from field `next` on: its height, when the next field is a
// number, and the rest of the line (point numbers, codes, attributes) to be copied as it stands.
bool ReadTail(std::string_view line, const Fields& fields, int next, bool height_allowed, double* height,
              bool* has_height, std::string_view* rest, char* reason) {
    *has_height = false;
    *rest = std::string_view();
    if (height_allowed && next < fields.count) {
        if (IsEmpty(fields, next, reason)) return false;
        if (ParseNumber(fields.field[next], height)) {
            *has_height = true;
            ++next;
        }
    }
    if (next < fields.count) {
        *rest = line.substr(fields.start[next]);
    } else if (fields.overflow) {
        *rest = line.substr(fields.more);
    }
    return true;
}

// The first fields joined by single blanks, for a grid reference reader that reads from the
// start and says how much it took; field_end[k] is where field k ends in the joined text.
size_t JoinFields(const Fields& fields, char (&joined)[kMaxJoined], size_t (&field_end)[kMaxFields],
                  int* joined_count) {
    size_t length = 0;
    int k = 0;
    for (; k < fields.count; ++k) {
        const std::string_view f = fields.field[k];
        if (length + 1 + f.size() > sizeof joined) break;
        if (k > 0) joined[length++] = ' ';
        std::memcpy(joined + length, f.data(), f.size());
        length += f.size();
        field_end[k] = length;
    }
    *joined_count = k;
    return length;
}

// How many whole fields a reference of `used` joined characters took; -1 when it ends inside a
// field ("18SUJ2348x").
int FieldsTaken(const size_t (&field_end)[kMaxFields], int joined_count, size_t used) {
    int taken = 0;
    while (taken < joined_count && field_end[taken] < used) ++taken;
    if (taken == joined_count || field_end[taken] != used) return -1;
    return taken + 1;
}

// Whether a whole field is a number, its value not wanted.
bool IsNumber(std::string_view text) {
    double value = 0.0;
    return ParseNumber(text, &value);
}

// How many fields from `at` one angle takes. Survey reports write degrees, minutes and seconds
// with blanks between them, and a field of each would otherwise be read as the next angle or the
// height: 45° 30' 15" N read as latitude 45 and longitude 0.5. The parts of one angle are
//   - minutes and seconds with their markers after degrees or minutes with theirs (45° 30' 15"),
//   - when plain_parts: two or three plain numbers that a hemisphere letter closes, in a field of
//     its own or on the last of them (45 30 15 N, 45 30 15N).
// Parts written apart are joined as one text for ParseAngle, which checks them as it checks an
// angle written in one piece (markers in order, minutes and seconds below 60).
int AngleFields(const Fields& fields, int at, bool plain_parts) {
    int end = at + 1;
    while (end < fields.count && ContinuesAngle(fields.field[end - 1], fields.field[end])) ++end;
    if (end > at + 1 || !plain_parts) return end - at;
    // Plain numbers apart need a hemisphere letter to close them, at the end of one of the next
    // three fields: looked for first, so that a line without one, the common line, is settled in
    // a few comparisons.
    bool letter = false;
    for (int k = at + 1; k < fields.count && k <= at + 3; ++k) {
        const std::string_view f = fields.field[k];
        letter = letter || (!f.empty() && IsHemisphereLetter(f.substr(f.size() - 1)));
    }
    if (!letter || !IsPlainNumber(fields.field[at], true)) return 1;
    for (int k = at + 1; k < fields.count && k <= at + 2; ++k) {
        const std::string_view part = fields.field[k];
        if (IsPlainNumberWithLetterAfter(part)) return k + 1 - at;
        if (!IsPlainNumber(part, false)) break;
        if (k + 1 < fields.count && IsHemisphereLetter(fields.field[k + 1])) return k + 1 - at;
    }
    return 1;
}

// The two angles of a geodetic line as read, and where the fields after them begin.
struct Angles {
    static constexpr size_t kMaxText = 96;
    char text_buffer[2][kMaxText];
    char shown_buffer[2][kMaxText];
    std::string_view text[2], shown[2];  // as read (parts joined), and as written (for messages)
    bool apart[2] = {false, false};      // of parts written apart
    bool plain[2] = {false, false};      // of plain numbers written apart
    char separate_letter[2] = {0, 0};
    double value[2] = {0, 0};
    char letter[2] = {0, 0};
    int count = 0;
    int next = 0;  // the first field after them
};

// Gathers and reads the angles, their parts joined as AngleFields finds them, plain numbers among
// them when plain_parts; false with the reason on failure.
bool GatherAngles(const Fields& fields, bool lonlat, bool plain_parts, Angles* a, char* reason) {
    int i = 0;
    for (; i < fields.count && a->count < 2; ++i) {
        if (IsEmpty(fields, i, reason)) return false;
        const int n = a->count;
        const int parts = AngleFields(fields, i, plain_parts);
        a->text[n] = a->shown[n] = fields.field[i];
        if (parts > 1) {
            // Joined without blanks when the parts carry their markers (45°30'15"), with colons
            // when they do not (45:30:15); shown as written, blanks between.
            a->plain[n] = IsPlainNumber(fields.field[i], true);
            size_t length = 0, shown_length = 0;
            for (int k = i; k < i + parts; ++k) {
                const std::string_view part = fields.field[k];
                if (shown_length + part.size() + 1 > Angles::kMaxText) {  // shown_length >= length
                    Say(reason, "an angle written in parts is too long");
                    return false;
                }
                if (k > i && a->plain[n]) a->text_buffer[n][length++] = ':';
                if (k > i) a->shown_buffer[n][shown_length++] = ' ';
                std::memcpy(a->text_buffer[n] + length, part.data(), part.size());
                std::memcpy(a->shown_buffer[n] + shown_length, part.data(), part.size());
                length += part.size();
                shown_length += part.size();
            }
            a->text[n] = std::string_view(a->text_buffer[n], length);
            a->shown[n] = std::string_view(a->shown_buffer[n], shown_length);
            a->apart[n] = true;
            i += parts - 1;
        }
        if (i + 1 < fields.count && IsHemisphereLetter(fields.field[i + 1])) {
            const char c = fields.field[++i][0];
            a->separate_letter[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        ++a->count;
    }
    a->next = i;
    if (a->count < 2) {
        if (a->apart[0]) {
            const char letter_apart[3] = {a->separate_letter[0] ? ' ' : '\0', a->separate_letter[0], '\0'};
            Say(reason, "expected %s [height], found one angle, '%.*s%s'",
                lonlat ? "longitude latitude" : "latitude longitude", Shown(a->shown[0]), a->shown[0].data(),
                letter_apart);
        } else {
            Say(reason, "expected %s [height], found %d field%s", lonlat ? "longitude latitude" : "latitude longitude",
                fields.count, fields.count == 1 ? "" : "s");
        }
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        const char* problem = ParseAngle(a->text[k], &a->value[k], &a->letter[k]);
        if (problem == nullptr && a->separate_letter[k] != 0) {
            if (a->letter[k] != 0 || a->text[k][0] == '-' || a->text[k][0] == '+') {
                problem = "a sign or hemisphere letter and a second hemisphere letter";
            } else {
                a->letter[k] = a->separate_letter[k];
                if (a->letter[k] == 'S' || a->letter[k] == 'W') a->value[k] = -a->value[k];
            }
        }
        if (problem != nullptr) {
            const char letter_apart[3] = {a->separate_letter[k] ? ' ' : '\0', a->separate_letter[k], '\0'};
            Say(reason, "'%.*s%s' is not an angle: %s", Shown(a->shown[k]), a->shown[k].data(), letter_apart, problem);
            return false;
        }
    }
    return true;
}

// Whether a field carries a hemisphere letter: alone, or before or after a plain number.
bool CarriesHemisphereLetter(std::string_view field) {
    return IsHemisphereLetter(field) || IsPlainNumberWithLetterAfter(field) || IsPlainNumberWithLetterBefore(field);
}

bool ReadGeodetic(std::string_view line, const Fields& fields, const ReadStyle& style, SE_COORD_3D* input,
                  bool* has_height, std::string_view* rest, char* reason) {
    // Plain numbers apart are one angle only when the line gives both its angles hemisphere
    // letters, as a writer of degrees, minutes and seconds does (45 30 15 N 10 20 5 E). Otherwise
    // they are what they have always been, an angle each and the height: in "45 10 E" the letter
    // is the longitude's, in "45.5 10.25E" too.
    Angles a;
    bool read = GatherAngles(fields, style.lonlat, true, &a, reason);
    const auto lettered = [&a](int k) {
        const std::string_view t = a.text[k];
        return a.separate_letter[k] != 0 || IsHemisphereLetter(t.substr(0, 1)) ||
               IsHemisphereLetter(t.substr(t.size() - 1));
    };
    if ((a.plain[0] || a.plain[1]) && !(a.count == 2 && lettered(0) && lettered(1))) {
        a = Angles();
        read = GatherAngles(fields, style.lonlat, false, &a, reason);
    }
    if (!read) return false;

    // An angle of marked parts apart says where it ends; the other must too, with its markers or
    // a hemisphere letter, or its own parts could be taken for the height and the fields after it.
    const auto closed = [&a](int k) {
        const std::string_view t = a.text[k];
        return a.separate_letter[k] != 0 || IsHemisphereLetter(t.substr(t.size() - 1)) || EndsWithMarker(t);
    };
    if ((a.apart[0] || a.apart[1]) && !(closed(0) && closed(1))) {
        const int open = closed(0) ? 1 : 0;
        Say(reason,
            "'%.*s' ends neither with a hemisphere letter nor with a marker, as an angle must when the other is "
            "written in parts",
            Shown(a.shown[open]), a.shown[open].data());
        return false;
    }

    // Field order, unless both hemisphere letters say otherwise; a single letter on the wrong
    // field is a mistake, not a reason to swap.
    int lat = style.lonlat ? 1 : 0;
    auto is_ns = [](char c) { return c == 'N' || c == 'S'; };
    auto is_ew = [](char c) { return c == 'E' || c == 'W'; };
    if (is_ew(a.letter[lat]) && is_ns(a.letter[1 - lat])) lat = 1 - lat;
    if (is_ew(a.letter[lat]) || is_ns(a.letter[1 - lat])) {
        Say(reason, "hemisphere letters %c and %c do not name one latitude and one longitude",
            a.letter[0] ? a.letter[0] : '-', a.letter[1] ? a.letter[1] : '-');
        return false;
    }

    // Longitudes from 180 to 360 and latitudes beyond 90 are the point converter's to read, as
    // they are for the Python module's columns.
    double height = 0.0;
    if (!ReadTail(line, fields, a.next, style.height, &height, has_height, rest, reason)) return false;

    // A hemisphere letter just after the point, when its angles have not one each: parts of the
    // angles were read as the longitude and the height (45 30 15 N 10 20 5, 45 30 15N 10 20 5,
    // 45 10 100 N). So was a letter in front of a number there, when one angle has its letter in
    // front and the other none (N45 30 15 E10 20 5); after other points such a field is a point
    // code (S1) and is copied.
    const int after = a.next + (*has_height ? 1 : 0);
    if (after < fields.count && !(a.letter[0] != 0 && a.letter[1] != 0)) {
        const std::string_view f = fields.field[after];
        const int lettered = a.letter[0] != 0 ? 0 : 1;
        const bool leading = a.letter[lettered] != 0 && IsHemisphereLetter(a.text[lettered].substr(0, 1));
        if (IsHemisphereLetter(f) || IsPlainNumberWithLetterAfter(f) || (leading && CarriesHemisphereLetter(f))) {
            Say(reason,
                "'%.*s' after the point carries a hemisphere letter: write degrees, minutes and seconds apart with "
                "their markers (45\xC2\xB0 30' 15\") or with a letter after each angle",
                Shown(f), f.data());
            return false;
        }
    }
    input->coord_system = SE_GDC_COORD_SYSTEM;
    input->coordinate.gdc = {a.value[1 - lat], a.value[lat], height};
    return true;
}

// Numbers from field `at` on, named for messages; false with the reason at the first that is not one.
bool ReadNumbers(const Fields& fields, int at, int count, const char* const* names, double* v, char* reason) {
    for (int k = 0; k < count; ++k) {
        if (IsEmpty(fields, at + k, reason)) return false;
        const std::string_view f = fields.field[at + k];
        if (!ParseNumber(f, &v[k])) {
            Say(reason, "%s '%.*s' is not a number", names[k], Shown(f), f.data());
            return false;
        }
    }
    return true;
}

constexpr const char* kPlaneNames[] = {"easting", "northing"};

bool ReadUtm(std::string_view line, const Fields& fields, const SE_SYSTEM_DESCRIPTION& from, const ReadStyle& style,
             SE_COORD_3D* input, bool* has_height, std::string_view* rest, UtmLetter* zone_letter, char* reason) {
    const SE_UTM_PARAMETERS& system = from.parameters.parameters.utm;
    const std::string_view first = fields.field[0];
    const auto number_or_empty = [&fields](int k) {
        return k < fields.count && (IsNumber(fields.field[k]) || fields.field[k].empty());
    };
    // "32N 578815.3 4983436.8 [h]", "32 N 578815.3 4983436.8 [h]", or the same with a latitude band
    // ("13S", "33 T"), as GPS receivers show UTM; anything else is a grid reference. A band letter
    // apart must have the easting after it, or "33 T NQ ..." would not be the grid reference it is.
    const std::string_view second = fields.count >= 2 ? fields.field[1] : std::string_view();
    const bool hemisphere_apart =
        second.size() == 1 && (second[0] == 'N' || second[0] == 'S' || second[0] == 'n' || second[0] == 's');
    const bool zone_then_letter = fields.count >= 2 && second.size() == 1 &&
                                  (hemisphere_apart || (IsBandLetter(second[0]) && number_or_empty(2))) &&
                                  !first.empty() && first.size() <= 2 && first.back() >= '0' && first.back() <= '9';
    // A zone and any letter with the easting after it is meant as a zone, whatever the letter: its
    // problem is said as the zone's, not as a grid reference's.
    const char last = first.empty() ? '\0' : static_cast<char>(first.back() | 0x20);
    const bool zone_with_letter = first.size() >= 2 && first.size() <= 3 && last >= 'a' && last <= 'z' &&
                                  first[0] >= '0' && first[0] <= '9' && number_or_empty(1);
    if (zone_then_letter || zone_with_letter) {
        const int numbers_at = zone_then_letter ? 2 : 1;
        if (fields.count - numbers_at < 2) {
            Say(reason, "expected zone hemisphere easting northing [height], found %d field%s", fields.count,
                fields.count == 1 ? "" : "s");
            return false;
        }
        int zone = 0;
        char letter = 0;
        const char* problem = ParseZone(first, zone_then_letter ? second : std::string_view(), &zone, &letter);
        if (problem != nullptr) {
            Say(reason, "'%.*s': %s", Shown(first), first.data(), problem);
            return false;
        }
        // N and S are the hemispheres, as quillon-convert writes them (and N is band N's letter,
        // in the same hemisphere); every other letter, and with style.bands every letter, is a band,
        // whose hemisphere it gives. A band and an S are for the caller to check against the
        // point's latitude (UtmLetter).
        UtmLetter read;
        bool southern = false;
        if (style.bands || (letter != 'N' && letter != 'S')) {
            read.band = letter;
            southern = letter < 'N';
        } else {
            southern = letter == 'S';
            read.southern_or_band_s = southern;
        }
        if (zone_letter != nullptr) *zone_letter = read;
        double v[2] = {0, 0};
        double height = 0.0;
        if (!ReadNumbers(fields, numbers_at, 2, kPlaneNames, v, reason) ||
            !ReadTail(line, fields, numbers_at + 2, style.height, &height, has_height, rest, reason)) {
            return false;
        }
        input->coord_system = SE_UTM_COORD_SYSTEM;
        input->coordinate.utm.zone = static_cast<uint8_t>(zone);
        input->coordinate.utm.easting = v[0] * from.xy_unit;
        input->coordinate.utm.northing = v[1] * from.xy_unit;
        input->coordinate.utm.elevation = height;
        input->coordinate.utm.hemisphere = southern ? SE_SOUTHERN_HEMISPHERE : SE_NORTHERN_HEMISPHERE;
        return true;
    }

    // A grid reference, with or without blanks, and perhaps a height after it. The fields are
    // joined by single blanks and read once from the start: the fields the reference does not
    // take are its height and the rest. Joined, separators other than blanks do not end the
    // reference early.
    char joined[kMaxJoined];
    size_t field_end[kMaxFields];
    int joined_count = 0;
    const size_t length = JoinFields(fields, joined, field_end, &joined_count);
    int zone = 0, northern = 0, precision = 0;
    double easting = 0, northing = 0;
    size_t consumed = 0;
    MIL_GRID_PARSE_STATUS status =
        ParseMilGridReferencePrefix(joined, length, &zone, &northern, &easting, &northing, &precision, &consumed);
    const int taken = FieldsTaken(field_end, joined_count, consumed);
    if (status == MIL_GRID_PARSE_OK && taken < 0) status = MIL_GRID_PARSE_BAD_DIGITS;
    if (status != MIL_GRID_PARSE_OK) {
        if (fields.count <= 2 && first.size() <= 3) {
            Say(reason, "expected zone hemisphere easting northing [height] or a grid reference");
        } else {
            const std::string_view shown(joined, length);
            Say(reason, "'%.*s' is not a grid reference: %s", Shown(shown), shown.data(),
                kGridReferenceProblems[status]);
        }
        return false;
    }
    double height = 0.0;
    if (!ReadTail(line, fields, taken, style.height, &height, has_height, rest, reason)) return false;
    input->coord_system = SE_UTM_COORD_SYSTEM;
    input->coordinate.utm.zone = static_cast<uint8_t>(zone);
    // The decoded position carries no false origin of its own; the system's is taken off here.
    input->coordinate.utm.easting = easting - system.false_easting;
    input->coordinate.utm.northing = northing - system.false_northing;
    input->coordinate.utm.elevation = height;
    input->coordinate.utm.hemisphere = northern ? SE_NORTHERN_HEMISPHERE : SE_SOUTHERN_HEMISPHERE;
    return true;
}

// A standard MGRS reference, with or without blanks, read to the geodetic centre of its square.
bool ReadMgrs(std::string_view line, const Fields& fields, const SE_SYSTEM_DESCRIPTION& from, const ReadStyle& style,
              SE_COORD_3D* input, bool* has_height, std::string_view* rest, char* reason) {
    char joined[kMaxJoined];
    size_t field_end[kMaxFields];
    int joined_count = 0;
    const size_t length = JoinFields(fields, joined, field_end, &joined_count);
    double latitude = 0.0, longitude = 0.0;
    int precision = 0;
    size_t used = 0;
    MGRS_STATUS status = ParseMgrsPrefix(from.parameters.parameters.gdc.horizontal_datum, joined, length, &latitude,
                                         &longitude, &precision, &used);
    const int taken = FieldsTaken(field_end, joined_count, used);
    if (status == MGRS_OK && taken < 0) status = MGRS_PARSE_BAD_DIGITS;
    if (status != MGRS_OK) {
        const std::string_view shown(joined, length);
        Say(reason, "'%.*s' is not an MGRS reference: %s", Shown(shown), shown.data(), MgrsStatusText(status));
        return false;
    }
    double height = 0.0;
    if (!ReadTail(line, fields, taken, style.height, &height, has_height, rest, reason)) return false;
    input->coord_system = SE_GDC_COORD_SYSTEM;
    input->coordinate.gdc.latitude = latitude;
    input->coordinate.gdc.longitude = longitude;
    input->coordinate.gdc.elevation = height;
    return true;
}

// UPS: the pole's hemisphere letter, easting and northing ("N 2000000 1500000").
bool ReadUps(std::string_view line, const Fields& fields, const SE_SYSTEM_DESCRIPTION& from, const ReadStyle& style,
             SE_COORD_3D* input, bool* has_height, std::string_view* rest, char* reason) {
    const std::string_view pole = fields.field[0];
    const char letter = pole.size() == 1 ? pole[0] : '\0';
    const bool north = letter == 'N' || letter == 'n';
    if (!north && letter != 'S' && letter != 's') {
        Say(reason, "expected N or S (the pole) easting northing [height], found '%.*s' first", Shown(pole),
            pole.data());
        return false;
    }
    double v[2] = {0, 0};
    double height = 0.0;
    if (fields.count < 3) {
        Say(reason, "expected N or S (the pole) easting northing [height], found %d field%s", fields.count,
            fields.count == 1 ? "" : "s");
        return false;
    }
    if (!ReadNumbers(fields, 1, 2, kPlaneNames, v, reason) ||
        !ReadTail(line, fields, 3, style.height, &height, has_height, rest, reason)) {
        return false;
    }
    input->coord_system = SE_UTM_COORD_SYSTEM;  // UPS points travel in UTM's record, zone 0
    input->coordinate.utm.zone = 0;
    input->coordinate.utm.easting = v[0] * from.xy_unit;
    input->coordinate.utm.northing = v[1] * from.xy_unit;
    input->coordinate.utm.elevation = height;
    input->coordinate.utm.hemisphere = north ? SE_NORTHERN_HEMISPHERE : SE_SOUTHERN_HEMISPHERE;
    return true;
}

// The point of a line split into fields, by the rules of the source's form.
bool ReadFields(std::string_view line, const Fields& fields, const SE_SYSTEM_DESCRIPTION& from, const ReadStyle& style,
                SE_COORD_3D* input, bool* has_height, std::string_view* rest, char* reason, UtmLetter* zone_letter) {
    if (fields.count == 0 && (from.form == SE_FORM_UTM || from.form == SE_FORM_MGRS || from.form == SE_FORM_UPS)) {
        Say(reason, "expected %s [height]",
            from.form == SE_FORM_UTM   ? "zone hemisphere easting northing"
            : from.form == SE_FORM_UPS ? "N or S (the pole) easting northing"
                                       : "an MGRS reference");
        return false;
    }
    switch (from.form) {
    case SE_FORM_GDC: return ReadGeodetic(line, fields, style, input, has_height, rest, reason);
    case SE_FORM_UTM: return ReadUtm(line, fields, from, style, input, has_height, rest, zone_letter, reason);
    case SE_FORM_MGRS: return ReadMgrs(line, fields, from, style, input, has_height, rest, reason);
    case SE_FORM_UPS: return ReadUps(line, fields, from, style, input, has_height, rest, reason);
    case SE_FORM_GCC: {
        static constexpr const char* kGccNames[] = {"x", "y", "z"};
        double v[3] = {0, 0, 0};
        if (fields.count < 3) {
            Say(reason, "expected x y z, found %d field%s", fields.count, fields.count == 1 ? "" : "s");
            return false;
        }
        double unused = 0.0;
        if (!ReadNumbers(fields, 0, 3, kGccNames, v, reason) ||
            !ReadTail(line, fields, 3, false, &unused, has_height, rest, reason)) {
            return false;
        }
        // A geocentric source has no height field of its own, but its result has one.
        *has_height = true;
        input->coord_system = SE_GCC_COORD_SYSTEM;
        input->coordinate.gcc = {v[0], v[1], v[2]};
        return true;
    }
    case SE_FORM_TM:
    case SE_FORM_LCC:
    case SE_FORM_PS: {
        double v[2] = {0, 0};
        double height = 0.0;
        if (fields.count < 2) {
            Say(reason, "expected easting northing [height], found 1 field");
            return false;
        }
        if (!ReadNumbers(fields, 0, 2, kPlaneNames, v, reason) ||
            !ReadTail(line, fields, 2, style.height, &height, has_height, rest, reason)) {
            return false;
        }
        input->coord_system = from.parameters.coord_system;
        // TM, LCC and PS coordinates share one layout.
        input->coordinate.tm = {v[0] * from.xy_unit, v[1] * from.xy_unit, height};
        return true;
    }
    }
    Say(reason, "no reader for this system");
    return false;
}

}  // namespace

bool ReadLine(std::string_view line, const SE_SYSTEM_DESCRIPTION& from, const ReadStyle& style, SE_COORD_3D* input,
              bool* has_height, std::string_view* rest, char* reason, LineShape* shape) {
    LineShape read;
    UtmLetter* const zone_letter = &read.letter;
    Fields fields;
    if (style.csv != 0) {
        if (const char* problem = SplitCsv(line, style.csv, &fields, style.decimal_comma)) {
            Say(reason, "%s", problem);
            return false;
        }
    } else {
        SplitFields(line, &fields, style.decimal_comma);
    }
    if (!ReadFields(line, fields, from, style, input, has_height, rest, reason, zone_letter)) return false;
    // What the point took: the fields before the rest.
    int used = fields.count;
    if (!rest->empty()) {
        const std::size_t rest_at = static_cast<std::size_t>(rest->data() - line.data());
        for (int k = 0; k < fields.count; ++k) {
            if (fields.start[k] == rest_at) {
                used = k;
                break;
            }
        }
    }
    read.fields = used;
    if (shape != nullptr) *shape = read;  // on failure above, left as it was
    if (fields.comma_joined == 0) return true;
    // A field of the point split from its neighbour at a comma between digits, in a line that
    // blanks separate too: "42,2 -8,7" is 42 2 with height -8 or 42.2 -8.7, and the line does not
    // say which.
    for (int k = 0; k < used; ++k) {
        if ((fields.comma_joined >> k & 1u) == 0) continue;
        const std::string_view shown =
            line.substr(fields.start[k], fields.field[k].size() + 1 + fields.field[k + 1].size());
        Say(reason,
            "'%.*s' may be one number with a decimal comma or two fields: separate fields by blanks or by commas "
            "alone, or give the decimal mark (--decimal-comma, or --csv=';')",
            Shown(shown), shown.data());
        return false;
    }
    return true;
}

}  // namespace quillon::text
