/*
 * Implements top-level forms and frames. A form is created hidden and added to Screen. A derived
 * form class loads its inherited resource, fires OnCreate, and shows itself if it was marked
 * Visible. Showing places the form once, fires OnShow, shows the window in its window state and
 * moves the focus. ShowModal disables the other forms and runs messages until modalResult_ is set
 * and CloseModal accepts it, then restores the enabled states, the activation and the focus. MDI
 * parents keep a client window in clientHandle_ and a children list that CreateWnd and DestroyWnd
 * maintain. SetFocusedControl numbers each focus change so that a handler which moves the focus
 * aborts the change it interrupted. Dispatch routes messages to all of these parts.
 */
#include "platform/vcl/Form.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/Help.h"
#include "platform/win/MdiClient.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomForm)
VCL_IMPLEMENT_CLASS(TForm)
VCL_IMPLEMENT_CLASS(TCustomFrame)
VCL_IMPLEMENT_CLASS(TFrame)


TCustomForm* GetParentForm(const TControl* control)
{
    // A null control gives a null form.
    return control ? control->GetParentForm() : nullptr;
}

TCustomForm::TCustomForm(TComponent* owner)
    : TCustomControl(owner)
{
    SetControlStyle(
        TControlStyle { csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks });
    // Forms start hidden. TControl's setter is used here so that the form's own SetVisible, with
    // its placing and showing steps, does not run during construction.
    TControl::SetVisible(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    TControl::SetBounds(0, 0, 320, 240);
    // While fsCreating is set, SetVisible(true) only records the visibility. AfterConstruction
    // clears the flag and then calls Show.
    formState_.Include(fsCreating);
}

TCustomForm::TCustomForm(TComponent* owner, TCreateNew)
    : TCustomForm(owner)
{
    // A form made this way skips loading the inherited resource in AfterConstruction.
    createdNew_ = true;
}

TCustomForm::~TCustomForm()
{
    if (Screen())
        Screen()->RemoveForm(this);
}

void TCustomForm::Publish(TPublisher<TCustomForm>& p)
{
    p.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    p.Property("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false);
    p.Property("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue)
        .Default(255);
    p.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons { biSystemMenu, biMinimize, biMaximize });
    p.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    p.Property("DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor)
        .Default(dmActiveForm);
    p.Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    // While reading a resource, the value is also kept in readClient_ so that Loaded can apply it
    // again once all properties are read. For example, a ClientWidth of 336 read before
    // BorderStyle changes the frame is reapplied against the final frame.
    p.Property("ClientHeight", &TCustomForm::ClientHeight, [](TCustomForm& f, int value) {
        f.SetClientHeight(value);
        if (f.ComponentState().Contains(csReading))
            f.readClient_.cy = value;
    });
    p.Property("ClientWidth", &TCustomForm::ClientWidth, [](TCustomForm& f, int value) {
        f.SetClientWidth(value);
        if (f.ComponentState().Contains(csReading))
            f.readClient_.cx = value;
    });
    p.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    p.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    p.Property("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder);
    p.Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
    p.Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
    p.Property("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll).Default(true);
    p.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDefaultPosOnly);
    p.Property("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
    p.Property("TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor)
        .Default(false);
    p.Property("TransparentColorValue", &TCustomForm::TransparentColorValue,
         &TCustomForm::SetTransparentColorValue)
        .Default(clBlack)
        .Idents(ColorIdents());
    p.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
    p.Property("WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu);
    p.Property("TileMode", &TCustomForm::TileMode, &TCustomForm::SetTileMode).Default(tbHorizontal);
    p.Event(
        "OnActivate", [](const TCustomForm& f) { return f.OnActivate; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnActivate = e; });
    p.Event(
        "OnClose", [](const TCustomForm& f) { return f.OnClose; },
        [](TCustomForm& f, TCloseEvent e) { f.OnClose = e; });
    p.Event(
        "OnCloseQuery", [](const TCustomForm& f) { return f.OnCloseQuery; },
        [](TCustomForm& f, TCloseQueryEvent e) { f.OnCloseQuery = e; });
    p.Event(
        "OnCreate", [](const TCustomForm& f) { return f.OnCreate; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnCreate = e; });
    p.Event(
        "OnDeactivate", [](const TCustomForm& f) { return f.OnDeactivate; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnDeactivate = e; });
    p.Event(
        "OnDestroy", [](const TCustomForm& f) { return f.OnDestroy; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnDestroy = e; });
    p.Event(
        "OnHide", [](const TCustomForm& f) { return f.OnHide; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnHide = e; });
    p.Event(
        "OnMouseWheel", [](const TCustomForm& f) { return f.OnMouseWheel; },
        [](TCustomForm& f, TMouseWheelEvent e) { f.OnMouseWheel = e; });
    p.Event(
        "OnPaint", [](const TCustomForm& f) { return f.OnPaint; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnPaint = e; });
    p.Event(
        "OnShow", [](const TCustomForm& f) { return f.OnShow; },
        [](TCustomForm& f, TNotifyEvent e) { f.OnShow = e; });
}

void TCustomForm::AfterConstruction()
{
    TCustomControl::AfterConstruction();
    // The order matters. The form is registered with Screen, then its resource may set Visible
    // (only recorded while fsCreating is set), then OnCreate runs, and only after that is the form
    // shown.
    if (Screen())
        Screen()->AddForm(this);
    // A form class of the program reads its resource now that it is whole, so
    // that the properties it publishes are known and their setters are its own.
    if (!createdNew_ && ClassType() != TForm::StaticClass() && ClassType() != TCustomForm::StaticClass())
        InitInheritedComponent(this);
    formState_.Exclude(fsCreating);
    DoCreate();
    if (Visible())
        Show();
}

void TCustomForm::Loaded()
{
    // The stored sizes are taken and readClient_ is reset to -1, which means "not read", so a
    // later Loaded cannot apply stale values. For example, if only ClientWidth was stored, cy
    // stays -1 and the height is left alone.
    const win::SIZE read = std::exchange(readClient_, win::SIZE { -1, -1 });
    // Before the children align, so that they take their places once, in the size stored.
    if (windowState_ == wsNormal) {
        if (read.cx >= 0 && ClientWidth() != read.cx)
            SetClientWidth(read.cx);
        if (read.cy >= 0 && ClientHeight() != read.cy)
            SetClientHeight(read.cy);
    }
    TCustomControl::Loaded();
}

void TCustomForm::BeforeDestruction()
{
    // The teardown order is: Destroying, removal from Screen, OnDestroy, and then detaching the
    // MDI links on both sides.
    if (!ComponentState().Contains(csDestroying))
        Destroying();
    if (Screen())
        Screen()->RemoveForm(this);
    DoDestroy();
    // The child forms lose their windows with the client window; the objects stay
    // with their owner.
    for (TCustomForm* child : std::vector<TCustomForm*>(mdiChildren_)) {
        child->DestroyHandle();
        child->mdiParent_.Reset();
    }
    mdiChildren_.clear();
    // This form is removed from its MDI parent's list so that the parent does not keep a pointer
    // to a freed form.
    if (TCustomForm* parent = mdiParent_.Get())
        std::erase(parent->mdiChildren_, this);
    TCustomControl::BeforeDestruction();
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

bool TCustomForm::DoMouseWheel(TShiftState shift, int delta, win::POINT pos)
{
    // The result is false unless an OnMouseWheel handler sets handled.
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, delta, pos, handled);
    return handled;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    if (borderStyle_ == style)
        return;
    borderStyle_ = style;
    // The border style becomes window style bits in CreateParams. These bits are fixed when the
    // window is made, so the window is recreated.
    RecreateWnd();
}

win::RECT TCustomForm::ClientRect() const
{
    // Without a window or a parent, the client area is Width and Height minus the frame that
    // CreateParams' styles would produce. For example, a 320x240 form whose frame takes 16 by 39
    // gives 304x201. Each side is clamped at zero.
    if (HandleAllocated() || parent_)
        return TCustomControl::ClientRect();
    TCreateParams params;
    try {
        // Only reads the form's state; overrides may add styles that change the frame.
        const_cast<TCustomForm*>(this)->CreateParams(params);
    } catch (const rtl::Exception&) {
        return TCustomControl::ClientRect(); // a window that cannot be made yet has no frame yet
    }
    win::RECT frame {};
    win::AdjustWindowRectEx(&frame, params.Style, false, params.ExStyle);
    return { 0, 0, std::max(0, Width() - (frame.right - frame.left)),
        std::max(0, Height() - (frame.bottom - frame.top)) };
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    if (borderIcons_ == icons)
        return;
    borderIcons_ = icons;
    // The border icons also become style bits, so the window is recreated here as well.
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    if (formStyle_ == style)
        return;
    formStyle_ = style;
    // The visible flag is set without SetVisible's showing steps. The window is then made by the
    // RecreateWnd that follows.
    if (style == fsMDIChild)
        TControl::SetVisible(true);
    RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState state)
{
    // The state is stored even without a window. SetVisible uses it later to choose the show
    // command.
    windowState_ = state;
    // An MDI child is maximised and restored by its client, so that the client keeps the state.
    if (HandleAllocated() && Visible() && formStyle_ == fsMDIChild && state != wsMinimized) {
        if (const win::HWND client = win::GetParent(handle_))
            win::SendMessage(client, state == wsMaximized ? win::WM_MDIMAXIMIZE : win::WM_MDIRESTORE,
                static_cast<win::WPARAM>(handle_.raw()), 0);
        return;
    }
    // A minimised MDI child, and any ordinary form, is changed with ShowWindow directly.
    if (HandleAllocated() && Visible()) {
        const int cmd = state == wsMinimized ? win::SW_MINIMIZE
            : state == wsMaximized           ? win::SW_MAXIMIZE
                                             : win::SW_RESTORE;
        win::ShowWindow(handle_, cmd);
    }
}

void TCustomForm::SetAlphaBlend(bool value)
{
    if (alphaBlend_ == value)
        return;
    alphaBlend_ = value;
    UpdateLayered();
}

void TCustomForm::SetAlphaBlendValue(uint8_t value)
{
    if (alphaBlendValue_ == value)
        return;
    alphaBlendValue_ = value;
    UpdateLayered();
}

void TCustomForm::SetTransparentColor(bool value)
{
    if (transparentColor_ == value)
        return;
    transparentColor_ = value;
    UpdateLayered();
}

void TCustomForm::SetTransparentColorValue(TColor value)
{
    if (transparentColorValue_ == value)
        return;
    transparentColorValue_ = value;
    UpdateLayered();
}

void TCustomForm::UpdateLayered()
{
    // Without a window, the settings only wait. CreateParams adds WS_EX_LAYERED at creation, and
    // CreateWnd calls this method to apply the attributes.
    if (!HandleAllocated())
        return;
    const auto ex = static_cast<win::DWORD>(win::GetWindowLong(handle_, win::GWL_EXSTYLE));
    if (alphaBlend_ || transparentColor_) {
        win::SetWindowLong(handle_, win::GWL_EXSTYLE, static_cast<win::LONG>(ex | win::WS_EX_LAYERED));
        // Each flag turns on only its own effect. With AlphaBlend alone, only LWA_ALPHA is set, so
        // the colour value passed along is not used as a key.
        const win::DWORD flags
            = (alphaBlend_ ? win::LWA_ALPHA : 0u) | (transparentColor_ ? win::LWA_COLORKEY : 0u);
        win::SetLayeredWindowAttributes(handle_, ColorToRGB(transparentColorValue_), alphaBlendValue_, flags);
    } else if (ex & win::WS_EX_LAYERED) {
        win::SetWindowLong(handle_, win::GWL_EXSTYLE, static_cast<win::LONG>(ex & ~win::WS_EX_LAYERED));
    }
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (parent_) // a form placed on another control is an ordinary child
        return;
    params.Style &= ~(win::WS_CHILD | win::WS_TABSTOP);
    // The owner window is parentWindow_ if one is set. Otherwise it is the main form's window,
    // provided this form is not the main form and that window already exists.
    params.WndParent = parentWindow_;
    if (!params.WndParent && Application() && Application()->MainForm() && Application()->MainForm() != this
        && Application()->MainForm()->HandleAllocated())
        params.WndParent = Application()->MainForm()->Handle();
    if (formStyle_ == fsMDIChild) {
        TCustomForm* main = Application() ? Application()->MainForm() : nullptr;
        // An MDI child can be made only while the main form is an MDI parent with a client window.
        // Its window becomes a child of that client.
        if (!main || main->FormStyle() != fsMDIForm || !main->ClientHandle())
            throw rtl::EInvalidOperation("Cannot create form. No MDI forms are currently active");
        params.Style |= win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CAPTION | win::WS_SYSMENU
            | win::WS_THICKFRAME | win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX;
        params.ExStyle |= win::WS_EX_MDICHILD;
        params.WndParent = main->ClientHandle();
        return;
    }
    params.Style |= win::WS_POPUP | win::WS_CLIPSIBLINGS;
    switch (borderStyle_) {
    case bsNone:
        break;
    case bsSingle:
    case bsToolWindow:
        params.Style |= win::WS_CAPTION | win::WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        params.Style |= win::WS_CAPTION | win::WS_THICKFRAME;
        break;
    case bsDialog:
        params.Style |= win::WS_CAPTION | win::WS_DLGFRAME;
        params.ExStyle |= win::WS_EX_DLGMODALFRAME;
        break;
    }
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin)
        params.ExStyle |= win::WS_EX_TOOLWINDOW;
    // A system menu needs a border. Minimise and maximise boxes are never added to dialogs or tool
    // windows. For example, bsDialog with {biSystemMenu}, as the font dialog uses, gives a
    // caption, a dialog frame, the modal-frame ex-style and a system menu, but no boxes.
    if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
        params.Style |= win::WS_SYSMENU;
        if (borderStyle_ != bsDialog && borderStyle_ != bsToolWindow && borderStyle_ != bsSizeToolWin) {
            if (borderIcons_.Contains(biMinimize))
                params.Style |= win::WS_MINIMIZEBOX;
            if (borderIcons_.Contains(biMaximize))
                params.Style |= win::WS_MAXIMIZEBOX;
        }
    }
    if (formStyle_ == fsStayOnTop)
        params.ExStyle |= win::WS_EX_TOPMOST;
    if (alphaBlend_ || transparentColor_)
        params.ExStyle |= win::WS_EX_LAYERED;
}

void TCustomForm::SetIcon(const TIcon* icon)
{
    Icon()->Assign(icon);
}

TIcon* TCustomForm::Icon() const
{
    // The icon is created lazily on first access, even through a const form. Its change handler
    // pushes each change to the window.
    if (!icon_) {
        auto* self = const_cast<TCustomForm*>(this);
        self->icon_ = MakeOwned<TIcon>();
        self->icon_->OnChange = [self](rtl::TObject*) { self->UpdateIcon(); };
    }
    return icon_.get();
}

void TCustomForm::UpdateIcon()
{
    if (!HandleAllocated() || parent_)
        return;
    // The form's own icon is used if it is not empty; otherwise the application's icon. A form
    // placed on another control does not touch the window icon.
    const TIcon* icon = icon_ && !icon_->Empty() ? icon_.get()
        : Application()                          ? Application()->Icon()
                                                 : nullptr;
    const win::HICON h = icon ? icon->Handle() : win::HICON();
    win::SendMessage(handle_, win::WM_SETICON, win::ICON_BIG, static_cast<win::LPARAM>(h.raw()));
}

void TCustomForm::CreateWnd()
{
    TCustomControl::CreateWnd();
    UpdateLayered();
    UpdateIcon();
    if (menu_)
        menu_->SetWindowHandle(handle_);
    // The MDI client is made only once, to fill the client area. Realign then gives it the space
    // the aligned controls leave, and the window list menu is attached.
    if (formStyle_ == fsMDIForm && !clientHandle_) {
        win::RegisterMdiClientClass();
        win::RECT r;
        win::GetClientRect(handle_, &r);
        clientHandle_ = win::CreateWindowEx(win::WS_EX_CLIENTEDGE, win::MDI_CLIENT_CLASS, "",
            win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPCHILDREN | win::WS_CLIPSIBLINGS, 0, 0, r.right,
            r.bottom, handle_, win::HMENU(), win::HINSTANCE(), nullptr);
        Realign();
        UpdateWindowMenu();
    }
    if (formStyle_ == fsMDIChild) {
        if (TCustomForm* main = Application() ? Application()->MainForm() : nullptr) {
            mdiParent_ = main;
            // The form is added only once to the main form's list, even when its window is
            // recreated, and is then made the active child.
            if (std::find(main->mdiChildren_.begin(), main->mdiChildren_.end(), this)
                == main->mdiChildren_.end())
                main->mdiChildren_.push_back(this);
            win::SendMessage(
                main->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(handle_.raw()), 0);
        }
    }
}

void TCustomForm::DestroyWnd()
{
    if (formStyle_ == fsMDIChild) {
        if (TCustomForm* main = mdiParent_.Get()) {
            mdiParent_.Reset();
            std::erase(main->mdiChildren_, this);
            // If the child that is going away was the active one, the last child left in the list
            // is activated. When no children remain, a null handle is sent.
            if (main->ClientHandle() && TWinControl::FindControl(handle_)
                && win::SendMessage(main->ClientHandle(), win::WM_MDIGETACTIVE, 0, 0)
                    == static_cast<win::LRESULT>(handle_.raw())) {
                win::HWND next
                    = main->mdiChildren_.empty() ? win::HWND() : main->mdiChildren_.back()->handle_;
                win::SendMessage(
                    main->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(next.raw()), 0);
            }
        }
    }
    // The MDI client is destroyed before the base class destroys the form's own window.
    if (clientHandle_) {
        win::DestroyWindow(clientHandle_);
        clientHandle_ = win::HWND();
    }
    TCustomControl::DestroyWnd();
}

int TCustomForm::MDIChildCount() const
{
    return static_cast<int>(mdiChildren_.size());
}

TCustomForm* TCustomForm::MDIChildren(int index) const
{
    // An index outside 0..MDIChildCount()-1 raises a list index error.
    if (index < 0 || index >= MDIChildCount())
        rtl::ThrowListIndexError(index);
    return mdiChildren_[static_cast<size_t>(index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const
{
    if (!clientHandle_)
        return nullptr;
    const win::HWND active(
        static_cast<uintptr_t>(win::SendMessage(clientHandle_, win::WM_MDIGETACTIVE, 0, 0)));
    // The active child is found from its window. The result is null if no MDI child is active, or
    // if the window is not a framework form.
    return dynamic_cast<TCustomForm*>(TWinControl::FindControl(active));
}

// The work area and rectangle of the monitor DefaultMonitor names; false for dmDesktop, or when
// the form it names is missing, has no window yet or is this one.
bool TCustomForm::OnMonitor(win::RECT& work, win::RECT& monitor) const
{
    const TCustomForm* by = nullptr;
    switch (defaultMonitor_) {
    case dmDesktop:
        return false;
    case dmPrimary:
        break;
    case dmMainForm:
        by = Application() ? Application()->MainForm() : nullptr;
        break;
    case dmActiveForm:
        by = Screen() ? Screen()->ActiveCustomForm() : nullptr;
        break;
    }
    win::HMONITOR m;
    // dmPrimary uses the monitor at point (0,0), falling back to the primary. The other modes use
    // the monitor of the reference form's window.
    if (defaultMonitor_ == dmPrimary)
        m = win::MonitorFromPoint(win::POINT {}, win::MONITOR_DEFAULTTOPRIMARY);
    else if (by && by != this && by->HandleAllocated())
        m = win::MonitorFromWindow(by->handle_, win::MONITOR_DEFAULTTOPRIMARY);
    else
        return false; // no such form yet: the form opens where its position puts it
    win::MONITORINFO info;
    if (!win::GetMonitorInfo(m, &info))
        return false;
    work = info.rcWork;
    monitor = info.rcMonitor;
    return true;
}

void TCustomForm::SetWindowMenu(TMenuItem* item)
{
    if (windowMenu_ == item)
        return;
    // The free notification lets Notification drop the item when it is freed.
    if (windowMenu_)
        windowMenu_->RemoveFreeNotification(this);
    windowMenu_ = item;
    if (windowMenu_)
        windowMenu_->FreeNotification(this);
    UpdateWindowMenu();
}

void TCustomForm::AlignControls(TControl* control, win::RECT& rect)
{
    TCustomControl::AlignControls(control, rect);
    // The MDI client takes what the aligned controls leave.
    if (clientHandle_)
        win::MoveWindow(clientHandle_, rect.left, rect.top, std::max<int>(0, rect.right - rect.left),
            std::max<int>(0, rect.bottom - rect.top), true);
}

void TCustomForm::UpdateWindowMenu()
{
    if (formStyle_ != fsMDIForm || !clientHandle_)
        return;
    // With no window menu, a null menu is sent, which clears the client's window list menu.
    const win::HMENU menu = windowMenu_ ? windowMenu_->Handle() : win::HMENU();
    win::SendMessage(clientHandle_, win::WM_MDISETMENU, 0, static_cast<win::LPARAM>(menu.raw()));
}

void TCustomForm::Tile()
{
    if (formStyle_ == fsMDIForm && clientHandle_)
        win::SendMessage(clientHandle_, win::WM_MDITILE,
            tileMode_ == tbHorizontal ? win::MDITILE_HORIZONTAL : win::MDITILE_VERTICAL, 0);
}

void TCustomForm::Cascade()
{
    if (formStyle_ == fsMDIForm && clientHandle_)
        win::SendMessage(clientHandle_, win::WM_MDICASCADE, 0, 0);
}

void TCustomForm::Next()
{
    if (formStyle_ == fsMDIForm && clientHandle_)
        win::SendMessage(clientHandle_, win::WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous()
{
    // An lParam of 1 steps to the previous child instead of the next.
    if (formStyle_ == fsMDIForm && clientHandle_)
        win::SendMessage(clientHandle_, win::WM_MDINEXT, 0, 1);
}

void TCustomForm::PlaceOnFirstShow()
{
    // Placement happens once per form, on its first show. Forms placed on a control, and MDI
    // children, are skipped.
    if (placed_ || parent_ || formStyle_ == fsMDIChild)
        return;
    placed_ = true;
    win::RECT area {};
    win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &area, 0);
    win::RECT monitorWork {}, monitor {};
    const bool onMonitor = OnMonitor(monitorWork, monitor);
    // Centres the form's current size in r. For example, in a 1920-pixel-wide area, a 336-wide
    // form gets left = (1920 - 336) / 2 = 792.
    auto centreOn = [&](const win::RECT& r) {
        SetBounds(r.left + (r.right - r.left - Width()) / 2, r.top + (r.bottom - r.top - Height()) / 2,
            Width(), Height());
    };
    TCustomForm* reference = nullptr;
    switch (position_) {
    case poScreenCenter:
        centreOn(onMonitor ? monitorWork : area);
        break;
    case poDesktopCenter:
        centreOn(area);
        break;
    case poMainFormCenter:
        reference = Application() ? Application()->MainForm() : nullptr;
        break;
    case poOwnerFormCenter:
        // The owner form is used if the owner is a form; otherwise the main form.
        reference = dynamic_cast<TCustomForm*>(Owner());
        if (!reference)
            reference = Application() ? Application()->MainForm() : nullptr;
        break;
    default:
        // A form placed by its own bounds that lies on another monitor keeps its place relative
        // to that monitor's corner on the one asked for.
        if (onMonitor) {
            const win::RECT r = BoundsRect();
            win::MONITORINFO now;
            if (win::GetMonitorInfo(win::MonitorFromRect(r, win::MONITOR_DEFAULTTONEAREST), &now)
                && !win::EqualRect(&now.rcMonitor, &monitor))
                SetBounds(r.left - now.rcMonitor.left + monitor.left, r.top - now.rcMonitor.top + monitor.top,
                    Width(), Height());
        }
        break;
    }
    // A form that would centre on itself, or a missing reference form, falls back to the chosen
    // monitor's work area, or to the desktop work area.
    if (reference && reference != this)
        centreOn(reference->BoundsRect());
    else if (position_ == poMainFormCenter || position_ == poOwnerFormCenter)
        centreOn(onMonitor ? monitorWork : area);
}

void TCustomForm::Show()
{
    // The weak link is taken before SetVisible, because OnShow may free the form.
    TWeakLink<TCustomForm> self(this);
    SetVisible(true);
    // OnShow may free the form.
    if (self && HandleAllocated())
        win::BringWindowToTop(handle_);
}

void TCustomForm::SetVisible(bool visible)
{
    if (parent_) {
        TCustomControl::SetVisible(visible);
        return;
    }
    // Hiding an already hidden form does nothing. Showing is skipped only if the window really is
    // on screen, so a form marked Visible whose window is hidden is still shown.
    if (Visible() == visible && (!visible || (HandleAllocated() && win::IsWindowVisible(handle_))))
        return;
    if (formState_.Contains(fsCreating) && visible) {
        TControl::SetVisible(true);
        return;
    }
    TWeakLink<TCustomForm> self(this);
    if (visible) {
        // Placement and OnShow come before the window appears, so OnShow can still move or resize
        // the form.
        PlaceOnFirstShow();
        DoShow();
        if (!self)
            return;
        TControl::SetVisible(true);
        HandleNeeded();
        const int cmd = windowState_ == wsMinimized ? win::SW_SHOWMINIMIZED
            : windowState_ == wsMaximized           ? win::SW_SHOWMAXIMIZED
                                                    : win::SW_SHOW;
        win::ShowWindow(handle_, cmd);
        formState_.Include(fsVisible);
        // The focus goes to the active control if it can take it. Otherwise it goes to the form,
        // unless the focus already sits in one of the form's controls.
        if (ActiveControl() && ActiveControl()->CanFocus())
            win::SetFocus(ActiveControl()->Handle());
        else if (win::GetFocus() != handle_ && !ContainsControl(TWinControl::FindControl(win::GetFocus())))
            win::SetFocus(handle_);
    } else {
        DoHide();
        if (!self)
            return;
        TControl::SetVisible(false);
        formState_.Exclude(fsVisible);
        if (HandleAllocated())
            win::ShowWindow(handle_, win::SW_HIDE);
    }
}

bool TCustomForm::Showing() const
{
    if (parent_)
        return TCustomControl::Showing();
    return Visible() && handle_ && win::IsWindowVisible(handle_);
}

TModalResult TCustomForm::ShowModal()
{
    // Preconditions: the form must be hidden, enabled, not already modal, and not an MDI child.
    if (Visible() || !Enabled() || formState_.Contains(fsModal) || formStyle_ == fsMDIChild)
        throw rtl::EInvalidOperation("Cannot make a visible window modal");
    TWeakLink<TCustomForm> self(this);
    // Where the activation and the focus go back to, taken before the other windows are disabled:
    // disabling the window that holds the focus takes it away.
    const win::HWND previousActive = win::GetActiveWindow();
    const win::HWND previousFocus = win::GetFocus();
    // Every other window of the program is disabled while the modal loop runs.
    std::vector<win::HWND> disabled;
    if (Screen()) {
        for (int i = 0; i < Screen()->FormCount(); ++i) {
            TCustomForm* f = Screen()->Forms(i);
            if (f != this && f->HandleAllocated() && win::IsWindowEnabled(f->handle_)) {
                win::EnableWindow(f->handle_, false);
                disabled.push_back(f->handle_);
            }
        }
    }
    // The cleanup runs however the loop ends, after Hide. It re-enables each window that was
    // disabled and still exists, then returns the activation and the focus.
    rtl::ScopeExit endModal([&] {
        if (self)
            formState_.Exclude(fsModal);
        for (win::HWND h : disabled)
            if (win::IsWindow(h))
                win::EnableWindow(h, true);
        // The window that was active gets the activation back (a form then focuses its active
        // control), also when its focus had gone; a focus it held goes back where it was. A
        // handler may have freed the dialog inside the loop: its window is gone with it.
        if (previousActive && (!self || previousActive != handle_) && win::IsWindow(previousActive)
            && win::IsWindowVisible(previousActive) && win::IsWindowEnabled(previousActive))
            win::SetActiveWindow(previousActive);
        if (previousFocus && win::IsWindow(previousFocus) && win::IsWindowVisible(previousFocus)
            && win::IsWindowEnabled(previousFocus))
            win::SetFocus(previousFocus);
    });
    TModalResult result = mrNone;
    formState_.Include(fsModal);
    // Any result left from an earlier run is cleared before the loop starts.
    modalResult_ = mrNone;
    Show();
    // A dialog without an active control starts on its first control in tab order, so its
    // keys work before anything is clicked.
    if (self && !ActiveControl())
        if (TWinControl* first = FindNextControl(nullptr, true, true, false); first && first->CanFocus())
            win::SetFocus(first->Handle());
    while (self) {
        // A handler that raises is reported and the dialog stays usable, as in the main loop.
        try {
            Application()->HandleMessage();
        } catch (...) {
            Application()->HandleException(this);
        }
        if (!self)
            break;
        // When the application is terminating, the dialog is cancelled.
        if (Application()->Terminated())
            modalResult_ = mrCancel;
        if (modalResult_ != mrNone) {
            // CloseModal can refuse the close by resetting modalResult_ to mrNone. The loop then
            // goes on waiting for a new result.
            CloseModal();
            if (!self || modalResult_ != mrNone)
                break;
        }
    }
    if (self) {
        result = modalResult_;
        formState_.Exclude(fsModal);
        Hide();
    } else {
        // If the form was freed inside the loop, the result is mrCancel.
        result = mrCancel;
    }
    return result;
}

void TCustomForm::CloseModal()
{
    TWeakLink<TCustomForm> self(this);
    TCloseAction action = caNone;
    if (CloseQuery()) {
        // The default action is caHide. OnClose may turn it into caNone, which keeps the dialog
        // open, or caFree, which releases the form while the loop still ends.
        action = caHide;
        DoClose(action);
    }
    if (!self)
        return;
    switch (action) {
    case caNone:
        modalResult_ = mrNone;
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

bool TCustomForm::CloseQuery()
{
    TWeakLink<TCustomForm> self(this);
    // An MDI parent asks each child first, and the first refusal stops the query.
    if (formStyle_ == fsMDIForm)
        for (TCustomForm* child : std::vector<TCustomForm*>(mdiChildren_))
            if (!child->CloseQuery())
                return false;
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    // A form freed by a handler counts as not closable.
    return self && canClose;
}

void TCustomForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    // Set from an idle handler, a hook or a call from a worker thread, the result would
    // otherwise wait in the loop for the next input.
    if (result != mrNone && formState_.Contains(fsModal))
        win::WakeMessageLoop();
}

void TCustomForm::Close()
{
    // Closing a modal form only sets mrCancel. ShowModal's loop then runs the close query.
    if (formState_.Contains(fsModal)) {
        SetModalResult(mrCancel);
        return;
    }
    TWeakLink<TCustomForm> self(this);
    if (!CloseQuery())
        return;
    // An MDI child is minimised by default if it has a minimise icon; otherwise the default is
    // caNone. Other forms hide by default.
    TCloseAction action
        = formStyle_ == fsMDIChild ? (borderIcons_.Contains(biMinimize) ? caMinimize : caNone) : caHide;
    DoClose(action);
    if (!self || action == caNone)
        return;
    // Closing the main form terminates the application, whatever action other than caNone the
    // handler picked.
    if (Application() && Application()->MainForm() == this)
        Application()->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release()
{
    // The form is freed by a posted CM_RELEASE, so the handlers that are running finish before it
    // is deleted. Without a window it is freed at once.
    if (HandleAllocated())
        win::PostMessage(handle_, CM_RELEASE, 0, 0);
    else
        Free(this);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (ActiveControl() == control)
        return;
    // Only a control on this form, and not the form itself, may become the active control.
    if (control && (control == this || vcl::GetParentForm(control) != this))
        throw rtl::EInvalidOperation("Invalid parameter");
    activeControl_ = control;
    if (control) {
        control->FreeNotification(this);
        // The focus moves at once only when the form is loaded, visible, and the active window.
        // Otherwise the control is only remembered.
        if (!ComponentState().Contains(csLoading) && Visible() && HandleAllocated() && control->CanFocus()
            && win::GetActiveWindow() == handle_)
            win::SetFocus(control->Handle());
    }
}

void TCustomForm::FocusControl(TWinControl* control)
{
    if (!control->CanFocus())
        throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
    const bool wasActive = active_;
    activeControl_ = control;
    // The focus moves if the form is showing, was active, or has its window on screen. Otherwise
    // the control is only remembered as active.
    if (Showing() || wasActive)
        win::SetFocus(control->Handle());
    else if (HandleAllocated() && win::IsWindowVisible(handle_))
        win::SetFocus(control->Handle());
}

void TCustomForm::SetFocus()
{
    if (!CanFocus())
        throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
    // The form is activated first; the focus then goes to its active control, or to the form
    // itself.
    win::SetActiveWindow(Handle());
    if (ActiveControl() && ActiveControl()->CanFocus())
        win::SetFocus(ActiveControl()->Handle());
    else
        win::SetFocus(handle_);
}

bool TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (focusedControl_.Get() == control)
        return false;
    // An exit or enter handler that moves the focus starts a change of its own; the one it
    // interrupted stops there, and a control already on its way in is not entered twice. Without
    // both, two exit handlers that focus each other's control recurse until the stack runs out.
    if (control && control->ControlState().Contains(csFocusing))
        return false;
    // Each call takes a new number. A nested call made from a handler bumps the counter, so the
    // outer call sees the mismatch and returns false.
    const unsigned change = ++focusChanges_;
    TWeakLink<TCustomForm> self(this);
    TWeakLink<TWinControl> target(control);
    // Marks the target csFocusing for as long as this change runs. The early check above relies on
    // the mark to stop the target from being entered twice.
    struct Focusing {
        TWeakLink<TWinControl>& control;
        explicit Focusing(TWeakLink<TWinControl>& c)
            : control(c)
        {
            if (TWinControl* w = control.Get()) {
                TControlState s = w->ControlState();
                s.Include(csFocusing);
                w->SetControlState(s);
            }
        }
        ~Focusing()
        {
            if (TWinControl* w = control.Get()) {
                TControlState s = w->ControlState();
                s.Exclude(csFocusing);
                w->SetControlState(s);
            }
        }
    } focusing(target);
    auto interrupted = [&] { return !self || focusChanges_ != change; };
    TWinControl* old = focusedControl_.Get();
    // A control that loses the focus drops whatever mouse mode it is in (a pressed
    // button, a drag that has not started) before anyone else reacts.
    if (old && old != this) {
        TWeakLink<TWinControl> oldLink(old);
        old->Perform(CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(control));
        if (interrupted())
            return false;
        // The old control is read again through its weak link, because the CM_CANCELMODE handler
        // may have freed it.
        old = oldLink.Get();
    }
    focusedControl_ = control;
    if (control != this)
        activeControl_ = control;
    // Exit from the old control and every parent it leaves, then enter the new
    // one.
    if (old && old != this && (!control || !old->ContainsControl(control))) {
        for (TWinControl* c = old; c && c != this;) {
            if (control && c->ContainsControl(control))
                break;
            // The parent is held by a weak link before CM_EXIT, since the handler may free c.
            TWeakLink<TWinControl> parent(c->Parent());
            c->Perform(CM_EXIT);
            if (interrupted())
                return false;
            c = parent.Get();
        }
    }
    if (TWinControl* t = target.Get(); t && t != this)
        t->Perform(CM_ENTER);
    if (interrupted())
        return false;
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<win::LPARAM>(target.Get()));
    // The result is true only when the whole change ran uninterrupted.
    return true;
}

void TCustomForm::SendCancelMode(TControl* sender)
{
    TWeakLink<TCustomForm> self(this);
    // Only the active form passes cancel mode to its active control. An MDI parent then passes it
    // on to its active child.
    if (active_)
        if (TWinControl* control = activeControl_.Get())
            control->Perform(CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(sender));
    if (self && formStyle_ == fsMDIForm)
        if (TCustomForm* child = ActiveMDIChild())
            child->SendCancelMode(sender);
}

void TCustomForm::ControlDestroying(TControl* control)
{
    if (activeControl_.Get() == control)
        activeControl_.Reset();
    if (focusedControl_.Get() == control)
        focusedControl_.Reset();
    // If the destroyed control held the focus, the focus moves to the form's window so that it
    // stays inside the form.
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->Focused() && HandleAllocated())
        win::SetFocus(handle_);
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    if (menu_ == menu)
        return;
    if (menu_) {
        menu_->RemoveFreeNotification(this);
        // The old menu is detached from the window. With no new menu, the window's menu bar is
        // cleared.
        menu_->SetWindowHandle(win::HWND());
    }
    menu_ = menu;
    if (menu_)
        menu_->FreeNotification(this);
    if (handle_) {
        if (menu_)
            menu_->SetWindowHandle(handle_);
        else
            win::SetMenu(handle_, win::HMENU());
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // References to freed menus and controls are dropped here, so no later call reaches a deleted
    // object.
    if (operation == opRemove && component == windowMenu_)
        SetWindowMenu(nullptr);
    if (operation == opRemove && component == menu_) {
        menu_ = nullptr;
        if (handle_)
            win::SetMenu(handle_, win::HMENU());
    }
    if (operation == opRemove) {
        if (component == activeControl_.Get())
            activeControl_.Reset();
        if (component == focusedControl_.Get())
            focusedControl_.Reset();
    }
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Components without a parent (timers, menus, lists) first, then the
    // controls.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent() || (dynamic_cast<TControl*>(c) && !static_cast<TControl*>(c)->Parent()))
            proc(c);
    }
    TCustomControl::GetChildren(proc, root);
}

void TCustomForm::UpdateActions()
{
    if (ComponentState().Contains(csDesigning) || !Showing())
        return;
    // An update may free controls (or the form): collect first, then go by weak links.
    std::vector<TWeakLink<TControl>> controls;
    // The form itself is first in the list. Hidden controls are skipped along with everything
    // inside them.
    controls.emplace_back(this);
    const std::function<void(TWinControl*)> collect = [&](TWinControl* container) {
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* c = container->Controls(i);
            if (!c->Visible())
                continue;
            controls.emplace_back(c);
            if (auto* w = dynamic_cast<TWinControl*>(c))
                collect(w);
        }
    };
    collect(this);
    for (auto& link : controls)
        if (TControl* c = link.Get())
            c->InitiateAction();
}

void TCustomForm::Activate()
{
    // The form is marked active and made Screen's active form before OnActivate runs.
    active_ = true;
    formState_.Include(fsActivated);
    if (Screen())
        Screen()->SetActiveForm(this);
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    active_ = false;
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

void TCustomForm::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_RELEASE:
        // The form is freed here, so nothing after this line may touch members.
        Free(this);
        return;
    case CM_ICONCHANGED:
        UpdateIcon();
        return;
    case CM_RECREATEWND: {
        // A top-level window is shown by ShowWindow, not made visible: one made anew while the
        // form was on screen (a new form style, border icons) must be shown again the same way.
        const bool wasShown = !parent_ && HandleAllocated() && win::IsWindowVisible(handle_);
        const bool wasActive = wasShown && win::GetActiveWindow() == handle_;
        TCustomControl::Dispatch(m);
        if (!wasShown || !HandleAllocated() || win::IsWindowVisible(handle_))
            return;
        win::ShowWindow(handle_,
            windowState_ == wsMinimized       ? win::SW_SHOWMINIMIZED
                : windowState_ == wsMaximized ? win::SW_SHOWMAXIMIZED
                                              : win::SW_SHOW);
        if (wasActive) {
            if (ActiveControl() && ActiveControl()->CanFocus())
                win::SetFocus(ActiveControl()->Handle());
            else
                win::SetFocus(handle_);
        }
        return;
    }
    case win::WM_COMMAND:
    case win::WM_INITMENUPOPUP:
    case win::WM_MEASUREITEM:
    case win::WM_DRAWITEM: {
        TWeakLink<TCustomForm> self(this);
        // The main menu sees these messages first. The weak link covers a menu handler that frees
        // the form.
        const bool handled = menu_ && menu_->DispatchMessage(m);
        if (!self)
            return;
        // The window list is brought up to date as its menu drops down; its entries are the
        // client's commands.
        if (m.Msg == win::WM_INITMENUPOPUP && clientHandle_ && windowMenu_
            && win::HMENU(static_cast<uintptr_t>(m.WParam)) == windowMenu_->Handle())
            win::SendMessage(clientHandle_, win::WM_MDIREFRESHMENU, 0, 0);
        if (handled)
            return;
        // The window list's entries, and the maximised child's system commands on the menu bar,
        // are the client's.
        if (m.Msg == win::WM_COMMAND && clientHandle_ && (m.WParam & 0xFFFF) >= win::SC_SIZE) {
            win::SendMessage(clientHandle_, win::WM_COMMAND, m.WParam, m.LParam);
            return;
        }
        TCustomControl::Dispatch(m);
        return;
    }
    case CM_CHILDKEY:
        // Shortcuts of the menus come before the control's own use of the key.
        if (MenuKeyForControl(reinterpret_cast<TWinControl*>(m.LParam), menu_, m.WParam,
                win::GetKeyState(win::VK_MENU) < 0 ? (1 << 29) : 0)) {
            m.Result = 1;
            return;
        }
        TCustomControl::Dispatch(m);
        return;
    case win::WM_CLOSE:
        // Going through Close runs the close query and OnClose. For a modal form it only sets
        // mrCancel.
        Close();
        return;
    case win::WM_HELP:
        if (ComponentState().Contains(csDesigning) || !m.LParam) {
            TCustomControl::Dispatch(m);
            return;
        }
        HelpRequested(*reinterpret_cast<const win::HELPINFO*>(m.LParam));
        m.Result = 1;
        return;
    case win::WM_ACTIVATE: {
        // A zero low word of wParam means the window is being deactivated.
        const bool activating = (m.WParam & 0xFFFF) != 0;
        TWeakLink<TCustomForm> self(this);
        if (activating) {
            Perform(CM_ACTIVATE);
            if (!self)
                return;
            // After the activation handlers, the focus is put back on the active control if it is
            // elsewhere.
            if (ActiveControl() && ActiveControl()->CanFocus()
                && win::GetFocus() != ActiveControl()->Handle())
                win::SetFocus(ActiveControl()->Handle());
        } else {
            Perform(CM_DEACTIVATE);
            if (!self)
                return;
        }
        DefaultHandler(m);
        return;
    }
    case CM_ACTIVATE:
        Activate();
        return;
    case CM_DEACTIVATE:
        Deactivate();
        return;
    case win::WM_SYSCOLORCHANGE:
        // The controls hear of new system colours through the framework's own message.
        Perform(CM_SYSCOLORCHANGE);
        DefaultHandler(m);
        return;
    case CM_SYSCOLORCHANGE: {
        // MDI children are not top-level windows: the parent passes the news on.
        TWeakLink<TCustomForm> self(this);
        TCustomControl::Dispatch(m);
        if (self && formStyle_ == fsMDIForm) {
            std::vector<TWeakLink<TCustomForm>> children;
            for (int i = 0; i < MDIChildCount(); ++i)
                children.emplace_back(MDIChildren(i));
            for (auto& child : children)
                if (TCustomForm* c = child.Get())
                    c->Perform(CM_SYSCOLORCHANGE);
        }
        return;
    }
    case CM_MOUSEWHEEL: {
        // The high word of wParam is the signed wheel delta. For example, a high word of 0xFF88
        // gives -120, one notch towards the user. The low word holds the key flags.
        const int delta = static_cast<int16_t>((m.WParam >> 16) & 0xFFFF);
        const win::POINT pos { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
        m.Result = DoMouseWheel(KeysToShiftState(m.WParam & 0xFFFF), delta, pos) ? 1 : 0;
        return;
    }
    case win::WM_MDIACTIVATE:
        DefaultHandler(m);
        return;
    case win::WM_MOUSEWHEEL: {
        // What no window under the form took reaches the form's handler, which derived forms
        // may replace.
        TWeakLink<TCustomForm> self(this);
        MouseWheelHandler(m);
        if (self && m.Result == 0)
            DefaultHandler(m);
        return;
    }
    case win::WM_SIZE:
        TCustomControl::Dispatch(m);
        // After a resize, Realign runs AlignControls, which moves the MDI client into the space
        // the aligned controls leave.
        if (clientHandle_)
            Realign();
        return;
    case CM_DIALOGKEY: {
        // Dialog keys are handled here only while Alt is up.
        if (win::GetKeyState(win::VK_MENU) >= 0) {
            switch (m.WParam) {
            case win::VK_TAB:
                if (win::GetKeyState(win::VK_CONTROL) >= 0) {
                    // Tab moves to the next control in tab order, and Shift+Tab to the previous
                    // one. Ctrl+Tab falls through to the base class.
                    SelectNext(ActiveControl(), win::GetKeyState(win::VK_SHIFT) >= 0, true);
                    m.Result = 1;
                    return;
                }
                break;
            case win::VK_LEFT:
            case win::VK_RIGHT:
            case win::VK_UP:
            case win::VK_DOWN:
                // The arrow keys move among the active control's siblings, forwards for Right and
                // Down. Without an active control that has a parent, they fall through.
                if (TWinControl* ac = ActiveControl(); ac && ac->Parent()) {
                    const bool forward = m.WParam == win::VK_RIGHT || m.WParam == win::VK_DOWN;
                    ac->Parent()->SelectNext(ac, forward, false);
                    m.Result = 1;
                    return;
                }
                break;
            default:
                break;
            }
        }
        TCustomControl::Dispatch(m);
        return;
    }
    default:
        TCustomControl::Dispatch(m);
    }
}

// The topic is the help context of the control asked about or, when it has none, of the nearest
// of its parents that has one; for a menu entry the entry's or its parent entries'. A form whose
// caption shows the help button asks for a pop-up at the control's corner.
void TCustomForm::HelpRequested(const win::HELPINFO& info)
{
    int context = 0;
    win::POINT at {};
    bool placed = false;
    if (info.iContextType == win::HELPINFO_MENUITEM) {
        TMenuItem* item = menu_ ? menu_->FindItem(static_cast<uintptr_t>(info.iCtrlId), fkCommand) : nullptr;
        // The walk climbs the menu entries until one has a non-zero help context.
        for (; item && !context; item = item->Parent())
            context = item->HelpContext();
    } else {
        // The window asked about may be a part of a control (the edit of a combo box).
        TControl* control = nullptr;
        // Window parents are climbed until one of them is a framework control.
        for (win::HWND h = info.hItemHandle; h && !control; h = win::GetParent(h))
            control = TWinControl::FindControl(h);
        for (; control && !control->HelpContext(); control = control->Parent()) { }
        if (control) {
            context = control->HelpContext();
            at = control->ClientToScreen({ 0, 0 });
            placed = true;
        }
    }
    if (!context || !Application())
        return;
    TWeakLink<TCustomForm> self(this);
    if (borderIcons_.Contains(biHelp)) {
        // The pop-up position is set before the pop-up is requested. The second call is made only
        // if the form survived the first.
        if (placed)
            Application()->HelpCommand(win::HELP_SETPOPUP_POS, win::PointToLParam(at.x, at.y));
        if (self && Application())
            Application()->HelpCommand(win::HELP_CONTEXTPOPUP, context);
    } else {
        Application()->HelpContext(context);
    }
}

// ---- frames

TCustomFrame::TCustomFrame(TComponent* owner)
    : TWinControl(owner)
{
    // A frame gets the same control style and default size as a form, but stays visible and is not
    // registered with Screen.
    SetControlStyle(
        TControlStyle { csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks });
    TControl::SetBounds(0, 0, 320, 240);
}

void TCustomFrame::AfterConstruction()
{
    TWinControl::AfterConstruction();
    // Only derived frame classes load an inherited resource.
    if (ClassType() != TFrame::StaticClass() && ClassType() != TCustomFrame::StaticClass())
        InitInheritedComponent(this);
}

void TCustomFrame::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TWinControl::GetChildren(proc, root);
    // When a frame streams itself, components without a parent follow its controls, which is the
    // reverse of a form's order.
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                proc(Components(i));
}

} // namespace vcl
