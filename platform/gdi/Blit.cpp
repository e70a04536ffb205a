#include "platform/gdi/Blit.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Rop.h"
#include "platform/win/Kernel.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

namespace gdi {

namespace {

// A picture to copy from, already cut out of its surface: pixels in the source's own terms.
struct SourcePicture {
    const Surface* pixels = nullptr;
    int x = 0; // position of the copied rectangle's top-left in pixels
    int y = 0;
    bool monochrome = false;
    Pixel bkColor = 0; // the source DC's background colour (colour -> monochrome)
};

struct Converter {
    enum class Mode { None, MonoToColor, ColorToMono } mode = Mode::None;
    Pixel fore = 0, back = 0, srcBk = 0;

    Pixel operator()(Pixel p) const
    {
        switch (mode) {
        case Mode::None:
            return p;
        case Mode::MonoToColor:
            return (p & 0xFFFFFF) ? back : fore;
        case Mode::ColorToMono:
            return ((p ^ srcBk) & 0xFFFFFF) == 0 ? kMonoWhite : kMonoBlack;
        }
        return p;
    }
};

Converter ConverterFor(DeviceContext& dst, const SourcePicture& src)
{
    Converter c;
    if (src.monochrome && !dst.Monochrome()) {
        // Monochrome into colour: 0 bits take the text colour, 1 bits the background colour.
        c.mode = Converter::Mode::MonoToColor;
        c.fore = PixelFromColor(dst.State().textColor);
        c.back = PixelFromColor(dst.State().bkColor);
    } else if (!src.monochrome && dst.Monochrome()) {
        // Colour into monochrome: the source's background colour becomes white, all else black.
        c.mode = Converter::Mode::ColorToMono;
        c.srcBk = src.bkColor;
    }
    return c;
}

// Applies rop over the destination rectangle (surface coordinates) inside the clip.
void Combine(DeviceContext& dst, const win::RECT& area, const SourcePicture* src, uint32_t rop)
{
    const uint8_t code = Rop3Index(rop);
    Canvas canvas(dst);
    Surface& out = canvas.Target();
    const bool usesSrc = Rop3UsesSource(code) && src;
    const bool usesPat = Rop3UsesPattern(code);
    std::optional<Ink> pattern;
    if (usesPat) {
        pattern = BrushInk(dst, dst.CurrentBrush());
        if (pattern->kind == Ink::Kind::Pattern)
            pattern->mask.reset(); // ternary operations paint hatch gaps in the background colour
    }
    const Converter convert = usesSrc ? ConverterFor(dst, *src) : Converter {};
    const Pixel keep = dst.Monochrome() ? 0x00FFFFFFu : 0xFFFFFFFFu;
    int boxCount = 0;
    const pixman_box32_t* boxes = canvas.Clip().Boxes(&boxCount);
    std::vector<Pixel> srcRow, patRow;
    for (int i = 0; i < boxCount; ++i) {
        const pixman_box32_t& b = boxes[i];
        const int top = std::max(area.top, b.y1), bottom = std::min(area.bottom, b.y2);
        const int left = std::max(area.left, b.x1), right = std::min(area.right, b.x2);
        if (top >= bottom || left >= right)
            continue;
        const int w = right - left;
        srcRow.resize(static_cast<size_t>(w));
        patRow.resize(static_cast<size_t>(w));
        for (int y = top; y < bottom; ++y) {
            Pixel* d = out.Row(y) + left;
            const Pixel* s = nullptr;
            if (usesSrc) {
                s = src->pixels->Row(src->y + (y - area.top)) + src->x + (left - area.left);
                if (convert.mode != Converter::Mode::None) {
                    for (int k = 0; k < w; ++k)
                        srcRow[static_cast<size_t>(k)] = convert(s[k]);
                    s = srcRow.data();
                }
            }
            if (code == 0xCC) { // SRCCOPY
                std::memmove(d, s, static_cast<size_t>(w) * sizeof(Pixel));
                continue;
            }
            Pixel solid = 0;
            const Pixel* p = nullptr;
            if (usesPat) {
                if (pattern->kind == Ink::Kind::Solid) {
                    solid = pattern->color;
                } else if (pattern->kind == Ink::Kind::Pattern) {
                    for (int k = 0; k < w; ++k)
                        pattern->PatternAt(left + k, y, &patRow[static_cast<size_t>(k)]);
                    p = patRow.data();
                }
            }
            switch (code) {
            case 0x00: // BLACKNESS
                std::fill(d, d + w, 0u);
                continue;
            case 0xFF: // WHITENESS
                std::fill(d, d + w, 0x00FFFFFFu);
                continue;
            case 0x55: // DSTINVERT
                for (int k = 0; k < w; ++k)
                    d[k] = ~d[k] & keep;
                continue;
            case 0x88: // SRCAND
                for (int k = 0; k < w; ++k)
                    d[k] &= s[k];
                continue;
            case 0xEE: // SRCPAINT
                for (int k = 0; k < w; ++k)
                    d[k] |= s[k];
                continue;
            case 0x66: // SRCINVERT
                for (int k = 0; k < w; ++k)
                    d[k] ^= s[k];
                continue;
            case 0xF0: // PATCOPY
                for (int k = 0; k < w; ++k)
                    d[k] = p ? p[k] : solid;
                continue;
            default:
                for (int k = 0; k < w; ++k)
                    d[k] = Rop3(code, p ? p[k] : solid, s ? s[k] : 0, d[k]) & keep;
            }
        }
    }
}

// Scales (and mirrors) a source rectangle to width x height; the result is in the source's
// terms. mode: the stretch mode; shrinking in BLACKONWHITE / WHITEONBLACK keeps dark / light
// pixels by AND / OR of the pixels dropped.
Surface Scale(const Surface& src, int sx, int sy, int sw, int sh, int width, int height, bool mirrorX, bool mirrorY, int mode)
{
    Surface out(width, height);
    auto mapRange = [](int i, int n, int m, bool mirror, int* first, int* last) {
        // destination pixel i of n covers source pixels [i*m/n, (i+1)*m/n)
        const int j = mirror ? n - 1 - i : i;
        *first = static_cast<int>(static_cast<int64_t>(j) * m / n);
        *last = std::max(*first + 1, static_cast<int>((static_cast<int64_t>(j) + 1) * m / n));
    };
    for (int y = 0; y < height; ++y) {
        int y0, y1;
        mapRange(y, height, sh, mirrorY, &y0, &y1);
        for (int x = 0; x < width; ++x) {
            int x0, x1;
            mapRange(x, width, sw, mirrorX, &x0, &x1);
            Pixel result;
            if (mode == win::HALFTONE) {
                // The average of the source pixels under the destination pixel.
                uint32_t sum[4] = {};
                int count = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        const Pixel p = src.At(sx + xx, sy + yy);
                        for (int c = 0; c < 4; ++c)
                            sum[c] += (p >> (8 * c)) & 0xFF;
                        ++count;
                    }
                result = 0;
                for (int c = 0; c < 4; ++c)
                    result |= ((sum[c] + static_cast<uint32_t>(count) / 2) / static_cast<uint32_t>(count)) << (8 * c);
            } else if (mode == win::COLORONCOLOR || (x1 - x0 == 1 && y1 - y0 == 1)) {
                // The source pixel under the destination pixel's centre.
                const int j = mirrorX ? width - 1 - x : x;
                const int k = mirrorY ? height - 1 - y : y;
                const int px = static_cast<int>((2 * static_cast<int64_t>(j) + 1) * sw / (2 * static_cast<int64_t>(width)));
                const int py = static_cast<int>((2 * static_cast<int64_t>(k) + 1) * sh / (2 * static_cast<int64_t>(height)));
                result = src.At(sx + px, sy + py);
            } else {
                const bool andMode = mode == win::BLACKONWHITE;
                result = andMode ? 0xFFFFFFFFu : 0u;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx)
                        result = andMode ? (result & src.At(sx + xx, sy + yy)) : (result | src.At(sx + xx, sy + yy));
            }
            out.At(x, y) = result;
        }
    }
    return out;
}

DeviceContext* Dc(win::HDC dc)
{
    DeviceContext* d = DeviceContext::Find(dc);
    if (!d)
        win::SetLastError(win::ERROR_INVALID_HANDLE);
    return d;
}

} // namespace

} // namespace gdi

namespace win {

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    gdi::DeviceContext* d = gdi::Dc(dc);
    if (!d)
        return FALSE;
    if (gdi::Rop3UsesSource(gdi::Rop3Index(rop))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT r = gdi::NormalizedRect(d->LogicalToSurface(RECT { x, y, x + width, y + height }));
    gdi::Combine(*d, r, nullptr, rop);
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, DWORD rop)
{
    gdi::DeviceContext* d = gdi::Dc(dest);
    if (!d)
        return FALSE;
    const uint8_t code = gdi::Rop3Index(rop);
    if (!gdi::Rop3UsesSource(code))
        return PatBlt(dest, x, y, width, height, rop);
    gdi::DeviceContext* s = gdi::Dc(src);
    if (!s)
        return FALSE;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    // Normalise both rectangles; a sign that differs between them mirrors that axis.
    const bool mirrorX = (width < 0) != (srcWidth < 0);
    const bool mirrorY = (height < 0) != (srcHeight < 0);
    RECT dr = gdi::NormalizedRect(d->LogicalToSurface(RECT { x, y, x + width, y + height }));
    RECT sr = gdi::NormalizedRect(s->LogicalToSurface(RECT { xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight }));
    const int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const gdi::Surface& pixels = s->Target();
    const RECT bounds = pixels.Bounds();
    if (dw == sw && dh == sh && !mirrorX && !mirrorY) {
        // A plain copy: the part of the source rectangle outside the source is left out.
        const RECT inside = gdi::IntersectRects(sr, bounds);
        if (gdi::IsRectEmpty(inside))
            return TRUE;
        const RECT area { dr.left + inside.left - sr.left, dr.top + inside.top - sr.top,
            dr.left + inside.right - sr.left, dr.top + inside.bottom - sr.top };
        std::optional<gdi::Surface> copy;
        gdi::SourcePicture pic { &pixels, inside.left, inside.top, s->Monochrome(), gdi::PixelFromColor(s->State().bkColor) };
        if (&pixels == &d->Target()) {
            // Overlapping copies read the source before any of it is overwritten.
            copy.emplace(inside.right - inside.left, inside.bottom - inside.top);
            for (int row = inside.top; row < inside.bottom; ++row)
                std::copy(pixels.Row(row) + inside.left, pixels.Row(row) + inside.right, copy->Row(row - inside.top));
            pic.pixels = &*copy;
            pic.x = pic.y = 0;
        }
        gdi::Combine(*d, area, &pic, rop);
        return TRUE;
    }
    // Stretching reads only inside the source; a source rectangle beyond it is cut to the
    // source, and the destination in proportion.
    const RECT inside = gdi::IntersectRects(sr, bounds);
    if (gdi::IsRectEmpty(inside))
        return TRUE;
    if (inside != sr) {
        auto scaleX = [&](int sxv) { return static_cast<int>(static_cast<int64_t>(sxv - sr.left) * dw / sw); };
        auto scaleY = [&](int syv) { return static_cast<int>(static_cast<int64_t>(syv - sr.top) * dh / sh); };
        int l = scaleX(inside.left), r = scaleX(inside.right), t = scaleY(inside.top), b = scaleY(inside.bottom);
        if (mirrorX)
            std::tie(l, r) = std::pair { dw - r, dw - l };
        if (mirrorY)
            std::tie(t, b) = std::pair { dh - b, dh - t };
        dr = { dr.left + l, dr.top + t, dr.left + r, dr.top + b };
        sr = inside;
    }
    const int outW = dr.right - dr.left, outH = dr.bottom - dr.top;
    if (outW <= 0 || outH <= 0)
        return TRUE;
    const gdi::Surface scaled = gdi::Scale(pixels, sr.left, sr.top, sr.right - sr.left, sr.bottom - sr.top, outW, outH,
        mirrorX, mirrorY, d->State().stretchMode);
    const gdi::SourcePicture pic { &scaled, 0, 0, s->Monochrome(), gdi::PixelFromColor(s->State().bkColor) };
    gdi::Combine(*d, dr, &pic, rop);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    if (!gdi::Rop3UsesSource(gdi::Rop3Index(rop)))
        return PatBlt(dest, x, y, width, height, rop);
    if (width < 0 || height < 0) // BitBlt does not mirror
        return TRUE;
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

namespace {

// Cuts and scales a source rectangle for AlphaBlend / TransparentBlt (no mirroring).
std::optional<gdi::Surface> SourceFor(gdi::DeviceContext& s, const RECT& sr, int width, int height)
{
    const gdi::Surface& pixels = s.Target();
    if (gdi::IntersectRects(sr, pixels.Bounds()) != sr)
        return std::nullopt;
    return gdi::Scale(pixels, sr.left, sr.top, sr.right - sr.left, sr.bottom - sr.top, width, height, false, false,
        COLORONCOLOR);
}

uint32_t Mul255(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, BLENDFUNCTION blend)
{
    gdi::DeviceContext* d = gdi::Dc(dest);
    gdi::DeviceContext* s = gdi::Dc(src);
    if (!d || !s)
        return FALSE;
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 || blend.BlendOp != AC_SRC_OVER
        || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    const RECT dr = d->LogicalToSurface(RECT { x, y, x + width, y + height });
    const RECT sr = s->LogicalToSurface(RECT { xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight });
    const auto picture = SourceFor(*s, sr, width, height);
    if (!picture) {
        SetLastError(ERROR_INVALID_PARAMETER); // the source rectangle must lie inside the source
        return FALSE;
    }
    const uint32_t constant = blend.SourceConstantAlpha;
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    gdi::Canvas canvas(*d);
    gdi::Surface& out = canvas.Target();
    int n = 0;
    const pixman_box32_t* boxes = canvas.Clip().Boxes(&n);
    for (int i = 0; i < n; ++i) {
        const RECT area = gdi::IntersectRects(dr, RECT { boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2 });
        for (int yy = area.top; yy < area.bottom; ++yy) {
            gdi::Pixel* row = out.Row(yy);
            const gdi::Pixel* srow = picture->Row(yy - dr.top);
            for (int xx = area.left; xx < area.right; ++xx) {
                const gdi::Pixel sp = srow[xx - dr.left];
                const gdi::Pixel dp = row[xx];
                gdi::Pixel result = 0;
                if (perPixel) {
                    // Premultiplied source: d = s * c + d * (1 - sa * c)
                    const uint32_t sa = Mul255(sp >> 24, constant);
                    for (int c = 0; c < 32; c += 8) {
                        const uint32_t sc = Mul255((sp >> c) & 0xFF, constant);
                        const uint32_t v = std::min<uint32_t>(255, sc + Mul255((dp >> c) & 0xFF, 255 - sa));
                        result |= v << c;
                    }
                } else {
                    for (int c = 0; c < 32; c += 8) {
                        const uint32_t v = Mul255((sp >> c) & 0xFF, constant) + Mul255((dp >> c) & 0xFF, 255 - constant);
                        result |= std::min<uint32_t>(255, v) << c;
                    }
                }
                row[xx] = d->Monochrome() ? gdi::MonoFromColor(result) : result;
            }
        }
    }
    return TRUE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, UINT transparent)
{
    gdi::DeviceContext* d = gdi::Dc(dest);
    gdi::DeviceContext* s = gdi::Dc(src);
    if (!d || !s)
        return FALSE;
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    const RECT dr = d->LogicalToSurface(RECT { x, y, x + width, y + height });
    const RECT sr = s->LogicalToSurface(RECT { xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight });
    const auto picture = SourceFor(*s, sr, width, height);
    if (!picture) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const gdi::Pixel key = gdi::PixelFromColor(transparent) & 0xFFFFFF;
    gdi::SourcePicture pic { &*picture, 0, 0, s->Monochrome(), gdi::PixelFromColor(s->State().bkColor) };
    const gdi::Converter convert = gdi::ConverterFor(*d, pic);
    gdi::Canvas canvas(*d);
    gdi::Surface& out = canvas.Target();
    int n = 0;
    const pixman_box32_t* boxes = canvas.Clip().Boxes(&n);
    for (int i = 0; i < n; ++i) {
        const RECT area = gdi::IntersectRects(dr, RECT { boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2 });
        for (int yy = area.top; yy < area.bottom; ++yy)
            for (int xx = area.left; xx < area.right; ++xx) {
                const gdi::Pixel sp = picture->At(xx - dr.left, yy - dr.top);
                if ((sp & 0xFFFFFF) != key)
                    out.At(xx, yy) = convert(sp);
            }
    }
    return TRUE;
}

} // namespace win
