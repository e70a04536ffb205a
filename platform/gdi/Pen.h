#pragma once

#include "platform/gdi/GdiObject.h"

#include <vector>

namespace gdi {

class Pen : public GdiObject {
public:
    // style: PS_* with the end-cap, join and type bits; width in logical units (0 = one pixel).
    Pen(int style, int width, win::COLORREF color, bool extended = false);
    static std::unique_ptr<Pen> DcPen();

    win::DWORD Type() const override { return extended_ ? win::OBJ_EXTPEN : win::OBJ_PEN; }
    int Describe(int size, void* buffer) const override;

    int Style() const { return style_ & win::PS_STYLE_MASK; }
    int FullStyle() const { return style_; }
    int Width() const { return width_; }
    win::COLORREF Color() const { return color_; }
    bool IsDcPen() const { return dcPen_; }
    bool IsNull() const { return Style() == win::PS_NULL; }
    // On/off run lengths in pixels of the dash style (empty: solid).
    const std::vector<int>& Dashes() const { return dashes_; }
    void SetUserStyle(std::vector<int> dashes) { dashes_ = std::move(dashes); }

private:
    int style_;
    int width_;
    win::COLORREF color_;
    bool extended_;
    bool dcPen_ = false;
    std::vector<int> dashes_;
};

} // namespace gdi

namespace win {

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logpen);
// Solid-colour brushes only; PS_USERSTYLE takes styleCount run lengths.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF GetDCPenColor(HDC dc);

} // namespace win
