#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <memory>

namespace gdi {

// One pixel in the Windows DIB layout: bytes B, G, R, A in memory, i.e. 0xAARRGGBB as a
// little-endian 32-bit word.
using Pixel = uint32_t;

constexpr Pixel PixelFromColor(win::COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr win::COLORREF ColorFromPixel(Pixel p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// A 32-bit BGRA pixel buffer. Rows are reached through a signed pitch so that one class serves
// top-down storage (the default) and bottom-up DIB sections, whose first row in memory is the
// picture's last. The window system shares a surface as a top-level window's backing store.
class Surface {
public:
    enum class Order { TopDown, BottomUp };

    Surface(int width, int height, Order order = Order::TopDown);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Moving keeps the pixel buffer (and so the row pointers) in place.
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Order RowOrder() const { return order_; }
    // Bytes from one row to the next in picture order (negative for bottom-up storage).
    ptrdiff_t PitchBytes() const { return pitch_ * static_cast<ptrdiff_t>(sizeof(Pixel)); }
    // Bytes between consecutive rows in memory (always positive).
    size_t StrideBytes() const { return static_cast<size_t>(width_) * sizeof(Pixel); }
    // The first byte in memory (the top row for top-down storage, the bottom row otherwise).
    void* Bits() { return storage_.get(); }
    const void* Bits() const { return storage_.get(); }

    Pixel* Row(int y) { return top_ + y * pitch_; }
    const Pixel* Row(int y) const { return top_ + y * pitch_; }
    Pixel& At(int x, int y) { return Row(y)[x]; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    win::RECT Bounds() const { return { 0, 0, width_, height_ }; }

    void Fill(Pixel p);
    // Grows or shrinks the picture (the window system's backing store follows its window);
    // the kept part stays, new pixels are p.
    void Resize(int width, int height, Pixel p = 0);

private:
    void Layout();

    struct FreeStorage {
        void operator()(Pixel* p) const noexcept;
    };
    // Zeroed by the allocator: a large picture comes as untouched zero pages, so memory is taken
    // only where something is drawn (the screen's surface is mostly read for its colours).
    using Storage = std::unique_ptr<Pixel[], FreeStorage>;
    static Storage Allocate(size_t count);

    int width_;
    int height_;
    Order order_;
    Storage storage_;
    size_t count_ = 0;
    Pixel* top_ = nullptr;
    ptrdiff_t pitch_ = 0;
};

using SurfacePtr = std::shared_ptr<Surface>;

} // namespace gdi
