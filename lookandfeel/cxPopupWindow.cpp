/*
 * Implements a borderless, stay-on-top form that pops up beside an owner rectangle, sizes itself
 * to its controls plus a border, and hides when it loses activation. Popup reads the owner's font,
 * then sizes, positions and shows the window. CalculateSize moves the controls inward by the
 * border width and records each shift. RestoreControlsBounds undoes those shifts before the border
 * changes or before the next measure. Activation messages keep the previously active window's
 * caption looking active while the popup is open.
 */
#include "lookandfeel/cxPopupWindow.h"

#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxGeometry.h"
#include "platform/classes/ClassFactory.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxPopupWindow)

TcxPopupWindow::TcxPopupWindow()
    : vcl::TForm(nullptr, vcl::TCreateNew {})
{
    vcl::TCustomForm::SetBorderStyle(vcl::bsNone);
    SetDefaultMonitor(vcl::dmDesktop);
    SetFormStyle(vcl::fsStayOnTop);
    // canvas_ wraps the form's own canvas and is used for drawing the frame.
    canvas_ = std::make_unique<TcxCanvas>(vcl::TForm::Canvas());
}

TcxPopupWindow::~TcxPopupWindow() = default;

void TcxPopupWindow::SetBorderSpace(int value)
{
    // The recorded shifts used the old border width, so they are undone first; the next
    // CalculateSize shifts the controls again by the new width.
    RestoreControlsBounds();
    borderSpace_ = value;
}

void TcxPopupWindow::SetBorderStyle(TcxPopupBorderStyle value)
{
    RestoreControlsBounds();
    borderStyle_ = value;
}

// Every side gets the same width: 0 for none, 1 for flat and ultra-flat, 2 for 3D.
int TcxPopupWindow::GetFrameWidth(TcxBorder)
{
    switch (borderStyle_) {
    case pbsNone:
        return 0;
    case pbsUltraFlat:
    case pbsFlat:
        return 1;
    case pbs3D:
        return 2;
    }
    return 0;
}

int TcxPopupWindow::GetBorderWidth(TcxBorder border)
{
    // For example, pbs3D with a border space of 3 gives 5 on each side, so GetNCWidth answers 10.
    return GetFrameWidth(border) + borderSpace_;
}

win::RECT TcxPopupWindow::GetClientBounds()
{
    win::RECT r = ClientRect();
    r.left += GetBorderWidth(bLeft);
    r.top += GetBorderWidth(bTop);
    r.right -= GetBorderWidth(bRight);
    r.bottom -= GetBorderWidth(bBottom);
    return r;
}

int TcxPopupWindow::GetNCWidth()
{
    return GetBorderWidth(bLeft) + GetBorderWidth(bRight);
}

int TcxPopupWindow::GetNCHeight()
{
    return GetBorderWidth(bTop) + GetBorderWidth(bBottom);
}

win::RECT TcxPopupWindow::GetOwnerScreenBounds()
{
    // ownerBounds_ is in the client coordinates of ownerParent_; when there is no parent, or it is
    // gone, the bounds are taken as screen coordinates already.
    win::RECT r = ownerBounds_;
    if (vcl::TControl* parent = ownerParent_.Get()) {
        const win::POINT tl = parent->ClientToScreen(win::POINT { r.left, r.top });
        const win::POINT br = parent->ClientToScreen(win::POINT { r.right, r.bottom });
        r = { tl.x, tl.y, br.x, br.y };
    }
    return r;
}

void TcxPopupWindow::InitPopup()
{
    if (vcl::TControl* parent = ownerParent_.Get())
        Font()->Assign(parent->Font());
}

void TcxPopupWindow::RestoreControlsBounds()
{
    // Weak links let a control destroyed since the shift be skipped instead of touched.
    for (const Shifted& s : shifted_)
        if (vcl::TControl* c = s.control.Get())
            c->SetBounds(c->Left() - s.dx, c->Top() - s.dy, c->Width(), c->Height());
    shifted_.clear();
}

void TcxPopupWindow::CalculateSize()
{
    if (!adjustSize_)
        return;
    // Measured and shifted from where the controls were put, not from an earlier shift.
    RestoreControlsBounds();
    const int dx = GetBorderWidth(bLeft), dy = GetBorderWidth(bTop);
    int maxRight = 0, maxBottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        vcl::TControl* c = Controls(i);
        // Extents are measured at the unshifted positions, so the borders are added only once
        // below.
        maxRight = std::max(maxRight, c->Left() + c->Width());
        maxBottom = std::max(maxBottom, c->Top() + c->Height());
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
        shifted_.push_back({ vcl::TWeakLink<vcl::TControl>(c), dx, dy });
    }
    if (maxRight != 0 || ControlCount() == 0)
        SetWidth(GetBorderWidth(bLeft) + maxRight + GetBorderWidth(bRight));
    if (maxBottom != 0 || ControlCount() == 0)
        SetHeight(GetBorderWidth(bTop) + maxBottom + GetBorderWidth(bBottom));
}

win::POINT TcxPopupWindow::CalculatePosition()
{
    TcxPopupAlignHorz horz = alignHorz_;
    TcxPopupAlignVert vert = alignVert_;
    const win::RECT ob = GetOwnerScreenBounds();
    const int w = Width(), h = Height();
    win::POINT p {};
    // Centred axes are set once here and are never touched by place or by flipping.
    if (horz == pahCenter)
        p.x = (ob.left + ob.right - w) / 2;
    if (vert == pavCenter)
        p.y = (ob.top + ob.bottom - h) / 2;

    // In the horizontal direction the popup sits beside the owner and the vertical alignment lines
    // up edges; in the vertical direction it sits above or below and the horizontal alignment
    // lines up edges.
    auto place = [&] {
        const bool beside = direction_ == pdHorizontal;
        if (horz == pahLeft)
            p.x = beside ? ob.left - w : ob.left;
        else if (horz == pahRight)
            p.x = beside ? ob.right : ob.right - w;
        if (vert == pavTop)
            p.y = beside ? ob.top : ob.top - h;
        else if (vert == pavBottom)
            p.y = beside ? ob.bottom - h : ob.bottom;
    };
    place();

    const win::RECT wa = GetDesktopWorkArea(p);
    bool flipped = false;
    if (direction_ == pdHorizontal) {
        // A flip happens only along the direction axis, only on overflow, and only when the other
        // side has more room. For example, an owner spanning y 200 to 220 with h 150 and a
        // work-area bottom of 300 overflows at 370, finds 200 above against 80 below, and moves to
        // y 50.
        const bool moreLeft = ob.left - wa.left > wa.right - ob.right;
        if (horz == pahLeft && p.x < wa.left && !moreLeft) {
            horz = pahRight;
            flipped = true;
        } else if (horz == pahRight && p.x + w > wa.right && moreLeft) {
            horz = pahLeft;
            flipped = true;
        }
    } else {
        const bool moreAbove = ob.top - wa.top > wa.bottom - ob.bottom;
        if (vert == pavTop && p.y < wa.top && !moreAbove) {
            vert = pavBottom;
            flipped = true;
        } else if (vert == pavBottom && p.y + h > wa.bottom && moreAbove) {
            vert = pavTop;
            flipped = true;
        }
    }
    if (flipped)
        place();

    // The axis across the direction, and any centred axis, is clamped into the work area, with the
    // left or top edge winning when the popup is larger than the work area.
    if (direction_ == pdVertical || horz == pahCenter) {
        if (p.x + w > wa.right)
            p.x = wa.right - w;
        if (p.x < wa.left)
            p.x = wa.left;
    }
    if (direction_ == pdHorizontal || vert == pavCenter) {
        if (p.y + h > wa.bottom)
            p.y = wa.bottom - h;
        if (p.y < wa.top)
            p.y = wa.top;
    }
    return p;
}

void TcxPopupWindow::Popup()
{
    InitPopup();
    CalculateSize();
    SetLeft(CalculatePosition().x);
    // Position is computed after CalculateSize because it uses the new Width and Height.
    SetTop(CalculatePosition().y);
    Show();
}

void TcxPopupWindow::CloseUp()
{
    Hide();
}

void TcxPopupWindow::DrawFrame()
{
    TRect r = cxRect(0, 0, Width(), Height());
    switch (borderStyle_) {
    case pbsNone:
        break;
    case pbsUltraFlat:
        canvas_->FrameRect(r, frameColor_);
        break;
    case pbsFlat:
        canvas_->DrawEdge(r, false, false);
        break;
    case pbs3D:
        canvas_->DrawEdge(r, false, true);
        // 3D draws a second edge one inside the first, which matches its frame width of 2.
        r = cxRectInflate(r, -1, -1);
        canvas_->DrawEdge(r, false, false);
        break;
    }
}

void TcxPopupWindow::Paint()
{
    // The frame is drawn after the form's own painting so nothing covers it.
    vcl::TForm::Paint();
    DrawFrame();
}

void TcxPopupWindow::Deactivate()
{
    vcl::TForm::Deactivate();
    // Losing activation closes the popup, for example when the user clicks another window of the
    // application.
    CloseUp();
}

void TcxPopupWindow::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ACTIVATE: {
        // Base dispatch can end up destroying the window, and the weak link shows whether this
        // object still exists afterwards.
        vcl::TWeakLink<TcxPopupWindow> self(this);
        vcl::TForm::Dispatch(m);
        // The activation state is in the low word of wParam; on activation lParam holds the window
        // that lost activation.
        if (!self || (m.WParam & 0xFFFF) == win::WA_INACTIVE)
            return;
        // The window we took the activation from keeps an active caption while we are open.
        prevActiveWindow_ = win::HWND(static_cast<uintptr_t>(m.LParam));
        if (prevActiveWindow_)
            win::SendMessage(prevActiveWindow_, win::WM_NCACTIVATE, win::TRUE, 0);
        return;
    }
    case win::WM_ACTIVATEAPP: {
        vcl::TWeakLink<TcxPopupWindow> self(this);
        vcl::TForm::Dispatch(m);
        // wParam 0 means the application itself is being deactivated, so the borrowed active
        // caption is returned and the popup closes.
        if (!self || m.WParam != 0)
            return;
        if (prevActiveWindow_)
            win::SendMessage(prevActiveWindow_, win::WM_NCACTIVATE, win::FALSE, 0);
        CloseUp();
        return;
    }
    case vcl::CM_VISIBLECHANGED: {
        vcl::TWeakLink<TcxPopupWindow> self(this);
        vcl::TForm::Dispatch(m);
        // VisibleChanged runs only after the base has handled the change, and only while the
        // window still exists.
        if (self)
            VisibleChanged();
        return;
    }
    default:
        vcl::TForm::Dispatch(m);
    }
}

} // namespace lookandfeel
