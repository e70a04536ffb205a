/*
 * Owns one zero-filled pixel buffer and maps picture rows onto it through top_ and a signed pitch_
 * that Layout derives from the row order. The constructor and Resize check the size, allocate, and
 * only then call Layout, so Row always reflects the current storage. Moves carry the buffer and
 * its row mapping across and leave the source at zero size.
 */
#include "platform/gdi/Surface.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace gdi {

namespace {
// Each side is at most 32768, so a buffer holds at most 2^30 pixels.
constexpr int kMaxSide = 1 << 15;
}

Surface::Surface(int width, int height, Order order)
    : width_(width)
    , height_(height)
    , order_(order)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw rtl::Exception("Surface size out of range");
    // The product is taken in size_t so that it cannot overflow int.
    count_ = static_cast<size_t>(width) * static_cast<size_t>(height);
    storage_ = Allocate(count_);
    Layout();
}

// The moved-from surface is left at zero size with a null top_.
Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0))
    , height_(std::exchange(other.height_, 0))
    , order_(other.order_)
    , storage_(std::move(other.storage_))
    , count_(std::exchange(other.count_, 0))
    , top_(std::exchange(other.top_, nullptr))
    , pitch_(other.pitch_)
{
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    order_ = other.order_;
    storage_ = std::move(other.storage_);
    count_ = std::exchange(other.count_, 0);
    top_ = std::exchange(other.top_, nullptr);
    pitch_ = other.pitch_;
    return *this;
}

void Surface::FreeStorage::operator()(Pixel* p) const noexcept
{
    std::free(p);
}

Surface::Storage Surface::Allocate(size_t count)
{
    // A zero-sized surface gets null storage and no allocation.
    if (count == 0)
        return {};
    auto* p = static_cast<Pixel*>(std::calloc(count, sizeof(Pixel)));
    if (!p)
        throw std::bad_alloc();
    return Storage(p);
}

void Surface::Layout()
{
    // Zero height takes the top-down branch, avoiding the (height - 1) offset going negative.
    if (order_ == Order::TopDown || height_ == 0) {
        top_ = storage_.get();
        pitch_ = width_;
    } else {
        // Width 4, height 3: top_ is base + 8 and pitch_ is -4, so Row(2) is base, the first row
        // in memory.
        top_ = storage_.get() + static_cast<ptrdiff_t>(height_ - 1) * width_;
        pitch_ = -static_cast<ptrdiff_t>(width_);
    }
}

void Surface::Fill(Pixel p)
{
    // Covers every pixel in memory order, so the row order does not matter.
    std::fill(storage_.get(), storage_.get() + count_, p);
}

void Surface::Resize(int width, int height, Pixel p)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw rtl::Exception("Surface size out of range");
    Surface other(width, height, order_);
    // Zero needs no fill, because calloc already cleared the buffer.
    if (p != 0)
        other.Fill(p);
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    // Only the overlap of the old and new sizes is copied, row by row through each surface's own
    // pitch.
    for (int y = 0; y < h; ++y)
        std::copy(Row(y), Row(y) + w, other.Row(y));
    width_ = width;
    height_ = height;
    storage_ = std::move(other.storage_);
    count_ = other.count_;
    // top_ still points into the old buffer until Layout recomputes it from the new storage.
    Layout();
}

} // namespace gdi
