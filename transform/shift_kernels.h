// Whole columns of geodetic positions through a datum hop and the geoid, several lanes at a time:
// the formulas of datum_transform.h and geoid.h written once over vectors of doubles with Highway,
// compiled for every x86 vector width and chosen at run time. Internal to the transformation layer.
//
// A lane is answered by the vectors only where they are sure of it: a finite position whose
// geocentric point lies where Vermeille's cube root is near 1 (everywhere within thousands of
// kilometres of the Earth's surface), off the polar axis, with finite results; a geoid height away
// from the grid's poles and its seam at the west edge. Every other point is computed by the
// one-point functions, which give it exactly as they always have. The two ways agree to a few
// units in the last place (the vector sines and arctangents are not the C library's).
#pragma once

#include <cstddef>

#include "datum_transform.h"
#include "geoid.h"

namespace quillon::transform {

// Points 0..n-1 of the columns (latitude and longitude in degrees, height in metres) moved by the
// hop, in place. With sigma2 (the per-axis variances of the whole transformation; null for none),
// h90 and v90 receive each point's accuracy at its position before the hop.
void HopColumns(const Hop& hop, std::size_t n, double* latitude, double* longitude, double* height,
                const double* sigma2, double* h90, double* v90);

// The geoid height N at each position of the columns (degrees), into n; NaN where the position is
// no place.
void GeoidColumns(const GeoidGrid& grid, std::size_t n, const double* latitude, const double* longitude,
                  double* heights);

}  // namespace quillon::transform
