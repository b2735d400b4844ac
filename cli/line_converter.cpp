// One run's conversion: the constants of the pair, created once, and for each line the reading,
// the conversion and the writing. A refused point is explained by the library's own reason, with
// the status it returned.
#include "line_converter.h"

#include "line_reader.h"

#include <quillon/se_reasons.h>

namespace quillon::cli {

LineConverter::~LineConverter() {
    if (constants_ != nullptr) SE_FreeConversionConstants(constants_);
}

bool LineConverter::Open(const SystemSpec& from, const SystemSpec& to, const OutputStyle& style, std::string* error) {
    from_ = from;
    to_ = to;
    style_ = style;
    const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&from.parameters, &to.parameters, &constants_);
    if (status == SE_COORD_SUCCESS) return true;
    constants_ = nullptr;
    switch (status) {
    case SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS:
        *error = "the --from system's parameters are not valid (see the messages above)";
        break;
    case SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS:
        *error = "the --to system's parameters are not valid (see the messages above)";
        break;
    case SE_COORD_UNSUPPORTED:
        *error =
            "this pair of systems does not convert (for the same system on both sides, the datums, "
            "origin and scale factor must agree)";
        break;
    default: *error = "the conversion could not be prepared"; break;
    }
    *error += std::string(" (") + SE_CoordStatusName(status) + ")";
    return false;
}

char* LineConverter::Convert(std::string_view line, char* out, char reason[kReasonSize]) const {
    // No field holds a NUL byte, and the grid reference reader would stop at one and ignore the
    // rest of the line; every message would show the line cut short there as well.
    if (line.find('\0') != std::string_view::npos) {
        Say(reason, "the line holds a NUL byte");
        return nullptr;
    }
    SE_COORD_3D input{};
    bool has_height = false;
    if (!ReadLine(line, from_, style_.lonlat, &input, &has_height, reason)) return nullptr;
    // A geocentric source has no height field of its own, but its result has one.
    if (from_.form == Form::kGcc) has_height = true;

    // Converted without the library's diagnostics: a refused line gets one error line of ours,
    // with the library's reason and status.
    SE_COORD_3D output{};
    SE_CONVERSION_REASON why = SE_REASON_CONVERTED;
    const SE_COORD_STATUS_CODE status = SE_ConvertCoordinateWithReason(constants_, &input, &output, &why);
    if (status != SE_COORD_SUCCESS) {
        char text[SE_REASON_TEXT_SIZE];
        SE_ConversionReasonText(why, text, sizeof text);
        Say(reason, "%s (%s)", text, SE_CoordStatusName(status));
        return nullptr;
    }
    return WriteLine(output, to_.form, style_, has_height, out, reason);
}

}  // namespace quillon::cli
