// Fuzz target: the array call, SE_ConvertCoordinateArray, with the layouts its header allows,
// checked point by point against the single call.
//
// The input chooses a pair of systems on one datum, the number of points (up to a few blocks of
// the vector kernels, so partial blocks and block edges come up), each side's layout (interleaved
// records or separate columns, with strides of any size and alignment; a stride of 0 for one input
// value read by every point; no elevation array on either side), whether the output overwrites
// its input in place, whether statuses are asked for, and the numbers, mostly inside their
// system's ranges so that the kernels take them, sometimes on an edge or off every range.
//
// Checked: the count returned; each status against SE_ConvertCoordinateWithReason's for the same
// record; each converted value within the header's 1 micrometre and 1e-11 degree of the single
// call's, and zones, hemispheres and cells equal; NaN in every written value of a refused point;
// no byte written outside the output's own fields and no status beyond the count; and a call
// missing an array its systems need refuses every point and writes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <quillon/se_conversion.h>
#include <quillon/se_conversion_array.h>
#include <quillon/se_reasons.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr size_t kMaxPoints = 600;  // a little over two blocks of 256 points
constexpr unsigned char kFill = 0xA5;
constexpr SE_COORD_STATUS_CODE kNoStatus = -1;

// The arrays of one side, in the order of SE_COORD_ARRAY.
enum Field { kValue0, kValue1, kValue2, kZone, kHemisphere, kCell, kFieldCount };
constexpr size_t kSize[kFieldCount] = {
    sizeof(double), sizeof(double), sizeof(double), sizeof(uint8_t), sizeof(SE_HEMISPHERE_ENUM), sizeof(uint16_t)};

bool Needs(SE_COORD_SYSTEM_ENUM system, int field) {
    if (field <= kValue2) return true;
    if (field == kCell) return system == SE_GCS_COORD_SYSTEM;
    return system == SE_UTM_COORD_SYSTEM;
}

// Bytes from a field's first value to the end of its last: (count - 1) strides and one value.
size_t Extent(size_t count, size_t stride, size_t size) { return count == 0 ? size : (count - 1) * stride + size; }

// Every buffer of both sides, each allocated to the exact extent of what it holds, so that the
// address sanitizer catches a read or write one point too far.
struct Buffers {
    std::vector<std::vector<unsigned char>> bytes;
    std::vector<std::vector<bool>> field_bytes;  // per buffer: the bytes an output field may write

    int Add(size_t size) {
        bytes.emplace_back(std::max<size_t>(size, 1), kFill);
        field_bytes.emplace_back(std::max<size_t>(size, 1), false);
        return static_cast<int>(bytes.size()) - 1;
    }
};

// One side's arrays: for each field present, its buffer, the offset of point 0 and the stride.
struct Side {
    Buffers* pool = nullptr;
    int buffer[kFieldCount] = {-1, -1, -1, -1, -1, -1};
    size_t offset[kFieldCount] = {};
    size_t stride[kFieldCount] = {};
    bool present[kFieldCount] = {};

    unsigned char* At(int f, size_t i) const { return pool->bytes[buffer[f]].data() + offset[f] + i * stride[f]; }
    // Whether point i has a value of its own in field f (a stride of 0 keeps only point 0's).
    bool Holds(int f, size_t i) const { return present[f] && (stride[f] != 0 || i == 0); }

    void MarkFieldBytes(size_t count) const {
        for (int f = 0; f < kFieldCount; ++f) {
            for (size_t i = 0; i < count && Holds(f, i); ++i) {
                for (size_t b = 0; b < kSize[f]; ++b)
                    pool->field_bytes[buffer[f]][offset[f] + i * stride[f] + b] = true;
            }
        }
    }

    SE_COORD_ARRAY View() const {
        SE_COORD_ARRAY a{};
        const auto pointer = [&](int f) -> unsigned char* { return present[f] ? At(f, 0) : nullptr; };
        for (int k = 0; k < 3; ++k) {
            a.values[k] = reinterpret_cast<double*>(pointer(k));
            a.strides[k] = stride[k];
        }
        a.zones = reinterpret_cast<uint8_t*>(pointer(kZone));
        a.zone_stride = stride[kZone];
        a.hemispheres = reinterpret_cast<SE_HEMISPHERE_ENUM*>(pointer(kHemisphere));
        a.hemisphere_stride = stride[kHemisphere];
        a.cell_ids = reinterpret_cast<uint16_t*>(pointer(kCell));
        a.cell_id_stride = stride[kCell];
        return a;
    }
};

// Offsets of the present fields one after another in a record, from start, in a rotated order
// with gaps of 0..7 bytes; returns the end of the last.
size_t PlanRecord(FuzzedDataProvider& in, Side* side, size_t start) {
    const int first = in.ConsumeIntegralInRange<int>(0, kFieldCount - 1);
    size_t at = start;
    for (int n = 0; n < kFieldCount; ++n) {
        const int f = (first + n) % kFieldCount;
        if (!side->present[f]) continue;
        at += in.ConsumeIntegralInRange<size_t>(0, 7);
        side->offset[f] = at;
        at += kSize[f];
    }
    return at;
}

// Interleaved records of the given size in one buffer.
void LayRecords(Side* side, size_t record, int buffer) {
    for (int f = 0; f < kFieldCount; ++f) {
        if (!side->present[f]) continue;
        side->buffer[f] = buffer;
        side->stride[f] = record;
    }
}

// Separate columns: each field in a buffer of its own, with a stride of its size plus 0..16
// bytes, or (input only) 0 to give every point one value.
void LayColumns(FuzzedDataProvider& in, Side* side, size_t count, bool input) {
    for (int f = 0; f < kFieldCount; ++f) {
        if (!side->present[f]) continue;
        const bool shared = input && in.ConsumeIntegralInRange<int>(0, 7) == 0;
        side->stride[f] = shared ? 0 : kSize[f] + in.ConsumeIntegralInRange<size_t>(0, 16);
        side->offset[f] = 0;
        side->buffer[f] = side->pool->Add(Extent(count, side->stride[f], kSize[f]));
    }
}

// Numbers that sit on the edges of the validators' ranges, or off every range.
double Special(FuzzedDataProvider& in) {
    static constexpr double kSpecial[] = {0.0,
                                          -0.0,
                                          1.0,
                                          -1.0,
                                          80.0,
                                          -80.0,
                                          84.0,
                                          90.0,
                                          -90.0,
                                          90.0005,
                                          180.0,
                                          -180.0,
                                          360.0,
                                          100000.0,
                                          900000.0,
                                          1e7,
                                          6378137.0,
                                          1e-300,
                                          1e300,
                                          -1e300,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::denorm_min()};
    return kSpecial[in.ConsumeIntegralInRange<size_t>(0, std::size(kSpecial) - 1)];
}

// The three values of a point of the system: mostly where the system's points are.
void Point(FuzzedDataProvider& in, SE_COORD_SYSTEM_ENUM system, double v[3]) {
    const auto range = [&](double low, double high) { return in.ConsumeFloatingPointInRange<double>(low, high); };
    switch (system) {
    case SE_GDC_COORD_SYSTEM: v[0] = range(-180.0, 180.0), v[1] = range(-90.0, 90.0), v[2] = range(-1e4, 1e5); break;
    case SE_GCC_COORD_SYSTEM: {  // around the ellipsoid, from its centre to far above it
        const double lam = range(-std::numbers::pi, std::numbers::pi);
        const double phi = range(-std::numbers::pi / 2, std::numbers::pi / 2);
        const double r = in.ConsumeBool() ? range(6.35e6, 6.4e6) : range(0.0, 5e7);
        v[0] = r * std::cos(phi) * std::cos(lam), v[1] = r * std::cos(phi) * std::sin(lam), v[2] = r * std::sin(phi);
        break;
    }
    case SE_UTM_COORD_SYSTEM: v[0] = range(1e5, 9e5), v[1] = range(0.0, 1e7), v[2] = range(-1e4, 1e5); break;
    case SE_TM_COORD_SYSTEM: v[0] = range(-6e5, 6e5), v[1] = range(-1e7, 1e7), v[2] = range(-1e4, 1e5); break;
    default: v[0] = range(-5e6, 5e6), v[1] = range(-5e6, 5e6), v[2] = range(-1e4, 1e5); break;
    }
    for (int k = 0; k < 3; ++k) {
        const int pick = in.ConsumeIntegralInRange<int>(0, 15);
        if (pick == 0) v[k] = Special(in);
        if (pick == 1) {
            const uint64_t bits = in.ConsumeIntegral<uint64_t>();
            std::memcpy(&v[k], &bits, sizeof v[k]);
        }
    }
}

// The systems of the pairs: the kernels' first, the others sometimes.
SE_COORD_SYSTEM_ENUM System(FuzzedDataProvider& in) {
    static constexpr SE_COORD_SYSTEM_ENUM kCommon[] = {SE_GDC_COORD_SYSTEM, SE_GCC_COORD_SYSTEM, SE_UTM_COORD_SYSTEM,
                                                       SE_TM_COORD_SYSTEM,  SE_LCC_COORD_SYSTEM, SE_PS_COORD_SYSTEM};
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return in.ConsumeIntegralInRange<SE_COORD_SYSTEM_ENUM>(0, 14);
    return kCommon[in.ConsumeIntegralInRange<size_t>(0, std::size(kCommon) - 1)];
}

void Parameters(FuzzedDataProvider& in, SE_COORD_SYSTEM_ENUM system, SE_HORIZONTAL_DATUM_ENUM datum,
                SE_COORD_SYSTEM_PARAMETERS* p) {
    const auto range = [&](double low, double high) { return in.ConsumeFloatingPointInRange<double>(low, high); };
    const SE_DISTANCE_UNITS_ENUM units = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? SE_FEET : SE_METERS;
    const SE_VERTICAL_DATUM_ENUM vdatum = SE_WGS84E_VDATUM;
    p->coord_system = system;
    auto& u = p->parameters;
    switch (system) {
    case SE_GDC_COORD_SYSTEM: u.gdc = {datum, vdatum, units}; break;
    case SE_UTM_COORD_SYSTEM:
        u.utm = {datum, vdatum, in.ConsumeBool() ? 0.0 : range(-1e6, 1e6), in.ConsumeBool() ? 0.0 : range(-1e6, 1e6),
                 units};
        break;
    case SE_TM_COORD_SYSTEM:
        u.tm = {datum,           vdatum, range(-80.0, 80.0), range(-180.0, 180.0), range(-1e6, 1e6), range(-1e6, 1e6),
                range(0.9, 1.1), units};
        break;
    case SE_LCC_COORD_SYSTEM: {
        const double sign = in.ConsumeBool() ? 1.0 : -1.0;
        const double sp1 = sign * range(1.0, 89.0);
        const double sp2 = in.ConsumeBool() ? sp1 : sign * range(1.0, 89.0);
        u.lcc = {datum, vdatum, sp1, sp2, range(-89.0, 89.0), range(-180.0, 180.0), units};
        break;
    }
    case SE_PS_COORD_SYSTEM:
        u.ps = {datum, vdatum, in.ConsumeBool() ? SE_NORTH_POLE : SE_SOUTH_POLE, 0.0, 1.0, units};
        break;
    case SE_GCS_COORD_SYSTEM: u.gcs = {range(-1e3, 1e3), range(-1e3, 1e3)}; break;
    case SE_GM_COORD_SYSTEM: u.gm = {1990, 6371200.0}; break;
    case SE_EC_COORD_SYSTEM:
        u.ec = {datum, vdatum, range(-80.0, 80.0), range(-180.0, 180.0), 0.0, 0.0, range(0.9, 1.1), units};
        break;
    case SE_LTP_COORD_SYSTEM:
        u.ltp = {datum, vdatum, range(-180.0, 180.0), range(-90.0, 90.0), range(0.0, 359.0), 0.0, 0.0, units};
        break;
    default: break;  // GCC, GEI, GSE, GSM, SM, LSR: read no parameters the fuzzer needs to vary
    }
}

// Where a record holds the first of its three values.
size_t FirstValueAt(SE_COORD_SYSTEM_ENUM system) {
    if (system == SE_UTM_COORD_SYSTEM) return offsetof(SE_UTM_COORDINATE, easting);
    if (system == SE_GCS_COORD_SYSTEM) return offsetof(SE_GCS_COORDINATE, x);
    return 0;
}

// Point i of a side as the single call's record, read the way the header says the array call
// reads it: a missing elevation array reads as 0, a stride of 0 repeats point 0.
SE_COORD_3D Record(const Side& side, SE_COORD_SYSTEM_ENUM system, size_t i) {
    SE_COORD_3D r{};
    r.coord_system = system;
    double v[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        if (side.present[k]) std::memcpy(&v[k], side.At(k, i), sizeof v[k]);
    }
    std::memcpy(reinterpret_cast<unsigned char*>(&r.coordinate) + FirstValueAt(system), v, sizeof v);
    if (system == SE_UTM_COORD_SYSTEM) {
        std::memcpy(&r.coordinate.utm.zone, side.At(kZone, i), kSize[kZone]);
        std::memcpy(&r.coordinate.utm.hemisphere, side.At(kHemisphere, i), kSize[kHemisphere]);
    } else if (system == SE_GCS_COORD_SYSTEM) {
        std::memcpy(&r.coordinate.gcs.cell_ID, side.At(kCell, i), kSize[kCell]);
    }
    return r;
}

double Value(const Side& side, int k, size_t i) {
    double v;
    std::memcpy(&v, side.At(k, i), sizeof v);
    return v;
}

// Whether the array call's value agrees with the single call's: within 1e-11 degree for a
// geodetic longitude or latitude (a longitude of +180 and -180 agree), 1 micrometre otherwise, or
// beyond 1e8 m (where a micrometre is under 50 units in the last place) 1e-14 of the point's size,
// its largest value in metres. The components of a vector share its rounding: where a vector
// kernel's sine or cosine differs from the scalar one by an ulp, each component moves by an ulp of
// the whole vector, not of itself. A geocentric point 8.8e304 m below the ellipsoid whose x is a
// hundredth of its size came out 4e-14 of x (3e-16 of its size) apart. An ordinary point, under
// 1e8 m in size, keeps the micrometre.
bool Agrees(double array, double single, bool degrees, bool longitude, double size) {
    if (std::isnan(single)) return std::isnan(array);
    if (std::isinf(single)) return array == single;
    double difference = std::fabs(array - single);
    if (longitude) difference = std::min(difference, std::fabs(difference - 360.0));
    const double allowed = degrees ? 1e-11 : std::max(1e-6, 1e-14 * std::max(size, std::fabs(single)));
    return difference <= allowed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const SE_COORD_SYSTEM_ENUM from = System(in), to = System(in);
    const SE_HORIZONTAL_DATUM_ENUM datum =
        in.ConsumeBool() ? SE_W84_HDATUM : in.ConsumeIntegralInRange<SE_HORIZONTAL_DATUM_ENUM>(0, 190);
    SE_COORD_SYSTEM_PARAMETERS from_parameters{}, to_parameters{};
    Parameters(in, from, datum, &from_parameters);
    Parameters(in, to, datum, &to_parameters);
    SE_CONVERSION_CONSTANTS* k = nullptr;
    if (SE_CreateConversionConstants(&from_parameters, &to_parameters, &k) != SE_COORD_SUCCESS) return 0;

    const size_t count = in.ConsumeIntegralInRange<size_t>(0, kMaxPoints);
    Buffers pool;
    Side input, output;
    input.pool = output.pool = &pool;
    for (int f = 0; f < kFieldCount; ++f) {
        input.present[f] = Needs(from, f);
        output.present[f] = Needs(to, f);
    }
    input.present[kValue2] = in.ConsumeIntegralInRange<int>(0, 5) != 0;  // else points in two dimensions
    output.present[kValue2] = in.ConsumeIntegralInRange<int>(0, 5) != 0;

    // Layouts: in place (the output's fields inside each point's own input record), or each side
    // as records or as columns.
    const bool in_place = in.ConsumeIntegralInRange<int>(0, 4) == 0;
    if (in_place) {
        const size_t input_end = PlanRecord(in, &input, 0);
        const size_t output_end = PlanRecord(in, &output, in.ConsumeIntegralInRange<size_t>(0, 16));
        const size_t record = std::max(input_end, output_end) + in.ConsumeIntegralInRange<size_t>(0, 8);
        const int buffer = pool.Add(Extent(count, record, record));
        LayRecords(&input, record, buffer);
        LayRecords(&output, record, buffer);
    } else {
        for (Side* side : {&input, &output}) {
            if (in.ConsumeBool()) {
                const size_t record = PlanRecord(in, side, 0) + in.ConsumeIntegralInRange<size_t>(0, 8);
                LayRecords(side, record, pool.Add(Extent(count, record, record)));
                // One input value for every point: that field's stride becomes 0.
                if (side == &input && in.ConsumeIntegralInRange<int>(0, 5) == 0) {
                    side->stride[in.ConsumeIntegralInRange<int>(0, kFieldCount - 1)] = 0;
                }
            } else {
                LayColumns(in, side, count, side == &input);
            }
        }
        output.MarkFieldBytes(count);
    }

    // The points.
    for (size_t i = 0; i < count; ++i) {
        double v[3];
        Point(in, from, v);
        for (int f = kValue0; f <= kValue2; ++f) {
            if (input.Holds(f, i)) std::memcpy(input.At(f, i), &v[f], sizeof v[f]);
        }
        if (input.Holds(kZone, i)) {
            const uint8_t zone = in.ConsumeIntegralInRange<int>(0, 15) == 0 ? in.ConsumeIntegral<uint8_t>()
                                                                            : in.ConsumeIntegralInRange<uint8_t>(1, 60);
            std::memcpy(input.At(kZone, i), &zone, sizeof zone);
        }
        if (input.Holds(kHemisphere, i)) {
            const SE_HEMISPHERE_ENUM hemisphere = in.ConsumeIntegralInRange<int>(0, 15) == 0
                                                      ? in.ConsumeIntegral<SE_HEMISPHERE_ENUM>()
                                                      : in.ConsumeIntegralInRange<SE_HEMISPHERE_ENUM>(0, 1);
            std::memcpy(input.At(kHemisphere, i), &hemisphere, sizeof hemisphere);
        }
        if (input.Holds(kCell, i)) {
            const uint16_t cell = in.ConsumeIntegral<uint16_t>();
            std::memcpy(input.At(kCell, i), &cell, sizeof cell);
        }
    }

    // A pair of two stages through geodetic coordinates, GCC to TM say, converts some points whose
    // geodetic position the second system alone refuses (TM beyond its latitudes or far from its
    // meridian), into finite numbers that mean nothing, up to 1e8 m and more; the two calls'
    // roundings of those may differ by more than the bound. Their statuses are still compared,
    // their values not. Found by this target; the two stages are made here to tell those points.
    SE_CONVERSION_CONSTANTS *to_geodetic = nullptr, *from_geodetic = nullptr;
    if (from != SE_GDC_COORD_SYSTEM && to != SE_GDC_COORD_SYSTEM) {
        SE_COORD_SYSTEM_PARAMETERS geodetic{};
        geodetic.coord_system = SE_GDC_COORD_SYSTEM;
        geodetic.parameters.gdc = {datum, SE_WGS84E_VDATUM, SE_METERS};
        if (SE_CreateConversionConstants(&from_parameters, &geodetic, &to_geodetic) != SE_COORD_SUCCESS ||
            SE_CreateConversionConstants(&geodetic, &to_parameters, &from_geodetic) != SE_COORD_SUCCESS) {
            SE_FreeConversionConstants(to_geodetic);
            to_geodetic = nullptr;
        }
    }

    // What the single call gives for each point, before the array call may overwrite the input.
    std::vector<SE_COORD_3D> expected(count);
    std::vector<SE_COORD_STATUS_CODE> expected_status(count);
    std::vector<bool> meaningless(count, false);
    size_t expected_converted = 0;
    for (size_t i = 0; i < count; ++i) {
        SE_COORD_3D record = Record(input, from, i);
        expected_status[i] = SE_ConvertCoordinateWithReason(k, &record, &expected[i], nullptr);
        expected_converted += expected_status[i] == SE_COORD_SUCCESS;
        if (to_geodetic != nullptr && expected_status[i] == SE_COORD_SUCCESS) {
            SE_COORD_3D middle{}, end{};
            meaningless[i] =
                SE_ConvertCoordinateWithReason(to_geodetic, &record, &middle, nullptr) != SE_COORD_SUCCESS ||
                SE_ConvertCoordinateWithReason(from_geodetic, &middle, &end, nullptr) != SE_COORD_SUCCESS;
        }
    }
    if (to_geodetic != nullptr) {
        SE_FreeConversionConstants(to_geodetic);
        SE_FreeConversionConstants(from_geodetic);
    }

    // Sometimes an array the two systems need is missing: every point is refused, nothing written.
    SE_COORD_ARRAY input_view = input.View(), output_view = output.View();
    const bool missing = in.ConsumeIntegralInRange<int>(0, 15) == 0;
    if (missing) {
        const bool input_side = in.ConsumeBool();
        SE_COORD_ARRAY& view = input_side ? input_view : output_view;
        const SE_COORD_SYSTEM_ENUM system = input_side ? from : to;
        const int which = in.ConsumeIntegralInRange<int>(0, 2);
        if (which < 2) {
            view.values[which] = nullptr;
        } else if (system == SE_UTM_COORD_SYSTEM && in.ConsumeBool()) {
            view.zones = nullptr;
        } else if (system == SE_UTM_COORD_SYSTEM) {
            view.hemispheres = nullptr;
        } else if (system == SE_GCS_COORD_SYSTEM) {
            view.cell_ids = nullptr;
        } else {
            view.values[0] = nullptr;
        }
    }

    const bool with_statuses = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    std::vector<SE_COORD_STATUS_CODE> statuses(count + 1, kNoStatus);
    const std::vector<std::vector<unsigned char>> before =
        missing ? pool.bytes : std::vector<std::vector<unsigned char>>{};
    const size_t converted =
        SE_ConvertCoordinateArray(k, count, &input_view, &output_view, with_statuses ? statuses.data() : nullptr);
    SE_FreeConversionConstants(k);

    if (statuses[count] != kNoStatus) std::abort();  // a status beyond the count
    if (!with_statuses && std::any_of(statuses.begin(), statuses.end(), [](auto s) { return s != kNoStatus; })) {
        std::abort();
    }
    if (missing) {
        if (converted != 0 || pool.bytes != before) std::abort();
        for (size_t i = 0; i < count && with_statuses; ++i) {
            if (statuses[i] != SE_COORD_FAILURE) std::abort();
        }
        return 0;
    }
    if (converted != expected_converted) std::abort();

    for (size_t i = 0; i < count; ++i) {
        if (with_statuses && statuses[i] != expected_status[i]) std::abort();
        if (expected_status[i] != SE_COORD_SUCCESS) {
            for (int f = kValue0; f <= kValue2; ++f) {
                if (output.present[f] && !std::isnan(Value(output, f, i))) std::abort();
            }
            continue;
        }
        if (meaningless[i]) continue;
        double single[3];
        std::memcpy(single, reinterpret_cast<const unsigned char*>(&expected[i].coordinate) + FirstValueAt(to),
                    sizeof single);
        // The point's size: its largest finite value in metres (a geodetic point's only one is its
        // elevation).
        double size = 0.0;
        for (int f = kValue0; f <= kValue2; ++f) {
            const bool degrees = to == SE_GDC_COORD_SYSTEM && f != kValue2;
            if (!degrees && std::isfinite(single[f])) size = std::max(size, std::fabs(single[f]));
        }
        for (int f = kValue0; f <= kValue2; ++f) {
            if (!output.present[f]) continue;
            const bool geodetic = to == SE_GDC_COORD_SYSTEM && f != kValue2;
            if (!Agrees(Value(output, f, i), single[f], geodetic, geodetic && f == kValue0, size)) std::abort();
        }
        if (to == SE_UTM_COORD_SYSTEM) {
            uint8_t zone;
            SE_HEMISPHERE_ENUM hemisphere;
            std::memcpy(&zone, output.At(kZone, i), sizeof zone);
            std::memcpy(&hemisphere, output.At(kHemisphere, i), sizeof hemisphere);
            if (zone != expected[i].coordinate.utm.zone || hemisphere != expected[i].coordinate.utm.hemisphere) {
                std::abort();
            }
        } else if (to == SE_GCS_COORD_SYSTEM) {
            uint16_t cell;
            std::memcpy(&cell, output.At(kCell, i), sizeof cell);
            if (cell != expected[i].coordinate.gcs.cell_ID) std::abort();
        }
    }
    // Nothing written between or after the output's fields (the input's buffers are not the
    // output's unless in place, and their field bytes are all unmarked).
    if (!in_place) {
        for (size_t b = 0; b < pool.bytes.size(); ++b) {
            bool output_buffer = false;
            for (int f = 0; f < kFieldCount; ++f)
                output_buffer |= output.present[f] && output.buffer[f] == static_cast<int>(b);
            if (!output_buffer) continue;
            for (size_t j = 0; j < pool.bytes[b].size(); ++j) {
                if (!pool.field_bytes[b][j] && pool.bytes[b][j] != kFill) std::abort();
            }
        }
    }
    return 0;
}
