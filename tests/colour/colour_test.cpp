// Colour models: the integer HLS model (worked examples, off-scale clamping, a sweep of every RGB
// byte triple) and the floating RGB, CMY and HSV conversions (examples, sextants, round trips,
// statuses and the impossible-region message).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <quillon/colour.h>

#include "stderr_capture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr char kImpossibleRegion[] = "[SEDRIS_CONVERSIONS] HSV_to_RGB: mathematically impossible invalid region!\n";

uint32_t Packed(int red, int green, int blue) {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- Integer HLS ---------------------------------------------------------------------------------

TEST(UpdateHlsFromRgb, GivesHueLightnessAndSaturation) {
    struct Row {
        const char* name;
        int red, green, blue;
        int hue, lightness, saturation;
    } rows[] = {
        {"pure red", 255, 0, 0, 0, 120, 240},
        {"red with some blue: signed hue -20 plus 240", 255, 0, 128, 220, 120, 240},
        {"mid grey", 128, 128, 128, 160, 120, 0},
        {"pure green", 0, 255, 0, 80, 120, 240},
        {"pure blue", 0, 0, 255, 160, 120, 240},
        {"yellow: red and green tie, red's form", 255, 255, 0, 40, 120, 240},
        {"cyan", 0, 255, 255, 120, 120, 240},
        {"black", 0, 0, 0, 160, 0, 0},
        {"white", 255, 255, 255, 160, 240, 0},
        {"light red: saturation over the upper cone", 255, 128, 128, 0, 180, 240},
        {"dark red: saturation over the lower cone", 128, 0, 0, 0, 60, 240},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CColorHLS colour;
        colour.SetRgb(static_cast<uint8_t>(row.red), static_cast<uint8_t>(row.green), static_cast<uint8_t>(row.blue));
        colour.UpdateHlsFromRgb();
        EXPECT_EQ(colour.hue, row.hue);
        EXPECT_EQ(colour.lightness, row.lightness);
        EXPECT_EQ(colour.saturation, row.saturation);
    }
}

TEST(HlsToColorRef, PacksRedGreenAndBlue) {
    struct Row {
        const char* name;
        uint16_t hue, lightness, saturation;
        uint32_t expected;
        const char* source;
    } rows[] = {
        {"hue 0 is red", 0, 120, 240, Packed(255, 0, 0), "worked example"},
        {"hue 80 is green", 80, 120, 240, Packed(0, 255, 0), "worked example"},
        {"hue 160 is blue", 160, 120, 240, Packed(0, 0, 255), "hue circle"},
        {"hue 40 is yellow", 40, 120, 240, Packed(255, 255, 0), "hue circle"},
        {"grey has no rounding term", 0, 120, 0, Packed(127, 127, 127), "worked example"},
        {"full lightness is white", 0, 240, 0, Packed(255, 255, 255), "worked example"},
        {"zero lightness is black", 100, 0, 240, Packed(0, 0, 0), "hue circle"},
        // Off the 0..240 scale: levels beyond 255 used to wrap in the 8-bit channel (270 gave 14).
        {"lightness 255 grey clamps to white", 0, 255, 0, Packed(255, 255, 255), "clamp"},
        {"lightness 255 colour clamps to white", 0, 255, 240, Packed(255, 255, 255), "clamp"},
        {"saturation 255 clamps a negative level to 0", 0, 100, 255, Packed(219, 0, 0), "clamp"},
        {"both at 255", 40, 255, 255, Packed(255, 254, 255), "clamp"},
        {"largest inputs: no overflow", 65535, 65535, 65535, Packed(0, 255, 255), "clamp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " (" + row.source + ")");
        EXPECT_EQ(HlsToColorRef(row.hue, row.lightness, row.saturation), row.expected);
    }
}

TEST(HlsToColorRef, HuesPastTheCircleAreTakenOnce) {
    // Hues 240..255 come from the dialog unclamped; one turn is taken off, so 240 is red again.
    for (uint16_t hue = 240; hue <= 255; ++hue) {
        SCOPED_TRACE(hue);
        EXPECT_EQ(HlsToColorRef(hue, 120, 240), HlsToColorRef(static_cast<uint16_t>(hue - 240), 120, 240));
        EXPECT_EQ(HlsToColorRef(hue, 90, 100), HlsToColorRef(static_cast<uint16_t>(hue - 240), 90, 100));
    }
}

TEST(HlsChannelFromHue, FollowsTheHueTrapezoid) {
    struct Row {
        const char* name;
        uint16_t low, high, hue, expected;
    } rows[] = {
        {"start of the rise", 0, 240, 0, 0},
        {"middle of the rise, rounded", 0, 240, 20, 120},
        {"plateau", 0, 240, 60, 240},
        {"start of the fall", 0, 240, 120, 240},
        {"middle of the fall", 0, 240, 140, 120},
        {"low beyond two thirds", 0, 240, 200, 0},
        {"one turn taken off", 0, 240, 260, 120},
        {"wrapped hue - 80 stays low", 30, 200, static_cast<uint16_t>(40 - 80), 30},
        {"rise rounds half up", 10, 13, 7, 11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HlsChannelFromHue(row.low, row.high, row.hue), row.expected);
    }
}

TEST(CColorHLS, SetAndUpdateTouchOnlyTheirTriple) {
    CColorHLS colour;
    EXPECT_EQ(colour.red + colour.green + colour.blue + colour.hue + colour.lightness + colour.saturation, 0);
    colour.SetHls(80, 120, 240);
    colour.SetRgb(1, 2, 3);
    EXPECT_EQ(colour.hue, 80);
    colour.UpdateRgbFromHls();
    EXPECT_EQ(colour.red, 0);
    EXPECT_EQ(colour.green, 255);
    EXPECT_EQ(colour.blue, 0);
    EXPECT_EQ(colour.hue, 80);
    EXPECT_EQ(colour.lightness, 120);
    EXPECT_EQ(colour.saturation, 240);
}

TEST(CColorHLS, OffScaleBytesFromTheDialogClampEachChannel) {
    CColorHLS colour;
    colour.SetHls(0, 250, 0);
    colour.UpdateRgbFromHls();
    EXPECT_EQ(colour.red, 255);
    EXPECT_EQ(colour.green, 255);
    EXPECT_EQ(colour.blue, 255);
    colour.SetHls(160, 60, 255);
    colour.UpdateRgbFromHls();
    EXPECT_EQ(colour.red, 0);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 132);
}

// Every RGB byte triple through HLS and back. The 241-step HLS scale cannot hold every RGB colour,
// and each division truncates, so channels move: by at most 5 levels, measured over all 256^3
// triples (about 65% move by 1, 0.3% by 4 or 5). The bound is the defined integer model's own.
TEST(CColorHLS, RgbThroughHlsAndBackMovesAChannelByAtMostFiveLevels) {
    constexpr int kMaxChannelError = 5;
    int worst = 0;
    int worst_red = -1, worst_green = -1, worst_blue = -1;
    bool hls_in_scale = true;
    CColorHLS colour;
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                colour.SetRgb(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
                colour.UpdateHlsFromRgb();
                hls_in_scale = hls_in_scale && colour.hue < 240 && colour.lightness <= 240 && colour.saturation <= 240;
                colour.UpdateRgbFromHls();
                const int error =
                    std::max({std::abs(colour.red - r), std::abs(colour.green - g), std::abs(colour.blue - b)});
                if (error > worst) {
                    worst = error;
                    worst_red = r, worst_green = g, worst_blue = b;
                }
            }
        }
    }
    EXPECT_TRUE(hls_in_scale);
    EXPECT_EQ(worst, kMaxChannelError) << "worst at " << worst_red << ", " << worst_green << ", " << worst_blue;
}

// ---- Floating RGB, CMY and HSV ---------------------------------------------------------------------

constexpr double kTolerance = 1e-15;

TEST(RGB_to_HSV, PlacesColoursOnTheHexcone) {
    struct Row {
        const char* name;
        double rgb[3];
        double hsv[3];
    } rows[] = {
        {"red", {1, 0, 0}, {0, 1, 1}},
        {"blue", {0, 0, 1}, {240, 1, 1}},
        {"magenta", {1, 0, 1}, {300, 1, 1}},
        {"green", {0, 1, 0}, {120, 1, 1}},
        {"yellow", {1, 1, 0}, {60, 1, 1}},
        {"rose: negative hue plus 360", {1, 0, 0.5}, {330, 1, 1}},
        {"dark orange", {0.5, 0.25, 0}, {30, 1, 0.5}},
        {"pale cyan", {0.5, 1, 1}, {180, 0.5, 1}},
        {"grey has an infinite hue", {0.5, 0.5, 0.5}, {kInf, 0, 0.5}},
        {"black", {0, 0, 0}, {kInf, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double h = -1, s = -1, v = -1;
        RGB_to_HSV(row.rgb[0], row.rgb[1], row.rgb[2], &h, &s, &v);
        if (std::isinf(row.hsv[0])) {
            EXPECT_EQ(h, kInf);
        } else {
            EXPECT_NEAR(h, row.hsv[0], 1e-12);
        }
        EXPECT_NEAR(s, row.hsv[1], kTolerance);
        EXPECT_NEAR(v, row.hsv[2], kTolerance);
    }
}

TEST(HSV_to_RGB, TakesEachSextantsLevels) {
    struct Row {
        const char* name;
        double hsv[3];
        double rgb[3];
    } rows[] = {
        {"red", {0, 1, 1}, {1, 0, 0}},
        {"orange, sextant 0", {30, 1, 1}, {1, 0.5, 0}},
        {"chartreuse, sextant 1", {90, 1, 1}, {0.5, 1, 0}},
        {"spring green, sextant 2", {150, 1, 1}, {0, 1, 0.5}},
        {"azure, sextant 3", {210, 1, 1}, {0, 0.5, 1}},
        {"violet, sextant 4", {270, 1, 1}, {0.5, 0, 1}},
        {"rose, sextant 5", {330, 1, 1}, {1, 0, 0.5}},
        {"hue 360 is hue 0", {360, 1, 1}, {1, 0, 0}},
        {"hue -60 is hue 300", {-60, 1, 1}, {1, 0, 1}},
        {"hue 720 + 120", {840, 1, 1}, {0, 1, 0}},
        {"half saturation, half value", {0, 0.5, 0.5}, {0.5, 0.25, 0.25}},
        {"no saturation: grey whatever the hue", {kNaN, 0, 0.25}, {0.25, 0.25, 0.25}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double r = -1, g = -1, b = -1;
        HSV_to_RGB(row.hsv[0], row.hsv[1], row.hsv[2], &r, &g, &b);
        EXPECT_NEAR(r, row.rgb[0], kTolerance);
        EXPECT_NEAR(g, row.rgb[1], kTolerance);
        EXPECT_NEAR(b, row.rgb[2], kTolerance);
    }
}

TEST(HSV_to_RGB, AHueInNoSextantIsReportedAndLeavesTheOutputs) {
    struct Row {
        const char* name;
        double hue;
    } rows[] = {
        {"not a number", kNaN},
        {"infinite", kInf},
        {"negative infinite", -kInf},
        {"remainder -1e-14 rounds up to 360", -1e-14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double r = 7, g = 8, b = 9;
        quillon::test::StderrCapture capture;
        HSV_to_RGB(row.hue, 0.5, 0.5, &r, &g, &b);
        EXPECT_EQ(capture.Take(), kImpossibleRegion);
        EXPECT_EQ(r, 7);
        EXPECT_EQ(g, 8);
        EXPECT_EQ(b, 9);
    }
}

TEST(CMY_RGB_Complement, TakesEachComponentFromOne) {
    double a = -1, b = -1, c = -1;
    CMY_RGB_Complement(1.0, 0.0, 0.25, &a, &b, &c);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(c, 0.75);
}

TEST(Convert_Color, FollowsTheModelPairPaths) {
    struct Row {
        const char* name;
        ColorTriple source;
        int target;
        double expected[3];
    } rows[] = {
        {"RGB to CMY", {kColorModelRgb, {0.25, 0.5, 1}}, kColorModelCmy, {0.75, 0.5, 0}},
        {"CMY to RGB", {kColorModelCmy, {0, 1, 1}}, kColorModelRgb, {1, 0, 0}},
        {"RGB to HSV", {kColorModelRgb, {0, 1, 0}}, kColorModelHsv, {120, 1, 1}},
        {"CMY to HSV: cyan ink leaves red", {kColorModelCmy, {0, 1, 1}}, kColorModelHsv, {0, 1, 1}},
        {"HSV to RGB", {kColorModelHsv, {240, 1, 1}}, kColorModelRgb, {0, 0, 1}},
        {"HSV to CMY: blue needs cyan and magenta", {kColorModelHsv, {240, 1, 1}}, kColorModelCmy, {1, 1, 0}},
        {"grey RGB to HSV keeps the infinite hue", {kColorModelRgb, {0.5, 0.5, 0.5}}, kColorModelHsv, {kInf, 0, 0.5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ColorTriple result{-1, {-1, -1, -1}};
        EXPECT_EQ(Convert_Color(&row.source, row.target, &result), kConvertColorSuccess);
        EXPECT_EQ(result.model, row.target);
        for (int k = 0; k < 3; ++k) {
            if (std::isinf(row.expected[k])) {
                EXPECT_EQ(result.components[k], row.expected[k]);
            } else {
                EXPECT_NEAR(result.components[k], row.expected[k], 1e-12) << k;
            }
        }
    }
}

TEST(Convert_Color, ASameModelConversionCopiesBitForBit) {
    // 1 - (1 - 0.1) is not 0.1: a copy must not go through the complement twice.
    for (int model : {kColorModelRgb, kColorModelCmy, kColorModelHsv}) {
        SCOPED_TRACE(model);
        const ColorTriple source{model, {0.1, 0.7, 0.3}};
        ColorTriple result{};
        EXPECT_EQ(Convert_Color(&source, model, &result), kConvertColorSuccess);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(result.components[k], source.components[k]));
    }
    ColorTriple in_place{kColorModelRgb, {1, 0, 0}};
    EXPECT_EQ(Convert_Color(&in_place, kColorModelCmy, &in_place), kConvertColorSuccess);
    EXPECT_EQ(in_place.model, kColorModelCmy);
    EXPECT_EQ(in_place.components[0], 0.0);
    EXPECT_EQ(in_place.components[1], 1.0);
}

TEST(Convert_Color, ReportsTheFirstFailingCheckAndWritesNothing) {
    const ColorTriple good{kColorModelRgb, {0.2, 0.4, 0.6}};
    const ColorTriple bad_model{4, {0.2, 0.4, 0.6}};
    struct Row {
        const char* name;
        const ColorTriple* source;
        int target;
        bool with_result;
        int expected;
    } rows[] = {
        {"no result record, whatever else", nullptr, 5, false, kConvertColorNoResult},
        {"no source record", nullptr, kColorModelRgb, true, kConvertColorBadSource},
        {"no source record before a bad target", nullptr, 5, true, kConvertColorBadSource},
        {"target model 5", &good, 5, true, kConvertColorBadTarget},
        {"target model -1", &good, -1, true, kConvertColorBadTarget},
        {"source model 4", &bad_model, kColorModelHsv, true, kConvertColorBadSource},
        {"bad target before bad source model", &bad_model, 3, true, kConvertColorBadTarget},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ColorTriple result{9, {9, 9, 9}};
        quillon::test::StderrCapture capture;
        EXPECT_EQ(Convert_Color(row.source, row.target, row.with_result ? &result : nullptr), row.expected);
        EXPECT_EQ(capture.Take(), "");
        EXPECT_EQ(result.model, 9);
        EXPECT_EQ(result.components[0], 9);
    }
}

TEST(Convert_Color, AnImpossibleHueGivesAZeroColourAndSuccess) {
    for (int target : {kColorModelRgb, kColorModelCmy}) {
        SCOPED_TRACE(target);
        const ColorTriple source{kColorModelHsv, {kNaN, 0.5, 0.5}};
        ColorTriple result{9, {9, 9, 9}};
        quillon::test::StderrCapture capture;
        EXPECT_EQ(Convert_Color(&source, target, &result), kConvertColorSuccess);
        EXPECT_EQ(capture.Take(), kImpossibleRegion);
        EXPECT_EQ(result.model, target);
        // Zero in either model: the failed step yields no colour, so CMY is not the complement of it.
        EXPECT_EQ(result.components[0], 0.0);
        EXPECT_EQ(result.components[1], 0.0);
        EXPECT_EQ(result.components[2], 0.0);
    }
}

// RGB to HSV and back, and RGB to CMY and back, over a grid of 21 steps per channel.
TEST(Convert_Color, RoundTripsOverAnRgbGrid) {
    double worst_hsv = 0.0, worst_cmy = 0.0;
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 20; ++j) {
            for (int k = 0; k <= 20; ++k) {
                const ColorTriple rgb{kColorModelRgb, {i / 20.0, j / 20.0, k / 20.0}};
                ColorTriple hsv{}, back{}, cmy{}, back_from_cmy{};
                ASSERT_EQ(Convert_Color(&rgb, kColorModelHsv, &hsv), 0);
                ASSERT_EQ(Convert_Color(&hsv, kColorModelRgb, &back), 0);
                ASSERT_EQ(Convert_Color(&rgb, kColorModelCmy, &cmy), 0);
                ASSERT_EQ(Convert_Color(&cmy, kColorModelRgb, &back_from_cmy), 0);
                for (int c = 0; c < 3; ++c) {
                    worst_hsv = std::max(worst_hsv, std::fabs(back.components[c] - rgb.components[c]));
                    worst_cmy = std::max(worst_cmy, std::fabs(back_from_cmy.components[c] - rgb.components[c]));
                }
            }
        }
    }
    // Measured: 1.05e-15 through HSV (hue to degrees and back to sextants costs a few units in the
    // last place), 1.1e-16 through CMY (one rounding of 1 - x).
    EXPECT_LE(worst_hsv, 2e-15);
    EXPECT_LE(worst_cmy, 1.2e-16);
}

}  // namespace
