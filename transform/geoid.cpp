#include "geoid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

namespace quillon::transform {
namespace {

constexpr std::size_t kHeaderBytes = 40;
constexpr char kGridName[] = "egm96_15.gtx";
constexpr char kGridVariable[] = "QUILLON_GEOID_GRID";
// How far the header's edges may miss the poles and 360 degrees by rounding: the steps are decimal
// fractions of a degree (0.25 is exact, 1/12 is not), multiplied by counts of a few thousand.
constexpr double kEdgeTolerance = 1e-9;

// Big-endian numbers of the file, whatever the machine's order.
template <typename T>
T BigEndian(const unsigned char* bytes) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, bytes, sizeof b);
    if constexpr (std::endian::native == std::endian::little) {
        for (std::size_t i = 0; i < sizeof b / 2; ++i) std::swap(b[i], b[sizeof b - 1 - i]);
    }
    T value;
    std::memcpy(&value, b, sizeof value);
    return value;
}

// The shortest decimal that reads back as the same double: the value a reason quotes is the one
// the file holds.
std::string Number(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// The reason a file that is there could not be opened.
std::string OpenFailure(int code) {
    switch (code) {
    case EACCES: return "permission denied";
    case ELOOP: return "its name leads through a loop of symbolic links";
    case ENAMETOOLONG: return "its name is too long";
    default: return "it cannot be opened (" + ErrnoText(code) + ")";
    }
}

// What a directory entry that is not a regular file is, for the reason that refuses it.
std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// Closes a file descriptor at the end of its scope: every return of the reading closes it.
struct FileCloser {
    explicit FileCloser(int file) : fd(file) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() { close(fd); }
    int fd;
};

// Exactly size bytes from offset on, or false with the reason: a read error, or a file that ends
// sooner than its size said (it changed while it was read).
bool ReadExactly(int fd, unsigned char* to, std::size_t size, std::size_t offset, std::string* why) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, to + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            *why = "reading it failed (" + ErrnoText(code) + ")";
            return false;
        }
        if (n == 0) {
            *why = "it ended after " + std::to_string(offset + done) + " bytes, while " +
                   std::to_string(offset + size) + " were to be read (it changed while it was read)";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One number of the header and the range it must lie in (the low end open or closed).
struct HeaderField {
    const char* name;
    double value;
    double low, high;
    bool low_open;
    const char* unit;

    bool Good(std::string* why) const {
        if (value > low && value <= high) return true;
        if (!low_open && value == low) return true;
        const std::string field = std::string("its header's ") + name;
        if (std::isnan(value)) {
            *why = field + " is not a number";
        } else {
            *why = field + ", " + Number(value) + unit + ", is not " + (low_open ? "above " : "from ") + Number(low) +
                   (low_open ? " up to " : " to ") + Number(high) + unit;
        }
        return false;
    }
};

// Whether a grid whose header makes sense is one the layer can interpolate: whole-world, from the
// south pole, square cells (see geoid.h). The columns' evenness follows from the rest (columns
// come to twice the rows less one); it is checked on its own because the step across a pole, 180
// degrees on, is half the columns.
bool WholeWorld(double south, double north, double step_lat, double step_lon, double span, int32_t columns,
                std::string* why) {
    if (step_lat != step_lon) {
        *why = "its cells are " + Number(step_lat) + " degrees of latitude by " + Number(step_lon) +
               " of longitude, where a grid of square cells is needed";
    } else if (south != -90.0 || std::fabs(north - 90.0) >= kEdgeTolerance) {
        *why = "its rows cover latitudes " + Number(south) + " to " + Number(north) +
               ", where a grid from pole to pole is needed";
    } else if (std::fabs(span - 360.0) >= kEdgeTolerance) {
        *why = "its columns span " + Number(span) + " degrees of longitude, where a grid once round the world " +
               "(360 degrees, no column repeated) is needed";
    } else if (columns < 4 || columns % 2 != 0) {
        *why = "its " + std::to_string(columns) + " columns are too few or odd, where an even count of at least 4 " +
               "is needed";
    } else {
        return true;
    }
    return false;
}

// Keys' cubic convolution weights (a = -1/2) of the nodes at -1, 0, 1, 2 for a point t in [0, 1)
// of the way from node 0 to node 1: 0, 1, 0, 0 at t = 0, so the surface passes through the nodes.
void CubicWeights(double t, double w[4]) {
    const double t2 = t * t, t3 = t2 * t;
    w[0] = 0.5 * (-t3 + 2.0 * t2 - t);
    w[1] = 0.5 * (3.0 * t3 - 5.0 * t2 + 2.0);
    w[2] = 0.5 * (-3.0 * t3 + 4.0 * t2 + t);
    w[3] = 0.5 * (t3 - t2);
}

std::vector<std::string> SplitColons(const char* text) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = text;; ++c) {
        if (*c == ':' || *c == '\0') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*c == '\0') break;
        } else {
            part += *c;
        }
    }
    return parts;
}

}  // namespace

GeoidGrid::ReadResult GeoidGrid::Read(const std::string& path, std::string* reason) {
    try {
        return ReadFile(path, reason);
    } catch (...) {  // no memory for a text or the map: the grid cannot be had either way
        reason->clear();
        try {
            *reason = "cannot be used: there is no memory to read it";
        } catch (...) {
        }
        return ReadResult::kUnusable;
    }
}

bool GeoidGrid::Load(const std::string& path, std::string* error) {
    std::string reason;
    if (Read(path, &reason) == ReadResult::kLoaded) return true;
    *error = "the geoid grid " + path + " " + reason;
    return false;
}

GeoidGrid::ReadResult GeoidGrid::ReadFile(const std::string& path, std::string* reason) {
    const auto unusable = [reason](const std::string& why) {
        *reason = "cannot be used: " + why;
        return ReadResult::kUnusable;
    };
    // O_NONBLOCK: opening a FIFO with no writer (or a device that waits for one) returns at once,
    // and fstat then refuses it; on a regular file the flag changes nothing.
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) {
            // A symbolic link whose target is gone is there all the same: someone put it there.
            struct stat link;
            if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                return unusable("it is a symbolic link to a file that does not exist");
            }
            *reason = "is missing";
            return ReadResult::kMissing;
        }
        return unusable(OpenFailure(code));
    }
    const FileCloser closer{fd};
    struct stat file;
    if (fstat(fd, &file) != 0) {
        const int code = errno;
        return unusable("its kind and size cannot be had (" + ErrnoText(code) + ")");
    }
    if (!S_ISREG(file.st_mode)) return unusable("it is " + FileKind(file.st_mode) + ", not a regular file");
    const auto size = static_cast<unsigned long long>(file.st_size);
    if (size < kHeaderBytes) {
        return unusable("it is " + std::to_string(size) + " bytes long, too short for the " +
                        std::to_string(kHeaderBytes) + "-byte header");
    }

    unsigned char header[kHeaderBytes];
    if (std::string why; !ReadExactly(fd, header, kHeaderBytes, 0, &why)) return unusable(why);
    const double south = BigEndian<double>(&header[0]);
    const double west = BigEndian<double>(&header[8]);
    const double step_lat = BigEndian<double>(&header[16]);
    const double step_lon = BigEndian<double>(&header[24]);
    const int32_t rows = BigEndian<int32_t>(&header[32]);
    const int32_t columns = BigEndian<int32_t>(&header[36]);

    // Each field on its own: a number (NaN fails every comparison, so it is caught here before
    // any arithmetic or cast meets it) within what the field can mean.
    const HeaderField fields[] = {
        {"south latitude", south, -90.0, 90.0, false, " degrees"},
        {"west longitude", west, -360.0, 360.0, false, " degrees"},
        {"latitude step", step_lat, 0.0, 180.0, true, " degrees"},
        {"longitude step", step_lon, 0.0, 360.0, true, " degrees"},
        {"row count", static_cast<double>(rows), 1.0, INT32_MAX, false, ""},
        {"column count", static_cast<double>(columns), 1.0, INT32_MAX, false, ""},
    };
    for (const HeaderField& f : fields) {
        if (std::string why; !f.Good(&why)) return unusable(why);
    }
    // The extent the fields make together: rows that end at most at the north pole, columns that
    // go at most once round the world and one step more (some files repeat their first column).
    const double north = south + (rows - 1) * step_lat;
    if (north > 90.0 + kEdgeTolerance) {
        return unusable("its " + std::to_string(rows) + " rows of " + Number(step_lat) + " degrees from latitude " +
                        Number(south) + " reach latitude " + Number(north) + ", beyond the north pole");
    }
    const double span = columns * step_lon;
    if (span > 360.0 + step_lon + kEdgeTolerance) {
        return unusable("its " + std::to_string(columns) + " columns of " + Number(step_lon) + " degrees span " +
                        Number(span) + " degrees, more than once round the world");
    }
    const long long nodes = static_cast<long long>(rows) * columns;
    if (nodes > kMaxNodes) {
        return unusable("its header's " + std::to_string(rows) + " x " + std::to_string(columns) +
                        " heights are more than the " + std::to_string(kMaxNodes) + " a geoid grid may have");
    }
    const unsigned long long expected = kHeaderBytes + 4ULL * static_cast<unsigned long long>(nodes);
    if (size != expected) {
        return unusable("it is " + std::to_string(size) + " bytes long where its header's " + std::to_string(rows) +
                        " x " + std::to_string(columns) + " heights make " + std::to_string(expected));
    }
    if (std::string why; !WholeWorld(south, north, step_lat, step_lon, span, columns, &why)) return unusable(why);

    // The heights, read into their own vector and turned to the machine's order in place: the
    // memory is the grid's size, once.
    std::vector<float> heights;
    try {
        heights.resize(static_cast<std::size_t>(nodes));
    } catch (const std::bad_alloc&) {
        return unusable("there is no memory for its " + std::to_string(nodes) + " heights");
    }
    auto* bytes = reinterpret_cast<unsigned char*>(heights.data());
    if (std::string why; !ReadExactly(fd, bytes, 4 * heights.size(), kHeaderBytes, &why)) return unusable(why);
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = BigEndian<float>(bytes + 4 * i);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const float value = heights[i];
        if (std::isfinite(value) && std::fabs(value) <= static_cast<float>(kMostGeoidHeight)) continue;
        const auto row = static_cast<int32_t>(i / columns), column = static_cast<int32_t>(i % columns);
        const std::string what = std::isnan(value)   ? "is not a number"
                                 : std::isinf(value) ? "is infinite"
                                                     : "is " + Number(value) + " m, beyond the +-" +
                                                           Number(kMostGeoidHeight) + " m of any geoid";
        return unusable("its height at latitude " + Number(south + row * step_lat) + ", longitude " +
                        Number(west + column * step_lon) + " (row " + std::to_string(row) + ", column " +
                        std::to_string(column) + ") " + what);
    }

    std::string name = path;  // the one copy that can fail, made before anything changes
    heights_ = std::move(heights);
    rows_ = rows;
    columns_ = columns;
    south_ = south;
    west_ = west;
    step_ = step_lat;
    path_ = std::move(name);
    return ReadResult::kLoaded;
}

double GeoidGrid::At(int row, int column) const {
    if (row < 0 || row > rows_ - 1) {
        row = row < 0 ? -row : 2 * (rows_ - 1) - row;
        column += columns_ / 2;  // 180 degrees on; the column count of a whole-world grid is even
    }
    column %= columns_;
    if (column < 0) column += columns_;
    return Node(row, column);
}

double GeoidGrid::Height(double latitude, double longitude) const {
    // No place, no height (a position the datum shift could not make, say): NaN, which the caller
    // refuses, rather than a grid index made of NaN.
    if (!(latitude >= -90.0 && latitude <= 90.0) || !std::isfinite(longitude)) return std::nan("");
    const double y = (latitude - south_) / step_;
    double x = std::fmod(longitude - west_, 360.0) / step_;
    if (x < 0.0) x += columns_;
    const double row = std::floor(y), column = std::floor(x);
    double wy[4], wx[4];
    CubicWeights(y - row, wy);
    CubicWeights(x - column, wx);
    const int i = static_cast<int>(row), j = static_cast<int>(column);
    double sum = 0.0;
    for (int a = 0; a < 4; ++a) {
        double across = 0.0;
        for (int b = 0; b < 4; ++b) across += wx[b] * At(i - 1 + a, j - 1 + b);
        sum += wy[a] * across;
    }
    return sum;
}

std::vector<std::string> GeoidSearchPath() {
    std::vector<std::string> places;
    // A file named on purpose is the one to use: no other stands in for it.
    if (const char* file = std::getenv(kGridVariable); file != nullptr && *file != '\0') return {file};
    const char* proj = std::getenv("PROJ_DATA");
    if (proj == nullptr || *proj == '\0') proj = std::getenv("PROJ_LIB");
    if (proj != nullptr) {
        for (const std::string& dir : SplitColons(proj)) places.push_back(dir + "/" + kGridName);
    }
    places.push_back(std::string("/usr/share/proj/") + kGridName);
    places.push_back(std::string("/usr/local/share/proj/") + kGridName);
    return places;
}

namespace {

// One file's grid, once read, behind a lock of its own.
struct SharedFile {
    std::mutex mutex;
    std::unique_ptr<GeoidGrid> grid;
};

// The entry of a file, made on the first call that names it. The lock of all the entries is held
// only to find or make one, never while a file is opened or read.
SharedFile& SharedFileOf(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SharedFile>> files;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<SharedFile>& file = files[path];
    if (file == nullptr) file = std::make_unique<SharedFile>();
    return *file;
}

// The grid of one file, read by the first caller that wants it; *reason as GeoidGrid::Read.
const GeoidGrid* SharedGrid(const std::string& path, GeoidGrid::ReadResult* result, std::string* reason) {
    SharedFile& file = SharedFileOf(path);
    std::lock_guard<std::mutex> lock(file.mutex);
    if (file.grid == nullptr) {
        auto grid = std::make_unique<GeoidGrid>();
        *result = grid->Read(path, reason);
        if (*result != GeoidGrid::ReadResult::kLoaded) return nullptr;
        file.grid = std::move(grid);
    }
    *result = GeoidGrid::ReadResult::kLoaded;
    return file.grid.get();
}

const GeoidGrid* FindGeoid(const std::string& path, std::string* error) {
    const bool named = !path.empty();
    const char* variable = std::getenv(kGridVariable);
    const bool by_variable = !named && variable != nullptr && *variable != '\0';
    const std::vector<std::string> places = named ? std::vector<std::string>{path} : GeoidSearchPath();
    std::string missing;
    for (const std::string& place : places) {
        GeoidGrid::ReadResult result;
        std::string reason;
        if (const GeoidGrid* grid = SharedGrid(place, &result, &reason)) return grid;
        // A file named on purpose, or the first file of the search path, is the grid: whatever
        // keeps it from being used is the answer, and no file further on stands in for it.
        if (named || by_variable || result == GeoidGrid::ReadResult::kUnusable) {
            const std::string how = named         ? ""
                                    : by_variable ? std::string(" named by ") + kGridVariable
                                                  : ", the first file on the geoid search path,";
            *error = "the geoid grid " + place + how + " " + reason;
            return nullptr;
        }
        missing += (missing.empty() ? "" : ", ") + place;
    }
    *error = "no EGM96 geoid grid (" + std::string(kGridName) + ", Debian's proj-data package) at " + missing + "; " +
             kGridVariable + " names another file";
    return nullptr;
}

}  // namespace

const GeoidGrid* SharedGeoid(const std::string& path, std::string* error) {
    try {
        return FindGeoid(path, error);
    } catch (...) {  // no memory for a path or a reason: say so without throwing through a C caller
        error->clear();
        try {
            *error = "the geoid grid could not be looked for: no memory";
        } catch (...) {
        }
        return nullptr;
    }
}

}  // namespace quillon::transform
