/*
 * Shows a hint window that clamps its position to the work area of its monitor and takes a topmost
 * style, a shadow and, by default, no border. When the system's tooltip settings allow, it slides
 * or fades in through the window system's AnimateWindow. ActivateHint drives the flow: it sets the
 * caption and the bounds through the clamped SetBounds and makes the handle. It then picks a style
 * with GetAnimationStyle, animates short texts and shows the window. With the standard flag set,
 * ActivateHint, CreateParams and Dispatch fall through to the framework's behaviour.
 */
#include "lookandfeel/cxHintWindow.h"

#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxOSFlags.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Layered.h"
#include "platform/base/Modules.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxBaseHintWindow)

namespace {

using TAnimateWindowFn = win::BOOL (*)(win::HWND, win::DWORD, win::DWORD);

// The window system's AnimateWindow where it offers one (looked up by name at each hint: a
// system without it shows hints at once).
TAnimateWindowFn HintAnimateWindow()
{
    const win::HMODULE user = win::GetModuleHandle("user32");
    return user ? win::GetProcAs<TAnimateWindowFn>(user, "AnimateWindow") : nullptr;
}

bool HintSetting(win::UINT action)
{
    win::BOOL on = win::FALSE;
    // A failed query counts as off, just as a setting the system reports as false does.
    return win::SystemParametersInfo(action, 0, &on, 0) && on;
}

// Shorter than the limit in characters, not bytes: a hint in another script animates as one in
// ASCII of the same length does.
bool IsShortHint(const std::string& text)
{
    int count = 0;
    // Counting stops at the limit, so a long text is not walked to its end: a 150-character hint
    // stops at 100 and gives false.
    for (size_t pos = 0; pos < text.size() && count < cxHintAnimationTextLimit;
         pos = rtl::CharNext(text, pos))
        ++count;
    return count < cxHintAnimationTextLimit;
}

} // namespace

win::DWORD cxHintAnimationFlag(TcxHintAnimationStyle style)
{
    switch (style) {
    case cxhaSlideFromLeft:
        return win::AW_HOR_POSITIVE;
    case cxhaSlideFromRight:
        return win::AW_HOR_NEGATIVE;
    case cxhaSlideDownward:
        return win::AW_VER_POSITIVE;
    case cxhaSlideUpward:
        return win::AW_VER_NEGATIVE;
    case cxhaSlideFromCenter:
        return win::AW_CENTER;
    case cxhaHide:
        return win::AW_HIDE;
    case cxhaFadeIn:
        return win::AW_BLEND;
    case cxhaActivate:
    case cxhaAuto:
    case cxhaNone:
        break;
    }
    // In ActivateHint, Auto never reaches here because GetAnimationStyle resolves it, and None
    // skips the animation call.
    return win::AW_ACTIVATE;
}

TcxBaseHintWindow::TcxBaseHintWindow(vcl::TComponent* owner)
    : vcl::THintWindow(owner)
{
}

TcxHintAnimationStyle TcxBaseHintWindow::GetAnimationStyle() const
{
    // The system switch wins over the property: with tooltip animation off, even an explicit style
    // gives cxhaNone.
    if (animationStyle_ == cxhaNone || !HintSetting(win::SPI_GETTOOLTIPANIMATION))
        return cxhaNone;
    if (animationStyle_ != cxhaAuto)
        return animationStyle_;
    return HintSetting(win::SPI_GETTOOLTIPFADE) ? cxhaFadeIn : cxhaSlideDownward;
}

void TcxBaseHintWindow::ActivateHint(win::RECT rect, const std::string& hint)
{
    if (standard_) {
        vcl::THintWindow::ActivateHint(rect, hint);
        return;
    }
    SetCaption(hint);
    // The bounds the framework keeps are those of the window, kept inside the work area.
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // The handle must exist before the region and animation calls, which act on it.
    HandleNeeded();
    if (IsWinXP())
        EnableRegion();
    if (IsShortHint(hint)) {
        if (const TAnimateWindowFn animate = HintAnimateWindow()) {
            const TcxHintAnimationStyle style = GetAnimationStyle();
            if (style != cxhaNone) {
                // Before XP the region is dropped for the animation and restored after it; on XP
                // it was set once above.
                if (!IsWinXP())
                    DisableRegion();
                // A negative delay becomes 0 ms, and the style's flag is always combined with the
                // slide flag.
                animate(Handle(), static_cast<win::DWORD>(std::max(animationDelay_, 0)),
                    cxHintAnimationFlag(style) | win::AW_SLIDE);
            }
        }
    }
    if (!IsWinXP())
        EnableRegion();
    Show();
    Invalidate();
}

void TcxBaseHintWindow::SetBounds(int left, int top, int width, int height)
{
    const win::RECT area = GetDesktopWorkArea(win::POINT { left, top });
    // Work area 0..1920, left 1900, width 100 gives min(1900, 1820) = 1820; for a window wider
    // than the area, max is applied last, so it starts at area.left.
    left = std::max(std::min<int>(left, area.right - width), static_cast<int>(area.left));
    top = std::max(std::min<int>(top, area.bottom - height), static_cast<int>(area.top));
    vcl::THintWindow::SetBounds(left, top, width, height);
}

void TcxBaseHintWindow::DisableRegion()
{
    if (HandleAllocated())
        win::SetWindowRgn(Handle(), win::HRGN(), win::TRUE);
}

void TcxBaseHintWindow::EnableRegion() { }

void TcxBaseHintWindow::Show()
{
    // Shown without activation, so the window that has focus keeps it.
    win::ShowWindow(Handle(), win::SW_SHOWNOACTIVATE);
}

void TcxBaseHintWindow::CreateParams(vcl::TCreateParams& params)
{
    vcl::THintWindow::CreateParams(params);
    if (standard_)
        return;
    if (!border_)
        params.Style &= ~win::WS_BORDER;
    if (IsWinXP())
        params.WindowClassStyle |= win::CS_DROPSHADOW;
    params.ExStyle |= win::WS_EX_TOPMOST;
}

void TcxBaseHintWindow::Dispatch(vcl::TMessage& m)
{
    // Reporting the message as handled with result 1 skips the erase and leaves the whole
    // background to painting.
    if (m.Msg == win::WM_ERASEBKGND && !eraseBackground_ && !standard_) {
        m.Result = 1;
        return;
    }
    vcl::THintWindow::Dispatch(m);
}

} // namespace lookandfeel
