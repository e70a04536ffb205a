/*
 * Colour mixing, paints and shapes are built as closures that capture their parameters by value
 * and are evaluated at each sample point. Picture keeps premultiplied float colour and coverage
 * per pixel until Finish packs them into a 32-bit surface. Fill tests the shape at 16 points
 * inside each pixel of the current frame. It takes the paint once at the pixel centre and lays it
 * over what is already there, so later fills cover earlier ones.
 */
#include "skin/SUIArt.h"

#include <algorithm>
#include <cmath>

namespace skin::art {

Rgb Mix(Rgb a, Rgb b, float t)
{
    // Clamping makes any t outside 0..1 give exactly a or b, which is why VGrad holds its end
    // colours above y0 and below y1.
    t = std::clamp(t, 0.0f, 1.0f);
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

Rgb Lighter(Rgb c, float t) { return Mix(c, Hex(0xFFFFFF), t); }
Rgb Darker(Rgb c, float t) { return Mix(c, Hex(0x000000), t); }

Paint Solid(Rgb c)
{
    return [c](float, float) { return c; };
}

Paint VGrad(float y0, float y1, Rgb top, Rgb bottom)
{
    // A flat or reversed band (y1 <= y0) gives `top` everywhere rather than dividing by zero or a
    // negative span.
    return [=](float, float y) { return Mix(top, bottom, y1 > y0 ? (y - y0) / (y1 - y0) : 0.0f); };
}

Paint Glass(float y0, float ym, float y1, Rgb top0, Rgb top1, Rgb bottom0, Rgb bottom1)
{
    return [=](float x, float y) {
        // A point lying exactly on ym takes the lower gradient; each sample builds a fresh VGrad
        // closure.
        return y < ym ? VGrad(y0, ym, top0, top1)(x, y) : VGrad(ym, y1, bottom0, bottom1)(x, y);
    };
}

Shape Rect(float x0, float y0, float x1, float y1)
{
    // Half-open bounds: Rect(0, 0, 2, 2) holds a sample at 1.875 but not one at 2.0, so rectangles
    // that touch do not overlap.
    return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius)
{
    return [=](float x, float y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
            return false;
        // The point is clamped into the rectangle shrunk by the radius, and its distance from
        // there decides the corners. Example: box 0..10, radius 3, point (0.5, 0.5) gives c = (3,
        // 3) and d² = 12.5 > 9, so it is outside. Along the straight edges the distance is 0, so
        // those points are inside.
        const float cx = std::clamp(x, x0 + radius, x1 - radius);
        const float cy = std::clamp(y, y0 + radius, y1 - radius);
        const float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Line(float ax, float ay, float bx, float by, float width)
{
    return [=](float x, float y) {
        const float vx = bx - ax, vy = by - ay;
        const float len2 = vx * vx + vy * vy;
        // t is the point's projection onto the segment, clamped to its ends so that both ends are
        // round caps. A zero-length segment becomes a disc around a; width is the full thickness,
        // so the test uses half of it.
        float t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= width * width / 4;
    };
}

Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy)
{
    return [=](float x, float y) {
        // These are the signs of the three edge cross products: the point is inside when they do
        // not disagree. This works for either winding, and points on an edge count as inside.
        const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
        const float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
        const float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
}

Shape Union(Shape a, Shape b)
{
    return [=](float x, float y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b)
{
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

Picture::Picture(int width, int height)
    : width_(width)
    , height_(height)
    , px_(static_cast<size_t>(width) * height)
{
}

void Picture::Fill(const Shape& shape, const Paint& paint, float opacity)
{
    constexpr int n = 4;
    // With a frame size set, columns and rows run only from the origin across the frame, cut to
    // the picture. Example: origin x 20, frame width 10, picture width 25 gives x 20..24. A zero
    // frame size means the whole picture.
    const int x0 = fw_ > 0 ? std::max(ox_, 0) : 0, x1 = fw_ > 0 ? std::min(ox_ + fw_, width_) : width_;
    const int y0 = fh_ > 0 ? std::max(oy_, 0) : 0, y1 = fh_ > 0 ? std::min(oy_ + fh_, height_) : height_;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    hits += shape(float(x - ox_) + (i + 0.5f) / n, float(y - oy_) + (j + 0.5f) / n);
            if (!hits)
                continue;
            // Coverage times opacity: 8 of 16 hits at opacity 1 gives a = 0.5.
            const float a = opacity * float(hits) / (n * n);
            const Rgb c = paint(float(x - ox_) + 0.5f, float(y - oy_) + 0.5f);
            Px& p = px_[static_cast<size_t>(y) * width_ + x];
            // Source-over on premultiplied values: the new colour weighted by a, plus the old
            // value scaled by (1 - a). Colours run 0..255 and alpha runs 0..1.
            p.r = c.r * a + p.r * (1 - a);
            p.g = c.g * a + p.g * (1 - a);
            p.b = c.b * a + p.b * (1 - a);
            p.a = a + p.a * (1 - a);
        }
}

gdi::Surface Picture::Finish(bool keyed, Rgb background) const
{
    gdi::Surface out(width_, height_);
    // Rounds to the nearest integer and clamps into 0..255.
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Px& p = px_[static_cast<size_t>(y) * width_ + x];
            if (keyed && p.a < 0.5f) {
                out.At(x, y) = 0xFFFF00FF;
                continue;
            }
            // Lays the premultiplied pixel over the background. Example: half-covered white over
            // black gives 127.5 + 0, which rounds to 128.
            const uint32_t r = channel(p.r + background.r * (1 - p.a));
            const uint32_t g = channel(p.g + background.g * (1 - p.a));
            uint32_t b = channel(p.b + background.b * (1 - p.a));
            // Only see-through pixels may carry the key colour.
            if (r == 0xFF && g == 0 && b == 0xFF)
                b = 0xFE;
            // Packed as 0xAARRGGBB with alpha always opaque.
            out.At(x, y) = 0xFF000000 | (r << 16) | (g << 8) | b;
        }
    return out;
}

} // namespace skin::art
