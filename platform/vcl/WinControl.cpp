/*
 * Base of all windowed controls. Each control owns at most one window, made on demand by
 * HandleNeeded through CreateParams, CreateWnd and CreateWindowHandle. A process-wide map from
 * handle to control lets VclWindowProc find the control for every message. A message passes
 * WndProc, which routes mouse input to graphic children and tracks hovering, and then Dispatch,
 * which handles painting, keys, reflected child notifications and framework CM_ messages.
 * DefaultHandler gives the rest to the standard class procedure or DefWindowProc. Children sit in
 * controls_ for z-order, painting and hit testing; windowed ones also sit in tabList_, for tab
 * order and for making and destroying their windows with the parent's.
 */
#include "platform/vcl/WinControl.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <unordered_map>

namespace vcl {

VCL_IMPLEMENT_CLASS(TWinControl)

namespace {
// Window handles of the user-interface thread's controls.
std::unordered_map<uintptr_t, TWinControl*>& HandleMap()
{
    // Keyed by the raw handle value. Entries are added by VclWindowProc, CreateWindowHandle and
    // SetWindowHandle, and removed on WM_NCDESTROY, in DestroyWindowHandle, in SetWindowHandle and
    // in the destructor.
    static std::unordered_map<uintptr_t, TWinControl*> map;
    return map;
}
// The control whose CreateWindowEx is running on this thread; the window's first message, which
// arrives before CreateWindowEx returns, binds the new handle to it.
thread_local TWinControl* creating = nullptr;

// Windows their control forgot, with the standard class procedure they fall back to (nullptr:
// DefWindowProc).
std::unordered_map<uintptr_t, win::WNDPROC>& Detached()
{
    // An entry lasts until its window's WM_NCDESTROY.
    static std::unordered_map<uintptr_t, win::WNDPROC> map;
    return map;
}

bool ClassRegistered(const std::string& name)
{
    win::WNDCLASS wc;
    return win::GetClassInfo(win::HINSTANCE(), name.c_str(), &wc);
}
} // namespace

win::LRESULT VclWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // While a window is being created it is not yet in the map. The first message binds it to the
    // creating control and clears creating, so a second window made from a handler is not bound to
    // the same control.
    TWinControl* control = TWinControl::FindControl(hwnd);
    if (!control && creating) {
        control = creating;
        creating = nullptr;
        control->handle_ = hwnd;
        HandleMap()[hwnd.raw()] = control;
    }
    if (!control) {
        // Windows bound to no control: a detached one keeps its remembered standard procedure, and
        // anything else gets DefWindowProc.
        win::WNDPROC fallback = nullptr;
        if (auto it = Detached().find(hwnd.raw()); it != Detached().end()) {
            fallback = it->second;
            // At the last message the entry goes, so a later window reusing the handle value does
            // not inherit the procedure.
            if (msg == win::WM_NCDESTROY)
                Detached().erase(it);
        }
        return fallback ? win::CallWindowProc(fallback, hwnd, msg, wParam, lParam)
                        : win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    TMessage m { msg, wParam, lParam, 0 };
    if (msg == win::WM_NCDESTROY) {
        // The control hears its final message before the map forgets the window.
        control->WindowProc(m);
        HandleMap().erase(hwnd.raw());
        // After SetWindowHandle the control may already hold another window, so handle_ is cleared
        // only when it is still this one.
        if (control->handle_ == hwnd)
            control->handle_ = win::HWND();
        return m.Result;
    }
    control->WindowProc(m);
    return m.Result;
}

TWinControl* TWinControl::FindControl(win::HWND hwnd)
{
    auto it = HandleMap().find(hwnd.raw());
    return it == HandleMap().end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner)
{
}

TWinControl::~TWinControl()
{
    // Normally done by BeforeDestruction; here for objects deleted without it.
    // The window dies without reaching the half-destroyed object.
    if (handle_) {
        HandleMap().erase(handle_.raw());
        win::HWND h = handle_;
        handle_ = win::HWND();
        win::DestroyWindow(h);
    }
    // Each Free has to take the child out of controls_, or this loop would not end.
    while (!controls_.empty())
        Free(controls_.back());
    // Deleted without BeforeDestruction: the parent cannot recognise a
    // half-destroyed child as windowed any more, so leave its tab order here.
    if (parent_)
        std::erase(parent_->tabList_, this);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // AlignControl only marks alignment as needed while csLoading is set, so the children are
    // placed once loading ends.
    Realign();
}

void TWinControl::BeforeDestruction()
{
    TControl::BeforeDestruction();
    // The form forgets this control, for instance as its focused control, before the control goes
    // away.
    if (TCustomForm* form = GetParentForm(); form && form != this)
        form->ControlDestroying(this);
    // Children go first, while this control is whole: they may ask their parent
    // on the way out.
    while (!controls_.empty())
        Free(controls_.back());
    // The window goes last, after the children's windows went with the children.
    if (handle_)
        DestroyHandle();
}

void TWinControl::Publish(TPublisher<TWinControl>& p)
{
    p.Property("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
    p.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    p.Event(
        "OnEnter", [](const TWinControl& c) { return c.OnEnter; },
        [](TWinControl& c, TNotifyEvent e) { c.OnEnter = e; });
    p.Event(
        "OnExit", [](const TWinControl& c) { return c.OnExit; },
        [](TWinControl& c, TNotifyEvent e) { c.OnExit = e; });
    p.Event(
        "OnKeyDown", [](const TWinControl& c) { return c.OnKeyDown; },
        [](TWinControl& c, TKeyEvent e) { c.OnKeyDown = e; });
    p.Event(
        "OnKeyPress", [](const TWinControl& c) { return c.OnKeyPress; },
        [](TWinControl& c, TKeyPressEvent e) { c.OnKeyPress = e; });
    p.Event(
        "OnKeyUp", [](const TWinControl& c) { return c.OnKeyUp; },
        [](TWinControl& c, TKeyEvent e) { c.OnKeyUp = e; });
}

// ---- the window

win::HWND TWinControl::Handle()
{
    // Makes the window on first use, with the windows of its parents first.
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded()
{
    if (handle_)
        return;
    // The parent's window must exist, because CreateParams uses it as the WndParent of this one.
    if (parent_)
        parent_->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle()
{
    if (handle_)
        return;
    CreateWnd();
    // Windowed children get their windows with their parent.
    for (TWinControl* child : tabList_)
        if (!child->handle_ && child->Visible())
            child->CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params.Caption = Text();
    params.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    // Only containers clip their children's windows out of their own painting.
    if (controlStyle_.Contains(csAcceptsControls))
        params.Style |= win::WS_CLIPCHILDREN;
    if (!Enabled())
        params.Style |= win::WS_DISABLED;
    if (tabStop_)
        params.Style |= win::WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    // A control without a framework parent uses parentWindow_, which may be null for a top-level
    // window.
    if (parent_)
        params.WndParent = parent_->Handle();
    else
        params.WndParent = parentWindow_;
    params.WindowClassStyle = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS;
    // The window class is named after the framework class, so each framework class registers its
    // own window class once.
    params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& params, const char* controlClassName)
{
    RegisterStdClasses();
    win::WNDCLASS wc;
    if (!win::GetClassInfo(win::HINSTANCE(), controlClassName, &wc))
        throw rtl::EOSError(std::string("Window class '") + controlClassName + "' is not registered", 0);
    // DefWndProc becomes defWndProc_, through which DefaultHandler forwards messages to the
    // standard class. Its cursor and class styles are copied without the DC-sharing and global
    // flags.
    params.DefWndProc = wc.lpfnWndProc;
    params.ClassCursor = wc.hCursor;
    params.WindowClassStyle
        = wc.style & ~(win::CS_OWNDC | win::CS_CLASSDC | win::CS_PARENTDC | win::CS_GLOBALCLASS);
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    defWndProc_ = params.DefWndProc;
    // A child style with no parent window is an error before any window is attempted.
    if (!params.WndParent && (params.Style & win::WS_CHILD))
        throw rtl::EInvalidOperation("Control '" + Name() + "' has no parent window");
    // Registered once per name. The class procedure is always VclWindowProc, so a standard class
    // runs only through defWndProc_.
    if (!ClassRegistered(params.WinClassName)) {
        win::WNDCLASS wc;
        wc.style = params.WindowClassStyle;
        wc.lpfnWndProc = &VclWindowProc;
        wc.lpszClassName = params.WinClassName.c_str();
        wc.hCursor
            = params.ClassCursor ? params.ClassCursor : win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
        win::RegisterClass(&wc);
    }
    CreateWindowHandle(params);
    if (!handle_)
        throw rtl::EOSError("Error creating window", 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    // The previous value is saved and restored, so a window created while another's CreateWindowEx
    // runs does not lose the outer one.
    TWinControl* saved = creating;
    creating = this;
    const win::HWND h
        = win::CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
            params.Style | (Visible() && parent_ ? win::WS_VISIBLE : 0), params.X, params.Y, params.Width,
            params.Height, params.WndParent, win::HMENU(), win::HINSTANCE(), params.Param);
    creating = saved;
    // Usually the first message already bound the handle in VclWindowProc; otherwise it is bound
    // here.
    if (h && !handle_) {
        handle_ = h;
        HandleMap()[h.raw()] = this;
    }
}

void TWinControl::DestroyHandle()
{
    if (!handle_)
        return;
    // The children's windows go first, while this window still exists; a child without a window
    // returns at once.
    for (TWinControl* child : tabList_)
        child->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle()
{
    // csDestroyingHandle is set while DestroyWindow sends its messages, so handlers can tell a
    // destruction from other events.
    controlState_.Include(csDestroyingHandle);
    const win::HWND h = handle_;
    win::DestroyWindow(h);
    // Normally WM_NCDESTROY has already removed the entry in VclWindowProc; the erase covers the
    // case where it has not.
    HandleMap().erase(h.raw());
    handle_ = win::HWND();
    controlState_.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd()
{
    // Sent as a message so that subclasses can handle it. Without a window nothing is done: the
    // next CreateWnd reads the new settings anyway.
    if (handle_)
        Perform(CM_RECREATEWND);
}

// ---- messages

bool TWinControl::DoControlMsg(win::HWND control, TMessage& m)
{
    // Reflects a notification to the control that owns the sending window, as CN_BASE plus the
    // message. It returns false for a window that is not a framework control, and for this control
    // itself, so the default handling takes over.
    TWinControl* target = control ? FindControl(control) : nullptr;
    if (!target || target == this)
        return false;
    m.Result = target->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
    return true;
}

win::HWND TWinControl::FindChildById(win::UINT id) const
{
    // Identifier 0 never matches.
    if (id == 0)
        return {};
    // Direct windowed children come first; after them every mapped control is searched.
    for (TWinControl* child : tabList_)
        if (child->handle_
            && static_cast<win::UINT>(win::GetWindowLongPtr(child->handle_, win::GWL_ID)) == id)
            return child->handle_;
    // A pop-up list keeps telling the window it was created under.
    for (const auto& [raw, control] : HandleMap())
        if (control->handle_
            && static_cast<win::UINT>(win::GetWindowLongPtr(control->handle_, win::GWL_ID)) == id)
            return control->handle_;
    return {};
}

bool TWinControl::IsControlMouseMsg(TMessage& m)
{
    // Mouse input over a graphic child (or to the one holding the capture) goes
    // to that child.
    TControl* target = captureControl_.Get();
    // LParam holds client x in its low word and y in its high word as signed 16-bit values, so
    // 0xFFFF in the low word is x = -1, left of the window.
    const win::POINT pos { static_cast<int16_t>(m.LParam & 0xFFFF),
        static_cast<int16_t>((m.LParam >> 16) & 0xFFFF) };
    if (!target) {
        // Another window holds the capture, so the message is not meant for a child here.
        if (win::GetCapture() && win::GetCapture() != handle_)
            return false;
        target = ControlAtPos(pos, false);
    }
    // Windowed children get their own messages from their own windows.
    if (!target || dynamic_cast<TWinControl*>(target))
        return false;
    // A graphic child that wants the mouse gets the capture on this window, so a drag outside the
    // window still reaches the child.
    if (m.Msg == win::WM_LBUTTONDOWN && target->ControlStyle().Contains(csCaptureMouse)) {
        captureControl_ = target;
        win::SetCapture(handle_);
    }
    // The capture ends with the left button's release.
    if (m.Msg == win::WM_LBUTTONUP && captureControl_) {
        captureControl_.Reset();
        if (win::GetCapture() == handle_)
            win::ReleaseCapture();
    }
    // Mapped to the child's coordinates: a point (50, 30) over a child at (40, 10) becomes (10,
    // 20), packed back with x low and y high.
    const win::POINT local { pos.x - target->Left(), pos.y - target->Top() };
    TMessage child = m;
    child.LParam
        = static_cast<win::LPARAM>((static_cast<uint16_t>(local.y) << 16) | static_cast<uint16_t>(local.x));
    target->Perform(child.Msg, child.WParam, child.LParam);
    m.Result = child.Result;
    return true;
}

void TWinControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_MOUSEMOVE: {
        // The control under the mouse hears CM_MOUSEENTER / CM_MOUSELEAVE.
        const win::POINT pos { static_cast<int16_t>(m.LParam & 0xFFFF),
            static_cast<int16_t>((m.LParam >> 16) & 0xFFFF) };
        // Windowed children and empty space count as this control itself.
        TControl* under = ControlAtPos(pos, false);
        if (!under || dynamic_cast<TWinControl*>(under))
            under = this;
        TControl* old = mouseControl_.Get();
        if (old != under) {
            mouseControl_ = under;
            if (old)
                old->Perform(CM_MOUSELEAVE);
            under->Perform(CM_MOUSEENTER);
            if (TApplication* app = Application())
                app->HintMouseMessage(under);
            // The enter and leave handlers may destroy this window, and tracking needs a live
            // window.
            if (!HandleAllocated())
                return;
            // TME_LEAVE asks for one WM_MOUSELEAVE when the mouse leaves the window; the request
            // is renewed each time the hovered control changes.
            win::TRACKMOUSEEVENT tme;
            tme.dwFlags = win::TME_LEAVE;
            tme.hwndTrack = handle_;
            win::TrackMouseEvent(&tme);
        }
        if (IsControlMouseMsg(m))
            return;
        break;
    }
    case win::WM_CAPTURECHANGED:
        // A drag (or anything else) took the mouse from the graphic child that had it.
        if (win::HWND(static_cast<uintptr_t>(m.LParam)) != handle_)
            captureControl_.Reset();
        break;
    case win::WM_MOUSELEAVE:
        if (TControl* old = mouseControl_.Get()) {
            mouseControl_.Reset();
            old->Perform(CM_MOUSELEAVE);
            if (TApplication* app = Application())
                app->HintMouseMessage(nullptr);
        }
        // The control's own message handler hears of the leave too.
        break;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
        if (IsControlMouseMsg(m))
            return;
        // Clicking a tab-stop control that can take focus gives it focus.
        if (m.Msg == win::WM_LBUTTONDOWN && tabStop_ && CanFocus() && !Focused())
            SetFocus();
        break;
    default:
        break;
    }
    TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_PAINT:
        // Buffering applies only to a real paint with WParam 0. PaintBuffered sends WM_PAINT again
        // with the buffer DC in WParam, and that message lands in PaintHandler.
        if (doubleBuffered_ && m.WParam == 0)
            PaintBuffered(m);
        else
            PaintHandler(m);
        return;
    case win::WM_ERASEBKGND: {
        // The control's colour, unless it paints all of itself. A double-buffered control is
        // erased only in its buffer (the DC comes in both parameters then).
        const bool buffer = m.WParam == static_cast<win::WPARAM>(m.LParam);
        if (!controlStyle_.Contains(csOpaque) && (!doubleBuffered_ || buffer)) {
            win::RECT r;
            win::GetClientRect(handle_, &r);
            const auto brush = win::CreateSolidBrush(ColorToRGB(Color()));
            win::FillRect(win::HDC(static_cast<uintptr_t>(m.WParam)), &r, brush);
            win::DeleteObject(brush);
        }
        // Result 1 reports the background as erased, so the default procedure does not erase it a
        // second time.
        m.Result = 1;
        return;
    }
    case win::WM_SETFOCUS:
        // The parent form records this control as focused; a form itself records its active
        // control, or itself when it has none.
        if (TCustomForm* form = GetParentForm(); form && form != this)
            form->SetFocusedControl(this);
        else if (auto* f = dynamic_cast<TCustomForm*>(this))
            f->SetFocusedControl(f->ActiveControl() ? f->ActiveControl() : f);
        DefaultHandler(m);
        return;
    case win::WM_KILLFOCUS:
        DefaultHandler(m);
        return;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
        if (DoKeyDown(m))
            return;
        DefaultHandler(m);
        return;
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP:
        if (DoKeyUp(m))
            return;
        DefaultHandler(m);
        return;
    case win::WM_CHAR:
        if (DoKeyPress(m))
            return;
        DefaultHandler(m);
        return;
    case win::WM_WINDOWPOSCHANGED:
        // The window system moved or sized the window, so the stored bounds follow it.
        UpdateBounds();
        DefaultHandler(m);
        return;
    case win::WM_SIZE:
        DefaultHandler(m);
        // After the default handling, the children are placed in the new client area.
        Realign();
        return;
    case win::WM_SETTEXT:
        DefaultHandler(m);
        return;
    // Notifications a child window sends its parent go back to that child as CN_
    // messages.
    case win::WM_COMMAND:
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
    case win::WM_CTLCOLORBTN:
    case win::WM_CTLCOLORDLG:
    case win::WM_CTLCOLOREDIT:
    case win::WM_CTLCOLORLISTBOX:
    case win::WM_CTLCOLORSCROLLBAR:
    case win::WM_CTLCOLORSTATIC:
        // For these messages LParam is the child window. A zero LParam, as in a menu command, has
        // no target and goes to the default.
        if (!DoControlMsg(win::HWND(static_cast<uintptr_t>(m.LParam)), m))
            DefaultHandler(m);
        return;
    case win::WM_NOTIFY:
        // WM_NOTIFY names its sender in the NMHDR's hwndFrom.
        if (!m.LParam || !DoControlMsg(reinterpret_cast<const NMHDR*>(m.LParam)->hwndFrom, m))
            DefaultHandler(m);
        return;
    case win::WM_DRAWITEM:
        if (!m.LParam || !DoControlMsg(reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam)->hwndItem, m))
            DefaultHandler(m);
        return;
    case win::WM_MEASUREITEM: {
        // Measuring names the control by its identifier only.
        const auto* mis = reinterpret_cast<const win::MEASUREITEMSTRUCT*>(m.LParam);
        // Menu items are measured by their owner, not by a child, so ODT_MENU goes to the default.
        if (!mis || mis->CtlType == win::ODT_MENU || !DoControlMsg(FindChildById(mis->CtlID), m))
            DefaultHandler(m);
        return;
    }
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
        // Tab, arrows, Enter and Escape that the control does not want go to the
        // form.
        m.Result = 1;
        // CM_CHILDKEY climbs through the parents, see its case below; a nonzero answer takes the
        // key.
        if (Perform(CM_CHILDKEY, m.WParam, static_cast<win::LPARAM>(reinterpret_cast<intptr_t>(this))))
            return;
        win::UINT mask = 0;
        switch (m.WParam) {
        case win::VK_TAB:
            mask = DLGC_WANTTAB;
            break;
        case win::VK_LEFT:
        case win::VK_RIGHT:
        case win::VK_UP:
        case win::VK_DOWN:
            mask = DLGC_WANTARROWS;
            break;
        case win::VK_RETURN:
        case win::VK_ESCAPE:
        case win::VK_CANCEL:
            mask = DLGC_WANTALLKEYS;
            break;
        default:
            break;
        }
        // The control keeps the key if it answers CM_WANTSPECIALKEY or its WM_GETDLGCODE has the
        // flag. For example, Tab in a control whose dialog code lacks DLGC_WANTTAB goes to the
        // form as CM_DIALOGKEY, which can move the focus.
        if (mask && Perform(CM_WANTSPECIALKEY, m.WParam) == 0
            && (static_cast<win::UINT>(Perform(win::WM_GETDLGCODE)) & mask) == 0) {
            if (TCustomForm* form = GetParentForm(); form && form->Perform(CM_DIALOGKEY, m.WParam, m.LParam))
                return;
        }
        m.Result = 0;
        return;
    }
    case CN_SYSCHAR:
        // Alt and a character: the accelerator of one of the form's controls; what none
        // takes goes on to the menus.
        if (TCustomForm* form = GetParentForm(); form && m.WParam != win::VK_SPACE) {
            m.Result = form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam);
            return;
        }
        m.Result = 0;
        return;
    case CN_CHAR:
        // A control that takes characters (an edit) types them; elsewhere a letter may choose a
        // button or label by its accelerator.
        if (TCustomForm* form = GetParentForm();
            form && (Perform(win::WM_GETDLGCODE) & DLGC_WANTCHARS) == 0) {
            if (form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam)) {
                m.Result = 1;
                return;
            }
        }
        m.Result = 0;
        return;
    case CM_CHILDKEY:
        if (parent_)
            m.Result = parent_->Perform(CM_CHILDKEY, m.WParam, m.LParam);
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        // Broadcast stops at the first child that answers nonzero.
        Broadcast(m);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_RECREATEWND:
        if (handle_) {
            // The window is destroyed, Showing is brought up to date, and a new window is made
            // when the control is shown or has no framework parent.
            DestroyHandle();
            UpdateShowing();
            if (!handle_ && (Showing() || parent_ == nullptr))
                HandleNeeded();
        }
        return;
    case CM_COLORCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        return;
    case CM_SHOWHINTCHANGED:
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        return;
    case CM_CTL3DCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCTL3DCHANGED);
        return;
    case CM_SYSCOLORCHANGE:
        Broadcast(m);
        return;
    case CM_BIDIMODECHANGED:
        NotifyControls(CM_PARENTBIDIMODECHANGED);
        return;
    case CM_ENABLEDCHANGED:
        if (handle_)
            win::EnableWindow(handle_, Enabled());
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        // Creates, shows or hides the window to match Visible.
        UpdateShowing();
        return;
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    default:
        TControl::Dispatch(m);
    }
}

void TWinControl::ScaleControls(int m, int d)
{
    // A child's scaling may not free it, but copy all the same: scaling runs handlers.
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        c->ChangeScale(m, d);
}

void TWinControl::ChangeScale(int m, int d)
{
    // Alignment waits while the children scale, and EnableAlign places them once at the end.
    DisableAlign();
    ScaleControls(m, d);
    TControl::ChangeScale(m, d);
    EnableAlign();
}

void TWinControl::ScaleBy(int m, int d)
{
    // ChangeScale may move the control; the position is put back, and only the new size stays.
    const int left = Left(), top = Top();
    ChangeScale(m, d);
    SetBounds(left, top, Width(), Height());
}

void TWinControl::ScrollBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // Only a visible window scrolls its pixels; the children are moved in every case.
    if (HandleAllocated() && win::IsWindowVisible(handle_))
        win::ScrollWindowEx(
            handle_, dx, dy, nullptr, nullptr, win::HRGN(), nullptr, win::SW_INVALIDATE | win::SW_ERASE);
    DisableAlign();
    // Alignment is turned back on even when a SetBounds throws.
    rtl::ScopeExit enableAlign([this] { EnableAlign(); });
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
}

void TWinControl::SetWindowHandle(win::HWND hwnd)
{
    if (hwnd == handle_)
        return;
    // A window that another control holds is refused.
    if (hwnd)
        if (TWinControl* holder = FindControl(hwnd); holder && holder != this)
            throw rtl::EInvalidOperation("Control '" + Name() + "' cannot take over the window of '"
                + holder->Name() + "'");
    const win::HWND previous = handle_;
    if (handle_) {
        HandleMap().erase(handle_.raw());
        // The old window keeps working under this control's standard procedure after the control
        // forgets it.
        Detached()[handle_.raw()] = defWndProc_;
    }
    handle_ = hwnd;
    if (handle_) {
        Detached().erase(handle_.raw());
        HandleMap()[handle_.raw()] = this;
    }
    WindowHandleChanged(previous, handle_);
}

void TWinControl::WindowHandleChanged(win::HWND, win::HWND current)
{
    // Children made in the window given up would stay behind in it, hidden or destroyed with
    // it behind their controls' backs.
    if (current)
        for (TWinControl* child : tabList_)
            if (child->handle_ && win::GetParent(child->handle_) != current)
                win::SetParent(child->handle_, current);
}

win::HDC TWinControl::GetDeviceContext(win::HWND& windowHandle)
{
    windowHandle = Handle();
    return win::GetDC(windowHandle);
}

void TWinControl::DefaultHandler(TMessage& m)
{
    // CM_ messages exist only in the framework and never go to a window procedure; they answer 0
    // here.
    if (handle_ && m.Msg < CM_BASE)
        m.Result = defWndProc_ ? win::CallWindowProc(defWndProc_, handle_, m.Msg, m.WParam, m.LParam)
                               : win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam);
    else
        m.Result = 0;
}

bool TWinControl::DispatchToStandardClassFirst(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_PAINT:
        DefaultHandler(m);
        return true;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE: {
        // The standard class may free the control, for example through a click that closes a form,
        // so framework handling follows only while the weak link is alive.
        TWeakLink<TControl> self(this);
        DefaultHandler(m);
        if (self)
            TWinControl::Dispatch(m);
        return true;
    }
    default:
        return false;
    }
}

void TWinControl::PaintHandler(TMessage& m)
{
    win::PAINTSTRUCT ps;
    win::HDC dc(static_cast<uintptr_t>(m.WParam));
    // A nonzero WParam is a DC that the caller owns, from PaintBuffered or a parent's
    // PaintControls. BeginPaint is used only for a real WM_PAINT.
    const bool own = !dc;
    if (own)
        dc = win::BeginPaint(handle_, &ps);
    PaintWindow(dc);
    // Graphic children are painted over the window's own painting.
    PaintControls(dc, nullptr);
    if (own)
        win::EndPaint(handle_, &ps);
    m.Result = 0;
}

void TWinControl::PaintBuffered(TMessage& m)
{
    const win::HWND hwnd = handle_;
    win::RECT r;
    win::GetClientRect(hwnd, &r);
    win::PAINTSTRUCT ps;
    const win::HDC dc = win::BeginPaint(hwnd, &ps);
    const win::HDC mem = win::CreateCompatibleDC(dc);
    // At least one pixel each way, so an empty client area still gets a bitmap.
    const win::HBITMAP bitmap
        = win::CreateCompatibleBitmap(dc, std::max<int>(r.right, 1), std::max<int>(r.bottom, 1));
    const win::HGDIOBJ old = win::SelectObject(mem, bitmap);
    TWeakLink<TWinControl> self(this);
    {
        // The buffer is freed and EndPaint is called even when painting throws or frees the
        // control.
        rtl::ScopeExit releaseBuffer([&] {
            win::SelectObject(mem, old);
            win::DeleteObject(bitmap);
            win::DeleteDC(mem);
            win::EndPaint(hwnd, &ps);
        });
        const auto buffer = static_cast<win::WPARAM>(mem.raw());
        // Both parameters carry the buffer DC, which the WM_ERASEBKGND case recognises as the
        // buffer.
        Perform(win::WM_ERASEBKGND, buffer, static_cast<win::LPARAM>(buffer));
        // Through the whole message path, so that classes painting on WM_PAINT paint the buffer.
        if (self)
            Perform(win::WM_PAINT, buffer, 0);
        // The whole client area is copied from the buffer to the screen in one step.
        win::BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, win::SRCCOPY);
    }
    m.Result = 0;
}

void TWinControl::PaintWindow(win::HDC) { }

void TWinControl::PaintControls(win::HDC dc, TControl* first)
{
    // Painting starts at the child first in controls_ order, bottom to top; nullptr paints every
    // visible graphic child.
    bool painting = first == nullptr;
    for (TControl* c : controls_) {
        if (c == first)
            painting = true;
        if (!painting || dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        // SaveDC and RestoreDC undo each child's origin shift and clipping, so the shifts do not
        // add up. Each child paints from its own (0, 0), clipped to its size.
        const int saved = win::SaveDC(dc);
        win::OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
        win::IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(win::WM_PAINT, static_cast<win::WPARAM>(dc.raw()), 0);
        win::RestoreDC(dc, saved);
    }
}

void TWinControl::SetTextValue(const std::string& text)
{
    TControl::SetTextValue(text);
    if (handle_)
        win::SetWindowText(handle_, text.c_str());
}

// ---- children

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        rtl::ThrowListIndexError(index);
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control)
{
    // The new child goes on top of the z-order and to the end of the tab order. The parent
    // messages let it take the parent's colour, font, hint, bidi and 3D settings it inherits.
    control->parent_ = this;
    controls_.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control))
        tabList_.push_back(w);
    control->Perform(CM_PARENTCOLORCHANGED);
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTSHOWHINTCHANGED);
    control->Perform(CM_PARENTBIDIMODECHANGED);
    control->Perform(CM_PARENTCTL3DCHANGED);
    control->UpdateAnchorRules();
    // A visible windowed child gets a window when this control has one; a child that already has a
    // window is moved into this one.
    if (auto* w = dynamic_cast<TWinControl*>(control); w && handle_ && w->Visible())
        w->HandleNeeded();
    else if (auto* ww = dynamic_cast<TWinControl*>(control); ww && ww->handle_)
        win::SetParent(ww->handle_, handle_);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<win::WPARAM>(control), 1);
    AlignControl(control);
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control)
{
    // The list change is announced while the child is still a member, and the form forgets the
    // child.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<win::WPARAM>(control), 0);
    if (TCustomForm* form = GetParentForm())
        form->ControlDestroying(control);
    control->Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        std::erase(tabList_, w);
        // A child's window would otherwise stay inside this window without its control.
        if (w->handle_)
            w->DestroyHandle();
    }
    std::erase(controls_, control);
    // Mouse routing must not keep a child that has left.
    if (captureControl_.Get() == control)
        captureControl_.Reset();
    if (mouseControl_.Get() == control)
        mouseControl_.Reset();
    control->parent_ = nullptr;
    Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // The control itself counts as contained.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(win::POINT pos, bool allowDisabled, bool allowWinControls) const
{
    // Searched from the top of the z-order down. The bounds are half-open: a child at left 10 with
    // width 20 covers x from 10 to 29.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        const bool win = dynamic_cast<TWinControl*>(c) != nullptr;
        if (win && !allowWinControls)
            continue;
        if (!c->Visible() || (!c->Enabled() && !allowDisabled))
            continue;
        const win::RECT r = c->BoundsRect();
        if (pos.x >= r.left && pos.x < r.right && pos.y >= r.top && pos.y < r.bottom)
            return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& m)
{
    // Children may be freed by an answer: go by weak links.
    std::vector<TWeakLink<TControl>> links(controls_.begin(), controls_.end());
    for (auto& link : links) {
        if (TControl* c = link.Get()) {
            TMessage copy = m;
            c->WindowProc(copy);
            // The first nonzero answer wins, and the later children are not asked.
            if (copy.Result) {
                m.Result = copy.Result;
                return;
            }
        }
    }
}

void TWinControl::NotifyControls(win::UINT msg)
{
    std::vector<TWeakLink<TControl>> links(controls_.begin(), controls_.end());
    for (auto& link : links)
        if (TControl* c = link.Get())
            c->Perform(msg, 0, 0);
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Only children that root owns are reported.
    for (TControl* c : controls_)
        if (c->Owner() == root)
            proc(c);
}

void TWinControl::SetChildOrder(TComponent* child, int order)
{
    auto* c = dynamic_cast<TControl*>(child);
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    // Clamped after removal, so with 4 children an order of 99 becomes 3, the end.
    order = std::clamp(order, 0, ControlCount());
    controls_.insert(controls_.begin() + order, c);
}

void TWinControl::SetChildZOrder(TControl* child, bool top)
{
    auto it = std::find(controls_.begin(), controls_.end(), child);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    if (top)
        controls_.push_back(child);
    else
        controls_.insert(controls_.begin(), child);
    // The window's z-order is matched to the list.
    if (auto* w = dynamic_cast<TWinControl*>(child); w && w->handle_)
        win::SetWindowPos(w->handle_, top ? win::HWND_TOP : win::HWND_BOTTOM, 0, 0, 0, 0,
            win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    child->Invalidate();
    Realign();
}

// ---- alignment

void TWinControl::EnableAlign()
{
    // Nested DisableAlign calls count up; the last EnableAlign realigns once, and an EnableAlign
    // at level 0 does nothing.
    if (alignLevel_ > 0 && --alignLevel_ == 0)
        Realign();
}

void TWinControl::SetBorderWidth(int width)
{
    if (borderWidth_ == width)
        return;
    // A negative width is stored as 0.
    borderWidth_ = std::max(width, 0);
    Realign();
    Invalidate();
}

win::RECT TWinControl::ClientRect() const
{
    // The live client rectangle while a window exists, else the base class's value.
    if (handle_) {
        win::RECT r;
        win::GetClientRect(handle_, &r);
        return r;
    }
    return TControl::ClientRect();
}

win::POINT TWinControl::ClientOrigin() const
{
    if (handle_) {
        win::POINT p { 0, 0 };
        win::ClientToScreen(handle_, &p);
        return p;
    }
    return TControl::ClientOrigin();
}

void TWinControl::AdjustClientRect(win::RECT& rect) const
{
    // A client of 100 by 50 with border 5 leaves (5, 5) to (95, 45) for the children.
    rect.left += borderWidth_;
    rect.top += borderWidth_;
    rect.right -= borderWidth_;
    rect.bottom -= borderWidth_;
}

void TWinControl::AlignControl(TControl* control)
{
    // While alignment is held off, running, loading or destroying, csAlignmentNeeded is set
    // instead. aligning_ stops re-entry when a child's SetBounds realigns this control.
    if (alignLevel_ > 0 || aligning_ || ComponentState().Contains(csLoading)
        || ComponentState().Contains(csDestroying)) {
        controlState_.Include(csAlignmentNeeded);
        return;
    }
    win::RECT rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(control, rect);
    controlState_.Exclude(csAlignmentNeeded);
}

void TWinControl::DoAlign(TAlign align, win::RECT& rect)
{
    std::vector<TControl*> list;
    for (TControl* c : controls_)
        if (c->Align() == align && c->Visible())
            list.push_back(c);
    // Controls of one alignment keep the order of their positions.
    auto key = [align](const TControl* c) {
        switch (align) {
        case alTop:
            return c->Top();
        case alBottom:
            // Bottom and right sort by the far edge, largest first: bottoms 200 and 150 give keys
            // -200 and -150, so the lower control takes the bottom edge first.
            return -(c->Top() + c->Height());
        case alLeft:
            return c->Left();
        case alRight:
            return -(c->Left() + c->Width());
        default:
            return 0;
        }
    };
    // stable_sort keeps the controls_ order between equal keys.
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
        const int w = c->Width(), h = c->Height();
        switch (align) {
        case alTop:
            c->SetBounds(rect.left, rect.top, rect.right - rect.left, h);
            // The height is read after SetBounds, since the control may have kept a different one.
            rect.top += c->Height();
            break;
        case alBottom:
            c->SetBounds(rect.left, rect.bottom - h, rect.right - rect.left, h);
            rect.bottom -= c->Height();
            break;
        case alLeft:
            c->SetBounds(rect.left, rect.top, w, rect.bottom - rect.top);
            rect.left += c->Width();
            break;
        case alRight:
            c->SetBounds(rect.right - w, rect.top, w, rect.bottom - rect.top);
            rect.right -= c->Width();
            break;
        case alClient:
            // The client control takes what is left, never a negative size.
            c->SetBounds(rect.left, rect.top, std::max(0, static_cast<int>(rect.right - rect.left)),
                std::max(0, static_cast<int>(rect.bottom - rect.top)));
            break;
        default:
            break;
        }
    }
}

void TWinControl::AlignControls(TControl*, win::RECT& rect)
{
    aligning_ = true;
    rtl::ScopeExit clearAligning([&] { aligning_ = false; });
    // Anchored free controls follow the parent's edges they are tied to.
    const win::RECT client = ClientRect();
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    for (TControl* c : controls_) {
        if (c->Align() != alNone)
            continue;
        const TAnchors a = c->Anchors();
        const win::RECT o = c->AnchorOrigin();
        const win::SIZE ps = c->AnchorParentSize();
        // Controls anchored plainly left and top stay put, and so do controls with no recorded
        // parent size.
        if ((a.Contains(akLeft) && !a.Contains(akRight) && a.Contains(akTop) && !a.Contains(akBottom))
            || (ps.cx == 0 && ps.cy == 0))
            continue;
        // dx and dy are the growth since the anchor origin was recorded. With a right anchor alone
        // and a parent grown from 200 to 260 wide, dx is 60 and both edges move 60. With neither
        // left nor right, both edges move dx / 2, rounded toward zero, keeping the control
        // centred.
        const int dx = cw - ps.cx, dy = ch - ps.cy;
        int l = o.left, r = o.right, t = o.top, b = o.bottom;
        if (a.Contains(akRight)) {
            r += dx;
            if (!a.Contains(akLeft))
                l += dx;
        } else if (!a.Contains(akLeft)) {
            l += dx / 2;
            r += dx / 2;
        }
        if (a.Contains(akBottom)) {
            b += dy;
            if (!a.Contains(akTop))
                t += dy;
        } else if (!a.Contains(akTop)) {
            t += dy / 2;
            b += dy / 2;
        }
        c->SetBounds(l, t, r - l, b - t);
    }
    // Top and bottom controls take the full width first; left and right controls fill the height
    // between them, and the client control takes the rest.
    DoAlign(alTop, rect);
    DoAlign(alBottom, rect);
    DoAlign(alLeft, rect);
    DoAlign(alRight, rect);
    DoAlign(alClient, rect);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Children are realigned only when the size changed.
    const int oldW = Width(), oldH = Height();
    TControl::SetBounds(left, top, width, height);
    // The window is moved to the bounds the base class stored.
    if (handle_) {
        win::SetWindowPos(
            handle_, win::HWND(), Left(), Top(), Width(), Height(), win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    if (oldW != Width() || oldH != Height())
        Realign();
}

void TWinControl::UpdateBounds()
{
    // A minimised window keeps the bounds it is restored to.
    if (!handle_ || win::IsIconic(handle_))
        return;
    win::RECT r {};
    if (!win::GetWindowRect(handle_, &r))
        return;
    // A child window's screen rectangle is turned into its parent's client coordinates.
    if (win::GetWindowLong(handle_, win::GWL_STYLE) & win::WS_CHILD)
        if (const win::HWND parent = win::GetParent(handle_))
            win::MapWindowPoints(win::HWND(), parent, reinterpret_cast<win::POINT*>(&r), 2);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Bounds the control already holds change nothing.
    if (r.left == left_ && r.top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    left_ = r.left;
    top_ = r.top;
    width_ = width;
    height_ = height;
    // During the parent's alignment the anchor origin is not recorded again, so anchoring keeps
    // its first reference.
    if (!parent_ || !parent_->aligning_)
        UpdateAnchorRules();
    if (resized)
        Resize();
}

void TWinControl::SetVisible(bool visible)
{
    TControl::SetVisible(visible);
}

void TWinControl::UpdateShowing()
{
    // A visible child under a parent with a window gets its own window now.
    if (parent_ && Visible() && parent_->HandleAllocated() && !handle_)
        HandleNeeded();
    // SW_SHOWNA shows the window without activating it.
    if (handle_ && parent_)
        win::ShowWindow(handle_, Visible() ? win::SW_SHOWNA : win::SW_HIDE);
    // A focused control being hidden: its form forgets it.
    if (!Visible() && handle_ && Focused())
        if (TCustomForm* form = GetParentForm())
            form->ControlDestroying(this);
}

bool TWinControl::Showing() const
{
    if (!Visible())
        return false;
    // Shown only when every ancestor is visible; for a top-level control, the window system
    // decides.
    if (parent_)
        return parent_->Showing();
    return handle_ && win::IsWindowVisible(handle_);
}

void TWinControl::Invalidate()
{
    // The background is erased unless the control is opaque.
    if (handle_)
        win::InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (handle_)
        win::UpdateWindow(handle_);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

// ---- focus and keys

void TWinControl::SetTabStop(bool value)
{
    if (tabStop_ == value)
        return;
    tabStop_ = value;
    if (handle_) {
        const auto style = win::GetWindowLong(handle_, win::GWL_STYLE);
        // The style of the live window is changed in place, with no recreation.
        win::SetWindowLong(handle_, win::GWL_STYLE,
            value ? (style | static_cast<win::LONG>(win::WS_TABSTOP))
                  : (style & ~static_cast<win::LONG>(win::WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const
{
    // -1 without a parent, or when the control is not in the parent's tab list.
    if (!parent_)
        return -1;
    auto& list = parent_->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!parent_)
        return;
    auto& list = parent_->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // Negative means the end. A larger order is clamped: among 3 others, 10 becomes 3.
    order = order < 0 ? static_cast<int>(list.size()) : std::min(order, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth first: each child is followed by its own descendants.
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(
    TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int n = static_cast<int>(list.size());
    auto pos = std::find(list.begin(), list.end(), current);
    // With current not in the list, the search starts at an end, so the first step lands on the
    // first control going forward (n-1 to 0) or the last going back (0 to n-1).
    int start = pos == list.end() ? (goForward ? n - 1 : 0) : static_cast<int>(pos - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        // Wraps around, and stops after n steps or on reaching current again.
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c == current)
            break;
        if ((!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // When tab stops are not checked, only direct children count.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

bool TWinControl::CanFocus() const
{
    // Every ancestor must be visible and enabled.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    return handle_ && win::GetFocus() == handle_;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm();
    // Inside a form, the form moves the focus, so it can keep track of the active control.
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus())
        throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
    win::SetFocus(Handle());
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

bool TWinControl::DoKeyDown(TMessage& m)
{
    TWeakLink<TWinControl> self(this);
    TCustomForm* form = GetParentForm();
    // A form with KeyPreview sees the key first, and true means it took it.
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(m))
        return true;
    // A handler may free this control; that counts as handled, so nothing touches the control
    // again.
    if (!self)
        return true;
    auto key = static_cast<uint16_t>(m.WParam);
    KeyDown(key, KeyDataToShiftState(m.LParam));
    if (!self)
        return true;
    // The handler may change the key; 0 means the key is swallowed.
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m)
{
    TWeakLink<TWinControl> self(this);
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(m))
        return true;
    if (!self)
        return true;
    auto key = static_cast<uint16_t>(m.WParam);
    KeyUp(key, KeyDataToShiftState(m.LParam));
    if (!self)
        return true;
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m)
{
    TWeakLink<TWinControl> self(this);
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(m))
        return true;
    if (!self)
        return true;
    // The key events speak 8-bit characters. A character beyond them is shown to the handlers as
    // '?', as an 8-bit program sees what it cannot represent, and goes on unchanged unless a
    // handler drops or replaces it: a field that takes only digits still refuses it.
    const bool wide = m.WParam > 0xFF;
    char ch = wide ? '?' : static_cast<char>(m.WParam);
    const char shown = ch;
    KeyPress(ch);
    if (!self)
        return true;
    // With a WParam of 0x100 the handler sees '?'. If it leaves '?', the WParam goes on as 0x100;
    // if it changes the character to '1', WParam becomes '1'.
    if (!wide || ch != shown)
        m.WParam = static_cast<unsigned char>(ch);
    return ch == 0;
}

} // namespace vcl
