// Vector kernels of the array call: blocks of points of the geodetic, geocentric, TM and UTM steps
// computed several lanes at a time, compiled for every x86 vector width and chosen at run time.
// Internal to the library: the engine's array call converts through them, and the transformation
// layer runs its round-trip check through them while a block is still in the cache.
//
// A kernel computes only the points it is sure of: inputs that pass validation well inside their
// ranges, that no step would refuse, and whose results come out finite. Every other point is
// marked for the single-point path, which gives it its exact status and result. So the statuses of
// the array call are the single call's by construction, and the kernels need only be fast and
// accurate where they answer.
#pragma once

#include <cstddef>
#include <cstdint>

#include <quillon/se_conversion.h>

namespace quillon::engine {

// Points per block: a multiple of every vector length, small enough to stay in the first-level
// cache with its scratch columns.
inline constexpr std::size_t kBlockPoints = 256;

// One block of points in contiguous columns. a, b, c are the three numbers of each point (GDC
// longitude, latitude, elevation; GCC x, y, z; TM and UTM easting, northing, elevation); zone and
// hemisphere (as doubles) for UTM. done[i] is 1 where the kernel answered and 0 where the point
// goes the single-point way.
struct Block {
    alignas(64) double a[kBlockPoints];
    alignas(64) double b[kBlockPoints];
    alignas(64) double c[kBlockPoints];
    alignas(64) double zone[kBlockPoints];
    alignas(64) double hemisphere[kBlockPoints];
    alignas(64) double done[kBlockPoints];
};

// Converts points 0..n-1 (n <= kBlockPoints) of in into out with a kernel for the constants' path,
// and returns true; returns false, touching nothing, when no kernel serves the constants (other
// pairs, spheres, elevation units that change). out may be in.
bool ConvertBlock(const SE_CONVERSION_CONSTANTS& constants, const Block& in, Block& out, std::size_t n);

// Whether ConvertBlock serves these constants.
bool HasKernel(const SE_CONVERSION_CONSTANTS& constants);

}  // namespace quillon::engine
