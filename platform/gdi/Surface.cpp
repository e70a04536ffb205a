#include "platform/gdi/Surface.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace gdi {

namespace {
constexpr int kMaxSide = 1 << 15;
}

Surface::Surface(int width, int height, Order order)
    : width_(width)
    , height_(height)
    , order_(order)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw rtl::Exception("Surface size out of range");
    storage_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    Layout();
}

void Surface::Layout()
{
    if (order_ == Order::TopDown || height_ == 0) {
        top_ = storage_.data();
        pitch_ = width_;
    } else {
        top_ = storage_.data() + static_cast<ptrdiff_t>(height_ - 1) * width_;
        pitch_ = -static_cast<ptrdiff_t>(width_);
    }
}

void Surface::Fill(Pixel p)
{
    std::fill(storage_.begin(), storage_.end(), p);
}

void Surface::Resize(int width, int height, Pixel p)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw rtl::Exception("Surface size out of range");
    Surface other(width, height, order_);
    other.Fill(p);
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    for (int y = 0; y < h; ++y)
        std::copy(Row(y), Row(y) + w, other.Row(y));
    width_ = width;
    height_ = height;
    storage_ = std::move(other.storage_);
    Layout();
}

} // namespace gdi
