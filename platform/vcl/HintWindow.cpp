#include "platform/vcl/HintWindow.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(THintWindow)

std::string GetShortHint(const std::string& hint)
{
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint)
{
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

THintWindow::THintWindow(TComponent* owner)
    : TCustomControl(owner)
{
    TControl::SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style = win::WS_POPUP | win::WS_BORDER;
    params.ExStyle |= win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE;
    params.WndParent = win::HWND();
}

win::RECT THintWindow::CalcHintRect(int maxWidth, const std::string& hint)
{
    win::RECT r { 0, 0, maxWidth, 0 };
    const win::HDC dc = Canvas()->Handle();
    if (dc) {
        Canvas()->SetFont(Font());
        win::DrawText(Canvas()->Handle(), hint.c_str(), static_cast<int>(hint.size()), &r,
            win::DT_CALCRECT | win::DT_LEFT | win::DT_WORDBREAK | win::DT_NOPREFIX);
    }
    // A border and a little room around the text.
    r.right += 6;
    r.bottom += 2;
    return r;
}

void THintWindow::ActivateHint(win::RECT rect, const std::string& hint)
{
    active_ = true;
    SetCaption(hint);
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ReleaseHandle()
{
    active_ = false;
    if (HandleAllocated())
        win::ShowWindow(handle_, win::SW_HIDE);
}

void THintWindow::Paint()
{
    win::RECT r = ClientRect();
    r.left += 2;
    r.top += 1;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    Canvas()->SetFont(Font());
    const std::string text = Caption();
    win::SetBkMode(Canvas()->Handle(), win::TRANSPARENT);
    win::DrawText(Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
        win::DT_LEFT | win::DT_WORDBREAK | win::DT_NOPREFIX);
}

} // namespace vcl
