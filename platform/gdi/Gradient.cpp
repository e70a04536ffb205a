/*
 * Paints GradientFill meshes. The arguments and every mesh index are checked first. Each vertex is
 * then mapped from logical to surface coordinates, and each rectangle is painted as one-pixel
 * bands across x or y, while each triangle is painted pixel by pixel with barycentric weights.
 * Colours arrive with 16 bits per channel and keep only their high byte in the packed pixel. Work
 * is confined to the canvas clip, and monochrome DCs get each colour mapped through MonoFromColor.
 */
#include "platform/gdi/Gradient.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Scan.h"
#include "platform/base/Kernel.h"

#include <algorithm>
#include <cmath>

namespace win {

namespace {

// Colour at step i of n from a to b (16-bit channels to an 8-bit pixel).
gdi::Pixel Mix(const TRIVERTEX& a, const TRIVERTEX& b, int64_t i, int64_t n)
{
    auto channel = [&](COLOR16 ca, COLOR16 cb) {
        // Linear step in 16-bit space, then the high byte. For ca = 0, cb = 0xFF00, i = 2 and n =
        // 4 it gives 0x7F80 and then 0x7F. With n = 0 the first colour is used and no division
        // happens.
        const int64_t v = n > 0 ? ca + (static_cast<int64_t>(cb) - ca) * i / n : ca;
        return static_cast<uint32_t>(v >> 8) & 0xFF;
    };
    // The packed pixel holds alpha, red, green and blue from the high byte down.
    return (channel(a.Alpha, b.Alpha) << 24) | (channel(a.Red, b.Red) << 16)
        | (channel(a.Green, b.Green) << 8) | channel(a.Blue, b.Blue);
}

void FillRectGradient(gdi::DeviceContext& d, gdi::Canvas& canvas, TRIVERTEX a, TRIVERTEX b, bool vertical)
{
    const POINT pa = d.LogicalToSurface(POINT { a.x, a.y });
    const POINT pb = d.LogicalToSurface(POINT { b.x, b.y });
    a.x = pa.x;
    a.y = pa.y;
    b.x = pb.x;
    b.y = pb.y;
    // The colour runs from the left (top) vertex to the right (bottom) one.
    if (vertical ? a.y > b.y : a.x > b.x)
        std::swap(a, b);
    const RECT r = gdi::NormalizedRect({ a.x, a.y, b.x, b.y });
    // The band count equals the width (or height) because right and bottom are exclusive; a
    // zero-width rectangle paints nothing.
    const int64_t n = vertical ? int64_t(r.bottom) - r.top : int64_t(r.right) - r.left;
    gdi::Ink ink = gdi::SolidInk(d, 0);
    // Only the steps the clip can show are painted.
    const RECT clip = canvas.Clip().Bounds();
    // Clamps the band range to the clip. With r.left = 10 and clip.left = 50, from = 40. If
    // clip.right = 30 then to = 20, the loop does not run, and nothing is painted.
    const int64_t from
        = std::max<int64_t>(0, vertical ? int64_t(clip.top) - r.top : int64_t(clip.left) - r.left);
    const int64_t to
        = std::min<int64_t>(n, vertical ? int64_t(clip.bottom) - r.top : int64_t(clip.right) - r.left);
    for (int64_t i = from; i < to; ++i) {
        const int k = static_cast<int>(i);
        const gdi::Pixel p = Mix(a, b, i, n);
        ink.color = d.Monochrome() ? gdi::MonoFromColor(p) : p;
        if (vertical)
            canvas.Rect({ r.left, r.top + k, r.right, r.top + k + 1 }, ink);
        else
            canvas.Rect({ r.left + k, r.top, r.left + k + 1, r.bottom }, ink);
    }
}

void FillTriangle(
    gdi::DeviceContext& d, gdi::Canvas& canvas, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c)
{
    const POINT p[3] = { d.LogicalToSurface(POINT { a.x, a.y }), d.LogicalToSurface(POINT { b.x, b.y }),
        d.LogicalToSurface(POINT { c.x, c.y }) };
    // Twice the triangle's signed area. Zero means the corners are collinear, so there is no
    // interior and no weights can be divided out.
    const double det
        = double(p[1].y - p[2].y) * (p[0].x - p[2].x) + double(p[2].x - p[1].x) * (p[0].y - p[2].y);
    if (det == 0)
        return;
    gdi::Ink ink = gdi::SolidInk(d, 0);
    const RECT bounds = canvas.Clip().Bounds();
    gdi::ScanPolygons(
        { { p[0], p[1], p[2] } }, ALTERNATE,
        [&](int y, int x0, int x1) {
            // ScanPolygons already limits rows through RowsOf; this limits each span to the clip's
            // horizontal bounds.
            for (int x = std::max(x0, static_cast<int>(bounds.left));
                 x < std::min(x1, static_cast<int>(bounds.right)); ++x) {
                // Barycentric weight of p[0]: at x = p[0].x, y = p[0].y the numerator equals det,
                // so w0 = 1, and it is 0 at p[1] and p[2]. w1 does the same for p[1].
                const double w0
                    = (double(p[1].y - p[2].y) * (x - p[2].x) + double(p[2].x - p[1].x) * (y - p[2].y)) / det;
                const double w1
                    = (double(p[2].y - p[0].y) * (x - p[2].x) + double(p[0].x - p[2].x) * (y - p[2].y)) / det;
                const double w2 = 1 - w0 - w1;
                auto ch = [&](COLOR16 ca, COLOR16 cb, COLOR16 cc) {
                    // Pixels on the edge can get weights slightly outside 0..1, so the sum is
                    // clamped to the 16-bit range before the high byte is taken.
                    const double v = std::clamp(w0 * ca + w1 * cb + w2 * cc, 0.0, 65535.0);
                    return static_cast<uint32_t>(v) >> 8;
                };
                const gdi::Pixel px = (ch(a.Alpha, b.Alpha, c.Alpha) << 24) | (ch(a.Red, b.Red, c.Red) << 16)
                    | (ch(a.Green, b.Green, c.Green) << 8) | ch(a.Blue, b.Blue, c.Blue);
                ink.color = d.Monochrome() ? gdi::MonoFromColor(px) : px;
                canvas.Dot(x, y, ink);
            }
        },
        gdi::RowsOf(canvas.Clip()));
}

} // namespace

BOOL GradientFill(
    HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode)
{
    gdi::DeviceContext* d = gdi::DeviceContext::Find(dc);
    // Modes above 2 are rejected before any painting.
    if (!d || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::Canvas canvas(*d);
    if (mode == GRADIENT_FILL_TRIANGLE) {
        const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i) {
            const GRADIENT_TRIANGLE& t = tris[i];
            // An out-of-range index stops the call with FALSE, but triangles earlier in the mesh
            // stay painted.
            if (t.Vertex1 >= vertexCount || t.Vertex2 >= vertexCount || t.Vertex3 >= vertexCount) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            FillTriangle(*d, canvas, vertices[t.Vertex1], vertices[t.Vertex2], vertices[t.Vertex3]);
        }
        return TRUE;
    }
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The last argument selects bands down y for GRADIENT_FILL_RECT_V and across x otherwise.
        FillRectGradient(*d, canvas, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
            mode == GRADIENT_FILL_RECT_V);
    }
    return TRUE;
}

} // namespace win
