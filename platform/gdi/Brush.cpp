/*
 * Creates Brush objects of each kind and provides the Win32 creators, which register a brush in
 * ObjectTable and return its handle. The factories keep only the low 24 bits of a colour. A
 * pattern brush takes its own copy of the bitmap's pixels. Describe reports a brush as a LOGBRUSH
 * through DescribeRecord. HatchRow supplies the 8x8 bit rows for each hatch style, and
 * GetSysColorBrush caches one stock brush per system colour index.
 */
#include "platform/gdi/Brush.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SysColor.h"
#include "platform/base/Kernel.h"

#include <array>
#include <map>

namespace gdi {

std::unique_ptr<Brush> Brush::Solid(win::COLORREF color)
{
    auto b = std::make_unique<Brush>();
    b->kind_ = Kind::Solid;
    // The mask drops the top byte, so 0x02FF0000 is stored as 0x00FF0000.
    b->color_ = color & 0x00FFFFFF;
    return b;
}

std::unique_ptr<Brush> Brush::Null()
{
    auto b = std::make_unique<Brush>();
    b->kind_ = Kind::Null;
    return b;
}

std::unique_ptr<Brush> Brush::Hatched(int hatch, win::COLORREF color)
{
    auto b = std::make_unique<Brush>();
    b->kind_ = Kind::Hatched;
    b->hatch_ = hatch;
    b->color_ = color & 0x00FFFFFF;
    return b;
}

std::unique_ptr<Brush> Brush::Pattern(const Surface& pattern, bool monochrome)
{
    // A deep copy, row by row, so later drawing on the source bitmap does not change the brush.
    auto copy = std::make_shared<Surface>(pattern.Width(), pattern.Height());
    for (int y = 0; y < pattern.Height(); ++y)
        std::copy(pattern.Row(y), pattern.Row(y) + pattern.Width(), copy->Row(y));
    auto b = std::make_unique<Brush>();
    b->kind_ = Kind::Pattern;
    b->pattern_ = std::move(copy);
    b->monoPattern_ = monochrome;
    return b;
}

std::unique_ptr<Brush> Brush::DcBrush()
{
    auto b = std::make_unique<Brush>();
    b->kind_ = Kind::DcBrush;
    return b;
}

std::unique_ptr<Brush> Brush::SysColor(int index)
{
    auto b = std::make_unique<Brush>();
    b->kind_ = Kind::SysColor;
    b->sysColor_ = index;
    return b;
}

// Fills a LOGBRUSH that matches the brush kind and hands it to DescribeRecord, which deals with
// the caller's buffer size.
int Brush::Describe(int size, void* buffer) const
{
    win::LOGBRUSH lb;
    switch (kind_) {
    case Kind::Solid:
    case Kind::DcBrush:
        lb.lbStyle = win::BS_SOLID;
        lb.lbColor = color_;
        break;
    case Kind::SysColor:
        lb.lbStyle = win::BS_SOLID;
        // A system colour brush looks up its colour when asked, so it reports the current value of
        // that system colour.
        lb.lbColor = SysColorRef(sysColor_);
        break;
    case Kind::Null:
        lb.lbStyle = win::BS_NULL;
        break;
    case Kind::Hatched:
        lb.lbStyle = win::BS_HATCHED;
        lb.lbColor = color_;
        lb.lbHatch = static_cast<win::ULONG_PTR>(hatch_);
        break;
    case Kind::Pattern:
        lb.lbStyle = win::BS_PATTERN;
        break;
    }
    return DescribeRecord(&lb, sizeof lb, size, buffer);
}

uint8_t HatchRow(int hatch, int y)
{
    // Any row index wraps onto the 8-row tile; y = 9 gives row 1.
    y &= 7;
    switch (hatch) {
    case win::HS_HORIZONTAL:
        return y == 7 ? 0xFF : 0x00;
    case win::HS_VERTICAL:
        return 0x01; // rightmost column
    case win::HS_FDIAGONAL: // top-left to bottom-right: "\"
        // The line starts at the leftmost bit in row 0 and moves one pixel right per row; row 3
        // gives 0x10.
        return static_cast<uint8_t>(0x80 >> y);
    case win::HS_BDIAGONAL: // bottom-left to top-right: "/"
        // The line starts at the rightmost bit in row 0 and reaches the leftmost bit, 0x80, in row
        // 7.
        return static_cast<uint8_t>(0x01 << y);
    case win::HS_CROSS:
        // The horizontal line in row 7 combined with the vertical line in the rightmost column.
        return y == 7 ? 0xFF : 0x01;
    case win::HS_DIAGCROSS:
        // Both diagonals together; row 3 gives 0x10 | 0x08 = 0x18.
        return static_cast<uint8_t>((0x80 >> y) | (0x01 << y));
    default:
        // An unknown style draws no hatch lines.
        return 0;
    }
}

} // namespace gdi

namespace win {

HBRUSH CreateSolidBrush(COLORREF color)
{
    return HBRUSH(gdi::ObjectTable::Add(gdi::Brush::Solid(color)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    // The HS_* values form one continuous range, so checking the two ends rejects every other
    // value.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return HBRUSH(gdi::ObjectTable::Add(gdi::Brush::Hatched(hatch, color)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto* bmp = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap);
    // A missing bitmap or a bitmap with no pixels cannot form a pattern.
    if (!bmp || bmp->Pixels().Width() == 0 || bmp->Pixels().Height() == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    return HBRUSH(gdi::ObjectTable::Add(gdi::Brush::Pattern(bmp->Pixels(), bmp->Monochrome())));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        // The null style returns the shared stock null brush instead of creating a new object.
        return HBRUSH(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        // For BS_PATTERN, lbHatch holds the bitmap handle.
        return CreatePatternBrush(HBITMAP(static_cast<uintptr_t>(lb->lbHatch)));
    default:
        SetLastError(ERROR_NOT_SUPPORTED);
        return {};
    }
}

HBRUSH GetSysColorBrush(int index)
{
    // The cache lives for the whole process and keeps one handle per index.
    static std::map<int, HBRUSH> brushes;
    if (index < 0 || index >= gdi::kSysColorCount)
        return {};
    HBRUSH& b = brushes[index];
    // On first use the map entry is an empty handle. The brush is also rebuilt whenever the cached
    // handle no longer finds an object.
    if (!gdi::ObjectTable::Find(b)) {
        auto brush = gdi::Brush::SysColor(index);
        // The brush is marked as stock before it is added to the table.
        gdi::ObjectTable::MarkStock(*brush);
        b = HBRUSH(gdi::ObjectTable::Add(std::move(brush)));
    }
    return b;
}

} // namespace win
