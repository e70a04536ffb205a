#pragma once

// A small anti-aliased painter for the styles' pictures: shapes are tests of a point, filled by
// sampling each pixel 4 x 4 times, with a paint that may vary over the picture (gradients).
// Pictures are painted once, when the styles' pictures are first needed.
//
// Callers: the pictures of the built-in styles (SUIPictures*.cpp), user-interface thread.

#include "platform/gdi/Surface.h"

#include <functional>
#include <vector>

namespace skin::art {

struct Rgb {
    float r, g, b;
};

// 0xRRGGBB as written in colour pickers (not a TColor).
constexpr Rgb Hex(uint32_t rgb)
{
    return { float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF) };
}
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Lighter(Rgb c, float t); // towards white
Rgb Darker(Rgb c, float t); // towards black

using Shape = std::function<bool(float x, float y)>;
using Paint = std::function<Rgb(float x, float y)>;

Paint Solid(Rgb c);
// From `top` at y0 to `bottom` at y1 (clamped outside).
Paint VGrad(float y0, float y1, Rgb top, Rgb bottom);
// Two gradients meeting at ym: the glassy look (a lighter upper half over a lower one).
Paint Glass(float y0, float ym, float y1, Rgb top0, Rgb top1, Rgb bottom0, Rgb bottom1);

Shape Rect(float x0, float y0, float x1, float y1);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Circle(float cx, float cy, float radius);
Shape Line(float ax, float ay, float bx, float by, float width);
Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);

class Picture {
public:
    // Transparent to begin with.
    Picture(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Shapes and paints are placed relative to the origin (the frame being drawn); a frame size
    // keeps the painting inside that frame (and spares the rest of the strip the sampling).
    void SetOrigin(int x, int y, int frameWidth = 0, int frameHeight = 0)
    {
        ox_ = x, oy_ = y, fw_ = frameWidth, fh_ = frameHeight;
    }
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& shape, Rgb colour, float opacity = 1.0f) { Fill(shape, Solid(colour), opacity); }

    // Keyed: pixels less than half covered become the key colour 0xFF00FF, the rest are laid on
    // `background`. Opaque: everything is laid on `background`. No painted pixel comes out as
    // the key colour.
    gdi::Surface Finish(bool keyed, Rgb background) const;

private:
    struct Px {
        float r = 0, g = 0, b = 0, a = 0; // premultiplied
    };
    int width_, height_;
    int ox_ = 0, oy_ = 0, fw_ = 0, fh_ = 0;
    std::vector<Px> px_;
};

} // namespace skin::art
