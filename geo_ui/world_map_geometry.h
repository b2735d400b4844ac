// Where the world map puts a point: the map picture shows one degree per pixel, north up, with
// longitude -180 at its left edge, inside a rectangle of the dialog's client area.
#pragma once

#include <cmath>

namespace quillon {

struct MapPixel {
    int x = 0, y = 0;
    bool operator==(const MapPixel&) const = default;
};

// The map's rectangle in client pixels (x to the right, y downward). `left` and `top` are the
// pixel just outside the picture's top-left corner, so the picture covers x from left + 1 to
// left + width and y from top + 1 to top + height.
struct MapRect {
    int left = 13, top = 13, width = 361, height = 181;

    bool Contains(int x, int y) const { return left < x && x <= left + width && top < y && y <= top + height; }
    // The whole degrees of a pixel: the picture's first row is latitude 90, its first column
    // longitude -180, so with left = top = 13, latitude = 104 - y and longitude = x - 194.
    double LatitudeAt(int y) const { return top - y + 91; }
    double LongitudeAt(int x) const { return x - left - 181; }
    // The pixel of a point, each angle cut toward zero to whole degrees (latitude -45.7 is the
    // row of -45, not -46). Expects latitude in [-90, 90] and longitude in [-180, 180].
    MapPixel PixelOf(double latitude, double longitude) const {
        return {left + static_cast<int>(std::trunc(longitude)) + 181,
                top - static_cast<int>(std::trunc(latitude)) + 91};
    }
};

}  // namespace quillon
