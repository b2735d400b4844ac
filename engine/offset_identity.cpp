// Pairs of one system with itself that need no projection: the false-origin offsets of EC, LTP
// and GCS, the whole-record copies of the geocentric, space and local frames, and the PS and LCC
// pairs that differ at most in the elevation's distance units.
//
// Sign convention of every offset: a stored value is the underlying position minus the system's
// false origin, so moving it from the source system to the destination adds the source's false
// origin and subtracts the destination's. Create stores d1 = source minus destination along the
// first axis and d2 along the second; nothing here reads a datum or an angle (they only decide
// whether create accepts the pair). None of these steps checks the input's tag against the pair.
#include <quillon/se_units.h>

#include "steps.h"

namespace quillon::engine {
namespace {

enum OffsetSlot : int { kD1 = 0, kD2, kOffsetSlots };
static_assert(kOffsetSlots <= 17, "the record fits a setup area");

// Easting and northing unchanged, elevation into the destination's units.
inline void CopyWithElevation(const SE_CONVERSION_STAGE& stage, const SE_EC_COORDINATE& in, SE_EC_COORDINATE& out) {
    const SE_EC_COORDINATE value = in;
    out.easting = value.easting;
    out.northing = value.northing;
    out.elevation = StageElevation(stage, value.elevation);
}

}  // namespace

SE_CONVERSION_REASON EcOffset(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                              SE_COORD_3D& out) {
    const SE_EC_COORDINATE ec = in.coordinate.ec;
    out.coord_system = in.coord_system;
    out.coordinate.ec.easting = ec.easting + stage.setup[kD1];
    out.coordinate.ec.northing = ec.northing + stage.setup[kD2];
    out.coordinate.ec.elevation = StageElevation(stage, ec.elevation);
    return SE_REASON_CONVERTED;
}

// z is the LTP's height and is the one value that changes units.
SE_CONVERSION_REASON LtpOffset(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                               SE_COORD_3D& out) {
    const SE_LTP_COORDINATE ltp = in.coordinate.ltp;
    out.coord_system = in.coord_system;
    out.coordinate.ltp.x = ltp.x + stage.setup[kD1];
    out.coordinate.ltp.y = ltp.y + stage.setup[kD2];
    out.coordinate.ltp.z = StageElevation(stage, ltp.z);
    return SE_REASON_CONVERTED;
}

// Cell and z are kept; a GCS frame has no distance units.
SE_CONVERSION_REASON GcsOffset(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                               SE_COORD_3D& out) {
    const SE_GCS_COORDINATE gcs = in.coordinate.gcs;
    out.coord_system = in.coord_system;
    out.coordinate.gcs.cell_ID = gcs.cell_ID;
    out.coordinate.gcs.x = gcs.x + stage.setup[kD1];
    out.coordinate.gcs.y = gcs.y + stage.setup[kD2];
    out.coordinate.gcs.z = gcs.z;
    return SE_REASON_CONVERTED;
}

// GCC, GM, GEI, GSE, GSM, SM and LSR with themselves: the record, tag included, unchanged.
SE_CONVERSION_REASON CopyRecord(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE&, const SE_COORD_3D& in,
                                SE_COORD_3D& out) {
    out = in;
    return SE_REASON_CONVERTED;
}

SE_CONVERSION_REASON PsToPs(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                            SE_COORD_3D& out) {
    out.coord_system = in.coord_system;
    CopyWithElevation(stage, in.coordinate.ps, out.coordinate.ps);
    return SE_REASON_CONVERTED;
}

SE_CONVERSION_REASON LccToLcc(const SE_CONVERSION_CONSTANTS&, const SE_CONVERSION_STAGE& stage, const SE_COORD_3D& in,
                              SE_COORD_3D& out) {
    out.coord_system = in.coord_system;
    CopyWithElevation(stage, in.coordinate.lcc, out.coordinate.lcc);
    return SE_REASON_CONVERTED;
}

}  // namespace quillon::engine
