// The angle dialog on real widgets: conversions, the dial read back pixel by pixel, and the
// mouse on the dial with its drag and click rules.
#include <gtest/gtest.h>

#include "angle_dlg.h"
#include "gui_support.h"
#include "quillon/resources/resources.h"
#include "widgets.h"

namespace quillon {
namespace {

namespace id = resources::angle;
using test::ExposeWhole;
using test::Press;
using test::RunModal;
using test::TextOf;
using test::Type;
using test::WindowHandle;

// Drives the angle dialog while it runs modally: a callback types, chooses units, presses Convert
// or moves the mouse, then reads the fields or takes a picture of the dialog for pixel checks.
// Typed text has no effect by itself; Convert, a unit choice, a repaint or a mouse move makes the
// dialog read the field. The drawing is centred on (105, 40), with y growing downward, and its
// lines are 33 pixels long. Pictures and mouse positions share the dialog's client coordinates, so
// a point clicked can be compared directly with a pixel read.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Taking the picture also lets a pending paint run, so some tests call this for the paint alone
// and drop the result.
QImage Dial(platform::Dialog& d) { return platform::ClientImage(d); }

TEST(AngleDialog, aFreshDialogShowsZeroDegreesOnTheZeroLine) {
    CAngleDlg dlg;
    QImage dial;
    RunModal(dlg, [&] {
        EXPECT_EQ(platform::WindowOf(dlg)->windowTitle(), "Angle Conversion");
        EXPECT_EQ(TextOf(dlg, id::kInput), "0");
        EXPECT_EQ(TextOf(dlg, id::kInputUnit), "Degrees");
        EXPECT_EQ(TextOf(dlg, id::kOutput), "0");
        EXPECT_EQ(TextOf(dlg, id::kOutputUnit), "Radians");
        // The picture is copied out while the dialog is open, so the table below can be checked
        // after it has closed.
        dial = Dial(dlg);
    });
    const struct Row {
        const char* name;
        int x, y;
        QRgb colour;
    } rows[] = {
        {"the frame's corner, (70, 5) to (140, 75)", 70, 5, kBlack},
        {"the frame's far corner", 140, 75, kBlack},
        {"the frame's white inside", 72, 7, kWhite},
        {"the face's left, radius 30 about (105, 40)", 75, 40, kBlack},
        {"the face's top", 105, 10, kBlack},
        {"the face's bottom", 105, 70, kBlack},
        {"inside the face, off every line", 100, 50, kWhite},
        {"the centre", 105, 40, kRed},
        {"the end of the zero line, and of the angle line on it", 138, 40, kRed},
        {"past it", 139, 40, kWhite},
        {"the pen is two wide: the row above", 125, 39, kRed},
        {"but not the row below", 125, 41, kWhite},
        // At 0 both radials of the arc coincide: the whole circle of radius 15.
        {"the arc's top", 105, 25, kRed},
        {"the arc's bottom", 105, 55, kRed},
        {"the arc's left", 90, 40, kRed},
        {"outside the arc", 88, 40, kWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(test::ColourName(dial.pixel(row.x, row.y)), test::ColourName(row.colour));
    }
}

// The end is the centre plus 33 times the cosine and minus 33 times the sine, with fractions
// dropped. At 135 degrees both parts are 23.33 long and become 23, giving (82, 17); rounding the
// negative x part down instead would give 24 and x = 81.
TEST(AngleDialog, theAngleLineEndsWhereItsDirectionCutTowardZeroPoints) {
    // The pen is two pixels wide: it adds the pixels to the left of and above its path.
    const struct Row {
        const char* name;
        const char* degrees;
        QPoint end;     // the line's last pixel
        // At 90 the path ends in row 7 and the pen also covers row 6, so row 5 is the first one
        // clear. At -90 the pen's extra row lies back over the line, so row 74, right after 73, is
        // already clear.
        QPoint beyond;  // the first pixel past it and its pen, not red
    } rows[] = {
        {"90 points straight up, short of the frame", "90", {105, 7}, {105, 5}},
        {"180 ends at (72, 40)", "180", {72, 40}, {70, 40}},
        {"135: 23 each way", "135", {82, 17}, {80, 15}},
        {"-90 points straight down", "-90", {105, 73}, {105, 74}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAngleDlg dlg;
        QImage dial;
        RunModal(dlg, [&] {
            Type(dlg, id::kInput, row.degrees);
            Press(dlg, id::kConvertButton);
            dial = Dial(dlg);
        });
        EXPECT_EQ(test::ColourName(dial.pixel(row.end)), test::ColourName(kRed));
        // Just "not red" is asked, because (105, 5) and (70, 40) lie on the black frame while the
        // other two points are white.
        EXPECT_NE(test::ColourName(dial.pixel(row.beyond)), test::ColourName(kRed));
    }
}

TEST(AngleDialog, anInputInRadiansIsDrawnAsRadians) {
    CAngleDlg dlg;
    QImage dial;
    RunModal(dlg, [&] {
        test::Choose(dlg, id::kInputUnit, 1);
        // Taken as degrees, 1.57 would give a nearly flat line ending at (137, 40) and leave (105,
        // 7) white, so the pixel below tells the two units apart.
        Type(dlg, id::kInput, "1.5707963267949");
        Press(dlg, id::kConvertButton);
        dial = Dial(dlg);
    });
    EXPECT_EQ(dial.pixel(105, 7), kRed) << "pi/2 points straight up";
}

TEST(AngleDialog, thePointerSetsEachFieldInItsOwnUnit) {
    CAngleDlg dlg;
    RunModal(dlg, [&] {
        test::Choose(dlg, id::kInputUnit, 1);   // radians in
        test::Choose(dlg, id::kOutputUnit, 0);  // degrees out
        // The point is 20 pixels straight below the centre, which a click reads as -90 degrees.
        // The fields show 15 significant digits with trailing zeros dropped, hence
        // -1.5707963267949 for minus half pi.
        test::ClickAt(dlg, 105, 60);
        EXPECT_EQ(TextOf(dlg, id::kInput), "-1.5707963267949");
        EXPECT_EQ(TextOf(dlg, id::kOutput), "-90");
        EXPECT_EQ(Dial(dlg).pixel(105, 73), kRed) << "drawn in radians";
    });
}

TEST(AngleDialog, theArcRunsCounterClockwiseFromZeroToTheAngle) {
    CAngleDlg dlg;
    QImage dial;
    RunModal(dlg, [&] {
        Type(dlg, id::kInput, "90");
        Press(dlg, id::kConvertButton);
        dial = Dial(dlg);
    });
    // On radius 15, 45 degrees lies 10.6 right of and above the centre, at about (116, 29).
    EXPECT_EQ(dial.pixel(116, 29), kRed) << "45 degrees on the radius 15";
    EXPECT_EQ(dial.pixel(105, 25), kRed) << "the arc's end, straight up";
    // The opposite point, 10.6 left and below, falls in the three quarters left out; an arc drawn
    // clockwise from zero would colour it.
    EXPECT_EQ(dial.pixel(94, 51), kWhite) << "225 degrees: not swept";
}

TEST(AngleDialog, convertsBetweenDegreesAndRadians) {
    const struct Row {
        const char* name;
        const char* input;
        int in_unit, out_unit;
        const char* output;
    } rows[] = {
        {"90 degrees", "90", 0, 1, "1.5707963267949"},
        {"pi radians", "3.14159265358979", 1, 0, "180"},
        {"degrees to degrees copies", "12.5", 0, 0, "12.5"},
        {"radians to radians copies", "-7", 1, 1, "-7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAngleDlg dlg;
        RunModal(dlg, [&] {
            test::Choose(dlg, id::kInputUnit, row.in_unit);
            test::Choose(dlg, id::kOutputUnit, row.out_unit);
            Type(dlg, id::kInput, row.input);
            Press(dlg, id::kConvertButton);
            EXPECT_EQ(TextOf(dlg, id::kOutput), row.output);
        });
    }
}

TEST(AngleDialog, choosingAUnitConvertsAtOnce) {
    CAngleDlg dlg;
    RunModal(dlg, [&] {
        Type(dlg, id::kInput, "180");
        // The choice alone reads the typed 180 and writes the output; Convert is not pressed in
        // this test.
        test::Choose(dlg, id::kOutputUnit, 1);
        EXPECT_EQ(TextOf(dlg, id::kOutput), "3.14159265358979");
    });
}

TEST(AngleDialog, aDragSweepsTheFullTurnAndAClickTheNearestWayRound) {
    CAngleDlg dlg;
    RunModal(dlg, [&] {
        // Press right of the centre (0), then drag below it.
        QTest::mousePress(WindowHandle(dlg), Qt::LeftButton, {}, QPoint(130, 40));
        EXPECT_EQ(TextOf(dlg, id::kInput), "0");
        // A move names no button of its own; the left button counts as held because of the press
        // before it, and that makes this a drag.
        QTest::mouseEvent(QTest::MouseMove, WindowHandle(dlg), Qt::NoButton, {}, QPoint(105, 60));
        EXPECT_EQ(TextOf(dlg, id::kInput), "270");
        EXPECT_EQ(TextOf(dlg, id::kOutput), "4.71238898038469");
        const QImage dial = Dial(dlg);
        // 270 and -90 draw the same line, so the texts, not the picture, tell a drag from a click.
        EXPECT_EQ(dial.pixel(105, 73), kRed) << "the line points down";
        EXPECT_EQ(dial.pixel(138, 40), kRed) << "the zero line stays";
        // The button must go up before the next step, or the click at the same point would start
        // with it still held.
        QTest::mouseRelease(WindowHandle(dlg), Qt::LeftButton, {}, QPoint(105, 60));

        test::ClickAt(dlg, 105, 60);
        EXPECT_EQ(TextOf(dlg, id::kInput), "-90");
        EXPECT_EQ(TextOf(dlg, id::kOutput), "-1.5707963267949");
    });
}

TEST(AngleDialog, clicksOnTheFrameAndDragsWithAModifierChangeNothing) {
    CAngleDlg dlg;
    RunModal(dlg, [&] {
        Type(dlg, id::kInput, "45");
        // One point on each side of the frame, then one far outside it: the frame's own line does
        // not belong to the area that takes clicks.
        for (const QPoint p : {QPoint(70, 40), QPoint(140, 40), QPoint(105, 5), QPoint(105, 75), QPoint(20, 20)}) {
            test::ClickAt(dlg, p.x(), p.y());
            EXPECT_EQ(TextOf(dlg, id::kInput), "45") << p.x() << ", " << p.y();
        }
        // This press is inside the frame and right of the centre, so it replaces 45 with 0. The
        // Shift move that follows would give 270 if it were taken as a drag.
        QTest::mousePress(WindowHandle(dlg), Qt::LeftButton, {}, QPoint(130, 40));
        QTest::mouseEvent(QTest::MouseMove, WindowHandle(dlg), Qt::NoButton, Qt::ShiftModifier, QPoint(105, 60));
        EXPECT_EQ(TextOf(dlg, id::kInput), "0") << "the press took its point; the Shift drag did not";
        QTest::mouseRelease(WindowHandle(dlg), Qt::LeftButton, {}, QPoint(105, 60));
    });
}

TEST(AngleDialog, theDialShowsTheFieldAsItIsWhenTheWindowSystemRepaints) {
    // Typed but not converted: a repaint the window system asks for (the window uncovered)
    // reads the field, as every paint does.
    CAngleDlg dlg;
    QImage before, after;
    RunModal(dlg, [&] {
        // Taken before the typing, this shows that (105, 7) is white at zero degrees, so red there
        // later can come from the typed 90 alone.
        before = Dial(dlg);
        Type(dlg, id::kInput, "90");
        ExposeWhole(dlg);
        after = Dial(dlg);
    });
    EXPECT_EQ(before.pixel(105, 7), kWhite);
    EXPECT_EQ(after.pixel(105, 7), kRed);
    EXPECT_EQ(after.pixel(138, 40), kRed) << "the zero line is drawn again too";
}

TEST(AngleDialog, textThatIsNoNumberSpeaksUpWhenTheDialIsRepaintedButOnlyOncePerBox) {
    // Declared before the dialog, so it is destroyed after it and is there for any box the dialog
    // raises.
    test::MessageBoxRecorder boxes;
    CAngleDlg dlg;
    std::size_t after_expose = 0, after_box_closed = 0;
    RunModal(dlg, [&] {
        // The opening paint runs here, while the field still holds a number, so the first box
        // counted below belongs to the repaint asked for afterwards.
        Dial(dlg);
        Type(dlg, id::kInput, "ninety");
        ExposeWhole(dlg);
        Dial(dlg);
        after_expose = boxes.Texts().size();
        ExposeWhole(dlg);  // as the box going away uncovers the dialog
        Dial(dlg);
        after_box_closed = boxes.Texts().size();
        Press(dlg, id::kConvertButton);  // reads the field once more, then writes back what it holds
        Dial(dlg);
        EXPECT_EQ(TextOf(dlg, id::kInput), "0");
    });
    EXPECT_EQ(after_expose, 1u);
    EXPECT_EQ(after_box_closed, 1u) << "no box brought back by its own going";
    // One text comes from the first repaint and one from Convert. The last paint adds none,
    // because Convert has put the number 0 back in the field.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, "Please enter a number."));
}

TEST(AngleDialog, textThatIsNoNumberSpeaksUpWhenTheMouseMovesOverTheDialog) {
    test::MessageBoxRecorder boxes;
    CAngleDlg dlg;
    RunModal(dlg, [&] {
        Dial(dlg);  // the first paint, before the field goes bad
        Type(dlg, id::kInput, "ninety");
        // Typing raises no box by itself, so those found later come from the move.
        EXPECT_TRUE(boxes.Texts().empty());
        QTest::mouseMove(WindowHandle(dlg), QPoint(150, 40));  // beside the dial, on the dialog
    });
    // One box for each move the pointer makes; a test pointer may make more than one to get there.
    ASSERT_FALSE(boxes.Texts().empty());
    // The loop would pass on an empty list, which is why the assertion above must stop the test
    // first.
    for (const std::string& text : boxes.Texts()) EXPECT_EQ(text, "Please enter a number.");
}

TEST(AngleDialog, fieldsAndListsReportTheirNames) {
    CAngleDlg dlg;
    RunModal(dlg, [&] {
        // These are the names that assistive technology reads out for the controls.
        EXPECT_EQ(test::AccessibleName(dlg, id::kInput), "Input Angle:");
        EXPECT_EQ(test::AccessibleName(dlg, id::kOutput), "Output Angle:");
        EXPECT_EQ(test::AccessibleName(dlg, id::kInputUnit), "Input unit");
        EXPECT_EQ(test::AccessibleName(dlg, id::kOutputUnit), "Output unit");
    });
}

}  // namespace
}  // namespace quillon
