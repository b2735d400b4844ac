// Fuzz target: the reading of a geoid grid file (transform/geoid.h). The input is the file: it is
// written to a temporary file and read as a grid by the layer's own reader. A file it refuses
// leaves the grid empty, with a reason that names the file; it is never "missing". A grid it
// takes has heights at every place that are finite and within what bicubic convolution can make
// of its node values, the vector kernels' heights the same as the point-by-point ones, and a
// height at each node equal to the node.
//
// Keys' weights at a fraction t of a cell sum to 1, and the outer two, -t(1 - t)^2 / 2 and
// -t^2(1 - t) / 2, are the only negative ones, so their magnitudes sum to 1 + t(1 - t) <= 5/4: over
// the 4 x 4 nodes a height lies within (5/4)^2 = 25/16 of the half range of the node values from
// their middle.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "geoid.h"
#include "shift_kernels.h"

namespace {

// The temporary file the inputs are written to, made once and removed at exit.
struct Scratch {
    std::string path;
    int fd = -1;
};

const Scratch& File() {
    static const Scratch scratch = [] {
        Scratch s;
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/fuzz_geoid_XXXXXX";
        s.fd = mkstemp(pattern.data());
        if (s.fd < 0) std::abort();
        s.path = pattern;
        std::atexit([] { unlink(File().path.c_str()); });
        return s;
    }();
    return scratch;
}

void WriteInput(const Scratch& file, const uint8_t* data, std::size_t size) {
    if (ftruncate(file.fd, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(file.fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
}

// A few places chosen by the input's bytes, beside the fixed places every grid is asked about:
// the poles, the antimeridian, just inside each, and longitudes counted far round the world.
std::vector<std::pair<double, double>> Places(const uint8_t* data, std::size_t size) {
    std::vector<std::pair<double, double>> places = {
        {90.0, 0.0},       {-90.0, 0.0},     {90.0, 77.7},       {-90.0, -123.4},
        {0.0, 180.0},      {0.0, -180.0},    {89.999999, 180.0}, {-89.999999, -179.999999},
        {45.5, 1e300},     {-30.25, -1e300}, {12.0, 359.999999}, {-0.0, -0.0},
        {1e-300, -1e-300}, {60.1, 719.9},
    };
    uint64_t state = 1469598103934665603ULL;  // FNV-1a of the input, then a linear congruence
    for (std::size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 1099511628211ULL;
    for (int k = 0; k < 24; ++k) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state >> 11) * 0x1p-53;
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double v = static_cast<double>(state >> 11) * 0x1p-53;
        places.push_back({-90.0 + 180.0 * u, -540.0 + 1080.0 * v});
    }
    return places;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quillon::transform::GeoidGrid;
    const Scratch& file = File();
    WriteInput(file, data, size);

    GeoidGrid grid;
    std::string reason;
    const GeoidGrid::ReadResult result = grid.Read(file.path, &reason);
    if (result == GeoidGrid::ReadResult::kMissing) std::abort();  // the file is there
    if (result != GeoidGrid::ReadResult::kLoaded) {
        if (reason.rfind("cannot be used: ", 0) != 0 || grid.rows() != 0 || grid.columns() != 0) std::abort();
        std::string error;
        if (grid.Load(file.path, &error) || error != "the geoid grid " + file.path + " " + reason) std::abort();
        return 0;
    }

    // What the header promised: a whole-world grid, its heights all finite and bounded.
    if (grid.rows() < 2 || grid.columns() < 4 || grid.columns() % 2 != 0 || grid.path() != file.path) std::abort();
    if (size != 40 + 4 * static_cast<std::size_t>(grid.rows()) * static_cast<std::size_t>(grid.columns())) {
        std::abort();
    }
    double low = INFINITY, high = -INFINITY;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            const double n = grid.Node(r, c);
            if (!(std::fabs(n) <= GeoidGrid::kMostGeoidHeight)) std::abort();
            low = std::fmin(low, n);
            high = std::fmax(high, n);
        }
    }
    const double middle = 0.5 * (low + high), reach = 25.0 / 16.0 * 0.5 * (high - low) + 1e-9 * (1.0 + high - low);

    const std::vector<std::pair<double, double>> places = Places(data, size);
    std::vector<double> latitude, longitude, heights(places.size());
    for (const auto& [lat, lon] : places) {
        latitude.push_back(lat);
        longitude.push_back(lon);
    }
    quillon::transform::GeoidColumns(grid, places.size(), latitude.data(), longitude.data(), heights.data());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const double n = grid.Height(latitude[i], longitude[i]);
        if (!std::isfinite(n) || std::fabs(n - middle) > reach) std::abort();
        if (std::fabs(heights[i] - n) > 1e-9 * (1.0 + std::fabs(n))) std::abort();
    }
    // At a node the surface is the node's value (to rounding of the place's arithmetic).
    const int row = static_cast<int>(size % static_cast<std::size_t>(grid.rows()));
    const int column = static_cast<int>((size / 7) % static_cast<std::size_t>(grid.columns()));
    const double node_latitude = std::fmin(90.0, grid.south() + row * grid.step());  // the last row may round past
    const double at_node = grid.Height(node_latitude, grid.west() + column * grid.step());
    if (std::fabs(at_node - grid.Node(row, column)) > 1e-6 * (1.0 + high - low)) std::abort();
    return 0;
}
