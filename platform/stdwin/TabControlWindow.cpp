/*
 * Implements the tab control class. Each window's TabControl state (tabs, selection, focus, font,
 * image list, size settings) lives in the WindowStates map from WM_NCCREATE to WM_NCDESTROY, and
 * TabProc answers the TCM_ messages from it. Geometry is never stored: Layout measures each
 * caption with the current font and places the tabs in one row, and both painting and hit testing
 * start from that layout, widening the selected tab by 2 pixels on each side and raising it by 2.
 * Clicks and left/right arrows go through UserSelect, which asks and then tells the parent;
 * TCM_SETCURSEL changes the selection without notifying.
 */
#include "platform/stdwin/TabControlWindow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Text.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/stdwin/WindowStates.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/TabControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vcl {

namespace {

constexpr int kRowTop = 2; // the unselected tabs stand this far below the top
constexpr int kTabPadding = 6; // left and right of the caption
constexpr int kDisplayMargin = 4; // from the window's edges to the display area

// image indexes the control's image list, with -1 meaning none; param is the caller's value,
// stored and handed back by TCM_GETITEM without change.
struct Tab {
    std::string text;
    int image = -1;
    win::LPARAM param = 0;
};

// selected and focused are tab indices or -1, and insertions and deletions shift them to stay on
// the same tab. A fixedWidth or fixedHeight of 0 means "measure". minWidth is a floor on every
// tab's width.
struct TabControl {
    std::vector<Tab> tabs;
    int selected = -1;
    int focused = -1;
    win::HFONT font;
    win::HIMAGELIST images;
    int fixedWidth = 0;
    int fixedHeight = 0;
    int minWidth = 0;
    bool hasFocus = false;
};

// Falls back to the stock GUI font when no WM_SETFONT has supplied one, so measuring and painting
// agree.
win::HFONT FontOf(const TabControl& t)
{
    return t.font ? t.font : win::HFONT(win::GetStockObject(win::DEFAULT_GUI_FONT).raw());
}

// Uses a memory DC compatible with the screen so that measuring works outside painting. An empty
// caption is measured as "Ay" to get a line height that covers ascenders and descenders, and its
// width is then reported as 0; TabHeight relies on this to get the text height alone.
win::SIZE MeasureTab(const TabControl& t, const std::string& text)
{
    win::SIZE size { 0, 0 };
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    const win::HGDIOBJ old = win::SelectObject(dc, FontOf(t));
    win::GetTextExtentPoint32(dc, text.empty() ? std::string_view("Ay") : std::string_view(text),
        text.empty() ? 2 : static_cast<int>(text.size()), &size);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    if (text.empty())
        size.cx = 0;
    return size;
}

// Drops the '&' mnemonic markers so that measured widths match the text DrawText shows. "Sa&ve"
// becomes "Save", "&&" becomes one '&', and a trailing '&' is kept.
std::string WithoutPrefix(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Returns the image list's icon width, or 0 when there is no list or its size cannot be read.
int ImageWidth(const TabControl& t)
{
    int w = 0, h = 0;
    if (t.images && win::ImageList_GetIconSize(t.images, &w, &h))
        return w;
    return 0;
}

// A fixed height from TCM_SETITEMSIZE wins. Otherwise the height is the taller of the text line
// and the icons, plus 5: a 13-pixel font with 16-pixel icons gives 21.
int TabHeight(const TabControl& t)
{
    if (t.fixedHeight > 0)
        return t.fixedHeight;
    int imageHeight = 0, w = 0;
    if (t.images)
        win::ImageList_GetIconSize(t.images, &w, &imageHeight);
    return std::max(MeasureTab(t, "").cy, imageHeight) + 5;
}

// The tabs' rectangles in their unselected places, in one row from the left.
std::vector<win::RECT> Layout(win::HWND hwnd, const TabControl& t)
{
    const auto style = static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
    std::vector<win::RECT> rects;
    const int h = TabHeight(t);
    int x = 2;
    for (const Tab& tab : t.tabs) {
        int w;
        if ((style & win::TCS_FIXEDWIDTH) && t.fixedWidth > 0) {
            w = t.fixedWidth;
        } else {
            w = MeasureTab(t, WithoutPrefix(tab.text)).cx + 2 * kTabPadding;
            if (t.images && tab.image >= 0)
                w += ImageWidth(t) + 3;
        }
        w = std::max(w, t.minWidth);
        rects.push_back({ x, kRowTop, x + w, kRowTop + h });
        x += w;
    }
    return rects;
}

// Insets a window rectangle to the area below the tabs: 4 pixels at the sides and bottom, and the
// row offset plus the tab height plus 4 at the top.
win::RECT DisplayRect(const TabControl& t, win::RECT r)
{
    return { r.left + kDisplayMargin, r.top + kRowTop + TabHeight(t) + kDisplayMargin,
        r.right - kDisplayMargin, r.bottom - kDisplayMargin };
}

// Tests the tabs in index order, with the selected tab enlarged as PaintTabs draws it. Where the
// selected tab's widened edge overlaps a neighbour, the lower index is found first and wins. The
// icon part is judged on x alone, as the tab's left padding plus the icon width.
int HitTest(win::HWND hwnd, const TabControl& t, win::POINT p, win::UINT* flags)
{
    const auto rects = Layout(hwnd, t);
    for (size_t i = 0; i < rects.size(); ++i) {
        win::RECT r = rects[i];
        if (static_cast<int>(i) == t.selected) {
            r.left -= 2;
            r.right += 2;
            r.top -= 2;
        }
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            if (flags) {
                const bool icon
                    = t.images && t.tabs[i].image >= 0 && p.x < r.left + kTabPadding + ImageWidth(t);
                *flags = icon ? win::TCHT_ONITEMICON : win::TCHT_ONITEMLABEL;
            }
            return static_cast<int>(i);
        }
    }
    if (flags)
        *flags = win::TCHT_NOWHERE;
    return -1;
}

// Sends WM_NOTIFY synchronously to the parent with the control's ID and returns the parent's
// answer. For TCN_SELCHANGING, a nonzero answer refuses the change.
win::LRESULT SendNotify(win::HWND hwnd, win::UINT code)
{
    win::NMHDR nm;
    nm.hwndFrom = hwnd;
    nm.idFrom = static_cast<uintptr_t>(win::GetWindowLongPtr(hwnd, win::GWLP_ID));
    nm.code = code;
    return win::SendMessage(
        win::GetParent(hwnd), win::WM_NOTIFY, nm.idFrom, reinterpret_cast<win::LPARAM>(&nm));
}

// Moves the selection as the user asked, if the parent lets it.
void UserSelect(win::HWND hwnd, int index)
{
    TabControl* t = WindowStateOf<TabControl>(hwnd);
    // A missed hit (-1), an out-of-range index or the already selected tab is ignored here, so the
    // parent gets no notification for it.
    if (!t || index < 0 || index >= static_cast<int>(t->tabs.size()) || index == t->selected)
        return;
    if (SendNotify(hwnd, win::TCN_SELCHANGING) != 0)
        return;
    t = WindowStateOf<TabControl>(hwnd); // the parent may have destroyed the control
    if (!t || index >= static_cast<int>(t->tabs.size()))
        return;
    // A user selection moves the focus tab along with it.
    t->selected = t->focused = index;
    win::InvalidateRect(hwnd, nullptr, win::TRUE);
    SendNotify(hwnd, win::TCN_SELCHANGE);
}

void PaintTabs(win::HWND hwnd, win::HDC dc, const TabControl& t)
{
    win::RECT client;
    win::GetClientRect(hwnd, &client);
    // WM_ERASEBKGND does nothing in this class, so painting itself covers every pixel of the
    // client area.
    win::FillRect(dc, &client, win::GetSysColorBrush(win::COLOR_BTNFACE));
    const int h = TabHeight(t);
    // The display area's raised frame; the selected tab opens into it.
    win::RECT body { client.left, client.top + kRowTop + h, client.right, client.bottom };
    win::DrawEdge(dc, &body, win::EDGE_RAISED, win::BF_RECT | win::BF_SOFT);

    const win::HGDIOBJ oldFont = win::SelectObject(dc, FontOf(t));
    win::SetBkMode(dc, win::TRANSPARENT);
    const auto rects = Layout(hwnd, t);
    // Three pens for the tab outlines. They are created on each paint and deleted at the end,
    // after the original pen is back in the DC.
    const win::HPEN light = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    const win::HPEN shadow = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(win::COLOR_BTNSHADOW));
    const win::HPEN dark = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(win::COLOR_3DDKSHADOW));
    const win::HGDIOBJ oldPen = win::SelectObject(dc, light);
    // Each segment selects its own pen first. LineTo does not draw its end point.
    auto line = [&](win::HPEN pen, int x1, int y1, int x2, int y2) {
        win::SelectObject(dc, pen);
        win::MoveToEx(dc, x1, y1, nullptr);
        win::LineTo(dc, x2, y2);
    };
    // The selected tab last, so that it covers its neighbours' edges.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i)
        if (i != t.selected)
            order.push_back(i);
    // A selection index outside the tabs is not drawn raised.
    if (t.selected >= 0 && t.selected < static_cast<int>(rects.size()))
        order.push_back(t.selected);
    for (int i : order) {
        win::RECT r = rects[static_cast<size_t>(i)];
        const bool sel = i == t.selected;
        if (sel) {
            r.left -= 2;
            r.right += 2;
            r.top -= 2;
            r.bottom += 1; // over the frame's top line
        }
        win::RECT fill { r.left, r.top, r.right, r.bottom };
        // Filling each tab erases the edges of earlier tabs where it overlaps them. For the
        // selected tab the fill also covers the frame's top line, so the tab opens into the
        // display area.
        win::FillRect(dc, &fill, win::GetSysColorBrush(win::COLOR_BTNFACE));
        const int bottom = sel ? r.bottom : r.bottom; // the unselected ones stand on the frame
        // The outline is a lit left side and top, bevelled 2 pixels at the top-left corner, then
        // shadow and dark lines on the right; no bottom line is drawn.
        line(light, r.left, bottom - 1, r.left, r.top + 2);
        line(light, r.left, r.top + 2, r.left + 2, r.top);
        line(light, r.left + 2, r.top, r.right - 2, r.top);
        line(shadow, r.right - 2, r.top + 1, r.right - 2, bottom);
        line(dark, r.right - 1, r.top + 2, r.right - 1, bottom);
        win::SetPixelV(dc, r.right - 2, r.top + 1, win::GetSysColor(win::COLOR_3DDKSHADOW));

        // The caption area sits inside the side padding; for the selected tab it stops above the
        // pixel row that overlaps the frame.
        win::RECT content { r.left + kTabPadding, r.top + 1, r.right - kTabPadding,
            r.bottom - (sel ? 1 : 0) };
        const Tab& tab = t.tabs[static_cast<size_t>(i)];
        if (t.images && tab.image >= 0) {
            int iw = 0, ih = 0;
            win::ImageList_GetIconSize(t.images, &iw, &ih);
            // The icon is centred vertically in the caption area, and the text then starts 3
            // pixels past it.
            win::ImageList_Draw(t.images, tab.image, dc, content.left,
                content.top + (content.bottom - content.top - ih) / 2, win::ILD_TRANSPARENT);
            content.left += iw + 3;
        }
        const bool enabled = win::IsWindowEnabled(hwnd);
        // A disabled control draws its captions in the grey text colour.
        win::SetTextColor(dc, win::GetSysColor(enabled ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT));
        win::DrawText(dc, tab.text, -1, &content, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
        // Only the selected tab gets a focus rectangle, and only while the control has the
        // keyboard focus.
        if (sel && t.hasFocus) {
            win::RECT focus { r.left + 3, r.top + 3, r.right - 3, r.bottom - 2 };
            win::DrawFocusRect(dc, &focus);
        }
    }
    win::SelectObject(dc, oldPen);
    win::DeleteObject(light);
    win::DeleteObject(shadow);
    win::DeleteObject(dark);
    win::SelectObject(dc, oldFont);
}

// State is created on WM_NCCREATE and erased on WM_NCDESTROY, and messages arriving without state
// go to DefWindowProc. count is read once, so cases that change the tab list work from the size
// before the change.
win::LRESULT TabProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        WindowStates<TabControl>()[hwnd.raw()] = std::make_unique<TabControl>();
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    TabControl* t = WindowStateOf<TabControl>(hwnd);
    if (!t)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    const int count = static_cast<int>(t->tabs.size());
    auto redraw = [hwnd] { win::InvalidateRect(hwnd, nullptr, win::TRUE); };
    switch (msg) {
    case win::WM_NCDESTROY:
        WindowStates<TabControl>().erase(hwnd.raw());
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_ERASEBKGND:
        // PaintTabs paints the background itself; returning 1 reports the erase as done.
        return 1;
    case win::WM_PAINT:
    case win::WM_PRINTCLIENT:
        // WM_PRINTCLIENT shares the painting path, with the target DC carried in wParam.
        win::PaintWithMessageDC(hwnd, wParam, [&](win::HDC dc) { PaintTabs(hwnd, dc, *t); });
        return 0;
    case win::WM_SETFONT:
        // Only the font handle is kept, not owned; a nonzero lParam asks for a repaint.
        t->font = win::HFONT(static_cast<uintptr_t>(wParam));
        if (lParam)
            redraw();
        return 0;
    case win::WM_GETFONT:
        return static_cast<win::LRESULT>(t->font.raw());
    case win::WM_GETDLGCODE:
        // DLGC_WANTARROWS makes arrow keys reach WM_KEYDOWN inside dialogs instead of moving
        // between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        t->hasFocus = msg == win::WM_SETFOCUS;
        redraw();
        return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: { // the second press of a double click is a press too
        // Coordinates are read as signed 16-bit halves, so points left of or above the window stay
        // negative.
        const win::POINT p { static_cast<int16_t>(lParam & 0xFFFF),
            static_cast<int16_t>((lParam >> 16) & 0xFFFF) };
        const int hit = HitTest(hwnd, *t, p, nullptr);
        const auto style = static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
        // Focus moves only on a hit and only without TCS_FOCUSNEVER. A click on empty space still
        // reaches UserSelect, which ignores -1.
        if (hit >= 0 && !(style & win::TCS_FOCUSNEVER) && win::GetFocus() != hwnd)
            win::SetFocus(hwnd);
        UserSelect(hwnd, hit);
        return 0;
    }
    case win::WM_KEYDOWN:
        if (wParam == win::VK_LEFT || wParam == win::VK_RIGHT) {
            // With no selection, the arrows start from tab 0. Right from tab 2 of 5 asks for tab
            // 3; left from tab 0 clamps to 0, the current tab, so nothing happens.
            const int from = t->selected < 0 ? 0 : t->selected;
            UserSelect(hwnd, std::clamp(from + (wParam == win::VK_RIGHT ? 1 : -1), 0, count - 1));
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::TCM_GETITEMCOUNT:
        return count;
    case win::TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const win::TCITEM*>(lParam);
        if (!item)
            return -1;
        Tab tab;
        // Only the fields named in the mask are taken; without text the tab gets an empty caption.
        if ((item->mask & win::TCIF_TEXT) && item->pszText)
            tab.text = item->pszText;
        if (item->mask & win::TCIF_IMAGE)
            tab.image = item->iImage;
        if (item->mask & win::TCIF_PARAM)
            tab.param = item->lParam;
        // An index past the end appends and a negative one inserts first: wParam 9 with 3 tabs
        // inserts at 3, and 3 is returned. The selection and focus at or after the insertion point
        // move right so they stay on the same tab.
        const int at = std::clamp(static_cast<int>(wParam), 0, count);
        t->tabs.insert(t->tabs.begin() + at, std::move(tab));
        if (t->selected >= at)
            ++t->selected;
        if (t->focused >= at)
            ++t->focused;
        redraw();
        return at;
    }
    case win::TCM_SETITEM:
    case win::TCM_GETITEM: {
        auto* item = reinterpret_cast<win::TCITEM*>(lParam);
        const int at = static_cast<int>(wParam);
        if (!item || at < 0 || at >= count)
            return win::FALSE;
        Tab& tab = t->tabs[static_cast<size_t>(at)];
        if (msg == win::TCM_SETITEM) {
            if ((item->mask & win::TCIF_TEXT) && item->pszText)
                tab.text = item->pszText;
            if (item->mask & win::TCIF_IMAGE)
                tab.image = item->iImage;
            if (item->mask & win::TCIF_PARAM)
                tab.param = item->lParam;
            redraw();
        } else {
            // Copies at most cchTextMax - 1 bytes and terminates the result, so a 5-byte buffer
            // for "Settings" receives "Sett".
            if ((item->mask & win::TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
                std::memcpy(item->pszText, tab.text.data(), n);
                item->pszText[n] = '\0';
            }
            if (item->mask & win::TCIF_IMAGE)
                item->iImage = tab.image;
            if (item->mask & win::TCIF_PARAM)
                item->lParam = tab.param;
        }
        return win::TRUE;
    }
    case win::TCM_DELETEITEM: {
        const int at = static_cast<int>(wParam);
        if (at < 0 || at >= count)
            return win::FALSE;
        t->tabs.erase(t->tabs.begin() + at);
        // Deleting the selected tab leaves no selection, and a selection after it moves down by
        // one. A focus tab at or after the deleted index takes the selection's new value.
        if (t->selected == at)
            t->selected = -1;
        else if (t->selected > at)
            --t->selected;
        if (t->focused >= at)
            t->focused = t->selected;
        redraw();
        return win::TRUE;
    }
    case win::TCM_DELETEALLITEMS:
        t->tabs.clear();
        t->selected = t->focused = -1;
        redraw();
        return win::TRUE;
    case win::TCM_GETITEMRECT: {
        const int at = static_cast<int>(wParam);
        auto* r = reinterpret_cast<win::RECT*>(lParam);
        if (!r || at < 0 || at >= count)
            return win::FALSE;
        *r = Layout(hwnd, *t)[static_cast<size_t>(at)];
        return win::TRUE;
    }
    case win::TCM_GETCURSEL:
        return t->selected;
    case win::TCM_SETCURSEL: {
        const int old = t->selected;
        const int at = static_cast<int>(wParam);
        // -1 clears the selection and any other out-of-range index fails with -1. The parent is
        // not notified; the old selection is returned.
        if (at < -1 || at >= count)
            return -1;
        t->selected = t->focused = at;
        if (old != at)
            redraw();
        return old;
    }
    case win::TCM_GETCURFOCUS:
        return t->focused;
    case win::TCM_SETCURFOCUS: {
        const int at = static_cast<int>(wParam);
        // An out-of-range index is ignored without an error.
        if (at >= 0 && at < count) {
            t->focused = at;
            redraw();
        }
        return 0;
    }
    case win::TCM_HITTEST: {
        auto* info = reinterpret_cast<win::TCHITTESTINFO*>(lParam);
        // Fills info->flags as well as returning the index.
        return info ? HitTest(hwnd, *t, info->pt, &info->flags) : -1;
    }
    case win::TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<win::RECT*>(lParam);
        if (!r)
            return 0;
        // DisplayRect uses the same top offset, so the two directions invert each other. With a
        // 21-pixel tab row the offset is 2 + 21 + 4 = 27, so window top 0 maps to display top 27
        // and back.
        const int top = kRowTop + TabHeight(*t) + kDisplayMargin;
        if (wParam) { // display area -> window rectangle
            *r = { r->left - kDisplayMargin, r->top - top, r->right + kDisplayMargin,
                r->bottom + kDisplayMargin };
        } else {
            *r = DisplayRect(*t, *r);
        }
        return 0;
    }
    case win::TCM_SETITEMSIZE: {
        // The old size is packed with the width in the low word and the height in the high word.
        // The height is the effective one, measured when no fixed height is set; the width is the
        // stored fixed width, which is 0 if none.
        const win::LRESULT old = static_cast<win::LRESULT>(
            (static_cast<uint32_t>(TabHeight(*t)) << 16) | static_cast<uint16_t>(t->fixedWidth));
        // A width or height of 0 switches that fixed size off and returns to measuring.
        t->fixedWidth = static_cast<int>(lParam & 0xFFFF);
        t->fixedHeight = static_cast<int>((lParam >> 16) & 0xFFFF);
        redraw();
        return old;
    }
    case win::TCM_SETMINTABWIDTH: {
        const int old = t->minWidth;
        // A negative width becomes 0, meaning no minimum.
        t->minWidth = std::max(0, static_cast<int>(lParam));
        redraw();
        return old;
    }
    case win::TCM_GETROWCOUNT:
        // Tabs are laid out in a single row only.
        return 1;
    case win::TCM_GETIMAGELIST:
        return static_cast<win::LRESULT>(t->images.raw());
    case win::TCM_SETIMAGELIST: {
        const win::HIMAGELIST old = t->images;
        // Only the handle is kept, and the list stays the caller's; the old handle is returned.
        t->images = win::HIMAGELIST(static_cast<uintptr_t>(lParam));
        redraw();
        return static_cast<win::LRESULT>(old.raw());
    }
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterTabControlClass()
{
    win::WNDCLASS wc;
    // CS_DBLCLKS turns a quick second click into WM_LBUTTONDBLCLK, which is handled as a press.
    // CS_HREDRAW and CS_VREDRAW repaint the whole window on resize, because the frame spans the
    // client area.
    wc.style = win::CS_GLOBALCLASS | win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &TabProc;
    wc.lpszClassName = win::WC_TABCONTROL;
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    win::RegisterClass(&wc);
}

} // namespace vcl
