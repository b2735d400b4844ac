// The measurement converters' rules without any window: lengths through metres and the factor
// rows, the dial's line end and the pointer's angle, and the colour models of the colour dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "angle_dial.h"
#include "colour_models.h"
#include "linear_units.h"

namespace quillon {
namespace {

// ---- Lengths ---------------------------------------------------------------------------------

TEST(LinearUnits, convertThroughMetresWithTheFootExactly0_3048) {
    const struct Row {
        const char* name;
        int from, to;
        double value, expected, tolerance;
    } rows[] = {
        {"a foot is 0.3048 m", kFeet, kMeters, 1, 0.3048, 0},
        {"an inch is 2.54 cm", kInches, kMeters, 1, 0.0254, 1e-17},
        {"a mile is 1609.344 m", kMiles, kMeters, 1, 1609.344, 0},
        {"a nautical mile is 1852 m", kNauticalMiles, kMeters, 1, 1852, 0},
        {"a yard is 0.9144 m", kYards, kMeters, 1, 0.9144, 1e-15},
        {"a kilometre in inches", kKilometers, kInches, 1, 1000 / 0.0254, 1e-9},
        {"a mile in centimetres", kMiles, kCentimeters, 1, 160934.4, 1e-9},
        {"a metre in nautical miles", kMeters, kNauticalMiles, 1852, 1, 1e-15},
        {"a yard in feet", kYards, kFeet, 1, 3, 1e-15},
        {"equal units copy the value exactly", kInches, kInches, 0.1, 0.1, 0},
        {"negative lengths convert too", kFeet, kMeters, -10, -3.048, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(ConvertLength(row.from, row.to, row.value), row.expected, row.tolerance);
    }
}

TEST(LinearUnits, factorRowsGiveFourDecimalsNearOneAndMoreOrFewerBeyond) {
    const struct Row {
        int in, out;
        const char *first, *first_units, *second, *second_units;
    } rows[] = {
        {kFeet, kMeters, "3.2808", "ft/m", "0.3048", "m/ft"},
        {kMeters, kMeters, "1.0000", "m/m", "1.0000", "m/m"},
        {kInches, kMeters, "39.370", "in/m", "0.02540", "m/in"},
        {kMiles, kMeters, "0.0006214", "mi/m", "1609.3", "m/mi"},
        {kMiles, kCentimeters, "0.000006214", "mi/cm", "160934", "cm/mi"},
        {kKilometers, kInches, "0.00002540", "km/in", "39370", "in/km"},
        {kNauticalMiles, kMeters, "0.0005400", "n.mi/m", "1852.0", "m/n.mi"},
        {kYards, kFeet, "0.3333", "yd/ft", "3.0000", "ft/yd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.second_units));
        const FactorRows rows_shown = FactorRowsFor(row.in, row.out);
        EXPECT_EQ(rows_shown.first, row.first);
        EXPECT_EQ(rows_shown.first_units, row.first_units);
        EXPECT_EQ(rows_shown.second, row.second);
        EXPECT_EQ(rows_shown.second_units, row.second_units);
    }
}

// ---- The dial --------------------------------------------------------------------------------

TEST(AngleDial, theLineEndsThirtyThreePixelsOutCutTowardZero) {
    constexpr double kDegree = std::numbers::pi / 180;
    const struct Row {
        const char* name;
        double degrees;
        DialOffset expected;
    } rows[] = {
        {"0 lies on the zero line", 0, {33, 0}},
        {"90 points straight up", 90, {0, 33}},
        {"180: the sine's 4e-15 is cut to 0", 180, {-33, 0}},
        {"135: both 23.33, cut to 23", 135, {-23, 23}},
        {"270 points down", 270, {0, -33}},
        {"-45 as 315", -45, {23, -23}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DialLineEnd(row.degrees * kDegree), row.expected);
    }
}

TEST(AngleDial, aDragSweepsTheFullTurnAndAClickTheNearestWayRound) {
    constexpr double kPi = std::numbers::pi;
    const struct Row {
        const char* name;
        int x, y;
        std::optional<double> drag, click;
    } rows[] = {
        {"below the centre: 270 by drag, -90 by click", 105, 60, 1.5 * kPi, -0.5 * kPi},
        {"right of the centre is 0", 130, 40, 0, 0},
        {"left of the centre is pi either way", 80, 40, kPi, kPi},
        {"above the centre", 105, 20, 0.5 * kPi, 0.5 * kPi},
        {"the centre itself: atan2 of zeros", 105, 40, 0, 0},
        {"the frame's left edge is outside", 70, 40, std::nullopt, std::nullopt},
        {"the frame's bottom edge is outside", 105, 75, std::nullopt, std::nullopt},
        {"just inside the corner", 139, 74, 2 * kPi + std::atan2(-34, 34), std::atan2(-34, 34)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto drag = PointerAngle(row.x, row.y, PointerRule::Drag);
        const auto click = PointerAngle(row.x, row.y, PointerRule::Click);
        ASSERT_EQ(drag.has_value(), row.drag.has_value());
        ASSERT_EQ(click.has_value(), row.click.has_value());
        if (row.drag) {
            EXPECT_DOUBLE_EQ(*drag, *row.drag);
            EXPECT_DOUBLE_EQ(*click, *row.click);
        }
    }
}

// ---- Colours ---------------------------------------------------------------------------------

TEST(ColourModels, convertBetweenTheFourModelsTruncatingToBytes) {
    const struct Row {
        const char* name;
        int in_model;
        ColourBytes in;
        int out_model;
        ColourBytes out;
        ColourBytes swatch;
    } rows[] = {
        {"red to CMY", kModelRgb, {255, 0, 0}, kModelCmy, {0, 255, 255}, {255, 0, 0}},
        {"red to HSB", kModelRgb, {255, 0, 0}, kModelHsb, {0, 240, 240}, {255, 0, 0}},
        {"red to HLS", kModelRgb, {255, 0, 0}, kModelHls, {0, 120, 240}, {255, 0, 0}},
        // clang-format off
        {"green to HSB: 120 x 239/360 = 79.67, cut to 79", kModelRgb, {0, 255, 0}, kModelHsb, {79, 240, 240},
         // clang-format on
         {0, 255, 0}},
        {"green to HLS", kModelRgb, {0, 255, 0}, kModelHls, {80, 120, 240}, {0, 255, 0}},
        {"blue to HSB", kModelRgb, {0, 0, 255}, kModelHsb, {159, 240, 240}, {0, 0, 255}},
        // clang-format off
        {"grey to HSB: the undefined hue shows as 0; 128/255 of 240 is 120.5", kModelRgb, {128, 128, 128}, kModelHsb, {0, 0, 120},
         // clang-format on
         {128, 128, 128}},
        {"CMY 0,255,255 is red", kModelCmy, {0, 255, 255}, kModelRgb, {255, 0, 0}, {255, 0, 0}},
        {"HSB red back to RGB", kModelHsb, {0, 240, 240}, kModelRgb, {255, 0, 0}, {255, 0, 0}},
        {"HLS red back to RGB", kModelHls, {0, 120, 240}, kModelRgb, {255, 0, 0}, {255, 0, 0}},
        {"RGB to RGB keeps these bytes", kModelRgb, {30, 144, 255}, kModelRgb, {30, 144, 255}, {30, 144, 255}},
        // The defining 1/255 (0.00392156862745098) is a hair below the true one, so a few bytes
        // come back one lower from a round trip through 0..1 and truncation: 24 of the 256.
        {"RGB to RGB: 33 comes back as 32", kModelRgb, {33, 37, 0}, kModelRgb, {32, 36, 0}, {32, 36, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CColorHLS hls;
        const ColourConversion c = ConvertColour(row.in_model, row.in, row.out_model, hls);
        EXPECT_EQ(c.output, row.out);
        EXPECT_EQ(c.swatch, row.swatch);
        EXPECT_EQ(c.input, row.in);
        EXPECT_EQ(c.status, 0);
    }
}

TEST(ColourModels, hsbInputIsClampedToItsScaleBeforeConverting) {
    CColorHLS hls;
    const ColourConversion c = ConvertColour(kModelHsb, {250, 250, 250}, kModelRgb, hls);
    EXPECT_EQ(c.input, (ColourBytes{239, 240, 240}));
    EXPECT_EQ(c.output, (ColourBytes{255, 0, 0})) << "hue 239 steps is 360 degrees: red";
    EXPECT_EQ(DecimalText(kModelHsb, c.input), "(360.00, 1.0000, 1.0000)");
}

TEST(ColourModels, decimalTextsNormaliseAndGiveTheHueInDegrees) {
    EXPECT_EQ(DecimalText(kModelRgb, {255, 0, 0}), "(1.0000, 0.0000, 0.0000)");
    EXPECT_EQ(DecimalText(kModelCmy, {0, 128, 255}), "(0.0000, 0.5020, 1.0000)");
    EXPECT_EQ(DecimalText(kModelHsb, {80, 120, 240}), "(120.50, 0.5000, 1.0000)");
    EXPECT_EQ(DecimalText(kModelHls, {0, 0, 0}), "(0.00, 0.0000, 0.0000)");
}

TEST(ColourModels, infoIsTheTableOfRangesAndTheNotes) {
    EXPECT_EQ(ColourInfoText(),
              "Color Band\t\tRanges\n-------------------\t\t--------------\n"
              "Red, Green, Blue\t\t(0 to 255)\nCyan, Magenta, Yellow\t(0 to 255)\n"
              "Hue\t\t\t(0 to 239)\nSaturation\t\t(0 to 240)\nBrightness\t\t(0 to 240)\n"
              "Lightness\t\t\t(0 to 240)\n\nNote: These min/max values corrospond\n"
              "to Microsoft's color convention.\n\nMicrosoft's Color Dialog uses\n"
              "Hue-Lightness-Saturation\nSEDRIS conversion calculations use\n"
              "Hue-Saturation-Value (Brightness)\n\nDecimal values shown in parentheses\n"
              "show the normalized ranges (0.0 to 1.0)\nfor colors.  The Hue decimal value\n"
              "is the only exception, which is shown\nranging from 0.0 to 360.0, representing\n"
              "an angle in degrees, around the hex-cone\nBasic values are:\n\tRED\t= 0.0\n"
              "\tGREEN\t= 120.0\n\tBLUE\t= 240.0\n");
}

TEST(ColourModels, eachModelNamesItsThreeFields) {
    EXPECT_EQ(ChannelNames(kModelRgb), (std::array<std::string, 3>{"Red", "Green", "Blue"}));
    EXPECT_EQ(ChannelNames(kModelCmy), (std::array<std::string, 3>{"Cyan", "Magenta", "Yellow"}));
    EXPECT_EQ(ChannelNames(kModelHsb), (std::array<std::string, 3>{"Hue", "Saturation", "Brightness"}));
    EXPECT_EQ(ChannelNames(kModelHls), (std::array<std::string, 3>{"Hue", "Lightness", "Saturation"}));
}

}  // namespace
}  // namespace quillon
