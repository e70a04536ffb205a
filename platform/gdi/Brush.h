#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

namespace gdi {

class Brush : public GdiObject {
public:
    enum class Kind { Solid, Null, Hatched, Pattern, DcBrush, SysColor };

    static std::unique_ptr<Brush> Solid(win::COLORREF color);
    static std::unique_ptr<Brush> Null();
    static std::unique_ptr<Brush> Hatched(int hatch, win::COLORREF color);
    // A copy of the pattern bitmap's pixels; monochrome patterns take the text and background
    // colours of the DC they paint on.
    static std::unique_ptr<Brush> Pattern(const Surface& pattern, bool monochrome);
    static std::unique_ptr<Brush> DcBrush();
    static std::unique_ptr<Brush> SysColor(int index);

    win::DWORD Type() const override { return win::OBJ_BRUSH; }
    int Describe(int size, void* buffer) const override;

    Kind BrushKind() const { return kind_; }
    win::COLORREF Color() const { return color_; }
    int Hatch() const { return hatch_; }
    int SysColorIndex() const { return sysColor_; }
    const std::shared_ptr<const Surface>& PatternPixels() const { return pattern_; }
    bool MonochromePattern() const { return monoPattern_; }

private:
    Kind kind_ = Kind::Solid;
    win::COLORREF color_ = 0;
    int hatch_ = 0;
    int sysColor_ = -1;
    std::shared_ptr<const Surface> pattern_;
    bool monoPattern_ = false;
};

// The 8x8 hatch of HS_* style: row y's bits, bit 7 = leftmost pixel, 1 = hatch line.
uint8_t HatchRow(int hatch, int y);

} // namespace gdi

namespace win {

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logbrush);
// A brush that always paints the current value of a system colour.
HBRUSH GetSysColorBrush(int index);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);

// The "system colour index + 1" pseudo brushes that window classes and FillRect accept.
constexpr HBRUSH SysColorPseudoBrush(int colorIndex)
{
    return HBRUSH(static_cast<uintptr_t>(colorIndex + 1));
}

} // namespace win
