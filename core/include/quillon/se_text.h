/*
 * Text forms of values and enumerations, as the validators print them.
 *
 * Every result is a NUL-terminated text that the caller uses at once. Known enumeration values map
 * to fixed texts (constants: do not change or free them). Every formatting operation (the three
 * value forms and each enumeration's error text) writes into a static buffer of its own and returns
 * it: the next call of the same operation overwrites it, calls of other operations leave it alone.
 * Copy a text to keep it. Not safe for concurrent use of one operation from several threads.
 */
#ifndef QUILLON_SE_TEXT_H
#define QUILLON_SE_TEXT_H

#include <stdint.h>

#include <quillon/se_types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "%*.*f" with the library's width (12) and precision (5): 95.0 gives "    95.00000". */
const char* SE_FloatText(double value);
/* The low 8 (16) bits of value as an unsigned decimal. */
const char* SE_UnsignedByteText(int32_t value);
const char* SE_UnsignedShortText(int32_t value);

const char* SE_CoordSystemText(SE_COORD_SYSTEM_ENUM value);
const char* SE_HorizontalDatumText(SE_HORIZONTAL_DATUM_ENUM value);
const char* SE_VerticalDatumText(SE_VERTICAL_DATUM_ENUM value);
const char* SE_HemisphereText(SE_HEMISPHERE_ENUM value);
const char* SE_PSLatitudeText(SE_PS_LATITUDE_ENUM value);
const char* SE_GEIEpochText(SE_GEI_EPOCH_ENUM value);
const char* SE_DirectionOfUpText(SE_DIRECTION_OF_UP_ENUM value);
const char* SE_DirectionOfForwardText(SE_DIRECTION_OF_FORWARD_ENUM value);

#ifdef __cplusplus
}
#endif

#endif /* QUILLON_SE_TEXT_H */
