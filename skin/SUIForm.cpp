/*
 * Turns a framework form into a skinned one: a client-aligned panel placed on the form takes over
 * its caption, border and menu. The constructor attaches the first such panel to its form, removes
 * the system caption and hooks the form's window procedure. NewParentWndProc then follows
 * activation, sizing, keys, non-client painting and re-creation, keeping the title bar, the
 * painted border and the window region in step. SetUIStyle pushes colours and corners from the
 * file theme or the built-in style to the title bar, the menu bar and, when asked, the children. A
 * main menu is shown as a tool bar with one button per top-level item, rebuilt by UpdateMenu.
 */
#include "skin/SUIForm.h"

#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/Regions.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/ToolBar.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIFormBorder.h"
#include "skin/SUIFormMenuBar.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIMDIForm.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiForm)

namespace {

// Window messages of the class framework after which the form may have its caption again.
constexpr win::UINT kRecreated = vcl::CM_RECREATEWND;
constexpr win::UINT kFloated = vcl::CM_BASE + 58;
constexpr win::UINT kParentNotified = vcl::CN_BASE + win::WM_PARENTNOTIFY;

bool IsMaximised(const vcl::TCustomForm* form)
{
    // With a window, the live window state is asked; before one exists, the WindowState property
    // stands in for it.
    if (form->HandleAllocated())
        return win::IsZoomed(const_cast<vcl::TCustomForm*>(form)->Handle());
    return form->WindowState() == vcl::wsMaximized;
}

bool IsMinimised(const vcl::TCustomForm* form)
{
    if (form->HandleAllocated())
        return win::IsIconic(const_cast<vcl::TCustomForm*>(form)->Handle());
    return form->WindowState() == vcl::wsMinimized;
}

} // namespace

// ---- construction

TsuiForm::TsuiForm(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner)
    , TsuiFormFrame(this)
{
    // Only a panel created on a form, and only the first skinned panel on it, takes the form over.
    // Any other stays a plain panel without a title bar.
    auto* form = dynamic_cast<vcl::TForm*>(owner);
    if (!form)
        return;
    for (int i = 0; i < form->ControlCount(); ++i)
        if (dynamic_cast<TsuiForm*>(form->Controls(i)))
            return;
    AttachForm(form);
    // Neither the form nor the panel can be made smaller than 125 by 50.
    form->Constraints()->SetMinHeight(50);
    form->Constraints()->SetMinWidth(125);
    Constraints()->SetMinHeight(50);
    Constraints()->SetMinWidth(125);
    form->SetBorderWidth(0);
    // The bounds are kept for a form that starts maximised, to be put back on its first restore.
    oldBounds_ = form->BoundsRect();
    maxAtStart_ = form->WindowState() == vcl::wsMaximized;

    titleBar_ = vcl::Create<TsuiTitleBar>(this);
    titleBar_->SetParent(this);
    menuBarColor_ = Color();
    menuBarHeight_ = 22;
    // The panel stands on its form before the style is applied, so that the title bar knows it
    // is inside a skinned form.
    SetParent(form);
    SetUIStyle(DeepBlue);
    uiStyleAutoUpdateSub_ = false;

    SetBevelOuter(vcl::bvNone);
    SetBevelInner(vcl::bvNone);
    SetBorderStyle(vcl::bsNone);
    SetAlign(vcl::alClient);
    titleBar_->SetCaption(form->Caption());
    SetTitleBarVisible(true);
    // The title bar is wanted shown; later hiding by a maximised MDI child leaves this wish alone.
    titleBarWanted_ = true;
    internalVisibility_ = false;
    vcl::TCustomPanel::SetCaption(" ");

    form->SetScaled(false);
    oldBorderStyle_ = form->BorderStyle();
    // A form with no border, a single border or a tool-window border becomes a dialog. The old
    // style is kept for hit testing on MDI children.
    if (oldBorderStyle_ == vcl::bsNone || oldBorderStyle_ == vcl::bsSingle
        || oldBorderStyle_ == vcl::bsToolWindow)
        form->SetBorderStyle(vcl::bsDialog);
    RemoveCaption();
    form->SetAutoScroll(false);
    HookForm();
}

TsuiForm::~TsuiForm()
{
    // Set first, so that painting, key handling and application messages do nothing while the hook
    // and the frame are torn down.
    destroying_ = true;
    ReleaseFormHook();
    FreeFrame();
}

void TsuiForm::Publish(vcl::TPublisher<TsuiForm>& p)
{
    using T = TsuiForm;
    p.Property("TitleBarCustom", &T::TitleBarCustom, &T::SetTitleBarCustom);
    p.Property("FileTheme", &T::FileTheme, &T::SetFileTheme);
    p.Property("UIStyle", &T::UIStyle, &T::SetUIStyle);
    p.Property("UIStyleAutoUpdateSub", &T::UIStyleAutoUpdateSub, &T::SetUIStyleAutoUpdateSub);
    p.Property("BorderColor", &T::BorderColor, &T::SetBorderColor);
    p.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth);
    p.Property("TitleBarVisible", &T::TitleBarVisible, &T::SetTitleBarVisible).Default(true);
    // Stored only when it is the panel's own: one that follows its form keeps following once read.
    p.Property("BiDiMode", &T::BiDiMode, &T::SetBiDiMode).Stored([](const T& t) {
        return !t.ParentBiDiMode();
    });
    p.Property("Color", &T::Color, &T::SetColor).Default(vcl::clBtnFace);
    p.Property("Caption", &T::Caption, &T::SetCaption);
    p.Property("FormPanel", &T::FormPanel, &T::SetFormPanel);
    p.Property("TitleBarButtons", &T::TitleBarButtons, &T::SetTitleBarButtons);
    p.Property("TitleBarSections", &T::TitleBarSections, &T::SetTitleBarSections);
    p.Property("TitleBarDrawAppIcon", &T::TitleBarDrawAppIcon, &T::SetTitleBarDrawAppIcon);
    p.Property("Font", &T::TitleFont, &T::SetTitleFont);
    p.Property("Menu", &T::Menu, &T::SetMenu);
    p.Property("MenuBarColor", &T::MenuBarColor, &T::SetMenuBarColor);
    p.Property("MenuBarHeight", &T::MenuBarHeight, &T::SetMenuBarHeight);
    p.Property("RoundCorner", &T::RoundCorner, &T::SetRoundCorner);
    p.Property("RoundCornerBottom", &T::RoundCornerBottom, &T::SetRoundCornerBottom);
    p.Property("Version", &T::Version, &T::SetVersion);
    p.Event(
        "OnTitleBarCustomBtnsClick", [](const T& t) { return t.OnTitleBarCustomBtnsClick(); },
        [](T& t, TsuiTitleBarButtonClickEvent e) { t.SetOnTitleBarCustomBtnsClick(std::move(e)); });
    p.Event(
        "OnTitleBarHelpBtnClick", [](const T& t) { return t.OnTitleBarHelpBtnClick(); },
        [](T& t, TsuiTitleBarButtonClickEvent e) { t.SetOnTitleBarHelpBtnClick(std::move(e)); });
}

// ---- style

void TsuiForm::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    // A plain panel (it took no form over) only keeps the value.
    if (!titleBar_)
        return;
    // The bounds are taken before the style changes the frame, so that an MDI child can be put
    // back where it was.
    const win::RECT bounds = form_ ? form_->BoundsRect() : win::RECT {};
    TsuiUIStyle use = value;
    const bool fromFile = ApplyFrameStyle(value, use);
    if (fromFile) {
        SetColor(ThemeColor(fileTheme_, value, SUI_THEME_FORM_BACKGROUND_COLOR));
        // With a file theme, the menu bar colour comes from the theme and is set only while a menu
        // bar exists; with a built-in style, it follows the form background.
        if (menuBar_)
            SetMenuBarColor(ThemeMenuBarColor(value, Color()));
    } else {
        SetColor(GetInsideThemeColor(use, SUI_THEME_FORM_BACKGROUND_COLOR));
        SetMenuBarColor(Color());
    }
    // The title bar sets its own corners from the style: the form's win.
    titleBar_->SetFileTheme(fileTheme_);
    titleBar_->SetUIStyle(value);
    ApplyStyleCorners(value, use, fromFile);
    ApplyMenuStyle();
    // When sub-updating is on, the children take the same style and file theme.
    if (uiStyleAutoUpdateSub_)
        ContainerApplyUIStyle(this, value, fileTheme_);
    if (!form_)
        return;
    // An MDI child is put back on its earlier bounds, which the frame change may have moved.
    if (GetMDIChild())
        form_->SetBoundsRect(bounds);
    RefreshFrame();
    // The children keep clear of the new frame.
    Realign();
    Repaint();
    PaintFormBorder();
}

// Taking the same theme again re-applies it: a theme file that loaded again reaches the form so.
void TsuiForm::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiForm::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    PaintFormBorder();
}

void TsuiForm::SetBorderWidth(int value)
{
    frameWidth_ = value;
    Realign();
    PaintFormBorder();
}

void TsuiForm::SetMenuBarColor(vcl::TColor value)
{
    menuBarColor_ = value;
    if (menuBar_)
        menuBar_->SetColor(value);
}

void TsuiForm::SetMenuBarHeight(int value)
{
    menuBarHeight_ = value;
    if (!menuBar_)
        return;
    menuBar_->SetHeight(value);
    for (int i = 0; i < menuBar_->ButtonCount(); ++i)
        menuBar_->Buttons(i)->SetHeight(value);
}

void TsuiForm::SetFormPanel(vcl::TCustomPanel* value)
{
    // The panel cannot be its own FormPanel; that choice is refused with a message, and the old
    // panel stays.
    if (value == this) {
        vcl::MessageDlg(
            "Sorry, you can't select the Form assign to FormPanel property", vcl::mtError, { vcl::mbOK }, 0);
        return;
    }
    if (formPanel_)
        formPanel_->RemoveFreeNotification(this);
    formPanel_ = value;
    if (!value)
        return;
    // The chosen panel fills the skinned panel and loses its bevels, border and caption. Its free
    // notification clears formPanel_ if it is destroyed.
    value->FreeNotification(this);
    value->SetAlign(vcl::alClient);
    if (auto* image = dynamic_cast<TsuiImagePanel*>(value)) {
        image->SetCaption("");
    } else if (auto* panel = dynamic_cast<vcl::TPanel*>(value)) {
        panel->SetBevelOuter(vcl::bvNone);
        panel->SetBevelInner(vcl::bvNone);
        panel->SetBorderStyle(vcl::bsNone);
        panel->SetCaption("");
    }
}

// ---- the title bar's properties

std::string TsuiForm::Caption() const
{
    return titleBar_ ? titleBar_->Caption() : std::string();
}

void TsuiForm::SetCaption(const std::string& value)
{
    if (titleBar_)
        titleBar_->SetCaption(value);
    if (form_)
        form_->SetCaption(value);
}

void TsuiForm::SetTitleBarVisible(bool value)
{
    // An unchanged visibility returns early, so titleBarWanted_ records only real changes asked
    // for from outside.
    if (!titleBar_ || titleBar_->Visible() == value)
        return;
    if (!internalVisibility_)
        titleBarWanted_ = value;
    titleBar_->SetVisible(value);
    titleBar_->SetTop(0);
    PaintFormBorder();
}

void TsuiForm::SetTitleBarShown(bool value)
{
    // Shows or hides the title bar for the form's own reasons, as for a maximised MDI child,
    // without changing the TitleBarVisible the user set.
    internalVisibility_ = true;
    SetTitleBarVisible(value);
    internalVisibility_ = false;
}

vcl::TFont* TsuiForm::TitleFont() const
{
    return titleBar_ ? titleBar_->Font() : nullptr;
}

void TsuiForm::SetTitleFont(const vcl::TFont* value)
{
    if (titleBar_)
        titleBar_->SetFont(value);
}

TsuiTitleBarButtonClickEvent TsuiForm::OnTitleBarCustomBtnsClick() const
{
    return titleBar_ ? titleBar_->OnCustomBtnsClick : nullptr;
}

void TsuiForm::SetOnTitleBarCustomBtnsClick(TsuiTitleBarButtonClickEvent value)
{
    if (titleBar_)
        titleBar_->OnCustomBtnsClick = std::move(value);
}

TsuiTitleBarButtonClickEvent TsuiForm::OnTitleBarHelpBtnClick() const
{
    return titleBar_ ? titleBar_->OnHelpBtnClick : nullptr;
}

void TsuiForm::SetOnTitleBarHelpBtnClick(TsuiTitleBarButtonClickEvent value)
{
    if (titleBar_)
        titleBar_->OnHelpBtnClick = std::move(value);
}

int TsuiForm::RoundCorner() const
{
    // Corners count only while the title bar shows; a hidden title bar gives square corners.
    return titleBar_ && titleBar_->Visible() ? titleBar_->RoundCorner() : 0;
}

void TsuiForm::SetRoundCorner(int value)
{
    if (titleBar_)
        titleBar_->SetRoundCorner(value);
    // The window region is cut again for the new corner size.
    RegionWindow();
}

int TsuiForm::RoundCornerBottom() const
{
    return titleBar_ && titleBar_->Visible() ? titleBar_->RoundCornerBottom() : 0;
}

void TsuiForm::SetRoundCornerBottom(int value)
{
    if (titleBar_)
        titleBar_->SetRoundCornerBottom(value);
    RegionWindow();
}

int TsuiForm::GetTitleBarHeight() const
{
    // A hidden title bar takes no height, so the menu band and the popup point move up to the top.
    return titleBar_ && titleBar_->Visible() ? titleBar_->Height() : 0;
}

bool TsuiForm::GetMDIChild() const
{
    return form_ && form_->FormStyle() == vcl::fsMDIChild;
}

win::HWND TsuiForm::MDIClient() const
{
    // An MDI child's window parent is the MDI client window; without a window the answer is a null
    // handle.
    return form_ && form_->HandleAllocated() ? win::GetParent(form_->Handle()) : win::HWND();
}

// ---- frame

void TsuiForm::PaintFormBorder()
{
    TsuiFormBorder b;
    // When BorderBase declines, nothing is painted.
    if (!BorderBase(b))
        return;
    b.inner = Color();
    b.titleBar = titleBar_ && titleBar_->Visible() ? titleBar_ : nullptr;
    b.titleHeight = GetTitleBarHeight();
    // The menu band starts right below the title bar, or at 0 when the title bar is hidden.
    b.menuTop = b.titleHeight;
    b.menuHeight = menuBar_ && menuBar_->Visible() ? menuBar_->Height() : 0;
    b.menuColor = menuBar_ ? menuBar_->Color() : Color();
    b.roundCorner = RoundCorner();
    SUIPaintFormBorder(form_->Handle(), b);
}

void TsuiForm::RegionCorners(int& top, int& bottom) const
{
    top = RoundCorner();
    bottom = RoundCornerBottom();
}

win::RECT TsuiForm::FrameClientRect(const win::WINDOWPOS& pos) const
{
    return SUIFormClientRect(pos, LeftBorderWidth(), bottomBorderHeight_, frameWidth_);
}

// ---- painting

void TsuiForm::Paint()
{
    if (destroying_)
        return;
    vcl::TCanvas* canvas = Canvas();
    const win::RECT client = ClientRect();
    // Each style except MacOS and Protein fills the client area with Color. Those two tile a
    // resource picture into an off-screen bitmap and copy it in one step.
    if (uiStyle_ != MacOS && uiStyle_ != Protein) {
        canvas->Brush()->SetStyle(vcl::bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(client);
    } else {
        RegisterSUIFormPictures();
        auto tile = vcl::MakeOwned<vcl::TBitmap>();
        tile->LoadFromResourceName(
            {}, uiStyle_ == MacOS ? "MACOS_FORM_BACKGROUND" : "PROTEIN_FORM_BACKGROUND");
        auto buffer = vcl::MakeOwned<vcl::TBitmap>();
        buffer->SetSize(client.right, client.bottom);
        // A picture that did not load leaves the buffer as it was created.
        if (!tile->Empty()) {
            buffer->Canvas()->Brush()->SetBitmap(tile.get());
            buffer->Canvas()->FillRect(client);
            buffer->Canvas()->Brush()->SetBitmap(nullptr);
        }
        canvas->Draw(0, 0, buffer.get());
    }
    PaintFormBorder();
}

void TsuiForm::Dispatch(vcl::TMessage& message)
{
    // Erasing is reported as done, because Paint covers the whole client area itself.
    if (message.Msg == win::WM_ERASEBKGND) {
        message.Result = 1;
        return;
    }
    vcl::TCustomPanel::Dispatch(message);
}

void TsuiForm::AdjustClientRect(win::RECT& rect) const
{
    vcl::TCustomPanel::AdjustClientRect(rect);
    win::RECT free {};
    // Without a window, or when the frame has no free rectangle, the framework's area stands.
    if (!HandleAllocated() || !FrameFreeRect(const_cast<TsuiForm*>(this)->Handle(), free))
        return;
    // The children's area shrinks to the frame's free rectangle, and top is left as it is. Right
    // and bottom never pass left and top: with a rect 0..400 wide and a free area of 4..396, the
    // area becomes 4..396.
    rect.left = std::max(rect.left, free.left);
    rect.right = std::max(rect.left, std::min(rect.right, free.right));
    rect.bottom = std::max(rect.top, std::min(rect.bottom, free.bottom));
}

void TsuiForm::Resize()
{
    vcl::TCustomPanel::Resize();
    // The title bar is aligned to the top again after every resize.
    if (titleBar_)
        titleBar_->SetAlign(vcl::alTop);
}

// ---- the form's window procedure

void TsuiForm::NewParentWndProc(vcl::TMessage& m)
{
    // When FrameWndProc answers false, the message gets no further handling here.
    if (!FrameWndProc(m))
        return;
    switch (m.Msg) {
    case win::WM_MDIACTIVATE:
        // LParam names the child being activated: the form refreshes the MDI menu and shows itself
        // active when it is that child, and inactive otherwise.
        if (static_cast<uintptr_t>(m.LParam) == form_->Handle().raw()) {
            if (const win::HWND client = MDIClient())
                win::SendMessage(
                    client, win::WM_MDIREFRESHMENU, static_cast<win::WPARAM>(form_->Handle().raw()), 0);
            titleBar_->SetFormActive(true);
        } else {
            titleBar_->SetFormActive(false);
        }
        break;
    case win::WM_KEYDOWN:
        ProcessKeyPress(KeyMessage(form_->Handle(), m));
        break;
    case win::WM_SHOWWINDOW:
        // The form never keeps a native menu; the skinned menu bar stands in for it.
        form_->SetMenu(nullptr);
        break;
    case win::WM_DESTROY:
        // When the last MDI child goes, the client's menu is refreshed. A child destroyed while
        // maximised is restored through the client.
        if (GetMDIChild() && vcl::Application()) {
            vcl::TCustomForm* main = vcl::Application()->MainForm();
            const win::HWND client = MDIClient();
            if (main && client && main->MDIChildCount() == 1)
                win::SendMessage(client, win::WM_MDIREFRESHMENU, 0, 0);
            if (client && IsMaximised(form_))
                win::SendMessage(
                    client, win::WM_MDIRESTORE, static_cast<win::WPARAM>(form_->Handle().raw()), 0);
        }
        break;
    case win::WM_ACTIVATE:
        titleBar_->SetFormActive(win::LOWORD(m.WParam) != win::WA_INACTIVE);
        break;
    case win::WM_NCPAINT:
        // A minimised form gets the saved window procedure's non-client painting; otherwise the
        // skinned border is drawn.
        if (IsMinimised(form_))
            hook_.CallSaved(m);
        else
            PaintFormBorder();
        break;
    case win::WM_CREATE:
    case kRecreated:
    case kFloated:
    case kParentNotified:
        // The form is re-assigned after each of these messages.
        ReAssign();
        break;
    case win::WM_SIZE:
        ParentSize();
        break;
    case win::WM_NCHITTEST:
        // A single-border MDI child cannot be resized: its edge hits become plain border hits.
        if (GetMDIChild() && oldBorderStyle_ == vcl::bsSingle && m.Result >= win::HTLEFT
            && m.Result <= win::HTBOTTOMRIGHT)
            m.Result = win::HTBORDER;
        break;
    default:
        break;
    }
}

void TsuiForm::ParentSize()
{
    const bool maximised = IsMaximised(form_);
    // A maximised form in the designer is left as it is.
    if (maximised && ComponentState().Contains(vcl::csDesigning))
        return;
    // Sizes before the window first shows maximised do not count as a restore.
    if (maxAtStart_ && maximised)
        shownMaximised_ = true;
    // The first restore after a maximised start puts the form back on its construction bounds, and
    // only once.
    if (maxAtStart_ && shownMaximised_ && !maximised) {
        PlaceControl(form_, oldBounds_);
        maxAtStart_ = false;
    }
    // Only a top-level form places itself when maximised; an MDI child is handled below.
    if (maximised && !GetMDIChild())
        PlaceMaximised();
    PaintFormBorder();
    titleBar_->ProcessMaxBtn();
    if (GetMDIChild()) {
        const win::HWND client = MDIClient();
        const int th = titleBar_->Height();
        // A maximised MDI child hides its title bar and, once, scrolls its content up by the title
        // height less 3; restoring scrolls it back by the same amount. A title height of 22
        // scrolls by -19, then by +19.
        if (maximised) {
            SetTitleBarShown(false);
            if (!scrolled_) {
                ScrollBy(0, 3 - th);
                scrolled_ = true;
                if (client)
                    win::SendMessage(
                        client, win::WM_MDIMAXIMIZE, static_cast<win::WPARAM>(form_->Handle().raw()), 0);
            }
        } else {
            if (titleBarWanted_)
                SetTitleBarShown(true);
            if (scrolled_) {
                ScrollBy(0, th - 3);
                scrolled_ = false;
                titleBar_->ProcessMaxBtn();
                if (client)
                    win::SendMessage(client, win::WM_MDIRESTORE, 0, 0);
            }
        }
    }
    RegionWindow();
}

// ---- keys

bool TsuiForm::ProcessKeyPress(const win::MSG& msg)
{
    if (destroying_ || !form_ || !menu_)
        return false;
    // Shortcuts go to the menu only while the form holds the focus and is active.
    if (!FormHasFocus(form_) || !form_->Active())
        return false;
    return menu_->IsShortCut(msg.wParam, msg.lParam);
}

void TsuiForm::OnApplicationMessage(win::MSG& msg, bool& handled)
{
    // One handler is enough: with several skinned forms the first one to see a key takes it.
    if (handled || destroying_ || !form_)
        return;
    // Alt+Space opens the skinned system menu.
    if (msg.message == win::WM_SYSKEYDOWN && msg.wParam == static_cast<win::WPARAM>(win::VK_SPACE)) {
        // Only the form the key was pressed in answers, with its own menu at its own corner
        // (screen coordinates: an MDI child's Left and Top are its client window's).
        if (!form_->HandleAllocated() || !msg.hwnd
            || (msg.hwnd != form_->Handle() && !win::IsChild(form_->Handle(), msg.hwnd)))
            return;
        win::RECT corner {};
        win::GetWindowRect(form_->Handle(), &corner);
        handled = true;
        // The system menu pops up at the form's screen corner, just below the title bar.
        titleBar_->SystemMenu()->Popup(corner.left, corner.top + GetTitleBarHeight());
        return;
    }
    // Any other key press counts as handled only when it is a shortcut of this form's menu.
    if (msg.message == win::WM_KEYDOWN)
        handled = ProcessKeyPress(msg);
}

// ---- menu bar

void TsuiForm::SetMenu(vcl::TMainMenu* value)
{
    AdoptMenu(value);
    if (value) {
        CreateMenuBar();
        UpdateMenu();
        if (titleBar_)
            titleBar_->SetTop(0);
    } else {
        DestroyMenuBar();
    }
}

void TsuiForm::CreateMenuBar()
{
    // MDI children get no menu bar, and a form that already has one keeps it.
    if (menuBar_ || GetMDIChild())
        return;
    MakeMenuBar(this, !Designing());
    menuBar_->Form = this;
    menuBar_->SetHeight(menuBarHeight_);
    menuBar_->SetColor(menuBarColor_);
    menuBar_->SetWrapable(true);
    menuBar_->SetAutoSize(true);
    if (titleBar_)
        titleBar_->SetTop(0);
}

void TsuiForm::DestroyMenuBar()
{
    // An MDI child never owns a menu bar, so only the menu link is dropped for it.
    if (!GetMDIChild() && menuBar_)
        vcl::FreeAndNil(menuBar_);
    AdoptMenu(nullptr);
}

void TsuiForm::UpdateMenu()
{
    if (!menuBar_)
        return;
    // A menu bar without a menu is removed instead of rebuilt.
    if (!menu_) {
        DestroyMenuBar();
        return;
    }
    // AutoSize is off while the buttons are rebuilt, so the bar does not resize after each one.
    menuBar_->SetAutoSize(false);
    SUIMenuBarFont(menuBar_, menu_);
    while (menuBar_->ButtonCount() > 0)
        vcl::Free(menuBar_->Buttons(0));
    vcl::TMenuItem* items = menu_->Items();
    // Buttons are created from the last top-level item to the first, each bound to its item and
    // sized to fit it.
    for (int i = items->Count() - 1; i >= 0; --i) {
        auto* button = vcl::Create<vcl::TToolButton>(this);
        button->SetParent(menuBar_);
        button->SetGrouped(true);
        button->SetMenuItem(items->Items(i));
        button->SetAutoSize(true);
    }
    menuBar_->SetAutoSize(true);
}

TsuiMenuBarLook TsuiForm::MenuBarLook() const
{
    TsuiMenuBarLook look;
    look.uiStyle = uiStyle_;
    look.fileTheme = fileTheme_;
    // A skinned main menu's own style and file theme override the form's.
    if (auto* skinned = dynamic_cast<TsuiMainMenu*>(menu_)) {
        look.uiStyle = skinned->UIStyle();
        look.fileTheme = skinned->FileTheme();
        look.menu = skinned;
    }
    return look;
}

// ---- notifications

void TsuiForm::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomPanel::Notification(component, operation);
    if (operation != vcl::opRemove)
        return;
    // The panel's own removal unlinks a skinned menu that points back at it, and unhooks the form.
    if (component == this) {
        if (auto* skinned = dynamic_cast<TsuiMainMenu*>(menu_); skinned && skinned->Form() == this)
            skinned->SetForm(nullptr);
        ReleaseFormHook();
        return;
    }
    if (component == formPanel_)
        formPanel_ = nullptr;
    if (component == menu_) {
        menu_ = nullptr;
        // Losing the menu frees a top-level form's menu bar.
        if (!GetMDIChild() && menuBar_)
            vcl::FreeAndNil(menuBar_);
    }
    Forget(component);
    // A destroyed file theme sends the children to DeepBlue, and the panel too when it has taken a
    // form over.
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        ContainerApplyUIStyle(this, DeepBlue, nullptr);
        if (titleBar_)
            SetUIStyle(DeepBlue);
    }
}

void RegisterSUIFormClasses()
{
    // Registers the form panel and its menu bar class so that they can be found by name.
    vcl::RegisterClasses({ TsuiForm::StaticClass(), TsuiMenuBar::StaticClass() });
}

} // namespace skin
