// Drawing on a dialog's client area in client pixels (x to the right, y downward).
//
// Pixel rules, the same for every primitive so that a picture lands where its numbers say:
// - a point (x, y) names one pixel;
// - a shape "from (l, t) to (r, b)" spans pixels l..r and t..b, both ends included, so the
//   ellipse in the box (75, 10) to (135, 70) is the circle of radius 30 about pixel (105, 40);
// - a line covers both of its end points;
// - along a line or arc, a pen of width w covers, for every pixel p of the one-pixel path, the
//   w x w square from p - w/2 to p + (w - 1)/2 (integer division): width 2 adds the pixels to
//   the left and above;
// - Rectangle and Ellipse fill their inside with the brush, then outline it with the pen; a wide
//   pen grows inward from the box, so the box stays the shape's outer edge whatever the width;
// - Arc runs counter-clockwise as seen on the screen, from the radial through the start point to
//   the radial through the end point; when both radials coincide it is the whole ellipse.
//
// A context exists only while a paint handler runs (Dialog::OnPaint receives one) or while a
// WindowContext lives in a handler's scope; what it drew shows at once.
#pragma once

#include <cstdint>
#include <memory>

namespace quillon::platform {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};

struct Pen {
    int width = 1;
    Colour colour = kBlack;
    bool operator==(const Pen&) const = default;
};
struct Brush {
    Colour colour = kWhite;
    bool operator==(const Brush&) const = default;
};

// The pen and brush a fresh context starts with: a one-pixel black pen and a white brush.
inline constexpr Pen kDefaultPen{1, kBlack};
inline constexpr Brush kDefaultBrush{kWhite};

class Surface;  // the pixels a context draws on (platform internal)

class DrawingContext {
public:
    explicit DrawingContext(Surface& surface);
    ~DrawingContext();
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    // Selecting returns what was selected before, so a handler can put it back.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);

    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Arc(int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // draws from the current position, which then moves to (x, y)
    // Fills with the brush the 4-connected region around (x, y) bounded by pixels of `border`.
    // Nothing happens when (x, y) is itself of that colour or outside the client area.
    void FloodFill(int x, int y, Colour border);
    // Draws icon resource `icon_id` (32 x 32, with transparency) with its top-left at (x, y).
    void DrawIcon(int x, int y, int icon_id);

    Colour PixelAt(int x, int y) const;

private:
    void Plot(int x, int y);  // one path pixel, widened by the pen
    void Line(int x0, int y0, int x1, int y1);
    Surface& surface_;
    Pen pen_ = kDefaultPen;
    Brush brush_ = kDefaultBrush;
    int current_x_ = 0, current_y_ = 0;
};

}  // namespace quillon::platform
