/*
 * Turns brushes, pens and colours into Ink values and paints them on a DC's surface inside its
 * effective clip. The Ink builders read the DC's state once and fold it into the Ink: raster
 * operation, background mode and colour, text colour, brush origin and monochrome flag. Colours
 * are converted to the surface's terms at this point. Canvas then cuts spans, rectangles and dots
 * against the clip boxes, and Paint applies the ink's raster operation to each visible pixel.
 */
#include "platform/gdi/Raster.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rop.h"
#include "platform/gdi/SysColor.h"

#include <pixman.h>

#include <algorithm>

namespace gdi {

namespace {

// Fills n pixels with one colour. Wide rows go to pixman's solid fill, which uses the
// processor's vector stores (about twice the speed of the compiler's loop here); narrow ones,
// a band or an edge, stay inline.
void FillPixels(Pixel* row, int n, Pixel color)
{
    // pixman_fill treats the row as a 32-bit image one row high and n pixels wide. If the run is
    // under 64 pixels, or pixman declines, the plain loop fills it instead.
    if (n < 64 || !pixman_fill(row, n, 32, 0, 0, n, 1, color))
        std::fill(row, row + n, color);
}

int Mod(int a, int m)
{
    // A C++ remainder takes the sign of a, so negative results are shifted up: Mod(-3, 8) is 5.
    // This keeps a pattern tiling to the left of and above its origin.
    const int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

bool Ink::PatternAt(int x, int y, Pixel* out) const
{
    const int px = Mod(x - originX, pattern->Width());
    const int py = Mod(y - originY, pattern->Height());
    // The mask is indexed row by row using the pattern width, which matches the 8 by 8 layout
    // BrushInk builds.
    if (mask && !(*mask)[static_cast<size_t>(py * pattern->Width() + px)])
        return false;
    *out = pattern->At(px, py);
    return true;
}

Pixel DevicePixel(DeviceContext& dc, win::COLORREF color)
{
    const Pixel p = PixelFromColor(color);
    return dc.Monochrome() ? MonoFromColor(p) : p;
}

Ink SolidInk(DeviceContext& dc, win::COLORREF color, int rop2)
{
    Ink ink;
    ink.kind = Ink::Kind::Solid;
    ink.color = DevicePixel(dc, color);
    ink.rop2 = rop2;
    ink.monochrome = dc.Monochrome();
    return ink;
}

Ink BrushInk(DeviceContext& dc, const Brush& brush)
{
    const DcState& st = dc.State();
    switch (brush.BrushKind()) {
    case Brush::Kind::Null:
        return {};
    case Brush::Kind::Solid:
        return SolidInk(dc, brush.Color(), st.rop2);
    case Brush::Kind::DcBrush:
        return SolidInk(dc, st.dcBrushColor, st.rop2);
    case Brush::Kind::SysColor:
        return SolidInk(dc, SysColorRef(brush.SysColorIndex()), st.rop2);
    case Brush::Kind::Hatched: {
        Ink ink;
        ink.kind = Ink::Kind::Pattern;
        ink.rop2 = st.rop2;
        ink.monochrome = dc.Monochrome();
        auto pattern = std::make_shared<Surface>(8, 8);
        // The mask starts as all ones and is kept only in transparent mode. There the clear hatch
        // bits become gaps that leave the destination as it was.
        auto mask = std::make_shared<std::vector<uint8_t>>(64, 1);
        const Pixel fore = DevicePixel(dc, brush.Color());
        const Pixel back = DevicePixel(dc, st.bkColor);
        for (int y = 0; y < 8; ++y) {
            const uint8_t bits = HatchRow(brush.Hatch(), y);
            for (int x = 0; x < 8; ++x) {
                // Bit 7 of each hatch row is the leftmost pixel, so a row of 0x81 lights x = 0 and
                // x = 7.
                const bool on = bits & (0x80 >> x);
                pattern->At(x, y) = on ? fore : back;
                if (!on && st.bkMode == win::TRANSPARENT)
                    (*mask)[static_cast<size_t>(y * 8 + x)] = 0;
            }
        }
        ink.pattern = std::move(pattern);
        if (st.bkMode == win::TRANSPARENT)
            ink.mask = std::move(mask);
        // The pattern's anchor is the brush origin moved into surface coordinates by the DC's
        // origin, so PatternAt lines tiles up across separate calls.
        ink.originX = dc.Origin().x + st.brushOrg.x;
        ink.originY = dc.Origin().y + st.brushOrg.y;
        return ink;
    }
    case Brush::Kind::Pattern: {
        Ink ink;
        ink.kind = Ink::Kind::Pattern;
        ink.rop2 = st.rop2;
        ink.monochrome = dc.Monochrome();
        const auto& src = brush.PatternPixels();
        // A pattern that already matches the surface is shared as it is. A mismatch builds a
        // converted copy on every call.
        if (brush.MonochromePattern() != dc.Monochrome()) {
            // Monochrome patterns paint 0 bits in the text colour and 1 bits in the background
            // colour; colour patterns on a monochrome surface become black or white.
            auto converted = std::make_shared<Surface>(src->Width(), src->Height());
            const Pixel fore = PixelFromColor(st.textColor);
            const Pixel back = PixelFromColor(st.bkColor);
            for (int y = 0; y < src->Height(); ++y)
                for (int x = 0; x < src->Width(); ++x) {
                    const Pixel p = src->At(x, y);
                    converted->At(x, y)
                        = brush.MonochromePattern() ? ((p & 0xFFFFFF) ? back : fore) : MonoFromColor(p);
                }
            ink.pattern = std::move(converted);
        } else {
            ink.pattern = src;
        }
        ink.originX = dc.Origin().x + st.brushOrg.x;
        ink.originY = dc.Origin().y + st.brushOrg.y;
        return ink;
    }
    }
    return {};
}

Ink BrushInk(DeviceContext& dc, win::HBRUSH brush)
{
    const uintptr_t raw = brush.raw();
    // Handle values from 1 to kSysColorCount mean a system colour index plus one, so a raw value
    // of 6 paints system colour 5. Any other value is looked up as a brush object, and an unknown
    // handle gives an empty ink that paints nothing.
    if (raw >= 1 && raw <= static_cast<uintptr_t>(kSysColorCount))
        return SolidInk(dc, SysColorRef(static_cast<int>(raw) - 1), dc.State().rop2);
    if (const auto* b = ObjectTable::FindAs<Brush>(brush))
        return BrushInk(dc, *b);
    return {};
}

Ink PenInk(DeviceContext& dc, const Pen& pen)
{
    // A null pen gives an empty ink, which every Canvas call skips.
    if (pen.IsNull())
        return {};
    return SolidInk(dc, pen.IsDcPen() ? dc.State().dcPenColor : pen.Color(), dc.State().rop2);
}

Canvas::Canvas(DeviceContext& dc)
    : surface_(dc.Target())
    , clip_(dc.EffectiveClip())
{
    // The boxes point into the DC's clip region, which is held by reference, so that region must
    // not change while this Canvas is in use.
    boxes_ = clip_.Boxes(&boxCount_);
}

bool Canvas::Visible(int x, int y) const
{
    return clip_.Contains(x, y);
}

void Canvas::Span(int y, int x0, int x1, const Ink& ink)
{
    if (x1 <= x0 || !ink.Visible())
        return;
    for (int i = 0; i < boxCount_; ++i) {
        const pixman_box32_t& b = boxes_[i];
        // Boxes are sorted in bands from top to bottom, so once a box starts below y, no later box
        // can contain the row.
        if (b.y1 > y)
            break;
        if (y >= b.y2)
            continue;
        const int a = std::max(x0, b.x1);
        const int z = std::min(x1, b.x2);
        if (a < z)
            Paint(y, a, z, ink);
    }
}

void Canvas::Rect(const win::RECT& r, const Ink& ink)
{
    if (IsRectEmpty(r) || !ink.Visible())
        return;
    // Most fills are one colour copied: the rows are filled here rather than span by span.
    const bool plain = ink.kind == Ink::Kind::Solid && ink.rop2 == 13;
    for (int i = 0; i < boxCount_; ++i) {
        const pixman_box32_t& b = boxes_[i];
        // The same band order as in Span applies: the first box starting at or below the
        // rectangle's bottom ends the loop.
        if (b.y1 >= r.bottom)
            break;
        const int top = std::max(r.top, b.y1), bottom = std::min(r.bottom, b.y2);
        const int left = std::max(r.left, b.x1), right = std::min(r.right, b.x2);
        if (top >= bottom || left >= right)
            continue;
        if (plain) {
            for (int y = top; y < bottom; ++y)
                FillPixels(surface_.Row(y) + left, right - left, ink.color);
            continue;
        }
        for (int y = top; y < bottom; ++y)
            Paint(y, left, right, ink);
    }
}

void Canvas::Dot(int x, int y, const Ink& ink)
{
    if (ink.Visible() && clip_.Contains(x, y))
        Paint(y, x, x + 1, ink);
}

void Canvas::Paint(int y, int x0, int x1, const Ink& ink)
{
    Pixel* row = surface_.Row(y);
    // On monochrome surfaces, XOR and the other operations are masked back to RGB so that the top
    // byte stays 0.
    const Pixel keep = ink.monochrome ? 0x00FFFFFFu : 0xFFFFFFFFu;
    if (ink.kind == Ink::Kind::Solid) {
        const Pixel c = ink.color;
        switch (ink.rop2) {
        case 13: // R2_COPYPEN
            std::fill(row + x0, row + x1, c);
            return;
        case 7: // R2_XORPEN
            for (int x = x0; x < x1; ++x)
                row[x] = (row[x] ^ c) & keep;
            return;
        default:
            for (int x = x0; x < x1; ++x)
                row[x] = Rop2(ink.rop2, c, row[x]) & keep;
            return;
        }
    }
    for (int x = x0; x < x1; ++x) {
        Pixel p;
        if (ink.PatternAt(x, y, &p))
            row[x] = ink.rop2 == 13 ? p : Rop2(ink.rop2, p, row[x]) & keep;
    }
}

} // namespace gdi
