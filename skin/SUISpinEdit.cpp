/*
 * Provides a numeric edit box with a pair of up and down arrow buttons at its right edge.
 * TsuiSpinButtons holds the two TsuiArrowButton children, splits its height between them, and
 * turns clicks, held presses and arrow keys into OnUpClick or OnDownClick. TsuiSpinEdit owns one
 * TsuiSpinButtons and steps its text's value by Increment on those events or on its own arrow
 * keys. The value is clamped to MinValue..MaxValue when it is set and when focus leaves. The
 * edit's text rectangle is narrowed so that text never runs under the buttons, and typed keys are
 * limited to digits, minus and control characters.
 */
#include "skin/SUISpinEdit.h"

#include "platform/rtl/NumConv.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Sound.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "skin/SUISmallButtons.h"
#include "skin/SUIMgr.h"

#include <algorithm>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiSpinButtons)
VCL_IMPLEMENT_CLASS(TsuiSpinEdit)

namespace {

// The repeat interval of a held arrow button.
constexpr int kRepeatInterval = 400;

} // namespace

// ---- TsuiSpinButtons
// ----------------------------------------------------------------------------

TsuiSpinButtons::TsuiSpinButtons(vcl::TComponent* owner)
    : vcl::TWinControl(owner)
{
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csAcceptsControls);
    style.Exclude(vcl::csSetCaption);
    style.Include(vcl::csFramed);
    // Not opaque: see-through button pictures show the container's own colour behind them, which
    // it erases only when it is not marked as painting all of itself.
    style.Exclude(vcl::csOpaque);
    SetControlStyle(style);
    // Each button's click and its held-press repeat both go to ButtonClick, which tells the two
    // buttons apart by sender.
    auto make = [this](TsuiArrowButtonType arrow) {
        auto* button = vcl::Create<TsuiArrowButton>(this);
        button->SetArrow(arrow);
        button->SetTabStop(false);
        button->OnClick = [this](rtl::TObject* sender) { ButtonClick(sender); };
        button->OnMouseContinuouslyDown = button->OnClick;
        button->SetMouseContinuouslyDownInterval(kRepeatInterval);
        button->SetVisible(true);
        button->SetEnabled(true);
        button->SetParent(this);
        return button;
    };
    up_ = make(suiUp);
    down_ = make(suiDown);
    // Goes through the overridden SetBounds, so AdjustSize lays out the buttons at once.
    SetBounds(Left(), Top(), 20, 25);
}

void TsuiSpinButtons::Publish(vcl::TPublisher<TsuiSpinButtons>& p)
{
    p.Property("FileTheme", &TsuiSpinButtons::FileTheme, &TsuiSpinButtons::SetFileTheme);
    p.Property("UIStyle", &TsuiSpinButtons::UIStyle, &TsuiSpinButtons::SetUIStyle);
}

TsuiUIStyle TsuiSpinButtons::UIStyle() const
{
    // Style and theme are read from the up button, since the setters change both buttons together.
    return up_ ? up_->UIStyle() : DeepBlue;
}

void TsuiSpinButtons::SetUIStyle(TsuiUIStyle value)
{
    if (up_)
        up_->SetUIStyle(value);
    if (down_)
        down_->SetUIStyle(value);
}

TsuiFileTheme* TsuiSpinButtons::FileTheme() const
{
    return up_ ? up_->FileTheme() : nullptr;
}

void TsuiSpinButtons::SetFileTheme(TsuiFileTheme* value)
{
    if (up_)
        up_->SetFileTheme(value);
    if (down_)
        down_->SetFileTheme(value);
    SetUIStyle(UIStyle());
}

void TsuiSpinButtons::AdjustSize(int& width, int& height)
{
    // Skipped while loading from a stream; Loaded applies it afterwards.
    if (!up_ || !down_ || ComponentState().Contains(vcl::csLoading))
        return;
    // The width is at least 15. For the height, 25 gives the up button 13 pixels from 0 and the
    // down button 13 pixels from 12, so the two overlap by one pixel.
    width = std::max(width, 15);
    up_->SetBounds(0, 0, width, height / 2 + 1);
    down_->SetBounds(0, up_->Height() - 1, width, height - up_->Height() + 1);
}

void TsuiSpinButtons::SetBounds(int left, int top, int width, int height)
{
    AdjustSize(width, height);
    vcl::TWinControl::SetBounds(left, top, width, height);
}

void TsuiSpinButtons::Loaded()
{
    vcl::TWinControl::Loaded();
    int width = Width(), height = Height();
    AdjustSize(width, height);
    // The base SetBounds is called directly, because AdjustSize has already run on these values.
    if (width != Width() || height != Height())
        vcl::TWinControl::SetBounds(Left(), Top(), width, height);
}

void TsuiSpinButtons::Dispatch(vcl::TMessage& m)
{
    vcl::TWinControl::Dispatch(m);
    if (m.Msg != win::WM_SIZE)
        return;
    int width = Width(), height = Height();
    AdjustSize(width, height);
    // A size reached without going through the override is corrected here, and only a changed size
    // is applied.
    if (width != Width() || height != Height())
        vcl::TWinControl::SetBounds(Left(), Top(), width, height);
}

void TsuiSpinButtons::ButtonClick(rtl::TObject* sender)
{
    // Any sender other than the up button counts as the down button.
    if (sender == up_) {
        if (OnUpClick)
            OnUpClick(this);
    } else if (OnDownClick) {
        OnDownClick(this);
    }
}

void TsuiSpinButtons::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    // The arrow keys click the matching button and so fire the same handlers as the mouse; the
    // base still receives the key afterwards.
    if (key == win::VK_UP && up_)
        up_->Click();
    else if (key == win::VK_DOWN && down_)
        down_->Click();
    vcl::TWinControl::KeyDown(key, shift);
}

// ---- TsuiSpinEdit
// -------------------------------------------------------------------------------

TsuiSpinEdit::TsuiSpinEdit(vcl::TComponent* owner)
    : TsuiEdit(owner)
{
    // Owned by the edit, so the form resource does not stream them as a child of
    // its own.
    buttons_ = vcl::Create<TsuiSpinButtons>(this);
    // Initial size; PlaceButtons later moves the buttons to the right edge and sets their height.
    buttons_->SetBounds(0, 0, 15, 20);
    buttons_->SetVisible(true);
    buttons_->SetParent(this);
    buttons_->OnUpClick = [this](rtl::TObject* sender) { UpClick(sender); };
    buttons_->OnDownClick = [this](rtl::TObject* sender) { DownClick(sender); };
    // Passes the edit's style and theme to the new buttons, because the earlier call made during
    // base construction found buttons_ still null.
    UIStyleChanged();
    SetText("0");
}

void TsuiSpinEdit::Publish(vcl::TPublisher<TsuiSpinEdit>& p)
{
    p.Property("MinValue", &TsuiSpinEdit::MinValue, &TsuiSpinEdit::SetMinValue);
    p.Property("MaxValue", &TsuiSpinEdit::MaxValue, &TsuiSpinEdit::SetMaxValue);
    p.Property("Increment", &TsuiSpinEdit::Increment, &TsuiSpinEdit::SetIncrement);
    p.Property("Value", &TsuiSpinEdit::Value, &TsuiSpinEdit::SetValue);
    p.Property("EditorEnabled", &TsuiSpinEdit::EditorEnabled, &TsuiSpinEdit::SetEditorEnabled);
}

int TsuiSpinEdit::Value() const
{
    int32_t value = 0;
    // Text that is not an integer, such as an empty box or a lone minus sign, reads as MinValue.
    return rtl::TryStrToInt(GetText(), value) ? value : minValue_;
}

void TsuiSpinEdit::SetValue(int value)
{
    SetText(rtl::IntToStr(CheckValue(value)));
}

int TsuiSpinEdit::CheckValue(int value) const
{
    // Equal bounds mean no limit, so any value passes unchanged. Otherwise, with bounds 0..10, 12
    // gives 10 and -3 gives 0.
    if (maxValue_ == minValue_)
        return value;
    if (value < minValue_)
        return minValue_;
    if (value > maxValue_)
        return maxValue_;
    return value;
}

void TsuiSpinEdit::UpClick(rtl::TObject*)
{
    // A read-only box beeps instead of stepping. Otherwise the sum is taken in 64 bits and held to
    // the int range before SetValue clamps it to the bounds; for example, INT32_MAX plus 1 stays
    // INT32_MAX.
    if (ReadOnly())
        win::MessageBeep(0);
    else
        SetValue(static_cast<int>(std::clamp<int64_t>(int64_t(Value()) + increment_, INT32_MIN, INT32_MAX)));
}

void TsuiSpinEdit::DownClick(rtl::TObject*)
{
    // The mirror of UpClick, with the increment subtracted.
    if (ReadOnly())
        win::MessageBeep(0);
    else
        SetValue(static_cast<int>(std::clamp<int64_t>(int64_t(Value()) - increment_, INT32_MIN, INT32_MAX)));
}

bool TsuiSpinEdit::IsValidChar(char key) const
{
    const auto c = static_cast<unsigned char>(key);
    // Control characters other than carriage return pass, so keys such as backspace and Ctrl+C
    // still reach the edit, while Enter is dropped with a beep.
    const bool control = c < 32 && c != '\r';
    if (!editorEnabled_)
        return control && c != '\b';
    return key == '-' || (key >= '0' && key <= '9') || control;
}

void TsuiSpinEdit::KeyPress(char& key)
{
    if (!IsValidChar(key)) {
        // A rejected key is cleared, so the base edit never sees it.
        key = 0;
        win::MessageBeep(0);
    }
    if (key != 0)
        TsuiEdit::KeyPress(key);
}

void TsuiSpinEdit::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    // The up and down arrows step the value, and the key still goes to the base edit afterwards.
    if (key == win::VK_UP)
        UpClick(this);
    else if (key == win::VK_DOWN)
        DownClick(this);
    TsuiEdit::KeyDown(key, shift);
}

void TsuiSpinEdit::UIStyleChanged()
{
    if (!buttons_)
        return; // still being built
    buttons_->SetUIStyle(UIStyle());
    buttons_->SetFileTheme(FileTheme());
}

void TsuiSpinEdit::CreateParams(vcl::TCreateParams& params)
{
    TsuiEdit::CreateParams(params);
    // Multi-line, so that the editing rectangle can leave room for the buttons.
    params.Style |= win::WS_CLIPCHILDREN | win::ES_MULTILINE;
}

void TsuiSpinEdit::CreateWnd()
{
    TsuiEdit::CreateWnd();
    // The edit rectangle can be set only once the window exists, so it is applied again on every
    // window creation.
    SetEditRect();
}

void TsuiSpinEdit::SetEditRect()
{
    if (!HandleAllocated() || !buttons_)
        return;
    // Leaves the buttons' width plus 2 pixels free on the right of the text.
    win::RECT r { 0, 0, ClientWidth() - buttons_->Width() - 2, ClientHeight() + 1 };
    // EM_SETRECTNP sets the formatting rectangle without redrawing the control.
    win::SendMessage(Handle(), win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&r));
}

void TsuiSpinEdit::PlaceButtons()
{
    if (!buttons_)
        return;
    // The buttons sit 4 pixels in from the right edge and are as tall as the edit less 4, never
    // negative; for example, a 100-by-24 edit with 15-pixel buttons puts them at x 81, 20 pixels
    // tall.
    buttons_->SetBounds(Width() - buttons_->Width() - 4, 0, buttons_->Width(), std::max(0, Height() - 4));
    SetEditRect();
}

void TsuiSpinEdit::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_SIZE:
        TsuiEdit::Dispatch(m);
        PlaceButtons();
        return;
    case vcl::CM_ENTER:
        // Selects all the text on entry unless the left mouse button is down, so a click into the
        // box places the caret instead.
        if (AutoSelect() && !(win::GetKeyState(win::VK_LBUTTON) & 0x8000))
            SelectAll();
        TsuiEdit::Dispatch(m);
        return;
    case vcl::CM_EXIT: {
        TsuiEdit::Dispatch(m);
        // An out-of-range value is clamped when focus leaves; for example, a typed 50 with
        // MaxValue 10 becomes 10.
        const int value = Value();
        if (CheckValue(value) != value)
            SetValue(value);
        return;
    }
    case win::WM_CUT:
    case win::WM_PASTE:
        // Cut and paste are dropped while the text may not be changed.
        if (editorEnabled_ && !ReadOnly())
            TsuiEdit::Dispatch(m);
        return;
    default:
        TsuiEdit::Dispatch(m);
    }
}

void RegisterSUISpinEditClasses()
{
    // Registers both classes by name, so streamed forms can create them.
    vcl::RegisterClasses({ TsuiSpinButtons::StaticClass(), TsuiSpinEdit::StaticClass() });
}

} // namespace skin
