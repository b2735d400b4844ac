// Coordinate systems as quillon-convert and the Python module name them: "gdc",
// "utm:datum=NAS-C,units=ft", ... (the public face is quillon/se_transform.h). Internal to the
// transformation layer.
#pragma once

#include <quillon/se_transform.h>
#include <quillon/se_types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::transform {

using SystemSpec = SE_SYSTEM_DESCRIPTION;

// Metres in one international foot and in one US survey foot.
constexpr double kFootMetres = 0.3048;
constexpr double kUsSurveyFootMetres = 1200.0 / 3937.0;

// The layout of the SE_COORD_3D records that hold a system's points as lines give them: UPS in
// UTM's (zone 0, the hemisphere naming the pole), everything else in its own system's.
SE_COORD_SYSTEM_ENUM RecordSystem(const SystemSpec& spec);

// A UTM system of one zone and one hemisphere: its points are eastings and northings alone, the
// northing counted from the hemisphere's origin (below 0 or above 10,000,000 m across the equator).
inline bool OneZone(const SystemSpec& spec) {
    return spec.form == SE_FORM_UTM && spec.zone != 0 && spec.hemisphere != SE_EACH_POINTS_HEMISPHERE;
}

// Reads "SYSTEM[:key=value,...]". Defaults: WGS 1984 datum, WGS84E vertical datum, metres, no
// false origin; TM and PS scale factor 1, origin 0. On failure returns false and says why in *error.
bool ParseSystemSpec(std::string_view text, SystemSpec* spec, std::string* error);

// Whether a description's record is one the reader could have made (see quillon/se_transform.h):
// its form and system, datums of the library's tables, finite numbers, a zone only on UTM and
// there 1 to 60, xy_unit one of the three units, and no key that would have no effect. A source
// (source true) has no zone but with its hemisphere (one zone's points): otherwise its points
// carry their own. On failure says why in *error, as the reader says it of a text.
bool CheckSystemSpec(const SystemSpec& spec, bool source, std::string* error);

// The text of --list systems: each system's name, what it is, and the keys it takes.
std::string SystemList();

// The systems and keys one by one, and a word key's word in any spelling (see quillon/se_transform.h).
bool DescribeSystemKind(std::size_t index, SE_SYSTEM_KIND* kind);
bool DescribeSystemKey(std::size_t index, SE_SYSTEM_KEY* key);
int SystemKeyWord(std::string_view key, std::string_view text);
// The fields of a system's points (see SE_DescribeSystemField).
bool DescribeSystemField(const SystemSpec& spec, bool lonlat, std::size_t index, SE_SYSTEM_FIELD* field);
// The text of --list datums: every horizontal datum of the library's table, its index, code,
// ellipsoid (name, semi-major axis, inverse flattening or "sphere") and name where the table has one.
std::string DatumList();

// A description as text that ParseSystemSpec reads back to the same record (see
// SE_WriteSystemDescription); empty for a record it could not have made.
std::string WriteSystemSpec(const SystemSpec& spec);

// The horizontal and vertical datum and the height units of a system; all -1 for geocentric,
// which has none of its own.
struct SystemDatums {
    int horizontal = -1, vertical = -1, height_units = -1;
};
SystemDatums DatumsOf(const SystemSpec& spec);
inline int DatumOf(const SystemSpec& spec) { return DatumsOf(spec).horizontal; }
inline int VerticalDatumOf(const SystemSpec& spec) { return DatumsOf(spec).vertical; }

// Geodetic coordinates in metres on a horizontal and vertical datum: the middle of a
// transformation between two datums.
SystemSpec GeodeticSpec(int horizontal, int vertical);

// The horizontal datum named by a datum code ("W84", "NAS-C"), an enumerator name
// ("SE_NAS_C_HDATUM") or an index ("106"), from the library's datum table; -1 when none, -2 when
// the code names two rows.
int FindHorizontalDatum(std::string_view name);
// The vertical datum named by its short name ("WGS84E"), its enumerator name or its index; -1 when none.
int FindVerticalDatum(std::string_view name);
// The short name vdatum= takes for a vertical datum ("MSL", "WGS84E"); null out of range.
const char* VerticalDatumShortName(int vertical);

}  // namespace quillon::transform
