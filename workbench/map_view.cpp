/*
 * Draws converted points over a world picture and turns wheel, mouse and key input into zoom, pan
 * and clicks on points. The frame's centre and scale link places to pixels, and painting, picking
 * and input handling go through that one frame, so what is clicked matches what is drawn. Input
 * handlers change the frame and ask for a repaint, and the paint handler lays down the picture,
 * then the points, then the marker ring. The frame must have been fitted to a size first, which
 * the first resize event does.
 */
#include "map_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quillon::workbench {
namespace {

constexpr double kMostPixelsPerDegree = 2000;
constexpr double kWheelStep = 1.25;  // zoom per notch
constexpr double kClickSlop = 4;     // pixels a press may move and still be a click
constexpr double kPickDistance = 8;  // pixels from a point that a click still names it

}  // namespace

void MapFrame::Fit(int w, int h) {
    width = w;
    height = h;
    centre_lon = 0;
    centre_lat = 0;
    // The tighter side decides: a 720 by 400 view gives min(2, 2.22) = 2 pixels a degree. The
    // floor of 0.001 keeps the scale above zero for an empty view, since PlaceOf divides by it.
    pixels_per_degree = std::max(1e-3, std::min(w / 360.0, h / 180.0));
}

void MapFrame::Clamp() {
    // The lower limit follows the view's size, so a scale that was allowed before the view grew
    // may need raising now.
    const double least = std::max(1e-3, std::min(width / 360.0, height / 180.0));
    pixels_per_degree = std::clamp(pixels_per_degree, least, kMostPixelsPerDegree);
    centre_lon = std::clamp(centre_lon, -180.0, 180.0);
    centre_lat = std::clamp(centre_lat, -90.0, 90.0);
}

void MapFrame::ZoomAbout(QPointF pixel, double factor) {
    const QPointF place = PlaceOf(pixel);
    pixels_per_degree *= factor;
    Clamp();
    // Move the centre so that the same place stays under the pixel.
    const QPointF now = PlaceOf(pixel);
    // With a view 720 wide, centre 0 and scale 2, pixel 540 shows longitude 90. Doubling the scale
    // makes it show 45, so the centre moves by 45 and the pixel shows 90 again. The second Clamp
    // may give up some of this near the world's edge.
    centre_lon += place.x() - now.x();
    centre_lat += place.y() - now.y();
    Clamp();
}

void MapFrame::Pan(QPointF by_pixels) {
    // The picture follows the hand: 10 pixels to the right at scale 2 moves the centre 5 degrees
    // west. Latitude takes the other sign because pixel rows grow downwards.
    centre_lon -= by_pixels.x() / pixels_per_degree;
    centre_lat += by_pixels.y() / pixels_per_degree;
    Clamp();
}

MapView::MapView(QWidget* parent) : QWidget(parent), world_(QStringLiteral(":/quillon/workbench/pictures/earth.jpg")) {
    setObjectName(QStringLiteral("map"));
    setAccessibleName(tr("Map of the converted points"));
    setAccessibleDescription(tr("Wheel or + and - zoom, dragging or the arrow keys pan, a click names a point's line"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(360, 180);
    setMouseTracking(false);
}

void MapView::SetPoints(std::shared_ptr<const MapPoints> points) {
    points_ = std::move(points);
    update();
}

void MapView::SetMarker(bool marker, double longitude, double latitude) {
    if (marker == marker_ && (!marker || marker_place_ == QPointF(longitude, latitude))) return;
    marker_ = marker;
    marker_place_ = QPointF(longitude, latitude);
    update();
}

void MapView::resizeEvent(QResizeEvent*) {
    // Only the first size fits the whole world; later ones keep the user's centre and scale,
    // within the limits for the new size.
    if (!fitted_) {
        frame_.Fit(width(), height());
        fitted_ = true;
    } else {
        frame_.width = width();
        frame_.height = height();
        frame_.Clamp();
    }
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(12, 20, 40));
    // The picture's cells are equal in longitude and latitude and its edges are -180, 180, 90
    // and -90 degrees. Only the part in view is scaled.
    const QPointF top_left = frame_.PixelOf(-180, 90);
    const QPointF bottom_right = frame_.PixelOf(180, -90);
    const QRectF target(top_left, bottom_right);
    const QRectF shown = target.intersected(QRectF(rect()));
    if (!shown.isEmpty() && !world_.isNull()) {
        // Picture pixels per screen pixel, to carry the visible rectangle back into the picture's
        // own coordinates.
        const double sx = world_.width() / target.width(), sy = world_.height() / target.height();
        const QRectF source((shown.left() - target.left()) * sx, (shown.top() - target.top()) * sy, shown.width() * sx,
                            shown.height() * sy);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(shown, world_, source);
    }
    DrawPoints(painter);
    if (marker_) {
        // A ring with a dark edge, on every background, centred on the point's pixel.
        const QPointF at = frame_.PixelOf(marker_place_.x(), marker_place_.y());
        // The middle of the pixel, rounded as DrawPoints rounds its dots, so that ring and dot
        // share a centre.
        const QPointF centre(std::floor(at.x()) + 0.5, std::floor(at.y()) + 0.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(20, 20, 20), 5));
        painter.drawEllipse(centre, 8, 8);
        painter.setPen(QPen(MarkerColour(), 3));
        painter.drawEllipse(centre, 8, 8);
    }
}

void MapView::DrawPoints(QPainter& painter) const {
    if (points_ == nullptr || points_->size() == 0) return;

    const MapPoints& p = *points_;
    const int w = width(), h = height();
    // Count what falls in view first: few points are drawn one by one, many as a density image.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::size_t in_view = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const QPointF at = frame_.PixelOf(p.lon[i], p.lat[i]);
        // Floor, not a plain cast: a cast would turn -0.5 into 0 and count a point outside the
        // view in its first column or row.
        const int x = static_cast<int>(std::floor(at.x())), y = static_cast<int>(std::floor(at.y()));
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        ++counts[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        ++in_view;
    }
    if (in_view <= kMostDrawnOneByOne) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 20, 20), 1));
        painter.setBrush(PointColour());
        for (std::size_t i = 0; i < p.size(); ++i) {
            const QPointF at = frame_.PixelOf(p.lon[i], p.lat[i]);
            // The margin is the dot's radius of 3.5 plus half the pen's width, so a dot centred
            // just outside still shows its edge.
            if (at.x() < -4 || at.y() < -4 || at.x() > w + 4 || at.y() > h + 4) continue;
            painter.drawEllipse(QPointF(std::floor(at.x()) + 0.5, std::floor(at.y()) + 0.5), 3.5, 3.5);
        }
        return;
    }
    // Density: each pixel's count on a logarithmic scale, from a faint orange to the points'
    // yellow, opaque where most fall.
    std::uint32_t most = 1;
    for (std::uint32_t c : counts) most = std::max(most, c);
    const double scale = 1.0 / std::log1p(static_cast<double>(most));
    QImage density(w, h, QImage::Format_ARGB32_Premultiplied);
    density.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(density.scanLine(y));
        const std::uint32_t* count = &counts[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        for (int x = 0; x < w; ++x) {
            if (count[x] == 0) continue;
            // The logarithm keeps sparse pixels visible beside crowded ones: with 999 at most, a
            // count of 31 gives t of about 0.5, hence alpha 202 and green 170, where a linear
            // scale would give 0.03.
            const double t = std::log1p(static_cast<double>(count[x])) * scale;  // 0..1
            const int alpha = 150 + static_cast<int>(105 * t);
            const int red = 255, green = 120 + static_cast<int>(100 * t), blue = 40;
            // The image's format expects colours already multiplied by their alpha.
            row[x] = qPremultiply(qRgba(red, green, blue, alpha));
        }
    }
    painter.drawImage(0, 0, density);
}

void MapView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a usual wheel; finer devices send parts of it, and the power
    // makes two half notches equal a whole one.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    frame_.ZoomAbout(event->position(), std::pow(kWheelStep, notches));
    update();
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    press_ = last_ = event->position();
    dragging_ = false;
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPointF at = event->position();
    // Once set, this holds until release, so a drag that returns to its start is not taken for a
    // click. The first pan is measured from the press, so the slop distance is not lost.
    if (!dragging_ && std::hypot(at.x() - press_.x(), at.y() - press_.y()) > kClickSlop) dragging_ = true;
    if (dragging_) {
        frame_.Pan(at - last_);
        last_ = at;
        update();
    }
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!dragging_) emit PointClicked(NearestLine(event->position(), kPickDistance));
    dragging_ = false;
}

void MapView::keyPressEvent(QKeyEvent* event) {
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double step = std::max(width(), height()) / 8.0;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: frame_.ZoomAbout(centre, kWheelStep); break;
    case Qt::Key_Minus: frame_.ZoomAbout(centre, 1 / kWheelStep); break;
    // Pan moves the picture, so a positive step brings the west into view for the left key.
    case Qt::Key_Left: frame_.Pan({step, 0}); break;
    case Qt::Key_Right: frame_.Pan({-step, 0}); break;
    case Qt::Key_Up: frame_.Pan({0, step}); break;
    case Qt::Key_Down: frame_.Pan({0, -step}); break;
    case Qt::Key_Home: frame_.Fit(width(), height()); break;
    // Other keys go to the base class, and the return skips a needless repaint.
    default: QWidget::keyPressEvent(event); return;
    }
    update();
}

unsigned long long MapView::NearestLine(QPointF pixel, double within) const {
    if (points_ == nullptr) return 0;
    // Distances are compared squared, sparing a root for each point. The limit itself counts as
    // near, and of equally near points the later one wins, which is also the one drawn on top
    // among single dots.
    double best = within * within;
    unsigned long long line = 0;
    for (std::size_t i = 0; i < points_->size(); ++i) {
        const QPointF at = frame_.PixelOf(points_->lon[i], points_->lat[i]);
        const double dx = at.x() - pixel.x(), dy = at.y() - pixel.y();
        const double d = dx * dx + dy * dy;
        if (d <= best) {
            best = d;
            line = points_->line[i];
        }
    }
    return line;
}

}  // namespace quillon::workbench
