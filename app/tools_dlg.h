// The launcher ("Coordinate Conversion Tools", template 102): one button per converter, the Info
// button and Exit. Each converter runs modally over it as a fresh dialog.
#pragma once

#include "quillon/platform/dialog.h"
#include "quillon/resources/resources.h"

namespace quillon {

// System menu command of the About entry.
inline constexpr int kAboutCommand = 0x0010;

class CToolsDlg : public platform::Dialog {
public:
    CToolsDlg();

protected:
    bool OnInitDialog() override;
    void OnSysCommand(int command) override;

private:
    void OnGeo();
    void OnLinear();
    void OnAngular();
    void OnColor();
    void OnInfo();

    // The application icon, for the window's large and small icons. A minimised window's
    // picture is drawn by the desktop from the window icon, so no paint of our own is needed
    // for it.
    int icon_ = resources::kApplicationIcon;
};

}  // namespace quillon
