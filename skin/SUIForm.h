#pragma once

// The skinned form: a panel dropped on an ordinary form that takes the whole window over. The
// form loses its caption and frame, the panel fills it, a skinned title bar sits at its top and
// an optional skinned menu bar (one button per top-level item of Menu) under it; the panel paints
// the form's border over the window's edges and the window region rounds its corners. Moving by
// the caption, maximising to the work area, activation colours, the system menu on Alt+Space,
// menu shortcuts and MDI child maximising are re-created by hooking the form's WindowProc.
//
// Only the first TsuiForm owned by a form takes it over; another one, or one owned by anything
// but a form, stays a plain panel that touches no form. The hook comes off when the component is
// removed from its form or destroyed, in whatever order other hooks on the form come off; once
// the component is being destroyed the hook only passes messages on.
//
// An MDI child shown maximised hides its title bar and scrolls its contents up over the place
// the bar had; restoring shows the bar and scrolls them back. Each form remembers whether its
// own contents are scrolled.
//
// Callers: form resources and code on the user-interface thread; the hook runs on the form's
// thread, OnApplicationMessage from the application's message loop.

#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Panel.h"
#include "skin/SUIFormFrame.h"

namespace skin {

class TsuiForm : public vcl::TCustomPanel, public TsuiFormFrame {
    VCL_DECLARE_CLASS(TsuiForm, vcl::TCustomPanel)

    explicit TsuiForm(vcl::TComponent* owner);
    ~TsuiForm() override;
    static void Publish(vcl::TPublisher<TsuiForm>& p);

    // The form taken over; null for a component that did not take one over.
    vcl::TForm* ParentForm() const noexcept { return form_; }

    void SetUIStyle(TsuiUIStyle value);
    void SetFileTheme(TsuiFileTheme* value);
    bool UIStyleAutoUpdateSub() const noexcept { return uiStyleAutoUpdateSub_; }
    void SetUIStyleAutoUpdateSub(bool value) { uiStyleAutoUpdateSub_ = value; }
    void SetBorderColor(vcl::TColor value);
    // The skinned border's width, not the panel's.
    using TsuiFormFrame::BorderWidth;
    void SetBorderWidth(int value);
    void SetMenuBarColor(vcl::TColor value);
    int MenuBarHeight() const noexcept { return menuBarHeight_; }
    void SetMenuBarHeight(int value);
    vcl::TCustomPanel* FormPanel() const noexcept { return formPanel_; }
    // The component itself is refused with an error box.
    void SetFormPanel(vcl::TCustomPanel* value);
    void SetMenu(vcl::TMainMenu* value);
    std::string Version() const { return "5.84"; }
    void SetVersion(const std::string&) { }

    // Forwarded to the title bar ("", false, 0 or null without one).
    std::string Caption() const;
    // The title bar's caption and the form's (when one was taken over).
    void SetCaption(const std::string& value);
    void SetTitleBarVisible(bool value);
    vcl::TFont* TitleFont() const;
    void SetTitleFont(const vcl::TFont* value);
    TsuiTitleBarButtonClickEvent OnTitleBarCustomBtnsClick() const;
    void SetOnTitleBarCustomBtnsClick(TsuiTitleBarButtonClickEvent value);
    TsuiTitleBarButtonClickEvent OnTitleBarHelpBtnClick() const;
    void SetOnTitleBarHelpBtnClick(TsuiTitleBarButtonClickEvent value);
    // The title bar's, while it is visible; 0 otherwise.
    int RoundCorner() const;
    void SetRoundCorner(int value) override;
    int RoundCornerBottom() const;
    void SetRoundCornerBottom(int value) override;

    int GetTitleBarHeight() const;
    bool GetMDIChild() const;
    // Whether this form's contents are scrolled up over its hidden title bar (a maximised MDI
    // child).
    bool ContentsScrolled() const noexcept { return scrolled_; }

    void PaintFormBorder();
    void UpdateMenu() override;
    // A key message: true when the menu took it as a shortcut.
    bool ProcessKeyPress(const win::MSG& msg);
    void OnApplicationMessage(win::MSG& msg, bool& handled) override;

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void Paint() override;
    void Resize() override;

    // Children stay clear of the frame's left, right and bottom strips.
    void AdjustClientRect(win::RECT& rect) const override;
    void RegionCorners(int& top, int& bottom) const override;
    win::RECT FrameClientRect(const win::WINDOWPOS& pos) const override;
    TsuiMenuBarLook MenuBarLook() const override;
    void NewParentWndProc(vcl::TMessage& message) override;

private:
    void ParentSize();
    void CreateMenuBar();
    void DestroyMenuBar();
    void SetTitleBarShown(bool value);
    win::HWND MDIClient() const;

    vcl::TFormBorderStyle oldBorderStyle_ = vcl::bsSizeable;
    vcl::TCustomPanel* formPanel_ = nullptr;
    int menuBarHeight_ = 22;
    bool uiStyleAutoUpdateSub_ = false;
    win::RECT oldBounds_ {};
    bool maxAtStart_ = false;
    bool shownMaximised_ = false;
    bool titleBarWanted_ = true;
    bool internalVisibility_ = false;
    bool scrolled_ = false;
};

void RegisterSUIFormClasses();

} // namespace skin
