// The conversion operation: the checks of its arguments, the dispatch of the pair's path code to
// its step, and the second stage of a two-stage pair, run in place on the first stage's
// geodetic result.
//
// Two safeguards sit here rather than in every step, so that no NaN or infinity is reported as a
// success:
// - a step that computes (the geodetic, geocentric and projection steps) refuses an input whose
//   fields it reads hold NaN or an infinity, with SE_COORD_INVALID_ORIGINAL_COORD. Some of those
//   fields have no range check (geocentric x, y, z; eastings and northings; elevations), and the
//   arithmetic would otherwise carry the NaN into the result;
// - a finite input whose result is not finite (it overflows, or a projection's formulas break
//   down far outside the region the projection covers) is refused with the same status: the input
//   is beyond what the pair can represent. Results that are finite are not touched.
#include <cmath>

#include <quillon/se_conversion.h>
#include <quillon/se_validation.h>

#include "steps.h"

namespace quillon::engine {
namespace {

// Which fields of its input a step computes with (for the finite-input safeguard).
enum class Reads : unsigned char {
    kNothingComputed,  // copies and offsets: the value goes through as it is
    kGeodetic,         // longitude, latitude, elevation
    kGeocentric,       // x, y, z
    kPlane,            // easting, northing, elevation (TM, PS, LCC)
    kUtm,              // easting, northing, elevation
};

struct PathStep {
    Step* step;
    Reads reads;
};

// First-stage step of each path code (index = code; 0 is no path).
constexpr PathStep kFirstStage[28] = {
    /*  0 */ {nullptr, Reads::kNothingComputed},
    /*  1 */ {EcOffset, Reads::kNothingComputed},
    /*  2 */ {GccToGdc, Reads::kGeocentric},
    /*  3 */ {GdcToGcc, Reads::kGeodetic},
    /*  4 */ {UtmToGdc, Reads::kUtm},
    /*  5 */ {GdcToUtm, Reads::kGeodetic},
    /*  6 */ {GdcToTm, Reads::kGeodetic},
    /*  7 */ {TmToGdc, Reads::kPlane},
    /*  8 */ {PsForward, Reads::kGeodetic},
    /*  9 */ {PsInverse, Reads::kPlane},
    /* 10 */ {Lcc1Inverse, Reads::kPlane},
    /* 11 */ {Lcc1Forward, Reads::kGeodetic},
    /* 12 */ {Lcc2Inverse, Reads::kPlane},
    /* 13 */ {Lcc2Forward, Reads::kGeodetic},
    /* 14 */ {CopyRecord, Reads::kNothingComputed},
    /* 15 */ {CopyRecord, Reads::kNothingComputed},
    /* 16 */ {GdcToGdc, Reads::kNothingComputed},
    /* 17 */ {CopyRecord, Reads::kNothingComputed},
    /* 18 */ {CopyRecord, Reads::kNothingComputed},
    /* 19 */ {CopyRecord, Reads::kNothingComputed},
    /* 20 */ {CopyRecord, Reads::kNothingComputed},
    /* 21 */ {GcsOffset, Reads::kNothingComputed},
    /* 22 */ {PsToPs, Reads::kNothingComputed},
    /* 23 */ {LccToLcc, Reads::kNothingComputed},
    /* 24 */ {TmToTm, Reads::kNothingComputed},
    /* 25 */ {UtmToUtm, Reads::kNothingComputed},
    /* 26 */ {LtpOffset, Reads::kNothingComputed},
    /* 27 */ {CopyRecord, Reads::kNothingComputed},
};

// Second-stage step of each code from GDC; null where a code cannot be a second stage. GDC to
// UTM and GDC to TM have second-stage variants (longitude check added, range checks dropped).
constexpr Step* kSecondStage[14] = {
    nullptr, nullptr, nullptr, GdcToGcc, nullptr, GdcToUtmSecondStage, GdcToTmSecondStage,
    nullptr, PsForward, nullptr, nullptr, Lcc1Forward, nullptr, Lcc2Forward,
};

inline bool Finite3(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// Whether every value of a coordinate is finite, whatever its system.
bool AllFinite(const SE_COORD_3D& c) {
    const auto& v = c.coordinate;
    switch (c.coord_system) {
    case SE_GDC_COORD_SYSTEM: return Finite3(v.gdc.longitude, v.gdc.latitude, v.gdc.elevation);
    case SE_GCC_COORD_SYSTEM: return Finite3(v.gcc.x, v.gcc.y, v.gcc.z);
    case SE_GM_COORD_SYSTEM: return Finite3(v.gm.longitude, v.gm.latitude, v.gm.radius);
    case SE_GEI_COORD_SYSTEM: return Finite3(v.gei.right_ascension, v.gei.declination, v.gei.radius);
    case SE_GSE_COORD_SYSTEM:
    case SE_GSM_COORD_SYSTEM:
    case SE_SM_COORD_SYSTEM: return Finite3(v.gse.longitude, v.gse.latitude, v.gse.radius);
    case SE_GCS_COORD_SYSTEM: return Finite3(v.gcs.x, v.gcs.y, v.gcs.z);
    case SE_EC_COORD_SYSTEM:
    case SE_PS_COORD_SYSTEM:
    case SE_LCC_COORD_SYSTEM:
    case SE_TM_COORD_SYSTEM: return Finite3(v.ec.easting, v.ec.northing, v.ec.elevation);
    case SE_UTM_COORD_SYSTEM: return Finite3(v.utm.easting, v.utm.northing, v.utm.elevation);
    case SE_LTP_COORD_SYSTEM:
    case SE_LSR_COORD_SYSTEM: return Finite3(v.ltp.x, v.ltp.y, v.ltp.z);
    default: return true;
    }
}

bool InputIsFinite(Reads reads, const SE_COORD_3D& in) {
    const auto& c = in.coordinate;
    switch (reads) {
    case Reads::kGeodetic: return Finite3(c.gdc.longitude, c.gdc.latitude, c.gdc.elevation);
    case Reads::kGeocentric: return Finite3(c.gcc.x, c.gcc.y, c.gcc.z);
    case Reads::kPlane: return Finite3(c.tm.easting, c.tm.northing, c.tm.elevation);
    case Reads::kUtm: return Finite3(c.utm.easting, c.utm.northing, c.utm.elevation);
    case Reads::kNothingComputed: return true;
    }
    return true;
}

}  // namespace
}  // namespace quillon::engine

extern "C" SE_COORD_STATUS_CODE SE_ConvertCoordinate(const SE_CONVERSION_CONSTANTS* constants,
                                                     const SE_COORD_3D* input, SE_COORD_3D* output) {
    using namespace quillon::engine;
    if (output == nullptr) return SE_COORD_INVALID_DEST_COORD;
    if (input == nullptr || !SE_CheckCoord3D(input, true, nullptr)) return SE_COORD_INVALID_ORIGINAL_COORD;
    if (constants == nullptr) return SE_COORD_INVALID_COORD_SYSTEM_PAIR;

    const int32_t code = constants->first_stage.path_code;
    switch (input->coord_system) {
    case SE_GM_COORD_SYSTEM:
        return SE_COORD_INVALID_ORIGINAL_COORD;  // no GM coordinate is ever converted
    case SE_TM_COORD_SYSTEM:
        if (code != 7 && code != 24) return SE_COORD_UNSUPPORTED;
        break;
    case SE_UTM_COORD_SYSTEM:
        // For path 4 the easting/northing range check is the first thing UtmToGdc does.
        if (code != 4 && code != 25) return SE_COORD_UNSUPPORTED;
        break;
    default:
        break;
    }
    if (code < 1 || code > 27) return SE_COORD_INVALID_COORD_SYSTEM_PAIR;

    const PathStep& first = kFirstStage[code];
    if (!InputIsFinite(first.reads, *input)) return SE_COORD_INVALID_ORIGINAL_COORD;
    // Copies and offsets pass a NaN or infinity through as they are; only a value that was finite
    // and is no longer counts as a failure.
    const bool finite_input = AllFinite(*input);
    const SE_COORD_STATUS_CODE status = first.step(*constants, constants->first_stage, *input, *output);
    if (status != SE_COORD_SUCCESS) return status;
    if (finite_input && !AllFinite(*output)) return SE_COORD_INVALID_ORIGINAL_COORD;

    const int32_t second_code = constants->second_stage.path_code;
    if (second_code == 0) return SE_COORD_SUCCESS;
    if (!SE_CheckCoord3D(output, true, nullptr)) return SE_COORD_INVALID_ORIGINAL_COORD;
    Step* second = second_code > 0 && second_code < 14 ? kSecondStage[second_code] : nullptr;
    if (second == nullptr) return SE_COORD_INVALID_COORD_SYSTEM_PAIR;
    const SE_COORD_STATUS_CODE second_status = second(*constants, constants->second_stage, *output, *output);
    if (second_status != SE_COORD_SUCCESS) return second_status;
    return AllFinite(*output) ? SE_COORD_SUCCESS : SE_COORD_INVALID_ORIGINAL_COORD;
}
