// The colour converter's four models, each three bytes: red-green-blue and cyan-magenta-yellow
// on 0..255, hue-saturation-brightness and hue-lightness-saturation on the platform colour
// dialog's scale (hue 0..239, the others 0..240). HSB goes through the library's floating HSV,
// HLS through the integer CColorHLS.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <quillon/colour.h>

namespace quillon {

enum ColourModel { kModelRgb = 0, kModelCmy = 1, kModelHsb = 2, kModelHls = 3 };

using ColourBytes = std::array<std::uint8_t, 3>;

// "Red", "Green", "Blue" and so on: the names of a model's three fields.
std::array<std::string, 3> ChannelNames(int model);

struct ColourConversion {
    ColourBytes input;  // as converted: HSB input is clamped to 239, 240, 240 first
    ColourBytes output;
    ColourBytes swatch;  // the input colour in red, green, blue
    int status;          // of the library's conversion, which the dialog does not show
};

// Converts three bytes of one model into another. `hls` is the scratch record the HLS model
// works in (its last state stays there, as the dialog keeps it). Bytes come from values truncated
// toward zero.
ColourConversion ConvertColour(int input_model, ColourBytes input, int output_model, CColorHLS& hls);

// The normalised values of three bytes in parentheses: "(1.0000, 0.0000, 0.0000)" for RGB and
// CMY; for HSB and HLS the hue in degrees with two decimals, "(360.00, 1.0000, 1.0000)".
std::string DecimalText(int model, ColourBytes bytes);

// The Info button's table of ranges and notes, tab-aligned.
std::string ColourInfoText();

}  // namespace quillon
