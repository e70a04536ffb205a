/*
 * Supplies the fallback handling for window messages: each message is first offered to the menu
 * code, and if the menu code does not take it, a switch handles it. The switch keeps window text
 * and icons, computes and hit-tests the non-client area, starts caption, scroll and size/move
 * tracking, and passes help, activation, cursor and wheel requests up to a parent or owner.
 * NonClientInsets turns style bits into frame, caption, edge and scroll-bar widths, and both
 * WM_NCCALCSIZE and DefHitTest use it, so the area cut from the client and the area tested as
 * border agree. Window records are read under Lock, and the lock is released before further
 * messages are sent.
 */
#include "platform/win/DefWindowProc.h"

#include "platform/win/Caption.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MdiClient.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <cstring>

namespace win {

using namespace detail;

namespace detail {

// Builds per-edge widths by adding at most one frame kind (a thick frame wins over a dialog frame,
// which wins over a plain border), then the caption on top only, client and static edges on every
// side, and scroll bars on the right and bottom. For example, a thick frame with a caption and
// WS_VSCROLL gives left CXFRAME, top CYFRAME+CYCAPTION, right CXFRAME+CXVSCROLL and bottom
// CYFRAME.
RECT NonClientInsets(DWORD style, DWORD exStyle)
{
    RECT in {};
    auto add = [&](int x, int y) {
        in.left += x;
        in.right += x;
        in.top += y;
        in.bottom += y;
    };
    if (style & WS_THICKFRAME)
        add(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        add(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    else if (style & WS_BORDER)
        add(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    // Comparing with the whole mask means a window needs every WS_CAPTION bit to get a caption;
    // one bit alone adds nothing.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                               : GetSystemMetrics(SM_CYCAPTION);
    if (exStyle & WS_EX_CLIENTEDGE)
        add(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        add(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    if (style & WS_VSCROLL)
        in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// The tests run in a fixed order: outside the window, disabled, client, sizing border, caption,
// menu bar, scroll bars and then the leftover band. An earlier match hides a later one, so the
// sizing border wins over caption buttons that overlap it.
LRESULT DefHitTest(HWND hwnd, POINT pt)
{
    const CaptionLayout caption = LayoutCaption(hwnd);
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return HTNOWHERE;
    const RECT r = ScreenRect(hwnd);
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
        return HTNOWHERE;
    if (w->style & WS_DISABLED)
        return HTERROR;
    const POINT o = ClientOrigin(hwnd);
    // Rebuilds the client rectangle in screen coordinates from the client origin plus the stored
    // client width and height. It is half-open, like the window rectangle above.
    const RECT client { o.x, o.y, o.x + (w->client.right - w->client.left),
        o.y + (w->client.bottom - w->client.top) };
    if (pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom)
        return HTCLIENT;
    const DWORD style = w->style;
    // Sizing border.
    if (style & WS_THICKFRAME) {
        const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
        // Corners reach as far as one caption height along each edge. With a frame of 4, a caption
        // of 20 and a window left edge at 100, a point at x=110 within the top 4 pixels has top
        // and nearLeft both true, so it gives HTTOPLEFT.
        const int corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = pt.x < r.left + fx, right = pt.x >= r.right - fx;
        const bool top = pt.y < r.top + fy, bottom = pt.y >= r.bottom - fy;
        if (left || right || top || bottom) {
            const bool nearLeft = pt.x < r.left + corner, nearRight = pt.x >= r.right - corner;
            const bool nearTop = pt.y < r.top + corner, nearBottom = pt.y >= r.bottom - corner;
            if ((top && nearLeft) || (left && nearTop))
                return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop))
                return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom))
                return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom))
                return HTBOTTOMRIGHT;
            // A border point that is not near a corner is checked as left, then right, then top,
            // then bottom.
            return left ? HTLEFT : right ? HTRIGHT : top ? HTTOP : HTBOTTOM;
        }
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // CaptionHitTest takes coordinates relative to the window's top-left corner, not screen
        // coordinates.
        const LRESULT hit = CaptionHitTest(caption, { pt.x - r.left, pt.y - r.top });
        if (hit != HTNOWHERE)
            return hit;
    }
    if (InMenuBar(hwnd, pt))
        return HTMENU;
    // A scroll bar counts only beside the client area along its full length, so the square where
    // both bars meet matches neither and falls through to the band test.
    if ((style & WS_VSCROLL) && pt.x >= client.right && pt.x < client.right + GetSystemMetrics(SM_CXVSCROLL)
        && pt.y >= client.top && pt.y < client.bottom)
        return HTVSCROLL;
    if ((style & WS_HSCROLL) && pt.y >= client.bottom && pt.y < client.bottom + GetSystemMetrics(SM_CYHSCROLL)
        && pt.x >= client.left && pt.x < client.right)
        return HTHSCROLL;
    // Only the frame and edges the window's styles give it are border; the rest of a non-client
    // area that the window made itself (by its own WM_NCCALCSIZE) is nowhere.
    RECT band = NonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle);
    // The caption strip was already tested above, so its height is taken back out. A caption point
    // that CaptionHitTest did not claim is border only if it also lies in the frame.
    if ((style & WS_CAPTION) == WS_CAPTION)
        band.top -= (w->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                    : GetSystemMetrics(SM_CYCAPTION);
    // A point between this band and the client area, for example in extra non-client space added
    // by the window's own WM_NCCALCSIZE, gives HTNOWHERE.
    const bool inBand = pt.x < r.left + band.left || pt.x >= r.right - band.right || pt.y < r.top + band.top
        || pt.y >= r.bottom - band.bottom;
    return inBand ? HTBORDER : HTNOWHERE;
}

} // namespace detail

namespace {

// Returns the stored parent even for a window without WS_CHILD, and the callers decide by isChild.
// A dead handle gives a null handle and false.
HWND ParentOf(HWND hwnd, bool* isChild)
{
    Lock lock;
    Window* w = Find(hwnd);
    *isChild = w && (w->style & WS_CHILD);
    return w ? w->parent : HWND();
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When the menu code takes the message, the result is 0 and none of the cases below run.
    if (DefMenuProc(hwnd, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        // Records the creation text as the window text. The case answers TRUE even when the window
        // is not found, so creation goes on.
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) {
            Lock lock;
            if (Window* w = Find(hwnd))
                w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        // The proposed window rectangle is turned in place into the client rectangle.
        RECT* r = reinterpret_cast<RECT*>(lParam); // rgrc[0] comes first in NCCALCSIZE_PARAMS too
        if (!r)
            return 0;
        DWORD style = 0, ex = 0;
        {
            Lock lock;
            Window* w = Find(hwnd);
            if (!w)
                return 0;
            style = w->style;
            ex = w->exStyle;
        }
        // A minimised window leaves the rectangle as it is.
        if (style & WS_MINIMIZE)
            return 0;
        const RECT in = NonClientInsets(style, ex);
        r->left += in.left;
        // The menu bar sits below the caption, so its height is added to the top inset as well.
        r->top += in.top + MenuBarHeight(hwnd);
        // The clamps keep a window smaller than its insets from getting an inverted client area.
        // With left 0, right 10 and 8-pixel side insets, left becomes 8 and right becomes max(8,
        // 2), which is 8.
        r->right = std::max(r->left, r->right - in.right);
        r->bottom = std::max(r->top, r->bottom - in.bottom);
        return 0;
    }
    case WM_NCHITTEST:
        return DefHitTest(hwnd, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        // For non-client mouse messages, wParam carries the hit-test code.
        const LRESULT hit = static_cast<LRESULT>(wParam);
        if (hit == HTVSCROLL || hit == HTHSCROLL)
            TrackWindowScrollBar(hwnd, wParam, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        else if (TrackCaptionButton(hwnd, hit))
            return 0;
        else if (message == WM_NCLBUTTONDBLCLK && hit == HTCAPTION) {
            const LONG style = GetWindowLong(hwnd, GWL_STYLE);
            // A caption double-click toggles the window, but only when it has a maximise box: a
            // maximised or minimised window is restored, and any other window is maximised.
            if (style & WS_MAXIMIZEBOX)
                SendMessage(hwnd, WM_SYSCOMMAND,
                    (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        } else if (hit == HTCAPTION)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lParam);
        else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1), lParam);
        return 0;
    }
    case WM_NCPAINT: {
        DrawDefaultFrame(hwnd);
        return 0;
    }
    case WM_NCACTIVATE: {
        // Only the frame shows the change (the caption colour); the client area stays valid.
        bool framed = false;
        {
            Lock lock;
            Window* w = Find(hwnd);
            // A window counts as framed when its client rectangle differs from its window
            // rectangle. Without a non-client area there is nothing to repaint.
            framed = w
                && (w->client.left != w->rect.left || w->client.top != w->rect.top
                    || w->client.right != w->rect.right || w->client.bottom != w->rect.bottom);
        }
        if (framed && IsWindowVisible(hwnd))
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
        // Answering TRUE lets the activation change go ahead.
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending the paint validates the update region, so an unhandled WM_PAINT is
        // not sent again and again.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        return EraseWithClassBrush(hwnd, HDC(static_cast<uintptr_t>(wParam))) ? 1 : 0;
    }
    case WM_PRINT: {
        const HDC dc(static_cast<uintptr_t>(wParam));
        if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
            return 0;
        // The parts are drawn in order onto the DC carried in wParam: frame, background, client,
        // then children. Each part is drawn over the one before.
        if (lParam & PRF_NONCLIENT) {
            DrawDefaultFrameOn(hwnd, dc);
        }
        if (lParam & PRF_ERASEBKGND)
            SendMessage(hwnd, WM_ERASEBKGND, wParam, 0);
        if (lParam & PRF_CLIENT)
            SendMessage(hwnd, WM_PRINTCLIENT, wParam, lParam);
        if (lParam & PRF_CHILDREN) {
            PrintChildren(hwnd, dc, lParam);
        }
        return 0;
    }
    case WM_SETICON:
    case WM_GETICON: {
        bool top = false, captioned = false;
        HICON previous;
        {
            Lock lock;
            Window* w = Find(hwnd);
            if (!w)
                return 0;
            // ICON_SMALL2 asks for the small icon, falling back on the big one.
            HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
            // The old handle is the answer to both messages, so WM_SETICON returns the icon it
            // replaced.
            previous = slot;
            if (message == WM_SETICON) {
                slot = HICON(static_cast<uintptr_t>(lParam));
                top = IsTopLevel(*w);
                captioned = (w->style & WS_CAPTION) == WS_CAPTION;
            } else if (wParam == ICON_SMALL2 && !previous) {
                previous = w->bigIcon;
            }
        }
        // A top-level window pushes its new icon and title to the display backend, after the lock
        // has been released.
        if (top)
            DisplaySync(hwnd);
        if (captioned && IsWindowVisible(hwnd))
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
        return static_cast<LRESULT>(previous.raw());
    }
    case WM_SETTEXT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        bool top = false, captioned = false;
        {
            Lock lock;
            Window* w = Find(hwnd);
            if (!w)
                return FALSE;
            // Null text is stored as an empty string.
            w->text = t ? t : "";
            top = IsTopLevel(*w);
            captioned = (w->style & WS_CAPTION) == WS_CAPTION;
        }
        if (top)
            DisplaySync(hwnd);
        if (captioned && IsWindowVisible(hwnd))
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        // wParam is the buffer size including the terminator, so a size of zero leaves no room and
        // nothing is written.
        if (!buffer || wParam == 0)
            return 0;
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return 0;
        // At most wParam-1 bytes are copied and the result is always terminated. With text "Hello"
        // and wParam 4, the buffer gets "Hel" and the answer is 3.
        const size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        Lock lock;
        Window* w = Find(hwnd);
        // The length does not include the terminator, and a dead handle gives 0.
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // An MDI child is maximised, restored and cycled by its client, so that whoever
        // subclasses the client hears of it.
        if (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD) {
            const HWND client = GetParent(hwnd);
            const WPARAM self = static_cast<WPARAM>(hwnd.raw());
            // The low four bits of the command hold extra data, such as the hit code or sizing
            // edge set above, so they are masked off before matching.
            switch (wParam & 0xFFF0) {
            case SC_MAXIMIZE:
                SendMessage(client, WM_MDIMAXIMIZE, self, 0);
                return 0;
            case SC_RESTORE:
                SendMessage(client, WM_MDIRESTORE, self, 0);
                return 0;
            case SC_NEXTWINDOW:
            case SC_PREVWINDOW:
                // lParam is 1 when the cycle goes to the previous child and 0 when it goes to the
                // next.
                SendMessage(client, WM_MDINEXT, self, (wParam & 0xFFF0) == SC_PREVWINDOW);
                return 0;
            default:
                break;
            }
        }
        // Commands not listed here are swallowed, and the answer is still 0.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // The full wParam is passed on, so the sizing edge in its low bits reaches
            // StartSizeMove.
            StartSizeMove(hwnd, wParam, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return 0;
        default:
            return 0;
        }
    case WM_SIZE:
    case WM_DESTROY:
        // A maximised MDI child's caption lives on its frame's menu bar.
        if (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD)
            MdiChildChanged(hwnd, message == WM_DESTROY);
        return 0;
    case WM_CHILDACTIVATE:
        // An MDI child placed in front or clicked becomes its client's active child.
        if (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD)
            SendMessage(GetParent(hwnd), WM_MDIACTIVATE, static_cast<WPARAM>(hwnd.raw()), 0);
        return 0;
    case WM_KEYDOWN:
        // F1 asks for help on the window that has the keyboard.
        if (wParam == VK_F1)
            SendMessage(hwnd, WM_KEYF1, 0, 0);
        return 0;
    case WM_KEYF1: {
        HELPINFO info;
        info.hItemHandle = hwnd;
        // The control identifier is sent along, so a parent that receives the help request can
        // tell which control asked.
        info.iCtrlId = static_cast<int>(GetWindowLong(hwnd, GWL_ID));
        GetCursorPos(&info.MousePos);
        SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return 0;
    }
    case WM_HELP: {
        // Unanswered, the request goes up: a child's to its parent, a top-level window's to its
        // owner.
        bool child;
        HWND parent = ParentOf(hwnd, &child);
        // A window without WS_CHILD ignores its stored parent and sends the request to its owner
        // instead.
        if (!child)
            parent = GetWindow(hwnd, GW_OWNER);
        return parent ? SendMessage(parent, WM_HELP, wParam, lParam) : 0;
    }
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set when Alt is held down, so only Alt+F4 acts. The close is posted
        // to the root window, not sent.
        if (wParam == VK_F4 && (lParam & (1 << 29))) {
            HWND root = GetAncestor(hwnd, GA_ROOT);
            if (root)
                PostMessage(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_ACTIVATE:
        // The low word gives the activation state and the high word flags a minimised window.
        // Focus is set only on activation of a window that is not minimised.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE: {
        bool child;
        HWND parent = ParentOf(hwnd, &child);
        if (child) {
            // The parent chain gets the first say, and any nonzero answer from it wins. Otherwise
            // the window is activated.
            const LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
        bool child;
        HWND parent = ParentOf(hwnd, &child);
        // A parent that answers TRUE has set the cursor itself, and nothing further happens.
        if (child && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The low word of lParam is the hit code, read as signed because HTERROR is negative. The
        // high word is the mouse message that caused the request.
        const SHORT hit = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
        const UINT msg = HIWORD(static_cast<uintptr_t>(lParam));
        if (hit == HTERROR) {
            // Over a disabled window, only button presses beep. Plain moves stay silent, and the
            // cursor is left unset.
            if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        if (hit == HTCLIENT) {
            // In the client area, the class cursor is used. Without one the answer is FALSE, and
            // the cursor is not changed.
            HCURSOR c(static_cast<uintptr_t>(GetClassLongPtr(hwnd, GCLP_HCURSOR)));
            if (c) {
                SetCursor(c);
                return TRUE;
            }
            return FALSE;
        }
        // Every non-client hit other than a sizing edge or corner, such as the caption, menu or
        // plain border, shows the arrow.
        uintptr_t shape = IDC_ARROW;
        switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            shape = IDC_SIZEWE;
            break;
        case HTTOP:
        case HTBOTTOM:
            shape = IDC_SIZENS;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            shape = IDC_SIZENWSE;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            shape = IDC_SIZENESW;
            break;
        default:
            break;
        }
        SetCursor(LoadCursor(HINSTANCE(), shape));
        return TRUE;
    }
    case WM_MOUSEWHEEL: {
        bool child;
        HWND parent = ParentOf(hwnd, &child);
        // The wheel message climbs the parent chain until it reaches a window that is not a child,
        // which answers 0.
        return child ? SendMessage(parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
    }
    case WM_CAPTURECHANGED:
        CaptionCaptureLost(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        RECT client {};
        DWORD style = 0;
        {
            Lock lock;
            Window* w = Find(hwnd);
            if (!w)
                return 0;
            client = w->client;
            style = w->style;
        }
        // WM_MOVE and WM_SIZE are built from the stored client rectangle, and each is skipped when
        // the flags say the client did not move or change size.
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            SendMessage(hwnd, WM_MOVE, 0, PointToLParam(client.left, client.top));
        // The IsWindow check covers a WM_MOVE handler that destroyed the window.
        if (!(wp->flags & SWP_NOCLIENTSIZE) && IsWindow(hwnd))
            SendMessage(hwnd, WM_SIZE,
                (style & WS_MINIMIZE)       ? SIZE_MINIMIZED
                    : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                            : SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right - client.left),
                    static_cast<WORD>(client.bottom - client.top)));
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        return DefaultControlColour(message, HDC(static_cast<uintptr_t>(wParam)));
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        // TRUE lets the session end or the minimised window be opened.
        return TRUE;
    // These messages need no default work, and like any unknown message they answer 0.
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_GETDLGCODE:
    default:
        return 0;
    }
}

} // namespace win
