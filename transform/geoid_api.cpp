// The public face of the geoid grid: the process's shared grids behind an opaque pointer.
#include <quillon/se_geoid.h>

#include <cmath>
#include <cstring>
#include <string>

#include "geoid.h"

struct SE_GEOID {};  // never defined as anything: the pointer is a GeoidGrid

namespace {

const quillon::transform::GeoidGrid* Grid(const SE_GEOID* geoid) {
    return reinterpret_cast<const quillon::transform::GeoidGrid*>(geoid);
}

void Say(const std::string& text, char* message, size_t size) {
    if (message == nullptr || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

}  // namespace

extern "C" const SE_GEOID* SE_OpenGeoid(const char* path, char* message, size_t message_size) {
    try {
        std::string error;
        const auto* grid = quillon::transform::SharedGeoid(path != nullptr ? path : "", &error);
        if (grid == nullptr) {
            Say(error, message, message_size);
            return nullptr;
        }
        Say("", message, message_size);
        return reinterpret_cast<const SE_GEOID*>(grid);
    } catch (...) {  // no exception crosses the C interface: the grid's 4 MB may not be there
        Say("out of memory", message, message_size);
        return nullptr;
    }
}

extern "C" double SE_GeoidHeight(const SE_GEOID* geoid, double latitude, double longitude) {
    if (geoid == nullptr || !(latitude >= -90.0 && latitude <= 90.0) || !std::isfinite(longitude)) return NAN;
    return Grid(geoid)->Height(latitude, longitude);
}

extern "C" const char* SE_GeoidPath(const SE_GEOID* geoid) {
    return geoid != nullptr ? Grid(geoid)->path().c_str() : "";
}
