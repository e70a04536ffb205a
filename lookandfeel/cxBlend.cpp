/*
 * Alpha-blends and resizes GDI bitmaps, using the bound system AlphaBlend where possible and
 * per-pixel code otherwise. The general blend copies the destination area and the source area into
 * private 32-bit work bitmaps. It then resizes the source with a two-pass Lanczos3 filter or
 * StretchBlt, blends it into the destination copy, and copies that copy back. Other overloads tint
 * a rectangle with one colour, mix a source over a background at one alpha, and resize a bitmap
 * smoothly, all with blue, green, red and alpha bytes per pixel.
 */
#include "lookandfeel/cxBlend.h"

#include "lookandfeel/cxGraphicsSystem.h"
#include "lookandfeel/cxOSFlags.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lookandfeel {

namespace {

win::BYTE RoundByte(float v)
{
    return static_cast<win::BYTE>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

win::BITMAPINFO Header(int width, int height, bool topDown)
{
    win::BITMAPINFO info {};
    // 40 is the size of BITMAPINFOHEADER; a negative height asks for rows top first.
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = win::BI_RGB;
    return info;
}

// A 32-bit bitmap selected into its own memory DC.
class WorkBitmap {
public:
    WorkBitmap(int width, int height)
        : width_(width)
        , height_(height)
    {
        dc_ = win::CreateCompatibleDC({});
        // The bitmap is at least 1 x 1, so a zero side still creates one; the width and height
        // kept are the ones asked for.
        bitmap_ = win::CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 32, nullptr);
        old_ = win::SelectObject(dc_, bitmap_);
    }
    ~WorkBitmap()
    {
        // The original object is selected back first, because a bitmap selected into a DC cannot
        // be deleted.
        win::SelectObject(dc_, old_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    WorkBitmap(const WorkBitmap&) = delete;
    WorkBitmap& operator=(const WorkBitmap&) = delete;

    win::HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRGBColors Read() const
    {
        // Read and Write both use top-down order, so index y * width + x is row y from the top.
        TRGBColors colors(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        win::BITMAPINFO info = Header(width_, height_, true);
        win::GetDIBits(
            dc_, bitmap_, 0, static_cast<win::UINT>(height_), colors.data(), &info, win::DIB_RGB_COLORS);
        return colors;
    }
    void Write(const TRGBColors& colors)
    {
        const win::BITMAPINFO info = Header(width_, height_, true);
        win::SetDIBits(
            dc_, bitmap_, 0, static_cast<win::UINT>(height_), colors.data(), &info, win::DIB_RGB_COLORS);
    }

private:
    int width_, height_;
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

int Width(const win::RECT& r)
{
    return r.right - r.left;
}

int Height(const win::RECT& r)
{
    return r.bottom - r.top;
}

float Sinc(float x)
{
    // sinc(0) is taken as 1, which avoids 0 / 0.
    if (x == 0.0f)
        return 1.0f;
    const float px = std::numbers::pi_v<float> * x;
    return std::sin(px) / px;
}

float Lanczos3(float x)
{
    // Zero outside three lobes, so each output pixel draws only on source pixels within three
    // kernel widths.
    return std::fabs(x) < 3.0f ? Sinc(x) * Sinc(x / 3.0f) : 0.0f;
}

struct Contribution {
    int index;
    int weight;
};

// The weighted source indexes of every destination index along one axis.
std::vector<std::vector<Contribution>> Contributions(int sourceSize, int destinationSize)
{
    // A one-pixel side on either end has no span to stretch: scale by the sizes themselves.
    const float scale = sourceSize > 1 && destinationSize > 1
        ? static_cast<float>(destinationSize - 1) / static_cast<float>(sourceSize - 1)
        : static_cast<float>(destinationSize) / static_cast<float>(sourceSize);
    // Upscaling keeps the kernel one source pixel wide, while downscaling widens it by 1 / scale.
    // Halving (scale 0.5) gives width 2 and a window of ±6 source pixels; source 10 to destination
    // 19 gives scale 18 / 9 = 2, mapping the end pixels onto each other.
    const float width = scale >= 1.0f ? 1.0f : 1.0f / scale;
    std::vector<std::vector<Contribution>> result(static_cast<size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        const float centre = static_cast<float>(i) / scale;
        const int from = static_cast<int>(std::floor(centre - 3.0f * width));
        const int to = static_cast<int>(std::ceil(centre + 3.0f * width));
        for (int j = from; j <= to; ++j) {
            const int weight = static_cast<int>(
                std::nearbyint(Lanczos3((centre - static_cast<float>(j)) / width) / width * 256.0f));
            if (weight == 0)
                continue;
            // Indexes past the ends are mirrored: with sourceSize 10, j = -2 reads 2 and j = 11
            // reads 8.
            int k = j < 0 ? -j : j >= sourceSize ? 2 * sourceSize - j - 1 : j;
            // Mirroring once is not enough for sources narrower than the filter.
            k = std::clamp(k, 0, sourceSize - 1);
            result[static_cast<size_t>(i)].push_back({ k, weight });
        }
    }
    return result;
}

uint32_t Filter(const std::vector<Contribution>& contributions, const uint32_t* pixels, size_t stride)
{
    // stride is 1 to walk along a row and the row length to walk down a column, so one function
    // serves both passes.
    int sums[4] = {};
    for (const Contribution& c : contributions) {
        const uint32_t p = pixels[static_cast<size_t>(c.index) * stride];
        for (int b = 0; b < 4; ++b)
            sums[b] += c.weight * static_cast<int>((p >> (8 * b)) & 0xFF);
    }
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) {
        // Negative sums from the negative lobes become 0, the shift by 8 undoes the 256 scale, and
        // the result is capped at 255.
        const int v = sums[b] < 0 ? 0 : std::min(255, sums[b] >> 8);
        out |= static_cast<uint32_t>(v) << (8 * b);
    }
    return out;
}

// Two passes of the filter: across into source height x destination width, then down.
std::vector<uint32_t> LanczosResize(const std::vector<uint32_t>& source, int sw, int sh, int dw, int dh)
{
    // The across table is computed once and shared by every row, and the down table by every
    // column.
    const auto across = Contributions(sw, dw);
    std::vector<uint32_t> middle(static_cast<size_t>(dw) * static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < dw; ++x)
            middle[static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)] = Filter(
                across[static_cast<size_t>(x)], &source[static_cast<size_t>(y) * static_cast<size_t>(sw)], 1);
    const auto down = Contributions(sh, dh);
    std::vector<uint32_t> result(static_cast<size_t>(dw) * static_cast<size_t>(dh));
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            result[static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)] = Filter(
                down[static_cast<size_t>(y)], &middle[static_cast<size_t>(x)], static_cast<size_t>(dw));
    return result;
}

std::vector<uint32_t> ToPixels(const TRGBColors& colors)
{
    std::vector<uint32_t> pixels(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        const TRGBQuad& q = colors[i];
        // Same layout as a 32-bit DIB pixel: blue in the low byte and alpha in the high byte.
        pixels[i] = static_cast<uint32_t>(q.rgbBlue) | (static_cast<uint32_t>(q.rgbGreen) << 8)
            | (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbReserved) << 24);
    }
    return pixels;
}

TRGBColors FromPixels(const std::vector<uint32_t>& pixels)
{
    TRGBColors colors(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        colors[i].rgbBlue = static_cast<win::BYTE>(pixels[i]);
        colors[i].rgbGreen = static_cast<win::BYTE>(pixels[i] >> 8);
        colors[i].rgbRed = static_cast<win::BYTE>(pixels[i] >> 16);
        colors[i].rgbReserved = static_cast<win::BYTE>(pixels[i] >> 24);
    }
    return colors;
}

win::HDC CanvasDc(vcl::TBitmap* bitmap)
{
    return bitmap->Canvas()->Handle();
}

} // namespace

TRGBColors GetBitmapBits(vcl::TBitmap* bitmap, bool topDown)
{
    const int w = bitmap->Width(), h = bitmap->Height();
    TRGBColors colors(static_cast<size_t>(w) * static_cast<size_t>(h));
    // An empty bitmap gives an empty array without touching GDI.
    if (colors.empty())
        return colors;
    win::BITMAPINFO info = Header(w, h, topDown);
    // GetDIBits reads through a screen DC in the header's 32-bit format; with topDown false, the
    // first row of the array is the bottom one.
    const win::HDC screen = win::GetDC(win::HWND {});
    win::GetDIBits(
        screen, bitmap->Handle(), 0, static_cast<win::UINT>(h), colors.data(), &info, win::DIB_RGB_COLORS);
    win::ReleaseDC(win::HWND {}, screen);
    return colors;
}

void SetBitmapBits(vcl::TBitmap* bitmap, TRGBColors& colors, bool topDown)
{
    const int w = bitmap->Width(), h = bitmap->Height();
    // An array of another size than the bitmap's is not written: it would be read out of range.
    if (w > 0 && h > 0 && colors.size() == static_cast<size_t>(w) * static_cast<size_t>(h)) {
        const win::BITMAPINFO info = Header(w, h, topDown);
        const win::HDC screen = win::GetDC(win::HWND {});
        win::SetDIBits(screen, bitmap->Handle(), 0, static_cast<win::UINT>(h), colors.data(), &info,
            win::DIB_RGB_COLORS);
        win::ReleaseDC(win::HWND {}, screen);
    }
    // The array is emptied whether or not it was written.
    colors.clear();
}

bool SystemAlphaBlend(win::HDC destination, win::HDC source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, win::BYTE constantAlpha)
{
    const TAlphaBlendProc blend = BoundAlphaBlend();
    // Returns false when no AlphaBlend procedure is bound, so callers can fall back; otherwise
    // returns the procedure's own result.
    if (!blend)
        return false;
    win::BLENDFUNCTION f;
    f.BlendOp = win::AC_SRC_OVER;
    f.BlendFlags = 0;
    f.SourceConstantAlpha = constantAlpha;
    // AC_SRC_ALPHA makes the source's per-pixel alpha count as well as the constant alpha.
    f.AlphaFormat = win::AC_SRC_ALPHA;
    return blend(destination, destinationRect.left, destinationRect.top, Width(destinationRect),
               Height(destinationRect), source, sourceRect.left, sourceRect.top, Width(sourceRect),
               Height(sourceRect), f)
        != 0;
}

void cxBlendFunction(const TRGBQuad& source, TRGBQuad& destination, win::BYTE constantAlpha)
{
    const float f = static_cast<float>(constantAlpha) / 255.0f;
    const float s = static_cast<float>(source.rgbReserved) * f;
    const float k = 1.0f - s / 255.0f;
    destination.rgbRed
        = RoundByte(static_cast<float>(source.rgbRed) * f + static_cast<float>(destination.rgbRed) * k);
    destination.rgbGreen
        = RoundByte(static_cast<float>(source.rgbGreen) * f + static_cast<float>(destination.rgbGreen) * k);
    destination.rgbBlue
        = RoundByte(static_cast<float>(source.rgbBlue) * f + static_cast<float>(destination.rgbBlue) * k);
    destination.rgbReserved = RoundByte(s + static_cast<float>(destination.rgbReserved) * k);
}

void cxAlphaBlend(win::HDC destination, win::HDC source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, bool smooth, win::BYTE constantAlpha)
{
    const int dw = Width(destinationRect), dh = Height(destinationRect);
    const int sw = Width(sourceRect), sh = Height(sourceRect);
    // An empty or inverted rectangle on either side draws nothing.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // Smoothing only matters when the size changes, so equal sizes never use the Lanczos filter.
    smooth = smooth && (dw != sw || dh != sh);
    // The system call does the whole job unless the platform is the Win95 family, no procedure is
    // bound, or smoothing is wanted. For example, a 16 x 16 glyph drawn into 32 x 32 with smooth
    // set takes the work-bitmap path.
    if (!IsWin95X() && BoundAlphaBlend() && !smooth) {
        SystemAlphaBlend(destination, source, destinationRect, sourceRect, constantAlpha);
        return;
    }
    // Three work bitmaps hold the destination area, the source area, and the source at destination
    // size.
    WorkBitmap target(dw, dh), from(sw, sh), sized(dw, dh);
    win::BitBlt(
        target.Dc(), 0, 0, dw, dh, destination, destinationRect.left, destinationRect.top, win::SRCCOPY);
    win::BitBlt(from.Dc(), 0, 0, sw, sh, source, sourceRect.left, sourceRect.top, win::SRCCOPY);
    if (smooth) {
        sized.Write(FromPixels(LanczosResize(ToPixels(from.Read()), sw, sh, dw, dh)));
    } else {
        // Without smoothing, the resize is a plain StretchBlt in the work DC's stretch mode.
        win::StretchBlt(sized.Dc(), 0, 0, dw, dh, from.Dc(), 0, 0, sw, sh, win::SRCCOPY);
    }
    const win::RECT all { 0, 0, dw, dh };
    // If the system blend is unbound or fails, cxBlendFunction mixes each pixel of the two copies
    // instead.
    if (!SystemAlphaBlend(target.Dc(), sized.Dc(), all, all, constantAlpha)) {
        TRGBColors under = target.Read();
        const TRGBColors over = sized.Read();
        for (size_t i = 0; i < under.size(); ++i)
            cxBlendFunction(over[i], under[i], constantAlpha);
        target.Write(under);
    }
    // Only the blended copy of the destination area is written back, so pixels outside
    // destinationRect are untouched.
    win::BitBlt(
        destination, destinationRect.left, destinationRect.top, dw, dh, target.Dc(), 0, 0, win::SRCCOPY);
}

void cxAlphaBlend(win::HDC destination, vcl::TBitmap* source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, bool smooth, win::BYTE constantAlpha)
{
    cxAlphaBlend(destination, CanvasDc(source), destinationRect, sourceRect, smooth, constantAlpha);
}

void cxAlphaBlend(vcl::TBitmap* destination, vcl::TBitmap* source, const win::RECT& destinationRect,
    const win::RECT& sourceRect, bool smooth, win::BYTE constantAlpha)
{
    cxAlphaBlend(CanvasDc(destination), CanvasDc(source), destinationRect, sourceRect, smooth, constantAlpha);
}

void cxAlphaBlend(vcl::TBitmap* bitmap, const win::RECT& rect, TColor color, win::BYTE alpha)
{
    const int w = bitmap->Width(), h = bitmap->Height();
    if (w <= 0 || h <= 0)
        return;
    const float a = static_cast<float>(alpha) / 255.0f;
    // Every byte becomes byte * (1 - a) + colour * a, with colour * a computed once per channel;
    // the alpha byte adds 0, so it is only scaled. With alpha 128 and red 255, a red byte of 100
    // becomes 50 + 128 = 178.
    const win::COLORREF rgb = vcl::ColorToRGB(color);
    // Byte order of a pixel: blue, green, red, alpha.
    const int pre[4] = { static_cast<int>(std::nearbyint(static_cast<float>(win::GetBValue(rgb)) * a)),
        static_cast<int>(std::nearbyint(static_cast<float>(win::GetGValue(rgb)) * a)),
        static_cast<int>(std::nearbyint(static_cast<float>(win::GetRValue(rgb)) * a)), 0 };
    win::POINT origin {};
    // The rectangle is in the canvas's logical coordinates; subtracting the window origin turns it
    // into pixel columns and scan-line numbers.
    win::GetWindowOrgEx(CanvasDc(bitmap), &origin);
    win::RECT r = rect;
    win::OffsetRect(&r, -origin.x, -origin.y);
    // Only the rectangle's own rows and columns, and only inside the bitmap.
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, h);
    const int left = std::max(r.left, 0), right = std::min(r.right, w);
    for (int y = top; y < bottom; ++y) {
        auto* bytes = reinterpret_cast<uint8_t*>(bitmap->ScanLine(y));
        // Four bytes per pixel, so i % 4 picks the channel's precomputed term.
        for (int i = 4 * left; i < 4 * right; ++i) {
            const int v
                = static_cast<int>(std::nearbyint(static_cast<float>(bytes[i]) * (1.0f - a))) + pre[i % 4];
            bytes[i] = static_cast<uint8_t>(std::min(v, 255));
        }
    }
}

void cxAlphaBlend(vcl::TBitmap* destination, vcl::TBitmap* background, vcl::TBitmap* source, win::BYTE alpha)
{
    // With the system procedure, the background is copied into the destination and the source is
    // blended over it at the constant alpha; AlphaFormat 0 ignores per-pixel alpha.
    if (const TAlphaBlendProc blend = BoundAlphaBlend()) {
        win::HDC dc = CanvasDc(destination);
        win::BitBlt(
            dc, 0, 0, background->Width(), background->Height(), CanvasDc(background), 0, 0, win::SRCCOPY);
        win::BLENDFUNCTION f;
        f.SourceConstantAlpha = alpha;
        f.AlphaFormat = 0;
        blend(dc, 0, 0, source->Width(), source->Height(), CanvasDc(source), 0, 0, source->Width(),
            source->Height(), f);
        return;
    }
    const win::HDC screen = win::GetDC(win::HWND {});
    const int bits = win::GetDeviceCaps(screen, win::BITSPIXEL);
    win::ReleaseDC(win::HWND {}, screen);
    // On other screen depths there is no blend: the source is simply copied over the destination.
    if (bits != 16 && bits != 24 && bits != 32) {
        win::BitBlt(CanvasDc(destination), 0, 0, source->Width(), source->Height(), CanvasDc(source), 0, 0,
            win::SRCCOPY);
        return;
    }
    // The area all three share: a smaller bitmap is never read or written past its edge.
    const int w = std::min({ destination->Width(), background->Width(), source->Width() });
    const int h = std::min({ destination->Height(), background->Height(), source->Height() });
    const float a = static_cast<float>(alpha) / 255.0f;
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint8_t*>(destination->ScanLine(y));
        const auto* b = reinterpret_cast<const uint8_t*>(background->ScanLine(y));
        const auto* s = reinterpret_cast<const uint8_t*>(source->ScanLine(y));
        // Only the three colour bytes of each 4-byte pixel are mixed, and the destination's alpha
        // byte keeps its value. With alpha 64, a source of 200 over a background of 100 gives 50 +
        // 75 = 125.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int i = 4 * x + c;
                const int v = static_cast<int>(std::nearbyint(static_cast<float>(s[i]) * a))
                    + static_cast<int>(std::nearbyint(static_cast<float>(b[i]) * (1.0f - a)));
                d[i] = static_cast<uint8_t>(std::min(v, 255));
            }
    }
}

void cxSmoothResizeBitmap(vcl::TBitmap* source, vcl::TBitmap* destination, bool forceUseLanczos3Filter)
{
    const int sw = source->Width(), sh = source->Height();
    const int dw = destination->Width(), dh = destination->Height();
    // Any zero side leaves the destination unchanged.
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0)
        return;
    // On NT, unless Lanczos3 is forced, GDI's HALFTONE stretch does the resize, and the previous
    // stretch mode is restored afterwards.
    if (IsWinNT() && !forceUseLanczos3Filter) {
        const win::HDC dc = CanvasDc(destination);
        const int old = win::SetStretchBltMode(dc, win::HALFTONE);
        win::StretchBlt(dc, 0, 0, dw, dh, CanvasDc(source), 0, 0, sw, sh, win::SRCCOPY);
        win::SetStretchBltMode(dc, old);
        return;
    }
    // Source scan lines are copied as 32-bit pixels into a row-major array, which is resized and
    // copied back into the destination row by row.
    std::vector<uint32_t> pixels(static_cast<size_t>(sw) * static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y)
        std::copy_n(source->ScanLine(y), sw, &pixels[static_cast<size_t>(y) * static_cast<size_t>(sw)]);
    const std::vector<uint32_t> result = LanczosResize(pixels, sw, sh, dw, dh);
    for (int y = 0; y < dh; ++y)
        std::copy_n(&result[static_cast<size_t>(y) * static_cast<size_t>(dw)], dw, destination->ScanLine(y));
}

} // namespace lookandfeel
