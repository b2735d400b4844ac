// Reading the fields of one input line: numbers, angles in decimal degrees or degrees, minutes
// and seconds, UTM zones with their hemisphere. Nothing here allocates.
#ifndef QUILLON_CLI_FIELDS_H
#define QUILLON_CLI_FIELDS_H

#include <cstddef>
#include <string_view>

namespace quillon::cli {

// Fields are separated by runs of blanks and commas. A line with more than kMaxFields fields
// keeps the first kMaxFields and sets overflow.
constexpr int kMaxFields = 10;
struct Fields {
    std::string_view field[kMaxFields];
    int count = 0;
    bool overflow = false;
};
void SplitFields(std::string_view line, Fields* fields);

// A whole field as a finite decimal number ("12", "-0.5", "+3e2"). False for anything else.
bool ParseNumber(std::string_view text, double* value);

// Hemisphere letter found on an angle: 0 when none, else 'N', 'S', 'E' or 'W'.
// Returns nullptr on success, else the reason in words (a constant text).
//
// Accepted: decimal degrees ("-45.5"), degrees-minutes-seconds with markers
// ("45°30'15\"", "45d30m15s", "45:30:15", "45°30.25'"), each with an optional sign or a
// hemisphere letter before or after ("45:30:15N", "W120.5"). S and W make the angle negative.
const char* ParseAngle(std::string_view text, double* degrees, char* hemisphere);

// A UTM zone with its hemisphere letter ("32N", "7s"), or a zone alone ("32") when
// hemisphere_token is not empty ("32 N"). Returns nullptr on success, else the reason.
const char* ParseZone(std::string_view zone_token, std::string_view hemisphere_token, int* zone, bool* southern);

bool IsHemisphereLetter(std::string_view text);

}  // namespace quillon::cli

#endif  // QUILLON_CLI_FIELDS_H
