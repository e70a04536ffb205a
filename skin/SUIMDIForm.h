#pragma once

// The skinned MDI parent: a component dropped on an MDI parent form that does for it what
// TsuiForm does for an ordinary form (no caption, a skinned title bar, the border painted over
// the window's edges, rounded corners) and also follows the MDI client window: the active
// child's menu shows in its skinned menu bar, a maximised child's minimise, restore and close
// buttons sit at the bar's right end, tiling and cascading place the children its own way, and
// the form's window menu lists the children.
//
// The client hook stays for the component's life: when the form's window is made again (a new
// border style), the new client window is hooked too.
//
// Both hooks (the form's WindowProc and the client window's procedure) come off when the
// component is removed from its form or destroyed, in whatever order other hooks on those
// windows come off; once the component is being destroyed they only pass messages on. The
// window list's items reach their child through a weak link.
//
// Callers: form resources and code on the user-interface thread; the hooks run on the form's
// thread, OnApplicationMessage from the application's message loop.

#include "platform/classes/Component.h"
#include "platform/classes/Create.h"
#include "platform/win/Subclass.h"
#include "skin/SUIFormFrame.h"

#include <vector>

namespace vcl {
class TMenuItem;
class TPanel;
} // namespace vcl

namespace skin {

class TsuiForm;
class TsuiToolBarSpeedButton;

// The tags of the maximised child's buttons on the menu bar.
inline constexpr int SUI_MDI_CLOSE_TAG = -1381;
inline constexpr int SUI_MDI_RESTORE_TAG = -1382;
inline constexpr int SUI_MDI_MINIMIZE_TAG = -1383;

class TsuiMDIForm : public vcl::TComponent, public TsuiFormFrame {
    VCL_DECLARE_CLASS(TsuiMDIForm, vcl::TComponent)

    // Raises "Sorry, TsuiMDIForm must be placed on a form" for any owner but a form, before it
    // makes anything.
    explicit TsuiMDIForm(vcl::TComponent* owner);
    ~TsuiMDIForm() override;
    static void Publish(vcl::TPublisher<TsuiMDIForm>& p);
    void Loaded() override;

    vcl::TForm* Form() const noexcept { return form_; }
    vcl::TPanel* TopPanel() const noexcept { return topPanel_; }
    // Button 1 to 3: close, restore, minimise (null in design mode).
    TsuiToolBarSpeedButton* ControlButton(int index) const;

    void SetUIStyle(TsuiUIStyle value);
    void SetFileTheme(TsuiFileTheme* value);
    void SetMenu(vcl::TMainMenu* value);
    void SetMenuBarColor(vcl::TColor value);
    void SetBorderColor(vcl::TColor value);
    std::string Caption() const;
    void SetCaption(const std::string& value);
    void SetTitleBarVisible(bool value);
    bool TitleBarDrawChildCaptions() const noexcept { return drawChildCaptions_; }
    void SetTitleBarDrawChildCaptions(bool value) { drawChildCaptions_ = value; }
    bool TitleBarDrawChildMenus() const noexcept { return drawChildMenus_; }
    void SetTitleBarDrawChildMenus(bool value) { drawChildMenus_ = value; }
    int RoundCorner() const noexcept { return roundCorner_; }
    void SetRoundCorner(int value) override;
    int RoundCornerBottom() const noexcept { return roundCornerBottom_; }
    void SetRoundCornerBottom(int value) override;

    // The menu the bar shows: the active child's (its own, else its skinned form's) while
    // TitleBarDrawChildMenus is on and a child is active, else Menu.
    vcl::TMainMenu* GetMainMenu() const;
    TsuiForm* GetActiveChildSUIForm() const;
    int GetTitleBarHeight() const;
    // The window-list items added to the form's window menu.
    std::vector<vcl::TMenuItem*> WindowMenuItems() const;

    void ShowMenuBar();
    void HideMenuBar();
    void ShowControlButtons();
    void HideControlButtons();
    void Tile();
    void Cascade();
    void PaintBorder();
    void UpdateMenu() override;
    // A key message typed in the frame or one of its children: true when the bar's menu took it
    // as a shortcut.
    bool ProcessKeyPress(const win::MSG& msg);
    void OnApplicationMessage(win::MSG& msg, bool& handled) override;

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    void RegionCorners(int& top, int& bottom) const override;
    win::RECT FrameClientRect(const win::WINDOWPOS& pos) const override;
    TsuiMenuBarLook MenuBarLook() const override;
    void NewParentWndProc(vcl::TMessage& message) override;

private:
    win::LRESULT NewClientWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void CreateMenuBar();
    void DestroyMenuBar();
    void UpdateWindowMenu();
    void ClearWindowMenu();
    void OnControlButtonClick(rtl::TObject* sender);
    // Subclasses the form's current client window, unless it already is.
    void HookClient();
    void ReleaseHooks();
    void RefreshCaption();
    // Keeps a window the form places (the client window, the menu bar's panel) off the frame.
    void KeepInsideFrame(win::WINDOWPOS* pos);

    win::WindowSubclass clientHook_;
    // The hooked client window was destroyed.
    bool clientGone_ = false;
    vcl::TWindowProcHook topPanelHook_;
    vcl::TPanel* topPanel_ = nullptr; // owned
    TsuiToolBarSpeedButton* buttons_[3] {}; // owned
    bool drawChildCaptions_ = true;
    bool drawChildMenus_ = true;
    bool updatingWindowMenu_ = false;
    int roundCorner_ = 0;
    int roundCornerBottom_ = 0;
    std::vector<vcl::TWeakLink<vcl::TMenuItem>> windowItems_;
};

void RegisterSUIMDIFormClasses();

} // namespace skin
