// Reading a grid reference back to the centre of its square: the inverse of the lettering that
// writes the text (zone, band, column and row letters of the 100 km square, digits inside it).
//
// The only ambiguity of the lettering is the row letter, which repeats every 2 000 km of
// northing. The band letter settles it: a band spans less than 900 km of northing (X, open to
// the north, is the one exception and is taken at its southern end), so exactly one 100 km square
// of the row letter overlaps the band. Bands are northing ranges here, as the text is written:
// band b holds the whole-metre northings n with lower(b) < n <= lower(next band).
#include <quillon/grid_reference_decode.h>

#include "text_cursor.h"

#include <cstdint>
#include <iterator>
#include <limits>

namespace {

using namespace quillon::gridref;

// The 24 grid letters, A..Z without I and O.
constexpr char kGridLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kRowLetterCount = 20;   // rows use A..V only
constexpr int kEvenZoneRowShift = 5;  // even zones start their rows five letters later
constexpr int kColumnSetSize = 8;     // three sets of eight column letters
constexpr int64_t kSquare = 100000;   // side of the lettered square, metres
constexpr int64_t kRowCycle = kRowLetterCount * kSquare;
constexpr int kMaxCycles = 5;  // 5 x 2 000 km covers every northing below 10 000 000 m

constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
constexpr int64_t kBelowEverything = std::numeric_limits<int64_t>::min() / 2;

struct Band {
    char letter;
    bool northern;
    int64_t lower;  // northings strictly above this belong to the band...
    int64_t upper;  // ...up to and including this one
};

// Southern bands carry the 10 000 000 m false northing; each is the mirror of a northern band.
// Band I is what the text writes when no band holds the northing: a northern northing of 0 or
// less (a point on the equator), and a southern one of 1 116 918 or less (latitude -80 within a
// few metres, near a zone's edge). Its row letter tells the two apart: in the north only the row
// of northing 0 fits, so the north is tried first and the south, rows up to 1 100 000, after it.
constexpr Band kBands[] = {
    {'C', false, 1116918, 2008494},  {'D', false, 2008494, 2899535},   {'E', false, 2899535, 3789860},
    {'F', false, 3789860, 4679346},  {'G', false, 4679346, 5567932},   {'H', false, 5567932, 6455631},
    {'J', false, 6455631, 7342522},  {'K', false, 7342522, 8228746},   {'L', false, 8228746, 9114496},
    {'M', false, 9114496, kNoLimit}, {'I', true, kBelowEverything, 0}, {'I', false, kBelowEverything, 1116918},
    {'N', true, 0, 885504},          {'P', true, 885504, 1771254},     {'Q', true, 1771254, 2657478},
    {'R', true, 2657478, 3544369},   {'S', true, 3544369, 4432068},    {'T', true, 4432068, 5320654},
    {'U', true, 5320654, 6210140},   {'V', true, 6210140, 7100465},    {'W', true, 7100465, 7991506},
    {'X', true, 7991506, kNoLimit},
};

constexpr double kSquareSide[] = {0.0, 10000.0, 1000.0, 100.0, 10.0, 1.0};  // by digits per axis

int GridLetterIndex(char c) {
    c = Upper(c);
    for (int i = 0; kGridLetters[i] != '\0'; ++i) {
        if (kGridLetters[i] == c) return i;
    }
    return -1;
}

// The first band of letter c at or after from; nullptr when none.
const Band* FindBand(char c, const Band* from = kBands) {
    c = Upper(c);
    for (const Band* band = from; band != std::end(kBands); ++band) {
        if (band->letter == c) return band;
    }
    return nullptr;
}

// The lowest square of the row that shares a whole-metre northing with the band, or -1.
int64_t RowBase(int row, const Band& band) {
    for (int cycle = 0; cycle < kMaxCycles; ++cycle) {
        const int64_t candidate = row * kSquare + cycle * kRowCycle;
        if (candidate + kSquare - 1 > band.lower && (band.upper == kNoLimit || candidate <= band.upper)) {
            return candidate;
        }
    }
    return -1;
}

// The reader of both entry points. A whole text must end with the reference (blanks aside); a
// prefix ends where the reference does, and *consumed says where that is.
MIL_GRID_PARSE_STATUS Parse(const char* text, size_t length, bool prefix, int* zone, int* northern, double* easting,
                            double* northing, int* precision, size_t* consumed) {
    const char* end = text;
    while (static_cast<size_t>(end - text) < length && *end != '\0') ++end;
    Cursor cur{text, end};
    cur.SkipBlanks();

    int64_t zone_number = 0;
    const int zone_digits = cur.Digits(&zone_number);
    if (zone_digits < 1 || zone_digits > 2 || zone_number < 1 || zone_number > 60) {
        return MIL_GRID_PARSE_BAD_ZONE;
    }
    cur.SkipBlanks();

    const char band_letter = cur.Done() ? '\0' : *cur.at;
    const Band* band = FindBand(band_letter);
    if (band == nullptr) return MIL_GRID_PARSE_BAD_BAND;
    ++cur.at;
    cur.SkipBlanks();

    // Column: the letter's place within the zone's set of eight is the easting in 100 km.
    const int set = static_cast<int>((zone_number - 1) % 3);
    const int column_index = cur.Done() ? -1 : GridLetterIndex(*cur.at);
    const int column = column_index - kColumnSetSize * set + 1;
    if (column_index < 0 || column < 1 || column > kColumnSetSize) return MIL_GRID_PARSE_BAD_COLUMN;
    ++cur.at;

    // Row: the letter gives the 100 km row modulo 20; even zones are lettered five rows ahead.
    const int row_index = cur.Done() ? -1 : GridLetterIndex(*cur.at);
    if (row_index < 0 || row_index >= kRowLetterCount) return MIL_GRID_PARSE_BAD_ROW;
    ++cur.at;
    const int shift = (zone_number % 2 == 0) ? kEvenZoneRowShift : 0;
    const int row = (row_index - shift + kRowLetterCount) % kRowLetterCount;
    cur.SkipBlanks();

    // Digits: one even group, or two groups of equal length separated by blanks. In a prefix, a
    // second run of digits belongs to the reference only when it is a group of the first one's
    // length standing on its own; otherwise the reference ends with its first group.
    int64_t first = 0;
    const int first_count = cur.Digits(&first);
    const Cursor after_first = cur;
    int64_t second = 0;
    bool two_groups = false;
    cur.SkipBlanks();
    if (!cur.Done()) {
        Cursor look = cur;
        const int second_count = look.Digits(&second);
        const bool groups_match = first_count >= 1 && first_count <= 5 && second_count == first_count;
        const Cursor after_second = look;
        look.SkipBlanks();
        if (!prefix && (!look.Done() || !groups_match)) return MIL_GRID_PARSE_BAD_DIGITS;
        two_groups = groups_match && (look.Done() || look.at != after_second.at);
        cur = two_groups ? after_second : after_first;
    } else {
        cur = after_first;
    }
    int64_t east_digits = first;
    int64_t north_digits = second;
    int digits = first_count;
    if (!two_groups) {
        if (first_count == 0 || first_count % 2 != 0 || first_count > 10) return MIL_GRID_PARSE_BAD_DIGITS;
        digits = first_count / 2;
        int64_t scale = 1;
        for (int i = 0; i < digits; ++i) scale *= 10;
        east_digits = first / scale;
        north_digits = first % scale;
    }

    // The lowest square of this row letter that shares a whole-metre northing with the band (for
    // band I, with the first of its two bands that has one).
    int64_t base = RowBase(row, *band);
    while (base < 0 && (band = FindBand(band_letter, band + 1)) != nullptr) base = RowBase(row, *band);
    if (base < 0) return MIL_GRID_PARSE_ROW_OUTSIDE_BAND;

    const double side = kSquareSide[digits];
    *zone = static_cast<int>(zone_number);
    *northern = band->northern ? 1 : 0;
    *easting = static_cast<double>(column * kSquare) + static_cast<double>(east_digits) * side + 0.5 * side;
    *northing = static_cast<double>(base) + static_cast<double>(north_digits) * side + 0.5 * side;
    *precision = digits;
    if (consumed != nullptr) *consumed = static_cast<size_t>(cur.at - text);
    return MIL_GRID_PARSE_OK;
}

}  // namespace

extern "C" MIL_GRID_PARSE_STATUS ParseMilGridReference(const char* text, size_t length, int* zone, int* northern,
                                                       double* easting, double* northing, int* precision) {
    return Parse(text, length, false, zone, northern, easting, northing, precision, nullptr);
}

extern "C" MIL_GRID_PARSE_STATUS ParseMilGridReferencePrefix(const char* text, size_t length, int* zone, int* northern,
                                                             double* easting, double* northing, int* precision,
                                                             size_t* consumed) {
    return Parse(text, length, true, zone, northern, easting, northing, precision, consumed);
}
