/*
 * Wraps a pixman 32-bit region in a value type and adds small RECT helpers. Each RECT is
 * normalised and clamped to plus or minus 2^27 before pixman sees it, and empty rectangles are
 * filtered out first. The constructors and assignments always leave region_ initialised, so the
 * destructor's fini holds for every object, moved-from ones too. The const queries reach pixman's
 * non-const calls through const_cast.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/GdiTypes.h"

#include <algorithm>

namespace gdi {

namespace {
// pixman takes widths as 32-bit ints; keep coordinates inside the range it can add.
constexpr int kCoordLimit = 1 << 27;

int Clamp(int v)
{
    // With both ends clamped, right minus left is at most 2^28, so the width passed to pixman
    // stays within an int.
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}
} // namespace

win::RECT NormalizedRect(const win::RECT& r)
{
    // For example, {10, 5, 2, 8} becomes {2, 5, 10, 8}.
    return { std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
        std::max(r.top, r.bottom) };
}

bool IsRectEmpty(const win::RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

win::RECT IntersectRects(const win::RECT& a, const win::RECT& b)
{
    win::RECT r { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    // Disjoint or merely touching rectangles give an all-zero rect rather than an inverted one.
    if (IsRectEmpty(r))
        return {};
    return r;
}

Region::Region()
{
    pixman_region32_init(&region_);
}

Region::Region(const win::RECT& r)
{
    pixman_region32_init(&region_);
    SetRect(r);
}

Region::Region(const Region& other)
{
    pixman_region32_init(&region_);
    pixman_region32_copy(&region_, const_cast<pixman_region32_t*>(&other.region_));
}

Region::Region(Region&& other) noexcept
{
    pixman_region32_init(&region_);
    // The fresh empty region is swapped into other, so other stays initialised and its destructor
    // still frees it.
    std::swap(region_, other.region_);
    // pixman's empty region points at a shared static; swapping keeps both valid.
}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        pixman_region32_copy(&region_, const_cast<pixman_region32_t*>(&other.region_));
    return *this;
}

Region& Region::operator=(Region&& other) noexcept
{
    // This object's old contents move to other and are freed when other is destroyed or
    // reassigned.
    std::swap(region_, other.region_);
    return *this;
}

Region::~Region()
{
    pixman_region32_fini(&region_);
}

Region Region::FromRects(const std::vector<win::RECT>& rects)
{
    // pixman sorts and merges overlapping boxes in one pass, far cheaper than uniting them one
    // by one into a region that grows more complex with each.
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const auto& r : rects) {
        const win::RECT n = NormalizedRect(r);
        if (IsRectEmpty(n))
            continue;
        // Clamping can shrink a box to zero width, for example when left and right are both above
        // 2^27, so the size is checked again.
        const pixman_box32_t box { Clamp(n.left), Clamp(n.top), Clamp(n.right), Clamp(n.bottom) };
        if (box.x1 < box.x2 && box.y1 < box.y2)
            boxes.push_back(box);
    }
    Region result;
    if (boxes.empty())
        return result;
    // The result's constructor already initialised it, so it is finalised before init_rects builds
    // it again.
    pixman_region32_fini(&result.region_);
    pixman_region32_init_rects(&result.region_, boxes.data(), static_cast<int>(boxes.size()));
    return result;
}

bool Region::Empty() const
{
    return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&region_));
}

int Region::Kind() const
{
    const int n = RectCount();
    // The kind comes from the count of band rectangles, so a region that is a single box is
    // SIMPLEREGION.
    return n == 0 ? win::NULLREGION : n == 1 ? win::SIMPLEREGION : win::COMPLEXREGION;
}

win::RECT Region::Bounds() const
{
    // An empty region reports an all-zero rectangle rather than pixman's extents.
    if (Empty())
        return {};
    const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&region_));
    return { b->x1, b->y1, b->x2, b->y2 };
}

std::vector<win::RECT> Region::Rects() const
{
    int n = 0;
    const pixman_box32_t* boxes = Boxes(&n);
    std::vector<win::RECT> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back({ boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2 });
    return out;
}

int Region::RectCount() const
{
    return pixman_region32_n_rects(const_cast<pixman_region32_t*>(&region_));
}

bool Region::Contains(int x, int y) const
{
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&region_), x, y, nullptr);
}

bool Region::Intersects(const win::RECT& r) const
{
    const win::RECT n = NormalizedRect(r);
    if (IsRectEmpty(n))
        return false;
    pixman_box32_t box { Clamp(n.left), Clamp(n.top), Clamp(n.right), Clamp(n.bottom) };
    // Partial overlap counts as a hit; only PIXMAN_REGION_OUT gives false.
    return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&region_), &box)
        != PIXMAN_REGION_OUT;
}

bool operator==(const Region& a, const Region& b)
{
    return pixman_region32_equal(
        const_cast<pixman_region32_t*>(&a.region_), const_cast<pixman_region32_t*>(&b.region_));
}

void Region::Clear()
{
    pixman_region32_clear(&region_);
}

void Region::SetRect(const win::RECT& r)
{
    const win::RECT n = NormalizedRect(r);
    // The old storage is freed first. Both branches then re-initialise region_, so it is valid
    // afterwards.
    pixman_region32_fini(&region_);
    if (IsRectEmpty(n)) {
        pixman_region32_init(&region_);
        return;
    }
    const int l = Clamp(n.left), t = Clamp(n.top);
    pixman_region32_init_rect(&region_, l, t, static_cast<unsigned>(Clamp(n.right) - l),
        static_cast<unsigned>(Clamp(n.bottom) - t));
}

void Region::Offset(int dx, int dy)
{
    pixman_region32_translate(&region_, dx, dy);
}

void Region::Intersect(const Region& other)
{
    pixman_region32_intersect(&region_, &region_, const_cast<pixman_region32_t*>(&other.region_));
}

void Region::Intersect(const win::RECT& r)
{
    const win::RECT n = NormalizedRect(r);
    if (IsRectEmpty(n)) {
        // Intersecting with an empty rectangle leaves the region empty.
        Intersect(Region(n));
        return;
    }
    // Without a second region: pixman cuts by a box on the stack.
    const int l = Clamp(n.left), t = Clamp(n.top);
    pixman_region32_intersect_rect(&region_, &region_, l, t, static_cast<unsigned>(Clamp(n.right) - l),
        static_cast<unsigned>(Clamp(n.bottom) - t));
}

void Region::Unite(const Region& other)
{
    pixman_region32_union(&region_, &region_, const_cast<pixman_region32_t*>(&other.region_));
}

void Region::Unite(const win::RECT& r)
{
    const win::RECT n = NormalizedRect(r);
    // An empty rectangle adds nothing, so no temporary region is built.
    if (IsRectEmpty(n))
        return;
    Unite(Region(n));
}

void Region::Subtract(const Region& other)
{
    pixman_region32_subtract(&region_, &region_, const_cast<pixman_region32_t*>(&other.region_));
}

void Region::Subtract(const win::RECT& r)
{
    // Most rectangles taken away (a window's siblings) lie elsewhere.
    const win::RECT n = NormalizedRect(r);
    const pixman_box32_t* e = pixman_region32_extents(&region_);
    // A rectangle that misses the region's extents skips building a temporary region. The edges
    // are compared after clamping, so the test matches the box that region would get.
    if (Empty() || IsRectEmpty(n) || Clamp(n.right) <= e->x1 || Clamp(n.left) >= e->x2
        || Clamp(n.bottom) <= e->y1 || Clamp(n.top) >= e->y2)
        return;
    Subtract(Region(n));
}

void Region::Xor(const Region& other)
{
    // Works on copies as (this minus other) united with (other minus this), so passing *this as
    // other gives an empty region.
    Region a = *this;
    a.Subtract(other);
    Region b = other;
    b.Subtract(*this);
    a.Unite(b);
    *this = std::move(a);
}

const pixman_box32_t* Region::Boxes(int* count) const
{
    return pixman_region32_rectangles(const_cast<pixman_region32_t*>(&region_), count);
}

} // namespace gdi
