// Reading the fields of one input line: numbers, angles in decimal degrees or degrees, minutes
// and seconds, UTM zones with their hemisphere. Nothing here allocates.
#ifndef QUILLON_TEXT_FIELDS_H
#define QUILLON_TEXT_FIELDS_H

#include <cstddef>
#include <string_view>

namespace quillon::text {

// The fields of a line, each with where it starts in the line (its opening quote, in CSV), so
// that what follows the fields a coordinate takes can be copied as it stands. A line with more
// than kMaxFields fields keeps the first kMaxFields and sets overflow.
constexpr int kMaxFields = 10;
struct Fields {
    std::string_view field[kMaxFields];
    std::size_t start[kMaxFields];
    int count = 0;
    bool overflow = false;
    std::size_t more = 0;  // with overflow: where the fields not split begin in the line
    // Bit k: fields k and k + 1 were split at a lone comma between digits ("42,2") in a line that
    // blanks separate too, so that they could as well be one number with a decimal comma.
    unsigned comma_joined = 0;
    char scratch[1024];  // fields rewritten for reading: quotes undone, decimal commas as points
};

// Fields separated by runs of blanks and commas; with decimal_comma, by blanks alone, a comma in a
// field being its decimal comma ("42,2 -8,7").
void SplitFields(std::string_view line, Fields* fields, bool decimal_comma = false);

// CSV fields: separated by exactly one separator each (',' or ';' or a tab), blanks around a
// field trimmed; a field may be double-quoted, a quote inside written twice (45°30'15""N).
// Empty fields are kept, empty. With ';' as separator, or with decimal_comma (and a tab), commas
// in a field are decimal commas ("45,5;10,25"). A field too long to be rewritten (over 1 KB with the others rewritten
// before it, far longer than any coordinate) keeps its text as written, quotes included. Returns nullptr, or the
// problem (a quote left open, text after a closing quote).
const char* SplitCsv(std::string_view line, char separator, Fields* fields, bool decimal_comma = false);

// A whole field as a finite decimal number ("12", "-0.5", "+3e2"). False for anything else.
bool ParseNumber(std::string_view text, double* value);

// Hemisphere letter found on an angle: 0 when none, else 'N', 'S', 'E' or 'W'.
// Returns nullptr on success, else the reason in words (a constant text).
//
// Accepted: decimal degrees ("-45.5"), degrees-minutes-seconds with markers
// ("45°30'15\"", "45d30m15s", "45:30:15", "45°30.25'"), each with an optional sign or a
// hemisphere letter before or after ("45:30:15N", "W120.5"). S and W make the angle negative.
const char* ParseAngle(std::string_view text, double* degrees, char* hemisphere);

// A UTM zone with its letter ("32N", "7s", "13S", "33T"), or a zone alone ("32") when
// letter_token is not empty ("32 N", "33 T"). The letter, in upper case, is N or S for the
// hemisphere or a latitude band C..X (without I and O), which the caller reads as it says (N and S
// are both). Returns nullptr on success, else the reason.
const char* ParseZone(std::string_view zone_token, std::string_view letter_token, int* zone, char* letter);

// Whether c (either case) is a latitude band letter, C..X without I and O.
bool IsBandLetter(char c);

// The latitudes of a band (degrees, south to north; X spans 72..84): false for no band letter.
bool BandLatitudes(char band, double* south, double* north);

bool IsHemisphereLetter(std::string_view text);

// Angles written with blanks between degrees, minutes and seconds, as survey reports write them:
// each part is a field of its own, and these say which fields belong together.
//
// Whether next continues an angle whose text so far is so_far: minutes or seconds with their
// marker after degrees or minutes with theirs ("45°" then "30'", "45d30m" then "15s", "45°" then
// "30'N"). A lower-case s after degrees alone is the southern hemisphere ("45d 30s"), not seconds.
bool ContinuesAngle(std::string_view so_far, std::string_view next);

// Whether text is a plain decimal number, digits and perhaps a decimal point ("45", "15.25"), with
// a sign in front when sign is true: a part of an angle written without markers.
bool IsPlainNumber(std::string_view text, bool sign);

// Whether text is a plain number with a hemisphere letter after it ("15N") or before it ("E10").
bool IsPlainNumberWithLetterAfter(std::string_view text);
bool IsPlainNumberWithLetterBefore(std::string_view text);

// Whether text ends with a marker of degrees, minutes or seconds (not a colon).
bool EndsWithMarker(std::string_view text);

}  // namespace quillon::text

#endif  // QUILLON_TEXT_FIELDS_H
