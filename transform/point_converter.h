// The points of one conversion, checked and converted in bulk (the public face is
// quillon/se_transform.h; internal to the transformation layer). Besides what the library refuses,
// a point is refused when converting it would print a position that is not real: a projected
// point beyond where its projection's series hold (it does not come back to itself from its
// geodetic position), and a point of the hemisphere that a polar stereographic destination's
// pole does not reach (the projection would mirror it). quillon-convert, the Python module and C
// callers all convert through here, so they refuse the same points for the same reasons.
//
// A converter is a short chain of steps chosen when it opens (point_converter.cpp says which
// pairs get which): the reading of the source's points, the checks of the source, the library's
// conversion, the destination's check and a last leg. Each step works over the arrays of the
// whole call; a point that a step doubts is then settled by the steps in order, the first that
// refuses it giving its status and reason.
#pragma once

#include "reason_text.h"
#include "systems.h"

#include <engine/array_kernels.h>
#include <quillon/se_conversion.h>
#include <quillon/se_conversion_array.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillon::transform {

// A point that was not converted, and why (one line of text, without the point itself).
struct PointRefusal {
    std::size_t index;
    std::string reason;
};

// Room a conversion works in, one per thread; reused from call to call, so it grows to its
// working size once. Each step keeps here what it computes over the call's points.
struct PointWork {
    // The reading: the points copied where they cannot be read where they lie, a UPS point's
    // geodetic position, and the points the reading refused (their statuses and reasons).
    std::vector<SE_COORD_3D> input;
    std::vector<SE_COORD_3D> ups_geodetic;
    std::vector<SE_COORD_STATUS_CODE> read_status;
    std::vector<PointRefusal> read_refused;
    // The source's geodetic positions and the way back from them (the round trip), with the
    // statuses of both legs, first count then count more; UTM points sorted by zone on the way.
    std::vector<SE_COORD_3D> geodetic, back;
    std::vector<SE_COORD_STATUS_CODE> round_trip;
    std::vector<std::size_t> order;
    std::vector<SE_COORD_3D> sorted, sorted_back;
    std::vector<SE_COORD_STATUS_CODE> sorted_status;
    // A transverse Mercator destination's checked conversion of the geodetic positions.
    std::vector<SE_COORD_3D> checked;
    std::vector<SE_COORD_STATUS_CODE> check_status;
    // The conversion's geodetic results that a last leg projects, and a forced zone's projection.
    std::vector<SE_COORD_3D> post, zone_plane;
    std::vector<SE_COORD_STATUS_CODE> zone_status;
    // The points a step wants settled beside those the conversion refused (1 each).
    std::vector<std::uint8_t> doubt;
    // The points the block kernels leave to the chain, gathered.
    std::vector<std::size_t> rest;
    std::vector<SE_COORD_3D> rest_in, rest_out;
    std::vector<SE_COORD_STATUS_CODE> rest_status;
    // A geocentric source's exact geodetic positions, the points that are no place, and the work
    // of the converter on from the positions.
    std::vector<SE_COORD_3D> exact;
    std::vector<std::size_t> no_place;
    std::vector<SE_COORD_3D> no_place_points;
    std::unique_ptr<PointWork> inner;
};

// The fields of an array of SE_COORD_3D records, as the array call reads and writes them: the
// three numbers and, for UTM, the zone and hemisphere.
SE_COORD_ARRAY RecordFields(SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system);

// A geodetic position as quillon-convert's lines and the Python module's columns give it: a
// longitude from 180 to 360 counts east from 0, as some survey files write it (350 is -10), and
// is turned into -180..180 here. A latitude beyond 90 is refused (false, with the reason in reason,
// kReasonSize bytes): the library takes up to 90.0005 as a pole rounded on its way through another
// conversion, but a position given as more than 90 is a mistake, not a pole.
bool ReadGeodeticPosition(double latitude, double* longitude, char* reason);

// A constants record of the library, freed with its owner. It reads as the record's pointer
// (null when none was made), as the library's calls take it.
class Constants {
public:
    Constants() = default;
    Constants(const Constants&) = delete;
    Constants& operator=(const Constants&) = delete;
    ~Constants() {
        if (k_ != nullptr) SE_FreeConversionConstants(k_);
    }
    // Makes the constants of a pair; on failure holds none and returns the library's status.
    SE_COORD_STATUS_CODE Create(const SE_COORD_SYSTEM_PARAMETERS& from, const SE_COORD_SYSTEM_PARAMETERS& to) {
        if (k_ != nullptr) SE_FreeConversionConstants(k_);
        k_ = nullptr;
        const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from, &to, &k_);
        if (status != SE_COORD_SUCCESS) k_ = nullptr;
        return status;
    }
    operator const SE_CONVERSION_CONSTANTS*() const { return k_; }

private:
    SE_CONVERSION_CONSTANTS* k_ = nullptr;
};

// One step of a converter's chain, and the poles UPS points are read and written through
// (point_converter.cpp).
class PointStep;
struct UpsPoles;

class PointConverter {
public:
    PointConverter();
    ~PointConverter();
    PointConverter(const PointConverter&) = delete;
    PointConverter& operator=(const PointConverter&) = delete;

    // Creates the constants of the pair and chooses its steps. On failure says why in *error (with
    // the library's status name), which side it lies on in *side (0 source, 1 destination, -1 the
    // pair) and of what kind in *code, and returns false. Opened once.
    bool Open(const SystemSpec& from, const SystemSpec& to, std::string* error, int32_t* side = nullptr,
              SE_TRANSFORM_FAILURE_CODE* code = nullptr);

    // Converts points 0..count-1 of in (the source system's fields) into out (the destination's).
    // A point's output may lie over its own input, as in the array call (the same columns, any of
    // its fields over any other), but not over another point's. A geodetic source is read by
    // ReadGeodeticPosition. statuses receives every point's status: the library's, or for a
    // point the checks refuse SE_COORD_INVALID_ORIGINAL_COORD (outside where its projection is
    // accurate, a UPS hemisphere that names no pole, a latitude beyond 90) or
    // SE_COORD_INVALID_DEST_COORD (the other hemisphere of a polar stereographic destination), or
    // the library's status where a transverse Mercator destination refuses the
    // point's geodetic position. A point not converted has NaN values in out and its reason in *refused,
    // which is cleared first and then holds the refusals in the order of the points.
    void Convert(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out, SE_COORD_STATUS_CODE* statuses,
                 PointWork& work, std::vector<PointRefusal>* refused) const;

    // One point, the same way; on failure the reason is in reason (kReasonSize bytes).
    SE_COORD_STATUS_CODE ConvertOne(const SE_COORD_3D& point, SE_COORD_3D* result, char* reason) const;

    // The steps chosen, by name in their order ("read geodetic ranges, conversion"); a step that
    // runs others names them in brackets after its own name.
    std::string Steps() const;

    const SystemSpec& from() const { return from_; }
    const SystemSpec& to() const { return to_; }

private:
    SystemSpec from_{};
    SystemSpec to_{};
    SE_COORD_SYSTEM_ENUM from_record_ = SE_GDC_COORD_SYSTEM, to_record_ = SE_GDC_COORD_SYSTEM;  // RecordSystem's
    // The records several steps read, lent to them: the pair's own conversion (whose reasons
    // explain its refusals), the source to geodetic coordinates in metres on its datum (the round
    // trip's first leg, a polar stereographic destination's hemisphere, a transverse Mercator
    // destination's check), and the poles of a UPS side (read and written alike).
    Constants constants_;
    Constants to_geodetic_;
    std::unique_ptr<UpsPoles> ups_;
    std::vector<std::unique_ptr<const PointStep>> steps_;
    const PointStep* reading_again_ = nullptr;  // a geodetic source's reading, which may read the points again
};

}  // namespace quillon::transform
