/*
 * Quillon: everything public in one include.
 *
 * The SE_ conversion interface, the grid reference text and the colour models are C (C11 and C++
 * alike, C linkage); the C++-only colour class comes in only for C++ translation units.
 */
#ifndef QUILLON_QUILLON_H
#define QUILLON_QUILLON_H

#include <quillon/se_types.h>
#include <quillon/se_units.h>
#include <quillon/se_validation.h>
#include <quillon/se_text.h>
#include <quillon/se_conversion_constants.h>
#include <quillon/se_conversion.h>
#include <quillon/se_conversion_steps.h>
#include <quillon/se_conversion_array.h>
#include <quillon/se_reasons.h>
#include <quillon/se_datums.h>
#include <quillon/se_geoid.h>
#include <quillon/se_transform.h>
#include <quillon/se_point_text.h>
#include <quillon/grid_reference.h>
#include <quillon/grid_reference_decode.h>
#include <quillon/mgrs.h>
#include <quillon/colour.h>

#endif /* QUILLON_QUILLON_H */
