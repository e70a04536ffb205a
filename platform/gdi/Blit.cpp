#include "platform/gdi/Blit.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DcLookup.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Rop.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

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
    const Rop3Evaluator eval(code);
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
                if (p && s) {
                    for (int k = 0; k < w; ++k)
                        d[k] = eval(p[k], s[k], d[k]) & keep;
                } else if (s) {
                    for (int k = 0; k < w; ++k)
                        d[k] = eval(solid, s[k], d[k]) & keep;
                } else {
                    for (int k = 0; k < w; ++k)
                        d[k] = eval(p ? p[k] : solid, 0, d[k]) & keep;
                }
            }
        }
    }
}

// Scales (and mirrors) a source rectangle to width x height; the result is in the source's
// terms. mode: the stretch mode; shrinking in BLACKONWHITE / WHITEONBLACK keeps dark / light
// pixels by AND / OR of the pixels dropped.
// Only the part window (in the width x height result's coordinates) is made.
Surface Scale(const Surface& src, int sx, int sy, int sw, int sh, int width, int height, bool mirrorX,
    bool mirrorY, int mode, const win::RECT& window)
{
    Surface out(window.right - window.left, window.bottom - window.top);
    // Destination pixel i of n covers source pixels [first, last); centre: the source pixel
    // under its centre.
    struct Span {
        int first, last, centre;
    };
    auto spans = [](int n, int m, bool mirror, int from, int to) {
        std::vector<Span> v(static_cast<size_t>(to - from));
        for (int i = from; i < to; ++i) {
            const int j = mirror ? n - 1 - i : i;
            Span& sp = v[static_cast<size_t>(i - from)];
            sp.first = static_cast<int>(static_cast<int64_t>(j) * m / n);
            sp.last = std::max(sp.first + 1, static_cast<int>((static_cast<int64_t>(j) + 1) * m / n));
            sp.centre
                = static_cast<int>((2 * static_cast<int64_t>(j) + 1) * m / (2 * static_cast<int64_t>(n)));
        }
        return v;
    };
    const std::vector<Span> xs = spans(width, sw, mirrorX, window.left, window.right);
    const std::vector<Span> ys = spans(height, sh, mirrorY, window.top, window.bottom);
    const bool shrinking = sw > width || sh > height;
    const int outW = out.Width();
    for (int y = 0; y < out.Height(); ++y) {
        const Span& ry = ys[static_cast<size_t>(y)];
        Pixel* row = out.Row(y);
        if (mode == win::COLORONCOLOR || !shrinking) {
            const Pixel* srow = src.Row(sy + ry.centre) + sx;
            for (int x = 0; x < outW; ++x)
                row[x] = srow[xs[static_cast<size_t>(x)].centre];
            continue;
        }
        for (int x = 0; x < outW; ++x) {
            const Span& rx = xs[static_cast<size_t>(x)];
            Pixel result;
            if (mode == win::HALFTONE) {
                // The average of the source pixels under the destination pixel.
                uint32_t sum[4] = {};
                uint32_t count = 0;
                for (int yy = ry.first; yy < ry.last; ++yy) {
                    const Pixel* srow = src.Row(sy + yy) + sx;
                    for (int xx = rx.first; xx < rx.last; ++xx) {
                        const Pixel p = srow[xx];
                        sum[0] += p & 0xFF;
                        sum[1] += (p >> 8) & 0xFF;
                        sum[2] += (p >> 16) & 0xFF;
                        sum[3] += p >> 24;
                        ++count;
                    }
                }
                result = 0;
                for (int c = 0; c < 4; ++c)
                    result |= ((sum[c] + count / 2) / count) << (8 * c);
            } else {
                // Shrinking keeps dark pixels (BLACKONWHITE: AND) or light ones (WHITEONBLACK: OR).
                const bool andMode = mode == win::BLACKONWHITE;
                result = andMode ? 0xFFFFFFFFu : 0u;
                for (int yy = ry.first; yy < ry.last; ++yy)
                    for (int xx = rx.first; xx < rx.last; ++xx)
                        result = andMode ? (result & src.At(sx + xx, sy + yy))
                                         : (result | src.At(sx + xx, sy + yy));
            }
            row[x] = result;
        }
    }
    return out;
}

// The source pixel under the centre of each destination pixel i in [from, to) of n, across a
// source of m pixels from origin (mirrored: counted from the far end), as Scale picks it.
void Centres(std::vector<int>& out, int from, int to, int n, int m, bool mirror, int origin)
{
    out.resize(static_cast<size_t>(std::max(to - from, 0)));
    for (int i = from; i < to; ++i) {
        const int j = mirror ? n - 1 - i : i;
        out[static_cast<size_t>(i - from)] = origin
            + static_cast<int>((2 * static_cast<int64_t>(j) + 1) * m / (2 * static_cast<int64_t>(n)));
    }
}

// SRCCOPY of the source rectangle sr stretched over dr (surface coordinates), inside the clip
// and `shown`, reading each destination pixel's source pixel in place; source and destination
// are different surfaces of the same kind.
void StretchCopy(DeviceContext& dst, const Surface& src, const win::RECT& sr, const win::RECT& dr,
    bool mirrorX, bool mirrorY, const win::RECT& shown)
{
    const int outW = dr.right - dr.left, outH = dr.bottom - dr.top;
    std::vector<int> columns, rows;
    Centres(columns, shown.left - dr.left, shown.right - dr.left, outW, sr.right - sr.left, mirrorX, sr.left);
    Centres(rows, shown.top - dr.top, shown.bottom - dr.top, outH, sr.bottom - sr.top, mirrorY, sr.top);
    Canvas canvas(dst);
    Surface& out = canvas.Target();
    int n = 0;
    const pixman_box32_t* boxes = canvas.Clip().Boxes(&n);
    for (int i = 0; i < n; ++i) {
        const win::RECT area
            = IntersectRects(shown, win::RECT { boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2 });
        for (int y = area.top; y < area.bottom; ++y) {
            Pixel* row = out.Row(y);
            const Pixel* from = src.Row(rows[static_cast<size_t>(y - shown.top)]);
            const int* column = columns.data() + (area.left - shown.left);
            for (int x = area.left; x < area.right; ++x)
                row[x] = from[column[x - area.left]];
        }
    }
}

// The rectangle from (x, y) spanning width x height, unless its far corner leaves the range
// coordinates are kept in.
bool SpanRect(int x, int y, int width, int height, win::RECT* out)
{
    constexpr int64_t limit = int64_t(1) << 30;
    const int64_t r = int64_t(x) + width, b = int64_t(y) + height;
    if (std::llabs(x) > limit || std::llabs(y) > limit || std::llabs(r) > limit || std::llabs(b) > limit) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return false;
    }
    *out = { x, y, static_cast<int>(r), static_cast<int>(b) };
    return true;
}

} // namespace

} // namespace gdi

namespace win {

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    gdi::DeviceContext* d = gdi::DcOrError(dc);
    if (!d)
        return FALSE;
    if (gdi::Rop3UsesSource(gdi::Rop3Index(rop))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT logical;
    if (!gdi::SpanRect(x, y, width, height, &logical))
        return FALSE;
    gdi::Combine(*d, gdi::NormalizedRect(d->LogicalToSurface(logical)), nullptr, rop);
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, DWORD rop)
{
    gdi::DeviceContext* d = gdi::DcOrError(dest);
    if (!d)
        return FALSE;
    const uint8_t code = gdi::Rop3Index(rop);
    if (!gdi::Rop3UsesSource(code))
        return PatBlt(dest, x, y, width, height, rop);
    gdi::DeviceContext* s = gdi::DcOrError(src);
    if (!s)
        return FALSE;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    // Normalise both rectangles; a sign that differs between them mirrors that axis.
    const bool mirrorX = (width < 0) != (srcWidth < 0);
    const bool mirrorY = (height < 0) != (srcHeight < 0);
    RECT dl, sl;
    if (!gdi::SpanRect(x, y, width, height, &dl) || !gdi::SpanRect(xSrc, ySrc, srcWidth, srcHeight, &sl))
        return FALSE;
    RECT dr = gdi::NormalizedRect(d->LogicalToSurface(dl));
    RECT sr = gdi::NormalizedRect(s->LogicalToSurface(sl));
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
        gdi::SourcePicture pic { &pixels, inside.left, inside.top, s->Monochrome(),
            gdi::PixelFromColor(s->State().bkColor) };
        if (&pixels == &d->Target()) {
            // Overlapping copies read the source before any of it is overwritten.
            copy.emplace(inside.right - inside.left, inside.bottom - inside.top);
            for (int row = inside.top; row < inside.bottom; ++row)
                std::copy(pixels.Row(row) + inside.left, pixels.Row(row) + inside.right,
                    copy->Row(row - inside.top));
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
        auto scaleX
            = [&](int sxv) { return static_cast<int>(static_cast<int64_t>(sxv - sr.left) * dw / sw); };
        auto scaleY = [&](int syv) { return static_cast<int>(static_cast<int64_t>(syv - sr.top) * dh / sh); };
        int l = scaleX(inside.left), r = scaleX(inside.right), t = scaleY(inside.top),
            b = scaleY(inside.bottom);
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
    // Only the part the clip can show is scaled.
    const RECT shown = gdi::IntersectRects(dr, d->EffectiveClip().Bounds());
    if (gdi::IsRectEmpty(shown))
        return TRUE;
    const RECT window { shown.left - dr.left, shown.top - dr.top, shown.right - dr.left,
        shown.bottom - dr.top };
    const int mode = d->State().stretchMode;
    const bool shrinking = sr.right - sr.left > outW || sr.bottom - sr.top > outH;
    if (code == 0xCC && s->Monochrome() == d->Monochrome() && &pixels != &d->Target()
        && (mode == COLORONCOLOR || !shrinking)) {
        // A plain stretched copy: each pixel straight from the source pixel under its centre.
        gdi::StretchCopy(*d, pixels, sr, dr, mirrorX, mirrorY, shown);
        return TRUE;
    }
    const gdi::Surface scaled = gdi::Scale(pixels, sr.left, sr.top, sr.right - sr.left, sr.bottom - sr.top,
        outW, outH, mirrorX, mirrorY, mode, window);
    const gdi::SourcePicture pic { &scaled, 0, 0, s->Monochrome(), gdi::PixelFromColor(s->State().bkColor) };
    gdi::Combine(*d, shown, &pic, rop);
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

// The source rectangle of AlphaBlend / TransparentBlt at the destination's size (no
// mirroring): each destination pixel reads the source pixel under its centre, the source's
// own pixel when the sizes agree. Read in place, nothing is copied.
class SourceView {
public:
    // False when the rectangle does not lie inside the source. Only the part window (in the
    // destination rectangle's coordinates) can be read.
    bool Open(gdi::DeviceContext& s, const RECT& sr, int width, int height, const RECT& window)
    {
        pixels_ = &s.Target();
        if (gdi::IntersectRects(sr, pixels_->Bounds()) != sr)
            return false;
        window_ = window;
        if (gdi::IsRectEmpty(window))
            return true;
        gdi::Centres(columns_, window.left, window.right, width, sr.right - sr.left, false, sr.left);
        gdi::Centres(rows_, window.top, window.bottom, height, sr.bottom - sr.top, false, sr.top);
        return true;
    }
    // The source row that destination row y reads (destination rectangle coordinates, inside
    // the window), and the source columns from destination column x on.
    const gdi::Pixel* Row(int y) const { return pixels_->Row(rows_[static_cast<size_t>(y - window_.top)]); }
    const int* Columns(int x) const { return columns_.data() + (x - window_.left); }

private:
    const gdi::Surface* pixels_ = nullptr;
    RECT window_ {};
    std::vector<int> columns_, rows_;
};

// Every channel of p times a / 255, rounded (two channels per multiplication).
uint32_t MulPixel(uint32_t p, uint32_t a)
{
    uint32_t rb = (p & 0x00FF00FF) * a + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t ag = ((p >> 8) & 0x00FF00FF) * a + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// Channel-wise a + b, each channel saturating at 255.
uint32_t AddSaturated(uint32_t a, uint32_t b)
{
    uint32_t rb = (a & 0x00FF00FF) + (b & 0x00FF00FF);
    uint32_t ag = ((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF);
    rb |= 0x01000100 - ((rb >> 8) & 0x00010001);
    ag |= 0x01000100 - ((ag >> 8) & 0x00010001);
    return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

// Walks the destination rectangle's pixels inside the clip, each with the source pixel it reads
// (scaled by nearest centres), and hands both to paint(destination, source). FALSE, with the last
// error set, when the source rectangle does not lie inside the source.
template<class Paint>
BOOL PaintScaledSource(gdi::DeviceContext& d, gdi::DeviceContext& s, int x, int y, int width, int height,
    int xSrc, int ySrc, int srcWidth, int srcHeight, const Paint& paint)
{
    RECT dl, sl;
    if (!gdi::SpanRect(x, y, width, height, &dl) || !gdi::SpanRect(xSrc, ySrc, srcWidth, srcHeight, &sl))
        return FALSE;
    const RECT dr = d.LogicalToSurface(dl);
    const RECT sr = s.LogicalToSurface(sl);
    const RECT shown = gdi::IntersectRects(dr, d.EffectiveClip().Bounds());
    const RECT window { shown.left - dr.left, shown.top - dr.top, shown.right - dr.left,
        shown.bottom - dr.top };
    SourceView picture;
    if (!picture.Open(s, sr, width, height, window)) {
        SetLastError(ERROR_INVALID_PARAMETER); // the source rectangle must lie inside the source
        return FALSE;
    }
    gdi::Canvas canvas(d);
    gdi::Surface& out = canvas.Target();
    int n = 0;
    const pixman_box32_t* boxes = canvas.Clip().Boxes(&n);
    for (int i = 0; i < n; ++i) {
        const RECT area
            = gdi::IntersectRects(dr, RECT { boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2 });
        for (int yy = area.top; yy < area.bottom; ++yy) {
            gdi::Pixel* row = out.Row(yy);
            const gdi::Pixel* from = picture.Row(yy - dr.top);
            const int* columns = picture.Columns(area.left - dr.left);
            for (int xx = area.left; xx < area.right; ++xx)
                paint(row[xx], from[columns[xx - area.left]]);
        }
    }
    return TRUE;
}

} // namespace

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, BLENDFUNCTION blend)
{
    gdi::DeviceContext* d = gdi::DcOrError(dest);
    gdi::DeviceContext* s = gdi::DcOrError(src);
    if (!d || !s)
        return FALSE;
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 || blend.BlendOp != AC_SRC_OVER
        || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    const uint32_t constant = blend.SourceConstantAlpha;
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    const bool mono = d->Monochrome();
    return PaintScaledSource(
        *d, *s, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, [&](gdi::Pixel& dp, gdi::Pixel sp) {
            gdi::Pixel result;
            if (perPixel) {
                // Premultiplied source: d = s * c + d * (1 - sa * c)
                const gdi::Pixel sc = constant == 255 ? sp : MulPixel(sp, constant);
                const uint32_t sa = sc >> 24;
                if (sa == 255)
                    result = sc;
                else if (sc == 0)
                    return;
                else
                    result = AddSaturated(sc, MulPixel(dp, 255 - sa));
            } else {
                result = AddSaturated(MulPixel(sp, constant), MulPixel(dp, 255 - constant));
            }
            dp = mono ? gdi::MonoFromColor(result) : result;
        });
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
    int srcHeight, UINT transparent)
{
    gdi::DeviceContext* d = gdi::DcOrError(dest);
    gdi::DeviceContext* s = gdi::DcOrError(src);
    if (!d || !s)
        return FALSE;
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    const gdi::Pixel key = gdi::PixelFromColor(transparent) & 0xFFFFFF;
    gdi::SourcePicture pic { nullptr, 0, 0, s->Monochrome(), gdi::PixelFromColor(s->State().bkColor) };
    const gdi::Converter convert = gdi::ConverterFor(*d, pic);
    return PaintScaledSource(
        *d, *s, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, [&](gdi::Pixel& dp, gdi::Pixel sp) {
            if ((sp & 0xFFFFFF) != key)
                dp = convert(sp);
        });
}

} // namespace win
