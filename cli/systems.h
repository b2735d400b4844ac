// Coordinate systems as the command line names them: "gdc", "utm:datum=NAS-C,units=ft", ...
#ifndef QUILLON_CLI_SYSTEMS_H
#define QUILLON_CLI_SYSTEMS_H

#include <quillon/se_types.h>

#include <string>
#include <string_view>

namespace quillon::cli {

// The forms a line can take. kMgrs is UTM written as a grid reference.
enum class Form { kGdc, kGcc, kUtm, kTm, kLcc, kPs, kMgrs };

struct SystemSpec {
    Form form = Form::kGdc;
    SE_COORD_SYSTEM_PARAMETERS parameters{};  // for kMgrs, UTM parameters
};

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
