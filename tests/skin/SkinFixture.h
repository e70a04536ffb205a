#pragma once

// Helpers for the skinned-control tests: pictures of the bitmap table as surfaces, and sheets
// that lay several pictures out for a golden file.

#include "platform/gdi/Surface.h"
#include "platform/vcl/Bitmap.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace skintest {

inline std::unique_ptr<gdi::Surface> SurfaceOf(vcl::TBitmap& bitmap)
{
    auto out = std::make_unique<gdi::Surface>(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            out->At(x, y) = row[x] | 0xFF000000;
    }
    return out;
}

// Pictures in rows on a light background, each magnified `scale` times.
class Sheet {
public:
    Sheet(int width, int scale, uint32_t background = 0xFFF4F4F4)
        : width_(width)
        , scale_(scale)
        , background_(background)
    {
    }
    void Add(const gdi::Surface& picture)
    {
        const int w = picture.Width() * scale_, h = picture.Height() * scale_;
        if (x_ > gap && x_ + w > width_) {
            x_ = gap;
            y_ += rowHeight_ + gap;
            rowHeight_ = 0;
        }
        items_.push_back({ x_, y_, &picture });
        x_ += w + gap;
        rowHeight_ = std::max(rowHeight_, h);
    }
    // Starts a new row.
    void Break()
    {
        x_ = width_ + 1;
    }
    std::unique_ptr<gdi::Surface> Render() const
    {
        auto out = std::make_unique<gdi::Surface>(width_, y_ + rowHeight_ + gap);
        out->Fill(background_);
        for (const Item& it : items_)
            for (int y = 0; y < it.picture->Height() * scale_; ++y)
                for (int x = 0; x < it.picture->Width() * scale_; ++x)
                    out->At(it.x + x, it.y + y) = it.picture->At(x / scale_, y / scale_) | 0xFF000000;
        return out;
    }

private:
    static constexpr int gap = 6;
    struct Item {
        int x, y;
        const gdi::Surface* picture;
    };
    int width_, scale_;
    uint32_t background_;
    int x_ = gap, y_ = gap, rowHeight_ = 0;
    std::vector<Item> items_;
};

} // namespace skintest
