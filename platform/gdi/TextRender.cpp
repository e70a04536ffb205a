/*
 * Draws text onto a device context's surface. The constructor fixes two things once: the clip, cut
 * to the surface and split into rectangles, and the baseline and cross vectors taken from the
 * face's escapement. Glyphs walks the pen along the baseline and hands each glyph to Blend, which
 * writes its coverage into every clip rectangle it meets, cut at half coverage on monochrome
 * targets and blended otherwise. Band paints the pixels whose centres fall inside a rectangle laid
 * along the baseline, so it follows any rotation.
 */
#include "platform/gdi/TextRender.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {

namespace {

// 2^28 pixels from the origin, well inside the int range.
constexpr double kFar = 1 << 28;

win::RECT Intersect(const win::RECT& a, const win::RECT& b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
}

bool IsEmpty(const win::RECT& r)
{
    // Rectangles with zero or negative extent are empty, so Intersect of disjoint rectangles tests
    // empty.
    return r.left >= r.right || r.top >= r.bottom;
}

// dst + (src - dst) * coverage / 255 in every byte, rounded, two bytes at a time.
Pixel Lerp(Pixel dst, Pixel src, uint32_t coverage)
{
    const uint32_t inverse = 255 - coverage;
    // Red and blue share one word and alpha and green another; each product stays below 65536, so
    // the two channels never overlap.
    uint32_t rb = (src & 0x00FF00FFu) * coverage + (dst & 0x00FF00FFu) * inverse + 0x00800080u;
    uint32_t ag = ((src >> 8) & 0x00FF00FFu) * coverage + ((dst >> 8) & 0x00FF00FFu) * inverse + 0x00800080u;
    // (x + (x >> 8)) >> 8 divides by 255 with rounding. For src 200, dst 0 and coverage 128: 25728
    // >> 8 is 100, then (25728 + 100) >> 8 is 100, matching 200·128/255 ≈ 100.4.
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

} // namespace

TextPainter::TextPainter(DeviceContext& dc, FontFace& face, const Region& clip)
    : face_(face)
    , surface_(dc.Target())
    , monochrome_(dc.Monochrome())
{
    Region inside = clip;
    inside.Intersect(surface_.Bounds());
    clip_ = inside.Rects();
    clipBounds_ = inside.Bounds();
    // Escapement is in tenths of a degree. At 900, c is 0 and s is 1, so the baseline runs up
    // (0,-1) and the cross direction points right (1,0).
    const int escapement = face.Escapement() % 3600;
    if (escapement != 0) {
        const double angle = escapement / 10.0 * std::numbers::pi / 180.0;
        // Exact quarter turns keep the text on whole pixels.
        const auto snap = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
        const double c = snap(std::cos(angle));
        const double s = snap(std::sin(angle));
        ux_ = c;
        uy_ = -s;
        vx_ = s;
        vy_ = c;
    }
}

void TextPainter::Glyphs(double ox, double oy, std::u32string_view text, const int* advances, Pixel color)
{
    if (clip_.empty())
        return;
    // glyphs_ is reused between calls and is read with one entry per character.
    face_.Glyphs(text, glyphs_);
    long pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const GlyphBitmap& glyph = *glyphs_[i];
        if (glyph.width > 0 && glyph.height > 0) {
            // floor(v + 0.5) rounds halves upward to a whole pixel.
            const double fx = std::floor(ox + ux_ * static_cast<double>(pen) + 0.5);
            const double fy = std::floor(oy + uy_ * static_cast<double>(pen) + 0.5);
            // Glyphs far outside the clip (and the int range) are left out before rounding.
            if (std::abs(fx) < kFar && std::abs(fy) < kFar)
                Blend(glyph, static_cast<int>(fx), static_cast<int>(fy), color);
        }
        // Blank glyphs such as spaces still advance the pen.
        pen += advances[i];
    }
}

void TextPainter::Blend(const GlyphBitmap& glyph, int px, int py, Pixel color)
{
    const win::RECT box { px + glyph.left, py + glyph.top, px + glyph.left + glyph.width,
        py + glyph.top + glyph.height };
    // A cheap rejection against the clip's bounds before walking the rectangles.
    if (IsEmpty(Intersect(box, clipBounds_)))
        return;
    for (const win::RECT& c : clip_) {
        const win::RECT r = Intersect(box, c);
        if (IsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            Pixel* row = surface_.Row(y);
            const uint8_t* cov
                = glyph.coverage.data() + static_cast<size_t>(y - box.top) * glyph.width - box.left;
            if (monochrome_) {
                for (int x = r.left; x < r.right; ++x) {
                    // A monochrome target gets all or nothing, cut at half coverage.
                    if (cov[x] >= 128)
                        row[x] = color;
                }
                continue;
            }
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t a = cov[x];
                // Full coverage is stored directly and zero coverage leaves the pixel untouched,
                // so only partial coverage pays for Lerp.
                if (a == 255)
                    row[x] = color;
                else if (a != 0)
                    row[x] = Lerp(row[x], color, a);
            }
        }
    }
}

void TextPainter::Band(double ox, double oy, int from, int length, int top, int thickness, Pixel color)
{
    if (length <= 0 || thickness <= 0 || clip_.empty())
        return;
    // The band's corners bound the pixels to test; a pixel belongs to it when its centre does.
    const double s0 = from, s1 = from + length, t0 = top, t1 = top + thickness;
    // The band's pixels lie inside the bounding box of its four rotated corners.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (double s : { s0, s1 }) {
        for (double t : { t0, t1 }) {
            const double x = ox + ux_ * s + vx_ * t;
            const double y = oy + uy_ * s + vy_ * t;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    const auto bound
        = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
    // The box is widened by a pixel on each side to catch rounding, then clamped to the clip
    // bounds.
    const win::RECT box { bound(std::floor(minX) - 1, clipBounds_.left, clipBounds_.right),
        bound(std::floor(minY) - 1, clipBounds_.top, clipBounds_.bottom),
        bound(std::ceil(maxX) + 1, clipBounds_.left, clipBounds_.right),
        bound(std::ceil(maxY) + 1, clipBounds_.top, clipBounds_.bottom) };
    for (const win::RECT& c : clip_) {
        const win::RECT r = Intersect(box, c);
        if (IsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            Pixel* row = surface_.Row(y);
            const double dy = y + 0.5 - oy;
            for (int x = r.left; x < r.right; ++x) {
                const double dx = x + 0.5 - ox;
                const double s = dx * ux_ + dy * uy_;
                const double t = dx * vx_ + dy * vy_;
                // The test is half-open on the pixel centre. For an unrotated band with from 0,
                // length 3 and ox 10: x = 10 gives s = 0.5 (in), x = 12 gives 2.5 (in) and x = 13
                // gives 3.5 (out).
                if (s >= s0 && s < s1 && t >= t0 && t < t1)
                    row[x] = color;
            }
        }
    }
}

} // namespace gdi
