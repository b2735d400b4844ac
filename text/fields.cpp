// Field readers for the converter's input lines.
#include <text/fields.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quillon::text {
namespace {

// The bytes that separate fields, as a table: splitting is a loop over every byte of the input,
// and one load per byte beats four comparisons.
constexpr auto kSeparators = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', ',', '\r'}) table[c] = true;
    return table;
}();
bool IsSeparator(char c) { return kSeparators[static_cast<unsigned char>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Markers that end a component of an angle and say which component it was.
enum Level { kDegrees = 0, kMinutes = 1, kSeconds = 2, kColon = 3, kNoMarker = 4 };

// Reads a marker at text[i]; returns its level and advances i, or kNoMarker.
Level ReadMarker(std::string_view text, size_t* i) {
    const size_t at = *i;
    if (at >= text.size()) return kNoMarker;
    const char c = text[at];
    auto rest_starts = [&](std::string_view s) { return text.substr(at, s.size()) == s; };
    // clang-format off
    if (c == 'd' || c == 'D') { *i = at + 1; return kDegrees; }
    if (rest_starts("\xC2\xB0")) { *i = at + 2; return kDegrees; }      // degree sign
    if (rest_starts("\xC2\xBA")) { *i = at + 2; return kDegrees; }      // masculine ordinal, typed for it
    if (rest_starts("''")) { *i = at + 2; return kSeconds; }            // two primes as seconds
    if (c == '\'' || c == 'm') { *i = at + 1; return kMinutes; }
    if (rest_starts("\xE2\x80\xB2")) { *i = at + 3; return kMinutes; }  // prime
    if (c == '"' || c == 's') { *i = at + 1; return kSeconds; }
    if (rest_starts("\xE2\x80\xB3")) { *i = at + 3; return kSeconds; }  // double prime
    if (c == ':') { *i = at + 1; return kColon; }
    // clang-format on
    return kNoMarker;
}

}  // namespace

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether text is digits alone, with a sign in front when sign is true.
bool AllDigits(std::string_view text, bool sign) {
    if (sign && !text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// Fields apart by blanks alone, a comma in one its decimal comma: rewritten with a point into the
// scratch, or left as written when it does not fit (then no number reads from it).
void SplitAtBlanks(std::string_view line, Fields* fields) {
    std::size_t used = 0;
    std::size_t i = 0;
    const std::size_t n = line.size();
    int count = 0;
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;
        const std::size_t start = i;
        while (i < n && !IsBlank(line[i])) ++i;
        if (count == kMaxFields) {
            fields->overflow = true;
            fields->more = start;
            break;
        }
        std::string_view field = line.substr(start, i - start);
        if (field.find(',') != std::string_view::npos && field.size() <= sizeof fields->scratch - used) {
            char* to = fields->scratch + used;
            for (std::size_t k = 0; k < field.size(); ++k) to[k] = field[k] == ',' ? '.' : field[k];
            used += field.size();
            field = std::string_view(to, field.size());
        }
        fields->start[count] = start;
        fields->field[count++] = field;
    }
    fields->count = count;
}

}  // namespace

void SplitFields(std::string_view line, Fields* fields, bool decimal_comma) {
    fields->count = 0;
    fields->overflow = false;
    fields->comma_joined = 0;
    if (decimal_comma) {
        SplitAtBlanks(line, fields);
        return;
    }
    size_t i = 0;
    const size_t n = line.size();
    int count = 0;       // kept out of *fields, which the stores below might otherwise be taken to change
    bool comma = false;  // a comma among the separators
    while (true) {
        while (i < n && IsSeparator(line[i])) {
            comma |= line[i] == ',';
            ++i;
        }
        if (i == n) break;
        const size_t start = i;
        while (i < n && !IsSeparator(line[i])) ++i;
        if (count == kMaxFields) {
            fields->overflow = true;
            fields->more = start;
            break;
        }
        fields->start[count] = start;
        fields->field[count++] = line.substr(start, i - start);
    }
    fields->count = count;
    // A line of fields apart by commas alone is a comma-separated line; one that blanks separate as
    // well may write decimal commas, and "42,2" in it is either 42 and 2 or 42.2. Most lines hold
    // no comma between their fields.
    if (count < 2 || !comma) return;
    bool blank_apart = false;  // some fields are apart by blanks
    unsigned lone_commas = 0;  // bit k: fields k and k + 1 apart by one comma, no blank
    for (int k = 0; k + 1 < count; ++k) {
        const size_t gap = fields->start[k] + fields->field[k].size();
        if (fields->start[k + 1] - gap == 1 && line[gap] == ',') {
            lone_commas |= 1u << k;
        } else {
            blank_apart = true;
        }
    }
    if (!blank_apart || lone_commas == 0) return;
    for (int k = 0; k + 1 < count; ++k) {
        if ((lone_commas >> k & 1u) != 0 && AllDigits(fields->field[k], true) &&
            AllDigits(fields->field[k + 1], false) && !(k > 0 && (lone_commas >> (k - 1) & 1u) != 0) &&
            !(k + 2 < count && (lone_commas >> (k + 1) & 1u) != 0)) {
            fields->comma_joined |= 1u << k;
        }
    }
}

const char* SplitCsv(std::string_view line, char separator, Fields* fields, bool decimal_comma) {
    fields->count = 0;
    fields->overflow = false;
    fields->comma_joined = 0;
    std::size_t used = 0;  // of scratch
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && blank(line[i]) && line[i] != separator) ++i;
        const std::size_t start = i;
        if (fields->count == kMaxFields) {
            fields->overflow = true;
            fields->more = start;
            return nullptr;
        }
        // A field rewritten for reading goes to scratch. One that does not fit there is far longer
        // than any coordinate: it keeps its text as written, quotes and all, which no reader takes
        // for a number or an angle, and it is copied as it stands when it follows the point.
        std::string_view field;
        if (i < n && line[i] == '"') {
            // Quoted: up to the lone closing quote; a doubled quote stands for one.
            const std::size_t from = used;
            bool fits = true;
            const auto put = [fields, &used, &fits](char c) {
                if (used < sizeof fields->scratch) {
                    fields->scratch[used++] = c;
                } else {
                    fits = false;
                }
            };
            ++i;
            while (true) {
                if (i == n) return "a quoted field is not closed";
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        i += 2;
                        put('"');
                        continue;
                    }
                    ++i;
                    break;
                }
                put(line[i]);
                ++i;
            }
            const std::size_t end = i;
            while (i < n && blank(line[i]) && line[i] != separator) ++i;
            if (i < n && line[i] != separator) return "text after the closing quote of a field";
            if (fits) {
                field = std::string_view(fields->scratch + from, used - from);
            } else {
                used = from;
                field = line.substr(start, end - start);
            }
        } else {
            while (i < n && line[i] != separator) ++i;
            std::size_t end = i;
            while (end > start && blank(line[end - 1])) --end;
            field = line.substr(start, end - start);
        }
        if ((separator == ';' || (decimal_comma && separator != ',')) && field.find(',') != std::string_view::npos) {
            // A decimal comma, as files separated by semicolons write numbers.
            if (field.size() <= sizeof fields->scratch - used) {
                const std::size_t from = used;
                for (char c : field) fields->scratch[used++] = c == ',' ? '.' : c;
                field = std::string_view(fields->scratch + from, used - from);
            }
        }
        fields->start[fields->count] = start;
        fields->field[fields->count++] = field;
        if (i == n) return nullptr;
        ++i;  // the separator
    }
}

bool ParseNumber(std::string_view text, double* value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return false;  // "+-5" is no number, not -5
    }
    if (begin == end) return false;
    double v = 0;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool IsHemisphereLetter(std::string_view text) {
    const char c = text.size() == 1 ? Upper(text[0]) : '\0';
    return c == 'N' || c == 'S' || c == 'E' || c == 'W';
}

namespace {

// The marker that ends text, or kNoMarker.
Level MarkerAtEnd(std::string_view text) {
    Level last = kNoMarker;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        const Level level = ReadMarker(text, &at);
        if (level == kNoMarker) {
            last = kNoMarker;
            ++i;
        } else {
            last = level;
            i = at;
        }
    }
    return last;
}

}  // namespace

bool ContinuesAngle(std::string_view so_far, std::string_view next) {
    // Settled at once for the common field, a number that ends in a digit: every marker of
    // degrees or minutes ends in a byte that is no digit.
    if (so_far.empty() || next.empty() || IsDigit(so_far.back()) || !IsDigit(next[0])) return false;
    const Level last = MarkerAtEnd(so_far);
    if (last != kDegrees && last != kMinutes) return false;
    size_t i = 0;
    while (i < next.size() && IsDigit(next[i])) ++i;
    if (i == 0) return false;
    if (i < next.size() && next[i] == '.') {
        ++i;
        while (i < next.size() && IsDigit(next[i])) ++i;
    }
    if (i < next.size() && next[i] == 's') return last == kMinutes;
    const Level level = ReadMarker(next, &i);
    return (level == kMinutes || level == kSeconds) && level > last;
}

bool IsPlainNumber(std::string_view text, bool sign) {
    size_t i = sign && !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    return i == text.size();
}

bool IsPlainNumberWithLetterAfter(std::string_view text) {
    return text.size() >= 2 && IsHemisphereLetter(text.substr(text.size() - 1)) &&
           IsPlainNumber(text.substr(0, text.size() - 1), false);
}

bool IsPlainNumberWithLetterBefore(std::string_view text) {
    return text.size() >= 2 && IsHemisphereLetter(text.substr(0, 1)) && IsPlainNumber(text.substr(1), false);
}

bool EndsWithMarker(std::string_view text) {
    const Level last = MarkerAtEnd(text);
    return last != kNoMarker && last != kColon;
}

namespace {

// Whether an angle's text holds a marker of degrees, minutes or seconds: then a lower-case s at
// its end is the seconds marker ("45d30m15s"), not the southern hemisphere ("45.5s").
bool HasMarker(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        size_t at = i;
        if (ReadMarker(text, &at) != kNoMarker) return true;
    }
    return false;
}

}  // namespace

const char* ParseAngle(std::string_view text, double* degrees, char* hemisphere) {
    *hemisphere = 0;
    if (ParseNumber(text, degrees)) return nullptr;  // plain decimal degrees: the common case

    // "nan" and "inf" are words, not a hemisphere letter around a number.
    if (text.size() >= 3) {
        const std::string_view word = text.substr(text[0] == '-' || text[0] == '+' ? 1 : 0);
        if (word.size() >= 3 && (Upper(word[0]) == 'N' || Upper(word[0]) == 'I') &&
            (Upper(word[1]) == 'A' || Upper(word[1]) == 'N')) {
            return "not a number or an angle";
        }
    }
    // Sign or hemisphere letter in front, hemisphere letter behind.
    bool negative = false;
    char letter = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    } else if (!text.empty() && IsHemisphereLetter(text.substr(0, 1))) {
        letter = Upper(text[0]);
        text.remove_prefix(1);
    }
    if (!text.empty() && IsHemisphereLetter(text.substr(text.size() - 1)) &&
        !(text.back() == 's' && HasMarker(text.substr(0, text.size() - 1)))) {
        if (letter != 0) return "two hemisphere letters";
        letter = Upper(text.back());
        text.remove_suffix(1);
    }
    if (letter != 0 && (negative || (!text.empty() && text[0] == '-'))) {
        return "a sign and a hemisphere letter together";
    }
    if (text.empty()) return "no number";

    // Up to three components, each a number and a marker (the last marker may be left out);
    // markers must rise from degrees to seconds, and only the last number may have decimals.
    double parts[3] = {0, 0, 0};
    int next_level = kDegrees;
    size_t i = 0;
    bool fraction_seen = false;
    while (i < text.size()) {
        if (next_level > kSeconds) return "more than degrees, minutes and seconds";
        if (fraction_seen) return "decimals before the last component";
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && IsDigit(text[i])) ++i;
            fraction_seen = true;
        }
        if (i == start || (i == start + 1 && text[start] == '.')) return "not a number or an angle";
        double v = 0;
        // A digit run beyond the range of a double leaves v untouched: refuse it rather than read 0.
        if (std::from_chars(text.data() + start, text.data() + i, v).ec != std::errc()) return "a number out of range";
        Level marker = ReadMarker(text, &i);
        int level = next_level;
        if (marker == kNoMarker) {
            if (i != text.size()) return "not a number or an angle";
        } else if (marker != kColon) {
            if (marker < next_level) return "degrees, minutes and seconds out of order";
            level = marker;
        }
        parts[level] = v;
        next_level = level + 1;
    }
    if (parts[1] >= 60.0) return "minutes must be below 60";
    if (parts[2] >= 60.0) return "seconds must be below 60";

    double value = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    if (negative || letter == 'S' || letter == 'W') value = -value;
    *degrees = value;
    *hemisphere = letter;
    return nullptr;
}

namespace {

// The latitude bands, 8 degrees each from C at -80 (I and O are not used; X spans 12).
constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";

}  // namespace

bool IsBandLetter(char c) { return kBands.find(Upper(c)) != std::string_view::npos; }

bool BandLatitudes(char band, double* south, double* north) {
    const std::size_t index = kBands.find(Upper(band));
    if (index == std::string_view::npos) return false;
    *south = -80.0 + 8.0 * static_cast<double>(index);
    *north = band == 'X' || band == 'x' ? 84.0 : *south + 8.0;
    return true;
}

const char* ParseZone(std::string_view zone_token, std::string_view letter_token, int* zone, char* letter_out) {
    std::string_view digits = zone_token;
    char letter = 0;
    if (letter_token.empty()) {
        if (digits.empty()) return "no UTM zone";
        letter = digits.back();
        digits.remove_suffix(1);
    } else {
        if (letter_token.size() != 1) return "the zone's letter must be N or S, or a latitude band C..X";
        letter = letter_token[0];
    }
    letter = Upper(letter);
    if (!IsBandLetter(letter)) {
        return "the UTM zone needs its hemisphere, N or S, or its latitude band C..X without I and O (as in 32N or "
               "32T)";
    }
    int z = 0;
    const auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), z);
    if (ec != std::errc() || stop != digits.data() + digits.size() || digits.empty() || digits.size() > 2) {
        return "the UTM zone must be a number 1..60 followed by its letter";
    }
    if (z < 1 || z > 60) return "the UTM zone must be 1..60";
    *zone = z;
    *letter_out = letter;
    return nullptr;
}

}  // namespace quillon::text
