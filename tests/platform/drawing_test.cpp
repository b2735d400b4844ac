// The drawing primitives on a running dialog, read back pixel by pixel from its client surface.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "gui_support.h"
#include "widgets.h"
#include "quillon/platform/message_box.h"
#include "quillon/platform/qt_bridge.h"
#include "quillon/resources/resources.h"

namespace quillon::platform {
namespace {

// The client surface has to hold every coordinate the tests read, which reach x = 141 beside the
// frame and y = 89 beside the icon, because QImage::pixel gives no valid colour outside the image.
// Keep that in mind when shrinking the template or moving a drawing.
const DialogTemplate kCanvasTemplate{9002, "Canvas", 120, 120, "MS Sans Serif", 8, kStyleCaption | kStyleSystemMenu,
                                     {}};

// Lets each test supply its paint handler as a callable instead of deriving a dialog of its own.
// Handlers often capture test locals by reference, so those locals are declared before the dialog
// and must outlive its modal run.
class CanvasDialog : public Dialog {
public:
    explicit CanvasDialog(std::function<void(DrawingContext&)> paint)
        : Dialog(kCanvasTemplate), paint_(std::move(paint)) {}
    // Counted before the handler is called, so a paint in which the handler shows a message box
    // counts like any other.
    int paints = 0;

protected:
    void OnPaint(DrawingContext& dc) override {
        ++paints;
        paint_(dc);
    }

private:
    std::function<void(DrawingContext&)> paint_;
};

// qRgb yields a fully opaque value, and the comparisons with image.pixel() cover all four
// channels, alpha included.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kBlackRgb = qRgb(0, 0, 0);
constexpr QRgb kWhiteRgb = qRgb(255, 255, 255);

// Paints with `paint` in a fresh dialog and returns the client surface.
QImage Paint(const std::function<void(DrawingContext&)>& paint) {
    CanvasDialog dlg(paint);
    QImage image;
    // The surface is read by the callback while the dialog is running; the image is a value of its
    // own and can be returned after the dialog is destroyed.
    test::RunModal(dlg, [&] { image = ClientImage(dlg); });
    // One handler run per picture: a second run could draw over the first and blur what the pixels
    // prove. This must be an EXPECT, since gtest's ASSERT macros do not compile in a function that
    // returns a value.
    EXPECT_EQ(dlg.paints, 1);
    return image;
}

struct PixelRow {
    const char* name;
    int x, y;
    QRgb expected;
};

void ExpectPixels(const QImage& image, std::initializer_list<PixelRow> rows) {
    for (const PixelRow& row : rows) {
        // The trace lasts for one iteration, so a failure names just the row it belongs to.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(test::ColourName(image.pixel(row.x, row.y)), test::ColourName(row.expected))
            << "at (" << row.x << ", " << row.y << ")";
    }
}

// Background is recognised by exclusion: any colour but the four pure ones above counts. This
// works as long as the dialog's own face is none of them; on a pure white face every untouched
// pixel would be reported as drawn. A test that draws in a fifth colour needs another check.
bool IsBackground(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return p != kRed && p != kBlue && p != kBlackRgb && p != kWhiteRgb;
}

TEST(Drawing, aThinLineCoversBothEndPointsAndNothingBeyond) {
    const QImage image = Paint([](DrawingContext& dc) {
        dc.SelectPen({1, {255, 0, 0}});
        dc.MoveTo(10, 20);
        // The line goes 30 across and 15 down, one row for every two columns, so ten columns from
        // the start it passes exactly through (20, 25). That pixel needs no rounding rule to be
        // predictable.
        dc.LineTo(40, 35);
    });
    // clang-format off
    ExpectPixels(image, {{"start", 10, 20, kRed}, {"end", 40, 35, kRed}, {"a point the line passes through exactly", 20, 25, kRed}});
    // clang-format on
    EXPECT_TRUE(IsBackground(image, 9, 20));
    EXPECT_TRUE(IsBackground(image, 41, 35));
    EXPECT_TRUE(IsBackground(image, 40, 36));
}

TEST(Drawing, aWidthTwoPenAddsThePixelsToTheLeftAndAbove) {
    // The angle dial's zero line: from the centre (105, 40) to (138, 40), red, width 2.
    const QImage image = Paint([](DrawingContext& dc) {
        dc.SelectPen({2, {255, 0, 0}});
        dc.MoveTo(105, 40);
        dc.LineTo(138, 40);
        // Going back to the centre makes both lines share (105, 40). The horizontal one then
        // covers rows 39 and 40, the vertical one columns 104 and 105.
        dc.MoveTo(105, 40);
        dc.LineTo(105, 7);  // straight up, as for 90 degrees
    });
    ExpectPixels(image, {{"centre", 105, 40, kRed},
                         {"end of the zero line", 138, 40, kRed},
                         {"row above", 120, 39, kRed},
                         {"top of the vertical line", 105, 7, kRed},
                         {"column to the left", 104, 20, kRed}});
    EXPECT_TRUE(IsBackground(image, 139, 40));
    EXPECT_TRUE(IsBackground(image, 120, 41));
    EXPECT_TRUE(IsBackground(image, 106, 20));
    // The line ends at y = 7 and the check is at y = 5, so row 6, which the wide pen may touch at
    // the line's end, is left open.
    EXPECT_TRUE(IsBackground(image, 105, 5));
}

TEST(Drawing, theDefaultPenAndBrushOutlineInBlackAndFillInWhite) {
    // The angle dial's frame and face.
    const QImage image = Paint([](DrawingContext& dc) {
        // Right and bottom are inclusive here: (140, 75) belongs to the frame and 141 is already
        // outside. The rectangle has to come first, as its white fill would cover the face.
        dc.Rectangle(70, 5, 140, 75);
        dc.Ellipse(75, 10, 135, 70);
    });
    ExpectPixels(image, {{"frame top-left", 70, 5, kBlackRgb},
                         {"frame bottom-right", 140, 75, kBlackRgb},
                         {"frame right edge", 140, 40, kBlackRgb},
                         {"inside the frame, outside the face", 72, 7, kWhiteRgb},
                         {"face left", 75, 40, kBlackRgb},
                         {"face right", 135, 40, kBlackRgb},
                         {"face top", 105, 10, kBlackRgb},
                         {"face bottom", 105, 70, kBlackRgb},
                         {"inside the face", 105, 40, kWhiteRgb},
                         {"just inside the face's left", 76, 40, kWhiteRgb}});
    EXPECT_TRUE(IsBackground(image, 141, 40));
    EXPECT_TRUE(IsBackground(image, 69, 40));
    EXPECT_TRUE(IsBackground(image, 105, 4));
}

TEST(Drawing, anArcRunsCounterClockwiseFromTheStartRadialToTheEndRadial) {
    // Radius 15 about (105, 40), from the radial through (120, 40) to the one straight up: the
    // upper-right quarter only.
    const QImage image = Paint([](DrawingContext& dc) {
        dc.SelectPen({1, {255, 0, 0}});
        // The first four numbers are the bounding box, the last two pairs only give directions
        // from its centre. The end point (105, 0) lies far above the ellipse, yet the arc ends at
        // (105, 25), where that radial crosses it.
        dc.Arc(90, 25, 120, 55, 120, 40, 105, 0);
    });
    ExpectPixels(image, {{"start on the right", 120, 40, kRed}, {"end at the top", 105, 25, kRed}});
    // The point at 45 degrees: (105 + 15 cos 45, 40 - 15 sin 45) = (115.6, 29.4).
    EXPECT_EQ(image.pixel(116, 29), kRed);
    // A clockwise sweep between the same radials would cover the other three quarters, and with
    // them these three points. The last one mirrors the 45 degree point: 40 + 10.6 rounds to 51.
    EXPECT_TRUE(IsBackground(image, 90, 40)) << "left of the centre is not on the arc";
    EXPECT_TRUE(IsBackground(image, 105, 55)) << "below the centre is not on the arc";
    EXPECT_TRUE(IsBackground(image, 116, 51)) << "the lower-right quarter is not on the arc";
}

TEST(Drawing, anArcWhoseRadialsCoincideIsTheWholeEllipse) {
    const QImage image = Paint([](DrawingContext& dc) {
        dc.SelectPen({2, {255, 0, 0}});
        // (120, 40) and (138, 40) are 15 and 33 pixels from the centre but on the same ray, so the
        // sweep between them is zero and has to be taken as a full turn, not as nothing.
        dc.Arc(90, 25, 120, 55, 120, 40, 138, 40);
    });
    ExpectPixels(image,
                 {{"right", 120, 40, kRed}, {"top", 105, 25, kRed}, {"left", 90, 40, kRed}, {"bottom", 105, 55, kRed}});
}

TEST(Drawing, floodFillFillsTheInsideBoundedByTheGivenColourOnly) {
    // The colour swatch: frame, face, a width-2 circle in the swatch colour, then a fill from
    // the centre bounded by that colour.
    const QImage image = Paint([](DrawingContext& dc) {
        dc.Rectangle(75, 10, 125, 60);
        dc.Ellipse(79, 14, 121, 56);
        const Pen old = dc.SelectPen({2, {0, 0, 255}});
        // Drawn while the default white brush is still selected, which leaves a white inside for
        // the fill to replace. The pen's second pixel goes inward, to x = 81, so the black circle
        // at x = 79 survives.
        dc.Ellipse(80, 15, 120, 55);
        dc.SelectBrush({{0, 0, 255}});
        // Only blue stops this fill; black does not. A gap in the blue rim would let it run over
        // the black circle and into the frame, which the black and white rows below would show.
        dc.FloodFill(100, 35, {0, 0, 255});
        dc.SelectPen(old);
    });
    ExpectPixels(image, {{"centre", 100, 35, kBlue},
                         {"near the inner rim", 100, 17, kBlue},
                         {"rim left", 80, 35, kBlue},
                         {"outer black circle left", 79, 35, kBlackRgb},
                         {"outer black circle right", 121, 35, kBlackRgb},
                         {"outer black circle top", 100, 14, kBlackRgb},
                         {"the wide rim grows inward", 81, 35, kBlue},
                         {"rim right", 120, 35, kBlue},
                         {"corner of the frame inside", 77, 12, kWhiteRgb},
                         {"frame corner", 75, 10, kBlackRgb}});
}

TEST(Drawing, floodFillStopsAtTheBorderColourEvenWhenTheBrushDiffers) {
    const QImage image = Paint([](DrawingContext& dc) {
        dc.SelectPen({1, {255, 0, 0}});
        dc.SelectBrush({{255, 255, 255}});
        dc.Rectangle(10, 10, 30, 30);
        dc.SelectBrush({{0, 0, 255}});
        // The border is named by the pen's red, not by the blue being painted, so the fill covers
        // 11 to 29 both ways and leaves the outline alone.
        dc.FloodFill(20, 20, {255, 0, 0});
        dc.FloodFill(10, 10, {255, 0, 0});  // on the border itself: nothing happens
    });
    ExpectPixels(image, {{"inside", 20, 20, kBlue},
                         {"inside corner", 11, 11, kBlue},
                         {"border", 10, 10, kRed},
                         {"border right", 30, 20, kRed}});
    EXPECT_TRUE(IsBackground(image, 31, 20));
}

TEST(Drawing, aWidePenKeepsARectangleInsideItsBox) {
    const QImage image = Paint([](DrawingContext& dc) {
        dc.SelectPen({2, {255, 0, 0}});
        // For a closed shape the extra width goes inward on all sides: rings at 10 and 11 on the
        // left, 30 and 29 on the right, with the white fill starting at 12.
        dc.Rectangle(10, 10, 30, 30);
    });
    ExpectPixels(image, {{"outer corner", 10, 10, kRed},
                         {"second ring", 11, 11, kRed},
                         {"outer right", 30, 20, kRed},
                         {"second ring right", 29, 20, kRed},
                         {"inside", 12, 12, kWhiteRgb}});
    EXPECT_TRUE(IsBackground(image, 9, 9));
    EXPECT_TRUE(IsBackground(image, 31, 20));
}

TEST(Drawing, selectingReturnsThePreviousPenAndBrush) {
    // The picture is ignored; Paint is used because it supplies a context, and its check for
    // exactly one paint proves that the expectations inside the handler ran.
    Paint([](DrawingContext& dc) {
        EXPECT_EQ(dc.SelectPen({2, {255, 0, 0}}), kDefaultPen);
        EXPECT_EQ(dc.SelectBrush({{1, 2, 3}}), kDefaultBrush);
        // By now the red pen is the current one, so it is what comes back, compared by value.
        EXPECT_EQ(dc.SelectPen(kDefaultPen), (Pen{2, {255, 0, 0}}));
    });
}

TEST(Drawing, anIconIsDrawnWithItsTopLeftAtThePoint) {
    const QImage image = Paint([](DrawingContext& dc) { dc.DrawIcon(40, 50, resources::kApplicationIcon); });
    bool changed_inside = false;
    // Covers the 32 by 32 square from (40, 50) to (71, 81). One pixel that differs from the
    // untouched corner (0, 0) is enough, so the test does not depend on the icon's artwork.
    for (int y = 50; y < 82; ++y)
        for (int x = 40; x < 72; ++x)
            changed_inside =
                changed_inside || IsBackground(image, x, y) == false || image.pixel(x, y) != image.pixel(0, 0);
    EXPECT_TRUE(changed_inside);
    // Row 49 and column 39 lie directly against the icon's top and left edges, so an offset of one
    // pixel up or left that draws there is noticed.
    for (int x = 30; x < 90; ++x) EXPECT_EQ(image.pixel(x, 49), image.pixel(0, 0)) << x;
    for (int y = 40; y < 90; ++y) EXPECT_EQ(image.pixel(39, y), image.pixel(0, 0)) << y;
}

TEST(Drawing, invalidateWithoutEraseDrawsOverTheLastPictureAndWithEraseStartsClean) {
    // Captured by reference, so changing it between paints makes the same handler draw at x = 50
    // instead of x = 5.
    int step = 0;
    CanvasDialog dlg([&](DrawingContext& dc) {
        dc.SelectPen({1, {255, 0, 0}});
        // clang-format off
        if (step == 0) dc.MoveTo(5, 5), dc.LineTo(5, 30);
        else dc.MoveTo(50, 5), dc.LineTo(50, 30);
        // clang-format on
    });
    QImage after_no_erase, after_erase;
    test::RunModal(dlg, [&] {
        // Lets the step 0 picture reach the surface before the step changes; without it there
        // would be no line at x = 5 for the next paint to keep.
        ClientImage(dlg);
        step = 1;
        dlg.Invalidate(false);
        // Must be read before the erasing invalidation, which wipes the line at x = 5 that this
        // image has to show.
        after_no_erase = ClientImage(dlg);
        dlg.Invalidate(true);
        after_erase = ClientImage(dlg);
    });
    EXPECT_EQ(after_no_erase.pixel(5, 10), kRed);
    EXPECT_EQ(after_no_erase.pixel(50, 10), kRed);
    EXPECT_NE(after_erase.pixel(5, 10), kRed);
    EXPECT_EQ(after_erase.pixel(50, 10), kRed);
}

TEST(Drawing, aWindowContextDrawsAtOnceOutsideThePaintHandler) {
    // The handler draws nothing, so whatever appears in the image can only come from the window
    // context.
    CanvasDialog dlg([](DrawingContext&) {});
    QImage image;
    test::RunModal(dlg, [&] {
        ClientImage(dlg);
        {
            // The inner scope destroys the context before the window is grabbed.
            WindowContext dc(dlg);
            dc.Rectangle(75, 10, 125, 60);
        }
        // QWidget::grab renders the widget anew, so the rectangle shows up only if the dialog has
        // kept it, not merely put it on the screen once.
        image = QImage(WindowOf(dlg)->grab().toImage());
    });
    EXPECT_EQ(image.pixel(75, 10), kBlackRgb);
    EXPECT_EQ(image.pixel(100, 35), kWhiteRgb);
}

using test::ExposeWhole;  // the window system shows the window again (uncovered, restored)

TEST(Drawing, whenTheWindowSystemShowsTheWindowAgainThePaintHandlerRedrawsIt) {
    int x = 5;  // what the handler draws follows the dialog's state, as a dial follows its field
    CanvasDialog dlg([&](DrawingContext& dc) {
        dc.SelectPen({1, {255, 0, 0}});
        dc.MoveTo(x, 5);
        dc.LineTo(x, 30);
    });
    QImage before, after;
    int paints_before = 0;
    test::RunModal(dlg, [&] {
        before = ClientImage(dlg);
        paints_before = dlg.paints;
        x = 50;  // changed without an invalidation of the dialog's own
        ExposeWhole(dlg);
        after = ClientImage(dlg);
    });
    // One expose leads to exactly one more handler run.
    EXPECT_EQ(dlg.paints, paints_before + 1);
    EXPECT_EQ(before.pixel(5, 10), kRed);
    EXPECT_NE(after.pixel(5, 10), kRed) << "the picture is painted afresh, background first";
    EXPECT_EQ(after.pixel(50, 10), kRed);
}

TEST(Drawing, aPaintThatShowedAMessageIsNotRunAgainByTheRepaintThatMessageCauses) {
    // A handler that reads a field which does not pass shows a box; the box going away uncovers
    // the dialog. Running the handler again would show the box again, for ever.
    test::MessageBoxRecorder boxes;
    bool field_passes = false;
    CanvasDialog dlg([&](DrawingContext&) {
        if (!field_passes) MessageBox("Please enter a number.", MessageIcon::Warning);
    });
    int after_expose = 0, after_invalidate = 0;
    test::RunModal(dlg, [&] {
        ClientImage(dlg);
        // The box count must still be 1 after this: the first paint showed a box, so the expose
        // may not run the handler again.
        ExposeWhole(dlg);
        ClientImage(dlg);
        after_expose = static_cast<int>(boxes.Boxes().size());
        dlg.Invalidate(true);  // the dialog's own request always paints
        ClientImage(dlg);
        after_invalidate = static_cast<int>(boxes.Boxes().size());
        field_passes = true;
        // Gives the handler a run that shows no box. Only after such a paint is the expose below
        // expected to raise the count by one.
        dlg.Invalidate(true);
        ClientImage(dlg);
        const int paints = dlg.paints;
        ExposeWhole(dlg);
        ClientImage(dlg);
        EXPECT_EQ(dlg.paints, paints + 1) << "once a paint passes, exposes paint again";
    });
    EXPECT_EQ(after_expose, 1);
    EXPECT_EQ(after_invalidate, 2);
}

}  // namespace
}  // namespace quillon::platform
