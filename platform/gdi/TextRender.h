#pragma once

// Puts text on a device context's surface: glyph coverage blended in the text colour (or cut
// at half coverage on a monochrome surface), and the bands that run along a baseline
// (backgrounds, underlines, strike-outs), at any escapement, inside a clip.

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <string_view>
#include <vector>

namespace gdi {

class DeviceContext;

class TextPainter {
public:
    // clip is in surface coordinates.
    TextPainter(DeviceContext& dc, FontFace& face, const Region& clip);

    // The unit vectors along the baseline and down across it (device coordinates, y down).
    double Ux() const { return ux_; }
    double Uy() const { return uy_; }
    double Vx() const { return vx_; }
    double Vy() const { return vy_; }

    // Glyphs whose pens sit along the baseline from (ox, oy), character i advanced by
    // advances[i].
    void Glyphs(double ox, double oy, std::u32string_view text, const int* advances, Pixel color);
    // The band [from, from + length) along the baseline and [top, top + thickness) across it.
    void Band(double ox, double oy, int from, int length, int top, int thickness, Pixel color);

private:
    void Blend(const GlyphBitmap& glyph, int px, int py, Pixel color);

    FontFace& face_;
    Surface& surface_;
    std::vector<win::RECT> clip_;
    std::vector<const GlyphBitmap*> glyphs_;
    win::RECT clipBounds_;
    bool monochrome_;
    double ux_ = 1, uy_ = 0, vx_ = 0, vy_ = 1;
};

} // namespace gdi
