/*
 * Converts shapes to horizontal pixel spans, limited to a RowRange of rows. Polygons go through an
 * edge list: each row gets its edge crossings, which are then paired by the even-odd or the
 * winding rule. Ellipses and rounded rectangles become a RowShape with one span per row.
 * ScanShape, ScanOutline and ScanInterior emit all of that shape, its border or its inner part.
 * RegionFromSpans collects the spans from a producer as one-row boxes and unions them into a
 * pixman-backed Region.
 */
#include "platform/gdi/Scan.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace gdi {

namespace {

// An edge is kept with its top point first; dir records the original direction, +1 when the
// outline ran downwards (growing y) and -1 when it ran up, for the winding count.
struct Edge {
    int64_t x0, y0, x1, y1; // y0 < y1
    int dir;
};

// The smallest integer >= a / b (b > 0).
int64_t CeilDiv(int64_t a, int64_t b)
{
    // C++ division truncates toward zero, so for negative a the quotient is already the ceiling;
    // only a positive a with a remainder needs the +1. Example: 7/2 gives 3, bumped to 4; -7/2
    // gives -3, which is ceil(-3.5).
    int64_t q = a / b;
    if ((a % b) != 0 && a > 0)
        ++q;
    return q;
}

} // namespace

RowRange RowsOf(const Region& clip)
{
    // An empty clip gives the range {0, 0}, so every scan limited by it produces no rows.
    if (clip.Empty())
        return { 0, 0 };
    const win::RECT b = clip.Bounds();
    // Example: clip bounds with top 10 and bottom 20 give rows 9 up to, but not including, 21.
    return { b.top - 1, b.bottom + 1 };
}

void ScanPolygons(
    const std::vector<std::vector<win::POINT>>& polygons, int fillMode, const SpanSink& sink, RowRange rows)
{
    std::vector<Edge> edges;
    int64_t ymin = INT64_MAX, ymax = INT64_MIN;
    for (const auto& poly : polygons) {
        const size_t n = poly.size();
        // A polygon with fewer than two points has no edges and adds nothing.
        if (n < 2)
            continue;
        for (size_t i = 0; i < n; ++i) {
            // The modulo joins the last point back to the first, closing each outline.
            const win::POINT a = poly[i], b = poly[(i + 1) % n];
            // Horizontal edges cross no row centre line; the spans they bound come from the
            // crossings of their neighbouring edges.
            if (a.y == b.y)
                continue;
            Edge e = a.y < b.y ? Edge { a.x, a.y, b.x, b.y, 1 } : Edge { b.x, b.y, a.x, a.y, -1 };
            ymin = std::min(ymin, e.y0);
            ymax = std::max(ymax, e.y1);
            edges.push_back(e);
        }
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    struct Crossing {
        int64_t x;
        int dir;
    };
    std::vector<Crossing> xs;
    std::vector<const Edge*> active;
    size_t next = 0;
    // Only rows inside both the edges' extent and the requested range are scanned, so far-off
    // coordinates cost nothing for hidden rows.
    ymin = std::max<int64_t>(ymin, rows.first);
    ymax = std::min<int64_t>(ymax, rows.last);
    // Edges are sorted by top, so `next` adds each edge once as y reaches it. An edge is active
    // for y0 <= y < y1, and the half-open test counts a shared vertex for only one of its two
    // edges.
    for (int64_t y = ymin; y < ymax; ++y) {
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        xs.clear();
        for (const Edge* e : active) {
            // x where the edge crosses row y; pixels from ceil(x) on lie right of it.
            const int64_t num = e->x0 * (e->y1 - e->y0) + (y - e->y0) * (e->x1 - e->x0);
            xs.push_back({ CeilDiv(num, e->y1 - e->y0), e->dir });
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        // Winding: a span opens where the count leaves zero and closes where it returns to zero; a
        // span of zero width is dropped.
        if (fillMode == win::WINDING) {
            int wind = 0;
            int64_t start = 0;
            for (const Crossing& c : xs) {
                const int before = wind;
                wind += c.dir;
                if (before == 0 && wind != 0)
                    start = c.x;
                else if (before != 0 && wind == 0 && c.x > start)
                    sink(static_cast<int>(y), static_cast<int>(start), static_cast<int>(c.x));
            }
        } else {
            // Even-odd: sorted crossings pair up as (1st, 2nd), (3rd, 4th), and so on; an odd
            // crossing left at the end is ignored.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                if (xs[i + 1].x > xs[i].x)
                    sink(static_cast<int>(y), static_cast<int>(xs[i].x), static_cast<int>(xs[i + 1].x));
        }
    }
}

bool RowShape::Contains(int x, int y) const
{
    const int i = y - top;
    // Rows outside the stored list are outside the shape; the right bound of each row is
    // exclusive.
    if (i < 0 || i >= static_cast<int>(rows.size()))
        return false;
    return x >= rows[static_cast<size_t>(i)].first && x < rows[static_cast<size_t>(i)].second;
}

RowShape EllipseShape(const win::RECT& box, RowRange range)
{
    const win::RECT b = NormalizedRect(box);
    RowShape shape;
    const int64_t w = int64_t(b.right) - b.left, h = int64_t(b.bottom) - b.top;
    const int first = std::max<int>(b.top, range.first), last = std::min<int>(b.bottom, range.last);
    shape.top = first;
    // A box with no width or height, or one with no rows in the range, gives no rows but still has
    // top set.
    if (w <= 0 || h <= 0 || first >= last)
        return shape;
    // In doubled coordinates the centre is (l + r - 1, t + b - 1); radii reach half a pixel
    // beyond the centres of the outermost pixels, which keeps the flat tops of classic circles.
    const int64_t cx2 = b.left + b.right - 1, cy2 = b.top + b.bottom - 1;
    // Doubled pixel-centre coordinates, then doubled again. Example: box 0,0,4,4 gives cx2 = cy2 =
    // 3 and ra = rb = 7. Row 0 has Y = -6 and lim = 13; sqrt(13)/2 is about 1.80, so lo = 1 and hi
    // = 2, and the row covers [1,3). Row 1 gives lim = 45 and the span [0,4).
    const int64_t ra = 2 * (w - 1) + 1, rb = 2 * (h - 1) + 1; // radii, quadrupled
    shape.rows.reserve(static_cast<size_t>(last - first));
    for (int y = first; y < last; ++y) {
        const int64_t Y = 2 * (2 * static_cast<int64_t>(y) - cy2);
        // X^2 * rb^2 <= rb^2 * ra^2 - Y^2 * ra^2
        const double lim
            = double(ra) * double(ra) * (1.0 - double(Y) * double(Y) / (double(rb) * double(rb)));
        // A row with negative lim keeps left == right and so stays empty.
        int left = b.left, right = b.left;
        if (lim >= 0) {
            // Largest X (quadrupled coordinates, X = 2 * (2x - cx2)) with X^2 <= lim.
            const double xmax = std::sqrt(lim);
            // 2x - cx2 in [-xmax/2, xmax/2]
            const double half = xmax / 2.0 + 1e-9;
            const int64_t lo = static_cast<int64_t>(std::ceil((double(cx2) - half) / 2.0));
            const int64_t hi = static_cast<int64_t>(std::floor((double(cx2) + half) / 2.0));
            left = static_cast<int>(std::max<int64_t>(lo, b.left));
            right = static_cast<int>(std::min<int64_t>(hi + 1, b.right));
        }
        // Boxes two pixels or less wide or tall are filled whole.
        if (w <= 2 || h <= 2) { // tiny ellipses are their box
            left = b.left;
            right = b.right;
        }
        shape.rows.push_back({ left, std::max(left, right) });
    }
    return shape;
}

RowShape RoundRectShape(const win::RECT& box, int cornerW, int cornerH, RowRange range)
{
    const win::RECT b = NormalizedRect(box);
    RowShape shape;
    const int64_t w64 = int64_t(b.right) - b.left, h64 = int64_t(b.bottom) - b.top;
    const int first = std::max<int>(b.top, range.first), last = std::min<int>(b.bottom, range.last);
    shape.top = first;
    // Boxes whose width or height does not fit an int also give no rows.
    if (w64 <= 0 || h64 <= 0 || first >= last || w64 > INT32_MAX || h64 > INT32_MAX)
        return shape;
    const int w = static_cast<int>(w64), h = static_cast<int>(h64);
    // Corners larger than the region rows can show are cut to what the scan can hold.
    cornerW = std::clamp(cornerW, 0, std::min(w, 1 << 20));
    cornerH = std::clamp(cornerH, 0, std::min(h, 1 << 20));
    // Corners under two pixels leave every row the full width of the box.
    if (cornerW < 2 || cornerH < 2) {
        shape.rows.assign(static_cast<size_t>(last - first), { b.left, b.right });
        return shape;
    }
    // The corner ellipse is built at the origin over all its rows, so corner.rows[k].first is
    // directly the inset of corner row k.
    const RowShape corner = EllipseShape({ 0, 0, cornerW, cornerH });
    // Example: cornerH = 5 makes upper = 2 and lower = 3. The first two box rows take corner rows
    // 0 and 1, and the last three take corner rows 2 to 4.
    const int upper = cornerH / 2; // rows of the top corners
    const int lower = cornerH - upper; // rows of the bottom corners start at cornerH - lower
    for (int i = first - b.top; i < last - b.top; ++i) {
        int inset = 0;
        if (i < upper)
            inset = corner.rows[static_cast<size_t>(i)].first;
        else if (i >= h - lower)
            inset = corner.rows[static_cast<size_t>(cornerH - (h - i))].first;
        // The same inset is cut from both sides; the max keeps a row from ending before it starts.
        shape.rows.push_back({ b.left + inset, std::max(b.left + inset, b.right - inset) });
    }
    return shape;
}

void ScanShape(const RowShape& shape, const SpanSink& sink)
{
    // Rows with left >= right are skipped.
    for (size_t i = 0; i < shape.rows.size(); ++i)
        if (shape.rows[i].first < shape.rows[i].second)
            sink(shape.top + static_cast<int>(i), shape.rows[i].first, shape.rows[i].second);
}

namespace {

// Interior of row i: pixels with all four neighbours in the shape.
std::pair<int, int> InteriorOf(const RowShape& s, size_t i)
{
    const size_t n = s.rows.size();
    // The first and last rows have no neighbour on one side, so they have no interior.
    if (i == 0 || i + 1 >= n)
        return { 0, 0 };
    const auto [l, r] = s.rows[i];
    // A pixel is interior when its left and right neighbours are in the row and the rows above and
    // below also contain it. Example: rows [0,5), [0,5), [1,4) give the middle row the interior
    // [1,4).
    const int a = std::max({ l + 1, s.rows[i - 1].first, s.rows[i + 1].first });
    const int z = std::min({ r - 1, s.rows[i - 1].second, s.rows[i + 1].second });
    return { a, std::max(a, z) };
}

} // namespace

void ScanOutline(const RowShape& shape, const SpanSink& sink)
{
    for (size_t i = 0; i < shape.rows.size(); ++i) {
        const auto [l, r] = shape.rows[i];
        if (l >= r)
            continue;
        // Each row minus its interior leaves at most two outline spans, one at each end.
        const auto [a, z] = InteriorOf(shape, i);
        const int y = shape.top + static_cast<int>(i);
        // A row with no interior is outline from end to end.
        if (a >= z) {
            sink(y, l, r);
        } else {
            if (l < a)
                sink(y, l, a);
            if (z < r)
                sink(y, z, r);
        }
    }
}

void ScanInterior(const RowShape& shape, const SpanSink& sink)
{
    for (size_t i = 0; i < shape.rows.size(); ++i) {
        const auto [a, z] = InteriorOf(shape, i);
        if (a < z)
            sink(shape.top + static_cast<int>(i), a, z);
    }
}

Region RegionFromSpans(const std::function<void(const SpanSink&)>& producer)
{
    // Collect spans row by row and merge equal consecutive rows into bands.
    std::vector<pixman_box32_t> boxes;
    // The sink adds one box of height one per span, so overlapping or neighbouring spans are
    // merged by pixman, not here.
    producer([&](int y, int x0, int x1) { boxes.push_back({ x0, y, x1, y + 1 }); });
    Region r;
    // With no spans the empty Region is returned without building a pixman region.
    if (boxes.empty())
        return r;
    pixman_region32_t tmp;
    pixman_region32_init_rects(&tmp, boxes.data(), static_cast<int>(boxes.size()));
    // The boxes are unioned into the empty r, and tmp is released right after.
    pixman_region32_union(r.Raw(), r.Raw(), &tmp);
    pixman_region32_fini(&tmp);
    return r;
}

} // namespace gdi
