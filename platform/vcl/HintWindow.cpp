/*
 * A hint pop-up. CalcHintRect measures the text, ActivateHint shows the window at a screen
 * rectangle kept on the desktop, and ReleaseHandle hides it again; Active tells which of the last
 * two ran. The window is an ownerless, topmost, non-activating tool window that mouse hits pass
 * through, and it paints its caption as the hint text.
 */
#include "platform/vcl/HintWindow.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(THintWindow)

std::string GetShortHint(const std::string& hint)
{
    // "Save|Saves the file" splits into "Save" and "Saves the file". Without a bar, both functions
    // return the whole hint.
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
    // Created hidden; only ActivateHint shows it.
    TControl::SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Assigned, not ORed, so the base class's styles are replaced by a bordered popup.
    params.Style = win::WS_POPUP | win::WS_BORDER;
    params.ExStyle |= win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE;
    params.WindowClassStyle |= win::CS_SAVEBITS;
    // With no parent window the hint is top-level and can lie outside any form.
    params.WndParent = win::HWND();
}

win::RECT THintWindow::CalcHintRect(int maxWidth, const std::string& hint)
{
    win::RECT r { 0, 0, maxWidth, 0 };
    Canvas()->SetFont(Font());
    // DT_CALCRECT only measures: it grows right and bottom to the extent of the wrapped text
    // without drawing anything.
    win::DrawText(Canvas()->Handle(), hint, -1, &r,
        win::DT_CALCRECT | win::DT_LEFT | win::DT_WORDBREAK | win::DT_NOPREFIX);
    // The border and a little room around the text.
    r.right += 6;
    r.bottom += 2;
    return r;
}

void THintWindow::ActivateHint(win::RECT rect, const std::string& hint)
{
    active_ = true;
    SetCaption(hint);
    rect.bottom += 4;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // On the desktop: the right and bottom edges first, so that a hint larger than the
    // desktop keeps its left and top edges on it.
    const int dl = win::GetSystemMetrics(win::SM_XVIRTUALSCREEN);
    const int dt = win::GetSystemMetrics(win::SM_YVIRTUALSCREEN);
    const int dr = dl + win::GetSystemMetrics(win::SM_CXVIRTUALSCREEN);
    const int db = dt + win::GetSystemMetrics(win::SM_CYVIRTUALSCREEN);
    // Example with a desktop from 0 to 1920: a 200-wide hint at left 1800 moves to 1720. A
    // 2000-wide hint first goes to -80, and the left clamp below then puts it at 0.
    if (rect.left + w > dr)
        rect.left = dr - w;
    if (rect.top + h > db)
        rect.top = db - h;
    if (rect.left < dl)
        rect.left = dl;
    if (rect.top < dt)
        rect.top = dt;
    SetBounds(rect.left, rect.top, w, h);
    // SWP_NOACTIVATE leaves the focus where it was.
    win::SetWindowPos(
        Handle(), win::HWND_TOPMOST, rect.left, rect.top, w, h, win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ReleaseHandle()
{
    active_ = false;
    // The window is hidden, not destroyed, so the next ActivateHint reuses the handle.
    if (HandleAllocated())
        win::ShowWindow(handle_, win::SW_HIDE);
}

void THintWindow::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCHITTEST:
        // The mouse goes to what lies beneath.
        m.Result = win::HTTRANSPARENT;
        return;
    case win::WM_NCPAINT: {
        // A descendant that takes the border away has no frame to draw, and the window's
        // rectangle is all client area then.
        if (!(static_cast<win::DWORD>(win::GetWindowLong(handle_, win::GWL_STYLE)) & win::WS_BORDER)) {
            TCustomControl::Dispatch(m);
            return;
        }
        // The border lies outside the client area, so it is drawn on the whole window's DC. Result
        // 0 reports the message as handled.
        const win::HDC dc = win::GetWindowDC(handle_);
        win::RECT r { 0, 0, Width(), Height() };
        win::DrawEdge(dc, &r, win::BDR_RAISEDOUTER, win::BF_RECT);
        win::ReleaseDC(handle_, dc);
        m.Result = 0;
        return;
    }
    default:
        TCustomControl::Dispatch(m);
    }
}

void THintWindow::Paint()
{
    win::RECT r = ClientRect();
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
    r.left += 2;
    r.top += 2;
    Canvas()->SetFont(Font());
    // A clear brush lets the text go over the filled background without its own box.
    Canvas()->Brush()->SetStyle(bsClear);
    win::DrawText(Canvas()->Handle(), Caption(), -1, &r, win::DT_LEFT | win::DT_WORDBREAK | win::DT_NOPREFIX);
}

} // namespace vcl
