#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <vector>

namespace gdi {

class DeviceContext;
class Brush;
class Pen;

// What a span paints: one colour, or a brush pattern anchored at the brush origin, combined with
// the destination by a binary raster operation. Colours are already in the destination's terms
// (black or white on a monochrome surface).
struct Ink {
    enum class Kind { None, Solid, Pattern };
    Kind kind = Kind::None;
    Pixel color = 0;
    std::shared_ptr<const Surface> pattern;
    // Per pattern pixel: 0 leaves the destination alone (hatch gaps in transparent mode).
    std::shared_ptr<const std::vector<uint8_t>> mask;
    int originX = 0; // surface coordinates of the pattern's (0,0)
    int originY = 0;
    int rop2 = 13; // R2_COPYPEN
    bool monochrome = false;

    bool Visible() const { return kind != Kind::None && rop2 != 11; } // R2_NOP paints nothing
    // The pattern colour at surface position (x, y); false in a mask gap.
    bool PatternAt(int x, int y, Pixel* out) const;
};

// The ink of the DC's current brush / pen, or of any brush / colour.
Ink BrushInk(DeviceContext& dc, const Brush& brush);
Ink BrushInk(DeviceContext& dc, win::HBRUSH brush); // accepts the "colour index + 1" pseudo brushes
Ink PenInk(DeviceContext& dc, const Pen& pen);
Ink SolidInk(DeviceContext& dc, win::COLORREF color, int rop2 = 13);
// A colour as a pixel of the DC's surface.
Pixel DevicePixel(DeviceContext& dc, win::COLORREF color);

// Paints spans, rectangles and pixels (surface coordinates) inside a DC's effective clip.
class Canvas {
public:
    explicit Canvas(DeviceContext& dc);

    void Span(int y, int x0, int x1, const Ink& ink); // x1 exclusive
    void Rect(const win::RECT& r, const Ink& ink);
    void Dot(int x, int y, const Ink& ink);
    bool Visible(int x, int y) const;
    const Region& Clip() const { return clip_; }
    Surface& Target() { return surface_; }

private:
    void Paint(int y, int x0, int x1, const Ink& ink);

    Surface& surface_;
    const Region& clip_;
    const pixman_box32_t* boxes_ = nullptr;
    int boxCount_ = 0;
};

} // namespace gdi
