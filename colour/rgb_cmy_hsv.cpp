// Floating colour models: RGB, CMY and HSV with components in 0..1, the HSV hue in degrees.
//
// HSV is the hexcone model (Smith, "Color gamut transform pairs", SIGGRAPH 1978): value v is the
// largest of r, g, b, saturation s = (max - min) / max, and the hue h in degrees places the colour
// on the hexagon, red at 0, green at 120, blue at 240. Going back, the hue circle splits into six
// sextants i = floor(h / 60) with fraction f inside; each channel is one of the four levels
//   v,  p = (1 - s) v,  q = (1 - f s) v,  t = (1 - (1 - f) s) v,
// chosen per sextant by kSextantLevels. CMY is the complement of RGB, channel by channel.
//
// Convert_Color composes these steps along a fixed path per model pair (kConversionPath), so a copy
// stays a copy: CMY to CMY is not complemented twice.
#include <quillon/colour.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <quillon/se_validation.h>

namespace {

constexpr double kDegreesPerTurn = 360.0;
constexpr double kDegreesPerSextant = 60.0;
// The defining value of 1/60 used to turn degrees into sextants; results depend on its last bit,
// so it is not to be rewritten as a division.
constexpr double kSextantsPerDegree = 0.016666666666666666;
constexpr int kSextants = 6;

constexpr char kImpossibleRegionMessage[] =
    "[SEDRIS_CONVERSIONS] HSV_to_RGB: mathematically impossible invalid region!\n";

enum Level { kV, kP, kQ, kT };
// Red, green and blue levels of each hue sextant, 0 (red to yellow) to 5 (magenta to red).
constexpr Level kSextantLevels[kSextants][3] = {
    {kV, kT, kP}, {kQ, kV, kP}, {kP, kV, kT}, {kP, kQ, kV}, {kT, kP, kV}, {kV, kP, kQ},
};

// HSV to RGB into rgb[3]. Returns false, with the message written and rgb untouched, when the hue
// falls in no sextant.
bool HsvToRgb(double h, double s, double v, double rgb[3]) {
    if (s == 0.0) {
        rgb[0] = rgb[1] = rgb[2] = v;
        return true;
    }
    double turn = std::fmod(h, kDegreesPerTurn);
    if (turn < 0.0) turn += kDegreesPerTurn;  // may round up to exactly 360 for a tiny negative remainder
    const double sextants = turn * kSextantsPerDegree;
    const double whole = std::floor(sextants);
    // Compared as a double: converting a NaN or 6.0 to a table index would read past the table.
    if (!(whole >= 0.0 && whole < kSextants)) {
        std::fputs(kImpossibleRegionMessage, SE_ErrorStream());
        return false;
    }
    const int i = static_cast<int>(whole);
    const double f = sextants - whole;
    const double levels[4] = {v, (1.0 - s) * v, (1.0 - f * s) * v, (1.0 - (1.0 - f) * s) * v};
    for (int c = 0; c < 3; ++c) rgb[c] = levels[kSextantLevels[i][c]];
    return true;
}

void RgbToHsv(const double rgb[3], double hsv[3]) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    hsv[2] = max;
    if (max == min) {
        hsv[1] = 0.0;
        hsv[0] = std::numeric_limits<double>::infinity();  // a grey has no hue
        return;
    }
    const double delta = max - min;
    hsv[1] = delta / max;
    double h = 0.0;
    if (max == r) {
        h = (g - b) / delta;  // between yellow (+1) and magenta (-1)
    } else if (max == g) {
        h = (b - r) / delta + 2.0;
    } else {
        h = (r - g) / delta + 4.0;
    }
    h *= kDegreesPerSextant;
    if (h < 0.0) h += kDegreesPerTurn;
    hsv[0] = h;
}

void Complement(double c[3]) {
    for (int k = 0; k < 3; ++k) c[k] = 1.0 - c[k];
}

// The steps from one model to another, in order; kCopy ends a path.
enum Step { kCopy, kComplement, kHsvToRgb, kRgbToHsv };
constexpr int kModels = 3;
constexpr Step kConversionPath[kModels][kModels][2] = {
    // to RGB                   to CMY                       to HSV
    {{kCopy, kCopy}, {kComplement, kCopy}, {kRgbToHsv, kCopy}},        // from RGB
    {{kComplement, kCopy}, {kCopy, kCopy}, {kComplement, kRgbToHsv}},  // from CMY
    {{kHsvToRgb, kCopy}, {kHsvToRgb, kComplement}, {kCopy, kCopy}},    // from HSV
};

bool ValidModel(int model) { return model >= kColorModelRgb && model <= kColorModelHsv; }

}  // namespace

extern "C" {

void RGB_to_HSV(double red, double green, double blue, double* hue, double* saturation, double* value) {
    const double rgb[3] = {red, green, blue};
    double hsv[3];
    RgbToHsv(rgb, hsv);
    *hue = hsv[0];
    *saturation = hsv[1];
    *value = hsv[2];
}

void HSV_to_RGB(double hue, double saturation, double value, double* red, double* green, double* blue) {
    double rgb[3];
    if (!HsvToRgb(hue, saturation, value, rgb)) return;
    *red = rgb[0];
    *green = rgb[1];
    *blue = rgb[2];
}

void CMY_RGB_Complement(double first, double second, double third, double* first_out, double* second_out,
                        double* third_out) {
    double c[3] = {first, second, third};
    Complement(c);
    *first_out = c[0];
    *second_out = c[1];
    *third_out = c[2];
}

int Convert_Color(const ColorTriple* source, int target_model, ColorTriple* result) {
    if (result == nullptr) return kConvertColorNoResult;
    if (source == nullptr) return kConvertColorBadSource;
    if (!ValidModel(target_model)) return kConvertColorBadTarget;
    if (!ValidModel(source->model)) return kConvertColorBadSource;

    ColorTriple local{target_model, {source->components[0], source->components[1], source->components[2]}};
    for (const Step step : kConversionPath[source->model][target_model]) {
        double* c = local.components;
        switch (step) {
        case kCopy: break;
        case kComplement: Complement(c); break;
        case kRgbToHsv: {
            const double rgb[3] = {c[0], c[1], c[2]};
            RgbToHsv(rgb, c);
            break;
        }
        case kHsvToRgb: {
            double rgb[3];
            if (!HsvToRgb(c[0], c[1], c[2], rgb)) {
                // No colour came out: the result is defined as all zero, and not complemented.
                local.components[0] = local.components[1] = local.components[2] = 0.0;
                *result = local;
                return kConvertColorSuccess;
            }
            c[0] = rgb[0];
            c[1] = rgb[1];
            c[2] = rgb[2];
            break;
        }
        }
    }
    *result = local;
    return kConvertColorSuccess;
}

}  // extern "C"
