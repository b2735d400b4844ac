// The converter's command line and system texts: the datum names, each key into its record, the
// mistakes named, and the options.
#include "options.h"
#include <batch/systems.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::cli {
namespace {

struct DatumRow {
    const char* name;
    int expected;
};

TEST(FindHorizontalDatum, CodesEnumeratorsAndIndexes) {
    constexpr DatumRow kRows[] = {
        // clang-format off
        {"W84", 180},           {"w84", 180},          {"NAS-C", 106},
        {"SE_NAS_C_HDATUM", 106}, {"106", 106},        {"ADI-A", 0},
        {"SE_SPHERICAL_MMR_HDATUM", 190}, {"MOD_M", 187}, {"SE_SPHERICAL_COA_HDATUM", 184},
        {"SE_COA_HDATUM", 39},  {"COA", -2},           {"191", -1},
        {"-1", -1},             {"XYZ", -1},
        // clang-format on
    };
    for (const DatumRow& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SE_FindHorizontalDatum(row.name), row.expected);
    }
    EXPECT_EQ(SE_FindVerticalDatum("WGS84E"), 2);
    EXPECT_EQ(SE_FindVerticalDatum("SE_MSL_VDATUM"), 0);
    EXPECT_EQ(SE_FindVerticalDatum("10"), 10);
    EXPECT_EQ(SE_FindVerticalDatum("11"), -1);
}

// Each vertical datum's short name, which every face offers and writes, reads back to it.
TEST(FindVerticalDatum, EachShortNameReadsBackToItsDatum) {
    for (int v = 0; v <= SE_SPHERICAL_MMR_VDATUM; ++v) {
        const char* name = SE_VerticalDatumShortName(v);
        ASSERT_NE(name, nullptr) << v;
        EXPECT_EQ(SE_FindVerticalDatum(name), v) << name;
    }
    EXPECT_STREQ(SE_VerticalDatumShortName(SE_MSL_VDATUM), "MSL");
    EXPECT_STREQ(SE_VerticalDatumShortName(SE_WGS84E_VDATUM), "WGS84E");
    EXPECT_EQ(SE_VerticalDatumShortName(-1), nullptr);
    EXPECT_EQ(SE_VerticalDatumShortName(SE_SPHERICAL_MMR_VDATUM + 1), nullptr);
}

TEST(ParseSystemSpec, DefaultsAreWgs84InMetres) {
    SystemSpec spec;
    std::string error;
    ASSERT_TRUE(ParseSystemSpec("utm", &spec, &error)) << error;
    EXPECT_EQ(spec.form, SE_FORM_UTM);
    EXPECT_EQ(spec.parameters.coord_system, SE_UTM_COORD_SYSTEM);
    EXPECT_EQ(spec.parameters.parameters.utm.horizontal_datum, SE_W84_HDATUM);
    EXPECT_EQ(spec.parameters.parameters.utm.vertical_datum, SE_WGS84E_VDATUM);
    EXPECT_EQ(spec.parameters.parameters.utm.distance_units, SE_METERS);
    EXPECT_EQ(spec.parameters.parameters.utm.false_easting, 0.0);
}

TEST(ParseSystemSpec, KeysFillTheRecord) {
    SystemSpec spec;
    std::string error;
    ASSERT_TRUE(ParseSystemSpec("tm:datum=NAS-C,units=ft,lat0=40,lon0=9,k0=0.9996,fe=500,fn=-10", &spec, &error))
        << error;
    const SE_TM_PARAMETERS& tm = spec.parameters.parameters.tm;
    EXPECT_EQ(tm.horizontal_datum, 106);
    EXPECT_EQ(tm.distance_units, SE_FEET);
    EXPECT_EQ(tm.latitude, 40.0);
    EXPECT_EQ(tm.longitude, 9.0);
    EXPECT_EQ(tm.central_scale_factor, 0.9996);
    // The text's false origin is added to the projected value, as EPSG gives it; the record holds
    // what the library takes away.
    EXPECT_EQ(tm.false_easting, -500.0);
    EXPECT_EQ(tm.false_northing, 10.0);

    ASSERT_TRUE(ParseSystemSpec("lcc:sp1=33", &spec, &error)) << error;
    EXPECT_EQ(spec.parameters.parameters.lcc.first_standard_parallel, 33.0);
    EXPECT_EQ(spec.parameters.parameters.lcc.second_standard_parallel, 33.0) << "one parallel when sp2 is left out";

    ASSERT_TRUE(ParseSystemSpec("ps:pole=south,lon0=0,k0=1", &spec, &error)) << error;
    EXPECT_EQ(spec.parameters.parameters.ps.ps_latitude, SE_SOUTH_POLE);

    // Feet of eastings and northings hold for the false origin too, kept in metres.
    ASSERT_TRUE(ParseSystemSpec("utm:xy=us-ft,fe=1000,zone=32", &spec, &error)) << error;
    EXPECT_EQ(spec.xy_unit, 1200.0 / 3937.0);  // the US survey foot
    EXPECT_EQ(spec.zone, 32);
    EXPECT_DOUBLE_EQ(spec.parameters.parameters.utm.false_easting, -1000.0 * 1200.0 / 3937.0);

    // MGRS and UPS points enter the library as geodetic coordinates of their datum.
    ASSERT_TRUE(ParseSystemSpec("ups:datum=NAS-C", &spec, &error)) << error;
    EXPECT_EQ(spec.parameters.coord_system, SE_GDC_COORD_SYSTEM);
    EXPECT_EQ(spec.parameters.parameters.gdc.horizontal_datum, SE_NAS_C_HDATUM);
}

TEST(ParseSystemSpec, MistakesAreNamed) {
    struct Row {
        const char* text;
        const char* error;
    };
    constexpr Row kRows[] = {
        {"geo", "unknown coordinate system 'geo' (gdc, gcc, utm, tm, lcc, ps, mgrs or ups)"},
        {"gdc:k0=1", "key 'k0' does not apply to gdc"},
        {"utm:size=32", "unknown key 'size' in 'utm:size=32'"},
        {"utm:zone=61", "bad value '61' for key 'zone'"},
        {"tm:zone=32", "key 'zone' does not apply to tm"},
        {"utm:xy=yd", "bad value 'yd' for key 'xy'"},
        {"gdc:xy=ft", "key 'xy' does not apply to gdc"},
        {"utm:datum=XYZ", "bad value 'XYZ' for key 'datum'"},
        {"utm:datum=COA", "datum code 'COA' names two datums: give the enumerator name or the index (39 or 184)"},
        {"tm:k0", "key 'k0' needs a value (k0=...)"},
        {"tm:units=yd", "bad value 'yd' for key 'units'"},
        {"lcc", "lcc needs its standard parallel: sp1=DEG (and sp2=DEG for a second one)"},
        {"ps:pole=up", "bad value 'up' for key 'pole'"},
        {"ps:k0=0.994", "k0=0.994 would have no effect: the ps projection has scale 1 at the pole"},
        {"ps:lon0=-45", "lon0=-45 would have no effect: the ps projection keeps longitude 0 on its northing axis"},
        {"lcc:sp1=40,lat0=30", "lat0=30 would have no effect: with one standard parallel the origin is on it (sp1=40)"},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.text);
        SystemSpec spec;
        std::string error;
        EXPECT_FALSE(ParseSystemSpec(row.text, &spec, &error));
        EXPECT_EQ(error, row.error);
    }
}

Parsed Parse(std::vector<const char*> args, Options* options, std::string* error) {
    args.insert(args.begin(), "quillon-convert");
    return ParseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(ParseOptions, ReadsEveryOption) {
    Options options;
    std::string error;
    ASSERT_EQ(Parse({"--from", "gdc", "--to=mgrs", "--lonlat", "--precision", "2", "--mgrs-precision=3", "--csv",
                     "--on-error", "skip", "--progress", "a.txt", "-", "--", "--odd-name"},
                    &options, &error),
              Parsed::kRun)
        << error;
    EXPECT_EQ(options.to.form, SE_FORM_MGRS);
    EXPECT_TRUE(options.style.lonlat);
    EXPECT_EQ(options.style.angle_decimals, 2);
    EXPECT_EQ(options.style.metre_decimals, 2);
    EXPECT_EQ(options.style.mgrs_precision, 3);
    EXPECT_EQ(options.style.separator, ',');
    EXPECT_EQ(options.on_error, OnError::kSkip);
    EXPECT_TRUE(options.progress);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.txt", "-", "--odd-name"}));
}

TEST(ParseOptions, UsageErrors) {
    struct Row {
        std::vector<const char*> args;
        const char* error;
    };
    const Row kRows[] = {
        {{"--to", "utm"}, "--from is missing"},
        {{"--from", "gdc"}, "--to is missing"},
        {{"--from", "gdc", "--to", "utm", "--mgrs-precision", "6"},
         "--mgrs-precision takes 0..5 digits per axis, not '6'"},
        {{"--from", "gdc", "--to", "utm", "--metre-precision", "13"},
         "--metre-precision takes a number of decimals 0..12, not '13'"},
        {{"--from", "gdc", "--to", "utm", "--dms=yes"}, "--dms takes no value"},
        {{"--from", "gdc", "--to", "utm", "--precision", "x"}, "--precision takes a number of decimals 0..12, not 'x'"},
        {{"--from", "gdc", "--to", "utm", "--on-error", "ignore"}, "--on-error takes mark, skip or stop, not 'ignore'"},
        {{"--from", "gdc", "--to", "utm", "--fast"}, "unknown option '--fast'"},
        {{"--from", "gdc", "--to"}, "--to needs a value"},
        {{"--from", "gdc", "--to", "utm", "--csv=yes"},
         "--csv takes the separator , ; or tab (as --csv=';'), not 'yes'"},
        {{"--from", "xyz", "--to", "utm"},
         "--from: unknown coordinate system 'xyz' (gdc, gcc, utm, tm, lcc, ps, mgrs or ups)"},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.error);
        Options options;
        std::string error;
        EXPECT_EQ(Parse(row.args, &options, &error), Parsed::kUsageError);
        EXPECT_EQ(error, row.error);
    }
    Options options;
    std::string error;
    EXPECT_EQ(Parse({"--help"}, &options, &error), Parsed::kHelp);
}

}  // namespace
}  // namespace quillon::cli
