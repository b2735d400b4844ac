#include "geo_conversion.h"

#include <iterator>
#include <memory>

#include <quillon/se_datums.h>
#include <quillon/se_transform.h>

#include "conversion_cycle.h"

namespace quillon {

namespace {

// The layer's description of one of the dialog's systems: eastings and northings in metres
// (xy_unit 1; the distance units are the elevation's), and a UTM point in its own zone (0).
SE_SYSTEM_DESCRIPTION Describe(const SE_COORD_SYSTEM_PARAMETERS& parameters) {
    SE_SYSTEM_DESCRIPTION description{};
    description.form = parameters.coord_system == SE_UTM_COORD_SYSTEM ? SE_FORM_UTM : SE_FORM_GDC;
    description.parameters = parameters;
    description.zone = 0;
    description.xy_unit = 1.0;
    return description;
}

struct Datums {
    int horizontal = -1, vertical = -1;
};

Datums DatumsOf(const SE_COORD_SYSTEM_PARAMETERS& parameters) {
    const SE_SYSTEM_DESCRIPTION description = Describe(parameters);
    Datums datums;
    SE_SystemDatums(&description, &datums.horizontal, &datums.vertical, nullptr);
    return datums;
}

// Whether the pair names a horizontal datum of the list and a vertical datum of the list.
bool IsListed(const Datums& d) {
    SE_DATUM_DESCRIPTION description;
    return SE_DescribeHorizontalDatum(d.horizontal, &description) && d.vertical >= SE_MSL_VDATUM &&
           d.vertical <= SE_SPHERICAL_MMR_VDATUM;
}

// MSL and WGS84G are both heights above the EGM96 geoid.
bool AboveGeoid(int vertical) { return vertical == SE_MSL_VDATUM || vertical == SE_WGS84G_VDATUM; }

// The dialog's outcome for each way the layer fails to make a transformation, by its code.
constexpr GeoOutcome kOutcomeOfFailure[] = {
    GeoOutcome::kNotCreated,  // SE_TRANSFORM_MADE (not a failure; never read)
    GeoOutcome::kNotCreated,  // SE_TRANSFORM_BAD_PARAMETERS
    GeoOutcome::kNotCreated,  // SE_TRANSFORM_UNSUPPORTED_PAIR
    GeoOutcome::kNoShift,     // SE_TRANSFORM_NO_SHIFT
    GeoOutcome::kNoGeoid,     // SE_TRANSFORM_NO_GEOID
    GeoOutcome::kNotCreated,  // SE_TRANSFORM_NO_MEMORY
};
static_assert(std::size(kOutcomeOfFailure) == SE_TRANSFORM_NO_MEMORY + 1);

GeoOutcome OutcomeOfFailure(SE_TRANSFORM_FAILURE_CODE code) {
    return code >= 0 && code < static_cast<int>(std::size(kOutcomeOfFailure)) ? kOutcomeOfFailure[code]
                                                                              : GeoOutcome::kNotCreated;
}

// The library's cycle, exactly as the dialog has always run it: create, convert, free.
GeoConversion ConvertOnOneDatum(const SE_COORD_SYSTEM_PARAMETERS& source, const SE_COORD_SYSTEM_PARAMETERS& destination,
                                const SE_COORD_3D& input) {
    GeoConversion result;
    result.output.coord_system = destination.coord_system;
    ConversionCycle cycle(source, destination);
    if (!cycle.Created()) return result;
    result.status = cycle.Convert(input, result.output);
    if (result.status != SE_COORD_SUCCESS) {
        result.outcome = GeoOutcome::kRefused;
        return result;  // the cycle frees its constants; that status is not wanted
    }
    result.outcome = GeoOutcome::kConverted;
    result.freed = cycle.Free() == SE_COORD_SUCCESS;
    return result;
}

// Through the datum shift: create the transformation, transform the one point, free it.
GeoConversion ConvertThroughShift(const SE_COORD_SYSTEM_PARAMETERS& source,
                                  const SE_COORD_SYSTEM_PARAMETERS& destination, const SE_COORD_3D& input) {
    GeoConversion result;
    result.shifted = true;
    result.output.coord_system = destination.coord_system;
    const SE_SYSTEM_DESCRIPTION from = Describe(source), to = Describe(destination);
    SE_TRANSFORM_FAILURE failure{};
    const std::unique_ptr<SE_TRANSFORMATION, decltype(&SE_FreeTransformation)> transformation(
        SE_CreateTransformation(&from, &to, &failure), &SE_FreeTransformation);
    if (transformation == nullptr) {
        result.outcome = OutcomeOfFailure(failure.code);
        result.detail = failure.message;
        return result;
    }
    char reason[SE_TRANSFORM_MESSAGE_SIZE];
    result.status = SE_TransformOne(transformation.get(), &input, &result.output, reason, nullptr, nullptr, nullptr);
    if (result.status != SE_COORD_SUCCESS) {
        result.outcome = GeoOutcome::kRefused;
        result.detail = reason;
        return result;
    }
    result.outcome = GeoOutcome::kConverted;
    return result;
}

}  // namespace

bool OnOneDatum(const SE_COORD_SYSTEM_PARAMETERS& source, const SE_COORD_SYSTEM_PARAMETERS& destination) {
    const Datums a = DatumsOf(source), b = DatumsOf(destination);
    // Not a datum to shift from or to: the library's cycle refuses it, with its reasons.
    if (!IsListed(a) || !IsListed(b)) return true;
    const bool same_heights = a.vertical == b.vertical || (AboveGeoid(a.vertical) && AboveGeoid(b.vertical));
    return a.horizontal == b.horizontal && same_heights;
}

GeoConversion ConvertGeoPoint(const SE_COORD_SYSTEM_PARAMETERS& source, const SE_COORD_SYSTEM_PARAMETERS& destination,
                              const SE_COORD_3D& input) {
    return OnOneDatum(source, destination) ? ConvertOnOneDatum(source, destination, input)
                                           : ConvertThroughShift(source, destination, input);
}

}  // namespace quillon
