/*
 * Subclasses the EDIT window that an item control owns and routes its messages through the
 * control. CreateWindowHandle records the window in a process-wide map and swaps in
 * BarWinControlWndProc. That procedure looks the window up and hands each message to the control's
 * WndProc, which turns keys into window-item events, closes the bar windows when the focus leaves
 * for elsewhere, and passes everything else to the saved procedure. SetFocused(true) places, fills
 * and focuses the window; SetFocused(false) hides it, gives the focus back and may store the typed
 * text in the item. TdxBarEditControl creates the window, lets the painter size and prepare it,
 * and adds Return, Tab and EN_CHANGE handling.
 */
#include "bars/dxBarWinControl.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarHooks.h"
#include "bars/BarInput.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarCustomizingPopup.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Form.h"
#include "platform/win/EditControl.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <unordered_map>

namespace bars {

namespace {

// The edit windows and the controls that subclassed them.
std::unordered_map<uintptr_t, TdxBarWinControl*>& SubclassedEditWindows()
{
    // A function-local static, built on first use and keyed by raw window handles; operator[] in
    // CreateWindowHandle overwrites, so a handle maps to the control that hooked it last.
    static std::unordered_map<uintptr_t, TdxBarWinControl*> windows;
    return windows;
}

// Holds a weak link to a control for the length of a message.
class WinControlGuard {
public:
    // Takes the object link when the guard is built; Alive later tells whether the control still
    // exists after a call out that may have freed it.
    explicit WinControlGuard(TdxBarWinControl* control)
        : link_(lookandfeel::cxAddObjectLink(control))
    {
    }
    // Releases the link on every exit path of the handler that built the guard, early returns
    // included.
    ~WinControlGuard() { lookandfeel::cxRemoveObjectLink(link_); }
    // Copying is deleted so one link is never removed twice.
    WinControlGuard(const WinControlGuard&) = delete;
    WinControlGuard& operator=(const WinControlGuard&) = delete;
    // True only while the link exists and its Ref is still set.
    bool Alive() const { return link_ && link_->Ref; }

private:
    lookandfeel::TcxObjectLink* link_;
};

// Inclusive range from WM_MOUSEFIRST up to the message that the wheel branch of WndProc tests.
bool IsMouseMessage(win::UINT msg)
{
    return msg >= win::WM_MOUSEFIRST && msg <= 0x020A;
}

// Factory behind the registry entry below. The control is made on the heap and asks for its EDIT
// window at once; it gets none when the bar has no window yet.
TdxBarItemControl* CreateEditControl(TdxBarItemLink* link)
{
    auto* control = new TdxBarEditControl(link);
    control->CreateWindowHandle();
    return control;
}

// The class info that StaticControlClass returns: a name and the factory above.
const TdxBarItemControlClassInfo kEditControl { "TdxBarEditControl", &CreateEditControl };

// Flags for SetWindowPos calls that change only the z-order: size and position are ignored and no
// window is activated.
constexpr win::UINT kRestackOnly = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE;

// A child window is positioned with its parent, so the restacking below leaves such windows out.
bool IsChildWindow(win::HWND wnd)
{
    return (static_cast<win::DWORD>(win::GetWindowLong(wnd, win::GWL_STYLE)) & win::WS_CHILD) != 0;
}

// A field of the customizing popup gives the focus back to the customizing dialog, which comes
// to the front: for that moment the popup and the bar windows down to the entry it was opened on
// are kept above everything, in their order. Answers the root of that chain (0 when there is
// none to keep).
TBarControlHandle RaiseCustomizingChain(win::HWND prevFocus)
{
    vcl::TCustomForm* dialog = CustomizingDialogForm();
    TdxBarCustomizingPopup* popup = dxBarCustomizingPopup();
    // Nothing is raised unless there is a previous focus, both the dialog and the popup have
    // windows, and that focus is the dialog itself or inside it.
    if (!prevFocus || !dialog || !dialog->HandleAllocated() || !popup || !popup->HandleAllocated())
        return 0;
    const win::HWND dialogWindow = dialog->WindowHandle();
    if (prevFocus != dialogWindow && !win::IsChild(dialogWindow, prevFocus))
        return 0;
    // The popup goes to the top first; each floating bar after it is placed just under the window
    // raised before it.
    win::SetWindowPos(popup->WindowHandle(), win::HWND_TOPMOST, 0, 0, 0, 0, kRestackOnly);
    win::HWND above = popup->WindowHandle();
    TdxBarItemLink* link = dxBarCustomizingPopupItemLink();
    // The climb starts at the bar window that holds the entry's control and follows ParentBar;
    // without a control, only the popup is raised.
    TCustomdxBarControl* bar = link && link->Control() ? link->Control()->Parent() : nullptr;
    // With no bar in the chain, the popup itself is the root handed to LowerCustomizingChain.
    TBarControlHandle root = popup->BarHandle();
    for (; bar; bar = bar->ParentBar()) {
        // root ends as the last bar reached, even when that bar is a docked child window that was
        // skipped.
        root = bar->BarHandle();
        // A docked toolbar is a child window: it moves with its form.
        if (!bar->HandleAllocated() || IsChildWindow(bar->WindowHandle()))
            continue;
        // Below the window before it, in the band above every other window.
        win::SetWindowPos(bar->WindowHandle(), win::HWND_TOPMOST, 0, 0, 0, 0, kRestackOnly);
        // The first call put the bar in the topmost band; this one puts it directly under the
        // previous window, so a submenu, then its parent bar, stack in that order below the popup.
        win::SetWindowPos(bar->WindowHandle(), above, 0, 0, 0, 0, kRestackOnly);
        above = bar->WindowHandle();
    }
    return root;
}

// Back among the other windows, still above the dialog: the chain from its root down, then the
// popup.
void LowerCustomizingChain(TBarControlHandle root)
{
    // Walks down from the root through ChildBar, the reverse of the climb, and clears topmost on
    // each floating bar window; docked child windows were never raised.
    for (TCustomdxBarControl* bar = BarControlOf(root); bar; bar = bar->ChildBar())
        if (bar->HandleAllocated() && !IsChildWindow(bar->WindowHandle()))
            win::SetWindowPos(bar->WindowHandle(), win::HWND_NOTOPMOST, 0, 0, 0, 0, kRestackOnly);
    // The popup loses its topmost place last.
    if (TdxBarCustomizingPopup* popup = dxBarCustomizingPopup(); popup && popup->HandleAllocated())
        win::SetWindowPos(popup->WindowHandle(), win::HWND_NOTOPMOST, 0, 0, 0, 0, kRestackOnly);
}

} // namespace

// Shared procedure of every hooked edit window. A handle missing from the map gets the default
// procedure; otherwise the message goes to the control and its Result is returned.
win::LRESULT BarWinControlWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    auto& windows = SubclassedEditWindows();
    const auto it = windows.find(hwnd.raw());
    if (it == windows.end())
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // Result starts at 0, which is what returns when no handler sets it.
    vcl::TMessage m { msg, wParam, lParam, 0 };
    it->second->WndProc(m);
    return m.Result;
}

// ---------------------------------------------------------------- TdxBarWinControl

TdxBarWinControl::TdxBarWinControl(TdxBarItemLink* link)
    : TdxBarItemControl(link)
{
    HasWindow = true;
}

TdxBarWinControl::~TdxBarWinControl()
{
    // Qualified call: the window is unhooked and its map entry removed before the control's memory
    // goes, so the map never points at a freed control.
    TdxBarWinControl::DestroyWindowHandle();
}

TdxBarWindowItem* TdxBarWinControl::WindowItem() const
{
    // Null when the item is not a window item; each caller tests it.
    return dynamic_cast<TdxBarWindowItem*>(Item());
}

void TdxBarWinControl::CreateWindowHandle()
{
    // A descendant stores the handle before calling this; without a handle there is nothing to
    // hook.
    if (!handle_)
        return;
    // Registered before the procedure is swapped, so the first message through
    // BarWinControlWndProc finds the control.
    SubclassedEditWindows()[handle_.raw()] = this;
    // The old procedure is kept for DefaultWndProc and for RestoreWindowProc.
    oldWindowProc_ = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(handle_, win::GWL_WNDPROC));
    win::SetWindowLongPtr(handle_, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(&BarWinControlWndProc));
}

void TdxBarWinControl::RestoreWindowProc()
{
    if (!handle_)
        return;
    // The map entry goes even when the window is already destroyed; the old procedure is put back
    // only on a live window.
    SubclassedEditWindows().erase(handle_.raw());
    if (oldWindowProc_ && win::IsWindow(handle_))
        win::SetWindowLongPtr(handle_, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(oldWindowProc_));
}

void TdxBarWinControl::DestroyWindowHandle()
{
    if (!handle_)
        return;
    // Leaving the focus first hides the window, returns the focus and may save the text, all while
    // the handle is still valid.
    SetFocused(false);
    const win::HWND window = handle_;
    // The window is unhooked before DestroyWindow, so the WM_DESTROY that DestroyWindow sends
    // reaches the window's own procedure and never WndProc's WM_DESTROY branch.
    RestoreWindowProc();
    handle_ = win::HWND();
    oldWindowProc_ = nullptr;
    if (win::IsWindow(window))
        win::DestroyWindow(window);
}

void TdxBarWinControl::DefaultWndProc(vcl::TMessage& m)
{
    // Without a window or a saved procedure nothing runs and Result stays as it was.
    if (handle_ && oldWindowProc_)
        m.Result = win::CallWindowProc(oldWindowProc_, handle_, m.Msg, m.WParam, m.LParam);
}

win::RECT TdxBarWinControl::GetWindowRect() const
{
    // A disabled control reports an all-zero rectangle.
    if (!Enabled())
        return {};
    win::RECT r = windowRect_;
    // Right set to left keeps the place but gives zero width: {10,2,90,20} becomes {10,2,10,20}.
    if (TdxBarWindowItem* item = WindowItem(); item && item->EditorHidden())
        r.right = r.left;
    return r;
}

void TdxBarWinControl::SetWindowRect(const win::RECT& r)
{
    // The rectangle is always stored; the window moves only when it exists, is visible, and its
    // bar window has a handle.
    windowRect_ = r;
    TCustomdxBarControl* bar = Parent();
    if (!handle_ || !bar || !bar->HandleAllocated() || !win::IsWindowVisible(handle_))
        return;
    const win::RECT wanted = GetWindowRect();
    win::RECT current {};
    win::GetWindowRect(handle_, &current);
    win::POINT origin { wanted.left, wanted.top };
    win::ClientToScreen(bar->WindowHandle(), &origin);
    // The current screen rectangle is compared with the wanted one mapped to screen coordinates;
    // when position and size already match, the move and PrepareWindow are skipped.
    if (current.left == origin.x && current.top == origin.y && current.right - current.left == wanted.right - wanted.left
        && current.bottom - current.top == wanted.bottom - wanted.top)
        return;
    // A child window is positioned in its parent's client coordinates, which is what the stored
    // rectangle holds.
    win::SetWindowPos(handle_, win::HWND(), wanted.left, wanted.top, wanted.right - wanted.left,
        wanted.bottom - wanted.top, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    PrepareWindow();
}

std::string TdxBarWinControl::GetText() const
{
    // The whole text: a field without MaxLength holds any length.
    return handle_ ? win::GetWindowTextOf(handle_) : std::string();
}

void TdxBarWinControl::SetText(const std::string& text)
{
    if (!handle_)
        return;
    win::SetWindowText(handle_, text.c_str());
    // With a hidden editor the text shows only as painted, so the control repaints.
    if (TdxBarWindowItem* item = WindowItem(); item && item->EditorHidden())
        Repaint();
}

void TdxBarWinControl::WriteTextQuietly(const std::string& text)
{
    // The earlier flag is restored rather than cleared, so a quiet write nested in another leaves
    // the outer one quiet.
    const bool was = settingText_;
    settingText_ = true;
    SetText(text);
    settingText_ = was;
}

void TdxBarWinControl::RemoveCharMessages()
{
    if (!handle_)
        return;
    win::MSG msg;
    // The body is empty: each PeekMessage with PM_REMOVE takes one WM_CHAR of this window out, at
    // most 256 in one call.
    for (int i = 0; i < 256 && win::PeekMessage(&msg, handle_, win::WM_CHAR, win::WM_CHAR, win::PM_REMOVE); ++i) {
    }
}

bool TdxBarWinControl::CanClicked() const
{
    // Goes only by the parent bar: true just when IsVertical says the bar is vertical.
    return IsVertical(Parent());
}

void TdxBarWinControl::ControlClick(bool byMouse)
{
    // SetFocused can call out and free the control, so the base click runs only if the control
    // survived.
    WinControlGuard guard(this);
    SetFocused(true);
    if (guard.Alive())
        TdxBarItemControl::ControlClick(byMouse);
}

void TdxBarWinControl::ControlInactivate(bool immediate)
{
    WinControlGuard guard(this);
    // Base inactivation comes first; the window gives up the focus afterwards, and only if the
    // control still exists.
    TdxBarItemControl::ControlInactivate(immediate);
    if (guard.Alive())
        SetFocused(false);
}

void TdxBarWinControl::EnabledChanged()
{
    WinControlGuard guard(this);
    // The field gives up the focus before the base reacts to the change.
    SetFocused(false);
    if (guard.Alive())
        TdxBarItemControl::EnabledChanged();
}

void TdxBarWinControl::SetFocused(bool value)
{
    // A call with the current value, or without a window, does nothing.
    if (value == focused_ || !handle_)
        return;
    TCustomdxBarControl* bar = Parent();
    TdxBarManager* manager = GetBarManager();
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    const win::HWND formWindow = form && form->HandleAllocated() ? form->WindowHandle() : win::HWND();
    WinControlGuard guard(this);
    if (value) {
        focused_ = true;
        const win::HWND focus = win::GetFocus();
        // The window that gets the focus back: the current focus if it is visible, otherwise the
        // main form's window, or null without a form.
        prevFocus_ = focus && win::IsWindowVisible(focus) ? focus : formWindow;
        if (bar)
            if (const win::HFONT font = WindowSiteOf(bar).EditFontHandle())
                win::SendMessage(handle_, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font.raw()), 0);
        // Activation may call out, so the guard and the handle are checked again before the window
        // is touched.
        if (!IsActive())
            ControlActivate(true);
        if (!guard.Alive() || !handle_)
            return;
        // Shown at the field rectangle that the last Paint stored; a disabled control gets an
        // empty one.
        const win::RECT r = GetWindowRect();
        win::SetWindowPos(handle_, win::HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
            win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
        PrepareWindow();
        if (TdxBarWindowItem* item = WindowItem())
            WriteTextQuietly(item->Text());
        win::SetFocus(handle_);
        return;
    }
    // Cleared before anything calls out, so a nested SetFocused(false), e.g. from WM_KILLFOCUS,
    // returns at once.
    focused_ = false;
    win::ShowWindow(handle_, win::SW_HIDE);
    // The customizing chain is raised around FocusBack, so the dialog taking the focus does not
    // cover the popup, and is lowered again afterwards.
    const TBarControlHandle chain = RaiseCustomizingChain(prevFocus_);
    FocusBack();
    if (chain)
        LowerCustomizingChain(chain);
    if (!guard.Alive())
        return;
    // prevFocus_ is cleared only when the control survived FocusBack.
    prevFocus_ = win::HWND();
    // Escape held (without Ctrl and Alt) leaves the item's text as it was.
    const bool escaping = IsKeyDown(win::VK_ESCAPE) && !IsKeyDown(win::VK_CONTROL) && !IsKeyDown(win::VK_MENU);
    // With AlwaysSaveText the typed text goes to the item on every exit except Escape; an item
    // being destroyed is left alone.
    if (manager && manager->AlwaysSaveText() && !escaping)
        if (TdxBarWindowItem* item = WindowItem(); item && !item->GetIsDestroying())
            item->SetText(GetText());
}

void TdxBarWinControl::FocusBack()
{
    // Only a focus that is still ours goes back: a window the user gave the focus keeps it.
    const win::HWND focus = win::GetFocus();
    // A null focus counts as ours, so a focus lost to no window is restored too.
    if (focus && focus != handle_)
        return;
    TdxBarManager* manager = GetBarManager();
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    win::HWND target = prevFocus_;
    // A saved window that is gone or hidden gives way to the main form's window, or, when the form
    // is hidden, to the window after it in z-order.
    if (!target || !win::IsWindow(target) || !win::IsWindowVisible(target)) {
        target = form && form->HandleAllocated() ? form->WindowHandle() : win::HWND();
        if (target && !win::IsWindowVisible(target))
            target = win::GetWindow(target, win::GW_HWNDNEXT);
    }
    // With no usable target, the focus is cleared only if this window still holds it.
    if (target && win::IsWindow(target))
        win::SetFocus(target);
    else if (focus == handle_)
        win::SetFocus(win::HWND());
}

bool TdxBarWinControl::RouteKey(vcl::TMessage& m)
{
    TdxBarWindowItem* item = WindowItem();
    // Without a window item the key passes on unchanged.
    if (!item)
        return true;
    if (m.Msg == win::WM_CHAR) {
        // The handler may change the character or set it to 0. A 0 swallows the message; any other
        // value replaces WParam, so an 'a' turned into 'A' reaches the edit window as 'A'.
        char ch = static_cast<char>(m.WParam);
        item->KeyPress(ch);
        if (ch == 0)
            return false;
        // Going through unsigned char keeps a character above 127 from sign-extending into WParam.
        m.WParam = static_cast<unsigned char>(ch);
        return true;
    }
    win::WORD key = static_cast<win::WORD>(m.WParam);
    // The shift state comes from the key data in LParam, not from the current keyboard.
    const vcl::TShiftState shift = vcl::KeyDataToShiftState(m.LParam);
    if (m.Msg == win::WM_KEYDOWN)
        item->KeyDown(key, shift);
    else
        item->KeyUp(key, shift);
    // As with characters, a key cleared to 0 is swallowed, and a changed key replaces WParam.
    if (key == 0)
        return false;
    m.WParam = key;
    return true;
}

void TdxBarWinControl::WndProc(vcl::TMessage& m)
{
    // One guard spans the whole message. The bar is kept by handle because BarControlExists can
    // tell afterwards whether a handler freed it, which the pointer alone cannot.
    WinControlGuard guard(this);
    TCustomdxBarControl* bar = Parent();
    const TBarControlHandle barHandle = bar ? bar->BarHandle() : 0;
    auto barAlive = [&] { return barHandle && BarControlExists(barHandle); };
    switch (m.Msg) {
    case win::WM_KEYDOWN:
    case win::WM_KEYUP:
    case win::WM_CHAR:
        // Keys the item swallowed, or keys after which the control is gone, stop here; the rest
        // fall through to the WM_KEYDOWN handling below.
        if (!RouteKey(m) || !guard.Alive())
            return;
        break;
    case win::WM_SETFOCUS:
        // DoEnter may free the control, so the window's own WM_SETFOCUS runs only if it is still
        // alive.
        if (TdxBarWindowItem* item = WindowItem())
            item->DoEnter();
        if (guard.Alive())
            DefaultWndProc(m);
        return;
    case win::WM_KILLFOCUS: {
        // A weak link, so DoExit is called at the end only if the item still exists.
        const vcl::TWeakLink<TdxBarWindowItem> item(WindowItem());
        // focused_ still set means the focus left without SetFocused(false), e.g. after a click
        // elsewhere, so every bar window is hidden.
        if (focused_) {
            // The focus left while the field still had it: the bar window stops being active.
            DefaultWndProc(m);
            if (barAlive())
                bar->HideAll();
        } else if (barAlive() && ToolbarWindowOf(bar) && bar->HandleAllocated()) {
            const win::HWND now = win::GetFocus();
            const win::HWND own = bar->WindowHandle();
            const win::HWND parent = now ? win::GetParent(now) : win::HWND();
            // inside covers three cases: the new focus is the toolbar window, a direct child of
            // it, or a grandchild whose parent is not a toolbar window. Otherwise pending
            // characters are dropped and the bars hidden.
            const bool inside = now == own || win::GetParent(now) == own
                || (parent && !ToolbarWindowOf(dynamic_cast<TCustomdxBarControl*>(vcl::TWinControl::FindControl(parent)))
                    && win::GetParent(parent) == own);
            if (!inside) {
                DefaultWndProc(m);
                RemoveCharMessages();
                bar->HideAll();
            } else {
                DefaultWndProc(m);
            }
        } else {
            DefaultWndProc(m);
        }
        if (item)
            item->DoExit();
        return;
    }
    case win::WM_SYSKEYDOWN:
    case win::WM_SYSKEYUP: {
        // The count pairs each WM_SYSKEYUP with a WM_SYSKEYDOWN this window saw; an unmatched
        // key-up is dropped.
        if (m.Msg == win::WM_SYSKEYDOWN) {
            ++sysKeyCount_;
        } else {
            if (sysKeyCount_ == 0)
                return;
            --sysKeyCount_;
        }
        // Alt itself, going down or (the end of a chord such as Alt+Down) coming up, leaves the
        // field as it is.
        const bool altItself = m.WParam == static_cast<win::WPARAM>(win::VK_MENU);
        // Alt held: physically, or as the key message says it was when the key went down.
        const bool altHeld = IsKeyDown(win::VK_MENU) || (static_cast<uint32_t>(m.LParam) & 0x20000000u) != 0;
        // An Alt chord, or Alt itself, stays with the field. Only Alt's own key-down is kept from
        // the window's procedure; every other such message goes to it.
        if (altHeld || altItself) {
            if (!(altItself && m.Msg == win::WM_SYSKEYDOWN))
                DefaultWndProc(m);
            return;
        }
        // Any other system key resets the count and closes the bar windows. Shift+F10 is then
        // swallowed, and a key-down may go to the bars as a bar key.
        sysKeyCount_ = 0;
        if (barAlive())
            bar->HideAll();
        if (!guard.Alive())
            return;
        if (m.WParam == static_cast<win::WPARAM>(win::VK_F10) && IsKeyDown(win::VK_SHIFT))
            return;
        if (m.Msg == win::WM_SYSKEYDOWN && DispatchBarKey(m.WParam, m.LParam))
            return;
        if (guard.Alive())
            DefaultWndProc(m);
        return;
    }
    case win::WM_RBUTTONDOWN:
        if (barAlive() && bar->HandleAllocated()) {
            // A right click is forwarded to the bar window at the point mapped into its client
            // area; the edit window's procedure never sees it.
            win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
            win::MapWindowPoints(handle_, bar->WindowHandle(), &p, 1);
            m.Result = win::SendMessage(bar->WindowHandle(), m.Msg, m.WParam, win::MAKELPARAM(p.x, p.y));
        }
        return;
    case win::WM_DESTROY: {
        // The window dies while still hooked. The field leaves the focus first, then the window's
        // own procedure runs, and the hook and handle are cleared so a later DestroyWindowHandle
        // does nothing.
        SetFocused(false);
        if (!guard.Alive())
            return;
        DefaultWndProc(m);
        RestoreWindowProc();
        handle_ = win::HWND();
        oldWindowProc_ = nullptr;
        return;
    }
    default:
        break;
    }
    // Key-downs that get this far: Tab, Return and Escape are handled for the bar, and all others
    // go to the edit window.
    if (m.Msg == win::WM_KEYDOWN) {
        switch (m.WParam) {
        case win::VK_TAB:
            // Keyboard navigation goes on in the bar window.
            RemoveCharMessages();
            if (barAlive() && bar->HandleAllocated())
                win::SendMessage(bar->WindowHandle(), win::WM_KEYDOWN, m.WParam, m.LParam);
            return;
        case win::VK_RETURN:
        case win::VK_ESCAPE: {
            const bool escape = m.WParam == static_cast<win::WPARAM>(win::VK_ESCAPE);
            RemoveCharMessages();
            if (!barAlive())
                return;
            // Clearing the key selection may call out, so both the control and the bar are tested
            // again.
            bar->SetKeySelectedItem(nullptr);
            if (!guard.Alive() || !barAlive())
                return;
            // Escape puts the key selection back on this control and leaves the bar open; Return
            // closes all bar windows.
            if (escape)
                bar->SetKeySelectedItem(this);
            else
                bar->HideAll();
            return;
        }
        default:
            DefaultWndProc(m);
            return;
        }
    }
    // Only when this window holds no capture: a point in the item's row but outside the field,
    // e.g. on the caption, is swallowed.
    if (IsMouseMessage(m.Msg) && win::GetCapture() != handle_ && barAlive() && bar->HandleAllocated()) {
        win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
        if (m.Msg == 0x020A) // the wheel's point is in screen coordinates
            win::ScreenToClient(bar->WindowHandle(), &p);
        else
            win::MapWindowPoints(handle_, bar->WindowHandle(), &p, 1);
        const win::RECT field = GetWindowRect();
        const win::RECT row = ItemRect();
        if (!win::PtInRect(&field, p) && win::PtInRect(&row, p))
            return;
    }
    DefaultWndProc(m);
}

// ---------------------------------------------------------------- TdxBarEditControl

TdxBarItemControlClass TdxBarEditControl::StaticControlClass()
{
    return &kEditControl;
}

TdxBarEdit* TdxBarEditControl::Edit() const
{
    // Null when the item is not a TdxBarEdit.
    return dynamic_cast<TdxBarEdit*>(Item());
}

bool TdxBarEditControl::GetShowCaption() const
{
    // Outside toolbar windows, i.e. in menus, the caption always shows.
    if (!ToolbarWindowOf(Parent()))
        return true;
    TdxBarEdit* edit = Edit();
    return edit && edit->ShowCaption();
}

int TdxBarEditControl::GetCaptionWidth() const
{
    TCustomdxBarControl* bar = Parent();
    if (!GetShowCaption() || !bar)
        return 0;
    // The painter turns the text width into the caption width; with the XP painter a caption 40
    // wide gives 51.
    const int textWidth = bar->Canvas()->TextWidth(GetTextOf(GetCaption()));
    return bar->Painter()->EditControlCaptionWidth(const_cast<TdxBarEditControl*>(this), textWidth);
}

int TdxBarEditControl::Width(TdxBarPaintType) const
{
    // The caption width plus the link's width, or only the caption width when there is no link.
    return GetCaptionWidth() + (ItemLink() ? ItemLink()->Width() : 0);
}

int TdxBarEditControl::Height(TdxBarPaintType) const
{
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return 0;
    // The edit text size, or the bar's text size when a caption shows and it is taller.
    int height = bar->EditTextSize();
    if (GetShowCaption())
        height = std::max(height, bar->TextSize());
    return height;
}

int TdxBarEditControl::GetMinWidth() const
{
    // At least 20 pixels of field beyond the caption.
    return GetCaptionWidth() + 20;
}

bool TdxBarEditControl::DrawSelected() const
{
    TdxBarManager* manager = GetBarManager();
    // Never drawn selected while the manager customizes.
    return GetIsSelected() && !(manager && manager->GetIsCustomizing());
}

void TdxBarEditControl::PaintFrame(win::HDC dc, win::RECT& r, TdxBarPaintType type, bool selected) const
{
    auto* self = const_cast<TdxBarEditControl*>(this);
    TdxBarPainterClass painter = Parent()->Painter();
    // The caption is drawn first and moves r.left past itself; the border then shrinks r to the
    // text field.
    if (GetShowCaption())
        painter->EditControlDrawCaption(self, dc, r, type, selected);
    painter->EditControlDrawBorder(self, dc, r, type, selected);
}

void TdxBarEditControl::Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    TCustomdxBarControl* bar = Parent();
    // A zero-width rectangle paints nothing and leaves the window where it was.
    if (!bar || r.right == r.left)
        return;
    auto* self = const_cast<TdxBarEditControl*>(this);
    TdxBarManager* manager = GetBarManager();
    selected = selected && !(manager && manager->GetIsCustomizing());
    const win::HDC dc = canvas->Handle();
    win::RECT field = r;
    PaintFrame(dc, field, type, selected);
    // Painting is what places the window: the text field becomes its rectangle, and a disabled
    // control keeps the old one.
    if (Enabled())
        self->SetWindowRect(field);
    // While the window has the focus it shows its own text; otherwise the painter draws the field.
    if (!(Enabled() && Focused()))
        bar->Painter()->EditControlDrawTextField(self, dc, field, false);
}

void TdxBarEditControl::CreateWindowHandle()
{
    TCustomdxBarControl* bar = Parent();
    // Makes at most one window, and only under a bar window that has a handle.
    if (Handle() || !bar || !bar->HandleAllocated())
        return;
    // WS_CHILD puts the window in the bar's client area; the 100x100 size is replaced once the
    // field is focused.
    const win::DWORD style = bar->Painter()->EditControlES_Style() | win::WS_CHILD;
    const win::HWND wnd = win::CreateWindowEx(
        0, "EDIT", "", style, 0, 0, 100, 100, bar->WindowHandle(), win::HMENU(), win::HINSTANCE(), nullptr);
    if (!wnd)
        return;
    SetHandle(wnd);
    TdxBarEdit* edit = Edit();
    if (edit) {
        win::SetWindowText(wnd, edit->Text().c_str());
        // The item's MaxLength becomes the limit on what can be typed.
        win::SendMessage(wnd, win::EM_LIMITTEXT, static_cast<win::WPARAM>(edit->MaxLength()), 0);
    }
    // The base call registers and hooks the finished window.
    TdxBarWinControl::CreateWindowHandle();
}

void TdxBarEditControl::ControlClick(bool byMouse)
{
    WinControlGuard guard(this);
    TdxBarWinControl::ControlClick(byMouse);
    // After a click that focused the field, the whole text is selected (0 to -1), so typing
    // replaces it.
    if (guard.Alive() && Focused() && Handle())
        win::SendMessage(Handle(), win::EM_SETSEL, 0, -1);
}

void TdxBarEditControl::SetFocused(bool value)
{
    // Read-only is set just before the field takes the focus; read-only items and items whose
    // editor is hidden get a window that accepts no typing.
    if (value && !Focused() && Handle()) {
        TdxBarEdit* edit = Edit();
        const bool readOnly = edit && (edit->ReadOnly() || edit->EditorHidden());
        win::SendMessage(Handle(), win::EM_SETREADONLY, readOnly ? 1 : 0, 0);
    }
    TdxBarWinControl::SetFocused(value);
}

void TdxBarEditControl::SetText(const std::string& text)
{
    // changed is measured before the write and given to the painter after it.
    const bool changed = GetText() != text;
    TdxBarWinControl::SetText(text);
    if (Handle())
        if (TCustomdxBarControl* bar = Parent())
            bar->Painter()->EditControlUpdateWndText(this, Handle(), changed);
}

void TdxBarEditControl::PrepareWindow()
{
    if (Handle())
        if (TCustomdxBarControl* bar = Parent())
            bar->Painter()->EditControlPrepareEditWnd(this, Handle());
}

void TdxBarEditControl::WndProc(vcl::TMessage& m)
{
    WinControlGuard guard(this);
    if (m.Msg == win::WM_KEYDOWN && (m.WParam == win::VK_RETURN || m.WParam == win::VK_TAB)) {
        // Return puts the real link at the top of the recent list before anything else.
        if (m.WParam == win::VK_RETURN)
            if (TdxBarItemLink* link = ItemLink())
                link->GetRealItemLink()->BringToTopInRecentList(true);
        if (!guard.Alive())
            return;
        // Return and Tab store the typed text in the item; the base handling that follows runs
        // only while the window is still visible.
        if (TdxBarWindowItem* item = WindowItem())
            item->SetText(GetText());
        if (!guard.Alive() || !Handle() || !win::IsWindowVisible(Handle()))
            return;
    } else if (m.Msg == win::WM_COMMAND && win::HIWORD(static_cast<win::DWORD>(m.WParam)) == win::EN_CHANGE) {
        // Changes the user types reach CurChange; writes made through WriteTextQuietly do not.
        if (!settingText_)
            if (TdxBarWindowItem* item = WindowItem())
                item->CurChange();
        if (!guard.Alive())
            return;
    }
    TdxBarWinControl::WndProc(m);
}

} // namespace bars
