/*
 * Colour models.
 *
 * Two independent sets of conversions:
 *
 * 1. An integer hue-lightness-saturation model on the scale of the platform's colour dialog: hue,
 *    lightness and saturation 0..240, red, green and blue 0..255. HlsToColorRef and the C++ class
 *    CColorHLS convert both ways with integer arithmetic (every division truncates toward zero), so
 *    a round trip RGB -> HLS -> RGB can move a channel by a few levels.
 * 2. Floating conversions between RGB, CMY and HSV with every component in 0..1, except the HSV hue,
 *    which is in degrees 0..360. An undefined hue (a grey) is positive infinity.
 *
 * Nothing here keeps state. The only diagnostic is HSV_to_RGB's "impossible region" message on
 * SE_ErrorStream().
 */
#ifndef QUILLON_COLOUR_H
#define QUILLON_COLOUR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Integer HLS model (0..240) ---------------------------------------------------------------- */

enum {
    kHlsMax = 240,         /* top of the hue, lightness and saturation scale */
    kRgbMax = 255,         /* top of each 8-bit channel */
    kHlsUndefinedHue = 160 /* the hue given to a grey */
};

/* Level (0..240 for arguments on the 0..240 scale) of one channel whose hue, measured from that
 * channel's own start, is hue: a ramp from low up to high over hues 0..40, high over 40..120, a ramp
 * back down over 120..160, low beyond. A hue above 240 has 240 subtracted once first. */
uint16_t HlsChannelFromHue(uint16_t low, uint16_t high, uint16_t hue);

/* The RGB colour of hue, lightness and saturation on the 0..240 scale, packed with red in bits 0-7,
 * green in bits 8-15 and blue in bits 16-23 (the platform's colour reference layout). A saturation of 0 is
 * a grey of lightness x 255 / 240 (no rounding term: lightness 120 gives 127). Lightness or
 * saturation above 240 is off the scale; the channel levels it produces are clamped to 0..255,
 * never wrapped. Hues are taken as on a circle of 240 (hue - 80 wraps in unsigned 16-bit arithmetic,
 * and lands where hue + 160 would). */
uint32_t HlsToColorRef(uint16_t hue, uint16_t lightness, uint16_t saturation);

/* ---- Floating RGB, CMY and HSV ----------------------------------------------------------------- */

/* Colour models of a ColorTriple. */
enum { kColorModelRgb = 0, kColorModelCmy = 1, kColorModelHsv = 2 };

/* A colour in one model: RGB (red, green, blue in 0..1), CMY (cyan, magenta, yellow in 0..1) or HSV
 * (hue in degrees 0..360, saturation and value in 0..1). */
typedef struct ColorTriple {
    int model;
    double components[3];
} ColorTriple;

/* Status of Convert_Color. */
enum {
    kConvertColorSuccess = 0,   /* the whole result record (model and components) is written */
    kConvertColorNoResult = 1,  /* result is null */
    kConvertColorBadSource = 2, /* source is null, or its model is not RGB, CMY or HSV */
    kConvertColorBadTarget = 3  /* target_model is not RGB, CMY or HSV */
};

/* Converts source into target_model and writes the whole result record. The checks run in this
 * order: result, source, target_model, the source's model; on a failure the result is untouched
 * and nothing is printed. When HSV_to_RGB meets an impossible hue (see there) the conversion still
 * returns success, with the message printed and every result component 0. source and result may
 * be the same record. */
int Convert_Color(const ColorTriple* source, int target_model, ColorTriple* result);

/* RGB (0..1 each) to HSV: value is the largest component, saturation (max - min) / max. A grey
 * (all three equal) has saturation 0 and hue positive infinity, the undefined hue. Hue in degrees
 * 0..360 (red 0, green 120, blue 240). The outputs must not be null. */
void RGB_to_HSV(double red, double green, double blue, double* hue, double* saturation, double* value);

/* HSV to RGB (0..1 each). Saturation 0 gives the grey of value whatever the hue. Any hue is taken
 * modulo 360 (-60 is 300, 360 is 0). A hue that lands in no sextant, which only a hue that is not
 * finite, or one a hair below a multiple of 360 whose remainder rounds up to 360, can cause, writes
 * "[SEDRIS_CONVERSIONS] HSV_to_RGB: mathematically impossible invalid region!\n" to
 * SE_ErrorStream() and leaves the outputs unchanged. The outputs must not be null. */
void HSV_to_RGB(double hue, double saturation, double value, double* red, double* green, double* blue);

/* Each output is 1 minus its input: RGB to CMY and CMY to RGB alike. The outputs must not be null. */
void CMY_RGB_Complement(double first, double second, double third, double* first_out, double* second_out,
                        double* third_out);

#ifdef __cplusplus
} /* extern "C" */

/* A colour held both as integer hue, lightness and saturation (0..240) and as red, green and blue
 * bytes (0..255). The Set operations store one triple; the Update operations compute the other
 * triple from it. Every field starts at 0. */
class CColorHLS {
public:
    virtual ~CColorHLS();

    void SetHls(uint8_t hue_in, uint8_t lightness_in, uint8_t saturation_in);
    void SetRgb(uint8_t red_in, uint8_t green_in, uint8_t blue_in);

    /* Red, green and blue from the stored HLS bytes, as HlsToColorRef (off-scale values clamp). */
    void UpdateRgbFromHls();
    /* Hue (0..239; 160 for a grey), lightness and saturation from the stored RGB bytes. */
    void UpdateHlsFromRgb();

    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t saturation = 0;
    uint8_t lightness = 0;
    uint8_t hue = 0;
};
#endif /* __cplusplus */

#endif /* QUILLON_COLOUR_H */
