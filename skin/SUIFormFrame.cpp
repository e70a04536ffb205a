/*
 * Implements the frame part shared by the skinned form and MDI parent. It strips WS_CAPTION from
 * the attached form's window, hooks the window procedure and application messages, and answers
 * WM_NCCALCSIZE with the rectangle the derived class computes. The style methods read the file
 * theme or built-in style into border colour, width and pictures, which FrameInsets, FrameFreeRect
 * and BorderBase hand on to painting and child layout. AttachForm must come before HookForm. After
 * ReleaseFormHook sets destroying_, FrameWndProc passes any later message straight to the saved
 * procedure, and FreeFrame releases the bars, events, picture, theme link and menu.
 */
#include "skin/SUIFormFrame.h"

#include "platform/base/WindowStyles.h"
#include "platform/gdi/Regions.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIForm.h"
#include "skin/SUIMDIForm.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>

namespace skin {

namespace {

// SetWindowPos flags that keep position, size, Z order and activation and only make the window
// recompute its non-client area, which sends WM_NCCALCSIZE through the hook.
constexpr win::UINT kFrameChanged
    = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED;

} // namespace

bool TsuiFormFrame::Designing() const
{
    return self_->ComponentState().Contains(vcl::csDesigning);
}

int TsuiFormFrame::LeftBorderWidth() const
{
    // Also zero while a built-in style is in force, because ApplyFrameStyle drops the picture
    // then.
    return leftBorder_ ? leftBorder_->Width() : 0;
}

// ---- the title bar's properties

bool TsuiFormFrame::TitleBarVisible() const
{
    return titleBar_ && titleBar_->Visible();
}

bool TsuiFormFrame::TitleBarCustom() const
{
    return titleBar_ && titleBar_->Custom();
}

// The setters do nothing without a title bar, so a value set before it exists is dropped.
void TsuiFormFrame::SetTitleBarCustom(bool value)
{
    if (titleBar_)
        titleBar_->SetCustom(value);
}

TsuiTitleBarButtons* TsuiFormFrame::TitleBarButtons() const
{
    return titleBar_ ? titleBar_->Buttons() : nullptr;
}

void TsuiFormFrame::SetTitleBarButtons(const TsuiTitleBarButtons* value)
{
    if (titleBar_)
        titleBar_->SetButtons(value);
}

TsuiTitleBarSections* TsuiFormFrame::TitleBarSections() const
{
    return titleBar_ ? titleBar_->Sections() : nullptr;
}

void TsuiFormFrame::SetTitleBarSections(const TsuiTitleBarSections* value)
{
    if (titleBar_)
        titleBar_->SetSections(value);
}

bool TsuiFormFrame::TitleBarDrawAppIcon() const
{
    return titleBar_ && titleBar_->DrawAppIcon();
}

void TsuiFormFrame::SetTitleBarDrawAppIcon(bool value)
{
    if (titleBar_)
        titleBar_->SetDrawAppIcon(value);
}

// ---- the form's window

void TsuiFormFrame::AttachForm(vcl::TForm* form)
{
    // Both must be set before HookForm, RemoveCaption or any frame query; ReleaseFormHook reads
    // the form only through the weak link.
    form_ = form;
    formLink_ = vcl::TWeakLink<vcl::TForm>(form);
}

void TsuiFormFrame::RemoveCaption()
{
    // Clears only the caption bits and keeps the rest of the style; the frame is not recomputed
    // until a SWP_FRAMECHANGED call such as RefreshFrame.
    const win::HWND hwnd = form_->Handle();
    win::SetWindowLong(hwnd, win::GWL_STYLE, win::GetWindowLong(hwnd, win::GWL_STYLE) & ~win::WS_CAPTION);
}

void TsuiFormFrame::RefreshFrame()
{
    // Without a window handle there is no frame to recompute.
    if (form_ && form_->HandleAllocated())
        win::SetWindowPos(form_->Handle(), win::HWND(), 0, 0, 0, 0, kFrameChanged);
}

void TsuiFormFrame::HookForm()
{
    // The subclass goes in first so the WM_NCCALCSIZE that RefreshFrame triggers at the end
    // already reaches NewParentWndProc; the events component is created with self_ as owner.
    hook_.Install(form_, [this](vcl::TMessage& m) { NewParentWndProc(m); });
    appEvents_ = vcl::Create<vcl::TApplicationEvents>(self_);
    appEvents_->OnMessage = [this](win::MSG& msg, bool& handled) { OnApplicationMessage(msg, handled); };
    RefreshFrame();
}

void TsuiFormFrame::ReleaseFormHook()
{
    // Set before anything else, even with no hook installed, so FrameWndProc, FrameFreeRect and
    // BorderBase stop working on the frame from here on.
    destroying_ = true;
    if (!hook_.Installed())
        return;
    hook_.Remove();
    // Read through the weak link, since form_ may point at a form already being torn down.
    vcl::TForm* form = formLink_.Get();
    // The caption comes back only on a living window that no other skinned component still claims;
    // restoring it otherwise would undo that component's frame.
    if (form && form->HandleAllocated() && !form->ComponentState().Contains(vcl::csDestroying)
        && !SUIFormStillSkinned(form, self_)) {
        const win::HWND hwnd = form->Handle();
        win::SetWindowLong(hwnd, win::GWL_STYLE, win::GetWindowLong(hwnd, win::GWL_STYLE) | win::WS_CAPTION);
        win::SetWindowPos(hwnd, win::HWND(), 0, 0, 0, 0, kFrameChanged);
    }
}

void TsuiFormFrame::ReAssign()
{
    if (!form_ || !form_->HandleAllocated())
        return;
    const win::HWND hwnd = form_->Handle();
    const win::LONG style = win::GetWindowLong(hwnd, win::GWL_STYLE);
    // Does nothing when the caption is already off, so repeated calls send no extra frame changes.
    if ((style & win::WS_CAPTION) == 0)
        return;
    win::SetWindowLong(hwnd, win::GWL_STYLE, style & ~win::WS_CAPTION);
    win::SetWindowPos(hwnd, win::HWND(), 0, 0, 0, 0, kFrameChanged);
}

void TsuiFormFrame::RegionWindow()
{
    // Skipped at design time and before the window exists.
    if (!form_ || !form_->HandleAllocated() || Designing())
        return;
    int top = 0, bottom = 0;
    // The derived class gives the corner sizes in force now; the region covers the form's whole
    // outer size.
    RegionCorners(top, bottom);
    const win::HRGN region = SUIFormRegion(form_->Width(), form_->Height(), top, bottom);
    // Once SetWindowRgn succeeds the system owns the region, so it is not deleted here; TRUE
    // redraws at once.
    win::SetWindowRgn(form_->Handle(), region, win::TRUE);
}

void TsuiFormFrame::PlaceMaximised()
{
    win::RECT work = GetWorkAreaRect();
    // The work area grows two pixels past the left, top and right edges so the skinned border lies
    // off screen, while the bottom is pulled in one pixel: a work area 0,0,1920,1040 becomes
    // -2,-2,1922,1039.
    work.left -= 2;
    work.top -= 2;
    work.right += 2;
    work.bottom -= 1;
    PlaceControl(form_, work);
}

// ---- the hook's common steps

bool TsuiFormFrame::FrameWndProc(vcl::TMessage& m)
{
    // Before a form is attached or after release the hook only forwards; false tells the caller
    // the message is finished.
    if (destroying_ || !form_) {
        hook_.CallSaved(m);
        return false;
    }
    // Holds the component across handlers that may free it.
    vcl::TWeakLink<vcl::TComponent> self(self_);
    bool calcSize = false;
    win::RECT answer {};
    // A nonzero WParam means an NCCALCSIZE_PARAMS is passed; the skinned client rectangle is taken
    // from the proposed window position before the saved procedure changes the rectangles.
    if (m.Msg == win::WM_NCCALCSIZE && m.WParam) {
        auto* params = reinterpret_cast<win::NCCALCSIZE_PARAMS*>(m.LParam);
        if (params && params->lppos) {
            answer = FrameClientRect(*params->lppos);
            calcSize = true;
        }
    }
    // Answered here without the saved procedure; false keeps the derived procedure from handling
    // it further.
    if (m.Msg == SUIM_GETBORDERWIDTH) {
        m.Result = LeftBorderWidth();
        return false;
    }
    // WM_NCPAINT never reaches the saved procedure, so the system's own caption and border are not
    // painted over the skinned frame.
    if (m.Msg != win::WM_NCPAINT)
        hook_.CallSaved(m);
    // The saved procedure may have freed the component or begun its release; the weak link and
    // destroying_ catch both cases.
    if (!self || destroying_)
        return false;
    if (calcSize) {
        // The saved procedure worked out its own rectangle: the skinned frame's is the answer.
        SUISetCalcSizeAnswer(m.LParam, answer);
        // WVR_REDRAW makes the whole window redraw after the change instead of keeping old client
        // bits.
        m.Result = win::WVR_REDRAW;
    } else if (m.Msg == win::WM_NCCALCSIZE) {
        // With a zero WParam, or no position to work from, the result is zero and the rectangle
        // the saved procedure wrote stands.
        m.Result = 0;
    }
    return true;
}

win::MSG TsuiFormFrame::KeyMessage(win::HWND hwnd, const vcl::TMessage& m)
{
    // Packs a hooked message into queue form for key handlers; time and point stay zero.
    win::MSG msg {};
    msg.hwnd = hwnd;
    msg.message = m.Msg;
    msg.wParam = m.WParam;
    msg.lParam = m.LParam;
    return msg;
}

// ---- style

bool TsuiFormFrame::ApplyFrameStyle(TsuiUIStyle value, TsuiUIStyle& use)
{
    // UseFileTheme decides whether the file theme applies and may change use, which the built-in
    // branch then reads from.
    use = value;
    if (!UseFileTheme(fileTheme_, value, use)) {
        // Built-in styles have no border pictures, so the left picture goes and the bottom height
        // is zero.
        leftBorder_.reset();
        bottomBorderHeight_ = 0;
        borderColor_ = GetInsideThemeColor(use, SUI_THEME_FORM_BORDER_COLOR);
        frameWidth_ = GetInsideThemeInt(use, SUI_THEME_FORM_BORDERWIDTH_INT);
        return false;
    }
    // With a file theme, colour and width come from the theme under the requested value, not use.
    borderColor_ = ThemeColor(fileTheme_, value, SUI_THEME_FORM_BORDER_COLOR);
    frameWidth_ = ThemeInt(fileTheme_, value, SUI_THEME_FORM_BORDERWIDTH_INT);
    auto left = vcl::MakeOwned<vcl::TBitmap>();
    ThemeBitmap(fileTheme_, value, SUI_THEME_FORM_LEFTBORDER_IMAGE, left.get());
    // An empty picture counts as none, so FrameInsets falls back to the band based on frameWidth_.
    if (left->Width() > 0 && left->Height() > 0) {
        RoundPicture2(left.get());
        leftBorder_ = std::move(left);
    } else {
        leftBorder_.reset();
    }
    auto bottom = vcl::MakeOwned<vcl::TBitmap>();
    ThemeBitmap(fileTheme_, value, SUI_THEME_FORM_BOTTOMBORDER_IMAGE, bottom.get());
    // Only the bottom picture's height is kept; the bitmap is freed when bottom leaves scope.
    bottomBorderHeight_ = bottom->Height();
    return true;
}

vcl::TColor TsuiFormFrame::ThemeMenuBarColor(TsuiUIStyle value, vcl::TColor fallback) const
{
    const vcl::TColor bar = ThemeColor(fileTheme_, value, SUI_THEME_MENU_MENUBAR_COLOR);
    // A bar colour of -1 counts as unset in the theme.
    if (bar != -1)
        return bar;
    const vcl::TColor font = ThemeColor(fileTheme_, value, SUI_THEME_CONTROL_FONT_COLOR);
    // Without a bar colour, two particular control font colours each pick a fixed bar colour and
    // any other gives fallback.
    return font == 0x020000 ? 0xAC5B3B : font == 0x030000 ? 0x996733 : fallback;
}

void TsuiFormFrame::ApplyStyleCorners(TsuiUIStyle value, TsuiUIStyle use, bool fromFile)
{
    // Through the component's setters so the region follows; built-in styles never round the
    // bottom corners.
    if (fromFile) {
        SetRoundCorner(ThemeInt(fileTheme_, value, SUI_THEME_FORM_ROUNDCORNER_INT));
        SetRoundCornerBottom(ThemeInt(fileTheme_, value, SUI_THEME_FORM_BOTTOMROUNDCORNER_INT));
    } else {
        SetRoundCorner(GetInsideThemeInt(use, SUI_THEME_FORM_ROUNDCORNER_INT));
        SetRoundCornerBottom(0);
    }
}

void TsuiFormFrame::ApplyMenuStyle()
{
    // Only a skinned main menu takes the style and theme; a plain TMainMenu is left as it is.
    if (auto* skinned = dynamic_cast<TsuiMainMenu*>(menu_)) {
        skinned->SetUIStyle(uiStyle_);
        skinned->SetFileTheme(fileTheme_);
    }
}

win::RECT TsuiFormFrame::FrameInsets() const
{
    win::RECT in {};
    if (leftBorder_) {
        // The pictures, and the one-pixel lines inside them.
        in.left = in.right = leftBorder_->Width() + 1;
        in.bottom = bottomBorderHeight_ + 1;
    } else {
        // Narrow borders continue in a band up to three pixels.
        in.left = in.right = in.bottom = std::max(frameWidth_, 3);
    }
    // Example: a 4-pixel picture and a 6-pixel bottom give insets 5, 5 and 7; with no picture and
    // frameWidth_ 1 all three are 3; top always stays 0.
    return in;
}

bool TsuiFormFrame::FrameFreeRect(win::HWND container, win::RECT& free) const
{
    // False at design time, during release and before either window exists, so callers then keep
    // nothing free.
    if (destroying_ || !form_ || !form_->HandleAllocated() || !container || Designing())
        return false;
    win::RECT window {};
    win::GetWindowRect(form_->Handle(), &window);
    win::POINT origin {};
    // The container's client origin on screen turns the form's window rectangle into container
    // coordinates, and the top is not inset: window left 100, origin x 104 and left inset 5 give
    // free.left 1.
    win::ClientToScreen(container, &origin);
    const win::RECT in = FrameInsets();
    free = { window.left + in.left - origin.x, window.top - origin.y, window.right - in.right - origin.x,
        window.bottom - in.bottom - origin.y };
    return true;
}

bool TsuiFormFrame::BorderBase(TsuiFormBorder& b) const
{
    // Nothing is painted during release, before the window exists, or while the form is minimised
    // outside design time.
    if (destroying_ || !formLink_ || !form_->HandleAllocated())
        return false;
    b.designing = Designing();
    if (win::IsIconic(form_->Handle()) && !b.designing)
        return false;
    b.width = frameWidth_;
    b.color = borderColor_;
    // The left border picture also serves the right edge.
    b.rightPicture = leftBorder_.get();
    b.fileTheme = fileTheme_;
    b.uiStyle = uiStyle_;
    b.bottomHeight = bottomBorderHeight_;
    return true;
}

// ---- menu bar

void TsuiFormFrame::MakeMenuBar(vcl::TWinControl* parent, bool customButtons)
{
    // Created with self_ as owner; Forget clears menuBar_ if the bar is freed first.
    menuBar_ = vcl::Create<TsuiMenuBar>(self_);
    menuBar_->SetParent(parent);
    menuBar_->SetFlat(true);
    // Flat buttons and no edges leave the drawing to DrawMenuBar and, with customButtons,
    // DrawButton.
    menuBar_->SetEdgeBorders({});
    menuBar_->SetShowCaptions(true);
    if (customButtons)
        menuBar_->OnCustomDrawButton
            = [this](vcl::TToolBar* bar, vcl::TToolButton* button, vcl::TCustomDrawState state, bool& draw) {
                  DrawButton(bar, button, state, draw);
              };
    // The background handler is always set; without customButtons the buttons keep the tool bar's
    // own drawing.
    menuBar_->OnCustomDraw
        = [this](vcl::TToolBar* bar, const win::RECT& rect, bool& draw) { DrawMenuBar(bar, rect, draw); };
}

void TsuiFormFrame::AdoptMenu(vcl::TMainMenu* value)
{
    // The old menu drops its form link only while it still points at this component, so a menu
    // shared with another form keeps that form.
    if (auto* old = dynamic_cast<TsuiMainMenu*>(menu_); old && old->Form() == self_)
        old->SetForm(nullptr);
    // The free notification moves with the pointer, so this component is told only when the menu
    // it now holds is freed.
    if (menu_)
        menu_->RemoveFreeNotification(self_);
    menu_ = value;
    // Null only detaches, as FreeFrame uses it.
    if (!value)
        return;
    value->FreeNotification(self_);
    if (auto* skinned = dynamic_cast<TsuiMainMenu*>(value))
        skinned->SetForm(self_);
}

void TsuiFormFrame::UpdateTopMenu()
{
    if (!menuBar_)
        return;
    // Each button takes caption and enabled state from its menu item; buttons with no item are
    // left alone.
    for (int i = 0; i < menuBar_->ButtonCount(); ++i) {
        vcl::TToolButton* button = menuBar_->Buttons(i);
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(button->MenuItem())) {
            button->SetCaption(item->Caption());
            button->SetEnabled(item->Enabled());
        }
    }
}

void TsuiFormFrame::RepaintMenuBar()
{
    if (!menuBar_)
        return;
    // The font is taken again from the skinned menu before the repaint, so changes to the menu's
    // look show.
    SUIMenuBarFont(menuBar_, menu_);
    menuBar_->Repaint();
}

void TsuiFormFrame::DrawButton(
    vcl::TToolBar* bar, vcl::TToolButton* button, vcl::TCustomDrawState state, bool& defaultDraw)
{
    // Turns the tool bar's own drawing off for every button.
    defaultDraw = false;
    SUIDrawMenuBarButton(bar, button, state, MenuBarLook());
}

void TsuiFormFrame::DrawMenuBar(vcl::TToolBar* bar, const win::RECT&, bool&)
{
    // Only the style from MenuBarLook is used; the rectangle and the draw flag are ignored.
    SUIDrawMenuBar(bar, MenuBarLook().uiStyle);
}

// ---- lifetime

void TsuiFormFrame::Forget(vcl::TComponent* component)
{
    // Each matching pointer is cleared so later calls, FreeFrame included, no longer touch a
    // component that is going away.
    if (component == menuBar_)
        menuBar_ = nullptr;
    if (component == titleBar_)
        titleBar_ = nullptr;
    if (component == appEvents_)
        appEvents_ = nullptr;
}

void TsuiFormFrame::FreeFrame()
{
    // The events go first, so no application message reaches the frame while its parts are freed.
    vcl::FreeAndNil(appEvents_);
    if (menuBar_)
        vcl::FreeAndNil(menuBar_);
    vcl::FreeAndNil(titleBar_);
    leftBorder_.reset();
    UnlinkFileTheme(self_, fileTheme_);
    // Unlinks the menu and removes its free notification.
    AdoptMenu(nullptr);
}

bool SUIFormStillSkinned(vcl::TCustomForm* form, const vcl::TComponent* leaving)
{
    // The first other component on the form, not being destroyed, that is a TsuiForm or
    // TsuiMDIForm tied to this form answers true.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* c = form->Components(i);
        if (c == leaving || c->ComponentState().Contains(vcl::csDestroying))
            continue;
        if (auto* skinned = dynamic_cast<TsuiForm*>(c); skinned && skinned->ParentForm() == form)
            return true;
        if (auto* mdi = dynamic_cast<TsuiMDIForm*>(c); mdi && mdi->Form() == form)
            return true;
    }
    return false;
}

} // namespace skin
