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
#include "platform/vcl/ToolBar.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/WindowProcHook.h"
#include "skin/SUIMainMenu.h"
#include "skin/SUITitleBar.h"

namespace vcl {
class TApplicationEvents;
class TBitmap;
class TCustomForm;
class TForm;
class TMainMenu;
} // namespace vcl

namespace skin {

class TsuiFileTheme;
class TsuiMenuBar;

class TsuiForm : public vcl::TCustomPanel, public TsuiMenuBarHost {
    VCL_DECLARE_CLASS(TsuiForm, vcl::TCustomPanel)

    explicit TsuiForm(vcl::TComponent* owner);
    ~TsuiForm() override;
    static void Publish(vcl::TPublisher<TsuiForm>& p);

    // The form taken over; null for a component that did not take one over.
    vcl::TForm* ParentForm() const noexcept { return form_; }
    TsuiTitleBar* TitleBar() const noexcept { return titleBar_; }
    TsuiMenuBar* MenuBar() const noexcept { return menuBar_; }

    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    bool UIStyleAutoUpdateSub() const noexcept { return uiStyleAutoUpdateSub_; }
    void SetUIStyleAutoUpdateSub(bool value) { uiStyleAutoUpdateSub_ = value; }
    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    int BorderWidth() const noexcept { return borderWidth_; }
    void SetBorderWidth(int value);
    vcl::TColor MenuBarColor() const noexcept { return menuBarColor_; }
    void SetMenuBarColor(vcl::TColor value);
    int MenuBarHeight() const noexcept { return menuBarHeight_; }
    void SetMenuBarHeight(int value);
    vcl::TCustomPanel* FormPanel() const noexcept { return formPanel_; }
    // The component itself is refused with an error box.
    void SetFormPanel(vcl::TCustomPanel* value);
    vcl::TMainMenu* Menu() const noexcept { return menu_; }
    void SetMenu(vcl::TMainMenu* value);
    std::string Version() const { return "5.84"; }
    void SetVersion(const std::string&) { }

    // Forwarded to the title bar ("", false, 0 or null without one).
    std::string Caption() const;
    // The title bar's caption and the form's (when one was taken over).
    void SetCaption(const std::string& value);
    bool TitleBarVisible() const;
    void SetTitleBarVisible(bool value);
    bool TitleBarCustom() const;
    void SetTitleBarCustom(bool value);
    TsuiTitleBarButtons* TitleBarButtons() const;
    void SetTitleBarButtons(const TsuiTitleBarButtons* value);
    TsuiTitleBarSections* TitleBarSections() const;
    void SetTitleBarSections(const TsuiTitleBarSections* value);
    bool TitleBarDrawAppIcon() const;
    void SetTitleBarDrawAppIcon(bool value);
    vcl::TFont* TitleFont() const;
    void SetTitleFont(const vcl::TFont* value);
    TsuiTitleBarButtonClickEvent OnTitleBarCustomBtnsClick() const;
    void SetOnTitleBarCustomBtnsClick(TsuiTitleBarButtonClickEvent value);
    TsuiTitleBarButtonClickEvent OnTitleBarHelpBtnClick() const;
    void SetOnTitleBarHelpBtnClick(TsuiTitleBarButtonClickEvent value);
    // The title bar's, while it is visible; 0 otherwise.
    int RoundCorner() const;
    void SetRoundCorner(int value);
    int RoundCornerBottom() const;
    void SetRoundCornerBottom(int value);

    int GetTitleBarHeight() const;
    bool GetMDIChild() const;
    // The width of the file theme's left border picture (0 without one).
    int LeftBorderWidth() const;
    int BottomBorderHeight() const noexcept { return bottomBorderHeight_; }
    // Whether this form's contents are scrolled up over its hidden title bar (a maximised MDI
    // child).
    bool ContentsScrolled() const noexcept { return scrolled_; }

    void ReAssign();
    void PaintFormBorder();
    void RegionWindow();
    void UpdateMenu() override;
    void UpdateTopMenu() override;
    void RepaintMenuBar() override;
    // A key message: true when the menu took it as a shortcut.
    bool ProcessKeyPress(const win::MSG& msg);
    void OnApplicationMessage(win::MSG& msg, bool& handled);

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void Paint() override;
    void Resize() override;

private:
    void NewParentWndProc(vcl::TMessage& message);
    void ParentSize();
    void CreateMenuBar();
    void DestroyMenuBar();
    void DrawButton(
        vcl::TToolBar* bar, vcl::TToolButton* button, vcl::TCustomDrawState state, bool& defaultDraw);
    void DrawMenuBar(vcl::TToolBar* bar, const win::RECT& rect, bool& defaultDraw);
    void SetTitleBarShown(bool value);
    win::HWND MDIClient() const;
    // Takes the hook off and gives the form its caption back (once).
    void ReleaseForm();

    TsuiTitleBar* titleBar_ = nullptr; // owned (a component of this one)
    TsuiMenuBar* menuBar_ = nullptr; // owned
    vcl::TMainMenu* menu_ = nullptr;
    vcl::TWindowProcHook hook_;
    vcl::TOwned<vcl::TBitmap> leftBorder_;
    int bottomBorderHeight_ = 0;
    vcl::TFormBorderStyle oldBorderStyle_ = vcl::bsSizeable;
    vcl::TForm* form_ = nullptr;
    // Reads null once the form has begun to be destroyed (it frees this component then).
    vcl::TWeakLink<vcl::TForm> formLink_;
    vcl::TColor borderColor_ = 0;
    vcl::TCustomPanel* formPanel_ = nullptr;
    int borderWidth_ = 0;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    vcl::TColor menuBarColor_ = 0;
    int menuBarHeight_ = 22;
    bool uiStyleAutoUpdateSub_ = false;
    bool destroying_ = false;
    vcl::TApplicationEvents* appEvents_ = nullptr; // owned
    win::RECT oldBounds_ {};
    bool maxAtStart_ = false;
    bool shownMaximised_ = false;
    bool titleBarWanted_ = true;
    bool internalVisibility_ = false;
    bool scrolled_ = false;
};

// Whether a skinned component other than `leaving` still holds the form (its caption stays off).
bool SUIFormStillSkinned(vcl::TCustomForm* form, const vcl::TComponent* leaving);

void RegisterSUIFormClasses();

} // namespace skin
