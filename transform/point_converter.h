// The points of one conversion, checked and converted in bulk (the public face is
// quillon/se_transform.h; internal to the transformation layer). Besides what the library refuses,
// a point is refused when converting it would print a position that is not real: a projected
// point beyond where its projection's series hold (it does not come back to itself from its
// geodetic position), and a point of the hemisphere that a polar stereographic destination's
// pole does not reach (the projection would mirror it). quillon-convert, the Python module and C
// callers all convert through here, so they refuse the same points for the same reasons.
#pragma once

#include "reason_text.h"
#include "systems.h"

#include <engine/array_kernels.h>
#include <quillon/se_conversion.h>
#include <quillon/se_conversion_array.h>

#include <array>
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

// Room a conversion works in; reused from call to call, so it grows to its working size once.
struct PointWork {
    std::vector<SE_COORD_3D> geodetic, back;       // a projected source's round trip
    std::vector<SE_COORD_STATUS_CODE> round_trip;  // its statuses, there and back
    std::vector<std::size_t> order;                // UTM points by zone, for the way back
    std::vector<SE_COORD_3D> sorted, sorted_back;
    std::vector<SE_COORD_STATUS_CODE> sorted_status;
    std::vector<SE_COORD_3D> input;      // the points as read, when they cannot be read where they lie
    std::vector<SE_COORD_3D> pre, post;  // geodetic positions of UPS points, and of results yet to be projected
    std::vector<SE_COORD_STATUS_CODE> pre_status;  // refused before the conversion (UPS, geodetic reading)
    std::vector<PointRefusal> pre_refused;
    std::vector<SE_COORD_3D> checked;  // a transverse Mercator destination's checked conversion
    std::vector<SE_COORD_STATUS_CODE> check_status;
    std::vector<SE_COORD_3D> zone_plane;  // a forced zone's transverse Mercator, all points at once
    std::vector<SE_COORD_STATUS_CODE> zone_status;
    std::vector<std::size_t> rest;  // points the blocks left to the general way, and their conversion
    std::vector<SE_COORD_3D> rest_in, rest_out;
    std::vector<SE_COORD_STATUS_CODE> rest_status;
    std::vector<PointRefusal> rest_refused;
    // A geocentric source's exact geodetic positions, the points that are no place, and the work of
    // the conversion on from them.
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

class PointConverter {
public:
    PointConverter() = default;
    PointConverter(const PointConverter&) = delete;
    PointConverter& operator=(const PointConverter&) = delete;

    // Creates the constants of the pair and of its checks. On failure says why in *error (with
    // the library's status name), which side it lies on in *side (0 source, 1 destination, -1 the
    // pair) and of what kind in *code, and returns false.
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

    const SystemSpec& from() const { return from_; }
    const SystemSpec& to() const { return to_; }

private:
    // Convert's work. With ranges_first, a geodetic source is looked at first and copied, its
    // points read by ReadGeodeticPosition, when a longitude is to be turned or a latitude refused;
    // without, it is converted where it lies (as it is when it needs neither).
    void ConvertPoints(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                       SE_COORD_STATUS_CODE* statuses, PointWork& work, std::vector<PointRefusal>* refused,
                       bool ranges_first) const;
    // Convert's work for a projected source to geodetic coordinates in metres on its own datum,
    // the round trip checked a block at a time; the points it does not settle go through
    // ConvertPoints, gathered.
    void ConvertByBlocks(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                         SE_COORD_STATUS_CODE* statuses, PointWork& work, std::vector<PointRefusal>* refused) const;
    // True, with the reason, for a point of the hemisphere a polar stereographic destination's
    // pole is not in.
    bool OnTheOtherHemisphere(const SE_COORD_3D& input, char* reason) const;
    bool ChecksHemisphere() const;
    bool ChecksRoundTrip() const;
    // Runs the round trip of points 0..count-1: work.geodetic, work.back and work.round_trip.
    void RoundTrip(std::size_t count, const SE_COORD_ARRAY& in, PointWork& work) const;
    // The status of back, the input's geodetic position projected back; when the projection
    // refused it, a UTM position past the antimeridian through the neighbouring zone, or the
    // position moved a hair inside the projection's edge, is projected into *back instead, and
    // its status returned.
    SE_COORD_STATUS_CODE BackFromTheEdge(const SE_COORD_3D& input, const SE_COORD_3D& geodetic, SE_COORD_3D* back,
                                         SE_COORD_STATUS_CODE status) const;
    // True, with the reason, when back (with status, from the input's geodetic position) is not
    // the input within the round-trip limit.
    bool CameBackElsewhere(const SE_COORD_3D& input, const SE_COORD_3D& back, SE_COORD_STATUS_CODE status,
                           char* reason) const;
    // Whether point i of in came back from its round trip well within the limit, read straight
    // from the arrays: nearly every point, settled in a few loads and multiplications.
    bool CameBackClose(const SE_COORD_ARRAY& in, const PointWork& work, std::size_t count, std::size_t i) const;
    // The library's reason for a point it refused, with its status.
    void ExplainRefusal(const SE_COORD_3D& input, char* reason) const;
    // A UPS point (in UTM's record: the hemisphere names the pole) to its geodetic position, and
    // a geodetic position to the destination's UPS or forced UTM zone, written to out at i. On
    // failure they return the status with the reason in reason.
    SE_COORD_STATUS_CODE FromUps(const SE_COORD_3D& point, SE_COORD_3D* geodetic, char* reason) const;
    // plane, when not null, is the geodetic position already on the leg's projection.
    SE_COORD_STATUS_CODE Project(const SE_COORD_3D& geodetic, const SE_COORD_3D* plane, const SE_COORD_ARRAY& out,
                                 std::size_t i, char* reason) const;
    // Convert's work for a geocentric source: each point to its exact geodetic position, and on
    // from there through from_centre_.
    void ConvertFromGeocentric(std::size_t count, const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out,
                               SE_COORD_STATUS_CODE* statuses, PointWork& work,
                               std::vector<PointRefusal>* refused) const;

    SystemSpec from_{};
    SystemSpec to_{};
    Constants constants_;
    Constants to_geodetic_;                              // source to GDC, for the checks
    Constants back_;                                     // GDC back to a TM, LCC or PS source
    std::array<Constants, 60> zone_back_;                // GDC back into each UTM zone
    SE_COORD_SYSTEM_ENUM source_ = SE_GDC_COORD_SYSTEM;  // what constants_ converts from and to
    SE_COORD_SYSTEM_ENUM destination_ = SE_GDC_COORD_SYSTEM;
    std::array<Constants, 2> ups_to_gdc_;  // each pole's PS to GDC: north, south
    std::array<Constants, 2> gdc_to_ups_;
    Constants gdc_to_zone_;                 // GDC to TM on a forced UTM zone's meridian
    bool first_leg_is_conversion_ = false;  // to_geodetic_ converts as constants_ does
    bool by_blocks_ = false;                // and the kernels take both legs of the round trip
    Constants tm_check_;                    // GDC to a TM destination, with its checks
    // A geocentric source's way on from its exact geodetic position, on the ellipsoid (a, e^2)
    // of the destination's datum.
    std::unique_ptr<PointConverter> from_centre_;
    double centre_a_ = 0.0, centre_e2_ = 0.0;
};

}  // namespace quillon::transform
