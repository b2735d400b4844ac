// quillon-workbench: the workbench window on its own.
#include "workbench_window.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "quillon/version.h"

namespace {

constexpr const char kUsage[] =
    "Usage: quillon-workbench [--version | --help] [Qt options]\n"
    "Opens Quillon Workbench: points converted between any two systems and datums, one at a time or\n"
    "whole files. Needs a display (DISPLAY or WAYLAND_DISPLAY), or QT_QPA_PLATFORM=offscreen.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("quillon-workbench %s\n", QUILLON_VERSION);
            return 0;
        }
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // Without a display Qt would abort; say so instead.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((platform == nullptr || *platform == '\0') && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fputs(
            "quillon-workbench: no display available (set DISPLAY or WAYLAND_DISPLAY, or "
            "QT_QPA_PLATFORM=offscreen)\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Workbench"));
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    QApplication::setDesktopFileName(QStringLiteral(QUILLON_WORKBENCH_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(QUILLON_WORKBENCH_ID)));
    // The last systems and conversions, kept between runs (~/.config/Quillon/Quillon Workbench.conf).
    QSettings settings;
    quillon::workbench::WorkbenchWindow window(&settings);
    window.show();
    return QApplication::exec();
}
