// Integer hue-lightness-saturation model on the 0..240 scale of the platform's colour dialog.
//
// The hexcone HLS model (Foley and van Dam, Computer Graphics, section 13.3.5) in integer form. Hue
// is a circle of 240 steps with red at 0, green at 80 and blue at 160; lightness L and saturation S
// run 0..240; channels 0..255. With m2 the top and m1 = 2L - m2 the bottom of a channel's range,
// each channel follows the same trapezoid over its own hue (the hue shifted by +80 for red, 0 for
// green, -80 for blue): a ramp up from m1 to m2 over one sixth of the circle, m2 for two sixths,
// a ramp down over one sixth, m1 for the remaining two.
//
// Every division truncates toward zero, and the rounding terms (+120, +20, + half the divisor) are
// part of the model: the numbers the colour dialog shows depend on each of them.
// Levels are computed in signed 64-bit arithmetic, so lightness or saturation above 240 gives
// levels beyond the scale that are then clamped, never wrapped into an 8-bit channel.
#include <quillon/colour.h>

#include <algorithm>

namespace {

constexpr long long kHalfHls = kHlsMax / 2;  // 120: mid lightness, and the rounding term of /240
constexpr long long kRgbSum = 2 * kRgbMax;   // 510: the largest max + min of two channels

// Fractions of the 240-step hue circle. A channel's trapezoid rises over [0, sixth), stays high
// over [sixth, half) and falls over [half, two thirds); red, green and blue are a third apart.
constexpr long long kHueSixth = kHlsMax / 6;          // 40
constexpr long long kHueThird = kHlsMax / 3;          // 80
constexpr long long kHueHalf = kHlsMax / 2;           // 120
constexpr long long kHueTwoThirds = 2 * kHlsMax / 3;  // 160

// Level of one channel on the 0..240 scale for its own hue; hue values above 240 have one turn
// taken off. Signed, so that off-scale m1 and m2 give off-scale levels rather than wrapped ones.
long long ChannelLevel(long long low, long long high, long long hue) {
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHueSixth) return low + ((high - low) * hue + kHueSixth / 2) / kHueSixth;
    if (hue < kHueHalf) return high;
    if (hue < kHueTwoThirds) return low + ((high - low) * (kHueTwoThirds - hue) + kHueSixth / 2) / kHueSixth;
    return low;
}

uint32_t ClampedByte(long long level) { return static_cast<uint32_t>(std::clamp<long long>(level, 0, kRgbMax)); }

// A 0..240 level on the 0..255 channel scale, rounded to nearest and clamped.
uint32_t ChannelByte(long long level) { return ClampedByte((level * kRgbMax + kHalfHls) / kHlsMax); }

uint32_t Pack(uint32_t red, uint32_t green, uint32_t blue) { return red | (green << 8) | (blue << 16); }

}  // namespace

extern "C" {

uint16_t HlsChannelFromHue(uint16_t low, uint16_t high, uint16_t hue) {
    return static_cast<uint16_t>(ChannelLevel(low, high, hue));
}

uint32_t HlsToColorRef(uint16_t hue, uint16_t lightness, uint16_t saturation) {
    const long long l = lightness, s = saturation;
    if (s == 0) {
        const uint32_t grey = ClampedByte(l * kRgbMax / kHlsMax);  // no rounding term: 120 gives 127
        return Pack(grey, grey, grey);
    }
    const long long m2 =
        l <= kHalfHls ? (l * (kHlsMax + s) + kHalfHls) / kHlsMax : l + s - (l * s + kHalfHls) / kHlsMax;
    const long long m1 = 2 * l - m2;
    // hue - 80 wraps in 16 bits below 0 and, still above 240 after one turn, falls in the m1 part of
    // the trapezoid: the level hue + 160 gives. hue + 80 is kept in 16 bits alike.
    const uint16_t red_hue = static_cast<uint16_t>(hue + kHueThird);
    const uint16_t blue_hue = static_cast<uint16_t>(hue - kHueThird);
    return Pack(ChannelByte(ChannelLevel(m1, m2, red_hue)), ChannelByte(ChannelLevel(m1, m2, hue)),
                ChannelByte(ChannelLevel(m1, m2, blue_hue)));
}

}  // extern "C"

CColorHLS::~CColorHLS() = default;

void CColorHLS::SetHls(uint8_t hue_in, uint8_t lightness_in, uint8_t saturation_in) {
    hue = hue_in;
    lightness = lightness_in;
    saturation = saturation_in;
}

void CColorHLS::SetRgb(uint8_t red_in, uint8_t green_in, uint8_t blue_in) {
    red = red_in;
    green = green_in;
    blue = blue_in;
}

void CColorHLS::UpdateRgbFromHls() {
    const uint32_t packed = HlsToColorRef(hue, lightness, saturation);
    red = static_cast<uint8_t>(packed & 0xff);
    green = static_cast<uint8_t>((packed >> 8) & 0xff);
    blue = static_cast<uint8_t>((packed >> 16) & 0xff);
}

void CColorHLS::UpdateHlsFromRgb() {
    const int r = red, g = green, b = blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int sum = max + min;
    const int l = (sum * kHlsMax + kRgbMax) / static_cast<int>(kRgbSum);
    lightness = static_cast<uint8_t>(l);
    if (max == min) {
        saturation = 0;
        hue = kHlsUndefinedHue;
        return;
    }
    const int range = max - min;
    // Saturation is the range over the double-cone's width at this lightness; max == min is excluded
    // above, so neither divisor is 0.
    const int width = l <= kHalfHls ? sum : static_cast<int>(kRgbSum) - sum;
    saturation = static_cast<uint8_t>((range * kHlsMax + width / 2) / width);

    // Distance of each channel below the maximum as a hue step of at most one sixth (0..40), rounded.
    const int sixth = static_cast<int>(kHueSixth);
    const int delta_red = ((max - r) * sixth + range / 2) / range;
    const int delta_green = ((max - g) * sixth + range / 2) / range;
    const int delta_blue = ((max - b) * sixth + range / 2) / range;
    // Around the largest channel's own hue (red 0, green 80, blue 160), toward the larger of the other
    // two. The tests run in this order, so a tie between red and green takes red's form.
    int h = 0;
    if (r == max) {
        h = delta_blue - delta_green;
    } else if (g == max) {
        h = static_cast<int>(kHueThird) + delta_red - delta_blue;
    } else {
        h = static_cast<int>(kHueTwoThirds) + delta_green - delta_red;
    }
    if (h < 0) h += kHlsMax;
    if (h > kHlsMax) h -= kHlsMax;
    hue = static_cast<uint8_t>(h);
}
