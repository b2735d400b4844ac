// The EGM96 geoid: its height N above the WGS 84 ellipsoid, interpolated from the 15-minute grid
// of node values that the agency publishes (egm96_15.gtx, as Debian's proj-data ships it).
// Internal to the transformation layer.
//
// Interpolation is bicubic convolution (Keys, a = -1/2) over the 4 x 4 nodes around a point: it
// passes through every node, has a continuous gradient, and on this grid keeps within about a
// centimetre of the agency's own interpolated check values, where bilinear interpolation is off by
// up to 6 cm at those points (and by 1.15 m at worst on the grid).
//
// Across a pole the neighbourhood continues on the other side of the pole: the row one step
// beyond -90 at longitude lambda is the row one step inside it at lambda + 180. Longitudes wrap.
#pragma once

#include <string>
#include <vector>

namespace quillon::transform {

class GeoidGrid {
public:
    // Reads a grid file in the GTX layout: a 40-byte big-endian header (south latitude, west
    // longitude, latitude step, longitude step, as doubles; rows, columns, as 32-bit integers) and
    // rows x columns big-endian 32-bit floats, row by row from the south, each from the west. On
    // failure returns false and says why, naming the file, in *error.
    bool Load(const std::string& path, std::string* error);

    // N in metres at a latitude in [-90, 90] and any finite longitude (degrees); NaN elsewhere.
    double Height(double latitude, double longitude) const;

    // The value of node (row, column) as stored, rows counted from the south.
    double Node(int row, int column) const { return heights_[static_cast<std::size_t>(row) * columns_ + column]; }
    // Every node, row after row (the vector kernels gather from it).
    const float* data() const { return heights_.data(); }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    double south() const { return south_; }
    double west() const { return west_; }
    double step() const { return step_; }
    const std::string& path() const { return path_; }

private:
    // The node of any row (beyond a pole: mirrored across it) and any column (wrapped).
    double At(int row, int column) const;

    std::vector<float> heights_;
    int rows_ = 0, columns_ = 0;
    double south_ = 0, west_ = 0, step_ = 0;
    std::string path_;
};

// The places the grid is looked for: the file named by QUILLON_GEOID_GRID alone, when it is set;
// otherwise, in order, egm96_15.gtx in each directory of PROJ_DATA (or, when that is unset,
// PROJ_LIB), separated by colons, in /usr/share/proj and in /usr/local/share/proj.
std::vector<std::string> GeoidSearchPath();

// A grid for the whole process: the file at `path`, or with an empty path the first file of the
// search path. Each file is read once, on the first call that asks for it from any thread, and
// kept to the end of the process. Null when none could be read, with *error saying where it was
// looked for and what was wrong.
const GeoidGrid* SharedGeoid(const std::string& path, std::string* error);

}  // namespace quillon::transform
