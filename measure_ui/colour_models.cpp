#include "colour_models.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillon {

namespace {

// The defining values of the scales; they must not be "improved" to divisions.
constexpr double kPerByte = 0.00392156862745098;           // 1/255
constexpr double kPerHlsStep = 0.004166666666666667;       // 1/240
constexpr double kDegreesPerHueStep = 1.506276150627615;   // 360/239
constexpr double kHueStepsPerDegree = 0.6638888888888889;  // 239/360

// A model's component (0..1, or a hue in steps) as a byte, cut toward zero. The models keep
// their components in range; the guard keeps a stray value from being undefined.
std::uint8_t ToByte(double value) {
    if (!(value >= 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<std::uint8_t>(value);
}

ColourBytes ToBytes(const ColorTriple& c, double scale) {
    return {ToByte(c.components[0] * scale), ToByte(c.components[1] * scale), ToByte(c.components[2] * scale)};
}

// The source record of the library's conversion for the input bytes (which HSB clamps first).
ColorTriple SourceOf(int model, ColourBytes& bytes, CColorHLS& hls) {
    switch (model) {
    case kModelCmy: return {kColorModelCmy, {bytes[0] * kPerByte, bytes[1] * kPerByte, bytes[2] * kPerByte}};
    case kModelHsb:
        bytes = {std::min<std::uint8_t>(bytes[0], 239), std::min<std::uint8_t>(bytes[1], 240),
                 std::min<std::uint8_t>(bytes[2], 240)};
        return {kColorModelHsv, {bytes[0] * kDegreesPerHueStep, bytes[1] * kPerHlsStep, bytes[2] * kPerHlsStep}};
    case kModelHls:
        hls.SetHls(bytes[0], bytes[1], bytes[2]);
        hls.UpdateRgbFromHls();
        return {kColorModelRgb, {hls.red * kPerByte, hls.green * kPerByte, hls.blue * kPerByte}};
    default: return {kColorModelRgb, {bytes[0] * kPerByte, bytes[1] * kPerByte, bytes[2] * kPerByte}};
    }
}

std::string Fixed(double value, int decimals) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, end.ptr);
}

}  // namespace

std::array<std::string, 3> ChannelNames(int model) {
    switch (model) {
    case kModelCmy: return {"Cyan", "Magenta", "Yellow"};
    case kModelHsb: return {"Hue", "Saturation", "Brightness"};
    case kModelHls: return {"Hue", "Lightness", "Saturation"};
    default: return {"Red", "Green", "Blue"};
    }
}

ColourConversion ConvertColour(int input_model, ColourBytes input, int output_model, CColorHLS& hls) {
    ColourConversion c{};
    const ColorTriple source = SourceOf(input_model, input, hls);
    c.input = input;

    // The library has no HLS: it gives RGB, and CColorHLS goes the last step.
    const int target = output_model == kModelCmy   ? kColorModelCmy
                       : output_model == kModelHsb ? kColorModelHsv
                                                   : kColorModelRgb;
    ColorTriple result{};
    c.status = Convert_Color(&source, target, &result);
    switch (output_model) {
    case kModelHsb: {
        // A grey's hue is undefined (positive infinity); it shows as 0.
        const double hue = std::isinf(result.components[0]) ? 0 : result.components[0] * kHueStepsPerDegree;
        c.output = {ToByte(hue), ToByte(result.components[1] * 240), ToByte(result.components[2] * 240)};
        break;
    }
    case kModelHls: {
        const ColourBytes rgb = ToBytes(result, 255);
        hls.SetRgb(rgb[0], rgb[1], rgb[2]);
        hls.UpdateHlsFromRgb();
        c.output = {hls.hue, hls.lightness, hls.saturation};
        break;
    }
    default: c.output = ToBytes(result, 255); break;
    }

    ColorTriple swatch{};
    Convert_Color(&source, kColorModelRgb, &swatch);
    c.swatch = ToBytes(swatch, 255);
    return c;
}

std::string DecimalText(int model, ColourBytes b) {
    if (model == kModelHsb || model == kModelHls)
        return std::string("(") + Fixed(b[0] * kDegreesPerHueStep, 2) + ", " + Fixed(b[1] * kPerHlsStep, 4) + ", " +
               Fixed(b[2] * kPerHlsStep, 4) + ")";
    return std::string("(") + Fixed(b[0] * kPerByte, 4) + ", " + Fixed(b[1] * kPerByte, 4) + ", " +
           Fixed(b[2] * kPerByte, 4) + ")";
}

std::string ColourInfoText() {
    return "Color Band\t\tRanges\n"
           "-------------------\t\t--------------\n"
           "Red, Green, Blue\t\t(0 to 255)\n"
           "Cyan, Magenta, Yellow\t(0 to 255)\n"
           "Hue\t\t\t(0 to 239)\n"
           "Saturation\t\t(0 to 240)\n"
           "Brightness\t\t(0 to 240)\n"
           "Lightness\t\t\t(0 to 240)\n"
           "\nNote: These min/max values corrospond\n"
           "to Microsoft's color convention.\n\n"
           "Microsoft's Color Dialog uses\n"
           "Hue-Lightness-Saturation\n"
           "SEDRIS conversion calculations use\n"
           "Hue-Saturation-Value (Brightness)\n\n"
           "Decimal values shown in parentheses\n"
           "show the normalized ranges (0.0 to 1.0)\n"
           "for colors.  The Hue decimal value\n"
           "is the only exception, which is shown\n"
           "ranging from 0.0 to 360.0, representing\n"
           "an angle in degrees, around the hex-cone\n"
           "Basic values are:\n"
           "\tRED\t= 0.0\n"
           "\tGREEN\t= 120.0\n"
           "\tBLUE\t= 240.0\n";
}

}  // namespace quillon
