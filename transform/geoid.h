// The EGM96 geoid: its height N above the WGS 84 ellipsoid, interpolated from the 15-minute grid
// of node values that the agency publishes (egm96_15.gtx, as Debian's proj-data ships it).
// Internal to the transformation layer.
//
// Interpolation is bicubic convolution (Keys, a = -1/2) over the 4 x 4 nodes around a point: it
// passes through every node, has a continuous gradient, and on this grid keeps within about a
// centimetre of the agency's own interpolated check values, where bilinear interpolation is off by
// up to 6 cm at those points (and differs from bicubic by up to 1.03 m elsewhere, on Hawaii's
// steep geoid, against PROJ's bilinear vgridshift over a 0.05 degree lattice of the globe).
//
// Across a pole the neighbourhood continues on the other side of the pole: the row one step
// beyond -90 at longitude lambda is the row one step inside it at lambda + 180. Longitudes wrap.
//
// A grid file is outside input, checked before any of it is used. Only a whole-world grid is
// taken: rows from the south pole to the north pole, columns once round the world, square cells.
// A grid that covers less (a region, a band of latitudes, a repeated last column) is refused when
// it is read, with its extent in the reason, rather than answering some places and not others:
// every height the layer moves then has a geoid height, and the interpolation and its vector
// kernels need no bounds beyond the poles and the wrap in longitude.
#pragma once

#include <string>
#include <vector>

namespace quillon::transform {

class GeoidGrid {
public:
    // How reading a grid file went: a missing file is told apart from one that is there and
    // cannot be used, because the search path passes over the first and stops at the second.
    enum class ReadResult { kLoaded, kMissing, kUnusable };

    // Reads a grid file in the GTX layout: a 40-byte big-endian header (south latitude, west
    // longitude, latitude step, longitude step, as doubles; rows, columns, as 32-bit integers) and
    // rows x columns big-endian 32-bit floats, row by row from the south, each from the west.
    //
    // The file is opened without blocking and read only when it is a regular file, so a
    // directory, a FIFO or a device is refused at once. The header is read first and checked
    // field by field (finite numbers, latitudes within -90..90, a west edge within -360..360,
    // positive steps, positive counts, rows that end at most at the north pole, columns that span
    // at most 360 degrees and one step, at most kMaxNodes nodes); then the file's size must be
    // exactly the header and rows x columns heights; then the grid must be a whole-world one (see
    // above); only then are the heights read, each to be finite and within +-kMostGeoidHeight.
    // Nothing beyond what the header implies is read, so a huge file costs no memory.
    //
    // On kLoaded the grid is the file's; otherwise the grid is unchanged and *reason says why in
    // words that follow the file's name ("is missing", "cannot be used: it is a directory, not a
    // regular file"). Throws nothing.
    ReadResult Read(const std::string& path, std::string* reason);

    // Read, with a failure's reason as a whole sentence naming the file in *error.
    bool Load(const std::string& path, std::string* error);

    // The most nodes a grid may have: a whole-world grid of one arc-minute (233 million nodes)
    // fits, and the vector kernels' 32-bit node indices cannot overflow.
    static constexpr long long kMaxNodes = 1LL << 28;
    // The largest geoid height a grid may hold, in metres. The Earth's geoid keeps within -107 and
    // +86 m of the WGS 84 ellipsoid; a value beyond a kilometre is a corrupt file, not a geoid.
    static constexpr double kMostGeoidHeight = 1000.0;

    // N in metres at a latitude in [-90, 90] and any finite longitude (degrees); NaN elsewhere.
    // Finite wherever it is defined: every node of a grid that loaded is.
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
    // Read without its last line of defence: may throw std::bad_alloc while writing a reason.
    ReadResult ReadFile(const std::string& path, std::string* reason);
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

// A grid for the whole process: the file at `path`, or with an empty path the grid of the search
// path. The search passes over places where there is no file and stops at the first place where
// there is one: that file is the grid, and when it cannot be used (a directory, unreadable, a
// corrupt header, a size that does not match, ...) the search ends with its reason instead of
// taking heights from a file further on, which might be another model under the same name.
//
// Each file is read once, on the first call that asks for it from any thread, and kept to the end
// of the process; a file that failed is tried again by the next call. Reading holds a lock of that
// file's own, never the lock of all the grids, so a slow file delays only the callers that want
// it. Null when no grid could be had, with *error naming the file and what was wrong with it (how
// it was named, by QUILLON_GEOID_GRID or the search path), or every place looked at when none
// holds a file. Throws nothing.
const GeoidGrid* SharedGeoid(const std::string& path, std::string* error);

}  // namespace quillon::transform
