// The map: its frame's arithmetic, points drawn and read back at known pixels, one by one and as a
// density image, zoom about the pointer, pan by dragging, and a click naming a point's line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "map_view.h"

namespace quillon::workbench {
namespace {

TEST(WorkbenchMapFrame, placesAndPixelsOfTheEquirectangularFrame) {
    MapFrame frame;
    frame.Fit(720, 360);  // the whole world, two pixels a degree
    EXPECT_DOUBLE_EQ(frame.pixels_per_degree, 2.0);
    const struct {
        const char* name;
        double lon, lat, x, y;
    } rows[] = {
        {"the origin at the centre", 0, 0, 360, 180},
        {"the top left corner", -180, 90, 0, 0},
        {"the bottom right corner", 180, -90, 720, 360},
        {"45 N 10 E", 10, 45, 380, 90},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QPointF at = frame.PixelOf(row.lon, row.lat);
        EXPECT_DOUBLE_EQ(at.x(), row.x);
        EXPECT_DOUBLE_EQ(at.y(), row.y);
        const QPointF back = frame.PlaceOf(at);
        EXPECT_NEAR(back.x(), row.lon, 1e-12);
        EXPECT_NEAR(back.y(), row.lat, 1e-12);
    }
}

TEST(WorkbenchMapFrame, zoomKeepsThePlaceUnderThePointerAndStaysWithinItsLimits) {
    MapFrame frame;
    frame.Fit(720, 360);
    const QPointF pointer(500, 100);
    const QPointF place = frame.PlaceOf(pointer);
    frame.ZoomAbout(pointer, 4.0);
    EXPECT_DOUBLE_EQ(frame.pixels_per_degree, 8.0);
    const QPointF still = frame.PlaceOf(pointer);
    EXPECT_NEAR(still.x(), place.x(), 1e-9);
    EXPECT_NEAR(still.y(), place.y(), 1e-9);
    // Out no further than the whole world, in no further than 2000 pixels a degree.
    frame.ZoomAbout(pointer, 1e-6);
    EXPECT_DOUBLE_EQ(frame.pixels_per_degree, 2.0);
    frame.ZoomAbout(pointer, 1e9);
    EXPECT_DOUBLE_EQ(frame.pixels_per_degree, 2000.0);
    // Panning moves the centre by the pixels over the scale, and never off the world.
    frame.Fit(720, 360);
    frame.pixels_per_degree = 10;
    frame.Pan({-100, 50});
    EXPECT_DOUBLE_EQ(frame.centre_lon, 10.0);
    EXPECT_DOUBLE_EQ(frame.centre_lat, 5.0);
    frame.Pan({1e6, 0});
    EXPECT_DOUBLE_EQ(frame.centre_lon, -180.0);
}

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_.resize(720, 360);
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
        view_.Frame().Fit(720, 360);
    }
    QRgb Pixel(QPointF at) { return view_.grab().toImage().pixel(at.toPoint()); }
    MapView view_;
};

TEST_F(MapViewTest, fewPointsAreDrawnOneByOneWhereTheyLie) {
    auto points = std::make_shared<MapPoints>();
    points->lon = {10.0f, -58.0f};
    points->lat = {45.0f, -34.0f};
    points->line = {1, 2};
    const QPointF europe = view_.Frame().PixelOf(10, 45), beside = europe + QPointF(30, 0);
    const QRgb map_there = Pixel(beside);
    view_.SetPoints(points);
    const QImage image = view_.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(europe.toPoint())), MapView::PointColour());
    EXPECT_EQ(QColor(image.pixel(view_.Frame().PixelOf(-58, -34).toPoint())), MapView::PointColour());
    EXPECT_EQ(image.pixel(beside.toPoint()), map_there);  // the map where no point is
}

TEST_F(MapViewTest, theTypedPointIsARingOverThePoints) {
    auto points = std::make_shared<MapPoints>();
    points->lon = {10.0f};
    points->lat = {45.0f};
    points->line = {1};
    view_.SetPoints(points);
    const QPointF at = view_.Frame().PixelOf(10, 45);
    const QPoint on_ring(static_cast<int>(std::floor(at.x())) + 8, static_cast<int>(std::floor(at.y())));
    const QRgb before = Pixel(on_ring);
    view_.SetMarker(true, 10, 45);
    const QImage image = view_.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(on_ring)), MapView::MarkerColour());
    EXPECT_EQ(QColor(image.pixel(at.toPoint())), MapView::PointColour());  // the point inside stays seen
    view_.SetMarker(false);
    EXPECT_EQ(Pixel(on_ring), before);
}

TEST_F(MapViewTest, aMillionPointsAreDrawnAsTheirDensity) {
    auto points = std::make_shared<MapPoints>();
    // A million points in one 4 x 4 degree square about 45 N 10 E: far more than are drawn one by
    // one, on 8 x 8 pixels.
    for (int i = 0; i < 1000000; ++i) {
        points->lon.push_back(8.0f + 4.0f * static_cast<float>(i % 1000) / 1000.0f);
        points->lat.push_back(43.0f + 4.0f * static_cast<float>(i / 1000) / 1000.0f);
        points->line.push_back(static_cast<unsigned long long>(i + 1));
    }
    const QPointF inside = view_.Frame().PixelOf(10, 45), outside = view_.Frame().PixelOf(20, 45);
    const QRgb map_outside = Pixel(outside);
    view_.SetPoints(points);
    const QImage image = view_.grab().toImage();
    // Every pixel of the square has equally many points, the most of any: the density's full colour.
    const QColor full(image.pixel(inside.toPoint()));
    EXPECT_GT(full.red(), 240);
    EXPECT_GT(full.green(), 180);
    EXPECT_LT(full.blue(), 80);
    EXPECT_EQ(image.pixel(outside.toPoint()), map_outside);
}

TEST_F(MapViewTest, wheelZoomsDragPansAndAClickNamesTheNearestPointsLine) {
    auto points = std::make_shared<MapPoints>();
    points->lon = {10.0f, 12.0f};
    points->lat = {45.0f, 45.0f};
    points->line = {7, 9};
    view_.SetPoints(points);
    QSignalSpy clicked(&view_, &MapView::PointClicked);

    const QPointF at = view_.Frame().PixelOf(10, 45);
    QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.takeFirst().at(0).toULongLong(), 7u);
    // Two degrees apart are four pixels at this scale: a click halfway names the nearer, and one
    // far from both names none.
    QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier, view_.Frame().PixelOf(11.8, 45).toPoint());
    EXPECT_EQ(clicked.takeFirst().at(0).toULongLong(), 9u);
    QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier, view_.Frame().PixelOf(-100, -40).toPoint());
    EXPECT_EQ(clicked.takeFirst().at(0).toULongLong(), 0u);

    // Three notches of the wheel over the point: 1.25 cubed the scale, the point still under it.
    const double before = view_.Frame().pixels_per_degree;
    QWheelEvent wheel(at, view_.mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view_, &wheel);
    EXPECT_NEAR(view_.Frame().pixels_per_degree, before * 1.953125, 1e-9);
    EXPECT_NEAR(view_.Frame().PixelOf(10, 45).x(), at.x(), 1e-9);
    EXPECT_NEAR(view_.Frame().PixelOf(10, 45).y(), at.y(), 1e-9);

    // A drag of 50 pixels right and 20 down moves the map with the pointer, and is no click.
    const QPoint start = at.toPoint();
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(50, 20)),
                     view_.mapToGlobal(QPointF(start + QPoint(50, 20))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view_, &move);
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, start + QPoint(50, 20));
    const QPointF moved = view_.Frame().PixelOf(10, 45);
    EXPECT_NEAR(moved.x(), at.x() + 50, 1e-9);
    EXPECT_NEAR(moved.y(), at.y() + 20, 1e-9);
    EXPECT_EQ(clicked.count(), 0);

    // The keyboard: Home shows the whole world again.
    view_.setFocus();
    QTest::keyClick(&view_, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(view_.Frame().pixels_per_degree, 2.0);
}

}  // namespace
}  // namespace quillon::workbench
