// Quillon's desktop tool. All the work is in the application object's initialisation hook.
#include <cstdio>
#include <string_view>

#include "converter_app.h"
#include "quillon/version.h"

namespace {
quillon::CConverterApp theApp;

constexpr const char kUsage[] =
    "Usage: quillon [--version | --help] [Qt options]\n"
    "Opens Quillon's launcher of coordinate, length, angle and colour converters.\n"
    "Needs a display (DISPLAY or WAYLAND_DISPLAY), or QT_QPA_PLATFORM=offscreen.\n"
    "The batch converter for files of points is quillon-convert.\n";
}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("quillon %s\n", QUILLON_VERSION);
            return 0;
        }
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return theApp.Run(argc, argv);
}
