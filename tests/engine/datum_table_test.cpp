// The datum table and the coefficient sets of the fast geocentric to geodetic method.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "datum_table.h"

namespace {

using quillon::engine::FastMethodCoefficients;
using quillon::engine::kDatumTable;

TEST(DatumTable, EveryRowCarriesTheAxesOfItsEllipsoidCode) {
    // The reference ellipsoids by code, with the number of datums on each.
    const struct {
        const char* code;
        double a;
        double inverse_flattening;
        int rows;
    } ellipsoids[] = {
        {"AA", 6377563.396, 299.3249646, 5}, {"AM", 6377340.189, 299.3249646, 1}, {"AN", 6378160.0, 298.25, 3},
        {"BN", 6377483.865, 299.1528128, 1}, {"BR", 6377397.155, 299.1528128, 6}, {"CC", 6378206.4, 294.9786982, 30},
        {"CD", 6378249.145, 293.465, 37},    {"EA", 6377276.345, 300.8017, 4},    {"EB", 6377298.556, 300.8017, 1},
        {"EC", 6377301.243, 300.8017, 1},    {"EE", 6377304.063, 300.8017, 1},    {"FA", 6378155.0, 298.3, 1},
        {"HE", 6378200.0, 298.3, 1},         {"HO", 6378270.0, 297.0, 1},         {"IN", 6378388.0, 297.0, 70},
        {"KA", 6378245.0, 298.3, 1},         {"RF", 6378137.0, 298.257222101, 4}, {"SA", 6378160.0, 298.25, 13},
        {"WD", 6378135.0, 298.26, 1},        {"WE", 6378137.0, 298.257223563, 1},
    };
    int matched = 0;
    for (const auto& e : ellipsoids) {
        SCOPED_TRACE(e.code);
        int rows = 0;
        for (const auto& row : kDatumTable) {
            if (std::strcmp(row.ellipsoid_code, e.code) != 0) continue;
            ++rows;
            EXPECT_EQ(row.a, e.a) << row.datum_code;
            EXPECT_EQ(row.inverse_flattening, e.inverse_flattening) << row.datum_code;
        }
        EXPECT_EQ(rows, e.rows);
        matched += rows;
    }
    EXPECT_EQ(matched, 183);  // the other eight rows are spheres
}

TEST(DatumTable, QuotedRows) {
    const struct {
        const char* name;
        int index;
        const char* datum_code;
        const char* datum_name;
        const char* ellipsoid_code;
        const char* ellipsoid_name;
        double a, inverse_flattening;
        double shift[6];
    } rows[] = {
        // clang-format off
        {"first row", 0, "ADI-A", "ADINDAN, Ethiopia", "CD", "Clarke 1880", 6378249.145, 293.465,
         {-165, 3, -11, 3, 206, 3}},
        {"India", 71, "IND-I", "INDIAN, India & Nepal", "EC", "Everest (India 1956)", 6377301.243, 300.8017, {}},
        {"NAD 83 Alaska", 100, "NAR-A", "NORTH AMERICAN 1983, Alaska", "RF",
         "Geodetic Reference System 1980 (GRS 80)", 6378137.0, 298.257222101, {0, 2, 0, 2, 0, 2}},
        // clang-format on
        {"WGS 72", 179, "W72", "WGS 1972", "WD", "WGS 72", 6378135.0, 298.26, {}},
        {"WGS 84", 180, "W84", "WGS 1984", "WE", "WGS 84", 6378137.0, 298.257223563, {}},
        {"COA sphere, not the Brazilian COA", 184, "COA", "coamps", "COA", "Spherical", 6371229.0, 0.0, {}},
        // clang-format off
        {"MFE: radius of its own under code COA", 186, "MFE", "Multigen Flat Earth", "COA", "Spherical", 6366707.02,
         0.0, {}},
        {"MOD_T: radius of its own under code COA", 189, "MOD_T", "Modtran: Tropical", "COA", "Spherical",
         6378390.0, 0.0, {}},
        // clang-format on
        {"last row", 190, "MMR", "MMR AFWA", "MMR", "Spherical", 6370000.0, 0.0, {}},
        {"Brazilian COA", 39, "COA", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto& row = kDatumTable[r.index];
        EXPECT_STREQ(row.datum_code, r.datum_code);
        EXPECT_STREQ(row.datum_name, r.datum_name);
        EXPECT_STREQ(row.ellipsoid_code, r.ellipsoid_code);
        EXPECT_STREQ(row.ellipsoid_name, r.ellipsoid_name);
        EXPECT_EQ(row.a, r.a);
        EXPECT_EQ(row.inverse_flattening, r.inverse_flattening);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(row.shift[i], r.shift[i]) << i;
    }
}

TEST(DatumTable, EnumeratorNamesFollowTheDatumCodes) {
    // Spot checks of the code order against the enumeration (a shifted row would break them).
    const struct {
        int value;
        const char* code;
    } rows[] = {{SE_ADI_M_HDATUM, "ADI-M"}, {SE_AFG_HDATUM, "AFG"},           {SE_EUR_M_HDATUM, "EUR-M"},
                {SE_NAS_U_HDATUM, "NAS-U"}, {SE_OHA_M_HDATUM, "OHA-M"},       {SE_SOA_HDATUM, "SOA"},
                {SE_ZAN_HDATUM, "ZAN"},     {SE_SPHERICAL_ACM_HDATUM, "ACM"}, {SE_SPHERICAL_MOD_S_HDATUM, "MOD_S"}};
    for (const auto& r : rows) EXPECT_STREQ(kDatumTable[r.value].datum_code, r.code) << r.value;
}

TEST(DatumTable, CoefficientSets) {
    // FA borrows the WGS 84 set and SA the Australian National set; spheres have none.
    const double* we = FastMethodCoefficients(SE_W84_HDATUM);
    const double* fa = FastMethodCoefficients(SE_SOA_HDATUM);
    ASSERT_NE(we, nullptr);
    ASSERT_NE(fa, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fa[i], we[i]) << i;
    EXPECT_EQ(we[0], 1.00225438677758);
    EXPECT_EQ(we[4], 0.984537701867943);

    const double* an = FastMethodCoefficients(SE_ANO_HDATUM);
    const double* sa = FastMethodCoefficients(SE_SAN_A_HDATUM);
    ASSERT_NE(an, nullptr);
    ASSERT_NE(sa, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sa[i], an[i]) << i;

    const double* ea = FastMethodCoefficients(SE_IND_B_HDATUM);
    ASSERT_NE(ea, nullptr);
    EXPECT_EQ(ea[2], 239128650594.5);

    for (int datum = SE_SPHERICAL_ACM_HDATUM; datum <= SE_SPHERICAL_MMR_HDATUM; ++datum) {
        EXPECT_EQ(FastMethodCoefficients(datum), nullptr) << datum;
    }
    for (int datum = 0; datum < SE_SPHERICAL_ACM_HDATUM; ++datum) {
        EXPECT_NE(FastMethodCoefficients(datum), nullptr) << datum;
    }
}

}  // namespace
