// The linear conversion dialog (template 142): a length between eight units, with the factor
// between the two chosen units shown both ways above the fields.
#pragma once

#include <string>

#include "quillon/platform/dialog.h"

namespace quillon {

class CLinearDlg : public platform::Dialog {
public:
    CLinearDlg();

private:
    void OnConvert();
    void OnUnitChosen();

    // In the order they are exchanged with the controls. Units are positions in the sorted lists.
    double input_ = 0, output_ = 0;
    int input_unit_ = 1;   // Feet
    int output_unit_ = 4;  // Meters
    std::string first_units_ = "ft/m", second_units_ = "m/ft";
    // Until a unit is chosen, the rows show the foot with five decimals.
    std::string first_factor_ = "3.28084", second_factor_ = "0.30480";
};

}  // namespace quillon
