#include "bars/BarHooks.h"

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/BarWindowServices.h"
#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarQuickControl.h"
#include "platform/base/Rects.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenuLinks.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/base/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <utility>

namespace bars {

vcl::TClass dxBarHintWindowClass = nullptr;

namespace {

struct HookState {
    win::HHOOK keyboard;
    win::HHOOK mouse;
    win::HHOOK callWndProc;
    vcl::TCustomControl* hintWindow = nullptr;
    // Alt went down with no other key since.
    bool altAlone = false;
    // A key whose key-down went to the active bar window: its key-up is swallowed too, even when
    // the key closed the menu.
    int forwardedKey = 0;
    bool toolbarDragging = false;
    bool inPlaceForwarding = false;
    bool mouseBusy = false;
    bool windowBusy = false;
    TdxBarFormMessageHandler formMessageHandler = nullptr;
};

HookState& State()
{
    static HookState state;
    return state;
}

bool KeyDown(int vk)
{
    return win::GetAsyncKeyState(vk) < 0;
}

bool ShiftOnly()
{
    return KeyDown(win::VK_SHIFT) && !KeyDown(win::VK_CONTROL) && !KeyDown(win::VK_MENU);
}

// The popup-menu links of the manager of the control's form, or null.
TdxBarPopupMenuLinks* PopupMenuLinksOf(vcl::TWinControl* control)
{
    vcl::TCustomForm* form = control ? vcl::GetParentForm(control) : nullptr;
    TdxBarManager* manager = form ? GetBarManagerByForm(form) : nullptr;
    return manager ? manager->PopupMenuLinks() : nullptr;
}

TdxBarPopupMenuLinks* FocusedPopupMenuLinks(vcl::TWinControl*& control)
{
    control = FindControlOfWindow(win::GetFocus());
    return PopupMenuLinksOf(control);
}

// The main menu bar first, then the manager's other toolbars on screen, in order: the first that
// runs an item for the shortcut ends the search (the item's handler may free the bars).
bool ManagerIsShortCut(TdxBarManager* manager, rtl::TShortCut shortCut)
{
    if (!manager)
        return false;
    TdxBar* mainMenu = manager->MainMenuBar();
    if (mainMenu && mainMenu->IsShortCut(shortCut))
        return true;
    TdxBars* bars = manager->Bars();
    for (int i = 0; bars && i < bars->Count(); ++i) {
        TdxBar* bar = bars->Items(i);
        if (bar == mainMenu || !bar->Visible())
            continue;
        TdxBarControl* control = bar->Control();
        if (!control || !control->HandleAllocated() || !win::IsWindowVisible(control->WindowHandle()))
            continue;
        if (bar->IsShortCut(shortCut))
            return true;
    }
    return false;
}

// The entry an Alt+letter goes to: on the main menu bar, else on the manager's other toolbars.
TdxBarItemLink* FindAccelItemLink(TdxBarManager* manager, win::WORD key, vcl::TShiftState shift)
{
    if (!manager)
        return nullptr;
    TdxBar* mainMenu = manager->MainMenuBar();
    if (mainMenu && mainMenu->Control())
        if (TdxBarItemLink* link = mainMenu->ItemLinks()->FindItemWithAccel(key, shift, nullptr))
            return link;
    TdxBars* bars = manager->Bars();
    for (int i = 0; bars && i < bars->Count(); ++i) {
        TdxBar* bar = bars->Items(i);
        if (bar == mainMenu || !bar->Visible() || !bar->Control())
            continue;
        if (TdxBarItemLink* link = bar->ItemLinks()->FindItemWithAccel(key, shift, nullptr))
            return link;
    }
    return nullptr;
}

vcl::TShiftState ShiftState()
{
    vcl::TShiftState shift;
    if (KeyDown(win::VK_SHIFT))
        shift.Include(vcl::ssShift);
    if (KeyDown(win::VK_CONTROL))
        shift.Include(vcl::ssCtrl);
    if (KeyDown(win::VK_MENU))
        shift.Include(vcl::ssAlt);
    return shift;
}

// Any key held but the one being released (which the keyboard state may still show down).
bool AnyKeyDown(win::WPARAM released)
{
    win::BYTE keys[256] {};
    win::GetKeyboardState(keys);
    for (int vk = 0; vk < 256; ++vk) {
        const bool same = static_cast<win::WPARAM>(vk) == released
            || (released == static_cast<win::WPARAM>(win::VK_MENU) && (vk == win::VK_LMENU || vk == win::VK_RMENU));
        if (!same && (keys[vk] & 0x80))
            return true;
    }
    return false;
}

// Alt+letter: a unique accelerator runs its entry (or opens its sub-menu) at once; entries that
// share the letter take the selection in turn on the focused toolbar.
bool DispatchAccelerator(win::WPARAM key, TdxBarManager* menuManager, TdxBarManager* formManager)
{
    vcl::TShiftState shift = ShiftState();
    shift.Exclude(vcl::ssAlt);
    const auto k = static_cast<win::WORD>(key);
    TdxBarItemLink* link = FindAccelItemLink(menuManager, k, shift);
    if (!link && formManager && formManager != menuManager)
        link = FindAccelItemLink(formManager, k, shift);
    if (!link || !link->Item() || !link->Item()->Enabled())
        return false;
    TdxBarItemControl* control = link->Control();
    auto* toolbar = control ? dynamic_cast<TdxBarControl*>(control->Parent()) : nullptr;
    if (!toolbar)
        return false;
    const bool unique = link->Owner() && link->Owner()->FindItemWithAccel(k, shift, link) == link;
    if (!(control->IsDestroyOnClick() && unique))
        toolbar->BarGetFocus(control);
    if (unique) {
        if (dynamic_cast<TdxBarSubItemControl*>(control))
            toolbar->SetDropDownOnSelect(true);
        control->Click(false);
    }
    return true;
}

bool DispatchShortCut(win::WPARAM key, TdxBarManager* menuManager, TdxBarManager* formManager)
{
    const rtl::TShortCut shortCut
        = dxBarShortCutOf(key, KeyDown(win::VK_SHIFT), KeyDown(win::VK_CONTROL), KeyDown(win::VK_MENU));
    if (shortCut == 0)
        return false;
    vcl::TWinControl* control = nullptr;
    if (TdxBarPopupMenuLinks* links = FocusedPopupMenuLinks(control); links && links->IsShortCut(control, shortCut))
        return true;
    if (ManagerIsShortCut(menuManager, shortCut))
        return true;
    return formManager && formManager != menuManager && ManagerIsShortCut(formManager, shortCut);
}

// The managers that see a key: the active form's (or, for an MDI frame, its active child's) and
// the one whose menus answer it.
void KeyManagers(TdxBarManager*& formManager, TdxBarManager*& menuManager)
{
    formManager = menuManager = nullptr;
    auto* form = dynamic_cast<vcl::TCustomForm*>(vcl::TWinControl::FindControl(win::GetActiveWindow()));
    if (!form || !form->HandleAllocated() || !win::IsWindowEnabled(form->WindowHandle())
        || form->ComponentState().Contains(vcl::csDesigning))
        return;
    if (form->FormStyle() == vcl::fsMDIForm)
        if (vcl::TCustomForm* child = form->ActiveMDIChild())
            form = child;
    formManager = GetBarManagerByForm(form);
    if (!formManager && !form->FormState().Contains(vcl::fsModal)) {
        const win::HWND parent = win::GetParent(form->WindowHandle());
        if (auto* parentForm = dynamic_cast<vcl::TCustomForm*>(vcl::TWinControl::FindControl(parent)))
            formManager = GetBarManagerByForm(parentForm);
    }
    menuManager = formManager;
    vcl::TCustomForm* mainForm = vcl::Application()->MainForm();
    if (form->FormStyle() == vcl::fsMDIChild) {
        menuManager = mainForm ? GetBarManagerByForm(mainForm) : nullptr;
    } else if (form->FormStyle() != vcl::fsMDIForm && !menuManager && mainForm) {
        TdxBarManager* main = GetBarManagerByForm(mainForm);
        if (main && main->AllowCallFromAnotherForm() && mainForm->HandleAllocated()
            && win::IsWindowEnabled(mainForm->WindowHandle()))
            menuManager = main;
    }
    if (!formManager)
        formManager = menuManager;
}

// Steps of the keyboard hook that decide alone; the rest runs KeyManagers.
win::LRESULT KeyboardDispatch(int code, win::WPARAM key, win::LPARAM keyData)
{
    HookState& s = State();
    const bool released = (static_cast<uint32_t>(keyData) & 0x80000000u) != 0;
    if (code == win::HC_NOREMOVE)
        return 0;
    if (s.toolbarDragging)
        return 1;
    if (key == static_cast<win::WPARAM>(win::VK_PROCESSKEY) || code < 0)
        return 0;
    if (s.forwardedKey != 0 && released && key == static_cast<win::WPARAM>(s.forwardedKey)) {
        s.forwardedKey = 0;
        return 1;
    }
    if (TCustomdxBarControl* active = ActiveBarControl()) {
        // An edit field of the active bar window that is being typed in takes its keys itself.
        // The window's own mode counts: the customizing popup works as a menu while the manager
        // customizes.
        const bool customizing = active->GetIsCustomizing();
        if (const IdxBarWindowControl* window = AsWindowControl(active->SelectedControl());
            window && window->WindowFocused() && !customizing)
            return 0;
        if (!customizing) {
            // While a menu is up it owns the keyboard; the focused control sees none of the keys.
            if (!released)
                s.forwardedKey = static_cast<int>(key);
            win::SendMessage(active->Handle(), released ? win::WM_KEYUP : win::WM_KEYDOWN, key, keyData);
            if (ActiveBarControl() || !KeyDown(static_cast<int>(key)))
                s.forwardedKey = 0;
        } else if (key == static_cast<win::WPARAM>(win::VK_ESCAPE) && active->HandleAllocated()
            && win::GetCapture() == active->WindowHandle()) {
            win::ReleaseCapture();
        }
        return 1;
    }
    if (win::GetCapture())
        return 0;
    const bool contextKey = (key == static_cast<win::WPARAM>(win::VK_APPS) && released)
        || (key == static_cast<win::WPARAM>(win::VK_F10) && !released && ShiftOnly());
    if (contextKey) {
        vcl::TWinControl* control = nullptr;
        if (TdxBarPopupMenuLinks* links = FocusedPopupMenuLinks(control);
            links && links->DoAction(control, win::GetFocus(), { -1, -1 }))
            return 1;
    }
    TdxBarManager* formManager = nullptr;
    TdxBarManager* menuManager = nullptr;
    KeyManagers(formManager, menuManager);
    if (!menuManager || menuManager->GetIsCustomizing())
        return 0;
    if (menuManager->GetBarControlFocused())
        return 0;
    if (released) {
        // Alt released alone (or F10 with UseF10ForMenu) gives the keys to the main menu bar.
        const bool altAlone = key == static_cast<win::WPARAM>(win::VK_MENU) && s.altAlone && !AnyKeyDown(key);
        const bool f10 = menuManager->UseF10ForMenu() && key == static_cast<win::WPARAM>(win::VK_F10)
            && ShiftState().Empty();
        s.altAlone = false;
        TdxBarControl* mainMenu = menuManager->GetMainMenuControl();
        if ((altAlone || f10) && mainMenu && mainMenu->HandleAllocated()) {
            mainMenu->BarGetFocus(nullptr);
            return 1;
        }
        return 0;
    }
    if (key == static_cast<win::WPARAM>(win::VK_MENU)) {
        s.altAlone = true;
        return 0;
    }
    s.altAlone = false;
    if (DispatchShortCut(key, menuManager, formManager))
        return 1;
    return KeyDown(win::VK_MENU) && DispatchAccelerator(key, menuManager, formManager) ? 1 : 0;
}

} // namespace

bool DispatchBarKey(win::WPARAM key, win::LPARAM keyData)
{
    HookState& s = State();
    const bool was = s.inPlaceForwarding;
    s.inPlaceForwarding = true;
    const win::LRESULT result = KeyboardDispatch(win::HC_ACTION, key, keyData);
    s.inPlaceForwarding = was;
    return result != 0;
}

namespace {

win::LRESULT KeyboardHook(int code, win::WPARAM key, win::LPARAM keyData)
{
    const win::LRESULT result = KeyboardDispatch(code, key, keyData);
    if (State().inPlaceForwarding)
        return 0;
    const win::LRESULT next = win::CallNextHookEx(State().keyboard, code, key, keyData);
    return result != 0 ? result : next;
}

bool IsButtonPress(win::WPARAM message)
{
    switch (message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONDBLCLK:
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCLBUTTONDBLCLK:
    case win::WM_NCRBUTTONDOWN:
    case win::WM_NCRBUTTONDBLCLK:
    case win::WM_NCMBUTTONDOWN:
    case win::WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

bool IsRightOrMiddleRelease(win::WPARAM message)
{
    return message == win::WM_RBUTTONUP || message == win::WM_NCRBUTTONUP || message == win::WM_MBUTTONUP
        || message == win::WM_NCMBUTTONUP;
}

// The open and shown drop-down window of the combo control selected in the bar window, or null.
win::HWND OpenDropDownOf(const TCustomdxBarControl* bar)
{
    auto* combo = bar ? dynamic_cast<TCustomdxBarComboControl*>(bar->SelectedControl()) : nullptr;
    if (!combo || !combo->DroppedDown())
        return {};
    const win::HWND window = combo->GetDropDownWindow();
    return window && win::IsWindowVisible(window) ? window : win::HWND();
}

// Whether the window belongs to a bar window of the active chain (the active window and the
// parent bars it hangs from), or to the open drop-down of the active window's combo.
bool InActiveChain(TCustomdxBarControl* active, win::HWND wnd)
{
    if (const win::HWND dropDown = OpenDropDownOf(active); dropDown && (wnd == dropDown || win::IsChild(dropDown, wnd)))
        return true;
    for (int depth = 0; active && depth < 64; ++depth) {
        if (active->HandleAllocated()) {
            const win::HWND own = active->WindowHandle();
            if (wnd == own || win::GetParent(wnd) == own)
                return true;
        }
        active = active->ParentBar();
    }
    return false;
}

// The item control a mouse message concerns: the selection of the bar window under it.
TdxBarItemControl* ConcernedControl(win::HWND wnd)
{
    auto* bar = dynamic_cast<TCustomdxBarControl*>(vcl::TWinControl::FindControl(wnd));
    if (bar)
        return bar->SelectedControl();
    TCustomdxBarControl* active = ActiveBarControl();
    if (win::GetCapture() && active) {
        win::POINT p {};
        win::GetCursorPos(&p);
        const win::HWND under = GetWindowAtPos(p);
        if (active->HandleAllocated() && under == active->WindowHandle())
            return active->SelectedControl();
        if (under && OpenDropDownOf(active))
            return active->SelectedControl();
    }
    return nullptr;
}

// Closes the active chains that a click outside them ends; true when the click was a right or
// middle release that reaches no one.
bool CloseMenusOnClick(win::WPARAM message, const win::MOUSEHOOKSTRUCT& info)
{
    if (IsRightOrMiddleRelease(message) && !ConcernedControl(info.hwnd)
        && !InActiveChain(ActiveBarControl(), info.hwnd))
        return true;
    // A chain below may become active once one closes; the bound guards against a chain that
    // keeps reopening.
    for (int round = 0; round < 64; ++round) {
        TCustomdxBarControl* active = ActiveBarControl();
        if (!active)
            break;
        TdxBarManager* manager = active->BarManager();
        const bool leftRelease = message == win::WM_LBUTTONUP || message == win::WM_NCLBUTTONUP;
        const bool outsideRelease = leftRelease && !ConcernedControl(info.hwnd)
            && !(manager && manager->GetIsCustomizing()) && active->ParentBar();
        if (!outsideRelease && !IsButtonPress(message))
            break;
        if (InActiveChain(active, info.hwnd))
            break;
        active->HideAll();
    }
    return false;
}

// A mouse button anywhere but on the quick customizing window, or a left or middle button on
// the mark that opened it (the mark's own press toggles it), closes the window while it is not
// the active bar window.
void CloseQuickControlOnClick(win::WPARAM message, const win::MOUSEHOOKSTRUCT& info)
{
    const bool button = (message >= 0x201 && message <= 0x20A) || (message >= 0xA1 && message <= 0xA9);
    TdxBarQuickControl* quick = ActiveQuickControl();
    if (!button || !quick || quick == ActiveBarControl())
        return;
    // On the window itself or on a menu it opened.
    if (auto* bar = dynamic_cast<TCustomdxBarControl*>(vcl::TWinControl::FindControl(info.hwnd)); bar && bar->RootBar() == quick)
        return;
    if (TdxBarControl* owner = quick->OwnerBarControl(); owner && message != win::WM_RBUTTONDOWN) {
        const win::RECT mark = owner->MarkScreenRect();
        if (win::PtInRect(&mark, info.pt))
            return;
    }
    CloseQuickControl();
}

bool IsClientMouseMessage(win::WPARAM message)
{
    return message >= win::WM_MOUSEMOVE && message <= win::WM_MBUTTONDBLCLK;
}

bool IsNonClientMouseMessage(win::WPARAM message)
{
    return message >= win::WM_NCMOUSEMOVE && message <= win::WM_NCMBUTTONDBLCLK;
}

constexpr win::WPARAM kClientToNonClient = win::WM_MOUSEMOVE - win::WM_NCMOUSEMOVE;

// While the customizing dialog of an MDI child's manager is open, the disabled frame takes the
// clicks meant for the child under them: they are given to the child, still as clicks on a disabled
// window, so that its toolbars can take them.
void PassFrameClickToCustomizedChild(win::WPARAM& message, win::MOUSEHOOKSTRUCT& info)
{
    TdxBarManager* manager = CustomizingDialogWindow() ? GetCustomizingBarManager() : nullptr;
    vcl::TCustomForm* child = manager ? manager->MainForm() : nullptr;
    if (!child || child->FormStyle() != vcl::fsMDIChild || child->ComponentState().Contains(vcl::csDesigning)
        || !child->HandleAllocated())
        return;
    auto* frame = dynamic_cast<vcl::TCustomForm*>(vcl::TWinControl::FindControl(info.hwnd));
    if (!frame || frame->FormStyle() != vcl::fsMDIForm || !frame->ClientHandle())
        return;
    win::POINT p = info.pt;
    win::ScreenToClient(frame->ClientHandle(), &p);
    if (win::ChildWindowFromPointEx(frame->ClientHandle(), p, win::CWP_SKIPINVISIBLE)
        != child->WindowHandle())
        return;
    if (IsClientMouseMessage(message))
        message -= kClientToNonClient;
    info.hwnd = child->WindowHandle();
    info.wHitTestCode = static_cast<win::UINT>(win::HTERROR);
}

// A form disabled by the modal customizing dialog lets the customized manager's toolbars take the
// mouse while the dialog is active: the toolbar under the point becomes the message's window.
// Null when none takes it.
TdxBarControl* ToolbarTakingMouseOfDisabledForm(win::WPARAM message, win::MOUSEHOOKSTRUCT& info)
{
    auto* form = dynamic_cast<vcl::TCustomForm*>(vcl::TWinControl::FindControl(info.hwnd));
    if (!form || static_cast<int>(info.wHitTestCode) != win::HTERROR)
        return nullptr;
    TdxBarManager* manager = GetBarManagerByForm(form);
    if (!manager || !manager->GetIsCustomizing())
        manager = GetCustomizingBarManager();
    const win::HWND dialog = CustomizingDialogWindow();
    if (!manager || !manager->GetIsCustomizing() || !dialog || win::GetActiveWindow() != dialog)
        return nullptr;
    // The window under the message's own point: the cursor may have moved on since (a press
    // followed at once by a move), and the disabled form hides its children from WindowFromPoint.
    const win::HWND under = GetWindowAtPos(info.pt);
    TdxBars* bars = manager->Bars();
    for (int i = 0; under && bars && i < bars->Count(); ++i) {
        TdxBarControl* toolbar = bars->Items(i)->Control();
        if (!toolbar || !toolbar->HandleAllocated())
            continue;
        const win::HWND wnd = toolbar->WindowHandle();
        if (under != wnd && !win::IsChild(wnd, under))
            continue;
        const win::LPARAM point = win::PointToLParam(info.pt.x, info.pt.y);
        info.hwnd = wnd;
        info.wHitTestCode = static_cast<win::UINT>(win::SendMessage(wnd, win::WM_NCHITTEST, 0, point));
        win::SendMessage(wnd, win::WM_SETCURSOR, static_cast<win::WPARAM>(wnd.raw()),
            win::MAKELPARAM(static_cast<win::WORD>(info.wHitTestCode), static_cast<win::WORD>(message)));
        return toolbar;
    }
    return nullptr;
}

// The mouse keys held, as a mouse message's wParam carries them.
win::WPARAM MouseKeysHeld()
{
    win::WPARAM keys = 0;
    if (KeyDown(win::VK_CONTROL))
        keys |= win::MK_CONTROL;
    if (LeftButtonPressed())
        keys |= win::MK_LBUTTON;
    if (KeyDown(win::VK_MBUTTON))
        keys |= win::MK_MBUTTON;
    if (RightButtonPressed())
        keys |= win::MK_RBUTTON;
    if (KeyDown(win::VK_SHIFT))
        keys |= win::MK_SHIFT;
    return keys;
}

// Hands a message meant for the disabled form to the toolbar that took it, as a client message;
// anything but a move brings the dialog forward again.
void DeliverToToolbar(win::WPARAM message, const win::MOUSEHOOKSTRUCT& info)
{
    if (!win::IsWindow(info.hwnd))
        return;
    if (IsNonClientMouseMessage(message))
        message += kClientToNonClient;
    win::POINT p = info.pt;
    win::ScreenToClient(info.hwnd, &p);
    if (message != win::WM_MOUSEMOVE)
        if (const win::HWND dialog = CustomizingDialogWindow())
            win::SetForegroundWindow(dialog);
    win::SendMessage(
        info.hwnd, static_cast<win::UINT>(message), MouseKeysHeld(), win::PointToLParam(p.x, p.y));
}

win::LRESULT MouseHook(int code, win::WPARAM message, win::LPARAM lParam)
{
    HookState& s = State();
    win::LRESULT result = 0;
    auto* info = reinterpret_cast<win::MOUSEHOOKSTRUCT*>(lParam);
    bool swallowed = false;
    bool redirect = false;
    if (code >= 0 && info) {
        PassFrameClickToCustomizedChild(message, *info);
        redirect = ToolbarTakingMouseOfDisabledForm(message, *info) != nullptr;
    }
    if (!s.mouseBusy && code >= 0 && info && ActiveBarControl()) {
        s.mouseBusy = true;
        swallowed = CloseMenusOnClick(message, *info);
        s.mouseBusy = false;
        if (swallowed)
            result = 1;
        else if (info->hwnd && !win::IsWindowVisible(info->hwnd))
            result = 1;
    }
    if (!s.mouseBusy && !swallowed && code >= 0 && info) {
        s.mouseBusy = true;
        CloseQuickControlOnClick(message, *info);
        s.mouseBusy = false;
    }
    if (!swallowed && redirect) {
        DeliverToToolbar(message, *info);
        result = 1;
    } else if (!swallowed && code >= 0 && info
        && (message == win::WM_RBUTTONUP || message == win::WM_NCRBUTTONUP)) {
        // A right click on a bound control opens its menu.
        vcl::TWinControl* control = FindControlOfWindow(info->hwnd);
        TdxBarPopupMenuLinks* links = PopupMenuLinksOf(control);
        if (links && control->HandleAllocated() && win::IsWindowEnabled(control->WindowHandle()))
            links->DoAction(control, info->hwnd, info->pt);
    }
    const win::LRESULT next = win::CallNextHookEx(s.mouse, code, message, lParam);
    return result != 0 ? result : next;
}

TdxBarManager* ManagerOfFormWindow(win::HWND wnd)
{
    auto* form = dynamic_cast<vcl::TCustomForm*>(vcl::TWinControl::FindControl(wnd));
    return form ? GetBarManagerByForm(form) : nullptr;
}

// The frame's activation shows or hides the floating toolbars of its MDI children.
void ShowMDIChildrenToolbars(const win::CWPSTRUCT* info)
{
    vcl::TApplication* application = vcl::Application();
    vcl::TCustomForm* mainForm = application ? application->MainForm() : nullptr;
    if (!mainForm || mainForm->FormStyle() != vcl::fsMDIForm || !mainForm->HandleAllocated()
        || info->hwnd != mainForm->WindowHandle() || AnyPopupMenuShown())
        return;
    if (info->message == win::WM_ACTIVATE) {
        const bool active = win::LOWORD(static_cast<uintptr_t>(info->wParam)) != 0;
        const auto other = win::FromParam<win::HWND>(static_cast<uintptr_t>(info->lParam));
        vcl::TCustomForm* activeChild = mainForm->ActiveMDIChild();
        for (TdxBarManager* manager : std::vector<TdxBarManager*>(dxBarManagerList())) {
            vcl::TCustomForm* form = manager->MainForm();
            if (!form || form->FormStyle() != vcl::fsMDIChild || (active && form != activeChild))
                continue;
            auto* bar = dynamic_cast<TCustomdxBarControl*>(vcl::TWinControl::FindControl(other));
            if (bar && bar->BarManager() == manager)
                return;
            manager->ShowToolbars(active, false, other);
        }
    } else if (info->message == win::WM_WINDOWPOSCHANGED) {
        if (auto& follow = dxBarCustomizingServices().FollowForm; follow && CustomizingDialogWindow() && info->lParam)
            follow(*reinterpret_cast<const win::WINDOWPOS*>(info->lParam));
    }
}

win::LRESULT CallWndProcHook(int code, win::WPARAM flag, win::LPARAM lParam)
{
    HookState& s = State();
    const auto* info = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    if (info && code >= 0) {
        win::HWND wnd = info->hwnd;
        if (info->message == win::WM_HELP)
            if (TCustomdxBarControl* active = ActiveBarControl()) {
                // F1 in a menu asks for help on the menu's form.
                TdxBarManager* manager = active->BarManager();
                vcl::TCustomForm* menuForm = manager ? manager->MainForm() : nullptr;
                vcl::TWinControl* control = FindControlOfWindow(wnd);
                vcl::TCustomForm* form = control ? vcl::GetParentForm(control) : nullptr;
                if (menuForm && form != menuForm && menuForm->HandleAllocated())
                    wnd = menuForm->WindowHandle();
            }
        if (!s.windowBusy) {
            s.windowBusy = true;
            TdxBarManager* manager = ManagerOfFormWindow(wnd);
            // The customizing dialog tells the customized form's manager of its activation itself:
            // that manager hands the activation of its disabled form back to the dialog, so passing
            // it on here would bounce it between the two for ever.
            if (!manager && info->message == win::WM_ACTIVATE && wnd != CustomizingDialogWindow()) {
                // A window without a manager of its own (a floating tool window) reports its
                // activation to the form it belongs to; a toolbar activated from its own form
                // does not.
                auto* control = vcl::TWinControl::FindControl(wnd);
                const bool menuWindow = dynamic_cast<TdxBarSubMenuControl*>(control) != nullptr;
                const win::HWND parent = win::GetParent(wnd);
                const auto other = win::FromParam<win::HWND>(static_cast<uintptr_t>(info->lParam));
                const bool toolbarOfOther = dynamic_cast<TdxBarControl*>(control) && parent == other;
                if (!menuWindow && !toolbarOfOther && parent && win::IsWindowVisible(parent))
                    manager = ManagerOfFormWindow(parent);
            }
            s.windowBusy = false;
            if (manager) {
                if (s.formMessageHandler)
                    s.formMessageHandler(manager, info->message, info->wParam, info->lParam);
                else
                    manager->MainFormWndProc(info->message, info->wParam, info->lParam);
            }
            if (!s.windowBusy)
                ShowMDIChildrenToolbars(info);
        }
        // The window system places a child without activating it, so a child maximised or
        // restored where it is reports only its new size.
        const bool sized = info->message == win::WM_SIZE
            && (info->wParam == win::SIZE_MAXIMIZED || info->wParam == win::SIZE_RESTORED);
        if (info->message == win::WM_CHILDACTIVATE || info->message == win::WM_DESTROY
            || info->message == win::WM_MDIACTIVATE || sized)
            if (const win::HWND client = win::GetParent(info->hwnd); client && win::GetClassNameOf(client) == "MDICLIENT")
                if (TdxBarManager* frame = ManagerOfFormWindow(win::GetParent(client)))
                    frame->MainFormClientWndProc(info->message, info->wParam, info->lParam);
    }
    return win::CallNextHookEx(s.callWndProc, code, flag, lParam);
}

void InstallMissingHooks()
{
    HookState& s = State();
    const win::DWORD thread = win::GetCurrentThreadId();
    if (!s.keyboard)
        s.keyboard = win::SetWindowsHookEx(win::WH_KEYBOARD, &KeyboardHook, win::HINSTANCE(), thread);
    if (!s.mouse)
        s.mouse = win::SetWindowsHookEx(win::WH_MOUSE, &MouseHook, win::HINSTANCE(), thread);
    if (!s.callWndProc)
        s.callWndProc = win::SetWindowsHookEx(win::WH_CALLWNDPROC, &CallWndProcHook, win::HINSTANCE(), thread);
}

} // namespace

void RegisterBarManager(TdxBarManager* manager)
{
    const auto& managers = dxBarManagerList();
    if (std::find(managers.begin(), managers.end(), manager) == managers.end()) {
        if (managers.empty())
            StopMenuSound();
        AddBarManager(manager);
    }
    HookState& s = State();
    if (!manager->IsDesigning() && !s.hintWindow && dxBarHintWindowClass)
        s.hintWindow = dynamic_cast<vcl::TCustomControl*>(dxBarHintWindowClass->CreateComponent(nullptr));
    InstallMissingHooks();
}

void UnregisterBarManager(TdxBarManager* manager)
{
    RemoveBarManager(manager);
    if (!dxBarManagerList().empty())
        return;
    HookState& s = State();
    if (s.callWndProc)
        win::UnhookWindowsHookEx(s.callWndProc);
    if (s.mouse)
        win::UnhookWindowsHookEx(s.mouse);
    if (s.keyboard)
        win::UnhookWindowsHookEx(s.keyboard);
    s.callWndProc = s.mouse = s.keyboard = {};
    s.altAlone = false;
    s.forwardedKey = 0;
    if (vcl::TCustomControl* hint = std::exchange(s.hintWindow, nullptr))
        vcl::Free(hint);
}

bool BarHooksInstalled()
{
    const HookState& s = State();
    return s.keyboard && s.mouse && s.callWndProc;
}

vcl::TCustomControl* dxBarHintWindow()
{
    return State().hintWindow;
}

void SetBarFormMessageHandler(TdxBarFormMessageHandler handler)
{
    State().formMessageHandler = handler;
}

bool BarHooksClosingMenus()
{
    return State().mouseBusy;
}

void SetBarToolbarDragging(bool value)
{
    State().toolbarDragging = value;
}

void SetBarInPlaceForwarding(bool value)
{
    State().inPlaceForwarding = value;
}

} // namespace bars
