// Text forms of values and enumerations, as the validators print them inside their messages.
//
// Known enumeration values map to constant texts. Everything that has to be formatted (a double,
// an unsigned field, the error text of an out-of-range enumeration value) goes into a static buffer
// owned by that one operation, so a validator can pass the result straight into one formatted
// write, and a text from one operation survives any number of calls of the others.
#include <quillon/se_text.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

// ---- Value forms -------------------------------------------------------------------------------

// Field width and precision of SE_FloatText, the library-wide settings "%*.*f" is given.
constexpr uint16_t kFloatTextWidth = 12;
constexpr uint16_t kFloatTextPrecision = 5;

// The longest text "%*.*f" can make of a double: a sign, the 309 integer digits of DBL_MAX
// (1.8e308), the decimal point and the decimals, or the field width if that is wider; "-inf" and
// "-nan" are shorter. 317 bytes with the terminating NUL. The write is bounded by snprintf as well,
// so a change of the settings could cut a text but never overrun the buffer.
constexpr std::size_t kFloatTextSize =
    std::max<std::size_t>(kFloatTextWidth, 1 + (DBL_MAX_10_EXP + 1) + 1 + kFloatTextPrecision) + 1;

// "255" and "65535" with their NUL.
constexpr std::size_t kUnsignedByteTextSize = 4;
constexpr std::size_t kUnsignedShortTextSize = 6;

// ---- Enumeration forms -------------------------------------------------------------------------

// "ERROR - ILLEGAL SE_DIRECTION_OF_FORWARD_ENUM VALUE (-2147483648)" is the longest error text:
// 64 characters. Every enumeration's buffer has this size.
constexpr std::size_t kErrorTextSize = 65;

// The fixed text of an in-range value, or the enumeration's error text (the value as a signed
// decimal) written into the operation's own buffer. The range test comes first, so no value,
// however large or negative, reads outside the table.
template <std::size_t N>
const char* EnumText(int32_t value, const char* const (&texts)[N], const char* enum_name,
                     char (&buffer)[kErrorTextSize]) {
    if (value >= 0 && static_cast<std::size_t>(value) < N) return texts[value];
    std::snprintf(buffer, sizeof buffer, "ERROR - ILLEGAL %s VALUE (%" PRIi32 ")", enum_name, value);
    return buffer;
}

// Abbreviations; the first two end in " S", the last two in " CS", as the system has always written them.
constexpr const char* kCoordSystemTexts[] = {
    "GDC S", "GCC S", "GM CS", "GEI CS", "GSE CS", "GSM CS", "SM CS",  "GCS",
    "EC",    "PS",    "LCC",   "TM",     "UTM",    "LTP CS", "LSR CS",
};
static_assert(std::size(kCoordSystemTexts) == SE_LSR_COORD_SYSTEM + 1);

// The enumerator names without SE_ and _HDATUM, underscores as blanks, SPHERICAL as Spherical,
// followed by " HDatum"; indexed by value.
constexpr const char* kHorizontalDatumTexts[] = {
    // clang-format off
    /*   0 */ "ADI A HDatum", "ADI B HDatum", "ADI C HDatum", "ADI D HDatum", "ADI E HDatum",
    /*   5 */ "ADI F HDatum", "ADI M HDatum", "AFG HDatum", "AIA HDatum", "AIN A HDatum",
    /*  10 */ "AIN B HDatum", "ANO HDatum", "ARF A HDatum", "ARF B HDatum", "ARF C HDatum",
    /*  15 */ "ARF D HDatum", "ARF E HDatum", "ARF F HDatum", "ARF G HDatum", "ARF H HDatum",
    /*  20 */ "ARF M HDatum", "ARS HDatum", "ASC HDatum", "ASM HDatum", "ASQ HDatum",
    /*  25 */ "ATF HDatum", "AUA HDatum", "AUG HDatum", "BAT HDatum", "BER HDatum",
    /*  30 */ "BID HDatum", "BOO HDatum", "CAC HDatum", "CAI HDatum", "CAO HDatum",
    /*  35 */ "CAP HDatum", "CGE HDatum", "CHI HDatum", "CHU HDatum", "COA HDatum",
    /*  40 */ "DOB HDatum", "EAS HDatum", "ENW HDatum", "EUR A HDatum", "EUR B HDatum",
    /*  45 */ "EUR C HDatum", "EUR D HDatum", "EUR E HDatum", "EUR F HDatum", "EUR G HDatum",
    /*  50 */ "EUR H HDatum", "EUR I HDatum", "EUR J HDatum", "EUR K HDatum", "EUR L HDatum",
    /*  55 */ "EUR M HDatum", "EUS HDatum", "FAH HDatum", "FLO HDatum", "FOT HDatum",
    /*  60 */ "GAA HDatum", "GEO HDatum", "GIZ HDatum", "GRA HDatum", "GUA HDatum",
    /*  65 */ "HIT HDatum", "HJO HDatum", "HKD HDatum", "HTN HDatum", "IBE HDatum",
    /*  70 */ "IND B HDatum", "IND I HDatum", "INF A HDatum", "INH A HDatum", "IRL HDatum",
    /*  75 */ "ISG HDatum", "IST HDatum", "JOH HDatum", "KAN HDatum", "KEA HDatum",
    /*  80 */ "KEG HDatum", "KUS HDatum", "LCF HDatum", "LEH HDatum", "LIB HDatum",
    /*  85 */ "LUZ A HDatum", "LUZ B HDatum", "MAS HDatum", "MER HDatum", "MID HDatum",
    /*  90 */ "MIK HDatum", "MIN A HDatum", "MIN B HDatum", "MOD HDatum", "MPO HDatum",
    /*  95 */ "MVS HDatum", "NAH A HDatum", "NAH B HDatum", "NAH C HDatum", "NAP HDatum",
    /* 100 */ "NAR A HDatum", "NAR B HDatum", "NAR C HDatum", "NAR D HDatum", "NAS A HDatum",
    /* 105 */ "NAS B HDatum", "NAS C HDatum", "NAS D HDatum", "NAS E HDatum", "NAS F HDatum",
    /* 110 */ "NAS G HDatum", "NAS H HDatum", "NAS I HDatum", "NAS J HDatum", "NAS L HDatum",
    /* 115 */ "NAS N HDatum", "NAS O HDatum", "NAS P HDatum", "NAS Q HDatum", "NAS R HDatum",
    /* 120 */ "NAS T HDatum", "NAS U HDatum", "OEG HDatum", "OGB A HDatum", "OGB B HDatum",
    /* 125 */ "OGB C HDatum", "OGB D HDatum", "OGB M HDatum", "OHA A HDatum", "OHA B HDatum",
    /* 130 */ "OHA C HDatum", "OHA D HDatum", "OHA M HDatum", "PHA HDatum", "PIT HDatum",
    /* 135 */ "PLN HDatum", "POS HDatum", "PRP A HDatum", "PRP B HDatum", "PRP C HDatum",
    /* 140 */ "PRP D HDatum", "PRP E HDatum", "PRP F HDatum", "PRP G HDatum", "PRP H HDatum",
    /* 145 */ "PRP M HDatum", "PTB HDatum", "PTN HDatum", "PUR HDatum", "QAT HDatum",
    /* 150 */ "QUO HDatum", "REU HDatum", "SAE HDatum", "SAN A HDatum", "SAN B HDatum",
    /* 155 */ "SAN C HDatum", "SAN D HDatum", "SAN E HDatum", "SAN F HDatum", "SAN G HDatum",
    /* 160 */ "SAN H HDatum", "SAN I HDatum", "SAN J HDatum", "SAN K HDatum", "SAN L HDatum",
    /* 165 */ "SAN M HDatum", "SAO HDatum", "SAP HDatum", "SCK HDatum", "SGM HDatum",
    /* 170 */ "SHB HDatum", "SOA HDatum", "TDC HDatum", "TIL HDatum", "TOY A HDatum",
    /* 175 */ "TOY B HDatum", "TOY C HDatum", "TOY M HDatum", "TRN HDatum", "W72 HDatum",
    /* 180 */ "W84 HDatum", "WAK HDatum", "ZAN HDatum", "Spherical ACM HDatum", "Spherical COA HDatum",
    /* 185 */ "Spherical NOG HDatum", "Spherical MFE HDatum", "Spherical MOD M HDatum",
    /* 188 */ "Spherical MOD S HDatum", "Spherical MOD T HDatum", "Spherical MMR HDatum",
    // clang-format on
};
static_assert(std::size(kHorizontalDatumTexts) == SE_NUM_HORIZONTAL_DATUMS);

// The count of horizontal datums is not a datum, but has a text of its own.
constexpr const char* kNumHorizontalDatumsText = "Num Horizontal Datums";

// The same rule as the horizontal datums, with " VDatum". There is no count of vertical datums.
constexpr const char* kVerticalDatumTexts[] = {
    "MSL VDatum",
    "WGS84G VDatum",
    "WGS84E VDatum",
    "Spherical ACM VDatum",
    "Spherical COA VDatum",
    "Spherical NOG VDatum",
    "Spherical MFE VDatum",
    "Spherical MOD M VDatum",
    "Spherical MOD S VDatum",
    "Spherical MOD T VDatum",
    "Spherical MMR VDatum",
};
static_assert(std::size(kVerticalDatumTexts) == SE_SPHERICAL_MMR_VDATUM + 1);

constexpr const char* kHemisphereTexts[] = {"NORTHERN HEMISPHERE", "SOUTHERN HEMISPHERE"};
static_assert(std::size(kHemisphereTexts) == SE_SOUTHERN_HEMISPHERE + 1);

constexpr const char* kPSLatitudeTexts[] = {"North Pole", "South Pole"};
static_assert(std::size(kPSLatitudeTexts) == SE_SOUTH_POLE + 1);

constexpr const char* kGEIEpochTexts[] = {"ATD Epoch", "M50 Epoch", "FK5 J2000 Epoch"};
static_assert(std::size(kGEIEpochTexts) == SE_FK5_J2000_EPOCH + 1);

constexpr const char* kDirectionOfUpTexts[] = {
    "Direction Of Up Positive Primary Axis",   "Direction Of Up Positive Secondary Axis",
    "Direction Of Up Positive Tertiary Axis",  "Direction Of Up Negative Primary Axis",
    "Direction Of Up Negative Secondary Axis", "Direction Of Up Negative Tertiary Axis",
};
static_assert(std::size(kDirectionOfUpTexts) == SE_UP_NEGATIVE_TERTIARY_AXIS + 1);

constexpr const char* kDirectionOfForwardTexts[] = {
    "Direction Of Forward Positive Primary Axis",   "Direction Of Forward Positive Secondary Axis",
    "Direction Of Forward Positive Tertiary Axis",  "Direction Of Forward Negative Primary Axis",
    "Direction Of Forward Negative Secondary Axis", "Direction Of Forward Negative Tertiary Axis",
};
static_assert(std::size(kDirectionOfForwardTexts) == SE_FORWARD_NEGATIVE_TERTIARY_AXIS + 1);

}  // namespace

extern "C" {

const char* SE_FloatText(double value) {
    static char buffer[kFloatTextSize];
    std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(kFloatTextWidth),
                  static_cast<int>(kFloatTextPrecision), value);
    return buffer;
}

const char* SE_UnsignedByteText(int32_t value) {
    static char buffer[kUnsignedByteTextSize];
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(static_cast<uint32_t>(value) & 0xFFu));
    return buffer;
}

const char* SE_UnsignedShortText(int32_t value) {
    static char buffer[kUnsignedShortTextSize];
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(static_cast<uint32_t>(value) & 0xFFFFu));
    return buffer;
}

const char* SE_CoordSystemText(SE_COORD_SYSTEM_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kCoordSystemTexts, "SE_COORD_SYSTEM_ENUM", buffer);
}

const char* SE_HorizontalDatumText(SE_HORIZONTAL_DATUM_ENUM value) {
    static char buffer[kErrorTextSize];
    if (value == SE_NUM_HORIZONTAL_DATUMS) return kNumHorizontalDatumsText;
    return EnumText(value, kHorizontalDatumTexts, "SE_HORIZONTAL_DATUM_ENUM", buffer);
}

const char* SE_VerticalDatumText(SE_VERTICAL_DATUM_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kVerticalDatumTexts, "SE_VERTICAL_DATUM_ENUM", buffer);
}

const char* SE_HemisphereText(SE_HEMISPHERE_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kHemisphereTexts, "SE_HEMISPHERE_ENUM", buffer);
}

const char* SE_PSLatitudeText(SE_PS_LATITUDE_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kPSLatitudeTexts, "SE_PS_LATITUDE_ENUM", buffer);
}

const char* SE_GEIEpochText(SE_GEI_EPOCH_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kGEIEpochTexts, "SE_GEI_EPOCH_ENUM", buffer);
}

const char* SE_DirectionOfUpText(SE_DIRECTION_OF_UP_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kDirectionOfUpTexts, "SE_DIRECTION_OF_UP_ENUM", buffer);
}

const char* SE_DirectionOfForwardText(SE_DIRECTION_OF_FORWARD_ENUM value) {
    static char buffer[kErrorTextSize];
    return EnumText(value, kDirectionOfForwardTexts, "SE_DIRECTION_OF_FORWARD_ENUM", buffer);
}

}  // extern "C"
