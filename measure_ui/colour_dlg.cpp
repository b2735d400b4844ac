#include "colour_dlg.h"

#include <algorithm>

#include "quillon/platform/colour_picker.h"
#include "quillon/platform/message_box.h"
#include "quillon/resources/resources.h"

namespace quillon {

namespace {
namespace id = resources::colour;
using platform::Field;

// The swatch: a white square with a black ring, and inside it a disc of the input colour.
constexpr int kSquare[] = {75, 10, 125, 60};
constexpr int kRing[] = {79, 14, 121, 56};
constexpr int kDisc[] = {80, 15, 120, 55};
constexpr int kDiscInsideX = 100, kDiscInsideY = 35;
}  // namespace

CColorDlg::CColorDlg() : Dialog(resources::kColourTemplate) {
    // Bytes refuse anything but 0..255 with "Please enter an integer between 0 and 255.".
    SetExchange({
        Field::Byte(id::kInputValue1, input_[0]),
        Field::ListIndex(id::kInputModel, input_model_),
        Field::Byte(id::kInputValue2, input_[1]),
        Field::Byte(id::kInputValue3, input_[2]),
        Field::Text(id::kInputLabel1, input_labels_[0]),
        Field::Text(id::kInputLabel2, input_labels_[1]),
        Field::Text(id::kInputLabel3, input_labels_[2]),
        Field::Text(id::kInputDecimals, input_decimals_),
        Field::ListIndex(id::kOutputModel, output_model_),
        Field::Byte(id::kOutputValue1, output_[0]),
        Field::Byte(id::kOutputValue2, output_[1]),
        Field::Byte(id::kOutputValue3, output_[2]),
        Field::Text(id::kOutputDecimals, output_decimals_),
        Field::Text(id::kOutputLabel1, output_labels_[0]),
        Field::Text(id::kOutputLabel2, output_labels_[1]),
        Field::Text(id::kOutputLabel3, output_labels_[2]),
    });
    OnClicked(id::kConvertButton, [this] { OnConvert(); });
    OnSelectionChange(id::kInputModel, [this] { OnInputModelChosen(); });
    OnSelectionChange(id::kOutputModel, [this] { OnOutputModelChosen(); });
    OnClicked(id::kPickButton, [this] { OnPickColour(); });
    OnClicked(id::kDecimalsButton, [this] { OnDecimals(); });
    OnClicked(id::kInfoButton, [this] { OnInfo(); });
}

// Each handler reads every field (a value that fails shows its message, and the handler goes on
// with what the members hold), does its work, and writes every field back.
void CColorDlg::OnConvert() {
    UpdateData(true);
    Convert();
    UpdateData(false);
}

// The three numbers stay and are read in the new model.
void CColorDlg::OnInputModelChosen() {
    UpdateData(true);
    const auto names = ChannelNames(input_model_);
    std::copy(names.begin(), names.end(), input_labels_);
    Convert();
    UpdateData(false);
}

void CColorDlg::OnOutputModelChosen() {
    UpdateData(true);
    const auto names = ChannelNames(output_model_);
    std::copy(names.begin(), names.end(), output_labels_);
    Convert();
    UpdateData(false);
}

// The picker starts from the input colour when it is RGB, from black otherwise; a colour chosen
// becomes the RGB input.
void CColorDlg::OnPickColour() {
    UpdateData(true);
    const platform::Colour initial =
        input_model_ == kModelRgb ? platform::Colour{input_[0], input_[1], input_[2]} : platform::kBlack;
    if (const auto chosen = platform::PickColour(initial)) {
        input_model_ = kModelRgb;
        const auto names = ChannelNames(kModelRgb);
        std::copy(names.begin(), names.end(), input_labels_);
        input_ = {chosen->red, chosen->green, chosen->blue};
        Convert();
    }
    UpdateData(false);
}

void CColorDlg::OnDecimals() {
    UpdateData(true);
    input_decimals_ = DecimalText(input_model_, input_);
    Convert();
    UpdateData(false);
}

void CColorDlg::OnInfo() { platform::MessageBox(ColourInfoText(), platform::MessageIcon::Information); }

void CColorDlg::Convert() {
    const ColourConversion c = ConvertColour(input_model_, input_, output_model_, hls_);
    input_ = c.input;
    output_ = c.output;
    input_decimals_ = DecimalText(input_model_, input_);
    output_decimals_ = DecimalText(output_model_, output_);
    swatch_ = {c.swatch[0], c.swatch[1], c.swatch[2]};
    {
        // The empty swatch at once; the paint handler then fills it in.
        platform::WindowContext dc(*this);
        dc.Rectangle(kSquare[0], kSquare[1], kSquare[2], kSquare[3]);
        dc.Ellipse(kRing[0], kRing[1], kRing[2], kRing[3]);
    }
    Invalidate(false);
}

void CColorDlg::OnPaint(platform::DrawingContext& dc) {
    dc.Rectangle(kSquare[0], kSquare[1], kSquare[2], kSquare[3]);
    dc.Ellipse(kRing[0], kRing[1], kRing[2], kRing[3]);
    const platform::Pen previous_pen = dc.SelectPen({2, swatch_});
    dc.Ellipse(kDisc[0], kDisc[1], kDisc[2], kDisc[3]);
    const platform::Brush previous_brush = dc.SelectBrush({swatch_});
    dc.FloodFill(kDiscInsideX, kDiscInsideY, swatch_);
    dc.SelectPen(previous_pen);
    dc.SelectBrush(previous_brush);
}

}  // namespace quillon
