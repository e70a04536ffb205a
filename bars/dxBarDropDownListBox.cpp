/*
 * Provides the owned-draw list shown as the drop-down of a bar combo. CreateWnd turns its window
 * into an unparented top-most popup, so the combo's edit keeps the focus while the list still
 * draws as focused. Drawing and measuring go to the combo when one is set; moving the pointer
 * selects the row under it, and releasing the button commits the row to the combo and hides the
 * bar's menus. The manager's painter class gives the border width and draws the frame.
 * trackingPress_ marks a press that started outside the list and has not yet reached it.
 */
#include "bars/dxBarDropDownListBox.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Font.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarDropDownListBox)

namespace {

TdxBarItemLink* ListComboLink(const TdxBarCustomCombo* combo)
{
    // Both helpers accept a null combo or link and return null.
    return combo ? combo->GetCurItemLink() : nullptr;
}

TCustomdxBarControl* ListComboBar(const TdxBarCustomCombo* combo)
{
    TdxBarItemLink* link = ListComboLink(combo);
    return link && link->Control() ? link->Control()->Parent() : nullptr;
}

} // namespace

TdxBarDropDownListBox::TdxBarDropDownListBox(vcl::TComponent* owner)
    : vcl::TCustomListBox(owner)
{
    SetBorderStyle(vcl::bsNone);
    SetStyle(vcl::lbOwnerDrawVariable);
    SetVisible(false);
}

void TdxBarDropDownListBox::Attach(win::HWND parent)
{
    // Detaching first drops any earlier window, so a list is never attached to two parents.
    Detach();
    SetParentWindow(parent);
    HandleNeeded();
}

void TdxBarDropDownListBox::Detach()
{
    // Resets press tracking before the window goes, so a new window starts without it.
    trackingPress_ = false;
    if (HandleAllocated())
        DestroyHandle();
    SetParentWindow(win::HWND());
}

void TdxBarDropDownListBox::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomListBox::CreateParams(params);
    // The extended style is replaced, not added to, leaving only the tool-window and top-most
    // flags.
    params.ExStyle = win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST;
    params.WindowClassStyle |= win::CS_SAVEBITS;
}

void TdxBarDropDownListBox::CreateWnd()
{
    vcl::TCustomListBox::CreateWnd();
    // Takes the edit font of the bar's window site when the combo's control is on a bar.
    if (TCustomdxBarControl* bar = ListComboBar(combo_))
        // A copy the list owns: the bar's font (the manager's) is not the list's to delete.
        if (const win::HFONT editFont = CloneFont(WindowSiteOf(bar).EditFontHandle()))
            Font()->SetHandle(editFont);
    Font()->SetColor(vcl::clWindowText);
    Canvas()->SetFont(Font());
    // A list without parent window: the edit field keeps the focus, and the list draws as
    // focused all the same.
    win::SetParent(WindowHandle(), win::HWND());
    // A window of its own, not a child: a press on it leaves the focus in the edit field.
    const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(WindowHandle(), win::GWL_STYLE));
    win::SetWindowLongPtr(WindowHandle(), win::GWL_STYLE, static_cast<win::LONG_PTR>((style & ~win::WS_CHILD) | win::WS_POPUP));
    // A synthetic WM_SETFOCUS to the default handler makes the list draw as focused without taking
    // the focus.
    vcl::TMessage focus { win::WM_SETFOCUS, 0, 0, 0 };
    DefaultHandler(focus);
}

void TdxBarDropDownListBox::Click()
{
    vcl::TCustomListBox::Click();
    const int index = ItemIndex();
    // With no row selected nothing is forwarded; a chosen row reaches the combo control only as
    // its local index, and ButtonUp commits it.
    if (index < 0)
        return;
    TdxBarItemLink* link = ListComboLink(combo_);
    if (auto* control = link ? dynamic_cast<TdxBarComboControl*>(link->Control()) : nullptr)
        control->SetLocalItemIndex(index);
}

void TdxBarDropDownListBox::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    // Keys pressed with nothing selected start from the top visible row.
    if (ItemIndex() == -1 && Count() > 0)
        SetItemIndex(TopIndex());
    vcl::TCustomListBox::KeyDown(key, shift);
}

void TdxBarDropDownListBox::MouseMove(vcl::TShiftState shift, int x, int y)
{
    const win::POINT p { x, y };
    const win::RECT client = ClientRect();
    if (trackingPress_ && HandleAllocated() && win::GetCapture() == WindowHandle() && win::PtInRect(&client, p)) {
        // The pointer reached the list with the button still down: the list's own press
        // tracking takes over from here.
        trackingPress_ = false;
        vcl::TMessage press { win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(x, y), 0 };
        DefaultHandler(press);
    }
    vcl::TCustomListBox::MouseMove(shift, x, y);
    // ItemAtPos with true gives -1 outside any row, so hovering over empty space keeps the
    // selection.
    const int row = ItemAtPos(p, true);
    if (row >= 0 && row != ItemIndex())
        SetItemIndex(row);
}

void TdxBarDropDownListBox::DrawItem(int index, win::RECT rect, vcl::TOwnerDrawState state)
{
    if (combo_)
        combo_->DrawItem(index, rect, state);
    else
        vcl::TCustomListBox::DrawItem(index, rect, state);
}

void TdxBarDropDownListBox::MeasureItem(int index, int& height)
{
    if (combo_)
        combo_->MeasureItem(index, height);
    else
        vcl::TCustomListBox::MeasureItem(index, height);
}

void TdxBarDropDownListBox::ButtonUp(vcl::TMessage& m)
{
    // The weak link detects the list being freed during the base dispatch; after that nothing of
    // it is touched.
    const vcl::TWeakLink<TdxBarDropDownListBox> self(this);
    vcl::TCustomListBox::Dispatch(m);
    if (!self)
        return;
    if (trackingPress_) {
        // Released before the pointer reached the list: the list stays open.
        trackingPress_ = false;
        win::ReleaseCapture();
        return;
    }
    const int index = ItemIndex();
    // The combo is held weakly too, and the index is read before HideAll, so the commit happens
    // only while the combo still exists.
    const vcl::TWeakLink<TdxBarCustomCombo> combo(combo_);
    TdxBarItemLink* link = ListComboLink(combo_);
    if (link && link->RealItemLink())
        link->RealItemLink()->BringToTopInRecentList(true);
    if (TCustomdxBarControl* bar = ListComboBar(combo_))
        bar->HideAll();
    if (index > -1 && combo)
        combo->SetItemIndex(index);
}

void TdxBarDropDownListBox::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCCALCSIZE: {
        vcl::TCustomListBox::Dispatch(m);
        const TdxBarManager* manager = combo_ ? combo_->BarManager() : nullptr;
        // The client area is shrunk by the painter's border width on each side, for example by 2
        // for a width of 2, and by 0 when there is no painter.
        const int border = manager && manager->PainterClass() ? manager->PainterClass()->DropDownListBoxBorderSize() : 0;
        if (auto* r = reinterpret_cast<win::RECT*>(m.LParam))
            win::InflateRect(r, -border, -border);
        return;
    }
    case win::WM_NCPAINT: {
        vcl::TCustomListBox::Dispatch(m);
        TdxBarManager* manager = combo_ ? combo_->BarManager() : nullptr;
        if (!manager || !manager->PainterClass() || !HandleAllocated())
            return;
        win::RECT r {};
        win::GetWindowRect(WindowHandle(), &r);
        // The window rectangle is moved to 0,0, since the window DC uses window coordinates.
        win::OffsetRect(&r, -r.left, -r.top);
        const win::HDC dc = win::GetWindowDC(WindowHandle());
        manager->PainterClass()->DropDownListBoxDrawBorder(manager, dc, r);
        win::ReleaseDC(WindowHandle(), dc);
        return;
    }
    case win::WM_ERASEBKGND:
        // Background erasing is reported as done; the owner-drawn rows cover the area.
        m.Result = 1;
        return;
    case win::WM_MOUSEACTIVATE:
        // A press on the list leaves the activation (and the focus) where they are.
        m.Result = win::MA_NOACTIVATE;
        return;
    case win::WM_LBUTTONUP:
        ButtonUp(m);
        return;
    case win::WM_CAPTURECHANGED:
        vcl::TCustomListBox::Dispatch(m);
        // Losing the capture ends any press tracking.
        trackingPress_ = false;
        return;
    default:
        vcl::TCustomListBox::Dispatch(m);
    }
}

} // namespace bars
