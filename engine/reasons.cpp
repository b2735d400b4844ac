// The public side of the reasons table: status, phrase and status names.
#include <cstdio>
#include <iterator>

#include <quillon/se_reasons.h>

#include "reasons.h"

namespace quillon::engine {
namespace {

constexpr const char* kStatusNames[] = {
    "SE_COORD_SUCCESS",
    "SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS",
    "SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS",
    "SE_COORD_INVALID_ORIGINAL_COORD",
    "SE_COORD_INVALID_COORD_SYSTEM_PAIR",
    "SE_COORD_INVALID_DEST_COORD",
    "SE_COORD_UNSUPPORTED",
    "SE_COORD_FAILURE",
};
static_assert(std::size(kStatusNames) == SE_COORD_FAILURE + 1, "one name per status");

}  // namespace
}  // namespace quillon::engine

extern "C" {

SE_COORD_STATUS_CODE SE_ConversionReasonStatus(SE_CONVERSION_REASON reason) {
    using namespace quillon::engine;
    return IsReason(reason) ? StatusOf(reason) : SE_COORD_FAILURE;
}

int SE_ConversionReasonText(SE_CONVERSION_REASON reason, char* text, size_t size) {
    using namespace quillon::engine;
    if (!IsReason(reason)) return std::snprintf(text, size, "unknown reason %d", static_cast<int>(reason));
    const auto& row = kReasons[reason];
    return std::snprintf(text, size, row.phrase, row.low, row.high);
}

const char* SE_CoordStatusName(SE_COORD_STATUS_CODE status) {
    using namespace quillon::engine;
    return status >= 0 && status <= SE_COORD_FAILURE ? kStatusNames[status] : "unknown status";
}

}  // extern "C"
