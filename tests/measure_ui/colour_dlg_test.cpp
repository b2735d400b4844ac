// The colour dialog on real widgets: conversions among the four models, the decimal texts, the
// swatch read back pixel by pixel, the colour picker through its seam, and field names that
// follow the model.
#include <gtest/gtest.h>

#include <optional>

#include "colour_dlg.h"
#include "colour_models.h"
#include "gui_support.h"
#include "quillon/platform/colour_picker.h"
#include "quillon/resources/resources.h"
#include "widgets.h"

namespace quillon {
namespace {

namespace id = resources::colour;
using test::Choose;
using test::Press;
using test::RunModal;
using test::TextOf;
using test::Type;

constexpr int kInputs[] = {id::kInputValue1, id::kInputValue2, id::kInputValue3};
constexpr int kOutputs[] = {id::kOutputValue1, id::kOutputValue2, id::kOutputValue3};
constexpr int kInputLabels[] = {id::kInputLabel1, id::kInputLabel2, id::kInputLabel3};
constexpr int kOutputLabels[] = {id::kOutputLabel1, id::kOutputLabel2, id::kOutputLabel3};

using Three = std::array<std::string, 3>;

// The parameter is a reference to an array of exactly three ids, so a list of another length does
// not compile.
Three TextsOf(const platform::Dialog& d, const int (&ids)[3]) {
    return {TextOf(d, ids[0]), TextOf(d, ids[1]), TextOf(d, ids[2])};
}

// This just fills the fields; the dialog reads them when a later button press or list choice asks
// for it.
void TypeInput(const platform::Dialog& d, const Three& values) {
    for (int i = 0; i < 3; ++i) Type(d, kInputs[i], values[i]);
}

// Replaces the desktop's colour picker for the length of a test.
class PickerStub {
public:
    // Setting a picker returns the one in place before, kept for the destructor. The callback
    // holds a pointer to this object, so the stub must stay where it is while installed; the
    // answer is captured by value.
    explicit PickerStub(std::optional<platform::Colour> answer)
        : previous_(platform::SetColourPicker([this, answer](platform::Colour initial) {
              initial_ = initial;
              ++calls_;
              return answer;
          })) {}
    // Putting the earlier picker back keeps a stub from being called after its end and lets the
    // next block install its own.
    ~PickerStub() { platform::SetColourPicker(previous_); }
    platform::Colour initial() const { return initial_; }
    int calls() const { return calls_; }

private:
    // Members are initialised in the order declared, so these two are ready before the initialiser
    // of previous_ hands out a callback that writes to them.
    platform::Colour initial_{};
    int calls_ = 0;
    platform::ColourPicker previous_;
};

TEST(ColourDialog, aFreshDialogShowsBlackInRgbAndNothingConvertedYet) {
    CColorDlg dlg;
    QImage client;
    RunModal(dlg, [&] {
        EXPECT_EQ(platform::WindowOf(dlg)->windowTitle(), "Color Conversion");
        EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"0", "0", "0"}));
        // Black in CMY is 255, 255, 255, so zeros here show that no conversion has run yet.
        EXPECT_EQ(TextsOf(dlg, kOutputs), (Three{"0", "0", "0"}));
        EXPECT_EQ(TextsOf(dlg, kInputLabels), (Three{"Red", "Green", "Blue"}));
        EXPECT_EQ(TextsOf(dlg, kOutputLabels), (Three{"Cyan", "Magenta", "Yellow"}));
        EXPECT_EQ(TextOf(dlg, id::kInputModel), "Red, Green, Blue");
        EXPECT_EQ(TextOf(dlg, id::kOutputModel), "Cyan, Magenta, Yellow");
        EXPECT_EQ(TextOf(dlg, id::kInputDecimals), "(0.0000, 0.0000, 0.0000)");
        EXPECT_EQ(TextOf(dlg, id::kOutputDecimals), "(0.0000, 0.0000, 0.0000)");
        // This has to be asked while the dialog is open: once it closes, its children are not
        // visible either and the check would prove nothing.
        EXPECT_FALSE(platform::ControlOf(dlg, id::kDecimalsButton)->isVisible());
        client = platform::ClientImage(dlg);
    });
    EXPECT_EQ(test::ColourName(client.pixel(100, 35)), "(0, 0, 0)") << "a black swatch";
    EXPECT_EQ(test::ColourName(client.pixel(77, 12)), "(255, 255, 255)") << "in its white square";
}

// HSB hue runs from 0 to 239 for the full circle and is cut, not rounded: green at 120 degrees is
// 120 / 360 * 239 = 79.67, shown as 79. Blue at 240 degrees is 159.33, shown as 159.
TEST(ColourDialog, convertsAmongTheFourModels) {
    const struct Row {
        const char* name;
        int in_model;
        Three in;
        int out_model;
        Three out;
        const char* in_decimals;
        // These come from the whole numbers shown, not from the exact colour. Hue 79 turns back
        // into 79 * 360 / 239 = 119.00 degrees, not 120, and grey's brightness 120.47 is cut to
        // 120 and so reads 0.5000, while the same grey is 0.5020 in RGB.
        const char* out_decimals;
    } rows[] = {
        // clang-format off
        {"red to CMY", kModelRgb, {"255", "0", "0"}, kModelCmy, {"0", "255", "255"}, "(1.0000, 0.0000, 0.0000)",
         "(0.0000, 1.0000, 1.0000)"},
        {"red to HSB", kModelRgb, {"255", "0", "0"}, kModelHsb, {"0", "240", "240"}, "(1.0000, 0.0000, 0.0000)",
         "(0.00, 1.0000, 1.0000)"},
        {"red to HLS", kModelRgb, {"255", "0", "0"}, kModelHls, {"0", "120", "240"}, "(1.0000, 0.0000, 0.0000)",
         "(0.00, 0.5000, 1.0000)"},
        {"green to HSB", kModelRgb, {"0", "255", "0"}, kModelHsb, {"79", "240", "240"}, "(0.0000, 1.0000, 0.0000)",
         "(119.00, 1.0000, 1.0000)"},
        {"green to HLS", kModelRgb, {"0", "255", "0"}, kModelHls, {"80", "120", "240"}, "(0.0000, 1.0000, 0.0000)",
         "(120.50, 0.5000, 1.0000)"},
        {"blue to HSB", kModelRgb, {"0", "0", "255"}, kModelHsb, {"159", "240", "240"}, "(0.0000, 0.0000, 1.0000)",
         "(239.50, 1.0000, 1.0000)"},
        {"grey to HSB", kModelRgb, {"128", "128", "128"}, kModelHsb, {"0", "0", "120"}, "(0.5020, 0.5020, 0.5020)",
         "(0.00, 0.0000, 0.5000)"},
        {"HSB above its scale is clamped", kModelHsb, {"250", "250", "250"}, kModelRgb, {"255", "0", "0"},
         "(360.00, 1.0000, 1.0000)", "(1.0000, 0.0000, 0.0000)"},
        {"HLS to RGB", kModelHls, {"0", "120", "240"}, kModelRgb, {"255", "0", "0"}, "(0.00, 0.5000, 1.0000)",
         // clang-format on
         "(1.0000, 0.0000, 0.0000)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::MessageBoxRecorder boxes;
        CColorDlg dlg;
        RunModal(dlg, [&] {
            // A choice converts at once, so the models are set while the fields still hold zeros;
            // the typed values are then read together by Convert.
            Choose(dlg, id::kInputModel, row.in_model);
            Choose(dlg, id::kOutputModel, row.out_model);
            TypeInput(dlg, row.in);
            Press(dlg, id::kConvertButton);
            EXPECT_EQ(TextsOf(dlg, kOutputs), row.out);
            EXPECT_EQ(TextOf(dlg, id::kInputDecimals), row.in_decimals);
            EXPECT_EQ(TextOf(dlg, id::kOutputDecimals), row.out_decimals);
        });
        // Even 250 on a scale ending at 240 raises no box: it fits a byte, so it is clamped
        // silently, unlike the 300 in later tests.
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST(ColourDialog, clampedHsbValuesShowInTheFields) {
    CColorDlg dlg;
    RunModal(dlg, [&] {
        Choose(dlg, id::kInputModel, kModelHsb);
        TypeInput(dlg, {"250", "250", "250"});
        Press(dlg, id::kConvertButton);
        // Hue stops at 239 and the other two at 240; hue 239 already stands for 360 degrees, which
        // is red again.
        EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"239", "240", "240"}));
    });
}

TEST(ColourDialog, aNewInputModelKeepsTheNumbersAndReadsThemInIt) {
    CColorDlg dlg;
    QImage client;
    RunModal(dlg, [&] {
        TypeInput(dlg, {"255", "0", "0"});
        // With RGB on both sides the numbers pass through unchanged, which gives a known output
        // before the input model changes.
        Choose(dlg, id::kOutputModel, kModelRgb);
        EXPECT_EQ(TextsOf(dlg, kOutputs), (Three{"255", "0", "0"}));
        Choose(dlg, id::kInputModel, kModelCmy);
        EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"255", "0", "0"}));
        EXPECT_EQ(TextsOf(dlg, kInputLabels), (Three{"Cyan", "Magenta", "Yellow"}));
        // The same 255, 0, 0 now means full cyan ink, which takes away the red: red becomes 0,
        // green and blue 255.
        EXPECT_EQ(TextsOf(dlg, kOutputs), (Three{"0", "255", "255"})) << "cyan 255 is RGB 0, 255, 255";
        client = platform::ClientImage(dlg);
    });
    EXPECT_EQ(test::ColourName(client.pixel(100, 35)), "(0, 255, 255)") << "the swatch shows the input colour";
}

TEST(ColourDialog, theSwatchIsAFilledDiscInsideItsRingOverTheBlackFrame) {
    CColorDlg dlg;
    QImage client;
    RunModal(dlg, [&] {
        // Three different channel values, neither black nor white, make the fill distinct from the
        // drawing around it and would show red and blue swapped.
        TypeInput(dlg, {"30", "144", "255"});
        Press(dlg, id::kConvertButton);
        client = platform::ClientImage(dlg);
    });
    const std::string swatch = "(30, 144, 255)", black = "(0, 0, 0)", white = "(255, 255, 255)";
    const struct Row {
        const char* name;
        int x, y;
        std::string colour;
    } rows[] = {
        {"the disc's middle", 100, 35, swatch},
        {"the disc's left edge, (80, 15) to (120, 55)", 80, 35, swatch},
        {"the disc's top edge", 100, 15, swatch},
        {"the disc's bottom edge", 100, 55, swatch},
        {"the black ring outside it, (79, 14) to (121, 56)", 79, 35, black},
        {"the ring's top", 100, 14, black},
        {"the ring's right", 121, 35, black},
        {"between ring and square", 77, 12, white},
        {"the square's left edge, (75, 10) to (125, 60)", 75, 30, black},
        {"the square's top edge", 100, 10, black},
        {"the square's right edge", 125, 30, black},
        {"the square's bottom edge", 100, 60, black},
        {"inside the square, over the frame's right edge", 124, 30, white},
        {"the frame below the square shows", 100, 61, black},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(test::ColourName(client.pixel(row.x, row.y)), row.colour);
    }
    // These two points lie 5 pixels outside the square on either side, where a fill that leaked
    // through the ring would show up.
    EXPECT_NE(test::ColourName(client.pixel(70, 35)), swatch) << "the fill stayed inside its ring";
    EXPECT_NE(test::ColourName(client.pixel(130, 35)), swatch);
}

TEST(ColourDialog, aConversionDrawsTheEmptySwatchAtOnceAndFillsItWhenThePaintRuns) {
    CColorDlg dlg;
    QImage at_once, painted;
    RunModal(dlg, [&] {
        TypeInput(dlg, {"255", "0", "0"});
        Press(dlg, id::kConvertButton);
        // The red disc must really be painted first; without this call the picture taken at once
        // could be white just because no disc had been drawn yet.
        platform::ClientImage(dlg);  // a red disc
        TypeInput(dlg, {"0", "0", "255"});
        Press(dlg, id::kConvertButton);
        // Grabbing the window directly leaves the pending paint waiting, whereas the next line
        // lets it run, so the two pictures must be taken in this order.
        at_once = platform::WindowOf(dlg)->grab().toImage();  // before the paint it asked for
        painted = platform::ClientImage(dlg);
    });
    EXPECT_EQ(test::ColourName(at_once.pixel(100, 35)), "(255, 255, 255)") << "the frame, drawn at once";
    EXPECT_EQ(test::ColourName(at_once.pixel(79, 35)), "(0, 0, 0)");
    EXPECT_EQ(test::ColourName(painted.pixel(100, 35)), "(0, 0, 255)");
}

TEST(ColourDialog, aFieldThatFailsStopsTheReadingBeforeTheModelList) {
    // The first value is read before the input model: when it fails, the model chosen is not read,
    // and the dialog goes on in the model it had.
    test::MessageBoxRecorder boxes;
    CColorDlg dlg;
    RunModal(dlg, [&] {
        // The first field is the one made to fail because it is read before the model list; 300 is
        // above the 255 a byte holds.
        Type(dlg, id::kInputValue1, "300");
        Choose(dlg, id::kInputModel, kModelCmy);
        // The list was set to CMY a line earlier, so this text shows that the dialog put the list
        // back to the model it still held.
        EXPECT_EQ(TextOf(dlg, id::kInputModel), "Red, Green, Blue");
        EXPECT_EQ(TextsOf(dlg, kInputLabels), (Three{"Red", "Green", "Blue"}));
        EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"0", "0", "0"}));
    });
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 255."});
}

TEST(ColourDialog, pickColorStartsFromTheRgbInputAndMakesTheChoiceTheRgbInput) {
    {
        SCOPED_TRACE("white picked while the input is CMY");
        // The stub outlives the dialog declared after it, so its record can be read once the
        // dialog has closed.
        PickerStub picker(platform::Colour{255, 255, 255});
        CColorDlg dlg;
        RunModal(dlg, [&] {
            Choose(dlg, id::kInputModel, kModelCmy);
            TypeInput(dlg, {"10", "20", "30"});
            Press(dlg, id::kPickButton);
            EXPECT_EQ(TextOf(dlg, id::kInputModel), "Red, Green, Blue");
            EXPECT_EQ(TextsOf(dlg, kInputLabels), (Three{"Red", "Green", "Blue"}));
            EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"255", "255", "255"}));
            EXPECT_EQ(TextsOf(dlg, kOutputs), (Three{"0", "0", "0"})) << "white in CMY";
        });
        EXPECT_EQ(picker.calls(), 1);
        EXPECT_EQ(picker.initial(), platform::kBlack) << "black when the input is not RGB";
    }
    {
        SCOPED_TRACE("the picker closed without a choice");
        // An empty optional is how the picker reports that no colour was chosen.
        PickerStub picker(std::nullopt);
        CColorDlg dlg;
        RunModal(dlg, [&] {
            TypeInput(dlg, {"30", "144", "255"});
            Press(dlg, id::kPickButton);
            EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"30", "144", "255"}));
            // The typed colour would be 225, 111, 0 in CMY, so zeros show that closing the picker
            // converts nothing.
            EXPECT_EQ(TextsOf(dlg, kOutputs), (Three{"0", "0", "0"})) << "nothing converted";
        });
        // The typed values had not been converted, yet the picker starts from them: pressing the
        // button reads the fields first.
        EXPECT_EQ(picker.initial(), (platform::Colour{30, 144, 255}));
    }
}

TEST(ColourDialog, aValueOutsideABytesRangeShowsTheStandardMessageAndTheRestGoesOn) {
    test::MessageBoxRecorder boxes;
    CColorDlg dlg;
    RunModal(dlg, [&] {
        TypeInput(dlg, {"255", "0", "0"});
        // This replaces the typed 0 before anything has read it, so the 0 written back below is
        // the byte the dialog held from the start.
        Type(dlg, id::kInputValue3, "300");
        Press(dlg, id::kConvertButton);
        EXPECT_EQ(TextsOf(dlg, kInputs), (Three{"255", "0", "0"})) << "the byte held is written back";
        // The refused third value does not stop the conversion: it goes on with 255, 0, 0 and
        // gives red's CMY numbers.
        EXPECT_EQ(TextsOf(dlg, kOutputs), (Three{"0", "255", "255"}));
    });
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 255."});
}

TEST(ColourDialog, infoShowsTheRangesWithTheInformationIcon) {
    test::MessageBoxRecorder boxes;
    CColorDlg dlg;
    RunModal(dlg, [&] { Press(dlg, id::kInfoButton); });
    // The size is asserted, not just expected, because the lines below index the first box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].icon, platform::MessageIcon::Information);
    // The expected text comes from ColourInfoText, so this checks that the box shows that text,
    // not how it is worded.
    EXPECT_EQ(boxes.Boxes()[0].text, ColourInfoText());
}

TEST(ColourDialog, eachFieldIsNamedByTheChannelItHoldsNow) {
    CColorDlg dlg;
    RunModal(dlg, [&] {
        // The name is looked up afresh on each call, so the same control can be asked before and
        // after a model change.
        const auto name = [&](int control) { return test::AccessibleName(dlg, control); };
        EXPECT_EQ(name(id::kInputValue1), "Red");
        EXPECT_EQ(name(id::kOutputValue3), "Yellow");
        EXPECT_EQ(name(id::kInputModel), "Input model");
        Choose(dlg, id::kInputModel, kModelHls);
        Choose(dlg, id::kOutputModel, kModelHsb);
        // The second HLS channel is lightness, while the third HSB channel is brightness: the
        // names follow each side's own model.
        EXPECT_EQ(name(id::kInputValue2), "Lightness");
        EXPECT_EQ(name(id::kOutputValue3), "Brightness");
        EXPECT_EQ(name(id::kPickButton), "Pick Color");
    });
}

}  // namespace
}  // namespace quillon
