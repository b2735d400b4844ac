// The table of conversion paths: one row per path code, saying everything the engine knows about
// that step. Create reads which systems a step joins and how to set it up, convert which step
// to run and which fields to check, the array call which systems its arrays hold, the vector
// kernels' dispatch which kernel serves the step. Internal to the engine.
//
// A new projection is one file of steps and setups and two rows here (to GDC and from GDC); the
// path codes are fixed numbers that callers may store, so a row is never renumbered.
#pragma once

#include <array>

#include <quillon/se_conversion_steps.h>
#include <quillon/se_types.h>

#include "steps.h"

namespace quillon::engine {

// The fields a step computes with (of its input) or computes (of its output), for the
// finite-value safeguards of convert.
enum class Fields : unsigned char {
    kNothingComputed,  // copies and offsets: the values go through, converted or shifted
    kGeodetic,         // longitude, latitude, elevation
    kGeocentric,       // x, y, z
    kPlane,            // easting, northing, elevation (TM, PS, LCC)
    kUtm,              // easting, northing, elevation
};

// The vector kernels of the array call (array_kernels.cpp), by what they compute.
enum class Kernel : unsigned char {
    kNone,
    kGdcToGcc,
    kGccToGdc,
    kGdcToUtm,
    kUtmToGdc,
    kGdcToTmFirst,   // with the range checks of a first stage
    kGdcToTmSecond,  // with the longitude check of a second stage
    kTmToGdc,
    kGdcToGdc,  // the copy of one datum's positions to itself
};

// The setup of a step: fills a stage's setup area from the parameters of the pair's side that
// configures it (the non-geodetic side of a step to or from GDC).
using Setup = void(const SE_CONVERSION_CONSTANTS* constants, const SE_COORD_SYSTEM_PARAMETERS& side, double* area);

// Which side of the pair configures a step's setup.
enum class Side : unsigned char { kNone, kSource, kDestination };

struct Path {
    SE_CONVERSION_PATH code;
    SE_COORD_SYSTEM_ENUM from, to;
    Step* step;          // as a first stage
    Step* second_stage;  // from GDC as the second stage of a pair; null where the code cannot be one
    Fields reads, writes;
    Setup* setup;  // null when the step needs none
    Side configured_by;
    Kernel first_kernel, second_kernel;  // kNone where no vector kernel serves the step
};

namespace paths_detail {

using Parameters = decltype(SE_COORD_SYSTEM_PARAMETERS::parameters);

// A public setup over one member of the parameter union.
template <auto kSetup, auto kMember>
void SetupOf(const SE_CONVERSION_CONSTANTS* k, const SE_COORD_SYSTEM_PARAMETERS& side, double* area) {
    kSetup(k, &(side.parameters.*kMember), area);
}

// Geocentric to geodetic: the fast method's coefficients of the configuring side's ellipsoid.
void SetupGccToGdc(const SE_CONVERSION_CONSTANTS* k, const SE_COORD_SYSTEM_PARAMETERS& side, double* area);

// The systems, by the short names the table uses.
inline constexpr SE_COORD_SYSTEM_ENUM kNo = -1, kGdc = SE_GDC_COORD_SYSTEM, kGcc = SE_GCC_COORD_SYSTEM,
                                      kGm = SE_GM_COORD_SYSTEM, kGei = SE_GEI_COORD_SYSTEM, kGse = SE_GSE_COORD_SYSTEM,
                                      kGsm = SE_GSM_COORD_SYSTEM, kSm = SE_SM_COORD_SYSTEM, kGcs = SE_GCS_COORD_SYSTEM,
                                      kEc = SE_EC_COORD_SYSTEM, kPs = SE_PS_COORD_SYSTEM, kLcc = SE_LCC_COORD_SYSTEM,
                                      kTm = SE_TM_COORD_SYSTEM, kUtm = SE_UTM_COORD_SYSTEM, kLtp = SE_LTP_COORD_SYSTEM,
                                      kLsr = SE_LSR_COORD_SYSTEM;
using F = Fields;
using K = Kernel;
using S = Side;
using P = Parameters;
inline constexpr Fields kCopy = F::kNothingComputed;

// clang-format off
inline constexpr Path kPaths[] = {
    // code               from  to    step         second stage         reads           writes          setup                                  configured by    kernel            second kernel
    {SE_PATH_NONE,        kNo,  kNo,  nullptr,     nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_EC_TO_EC,    kEc,  kEc,  EcOffset,    nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_GCC_TO_GDC,  kGcc, kGdc, GccToGdc,    nullptr,             F::kGeocentric, F::kGeodetic,   SetupGccToGdc,                         S::kDestination, K::kGccToGdc,     K::kNone},
    {SE_PATH_GDC_TO_GCC,  kGdc, kGcc, GdcToGcc,    GdcToGcc,            F::kGeodetic,   F::kGeocentric, nullptr,                               S::kNone,        K::kGdcToGcc,     K::kGdcToGcc},
    {SE_PATH_UTM_TO_GDC,  kUtm, kGdc, UtmToGdc,    nullptr,             F::kUtm,        F::kGeodetic,   SetupOf<SE_UTMInverseSetup, &P::utm>,  S::kSource,      K::kUtmToGdc,     K::kNone},
    {SE_PATH_GDC_TO_UTM,  kGdc, kUtm, GdcToUtm,    GdcToUtmSecondStage, F::kGeodetic,   F::kUtm,        SetupOf<SE_UTMForwardSetup, &P::utm>,  S::kDestination, K::kGdcToUtm,     K::kGdcToUtm},
    {SE_PATH_GDC_TO_TM,   kGdc, kTm,  GdcToTm,     GdcToTmSecondStage,  F::kGeodetic,   F::kPlane,      SetupOf<SE_TMForwardSetup, &P::tm>,    S::kDestination, K::kGdcToTmFirst, K::kGdcToTmSecond},
    {SE_PATH_TM_TO_GDC,   kTm,  kGdc, TmToGdc,     nullptr,             F::kPlane,      F::kGeodetic,   SetupOf<SE_TMInverseSetup, &P::tm>,    S::kSource,      K::kTmToGdc,      K::kNone},
    {SE_PATH_GDC_TO_PS,   kGdc, kPs,  PsForward,   PsForward,           F::kGeodetic,   F::kPlane,      SetupOf<SE_PSForwardSetup, &P::ps>,    S::kDestination, K::kNone,         K::kNone},
    {SE_PATH_PS_TO_GDC,   kPs,  kGdc, PsInverse,   nullptr,             F::kPlane,      F::kGeodetic,   SetupOf<SE_PSInverseSetup, &P::ps>,    S::kSource,      K::kNone,         K::kNone},
    {SE_PATH_LCC1_TO_GDC, kLcc, kGdc, Lcc1Inverse, nullptr,             F::kPlane,      F::kGeodetic,   SetupOf<SE_LCC1InverseSetup, &P::lcc>, S::kSource,      K::kNone,         K::kNone},
    {SE_PATH_GDC_TO_LCC1, kGdc, kLcc, Lcc1Forward, Lcc1Forward,         F::kGeodetic,   F::kPlane,      SetupOf<SE_LCC1ForwardSetup, &P::lcc>, S::kDestination, K::kNone,         K::kNone},
    {SE_PATH_LCC2_TO_GDC, kLcc, kGdc, Lcc2Inverse, nullptr,             F::kPlane,      F::kGeodetic,   SetupOf<SE_LCC2InverseSetup, &P::lcc>, S::kSource,      K::kNone,         K::kNone},
    {SE_PATH_GDC_TO_LCC2, kGdc, kLcc, Lcc2Forward, Lcc2Forward,         F::kGeodetic,   F::kPlane,      SetupOf<SE_LCC2ForwardSetup, &P::lcc>, S::kDestination, K::kNone,         K::kNone},
    {SE_PATH_GCC_TO_GCC,  kGcc, kGcc, CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_GM_TO_GM,    kGm,  kGm,  CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_GDC_TO_GDC,  kGdc, kGdc, GdcToGdc,    nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kGdcToGdc,     K::kNone},
    {SE_PATH_GEI_TO_GEI,  kGei, kGei, CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_GSE_TO_GSE,  kGse, kGse, CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_GSM_TO_GSM,  kGsm, kGsm, CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_SM_TO_SM,    kSm,  kSm,  CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_GCS_TO_GCS,  kGcs, kGcs, GcsOffset,   nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_PS_TO_PS,    kPs,  kPs,  PsToPs,      nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_LCC_TO_LCC,  kLcc, kLcc, LccToLcc,    nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_TM_TO_TM,    kTm,  kTm,  TmToTm,      nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_UTM_TO_UTM,  kUtm, kUtm, UtmToUtm,    nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_LTP_TO_LTP,  kLtp, kLtp, LtpOffset,   nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
    {SE_PATH_LSR_TO_LSR,  kLsr, kLsr, CopyRecord,  nullptr,             kCopy,          kCopy,          nullptr,                               S::kNone,        K::kNone,         K::kNone},
};
// clang-format on

constexpr bool RowsAreCodes() {
    for (int i = 0; i < static_cast<int>(std::size(kPaths)); ++i) {
        if (kPaths[i].code != i) return false;
    }
    return true;
}
static_assert(std::size(kPaths) == SE_PATH_LAST + 1 && RowsAreCodes(), "row i of the table is path code i");

}  // namespace paths_detail

using paths_detail::kPaths;

inline bool IsPath(SE_CONVERSION_PATH code) { return code > SE_PATH_NONE && code <= SE_PATH_LAST; }

// What create needs of each system: the path of the system with itself, and for a system that
// converts through geodetic coordinates its steps to and from GDC (for LCC, the one-parallel
// steps; the two-parallel ones follow them by two). Read off the table once, at compile time.
struct SystemPaths {
    bool through_gdc;
    SE_CONVERSION_PATH same, to_gdc, from_gdc;
};

inline constexpr int kSystemCount = SE_LSR_COORD_SYSTEM + 1;

constexpr std::array<SystemPaths, kSystemCount> BuildSystemPaths() {
    std::array<SystemPaths, kSystemCount> systems{};
    for (int s = 0; s < kSystemCount; ++s) {
        SystemPaths& p = systems[s];
        for (const Path& path : kPaths) {
            if (path.code == SE_PATH_NONE) continue;
            if (path.from == s && path.to == s && p.same == SE_PATH_NONE) p.same = path.code;
            if (s != SE_GDC_COORD_SYSTEM && path.from == s && path.to == SE_GDC_COORD_SYSTEM &&
                p.to_gdc == SE_PATH_NONE) {
                p.to_gdc = path.code;
            }
            if (s != SE_GDC_COORD_SYSTEM && path.from == SE_GDC_COORD_SYSTEM && path.to == s &&
                p.from_gdc == SE_PATH_NONE) {
                p.from_gdc = path.code;
            }
        }
        p.through_gdc = s == SE_GDC_COORD_SYSTEM || (p.to_gdc != SE_PATH_NONE && p.from_gdc != SE_PATH_NONE);
    }
    return systems;
}
inline constexpr std::array<SystemPaths, kSystemCount> kSystemPaths = BuildSystemPaths();

static_assert(SE_PATH_LCC2_TO_GDC == SE_PATH_LCC1_TO_GDC + 2 && SE_PATH_GDC_TO_LCC2 == SE_PATH_GDC_TO_LCC1 + 2,
              "a two-parallel cone's steps follow its one-parallel steps by two");
static_assert(kSystemPaths[SE_LCC_COORD_SYSTEM].to_gdc == SE_PATH_LCC1_TO_GDC &&
                  kSystemPaths[SE_UTM_COORD_SYSTEM].from_gdc == SE_PATH_GDC_TO_UTM &&
                  kSystemPaths[SE_GDC_COORD_SYSTEM].same == SE_PATH_GDC_TO_GDC &&
                  !kSystemPaths[SE_EC_COORD_SYSTEM].through_gdc,
              "the table gives create the decisions it made before");

}  // namespace quillon::engine
