/*
 * Quillon spatial reference records.
 *
 * Every position the library handles is a tagged pair: a coordinate system tag and a record whose
 * layout depends on that tag. SE_COORD_SYSTEM_PARAMETERS fixes a system (datums, projection origin,
 * scale factor, false origin, distance units); SE_COORD_3D is one position in it.
 *
 * Conventions every record follows:
 *   - angles are decimal degrees; geodetic coordinates hold longitude before latitude;
 *   - eastings, northings and geocentric x, y, z are metres; a system's distance_units apply to the
 *     height component (elevation, or z of a local tangent plane) alone;
 *   - a stored easting or northing is the projected value minus the system's false origin.
 *
 * Every enumeration is stored as a signed 32-bit integer (a typedef of int32_t with named
 * constants), so a record can carry any value a caller writes into it, in range or not: the
 * validators report out-of-range values instead of the compiler assuming them away.
 *
 * This header is C11 and C++ alike, so that C programs and foreign-function interfaces can use it.
 */
#ifndef QUILLON_SE_TYPES_H
#define QUILLON_SE_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Coordinate systems ------------------------------------------------------------------- */

typedef int32_t SE_COORD_SYSTEM_ENUM;
enum {
    SE_GDC_COORD_SYSTEM = 0,  /* geodetic: longitude, latitude, elevation on an ellipsoid */
    SE_GCC_COORD_SYSTEM = 1,  /* geocentric Cartesian */
    SE_GM_COORD_SYSTEM = 2,   /* geomagnetic */
    SE_GEI_COORD_SYSTEM = 3,  /* geocentric equatorial inertial */
    SE_GSE_COORD_SYSTEM = 4,  /* geocentric solar ecliptic */
    SE_GSM_COORD_SYSTEM = 5,  /* geocentric solar magnetospheric */
    SE_SM_COORD_SYSTEM = 6,   /* solar magnetic */
    SE_GCS_COORD_SYSTEM = 7,  /* cell-based frame */
    SE_EC_COORD_SYSTEM = 8,   /* projected plane, converts only to itself */
    SE_PS_COORD_SYSTEM = 9,   /* polar stereographic */
    SE_LCC_COORD_SYSTEM = 10, /* Lambert conformal conic */
    SE_TM_COORD_SYSTEM = 11,  /* transverse Mercator */
    SE_UTM_COORD_SYSTEM = 12, /* universal transverse Mercator */
    SE_LTP_COORD_SYSTEM = 13, /* local tangent plane */
    SE_LSR_COORD_SYSTEM = 14  /* local space rectangular */
};

/* ---- Small enumerations ------------------------------------------------------------------- */

/* Feet is 0 and metres 1: the dialogs' unit lists store the list position. The range admits a
 * third value, 2, which only the EC and LTP parameter checks accept and nothing converts. */
typedef int32_t SE_DISTANCE_UNITS_ENUM;
enum { SE_FEET = 0, SE_METERS = 1, SE_OTHER_DISTANCE_UNITS = 2 };

typedef int32_t SE_HEMISPHERE_ENUM;
enum { SE_NORTHERN_HEMISPHERE = 0, SE_SOUTHERN_HEMISPHERE = 1 };

typedef int32_t SE_PS_LATITUDE_ENUM;
enum { SE_NORTH_POLE = 0, SE_SOUTH_POLE = 1 };

typedef int32_t SE_GEI_EPOCH_ENUM;
enum { SE_ATD_EPOCH = 0, SE_M50_EPOCH = 1, SE_FK5_J2000_EPOCH = 2 };

typedef int32_t SE_DIRECTION_OF_UP_ENUM;
enum {
    SE_UP_POSITIVE_PRIMARY_AXIS = 0,
    SE_UP_POSITIVE_SECONDARY_AXIS = 1,
    SE_UP_POSITIVE_TERTIARY_AXIS = 2,
    SE_UP_NEGATIVE_PRIMARY_AXIS = 3,
    SE_UP_NEGATIVE_SECONDARY_AXIS = 4,
    SE_UP_NEGATIVE_TERTIARY_AXIS = 5
};

typedef int32_t SE_DIRECTION_OF_FORWARD_ENUM;
enum {
    SE_FORWARD_POSITIVE_PRIMARY_AXIS = 0,
    SE_FORWARD_POSITIVE_SECONDARY_AXIS = 1,
    SE_FORWARD_POSITIVE_TERTIARY_AXIS = 2,
    SE_FORWARD_NEGATIVE_PRIMARY_AXIS = 3,
    SE_FORWARD_NEGATIVE_SECONDARY_AXIS = 4,
    SE_FORWARD_NEGATIVE_TERTIARY_AXIS = 5
};

/* ---- Vertical datums (reference of heights; never changes an elevation) -------------------- */

typedef int32_t SE_VERTICAL_DATUM_ENUM;
enum {
    SE_MSL_VDATUM = 0,
    SE_WGS84G_VDATUM = 1,
    SE_WGS84E_VDATUM = 2,
    SE_SPHERICAL_ACM_VDATUM = 3,
    SE_SPHERICAL_COA_VDATUM = 4,
    SE_SPHERICAL_NOG_VDATUM = 5,
    SE_SPHERICAL_MFE_VDATUM = 6,
    SE_SPHERICAL_MOD_M_VDATUM = 7,
    SE_SPHERICAL_MOD_S_VDATUM = 8,
    SE_SPHERICAL_MOD_T_VDATUM = 9,
    SE_SPHERICAL_MMR_VDATUM = 10
};

/* ---- Horizontal datums ----------------------------------------------------------------------
 * The value indexes the datum table, which names each datum's reference ellipsoid.
 * SE_NUM_HORIZONTAL_DATUMS is the count: it has a text form but is not a valid datum. */

typedef int32_t SE_HORIZONTAL_DATUM_ENUM;
enum {
    SE_ADI_A_HDATUM = 0,
    SE_ADI_B_HDATUM = 1,
    SE_ADI_C_HDATUM = 2,
    SE_ADI_D_HDATUM = 3,
    SE_ADI_E_HDATUM = 4,
    SE_ADI_F_HDATUM = 5,
    SE_ADI_M_HDATUM = 6,
    SE_AFG_HDATUM = 7,
    SE_AIA_HDATUM = 8,
    SE_AIN_A_HDATUM = 9,
    SE_AIN_B_HDATUM = 10,
    SE_ANO_HDATUM = 11,
    SE_ARF_A_HDATUM = 12,
    SE_ARF_B_HDATUM = 13,
    SE_ARF_C_HDATUM = 14,
    SE_ARF_D_HDATUM = 15,
    SE_ARF_E_HDATUM = 16,
    SE_ARF_F_HDATUM = 17,
    SE_ARF_G_HDATUM = 18,
    SE_ARF_H_HDATUM = 19,
    SE_ARF_M_HDATUM = 20,
    SE_ARS_HDATUM = 21,
    SE_ASC_HDATUM = 22,
    SE_ASM_HDATUM = 23,
    SE_ASQ_HDATUM = 24,
    SE_ATF_HDATUM = 25,
    SE_AUA_HDATUM = 26,
    SE_AUG_HDATUM = 27,
    SE_BAT_HDATUM = 28,
    SE_BER_HDATUM = 29,
    SE_BID_HDATUM = 30,
    SE_BOO_HDATUM = 31,
    SE_CAC_HDATUM = 32,
    SE_CAI_HDATUM = 33,
    SE_CAO_HDATUM = 34,
    SE_CAP_HDATUM = 35,
    SE_CGE_HDATUM = 36,
    SE_CHI_HDATUM = 37,
    SE_CHU_HDATUM = 38,
    SE_COA_HDATUM = 39,
    SE_DOB_HDATUM = 40,
    SE_EAS_HDATUM = 41,
    SE_ENW_HDATUM = 42,
    SE_EUR_A_HDATUM = 43,
    SE_EUR_B_HDATUM = 44,
    SE_EUR_C_HDATUM = 45,
    SE_EUR_D_HDATUM = 46,
    SE_EUR_E_HDATUM = 47,
    SE_EUR_F_HDATUM = 48,
    SE_EUR_G_HDATUM = 49,
    SE_EUR_H_HDATUM = 50,
    SE_EUR_I_HDATUM = 51,
    SE_EUR_J_HDATUM = 52,
    SE_EUR_K_HDATUM = 53,
    SE_EUR_L_HDATUM = 54,
    SE_EUR_M_HDATUM = 55,
    SE_EUS_HDATUM = 56,
    SE_FAH_HDATUM = 57,
    SE_FLO_HDATUM = 58,
    SE_FOT_HDATUM = 59,
    SE_GAA_HDATUM = 60,
    SE_GEO_HDATUM = 61,
    SE_GIZ_HDATUM = 62,
    SE_GRA_HDATUM = 63,
    SE_GUA_HDATUM = 64,
    SE_HIT_HDATUM = 65,
    SE_HJO_HDATUM = 66,
    SE_HKD_HDATUM = 67,
    SE_HTN_HDATUM = 68,
    SE_IBE_HDATUM = 69,
    SE_IND_B_HDATUM = 70,
    SE_IND_I_HDATUM = 71,
    SE_INF_A_HDATUM = 72,
    SE_INH_A_HDATUM = 73,
    SE_IRL_HDATUM = 74,
    SE_ISG_HDATUM = 75,
    SE_IST_HDATUM = 76,
    SE_JOH_HDATUM = 77,
    SE_KAN_HDATUM = 78,
    SE_KEA_HDATUM = 79,
    SE_KEG_HDATUM = 80,
    SE_KUS_HDATUM = 81,
    SE_LCF_HDATUM = 82,
    SE_LEH_HDATUM = 83,
    SE_LIB_HDATUM = 84,
    SE_LUZ_A_HDATUM = 85,
    SE_LUZ_B_HDATUM = 86,
    SE_MAS_HDATUM = 87,
    SE_MER_HDATUM = 88,
    SE_MID_HDATUM = 89,
    SE_MIK_HDATUM = 90,
    SE_MIN_A_HDATUM = 91,
    SE_MIN_B_HDATUM = 92,
    SE_MOD_HDATUM = 93,
    SE_MPO_HDATUM = 94,
    SE_MVS_HDATUM = 95,
    SE_NAH_A_HDATUM = 96,
    SE_NAH_B_HDATUM = 97,
    SE_NAH_C_HDATUM = 98,
    SE_NAP_HDATUM = 99,
    SE_NAR_A_HDATUM = 100,
    SE_NAR_B_HDATUM = 101,
    SE_NAR_C_HDATUM = 102,
    SE_NAR_D_HDATUM = 103,
    SE_NAS_A_HDATUM = 104,
    SE_NAS_B_HDATUM = 105,
    SE_NAS_C_HDATUM = 106,
    SE_NAS_D_HDATUM = 107,
    SE_NAS_E_HDATUM = 108,
    SE_NAS_F_HDATUM = 109,
    SE_NAS_G_HDATUM = 110,
    SE_NAS_H_HDATUM = 111,
    SE_NAS_I_HDATUM = 112,
    SE_NAS_J_HDATUM = 113,
    SE_NAS_L_HDATUM = 114,
    SE_NAS_N_HDATUM = 115,
    SE_NAS_O_HDATUM = 116,
    SE_NAS_P_HDATUM = 117,
    SE_NAS_Q_HDATUM = 118,
    SE_NAS_R_HDATUM = 119,
    SE_NAS_T_HDATUM = 120,
    SE_NAS_U_HDATUM = 121,
    SE_OEG_HDATUM = 122,
    SE_OGB_A_HDATUM = 123,
    SE_OGB_B_HDATUM = 124,
    SE_OGB_C_HDATUM = 125,
    SE_OGB_D_HDATUM = 126,
    SE_OGB_M_HDATUM = 127,
    SE_OHA_A_HDATUM = 128,
    SE_OHA_B_HDATUM = 129,
    SE_OHA_C_HDATUM = 130,
    SE_OHA_D_HDATUM = 131,
    SE_OHA_M_HDATUM = 132,
    SE_PHA_HDATUM = 133,
    SE_PIT_HDATUM = 134,
    SE_PLN_HDATUM = 135,
    SE_POS_HDATUM = 136,
    SE_PRP_A_HDATUM = 137,
    SE_PRP_B_HDATUM = 138,
    SE_PRP_C_HDATUM = 139,
    SE_PRP_D_HDATUM = 140,
    SE_PRP_E_HDATUM = 141,
    SE_PRP_F_HDATUM = 142,
    SE_PRP_G_HDATUM = 143,
    SE_PRP_H_HDATUM = 144,
    SE_PRP_M_HDATUM = 145,
    SE_PTB_HDATUM = 146,
    SE_PTN_HDATUM = 147,
    SE_PUR_HDATUM = 148,
    SE_QAT_HDATUM = 149,
    SE_QUO_HDATUM = 150,
    SE_REU_HDATUM = 151,
    SE_SAE_HDATUM = 152,
    SE_SAN_A_HDATUM = 153,
    SE_SAN_B_HDATUM = 154,
    SE_SAN_C_HDATUM = 155,
    SE_SAN_D_HDATUM = 156,
    SE_SAN_E_HDATUM = 157,
    SE_SAN_F_HDATUM = 158,
    SE_SAN_G_HDATUM = 159,
    SE_SAN_H_HDATUM = 160,
    SE_SAN_I_HDATUM = 161,
    SE_SAN_J_HDATUM = 162,
    SE_SAN_K_HDATUM = 163,
    SE_SAN_L_HDATUM = 164,
    SE_SAN_M_HDATUM = 165,
    SE_SAO_HDATUM = 166,
    SE_SAP_HDATUM = 167,
    SE_SCK_HDATUM = 168,
    SE_SGM_HDATUM = 169,
    SE_SHB_HDATUM = 170,
    SE_SOA_HDATUM = 171,
    SE_TDC_HDATUM = 172,
    SE_TIL_HDATUM = 173,
    SE_TOY_A_HDATUM = 174,
    SE_TOY_B_HDATUM = 175,
    SE_TOY_C_HDATUM = 176,
    SE_TOY_M_HDATUM = 177,
    SE_TRN_HDATUM = 178,
    SE_W72_HDATUM = 179,
    SE_W84_HDATUM = 180,
    SE_WAK_HDATUM = 181,
    SE_ZAN_HDATUM = 182,
    SE_SPHERICAL_ACM_HDATUM = 183,
    SE_SPHERICAL_COA_HDATUM = 184,
    SE_SPHERICAL_NOG_HDATUM = 185,
    SE_SPHERICAL_MFE_HDATUM = 186,
    SE_SPHERICAL_MOD_M_HDATUM = 187,
    SE_SPHERICAL_MOD_S_HDATUM = 188,
    SE_SPHERICAL_MOD_T_HDATUM = 189,
    SE_SPHERICAL_MMR_HDATUM = 190,
    SE_NUM_HORIZONTAL_DATUMS = 191
};

/* ---- Status codes of create, convert and free ---------------------------------------------- */

typedef int32_t SE_COORD_STATUS_CODE;
enum {
    SE_COORD_SUCCESS = 0,
    SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS = 1,
    SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS = 2,
    SE_COORD_INVALID_ORIGINAL_COORD = 3,
    SE_COORD_INVALID_COORD_SYSTEM_PAIR = 4,
    SE_COORD_INVALID_DEST_COORD = 5,
    SE_COORD_UNSUPPORTED = 6,
    SE_COORD_FAILURE = 7
};

/* ---- Parameter records (fields in declaration order) --------------------------------------- */

typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum; /* selects the reference ellipsoid */
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    SE_DISTANCE_UNITS_ENUM distance_units; /* units of elevation */
} SE_GDC_PARAMETERS;

typedef struct {
    uint16_t gm_epoch;      /* year of the magnetic model, 1945..2000 */
    double gm_earth_radius; /* metres, 6 000 000..6 600 000 */
} SE_GM_PARAMETERS;

typedef struct {
    SE_GEI_EPOCH_ENUM epoch;
} SE_GEI_PARAMETERS;

typedef struct {
    double origin_x; /* origin of the frame along x */
    double origin_y; /* origin of the frame along y */
} SE_GCS_PARAMETERS;

typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum;
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    double latitude;       /* degrees, origin of the projection */
    double longitude;      /* degrees */
    double false_easting;  /* metres */
    double false_northing; /* metres */
    double scale_factor;
    SE_DISTANCE_UNITS_ENUM distance_units;
} SE_EC_PARAMETERS;

typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum;
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    SE_PS_LATITUDE_ENUM ps_latitude; /* the pole the projection is centred on */
    double longitude;                /* degrees, central longitude */
    double central_scale_factor;
    SE_DISTANCE_UNITS_ENUM distance_units;
} SE_PS_PARAMETERS;

/* One standard parallel when the two parallels compare equal, two otherwise. */
typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum;
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    double first_standard_parallel;  /* degrees, magnitude 1..89 */
    double second_standard_parallel; /* degrees, same hemisphere as the first */
    double latitude;                 /* degrees, latitude of origin (two parallels only) */
    double longitude;                /* degrees, central meridian */
    SE_DISTANCE_UNITS_ENUM distance_units;
} SE_LCC_PARAMETERS;

typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum;
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    double latitude;       /* degrees, latitude of origin */
    double longitude;      /* degrees, central meridian */
    double false_easting;  /* metres */
    double false_northing; /* metres */
    double central_scale_factor;
    SE_DISTANCE_UNITS_ENUM distance_units;
} SE_TM_PARAMETERS;

/* Zone and hemisphere belong to each UTM coordinate, not to the parameters. */
typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum;
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    double false_easting;  /* metres, on top of UTM's own 500 000 m */
    double false_northing; /* metres, on top of the southern 10 000 000 m */
    SE_DISTANCE_UNITS_ENUM distance_units;
} SE_UTM_PARAMETERS;

/* Longitude before latitude here, unlike EC and TM. */
typedef struct {
    SE_HORIZONTAL_DATUM_ENUM horizontal_datum;
    SE_VERTICAL_DATUM_ENUM vertical_datum;
    double longitude;      /* degrees */
    double latitude;       /* degrees */
    double azimuth;        /* degrees, 0 <= azimuth < 360 */
    double false_easting;  /* offset of x */
    double false_northing; /* offset of y */
    SE_DISTANCE_UNITS_ENUM distance_units;
} SE_LTP_PARAMETERS;

typedef struct {
    SE_DIRECTION_OF_UP_ENUM direction_of_up;
    SE_DIRECTION_OF_FORWARD_ENUM direction_of_forward;
} SE_LSR_PARAMETERS;

/* GCC, GSE, GSM and SM have no parameters: their union member is never read. */
typedef struct {
    SE_COORD_SYSTEM_ENUM coord_system;
    union {
        SE_GDC_PARAMETERS gdc;
        SE_GM_PARAMETERS gm;
        SE_GEI_PARAMETERS gei;
        SE_GCS_PARAMETERS gcs;
        SE_EC_PARAMETERS ec;
        SE_PS_PARAMETERS ps;
        SE_LCC_PARAMETERS lcc;
        SE_TM_PARAMETERS tm;
        SE_UTM_PARAMETERS utm;
        SE_LTP_PARAMETERS ltp;
        SE_LSR_PARAMETERS lsr;
    } parameters;
} SE_COORD_SYSTEM_PARAMETERS;

/* ---- Coordinate records (fields in declaration order) -------------------------------------- */

typedef struct {
    double longitude; /* degrees; longitude comes first */
    double latitude;  /* degrees */
    double elevation; /* in the GDC parameters' distance units */
} SE_GDC_COORDINATE;

typedef struct {
    double x, y, z; /* metres */
} SE_GCC_COORDINATE;

typedef struct {
    double longitude, latitude; /* degrees; read by nothing */
    double radius;              /* not negative */
} SE_GM_COORDINATE;

typedef struct {
    double right_ascension; /* degrees */
    double declination;     /* degrees */
    double radius;          /* not negative */
} SE_GEI_COORDINATE;

typedef struct {
    double longitude, latitude; /* degrees */
    double radius;              /* not negative */
} SE_GSE_COORDINATE;

typedef SE_GSE_COORDINATE SE_GSM_COORDINATE;
typedef SE_GSE_COORDINATE SE_SM_COORDINATE;

typedef struct {
    uint16_t cell_ID; /* 1..49778 */
    double x, y, z;
} SE_GCS_COORDINATE;

typedef struct {
    double easting, northing; /* metres, minus the system's false origin */
    double elevation;         /* in the system's distance units */
} SE_EC_COORDINATE;

typedef SE_EC_COORDINATE SE_PS_COORDINATE;
typedef SE_EC_COORDINATE SE_LCC_COORDINATE;
typedef SE_EC_COORDINATE SE_TM_COORDINATE;

typedef struct {
    uint8_t zone;             /* 1..60 */
    double easting, northing; /* metres, minus the system's false origin */
    double elevation;         /* in the UTM parameters' distance units */
    SE_HEMISPHERE_ENUM hemisphere;
} SE_UTM_COORDINATE;

typedef struct {
    double x, y, z; /* z in the system's distance units */
} SE_LTP_COORDINATE;

typedef SE_LTP_COORDINATE SE_LSR_COORDINATE;

typedef struct {
    SE_COORD_SYSTEM_ENUM coord_system;
    union {
        SE_GDC_COORDINATE gdc;
        SE_GCC_COORDINATE gcc;
        SE_GM_COORDINATE gm;
        SE_GEI_COORDINATE gei;
        SE_GSE_COORDINATE gse;
        SE_GSM_COORDINATE gsm;
        SE_SM_COORDINATE sm;
        SE_GCS_COORDINATE gcs;
        SE_EC_COORDINATE ec;
        SE_PS_COORDINATE ps;
        SE_LCC_COORDINATE lcc;
        SE_TM_COORDINATE tm;
        SE_UTM_COORDINATE utm;
        SE_LTP_COORDINATE ltp;
        SE_LSR_COORDINATE lsr;
    } coordinate;
} SE_COORD_3D;

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_TYPES_H */
