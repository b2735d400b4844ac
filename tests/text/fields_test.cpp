// Reading the fields of input lines: numbers, angles, zones, the fields of CSV and of blank-separated lines.
#include <text/fields.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::text {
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

}  // namespace
}  // namespace quillon::text
