#pragma once

// What the skinned form and the skinned MDI parent share: each takes a form's window over (its
// caption off, its window procedure hooked), carries a title bar, an optional menu bar built
// from a main menu, a frame painted over the window's edges and a window region with rounded
// corners. The frame's rectangle, region, border, menu bar and the hook's common steps live here
// once; TsuiForm and TsuiMDIForm add what differs (which window the bars stand on, MDI children,
// the window list).
//
// Callers: TsuiForm and TsuiMDIForm, on the user-interface thread.

#include "platform/classes/Component.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/WindowProcHook.h"
#include "skin/SUIFormBorder.h"
#include "skin/SUIFormMenuBar.h"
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

class TsuiFormFrame : public TsuiMenuBarHost {
public:
    TsuiTitleBar* TitleBar() const noexcept { return titleBar_; }
    TsuiMenuBar* MenuBar() const noexcept { return menuBar_; }
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    vcl::TMainMenu* Menu() const noexcept { return menu_; }
    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    int BorderWidth() const noexcept { return frameWidth_; }
    vcl::TColor MenuBarColor() const noexcept { return menuBarColor_; }
    // The width of the file theme's left border picture (0 without one).
    int LeftBorderWidth() const;
    int BottomBorderHeight() const noexcept { return bottomBorderHeight_; }

    // Forwarded to the title bar (false or null without one).
    bool TitleBarVisible() const;
    bool TitleBarCustom() const;
    void SetTitleBarCustom(bool value);
    TsuiTitleBarButtons* TitleBarButtons() const;
    void SetTitleBarButtons(const TsuiTitleBarButtons* value);
    TsuiTitleBarSections* TitleBarSections() const;
    void SetTitleBarSections(const TsuiTitleBarSections* value);
    bool TitleBarDrawAppIcon() const;
    void SetTitleBarDrawAppIcon(bool value);

    virtual void SetRoundCorner(int value) = 0;
    virtual void SetRoundCornerBottom(int value) = 0;

    // Takes the caption off again when the form got it back.
    void ReAssign();
    // Gives the form's window its region: rounded top corners, and bottom ones for a file theme.
    void RegionWindow();
    void UpdateTopMenu() override;
    void RepaintMenuBar() override;

protected:
    explicit TsuiFormFrame(vcl::TComponent* self)
        : self_(self)
    {
    }
    ~TsuiFormFrame() = default;

    bool Designing() const;
    // The corners the region cuts, as the component shows them now.
    virtual void RegionCorners(int& top, int& bottom) const = 0;
    // The client rectangle answered to WM_NCCALCSIZE for a window placed at `pos`.
    virtual win::RECT FrameClientRect(const win::WINDOWPOS& pos) const = 0;
    virtual TsuiMenuBarLook MenuBarLook() const = 0;
    virtual void NewParentWndProc(vcl::TMessage& m) = 0;
    virtual void OnApplicationMessage(win::MSG& msg, bool& handled) = 0;

    void AttachForm(vcl::TForm* form);
    // Takes WS_CAPTION off the form's window style (nothing without a window).
    void RemoveCaption();
    // Hooks the form's window procedure, listens to the application's messages and lets the
    // window work its frame out again.
    void HookForm();
    // Takes the form's hook off and gives the form its caption back, unless another skinned
    // component still holds it.
    void ReleaseFormHook();
    void RefreshFrame();

    // The steps every message takes first: the WM_NCCALCSIZE answer, the left-border query, the
    // saved procedure. False when the message is finished or the component went away meanwhile.
    bool FrameWndProc(vcl::TMessage& m);
    static win::MSG KeyMessage(win::HWND hwnd, const vcl::TMessage& m);
    // A maximised top-level form covers the work area with its border outside the screen.
    void PlaceMaximised();

    // File theme or built-in style: border colour and width, the left and bottom pictures.
    // Answers whether a file theme is in force; `use` is the effective built-in style.
    bool ApplyFrameStyle(TsuiUIStyle value, TsuiUIStyle& use);
    // The file theme's menu-bar colour; without one ControlFontColor decides, else `fallback`.
    vcl::TColor ThemeMenuBarColor(TsuiUIStyle value, vcl::TColor fallback) const;
    // The style's corners, through the component's setters so that the region follows at once.
    void ApplyStyleCorners(TsuiUIStyle value, TsuiUIStyle use, bool fromFile);
    void ApplyMenuStyle();

    // How far the frame reaches in from the window's left, right and bottom edges (top unused):
    // what the children leave free so that their painting never covers it.
    win::RECT FrameInsets() const;
    // The part of `container`'s client area (in its coordinates) that lies inside the frame;
    // false before the windows exist or while nothing should be kept free.
    bool FrameFreeRect(win::HWND container, win::RECT& free) const;

    // The common part of a border painting; false when there is nothing to paint now.
    bool BorderBase(TsuiFormBorder& b) const;

    // Makes the flat bar of one button per top-level item, standing on `parent`.
    void MakeMenuBar(vcl::TWinControl* parent, bool customButtons);
    // The old menu forgets this component; the new one (which may be null) learns it.
    void AdoptMenu(vcl::TMainMenu* value);
    // Pointers to the bars and events held here that `component` takes away.
    void Forget(vcl::TComponent* component);
    // What the destructors share: the events, the bars, the pictures, the theme and the menu.
    void FreeFrame();

    vcl::TComponent* self_;
    vcl::TForm* form_ = nullptr;
    // Reads null once the form has begun to be destroyed (it frees the component then).
    vcl::TWeakLink<vcl::TForm> formLink_;
    vcl::TWindowProcHook hook_;
    TsuiTitleBar* titleBar_ = nullptr; // owned
    TsuiMenuBar* menuBar_ = nullptr; // owned
    vcl::TMainMenu* menu_ = nullptr;
    vcl::TOwned<vcl::TBitmap> leftBorder_;
    int bottomBorderHeight_ = 0;
    TsuiUIStyle uiStyle_ = DeepBlue;
    TsuiFileTheme* fileTheme_ = nullptr;
    vcl::TColor borderColor_ = 0;
    int frameWidth_ = 0;
    vcl::TColor menuBarColor_ = 0;
    bool destroying_ = false;
    vcl::TApplicationEvents* appEvents_ = nullptr; // owned

private:
    void DrawButton(
        vcl::TToolBar* bar, vcl::TToolButton* button, vcl::TCustomDrawState state, bool& defaultDraw);
    void DrawMenuBar(vcl::TToolBar* bar, const win::RECT& rect, bool& defaultDraw);
};

// Whether a skinned component other than `leaving` still holds the form (its caption stays off).
bool SUIFormStillSkinned(vcl::TCustomForm* form, const vcl::TComponent* leaving);

} // namespace skin
