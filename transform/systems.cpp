// Names of coordinate systems, datums and their parameters, as quillon-convert and the Python
// module read them.
#include "systems.h"

#include <quillon/se_datums.h>
#include <quillon/se_text.h>

#include <array>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace quillon::transform {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

// "SE_" + prefix + code (dashes as underscores) + suffix, compared without regard to case.
bool IsEnumeratorName(std::string_view name, const char* prefix, const char* code, const char* suffix) {
    std::string expected = "SE_";
    expected += prefix;
    for (const char* c = code; *c != '\0'; ++c) expected += (*c == '-') ? '_' : *c;
    expected += suffix;
    return SameIgnoringCase(name, expected);
}

bool ParseIndex(std::string_view text, int limit, int* value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v >= limit) return false;
    *value = v;
    return true;
}

bool ParseReal(std::string_view text, double* value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    double v = 0;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || begin == end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// The keys, in the order a form shows them and the lists give them.
enum Key {
    kDatum,
    kVdatum,
    kUnits,
    kXy,
    kZone,
    kHemisphere,
    kPole,
    kLat0,
    kLon0,
    kSp1,
    kSp2,
    kK0,
    kFe,
    kFn,
    kKeyCount
};
static_assert(static_cast<int>(kKeyCount) <= static_cast<int>(SE_SYSTEM_MAX_KEYS));

// What each key is, for SE_DescribeSystemKey, in the order of Key.
struct KeyMeaning {
    const char* name;
    const char* title;
    SE_SYSTEM_KEY_KIND kind;
    const char* default_value;
    const char* words[SE_SYSTEM_KEY_MAX_WORDS + 1];
    const char* word_titles[SE_SYSTEM_KEY_MAX_WORDS + 1];
};
constexpr KeyMeaning kKeys[kKeyCount] = {
    {"datum", "horizontal datum", SE_KEY_HORIZONTAL_DATUM, "W84", {}, {}},
    {"vdatum", "vertical datum", SE_KEY_VERTICAL_DATUM, "WGS84E", {}, {}},
    {"units", "height units", SE_KEY_WORD, "m", {"m", "ft"}, {"metres", "feet"}},
    {"xy", "easting and northing units", SE_KEY_WORD, "m", {"m", "ft", "us-ft"}, {"metres", "feet", "US survey feet"}},
    {"zone", "zone", SE_KEY_ZONE, "", {}, {}},
    {"hemisphere", "hemisphere", SE_KEY_HEMISPHERE, "", {}, {}},
    {"pole", "pole", SE_KEY_WORD, "north", {"north", "south"}, {"north", "south"}},
    {"lat0", "latitude of origin", SE_KEY_DEGREES, "0", {}, {}},
    {"lon0", "central meridian", SE_KEY_DEGREES, "0", {}, {}},
    {"sp1", "first standard parallel", SE_KEY_DEGREES, "", {}, {}},
    {"sp2", "second standard parallel", SE_KEY_DEGREES, "", {}, {}},
    {"k0", "scale factor", SE_KEY_NUMBER, "1", {}, {}},
    {"fe", "false easting", SE_KEY_DISTANCE, "0", {}, {}},
    {"fn", "false northing", SE_KEY_DISTANCE, "0", {}, {}},
};

constexpr unsigned KeySet(std::initializer_list<Key> keys) {
    unsigned set = 0;
    for (Key k : keys) set |= 1u << k;
    return set;
}

struct FormName {
    const char* name;
    SE_SYSTEM_FORM form;
    SE_COORD_SYSTEM_ENUM system;
    const char* title;   // for --list systems
    unsigned keys;       // the keys it takes, one bit for each Key
    unsigned fixed = 0;  // keys it reads only at their defaults, as a description may spell them out
};
constexpr unsigned kDatums = KeySet({kDatum, kVdatum, kUnits});
constexpr FormName kForms[] = {
    {"gdc", SE_FORM_GDC, SE_GDC_COORD_SYSTEM, "geodetic latitude, longitude and height", kDatums},
    {"gcc", SE_FORM_GCC, SE_GCC_COORD_SYSTEM, "geocentric x, y, z", 0},
    {"utm", SE_FORM_UTM, SE_UTM_COORD_SYSTEM, "Universal Transverse Mercator",
     kDatums | KeySet({kXy, kZone, kHemisphere, kFe, kFn})},
    {"tm", SE_FORM_TM, SE_TM_COORD_SYSTEM, "transverse Mercator", kDatums | KeySet({kXy, kLat0, kLon0, kK0, kFe, kFn})},
    {"lcc", SE_FORM_LCC, SE_LCC_COORD_SYSTEM, "Lambert conformal conic",
     kDatums | KeySet({kXy, kLat0, kLon0, kSp1, kSp2})},
    // The polar stereographic keeps longitude 0 on its northing axis and scale 1 at the pole.
    {"ps", SE_FORM_PS, SE_PS_COORD_SYSTEM, "polar stereographic", kDatums | KeySet({kXy, kPole}), KeySet({kLon0, kK0})},
    {"mgrs", SE_FORM_MGRS, SE_GDC_COORD_SYSTEM, "standard Military Grid Reference System", kDatums},
    {"ups", SE_FORM_UPS, SE_GDC_COORD_SYSTEM, "Universal Polar Stereographic", kDatums | KeySet({kXy})},
};

// The fewest digits of v that read back to v: in plain decimals ("400000", "0.9996"), and with an
// exponent only where plain decimals would run long.
std::string Shortest(double v) {
    char text[400];
    const double size = std::fabs(v);
    const bool plain = v == 0.0 || (size >= 1e-6 && size < 1e16);
    const auto [end, ec] = plain ? std::to_chars(text, text + sizeof text, v, std::chars_format::fixed)
                                 : std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

bool Takes(const FormName& form, int key) { return (form.keys >> key & 1u) != 0; }
bool Reads(const FormName& form, int key) { return ((form.keys | form.fixed) >> key & 1u) != 0; }

}  // namespace

int FindHorizontalDatum(std::string_view name) {
    int index = -1;
    if (ParseIndex(name, SE_NUM_HORIZONTAL_DATUMS, &index)) return index;
    int found = -1;
    for (int i = 0; i < SE_NUM_HORIZONTAL_DATUMS; ++i) {
        SE_DATUM_DESCRIPTION datum{};
        SE_DescribeHorizontalDatum(i, &datum);
        // A sphere's enumerator carries SPHERICAL_ before its code.
        const bool sphere = datum.inverse_flattening == 0.0;
        if (IsEnumeratorName(name, sphere ? "SPHERICAL_" : "", datum.code, "_HDATUM")) return i;
        if (SameIgnoringCase(name, datum.code)) {
            if (found >= 0) return -2;  // "COA" is both Corrego Alegre and the COAMPS sphere
            found = i;
        }
    }
    return found;
}

const char* VerticalDatumShortName(int vertical) {
    constexpr int kCount = SE_SPHERICAL_MMR_VDATUM + 1;
    // The short name is the library's text form without " VDatum", blanks as underscores:
    // "Spherical MOD M VDatum" is SPHERICAL_MOD_M, its enumerator SE_SPHERICAL_MOD_M_VDATUM.
    static const std::array<std::string, kCount> kNames = [] {
        std::array<std::string, kCount> names;
        for (int i = 0; i < kCount; ++i) {
            std::string_view text = SE_VerticalDatumText(i);
            text.remove_suffix(std::string_view(" VDatum").size());
            for (const char c : text) names[static_cast<std::size_t>(i)] += c == ' ' ? '_' : Upper(c);
        }
        return names;
    }();
    return vertical >= 0 && vertical < kCount ? kNames[static_cast<std::size_t>(vertical)].c_str() : nullptr;
}

int FindVerticalDatum(std::string_view name) {
    constexpr int kCount = SE_SPHERICAL_MMR_VDATUM + 1;
    int index = -1;
    if (ParseIndex(name, kCount, &index)) return index;
    for (int i = 0; i < kCount; ++i) {
        const char* short_name = VerticalDatumShortName(i);
        if (SameIgnoringCase(name, short_name) || IsEnumeratorName(name, "", short_name, "_VDATUM")) return i;
    }
    return -1;
}

std::string SystemList() {
    std::string text;
    for (const FormName& form : kForms) {
        char line[160];
        std::snprintf(line, sizeof line, "%-5s %-40s keys:", form.name, form.title);
        text += line;
        const size_t index = static_cast<size_t>(&form - kForms);
        bool any = false;
        for (int k = 0; k < kKeyCount; ++k) {
            if (!Takes(kForms[index], k)) continue;
            text += ' ';
            text += kKeys[k].name;
            any = true;
        }
        if (!any) text += " none";
        text += '\n';
    }
    return text;
}

std::string DatumList() {
    std::string text =
        "index  code   ellipsoid                                  semi-major axis  1/f            "
        "shift to WGS 84 dX dY dZ (accuracy), m   name\n";
    for (int i = 0; i < SE_NUM_HORIZONTAL_DATUMS; ++i) {
        SE_DATUM_DESCRIPTION d{};
        SE_DescribeHorizontalDatum(i, &d);
        char flattening[32] = "sphere";
        if (d.inverse_flattening != 0.0) std::snprintf(flattening, sizeof flattening, "%.12g", d.inverse_flattening);
        // The shift as published: three translations with their accuracies; WGS 72's rotation and
        // scale are in the library's description of it (SE_DescribeDatumShift).
        char shift[128] = "none (a sphere)";
        SE_DATUM_SHIFT s{};
        if (SE_DescribeDatumShift(i, &s)) {
            std::snprintf(shift, sizeof shift, "%g (%g) %g (%g) %g (%g)%s", s.translation[0], s.accuracy[0],
                          s.translation[1], s.accuracy[1], s.translation[2], s.accuracy[2],
                          s.scale_ppm != 0.0 ? " +rot" : "");
        }
        char line[320];
        int length = std::snprintf(line, sizeof line, "%5d  %-6s %-42s %15.3f  %-14s %-39s %s", i, d.code,
                                   d.ellipsoid_name, d.semi_major_axis, flattening, shift, d.name);
        while (length > 0 && line[length - 1] == ' ') --length;  // no name: no trailing blanks
        text.append(line, static_cast<size_t>(length));
        text += '\n';
    }
    return text;
}

SE_COORD_SYSTEM_ENUM RecordSystem(const SystemSpec& spec) {
    return spec.form == SE_FORM_UPS ? SE_UTM_COORD_SYSTEM : spec.parameters.coord_system;
}

SystemDatums DatumsOf(const SystemSpec& spec) {
    const auto of = [](const auto& record) {
        return SystemDatums{record.horizontal_datum, record.vertical_datum, record.distance_units};
    };
    const auto& p = spec.parameters.parameters;
    switch (spec.parameters.coord_system) {
    case SE_GDC_COORD_SYSTEM: return of(p.gdc);
    case SE_UTM_COORD_SYSTEM: return of(p.utm);
    case SE_TM_COORD_SYSTEM: return of(p.tm);
    case SE_LCC_COORD_SYSTEM: return of(p.lcc);
    case SE_PS_COORD_SYSTEM: return of(p.ps);
    default: return {};  // geocentric: no datum of its own
    }
}

SystemSpec GeodeticSpec(int horizontal, int vertical) {
    SystemSpec spec{};
    spec.form = SE_FORM_GDC;
    spec.parameters.coord_system = SE_GDC_COORD_SYSTEM;
    spec.parameters.parameters.gdc = {horizontal, vertical, SE_METERS};
    spec.xy_unit = 1.0;
    return spec;
}

namespace {

// What a description's keys set, with the defaults of a key not given.
struct Settings {
    int datum = SE_W84_HDATUM;
    int vdatum = SE_WGS84E_VDATUM;
    int units = SE_METERS;
    double fe = 0, fn = 0, lat0 = 0, lon0 = 0, k0 = 1.0, sp1 = 0, sp2 = 0;
    int pole = SE_NORTH_POLE;
    int zone = 0;
    int hemisphere = SE_EACH_POINTS_HEMISPHERE;
    double xy_unit = 1.0;
    std::string_view given[kKeyCount];  // each key's value as written; empty when not given
};

// One of a few words, by the value it stands for.
template <typename T>
struct Word {
    const char* text;
    T value;
};
constexpr Word<int> kUnitWords[] = {
    {"m", SE_METERS}, {"metres", SE_METERS}, {"meters", SE_METERS}, {"ft", SE_FEET}, {"feet", SE_FEET}};
constexpr Word<double> kXyWords[] = {{"m", 1.0}, {"ft", kFootMetres}, {"us-ft", kUsSurveyFootMetres}};
constexpr Word<int> kPoleWords[] = {{"north", SE_NORTH_POLE}, {"south", SE_SOUTH_POLE}};
constexpr Word<int> kHemisphereWords[] = {
    {"n", SE_ZONE_NORTH}, {"north", SE_ZONE_NORTH}, {"s", SE_ZONE_SOUTH}, {"south", SE_ZONE_SOUTH}};

template <typename T, std::size_t N>
bool ReadWord(std::string_view value, const Word<T> (&words)[N], T* out) {
    for (const Word<T>& w : words) {
        if (value == w.text) {
            *out = w.value;
            return true;
        }
    }
    return false;
}

// A key's value into the settings; false, with the reason in *error, when it is no such value.
bool ReadValue(Key k, std::string_view key, std::string_view value, Settings& s, std::string* error) {
    bool ok = true;
    switch (k) {
    case kDatum:
        s.datum = FindHorizontalDatum(value);
        if (s.datum == -2) {
            *error = "datum code '" + std::string(value) +
                     "' names two datums: give the enumerator name or the index (39 or 184)";
            return false;
        }
        ok = s.datum >= 0;
        break;
    case kVdatum: ok = (s.vdatum = FindVerticalDatum(value)) >= 0; break;
    case kUnits: ok = ReadWord(value, kUnitWords, &s.units); break;
    case kFe: ok = ParseReal(value, &s.fe); break;
    case kFn: ok = ParseReal(value, &s.fn); break;
    case kLat0: ok = ParseReal(value, &s.lat0); break;
    case kLon0: ok = ParseReal(value, &s.lon0); break;
    case kK0: ok = ParseReal(value, &s.k0); break;
    case kSp1: ok = ParseReal(value, &s.sp1); break;
    case kSp2: ok = ParseReal(value, &s.sp2); break;
    case kZone: ok = ParseIndex(value, 61, &s.zone) && s.zone >= 1; break;
    case kXy: ok = ReadWord(value, kXyWords, &s.xy_unit); break;
    case kPole: ok = ReadWord(value, kPoleWords, &s.pole); break;
    case kHemisphere: {
        std::string lower(value);
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        ok = ReadWord(std::string_view(lower), kHemisphereWords, &s.hemisphere);
        break;
    }
    case kKeyCount: break;
    }
    if (!ok) *error = "bad value '" + std::string(value) + "' for key '" + std::string(key) + "'";
    return ok;
}

// Reads the "key=value,..." after a form's name into the settings.
bool ReadKeys(std::string_view text, std::string_view keys, const FormName& form, Settings& s, std::string* error) {
    const size_t form_index = static_cast<size_t>(&form - kForms);
    while (!keys.empty()) {
        const size_t comma = keys.find(',');
        const std::string_view item = keys.substr(0, comma);
        keys = (comma == std::string_view::npos) ? std::string_view() : keys.substr(comma + 1);
        const size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        const std::string_view value =
            (equals == std::string_view::npos) ? std::string_view() : item.substr(equals + 1);
        int k = 0;
        while (k < kKeyCount && key != kKeys[k].name) ++k;
        if (k == kKeyCount) {
            *error = "unknown key '" + std::string(key) + "' in '" + std::string(text) + "'";
            return false;
        }
        if (!Reads(kForms[form_index], k)) {
            *error = "key '" + std::string(key) + "' does not apply to " + form.name;
            return false;
        }
        if (value.empty()) {
            *error = "key '" + std::string(key) + "' needs a value (" + std::string(key) + "=...)";
            return false;
        }
        // Given twice, one value would silently win.
        if (!s.given[k].empty()) {
            *error = "key '" + std::string(key) + "' is given twice in '" + std::string(text) + "'";
            return false;
        }
        if (!ReadValue(static_cast<Key>(k), key, value, s, error)) return false;
        s.given[k] = value;
    }
    return true;
}

// A cone needs its standard parallel, and one given alone is its second as well.
bool EveryConeHasItsParallels(const FormName& form, Settings& s, std::string* error) {
    if (form.form != SE_FORM_LCC) return true;
    if (s.given[kSp1].empty()) {
        *error = "lcc needs its standard parallel: sp1=DEG (and sp2=DEG for a second one)";
        return false;
    }
    if (s.given[kSp2].empty()) s.sp2 = s.sp1;
    return true;
}

// The settings as the form's record of the library's parameters.
void Fill(const FormName& form, const Settings& s, SystemSpec* spec) {
    // A false origin is written in the units of the eastings and northings it shifts, and as
    // EPSG and every GIS mean it: added to the projected value. The library's record holds what is
    // taken away from it (its stored easting is the projected value minus the false easting), so
    // the sign turns here (0 - x keeps an origin of 0 a plain zero).
    const double fe = 0.0 - s.fe * s.xy_unit, fn = 0.0 - s.fn * s.xy_unit;
    SE_COORD_SYSTEM_PARAMETERS& p = spec->parameters;
    p = SE_COORD_SYSTEM_PARAMETERS{};
    p.coord_system = form.system;
    spec->form = form.form;
    spec->zone = s.zone;
    spec->hemisphere = s.hemisphere;
    spec->xy_unit = s.xy_unit;
    switch (form.form) {
    case SE_FORM_GDC:
    case SE_FORM_MGRS:
    case SE_FORM_UPS: p.parameters.gdc = {s.datum, s.vdatum, s.units}; break;
    case SE_FORM_GCC: break;
    case SE_FORM_UTM: p.parameters.utm = {s.datum, s.vdatum, fe, fn, s.units}; break;
    case SE_FORM_TM: p.parameters.tm = {s.datum, s.vdatum, s.lat0, s.lon0, fe, fn, s.k0, s.units}; break;
    case SE_FORM_LCC: p.parameters.lcc = {s.datum, s.vdatum, s.sp1, s.sp2, s.lat0, s.lon0, s.units}; break;
    case SE_FORM_PS: p.parameters.ps = {s.datum, s.vdatum, s.pole, s.lon0, s.k0, s.units}; break;
    }
}

const FormName* FormOf(SE_SYSTEM_FORM code) {
    for (const FormName& f : kForms) {
        if (f.form == code) return &f;
    }
    return nullptr;
}

// The numbers a form's record holds, by the key that gives each.
struct NumberKey {
    Key key;
    double value;
};
std::vector<NumberKey> NumbersOf(const FormName& form, const SystemSpec& spec) {
    const auto& p = spec.parameters.parameters;
    switch (form.form) {
    case SE_FORM_UTM: return {{kFe, p.utm.false_easting}, {kFn, p.utm.false_northing}};
    case SE_FORM_TM:
        return {{kLat0, p.tm.latitude},
                {kLon0, p.tm.longitude},
                {kK0, p.tm.central_scale_factor},
                {kFe, p.tm.false_easting},
                {kFn, p.tm.false_northing}};
    case SE_FORM_LCC:
        return {{kLat0, p.lcc.latitude},
                {kLon0, p.lcc.longitude},
                {kSp1, p.lcc.first_standard_parallel},
                {kSp2, p.lcc.second_standard_parallel}};
    case SE_FORM_PS: return {{kLon0, p.ps.longitude}, {kK0, p.ps.central_scale_factor}};
    default: return {};
    }
}

// The rules of a description's record, whether the reader made it from a text or a caller filled
// it in, so that a record is taken only where its text would be: a form and its system, datums of
// the library's tables, the words' units, finite numbers, a UTM zone, and no key that would have
// no effect. given holds the texts the reader read for the keys (for its messages, which quote
// them), or is null for a caller's record, whose numbers are quoted in their shortest text. A
// source's points carry their own zones, unless the description gives the hemisphere as well (a
// file of one zone): a zone alone is a destination's only, and a hemisphere goes with a zone.
bool CheckRecord(const SystemSpec& spec, const std::string_view* given, bool source, std::string* error) {
    const FormName* form = FormOf(spec.form);
    if (form == nullptr) {
        *error = "form " + std::to_string(spec.form) +
                 " is none of the systems (SE_FORM_GDC to SE_FORM_UPS: gdc, gcc, utm, tm, lcc, ps, mgrs or ups)";
        return false;
    }
    if (spec.parameters.coord_system != form->system) {
        *error = std::string("the parameters of a ") + form->name + " description are of coord_system " +
                 std::to_string(spec.parameters.coord_system) + ", where " + form->name + " has " +
                 std::to_string(form->system);
        return false;
    }
    const auto bad = [&](Key k, const std::string& value, const std::string& why) {
        *error = "bad value '" + value + "' for key '" + kKeys[k].name + "' (" + why + ")";
        return false;
    };
    if (Takes(*form, kDatum)) {
        const SystemDatums d = DatumsOf(spec);
        if (d.horizontal < 0 || d.horizontal >= SE_NUM_HORIZONTAL_DATUMS) {
            return bad(kDatum, std::to_string(d.horizontal),
                       "the library's horizontal datums are 0 to " + std::to_string(SE_NUM_HORIZONTAL_DATUMS - 1) +
                           ", as SE_DatumList lists them");
        }
        if (d.vertical < 0 || d.vertical > SE_SPHERICAL_MMR_VDATUM) {
            return bad(kVdatum, std::to_string(d.vertical),
                       "the library's vertical datums are 0 to " + std::to_string(SE_SPHERICAL_MMR_VDATUM));
        }
        if (d.height_units != SE_METERS && d.height_units != SE_FEET) {
            return bad(kUnits, std::to_string(d.height_units), "SE_METERS or SE_FEET");
        }
    }
    for (const NumberKey& n : NumbersOf(*form, spec)) {
        if (!std::isfinite(n.value)) return bad(n.key, Shortest(n.value), "not a finite number");
    }
    if (spec.zone != 0) {
        const std::string zone = std::to_string(spec.zone);
        if (!Takes(*form, kZone)) {
            *error = "key 'zone' does not apply to " + std::string(form->name) + " (zone " + zone + ")";
            return false;
        }
        if (spec.zone < 1 || spec.zone > 60) return bad(kZone, zone, "a UTM zone is 1 to 60, 0 for each point's own");
        if (source && spec.hemisphere == SE_EACH_POINTS_HEMISPHERE) {
            *error = "zone=" + zone + " of a source needs its hemisphere as well (utm:zone=" + zone +
                     ",hemisphere=N or S: points of eastings and northings alone); without one, a source's "
                     "points carry their own zones";
            return false;
        }
    }
    if (spec.hemisphere != SE_EACH_POINTS_HEMISPHERE) {
        const std::string hemisphere = std::to_string(spec.hemisphere);
        if (!Takes(*form, kHemisphere)) {
            *error = "key 'hemisphere' does not apply to " + std::string(form->name);
            return false;
        }
        if (spec.hemisphere != SE_ZONE_NORTH && spec.hemisphere != SE_ZONE_SOUTH) {
            return bad(kHemisphere, hemisphere, "SE_ZONE_NORTH or SE_ZONE_SOUTH, SE_EACH_POINTS_HEMISPHERE for none");
        }
        if (spec.zone == 0) {
            *error = "hemisphere= goes with a zone (utm:zone=N,hemisphere=" +
                     std::string(spec.hemisphere == SE_ZONE_NORTH ? "N" : "S") +
                     "): without one, each point has its own";
            return false;
        }
    }
    if (Takes(*form, kXy)) {
        bool known = false;
        for (const Word<double>& w : kXyWords) known = known || w.value == spec.xy_unit;
        if (!known) {
            return bad(kXy, Shortest(spec.xy_unit),
                       "metres in one unit of eastings and northings: 1 (m), 0.3048 (ft) or 1200/3937 (us-ft)");
        }
    } else if (spec.xy_unit != 1.0) {
        *error = "key 'xy' does not apply to " + std::string(form->name) + " (xy_unit " + Shortest(spec.xy_unit) +
                 ", where 1 stands for no unit of eastings and northings)";
        return false;
    }

    // Keys that would have no effect, as the text gave them or as the record holds them.
    const auto text = [&](Key k, double value) { return given != nullptr ? std::string(given[k]) : Shortest(value); };
    const auto ignored = [&](Key k, double value, const char* why) {
        *error = std::string(kKeys[k].name) + "=" + text(k, value) + " would have no effect: " + why;
        return false;
    };
    const auto& p = spec.parameters.parameters;
    if (form->form == SE_FORM_PS) {
        if (p.ps.ps_latitude != SE_NORTH_POLE && p.ps.ps_latitude != SE_SOUTH_POLE) {
            return bad(kPole, std::to_string(p.ps.ps_latitude), "SE_NORTH_POLE or SE_SOUTH_POLE");
        }
        if (p.ps.longitude != 0.0) {
            return ignored(kLon0, p.ps.longitude, "the ps projection keeps longitude 0 on its northing axis");
        }
        if (p.ps.central_scale_factor != 1.0) {
            return ignored(kK0, p.ps.central_scale_factor, "the ps projection has scale 1 at the pole");
        }
    }
    if (form->form == SE_FORM_LCC) {
        // A record's origin of 0 reads as not given (the default); a text's, as given.
        const SE_LCC_PARAMETERS& l = p.lcc;
        const bool origin_given = given != nullptr ? !given[kLat0].empty() : l.latitude != 0.0;
        if (l.second_standard_parallel == l.first_standard_parallel && origin_given &&
            l.latitude != l.first_standard_parallel) {
            *error = kKeys[kLat0].name + std::string("=") + text(kLat0, l.latitude) +
                     " would have no effect: with one standard parallel the origin is on it (sp1=" +
                     text(kSp1, l.first_standard_parallel) + ")";
            return false;
        }
    }
    return true;
}

// Whether two valid records are one description: the fields their form holds, compared as values
// (the records' padding and the union's other members hold whatever their making left there).
bool SameRecord(const SystemSpec& a, const SystemSpec& b) {
    if (a.form != b.form || a.zone != b.zone || a.hemisphere != b.hemisphere || a.xy_unit != b.xy_unit) return false;
    const FormName* form = FormOf(a.form);
    if (form == nullptr || a.parameters.coord_system != b.parameters.coord_system) return false;
    const SystemDatums da = DatumsOf(a), db = DatumsOf(b);
    if (da.horizontal != db.horizontal || da.vertical != db.vertical || da.height_units != db.height_units) {
        return false;
    }
    const std::vector<NumberKey> na = NumbersOf(*form, a), nb = NumbersOf(*form, b);
    for (std::size_t k = 0; k < na.size(); ++k) {
        if (na[k].value != nb[k].value) return false;
    }
    return form->form != SE_FORM_PS || a.parameters.parameters.ps.ps_latitude == b.parameters.parameters.ps.ps_latitude;
}

}  // namespace

bool ParseSystemSpec(std::string_view text, SystemSpec* spec, std::string* error) {
    const size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const FormName* form = nullptr;
    for (const FormName& f : kForms) {
        if (SameIgnoringCase(name, f.name)) form = &f;
    }
    if (form == nullptr) {
        *error = "unknown coordinate system '" + std::string(name) + "' (gdc, gcc, utm, tm, lcc, ps, mgrs or ups)";
        return false;
    }
    Settings settings;
    const std::string_view keys = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    if (!ReadKeys(text, keys, *form, settings, error) || !EveryConeHasItsParallels(*form, settings, error)) {
        return false;
    }
    SystemSpec read{};
    Fill(*form, settings, &read);
    if (!CheckRecord(read, settings.given, false, error)) return false;
    *spec = read;
    return true;
}

bool CheckSystemSpec(const SystemSpec& spec, bool source, std::string* error) {
    return CheckRecord(spec, nullptr, source, error);
}

namespace {

// A distance of metres written in units of `unit` metres, as a false origin is given: the reader
// multiplies the number by the unit, so the number written is the one with the fewest decimals
// that multiplies back to the metres exactly (1000 US survey feet are 304.8006096012192 m, whose
// quotient by the foot is 1000.0000000000001).
std::string InUnits(double metres, double unit) {
    if (unit == 1.0) return Shortest(metres);
    const double quotient = metres / unit;
    if (std::fabs(quotient) < 1e16 && std::fabs(quotient) >= 1e-6) {
        for (int decimals = 0; decimals <= 24; ++decimals) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", decimals, quotient);
            double back = 0;
            if (ParseReal(text, &back) && back * unit == metres) return text;
        }
    }
    return Shortest(quotient);
}

}  // namespace

std::string WriteSystemSpec(const SystemSpec& spec) {
    std::string error;
    if (!CheckRecord(spec, nullptr, false, &error)) return {};
    const FormName* form = FormOf(spec.form);
    std::string text = form->name;
    const auto put = [&text](Key key, const std::string& value) {
        text += text.find(':') == std::string::npos ? ':' : ',';
        text += kKeys[key].name;
        text += '=';
        text += value;
    };
    const SystemDatums datums = DatumsOf(spec);
    const int horizontal = datums.horizontal, vertical = datums.vertical;
    if (Takes(*form, kDatum) && horizontal != SE_W84_HDATUM) {
        SE_DATUM_DESCRIPTION d{};
        if (!SE_DescribeHorizontalDatum(horizontal, &d)) return {};
        put(kDatum, FindHorizontalDatum(d.code) == horizontal ? std::string(d.code) : std::to_string(horizontal));
    }
    if (Takes(*form, kVdatum) && vertical != SE_WGS84E_VDATUM) {
        const char* name = VerticalDatumShortName(vertical);
        put(kVdatum, name != nullptr && FindVerticalDatum(name) == vertical ? name : std::to_string(vertical));
    }
    const SE_COORD_SYSTEM_PARAMETERS& p = spec.parameters;
    if (Takes(*form, kUnits) && datums.height_units == SE_FEET) put(kUnits, "ft");
    if (Takes(*form, kXy) && spec.xy_unit != 1.0) put(kXy, spec.xy_unit == kFootMetres ? "ft" : "us-ft");
    if (Takes(*form, kZone) && spec.zone > 0) put(kZone, std::to_string(spec.zone));
    if (Takes(*form, kHemisphere) && spec.hemisphere != SE_EACH_POINTS_HEMISPHERE) {
        put(kHemisphere, spec.hemisphere == SE_ZONE_NORTH ? "N" : "S");
    }
    switch (form->form) {
    case SE_FORM_UTM:
        // The text's false origin is added to the projected value, the record's taken away (Fill).
        if (p.parameters.utm.false_easting != 0.0)
            put(kFe, InUnits(0.0 - p.parameters.utm.false_easting, spec.xy_unit));
        if (p.parameters.utm.false_northing != 0.0)
            put(kFn, InUnits(0.0 - p.parameters.utm.false_northing, spec.xy_unit));
        break;
    case SE_FORM_TM: {
        const SE_TM_PARAMETERS& t = p.parameters.tm;
        if (t.latitude != 0.0) put(kLat0, Shortest(t.latitude));
        if (t.longitude != 0.0) put(kLon0, Shortest(t.longitude));
        if (t.central_scale_factor != 1.0) put(kK0, Shortest(t.central_scale_factor));
        if (t.false_easting != 0.0) put(kFe, InUnits(0.0 - t.false_easting, spec.xy_unit));
        if (t.false_northing != 0.0) put(kFn, InUnits(0.0 - t.false_northing, spec.xy_unit));
        break;
    }
    case SE_FORM_LCC: {
        const SE_LCC_PARAMETERS& l = p.parameters.lcc;
        // One parallel is given once, and its origin lies on it.
        if (l.latitude != 0.0) put(kLat0, Shortest(l.latitude));
        if (l.longitude != 0.0) put(kLon0, Shortest(l.longitude));
        put(kSp1, Shortest(l.first_standard_parallel));
        if (l.second_standard_parallel != l.first_standard_parallel) put(kSp2, Shortest(l.second_standard_parallel));
        break;
    }
    case SE_FORM_PS:
        if (p.parameters.ps.ps_latitude == SE_SOUTH_POLE) put(kPole, "south");
        break;
    default: break;
    }
    // A false origin in feet that no decimal number of feet gives back exactly has no text.
    SystemSpec back{};
    if (!ParseSystemSpec(text, &back, &error) || !SameRecord(back, spec)) return {};
    return text;
}

bool DescribeSystemKind(std::size_t index, SE_SYSTEM_KIND* kind) {
    if (kind == nullptr || index >= std::size(kForms)) return false;
    const FormName& form = kForms[index];
    *kind = SE_SYSTEM_KIND{};
    kind->name = form.name;
    kind->title = form.title;
    std::size_t n = 0;
    for (int k = 0; k < kKeyCount; ++k) {
        if (Takes(form, k)) kind->keys[n++] = kKeys[k].name;
    }
    return true;
}

namespace {

// The fields of each form, as lines give them: kind, name, title, heading, the record's value,
// optional, written with the field before.
constexpr SE_SYSTEM_FIELD kFieldLatitude{SE_FIELD_LATITUDE, "lat", "Latitude", "latitude", 1, false, false};
constexpr SE_SYSTEM_FIELD kFieldLongitude{SE_FIELD_LONGITUDE, "lon", "Longitude", "longitude", 0, false, false};
constexpr SE_SYSTEM_FIELD kFieldHeight{SE_FIELD_HEIGHT, "h", "Height", "height", 2, true, false};
constexpr SE_SYSTEM_FIELD kFieldX{SE_FIELD_X, "x", "X", "x", 0, false, false};
constexpr SE_SYSTEM_FIELD kFieldY{SE_FIELD_Y, "y", "Y", "y", 1, false, false};
constexpr SE_SYSTEM_FIELD kFieldZ{SE_FIELD_Z, "z", "Z", "z", 2, false, false};
constexpr SE_SYSTEM_FIELD kFieldZone{SE_FIELD_ZONE, "zone", "Zone", "zone", -1, false, false};
constexpr SE_SYSTEM_FIELD kFieldHemisphere{
    SE_FIELD_HEMISPHERE, "hemisphere", "Hemisphere", "hemisphere", -1, false, true};
constexpr SE_SYSTEM_FIELD kFieldPole{SE_FIELD_HEMISPHERE, "hemisphere", "Pole", "pole", -1, false, false};
constexpr SE_SYSTEM_FIELD kFieldEasting{SE_FIELD_EASTING, "easting", "Easting", "easting", 0, false, false};
constexpr SE_SYSTEM_FIELD kFieldNorthing{SE_FIELD_NORTHING, "northing", "Northing", "northing", 1, false, false};
constexpr SE_SYSTEM_FIELD kFieldReference{SE_FIELD_REFERENCE, "mgrs", "Reference", "mgrs", -1, false, false};

struct FormFields {
    SE_SYSTEM_FORM form;
    std::array<const SE_SYSTEM_FIELD*, 5> fields;  // then null
};
constexpr FormFields kFormFields[] = {
    {SE_FORM_GDC, {&kFieldLatitude, &kFieldLongitude, &kFieldHeight}},
    {SE_FORM_GCC, {&kFieldX, &kFieldY, &kFieldZ}},
    {SE_FORM_UTM, {&kFieldZone, &kFieldHemisphere, &kFieldEasting, &kFieldNorthing, &kFieldHeight}},
    {SE_FORM_UPS, {&kFieldPole, &kFieldEasting, &kFieldNorthing, &kFieldHeight}},
    {SE_FORM_MGRS, {&kFieldReference, &kFieldHeight}},
    {SE_FORM_TM, {&kFieldEasting, &kFieldNorthing, &kFieldHeight}},
    {SE_FORM_LCC, {&kFieldEasting, &kFieldNorthing, &kFieldHeight}},
    {SE_FORM_PS, {&kFieldEasting, &kFieldNorthing, &kFieldHeight}},
};

}  // namespace

bool DescribeSystemField(const SystemSpec& spec, bool lonlat, std::size_t index, SE_SYSTEM_FIELD* field) {
    if (field == nullptr || index >= 5) return false;
    // One zone's points are eastings and northings alone, as a projection's.
    const SE_SYSTEM_FORM form = OneZone(spec) ? SE_FORM_TM : spec.form;
    for (const FormFields& f : kFormFields) {
        if (f.form != form) continue;
        // Longitude first: the two angles trade places.
        const std::size_t at = lonlat && form == SE_FORM_GDC && index < 2 ? 1 - index : index;
        if (f.fields[at] == nullptr) return false;
        *field = *f.fields[at];
        return true;
    }
    return false;
}

bool DescribeSystemKey(std::size_t index, SE_SYSTEM_KEY* key) {
    if (key == nullptr || index >= static_cast<std::size_t>(kKeyCount)) return false;
    const KeyMeaning& meaning = kKeys[index];
    *key = SE_SYSTEM_KEY{};
    key->name = meaning.name;
    key->title = meaning.title;
    key->kind = meaning.kind;
    key->default_value = meaning.default_value;
    for (int w = 0; w <= SE_SYSTEM_KEY_MAX_WORDS; ++w) {
        key->words[w] = meaning.words[w];
        key->word_titles[w] = meaning.word_titles[w];
    }
    return true;
}

int SystemKeyWord(std::string_view key, std::string_view text) {
    int k = 0;
    while (k < kKeyCount && key != kKeys[k].name) ++k;
    if (k == kKeyCount || kKeys[k].kind != SE_KEY_WORD) return -1;
    // The word whose setting the text's is, as the reader takes them both.
    std::string error;
    Settings given;
    if (!ReadValue(static_cast<Key>(k), key, text, given, &error)) return -1;
    for (int w = 0; kKeys[k].words[w] != nullptr; ++w) {
        Settings word;
        ReadValue(static_cast<Key>(k), key, kKeys[k].words[w], word, &error);
        if (word.units == given.units && word.xy_unit == given.xy_unit && word.pole == given.pole) return w;
    }
    return -1;
}

}  // namespace quillon::transform
