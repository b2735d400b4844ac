// The drawing primitives, rasterised by hand on the client surface so that every pixel is where
// the pixel rules in drawing.h put it, independent of any graphics engine's own conventions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "quillon/platform/drawing.h"
#include "surface.h"

namespace quillon::platform {

namespace {

// Centre and radii of the ellipse inscribed in the inclusive box; a box of even width has its
// centre between two pixels.
struct EllipseBox {
    double cx, cy, rx, ry;
    EllipseBox(double left, double top, double right, double bottom)
        // clang-format off
        : cx((left + right) / 2.0), cy((top + bottom) / 2.0), rx(std::abs(right - left) / 2.0),
          // clang-format on
          ry(std::abs(bottom - top) / 2.0) {}
    // The pixel at screen angle t (counter-clockwise from the positive x axis, y pointing down).
    std::pair<int, int> PixelAt(double t) const {
        return {static_cast<int>(std::floor(cx + rx * std::cos(t) + 0.5)),
                static_cast<int>(std::floor(cy - ry * std::sin(t) + 0.5))};
    }
    int Steps(double sweep) const {
        // Enough samples that consecutive ones are at most about half a pixel apart.
        return std::max(8, static_cast<int>(std::ceil(sweep * (rx + ry + 1) * 2)));
    }
};

}  // namespace

DrawingContext::DrawingContext(Surface& surface) : surface_(surface) {}
DrawingContext::~DrawingContext() = default;

Pen DrawingContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DrawingContext::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }

void DrawingContext::Plot(int x, int y) {
    const int w = std::max(1, pen_.width);
    for (int dy = -(w / 2); dy <= (w - 1) / 2; ++dy)
        for (int dx = -(w / 2); dx <= (w - 1) / 2; ++dx) surface_.Set(x + dx, y + dy, pen_.colour);
}

// Bresenham's line, both end points included.
void DrawingContext::Line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Plot(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * error;
        if (e2 >= dy) error += dy, x0 += sx;
        if (e2 <= dx) error += dx, y0 += sy;
    }
}

void DrawingContext::MoveTo(int x, int y) {
    current_x_ = x;
    current_y_ = y;
}

void DrawingContext::LineTo(int x, int y) {
    Line(current_x_, current_y_, x, y);
    MoveTo(x, y);
}

void DrawingContext::Rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    for (int y = top + 1; y < bottom; ++y)
        for (int x = left + 1; x < right; ++x) surface_.Set(x, y, brush_.colour);
    // A wide pen grows inward, ring by ring, so the box stays the outer edge.
    const Pen pen = SelectPen({1, pen_.colour});
    for (int k = 0; k < std::max(1, pen.width) && left + k <= right - k && top + k <= bottom - k; ++k) {
        Line(left + k, top + k, right - k, top + k);
        Line(right - k, top + k, right - k, bottom - k);
        Line(right - k, bottom - k, left + k, bottom - k);
        Line(left + k, bottom - k, left + k, top + k);
    }
    SelectPen(pen);
}

void DrawingContext::Ellipse(int left, int top, int right, int bottom) {
    const EllipseBox e(left, top, right, bottom);
    // Inside: pixel centres strictly within the ellipse; the outline then covers the rim.
    if (e.rx > 0 && e.ry > 0) {
        for (int y = std::min(top, bottom); y <= std::max(top, bottom); ++y)
            for (int x = std::min(left, right); x <= std::max(left, right); ++x) {
                const double u = (x - e.cx) / e.rx, v = (y - e.cy) / e.ry;
                if (u * u + v * v < 1.0) surface_.Set(x, y, brush_.colour);
            }
    }
    // A wide pen grows inward like a rectangle's; the rings are laid half a pixel apart so no
    // pixel between two of them is left out.
    const Pen pen = SelectPen({1, pen_.colour});
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), b = std::max(top, bottom);
    for (double k = 0; k <= std::max(1, pen.width) - 1 && l + k <= r - k && t + k <= b - k; k += 0.5) {
        const EllipseBox ring(l + k, t + k, r - k, b - k);
        const double sweep = 2 * std::numbers::pi;
        const int steps = ring.Steps(sweep);
        auto [px, py] = ring.PixelAt(0);
        for (int i = 1; i <= steps; ++i) {
            const auto [x, y] = ring.PixelAt(sweep * i / steps);
            Line(px, py, x, y);
            px = x, py = y;
        }
    }
    SelectPen(pen);
}

void DrawingContext::Arc(int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y) {
    const EllipseBox e(left, top, right, bottom);
    // Screen angles of the two radials (y grows downward, so it is negated).
    const double t0 = std::atan2(e.cy - start_y, start_x - e.cx);
    double t1 = std::atan2(e.cy - end_y, end_x - e.cx);
    const double two_pi = 2 * std::numbers::pi;
    while (t1 <= t0) t1 += two_pi;  // coinciding radials give the whole ellipse
    const double sweep = t1 - t0;
    const int steps = e.Steps(sweep);
    auto [px, py] = e.PixelAt(t0);
    Plot(px, py);
    for (int i = 1; i <= steps; ++i) {
        const auto [x, y] = e.PixelAt(t0 + sweep * i / steps);
        Line(px, py, x, y);
        px = x, py = y;
    }
}

void DrawingContext::FloodFill(int x, int y, Colour border) {
    if (!surface_.Contains(x, y) || surface_.Get(x, y) == border) return;
    const Colour fill = brush_.colour;
    // A fill whose colour is not the border would otherwise revisit its own pixels for ever;
    // keep a visited map instead of testing for the fill colour.
    std::vector<bool> seen(static_cast<std::size_t>(surface_.width()) * surface_.height());
    const auto index = [&](int px, int py) { return static_cast<std::size_t>(py) * surface_.width() + px; };
    std::vector<std::pair<int, int>> stack{{x, y}};
    seen[index(x, y)] = true;
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        surface_.Set(px, py, fill);
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
            if (!surface_.Contains(n[0], n[1]) || seen[index(n[0], n[1])]) continue;
            seen[index(n[0], n[1])] = true;
            if (surface_.Get(n[0], n[1]) != border) stack.push_back({n[0], n[1]});
        }
    }
}

void DrawingContext::DrawIcon(int x, int y, int icon_id) { surface_.DrawIcon(x, y, icon_id); }

Colour DrawingContext::PixelAt(int x, int y) const { return surface_.Contains(x, y) ? surface_.Get(x, y) : Colour{}; }

}  // namespace quillon::platform
