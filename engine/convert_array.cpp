// The array call: n points of the source system read from strided arrays, converted, and written
// to strided arrays of the destination system.
//
// Pairs with vector kernels (engine/array_kernels.h) go in blocks: gathered into columns, converted
// several points at a time, scattered. Every other point -- of other pairs, or one a kernel leaves
// -- is gathered into a coordinate record, converted exactly as the single call converts it, and
// scattered back, so every pair the single call accepts works here with the same statuses. A point
// is read whole before its result is written, which makes conversion in place safe.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <quillon/se_conversion_array.h>

#include <engine/array_kernels.h>
#include "convert_point.h"
#include "paths.h"
#include "reasons.h"

namespace quillon::engine {
namespace {

// Where a system's three numbers start in the coordinate union: after the zone byte of UTM and the
// cell number of GCS, at the start for every other system.
std::size_t FirstValueAt(SE_COORD_SYSTEM_ENUM system) {
    switch (system) {
    case SE_UTM_COORD_SYSTEM: return offsetof(SE_UTM_COORDINATE, easting);
    case SE_GCS_COORD_SYSTEM: return offsetof(SE_GCS_COORDINATE, x);
    default: return 0;
    }
}

// Element i of a strided array, read and written bytewise so that any alignment is allowed.
template <typename T>
T Load(const T* base, std::size_t stride, std::size_t i) {
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(base) + stride * i, sizeof value);
    return value;
}
template <typename T>
void Store(T* base, std::size_t stride, std::size_t i, T value) {
    std::memcpy(reinterpret_cast<unsigned char*>(base) + stride * i, &value, sizeof value);
}

// The arrays a side needs: two values (the third may be null), and the system's extra fields.
bool HasFields(const SE_COORD_ARRAY& a, SE_COORD_SYSTEM_ENUM system) {
    if (a.values[0] == nullptr || a.values[1] == nullptr) return false;
    if (system == SE_UTM_COORD_SYSTEM && (a.zones == nullptr || a.hemispheres == nullptr)) return false;
    if (system == SE_GCS_COORD_SYSTEM && a.cell_ids == nullptr) return false;
    return true;
}

void Gather(const SE_COORD_ARRAY& a, SE_COORD_SYSTEM_ENUM system, std::size_t i, SE_COORD_3D& record) {
    record.coord_system = system;
    const double v[3] = {Load(a.values[0], a.strides[0], i), Load(a.values[1], a.strides[1], i),
                         a.values[2] != nullptr ? Load(a.values[2], a.strides[2], i) : 0.0};
    std::memcpy(reinterpret_cast<unsigned char*>(&record.coordinate) + FirstValueAt(system), v, sizeof v);
    if (system == SE_UTM_COORD_SYSTEM) {
        record.coordinate.utm.zone = Load(a.zones, a.zone_stride, i);
        record.coordinate.utm.hemisphere = Load(a.hemispheres, a.hemisphere_stride, i);
    } else if (system == SE_GCS_COORD_SYSTEM) {
        record.coordinate.gcs.cell_ID = Load(a.cell_ids, a.cell_id_stride, i);
    }
}

void Scatter(const SE_COORD_3D& record, SE_COORD_SYSTEM_ENUM system, std::size_t i, const SE_COORD_ARRAY& a) {
    double v[3];
    std::memcpy(v, reinterpret_cast<const unsigned char*>(&record.coordinate) + FirstValueAt(system), sizeof v);
    for (int k = 0; k < 3; ++k) {
        if (a.values[k] != nullptr) Store(a.values[k], a.strides[k], i, v[k]);
    }
    if (system == SE_UTM_COORD_SYSTEM) {
        Store(a.zones, a.zone_stride, i, record.coordinate.utm.zone);
        Store(a.hemispheres, a.hemisphere_stride, i, record.coordinate.utm.hemisphere);
    } else if (system == SE_GCS_COORD_SYSTEM) {
        Store(a.cell_ids, a.cell_id_stride, i, record.coordinate.gcs.cell_ID);
    }
}

void ScatterRefused(std::size_t i, const SE_COORD_ARRAY& a) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < 3; ++k) {
        if (a.values[k] != nullptr) Store(a.values[k], a.strides[k], i, kNaN);
    }
}

// One point the single way: the kernels left it, or no kernel serves the pair.
bool ConvertOne(const SE_CONVERSION_CONSTANTS& k, std::size_t i, const SE_COORD_ARRAY& input,
                const SE_COORD_ARRAY& output, SE_COORD_STATUS_CODE* statuses, SE_COORD_SYSTEM_ENUM from,
                SE_COORD_SYSTEM_ENUM to) {
    SE_COORD_3D in{}, out{};
    Gather(input, from, i, in);
    const SE_COORD_STATUS_CODE status = StatusOf(ConvertPoint(k, in, out));
    if (status == SE_COORD_SUCCESS) {
        Scatter(out, to, i, output);
    } else {
        ScatterRefused(i, output);
    }
    if (statuses != nullptr) statuses[i] = status;
    return status == SE_COORD_SUCCESS;
}

// Blocks of points gathered into contiguous columns, converted by the pair's kernels, and
// scattered; the points a kernel leaves go the single way. A block's points are all read before
// any of its results is written, and a point's single-way conversion reads its own input only.
std::size_t ConvertInBlocks(const SE_CONVERSION_CONSTANTS& k, std::size_t count, const SE_COORD_ARRAY& input,
                            const SE_COORD_ARRAY& output, SE_COORD_STATUS_CODE* statuses, SE_COORD_SYSTEM_ENUM from,
                            SE_COORD_SYSTEM_ENUM to) {
    Block in, out;
    constexpr std::size_t kWidest = 8;  // lanes of the widest vectors: a kernel reads up to there
    std::size_t converted = 0;
    for (std::size_t start = 0; start < count; start += kBlockPoints) {
        const std::size_t n = count - start < kBlockPoints ? count - start : kBlockPoints;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = start + i;
            in.a[i] = Load(input.values[0], input.strides[0], p);
            in.b[i] = Load(input.values[1], input.strides[1], p);
            in.c[i] = input.values[2] != nullptr ? Load(input.values[2], input.strides[2], p) : 0.0;
            if (from == SE_UTM_COORD_SYSTEM) {
                in.zone[i] = Load(input.zones, input.zone_stride, p);
                in.hemisphere[i] = Load(input.hemispheres, input.hemisphere_stride, p);
            }
        }
        for (std::size_t i = n; i < kBlockPoints && i % kWidest != 0; ++i) {
            in.a[i] = in.b[i] = in.c[i] = in.zone[i] = in.hemisphere[i] = 0.0;
        }
        ConvertBlock(k, in, out, n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = start + i;
            if (out.done[i] == 0.0) {
                converted += ConvertOne(k, p, input, output, statuses, from, to);
                continue;
            }
            Store(output.values[0], output.strides[0], p, out.a[i]);
            Store(output.values[1], output.strides[1], p, out.b[i]);
            if (output.values[2] != nullptr) Store(output.values[2], output.strides[2], p, out.c[i]);
            if (to == SE_UTM_COORD_SYSTEM) {
                Store(output.zones, output.zone_stride, p, static_cast<uint8_t>(out.zone[i]));
                Store(output.hemispheres, output.hemisphere_stride, p,
                      static_cast<SE_HEMISPHERE_ENUM>(out.hemisphere[i]));
            }
            if (statuses != nullptr) statuses[p] = SE_COORD_SUCCESS;
            ++converted;
        }
    }
    return converted;
}

}  // namespace
}  // namespace quillon::engine

extern "C" size_t SE_ConvertCoordinateArray(const SE_CONVERSION_CONSTANTS* constants, size_t count,
                                            const SE_COORD_ARRAY* input, const SE_COORD_ARRAY* output,
                                            SE_COORD_STATUS_CODE* statuses) {
    using namespace quillon::engine;
    const auto refuse_all = [&] {
        if (statuses != nullptr) {
            for (size_t i = 0; i < count; ++i) statuses[i] = SE_COORD_FAILURE;
        }
        return size_t{0};
    };
    if (constants == nullptr || input == nullptr || output == nullptr) return refuse_all();
    const SE_CONVERSION_PATH first = constants->first_stage.path_code;
    const SE_CONVERSION_PATH second = constants->second_stage.path_code;
    if (!IsPath(first) || (second != SE_PATH_NONE && !IsPath(second))) return refuse_all();
    const SE_COORD_SYSTEM_ENUM from = kPaths[first].from;
    const SE_COORD_SYSTEM_ENUM to = kPaths[second != SE_PATH_NONE ? second : first].to;
    if (!HasFields(*input, from) || !HasFields(*output, to)) return refuse_all();

    if (HasKernel(*constants)) return ConvertInBlocks(*constants, count, *input, *output, statuses, from, to);
    size_t converted = 0;
    for (size_t i = 0; i < count; ++i) converted += ConvertOne(*constants, i, *input, *output, statuses, from, to);
    return converted;
}
