#include "bars/dxBarPainter.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarCommon.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Rects.h"
#include "platform/win/SysColors.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/SystemParameters.h"

#include <algorithm>

namespace bars {

namespace {

// A filled triangle in one colour; the pen and brush are deleted before returning.
void FillTriangle(win::HDC dc, const win::POINT (&points)[3], win::COLORREF color)
{
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    const win::HBRUSH brush = win::CreateSolidBrush(color);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
    win::Polygon(dc, points, 3);
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(brush);
    win::DeleteObject(pen);
}

// The position of the accelerator character once the "&" marks are removed, or -1.
int AcceleratorPosition(const std::string& text)
{
    int position = -1;
    int out = 0;
    for (size_t i = 0; i < text.size(); ++i, ++out) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i; // "&&" stands for one "&"
            continue;
        }
        if (i + 1 < text.size())
            position = out;
        --out;
    }
    return position;
}

// A caption drawn in the painter's text colours: once, or engraved (first colour one pixel right
// and down, then the second in place). Vertical captions are drawn with the rotated font the DC
// holds; their accelerator mark is a line drawn by hand, since the text engine underlines only
// horizontal text.
void DrawCaptionText(const TdxBarItemControlPainter* painter, TdxBarItemControl* control, win::HDC dc,
    const std::string& caption, win::RECT r, int alignment, bool enabled, bool selected, bool vertical,
    bool clip, bool flatAllowed)
{
    std::string text = caption;
    const win::RECT original = r;
    win::SetBkMode(dc, win::TRANSPARENT);
    win::UINT format = win::DT_SINGLELINE;
    win::HRGN savedClip;
    bool clipSaved = false;
    if (!clip)
        format |= win::DT_NOCLIP;
    else if (vertical) {
        format |= win::DT_NOCLIP;
        savedClip = win::CreateRectRgn(0, 0, 0, 0);
        if (win::GetClipRgn(dc, savedClip) != 1) {
            win::DeleteObject(savedClip);
            savedClip = win::HRGN();
        }
        clipSaved = true;
        win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    int offset = 0;
    int accelWidth = 0;
    int cy = 0;
    win::TEXTMETRIC metrics {};
    const int accel = vertical ? AcceleratorPosition(text) : -1;
    if (vertical) {
        win::GetTextMetricsA(dc, &metrics);
        if (accel >= 0) {
            text = GetTextOf(text);
            format |= win::DT_NOPREFIX;
        }
        win::SIZE extent {};
        win::GetTextExtentPoint32A(dc, text, static_cast<int>(text.size()), &extent);
        cy = extent.cy;
        const int length = r.bottom - r.top;
        offset = alignment == 1 ? (length - extent.cx) / 2 : alignment == 2 ? length - extent.cx : 0;
        win::OffsetRect(&r, (r.right - r.left + cy) / 2, offset);
        if (accel >= 0) {
            win::SIZE before {};
            win::GetTextExtentPoint32A(dc, text, accel, &before);
            offset += before.cx;
            win::SIZE letter {};
            win::GetTextExtentPoint32A(
                dc, std::string_view(text).substr(static_cast<size_t>(accel), 1), 1, &letter);
            accelWidth = letter.cx;
        }
    } else
        format |= static_cast<win::UINT>(alignment) | win::DT_VCENTER;

    auto accelLine = [&](int shift) {
        if (!vertical || accel < 0)
            return;
        const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::GetTextColor(dc));
        const win::HGDIOBJ old = win::SelectObject(dc, pen);
        const int x = (original.left + original.right - cy) / 2 + metrics.tmDescent - 2 + shift;
        const int y = original.top + offset + shift;
        win::MoveToEx(dc, x, y, nullptr);
        win::LineTo(dc, x, y + accelWidth);
        win::SelectObject(dc, old);
        win::DeleteObject(pen);
    };

    win::COLORREF first = 0;
    win::COLORREF second = 0;
    painter->GetTextColors(
        control, enabled, selected, painter->IsFlatItemText() && flatAllowed, first, second);
    win::SetTextColor(dc, first);
    if (second != first) {
        win::OffsetRect(&r, 1, 1);
        win::DrawTextA(dc, text, -1, &r, format);
        accelLine(1);
        win::OffsetRect(&r, -1, -1);
        win::SetTextColor(dc, second);
    }
    win::DrawTextA(dc, text, -1, &r, format);
    accelLine(0);
    if (clipSaved) {
        win::SelectClipRgn(dc, savedClip);
        if (savedClip)
            win::DeleteObject(savedClip);
    }
    win::SetBkMode(dc, win::OPAQUE);
}

} // namespace

using P = TdxBarItemControlPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

const TdxBarItemControlPainter* TdxBarItemControlPainter::Painter()
{
    static const TdxBarItemControlPainter painter;
    return &painter;
}

int TdxBarItemControlPainter::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    const int width = (manager->LargeIcons() ? 2 : 1) * manager->ButtonArrowWidth();
    return width % 2 == 0 ? width + 1 : width;
}

int TdxBarItemControlPainter::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    return manager->LargeButtonArrowWidth();
}

void P::DrawGlyphBorder(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/,
    RECT /*r*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/,
    bool /*pressed*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void P::DrawGlyphCheckMark(
    TdxBarItemControl* /*control*/, HDC /*dc*/, int /*x*/, int /*y*/, int /*size*/) const
{
}

void P::DrawGlyphEmptyImage(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, bool fits,
    TdxBarPaintType paintType, bool selected, bool down, bool pressed) const
{
    RECT cell = r;
    if (fits)
        win::InflateRect(&cell, -1, -1);
    if (!IsNativeBackground())
        DrawBackground(control, dc, cell, brush, pressed || down || selected || NonRecentOf(control));
    if (paintType == ptMenu && down) {
        const int size = FontSizeOf(control) < 16 ? 1 : 2;
        DrawGlyphCheckMark(
            control, dc, (r.left + r.right - 9 * size) / 2, (r.top + r.bottom - 7 * size) / 2, size);
    }
}

void P::DrawGlyphImage(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/,
    RECT /*r*/, const RECT& /*glyphRect*/, vcl::TBitmap* /*glyph*/, vcl::TCustomImageList* /*images*/,
    int /*imageIndex*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/,
    bool /*flagSix*/, bool /*dropDown*/, TdxBarPaintType /*paintType*/) const
{
}

void P::DrawItemArrow(
    HDC dc, const RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat) const
{
    bars::DrawItemArrow(dc, r, arrowType, enabled, selected, flat);
}

void P::DrawLargeItemArrow(
    HDC dc, const RECT& r, TdxArrowType arrowType, int size, bool selected, bool enabled, bool flat) const
{
    bars::DrawLargeItemArrow(dc, r, arrowType, size, selected, enabled, flat);
}

void P::GetEditColors(TdxBarItemControl* /*control*/, COLORREF& /*textColor*/, COLORREF& /*bkColor*/) const {
}

TColor P::GetFadedColor(TCustomdxBarControl* barControl) const
{
    const TdxBarManager* manager = barControl ? barControl->BarManager() : nullptr;
    if (!manager || !manager->MakeDisabledImagesFaded())
        return vcl::clNone;
    return lookandfeel::GetMiddleRGB(vcl::clBtnShadow, vcl::clWhite, 70);
}

void P::GetTextColors(TdxBarItemControl* control, bool enabled, bool selected, bool flat, COLORREF& first,
    COLORREF& second) const
{
    (void)control;
    if (enabled) {
        first = win::GetSysColor(selected && !flat ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_BTNTEXT);
        second = first;
    } else if (selected || flat) {
        first = second = win::GetSysColor(win::COLOR_GRAYTEXT);
    } else {
        first = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
        second = win::GetSysColor(win::COLOR_BTNSHADOW);
    }
}

bool P::IsMenuItem(TdxBarItemControl* /*control*/) const
{
    return false;
}

bool P::BarIsBarSmall(TdxBarControl* bar, const RECT& r) const
{
    (void)bar;
    return r.bottom - r.top < 17;
}

COLORREF P::BarCaptionBkColor(TdxBarControl* bar, bool active) const
{
    (void)bar;
    return win::GetSysColor(active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION);
}

COLORREF P::BarCaptionColor(TdxBarControl* bar, bool active) const
{
    (void)bar;
    return win::GetSysColor(active ? win::COLOR_CAPTIONTEXT : win::COLOR_INACTIVECAPTIONTEXT);
}

COLORREF P::BarMarkArrowColor(TdxBarControl* bar, TdxBarMarkState state) const
{
    (void)bar;
    (void)state;
    return win::GetSysColor(win::COLOR_CAPTIONTEXT);
}

void P::BarDrawGrip(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const { }

void P::BarDrawMarkArrow(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const { }

void P::BarDrawMarkAtPos(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, int /*position*/) const { }

void P::BarDrawMarkBackground(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMarkElements(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const { }

void P::BarOffsetFloatingBarCaption(TdxBarControl* /*bar*/, int& /*x*/, RECT& /*r*/) const { }

int P::GetDrawMarkElementColor(TdxBarControl* bar) const
{
    (void)bar;
    return win::COLOR_BTNTEXT;
}

void P::ComboControlDrawOneArrow(
    TdxBarItemControl* control, HDC dc, int x, int y, int size, int colorIndex) const
{
    (void)control;
    const win::POINT points[3] = { { x, y }, { x + size - 1, y }, { x + size / 2, y + size / 2 } };
    FillTriangle(dc, points, win::GetSysColor(colorIndex));
}

void P::SubMenuControlDrawArrow(TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool up) const
{
    if (!subMenu)
        return;
    const int t = subMenu->TextSize();
    const int s = t / 3 - 1;
    const int cx = subMenu->ClientWidth() / 2; // no side bar yet
    // No expand mark yet: the down arrow sits at the bottom of the client area.
    (void)r;
    const int y = up ? (t - s) / 2 + s - 1 : subMenu->ClientHeight() - (t - s) / 2 - s;
    const int tip = up ? y - (s - 1) : y + s - 1;
    const win::POINT points[3] = { { cx - (s - 1), y }, { cx + s - 1, y }, { cx, tip } };
    FillTriangle(dc, points, win::GetSysColor(win::COLOR_BTNTEXT));
    // The arrow is clipped out so that the background painted next leaves it intact.
    win::POINT grown[3] = { points[0], points[1], points[2] };
    if (up) {
        grown[0].x -= 1;
        grown[0].y += 1;
        grown[1].x += 2;
        grown[1].y += 1;
        grown[2].y -= 1;
    } else {
        grown[1].x += 1;
        grown[2].y += 1;
    }
    const win::HRGN region = win::CreatePolygonRgn(grown, 3, win::WINDING);
    win::ExtSelectClipRgn(dc, region, win::RGN_DIFF);
    win::DeleteObject(region);
}

void P::SubMenuControlDrawMark(
    TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, const RECT& /*r*/, bool /*selected*/) const
{
}

void P::EditOffsetInteriorRect(RECT& /*r*/) const { }

void P::DateNavigatorDrawButtonCaption(
    HDC dc, const RECT& r, int offset, const std::string& caption, bool opaque) const
{
    win::SIZE extent {};
    win::GetTextExtentPoint32A(dc, caption, static_cast<int>(caption.size()), &extent);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
    win::SetBkColor(dc, win::GetSysColor(win::COLOR_BTNFACE));
    const int oldMode = opaque ? win::GetBkMode(dc) : win::SetBkMode(dc, win::TRANSPARENT);
    win::ExtTextOutA(dc, (r.left + r.right - extent.cx) / 2 + offset,
        (r.top + r.bottom - extent.cy) / 2 + offset, win::ETO_CLIPPED | (opaque ? win::ETO_OPAQUE : 0), &r,
        caption);
    win::SetBkMode(dc, oldMode);
}

void P::DrawBackground(TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool solid) const
{
    (void)control;
    // Background bitmaps of bar windows are not drawn yet: a plain fill shows the brush.
    (void)solid;
    win::FillRect(dc, &r, brush);
}

void P::DrawBackgroundFrameRect(
    TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool solid) const
{
    (void)control;
    (void)solid;
    win::FrameRect(dc, &r, brush);
}

void P::DrawDisabledShadowRect(TdxBarItemControl* control, HDC dc, const RECT& r) const
{
    (void)control;
    win::FillRect(dc, &r, win::SysColorPseudoBrush(win::COLOR_BTNSHADOW));
}

void P::DrawGlyph(TdxBarItemControl* /*control*/, const RECT& /*r*/, const RECT* /*backgroundRect*/,
    TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/,
    bool /*ownSize*/, bool /*flagSix*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void P::DrawGlyphAndBkgnd(TdxBarItemControl* /*control*/, const RECT& /*r*/, const RECT& /*glyphRect*/,
    TdxBarPaintType /*paintType*/, vcl::TBitmap* /*glyph*/, vcl::TCustomImageList* /*images*/,
    int /*imageIndex*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/,
    bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void P::DrawGlyphAndTextInSubMenu(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*selected*/,
    bool /*showGlyph*/, bool /*down*/) const
{
}

void P::DrawItemText(TdxBarItemControl* control, HDC dc, const std::string& text, RECT r, int alignment,
    bool enabled, bool selected, bool vertical, bool clip, bool flatAllowed) const
{
    DrawCaptionText(this, control, dc, text, r, alignment, enabled, selected, vertical, clip, flatAllowed);
}

void P::DrawLowered(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const { }

void P::DrawStaticBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth, TdxBarStaticBorderStyle style) const
{
    (void)control;
    switch (style) {
    case sbsNone:
        return;
    case sbsBump:
        win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
        win::InflateRect(&r, -1, -1);
        win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
        win::InflateRect(&r, -1, -1);
        return;
    case sbsLowered:
        win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
        break;
    case sbsRaised:
        win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
        break;
    case sbsEtched:
        win::DrawEdge(dc, &r, win::EDGE_ETCHED, win::BF_RECT);
        break;
    }
    win::InflateRect(&r, -borderWidth, -borderWidth);
}

void P::FrameAndFillRect(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*enabled*/,
    bool /*selected*/, bool /*down*/) const
{
}

void P::GetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*enabled*/,
    bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

HBRUSH P::GlyphBkgndBrush(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/,
    bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/,
    bool /*dropDown*/) const
{
    return HBRUSH();
}

int P::GlyphDownShift(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::GlyphDrawDownedShift(TdxBarItemControl* /*control*/, bool /*down*/) const
{
    return 0;
}

int P::LoweredBorderSize(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::TextAreaOffset(TdxBarItemControl* control) const
{
    return IsInSubMenu(control) ? TextSizeOf(control) + 1 : 0;
}

int P::BorderSizeX() const
{
    return win::GetSystemMetrics(win::SM_CXFRAME);
}

int P::BorderSizeY() const
{
    return win::GetSystemMetrics(win::SM_CYFRAME);
}

void P::DockControlFillBackground(TdxDockControl* dock, HDC dc, const RECT& r, const RECT& origin,
    const RECT& third, HBRUSH brush, TColor color) const
{
    (void)dock;
    (void)third;
    FillRectWithBackground(dc, r, origin, brush, color, nullptr);
}

bool P::BarChildrenHaveShadows(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

HBRUSH P::BarControlOwnerBrush(TdxBarManager* /*manager*/) const
{
    return HBRUSH();
}

void P::BarDrawDockedBackground(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/,
    const RECT& /*origin*/, HBRUSH /*brush*/, TColor /*color*/) const
{
}

void P::BarDrawFloatingBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& origin,
    HBRUSH brush, TColor color) const
{
    (void)barControl; // the manager has no bar background bitmap yet
    FillRectWithBackground(dc, r, origin, brush, color, nullptr);
}

void P::BarDrawOwnerLink(TCustomdxBarControl* /*barControl*/, HDC /*dc*/) const { }

bool P::BarHasShadow(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

HBRUSH P::BarToolbarBrush(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return win::GetSysColorBrush(win::COLOR_BTNFACE);
}

HBRUSH P::BarToolbarBrushEx(TCustomdxBarControl* barControl) const
{
    return BarToolbarBrush(barControl);
}

HBRUSH P::BarToolbarDownedBrush(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return PatternBrush();
}

HBRUSH P::BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return win::GetSysColorBrush(win::COLOR_BTNFACE);
}

HBRUSH P::BarToolbarSelBrush(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return win::GetSysColorBrush(win::COLOR_HIGHLIGHT);
}

int P::ComboBoxArrowWidth(TCustomdxBarControl* barControl, HDC dc, int charWidth) const
{
    (void)barControl;
    (void)dc;
    return 2 * charWidth - 1;
}

int P::EditBorderSize(HDC dc) const
{
    (void)dc;
    return 6;
}

int P::EditTextSize(TCustomdxBarControl* barControl, HDC dc, int textHeight) const
{
    (void)barControl;
    return EditBorderSize(dc) + textHeight;
}

int P::BarBeginGroupSideSize() const
{
    return (BarBeginGroupSize() - 2) / 2;
}

void P::BarBorderPaintSizes(TdxBarControl* bar, RECT& r) const
{
    (void)bar;
    const int b = BarBorderSize();
    r = RECT { b, b, b, b };
}

void P::BarBorderSizes(TdxBar* bar, TdxBarDockingStyle style, RECT& r) const
{
    (void)bar;
    (void)style;
    r = RECT { 2, 2, 2, 2 };
}

int P::BarCaptionAreaSize() const
{
    return BarCaptionSize() + 1;
}

void P::BarCaptionFillBackground(TdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    (void)bar;
    win::FillRect(dc, &r, brush);
}

int P::BarCaptionSize() const
{
    win::NONCLIENTMETRICS metrics;
    win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.iSmCaptionHeight;
}

win::SIZE P::BarCloseButtonSize() const
{
    return win::SIZE { BarCaptionSize(), BarCaptionSize() };
}

void P::BarDrawBeginGroup(
    TdxBarControl* /*bar*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, bool /*horizontalLine*/) const
{
}

void P::BarDrawCaptionElement(TdxBarControl* /*bar*/, HDC /*dc*/, RECT /*r*/, TdxBarMarkState /*state*/) const
{
}

void P::BarDrawCloseButton(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const { }

void P::BarDrawDockedBarBorder(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawFloatingBarBorder(
    TdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*r*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawFloatingBarCaption(
    TdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*captionRect*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMark(TdxBarControl* bar, HDC dc, const RECT& r) const
{
    BarDrawMarkArrow(bar, dc, r);
}

void P::BarDrawMarks(TdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const
{
    BarDrawMarkBackground(bar, dc, r, brush);
    BarDrawMarkElements(bar, dc, r);
}

void P::BarDrawMDIButton(TdxBarControl* /*bar*/, TdxBarMDIButton /*button*/, bool /*selected*/,
    bool /*pressed*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::BarDrawStatusBarGrip(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const {
}

void P::BarDrawStatusBarTopBorder(
    TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

RECT P::BarMarkRect(TdxBarControl* bar) const
{
    return BarMarkItemRect(bar);
}

RECT P::BarMarkItemRect(TdxBarControl* /*bar*/) const
{
    return RECT {};
}

void P::BarMarkRectInvalidate(TdxBarControl* /*bar*/) const { }

void P::StatusBarFillBackground(TdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin,
    const RECT& third, HBRUSH brush, TColor color) const
{
    (void)bar;
    (void)third;
    FillRectWithBackground(dc, r, origin, brush, color, nullptr);
}

win::SIZE P::StatusBarGripSize(TdxBarManager* manager) const
{
    (void)manager;
    return win::SIZE { win::GetSystemMetrics(win::SM_CXHSCROLL), win::GetSystemMetrics(win::SM_CYHSCROLL) };
}

int P::StatusBarTopBorderSize(TdxBarManager* /*manager*/) const
{
    return 2;
}

HBRUSH P::BarToolbarBrushEx2(TCustomdxBarControl* barControl) const
{
    return BarToolbarBrushEx(barControl);
}

void P::DrawQuickCustItemFrame(
    TdxBarItemControl* control, HDC dc, RECT& cell, RECT& rest, bool selected) const
{
    (void)control;
    (void)dc;
    (void)selected;
    cell.right = cell.left + (cell.bottom - cell.top);
    rest.left = cell.right;
}

void P::DrawQuickCustItemFrameSelected(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*cell*/,
    const RECT& /*rest*/, bool /*selected*/) const
{
}

void P::CorrectButtonControlDefaultHeight(int& /*height*/) const { }

void P::CorrectButtonControlDefaultWidth(TdxBarItemControl* /*control*/, int& /*width*/) const { }

void P::DrawButtonControlArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/,
    int /*colorIndex*/, bool /*selected*/, bool /*pressed*/, bool /*droppedDown*/, bool /*dropDownEnabled*/,
    bool /*hasDropDownMenu*/, TdxBarPaintType /*paintType*/) const
{
}

void P::OffsetCaptionBounds(TdxBarItemControl* /*control*/, bool /*pressed*/, RECT& /*r*/) const { }

void P::OffsetEllipsisBounds(TdxBarItemControl* /*control*/, bool /*pressed*/, RECT& /*r*/) const { }

void P::ComboControlDrawArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, bool /*selected*/,
    TdxBarPaintType /*paintType*/) const
{
}

void P::ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
    bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const
{
    GetArrowParams(control, paintType, enabled, selected, droppedDown, brush, colorIndex);
}

void P::DropDownListBoxDrawBorder(TdxBarManager* /*manager*/, HDC /*dc*/, const RECT& /*r*/) const { }

int P::SubItemControlCaptionOffset(TdxBarItemControl* control) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    return bar ? -bar->Canvas()->Font()->Height() / 2 : 0;
}

int P::SubItemControlDefaultHeight(TdxBarItemControl* control) const
{
    // Menus: one text line. Toolbar sizes follow the toolbar windows.
    return TextSizeOf(control);
}

int P::SubItemControlDefaultWidth(TdxBarItemControl* control) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (!bar)
        return 0;
    win::SIZE extent {};
    const std::string text = GetTextOf(CaptionOf(control));
    win::GetTextExtentPoint32A(bar->Canvas()->Handle(), text, static_cast<int>(text.size()), &extent);
    return extent.cx + 2 * bar->TextSize() + 3;
}

void P::SubItemControlDraw(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down, TdxBarPaintType paintType) const
{
    if (paintType != ptMenu)
        return; // toolbars draw their sub items once toolbar windows exist
    RECT entry = r;
    DrawGlyphAndTextInSubMenu(control, dc, entry, selected, true, false);
    (void)down;
    const int arrowSize = ArrowSizeOf(control);
    r.left = r.right - TextSizeOf(control) + arrowSize;
    DrawLargeItemArrow(dc, r, atRight, arrowSize, selected, EnabledOf(control), false);
}

int P::SubMenuControlArrowsOffset() const
{
    return 2;
}

int P::SubMenuControlBeginGroupSize() const
{
    return 10;
}

int P::SubMenuControlBorderSize() const
{
    return 3;
}

void P::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize, int& dropDownArrowWidth,
    int& markHeight, int& normalItemHeight) const
{
    dropDownArrowWidth = (textSize / 4) * 3 + 1;
    // The mark height is measured in the sub-menu's canvas.
    (void)subMenu;
    (void)markHeight;
    normalItemHeight = 19;
}

void P::SubMenuControlCalcRect(
    TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const
{
    // Not detachable yet: entries start two pixels inside the client area.
    r = RECT { 2, 2, subMenu ? subMenu->ClientWidth() - 2 : 2, 2 };
    if (!position)
        heightLimit = subMenu ? subMenu->ClientHeight() - 2 : 0;
    else {
        position->x = 0;
        heightLimit = 2147483647;
    }
}

void P::SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const
{
    if (!size)
        return;
    size->x = size->x == 0 ? 100 : size->x + 6;
    if (extent.top <= 2 && subMenu)
        extent.top += subMenu->TextSize();
    size->y = extent.top + 4;
}

int P::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* /*subMenu*/) const
{
    return 0;
}

void P::SubMenuControlDrawArrowsArea(
    TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, HBRUSH /*brush*/, int /*visibleCount*/) const
{
}

void P::SubMenuControlDrawBackground(
    TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, HBRUSH brush, TColor color) const
{
    (void)subMenu; // menus have no background bitmap yet
    FillRectWithBackground(dc, r, r, brush, color, nullptr);
}

void P::SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    (void)subMenu;
    const HBRUSH face = win::SysColorPseudoBrush(win::COLOR_BTNFACE);
    const RECT left { r.left, r.top, r.left + 1, r.bottom - 1 };
    const RECT top { r.left + 1, r.top, r.right - 1, r.top + 1 };
    win::FillRect(dc, &left, face);
    win::FillRect(dc, &top, face);
    win::DrawEdge(dc, &r, win::BDR_RAISEDOUTER, win::BF_RIGHT | win::BF_BOTTOM);
}

void P::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const
{
    (void)subMenu;
    win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, brush);
}

void P::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT /*r*/) const { }

void P::SubMenuControlDrawBeginGroup(
    TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const
{
    (void)subMenu;
    const int indent = SubMenuBeginGroupIndent();
    const HBRUSH brush = SubMenuControlToolbarItemsBrush(subMenu);
    const int k = NonRecentOf(control) ? 1 : 0;
    RECT band { r.left, r.top - SubMenuControlBeginGroupSize(), r.right, r.top };
    const int left = band.left - k * offset;
    const int right = band.right + 2 * k;
    const RECT parts[4]
        = { { left, band.top, right, band.top + 4 }, { left, band.bottom - 4, right, band.bottom },
              { left, band.top + 4, band.left + indent, band.bottom - 4 },
              { band.right - indent, band.top + 4, right, band.bottom - 4 } };
    for (const RECT& part : parts)
        DrawBackground(control, dc, part, brush, false);
    win::InflateRect(&band, -indent, -4);
    win::DrawEdge(dc, &band, win::EDGE_ETCHED, win::BF_TOP);
}

void P::SubMenuControlDrawItemFrame(TdxBarSubMenuControl* /*subMenu*/, TdxBarItemControl* /*control*/,
    HDC /*dc*/, const RECT& /*r*/, int /*index*/, int /*indent*/) const
{
}

bool P::SubMenuControlIsOffsetRecentGroupNeeded() const
{
    return false;
}

int P::SubMenuControlMarkArrowSize(TdxBarSubMenuControl* subMenu, int height) const
{
    (void)subMenu;
    return (height - 6) / 2;
}

int P::SubMenuControlMarkRectOffset() const
{
    return 1;
}

void P::SubMenuControlOffsetDetachCaptionRect(RECT& r) const
{
    win::InflateRect(&r, -3, -3);
}

void P::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* /*subMenu*/, HBRUSH& /*brush*/) const { }

HBRUSH P::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const
{
    (void)subMenu;
    return win::SysColorPseudoBrush(win::COLOR_BTNFACE);
}

void P::EditDrawInterior(TdxBarEditControl* /*control*/, TdxBarEdit* /*item*/, vcl::TCanvas* /*canvas*/,
    const RECT& /*r*/, TdxBarItemLink* /*link*/) const
{
}

void P::CustomComboDrawItem(TdxBarCustomCombo* /*combo*/, vcl::TCanvas* /*canvas*/, int /*index*/,
    const RECT& /*r*/, unsigned /*state*/, bool /*flag*/) const
{
}

int P::EditControlCaptionWidth(TdxBarEditControl* control, int textWidth) const
{
    (void)control;
    return textWidth + 6;
}

void P::EditControlDrawBorder(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/,
    TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void P::EditControlDrawCaption(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/,
    TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void P::EditControlDrawTextField(
    TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, bool /*flag*/) const
{
}

unsigned P::EditControlES_Style() const
{
    return win::ES_AUTOHSCROLL;
}

void P::EditControlPrepareEditWnd(TdxBarEditControl* /*control*/, win::HWND /*editWnd*/) const { }

void P::EditControlUpdateWndText(TdxBarEditControl* control, win::HWND editWnd, bool flag) const
{
    (void)control;
    (void)flag;
    win::SendMessage(editWnd, win::EM_SETSEL, 0, -1);
}

void P::ColorComboDrawCustomButton(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/,
    RECT& /*buttonRect*/, bool /*selected*/, bool /*pressed*/) const
{
}

void P::SysPanelCalcSize(vcl::TWinControl* /*popup*/, RECT& /*r*/, lookandfeel::TdxCorner& /*corner*/,
    TdxBarItem* /*item*/, bool /*showSysPanel*/) const
{
}

void P::SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
    RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const
{
    dxBarPopupNCPaint(
        popup, showSysPanel, false, closeButtonHot, closeButtonPressed, closeButtonRect, gripRect, corner);
}

int P::SysPanelSize() const
{
    return lookandfeel::dxDropDownNCHeight();
}

void P::DateNavigatorDrawButton(
    TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const
{
    (void)item;
    int shift = 0;
    if (pressed) {
        win::DrawFrameControl(dc, &r, win::DFC_BUTTON, win::DFCS_BUTTONPUSH | win::DFCS_PUSHED);
        shift = 1;
    } else {
        auto line = [&](int color, std::initializer_list<win::POINT> points) {
            const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(color));
            const win::HGDIOBJ old = win::SelectObject(dc, pen);
            auto p = points.begin();
            win::MoveToEx(dc, p->x, p->y, nullptr);
            for (++p; p != points.end(); ++p)
                win::LineTo(dc, p->x, p->y);
            win::SelectObject(dc, old);
            win::DeleteObject(pen);
        };
        line(win::COLOR_BTNTEXT,
            { { r.left, r.bottom - 1 }, { r.right - 1, r.bottom - 1 }, { r.right - 1, r.top } });
        line(win::COLOR_BTNFACE, { { r.right - 1, r.top }, { r.left, r.top }, { r.left, r.bottom - 1 } });
        line(win::COLOR_BTNSHADOW,
            { { r.left + 1, r.bottom - 2 }, { r.right - 2, r.bottom - 2 }, { r.right - 2, r.top + 1 } });
        line(win::COLOR_BTNHIGHLIGHT,
            { { r.left + 1, r.bottom - 3 }, { r.left + 1, r.top + 1 }, { r.right - 2, r.top + 1 } });
        win::SetPixel(dc, r.right - 2, r.top + 1, win::GetSysColor(win::COLOR_BTNFACE));
    }
    win::InflateRect(&r, -2, -2);
    DateNavigatorDrawButtonCaption(dc, r, shift, caption, true);
}

TColor P::DateNavigatorHeaderColor() const
{
    return vcl::clBtnFace;
}

void P::SpinEditControlDrawButton(TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/,
    int /*arrowWidth*/, int /*arrowHeight*/, int /*upPartHeight*/, bool /*selected*/,
    TdxBarSpinEditButton /*button*/, TdxBarSpinEditButton /*activeButton*/, bool /*pressed*/) const
{
    // Spin edits are drawn once the edit item controls exist.
}

void P::SpinEditControlDrawFrame(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const { }

COLORREF P::ProgressControlBarBrushColor() const
{
    return win::GetSysColor(win::COLOR_HIGHLIGHT);
}

int P::ProgressControlBarHeight(TdxBarItemControl* control) const
{
    (void)control;
    return 12;
}

void P::ProgressControlDrawBar(TdxBarItemControl* control, HDC dc, const RECT& r, TColor color,
    TdxBarPaintType paintType, bool solid, int position, int min, int max) const
{
    const bool vertical = paintType == ptVert;
    const int lo = vertical ? r.top : r.left;
    const int hi = vertical ? r.bottom : r.right;
    // A range of zero width (Min = Max) shows an empty bar instead of dividing by zero.
    const int end
        = max == min ? lo : std::clamp(lo + rtl::MulDiv(hi - lo, position - min, max - min), lo, hi);
    auto part = [&](int from, int to) {
        return vertical ? RECT { r.left, from, r.right, to } : RECT { from, r.top, to, r.bottom };
    };
    const HBRUSH background = BarToolbarBrush(nullptr);
    const win::HBRUSH bar = win::CreateSolidBrush(vcl::ColorToRGB(color));
    if (solid) {
        const RECT filled = part(lo, end);
        win::FillRect(dc, &filled, bar);
    } else {
        const int block = std::max(1, rtl::MulDiv(vertical ? r.right - r.left : r.bottom - r.top, 2, 3));
        for (int at = lo; at < end;) {
            const RECT filled = part(at, std::min(at + block, end));
            win::FillRect(dc, &filled, bar);
            at = std::min(at + block, end);
            const RECT gap = part(at, std::min(at + 2, end));
            DrawBackground(control, dc, gap, background, false);
            at = std::min(at + 2, end);
        }
    }
    const RECT rest = part(end, hi);
    DrawBackground(control, dc, rest, background, false);
    win::DeleteObject(bar);
}

int P::ProgressControlIndent(TdxBarItemControl* /*control*/) const
{
    return 0;
}

HBRUSH P::InPlaceSubItemControlBrush() const
{
    return win::GetSysColorBrush(win::COLOR_BTNSHADOW);
}

void P::InPlaceSubItemControlDrawInMenu(
    TdxBarItemControl* /*control*/, HDC /*dc*/, bool /*selected*/, bool /*expanded*/, RECT /*r*/) const
{
}
void P::SpinEditControlDrawOneArrow(
    HDC dc, int x, int y, int width, int /*height*/, int colorIndex, TdxBarSpinEditButton button)
{
    const int d = button == sbUp ? 1 : -1;
    const win::POINT points[3] = { { x, y }, { x + width - 1, y }, { x + width / 2, y - (width * d) / 2 } };
    FillTriangle(dc, points, win::GetSysColor(colorIndex));
}

} // namespace bars
