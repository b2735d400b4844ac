// Reading the fields of input lines: numbers, angles, zones, and the command-line systems.
#include "fields.h"
#include "options.h"
#include "systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::cli {
namespace {

struct AngleRow {
    const char* name;
    const char* text;
    const char* problem;  // nullptr: reads as expected
    double degrees;
    char hemisphere;
    const char* source;
};

// 320 zeros: a digit run beyond the largest double.
#define QUILLON_TEST_ZEROS_10 "0000000000"
#define QUILLON_TEST_ZEROS_80                                                                                     \
    QUILLON_TEST_ZEROS_10 QUILLON_TEST_ZEROS_10 QUILLON_TEST_ZEROS_10 QUILLON_TEST_ZEROS_10 QUILLON_TEST_ZEROS_10 \
        QUILLON_TEST_ZEROS_10 QUILLON_TEST_ZEROS_10 QUILLON_TEST_ZEROS_10
#define QUILLON_TEST_ZEROS_320 QUILLON_TEST_ZEROS_80 QUILLON_TEST_ZEROS_80 QUILLON_TEST_ZEROS_80 QUILLON_TEST_ZEROS_80

// 45°30'15" = 45 + 30/60 + 15/3600 = 45.50416666...
constexpr double kDms = 45.0 + 30.0 / 60.0 + 15.0 / 3600.0;

constexpr AngleRow kAngles[] = {
    {"decimal", "45.5", nullptr, 45.5, 0, "plain number"},
    {"negative decimal", "-120.25", nullptr, -120.25, 0, "plain number"},
    {"exponent", "4.55e1", nullptr, 45.5, 0, "from_chars reads exponents"},
    // clang-format off
    {"degree sign and primes", "45\xC2\xB0" "30'15\"N", nullptr, kDms, 'N', "issue example"},
    {"colons", "45:30:15N", nullptr, kDms, 'N', "issue example"},
    {"letters", "45d30m15s", nullptr, kDms, 0, "issue example, letter apart"},
    {"unicode primes", "45\xC2\xB0" "30\xE2\x80\xB2" "15\xE2\x80\xB3", nullptr, kDms, 0, "prime and double prime"},
    {"two single quotes as seconds", "45\xC2\xB0" "30'15''", nullptr, kDms, 0, "common typing"},
    // clang-format on
    {"southern", "45:30:15S", nullptr, -kDms, 'S', "S negates"},
    {"western in front", "W120:30", nullptr, -120.5, 'W', "letter before"},
    {"signed dms", "-45:30:15", nullptr, -kDms, 0, "sign negates all parts"},
    // clang-format off
    {"decimal minutes", "45\xC2\xB0" "30.5'", nullptr, 45.0 + 30.5 / 60.0, 0, "last part may have decimals"},
    // clang-format on
    {"degrees and minutes by colon", "10:30E", nullptr, 10.5, 'E', "no seconds"},
    {"minutes 60", "45:60:00", "minutes must be below 60", 0, 0, "out of range"},
    {"seconds 60", "45:30:60", "seconds must be below 60", 0, 0, "out of range"},
    {"decimals before the end", "45.5:30", "decimals before the last component", 0, 0, "ambiguous"},
    {"sign and letter", "-45N", "a sign and a hemisphere letter together", 0, 0, "contradiction"},
    {"two letters", "N45S", "two hemisphere letters", 0, 0, "contradiction"},
    {"word", "abc", "not a number or an angle", 0, 0, "garbage"},
    {"markers out of order", "30'45d", "degrees, minutes and seconds out of order", 0, 0, "garbage"},
    {"nan", "nan", "not a number or an angle", 0, 0, "non-finite numbers are refused"},
    // A component too large for a double was read as 0: 1e320 degrees became the equator.
    {"degrees beyond any double", "1" QUILLON_TEST_ZEROS_320, "a number out of range", 0, 0, "regression"},
    {"minutes beyond any double", "45d1" QUILLON_TEST_ZEROS_320 "m", "a number out of range", 0, 0, "regression"},
    {"huge degrees with a letter", "1" QUILLON_TEST_ZEROS_320 "N", "a number out of range", 0, 0, "regression"},
};

TEST(ParseAngle, TableOfForms) {
    for (const AngleRow& row : kAngles) {
        SCOPED_TRACE(std::string(row.name) + " [" + row.source + "]");
        double degrees = 0;
        char hemisphere = 0;
        const char* problem = ParseAngle(row.text, &degrees, &hemisphere);
        if (row.problem == nullptr) {
            ASSERT_EQ(problem, nullptr) << problem;
            EXPECT_NEAR(degrees, row.degrees, 1e-12);
            EXPECT_EQ(hemisphere, row.hemisphere);
        } else {
            ASSERT_NE(problem, nullptr);
            EXPECT_STREQ(problem, row.problem);
        }
    }
}

TEST(SplitFields, BlanksAndCommasSeparate) {
    Fields fields;
    SplitFields(" 45,10 ,\t100\r", &fields);
    ASSERT_EQ(fields.count, 3);
    EXPECT_EQ(fields.field[0], "45");
    EXPECT_EQ(fields.field[1], "10");
    EXPECT_EQ(fields.field[2], "100");
    EXPECT_FALSE(fields.overflow);

    SplitFields("1 2 3 4 5 6 7 8 9 10 11", &fields);
    EXPECT_EQ(fields.count, kMaxFields);
    EXPECT_TRUE(fields.overflow);
    EXPECT_EQ(fields.more, 21u) << "where field 11 starts";
}

TEST(SplitCsv, SeparatorsQuotesAndEmptyFields) {
    struct Row {
        std::string line;
        char separator;
        std::vector<std::string> fields;
        const char* problem;
    };
    // Fields longer than the room for rewritten fields keep their text as written, and the line is
    // not refused: "the quoted fields are too long" refused lines whose pass-through fields, quoted,
    // passed 1 KB together, while the same text unquoted was copied.
    const std::string long_text(1100, 'a');
    const std::string long_quoted = "\"" + long_text + " \"\"x\"\"\"";
    const std::string long_commas(1500, ',');
    const Row kRows[] = {
        {"45, 10 ,P 1", ',', {"45", "10", "P 1"}, nullptr},
        {"45,,10,", ',', {"45", "", "10", ""}, nullptr},
        {"\"45\xC2\xB0"
         "30'15\"\"N\" , \"a,b\"",
         ',',
         {"45\xC2\xB0"
          "30'15\"N",
          "a,b"},
         nullptr},
        {"45,5;10,25;\"1,5\"", ';', {"45.5", "10.25", "1.5"}, nullptr},
        {"45\t10 20\tx", '\t', {"45", "10 20", "x"}, nullptr},
        {"\"45,10", ',', {}, "a quoted field is not closed"},
        {"\"45\"x,10", ',', {}, "text after the closing quote of a field"},
        {"45,10," + long_quoted + ",\"P 1\"", ',', {"45", "10", long_quoted, "P 1"}, nullptr},
        {"\"45\",10," + long_quoted + " ," + long_quoted + ",\"P 1\"",
         ',',
         {"45", "10", long_quoted, long_quoted, "P 1"},
         nullptr},
        {"45,5;10;" + long_commas + ";1,5", ';', {"45.5", "10", long_commas, "1.5"}, nullptr},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.line);
        Fields fields;
        const char* problem = SplitCsv(row.line, row.separator, &fields);
        if (row.problem != nullptr) {
            EXPECT_STREQ(problem, row.problem);
            continue;
        }
        ASSERT_EQ(problem, nullptr);
        ASSERT_EQ(fields.count, static_cast<int>(row.fields.size()));
        for (int k = 0; k < fields.count; ++k) EXPECT_EQ(fields.field[k], row.fields[static_cast<size_t>(k)]);
    }
}

TEST(ParseNumber, WholeFieldOnly) {
    double v = 0;
    EXPECT_TRUE(ParseNumber("+12.5", &v));
    EXPECT_EQ(v, 12.5);
    EXPECT_FALSE(ParseNumber("12.5m", &v));
    EXPECT_FALSE(ParseNumber("", &v));
    EXPECT_FALSE(ParseNumber("inf", &v));
    EXPECT_FALSE(ParseNumber("1e999", &v));
    // Regression: the sign after a plus went to the number reader, so "+-5" read as -5.
    EXPECT_FALSE(ParseNumber("+-5", &v));
    EXPECT_FALSE(ParseNumber("++5", &v));
}

TEST(ParseZone, ZoneAndItsLetter) {
    const struct {
        const char* zone;
        const char* letter;
        int expected_zone;
        char expected_letter;  // 0: refused
    } rows[] = {
        {"32N", "", 32, 'N'}, {"7s", "", 7, 'S'},   {"60", "S", 60, 'S'}, {"13T", "", 13, 'T'}, {"33", "u", 33, 'U'},
        {"1C", "", 1, 'C'},   {"32X", "", 32, 'X'}, {"61N", "", 0, 0},    {"0N", "", 0, 0},     {"32", "", 0, 0},
        {"32I", "", 0, 0},    {"32O", "", 0, 0},    {"32B", "", 0, 0},    {"32Y", "", 0, 0},    {"32", "NS", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.letter);
        int zone = 0;
        char letter = 0;
        const char* problem = ParseZone(row.zone, row.letter, &zone, &letter);
        EXPECT_EQ(problem == nullptr, row.expected_letter != 0) << (problem ? problem : "");
        if (problem == nullptr) {
            EXPECT_EQ(zone, row.expected_zone);
            EXPECT_EQ(letter, row.expected_letter);
        }
    }
    double south = 0, north = 0;
    EXPECT_TRUE(BandLatitudes('C', &south, &north));
    EXPECT_EQ(south, -80.0);
    EXPECT_EQ(north, -72.0);
    EXPECT_TRUE(BandLatitudes('s', &south, &north));
    EXPECT_EQ(south, 32.0);
    EXPECT_EQ(north, 40.0);
    EXPECT_TRUE(BandLatitudes('X', &south, &north));
    EXPECT_EQ(north, 84.0);
    EXPECT_FALSE(BandLatitudes('I', &south, &north));
}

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
        {{"--from", "utm:zone=32", "--to", "gdc"},
         "--from: zone= applies to --to only (input lines give each point's zone)"},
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
