// The modal dialog base on real widgets: data exchange rules, event routing by control id,
// Enter / Esc / close box, mouse and cursors, system menu, and the message-box seam.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>

#include "gui_support.h"
#include "quillon/platform/qt_bridge.h"
#include "quillon/resources/resources.h"

namespace quillon::platform {
namespace {

using test::MessageBoxRecorder;
using test::RunModal;
using K = ControlKind;

constexpr int kLatitude = 100, kElevation = 101, kZone = 102, kGridText = 103, kUnits = 104, kCount = 105,
              kSortedUnits = 106, kGoButton = 107, kLabel = 108;

const DialogTemplate kTestTemplate{
    9001,
    "Exchange Test",
    // clang-format off
    200, 120,
    "MS Sans Serif", 8,
    // clang-format on
    kStyleCaption | kStyleSystemMenu,
    {
        {K::Edit, kLatitude, "", 7, 7, 60, 14},
        {K::Edit, kElevation, "", 7, 25, 60, 14},
        {K::Edit, kZone, "", 7, 43, 60, 14},
        {K::Edit, kGridText, "", 7, 61, 60, 14},
        {K::DropDownList, kUnits, "", 80, 7, 60, 40, 0, 0, {"Feet", "Meters"}},
        {K::Edit, kCount, "", 80, 25, 60, 14},
        {K::DropDownList, kSortedUnits, "", 80, 43, 60, 40, 0, kSorted, {"meters", "Feet", "Inches"}},
        {K::PushButton, kGoButton, "Go", 80, 61, 30, 14},
        {K::StaticLeft, kLabel, "Label", 150, 7, 40, 8},
        {K::StaticCentre, kStaticId, "pass-through", 150, 70, 40, 20},
        {K::DefaultPushButton, kIdOk, "OK", 150, 100, 40, 14},
    },
};

class ExchangeDialog : public Dialog {
public:
    ExchangeDialog() : Dialog(kTestTemplate) {
        SetExchange({
            Field::Number(kLatitude, latitude, -90, 90),
            Field::Number(kElevation, elevation),
            Field::Byte(kZone, zone, 1, 60),
            Field::Text(kGridText, grid, 5),
            Field::ListIndex(kUnits, units),
            Field::Integer(kCount, count, 0, 10),
            Field::ListIndex(kSortedUnits, sorted_units),
            Field::Text(kLabel, label),
        });
        OnClicked(kGoButton, [this] { ++go_clicks; });
        OnSelectionChange(kUnits, [this] { ++unit_changes; });
    }
    double latitude = 0, elevation = 0;
    std::uint8_t zone = 10;
    std::string grid = " ";
    int units = 1, count = 0, sorted_units = -1;
    std::string label = "Label";
    int go_clicks = 0, unit_changes = 0;

    struct MouseEvent {
        bool down;
        unsigned keys;
        Point point;
    };
    std::vector<MouseEvent> mouse;
    std::vector<int> commands;

protected:
    void OnMouseMove(unsigned keys, Point p) override { mouse.push_back({false, keys, p}); }
    void OnLeftButtonDown(unsigned keys, Point p) override { mouse.push_back({true, keys, p}); }
    void OnSysCommand(int command) override {
        commands.push_back(command);
        Dialog::OnSysCommand(command);
    }
};

QLineEdit* Edit(const Dialog& d, int id) { return qobject_cast<QLineEdit*>(ControlOf(d, id)); }
QComboBox* Combo(const Dialog& d, int id) { return qobject_cast<QComboBox*>(ControlOf(d, id)); }

void Type(const Dialog& d, int id, const char* text) { Edit(d, id)->setText(QString::fromUtf8(text)); }

TEST(DialogExchange, initialisationWritesEveryMemberWithFifteenSignificantDigits) {
    ExchangeDialog dlg;
    dlg.latitude = 1.0 / 3.0;
    dlg.elevation = -1234567890123456789.0;
    RunModal(dlg, [&] {
        EXPECT_EQ(Edit(dlg, kLatitude)->text(), "0.333333333333333");
        EXPECT_EQ(Edit(dlg, kElevation)->text(), "-1.23456789012346e+18");
        EXPECT_EQ(Edit(dlg, kZone)->text(), "10");
        EXPECT_EQ(Edit(dlg, kGridText)->text(), " ");
        EXPECT_EQ(Combo(dlg, kUnits)->currentText(), "Meters");
        EXPECT_EQ(Combo(dlg, kSortedUnits)->currentIndex(), -1) << "-1 is no selection";
        EXPECT_EQ(Edit(dlg, kGridText)->maxLength(), 5) << "writing limits what can be typed";
    });
}

TEST(DialogExchange, readingValidFieldsStoresThemAllAndShowsNothing) {
    MessageBoxRecorder boxes;
    ExchangeDialog dlg;
    bool outcome = false;
    RunModal(dlg, [&] {
        Type(dlg, kLatitude, " -45.5 ");
        Type(dlg, kElevation, "1e3");
        Type(dlg, kZone, "60");
        Type(dlg, kGridText, "18SUJ");
        Combo(dlg, kUnits)->setCurrentIndex(0);
        Type(dlg, kCount, "10");
        Combo(dlg, kSortedUnits)->setCurrentIndex(2);
        outcome = dlg.UpdateData(true);
    });
    EXPECT_TRUE(outcome);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dlg.latitude, -45.5);
    EXPECT_EQ(dlg.elevation, 1000.0);
    EXPECT_EQ(dlg.zone, 60);
    EXPECT_EQ(dlg.grid, "18SUJ");
    EXPECT_EQ(dlg.units, 0);
    EXPECT_EQ(dlg.count, 10);
    EXPECT_EQ(dlg.sorted_units, 2);
}

TEST(DialogExchange, sortedListOrdersItsItemsAlphabeticallyIgnoringCase) {
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        QComboBox* c = Combo(dlg, kSortedUnits);
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->itemText(0), "Feet");
        EXPECT_EQ(c->itemText(1), "Inches");
        EXPECT_EQ(c->itemText(2), "meters");
        EXPECT_EQ(Combo(dlg, kUnits)->itemText(0), "Feet") << "an unsorted list keeps its order";
    });
}

// One row per rule: what is typed into which field, the message, what the failing member holds
// afterwards, and that the field after it kept its value.
TEST(DialogExchange, aFailingFieldShowsItsMessageTakesTheFocusAndStopsTheExchange) {
    struct Row {
        const char* name;
        int field;
        const char* text;
        std::string message;
        std::function<void(const ExchangeDialog&)> check_member;
    };
    const Row rows[] = {
        {"text that is not a number keeps the previous value", kLatitude, "abc", "Please enter a number.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.latitude, 12.0); }},
        {"a number out of range is kept", kLatitude, "95", "Please enter a number between -90 and 90.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.latitude, 95.0); }},
        {"range ends are inside", kZone, "0", "Please enter an integer between 1 and 60.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.zone, 0); }},
        {"a byte above 255 does not parse", kZone, "300", "Please enter an integer between 0 and 255.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.zone, 10); }},
        {"a negative byte does not parse", kZone, "-1", "Please enter an integer between 0 and 255.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.zone, 10); }},
        {"a byte out of its range is kept", kZone, "61", "Please enter an integer between 1 and 60.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.zone, 61); }},
        {"too long a text is kept", kGridText, "18SUJ23", "Please enter no more than 5 characters.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.grid, "18SUJ23"); }},
        {"an integer that does not parse", kCount, "1.5", "Please enter an integer.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.count, 0); }},
        {"an integer out of range", kCount, "11", "Please enter an integer between 0 and 10.",
         [](const ExchangeDialog& d) { EXPECT_EQ(d.count, 11); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBoxRecorder boxes;
        ExchangeDialog dlg;
        dlg.latitude = 12.0;
        bool outcome = true;
        QWidget* focus = nullptr;
        QWidget* failing = nullptr;
        RunModal(dlg, [&] {
            failing = ControlOf(dlg, row.field);
            Edit(dlg, kGridText)->setMaxLength(32767);  // so the long text can be typed
            Type(dlg, row.field, row.text);
            // The label, last in the table, would change if the exchange went on.
            qobject_cast<QLabel*>(ControlOf(dlg, kLabel))->setText("changed");
            outcome = dlg.UpdateData(true);
            focus = WindowOf(dlg)->focusWidget();
            if (auto* e = Edit(dlg, row.field)) {
                EXPECT_EQ(e->selectedText(), e->text()) << "the failing field's text is selected";
            }
        });
        EXPECT_FALSE(outcome);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, row.message);
        EXPECT_EQ(boxes.Boxes()[0].icon, MessageIcon::Warning);
        EXPECT_EQ(focus, failing) << "focus goes to the failing field";
        row.check_member(dlg);
        EXPECT_EQ(dlg.label, "Label") << "fields after the failing one keep their values";
    }
}

TEST(DialogExchange, fieldsBeforeTheFailingOneAreStored) {
    MessageBoxRecorder boxes;
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        Type(dlg, kLatitude, "40");
        Type(dlg, kElevation, "x");
        Type(dlg, kZone, "33");
        dlg.UpdateData(true);
    });
    EXPECT_EQ(dlg.latitude, 40.0);
    EXPECT_EQ(dlg.elevation, 0.0);
    EXPECT_EQ(dlg.zone, 10) << "the exchange stopped at the elevation";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number."});
}

TEST(DialogExchange, writingBackShowsTheOutOfRangeValueThatWasKept) {
    MessageBoxRecorder boxes;
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        Type(dlg, kLatitude, "95.000");
        dlg.UpdateData(true);
        dlg.UpdateData(false);
        EXPECT_EQ(Edit(dlg, kLatitude)->text(), "95");
    });
}

TEST(DialogEvents, buttonsAndListSelectionsReachTheirHandlersById) {
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        QTest::mouseClick(qobject_cast<QPushButton*>(ControlOf(dlg, kGoButton)), Qt::LeftButton);
        QComboBox* units = Combo(dlg, kUnits);
        units->setFocus();
        QTest::keyClick(units, Qt::Key_Up);
        EXPECT_EQ(units->currentIndex(), 0);
        units->setCurrentIndex(1);  // a change by the program is not a user's selection
    });
    EXPECT_EQ(dlg.go_clicks, 1);
    EXPECT_EQ(dlg.unit_changes, 1);
}

TEST(DialogEvents, enterReadsTheFieldsAndEndsWithOkOnlyWhenTheyPass) {
    MessageBoxRecorder boxes;
    ExchangeDialog dlg;
    bool still_open_after_bad_enter = false;
    const int result = RunModal(dlg, [&] {
        Type(dlg, kLatitude, "100");
        Edit(dlg, kLatitude)->setFocus();
        QTest::keyClick(Edit(dlg, kLatitude), Qt::Key_Return);
        still_open_after_bad_enter = WindowOf(dlg)->isVisible();
        Type(dlg, kLatitude, "-30");
        QTest::keyClick(Edit(dlg, kElevation), Qt::Key_Enter);
    });
    EXPECT_TRUE(still_open_after_bad_enter);
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dlg.latitude, -30.0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number between -90 and 90."});
}

TEST(DialogEvents, escapeEndsWithCancelWithoutReadingTheFields) {
    MessageBoxRecorder boxes;
    ExchangeDialog dlg;
    const int result = RunModal(dlg, [&] {
        Type(dlg, kLatitude, "abc");
        QTest::keyClick(Edit(dlg, kLatitude), Qt::Key_Escape);
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DialogEvents, theCloseBoxEndsWithCancel) {
    ExchangeDialog dlg;
    const int result = RunModal(dlg, [&] { WindowOf(dlg)->close(); });
    EXPECT_EQ(result, kIdCancel);
}

TEST(DialogEvents, mouseEventsArriveInClientPixelsWithTheKeyState) {
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        QWindow* window = WindowOf(dlg)->windowHandle();
        ASSERT_NE(window, nullptr);
        // Over a static text: the dialog gets the event, not the label.
        const QPoint over_label(DialogUnitsToPixelsX(160), DialogUnitsToPixelsY(80));
        QTest::mousePress(window, Qt::LeftButton, Qt::ShiftModifier, over_label);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::ShiftModifier, over_label);
        QMouseEvent drag(QEvent::MouseMove, QPointF(20, 190), QPointF(20, 190), Qt::NoButton,
                         Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
        QApplication::sendEvent(WindowOf(dlg), &drag);
        QMouseEvent extra(QEvent::MouseMove, QPointF(7, 8), QPointF(7, 8), Qt::NoButton,
                          Qt::LeftButton | Qt::BackButton | Qt::ForwardButton, Qt::AltModifier);
        QApplication::sendEvent(WindowOf(dlg), &extra);
        QMouseEvent middle(QEvent::MouseMove, QPointF(5, 6), QPointF(5, 6), Qt::NoButton, Qt::MiddleButton,
                           Qt::NoModifier);
        QApplication::sendEvent(WindowOf(dlg), &middle);
    });
    std::vector<ExchangeDialog::MouseEvent> downs, moves;
    for (const auto& e : dlg.mouse) (e.down ? downs : moves).push_back(e);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].keys, unsigned{kLeftButton | kShiftKey});
    EXPECT_EQ(downs[0].point, (Point{240, 130}));
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[moves.size() - 3].keys, unsigned{kLeftButton | kRightButton | kControlKey});
    EXPECT_EQ(moves[moves.size() - 3].point, (Point{20, 190}));
    EXPECT_EQ(moves[moves.size() - 2].keys, unsigned{kLeftButton | kBackButton | kForwardButton | kAltKey})
        << "the left button is not alone";
    EXPECT_EQ(moves.back().keys, unsigned{kMiddleButton});
}

TEST(DialogEvents, cursorsAndMovedControlsTakeEffectOnTheWidgets) {
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        dlg.SetCursor(Cursor::FromResource(resources::kGlobeCursor));
        EXPECT_EQ(dlg.CurrentCursor(), Cursor::FromResource(resources::kGlobeCursor));
        EXPECT_EQ(WindowOf(dlg)->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(WindowOf(dlg)->cursor().hotSpot(), QPoint(0, 0)) << "the globe points with its tip";
        dlg.SetCursor(Cursor::FromResource(resources::kBlankCursor));
        EXPECT_EQ(WindowOf(dlg)->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(WindowOf(dlg)->cursor().hotSpot(), QPoint(15, 15)) << "each cursor has its own";
        EXPECT_EQ(WindowOf(dlg)->cursor().pixmap().toImage().pixelColor(0, 0).alpha(), 0);
        dlg.SetCursor(Cursor::Arrow());
        EXPECT_EQ(WindowOf(dlg)->cursor().shape(), Qt::ArrowCursor);
        dlg.MoveControl(kGoButton, 194, 104, 32, 32);
        EXPECT_EQ(ControlOf(dlg, kGoButton)->geometry(), QRect(194, 104, 32, 32));
    });
}

TEST(DialogEvents, systemMenuEntriesRunThroughTheSystemCommandHandler) {
    ExchangeDialog dlg;
    RunModal(dlg, [&] {
        dlg.AppendSystemMenuSeparator();
        dlg.AppendSystemMenuItem(0x0010, "&Extra...");
        const QList<QAction*> actions = WindowOf(dlg)->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(actions[0]->text(), "&Close");
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_EQ(actions[2]->text(), "&Extra...");
        actions[2]->trigger();
        EXPECT_TRUE(dlg.IsRunning()) << "an entry of our own does not end the dialog";
        actions[0]->trigger();
        EXPECT_FALSE(WindowOf(dlg)->isVisible()) << "Close is the close box";
    });
    EXPECT_EQ(dlg.commands, (std::vector<int>{0x0010, kSysCommandClose}));
}

// The world map's picture: a bordered bitmap at 7,7 dialog units, (11, 11) in pixels, whose
// three-pixel border puts the picture's top-left pixel at client (14, 14).
const DialogTemplate kPictureTemplate{
    // clang-format off
    9003, "Picture", 256, 130, "MS Sans Serif", 8, kStyleCaption | kStyleSystemMenu,
    // clang-format on
    {{K::Bitmap, kStaticId, "", 7, 7, 242, 113, resources::kWorldMapBitmap, kBorder}},
};

TEST(DialogControls, aBorderedBitmapShowsItsPictureInsideItsBorder) {
    Dialog dlg(kPictureTemplate);
    QImage window;
    test::RunModal(dlg, [&] { window = RenderDialog(dlg); });
    const QImage picture(QStringLiteral(":/quillon/bitmap/%1.png").arg(resources::kWorldMapBitmap));
    ASSERT_EQ(picture.size(), QSize(361, 181));
    struct Row {
        const char* name;
        int i, j;  // pixel of the picture
    } const rows[] = {
        {"top-left corner: latitude 90, longitude -180", 0, 0},
        {"bottom-right corner: latitude -90, longitude 180", 360, 180},
        {"latitude 0, longitude 0", 180, 90},
        {"central Australia", 315, 115},
        {"the Sahara", 195, 67},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(test::ColourName(window.pixel(14 + row.i, 14 + row.j)),
                  test::ColourName(picture.pixel(row.i, row.j)));
    }
}

// Pictures over pictures: a marker icon laid over a map, as the world map does.
constexpr int kOpaqueIcon = 200, kSeeThroughIcon = 201, kClippedIcon = 202, kNotes = 203, kCopyOnly = 204;
const DialogTemplate kFlagsTemplate{
    // clang-format off
    9004, "Flags", 256, 130, "MS Sans Serif", 8, kStyleCaption | kStyleSystemMenu,
    // clang-format on
    {
        {K::Bitmap, kStaticId, "", 7, 7, 242, 113, resources::kWorldMapBitmap, kBorder},
        {K::Icon, kOpaqueIcon, "", 20, 20, 20, 20, resources::kMarkerIcon},
        {K::Icon, kSeeThroughIcon, "", 60, 20, 20, 20, resources::kMarkerIcon, kTransparent},
        {K::Icon, kClippedIcon, "", 100, 20, 10, 10, resources::kMarkerIcon, kTransparent | kRealSize},
        {K::Edit, kNotes, "hidden", 7, 100, 40, 14, 0, kHidden},
        {K::Edit, kCopyOnly, "fixed", 60, 100, 40, 14, 0, kReadOnly},
    },
};

TEST(DialogControls, flagsSetWhatAPictureCoversAndWhatAnEditTakes) {
    Dialog dlg(kFlagsTemplate);
    QImage window;
    RunModal(dlg, [&] {
        window = RenderDialog(dlg);
        EXPECT_EQ(ControlOf(dlg, kOpaqueIcon)->size(), QSize(32, 32)) << "takes the icon's size";
        EXPECT_EQ(ControlOf(dlg, kClippedIcon)->geometry(), QRect(150, 33, 15, 16))
            << "real size keeps the template's 10 x 10 units and clips the icon";
        EXPECT_FALSE(ControlOf(dlg, kNotes)->isVisible());
        EXPECT_TRUE(Edit(dlg, kCopyOnly)->isReadOnly());
        EXPECT_FALSE(Edit(dlg, kNotes)->isReadOnly());
    });
    const QImage icon = QImage(QStringLiteral(":/quillon/icon/%1.png").arg(resources::kMarkerIcon))
                            .convertToFormat(QImage::Format_ARGB32);
    const QImage map(QStringLiteral(":/quillon/bitmap/%1.png").arg(resources::kWorldMapBitmap));
    const QRgb dialog_colour = window.pixel(2, 2);  // outside every control
    // Each icon sits at its top-left; the map's picture starts at client (14, 14).
    int opaque = 0, clear = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            const int alpha = qAlpha(icon.pixel(i, j));
            if (alpha == 255) {
                ++opaque;
                EXPECT_EQ(test::ColourName(window.pixel(90 + i, 33 + j)), test::ColourName(icon.pixel(i, j)));
            } else if (alpha == 0) {
                ++clear;
                EXPECT_EQ(test::ColourName(window.pixel(90 + i, 33 + j)),
                          test::ColourName(map.pixel(90 + i - 14, 33 + j - 14)))
                    << "a transparent icon shows the map at (" << i << ", " << j << ")";
                EXPECT_EQ(test::ColourName(window.pixel(30 + i, 33 + j)), test::ColourName(dialog_colour))
                    << "an opaque icon shows the dialog colour at (" << i << ", " << j << ")";
            }
        }
    EXPECT_GT(opaque, 50);
    EXPECT_GT(clear, 50);
}

// Labels name the fields after them for assistive technology.
constexpr int kNamedLatitude = 300, kNamedUnits = 301, kNamedGrid = 302, kUnnamed = 303, kExplicit = 304,
              kGoNamed = 305, kChannelLabel = 306, kChannel = 307, kModelLabel = 308, kModel = 309;
const DialogTemplate kNamesTemplate{
    // clang-format off
    9005, "Names", 200, 120, "MS Sans Serif", 8, kStyleCaption | kStyleSystemMenu,
    // clang-format on
    {
        {K::GroupBox, kStaticId, "Geodetic", 5, 5, 90, 60},
        {K::StaticLeft, kStaticId, "&Latitude Value", 10, 15, 60, 8},
        {K::Edit, kNamedLatitude, "", 10, 25, 60, 14},
        {K::StaticRight, kStaticId, "Units && more", 10, 40, 60, 8},
        {K::DropDownList, kNamedUnits, "", 10, 50, 60, 40, 0, 0, {"Feet", "Meters"}},
        {K::GroupBox, kStaticId, "Grid Reference", 100, 5, 90, 30},
        {K::Edit, kNamedGrid, "", 105, 15, 80, 14, 0, kReadOnly},
        {K::Edit, kUnnamed, "", 105, 40, 30, 14},
        {K::Icon, kExplicit, "", 150, 40, 20, 20, resources::kMarkerIcon, 0, {}, "Marker"},
        {K::PushButton, kGoNamed, "&Go", 105, 70, 30, 14},
        {K::StaticCentre, kChannelLabel, "Red", 10, 90, 40, 8},
        {K::Edit, kChannel, "", 10, 100, 40, 14},
        {K::StaticLeft, kModelLabel, "Model", 60, 90, 40, 8},
        {K::DropDownList, kModel, "", 60, 100, 60, 40, 0, 0, {"RGB", "CMY"}},
    },
};

QAccessibleInterface* AccessibleOf(const Dialog& dlg, int id) {
    return QAccessible::queryAccessibleInterface(ControlOf(dlg, id));
}

TEST(DialogControls, editsAndListsAreNamedByTheLabelBeforeThemAndDescribedByTheirGroup) {
    Dialog dlg(kNamesTemplate);
    RunModal(dlg, [&] {
        const struct Row {
            const char* what;
            int id;
            QString name, description;
        } rows[] = {
            {"edit after a static text, mnemonic dropped", kNamedLatitude, "Latitude Value", "Geodetic"},
            {"list after a static text, && is one &", kNamedUnits, "Units & more", "Geodetic"},
            {"edit after a group box", kNamedGrid, "Grid Reference", "Grid Reference"},
            {"edit after an edit: no label", kUnnamed, "", ""},
            {"a name given by the template", kExplicit, "Marker", ""},
            {"a button by its text", kGoNamed, "Go", ""},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            QAccessibleInterface* a = AccessibleOf(dlg, row.id);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(QAccessible::Name), row.name);
            EXPECT_EQ(a->text(QAccessible::Description), row.description);
        }
        // A label the program rewrites renames the field and the list it names.
        dlg.SetControlText(kChannelLabel, "Cyan");
        dlg.SetControlText(kModelLabel, "Input model");
        EXPECT_EQ(AccessibleOf(dlg, kChannel)->text(QAccessible::Name), "Cyan");
        EXPECT_EQ(AccessibleOf(dlg, kModel)->text(QAccessible::Name), "Input model");
        EXPECT_EQ(AccessibleOf(dlg, kModel)->role(), QAccessible::ComboBox);
        // The label is reported as what labels the edit, so a screen reader can pair them.
        const auto relations = AccessibleOf(dlg, kNamedLatitude)->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1);
        EXPECT_EQ(relations[0].first->object(), WindowOf(dlg)->findChild<QObject*>("static1"));
    });
}

TEST(MessageBoxSeam, aRealBoxIsModalWithTheApplicationNameAndOnlyOk) {
    // The one test of a real box: it is looked at and dismissed from inside its own loop.
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox("Problem...Couldn't free\nCoordinate Conversion Memory", MessageIcon::Warning);
    EXPECT_EQ(title, "Quillon");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(text, "Problem...Couldn't free\nCoordinate Conversion Memory");
}

TEST(MessageBoxSeam, aRealBoxShowsEveryLineWholeAsTheTextBreaksIt) {
    // A line wider than half the screen, such as a line of the legal notice.
    const std::string longest = "NEITHER THE DEVELOPER NOR ANYONE ELSE ASSOCIATED WITH THE SOFTWARE";
    bool wrapped = true;
    int shown_width = 0, needed_width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->text().contains(QString::fromStdString(longest))) continue;
            wrapped = label->wordWrap();
            shown_width = label->contentsRect().width();
            needed_width = label->fontMetrics().horizontalAdvance(QString::fromStdString(longest));
        }
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox("Coordinate Conversion Tool\n\n" + longest + "\nIS LIABLE\n", MessageIcon::None);
    EXPECT_FALSE(wrapped) << "the box does not break the text's lines again";
    EXPECT_GE(shown_width, needed_width) << "the longest line fits";
}

// Where each line's last run of text starts, in pixels, read from the rendered label: the start
// of the text after the widest gap of the line.
std::vector<int> LastColumnStarts(const QImage& image, const QColor& background) {
    std::vector<int> starts;
    int y = 0;
    const auto ink = [&](int x, int row) { return image.pixelColor(x, row) != background; };
    while (y < image.height()) {
        // A band of rows with ink is one line of text.
        int top = y;
        // clang-format off
        while (top < image.height() && [&] { for (int x = 0; x < image.width(); ++x) if (ink(x, top)) return false; return true; }()) ++top;
        int bottom = top;
        while (bottom < image.height() && [&] { for (int x = 0; x < image.width(); ++x) if (ink(x, bottom)) return true; return false; }()) ++bottom;
        // clang-format on
        if (top >= image.height()) break;
        std::vector<bool> column(image.width());
        for (int x = 0; x < image.width(); ++x)
            for (int row = top; row < bottom && !column[x]; ++row) column[x] = ink(x, row);
        int best_gap = 0, start = -1, last_ink = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (!column[x]) continue;
            if (last_ink >= 0 && x - last_ink > best_gap) best_gap = x - last_ink, start = x;
            last_ink = x;
        }
        starts.push_back(start);
        y = bottom;
    }
    return starts;
}

TEST(MessageBoxSeam, aRealBoxKeepsTheColumnsOfATableLaidOutWithTabs) {
    // Rows with one, two and three tabs after first cells of different widths, as in the colour
    // converter's table of ranges.
    const std::string table =
        "Cyan, Magenta, Yellow\t(0 to 255)\nHue\t\t\t(0 to 239)\nSaturation\t\t(0 to 240)\n"
        "Brightness\t\t(0 to 240)\nLightness\t\t\t(0 to 240)\n";
    QImage text;
    QColor background;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("quillon_msgbox_text"));
        ASSERT_NE(label, nullptr);
        text = label->grab().toImage();
        background = label->palette().color(QPalette::Window);
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox(table, MessageIcon::Information);
    const std::vector<int> starts = LastColumnStarts(text, background);
    ASSERT_EQ(starts.size(), 5u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i], starts[0]) << "row " << i;
}

TEST(MessageBoxSeam, aRecorderSeesEveryBoxWithItsIconAndShowsNothing) {
    MessageBoxRecorder boxes;
    MessageBox("Info: one", MessageIcon::Information);
    MessageBox("plain", MessageIcon::None);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes.Boxes()[1].text, "plain");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace quillon::platform
