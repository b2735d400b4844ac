#include "quillon/platform/application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

#include "quillon/platform/qt_bridge.h"

namespace quillon::platform {

namespace {

bool Set(const char* value) { return value && *value; }

// Platforms that draw without a window system connection.
bool IsStandalonePlatform(std::string_view name) {
    for (std::string_view p : {"offscreen", "minimal", "minimalegl", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"})
        if (name == p) return true;
    return false;
}

bool HaveWaylandPlugin() {
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !dir.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// While the window system starts, a fatal complaint (a display that refuses the connection, a
// missing platform plugin) ends the program with the complaint and a failure status rather than
// an abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "quillon: cannot open a window on this display\n");
        std::fflush(stderr);
        _exit(1);
    }
}

}  // namespace

std::string NoDisplayReason(const char* qpa_platform, const char* display, const char* wayland_display) {
    if (Set(qpa_platform)) {
        std::string_view list(qpa_platform);
        while (!list.empty()) {
            const auto end = list.find(';');
            std::string_view entry = list.substr(0, end);
            list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
            const std::string_view name = entry.substr(0, entry.find(':'));
            if (IsStandalonePlatform(name)) return {};
            if (name == "xcb" && Set(display)) return {};
            if (name.substr(0, 7) == "wayland" && Set(wayland_display) && HaveWaylandPlugin()) return {};
        }
        return "no display available: QT_QPA_PLATFORM=" + std::string(qpa_platform) +
               " names no platform that can be used here (xcb needs DISPLAY, wayland needs "
               "WAYLAND_DISPLAY)";
    }
    if (Set(display)) return {};
    if (Set(wayland_display) && HaveWaylandPlugin()) return {};
    return "no display available: DISPLAY is not set (set QT_QPA_PLATFORM=offscreen to run "
           "without a screen)";
}

void Application::Enable3dControls() { SetUpDesktopLook(); }

int Application::Run(int argc, char** argv) {
    const std::string reason =
        NoDisplayReason(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!reason.empty()) {
        std::fprintf(stderr, "quillon: %s\n", reason.c_str());
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    // Qt adopts the user's locale; numbers in the dialogs and the library's diagnostics are
    // always written with a '.' separator.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    if (InitInstance()) return app.exec();
    return 0;
}

}  // namespace quillon::platform
