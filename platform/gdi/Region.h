#pragma once

#include "platform/base/Types.h"

#include <pixman.h>

#include <vector>

namespace gdi {

// A set of pixels as y-x banded rectangles (right and bottom exclusive), backed by pixman.
class Region {
public:
    Region();
    explicit Region(const win::RECT& r);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    static Region FromRects(const std::vector<win::RECT>& rects);

    bool Empty() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    win::RECT Bounds() const;
    std::vector<win::RECT> Rects() const;
    int RectCount() const;
    bool Contains(int x, int y) const;
    bool Intersects(const win::RECT& r) const;
    friend bool operator==(const Region& a, const Region& b);

    void Clear();
    void SetRect(const win::RECT& r);
    void Offset(int dx, int dy);
    void Intersect(const Region& other);
    void Intersect(const win::RECT& r);
    void Unite(const Region& other);
    void Unite(const win::RECT& r);
    void Subtract(const Region& other);
    void Subtract(const win::RECT& r);
    void Xor(const Region& other);

    // The rectangles of the band(s) crossing row y, in x order (pointer into the region).
    const pixman_box32_t* Boxes(int* count) const;

    pixman_region32_t* Raw() { return &region_; }
    const pixman_region32_t* Raw() const { return &region_; }

private:
    pixman_region32_t region_;
};

// A normalised copy: left <= right, top <= bottom.
win::RECT NormalizedRect(const win::RECT& r);
bool IsRectEmpty(const win::RECT& r);
win::RECT IntersectRects(const win::RECT& a, const win::RECT& b);

} // namespace gdi
