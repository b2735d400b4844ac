// Points for a map: geodetic longitude and latitude in degrees (single precision: a few
// centimetres, far below a screen pixel), and each point's line in its input; a sample of a file's
// points when total says there were more.
#ifndef QUILLON_WORKBENCH_MAP_POINTS_H
#define QUILLON_WORKBENCH_MAP_POINTS_H

#include <cstddef>
#include <vector>

namespace quillon::workbench {

struct MapPoints {
    std::vector<float> lon, lat;
    std::vector<unsigned long long> line;
    unsigned long long total = 0;  // the points these were drawn from (0: these alone)
    std::size_t size() const { return lon.size(); }
    unsigned long long Total() const { return total > size() ? total : size(); }
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_MAP_POINTS_H
