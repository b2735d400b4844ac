// The application object: one instance, whose initialisation hook runs once the window system
// is up. Returning false from the hook ends the application at once; returning true enters the
// window system's event loop until the last window closes.
#pragma once

#include <string>

namespace quillon::platform {

class Dialog;

class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts the window system and calls InitInstance. Returns the process exit status: 0 after
    // a normal end, 1 (with a line on standard error) when there is no display to show on.
    int Run(int argc, char** argv);

    // Kept for the record of what the application is; dialogs track their own owners.
    void SetMainWindow(Dialog* dialog) { main_window_ = dialog; }
    Dialog* MainWindow() const { return main_window_; }

protected:
    virtual bool InitInstance() = 0;

    // Hosting of embedded controls: Qt widgets host any widget, so there is nothing to switch on.
    void EnableControlContainer() {}
    // The bevelled three-dimensional look of standard controls.
    void Enable3dControls();

private:
    Dialog* main_window_ = nullptr;
};

// Whether a window system can be reached, judged from the environment before anything is
// opened: QT_QPA_PLATFORM (a ';'-separated list of platform names, each optionally followed by
// ':' and options), DISPLAY and WAYLAND_DISPLAY. Null or empty strings count as unset. Returns
// an empty string when a display is available, otherwise the reason to tell the user.
std::string NoDisplayReason(const char* qpa_platform, const char* display, const char* wayland_display);

}  // namespace quillon::platform
