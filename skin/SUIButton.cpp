/*
 * TsuiCustomButton tracks its press, hover and default state (pressed_, mouseOver_,
 * activeDefault_) from mouse, key, focus and mode messages. Paint builds each frame off-screen:
 * the virtual PaintButton* method for the current state supplies the face picture, and the
 * background is copied from behind the button or filled with Color. The virtual PaintPic,
 * PaintFocus and PaintText are then called in that order, and the buffer is copied to the screen
 * in one step. TsuiButton draws the style's three-frame button picture and can lay a glyph around
 * the caption. TsuiImageButton draws four user pictures, falling back to the normal one. When the
 * linked file theme component is removed, the button falls back to the DeepBlue style.
 */
#include "skin/SUIButton.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h" // IsAccel
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/Timer.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"
#include "skin/SUIToolBar.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiCustomButton)
VCL_IMPLEMENT_CLASS(TsuiButton)
VCL_IMPLEMENT_CLASS(TsuiImageButton)

namespace {

// Mid grey for disabled captions; the value reads the same in either byte order.
constexpr vcl::TColor kGrey = 0x808080;

// A picture with no graphic, or an empty one, counts as having none; this drives the fallbacks and
// the auto size.
bool HasGraphic(const vcl::TPicture* picture)
{
    return picture && picture->Graphic() && !picture->Graphic()->Empty();
}

// Draws `text` centred in `r` as the button caption: measured with tab expansion and word
// breaks, then drawn centred in the measured box.
void DrawCentred(vcl::TCanvas* canvas, const std::string& text, const win::RECT& r)
{
    std::string copy = text;
    // The measuring box starts at the full width of r, so word breaks wrap at the button's width;
    // DT_CALCRECT only resizes the box and draws nothing.
    win::RECT measured { 0, 0, r.right - r.left, r.bottom - r.top };
    win::DrawTextA(
        canvas->Handle(), copy, -1, &measured, win::DT_CALCRECT | win::DT_EXPANDTABS | win::DT_WORDBREAK);
    const int w = measured.right - measured.left, h = measured.bottom - measured.top;
    // Centres the measured box: a 40 x 13 text in a box 0..80 by 0..27 is drawn at (20, 7).
    win::RECT at { r.left + (r.right - r.left - w) / 2, r.top + (r.bottom - r.top - h) / 2, 0, 0 };
    at.right = at.left + w;
    at.bottom = at.top + h;
    win::DrawTextA(canvas->Handle(), copy, -1, &at, win::DT_CENTER);
}

} // namespace

// ---- TsuiCustomButton

TsuiCustomButton::TsuiCustomButton(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    vcl::TControlStyle style = ControlStyle();
    // Without csAcceptsControls nothing can be placed on the button. Without csDoubleClicks a
    // quick second press arrives as another ordinary click.
    style.Exclude(vcl::csAcceptsControls);
    style.Exclude(vcl::csDoubleClicks);
    SetControlStyle(style);
    SetText("");
    SetTabStop(true);
}

TsuiCustomButton::~TsuiCustomButton()
{
    // Drops this button's link to its file theme before it goes away.
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiCustomButton::AfterConstruction()
{
    vcl::TCustomControl::AfterConstruction();
    // Set once the object is whole, so that each kind of button applies the style its own way.
    SetUIStyle(GetSUIFormStyle(Owner()));
}

void TsuiCustomButton::Publish(vcl::TPublisher<TsuiCustomButton>& p)
{
    // The style first: it chooses Transparent, which a form resource may store otherwise.
    p.Property(
        "UIStyle", [](const TsuiCustomButton& c) { return c.PublishedUIStyle(); },
        [](TsuiCustomButton& c, TsuiUIStyle v) { c.SetUIStyle(v); });
    p.Property("AutoSize", &TsuiCustomButton::AutoSize, &TsuiCustomButton::SetAutoSize);
    p.Property("Transparent", &TsuiCustomButton::Transparent, &TsuiCustomButton::SetTransparent);
    p.Property("ModalResult", &TsuiCustomButton::ModalResult, &TsuiCustomButton::SetModalResult);
    p.Property("MouseContinuouslyDownInterval", &TsuiCustomButton::MouseContinuouslyDownInterval,
        &TsuiCustomButton::SetMouseContinuouslyDownInterval);
    p.Event(
        "OnMouseEnter", [](const TsuiCustomButton& c) { return c.OnMouseEnter; },
        [](TsuiCustomButton& c, rtl::TNotifyEvent e) { c.OnMouseEnter = std::move(e); });
    p.Event(
        "OnMouseExit", [](const TsuiCustomButton& c) { return c.OnMouseExit; },
        [](TsuiCustomButton& c, rtl::TNotifyEvent e) { c.OnMouseExit = std::move(e); });
    p.Event(
        "OnMouseContinuouslyDown", [](const TsuiCustomButton& c) { return c.OnMouseContinuouslyDown; },
        [](TsuiCustomButton& c, rtl::TNotifyEvent e) { c.OnMouseContinuouslyDown = std::move(e); });
    p.Property("Cancel", &TsuiCustomButton::Cancel, &TsuiCustomButton::SetCancel).Default(false);
    p.Property("Default", &TsuiCustomButton::Default, &TsuiCustomButton::SetDefault).Default(false);
    p.Property("TabStop", &TsuiCustomButton::TabStop, &TsuiCustomButton::SetTabStop).Default(true);
    p.Property(
        "FocusedRectMargin", &TsuiCustomButton::FocusedRectMargin, &TsuiCustomButton::SetFocusedRectMargin);
}

void TsuiCustomButton::SetAutoSize(bool value)
{
    // Turning AutoSize on resizes at once; turning it off keeps the current size.
    autoSize_ = value;
    AutoSizeChanged();
    Invalidate();
}

void TsuiCustomButton::SetDefault(bool value)
{
    default_ = value;
    // With no window yet, nothing is sent; CreateWnd copies default_ into activeDefault_ when the
    // window is made.
    if (!HandleAllocated())
        return;
    // Every button of the form works out again which one Enter clicks.
    if (vcl::TCustomForm* form = GetParentForm())
        form->Perform(vcl::CM_FOCUSCHANGED, 0, reinterpret_cast<win::LPARAM>(form->ActiveControl()));
}

void TsuiCustomButton::SetTransparent(bool value)
{
    transparent_ = value;
    // TransparentChanged is virtual; the base version only copies the value to picTransparent_.
    TransparentChanged();
    Invalidate();
}

void TsuiCustomButton::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    UIStyleChanged();
    Invalidate();
}

void TsuiCustomButton::SetFileTheme(TsuiFileTheme* value)
{
    // Applying the current style again makes the newly linked theme's picture and settings take
    // effect.
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiCustomButton::SetPicTransparent(bool value)
{
    picTransparent_ = value;
    Invalidate();
}

void TsuiCustomButton::SetFocusedRectMargin(int value)
{
    focusedRectMargin_ = value;
    Invalidate();
}

void TsuiCustomButton::SetEnabled(bool value)
{
    vcl::TCustomControl::SetEnabled(value);
    EnableChanged();
    Invalidate();
}

void TsuiCustomButton::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomControl::Notification(component, operation);
    // The pointer is cleared before the component goes away, so no later paint uses it.
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

void TsuiCustomButton::AutoSizeChanged()
{
    if (!autoSize_)
        return;
    auto picture = vcl::MakeOwned<vcl::TBitmap>();
    LoadInsideThemeBitmap(uiStyle_, SUI_THEME_BUTTON_IMAGE, picture.get());
    if (picture->Empty())
        picture->SetSize(74, 21);
    // The button picture holds three frames side by side, so the width is a third of it. The 74 x
    // 21 fallback gives 24 x 21 when the style has no picture.
    SetBounds(Left(), Top(), picture->Width() / 3, picture->Height());
}

void TsuiCustomButton::FontChanged()
{
    vcl::TCustomControl::FontChanged();
    Canvas()->SetFont(Font());
    Invalidate();
}

void TsuiCustomButton::TransparentChanged()
{
    SetPicTransparent(transparent_);
}

void TsuiCustomButton::ButtonFrame(vcl::TBitmap* picture, int frame)
{
    // Frames are counted from 1 of 3. The disabled face uses frame 1 as well, and PaintPic's image
    // list greys it when the button is disabled.
    ThemeBitmap(fileTheme_, uiStyle_, SUI_THEME_BUTTON_IMAGE, picture, 3, frame);
}

void TsuiCustomButton::PaintButtonNormal(vcl::TBitmap* picture)
{
    ButtonFrame(picture, 1);
}
void TsuiCustomButton::PaintButtonMouseOn(vcl::TBitmap* picture)
{
    ButtonFrame(picture, 2);
}
void TsuiCustomButton::PaintButtonMouseDown(vcl::TBitmap* picture)
{
    ButtonFrame(picture, 3);
}
void TsuiCustomButton::PaintButtonDisabled(vcl::TBitmap* picture)
{
    ButtonFrame(picture, 1);
}

void TsuiCustomButton::CreateWnd()
{
    vcl::TCustomControl::CreateWnd();
    // Until the first focus change, the button answers Return only if Default is set.
    activeDefault_ = default_;
}

void TsuiCustomButton::ClearPressAndOver()
{
    mouseOver_ = false;
    pressed_ = false;
    Invalidate();
}

void TsuiCustomButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    if (button == vcl::mbLeft) {
        pressed_ = true;
        // The repeat timer is made on the first left press and reset only when the mouse leaves. A
        // negative interval is taken as 0. While it runs, RepeatTick fires OnMouseContinuouslyDown
        // only while the button is pressed.
        if (!repeatTimer_) {
            repeatTimer_.reset(vcl::Create<vcl::TTimer>(nullptr));
            repeatTimer_->SetInterval(static_cast<unsigned>(std::max(repeatInterval_, 0)));
            repeatTimer_->SetOnTimer([this](rtl::TObject*) { RepeatTick(); });
            repeatTimer_->SetEnabled(true);
        }
        // Focus is asked for only when the button can take it; a failure is swallowed.
        if (TabStop() && CanFocus() && Enabled() && Visible()) {
            try {
                SetFocus();
            } catch (const rtl::Exception&) {
                // A button that cannot take the focus is still pressed.
            }
        }
        Invalidate();
    }
    // The state is set before the base handler runs, so OnMouseDown handlers already see the
    // button pressed.
    vcl::TCustomControl::MouseDown(button, shift, x, y);
}

void TsuiCustomButton::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseMove(shift, x, y);
    // Dragging outside the client area shows the normal face while the button is still held.
    if (!InRect(x, y, { 0, 0, Width(), Height() }))
        ClearPressAndOver();
}

void TsuiCustomButton::RepeatTick()
{
    // The handler may destroy the button; the weak link is checked before any member is touched
    // again.
    vcl::TWeakLink<TsuiCustomButton> self(this);
    if (pressed_ && OnMouseContinuouslyDown)
        OnMouseContinuouslyDown(this);
    if (!self || !HandleAllocated())
        return;
    win::POINT cursor;
    // The timer also polls the cursor and posts CM_MOUSELEAVE once it is outside. That stops the
    // timer and clears the state through the handler below.
    win::GetCursorPos(&cursor);
    const win::POINT p = ScreenToClient(cursor);
    if (!InRect(p.x, p.y, { 0, 0, Width(), Height() }))
        win::PostMessage(Handle(), vcl::CM_MOUSELEAVE, 0, 0);
}

void TsuiCustomButton::Click()
{
    // The press is cleared before any click handler runs, so the button repaints unpressed.
    if (pressed_) {
        pressed_ = false;
        Invalidate();
    }
    // Setting the form's modal result runs form code, so the button's survival is checked before
    // the base Click runs OnClick.
    vcl::TWeakLink<TsuiCustomButton> self(this);
    if (vcl::TCustomForm* form = GetParentForm())
        form->SetModalResult(modalResult_);
    if (self)
        vcl::TCustomControl::Click();
}

void TsuiCustomButton::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        // The paint covers every pixel.
        m.Result = 1;
        return;
    case win::WM_SETFOCUS:
        vcl::TCustomControl::Dispatch(m);
        Invalidate();
        return;
    case win::WM_KILLFOCUS:
        // The window that took the focus (a dialog, a message box) takes the keys and the mouse
        // too, so the press cannot be finished here: a release that reaches the button afterwards
        // (of a Return that answered a box) belongs to another press.
        vcl::TCustomControl::Dispatch(m);
        // The cancel is sent to this button itself, so the shared handler below clears the press.
        Perform(vcl::CM_CANCELMODE, 0, 0);
        Invalidate();
        return;
    case vcl::CM_CANCELMODE:
    case win::WM_CANCELMODE:
        // A menu or a modal loop opening ends the press without a click, as losing the focus does.
        vcl::TCustomControl::Dispatch(m);
        if (pressed_) {
            pressed_ = false;
            Invalidate();
        }
        return;
    case vcl::CM_MOUSEENTER:
        vcl::TCustomControl::Dispatch(m);
        // At design time no hover face is shown and OnMouseEnter does not fire.
        if (!ComponentState().Contains(vcl::csDesigning)) {
            mouseOver_ = true;
            Invalidate();
            if (OnMouseEnter)
                OnMouseEnter(this);
        }
        return;
    case vcl::CM_MOUSELEAVE:
        vcl::TCustomControl::Dispatch(m);
        // Stops the repeat timer; the next left press makes a new one.
        repeatTimer_.reset();
        ClearPressAndOver();
        if (OnMouseExit)
            OnMouseExit(this);
        return;
    case win::WM_KEYDOWN:
        vcl::TCustomControl::Dispatch(m);
        // Space or Return shows the pressed face only; the click comes on key up.
        if ((m.WParam == win::VK_SPACE || m.WParam == win::VK_RETURN) && Focused() && Enabled()) {
            pressed_ = true;
            Invalidate();
        }
        return;
    case win::WM_KEYUP: {
        // The base handler runs user key handlers that may free the button.
        vcl::TWeakLink<TsuiCustomButton> self(this);
        vcl::TCustomControl::Dispatch(m);
        // Clicks only if pressed_ is still set from this button's key down. A focus loss or cancel
        // in between clears it, so a stray key up does nothing.
        if (self && (m.WParam == win::VK_SPACE || m.WParam == win::VK_RETURN) && Focused() && pressed_
            && Enabled()) {
            pressed_ = false;
            Invalidate();
            Click();
        }
        return;
    }
    case vcl::CM_DIALOGCHAR:
        vcl::TCustomControl::Dispatch(m);
        // A character that matches the caption's accelerator clicks the button; Result 1 tells the
        // dialog the key was taken.
        if (vcl::IsAccel(m.WParam, Caption()) && Enabled()) {
            Click();
            m.Result = 1;
        } else {
            m.Result = 0;
        }
        return;
    case vcl::CM_DIALOGKEY:
        // Return clicks the active default button and Escape clicks a Cancel button. Both need no
        // Shift, Ctrl or Alt and a button that can take the focus; any other key goes to the base
        // handler.
        if (((m.WParam == win::VK_RETURN && activeDefault_) || (m.WParam == win::VK_ESCAPE && cancel_))
            && vcl::KeyDataToShiftState(m.LParam).Empty() && CanFocus()) {
            Click();
            m.Result = 1;
            return;
        }
        vcl::TCustomControl::Dispatch(m);
        return;
    case vcl::CM_FOCUSCHANGED: {
        vcl::TCustomControl::Dispatch(m);
        auto* focused = reinterpret_cast<vcl::TWinControl*>(m.LParam);
        // The focused button becomes the default; any other TsuiButton having focus clears it;
        // otherwise Default decides. Example: with Default set and an edit focused this gives
        // true, but with another TsuiButton focused it gives false.
        activeDefault_ = focused == this ? true : dynamic_cast<TsuiButton*>(focused) ? false : default_;
        Invalidate();
        return;
    }
    case vcl::CM_TEXTCHANGED:
        vcl::TCustomControl::Dispatch(m);
        CaptionChanged();
        Invalidate();
        return;
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

void TsuiCustomButton::Paint()
{
    // Everything is drawn into `buffer` and copied to the screen once, at the end.
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    auto picture = vcl::MakeOwned<vcl::TBitmap>();
    try {
        // Disabled wins over pressed, and pressed wins over hover.
        if (!Enabled())
            PaintButtonDisabled(picture.get());
        else if (pressed_)
            PaintButtonMouseDown(picture.get());
        else if (!mouseOver_)
            PaintButtonNormal(picture.get());
        else
            PaintButtonMouseOn(picture.get());
    } catch (const rtl::Exception&) {
        // A picture that cannot be had leaves an empty face; the caption is still drawn.
        picture = vcl::MakeOwned<vcl::TBitmap>();
        // A blank 74 x 21 face stands in for a picture that failed to load.
        picture->SetSize(74, 21);
    }
    picture->SetTransparent(picTransparent_);
    buffer->SetSize(Width(), Height());
    vcl::TCanvas* canvas = buffer->Canvas();

    if (transparent_) {
        vcl::TWinControl* parent = Parent();
        // The copy is taken from the grandparent only when the parent is one of these kinds and
        // has a parent of its own.
        if (parent && parent->Parent()
            && (dynamic_cast<vcl::TTabSheet*>(parent) || parent->ClassType()->InheritsFrom("TsuiDBNavigator")
                || dynamic_cast<TsuiToolBar*>(parent))) {
            // On a tab sheet, navigator or tool bar the copy comes from their own parent, taken
            // at the button's own place there (not at the parent's top-left corner).
            const win::HDC dc = canvas->Handle();
            const int saved = win::SaveDC(dc);
            // SaveDC and RestoreDC undo the offset before the face is drawn. Refresh lets the
            // canvas take up its drawing objects afresh after the DC's state has been restored.
            win::OffsetViewportOrgEx(dc, -Left(), -Top(), nullptr);
            DoTrans(canvas, parent);
            win::RestoreDC(dc, saved);
            canvas->Refresh();
        } else {
            DoTrans(canvas, this);
        }
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }
    PaintPic(canvas, picture.get());
    // The face is freed before the focus and caption are drawn.
    picture.reset();
    // The focus comes before the caption, so a bold caption requested by PaintFocus is used by
    // PaintText in the same paint.
    if (Focused() && TabStop())
        PaintFocus(canvas);
    canvas->SetFont(Font());
    Canvas()->SetFont(Font());
    // Captions that are blank skip PaintText altogether.
    if (!Blank(Caption()))
        PaintText(canvas, Caption());
    Canvas()->CopyRect(ClientRect(), canvas, ClientRect());
}

void TsuiCustomButton::PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture)
{
    if (picture->Width() <= 0 || picture->Height() <= 0)
        return;
    auto list = vcl::MakeOwned<vcl::TImageList>(nullptr);
    list->SetSize(picture->Width(), picture->Height());
    // A transparent face is masked by the colour of its top-left pixel; Draw greys the face when
    // the button is disabled.
    if (picTransparent_)
        list->AddMasked(picture, picture->Canvas()->Pixels(0, 0));
    else
        list->Add(picture, nullptr);
    list->Draw(canvas, 0, 0, 0, Enabled());
}

void TsuiCustomButton::PaintText(vcl::TCanvas* canvas, const std::string& text)
{
    canvas->Brush()->SetStyle(vcl::bsClear);
    canvas->SetFont(Font());
    if (boldCaption_)
        canvas->Font()->SetStyle(canvas->Font()->Style() + vcl::TFontStyles { vcl::fsBold });
    win::RECT r = ClientRect();
    // A disabled caption is drawn white one pixel down and right, then grey on top, which gives an
    // engraved look. A pressed caption moves one pixel to follow the face.
    if (!Enabled()) {
        canvas->Font()->SetColor(vcl::clWhite);
        DrawCentred(canvas, text, { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 });
        canvas->Font()->SetColor(kGrey);
    } else if (pressed_) {
        r = { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 };
    }
    DrawCentred(canvas, text, r);
    boldCaption_ = false;
}

void TsuiCustomButton::PaintFocus(vcl::TCanvas* canvas)
{
    canvas->Brush()->SetStyle(vcl::bsSolid);
    const int m = focusedRectMargin_;
    // Inset by the margin on every side: margin 3 on an 80 x 27 button gives the frame 3, 3, 77,
    // 24.
    canvas->DrawFocusRect({ m, m, Width() - m, Height() - m });
}

// ---- TsuiButton

TsuiButton::TsuiButton(vcl::TComponent* owner)
    : TsuiCustomButton(owner)
    , glyph_(vcl::Create<vcl::TBitmap>())
{
    SetBounds(Left(), Top(), 80, 27);
}

TsuiButton::~TsuiButton() = default;

void TsuiButton::Publish(vcl::TPublisher<TsuiButton>& p)
{
    p.Property("FileTheme", &TsuiButton::FileTheme, &TsuiButton::SetFileTheme);
    p.Property("Glyph", &TsuiButton::Glyph, &TsuiButton::SetGlyph);
    p.Property("Layout", &TsuiButton::Layout, &TsuiButton::SetLayout);
    p.Property("Spacing", &TsuiButton::Spacing, &TsuiButton::SetSpacing);
    p.Property("ResHandle", &TsuiButton::ResHandle, &TsuiButton::SetResHandle);
}

void TsuiButton::SetGlyph(const vcl::TBitmap* value)
{
    // Copies the bitmap into the button's own glyph; the caller keeps theirs.
    glyph_->Assign(value);
    Invalidate();
}

void TsuiButton::SetLayout(vcl::TButtonLayout value)
{
    layout_ = value;
    Invalidate();
}

void TsuiButton::SetSpacing(int value)
{
    spacing_ = value;
    Invalidate();
}

void TsuiButton::UIStyleChanged()
{
    // Each style's theme says whether its buttons are drawn transparent.
    SetTransparent(ThemeBool(FileTheme(), UIStyle(), SUI_THEME_BUTTON_TRANSPARENT_BOOL));
}

void TsuiButton::PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture)
{
    canvas->SetFont(Font());
    SpitDraw(picture, canvas, ClientRect(), PicTransparent());
    // Without a glyph only the face is drawn, and PaintText centres the caption.
    if (glyph_->Empty())
        return;
    const win::SIZE t = canvas->TextExtent(Caption());
    const int tw = t.cx, th = t.cy;
    int gw = glyph_->Width();
    const int gh = glyph_->Height();
    // A glyph twice as wide as high holds two pictures: normal and disabled.
    const bool two = gw == 2 * gh;
    if (two)
        gw = gh;
    const int W = Width(), H = Height(), S = spacing_;
    int gx = 0, gy = 0;
    switch (layout_) {
    case vcl::blGlyphLeft:
        // textPos_ is kept for PaintText, which runs later in the same paint. Example: W = 80, tw
        // = 40, gw = 16, S = 4 gives the glyph at x 10 and the text at x 30.
        gx = (W - (tw + gw + S)) / 2, gy = (H - gh) / 2;
        textPos_ = { gx + gw + S, (H - th) / 2 };
        break;
    case vcl::blGlyphRight:
        // The same numbers put the glyph at x 54 and the text at x 10.
        gx = (W + tw + S - gw) / 2, gy = (H - gh) / 2;
        textPos_ = { gx - tw - S, (H - th) / 2 };
        break;
    case vcl::blGlyphTop:
        gx = (W - gw) / 2, gy = (H - (th + gh + S)) / 2;
        textPos_ = { (W - tw) / 2, gy + gh + S };
        break;
    case vcl::blGlyphBottom:
        gx = (W - gw) / 2, gy = (H + th + S - gh) / 2;
        textPos_ = { (W - tw) / 2, gy - th - S };
        break;
    }
    if (Pressed())
        ++gx, ++gy;
    auto list = vcl::MakeOwned<vcl::TImageList>(nullptr);
    list->SetSize(gw, gh);
    // The glyph is masked by the colour of its top-left pixel.
    list->AddMasked(glyph_.get(), glyph_->Canvas()->Pixels(0, 0));
    if (two)
        list->Draw(canvas, gx, gy, Enabled() ? 0 : 1, true);
    else
        list->Draw(canvas, gx, gy, 0, Enabled());
}

void TsuiButton::PaintText(vcl::TCanvas* canvas, const std::string& text)
{
    // With a glyph, the caption is one line at textPos_. That position is only valid after
    // PaintPic has run in the same paint.
    if (glyph_->Empty()) {
        TsuiCustomButton::PaintText(canvas, text);
        return;
    }
    canvas->Brush()->SetStyle(vcl::bsClear);
    canvas->SetFont(Font());
    std::string copy = text;
    if (!Enabled()) {
        canvas->Font()->SetColor(vcl::clWhite);
        win::RECT r { textPos_.x + 1, textPos_.y + 1, Width(), Height() };
        win::DrawTextA(canvas->Handle(), copy, -1, &r, win::DT_SINGLELINE);
        canvas->Font()->SetColor(kGrey);
    } else if (Pressed()) {
        // Moves the stored position for the pressed look; PaintPic sets it afresh on each paint,
        // so the shift does not add up.
        ++textPos_.x, ++textPos_.y;
    }
    win::RECT r { textPos_.x, textPos_.y, Width(), Height() };
    win::DrawTextA(canvas->Handle(), copy, -1, &r, win::DT_SINGLELINE);
}

void TsuiButton::PaintFocus(vcl::TCanvas* canvas)
{
    // These styles show the focus with a bold caption instead of a dotted frame.
    if (UIStyle() == MacOS || UIStyle() == BlueGlass)
        SetBoldCaption();
    else
        TsuiCustomButton::PaintFocus(canvas);
}

void TsuiButton::ActionChange(rtl::TObject* sender, bool checkDefaults)
{
    TsuiCustomButton::ActionChange(sender, checkDefaults);
    auto* action = dynamic_cast<vcl::TCustomAction*>(sender);
    // The action's image is taken only when the button has no glyph of its own. Once taken, the
    // glyph is no longer empty, so later action changes keep it.
    if (!action || !glyph_->Empty() || !action->ActionList())
        return;
    vcl::TCustomImageList* images = action->ActionList()->Images();
    // Out-of-range or negative image indexes leave the glyph as it is.
    if (images && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count()) {
        images->GetBitmap(action->ImageIndex(), glyph_.get());
        Invalidate();
    }
}

// ---- TsuiImageButton

TsuiImageButton::TsuiImageButton(vcl::TComponent* owner)
    : TsuiCustomButton(owner)
    , picNormal_(vcl::Create<vcl::TPicture>())
    , picMouseOn_(vcl::Create<vcl::TPicture>())
    , picMouseDown_(vcl::Create<vcl::TPicture>())
    , picDisabled_(vcl::Create<vcl::TPicture>())
{
}

TsuiImageButton::~TsuiImageButton() = default;

void TsuiImageButton::Publish(vcl::TPublisher<TsuiImageButton>& p)
{
    p.Property("PicNormal", &TsuiImageButton::PicNormal, &TsuiImageButton::SetPicNormal);
    p.Property("PicMouseOn", &TsuiImageButton::PicMouseOn, &TsuiImageButton::SetPicMouseOn);
    p.Property("PicMouseDown", &TsuiImageButton::PicMouseDown, &TsuiImageButton::SetPicMouseDown);
    p.Property("PicDisabled", &TsuiImageButton::PicDisabled, &TsuiImageButton::SetPicDisabled);
    p.Property("Stretch", &TsuiImageButton::Stretch, &TsuiImageButton::SetStretch);
    p.Property("DrawFocused", &TsuiImageButton::DrawFocused, &TsuiImageButton::SetDrawFocused);
}

void TsuiImageButton::SetPicture(Owned& field, const vcl::TPicture* value)
{
    // Each state keeps its own copy. The auto size follows the normal picture, so setting any
    // picture resizes again.
    field->Assign(value);
    AutoSizeChanged();
    Invalidate();
}

void TsuiImageButton::SetPicNormal(const vcl::TPicture* value)
{
    SetPicture(picNormal_, value);
}
void TsuiImageButton::SetPicMouseOn(const vcl::TPicture* value)
{
    SetPicture(picMouseOn_, value);
}
void TsuiImageButton::SetPicMouseDown(const vcl::TPicture* value)
{
    SetPicture(picMouseDown_, value);
}
void TsuiImageButton::SetPicDisabled(const vcl::TPicture* value)
{
    SetPicture(picDisabled_, value);
}

void TsuiImageButton::SetStretch(bool value)
{
    stretch_ = value;
    Invalidate();
}

void TsuiImageButton::SetDrawFocused(bool value)
{
    drawFocused_ = value;
    Invalidate();
}

void TsuiImageButton::AutoSizeChanged()
{
    // The size comes from the normal picture only, and only once the button has a parent.
    if (Parent() && AutoSize() && HasGraphic(picNormal_.get()))
        SetBounds(Left(), Top(), picNormal_->Width(), picNormal_->Height());
}

void TsuiImageButton::StatePicture(const Owned& own, vcl::TBitmap* picture)
{
    // The state's own picture is used first, then the normal one. With neither, `picture` stays as
    // given, and a fresh bitmap with no size makes PaintPic draw nothing.
    const vcl::TPicture* from = HasGraphic(own.get()) ? own.get()
        : HasGraphic(picNormal_.get())                ? picNormal_.get()
                                                      : nullptr;
    if (!from)
        return;
    // A bitmap is copied as is; any other graphic is drawn onto a bitmap of its size.
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(from->Graphic())) {
        picture->Assign(bitmap);
        return;
    }
    picture->SetSize(from->Width(), from->Height());
    picture->Canvas()->Draw(0, 0, from->Graphic());
}

void TsuiImageButton::PaintButtonNormal(vcl::TBitmap* picture)
{
    StatePicture(picNormal_, picture);
}
void TsuiImageButton::PaintButtonMouseOn(vcl::TBitmap* picture)
{
    StatePicture(picMouseOn_, picture);
}
void TsuiImageButton::PaintButtonMouseDown(vcl::TBitmap* picture)
{
    StatePicture(picMouseDown_, picture);
}
void TsuiImageButton::PaintButtonDisabled(vcl::TBitmap* picture)
{
    StatePicture(picDisabled_, picture);
}

void TsuiImageButton::PaintPic(vcl::TCanvas* canvas, vcl::TBitmap* picture)
{
    if (picture->Width() <= 0 || picture->Height() <= 0)
        return;
    // The top-left pixel's colour is the transparent colour, used when Paint has marked the face
    // transparent.
    picture->SetTransparentColor(picture->Canvas()->Pixels(0, 0));
    // Stretched to the button's size, or drawn at its own size from the top-left corner.
    if (stretch_)
        canvas->StretchDraw({ 0, 0, Width(), Height() }, picture);
    else
        canvas->Draw(0, 0, picture);
}

void TsuiImageButton::PaintFocus(vcl::TCanvas* canvas)
{
    if (drawFocused_)
        TsuiCustomButton::PaintFocus(canvas);
}

void RegisterSUIButtonClasses()
{
    // Only the two concrete buttons are registered by name.
    vcl::RegisterClasses({ TsuiButton::StaticClass(), TsuiImageButton::StaticClass() });
}

} // namespace skin
