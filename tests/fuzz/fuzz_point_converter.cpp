// Fuzz target: the checked transformation (quillon/se_transform.h) that quillon-convert's batches
// and the Python module's arrays go through, datum shifts and heights among its pairs, on points of
// any bytes (NaN, infinities, zones and hemispheres out of range). The
// input is one byte choosing the pair of systems, one byte of layout, then points of three
// doubles, a zone byte and a hemisphere byte each. Every point gets a status; exactly the failed
// ones have a reason, in order, and NaN values; and each point converts alone as it did among
// the others. Converted again over their own records (the output in the same memory as the
// input, as the array call allows), the points get the same statuses and values. A UPS point
// whose hemisphere is neither code names no pole and is refused; a geodetic point is read as
// quillon-convert reads its lines (a longitude from 180 to 360 counts east, a latitude beyond 90
// is refused).
#include <quillon/se_transform.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kReasonSize = SE_TRANSFORM_MESSAGE_SIZE;

constexpr const char* kSystems[] = {"gdc",
                                    "gcc",
                                    "utm",
                                    "utm:zone=31,xy=us-ft,fe=100",
                                    "ups",
                                    "tm:lat0=40,lon0=9,k0=0.9996,xy=ft",
                                    "lcc:sp1=33,sp2=45,lat0=23,lon0=-96",
                                    "ps:pole=south",
                                    "gdc:datum=NAS-C,vdatum=MSL",
                                    "utm:datum=EUR-A,units=ft",
                                    "gdc:datum=W72"};
constexpr std::size_t kSystemCount = sizeof kSystems / sizeof kSystems[0];
constexpr std::size_t kPointBytes = 3 * sizeof(double) + 2;
constexpr std::size_t kMaxPoints = 40;

// The converters of every pair, opened once: opening is the slow part, and it does not depend on
// the points.
SE_TRANSFORMATION* ConverterOf(std::size_t from, std::size_t to) {
    static SE_TRANSFORMATION* converters[kSystemCount][kSystemCount];
    static bool opened[kSystemCount][kSystemCount];
    if (!opened[from][to]) {
        opened[from][to] = true;
        // A destination zone or false origin the source cannot have makes some pairs usage
        // errors; they have no points to convert. They live to the end of the process.
        converters[from][to] = SE_CreateTransformationFromText(kSystems[from], kSystems[to], nullptr);
    }
    return converters[from][to];
}

// The work area, made once: it grows to its working size and is reused.
SE_TRANSFORM_WORK* Work() {
    static SE_TRANSFORM_WORK* const work = SE_CreateTransformWork();
    return work;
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
    SE_TRANSFORMATION* converter = ConverterOf(from, to);
    if (converter == nullptr) return 0;
    const std::size_t count = std::min((size - 2) / kPointBytes, kMaxPoints);
    if (count == 0) return 0;

    const SE_SYSTEM_DESCRIPTION& source = *SE_TransformationSource(converter);
    const SE_COORD_SYSTEM_ENUM in_system = SE_RecordSystemOf(&source);
    const SE_COORD_SYSTEM_ENUM out_system = SE_RecordSystemOf(SE_TransformationDestination(converter));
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
    SE_COORD_ARRAY in_fields = SE_RecordFields(in.data(), in_system);
    SE_COORD_ARRAY out_fields = SE_RecordFields(out.data(), out_system);
    if (flat) in_fields.values[2] = out_fields.values[2] = nullptr;
    std::vector<SE_COORD_STATUS_CODE> statuses(count, -1);
    std::vector<double> horizontal(count), vertical(count);
    std::vector<uint8_t> outside(count, 7);
    const SE_TRANSFORM_QUALITY quality{horizontal.data(), sizeof(double), vertical.data(),
                                       sizeof(double),    outside.data(), 1};
    SE_TRANSFORM_WORK* work = Work();
    SE_Transform(converter, work, count, &in_fields, &out_fields, statuses.data(), &quality);
    // The refusals, as the work area keeps them: index and reason.
    struct Refusal {
        std::size_t index;
        std::string reason;
    };
    std::vector<Refusal> refused;
    for (std::size_t k = 0; k < SE_TransformRefusals(work); ++k) {
        std::size_t index = 0;
        const char* reason = SE_TransformRefusal(work, k, &index);
        refused.push_back({index, reason});
    }

    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool failed = statuses[i] != SE_COORD_SUCCESS;
        if (statuses[i] < 0 || statuses[i] > SE_COORD_FAILURE) std::abort();
        if (failed != (next < refused.size() && refused[next].index == i)) std::abort();
        const double* values = &out[i].coordinate.gcc.x;
        if (out_system == SE_UTM_COORD_SYSTEM) values = &out[i].coordinate.utm.easting;
        if (failed) {
            if (refused[next++].reason.empty() || !std::isnan(values[0]) || !std::isnan(values[1])) std::abort();
            if (!std::isnan(horizontal[i]) || !std::isnan(vertical[i])) std::abort();
            continue;
        }
        // A converted point has an accuracy: none where no shift is applied, a real figure otherwise,
        // or NaN where none is published (WGS 72's shift, a height moved to or from the geoid).
        const auto figure = [](double a) { return std::isnan(a) || a >= 0.0; };
        if (!figure(horizontal[i]) || !figure(vertical[i]) || outside[i] > 1) std::abort();
        if (!SE_TransformationShifts(converter) && (horizontal[i] != 0.0 || vertical[i] != 0.0 || outside[i] != 0)) {
            std::abort();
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
        if (SE_TransformOne(converter, &in[i], &alone, reason, nullptr, nullptr, nullptr) != SE_COORD_SUCCESS) {
            std::abort();
        }
        const double* again =
            out_system == SE_UTM_COORD_SYSTEM ? &alone.coordinate.utm.easting : &alone.coordinate.gcc.x;
        if (!Same(values[0], again[0]) || !Same(values[1], again[1])) std::abort();
    }
    if (next != refused.size()) std::abort();

    // The reading of the points: no pole, no place beyond 90 degrees, longitudes to 360 east.
    for (std::size_t i = 0; i < count; ++i) {
        const bool failed = statuses[i] != SE_COORD_SUCCESS;
        if (source.form == SE_FORM_UPS && in[i].coordinate.utm.hemisphere != SE_NORTHERN_HEMISPHERE &&
            in[i].coordinate.utm.hemisphere != SE_SOUTHERN_HEMISPHERE && !failed) {
            std::abort();
        }
        if (source.form != SE_FORM_GDC) continue;
        const SE_GDC_COORDINATE& g = in[i].coordinate.gdc;
        if (std::fabs(g.latitude) > 90.0 && !failed) std::abort();
        if (g.longitude > 180.0 && g.longitude <= 360.0) {
            SE_COORD_3D turned = in[i], alone{};
            turned.coordinate.gdc.longitude -= 360.0;
            char reason[kReasonSize];
            const double* values = &out[i].coordinate.gcc.x;
            if (out_system == SE_UTM_COORD_SYSTEM) values = &out[i].coordinate.utm.easting;
            const double* again =
                out_system == SE_UTM_COORD_SYSTEM ? &alone.coordinate.utm.easting : &alone.coordinate.gcc.x;
            if (SE_TransformOne(converter, &turned, &alone, reason, nullptr, nullptr, nullptr) != statuses[i])
                std::abort();
            if (!failed && (!Same(values[0], again[0]) || !Same(values[1], again[1]))) std::abort();
        }
    }

    // Over their own records: each point's output in the same memory as its input.
    std::vector<SE_COORD_3D> records = in;
    SE_COORD_ARRAY over_in = SE_RecordFields(records.data(), in_system);
    SE_COORD_ARRAY over_out = SE_RecordFields(records.data(), out_system);
    if (flat) over_in.values[2] = over_out.values[2] = nullptr;
    std::vector<SE_COORD_STATUS_CODE> over_statuses(count, -1);
    SE_Transform(converter, work, count, &over_in, &over_out, over_statuses.data(), nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        if (over_statuses[i] != statuses[i]) std::abort();
        const double* a = out_system == SE_UTM_COORD_SYSTEM ? &out[i].coordinate.utm.easting : &out[i].coordinate.gcc.x;
        const double* b =
            out_system == SE_UTM_COORD_SYSTEM ? &records[i].coordinate.utm.easting : &records[i].coordinate.gcc.x;
        if (!Same(a[0], b[0]) || !Same(a[1], b[1]) || (!flat && !Same(a[2], b[2]))) std::abort();
        if (out_system == SE_UTM_COORD_SYSTEM && statuses[i] == SE_COORD_SUCCESS &&
            (out[i].coordinate.utm.zone != records[i].coordinate.utm.zone ||
             out[i].coordinate.utm.hemisphere != records[i].coordinate.utm.hemisphere)) {
            std::abort();
        }
    }
    return 0;
}
