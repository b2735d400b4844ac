// Text forms of values and enumerations.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_text.h>

namespace {

using TextForm = const char* (*)(int32_t);

// One table covers seven enumerations because their text functions share the TextForm signature,
// so a row only has to name the function to call. The row for SE_NUM_HORIZONTAL_DATUMS shows that
// the count itself is a legal input with its own text. The vertical datums have no such row, and
// their first illegal value is 11.
TEST(EnumerationText, KnownValuesGiveTheirFixedTexts) {
    struct Row {
        // Used only to label failures. The numbers in some labels are the values the enumerators
        // are expected to have, but nothing in this test compares them.
        const char* name;
        TextForm form;
        // Held as a plain int32_t, the parameter type of the text functions, so enumerators of
        // different enumerations fit in one column.
        int32_t value;
        const char* expected;
    } rows[] = {
        {"coordinate system 0", SE_CoordSystemText, SE_GDC_COORD_SYSTEM, "GDC S"},
        {"coordinate system 1", SE_CoordSystemText, SE_GCC_COORD_SYSTEM, "GCC S"},
        {"coordinate system 2", SE_CoordSystemText, SE_GM_COORD_SYSTEM, "GM CS"},
        {"coordinate system 3", SE_CoordSystemText, SE_GEI_COORD_SYSTEM, "GEI CS"},
        {"coordinate system 4", SE_CoordSystemText, SE_GSE_COORD_SYSTEM, "GSE CS"},
        {"coordinate system 5", SE_CoordSystemText, SE_GSM_COORD_SYSTEM, "GSM CS"},
        {"coordinate system 6", SE_CoordSystemText, SE_SM_COORD_SYSTEM, "SM CS"},
        {"coordinate system 7", SE_CoordSystemText, SE_GCS_COORD_SYSTEM, "GCS"},
        {"coordinate system 8", SE_CoordSystemText, SE_EC_COORD_SYSTEM, "EC"},
        {"coordinate system 9", SE_CoordSystemText, SE_PS_COORD_SYSTEM, "PS"},
        {"coordinate system 10", SE_CoordSystemText, SE_LCC_COORD_SYSTEM, "LCC"},
        {"coordinate system 11", SE_CoordSystemText, SE_TM_COORD_SYSTEM, "TM"},
        {"coordinate system 12", SE_CoordSystemText, SE_UTM_COORD_SYSTEM, "UTM"},
        {"coordinate system 13", SE_CoordSystemText, SE_LTP_COORD_SYSTEM, "LTP CS"},
        {"coordinate system 14", SE_CoordSystemText, SE_LSR_COORD_SYSTEM, "LSR CS"},
        {"first horizontal datum", SE_HorizontalDatumText, SE_ADI_A_HDATUM, "ADI A HDatum"},
        {"datum without variant", SE_HorizontalDatumText, SE_AFG_HDATUM, "AFG HDatum"},
        {"WGS 1984", SE_HorizontalDatumText, SE_W84_HDATUM, "W84 HDatum"},
        {"spherical datum with variant", SE_HorizontalDatumText, SE_SPHERICAL_MOD_M_HDATUM, "Spherical MOD M HDatum"},
        {"last horizontal datum", SE_HorizontalDatumText, SE_SPHERICAL_MMR_HDATUM, "Spherical MMR HDatum"},
        {"the count of horizontal datums", SE_HorizontalDatumText, SE_NUM_HORIZONTAL_DATUMS, "Num Horizontal Datums"},
        {"vertical datum 0", SE_VerticalDatumText, SE_MSL_VDATUM, "MSL VDatum"},
        {"vertical datum 1", SE_VerticalDatumText, SE_WGS84G_VDATUM, "WGS84G VDatum"},
        {"vertical datum 2", SE_VerticalDatumText, SE_WGS84E_VDATUM, "WGS84E VDatum"},
        {"vertical datum 3", SE_VerticalDatumText, SE_SPHERICAL_ACM_VDATUM, "Spherical ACM VDatum"},
        {"vertical datum 4", SE_VerticalDatumText, SE_SPHERICAL_COA_VDATUM, "Spherical COA VDatum"},
        {"vertical datum 5", SE_VerticalDatumText, SE_SPHERICAL_NOG_VDATUM, "Spherical NOG VDatum"},
        {"vertical datum 6", SE_VerticalDatumText, SE_SPHERICAL_MFE_VDATUM, "Spherical MFE VDatum"},
        {"vertical datum 7", SE_VerticalDatumText, SE_SPHERICAL_MOD_M_VDATUM, "Spherical MOD M VDatum"},
        {"vertical datum 8", SE_VerticalDatumText, SE_SPHERICAL_MOD_S_VDATUM, "Spherical MOD S VDatum"},
        {"vertical datum 9", SE_VerticalDatumText, SE_SPHERICAL_MOD_T_VDATUM, "Spherical MOD T VDatum"},
        {"vertical datum 10", SE_VerticalDatumText, SE_SPHERICAL_MMR_VDATUM, "Spherical MMR VDatum"},
        {"northern hemisphere", SE_HemisphereText, SE_NORTHERN_HEMISPHERE, "NORTHERN HEMISPHERE"},
        {"southern hemisphere", SE_HemisphereText, SE_SOUTHERN_HEMISPHERE, "SOUTHERN HEMISPHERE"},
        {"north pole", SE_PSLatitudeText, SE_NORTH_POLE, "North Pole"},
        {"south pole", SE_PSLatitudeText, SE_SOUTH_POLE, "South Pole"},
        {"ATD epoch", SE_GEIEpochText, SE_ATD_EPOCH, "ATD Epoch"},
        {"M50 epoch", SE_GEIEpochText, SE_M50_EPOCH, "M50 Epoch"},
        {"J2000 epoch", SE_GEIEpochText, SE_FK5_J2000_EPOCH, "FK5 J2000 Epoch"},
        {"up 0", SE_DirectionOfUpText, SE_UP_POSITIVE_PRIMARY_AXIS, "Direction Of Up Positive Primary Axis"},
        {"up 1", SE_DirectionOfUpText, SE_UP_POSITIVE_SECONDARY_AXIS, "Direction Of Up Positive Secondary Axis"},
        {"up 2", SE_DirectionOfUpText, SE_UP_POSITIVE_TERTIARY_AXIS, "Direction Of Up Positive Tertiary Axis"},
        {"up 3", SE_DirectionOfUpText, SE_UP_NEGATIVE_PRIMARY_AXIS, "Direction Of Up Negative Primary Axis"},
        {"up 4", SE_DirectionOfUpText, SE_UP_NEGATIVE_SECONDARY_AXIS, "Direction Of Up Negative Secondary Axis"},
        {"up 5", SE_DirectionOfUpText, SE_UP_NEGATIVE_TERTIARY_AXIS, "Direction Of Up Negative Tertiary Axis"},
        {"forward 0", SE_DirectionOfForwardText, SE_FORWARD_POSITIVE_PRIMARY_AXIS,
         "Direction Of Forward Positive Primary Axis"},
        {"forward 1", SE_DirectionOfForwardText, SE_FORWARD_POSITIVE_SECONDARY_AXIS,
         "Direction Of Forward Positive Secondary Axis"},
        {"forward 2", SE_DirectionOfForwardText, SE_FORWARD_POSITIVE_TERTIARY_AXIS,
         "Direction Of Forward Positive Tertiary Axis"},
        {"forward 3", SE_DirectionOfForwardText, SE_FORWARD_NEGATIVE_PRIMARY_AXIS,
         "Direction Of Forward Negative Primary Axis"},
        {"forward 4", SE_DirectionOfForwardText, SE_FORWARD_NEGATIVE_SECONDARY_AXIS,
         "Direction Of Forward Negative Secondary Axis"},
        {"forward 5", SE_DirectionOfForwardText, SE_FORWARD_NEGATIVE_TERTIARY_AXIS,
         "Direction Of Forward Negative Tertiary Axis"},
    };
    for (const auto& row : rows) {
        // The rows all fail at the same source line, so the trace is what tells a reader which row
        // went wrong. The expectation does not stop the loop, and later rows still run.
        SCOPED_TRACE(row.name);
        // Compares characters. EXPECT_EQ on two const char* would compare addresses, and the
        // returned text need not live at the same address as the literal in the table.
        EXPECT_STREQ(row.form(row.value), row.expected);
    }
}

// Every horizontal datum's text follows from its enumerator name: without SE_ and _HDATUM,
// underscores as blanks, SPHERICAL as Spherical, then " HDatum". The names come from the header
// itself, so a text that drifted by one row against the enumeration is caught.
std::string DatumTextFromName(std::string name) {
    // The start skips the 3 characters of SE_, and the length also leaves out the 7 of _HDATUM.
    // For SE_ADI_A_HDATUM, 15 characters long, that gives 15 - 3 - 7 = 5 characters, "ADI_A".
    // Neither end is checked, so the name must really have both parts; a shorter one would make
    // the unsigned length wrap around.
    name = name.substr(3, name.size() - 3 - std::strlen("_HDATUM"));
    // With start position 0, rfind can only match at the very beginning, which makes this a prefix
    // test. Only these 9 letters change case; the rest stays in capitals, so SPHERICAL_MOD_M
    // becomes "Spherical_MOD_M" here and "Spherical MOD M" after the loop.
    if (name.rfind("SPHERICAL", 0) == 0) name.replace(0, 9, "Spherical");
    // The reference is needed, since a copy of each character would leave the string unchanged.
    for (char& c : name) {
        if (c == '_') c = ' ';
    }
    // The suffix brings its own leading blank because the cut above also removed the underscore
    // before HDATUM. A name without a variant, such as SE_AFG_HDATUM, therefore gives "AFG HDatum"
    // with a single blank.
    return name + " HDatum";
}

// The table lists the enumerators in value order, and the loop uses the index as the expected
// value. The compile-time size check and the value check together prove that the values run from 0
// to the count minus one with no gap and no duplicate, and each text is then derived from the name
// instead of being typed by hand.
TEST(EnumerationText, EveryHorizontalDatumFollowsItsEnumeratorName) {
// Writes the enumerator once and uses it twice: as a value and, through the # operator, as its own
// spelling. The two halves of a row therefore cannot disagree. The macro is undefined right after
// the table so that its short name does not reach later code.
#define D(name) \
    { name, #name }
    // A new enumerator has to be inserted at the row that matches its value, not appended at will,
    // because the loop below checks each value against its index.
    const struct {
        int32_t value;
        // The full enumerator name with its prefix and suffix, which is the form DatumTextFromName
        // expects.
        const char* name;
    } datums[] = {
        D(SE_ADI_A_HDATUM),
        D(SE_ADI_B_HDATUM),
        D(SE_ADI_C_HDATUM),
        D(SE_ADI_D_HDATUM),
        D(SE_ADI_E_HDATUM),
        D(SE_ADI_F_HDATUM),
        D(SE_ADI_M_HDATUM),
        D(SE_AFG_HDATUM),
        D(SE_AIA_HDATUM),
        D(SE_AIN_A_HDATUM),
        D(SE_AIN_B_HDATUM),
        D(SE_ANO_HDATUM),
        D(SE_ARF_A_HDATUM),
        D(SE_ARF_B_HDATUM),
        D(SE_ARF_C_HDATUM),
        D(SE_ARF_D_HDATUM),
        D(SE_ARF_E_HDATUM),
        D(SE_ARF_F_HDATUM),
        D(SE_ARF_G_HDATUM),
        D(SE_ARF_H_HDATUM),
        D(SE_ARF_M_HDATUM),
        D(SE_ARS_HDATUM),
        D(SE_ASC_HDATUM),
        D(SE_ASM_HDATUM),
        D(SE_ASQ_HDATUM),
        D(SE_ATF_HDATUM),
        D(SE_AUA_HDATUM),
        D(SE_AUG_HDATUM),
        D(SE_BAT_HDATUM),
        D(SE_BER_HDATUM),
        D(SE_BID_HDATUM),
        D(SE_BOO_HDATUM),
        D(SE_CAC_HDATUM),
        D(SE_CAI_HDATUM),
        D(SE_CAO_HDATUM),
        D(SE_CAP_HDATUM),
        D(SE_CGE_HDATUM),
        D(SE_CHI_HDATUM),
        D(SE_CHU_HDATUM),
        D(SE_COA_HDATUM),
        D(SE_DOB_HDATUM),
        D(SE_EAS_HDATUM),
        D(SE_ENW_HDATUM),
        D(SE_EUR_A_HDATUM),
        D(SE_EUR_B_HDATUM),
        D(SE_EUR_C_HDATUM),
        D(SE_EUR_D_HDATUM),
        D(SE_EUR_E_HDATUM),
        D(SE_EUR_F_HDATUM),
        D(SE_EUR_G_HDATUM),
        D(SE_EUR_H_HDATUM),
        D(SE_EUR_I_HDATUM),
        D(SE_EUR_J_HDATUM),
        D(SE_EUR_K_HDATUM),
        D(SE_EUR_L_HDATUM),
        D(SE_EUR_M_HDATUM),
        D(SE_EUS_HDATUM),
        D(SE_FAH_HDATUM),
        D(SE_FLO_HDATUM),
        D(SE_FOT_HDATUM),
        D(SE_GAA_HDATUM),
        D(SE_GEO_HDATUM),
        D(SE_GIZ_HDATUM),
        D(SE_GRA_HDATUM),
        D(SE_GUA_HDATUM),
        D(SE_HIT_HDATUM),
        D(SE_HJO_HDATUM),
        D(SE_HKD_HDATUM),
        D(SE_HTN_HDATUM),
        D(SE_IBE_HDATUM),
        D(SE_IND_B_HDATUM),
        D(SE_IND_I_HDATUM),
        D(SE_INF_A_HDATUM),
        D(SE_INH_A_HDATUM),
        D(SE_IRL_HDATUM),
        D(SE_ISG_HDATUM),
        D(SE_IST_HDATUM),
        D(SE_JOH_HDATUM),
        D(SE_KAN_HDATUM),
        D(SE_KEA_HDATUM),
        D(SE_KEG_HDATUM),
        D(SE_KUS_HDATUM),
        D(SE_LCF_HDATUM),
        D(SE_LEH_HDATUM),
        D(SE_LIB_HDATUM),
        D(SE_LUZ_A_HDATUM),
        D(SE_LUZ_B_HDATUM),
        D(SE_MAS_HDATUM),
        D(SE_MER_HDATUM),
        D(SE_MID_HDATUM),
        D(SE_MIK_HDATUM),
        D(SE_MIN_A_HDATUM),
        D(SE_MIN_B_HDATUM),
        D(SE_MOD_HDATUM),
        D(SE_MPO_HDATUM),
        D(SE_MVS_HDATUM),
        D(SE_NAH_A_HDATUM),
        D(SE_NAH_B_HDATUM),
        D(SE_NAH_C_HDATUM),
        D(SE_NAP_HDATUM),
        D(SE_NAR_A_HDATUM),
        D(SE_NAR_B_HDATUM),
        D(SE_NAR_C_HDATUM),
        D(SE_NAR_D_HDATUM),
        D(SE_NAS_A_HDATUM),
        D(SE_NAS_B_HDATUM),
        D(SE_NAS_C_HDATUM),
        D(SE_NAS_D_HDATUM),
        D(SE_NAS_E_HDATUM),
        D(SE_NAS_F_HDATUM),
        D(SE_NAS_G_HDATUM),
        D(SE_NAS_H_HDATUM),
        D(SE_NAS_I_HDATUM),
        D(SE_NAS_J_HDATUM),
        D(SE_NAS_L_HDATUM),
        D(SE_NAS_N_HDATUM),
        D(SE_NAS_O_HDATUM),
        D(SE_NAS_P_HDATUM),
        D(SE_NAS_Q_HDATUM),
        D(SE_NAS_R_HDATUM),
        D(SE_NAS_T_HDATUM),
        D(SE_NAS_U_HDATUM),
        D(SE_OEG_HDATUM),
        D(SE_OGB_A_HDATUM),
        D(SE_OGB_B_HDATUM),
        D(SE_OGB_C_HDATUM),
        D(SE_OGB_D_HDATUM),
        D(SE_OGB_M_HDATUM),
        D(SE_OHA_A_HDATUM),
        D(SE_OHA_B_HDATUM),
        D(SE_OHA_C_HDATUM),
        D(SE_OHA_D_HDATUM),
        D(SE_OHA_M_HDATUM),
        D(SE_PHA_HDATUM),
        D(SE_PIT_HDATUM),
        D(SE_PLN_HDATUM),
        D(SE_POS_HDATUM),
        D(SE_PRP_A_HDATUM),
        D(SE_PRP_B_HDATUM),
        D(SE_PRP_C_HDATUM),
        D(SE_PRP_D_HDATUM),
        D(SE_PRP_E_HDATUM),
        D(SE_PRP_F_HDATUM),
        D(SE_PRP_G_HDATUM),
        D(SE_PRP_H_HDATUM),
        D(SE_PRP_M_HDATUM),
        D(SE_PTB_HDATUM),
        D(SE_PTN_HDATUM),
        D(SE_PUR_HDATUM),
        D(SE_QAT_HDATUM),
        D(SE_QUO_HDATUM),
        D(SE_REU_HDATUM),
        D(SE_SAE_HDATUM),
        D(SE_SAN_A_HDATUM),
        D(SE_SAN_B_HDATUM),
        D(SE_SAN_C_HDATUM),
        D(SE_SAN_D_HDATUM),
        D(SE_SAN_E_HDATUM),
        D(SE_SAN_F_HDATUM),
        D(SE_SAN_G_HDATUM),
        D(SE_SAN_H_HDATUM),
        D(SE_SAN_I_HDATUM),
        D(SE_SAN_J_HDATUM),
        D(SE_SAN_K_HDATUM),
        D(SE_SAN_L_HDATUM),
        D(SE_SAN_M_HDATUM),
        D(SE_SAO_HDATUM),
        D(SE_SAP_HDATUM),
        D(SE_SCK_HDATUM),
        D(SE_SGM_HDATUM),
        D(SE_SHB_HDATUM),
        D(SE_SOA_HDATUM),
        D(SE_TDC_HDATUM),
        D(SE_TIL_HDATUM),
        D(SE_TOY_A_HDATUM),
        D(SE_TOY_B_HDATUM),
        D(SE_TOY_C_HDATUM),
        D(SE_TOY_M_HDATUM),
        D(SE_TRN_HDATUM),
        D(SE_W72_HDATUM),
        D(SE_W84_HDATUM),
        D(SE_WAK_HDATUM),
        D(SE_ZAN_HDATUM),
        D(SE_SPHERICAL_ACM_HDATUM),
        D(SE_SPHERICAL_COA_HDATUM),
        D(SE_SPHERICAL_NOG_HDATUM),
        D(SE_SPHERICAL_MFE_HDATUM),
        D(SE_SPHERICAL_MOD_M_HDATUM),
        D(SE_SPHERICAL_MOD_S_HDATUM),
        D(SE_SPHERICAL_MOD_T_HDATUM),
        D(SE_SPHERICAL_MMR_HDATUM),
    };
#undef D
    // An enumerator added to the header without a row here stops the build instead of going
    // untested. The equality also keeps datums[i] inside the array, since the loop runs to the
    // enumeration's count and not to the array's size.
    static_assert(std::size(datums) == SE_NUM_HORIZONTAL_DATUMS);
    for (int32_t i = 0; i < SE_NUM_HORIZONTAL_DATUMS; ++i) {
        SCOPED_TRACE(datums[i].name);
        // The size check alone would accept a table that lists one datum twice and leaves out
        // another. Here the repeated row would have a value different from its index and fail.
        EXPECT_EQ(datums[i].value, i) << "enumerators listed in value order";
        // The right side is a std::string, so this EXPECT_EQ compares characters and not pointers.
        // The number passed in is the enumerator's own value, so the text is looked up correctly
        // even when the order check above has failed.
        EXPECT_EQ(SE_HorizontalDatumText(datums[i].value), DatumTextFromName(datums[i].name));
    }
}

// Each function names its own enumeration in the error text and puts the rejected number in
// decimal between the parentheses. The rows sit where a range check can go wrong: the first value
// past the end, -1, and the two ends of int32_t. For horizontal datums the first illegal value is
// 192, because 191 is the count and has a fixed text.
TEST(EnumerationText, ValuesOutsideTheTableGiveTheErrorText) {
    // The lowest value has the longest decimal form, 11 characters with its sign, and so decides
    // how large a buffer must be: the longest text here needs 64 characters plus the terminator.
    // Its low 16 bits are all zero, so a function that narrowed the number before checking it
    // would wrongly return the text of value 0.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The low 16 bits of the highest value are all ones, so narrowing to a signed 16-bit number
    // would report -1 here instead of 2147483647.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Row {
        const char* name;
        TextForm form;
        // Has to be a plain integer, since these rows hold numbers that no enumerator has.
        int32_t value;
        const char* expected;
    } rows[] = {
        {"coordinate system 15", SE_CoordSystemText, 15, "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (15)"},
        {"coordinate system -1", SE_CoordSystemText, -1, "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (-1)"},
        {"coordinate system lowest", SE_CoordSystemText, kMin,
         "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (-2147483648)"},
        {"coordinate system highest", SE_CoordSystemText, kMax,
         "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (2147483647)"},
        {"horizontal datum after the count", SE_HorizontalDatumText, 192,
         "ERROR - ILLEGAL SE_HORIZONTAL_DATUM_ENUM VALUE (192)"},
        {"horizontal datum -1", SE_HorizontalDatumText, -1, "ERROR - ILLEGAL SE_HORIZONTAL_DATUM_ENUM VALUE (-1)"},
        {"horizontal datum lowest", SE_HorizontalDatumText, kMin,
         "ERROR - ILLEGAL SE_HORIZONTAL_DATUM_ENUM VALUE (-2147483648)"},
        {"horizontal datum highest", SE_HorizontalDatumText, kMax,
         "ERROR - ILLEGAL SE_HORIZONTAL_DATUM_ENUM VALUE (2147483647)"},
        {"no count of vertical datums", SE_VerticalDatumText, 11, "ERROR - ILLEGAL SE_VERTICAL_DATUM_ENUM VALUE (11)"},
        {"vertical datum -1", SE_VerticalDatumText, -1, "ERROR - ILLEGAL SE_VERTICAL_DATUM_ENUM VALUE (-1)"},
        {"vertical datum lowest", SE_VerticalDatumText, kMin,
         "ERROR - ILLEGAL SE_VERTICAL_DATUM_ENUM VALUE (-2147483648)"},
        {"hemisphere 2", SE_HemisphereText, 2, "ERROR - ILLEGAL SE_HEMISPHERE_ENUM VALUE (2)"},
        {"hemisphere -1", SE_HemisphereText, -1, "ERROR - ILLEGAL SE_HEMISPHERE_ENUM VALUE (-1)"},
        {"hemisphere highest", SE_HemisphereText, kMax, "ERROR - ILLEGAL SE_HEMISPHERE_ENUM VALUE (2147483647)"},
        {"pole 2", SE_PSLatitudeText, 2, "ERROR - ILLEGAL SE_PS_LATITUDE_ENUM VALUE (2)"},
        {"pole lowest", SE_PSLatitudeText, kMin, "ERROR - ILLEGAL SE_PS_LATITUDE_ENUM VALUE (-2147483648)"},
        {"epoch 3", SE_GEIEpochText, 3, "ERROR - ILLEGAL SE_GEI_EPOCH_ENUM VALUE (3)"},
        {"epoch -1", SE_GEIEpochText, -1, "ERROR - ILLEGAL SE_GEI_EPOCH_ENUM VALUE (-1)"},
        {"up 6", SE_DirectionOfUpText, 6, "ERROR - ILLEGAL SE_DIRECTION_OF_UP_ENUM VALUE (6)"},
        {"up lowest", SE_DirectionOfUpText, kMin, "ERROR - ILLEGAL SE_DIRECTION_OF_UP_ENUM VALUE (-2147483648)"},
        {"forward 6", SE_DirectionOfForwardText, 6, "ERROR - ILLEGAL SE_DIRECTION_OF_FORWARD_ENUM VALUE (6)"},
        {"forward -1", SE_DirectionOfForwardText, -1, "ERROR - ILLEGAL SE_DIRECTION_OF_FORWARD_ENUM VALUE (-1)"},
        {"forward lowest: the longest error text, 64 characters", SE_DirectionOfForwardText, kMin,
         "ERROR - ILLEGAL SE_DIRECTION_OF_FORWARD_ENUM VALUE (-2147483648)"},
        {"forward highest", SE_DirectionOfForwardText, kMax,
         "ERROR - ILLEGAL SE_DIRECTION_OF_FORWARD_ENUM VALUE (2147483647)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The text is compared before the next row is called. Neighbouring rows often use the same
        // function, and its next error text overwrites the previous one, so collecting the
        // pointers first and comparing later would fail.
        EXPECT_STREQ(row.form(row.value), row.expected);
    }
}

// Fixes the lifetime rule for callers: a returned error or number text stays valid only until the
// same function formats again, while calls to the other functions do not disturb it. A caller that
// needs two texts from one function must copy the first.
TEST(TextBuffers, EachFormattingOperationOwnsOneBuffer) {
    // Both 15 and 16 lie outside the enumeration, which forces the function to format an error
    // text. A legal value would return a fixed text and show nothing about the buffer.
    const char* first = SE_CoordSystemText(15);
    const char* second = SE_CoordSystemText(16);
    // Here comparing addresses is the purpose, which is why this is EXPECT_EQ and not
    // EXPECT_STREQ.
    EXPECT_EQ(first, second) << "one buffer per operation, reused";
    // The pointer was obtained for value 15 but now reads 16, so the second call wrote over the
    // first text.
    EXPECT_STREQ(first, "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (16)");

    // Other operations, and fixed texts of the same one, leave it alone.
    const char* vertical = SE_VerticalDatumText(11);
    // The numbers passed to the enumeration functions are outside their ranges, so each call
    // writes an error text into its buffer. With legal values the address checks below would
    // compare fixed texts instead.
    const char* horizontal = SE_HorizontalDatumText(-5);
    const char* hemisphere = SE_HemisphereText(7);
    const char* pole = SE_PSLatitudeText(7);
    const char* epoch = SE_GEIEpochText(7);
    const char* up = SE_DirectionOfUpText(7);
    const char* forward = SE_DirectionOfForwardText(7);
    const char* real = SE_FloatText(1.5);
    const char* byte = SE_UnsignedByteText(7);
    const char* shortText = SE_UnsignedShortText(7);
    // This call goes to the same function that produced the first pointer, but with a legal value.
    // It must return its fixed text without copying it into the buffer, otherwise the next check
    // would read "UTM".
    EXPECT_STREQ(SE_CoordSystemText(SE_UTM_COORD_SYSTEM), "UTM");
    // By now ten other functions have formatted something and this one has returned a fixed text,
    // and the error text for 16 must still be intact.
    EXPECT_STREQ(first, "ERROR - ILLEGAL SE_COORD_SYSTEM_ENUM VALUE (16)");

    // One pointer for each function that formats, in a fixed order. The failure message prints
    // indexes into this list, so "0 and 1" means the coordinate system and vertical datum buffers.
    const char* buffers[] = {first, vertical, horizontal, hemisphere, pole, epoch, up, forward, real, byte, shortText};
    for (std::size_t i = 0; i < std::size(buffers); ++i) {
        // Starting at i + 1 visits each pair once and never compares a buffer with itself; eleven
        // buffers give 55 pairs.
        for (std::size_t j = i + 1; j < std::size(buffers); ++j) {
            EXPECT_NE(buffers[i], buffers[j]) << i << " and " << j << " share a buffer";
        }
    }
    // Different start addresses do not rule out buffers that overlap. Reading some of the texts
    // again after all the calls shows that they were not partly overwritten.
    EXPECT_STREQ(vertical, "ERROR - ILLEGAL SE_VERTICAL_DATUM_ENUM VALUE (11)");
    EXPECT_STREQ(forward, "ERROR - ILLEGAL SE_DIRECTION_OF_FORWARD_ENUM VALUE (7)");
    // "1.50000" has 7 characters, so 5 blanks in front fill the field of 12.
    EXPECT_STREQ(real, "     1.50000");
    EXPECT_STREQ(byte, "7");

    // The value forms reuse their buffers too.
    EXPECT_EQ(SE_FloatText(2.0), real);
    // Read through the old pointer without asking for a new text, which confirms that the second
    // number replaced 1.5 in place.
    EXPECT_STREQ(real, "     2.00000");
    EXPECT_EQ(SE_UnsignedShortText(9), shortText);
    // The short form has just written "9", so a buffer shared by the two unsigned forms would show
    // here.
    EXPECT_STREQ(byte, "7");
}

// The width of 12 is a minimum, not a limit. "95.00000" has 8 characters and gets 4 blanks, while
// 6600000.5 needs 13 and is written in full without padding. Code that lines up these texts in
// columns cannot count on a fixed length.
TEST(ValueText, FormatsWithWidthTwelveAndFiveDecimals) {
    struct Row {
        const char* name;
        double value;
        const char* expected;
    } rows[] = {
        {"whole number, right-aligned", 95.0, "    95.00000"},
        {"negative with decimals", -180.001, "  -180.00100"},
        {"wider than the field is not cut", 6600000.5, "6600000.50000"},
        {"zero", 0.0, "     0.00000"},
        {"negative zero keeps its sign", -0.0, "    -0.00000"},
        {"rounded to five decimals", 0.000006, "     0.00001"},
        {"a year", 1944.0, "  1944.00000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(SE_FloatText(row.value), row.expected);
    }
}

// A double in plain decimal notation can need hundreds of characters, far beyond the field of 12,
// so the buffer must be sized for the largest finite value. The tiny values DBL_MIN and
// -DBL_TRUE_MIN test the other end: they round to zero, and the negative one keeps its sign.
TEST(ValueText, ExtremeDoublesAreNeitherCutNorOverrun) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {1e308, -1e308, DBL_MAX, -DBL_MAX, inf, -inf, nan, -nan, DBL_MIN, -DBL_TRUE_MIN, 1e22};
    for (double value : values) {
        // SCOPED_TRACE accepts any value that can be streamed, so the number itself serves as the
        // label.
        SCOPED_TRACE(value);
        // Has to hold the longest result, 316 characters and the terminator, or the expected text
        // itself would be cut.
        char expected[1024];
        // Width and precision are passed as arguments, which is the same as writing %12.5f. Taking
        // the expected text from the C library leaves the spelling of a negative NaN to the
        // platform, since that differs between systems.
        std::snprintf(expected, sizeof expected, "%*.*f", 12, 5, value);
        EXPECT_STREQ(SE_FloatText(value), expected);
    }
    // The longest text: a sign, 309 digits, the point and five decimals.
    EXPECT_EQ(std::strlen(SE_FloatText(-DBL_MAX)), 316u);
    // Precision has no meaning for infinity and NaN, but the width still applies: 9 blanks and 3
    // letters. The loop would accept whatever spelling the C library uses, while these two lines
    // insist on the short lowercase words.
    EXPECT_STREQ(SE_FloatText(inf), "         inf");
    EXPECT_STREQ(SE_FloatText(nan), "         nan");
}

// These functions do not reject large or negative numbers. They keep the low 8 or 16 bits and read
// them as unsigned, so 300 gives 300 - 256 = 44 and 70000 gives 70000 - 65536 = 4464. The value
// 49779 would come out as -15757 if the 16 bits were read as signed. The texts have no padding,
// unlike those of SE_FloatText.
TEST(ValueText, UnsignedFormsUseTheLowBits) {
    struct Row {
        const char* name;
        TextForm form;
        // Wider than the type being printed, so that a row can pass numbers that do not fit in it.
        int32_t value;
        const char* expected;
    } rows[] = {
        {"byte 300 wraps to 44", SE_UnsignedByteText, 300, "44"},
        {"byte 255", SE_UnsignedByteText, 255, "255"},
        {"byte 256 wraps to 0", SE_UnsignedByteText, 256, "0"},
        {"byte -1 is 255", SE_UnsignedByteText, -1, "255"},
        {"byte lowest int32 is 0", SE_UnsignedByteText, std::numeric_limits<int32_t>::min(), "0"},
        {"short 70000 wraps to 4464", SE_UnsignedShortText, 70000, "4464"},
        {"short 49779", SE_UnsignedShortText, 49779, "49779"},
        {"short 65535", SE_UnsignedShortText, 65535, "65535"},
        {"short -1 is 65535", SE_UnsignedShortText, -1, "65535"},
        {"short highest int32 is 65535", SE_UnsignedShortText, std::numeric_limits<int32_t>::max(), "65535"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.form(row.value), row.expected);
    }
}

}  // namespace
