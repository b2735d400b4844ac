// Points for a map: geodetic longitude and latitude in degrees (single precision: a few
// centimetres, far below a screen pixel), and each point's line in its input.
#ifndef QUILLON_WORKBENCH_MAP_POINTS_H
#define QUILLON_WORKBENCH_MAP_POINTS_H

#include <cstddef>
#include <vector>

namespace quillon::workbench {

struct MapPoints {
    std::vector<float> lon, lat;
    std::vector<unsigned long long> line;
    std::size_t size() const { return lon.size(); }
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_MAP_POINTS_H
