// The world map on real widgets, driven by mouse events through its window: clicks and drags
// on the map, the cursors, "Apply Lat/Long", the UTM read-out and its status line, how the map
// ends, the marker as painted, and the names assistive technology reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "gui_support.h"
#include "quillon/resources/resources.h"
#include "widgets.h"
#include "world_map_dlg.h"

namespace quillon {
namespace {

namespace id = resources::world_map;
using test::MessageBoxRecorder;
using test::RunModal;
using test::TextOf;
using test::Type;

using test::WindowHandle;

// Leaves the left button down, so that the moves after it are a drag until Release. It takes a
// point in the window, unlike test::Press, which is given a control's id.
void Press(const platform::Dialog& d, int x, int y, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(WindowHandle(d), Qt::LeftButton, keys, QPoint(x, y));
}
// Ends a drag begun with Press. Without it, later moves would still count as made with the button
// held.
void Release(const platform::Dialog& d, int x, int y) {
    QTest::mouseRelease(WindowHandle(d), Qt::LeftButton, {}, QPoint(x, y));
}
// A move with whatever buttons are held and the given modifier keys.
void MoveTo(const platform::Dialog& d, int x, int y, Qt::KeyboardModifiers keys = {}) {
    // A move changes no button, hence NoButton here; the buttons reported as held come from the
    // presses before it.
    QTest::mouseEvent(QTest::MouseMove, WindowHandle(d), Qt::NoButton, keys, QPoint(x, y));
}

// Use this to ask where the marker is. Reading the control's geometry without painting first could
// return the place it had before the last change.
QRect MarkerGeometry(platform::Dialog& d) {
    platform::ClientImage(d);  // runs the pending paint, which moves the marker
    return platform::ControlOf(d, id::kMarker)->geometry();
}

// Both picture cursors report Qt::BitmapCursor, so this can tell the arrow from a picture but not
// the globe from the blank one. CursorOf does that.
Qt::CursorShape CursorShape(const platform::Dialog& d) { return platform::WindowOf(d)->cursor().shape(); }

// The dialog's cursor by resource: the globe and the blank cursor are pictures, the arrow is not.
platform::Cursor CursorOf(const platform::Dialog& d) { return d.CurrentCursor(); }

// A map that starts at latitude 0, longitude 0 (zone 31 north).
struct StartedMap : CWorldMapDlg {
    // Setting 0, 0 is not the same as leaving the map at its default, although the point is equal.
    // It makes the map compute a UTM coordinate, so the zone reads 31; a map without an accepted
    // position shows zone 0.
    StartedMap() { SetPosition(0, 0); }
};

// The two corner rows show what happens where there is no UTM coordinate: latitude, longitude,
// band and status line follow the click, but the zone stays at 31, left from the starting point.
// With a conversion the zone follows too, as for longitude 151: (151 + 180) / 6 is 55 whole steps,
// so zone 56.
TEST(WorldMap, aClickOnTheMapTakesThePixelsWholeDegreesAndShowsItsUtm) {
    const struct Row {
        const char* name;
        int x, y;
        std::map<int, std::string> fields;
    } rows[] = {
        // clang-format off
        {"latitude 0, longitude 0", 194, 104,
         {{id::kLatitude, "0"}, {id::kLongitude, "0"}, {id::kBand, "N"}, {id::kZone, "31"},
          {id::kHemisphere, "Northern"}, {id::kInfo, "Info: Valid UTM coordinate calculation"},
          {id::kMouseX, "194"}, {id::kMouseY, "104"}}},
        {"top-left pixel: latitude 90, longitude -180, no UTM", 14, 14,
         {{id::kLatitude, "90"}, {id::kLongitude, "-180"}, {id::kBand, "Z"}, {id::kZone, "31"},
          {id::kInfo, "Info: Lat > 85, no UTM coord."}}},
        {"bottom-right pixel: latitude -90, longitude 180, no UTM", 374, 194,
         {{id::kLatitude, "-90"}, {id::kLongitude, "180"}, {id::kBand, "A"}, {id::kZone, "31"},
          {id::kInfo, "Info: Lat < -80, no UTM coord."}}},
        {"Sydney, about", 345, 138,
         {{id::kLatitude, "-34"}, {id::kLongitude, "151"}, {id::kBand, "H"}, {id::kZone, "56"},
          {id::kHemisphere, "Southern"}, {id::kInfo, "Info: Valid UTM coordinate calculation"}}},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBoxRecorder boxes;
        StartedMap map;
        RunModal(map, [&] {
            // This check also forces the first paint, so the geometry read after the click shows a
            // move and not the first placing. A failed ASSERT leaves only the lambda, not the test
            // around it.
            ASSERT_EQ(MarkerGeometry(map), QRect(194, 104, 32, 32)) << "the first paint placed it";
            test::ClickAt(map, row.x, row.y);
            for (const auto& [control, text] : row.fields) {
                SCOPED_TRACE(control);
                EXPECT_EQ(TextOf(map, control), text);
            }
            EXPECT_EQ(MarkerGeometry(map), QRect(row.x, row.y, 32, 32))
                << "the marker's top-left corner is under the pointer";
        });
        // A click that finds no UTM coordinate must explain itself in the status line alone,
        // without a message box.
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST(WorldMap, offTheMapNothingMovesAndTheCursorIsTheArrow) {
    // Each point lies one pixel beyond one side of the map: left, right, top and bottom.
    for (const QPoint p : {QPoint(13, 50), QPoint(375, 50), QPoint(194, 13), QPoint(194, 195)}) {
        SCOPED_TRACE(std::to_string(p.x()) + ", " + std::to_string(p.y()));
        StartedMap map;
        RunModal(map, [&] {
            // Starting over the map puts the globe up first, so the arrow found later proves that
            // the cursor changed.
            MoveTo(map, 194, 104);
            EXPECT_EQ(CursorOf(map), platform::Cursor::FromResource(resources::kGlobeCursor));
            test::ClickAt(map, p.x(), p.y());
            // The explicit move matters because moves choose the cursor and presses do not.
            MoveTo(map, p.x(), p.y());
            EXPECT_EQ(TextOf(map, id::kLatitude), "0");
            EXPECT_EQ(TextOf(map, id::kLongitude), "0");
            EXPECT_EQ(MarkerGeometry(map), QRect(194, 104, 32, 32));
            EXPECT_EQ(CursorOf(map), platform::Cursor::Arrow());
            EXPECT_EQ(CursorShape(map), Qt::ArrowCursor);
            EXPECT_EQ(TextOf(map, id::kMouseX), std::to_string(p.x())) << "the position is noted";
        });
    }
}

// A single drag taken through all its cases. The order counts, since each step checks values left
// by the one before, and the button stays down from the first press until the release.
TEST(WorldMap, aDragWithTheLeftButtonAloneMovesTheMarkerAndHidesThePointer) {
    StartedMap map;
    RunModal(map, [&] {
        Press(map, 194, 104);
        // Pixel (100, 50) is longitude 100 - 194 = -94 and latitude 104 - 50 = 54. The zone is 15,
        // because -94 + 180 = 86 holds 14 whole steps of 6 degrees.
        MoveTo(map, 100, 50);
        EXPECT_EQ(TextOf(map, id::kLatitude), "54");
        EXPECT_EQ(TextOf(map, id::kLongitude), "-94");
        EXPECT_EQ(TextOf(map, id::kZone), "15");
        EXPECT_EQ(CursorOf(map), platform::Cursor::FromResource(resources::kBlankCursor));
        EXPECT_EQ(CursorShape(map), Qt::BitmapCursor);

        // Taken as a drag, this point would set latitude 44. The fields must keep 54, and the
        // globe returns because the pointer is over the map without dragging.
        MoveTo(map, 120, 60, Qt::ControlModifier);
        EXPECT_EQ(TextOf(map, id::kLatitude), "54") << "with Ctrl the key state is not the left button alone";
        EXPECT_EQ(CursorOf(map), platform::Cursor::FromResource(resources::kGlobeCursor));

        // Column 380 would be longitude 186. The point is not clamped to the edge; the last one
        // taken on the map stays.
        MoveTo(map, 380, 60);
        EXPECT_EQ(CursorOf(map), platform::Cursor::Arrow()) << "dragged off the map";
        EXPECT_EQ(TextOf(map, id::kLongitude), "-94");

        // No new press comes before this move, so leaving the map must not end the drag.
        MoveTo(map, 130, 70);
        EXPECT_EQ(TextOf(map, id::kLatitude), "34") << "back on the map, still dragging";
        Release(map, 130, 70);
        // Taken as a drag, this move would give longitude -54; the field must stay at -64, from
        // column 130.
        MoveTo(map, 140, 70);
        EXPECT_EQ(TextOf(map, id::kLongitude), "-64") << "a move without a button leaves the point";
        EXPECT_EQ(CursorOf(map), platform::Cursor::FromResource(resources::kGlobeCursor));
        EXPECT_EQ(MarkerGeometry(map), QRect(130, 70, 32, 32));
    });
}

// Unlike a drag, a press does not look at the modifier keys. A check shared by both would break
// one of the two tests.
TEST(WorldMap, aPressWithCtrlHeldStillTakesThePoint) {
    StartedMap map;
    RunModal(map, [&] {
        test::ClickAt(map, 117, 65, Qt::ControlModifier);
        EXPECT_EQ(TextOf(map, id::kLatitude), "39");
        EXPECT_EQ(TextOf(map, id::kLongitude), "-77");
    });
}

// Apply limits latitude to 90 and longitude to 180 either way, and shows the limited values.
// Fractions stay in the fields and are dropped only for the marker: 10.9 goes to column 194 + 10 =
// 204 and -45.7 to row 104 + 45 = 149.
TEST(WorldMap, applyClampsTheTypedPointAndPlacesTheMarkerCuttingTowardZero) {
    const struct Row {
        const char* name;
        const char* latitude;
        const char* longitude;
        std::string shown_latitude, shown_longitude;
        QPoint marker;
        std::string band;
    } rows[] = {
        {"beyond the ends: clamped", "95", "-200", "90", "-180", {14, 14}, "Z"},
        {"-45.7 lies on the row of -45", "-45.7", "10.9", "-45.7", "10.9", {204, 149}, "G"},
        {"the far corner", "-90", "180", "-90", "180", {374, 194}, "A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartedMap map;
        RunModal(map, [&] {
            ASSERT_EQ(MarkerGeometry(map), QRect(194, 104, 32, 32)) << "the first paint placed it";
            Type(map, id::kLatitude, row.latitude);
            Type(map, id::kLongitude, row.longitude);
            test::Press(map, id::kApplyButton);
            EXPECT_EQ(TextOf(map, id::kLatitude), row.shown_latitude);
            EXPECT_EQ(TextOf(map, id::kLongitude), row.shown_longitude);
            EXPECT_EQ(TextOf(map, id::kBand), row.band);
            EXPECT_EQ(MarkerGeometry(map), QRect(row.marker, QSize(32, 32)))
                << "Apply asks for the repaint that moves the marker";
        });
    }
}

// The band follows each new latitude, but zone, easting, northing and hemisphere keep the last
// good conversion. The status line changes only above 85 or below -80, so at 84.5 it still shows
// the text of the earlier success.
TEST(WorldMap, aFailedConversionKeepsTheUtmFieldsAndExplainsOnlyBeyondTheZones) {
    MessageBoxRecorder boxes;
    CWorldMapDlg map;
    map.SetPosition(40, -100);
    RunModal(map, [&] {
        // The numbers are read from the open dialog and not written out, since the test is about
        // their staying the same and not about their values.
        const std::string easting = TextOf(map, id::kEasting), northing = TextOf(map, id::kNorthing);
        const auto expect_utm_kept = [&] {
            EXPECT_EQ(TextOf(map, id::kZone), "14");
            EXPECT_EQ(TextOf(map, id::kEasting), easting);
            EXPECT_EQ(TextOf(map, id::kNorthing), northing);
            EXPECT_EQ(TextOf(map, id::kHemisphere), "Northern");
        };
        Type(map, id::kLatitude, "84.5");
        test::Press(map, id::kApplyButton);
        EXPECT_EQ(TextOf(map, id::kInfo), "Info: Valid UTM coordinate calculation") << "84.5: left as it was";
        EXPECT_EQ(TextOf(map, id::kBand), "Y");
        expect_utm_kept();

        // Column 94 is longitude -100, the starting one, so this click and the next change only
        // the latitude.
        test::ClickAt(map, 94, 16);  // latitude 88
        EXPECT_EQ(TextOf(map, id::kInfo), "Info: Lat > 85, no UTM coord.");
        EXPECT_EQ(TextOf(map, id::kBand), "Z");
        expect_utm_kept();

        test::ClickAt(map, 94, 189);  // latitude -85
        EXPECT_EQ(TextOf(map, id::kInfo), "Info: Lat < -80, no UTM coord.");
        EXPECT_EQ(TextOf(map, id::kBand), "B");
        expect_utm_kept();
    });
    // This covers the failed Apply as well as the two clicks.
    EXPECT_TRUE(boxes.Texts().empty()) << "a drag shows no boxes";
}

// A point out of range is dropped and not clamped, unlike one typed and applied. The NaN row
// matters because every ordered comparison with NaN is false: a test for "too small or too large"
// would let it through, so the check has to ask whether the value is in range.
TEST(WorldMap, setPositionIgnoresAPointOffTheEarth) {
    const struct Row {
        const char* name;
        double latitude, longitude;
    } rows[] = {
        {"latitude 91", 91, 0},
        {"longitude -180.5", 0, -180.5},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CWorldMapDlg map;
        map.SetPosition(row.latitude, row.longitude);
        EXPECT_EQ(map.Latitude(), 0);
        EXPECT_EQ(map.Longitude(), 0);
        RunModal(map, [&] {
            EXPECT_EQ(TextOf(map, id::kLatitude), "0");
            // Zone 0 is what the field shows before any conversion, which tells a refused position
            // from an accepted 0, 0, where it reads 31.
            EXPECT_EQ(TextOf(map, id::kZone), "0") << "no UTM was computed";
            // The marker still gets its place from the first paint, at the default point 0, 0.
            EXPECT_EQ(MarkerGeometry(map), QRect(194, 104, 32, 32));
        });
    }
}

// Typing changes only the text of the fields. Enter carries it into the position, fractions
// included, and ends the map with kIdOk; Esc and the close box end it with kIdCancel and leave the
// position at 40, -100.
TEST(WorldMap, enterTakesTypedValuesWhileEscAndTheCloseBoxDoNotReadThem) {
    const struct Row {
        const char* name;
        std::function<void(CWorldMapDlg&)> close;
        int result;
        double latitude, longitude;
    } rows[] = {
        {"Enter", [](CWorldMapDlg& m) { QTest::keyClick(test::EditOf(m, id::kLongitude), Qt::Key_Return); },
         platform::kIdOk, 12.5, -7.25},
        {"Esc", [](CWorldMapDlg& m) { QTest::keyClick(test::EditOf(m, id::kLongitude), Qt::Key_Escape); },
         platform::kIdCancel, 40, -100},
        {"close box", [](CWorldMapDlg& m) { platform::WindowOf(m)->close(); }, platform::kIdCancel, 40, -100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CWorldMapDlg map;
        map.SetPosition(40, -100);
        bool ended = false;
        const int result = RunModal(map, [&] {
            Type(map, id::kLatitude, "12.5");
            Type(map, id::kLongitude, "-7.25");
            row.close(map);
            // Noted inside the lambda, while RunModal has not yet returned; afterwards it would no
            // longer show that the key or the close box itself ended the map.
            ended = !map.IsRunning();
        });
        EXPECT_TRUE(ended) << "the map ended itself";
        EXPECT_EQ(result, row.result);
        // Read after the map has ended, as a caller would fetch the result.
        EXPECT_EQ(map.Latitude(), row.latitude);
        EXPECT_EQ(map.Longitude(), row.longitude);
    }
}

// Typing a word raises no message by itself. The fields are read at mouse events over the map, and
// each such reading that meets the word shows one box.
TEST(WorldMap, aLatitudeThatIsNoNumberSpeaksUpAtTheNextMouseEvent) {
    MessageBoxRecorder boxes;
    StartedMap map;
    std::vector<std::string> after_move;
    RunModal(map, [&] {
        Type(map, id::kLatitude, "north");
        EXPECT_TRUE(boxes.Texts().empty());
        MoveTo(map, 60, 60);  // over the map: the dialog sees it, not a field
        after_move = boxes.Texts();
        // Cleared so that the second part counts its own boxes from zero.
        boxes.Clear();
        // A press that takes a point reads the fields once more before it does.
        Type(map, id::kLatitude, "north");
        test::ClickAt(map, 60, 60);
    });
    EXPECT_EQ(after_move, std::vector<std::string>{"Please enter a number."});
    // One box comes from the move that ClickAt makes to its point and one from the press; the
    // release adds none.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, "Please enter a number."));
}

TEST(WorldMap, aPressLeavesTheCursorAsItWas) {
    StartedMap map;
    RunModal(map, [&] {
        // Column 380 is off the map, so the arrow is up before the press. The press then lands on
        // the map, where a move would have chosen the globe.
        MoveTo(map, 380, 60);
        ASSERT_EQ(CursorOf(map), platform::Cursor::Arrow());
        // A press on its own, without the move to its point that a test mouse makes first.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), QPointF(100, 50), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the checks below already see the
        // result. It does not take ownership, which is why the event can live on the stack.
        QApplication::sendEvent(platform::WindowOf(map), &press);
        EXPECT_EQ(TextOf(map, id::kLatitude), "54") << "the press took the point";
        EXPECT_EQ(CursorOf(map), platform::Cursor::Arrow()) << "only moves choose the cursor";
    });
}

// Compares the painted window with its two sources, pixel by pixel. The click at (117, 65) puts
// the icon on columns 117 to 148 and rows 65 to 96, wholly over the picture, so there is a map
// pixel to compare under every part of it.
TEST(WorldMap, theMarkerIsPaintedWithItsTipOnThePointAndTheMapShowsAroundIt) {
    StartedMap map;
    QImage window;
    RunModal(map, [&] {
        test::ClickAt(map, 117, 65);
        window = platform::RenderDialog(map);
    });
    // Converted to a format with an alpha channel, because the loop sorts the icon's pixels by
    // their alpha.
    const QImage icon = QImage(QStringLiteral(":/quillon/icon/%1.png").arg(resources::kMarkerIcon))
                            .convertToFormat(QImage::Format_ARGB32);
    const QImage picture(QStringLiteral(":/quillon/bitmap/%1.png").arg(resources::kWorldMapBitmap));
    int opaque = 0, clear = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            const QRgb shown = window.pixel(117 + i, 65 + j);
            // Fully opaque pixels must show the icon and fully clear ones the map. Those in
            // between are a blend of both and match neither source, so they are skipped.
            if (qAlpha(icon.pixel(i, j)) == 255) {
                ++opaque;
                EXPECT_EQ(test::ColourName(shown), test::ColourName(icon.pixel(i, j)))
                    << "icon pixel (" << i << ", " << j << ")";
            } else if (qAlpha(icon.pixel(i, j)) == 0) {
                ++clear;
                // The map's picture starts at client (14, 14).
                EXPECT_EQ(test::ColourName(shown), test::ColourName(picture.pixel(117 + i - 14, 65 + j - 14)))
                    << "map under the icon at (" << i << ", " << j << ")";
            }
        }
    // Without these two counts the loop would also pass for an icon that has no opaque or no clear
    // pixels, with one of the comparisons never made.
    EXPECT_GT(opaque, 50);
    EXPECT_GT(clear, 50);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 255) << "the tip is a pixel of the icon";
}

// The names are compared exactly as the labels give them, so the colons after latitude and
// longitude belong to the expected text.
TEST(WorldMap, everyFieldReportsTheLabelThatNamesIt) {
    StartedMap map;
    RunModal(map, [&] {
        const struct Row {
            int control;
            const char* name;
        } rows[] = {
            // clang-format off
            {id::kLatitude, "Latitude:"},   {id::kLongitude, "Longitude:"}, {id::kNorthing, "Northing"},
            {id::kEasting, "Easting"},      {id::kZone, "Zone"},            {id::kBand, "Latitude band"},
            {id::kHemisphere, "Hemisphere"}, {id::kApplyButton, "Apply Lat/Long"},
            // clang-format on
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(test::AccessibleName(map, row.control), row.name);
        }
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(platform::WindowOf(map));
        // The picture is looked up by name among the window's direct children, so the test does
        // not depend on their order.
        bool found_map = false;
        for (int i = 0; i < window->childCount(); ++i)
            found_map = found_map || window->child(i)->text(QAccessible::Name) == "World map";
        EXPECT_TRUE(found_map) << "the picture is named";
    });
}

}  // namespace
}  // namespace quillon
