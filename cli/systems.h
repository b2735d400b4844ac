// Coordinate systems as the command line names them: "gdc", "utm:datum=NAS-C,units=ft", ...
#ifndef QUILLON_CLI_SYSTEMS_H
#define QUILLON_CLI_SYSTEMS_H

#include <quillon/se_types.h>

#include <string>
#include <string_view>

namespace quillon::cli {

// The forms a line can take. kMgrs is a geodetic position written as a standard MGRS reference;
// kUps is Universal Polar Stereographic, the library's polar stereographic of either pole with
// UPS's scale and false origin.
enum class Form { kGdc, kGcc, kUtm, kTm, kLcc, kPs, kMgrs, kUps };

struct SystemSpec {
    Form form = Form::kGdc;
    // The library's system. kMgrs and kUps have the geodetic system of their datum: the reader
    // and writer (MGRS) or the point converter (UPS) go between it and their own fields.
    SE_COORD_SYSTEM_PARAMETERS parameters{};
    int zone = 0;          // utm: the zone every point is written in (0: the zone of its longitude)
    double xy_unit = 1.0;  // metres in one unit of eastings and northings as written (ft, us-ft)
};

// Metres in one international foot and in one US survey foot.
constexpr double kFootMetres = 0.3048;
constexpr double kUsSurveyFootMetres = 1200.0 / 3937.0;

// The layout of the SE_COORD_3D records that hold a system's points as lines give them: UPS in
// UTM's (zone 0, the hemisphere naming the pole), everything else in its own system's.
SE_COORD_SYSTEM_ENUM RecordSystem(const SystemSpec& spec);

// Reads "SYSTEM[:key=value,...]". Defaults: WGS 1984 datum, WGS84E vertical datum, metres, no
// false origin; TM and PS scale factor 1, origin 0. On failure returns false and says why in *error.
bool ParseSystemSpec(std::string_view text, SystemSpec* spec, std::string* error);

// The text of --list systems: each system's name, what it is, and the keys it takes.
std::string SystemList();
// The text of --list datums: every horizontal datum of the library's table, its index, code,
// ellipsoid (name, semi-major axis, inverse flattening or "sphere") and name where the table has one.
std::string DatumList();

// The horizontal datum of a system (-1 for geocentric, which has none).
int DatumOf(const SystemSpec& spec);

// Whether two systems' datums lie on one ellipsoid (or one side has no datum). The conversion
// applies no datum shift, so a pair on two ellipsoids would be computed on the source's alone;
// on false, says so in *error.
bool SameEllipsoid(const SystemSpec& from, const SystemSpec& to, std::string* error);

// The horizontal datum named by a datum code ("W84", "NAS-C"), an enumerator name
// ("SE_NAS_C_HDATUM") or an index ("106"), from the library's datum table; -1 when none, -2 when
// the code names two rows.
int FindHorizontalDatum(std::string_view name);
// The vertical datum named by its short name ("WGS84E"), its enumerator name or its index; -1 when none.
int FindVerticalDatum(std::string_view name);

}  // namespace quillon::cli

#endif  // QUILLON_CLI_SYSTEMS_H
