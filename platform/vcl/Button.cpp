/*
 * Matches '&' accelerators in captions and implements push-button behaviour over the standard
 * BUTTON class. TButtonControl gives the native window the control's font, keeps a focusing mouse
 * press from counting as a click, and answers colour messages with a brush in the control's
 * colours. TCustomButton turns CN_COMMAND, dialog keys and accelerator characters into Click,
 * which hands its ModalResult to the parent form. Which button Enter clicks is kept in active_:
 * CreateWnd sets it from default_, and every CM_FOCUSCHANGED recomputes it from the focused
 * control.
 */
#include "platform/vcl/Button.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/stdwin/ButtonWindow.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "platform/rtl/Utf8.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TButtonControl)
VCL_IMPLEMENT_CLASS(TCustomButton)
VCL_IMPLEMENT_CLASS(TButton)

bool IsAccel(win::WPARAM key, const std::string& caption)
{
    // The loop stops one short of the end, so a trailing '&' marks nothing. In "Save && &Quit",
    // the pair is skipped and Q is matched.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        // The marked character is a whole UTF-8 sequence: "&Öffnen" answers ö as well as Ö.
        size_t pos = i + 1;
        // Only the first single '&' counts: the function returns after decoding it, whether or not
        // it matches.
        const char32_t hot = rtl::DecodeChar(caption, pos);
        // A zero key never matches. Both sides are lower-cased, so 'q' and 'Q' both fire "&Quit".
        return key != 0 && rtl::CharLower(static_cast<char32_t>(key)) == rtl::CharLower(hot);
    }
    return false;
}

// ---- TButtonControl

TButtonControl::TButtonControl(TComponent* owner)
    : TWinControl(owner)
{
}

TButtonControl::~TButtonControl() = default;

void TButtonControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // lParam 0 asks for no redraw, since the new window has not been painted yet.
    win::SendMessage(handle_, win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 0);
}

void TButtonControl::WndProc(TMessage& m)
{
    if ((m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK) && !Focused() && CanFocus()) {
        // SetFocus can run handlers that destroy this control. The weak link detects that, and the
        // message is then dropped instead of touching a freed object.
        TWeakLink<TControl> self(this);
        clicksDisabled_ = true;
        SetFocus();
        if (!self)
            return;
        clicksDisabled_ = false;
    }
    TWinControl::WndProc(m);
}

void TButtonControl::Dispatch(TMessage& m)
{
    if (DispatchToStandardClassFirst(m))
        return;
    switch (m.Msg) {
    case CM_FONTCHANGED:
        TWinControl::Dispatch(m);
        if (HandleAllocated())
            win::SendMessage(handle_, win::WM_SETFONT, static_cast<win::WPARAM>(Font()->Handle().raw()), 1);
        return;
    case CM_TEXTCHANGED:
    case CM_COLORCHANGED:
        TWinControl::Dispatch(m);
        Invalidate();
        return;
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSTATIC: {
        // Check boxes and radio buttons show the control's colour and font colour.
        m.Result = colorBrush_.Answer(win::HDC(static_cast<uintptr_t>(m.WParam)), Color(), Font()->Color());
        return;
    }
    default:
        TWinControl::Dispatch(m);
    }
}

// ---- TCustomButton

TCustomButton::TCustomButton(TComponent* owner)
    : TButtonControl(owner)
{
    SetControlStyle(TControlStyle { csSetCaption, csDoubleClicks, csOpaque });
    // Only the size changes to 75 by 25; the position stays where it is.
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

void TCustomButton::Publish(TPublisher<TCustomButton>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Default(false);
    p.Property("Default", &TCustomButton::Default, &TCustomButton::SetDefault).Default(false);
    p.Property("ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult).Default(mrNone);
}

void TCustomButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    CreateSubClass(params, win::WC_BUTTON);
    // A button that is default at creation gets the thick default frame from the start.
    params.Style |= win::WS_TABSTOP | (default_ ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON);
}

void TCustomButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    // A freshly made window has no focus information yet, so it is active exactly when it is the
    // default button.
    active_ = default_;
}

void TCustomButton::SetButtonStyle(bool isDefault)
{
    if (!HandleAllocated())
        return;
    const auto style = static_cast<win::DWORD>(win::GetWindowLong(handle_, win::GWL_STYLE));
    const win::DWORD want = isDefault ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
    // BM_SETSTYLE is sent only when the type bits differ, so the button is not redrawn needlessly;
    // lParam 1 asks for a redraw.
    if ((style & win::BS_TYPEMASK) != want)
        win::SendMessage(handle_, win::BM_SETSTYLE, want, 1);
}

void TCustomButton::SetDefault(bool value)
{
    if (value == default_)
        return;
    default_ = value;
    // Without a window, nothing is shown yet, and CreateWnd later sets active_ from default_.
    if (!HandleAllocated())
        return;
    // Let every button of the form work out again which one Enter clicks.
    if (TCustomForm* form = GetParentForm())
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<win::LPARAM>(form->ActiveControl()));
    else
        active_ = default_;
}

void TCustomButton::Click()
{
    // The form's modal result is set before the base Click runs.
    if (TCustomForm* form = GetParentForm())
        form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TCustomButton::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CN_COMMAND:
        // Only BN_CLICKED in the high word clicks. Other notifications are swallowed without
        // reaching the base class.
        if (win::HIWORD(m.WParam) == win::BN_CLICKED)
            Click();
        return;
    case CM_DIALOGKEY:
        if (((m.WParam == win::VK_RETURN && active_) || (m.WParam == win::VK_ESCAPE && cancel_))
            && KeyDataToShiftState(m.LParam).Empty() && CanFocus()) {
            Click();
            m.Result = 1;
            return;
        }
        TButtonControl::Dispatch(m);
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(m.WParam, Caption()) && CanFocus()) {
            Click();
            m.Result = 1;
            return;
        }
        TButtonControl::Dispatch(m);
        return;
    case CM_FOCUSCHANGED: {
        auto* focused = reinterpret_cast<TWinControl*>(m.LParam);
        // If focus moves to this button, active_ is true; to another button, false; to any other
        // control or none, it falls back to default_.
        active_ = dynamic_cast<TCustomButton*>(focused) ? focused == this : default_;
        SetButtonStyle(active_);
        TButtonControl::Dispatch(m);
        return;
    }
    default:
        TButtonControl::Dispatch(m);
    }
}

} // namespace vcl
