// The pixels of a dialog's client area. Paint handlers draw here; the window shows this image
// and the controls over it. It outlives a paint, so a repaint without erase draws over the last
// picture, as a persistent window surface would.
#pragma once

#include <QColor>
#include <QImage>

#include "quillon/platform/drawing.h"

namespace quillon::platform {

class Surface {
public:
    Surface() = default;
    explicit Surface(QSize size) : image_(size, QImage::Format_RGB32) {}

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    Colour Get(int x, int y) const {
        const QRgb p = image_.pixel(x, y);
        return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                static_cast<std::uint8_t>(qBlue(p))};
    }
    void Set(int x, int y, Colour c) {
        if (Contains(x, y)) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = qRgb(c.red, c.green, c.blue);
    }
    void Fill(const QColor& colour) { image_.fill(colour); }
    void DrawIcon(int x, int y, int icon_id);

    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

}  // namespace quillon::platform
