// The angle conversion dialog (template 139): an angle between degrees and radians, shown on a
// painted dial that a click or a drag with the left button also sets.
#pragma once

#include "quillon/platform/dialog.h"

namespace quillon {

class CAngleDlg : public platform::Dialog {
public:
    CAngleDlg();

protected:
    void OnPaint(platform::DrawingContext& dc) override;
    void OnMouseMove(unsigned keys, platform::Point point) override;
    void OnLeftButtonDown(unsigned keys, platform::Point point) override;

private:
    void OnConvert();
    void Convert();
    void OnMouse(bool button_down, unsigned keys, platform::Point point);

    // In the order they are exchanged with the controls. Units: 0 degrees, 1 radians.
    double input_ = 0;
    int input_unit_ = 0;
    double output_ = 0;
    int output_unit_ = 1;
};

}  // namespace quillon
