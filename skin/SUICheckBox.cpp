/*
 * Implements the check box and radio button. A click runs DoClick, which changes Checked through
 * SetChecked; SetChecked repaints and calls CheckStateChanged, where OnClick is raised unless the
 * box is loading. The radio button overrides both steps: an unchecked button can only become
 * checked, and it clears its group before raising OnClick. Paint builds each frame in an
 * off-screen bitmap (state picture, optional resize, background, caption, focus mark) and copies
 * it to the screen in one draw. The theme link is kept through the file-theme helpers and dropped
 * in Notification when the theme is freed.
 */
#include "skin/SUICheckBox.h"

#include "platform/gdi/DrawText.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h" // IsAccel
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/PageControl.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiCheckBox)
VCL_IMPLEMENT_CLASS(TsuiRadioButton)

TsuiCheckBox::TsuiCheckBox(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    // Default size 93 by 17. AutoSize is on by default, so the first Paint replaces it with the
    // size taken from the picture and the caption.
    SetBounds(Left(), Top(), 93, 17);
    vcl::TControlStyle style = ControlStyle();
    // Without csDoubleClicks the framework delivers a quick second click as an ordinary click, so
    // the box toggles back.
    style.Exclude(vcl::csDoubleClicks);
    SetControlStyle(style);
    SetTabStop(true);
    // The starting look is the style of the form that owns the control.
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiCheckBox::~TsuiCheckBox()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiCheckBox::Publish(vcl::TPublisher<TsuiCheckBox>& p)
{
    p.Property("UIStyle", &TsuiCheckBox::UIStyle, &TsuiCheckBox::SetUIStyle);
    p.Property("FileTheme", &TsuiCheckBox::FileTheme, &TsuiCheckBox::SetFileTheme);
    p.Property("AutoSize", &TsuiCheckBox::AutoSize, &TsuiCheckBox::SetAutoSize);
    p.Property("Checked", &TsuiCheckBox::Checked, &TsuiCheckBox::SetChecked);
    p.Property("State", &TsuiCheckBox::State, &TsuiCheckBox::SetState);
    p.Property("Transparent", &TsuiCheckBox::Transparent, &TsuiCheckBox::SetTransparent);
    // Its constructor turns it on, so a saved false must be written.
    p.Property("TabStop", &TsuiCheckBox::TabStop, &TsuiCheckBox::SetTabStop).Default(true);
    p.Event(
        "OnClick", [](const TsuiCheckBox& c) { return c.OnClick; },
        [](TsuiCheckBox& c, rtl::TNotifyEvent e) { c.OnClick = std::move(e); });
}

void TsuiCheckBox::SetChecked(bool value)
{
    // An unchanged value returns before the repaint and before CheckStateChanged, so OnClick does
    // not fire. A chosen radio button that is clicked again therefore raises nothing.
    if (value == checked_)
        return;
    checked_ = value;
    Invalidate();
    CheckStateChanged();
}

void TsuiCheckBox::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    Invalidate();
}

void TsuiCheckBox::SetFileTheme(TsuiFileTheme* value)
{
    // SetUIStyle is called again only to repaint with the newly linked theme.
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiCheckBox::SetTransparent(bool value)
{
    transparent_ = value;
    Invalidate();
}

void TsuiCheckBox::SetAutoSize(bool value)
{
    autoSize_ = value;
    Invalidate();
}

void TsuiCheckBox::SetEnabled(bool value)
{
    vcl::TCustomControl::SetEnabled(value);
    Invalidate();
}

bool TsuiCheckBox::NeedDrawFocus()
{
    // A control that is not a tab stop never shows the focus mark, even while it has the focus.
    return TabStop() && Focused();
}

void TsuiCheckBox::CheckStateChanged()
{
    // While a form resource is being read, a saved Checked value is set without running OnClick
    // handlers.
    if (!Loading() && OnClick)
        OnClick(this);
}

void TsuiCheckBox::DoClick()
{
    // Toggle is an empty hook at this level. Flipping Checked afterwards goes through SetChecked,
    // which raises OnClick.
    Toggle();
    SetChecked(!checked_);
}

void TsuiCheckBox::Click()
{
    vcl::TWeakLink<TsuiCheckBox> self(this);
    DoClick();
    // The change handler may have freed the box.
    if (self)
        vcl::TCustomControl::Click();
}

void TsuiCheckBox::TakeFocus()
{
    // The focus is asked for only by a visible, enabled control that can take it.
    if (!CanFocus() || !Enabled() || !Visible())
        return;
    try {
        SetFocus();
    } catch (const rtl::Exception&) {
        // A form that cannot take the focus now leaves the click to work without it.
    }
}

void TsuiCheckBox::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    // Only the left button moves the focus, and only after the framework's own MouseDown has run.
    if (button == vcl::mbLeft)
        TakeFocus();
}

void TsuiCheckBox::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        m.Result = 1; // the picture covers everything
        return;
    case win::WM_KEYUP: {
        vcl::TWeakLink<TsuiCheckBox> self(this);
        vcl::TCustomControl::Dispatch(m);
        // The weak link is checked first because the framework's key handling may free the box.
        // WantKeyUp is false for radio buttons, so Space and Enter never click them here.
        if (self && WantKeyUp()
            && (m.WParam == win::WPARAM(win::VK_SPACE) || m.WParam == win::WPARAM(win::VK_RETURN))
            && Focused() && Enabled()) {
            Invalidate();
            Click();
        }
        return;
    }
    case vcl::CM_DIALOGCHAR:
        vcl::TCustomControl::Dispatch(m);
        // A match with the caption's accelerator letter focuses and clicks the box, and Result 1
        // reports the key as handled. Result 0 lets the dialog pass the character on to other
        // controls.
        if (vcl::IsAccel(m.WParam, Caption()) && Enabled()) {
            TakeFocus();
            Click();
            m.Result = 1;
        } else {
            m.Result = 0;
        }
        return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
    case vcl::CM_FOCUSCHANGED:
    case vcl::CM_FONTCHANGED:
    case vcl::CM_TEXTCHANGED:
        // Each of these messages changes the caption, the font or the focus mark, so the control
        // repaints after the framework has handled it.
        vcl::TCustomControl::Dispatch(m);
        Invalidate();
        return;
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

void TsuiCheckBox::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomControl::Notification(component, operation);
    // The pointer to the freed theme is cleared before the repaint that SetUIStyle starts, so
    // Paint never reads it.
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

void TsuiCheckBox::Paint()
{
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    auto picture = vcl::MakeOwned<vcl::TBitmap>();
    // Radio pictures are drawn transparent and check box pictures opaque, as chosen by
    // GetPicTransparent.
    picture->SetTransparent(GetPicTransparent());
    // For example, a disabled, unchecked box takes frame 4, and an enabled, checked one takes
    // frame 1.
    const int frame = Enabled() ? (checked_ ? 1 : 2) : (checked_ ? 3 : 4);
    vcl::TCanvas* canvas = buffer->Canvas();
    canvas->SetFont(Font());
    ThemeBitmap(fileTheme_, uiStyle_, GetPicThemeIndex(), picture.get(), 4, frame);

    // The height of "W" stands for the caption's line height. It is used for auto-sizing, vertical
    // centring and the focus mark.
    const int textHeight = canvas->TextHeight("W");
    if (autoSize_) {
        // Sizing from the picture and the caption: the new size paints once more and then stays.
        const int height = std::max(textHeight + 2, picture->Height()) + 4;
        const int width = picture->Width() + 8 + canvas->TextWidth(Caption());
        if (height != Height() || width != Width())
            SetBounds(Left(), Top(), width, height);
    }
    // The buffer is sized only after any resize, so it matches the bounds that are actually drawn.
    buffer->SetSize(Width(), Height());
    canvas->SetFont(Font()); // a new size gives the bitmap a fresh canvas state

    if (transparent_) {
        vcl::TWinControl* from = this;
        // When the parent is a tab sheet that itself has a parent, DoTrans is given the tab sheet
        // instead of the box.
        if (Parent() && dynamic_cast<vcl::TTabSheet*>(Parent()) && Parent()->Parent())
            from = Parent();
        DoTrans(canvas, from);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }

    canvas->Brush()->SetStyle(vcl::bsClear);
    // The text and the picture are centred separately. For example, a ClientHeight of 19 with a
    // text height of 13 gives textTop 3.
    const int textTop = (ClientHeight() - textHeight) / 2;
    const int pictureTop = (ClientHeight() - picture->Height()) / 2;
    std::string caption = Caption();
    const win::HDC dc = canvas->Handle();
    const bool rightToLeft = MiddleEastRightToLeft(this);
    // Left to right, the picture sits at x 1 and the caption starts 4 pixels past the picture's
    // width. Right to left mirrors this: the picture sits against the right edge and the caption
    // is right-aligned in the space left over.
    if (!rightToLeft) {
        canvas->Draw(1, pictureTop, picture.get());
        win::RECT r { picture->Width() + 4, textTop, Width(), Height() };
        win::DrawTextA(dc, caption, -1, &r, win::DT_SINGLELINE);
    } else {
        canvas->Draw(Width() - picture->Width() - 1, pictureTop, picture.get());
        win::RECT r { 0, textTop, Width() - (picture->Width() + 4), Height() };
        win::DrawTextA(dc, caption, -1, &r, win::DT_SINGLELINE | win::DT_RIGHT);
    }
    if (NeedDrawFocus()) {
        canvas->Brush()->SetStyle(vcl::bsSolid);
        // The focus rectangle surrounds the caption area, is two pixels taller than the text, and
        // ends at the picture side.
        const win::RECT focus = rightToLeft
            ? win::RECT { 0, textTop, Width() - picture->Width() - 2, textTop + textHeight + 2 }
            : win::RECT { picture->Width() + 3, textTop, Width(), textTop + textHeight + 2 };
        canvas->DrawFocusRect(focus);
    }
    // The finished frame is copied in a single draw, so the screen never shows it half built.
    Canvas()->Draw(0, 0, buffer.get());
}

// ---- TsuiRadioButton ----------------------------------------------------------------------------

TsuiRadioButton::TsuiRadioButton(vcl::TComponent* owner)
    : TsuiCheckBox(owner)
{
    // A radio button keeps double clicks, because a second click cannot unchoose it anyway.
    vcl::TControlStyle style = ControlStyle();
    style.Include(vcl::csDoubleClicks);
    SetControlStyle(style);
}

void TsuiRadioButton::Publish(vcl::TPublisher<TsuiRadioButton>& p)
{
    p.Property("GroupIndex", &TsuiRadioButton::GroupIndex, &TsuiRadioButton::SetGroupIndex);
}

void TsuiRadioButton::CheckStateChanged()
{
    // Only the button that becomes chosen clears its group and raises OnClick. Unchecking,
    // including by UnCheckGroup, raises nothing.
    if (!Checked())
        return;
    UnCheckGroup();
    TsuiCheckBox::CheckStateChanged();
}

void TsuiRadioButton::DoClick()
{
    // Clicking a chosen radio button changes nothing.
    if (!Checked())
        SetChecked(true);
}

void TsuiRadioButton::UnCheckGroup()
{
    vcl::TWinControl* parent = Parent();
    if (!parent)
        return;
    // Each SetChecked(false) reaches CheckStateChanged, which returns at once for an unchecked
    // button. So clearing the group does not recurse and raises no further OnClick.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* other = dynamic_cast<TsuiRadioButton*>(parent->Controls(i));
        if (other && other != this && other->GroupIndex() == groupIndex_)
            other->SetChecked(false);
    }
}

void TsuiRadioButton::Dispatch(vcl::TMessage& m)
{
    TsuiCheckBox::Dispatch(m);
    if (m.Msg != win::WM_SETFOCUS)
        return;
    // Arrow keys inside a radio group move the focus from button to button; the button that
    // gets it is chosen.
    const win::HWND from(static_cast<uintptr_t>(m.WParam));
    if (!from || !HandleAllocated() || from == WindowHandle())
        return;
    char name[64] = {};
    // Only focus that arrives from a window of class TsuiRadioGroupButton clicks the button. The
    // class name is read into 64 bytes, so a longer name is cut short and never matches.
    if (win::GetClassName(from, name, sizeof name) > 0 && std::string_view(name) == "TsuiRadioGroupButton")
        Click();
}

void RegisterSUICheckBoxClasses()
{
    // Makes both classes known to form resources, so they can be created by name.
    vcl::RegisterClasses({ TsuiCheckBox::StaticClass(), TsuiRadioButton::StaticClass() });
}

} // namespace skin
