/*
 * Lays out, hit-tests and paints a top-level window's caption. LayoutCaption takes a snapshot of
 * the window's styles and size under the window lock. It then hands them to LayoutCaptionIn, which
 * places the close, maximise, minimise and help buttons from the right edge and the icon at the
 * left. CaptionHitTest and PaintCaption read only that layout, plus the pressed hit code, so a
 * click lands on what was drawn. DrawCaption reuses the same layout for a caller's rectangle, with
 * DC_SMALLCAP choosing the tool-window sizes.
 */
#include "platform/win/Caption.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gradient.h"
#include "platform/gdi/Icon.h"
#include "platform/win/Menus.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/UxTheme.h"
#include "platform/win/WindowSystem.h"

namespace win {

using namespace detail;

namespace {

// Inclusive of zero width or height, so a default-constructed RECT counts as empty; the layout
// relies on this to mark absent parts.
bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The thickness of the frame around the caption.
SIZE FrameOf(DWORD style, DWORD ex)
{
    // The first matching style wins: a sizing frame beats a dialog frame, which beats a thin
    // border; with none of them the frame is zero.
    if (style & WS_THICKFRAME)
        return { GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME) };
    if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
        return { GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME) };
    if (style & WS_BORDER)
        return { GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER) };
    return {};
}

bool Grayed(HMENU menu, UINT command)
{
    // A null menu reads as state 0, and an item missing from the menu returns -1; both leave the
    // command not greyed.
    const UINT state = menu ? GetMenuState(menu, command, MF_BYCOMMAND) : 0;
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

COLORREF Colour(int index)
{
    return GetSysColor(index);
}

void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to)
{
    TRIVERTEX v[2];
    // Each 8-bit channel moves into the high byte of the 16-bit TRIVERTEX channel (0xff becomes
    // 0xff00); alpha is opaque.
    v[0] = { r.left, r.top, static_cast<COLOR16>(GetRValue(from) << 8),
        static_cast<COLOR16>(GetGValue(from) << 8), static_cast<COLOR16>(GetBValue(from) << 8), 0xff00 };
    v[1] = { r.right, r.bottom, static_cast<COLOR16>(GetRValue(to) << 8),
        static_cast<COLOR16>(GetGValue(to) << 8), static_cast<COLOR16>(GetBValue(to) << 8), 0xff00 };
    GRADIENT_RECT mesh { 0, 1 };
    // GRADIENT_FILL_RECT_H blends horizontally: `from` at the left edge and `to` at the right.
    GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
}

} // namespace

namespace detail {

HICON CaptionIcon(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return HICON();
    if (w->smallIcon)
        return w->smallIcon;
    if (w->bigIcon)
        return w->bigIcon;
    return w->cls ? w->cls->icon : HICON();
}

CaptionLayout LayoutCaptionIn(HWND hwnd, const RECT& bar, DWORD style, DWORD ex)
{
    CaptionLayout c;
    c.bar = bar;
    c.small = ex & WS_EX_TOOLWINDOW;
    c.zoomed = style & WS_MAXIMIZE;
    c.iconic = style & WS_MINIMIZE;
    // Without a system menu the caption has no buttons and no icon, only the bar.
    if (!(style & WS_SYSMENU))
        return c;
    const int height = bar.bottom - bar.top;
    // Classic buttons: two pixels in from the bar's edges, the minimise and maximise pair
    // touching, two pixels between the pair and the close button.
    const int bw = c.small ? GetSystemMetrics(SM_CXSMSIZE) : GetSystemMetrics(SM_CXSIZE) - 2;
    // Example with a bar 300 wide and 18 high, and SM_CXSIZE taken as 18: bw = 16 and bh = 14, so
    // close is {282,2,298,16}. Max is {264,...,280} and min is {248,...,264}.
    const int bh = height - 4;
    const int top = bar.top + 2;
    int right = bar.right - 2;
    c.close = { right - bw, top, right, top + bh };
    right = c.close.left - 2;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    c.closeEnabled = !Grayed(menu, SC_CLOSE);
    // Both boxes are laid out when either style is present; the missing one is only disabled. Tool
    // windows get neither, and help appears only when there is no min/max pair.
    if (!c.small && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        c.max = { right - bw, top, right, top + bh };
        c.min = { c.max.left - bw, top, c.max.left, top + bh };
        right = c.min.left - 2;
        c.maxEnabled = (style & WS_MAXIMIZEBOX) != 0;
        // A minimised window's minimise button cannot minimise again, so it is disabled.
        c.minEnabled = (style & WS_MINIMIZEBOX) != 0 && !c.iconic;
    } else if (!c.small && (ex & WS_EX_CONTEXTHELP)) {
        c.help = { right - bw, top, right, top + bh };
    }
    // Dialog-modal frames and tool windows show no icon, even when one is set.
    if (!c.small && !(ex & WS_EX_DLGMODALFRAME) && CaptionIcon(hwnd)) {
        const int size = GetSystemMetrics(SM_CXSMICON);
        const int y = bar.top + (height - size) / 2;
        c.icon = { bar.left + 2, y, bar.left + 2 + size, y + size };
    }
    return c;
}

CaptionLayout LayoutCaption(HWND hwnd)
{
    DWORD style = 0, ex = 0;
    RECT rect {};
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return {};
        style = w->style;
        ex = w->exStyle;
        // Window coordinates: the origin is the window's top-left corner, not the screen.
        rect = { 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top };
    }
    // Both bits of WS_CAPTION (border and dialog frame) must be set; anything less has no caption.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return {};
    const SIZE f = FrameOf(style, ex);
    const int h = (ex & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    // The caption's last line belongs to the frame.
    const RECT bar { rect.left + f.cx, rect.top + f.cy, rect.right - f.cx, rect.top + f.cy + h - 1 };
    return LayoutCaptionIn(hwnd, bar, style, ex);
}

LRESULT CaptionHitTest(const CaptionLayout& c, POINT p)
{
    if (Empty(c.bar) || !PtInRect(&c.bar, p))
        return HTNOWHERE;
    // Between and around the buttons the bar is caption: a button is hit only on its face.
    if (PtInRect(&c.close, p))
        return HTCLOSE;
    if (PtInRect(&c.max, p))
        return HTMAXBUTTON;
    if (PtInRect(&c.min, p))
        return HTMINBUTTON;
    if (PtInRect(&c.help, p))
        return HTHELP;
    // Everything in the bar left of the icon's right edge, margins included, opens the system
    // menu.
    if (!Empty(c.icon) && p.x < c.icon.right)
        return HTSYSMENU;
    return HTCAPTION;
}

void PaintCaption(HWND hwnd, HDC dc, const CaptionLayout& c, UINT flags, LRESULT pressed)
{
    if (Empty(c.bar))
        return;
    const bool active = flags & DC_ACTIVE;
    // With visual styles on, the caption and its buttons are the style's parts.
    HTHEME theme = IsAppThemed() ? OpenThemeData(hwnd, "Window") : HTHEME();
    const int captionPart = c.small ? WP_SMALLCAPTION : WP_CAPTION;
    const int captionState = active ? CS_ACTIVE : CS_INACTIVE;
    COLORREF textColour = Colour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    // The theme's text colour replaces the system caption-text colour only when the theme supplies
    // one.
    if (theme) {
        DrawThemeBackground(theme, dc, captionPart, captionState, &c.bar, nullptr);
        GetThemeColor(theme, captionPart, captionState, TMT_TEXTCOLOR, &textColour);
    } else if (flags & DC_GRADIENT) {
        FillGradient(dc, c.bar, Colour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION),
            Colour(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION));
    } else {
        FillRect(dc, &c.bar, SysColorPseudoBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    }

    // Themed captions leave a wider left margin; an icon then pushes the text to 2 pixels past it.
    int textLeft = c.bar.left + (theme ? 4 : 2);
    if ((flags & DC_ICON) && !Empty(c.icon)) {
        DrawIconEx(dc, c.icon.left, c.icon.top, CaptionIcon(hwnd), c.icon.right - c.icon.left,
            c.icon.bottom - c.icon.top, 0, HBRUSH(), DI_NORMAL);
        textLeft = c.icon.right + 2;
    }
    int textRight = c.bar.right - 2;
    if (flags & DC_BUTTONS) {
        auto button = [&](const RECT& r, UINT kind, int part, bool enabled, LRESULT hit) {
            if (Empty(r))
                return;
            // A disabled button never shows pressed, even while its hit code is the one held.
            const bool down = pressed == hit && enabled;
            if (theme) {
                DrawThemeBackground(theme, dc, part,
                    !enabled   ? CBS_DISABLED
                        : down ? CBS_PUSHED
                               : CBS_NORMAL,
                    &r, nullptr);
            } else {
                RECT face = r;
                DrawFrameControl(
                    dc, &face, DFC_CAPTION, kind | (down ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
            }
            // The text stops 2 pixels short of the leftmost button drawn; without DC_BUTTONS it
            // runs to the bar's right margin.
            textRight = std::min(textRight, static_cast<int>(r.left) - 2);
        };
        // A maximised or minimised window shows a restore glyph on its maximise button; only a
        // minimised one shows it on minimise too.
        const bool restore = c.zoomed || c.iconic;
        button(c.close, DFCS_CAPTIONCLOSE, c.small ? WP_SMALLCLOSEBUTTON : WP_CLOSEBUTTON, c.closeEnabled,
            HTCLOSE);
        button(c.max, restore ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX,
            restore ? WP_RESTOREBUTTON : WP_MAXBUTTON, c.maxEnabled, HTMAXBUTTON);
        button(c.min, c.iconic ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN,
            c.iconic ? WP_RESTOREBUTTON : WP_MINBUTTON, c.minEnabled, HTMINBUTTON);
        button(c.help, DFCS_CAPTIONHELP, WP_HELPBUTTON, true, HTHELP);
    }
    // The theme handle is closed before the text is drawn; the text colour was already read from
    // it.
    if (theme)
        CloseThemeData(theme);
    if (!(flags & DC_TEXT))
        return;
    std::string text;
    {
        // The text is copied under the lock and drawn after releasing it.
        Lock lock;
        if (Window* w = Find(hwnd))
            text = w->text;
    }
    // Empty text, or no room left between the icon and the buttons, draws no text.
    if (text.empty() || textRight <= textLeft)
        return;
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirect(c.small ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
    const int saved = SaveDC(dc);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    RECT r { textLeft, c.bar.top, textRight, c.bar.bottom };
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    // RestoreDC takes the new font back out of the DC before it is deleted.
    RestoreDC(dc, saved);
    DeleteObject(font);
}

} // namespace detail

BOOL DrawCaption(HWND hwnd, HDC dc, const RECT* rect, UINT flags)
{
    // A null DC or rectangle, or an unknown window, fails with FALSE and draws nothing.
    if (!dc || !rect)
        return FALSE;
    DWORD style = 0, ex = 0;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return FALSE;
        style = w->style;
        ex = w->exStyle;
    }
    // DC_SMALLCAP decides the tool-window layout either way, overriding the window's own extended
    // style.
    if (flags & DC_SMALLCAP)
        ex |= WS_EX_TOOLWINDOW;
    else
        ex &= ~WS_EX_TOOLWINDOW;
    CaptionLayout c = LayoutCaptionIn(hwnd, *rect, style, ex);
    // Clearing the icon slot also lets the text start at the bar's left margin.
    if (!(flags & DC_ICON))
        c.icon = {};
    PaintCaption(hwnd, dc, c, flags, HTNOWHERE);
    return TRUE;
}

} // namespace win
