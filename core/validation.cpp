// Validation of coordinates and system parameters.
//
// Each record validator is a list of checks, one line per field in the order in which they run.
// A check is a row of data (kind, bounds, message) handed to a small Checks object that carries the
// protocol every validator shares: a failed check makes the result false, adds one to the caller's
// counter when there is one, and writes its message when printing. No check stops the others, so
// one call reports every problem of the record. Values are turned into text only when a message is
// written: with printing off a validator touches nothing but the counter, not even the text forms'
// buffers.
#include <quillon/se_validation.h>

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include <quillon/se_text.h>

#include <core/coordinate_checks.h>
#include <core/diagnostics.h>

namespace {

using quillon::DiagnosticStream;
using quillon::core::kLatitudeLimit;
using quillon::core::kLongitudeLimit;
using quillon::core::WithinTolerance;

// ---- Kinds of check ----------------------------------------------------------------------------

enum class Range {
    kWithTolerance,  // v + 0.0005 >= low and v - 0.0005 <= high, in double arithmetic
    kClosed,         // low <= v <= high
    kNotNegative,    // v >= 0 (low and high unused)
    kHalfOpen,       // low <= v < high
};

// Every comparison is written so that a NaN makes it false, and so fails the check.
bool Passes(Range kind, double v, double low, double high) {
    switch (kind) {
    case Range::kWithTolerance: return WithinTolerance(v, low, high);
    case Range::kClosed: return low <= v && v <= high;
    case Range::kNotNegative: return v >= 0.0;
    case Range::kHalfOpen: return low <= v && v < high;
    }
    return false;
}

// A real field; the message shows the value through SE_FloatText.
struct RealCheck {
    Range kind;
    double low;
    double high;
    const char* message;
};

// An enumeration field, valid in 0..last; the message shows the value through the enumeration's
// text form.
struct EnumCheck {
    int32_t last;
    const char* message;
    const char* (*text)(int32_t);
};

// An enumeration field whose message shows the value as a plain integer ("%d").
struct IntegerEnumCheck {
    int32_t last;
    const char* message;
};

// An unsigned field, valid in low..high; the message shows it through SE_UnsignedByteText or
// SE_UnsignedShortText.
struct UnsignedCheck {
    uint32_t low;
    uint32_t high;
    const char* message;
    const char* (*text)(int32_t);
};

// ---- The checks of the records -----------------------------------------------------------------

constexpr RealCheck kLongitudeWithTolerance{Range::kWithTolerance, -kLongitudeLimit, kLongitudeLimit,
                                            "Illegal longitude value (%s)\n"};
constexpr RealCheck kLatitudeWithTolerance{Range::kWithTolerance, -kLatitudeLimit, kLatitudeLimit,
                                           "Illegal latitude value (%s)\n"};
constexpr RealCheck kLongitude{Range::kClosed, -kLongitudeLimit, kLongitudeLimit, "Illegal longitude value (%s)\n"};
constexpr RealCheck kLatitude{Range::kClosed, -kLatitudeLimit, kLatitudeLimit, "Illegal latitude value (%s)\n"};
constexpr RealCheck kRightAscension{Range::kClosed, -180.0, 180.0, "Illegal right_ascension value (%s)\n"};
constexpr RealCheck kDeclination{Range::kClosed, -90.0, 90.0, "Illegal declination value (%s)\n"};
constexpr RealCheck kRadius{Range::kNotNegative, 0.0, 0.0, "Illegal radius value (%s)\n"};
constexpr RealCheck kScaleFactor{Range::kWithTolerance, 0.8, 1.2, "Illegal scale_factor value (%s)\n"};
constexpr RealCheck kCentralScaleFactor{Range::kWithTolerance, 0.8, 1.2, "Illegal central_scale_factor value (%s)\n"};
constexpr RealCheck kGmEpoch{Range::kClosed, 1945.0, 2000.0, "Illegal gm_epoch value (%s)\n"};
constexpr RealCheck kGmEarthRadius{Range::kClosed, 6000000.0, 6600000.0, "Illegal gm_earth_radius value (%s)\n"};
constexpr RealCheck kAzimuth{Range::kHalfOpen, 0.0, 360.0, "Illegal azimuth value (%s)\n"};

constexpr EnumCheck kHorizontalDatum{SE_SPHERICAL_MMR_HDATUM, "Illegal SE_HORIZONTAL_DATUM_ENUM value (%s)\n",
                                     SE_HorizontalDatumText};
constexpr EnumCheck kVerticalDatum{SE_SPHERICAL_MMR_VDATUM, "Illegal SE_VERTICAL_DATUM_ENUM value (%s)\n",
                                   SE_VerticalDatumText};
constexpr EnumCheck kHemisphere{SE_SOUTHERN_HEMISPHERE, "Illegal SE_HEMISPHERE_ENUM value (%s)\n", SE_HemisphereText};
constexpr EnumCheck kPSLatitude{SE_SOUTH_POLE, "Illegal SE_PS_LATITUDE_ENUM value (%s)\n", SE_PSLatitudeText};
constexpr EnumCheck kGEIEpoch{SE_FK5_J2000_EPOCH, "Illegal SE_GEI_EPOCH_ENUM value (%s)\n", SE_GEIEpochText};
constexpr EnumCheck kDirectionOfUp{SE_UP_NEGATIVE_TERTIARY_AXIS, "Illegal SE_DIRECTION_OF_UP_ENUM value (%s)\n",
                                   SE_DirectionOfUpText};
constexpr EnumCheck kDirectionOfForward{SE_FORWARD_NEGATIVE_TERTIARY_AXIS,
                                        "Illegal SE_DIRECTION_OF_FORWARD_ENUM value (%s)\n", SE_DirectionOfForwardText};

// The EC and LTP parameter checks print their datums and units as plain integers, and admit the
// third distance units value, 2.
constexpr IntegerEnumCheck kHorizontalDatumAsInteger{SE_SPHERICAL_MMR_HDATUM,
                                                     "Illegal SE_HORIZONTAL_DATUM_ENUM value (%d)\n"};
constexpr IntegerEnumCheck kVerticalDatumAsInteger{SE_SPHERICAL_MMR_VDATUM,
                                                   "Illegal SE_VERTICAL_DATUM_ENUM value (%d)\n"};
constexpr IntegerEnumCheck kAnyDistanceUnitsAsInteger{SE_OTHER_DISTANCE_UNITS,
                                                      "Illegal SE_DISTANCE_UNITS_ENUM value (%d)\n"};

// The formats are not literals at the fprintf call, so the compiler cannot match them against their
// argument: check here that each row's format asks for the argument its kind of check passes.
constexpr bool FormatTakes(const char* format, char conversion) {
    for (; format[0] != '\0'; ++format) {
        if (format[0] == '%' && format[1] == conversion) return true;
    }
    return false;
}
constexpr bool TakesText(const EnumCheck& check) { return FormatTakes(check.message, 's'); }
constexpr bool TakesInteger(const IntegerEnumCheck& check) { return FormatTakes(check.message, 'd'); }
static_assert(TakesText(kHorizontalDatum) && TakesText(kVerticalDatum) && TakesText(kHemisphere) &&
              TakesText(kPSLatitude) && TakesText(kGEIEpoch) && TakesText(kDirectionOfUp) &&
              TakesText(kDirectionOfForward));
static_assert(TakesInteger(kHorizontalDatumAsInteger) && TakesInteger(kVerticalDatumAsInteger) &&
              TakesInteger(kAnyDistanceUnitsAsInteger));

constexpr UnsignedCheck kCellId{1, 49778, "Illegal cell_ID value (%s)\n", SE_UnsignedShortText};
constexpr UnsignedCheck kZone{1, 60, "Illegal zone %s: must be between 1 and 60 inclusive\n", SE_UnsignedByteText};

// A Lambert conformal conic standard parallel lies 1 to 89 degrees from the equator, bounds included
// although the messages read 1<x<89.
constexpr double kLccParallelLow = 1.0;
constexpr double kLccParallelHigh = 89.0;
constexpr const char* kLccOneParallelMessage =
    "[SEDRIS CONVERSIONS] LCC with one standard parallel Params out of bounds: Standard parallel must be "
    "within 1<x<89 degrees.";
constexpr const char* kLccTwoParallelBoundsMessage =
    "[SEDRIS CONVERSIONS] LCC2 Params out of bounds: north, south latitudesmust be within 1<x<89 degrees.";
constexpr const char* kLccHemisphereMessage =
    "[SEDRIS CONVERSIONS] LCC2 Params error: standard parallels must be in same hemisphere.";

constexpr const char* kDistanceUnitsMessage =
    "[SEDRIS_CONVERSIONS] Coordinate distance units must be either feet (SE_FEET) or meters (SE_METERS)\n";

// ---- The protocol of a record validator ----------------------------------------------------------

class Checks {
public:
    Checks(bool print, int32_t* error_count) : print_(print), error_count_(error_count) {}

    bool ok() const { return ok_; }

    // A null record: one failed check, reported with the record's null message (none for the records
    // that have no such message). The caller returns at once.
    bool Null(const char* message) {
        Fail();
        if (message != nullptr) WriteMessage("%s", message);
        return false;
    }

    void Real(double value, const RealCheck& check) {
        if (Passes(check.kind, value, check.low, check.high)) return;
        Fail();
        if (print_) WriteMessage(check.message, SE_FloatText(value));
    }

    void Enum(int32_t value, const EnumCheck& check) {
        if (value >= 0 && value <= check.last) return;
        Fail();
        if (print_) WriteMessage(check.message, check.text(value));
    }

    void Enum(int32_t value, const IntegerEnumCheck& check) {
        if (value >= 0 && value <= check.last) return;
        Fail();
        WriteMessage(check.message, static_cast<int>(value));
    }

    void Unsigned(uint32_t value, const UnsignedCheck& check) {
        if (check.low <= value && value <= check.high) return;
        Fail();
        if (print_) WriteMessage(check.message, check.text(static_cast<int32_t>(value)));
    }

    // Feet or metres; SE_CheckDistanceUnits writes its own message, the counting is done here.
    void DistanceUnits(SE_DISTANCE_UNITS_ENUM value) {
        if (!SE_CheckDistanceUnits(value, print_ ? DiagnosticStream() : nullptr)) Fail();
    }

    // A check whose test the caller made itself (the LCC parallels); the message is written as it stands.
    void Failed(const char* message) {
        Fail();
        WriteMessage("%s", message);
    }

private:
    void Fail() {
        ok_ = false;
        if (error_count_ != nullptr) ++*error_count_;
    }

    // The message catalogue holds the formats, each with one conversion that the argument fills.
    template <typename T>
    void WriteMessage(const char* format, T argument) {
        if (!print_) return;
        std::fprintf(DiagnosticStream(), format, argument);
        std::fflush(DiagnosticStream());
    }

    bool print_;
    int32_t* error_count_;
    bool ok_ = true;
};

// GSE, GSM and SM coordinates share one record layout and one set of checks, without tolerance.
bool CheckSpaceCoordinate(const SE_GSE_COORDINATE* coord, bool print, int32_t* error_count, const char* null_message) {
    Checks checks(print, error_count);
    if (coord == nullptr) return checks.Null(null_message);
    checks.Real(coord->longitude, kLongitude);
    checks.Real(coord->latitude, kLatitude);
    checks.Real(coord->radius, kRadius);
    return checks.ok();
}

// ---- Dispatch of the top-level validators --------------------------------------------------------

// One row per coordinate system, indexed by the tag: the record validator of the union member and the
// record-level message written after it fails. Systems without a validator are always valid.
struct CoordinateDispatch {
    bool (*check)(const SE_COORD_3D&, bool, int32_t*);
    const char* message;
};

constexpr CoordinateDispatch kCoordinateDispatch[] = {
    /* GDC */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckGDCCoordinate(&c.coordinate.gdc, p, n); },
               "Illegal SE_GDC_COORDINATE value\n"},
    /* GCC */ {nullptr, nullptr},
    // clang-format off
    /* GM  */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckGMCoordinate(&c.coordinate.gm, p, n); },
               "Illegal SE_GM_COORDINATE value\n"},
    /* GEI */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckGEICoordinate(&c.coordinate.gei, p, n); },
               "Illegal SE_GEI_COORDINATE value\n"},
    /* GSE */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckGSECoordinate(&c.coordinate.gse, p, n); },
               "Illegal SE_GSE_COORDINATE value\n"},
    /* GSM */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckGSMCoordinate(&c.coordinate.gsm, p, n); },
               "Illegal SE_GSM_COORDINATE value\n"},
    /* SM  */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckSMCoordinate(&c.coordinate.sm, p, n); },
               "Illegal SE_SM_COORDINATE value\n"},
    /* GCS */ {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckGCSCoordinate(&c.coordinate.gcs, p, n); },
               "Illegal SE_GCS_COORDINATE value\n"},
    // clang-format on
    /* EC  */ {nullptr, nullptr},
    /* PS  */ {nullptr, nullptr},
    /* LCC */ {nullptr, nullptr},
    /* TM  */ {nullptr, nullptr},
    /* UTM */
    {[](const SE_COORD_3D& c, bool p, int32_t* n) { return SE_CheckUTMCoordinate(&c.coordinate.utm, p, n); },
     "Illegal SE_UTM_COORDINATE value\n"},
    /* LTP */ {nullptr, nullptr},
    /* LSR */ {nullptr, nullptr},
};
static_assert(std::size(kCoordinateDispatch) == SE_LSR_COORD_SYSTEM + 1);

struct ParametersDispatch {
    bool (*check)(const SE_COORD_SYSTEM_PARAMETERS&, bool, int32_t*);
    const char* message;
};

using P = const SE_COORD_SYSTEM_PARAMETERS&;
constexpr ParametersDispatch kParametersDispatch[] = {
    /* GDC */ {[](P r, bool p, int32_t* n) { return SE_CheckGDCParameters(&r.parameters.gdc, p, n); },
               "Illegal SE_GDC_PARAMETERS value\n"},
    /* GCC */ {nullptr, nullptr},
    // clang-format off
    /* GM  */ {[](P r, bool p, int32_t* n) { return SE_CheckGMParameters(&r.parameters.gm, p, n); },
               "Illegal SE_GM_PARAMETERS value\n"},
    /* GEI */ {[](P r, bool p, int32_t* n) { return SE_CheckGEIParameters(&r.parameters.gei, p, n); },
               "Illegal SE_GEI_PARAMETERS value\n"},
    // clang-format on
    /* GSE */ {nullptr, nullptr},
    /* GSM */ {nullptr, nullptr},
    /* SM  */ {nullptr, nullptr},
    /* GCS */ {nullptr, nullptr},
    // clang-format off
    /* EC  */ {[](P r, bool p, int32_t* n) { return SE_CheckECParameters(&r.parameters.ec, p, n); },
               "Illegal SE_EC_PARAMETERS value\n"},
    /* PS  */ {[](P r, bool p, int32_t* n) { return SE_CheckPSParameters(&r.parameters.ps, p, n); },
               "Illegal SE_PS_PARAMETERS value\n"},
    /* LCC */ {[](P r, bool p, int32_t* n) { return SE_CheckLCCParameters(&r.parameters.lcc, p, n); },
               "Illegal SE_LCC_PARAMETERS value\n"},
    /* TM  */ {[](P r, bool p, int32_t* n) { return SE_CheckTMParameters(&r.parameters.tm, p, n); },
               "Illegal SE_TM_PARAMETERS value\n"},
    /* UTM */ {[](P r, bool p, int32_t* n) { return SE_CheckUTMParameters(&r.parameters.utm, p, n); },
               "Illegal SE_UTM_PARAMETERS value\n"},
    /* LTP */ {[](P r, bool p, int32_t* n) { return SE_CheckLTPParameters(&r.parameters.ltp, p, n); },
               "Illegal SE_LTP_PARAMETERS value\n"},
    /* LSR */ {[](P r, bool p, int32_t* n) { return SE_CheckLSRParameters(&r.parameters.lsr, p, n); },
               "Illegal SE_LSR_PARAMETERS value\n"},
    // clang-format on
};
static_assert(std::size(kParametersDispatch) == SE_LSR_COORD_SYSTEM + 1);

// The protocol both top-level validators share: null record, then the tag (read as unsigned, so a
// negative tag is out of range too), then the record validator with the record-level message last.
// Always inlined: it is the record check of every point converted, and a call more per point shows.
template <typename Record, typename Dispatch, std::size_t N>
[[gnu::always_inline]] inline bool CheckTagged(const Record* record, bool print, int32_t* error_count,
                                               const char* null_message, const Dispatch (&dispatch)[N]) {
    Checks checks(print, error_count);
    if (record == nullptr) return checks.Null(null_message);
    const auto tag = static_cast<uint32_t>(record->coord_system);
    if (tag >= N) {
        checks.Enum(record->coord_system, EnumCheck{static_cast<int32_t>(N - 1),
                                                    "Illegal SE_COORD_SYSTEM_ENUM value (%s)\n", SE_CoordSystemText});
        return false;
    }
    const Dispatch& row = dispatch[tag];
    if (row.check == nullptr || row.check(*record, print, error_count)) return true;
    if (print) {
        std::fputs(row.message, DiagnosticStream());
        std::fflush(DiagnosticStream());
    }
    return false;
}

}  // namespace

namespace quillon::core {

CoordinateFault FirstCoordinateFault(const SE_COORD_3D& coord) {
    // The same rows, in the same order, as the record validators run them.
    const auto angles = [](double longitude, double latitude, const RealCheck& longitude_row,
                           const RealCheck& latitude_row) {
        if (!Passes(longitude_row.kind, longitude, longitude_row.low, longitude_row.high)) {
            return CoordinateFault::kLongitude;
        }
        if (!Passes(latitude_row.kind, latitude, latitude_row.low, latitude_row.high))
            return CoordinateFault::kLatitude;
        return CoordinateFault::kNone;
    };
    CoordinateFault fault = CoordinateFault::kNone;
    const auto& v = coord.coordinate;
    switch (coord.coord_system) {
    case SE_GDC_COORD_SYSTEM:
        fault = angles(v.gdc.longitude, v.gdc.latitude, kLongitudeWithTolerance, kLatitudeWithTolerance);
        break;
    case SE_GSE_COORD_SYSTEM:
    case SE_GSM_COORD_SYSTEM:
    case SE_SM_COORD_SYSTEM: fault = angles(v.gse.longitude, v.gse.latitude, kLongitude, kLatitude); break;
    default: break;
    }
    if (fault != CoordinateFault::kNone) return fault;
    return SE_CheckCoord3D(&coord, false, nullptr) ? CoordinateFault::kNone : CoordinateFault::kOtherField;
}

}  // namespace quillon::core

extern "C" {

FILE* SE_ErrorStream(void) { return stderr; }

bool SE_CheckDistanceUnits(SE_DISTANCE_UNITS_ENUM units, FILE* stream) {
    if (units == SE_FEET || units == SE_METERS) return true;
    if (stream != nullptr) {
        std::fputs(kDistanceUnitsMessage, stream);
        std::fflush(stream);
    }
    return false;
}

bool SE_CheckCoord3D(const SE_COORD_3D* coord, bool print, int32_t* error_count) {
    return CheckTagged(coord, print, error_count, "NULL SE_COORD_3D\n", kCoordinateDispatch);
}

bool SE_CheckCoordSystemParameters(const SE_COORD_SYSTEM_PARAMETERS* parameters, bool print, int32_t* error_count) {
    return CheckTagged(parameters, print, error_count, "NULL SE_COORD_SYSTEM_PARAMETERS\n", kParametersDispatch);
}

// ---- Coordinates ---------------------------------------------------------------------------------

bool SE_CheckGDCCoordinate(const SE_GDC_COORDINATE* coord, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (coord == nullptr) return checks.Null("NULL SE_GDC_COORDINATE\n");
    checks.Real(coord->longitude, kLongitudeWithTolerance);
    checks.Real(coord->latitude, kLatitudeWithTolerance);
    return checks.ok();  // the elevation is not checked
}

bool SE_CheckGMCoordinate(const SE_GM_COORDINATE* coord, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (coord == nullptr) return checks.Null("NULL SE_GM_COORDINATE\n");
    checks.Real(coord->radius, kRadius);  // longitude and latitude are read by nothing
    return checks.ok();
}

bool SE_CheckGEICoordinate(const SE_GEI_COORDINATE* coord, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (coord == nullptr) return checks.Null("NULL SE_GEI_COORDINATE\n");
    checks.Real(coord->right_ascension, kRightAscension);
    checks.Real(coord->declination, kDeclination);
    checks.Real(coord->radius, kRadius);
    return checks.ok();
}

bool SE_CheckGSECoordinate(const SE_GSE_COORDINATE* coord, bool print, int32_t* error_count) {
    return CheckSpaceCoordinate(coord, print, error_count, "NULL SE_GSE_COORDINATE\n");
}

bool SE_CheckGSMCoordinate(const SE_GSM_COORDINATE* coord, bool print, int32_t* error_count) {
    return CheckSpaceCoordinate(coord, print, error_count, "NULL SE_GSM_COORDINATE\n");
}

bool SE_CheckSMCoordinate(const SE_SM_COORDINATE* coord, bool print, int32_t* error_count) {
    return CheckSpaceCoordinate(coord, print, error_count, "NULL SE_SM_COORDINATE\n");
}

bool SE_CheckGCSCoordinate(const SE_GCS_COORDINATE* coord, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (coord == nullptr) return checks.Null("NULL SE_GCS_COORDINATE\n");
    checks.Unsigned(coord->cell_ID, kCellId);
    return checks.ok();
}

// Easting, northing and elevation are bounded by the conversion itself, not here. The hemisphere is
// checked before the zone.
bool SE_CheckUTMCoordinate(const SE_UTM_COORDINATE* coord, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (coord == nullptr) return checks.Null("NULL SE_UTM_COORDINATE\n");
    checks.Enum(coord->hemisphere, kHemisphere);
    checks.Unsigned(coord->zone, kZone);
    return checks.ok();
}

// ---- Parameters ----------------------------------------------------------------------------------

bool SE_CheckGDCParameters(const SE_GDC_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_GDC_PARAMETERS\n");
    checks.Enum(parameters->horizontal_datum, kHorizontalDatum);
    checks.Enum(parameters->vertical_datum, kVerticalDatum);
    checks.DistanceUnits(parameters->distance_units);
    return checks.ok();
}

bool SE_CheckGMParameters(const SE_GM_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_GM_PARAMETERS\n");
    checks.Real(static_cast<double>(parameters->gm_epoch), kGmEpoch);  // the year, as a real number
    checks.Real(parameters->gm_earth_radius, kGmEarthRadius);
    return checks.ok();
}

bool SE_CheckGEIParameters(const SE_GEI_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_GEI_PARAMETERS\n");
    checks.Enum(parameters->epoch, kGEIEpoch);
    return checks.ok();
}

// The top-level validator never passes a null record here, and there is no message for one; a
// direct caller that does gets one failed check and no message rather than a crash. The longitude
// is checked before the latitude although the record holds the latitude first.
bool SE_CheckECParameters(const SE_EC_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null(nullptr);
    checks.Enum(parameters->horizontal_datum, kHorizontalDatumAsInteger);
    checks.Enum(parameters->vertical_datum, kVerticalDatumAsInteger);
    checks.Real(parameters->longitude, kLongitudeWithTolerance);
    checks.Real(parameters->latitude, kLatitudeWithTolerance);
    checks.Real(parameters->scale_factor, kScaleFactor);
    checks.Enum(parameters->distance_units, kAnyDistanceUnitsAsInteger);
    return checks.ok();
}

bool SE_CheckPSParameters(const SE_PS_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_PS_PARAMETERS\n");
    checks.Enum(parameters->horizontal_datum, kHorizontalDatum);
    checks.Enum(parameters->vertical_datum, kVerticalDatum);
    checks.Enum(parameters->ps_latitude, kPSLatitude);
    checks.Real(parameters->longitude, kLongitudeWithTolerance);
    checks.Real(parameters->central_scale_factor, kCentralScaleFactor);
    checks.DistanceUnits(parameters->distance_units);
    return checks.ok();
}

// Equal parallels describe a conic with one standard parallel, which only has to lie within the
// bounds. Two parallels must both lie within the bounds and in one hemisphere; the hemisphere test
// compares one parallel with 1 and the other with 0, so 1 and -30 pass it. A NaN parallel never
// equals the other, fails the bounds and passes the hemisphere test.
bool SE_CheckLCCParameters(const SE_LCC_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_LCC_PARAMETERS\n");
    checks.Enum(parameters->horizontal_datum, kHorizontalDatum);
    checks.Enum(parameters->vertical_datum, kVerticalDatum);
    checks.DistanceUnits(parameters->distance_units);

    const double first = parameters->first_standard_parallel;
    const double second = parameters->second_standard_parallel;
    const auto within_bounds = [](double parallel) {
        return Passes(Range::kClosed, std::fabs(parallel), kLccParallelLow, kLccParallelHigh);
    };
    if (first == second) {
        if (!within_bounds(first)) checks.Failed(kLccOneParallelMessage);
        return checks.ok();
    }
    if (!within_bounds(first) || !within_bounds(second)) checks.Failed(kLccTwoParallelBoundsMessage);
    if ((first > 1.0 && second < 0.0) || (second > 1.0 && first < 0.0)) checks.Failed(kLccHemisphereMessage);
    return checks.ok();
}

bool SE_CheckTMParameters(const SE_TM_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_TM_PARAMETERS\n");
    checks.Enum(parameters->horizontal_datum, kHorizontalDatum);
    checks.Enum(parameters->vertical_datum, kVerticalDatum);
    checks.Real(parameters->latitude, kLatitudeWithTolerance);
    checks.Real(parameters->longitude, kLongitudeWithTolerance);
    checks.Real(parameters->central_scale_factor, kCentralScaleFactor);
    checks.DistanceUnits(parameters->distance_units);
    return checks.ok();
}

// The false easting and northing may take any value.
bool SE_CheckUTMParameters(const SE_UTM_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_UTM_PARAMETERS\n");
    checks.Enum(parameters->horizontal_datum, kHorizontalDatum);
    checks.Enum(parameters->vertical_datum, kVerticalDatum);
    checks.DistanceUnits(parameters->distance_units);
    return checks.ok();
}

// Null is handled as in SE_CheckECParameters. The false easting and northing may take any value.
bool SE_CheckLTPParameters(const SE_LTP_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null(nullptr);
    checks.Enum(parameters->horizontal_datum, kHorizontalDatumAsInteger);
    checks.Enum(parameters->vertical_datum, kVerticalDatumAsInteger);
    checks.Real(parameters->longitude, kLongitudeWithTolerance);
    checks.Real(parameters->latitude, kLatitudeWithTolerance);
    checks.Real(parameters->azimuth, kAzimuth);
    checks.Enum(parameters->distance_units, kAnyDistanceUnitsAsInteger);
    return checks.ok();
}

bool SE_CheckLSRParameters(const SE_LSR_PARAMETERS* parameters, bool print, int32_t* error_count) {
    Checks checks(print, error_count);
    if (parameters == nullptr) return checks.Null("NULL SE_LSR_PARAMETERS\n");
    checks.Enum(parameters->direction_of_up, kDirectionOfUp);
    checks.Enum(parameters->direction_of_forward, kDirectionOfForward);
    return checks.ok();
}

}  // extern "C"
