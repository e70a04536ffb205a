/*
 * Free helpers for the controls: handle availability, monitor work areas, a centred message
 * dialog, mouse and key state, a modal drag-detect loop, where a point lies in a rectangle, window
 * ancestry tests, character classes, accelerator stripping and a counted hourglass cursor. The
 * monitor functions are looked up in USER32 at run time, with the system work area as fallback.
 * The hourglass keeps a count, so nested show and hide pairs restore the saved cursor only at the
 * outermost hide.
 */
#include "lookandfeel/cxControlUtils.h"

#include "lookandfeel/cxGeometry.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Application.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <cstdlib>

namespace lookandfeel {

// Docking hooks, null here until assigned.
TcxGetParentFormForDockingFunc cxGetParentFormForDocking = nullptr;
TcxGetParentWndForDockingFunc cxGetParentWndForDocking = nullptr;

namespace {

struct Hourglass {
    int count = 0;
    vcl::TCursor remembered = 0;
};

Hourglass& HourglassState()
{
    static Hourglass state;
    return state;
}

int DragThreshold()
{
    // Falls back to 5 pixels when there is no mouse object.
    return vcl::Mouse() ? vcl::Mouse()->DragThreshold() : 5;
}

bool KeyDown(int vk)
{
    // The high bit of GetAsyncKeyState is set while the key is down.
    return (win::GetAsyncKeyState(vk) & 0x8000) != 0;
}

} // namespace

// True if a handle exists or there is a parent window, and false while destroying. Otherwise it
// asks the parent, and a top-level form or frame needs the application's handle.
bool CanAllocateHandle(vcl::TWinControl* control)
{
    if (!control)
        return false;
    if (control->HandleAllocated())
        return true;
    if (control->ComponentState().Contains(vcl::csDestroying))
        return false;
    if (control->ParentWindow())
        return true;
    if (control->Parent())
        return CanAllocateHandle(control->Parent());
    if (dynamic_cast<vcl::TCustomForm*>(control) || dynamic_cast<vcl::TCustomFrame*>(control))
        return vcl::Application() && vcl::Application()->Handle();
    return false;
}

win::RECT GetMonitorWorkArea(win::HMONITOR monitor)
{
    using GetMonitorInfoProc = win::BOOL (*)(win::HMONITOR, win::MONITORINFO*);
    win::RECT area {};
    if (monitor) {
        const win::HMODULE user32 = win::GetModuleHandle("USER32");
        // If the function is missing or fails, the primary work area from SystemParametersInfo is
        // used.
        if (auto getInfo = user32 ? win::GetProcAs<GetMonitorInfoProc>(user32, "GetMonitorInfoA") : nullptr) {
            win::MONITORINFO info;
            info.cbSize = 40;
            if (getInfo(monitor, &info))
                return info.rcWork;
        }
    }
    win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

win::RECT GetDesktopWorkArea(const win::POINT& point)
{
    using MonitorFromPointProc = win::HMONITOR (*)(win::POINT, win::DWORD);
    win::HMONITOR monitor;
    const win::HMODULE user32 = win::GetModuleHandle("USER32");
    // Nearest monitor when the point lies on none.
    if (auto fromPoint = user32 ? win::GetProcAs<MonitorFromPointProc>(user32, "MonitorFromPoint") : nullptr)
        monitor = fromPoint(point, win::MONITOR_DEFAULTTONEAREST);
    return GetMonitorWorkArea(monitor);
}

vcl::TModalResult cxMessageDlg(const std::string& message, const std::string& caption, vcl::TMsgDlgType type,
    vcl::TMsgDlgButtons buttons, int /*helpContext: no help system here*/)
{
    // The dialog is freed when this returns.
    vcl::TOwned<vcl::TForm> dialog(vcl::CreateMessageDialog(message, type, buttons));
    if (!caption.empty())
        dialog->SetCaption(caption);
    dialog->SetPosition(vcl::poScreenCenter);
    return dialog->ShowModal();
}

win::WPARAM GetMouseKeys()
{
    win::WPARAM keys = 0;
    const struct {
        int vk;
        win::WPARAM mk;
    } map[] = { { win::VK_LBUTTON, win::MK_LBUTTON }, { win::VK_MBUTTON, win::MK_MBUTTON },
        { win::VK_RBUTTON, win::MK_RBUTTON }, { win::VK_CONTROL, win::MK_CONTROL },
        { win::VK_SHIFT, win::MK_SHIFT } };
    // Example: left button and Ctrl held give MK_LBUTTON | MK_CONTROL.
    for (const auto& m : map)
        if (KeyDown(m.vk))
            keys |= m.mk;
    return keys;
}

win::UINT GetDblClickInterval()
{
    return win::GetDoubleClickTime();
}

win::POINT GetMouseCursorPos()
{
    win::POINT p;
    // cxInvalidPoint when the position cannot be read.
    if (!win::GetCursorPos(&p))
        return cxInvalidPoint;
    return p;
}

// Runs its own message loop under capture. It ends with ddNone on any button release, ddCancel on
// Escape, and ddDrag when the pointer leaves the threshold square. It keeps ddCancel if capture is
// lost.
TcxDragDetect DragDetect(win::HWND window)
{
    TcxDragDetect result = ddCancel;
    const win::POINT start = GetMouseCursorPos();
    const int t = DragThreshold();
    const win::RECT dragRect { start.x - t, start.y - t, start.x + t, start.y + t };
    win::SetCapture(window);
    bool done = false;
    while (!done && win::GetCapture() == window) {
        win::MSG msg;
        // On WM_QUIT or an error, the quit is posted again so the outer loop ends too.
        if (win::GetMessage(&msg, win::HWND {}, 0, 0) <= 0) {
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
        case win::WM_MBUTTONUP:
            result = ddNone;
            done = true;
            break;
        case win::WM_KEYDOWN:
        case win::WM_KEYUP:
            if (msg.wParam == static_cast<win::WPARAM>(win::VK_ESCAPE)) {
                result = ddCancel;
                done = true;
            }
            break;
        case win::WM_MOUSEMOVE:
            if (msg.hwnd == window) {
                // Signed 16-bit client coordinates, so points left of or above the window come out
                // negative.
                win::POINT p { static_cast<short>(msg.lParam & 0xFFFF),
                    static_cast<short>((msg.lParam >> 16) & 0xFFFF) };
                win::ClientToScreen(window, &p);
                // The square spans t pixels on each side of the start, with right and bottom edges
                // excluded by PtInRect.
                if (!win::PtInRect(&dragRect, p)) {
                    result = ddDrag;
                    done = true;
                }
            }
            break;
        default:
            break;
        }
        // Every message is still dispatched, the one that ended the loop included.
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    if (win::GetCapture() == window)
        win::ReleaseCapture();
    return result;
}

bool IsPointInDragDetectArea(const win::POINT& start, int x, int y)
{
    const int t = DragThreshold();
    // Strictly less, so a distance of exactly t counts as outside.
    return std::abs(start.x - x) < t && std::abs(start.y - y) < t;
}

TcxPosition GetPointPosition(const win::RECT& rect, const win::POINT& point, bool horizontal, bool vertical)
{
    // The two diagonals split the rectangle into four triangles, and the signs of s1 and s2 pick
    // one. 64-bit arithmetic keeps the products from overflowing. Example: rect 0,0,100,100 and
    // point 50,10 give s1 = 4000 and s2 = 4000, so posTop.
    if (horizontal && vertical) {
        const long long x = point.x, y = point.y;
        const long long s1
            = (x - rect.left) * (rect.top - rect.bottom) - (y - rect.bottom) * (rect.right - rect.left);
        const long long s2
            = (x - rect.left) * (rect.bottom - rect.top) - (y - rect.top) * (rect.right - rect.left);
        if (s1 < 0)
            return s2 < 0 ? posBottom : posRight;
        return s2 < 0 ? posLeft : posTop;
    }
    if (horizontal)
        return (rect.left + rect.right) / 2 > point.x ? posLeft : posRight;
    if (vertical)
        return (rect.top + rect.bottom) / 2 > point.y ? posTop : posBottom;
    return posNone;
}

bool IsChildClassWindow(win::HWND window)
{
    return (static_cast<win::DWORD>(win::GetWindowLong(window, win::GWL_STYLE)) & win::WS_CHILD) != 0;
}

bool IsChildEx(win::HWND parent, win::HWND window)
{
    return parent && (parent == window || win::IsChild(parent, window));
}

bool IsOwner(win::HWND owner, win::HWND window)
{
    if (!owner)
        return false;
    // Bounded: a window tree never nests deeper than this, and a cycle cannot hang the walk.
    for (int depth = 0; depth < 1000 && window; ++depth) {
        // GetParent also yields the owner of a top-level window. The window itself never counts,
        // only its ancestors.
        window = win::GetParent(window);
        if (window == owner)
            return true;
    }
    return false;
}

bool IsOwnerEx(win::HWND owner, win::HWND window)
{
    // Unlike IsOwner, the window itself counts.
    return (owner && owner == window) || IsOwner(owner, window);
}

bool IsCtrlPressed()
{
    return KeyDown(win::VK_CONTROL);
}

bool IsNumericChar(char c, TcxNumberType type, char decimalSeparator)
{
    if ((c >= '0' && c <= '9') || c == '+' || c == '-')
        return true;
    if (type == ntInteger)
        return false;
    // Zero means the locale's separator, or '.' when the locale gives none.
    if (decimalSeparator == 0) {
        const std::string& sep = rtl::CurrentLocale()->decimalSeparator;
        decimalSeparator = sep.empty() ? '.' : sep[0];
    }
    if (c == decimalSeparator)
        return true;
    // Signs are accepted at any position; 'e' and 'E' only for exponent numbers.
    return type == ntExponent && (c == 'e' || c == 'E');
}

bool IsTextChar(char c)
{
    // Bytes below 32 are control characters; bytes from 128 up count as text.
    return static_cast<unsigned char>(c) >= 32;
}

void MakeVisibleOnDesktop(win::RECT& rect, const win::POINT& point)
{
    const win::RECT area = GetDesktopWorkArea(point);
    // Right and bottom are fixed first, then left and top, so a rectangle larger than the area
    // keeps its top-left visible. Example: an area from 0 to 1024 moves 900..1100 to 824..1024.
    if (rect.right > area.right)
        win::OffsetRect(&rect, area.right - rect.right, 0);
    if (rect.bottom > area.bottom)
        win::OffsetRect(&rect, 0, area.bottom - rect.bottom);
    if (rect.left < area.left)
        win::OffsetRect(&rect, area.left - rect.left, 0);
    if (rect.top < area.top)
        win::OffsetRect(&rect, 0, area.top - rect.top);
}

void MakeVisibleOnDesktop(vcl::TControl* control)
{
    win::RECT bounds = control->BoundsRect();
    // Uses the work area of the monitor nearest the top-left corner.
    MakeVisibleOnDesktop(bounds, win::POINT { bounds.left, bounds.top });
    control->SetBoundsRect(bounds);
}

void MapWindowPoint(win::HWND from, win::HWND to, win::POINT& point)
{
    win::MapWindowPoints(from, to, &point, 1);
}

void MapWindowRect(win::HWND from, win::HWND to, win::RECT& rect)
{
    // Both corners are mapped in one call.
    win::POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
    win::MapWindowPoints(from, to, corners, 2);
    rect = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}

void RecreateControlWnd(vcl::TWinControl* control)
{
    if (control && control->HandleAllocated())
        control->Perform(vcl::CM_RECREATEWND);
}

std::string RemoveAccelChars(const std::string& text, bool appendUnderscore)
{
    std::string result;
    result.reserve(text.size());
    // "&&" becomes "&", "&x" becomes "x", and a trailing lone "&" is dropped or becomes "_".
    // Example: "Save &As&&" gives "Save As&".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            result += text[i];
            continue;
        }
        if (i + 1 < text.size())
            result += text[++i];
        else if (appendUnderscore)
            result += '_';
    }
    return result;
}

void SetDesignerModified(rtl::TObject* /*component*/) { }

win::WPARAM ShiftStateToKeys(vcl::TShiftState shift)
{
    win::WPARAM keys = 0;
    if (shift.Contains(vcl::ssShift))
        keys |= win::MK_SHIFT;
    if (shift.Contains(vcl::ssCtrl))
        keys |= win::MK_CONTROL;
    if (shift.Contains(vcl::ssLeft))
        keys |= win::MK_LBUTTON;
    if (shift.Contains(vcl::ssRight))
        keys |= win::MK_RBUTTON;
    if (shift.Contains(vcl::ssMiddle))
        keys |= win::MK_MBUTTON;
    return keys;
}

int TranslateKey(int key)
{
    return key;
}

int GET_APPCOMMAND_LPARAM(win::LPARAM lParam)
{
    // Bits 16 to 27 of lParam; the top four bits of that word are masked off.
    return static_cast<int>((static_cast<uint64_t>(lParam) >> 16) & 0x0FFF);
}

void ShowHourglassCursor()
{
    Hourglass& h = HourglassState();
    // Only the first show remembers the current cursor.
    if (h.count == 0 && vcl::Screen()) {
        h.remembered = vcl::Screen()->Cursor();
        vcl::Screen()->SetCursor(vcl::crHourGlass);
    }
    ++h.count;
}

void HideHourglassCursor()
{
    Hourglass& h = HourglassState();
    // A hide without a matching show is ignored.
    if (h.count == 0)
        return;
    if (--h.count == 0 && vcl::Screen())
        vcl::Screen()->SetCursor(h.remembered);
}

} // namespace lookandfeel
