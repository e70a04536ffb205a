/*
 * Implements the window procedure and class registration for buttons: push, default push, check
 * boxes, three-state boxes, radio buttons, group boxes and owner-drawn buttons. Each window's
 * Button state is created at WM_NCCREATE in the WindowStates map and erased at WM_NCDESTROY;
 * messages with no state go straight to DefWindowProc. Mouse presses capture and track the
 * pointer, the space key does the same without capture, and both finish through Click. Click first
 * applies the automatic check change and then sends WM_COMMAND with BN_CLICKED to the parent.
 * Painting picks one of four routines by button kind, inside a saved and restored DC.
 */
#include "platform/stdwin/ButtonWindow.h"

#include "platform/stdwin/WindowStates.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace vcl {

namespace {

// Per-window state; check holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE, and a null font
// means painting uses DEFAULT_GUI_FONT.
struct Button {
    win::WPARAM check = win::BST_UNCHECKED;
    bool pushed = false; // drawn pressed in
    bool tracking = false; // the left button went down on it and it holds the capture
    // Set while the space key is held on the button, so key auto-repeat is ignored and only the
    // matching key-up clicks.
    bool spaceDown = false;
    bool focused = false;
    win::HFONT font;
};

win::DWORD KindOf(win::DWORD style)
{
    return style & win::BS_TYPEMASK;
}

bool IsCheckKind(win::DWORD kind)
{
    return kind == win::BS_CHECKBOX || kind == win::BS_AUTOCHECKBOX || kind == win::BS_3STATE
        || kind == win::BS_AUTO3STATE || kind == win::BS_RADIOBUTTON || kind == win::BS_AUTORADIOBUTTON;
}

bool IsRadioKind(win::DWORD kind)
{
    return kind == win::BS_RADIOBUTTON || kind == win::BS_AUTORADIOBUTTON;
}

bool IsThreeState(win::DWORD kind)
{
    return kind == win::BS_3STATE || kind == win::BS_AUTO3STATE;
}

void Notify(win::HWND hwnd, win::WORD code)
{
    // The parent receives WM_COMMAND with the control id in the low word, the code in the high
    // word, and the button's handle as lParam; without a parent nothing is sent.
    const win::HWND parent = win::GetParent(hwnd);
    if (!parent)
        return;
    const auto id = static_cast<win::WORD>(win::GetWindowLong(hwnd, win::GWL_ID));
    win::SendMessage(
        parent, win::WM_COMMAND, win::MAKEWPARAM(id, code), static_cast<win::LPARAM>(hwnd.raw()));
}

// The group an automatic radio button belongs to: the siblings from the nearest WS_GROUP one at
// or before it, in z-order, up to the next WS_GROUP one.
std::vector<win::HWND> GroupOf(win::HWND hwnd)
{
    // Example: siblings A (WS_GROUP), B, C, D (WS_GROUP). Starting from C, the walk back stops at
    // A, and the walk forward collects A, B and C before D stops it. With no WS_GROUP before it,
    // the group starts at the first sibling.
    win::HWND start = hwnd;
    for (win::HWND h = hwnd; h; h = win::GetWindow(h, win::GW_HWNDPREV)) {
        start = h;
        if (StyleOf(h) & win::WS_GROUP)
            break;
    }
    std::vector<win::HWND> group;
    for (win::HWND h = start; h; h = win::GetWindow(h, win::GW_HWNDNEXT)) {
        if (h != start && (StyleOf(h) & win::WS_GROUP))
            break;
        group.push_back(h);
    }
    return group;
}

// What a click does to the button's own state before the parent hears of it.
void ApplyClick(win::HWND hwnd, Button& b)
{
    // Changes go through BM_SETCHECK, so the clamping and redraw in ButtonProc apply to them too.
    switch (KindOf(StyleOf(hwnd))) {
    case win::BS_AUTOCHECKBOX:
        win::SendMessage(
            hwnd, win::BM_SETCHECK, b.check == win::BST_CHECKED ? win::BST_UNCHECKED : win::BST_CHECKED, 0);
        break;
    case win::BS_AUTO3STATE:
        // Cycles 0 → 1 → 2 → 0, that is unchecked, checked, indeterminate, then unchecked again.
        win::SendMessage(hwnd, win::BM_SETCHECK, (b.check + 1) % 3, 0);
        break;
    case win::BS_AUTORADIOBUTTON:
        win::SendMessage(hwnd, win::BM_SETCHECK, win::BST_CHECKED, 0);
        // Only siblings that answer DLGC_RADIOBUTTON and are automatic radio buttons are
        // unchecked; other controls in the group are left alone.
        for (win::HWND other : GroupOf(hwnd))
            if (other != hwnd && win::IsWindow(other)
                && (win::SendMessage(other, win::WM_GETDLGCODE, 0, 0) & win::DLGC_RADIOBUTTON)
                && KindOf(StyleOf(other)) == win::BS_AUTORADIOBUTTON)
                win::SendMessage(other, win::BM_SETCHECK, win::BST_UNCHECKED, 0);
        break;
    default:
        break;
    }
}

void Click(win::HWND hwnd)
{
    // The state is looked up again here, so a click on a window with no state does nothing and
    // sends no notification.
    Button* b = WindowStateOf<Button>(hwnd);
    if (!b)
        return;
    ApplyClick(hwnd, *b);
    Notify(hwnd, win::BN_CLICKED);
}

void SetPushed(win::HWND hwnd, Button& b, bool pushed)
{
    // A redraw is requested only on a real change, so repeated mouse moves do not repaint.
    if (b.pushed == pushed)
        return;
    b.pushed = pushed;
    Redraw(hwnd);
}

// ---- painting

win::HBRUSH Background(win::HWND hwnd, win::HDC dc, win::UINT message)
{
    win::HBRUSH brush;
    // The parent answers WM_CTLCOLORBTN or WM_CTLCOLORSTATIC with a brush; a null answer falls
    // back to the button-face system brush.
    if (const win::HWND parent = win::GetParent(hwnd))
        brush = win::HBRUSH(static_cast<uintptr_t>(win::SendMessage(
            parent, message, static_cast<win::WPARAM>(dc.raw()), static_cast<win::LPARAM>(hwnd.raw()))));
    if (!brush)
        brush = static_cast<win::HBRUSH>(win::GetSysColorBrush(win::COLOR_BTNFACE));
    return brush;
}

// The caption, greyed and embossed when the button is disabled.
void DrawLabel(win::HDC dc, const std::string& text, win::RECT r, win::UINT format, bool enabled)
{
    win::SetBkMode(dc, win::TRANSPARENT);
    if (enabled) {
        win::DrawText(dc, text, -1, &r, format);
        return;
    }
    // Disabled text is drawn twice: a highlight copy one pixel down and right, then the grey copy
    // over it. The caller's text colour is restored afterwards.
    const win::COLORREF saved = win::GetTextColor(dc);
    win::RECT shifted { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 };
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    win::DrawText(dc, text, -1, &shifted, format);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT));
    win::DrawText(dc, text, -1, &r, format);
    win::SetTextColor(dc, saved);
}

// Where the caption lands in `area` with the format: single lines centre themselves, several
// lines are centred here from their measured height.
win::RECT PlaceLabel(win::HDC dc, const std::string& text, win::RECT area, win::UINT format)
{
    win::RECT measured = area;
    // DT_CALCRECT only measures; measured gets the text's size and nothing is drawn.
    win::DrawText(dc, text, -1, &measured, format | win::DT_CALCRECT);
    const int h = measured.bottom - measured.top, w = measured.right - measured.left;
    win::RECT placed = area;
    // Example: an area 100 wide and 30 tall with a measured text of 40 by 12 and DT_CENTER gives
    // top 9, bottom 21, left 30 and right 70. Left alignment keeps area.left.
    placed.top = area.top + (area.bottom - area.top - h) / 2;
    placed.bottom = placed.top + h;
    if (format & win::DT_CENTER)
        placed.left = area.left + (area.right - area.left - w) / 2;
    else if (format & win::DT_RIGHT)
        placed.left = area.right - w;
    placed.right = placed.left + w;
    return placed;
}

win::UINT TextFormat(win::DWORD style, win::UINT horizontal)
{
    win::UINT format = horizontal;
    // Masking with BS_CENTER isolates the horizontal alignment bits; with neither bit set, the
    // default passed in by the caller stays.
    switch (style & win::BS_CENTER) {
    case win::BS_LEFT:
        format = win::DT_LEFT;
        break;
    case win::BS_RIGHT:
        format = win::DT_RIGHT;
        break;
    case win::BS_CENTER:
        format = win::DT_CENTER;
        break;
    default:
        break;
    }
    // BS_MULTILINE lets long captions wrap; otherwise the caption is kept to one line.
    return format | ((style & win::BS_MULTILINE) ? win::DT_WORDBREAK : win::DT_SINGLELINE);
}

void PaintPush(win::HWND hwnd, win::HDC dc, const Button& b, win::DWORD style, win::RECT r)
{
    Background(hwnd, dc, win::WM_CTLCOLORBTN);
    const bool enabled = !(style & win::WS_DISABLED);
    const bool isDefault = KindOf(style) == win::BS_DEFPUSHBUTTON;
    // A push-like check box or radio button that is checked or indeterminate is drawn sunken.
    const bool down = (style & win::BS_PUSHLIKE) && b.check != win::BST_UNCHECKED;
    if (isDefault) {
        // A default push button gets a one-pixel window-frame border, and everything else is drawn
        // inside it.
        win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
        r = { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    }
    win::RECT face = r;
    if (b.pushed) {
        // Pressed: flat, framed in the shadow colour, the caption a pixel down and right.
        win::FrameRect(dc, &face, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
        face = { face.left + 1, face.top + 1, face.right - 1, face.bottom - 1 };
        win::FillRect(dc, &face, win::GetSysColorBrush(win::COLOR_BTNFACE));
        face = { face.left + 2, face.top + 2, face.right, face.bottom };
    } else {
        // DFCS_ADJUSTRECT shrinks face to the area inside the drawn edge, so the caption is placed
        // within it.
        win::DrawFrameControl(dc, &face, win::DFC_BUTTON,
            win::DFCS_BUTTONPUSH | (down ? win::DFCS_CHECKED : 0) | win::DFCS_ADJUSTRECT);
        if (down)
            face = { face.left + 1, face.top + 1, face.right + 1, face.bottom + 1 };
    }
    const std::string text = win::GetWindowTextOf(hwnd);
    const win::UINT format = TextFormat(style, win::DT_CENTER);
    if (!text.empty()) {
        win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
        DrawLabel(dc, text, PlaceLabel(dc, text, face, format), format, enabled);
    }
    if (b.focused) {
        // The focus rectangle is inset from r, which for a default button is already inside the
        // extra border.
        const win::RECT focus { r.left + 3, r.top + 3, r.right - 3, r.bottom - 3 };
        win::DrawFocusRect(dc, &focus);
    }
}

void PaintCheck(win::HWND hwnd, win::HDC dc, const Button& b, win::DWORD style, const win::RECT& r)
{
    win::FillRect(dc, &r, Background(hwnd, dc, win::WM_CTLCOLORSTATIC));
    const bool enabled = !(style & win::WS_DISABLED);
    const bool right = style & win::BS_LEFTTEXT;
    const win::DWORD kind = KindOf(style);
    // The box is a kCheckBoxSize square centred vertically. BS_LEFTTEXT moves it to the right edge
    // and puts the caption to its left.
    const int top = r.top + (r.bottom - r.top - kCheckBoxSize) / 2;
    win::RECT box = right ? win::RECT { r.right - kCheckBoxSize, top, r.right, top + kCheckBoxSize }
                          : win::RECT { r.left, top, r.left + kCheckBoxSize, top + kCheckBoxSize };
    win::UINT state = IsRadioKind(kind) ? win::DFCS_BUTTONRADIO : win::DFCS_BUTTONCHECK;
    if (b.check == win::BST_CHECKED)
        state |= win::DFCS_CHECKED;
    else if (b.check == win::BST_INDETERMINATE)
        state |= win::DFCS_BUTTON3STATE | win::DFCS_CHECKED;
    if (b.pushed)
        state |= win::DFCS_PUSHED;
    if (!enabled)
        state |= win::DFCS_INACTIVE;
    win::DrawFrameControl(dc, &box, win::DFC_BUTTON, state);

    const std::string text = win::GetWindowTextOf(hwnd);
    if (text.empty())
        return;
    const int gap = 4;
    // The caption area leaves a gap of 4 pixels beside the box and one pixel at the far edge.
    const win::RECT area = right ? win::RECT { r.left + 1, r.top, r.right - kCheckBoxSize - gap, r.bottom }
                                 : win::RECT { r.left + kCheckBoxSize + gap, r.top, r.right - 1, r.bottom };
    const win::UINT format = TextFormat(style, win::DT_LEFT);
    const win::RECT placed = PlaceLabel(dc, text, area, format);
    DrawLabel(dc, text, placed, format, enabled);
    if (b.focused) {
        win::RECT focus { placed.left - 1, placed.top, placed.right + 1, placed.bottom + 1 };
        // The focus rectangle hugs the placed caption, clipped to the client area so a wide
        // caption cannot push it outside.
        focus = { std::max(focus.left, r.left), std::max(focus.top, r.top), std::min(focus.right, r.right),
            std::min(focus.bottom, r.bottom) };
        win::DrawFocusRect(dc, &focus);
    }
}

void PaintGroup(win::HWND hwnd, win::HDC dc, win::DWORD style, const win::RECT& r)
{
    const win::HBRUSH bk = Background(hwnd, dc, win::WM_CTLCOLORSTATIC);
    win::FillRect(dc, &r, bk);
    win::TEXTMETRIC tm;
    win::GetTextMetrics(dc, &tm);
    // The etched frame starts half a text height down, so the caption sits across its top line.
    win::RECT frame { r.left, r.top + tm.tmHeight / 2, r.right, r.bottom };
    win::DrawEdge(dc, &frame, win::EDGE_ETCHED, win::BF_RECT);
    const std::string text = win::GetWindowTextOf(hwnd);
    if (text.empty())
        return;
    win::RECT label { r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight };
    win::DrawText(dc, text, -1, &label, win::DT_SINGLELINE | win::DT_LEFT | win::DT_CALCRECT);
    // A caption wider than the box is cut off 8 pixels from the right edge.
    label.right = std::min(label.right, r.right - 8);
    const win::RECT gap { label.left - 2, label.top, label.right + 2, label.bottom };
    // Filling 2 pixels either side of the caption with the background erases the frame line behind
    // it.
    win::FillRect(dc, &gap, bk);
    DrawLabel(dc, text, label, win::DT_SINGLELINE | win::DT_LEFT, !(style & win::WS_DISABLED));
}

void PaintOwner(
    win::HWND hwnd, win::HDC dc, const Button& b, win::DWORD style, const win::RECT& r, win::UINT action)
{
    win::DRAWITEMSTRUCT dis;
    dis.CtlType = win::ODT_BUTTON;
    // The parent gets the control id both in the structure and as wParam of WM_DRAWITEM, and it
    // draws everything itself.
    dis.CtlID = static_cast<win::UINT>(win::GetWindowLong(hwnd, win::GWL_ID));
    dis.itemAction = action;
    dis.itemState = (b.pushed ? win::ODS_SELECTED : 0) | (b.focused ? win::ODS_FOCUS : 0)
        | ((style & win::WS_DISABLED) ? win::ODS_DISABLED : 0);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    if (const win::HWND parent = win::GetParent(hwnd))
        win::SendMessage(parent, win::WM_DRAWITEM, dis.CtlID, reinterpret_cast<win::LPARAM>(&dis));
}

void PaintButton(win::HWND hwnd, win::HDC dc, const Button& b)
{
    const win::DWORD style = StyleOf(hwnd);
    win::RECT r;
    win::GetClientRect(hwnd, &r);
    // Saving and restoring the DC keeps the font, colours and background mode set while painting
    // from leaking into the DC, which for WM_PRINTCLIENT belongs to the caller.
    const int saved = win::SaveDC(dc);
    win::SelectObject(dc, b.font ? win::HGDIOBJ(b.font) : win::GetStockObject(win::DEFAULT_GUI_FONT));
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
    const win::DWORD kind = KindOf(style);
    if (kind == win::BS_OWNERDRAW)
        PaintOwner(hwnd, dc, b, style, r, win::ODA_DRAWENTIRE);
    else if (kind == win::BS_GROUPBOX)
        PaintGroup(hwnd, dc, style, r);
    else if (IsCheckKind(kind) && !(style & win::BS_PUSHLIKE))
        PaintCheck(hwnd, dc, b, style, r);
    else
        PaintPush(hwnd, dc, b, style, r);
    win::RestoreDC(dc, saved);
}

// ---- input

void Press(win::HWND hwnd, Button& b)
{
    // Capture first: a radio button that gains the focus from the mouse is not clicked by it.
    b.tracking = true;
    win::SetCapture(hwnd);
    if (win::GetFocus() != hwnd)
        win::SetFocus(hwnd);
    SetPushed(hwnd, b, b.tracking);
}

bool Inside(win::HWND hwnd, win::LPARAM lParam)
{
    win::RECT r;
    win::GetClientRect(hwnd, &r);
    // Coordinates are signed, so a captured pointer left of or above the button gives negative
    // values and counts as outside; the right and bottom edges are exclusive.
    const int x = win::GET_X_LPARAM(lParam), y = win::GET_Y_LPARAM(lParam);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

win::LRESULT DialogCode(win::DWORD style)
{
    const win::DWORD kind = KindOf(style);
    if (kind == win::BS_GROUPBOX)
        return win::DLGC_STATIC;
    if (IsRadioKind(kind))
        return win::DLGC_BUTTON | win::DLGC_RADIOBUTTON;
    if (kind == win::BS_DEFPUSHBUTTON)
        return win::DLGC_BUTTON | win::DLGC_DEFPUSHBUTTON;
    if (kind == win::BS_PUSHBUTTON)
        return win::DLGC_BUTTON | win::DLGC_UNDEFPUSHBUTTON;
    return win::DLGC_BUTTON;
}

win::LRESULT ButtonProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        // The state must exist before any later message; messages that arrive before this or after
        // WM_NCDESTROY get default handling.
        WindowStates<Button>()[hwnd.raw()] = std::make_unique<Button>();
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Button* b = WindowStateOf<Button>(hwnd);
    if (!b)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    const win::DWORD style = StyleOf(hwnd);
    const win::DWORD kind = KindOf(style);
    switch (msg) {
    case win::WM_NCDESTROY:
        WindowStates<Button>().erase(hwnd.raw());
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_NCHITTEST:
        // A group box lets the mouse through to what lies inside it.
        if (kind == win::BS_GROUPBOX)
            return win::HTTRANSPARENT;
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_ERASEBKGND:
        // Answering 1 marks the background as erased, so default erasing is skipped.
        return 1; // painting covers everything
    case win::WM_PAINT:
    case win::WM_PRINTCLIENT:
        win::PaintWithMessageDC(hwnd, wParam, [&](win::HDC dc) { PaintButton(hwnd, dc, *b); });
        return 0;
    case win::WM_SETFONT:
        b->font = win::HFONT(static_cast<uintptr_t>(wParam));
        // A nonzero lParam asks for an immediate redraw with the new font.
        if (lParam)
            Redraw(hwnd);
        return 0;
    case win::WM_GETFONT:
        return static_cast<win::LRESULT>(b->font.raw());
    case win::WM_SETTEXT: {
        // The default procedure stores the text first, so the redraw shows the new caption.
        const win::LRESULT r = win::DefWindowProc(hwnd, msg, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case win::WM_ENABLE:
    case win::WM_STYLECHANGED:
        Redraw(hwnd);
        return 0;
    case win::WM_GETDLGCODE:
        return DialogCode(style);
    case win::WM_SETFOCUS:
        b->focused = true;
        Redraw(hwnd);
        if (style & win::BS_NOTIFY)
            Notify(hwnd, win::BN_SETFOCUS);
        // Moving onto an unchecked radio button from the keyboard selects it.
        if (IsRadioKind(kind) && win::GetCapture() != hwnd && b->check != win::BST_CHECKED) {
            if (kind == win::BS_AUTORADIOBUTTON)
                ApplyClick(hwnd, *b);
            Notify(hwnd, win::BN_CLICKED);
        }
        return 0;
    case win::WM_KILLFOCUS:
        b->focused = false;
        b->spaceDown = false;
        // A press in progress is abandoned without a click, and the capture is released only when
        // this button holds it.
        if (b->tracking && win::GetCapture() == hwnd)
            win::ReleaseCapture();
        b->tracking = false;
        SetPushed(hwnd, *b, false);
        Redraw(hwnd);
        if (style & win::BS_NOTIFY)
            Notify(hwnd, win::BN_KILLFOCUS);
        return 0;
    case win::WM_LBUTTONDBLCLK:
        // Buttons that report double clicks send BN_DOUBLECLICKED instead of pressing; for the
        // others, the second click of a double click acts as a normal press.
        if ((style & win::BS_NOTIFY) || kind == win::BS_RADIOBUTTON || kind == win::BS_OWNERDRAW) {
            Notify(hwnd, win::BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case win::WM_LBUTTONDOWN:
        // Group boxes never press or capture the mouse.
        if (kind != win::BS_GROUPBOX)
            Press(hwnd, *b);
        return 0;
    case win::WM_MOUSEMOVE:
        // While tracking, the pressed look follows the pointer in and out of the button.
        if (b->tracking)
            SetPushed(hwnd, *b, Inside(hwnd, lParam));
        return 0;
    case win::WM_LBUTTONUP: {
        if (!b->tracking)
            return 0;
        const bool inside = Inside(hwnd, lParam);
        // Tracking is cleared before ReleaseCapture, so a WM_CAPTURECHANGED caused by the release
        // finds nothing to cancel. The click happens only when the button is released inside the
        // button.
        b->tracking = false;
        SetPushed(hwnd, *b, false);
        win::ReleaseCapture();
        if (inside)
            Click(hwnd);
        return 0;
    }
    case win::WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; losing it to another window cancels the press
        // without a click.
        if (b->tracking && win::HWND(static_cast<uintptr_t>(lParam)) != hwnd) {
            b->tracking = false;
            SetPushed(hwnd, *b, false);
        }
        return 0;
    case win::WM_KEYDOWN:
        if (wParam == win::VK_SPACE && kind != win::BS_GROUPBOX) {
            // Key auto-repeat and a space pressed during a mouse press are both ignored.
            if (!b->spaceDown && !b->tracking) {
                b->spaceDown = true;
                SetPushed(hwnd, *b, true);
            }
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_KEYUP:
        // Only a space that went down on this button clicks it.
        if (wParam == win::VK_SPACE && b->spaceDown) {
            b->spaceDown = false;
            SetPushed(hwnd, *b, false);
            Click(hwnd);
            return 0;
        }
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_CHAR:
        // Every character message is consumed with no effect.
        return 0;
    case win::BM_CLICK:
        // A disabled button or a group box ignores BM_CLICK. Otherwise the pressed look is set and
        // cleared before the click, so no pressed state is left behind.
        if (win::IsWindowEnabled(hwnd) && kind != win::BS_GROUPBOX) {
            SetPushed(hwnd, *b, true);
            SetPushed(hwnd, *b, false);
            Click(hwnd);
        }
        return 0;
    case win::BM_GETCHECK:
        // Kinds that hold no check state always answer 0.
        return IsCheckKind(kind) ? static_cast<win::LRESULT>(b->check) : 0;
    case win::BM_SETCHECK: {
        if (!IsCheckKind(kind))
            return 0;
        // A state past the kind's last one is that last one: grayed for three states, else checked.
        const win::WPARAM check
            = std::min<win::WPARAM>(wParam, IsThreeState(kind) ? win::BST_INDETERMINATE : win::BST_CHECKED);
        if (check != b->check) {
            b->check = check;
            Redraw(hwnd);
        }
        return 0;
    }
    case win::BM_GETSTATE:
        // The check value is combined with the BST_PUSHED and BST_FOCUS flags.
        return static_cast<win::LRESULT>(
            b->check | (b->pushed ? win::BST_PUSHED : 0) | (b->focused ? win::BST_FOCUS : 0));
    case win::BM_SETSTATE:
        // Changes only the pressed look; no click or notification follows.
        SetPushed(hwnd, *b, wParam != 0);
        return 0;
    case win::BM_SETSTYLE:
        // Only the button-type bits are replaced, and every other style bit is kept; a nonzero
        // lParam redraws the button.
        win::SetWindowLong(hwnd, win::GWL_STYLE,
            static_cast<win::LONG>(
                (style & ~win::BS_TYPEMASK) | (static_cast<win::DWORD>(wParam) & win::BS_TYPEMASK)));
        if (lParam)
            Redraw(hwnd);
        return 0;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterButtonClass()
{
    win::WNDCLASS wc;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all. The redraw flags repaint the
    // whole button on resize, because captions and boxes are centred on the client area.
    wc.style = win::CS_GLOBALCLASS | win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &ButtonProc;
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    wc.lpszClassName = win::WC_BUTTON;
    win::RegisterClass(&wc);
}

} // namespace vcl
