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
//
// The layout byte also chooses (bit 1) packed records, where no field lies aligned for its type:
// the points, converted from and into them and over themselves there, give what the aligned
// records gave, to the bit; (bits 2 to 4) a field left null, which refuses the whole call as the
// array call refuses it when the systems need the field; and (bits 5 to 7) a way to spoil one
// side's description record, with one more byte after the layout byte (bit 0 the side, the rest a
// value): a form that is none, a datum beyond the tables, a zone, an xy_unit, a number that is not
// finite, or the record's bytes from the input. A record the reader could not have made refuses
// the transformation on its side; any record the writer writes reads back to the same text.
#include <quillon/se_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

// Equal to the bit, or both NaN.
bool Identical(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// The ways to spoil a description record (bits 5 to 7 of the layout byte).
enum Spoil { kNoSpoil, kForm, kDatum, kZone, kXyUnit, kNumber, kVerticalDatum, kRawBytes };

// The numbers a form's record holds: a spoiled one must refuse the transformation.
std::vector<double*> NumbersOf(SE_SYSTEM_DESCRIPTION& d) {
    auto& p = d.parameters.parameters;
    switch (d.form) {
    case SE_FORM_UTM: return {&p.utm.false_easting, &p.utm.false_northing};
    case SE_FORM_TM:
        return {&p.tm.latitude, &p.tm.longitude, &p.tm.false_easting, &p.tm.false_northing, &p.tm.central_scale_factor};
    case SE_FORM_LCC:
        return {&p.lcc.first_standard_parallel, &p.lcc.second_standard_parallel, &p.lcc.latitude, &p.lcc.longitude};
    case SE_FORM_PS: return {&p.ps.longitude, &p.ps.central_scale_factor};
    default: return {};
    }
}

bool TakesXy(SE_SYSTEM_FORM form) { return form != SE_FORM_GDC && form != SE_FORM_GCC && form != SE_FORM_MGRS; }

// Spoils one side's record as the input says, and checks what the transformation and the writer
// make of it. Returns the transformation made of the two records, or null (then the input is done).
SE_TRANSFORMATION* SpoiledTransformation(Spoil spoil, uint8_t how, std::size_t from, std::size_t to, const uint8_t* raw,
                                         std::size_t raw_size) {
    SE_SYSTEM_DESCRIPTION d[2];
    if (!SE_ReadSystemDescription(kSystems[from], &d[0], nullptr) ||
        !SE_ReadSystemDescription(kSystems[to], &d[1], nullptr)) {
        std::abort();
    }
    const int side = how & 1;
    const int value = how >> 1;
    SE_SYSTEM_DESCRIPTION& r = d[side];
    bool refused = false;  // whether the record is one the reader could not have made
    switch (spoil) {
    case kForm:
        r.form = 8 + value;
        refused = true;
        break;
    case kDatum:
        r.parameters.parameters.gdc.horizontal_datum = value % 2 == 0 ? SE_NUM_HORIZONTAL_DATUMS + value : -1 - value;
        refused = r.form != SE_FORM_GCC;  // geocentric has no datum of its own: the field is not read
        break;
    case kVerticalDatum:
        r.parameters.parameters.gdc.vertical_datum = value % 2 == 0 ? SE_SPHERICAL_MMR_VDATUM + 1 + value : -1 - value;
        refused = r.form != SE_FORM_GCC;
        break;
    case kZone:
        r.zone = 1 + value % 60;
        refused = side == 0 || r.form != SE_FORM_UTM;  // a source's points carry their own zones
        break;
    case kXyUnit: {
        static constexpr double kUnits[] = {
            1.0, 0.3048,   1200.0 / 3937.0, 0.5,   0.0, -1.0, 0.30480000000000007, 1200.0 / 3937.0 * (1 + 1e-16),
            NAN, INFINITY, 1e300,           0.6096};
        r.xy_unit = kUnits[value % std::size(kUnits)];
        const bool one_of_three = r.xy_unit == 1.0 || r.xy_unit == 0.3048 || r.xy_unit == 1200.0 / 3937.0;
        refused = TakesXy(r.form) ? !one_of_three : r.xy_unit != 1.0;
        break;
    }
    case kNumber: {
        static constexpr double kNotFinite[] = {NAN, INFINITY, -INFINITY};
        const std::vector<double*> numbers = NumbersOf(r);
        if (!numbers.empty()) *numbers[value % numbers.size()] = kNotFinite[value % 3];
        refused = !numbers.empty();
        break;
    }
    case kRawBytes: std::memcpy(&r, raw, std::min(raw_size, sizeof r)); break;
    case kNoSpoil: break;
    }
    // The writer writes only a text that reads back to it, and the same text again.
    char text[SE_TRANSFORM_MESSAGE_SIZE];
    if (SE_WriteSystemDescription(&r, text, sizeof text) > 0) {
        SE_SYSTEM_DESCRIPTION back;
        char again[SE_TRANSFORM_MESSAGE_SIZE];
        if (!SE_ReadSystemDescription(text, &back, nullptr)) std::abort();
        if (SE_WriteSystemDescription(&back, again, sizeof again) == 0 || std::strcmp(text, again) != 0) std::abort();
        // A record the reader could not have made has no text; a source's zone is a destination's.
        if (refused && !(spoil == kZone && side == 0 && r.form == SE_FORM_UTM)) std::abort();
    }
    SE_TRANSFORM_FAILURE failure;
    std::memset(&failure, 0x5A, sizeof failure);
    SE_TRANSFORMATION* t = SE_CreateTransformation(&d[0], &d[1], &failure);
    if (t == nullptr) {
        if (failure.code < SE_TRANSFORM_BAD_PARAMETERS || failure.code > SE_TRANSFORM_NO_MEMORY) std::abort();
        if (failure.side < -1 || failure.side > 1) std::abort();
        const void* end = std::memchr(failure.message, '\0', sizeof failure.message);
        if (end == nullptr || end == failure.message) std::abort();  // a message, whole
    }
    if (refused && (t != nullptr || failure.code != SE_TRANSFORM_BAD_PARAMETERS || failure.side != side)) std::abort();
    // The units of eastings and northings are the faces': among the three, any makes the same pair.
    if (spoil == kXyUnit && !refused && t == nullptr) std::abort();
    return t;
}

// Points laid out in packed records: a stride of 37 bytes from an odd address, three doubles, a
// zone byte and a hemisphere, none where its type's alignment would have it.
constexpr std::size_t kValueAt[3] = {3, 11, 19}, kZoneAt = 27, kHemisphereAt = 28, kPacked = 37;
SE_COORD_ARRAY PackedFields(unsigned char* base, SE_COORD_SYSTEM_ENUM system, bool flat) {
    SE_COORD_ARRAY f{};
    for (int k = 0; k < 3; ++k) {
        f.values[k] = reinterpret_cast<double*>(base + kValueAt[k]);
        f.strides[k] = kPacked;
    }
    if (flat) f.values[2] = nullptr;
    if (system == SE_UTM_COORD_SYSTEM) {
        f.zones = base + kZoneAt;
        f.hemispheres = reinterpret_cast<SE_HEMISPHERE_ENUM*>(base + kHemisphereAt);
        f.zone_stride = f.hemisphere_stride = kPacked;
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t from = data[0] % kSystemCount, to = (data[0] / kSystemCount) % kSystemCount;
    const bool flat = data[1] & 1;  // 2-D points: no third value either way
    const bool packed = data[1] & 2;
    const int null_field = (data[1] >> 2) & 7;
    const auto spoil = static_cast<Spoil>(data[1] >> 5);
    std::size_t header = 2;
    quillon::Transformation spoiled;
    SE_TRANSFORMATION* converter = ConverterOf(from, to);
    if (converter == nullptr) return 0;
    if (spoil != kNoSpoil) {
        if (size < 3) return 0;
        header = 3;
        spoiled.reset(SpoiledTransformation(spoil, data[2], from, to, data + 3, size - 3));
        if (spoiled == nullptr) return 0;
        converter = spoiled.get();
    }
    const std::size_t count = std::min((size - header) / kPointBytes, kMaxPoints);
    if (count == 0) return 0;

    const SE_SYSTEM_DESCRIPTION& source = *SE_TransformationSource(converter);
    const SE_COORD_SYSTEM_ENUM in_system = SE_RecordSystemOf(&source);
    const SE_COORD_SYSTEM_ENUM out_system = SE_RecordSystemOf(SE_TransformationDestination(converter));
    std::vector<SE_COORD_3D> in(count), out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + header + i * kPointBytes;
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

    // A field left null: where the systems need it, the whole call is refused as the array call
    // refuses it (every status SE_COORD_FAILURE, nothing written, no refusals).
    if (null_field != 0) {
        SE_COORD_ARRAY a = in_fields, b = out_fields;
        switch (null_field) {
        case 1: a.values[0] = nullptr; break;
        case 2: a.values[1] = nullptr; break;
        case 3: b.values[0] = nullptr; break;
        case 4: b.values[1] = nullptr; break;
        case 5:  // the zones or the hemispheres, as the first point's zone byte says
            if (in[0].coordinate.utm.zone % 2 != 0) {
                a.zones = nullptr;
            } else {
                a.hemispheres = nullptr;
            }
            break;
        case 6: b.zones = nullptr; break;
        default: b.hemispheres = nullptr; break;
        }
        const bool needed = null_field <= 4 || (null_field == 5 ? in_system : out_system) == SE_UTM_COORD_SYSTEM;
        if (needed) {
            const std::vector<SE_COORD_3D> before = out;
            if (SE_Transform(converter, work, count, &a, &b, statuses.data(), &quality) != 0) std::abort();
            for (const SE_COORD_STATUS_CODE status : statuses) {
                if (status != SE_COORD_FAILURE) std::abort();
            }
            if (std::memcmp(before.data(), out.data(), count * sizeof out[0]) != 0) std::abort();
            if (SE_TransformRefusals(work) != 0) std::abort();
            return 0;
        }
        // Not one the systems read: the call goes on without it.
        in_fields = a;
        out_fields = b;
    }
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

    // The same points in packed records, from them into others and over themselves: the same
    // statuses, refusals, values, zones, hemispheres and accuracies, to the bit.
    if (packed) {
        for (const bool over_itself : {false, true}) {
            std::vector<unsigned char> in_bytes(count * kPacked + 8), out_bytes(count * kPacked + 8);
            unsigned char* in_base = in_bytes.data() + 1;
            unsigned char* out_base = over_itself ? in_base : out_bytes.data() + 5;
            const SE_COORD_ARRAY a = PackedFields(in_base, in_system, flat),
                                 b = PackedFields(out_base, out_system, flat);
            for (std::size_t i = 0; i < count; ++i) {
                const SE_COORD_ARRAY record = SE_RecordFields(&in[i], in_system);
                for (int k = 0; k < 3; ++k) std::memcpy(in_base + i * kPacked + kValueAt[k], record.values[k], 8);
                if (in_system == SE_UTM_COORD_SYSTEM) {
                    in_base[i * kPacked + kZoneAt] = *record.zones;
                    std::memcpy(in_base + i * kPacked + kHemisphereAt, record.hemispheres, sizeof(SE_HEMISPHERE_ENUM));
                }
            }
            std::vector<unsigned char> quality_bytes(count * 21 + 8);
            unsigned char* q = quality_bytes.data() + 3;
            const SE_TRANSFORM_QUALITY packed_quality{
                reinterpret_cast<double*>(q), 21, reinterpret_cast<double*>(q + 8), 21, q + 16, 21};
            std::vector<SE_COORD_STATUS_CODE> packed_statuses(count, -1);
            SE_Transform(converter, work, count, &a, &b, packed_statuses.data(), &packed_quality);
            if (packed_statuses != statuses || SE_TransformRefusals(work) != refused.size()) std::abort();
            for (std::size_t k = 0; k < refused.size(); ++k) {
                std::size_t index = 0;
                const char* reason = SE_TransformRefusal(work, k, &index);
                if (index != refused[k].index || refused[k].reason != reason) std::abort();
            }
            for (std::size_t i = 0; i < count; ++i) {
                const SE_COORD_ARRAY want = SE_RecordFields(&out[i], out_system);
                for (int k = 0; k < (flat ? 2 : 3); ++k) {
                    double got;
                    std::memcpy(&got, out_base + i * kPacked + kValueAt[k], sizeof got);
                    if (!Identical(got, *want.values[k])) std::abort();
                }
                if (out_system == SE_UTM_COORD_SYSTEM && statuses[i] == SE_COORD_SUCCESS) {
                    SE_HEMISPHERE_ENUM hemisphere;
                    std::memcpy(&hemisphere, out_base + i * kPacked + kHemisphereAt, sizeof hemisphere);
                    if (out_base[i * kPacked + kZoneAt] != *want.zones || hemisphere != *want.hemispheres) std::abort();
                }
                double h, v;
                std::memcpy(&h, q + i * 21, sizeof h);
                std::memcpy(&v, q + i * 21 + 8, sizeof v);
                if (!Identical(h, horizontal[i]) || !Identical(v, vertical[i]) || q[i * 21 + 16] != outside[i])
                    std::abort();
            }
        }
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
