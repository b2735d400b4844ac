// The colour conversion dialog (template 144): three numbers of one colour model into another,
// with their normalised values, a swatch of the input colour, and the desktop's colour picker.
#pragma once

#include <cstdint>
#include <string>

#include <quillon/colour.h>

#include "colour_models.h"
#include "quillon/platform/dialog.h"

namespace quillon {

class CColorDlg : public platform::Dialog {
public:
    CColorDlg();

protected:
    void OnPaint(platform::DrawingContext& dc) override;

private:
    void OnConvert();
    void OnInputModelChosen();
    void OnOutputModelChosen();
    void OnPickColour();
    void OnDecimals();
    void OnInfo();
    void Convert();

    // In the order they are exchanged with the controls.
    ColourBytes input_{0, 0, 0};
    int input_model_ = kModelRgb;
    std::string input_labels_[3] = {"Red", "Green", "Blue"};
    std::string input_decimals_ = "(0.0000, 0.0000, 0.0000)";
    int output_model_ = kModelCmy;
    ColourBytes output_{0, 0, 0};
    std::string output_decimals_ = "(0.0000, 0.0000, 0.0000)";
    std::string output_labels_[3] = {"Cyan", "Magenta", "Yellow"};

    CColorHLS hls_;                     // where the HLS model does its arithmetic
    platform::Colour swatch_{0, 0, 0};  // the input colour, as last converted
};

}  // namespace quillon
