// Create and free: the statuses of the failure table, the path codes of all 15 x 15 system pairs,
// the ellipsoid block, the pair's datum, the setup areas and the same-system acceptance rules.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

#include "records.h"
#include "stderr_capture.h"
#include "system_parameters.h"

namespace {

using namespace quillon::test;

TEST(CreateConversionConstants, PathCodesOfEveryPair) {
    // Rows: source system; columns: destination, in enumeration order
    //   GDC GCC GM GEI GSE GSM SM GCS EC PS LCC TM UTM LTP LSR.
    // "a" is a single-stage path code, "a+b" a two-stage pair, "-" a refusal (status 6). The LCC
    // record has two standard parallels (30 and 60), so its codes are 12 and 13.
    const char* const expected[15][15] = {
        /* GDC */ {"16", "3", "-", "-", "-", "-", "-", "-", "-", "8", "13", "6", "5", "-", "-"},
        /* GCC */ {"2", "14", "-", "-", "-", "-", "-", "-", "-", "2+8", "2+13", "2+6", "2+5", "-", "-"},
        /* GM  */ {"-", "-", "15", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
        /* GEI */ {"-", "-", "-", "17", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
        /* GSE */ {"-", "-", "-", "-", "18", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
        /* GSM */ {"-", "-", "-", "-", "-", "19", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
        /* SM  */ {"-", "-", "-", "-", "-", "-", "20", "-", "-", "-", "-", "-", "-", "-", "-"},
        /* GCS */ {"-", "-", "-", "-", "-", "-", "-", "21", "-", "-", "-", "-", "-", "-", "-"},
        /* EC  */ {"-", "-", "-", "-", "-", "-", "-", "-", "1", "-", "-", "-", "-", "-", "-"},
        /* PS  */ {"9", "9+3", "-", "-", "-", "-", "-", "-", "-", "22", "9+13", "9+6", "9+5", "-", "-"},
        /* LCC */ {"12", "12+3", "-", "-", "-", "-", "-", "-", "-", "12+8", "23", "12+6", "12+5", "-", "-"},
        /* TM  */ {"7", "7+3", "-", "-", "-", "-", "-", "-", "-", "7+8", "7+13", "24", "7+5", "-", "-"},
        /* UTM */ {"4", "4+3", "-", "-", "-", "-", "-", "-", "-", "4+8", "4+13", "4+6", "25", "-", "-"},
        /* LTP */ {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "26", "-"},
        /* LSR */ {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "27"},
    };
    for (int s = 0; s < 15; ++s) {
        for (int d = 0; d < 15; ++d) {
            SCOPED_TRACE("source " + std::to_string(s) + ", destination " + std::to_string(d));
            const SE_COORD_SYSTEM_PARAMETERS source = ValidParameters(s);
            const SE_COORD_SYSTEM_PARAMETERS destination = ValidParameters(d);
            SE_CONVERSION_CONSTANTS* k = reinterpret_cast<SE_CONVERSION_CONSTANTS*>(&k);  // not null: must be reset
            const SE_COORD_STATUS_CODE status = SE_CreateConversionConstants(&source, &destination, &k);
            std::string got = "-";
            if (status == SE_COORD_SUCCESS) {
                got = std::to_string(k->first_stage.path_code);
                if (k->second_stage.path_code != 0) got += '+' + std::to_string(k->second_stage.path_code);
                EXPECT_EQ(SE_FreeConversionConstants(k), SE_COORD_SUCCESS);
            } else {
                EXPECT_EQ(status, SE_COORD_UNSUPPORTED);
                EXPECT_EQ(k, nullptr);
            }
            EXPECT_EQ(got, expected[s][d]);
        }
    }
}

// Equality of the two standard parallels selects the LCC code: 10 and 11 (to and from GDC) when
// they are equal, 12 and 13 when they differ. The choice holds in either stage of a pair, as UTM
// to one parallel (4, then 11) and one parallel to TM (10, then 6) show.
TEST(CreateConversionConstants, LccCodesFollowTheParallels) {
    SE_COORD_SYSTEM_PARAMETERS one = ValidParameters(SE_LCC_COORD_SYSTEM);
    // Copying the first parallel over the second makes the values identical: the valid record's 30
    // and 60 become 30 and 30.
    one.parameters.lcc.second_standard_parallel = one.parameters.lcc.first_standard_parallel;
    const SE_COORD_SYSTEM_PARAMETERS two = ValidParameters(SE_LCC_COORD_SYSTEM);
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        // The expected path codes of the two stages; a second code of 0 stands for a single-stage
        // conversion.
        int first, second;
    } rows[] = {
        {"one parallel to GDC", one, Gdc(), 10, 0}, {"two parallels to GDC", two, Gdc(), 12, 0},
        {"GDC to one parallel", Gdc(), one, 11, 0}, {"GDC to two parallels", Gdc(), two, 13, 0},
        {"UTM to one parallel", Utm(), one, 4, 11}, {"one parallel to TM", one, Tm(40, 9), 10, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, row.destination);
        // This has to be an ASSERT, because the next lines read through the pointer and a refused
        // pair would leave it null.
        ASSERT_TRUE(k);
        EXPECT_EQ(k->first_stage.path_code, row.first);
        EXPECT_EQ(k->second_stage.path_code, row.second);
    }
}

// The checks have a fixed order that callers can observe: the result pointer first, then the
// source parameters, then the destination parameters. When several arguments are null, the
// earliest in that order decides the status.
TEST(CreateConversionConstants, RefusalStatuses) {
    const SE_COORD_SYSTEM_PARAMETERS gdc = Gdc();
    const SE_COORD_SYSTEM_PARAMETERS utm = Utm();
    SE_CONVERSION_CONSTANTS* sentinel = reinterpret_cast<SE_CONVERSION_CONSTANTS*>(&sentinel);

    // A null result pointer: 4, nothing written (nothing to write to).
    EXPECT_EQ(SE_CreateConversionConstants(&gdc, &utm, nullptr), SE_COORD_INVALID_COORD_SYSTEM_PAIR);
    // With all three arguments null the status is still that of the missing result pointer, not
    // that of the missing source.
    EXPECT_EQ(SE_CreateConversionConstants(nullptr, nullptr, nullptr), SE_COORD_INVALID_COORD_SYSTEM_PAIR);

    // The sentinel is put back before each call that receives the pointer. Otherwise the null
    // stored by the previous refusal would satisfy the next null check even if create wrote
    // nothing.
    SE_CONVERSION_CONSTANTS* k = sentinel;
    EXPECT_EQ(SE_CreateConversionConstants(nullptr, &utm, &k), SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS);
    EXPECT_EQ(k, nullptr);
    k = sentinel;
    EXPECT_EQ(SE_CreateConversionConstants(&gdc, nullptr, &k), SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS);
    EXPECT_EQ(k, nullptr);
    k = sentinel;
    // Both parameter records are missing, and the status names the source.
    EXPECT_EQ(SE_CreateConversionConstants(nullptr, nullptr, &k), SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS);
    EXPECT_EQ(k, nullptr);

    // LSR to anything else is refused before anything is allocated.
    const SE_COORD_SYSTEM_PARAMETERS lsr = ValidParameters(SE_LSR_COORD_SYSTEM);
    k = sentinel;
    EXPECT_EQ(SE_CreateConversionConstants(&lsr, &gdc, &k), SE_COORD_UNSUPPORTED);
    EXPECT_EQ(k, nullptr);

    // Unlike the C library's free, freeing null is reported as a failure and not accepted
    // silently.
    EXPECT_EQ(SE_FreeConversionConstants(nullptr), SE_COORD_FAILURE);
}

// A refusal for bad values must do three things: name the side at fault, leave a null pointer, and
// write something to standard error. The row in which both sides are bad expects the source's
// status, so the source takes precedence here as it does for null arguments.
TEST(CreateConversionConstants, InvalidParametersAreRefusedWithDiagnostics) {
    const SE_COORD_SYSTEM_PARAMETERS bad_gdc = Gdc(300);
    const SE_COORD_SYSTEM_PARAMETERS bad_tm = Tm(40, 9, 2.0);  // scale factor outside 0.8..1.2
    const SE_COORD_SYSTEM_PARAMETERS good = Gdc();
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        SE_COORD_STATUS_CODE status;
    } rows[] = {
        {"datum 300 on the source", bad_gdc, Utm(), SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS},
        {"datum 300 on the destination", Utm(), bad_gdc, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS},
        {"bad TM source beats a bad destination", bad_tm, bad_gdc, SE_COORD_INVALID_ORIGINAL_COORD_SYSTEM_PARAMETERS},
        {"bad TM destination", good, bad_tm, SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The capture is created anew for each row and before the call, so the text found
        // afterwards belongs to this row and a message from an earlier row cannot stand in for a
        // missing one.
        StderrCapture capture;
        SE_CONVERSION_CONSTANTS* k = reinterpret_cast<SE_CONVERSION_CONSTANTS*>(&k);
        EXPECT_EQ(SE_CreateConversionConstants(&row.source, &row.destination, &k), row.status);
        EXPECT_EQ(k, nullptr);
        // Only the presence of a message is checked, so its wording can change without touching
        // this test.
        EXPECT_FALSE(capture.Take().empty());
    }
}

// The rows draw the line for converting a system to itself. Differences in distance units or in
// the false origin are accepted. Differences in a datum, the origin or meridian, the pole, a
// standard parallel or the scale factor are refused as unsupported.
TEST(CreateConversionConstants, SameSystemAcceptanceRules) {
    // Each row changes one field of the destination's copy of a valid record.
    struct Row {
        const char* name;
        SE_COORD_SYSTEM_ENUM system;
        // A plain function pointer is enough because the lambdas in the table capture nothing. Its
        // parameter type also fixes what each lambda's auto& stands for, so a lambda with a
        // capture would not compile here.
        void (*change)(SE_COORD_SYSTEM_PARAMETERS&);
        SE_COORD_STATUS_CODE status;
    };
    const Row rows[] = {
        {"GDC other vertical datum", SE_GDC_COORD_SYSTEM,
         [](auto& p) { p.parameters.gdc.vertical_datum = SE_MSL_VDATUM; }, SE_COORD_UNSUPPORTED},
        {"GDC other horizontal datum", SE_GDC_COORD_SYSTEM,
         [](auto& p) { p.parameters.gdc.horizontal_datum = SE_W72_HDATUM; }, SE_COORD_UNSUPPORTED},
        {"GDC other units", SE_GDC_COORD_SYSTEM, [](auto& p) { p.parameters.gdc.distance_units = SE_FEET; },
         SE_COORD_SUCCESS},
        {"TM other false easting", SE_TM_COORD_SYSTEM, [](auto& p) { p.parameters.tm.false_easting = 5.0; },
         SE_COORD_SUCCESS},
        {"TM other false northing", SE_TM_COORD_SYSTEM, [](auto& p) { p.parameters.tm.false_northing = 5.0; },
         SE_COORD_SUCCESS},
        {"TM other units", SE_TM_COORD_SYSTEM, [](auto& p) { p.parameters.tm.distance_units = SE_FEET; },
         SE_COORD_SUCCESS},
        {"TM other origin latitude", SE_TM_COORD_SYSTEM, [](auto& p) { p.parameters.tm.latitude = 40.5; },
         SE_COORD_UNSUPPORTED},
        {"TM other meridian", SE_TM_COORD_SYSTEM, [](auto& p) { p.parameters.tm.longitude = 9.5; },
         SE_COORD_UNSUPPORTED},
        {"TM other scale factor", SE_TM_COORD_SYSTEM,
         [](auto& p) { p.parameters.tm.central_scale_factor = 0.99960001; }, SE_COORD_UNSUPPORTED},
        {"TM other datum", SE_TM_COORD_SYSTEM, [](auto& p) { p.parameters.tm.horizontal_datum = SE_W72_HDATUM; },
         SE_COORD_UNSUPPORTED},
        {"UTM other false origin", SE_UTM_COORD_SYSTEM, [](auto& p) { p.parameters.utm.false_easting = 5.0; },
         SE_COORD_SUCCESS},
        {"UTM other vertical datum", SE_UTM_COORD_SYSTEM,
         [](auto& p) { p.parameters.utm.vertical_datum = SE_MSL_VDATUM; }, SE_COORD_UNSUPPORTED},
        {"PS other longitude", SE_PS_COORD_SYSTEM, [](auto& p) { p.parameters.ps.longitude = 1.0; },
         SE_COORD_UNSUPPORTED},
        {"PS other pole", SE_PS_COORD_SYSTEM, [](auto& p) { p.parameters.ps.ps_latitude = SE_SOUTH_POLE; },
         SE_COORD_UNSUPPORTED},
        {"PS other scale", SE_PS_COORD_SYSTEM, [](auto& p) { p.parameters.ps.central_scale_factor = 0.99; },
         SE_COORD_UNSUPPORTED},
        {"PS other units", SE_PS_COORD_SYSTEM, [](auto& p) { p.parameters.ps.distance_units = SE_FEET; },
         SE_COORD_SUCCESS},
        {"LCC other first parallel", SE_LCC_COORD_SYSTEM,
         [](auto& p) { p.parameters.lcc.first_standard_parallel = 31.0; }, SE_COORD_UNSUPPORTED},
        {"LCC other origin", SE_LCC_COORD_SYSTEM, [](auto& p) { p.parameters.lcc.latitude = 41.0; },
         SE_COORD_UNSUPPORTED},
        {"LCC other meridian", SE_LCC_COORD_SYSTEM, [](auto& p) { p.parameters.lcc.longitude = -99.0; },
         SE_COORD_UNSUPPORTED},
        {"LCC other units", SE_LCC_COORD_SYSTEM, [](auto& p) { p.parameters.lcc.distance_units = SE_FEET; },
         SE_COORD_SUCCESS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SE_COORD_SYSTEM_PARAMETERS source = ValidParameters(row.system);
        SE_COORD_SYSTEM_PARAMETERS destination = source;
        row.change(destination);
        // The status starts at a marker value, so a Create that failed to report one would show up
        // in the comparison below.
        SE_COORD_STATUS_CODE status = -1;
        const Constants k = Create(source, destination, &status);
        EXPECT_EQ(status, row.status);
        // A record must exist exactly when the status is success: this catches both a refusal that
        // still hands out a record and a success without one.
        EXPECT_EQ(k != nullptr, row.status == SE_COORD_SUCCESS);
    }
}

TEST(CreateConversionConstants, EllipsoidBlockOfWgs84) {
    const Constants k = Create(Gdc(), Utm(SE_SPHERICAL_MMR_HDATUM));  // the source's datum counts
    ASSERT_TRUE(k);
    // This points into the record that k owns, so it is valid only while k lives.
    const double* e = k->ellipsoid;
    const double a = 6378137.0;
    const double b = 6356752.314245179;       // WGS 84 semi-minor axis
    const double e2 = 0.0066943799901413165;  // WGS 84 first eccentricity squared
    const struct {
        const char* name;
        // The block is indexed from 0, so slot 4 (e^2) is read as e[3].
        int slot;  // 1-based, in storage order
        double expected;
        // Relative to the expected value; 0 demands exact equality. Rows built on a^2 - b^2 get a
        // looser 1e-12 because the subtraction cancels leading digits: about 4.068e13 less
        // 4.041e13 leaves 2.72e11, which magnifies the relative rounding error of the squares
        // roughly 150 times.
        double relative_tolerance;
    } rows[] = {
        {"a", 1, a, 0},
        {"f", 2, 1 / 298.257223563, 0},
        {"b", 3, b, 1e-15},
        {"e^2", 4, e2, 1e-14},
        {"e", 5, std::sqrt(e2), 1e-14},
        {"e'^2", 6, e2 / (1 - e2), 1e-14},
        {"e/2", 7, std::sqrt(e2) / 2, 1e-14},
        {"e^2/4", 8, e2 / 4, 1e-14},
        {"e^2 - 1", 9, e2 - 1, 1e-15},
        {"a e^2", 10, a * e2, 1e-14},
        {"(a^2 - b^2)/b", 11, (a * a - b * b) / b, 1e-12},
        {"a^2", 12, a * a, 0},
        {"b^2", 13, b * b, 1e-15},
        {"outer shell", 14, (a + 50005) * (a + 50005), 1e-15},
        {"outer ratio", 15, (a + 50005) * (a + 50005) / ((b + 50005) * (b + 50005)), 1e-14},
        {"inner shell", 16, (a - 10005) * (a - 10005), 1e-15},
        {"inner ratio", 17, (a - 10005) * (a - 10005) / ((b - 10005) * (b - 10005)), 1e-14},
        {"b^2/a", 18, b * b / a, 1e-14},
        {"a^2 - b^2", 19, a * a - b * b, 1e-12},
        {"54 b^2", 20, 54 * b * b, 1e-14},
        {"e^4", 21, e2 * e2, 1e-14},
        {"e^2 (a^2 - b^2)", 22, e2 * (a * a - b * b), 1e-12},
        {"(a^2 - b^2)/b^2", 23, (a * a - b * b) / (b * b), 1e-12},
        {"2 e^4", 24, 2 * e2 * e2, 1e-14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The absolute value keeps the tolerance from going negative in slot 9, where e^2 - 1 is
        // about -0.993.
        EXPECT_NEAR(e[row.slot - 1], row.expected, std::fabs(row.expected) * row.relative_tolerance);
    }
    // The two copies of e'^2 are the same number, computed two ways.
    EXPECT_NEAR(e[5], e[22], 1e-15);
}

// The source's datum fills the ellipsoid block unless the source is GCC, in which case the
// destination's is used. With GCC on both sides no datum is available and the whole block stays
// zero.
TEST(CreateConversionConstants, PairDatum) {
    const struct {
        const char* name;
        SE_COORD_SYSTEM_PARAMETERS source, destination;
        double a;
    } rows[] = {
        {"GDC source: its own datum", Gdc(SE_W84_HDATUM), Utm(SE_ADI_A_HDATUM), 6378137.0},
        {"UTM source: its own datum", Utm(SE_ADI_A_HDATUM), Gdc(SE_W84_HDATUM), 6378249.145},
        {"GCC source: the destination's datum", Gcc(), Utm(SE_EUR_A_HDATUM), 6378388.0},
        {"GCC to TM: the TM side's datum", Gcc(), Tm(40, 9, 0.9996, 0, 0, SE_NAS_C_HDATUM), 6378206.4},
        {"GCC to GCC: none", Gcc(), Gcc(), 0.0},
        {"sphere: f = 0, b = a", Gdc(SE_SPHERICAL_MOD_S_HDATUM), Gcc(), 6356910.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Constants k = Create(row.source, row.destination);
        ASSERT_TRUE(k);
        // The semi-major axis identifies the datum that was chosen. It is compared exactly, so it
        // must reach the block without any arithmetic.
        EXPECT_EQ(k->ellipsoid[0], row.a);
        if (row.a == 0.0) {
            for (double q : k->ellipsoid) EXPECT_EQ(q, 0.0);
        }
    }
    const Constants sphere = Create(Gdc(SE_SPHERICAL_MOD_S_HDATUM), Gcc());
    EXPECT_EQ(sphere->ellipsoid[1], 0.0);
    EXPECT_EQ(sphere->ellipsoid[2], 6356910.0);
    EXPECT_EQ(sphere->ellipsoid[4], 0.0);

    // GCC to TM: the fast-method coefficients come from the TM side's datum (Clarke 1866).
    const Constants gcc_tm = Create(Gcc(), Tm(40, 9, 0.9996, 0, 0, SE_NAS_C_HDATUM));
    EXPECT_EQ(gcc_tm->first_stage.setup[0], 1.00227973833064);
    // Code 6 is GDC to TM, which confirms that the coefficient checked above belongs to the stage
    // before it, from GCC to GDC.
    EXPECT_EQ(gcc_tm->second_stage.path_code, 6);
}

// The units are kept per stage. In this two-stage pair feet appear only as the source units of the
// first stage, and the second stage works in metres on both sides.
TEST(CreateConversionConstants, UnitsPairs) {
    const Constants k = Create(Tm(40, 9, 0.9996, 0, 0, SE_W84_HDATUM, SE_FEET), Utm(SE_W84_HDATUM, 0, 0, SE_METERS));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->first_stage.source_units, SE_FEET);
    EXPECT_EQ(k->first_stage.destination_units, SE_METERS);
    EXPECT_EQ(k->second_stage.source_units, SE_METERS);
    EXPECT_EQ(k->second_stage.destination_units, SE_METERS);
    // Gcc() is given no units here, and the record is expected to show metres for the geocentric
    // side.
    const Constants gcc = Create(Gcc(), Gdc(SE_W84_HDATUM, SE_FEET));
    EXPECT_EQ(gcc->first_stage.source_units, SE_METERS);
    EXPECT_EQ(gcc->first_stage.destination_units, SE_FEET);
}

// The layout of the setup area depends on the path code, so the same quantity sits at different
// indexes in the TM, UTM and inverse records. A slot moved in one layout needs its index changed
// here and in the code that reads that layout.
TEST(CreateConversionConstants, SetupRecordsOfTransverseMercator) {
    // Slots numbered from 1 as in the record layouts; the decimal constants are defining values.
    const Constants fwd = Create(Gdc(), Tm(40, 9, 0.9996, 100.0, 200.0));
    const double* s = fwd->first_stage.setup;
    // The four decimals are close to 1/6, 1/24, 1/120 and 1/720 but are cut to about 15 digits.
    // The comparison is exact, so replacing them with true quotients in the setup code would fail
    // this test.
    EXPECT_EQ(s[0], 0.166666666666667);
    EXPECT_EQ(s[1], 0.0416666666666667);
    EXPECT_EQ(s[2], 0.00833333333333333);
    EXPECT_EQ(s[3], 0.00138888888888888);
    EXPECT_EQ(s[4], 0.9996);
    EXPECT_EQ(s[10], 100.0);
    EXPECT_EQ(s[11], 200.0);
    // The longitude of 9 degrees is stored in radians, about 0.15708. Exact equality holds only if
    // the setup multiplies by this same constant.
    EXPECT_EQ(s[12], 9 * 0.017453292519943295);
    for (int i = 14; i < 17; ++i) EXPECT_EQ(s[i], 0.0) << i;

    const Constants utm = Create(Gdc(), Utm(SE_W84_HDATUM, 7.0, 8.0));
    const double* u = utm->first_stage.setup;
    EXPECT_EQ(u[4], 0.9996);
    EXPECT_EQ(u[5], 9.549296585513721);
    // The false origin is at indexes 11 and 12 in the UTM record, one further on than in the TM
    // record above.
    EXPECT_EQ(u[11], 7.0);
    EXPECT_EQ(u[12], 8.0);

    const Constants inv = Create(Utm(SE_W84_HDATUM, 7.0, 8.0), Gdc());
    const double* v = inv->first_stage.setup;
    // Taking e^2 from the record itself means the exact comparisons below start from the same
    // double as the setup did.
    const double e2 = inv->ellipsoid[3];
    EXPECT_EQ(v[0], 2 / (1 - e2));
    EXPECT_EQ(v[5], 0.005555555555555528 / (1 - e2));
    EXPECT_EQ(v[12], 0.0);
    EXPECT_EQ(v[13], 0.0);
    EXPECT_EQ(v[15], 7.0);
    EXPECT_EQ(v[16], 8.0);

    const Constants tm_inv = Create(Tm(40, 9), Gdc());
    // The TM inverse uses a slightly different decimal from the UTM inverse above (...5552 against
    // ...55528). They are distinct doubles, so the two setups cannot share one constant. The e^2
    // used here comes from the UTM record, which relies on both default datums having the same
    // ellipsoid.
    EXPECT_EQ(tm_inv->first_stage.setup[5], 0.00555555555555552 / (1 - e2));

    // On a sphere the forward arc slots stay zero and M0 is a phi0; the inverse's rectifying
    // radius is a.
    const Constants sphere = Create(Gdc(SE_SPHERICAL_NOG_HDATUM), Tm(40, 9, 1.0, 0, 0, SE_SPHERICAL_NOG_HDATUM));
    const double* p = sphere->first_stage.setup;
    for (int i = 5; i <= 9; ++i) EXPECT_EQ(p[i], 0.0) << i;
    // The product is about 4447797.07 metres. A few units in the last place are allowed, because
    // the order of the multiplications can change the rounding.
    EXPECT_DOUBLE_EQ(p[13], 6371000.0 * 40 * 0.017453292519943295);
    const Constants sphere_inv = Create(Tm(40, 9, 1.0, 0, 0, SE_SPHERICAL_NOG_HDATUM), Gdc());
    // With e^2 = 0 the expression 2/(1 - e^2) checked earlier is exactly 2.
    EXPECT_EQ(sphere_inv->first_stage.setup[0], 2.0);
    EXPECT_EQ(sphere_inv->first_stage.setup[11], 6371000.0);
    for (int i = 7; i <= 10; ++i) EXPECT_EQ(sphere_inv->first_stage.setup[i], 0.0) << i;
}

}  // namespace
