/*
 * Reads sizes, margins and colours from the visual-styles theme, and draws the XP look's small
 * close button and size grips. Each query opens the theme of its object type through
 * lookandfeel::OpenTheme. The part-size, content and colour queries fall back to zero sizes, the
 * whole rectangle or system colours when the theme call fails. The drawing routines take a
 * rectangle by reference and narrow it to the part they drew. MemoryDc gives the grip drawings
 * off-screen bitmaps that live only until the drawing routine returns.
 */
#include "bars/BarXPLook.h"

#include "lookandfeel/dxUxTheme.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Edit.h"
#include "platform/base/SysColors.h"
#include "platform/win/Paint.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/UxTheme.h"

namespace bars {

using lookandfeel::coBottomLeft;
using lookandfeel::coBottomRight;
using lookandfeel::coTopLeft;
using lookandfeel::coTopRight;
using lookandfeel::TdxCorner;

namespace {

// Only the size query uses this state; drawing picks its own state from hot and pressed.
constexpr int kSmallCloseButtonState = 1;

// A memory DC with a bitmap of its own, released on leaving.
class MemoryDc {
public:
    // With mono set the bitmap has one bit per pixel, for use as a mask; otherwise it matches the
    // format of `like`.
    MemoryDc(win::HDC like, int width, int height, bool mono = false)
        : dc_(win::CreateCompatibleDC(like))
        , bitmap_(mono ? win::CreateBitmap(width, height, 1, 1, nullptr)
                       : win::CreateCompatibleBitmap(like, width, height))
        , old_(win::SelectObject(dc_, bitmap_))
    {
    }
    // The bitmap is selected out before the DC is deleted and the bitmap freed, because a selected
    // bitmap cannot be deleted.
    ~MemoryDc()
    {
        win::SelectObject(dc_, old_);
        win::DeleteDC(dc_);
        win::DeleteObject(bitmap_);
    }
    // Copying is disabled so that only one object ever releases the DC and the bitmap.
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    win::HDC Dc() const { return dc_; }

private:
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

bool IsRight(TdxCorner c)
{
    return c == coTopRight || c == coBottomRight;
}

bool IsBottom(TdxCorner c)
{
    return c == coBottomLeft || c == coBottomRight;
}

} // namespace

win::SIZE GetXPPartSize(
    lookandfeel::TdxThemedObjectType type, int part, int state, win::HDC dc, win::THEMESIZE kind)
{
    // A null dc means measuring on the screen DC, which is fetched here and released before
    // returning.
    const bool screen = !dc;
    if (screen)
        dc = win::GetDC(win::HWND());
    win::SIZE size {};
    // A failed query gives a zero size rather than whatever the call wrote.
    if (!win::SUCCEEDED(lookandfeel::GetThemePartSize(lookandfeel::OpenTheme(type), dc, part, state, kind, size)))
        size = {};
    if (screen)
        win::ReleaseDC(win::HWND(), dc);
    return size;
}

win::RECT GetXPContentRect100(lookandfeel::TdxThemedObjectType type, int part, int state, win::HDC dc)
{
    const bool screen = !dc;
    if (screen)
        dc = win::GetDC(win::HWND());
    // Drawing on a 100x100 square makes the content rectangle read as margins. For example,
    // content (3, 3, 97, 97) means a 3-pixel margin on each side, and on failure the whole square
    // means no margins.
    const win::RECT bounds { 0, 0, 100, 100 };
    win::RECT content = bounds;
    if (!win::SUCCEEDED(lookandfeel::GetThemeBackgroundContentRect(
            lookandfeel::OpenTheme(type), dc, part, state, bounds, content)))
        content = bounds;
    if (screen)
        win::ReleaseDC(win::HWND(), dc);
    return content;
}

int GetXPEditState(const vcl::TCustomEdit* edit)
{
    // Disabled is tested first, so a disabled read-only edit reports ETS_DISABLED.
    if (!edit->Enabled())
        return win::ETS_DISABLED;
    if (edit->ReadOnly())
        return win::ETS_READONLY;
    return win::ETS_NORMAL;
}

vcl::TColor GetXPEditFillColor(lookandfeel::HTHEME theme, int state)
{
    vcl::TColor result = vcl::clWindow;
    win::COLORREF c = 0;
    // Only the disabled state reads the theme's fill colour; any other state, or a failed query,
    // keeps clWindow.
    if (state == win::ETS_DISABLED
        && win::SUCCEEDED(lookandfeel::GetThemeColor(theme, win::EP_EDITTEXT, state, win::TMT_FILLCOLOR, c)))
        result = static_cast<vcl::TColor>(c);
    return result;
}

vcl::TColor GetXPEditTextColor(lookandfeel::HTHEME theme, int state)
{
    win::COLORREF c = 0;
    if (win::SUCCEEDED(lookandfeel::GetThemeColor(theme, win::EP_EDITTEXT, state, win::TMT_TEXTCOLOR, c)))
        return static_cast<vcl::TColor>(c);
    // Without a theme colour, disabled text is gray and every other state uses the window text
    // colour.
    return state == win::ETS_DISABLED ? vcl::clGrayText : vcl::clWindowText;
}

vcl::TColor GetXPToolbarFillColor()
{
    win::COLORREF c = 0;
    if (win::SUCCEEDED(lookandfeel::GetThemeColor(
            lookandfeel::OpenTheme(lookandfeel::totToolBar), 0, 0, win::TMT_FILLCOLOR, c)))
        return static_cast<vcl::TColor>(c);
    // Used when the toolbar theme gives no fill colour.
    return vcl::clBtnFace;
}

win::SIZE GetXPCloseButtonSize(win::HDC dc)
{
    win::SIZE size {};
    lookandfeel::GetThemePartSize(lookandfeel::OpenTheme(lookandfeel::totWindow), dc,
        win::WP_SMALLCLOSEBUTTON, kSmallCloseButtonState, win::TS_TRUE, size);
    return size;
}

void DrawXPCloseButton(win::HDC dc, win::RECT& r, bool hot, TdxCorner corner, bool pressed)
{
    // States 1, 2 and 3 are passed for normal, hot and pressed, and pressed wins over hot.
    const int state = pressed ? 3 : hot ? 2 : 1;
    const win::SIZE size = GetXPCloseButtonSize(dc);
    const int height = r.bottom - r.top;
    // The button is centred vertically in r. For example, a height of 20 and a 13-pixel button
    // give an offset of 3, since (20 - 13) / 2 rounds down. A button taller than r gets offset 0.
    const int offset = height > size.cy ? (height - size.cy) / 2 : 0;
    // For a right-hand corner the button sits at r's left, inset by the offset; otherwise it sits
    // at r's right.
    const int left = IsRight(corner) ? r.left + offset : r.right - offset - size.cx;
    r = { left, r.top + offset, left + size.cx, r.top + offset + size.cy };
    // The button face is filled under the themed image so that the image's transparent parts show
    // the face colour.
    win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNFACE));
    lookandfeel::DrawThemeBackground(
        lookandfeel::OpenTheme(lookandfeel::totWindow), dc, win::WP_SMALLCLOSEBUTTON, state, &r, nullptr);
}

win::SIZE GetXPSizeGripSize(win::HDC dc)
{
    win::SIZE size {};
    lookandfeel::GetThemePartSize(
        lookandfeel::OpenTheme(lookandfeel::totScrollBar), dc, win::SBP_SIZEBOX, 1, win::TS_TRUE, size);
    // Two pixels are added to each dimension of the themed part.
    return { size.cx + 2, size.cy + 2 };
}

void DrawXPSizeGrip(win::HDC dc, win::RECT& r, TdxCorner corner)
{
    const win::SIZE size = GetXPSizeGripSize(dc);
    // The strip is one pixel wider than the grip size. For example, a 15x15 themed part gives a
    // size of 17x17 and a rectangle of 18x17.
    const int w = size.cx + 1;
    if (IsRight(corner))
        r.left = r.right - w;
    else
        r.right = r.left + w;
    if (IsBottom(corner))
        r.top = r.bottom - size.cy;
    else
        r.bottom = r.top + size.cy;
    win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNFACE));

    // The themed part is drawn two pixels smaller than the strip in each direction; a strip too
    // small for that gets only the face fill.
    const int bw = r.right - r.left - 2;
    const int bh = r.bottom - r.top - 2;
    if (bw <= 0 || bh <= 0)
        return;
    MemoryDc grip(dc, bw, bh);
    const win::RECT all { 0, 0, bw, bh };
    win::FillRect(grip.Dc(), &all, win::GetSysColorBrush(win::COLOR_BTNFACE));
    lookandfeel::DrawThemeBackground(
        lookandfeel::OpenTheme(lookandfeel::totScrollBar), grip.Dc(), win::SBP_SIZEBOX, 1, &all, nullptr);
    // The part sits in the corner's square; the image is mirrored so that it points into it.
    const bool left = !IsRight(corner);
    const bool top = !IsBottom(corner);
    // StretchBlt with a negative width or height mirrors the image from the given edge. For
    // example, on a left corner with r.left = 0 and bw = 16, x = 16 and width -16 cover columns 0
    // to 15 mirrored.
    const int x = left ? r.left + bw : r.right - bw;
    const int y = top ? r.top + bh : r.bottom - bh;
    win::StretchBlt(dc, x, y, left ? -bw : bw, top ? -bh : bh, grip.Dc(), 0, 0, bw, bh, win::SRCCOPY);
}

void DrawTransparentSizeGrip(win::HDC dc, const win::RECT& r)
{
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return;
    // copy keeps the pixels r already shows, taken before anything is drawn over them.
    MemoryDc copy(dc, w, h);
    win::BitBlt(copy.Dc(), 0, 0, w, h, dc, r.left, r.top, win::SRCCOPY);
    MemoryDc grip(dc, w, h);
    win::RECT all { 0, 0, w, h };
    // The classic grip is drawn on a bitmap of its own. A colour-to-monochrome BitBlt then sets a
    // mask bit to 1 where a pixel equals the background colour (button face) and to 0 everywhere
    // else.
    win::DrawFrameControl(grip.Dc(), &all, win::DFC_SCROLL, win::DFCS_SCROLLSIZEGRIP);
    MemoryDc mask(dc, w, h, true);
    win::SetBkColor(grip.Dc(), win::GetSysColor(win::COLOR_BTNFACE));
    win::BitBlt(mask.Dc(), 0, 0, w, h, grip.Dc(), 0, 0, win::SRCCOPY);

    // The text and background colours are set to black and white so that the mask expands to exact
    // all-zero and all-one pixels in the blits that follow.
    win::SetTextColor(copy.Dc(), win::RGB(0, 0, 0));
    win::SetBkColor(copy.Dc(), win::RGB(255, 255, 255));
    // MERGEPAINT ORs the inverted mask into the copy, which turns white every pixel where the grip
    // draws.
    win::BitBlt(copy.Dc(), 0, 0, w, h, mask.Dc(), 0, 0, win::MERGEPAINT);
    win::SetTextColor(grip.Dc(), win::RGB(0, 0, 0));
    win::SetBkColor(grip.Dc(), win::RGB(255, 255, 255));
    win::BitBlt(grip.Dc(), 0, 0, w, h, mask.Dc(), 0, 0, 0x00EE0086);
    // ANDing the two gives the old background where the mask marked button face and the grip
    // everywhere else.
    win::BitBlt(copy.Dc(), 0, 0, w, h, grip.Dc(), 0, 0, win::SRCAND);
    win::BitBlt(dc, r.left, r.top, w, h, copy.Dc(), 0, 0, win::SRCCOPY);
}

} // namespace bars
