#pragma once

#include "platform/classes/Create.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/WinControl.h"

#include <string>
#include <vector>

// Forms: top-level windows read from their form resource when they are created,
// shown modeless or modal, closed through OnCloseQuery/OnClose; they keep the
// focused control and route dialog keys (Tab, Enter for the default button,
// Escape for the cancel button) to their controls.
namespace vcl {

class TMainMenu;
class TMenuItem;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// The monitor a form opens on: wherever its position puts it on the desktop, the primary one, the
// main form's or the active form's.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
// Marks the constructor of a form that reads no form resource, whatever its class.
struct TCreateNew {
    explicit TCreateNew() = default;
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TTileMode { tbHorizontal, tbVertical };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

using TCloseEvent = std::function<void(rtl::TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(rtl::TObject* sender, bool& canClose)>;

class TCustomForm : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomForm, TCustomControl)

    explicit TCustomForm(TComponent* owner);
    // A form built in code: no form resource is read for it.
    TCustomForm(TComponent* owner, TCreateNew);
    ~TCustomForm() override;
    static void Publish(TPublisher<TCustomForm>& p);
    // Reads the form resource of the class (if it has one), then OnCreate.
    void AfterConstruction() override;
    // OnDestroy, while the form is whole.
    void BeforeDestruction() override;
    // The client size the resource stored, again if the components read after it changed the
    // window's frame (a skinned frame takes the caption away).
    void Loaded() override;
    bool HasParent() const override { return parent_ != nullptr; }

    TFormBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const noexcept { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    // Before the window exists, the part of the form's size that its frame and caption (by border
    // style and icons) will not take, so that a client size set early (from a form resource) comes
    // out right once the window is made. A menu bar is known only to the window.
    win::RECT ClientRect() const override;
    TPosition Position() const noexcept { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TFormStyle FormStyle() const noexcept { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const noexcept { return windowState_; }
    void SetWindowState(TWindowState state);
    TFormState FormState() const noexcept { return formState_; }
    bool KeyPreview() const noexcept { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    bool AlphaBlend() const noexcept { return alphaBlend_; }
    void SetAlphaBlend(bool value);
    uint8_t AlphaBlendValue() const noexcept { return alphaBlendValue_; }
    void SetAlphaBlendValue(uint8_t value);
    // The colour keyed out of the window (it shows what lies beneath) while TransparentColor is on.
    bool TransparentColor() const noexcept { return transparentColor_; }
    void SetTransparentColor(bool value);
    TColor TransparentColorValue() const noexcept { return transparentColorValue_; }
    void SetTransparentColorValue(TColor value);
    TDefaultMonitor DefaultMonitor() const noexcept { return defaultMonitor_; }
    void SetDefaultMonitor(TDefaultMonitor monitor) { defaultMonitor_ = monitor; }
    int PixelsPerInch() const noexcept { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int TextHeight() const noexcept { return textHeight_; }
    void SetTextHeight(int value) { textHeight_ = value; }
    // The menu bar (not owned; free-notified): its window shows it, its commands and shortcuts
    // run its items.
    TMainMenu* Menu() const noexcept { return menu_; }
    // The form's own icon; while it is empty the window shows the application's.
    TIcon* Icon() const;
    void SetIcon(const TIcon* icon);
    void SetMenu(TMainMenu* menu);
    bool OldCreateOrder() const noexcept { return oldCreateOrder_; }
    void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }
    // Forms are laid out in the pixels they were designed in: Scaled is kept for the resources
    // that set it, and nothing is rescaled either way.
    bool Scaled() const noexcept { return scaled_; }
    void SetScaled(bool value) { scaled_ = value; }
    // Forms show no scroll bars of their own: AutoScroll is kept for the resources and components
    // that set it (a skinned form turns it off), and a form never scrolls its children by itself.
    bool AutoScroll() const noexcept { return autoScroll_; }
    void SetAutoScroll(bool value) { autoScroll_ = value; }

    void Show();
    void Hide() { SetVisible(false); }
    // Runs a local message loop until ModalResult is set; answers it. The form is
    // hidden again (or freed, if OnClose chose caFree) when the loop ends.
    // Updates the actions of the form and of every visible control on it (InitiateAction); the
    // application does it for its showing, enabled forms whenever it becomes idle.
    virtual void UpdateActions();
    virtual TModalResult ShowModal();
    TModalResult ModalResult() const noexcept { return modalResult_; }
    // A result set while the form is modal wakes its loop, from wherever it is set.
    void SetModalResult(TModalResult result);
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages already posted have been handled.
    void Release();
    bool Active() const noexcept { return active_; }

    TWinControl* ActiveControl() const { return activeControl_.Get(); }
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    // The focused control changed: exit and enter events, then CM_FOCUSCHANGED to
    // every control.
    bool SetFocusedControl(TWinControl* control);
    // Ends the mouse mode of the active control (CM_CANCELMODE carrying the sender)
    // when the form is active; an MDI parent passes it on to its active child.
    void SendCancelMode(TControl* sender);
    // A control is going away: the form forgets it as active or focused control.
    void ControlDestroying(TControl* control);
    void SetFocus() override;
    void SetVisible(bool visible) override;
    bool Showing() const override;

    // MDI: a parent form has a client window that holds its child forms.
    win::HWND ClientHandle() const noexcept { return clientHandle_; }
    int MDIChildCount() const;
    TCustomForm* MDIChildren(int index) const;
    TCustomForm* ActiveMDIChild() const;
    // The menu entry under which an MDI parent lists its children (not owned; free-notified).
    TMenuItem* WindowMenu() const noexcept { return windowMenu_; }
    void SetWindowMenu(TMenuItem* item);
    TTileMode TileMode() const noexcept { return tileMode_; }
    void SetTileMode(TTileMode mode) { tileMode_ = mode; }
    // An MDI parent arranges its children (through its client window, so that whoever subclasses
    // the client hears of it) and activates the next or previous one; other forms do nothing.
    void Tile();
    void Cascade();
    void Next();
    void Previous();

    TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate, OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TMouseWheelEvent OnMouseWheel;

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    friend class TWinControl;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Paint() override;
    // Places the MDI client window (of an MDI parent) in what the aligned controls leave.
    void AlignControls(TControl* control, win::RECT& rect) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual bool DoMouseWheel(TShiftState shift, int delta, win::POINT pos);
    // CM_ACTIVATE and CM_DEACTIVATE, which the form sends itself when its window is activated
    // or deactivated.
    virtual void Activate();
    virtual void Deactivate();

private:
    void PlaceOnFirstShow();
    void HelpRequested(const win::HELPINFO& info);
    bool OnMonitor(win::RECT& work, win::RECT& monitor) const;
    void CloseModal();
    void UpdateLayered();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ { biSystemMenu, biMinimize, biMaximize };
    TPosition position_ = poDefaultPosOnly;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TFormState formState_;
    bool keyPreview_ = false;
    bool alphaBlend_ = false;
    uint8_t alphaBlendValue_ = 255;
    bool transparentColor_ = false;
    TColor transparentColorValue_ = clBlack;
    TDefaultMonitor defaultMonitor_ = dmActiveForm;
    bool createdNew_ = false;
    // The client size read from a form resource (-1: not stored), until the form is loaded.
    win::SIZE readClient_ { -1, -1 };
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool oldCreateOrder_ = false;
    bool scaled_ = true;
    bool autoScroll_ = true;
    TModalResult modalResult_ = mrNone;
    TMainMenu* menu_ = nullptr;
    TOwned<TIcon> icon_;
    void UpdateIcon();
    bool active_ = false;
    bool placed_ = false;
    TWeakLink<TWinControl> activeControl_;
    TWeakLink<TWinControl> focusedControl_;
    unsigned focusChanges_ = 0; // counts the focus changes begun, so a nested one stops the outer
    win::HWND clientHandle_;
    std::vector<TCustomForm*> mdiChildren_;
    TMenuItem* windowMenu_ = nullptr;
    TTileMode tileMode_ = tbHorizontal;
    void UpdateWindowMenu();
    TWeakLink<TCustomForm> mdiParent_;
};

class TForm : public TCustomForm {
    VCL_DECLARE_CLASS(TForm, TCustomForm)
    using TCustomForm::TCustomForm;
};

// A reusable group of controls with its own form resource, placed on a form
// like any control.
class TCustomFrame : public TWinControl {
    VCL_DECLARE_CLASS(TCustomFrame, TWinControl)
    explicit TCustomFrame(TComponent* owner);
    void AfterConstruction() override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
};

class TFrame : public TCustomFrame {
    VCL_DECLARE_CLASS(TFrame, TCustomFrame)
    using TCustomFrame::TCustomFrame;
};

// The form a control is on, or nullptr.
TCustomForm* GetParentForm(const TControl* control);

} // namespace vcl

VCL_ENUM_NAMES(
    vcl::TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
VCL_ENUM_NAMES(vcl::TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
VCL_ENUM_NAMES(vcl::TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
VCL_ENUM_NAMES(vcl::TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
VCL_ENUM_NAMES(vcl::TDefaultMonitor, "dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm")
VCL_ENUM_NAMES(vcl::TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
VCL_ENUM_NAMES(vcl::TTileMode, "tbHorizontal", "tbVertical")
