// The converted points on the world map: an equirectangular picture of the Earth (one pixel per
// degree, NASA's Blue Marble), zoomed with the wheel about the pointer and panned by dragging.
// Points are drawn one by one while few are in view; beyond that, as a density image (how many
// fall on each pixel), so that a million points draw in the time of one pass over them. A click
// names the nearest point's line.
#ifndef QUILLON_WORKBENCH_MAP_VIEW_H
#define QUILLON_WORKBENCH_MAP_VIEW_H

#include "map_points.h"

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace quillon::workbench {

// The view's arithmetic, apart from any widget: a centre and a scale, in an equirectangular frame.
struct MapFrame {
    double centre_lon = 0, centre_lat = 0;
    double pixels_per_degree = 1;
    int width = 0, height = 0;  // the view's size in pixels

    QPointF PixelOf(double lon, double lat) const {
        return {width / 2.0 + (lon - centre_lon) * pixels_per_degree,
                height / 2.0 - (lat - centre_lat) * pixels_per_degree};
    }
    QPointF PlaceOf(QPointF pixel) const {
        return {centre_lon + (pixel.x() - width / 2.0) / pixels_per_degree,
                centre_lat - (pixel.y() - height / 2.0) / pixels_per_degree};
    }
    // The whole world in view, as large as it fits.
    void Fit(int w, int h);
    // Zooms by factor about a pixel, which keeps showing the same place; the scale stays between
    // the whole world and 2000 pixels a degree, and the centre within the world.
    void ZoomAbout(QPointF pixel, double factor);
    void Pan(QPointF by_pixels);
    void Clamp();
};

class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    void SetPoints(std::shared_ptr<const MapPoints> points);
    // The one point typed on its own, drawn as a ring over the others (longitude, latitude in
    // degrees); none when marker is false.
    void SetMarker(bool marker, double longitude = 0, double latitude = 0);
    bool HasMarker() const { return marker_; }
    QPointF Marker() const { return marker_place_; }
    const MapFrame& Frame() const { return frame_; }
    MapFrame& Frame() { return frame_; }
    // Points in view above which the density image is drawn instead of each point.
    static constexpr std::size_t kMostDrawnOneByOne = 20000;
    // The colour of a point drawn one by one, and of the density image's fullest pixels.
    static QColor PointColour() { return QColor(255, 220, 40); }
    // The ring of the point typed on its own.
    static QColor MarkerColour() { return QColor(255, 40, 90); }

signals:
    // A click on or near a point: its line in the input (0: no point there).
    void PointClicked(unsigned long long line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned long long NearestLine(QPointF pixel, double within) const;
    // The converted points: one by one while few are in view, else their density.
    void DrawPoints(QPainter& painter) const;

    QImage world_;
    std::shared_ptr<const MapPoints> points_;
    bool marker_ = false;
    QPointF marker_place_;  // longitude, latitude
    MapFrame frame_;
    bool fitted_ = false;
    QPointF press_, last_;
    bool dragging_ = false;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_MAP_VIEW_H
