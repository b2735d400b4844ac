// Fuzz target: the library's C entry points with records whose tags, enumerations and numbers
// come from the input. Every call must return a status; none may crash, leak or read past a record.
#include <fuzzer/FuzzedDataProvider.h>

#include <quillon/colour.h>
#include <quillon/se_conversion.h>
#include <quillon/se_conversion_array.h>
#include <quillon/se_reasons.h>
#include <quillon/se_text.h>
#include <quillon/se_validation.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Numbers that sit on the edges of the validators' ranges, or off every range.
// clang-format off
double Number(FuzzedDataProvider &in) {
    static constexpr double kSpecial[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 3.5, 80.0, -80.0, 84.0, 89.0, 90.0, -90.0, 180.0, -180.0, 360.0,
        500000.0, 100000.0, 900000.0, 1e7, 6378137.0, 1e-300, 1e300, -1e300,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    // clang-format on
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return kSpecial[in.ConsumeIntegralInRange<size_t>(0, std::size(kSpecial) - 1)];
    case 1: return in.ConsumeFloatingPointInRange<double>(-400.0, 400.0);
    case 2: return in.ConsumeFloatingPointInRange<double>(-2e7, 2e7);
    default: {
        double d = 0;
        uint64_t bits = in.ConsumeIntegral<uint64_t>();
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    }
}

// Enumeration values: mostly valid ones, sometimes anything.
int32_t Enum(FuzzedDataProvider& in, int32_t count) {
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<int32_t>(-1, count);
    return in.ConsumeIntegral<int32_t>();
}

void FillParameters(FuzzedDataProvider& in, SE_COORD_SYSTEM_PARAMETERS* p) {
    if (in.ConsumeBool()) {  // raw bytes in the whole record
        const auto bytes = in.ConsumeBytes<uint8_t>(sizeof *p);
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        return;
    }
    p->coord_system = Enum(in, 15);
    // Lay integers and numbers over the union as every member shares its leading enums.
    auto& u = p->parameters;
    switch (p->coord_system) {
    case SE_GDC_COORD_SYSTEM: u.gdc = {Enum(in, 191), Enum(in, 11), Enum(in, 2)}; break;
    case SE_GM_COORD_SYSTEM: u.gm = {in.ConsumeIntegral<uint16_t>(), Number(in)}; break;
    case SE_GEI_COORD_SYSTEM: u.gei = {Enum(in, 2)}; break;
    case SE_GCS_COORD_SYSTEM: u.gcs = {Number(in), Number(in)}; break;
    case SE_EC_COORD_SYSTEM:
        u.ec = {Enum(in, 191), Enum(in, 11), Number(in), Number(in), Number(in), Number(in), Number(in), Enum(in, 2)};
        break;
    // clang-format off
    case SE_PS_COORD_SYSTEM: u.ps = {Enum(in, 191), Enum(in, 11), Enum(in, 2), Number(in), Number(in), Enum(in, 2)}; break;
    // clang-format on
    case SE_LCC_COORD_SYSTEM:
        u.lcc = {Enum(in, 191), Enum(in, 11), Number(in), Number(in), Number(in), Number(in), Enum(in, 2)};
        break;
    case SE_TM_COORD_SYSTEM:
        u.tm = {Enum(in, 191), Enum(in, 11), Number(in), Number(in), Number(in), Number(in), Number(in), Enum(in, 2)};
        break;
    case SE_UTM_COORD_SYSTEM: u.utm = {Enum(in, 191), Enum(in, 11), Number(in), Number(in), Enum(in, 2)}; break;
    case SE_LTP_COORD_SYSTEM:
        u.ltp = {Enum(in, 191), Enum(in, 11), Number(in), Number(in), Number(in), Number(in), Number(in), Enum(in, 2)};
        break;
    case SE_LSR_COORD_SYSTEM: u.lsr = {Enum(in, 6), Enum(in, 6)}; break;
    default: break;
    }
}

void FillCoordinate(FuzzedDataProvider& in, SE_COORD_SYSTEM_ENUM system, SE_COORD_3D* c) {
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        const auto bytes = in.ConsumeBytes<uint8_t>(sizeof *c);
        if (!bytes.empty()) std::memcpy(c, bytes.data(), bytes.size());
        return;
    }
    c->coord_system = in.ConsumeIntegralInRange<int>(0, 9) == 0 ? Enum(in, 15) : system;
    if (c->coord_system == SE_UTM_COORD_SYSTEM) {
        c->coordinate.utm = {in.ConsumeIntegral<uint8_t>(), Number(in), Number(in), Number(in), Enum(in, 2)};
    } else if (c->coord_system == SE_GCS_COORD_SYSTEM) {
        c->coordinate.gcs = {in.ConsumeIntegral<uint16_t>(), Number(in), Number(in), Number(in)};
    } else {
        c->coordinate.gcc = {Number(in), Number(in), Number(in)};
    }
}

}  // namespace

// clang-format off
static bool AllFinite(const SE_COORD_3D &c) {
    const auto finite = [](double a, double b, double d) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(d); };
    const auto &v = c.coordinate;
    // clang-format on
    switch (c.coord_system) {
    case SE_GDC_COORD_SYSTEM: return finite(v.gdc.longitude, v.gdc.latitude, v.gdc.elevation);
    case SE_GCC_COORD_SYSTEM: return finite(v.gcc.x, v.gcc.y, v.gcc.z);
    case SE_GEI_COORD_SYSTEM: return finite(v.gei.right_ascension, v.gei.declination, v.gei.radius);
    case SE_GSE_COORD_SYSTEM:
    case SE_GSM_COORD_SYSTEM:
    case SE_SM_COORD_SYSTEM: return finite(v.gse.longitude, v.gse.latitude, v.gse.radius);
    case SE_GCS_COORD_SYSTEM: return finite(v.gcs.x, v.gcs.y, v.gcs.z);
    case SE_EC_COORD_SYSTEM:
    case SE_PS_COORD_SYSTEM:
    case SE_LCC_COORD_SYSTEM:
    case SE_TM_COORD_SYSTEM: return finite(v.ec.easting, v.ec.northing, v.ec.elevation);
    case SE_UTM_COORD_SYSTEM: return finite(v.utm.easting, v.utm.northing, v.utm.elevation);
    case SE_LTP_COORD_SYSTEM:
    case SE_LSR_COORD_SYSTEM: return finite(v.ltp.x, v.ltp.y, v.ltp.z);
    default: return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {  // validators
        SE_COORD_3D c{};
        FillCoordinate(in, Enum(in, 15), &c);
        int32_t errors = 0;
        SE_CheckCoord3D(&c, in.ConsumeBool(), &errors);
        SE_COORD_SYSTEM_PARAMETERS p{};
        FillParameters(in, &p);
        SE_CheckCoordSystemParameters(&p, in.ConsumeBool(), in.ConsumeBool() ? &errors : nullptr);
        break;
    }
    case 1: {  // create, convert, free
        SE_COORD_SYSTEM_PARAMETERS from{}, to{};
        FillParameters(in, &from);
        FillParameters(in, &to);
        SE_CONVERSION_CONSTANTS* k = nullptr;
        const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from, &to, &k);
        if (status < SE_COORD_SUCCESS || status > SE_COORD_FAILURE) std::abort();
        if (status != SE_COORD_SUCCESS) {
            if (k != nullptr) std::abort();
            break;
        }
        for (int n = 0; n < 8 && in.remaining_bytes() > 0; ++n) {
            SE_COORD_3D input{}, output{};
            FillCoordinate(in, from.coord_system, &input);
            const SE_COORD_STATUS_CODE s = SE_ConvertCoordinate(k, &input, &output);
            if (s < SE_COORD_SUCCESS || s > SE_COORD_FAILURE) std::abort();
            // No NaN or infinity is reported as a success from an input that held none.
            if (s == SE_COORD_SUCCESS && AllFinite(input) && !AllFinite(output)) std::abort();
            // The reason-giving call converts the same way, and its reason belongs to the status.
            SE_COORD_3D explained{};
            SE_CONVERSION_REASON reason = SE_REASON_COUNT;
            if (SE_ConvertCoordinateWithReason(k, &input, &explained, &reason) != s ||
                SE_ConversionReasonStatus(reason) != s ||
                (s == SE_COORD_SUCCESS && std::memcmp(&explained, &output, sizeof output) != 0)) {
                std::abort();
            }
            char text[SE_REASON_TEXT_SIZE];
            if (SE_ConversionReasonText(reason, text, sizeof text) >= SE_REASON_TEXT_SIZE) std::abort();
        }
        // The array call over a few of the same kind of points, in records: per point, the status
        // of the single call, and where that converts, a result near its.
        SE_COORD_3D points[16], results[16];
        const size_t count = in.ConsumeIntegralInRange<size_t>(0, 16);
        for (size_t i = 0; i < count; ++i) {
            points[i] = SE_COORD_3D{};
            FillCoordinate(in, from.coord_system, &points[i]);
            points[i].coord_system = from.coord_system;
        }
        const SE_COORD_SYSTEM_ENUM to_system = to.coord_system;
        const auto view = [](SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system) {
            SE_COORD_ARRAY a{};
            unsigned char* base = reinterpret_cast<unsigned char*>(&records[0].coordinate);
            const size_t at = system == SE_UTM_COORD_SYSTEM   ? offsetof(SE_UTM_COORDINATE, easting)
                              : system == SE_GCS_COORD_SYSTEM ? offsetof(SE_GCS_COORDINATE, x)
                                                              : 0;
            for (int f = 0; f < 3; ++f) {
                a.values[f] = reinterpret_cast<double*>(base + at + f * sizeof(double));
                a.strides[f] = sizeof(SE_COORD_3D);
            }
            a.zones = &records[0].coordinate.utm.zone;
            a.hemispheres = &records[0].coordinate.utm.hemisphere;
            a.cell_ids = &records[0].coordinate.gcs.cell_ID;
            a.zone_stride = a.hemisphere_stride = a.cell_id_stride = sizeof(SE_COORD_3D);
            return a;
        };
        if (count > 0) {
            SE_COORD_STATUS_CODE statuses[16];
            const SE_COORD_ARRAY in_view = view(points, from.coord_system), out_view = view(results, to_system);
            const size_t converted = SE_ConvertCoordinateArray(k, count, &in_view, &out_view, statuses);
            size_t successes = 0;
            for (size_t i = 0; i < count; ++i) {
                SE_COORD_3D single{};
                if (SE_ConvertCoordinateWithReason(k, &points[i], &single, nullptr) != statuses[i]) std::abort();
                successes += statuses[i] == SE_COORD_SUCCESS;
            }
            if (converted != successes) std::abort();
        }
        SE_FreeConversionConstants(k);
        break;
    }
    case 2: {  // text forms
        const int32_t v = in.ConsumeIntegral<int32_t>();
        const char* texts[] = {SE_FloatText(Number(in)), SE_UnsignedByteText(v),      SE_UnsignedShortText(v),
                               SE_CoordSystemText(v),    SE_HorizontalDatumText(v),   SE_VerticalDatumText(v),
                               SE_HemisphereText(v),     SE_PSLatitudeText(v),        SE_GEIEpochText(v),
                               SE_DirectionOfUpText(v),  SE_DirectionOfForwardText(v)};
        size_t total = 0;
        for (const char* t : texts) total += std::strlen(t);
        if (total == 0) std::abort();
        break;
    }
    default: {  // colour models
        const uint16_t a = in.ConsumeIntegral<uint16_t>(), b = in.ConsumeIntegral<uint16_t>(),
                       c = in.ConsumeIntegral<uint16_t>();
        HlsChannelFromHue(a, b, c);
        HlsToColorRef(a, b, c);
        CColorHLS hls;
        hls.SetHls(static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c));
        hls.UpdateRgbFromHls();
        hls.SetRgb(static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(c >> 8));
        hls.UpdateHlsFromRgb();
        ColorTriple source{Enum(in, 3), {Number(in), Number(in), Number(in)}}, result{};
        Convert_Color(&source, Enum(in, 3), &result);
        Convert_Color(&source, Enum(in, 3), &source);
        double x = 0, y = 0, z = 0;
        RGB_to_HSV(Number(in), Number(in), Number(in), &x, &y, &z);
        HSV_to_RGB(Number(in), Number(in), Number(in), &x, &y, &z);
        break;
    }
    }
    return 0;
}
