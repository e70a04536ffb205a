/*
 * Shows an item's hint in a popup window that cannot be activated. CreateParams makes it a
 * disabled, topmost tool popup, and the hit test lets the mouse through. ActivateHint sets the
 * font and colours, measures the wrapped text, sizes the window, places it with HintWindowBounds
 * and shows it without activation. Paint draws a raised frame and the text inside it.
 */
#include "bars/dxBarHintWindow.h"

#include "bars/dxBarManager.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Font.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace bars {

namespace {

// The hint stands this far above the point when it does not fit below it: the point is 20
// pixels below the pointer, so the hint's bottom meets the pointer.
constexpr int kPointerGap = 20;
// The frame and the text's margin, together, on each axis.
constexpr int kMargin = 6;

} // namespace

VCL_IMPLEMENT_CLASS(TdxBarHintWindow)

TdxBarHintWindow::TdxBarHintWindow(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    // The window starts hidden and is shown only by ActivateHint.
    TControl::SetVisible(false);
    SetColor(vcl::clInfoBk);
    // A clear brush draws the text without filling its background; the control's colour shows
    // behind it.
    Canvas()->Brush()->SetStyle(vcl::bsClear);
}

void TdxBarHintWindow::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    // WS_DISABLED keeps keyboard and mouse input from the window; CS_SAVEBITS has the system save
    // what the popup covers.
    params.Style = win::WS_POPUP | win::WS_DISABLED;
    params.WindowClassStyle |= win::CS_SAVEBITS;
    params.ExStyle = win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST;
}

void TdxBarHintWindow::Dispatch(vcl::TMessage& m)
{
    if (m.Msg == win::WM_NCHITTEST) {
        // HTTRANSPARENT sends mouse input to the window underneath.
        m.Result = win::HTTRANSPARENT;
        return;
    }
    vcl::TCustomControl::Dispatch(m);
}

win::RECT HintWindowBounds(const win::POINT& p, const win::SIZE& size, const win::RECT& workArea)
{
    win::POINT at = p;
    // Example: work area (0,0)-(1920,1040), size 200×50, p = (1800,1010). x becomes 1920-200 =
    // 1720, y becomes 1010-50-20 = 940, and the result is (1720,940)-(1920,990).
    if (at.x + size.cx > workArea.right)
        at.x = workArea.right - size.cx;
    if (at.y + size.cy > workArea.bottom)
        at.y = p.y - size.cy - kPointerGap;
    // The left and top clamps run last, so they win when the hint is larger than the work area.
    if (at.x < workArea.left)
        at.x = workArea.left;
    if (at.y < workArea.top)
        at.y = workArea.top;
    return { at.x, at.y, at.x + size.cx, at.y + size.cy };
}

void TdxBarHintWindow::ActivateHint(const win::POINT& p, const std::string& text, TdxBarManager* manager)
{
    SetCaption(text);
    vcl::TFont* font = Canvas()->Font();
    if (manager && !manager->UseSystemFont()) {
        font->Assign(manager->Font());
    } else if (manager) {
        win::NONCLIENTMETRICS metrics;
        metrics.cbSize = sizeof metrics;
        if (win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font->SetHandle(win::CreateFontIndirect(&metrics.lfStatusFont));
        else
            font->SetSize(8);
    }
    if (vcl::Screen())
        font->SetColor(vcl::Screen()->HintFont()->Color());
    if (vcl::TApplication* application = vcl::Application())
        SetColor(application->HintColor());

    const win::RECT workArea = lookandfeel::GetDesktopWorkArea(p);
    // With DT_CALCRECT the text is measured, not drawn: r comes back holding the right and bottom
    // of the text wrapped at the work area's width.
    win::RECT r { 0, 0, workArea.right - workArea.left, 0 };
    lookandfeel::cxDrawText(
        Canvas()->Handle(), text, r, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX, -1);
    // Example: text measuring 120×26 gives a window of 126×32.
    SetWidth(r.right + kMargin);
    SetHeight(r.bottom + kMargin);
    r = HintWindowBounds(p, { Width(), Height() }, workArea);

    // The window is invalidated so the new text is painted. SWP_NOSIZE keeps the size set above,
    // and SWP_NOACTIVATE leaves the focus where it is.
    win::InvalidateRect(Handle(), nullptr, true);
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, r.left, r.top, 0, 0,
        win::SWP_NOSIZE | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
}

void TdxBarHintWindow::Paint()
{
    win::RECT r = ClientRect();
    win::DrawEdge(Canvas()->Handle(), &r, win::BDR_RAISEDOUTER, win::BF_RECT);
    // The text starts inside the one-pixel frame, 2 more pixels in from the left and the top.
    win::InflateRect(&r, -1, -1);
    r.left += 2;
    r.top += 2;
    lookandfeel::cxDrawText(
        Canvas()->Handle(), Caption(), r, win::DT_WORDBREAK | win::DT_NOCLIP | win::DT_NOPREFIX, -1);
}

} // namespace bars
