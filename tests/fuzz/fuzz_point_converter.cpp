// Fuzz target: the point converter that quillon-convert's batches and the Python module's arrays
// go through, on points of any bytes (NaN, infinities, zones and hemispheres out of range). The
// input is one byte choosing the pair of systems, one byte of layout, then points of three
// doubles, a zone byte and a hemisphere byte each. Every point gets a status; exactly the failed
// ones have a reason, in order, and NaN values; and each point converts alone as it did among
// the others.
#include "point_converter.h"
#include "systems.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace quillon::cli;

namespace {

constexpr const char* kSystems[] = {"gdc",
                                    "gcc",
                                    "utm",
                                    "utm:zone=31,xy=us-ft,fe=100",
                                    "ups",
                                    "tm:lat0=40,lon0=9,k0=0.9996,xy=ft",
                                    "lcc:sp1=33,sp2=45,lat0=23,lon0=-96",
                                    "ps:pole=south"};
constexpr std::size_t kSystemCount = sizeof kSystems / sizeof kSystems[0];
constexpr std::size_t kPointBytes = 3 * sizeof(double) + 2;
constexpr std::size_t kMaxPoints = 40;

// The converters of every pair, opened once: opening is the slow part, and it does not depend on
// the points.
PointConverter* ConverterOf(std::size_t from, std::size_t to) {
    static std::unique_ptr<PointConverter> converters[kSystemCount][kSystemCount];
    static bool opened[kSystemCount][kSystemCount];
    if (!opened[from][to]) {
        opened[from][to] = true;
        SystemSpec a, b;
        std::string error;
        if (!ParseSystemSpec(kSystems[from], &a, &error) || !ParseSystemSpec(kSystems[to], &b, &error)) std::abort();
        auto converter = std::make_unique<PointConverter>();
        // A destination zone or false origin the source cannot have makes some pairs usage
        // errors; they have no points to convert.
        if (converter->Open(a, b, &error)) converters[from][to] = std::move(converter);
    }
    return converters[from][to].get();
}

bool Same(double a, double b) {
    if (a == b) return true;  // infinities among them
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= 1e-6 * (1.0 + std::fabs(a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t from = data[0] % kSystemCount, to = (data[0] / kSystemCount) % kSystemCount;
    const bool flat = data[1] & 1;  // 2-D points: no third value either way
    PointConverter* converter = ConverterOf(from, to);
    if (converter == nullptr) return 0;
    const std::size_t count = std::min((size - 2) / kPointBytes, kMaxPoints);
    if (count == 0) return 0;

    const SE_COORD_SYSTEM_ENUM in_system = RecordSystem(converter->from());
    const SE_COORD_SYSTEM_ENUM out_system = RecordSystem(converter->to());
    std::vector<SE_COORD_3D> in(count), out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + 2 + i * kPointBytes;
        double v[3];
        std::memcpy(v, p, sizeof v);
        if (flat) v[2] = 0.0;
        in[i].coord_system = in_system;
        if (in_system == SE_UTM_COORD_SYSTEM) {
            in[i].coordinate.utm.zone = p[24];
            in[i].coordinate.utm.hemisphere = p[25] % 3 == 2 ? 7 : p[25] % 2;  // 7: neither hemisphere
            in[i].coordinate.utm.easting = v[0];
            in[i].coordinate.utm.northing = v[1];
            in[i].coordinate.utm.elevation = v[2];
        } else {
            in[i].coordinate.gcc = {v[0], v[1], v[2]};
        }
        out[i].coord_system = out_system;
    }
    SE_COORD_ARRAY in_fields = RecordFields(in.data(), in_system);
    SE_COORD_ARRAY out_fields = RecordFields(out.data(), out_system);
    if (flat) in_fields.values[2] = out_fields.values[2] = nullptr;
    std::vector<SE_COORD_STATUS_CODE> statuses(count, -1);
    PointWork work;
    std::vector<PointRefusal> refused;
    converter->Convert(count, in_fields, out_fields, statuses.data(), work, &refused);

    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool failed = statuses[i] != SE_COORD_SUCCESS;
        if (statuses[i] < 0 || statuses[i] > SE_COORD_FAILURE) std::abort();
        if (failed != (next < refused.size() && refused[next].index == i)) std::abort();
        const double* values = &out[i].coordinate.gcc.x;
        if (out_system == SE_UTM_COORD_SYSTEM) values = &out[i].coordinate.utm.easting;
        if (failed) {
            if (refused[next++].reason.empty() || !std::isnan(values[0]) || !std::isnan(values[1])) std::abort();
            continue;
        }
        // A system to itself passes a NaN or an infinity through, as the library's own offsets do;
        // any other converted point is a real place.
        const double* given =
            in_system == SE_UTM_COORD_SYSTEM ? &in[i].coordinate.utm.easting : &in[i].coordinate.gcc.x;
        const bool finite_in = std::isfinite(given[0]) && std::isfinite(given[1]);
        if (finite_in && (!std::isfinite(values[0]) || !std::isfinite(values[1]))) std::abort();
        // Alone, the same status and the same place.
        SE_COORD_3D alone{};
        char reason[kReasonSize];
        if (converter->ConvertOne(in[i], &alone, reason) != SE_COORD_SUCCESS) std::abort();
        const double* again =
            out_system == SE_UTM_COORD_SYSTEM ? &alone.coordinate.utm.easting : &alone.coordinate.gcc.x;
        if (!Same(values[0], again[0]) || !Same(values[1], again[1])) std::abort();
    }
    if (next != refused.size()) std::abort();
    return 0;
}
