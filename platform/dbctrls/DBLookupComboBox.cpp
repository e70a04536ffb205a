/*
 * Implements the lookup combo box. The control paints the chosen row's text beside a combo button,
 * and a private TPopupDataList, a TDBLookupListBox in a top-level pop-up window, serves as the
 * drop-down. DropDown copies the list source, fields, key value and font into the pop-up, sizes
 * it, shows it under the control and gives it the mouse capture. CloseUp hides it, releases the
 * capture and, when accepting, passes the pop-up's key to SelectKeyValue. listVisible_ is the
 * state that painting, keys, stepping and focus messages all branch on; while the list is closed,
 * Up and Down step through the rows directly.
 */
#include "platform/dbctrls/DBLookupComboBox.h"

#include "platform/gdi/Edge.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBLookupListBox.h"
#include "platform/classes/WeakLink.h"
#include "platform/win/Input.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBLookupComboBox)

namespace {

// The dropped-down list: a lookup list box in a pop-up window that does not take the focus. It
// holds the mouse while open, so a click anywhere else closes it.
class TPopupDataList : public TDBLookupListBox {
public:
    TPopupDataList(TComponent* owner, TDBLookupComboBox& combo)
        : TDBLookupListBox(owner)
        , combo_(combo)
    {
        // Created hidden; only DropDown shows it, through SetWindowPos.
        SetVisible(false);
    }

protected:
    void CreateParams(TCreateParams& params) override
    {
        TDBLookupListBox::CreateParams(params);
        // The style is replaced, not added to, so no inherited border or child style remains.
        params.Style = win::WS_POPUP | win::WS_BORDER | win::WS_VSCROLL;
        params.ExStyle = win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE;
        // No parent window makes the pop-up top-level, so it can extend beyond the form; the
        // no-activate style keeps the focus on the combo.
        params.WndParent = win::HWND();
    }
    void MouseDown(TMouseButton button, TShiftState, int x, int y) override
    {
        if (button != mbLeft)
            return;
        // Under capture, clicks outside the pop-up arrive with coordinates outside its client
        // area; such a press closes the list without choosing.
        if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
            combo_.CloseUp(false);
            return;
        }
        const int index = ItemAtPos(y);
        if (index >= 0)
            SetKeyValue(Rows()[static_cast<size_t>(index)].key);
    }
    void MouseUp(TMouseButton button, TShiftState, int x, int y) override
    {
        // A release below the last row keeps the list open, because ItemAtPos gives -1 there.
        if (button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height() && ItemAtPos(y) >= 0)
            combo_.CloseUp(true);
    }

private:
    TDBLookupComboBox& combo_;
};

} // namespace

TDBLookupComboBox::TDBLookupComboBox(TComponent* owner)
    : TDBLookupControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque });
    // Default size is 145 by 21 pixels.
    SetBounds(Left(), Top(), 145, 21);
    SetColor(clWindow);
    SetParentColor(false);
    list_ = Create<TPopupDataList>(this, *this);
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::Publish(TPublisher<TDBLookupComboBox>& p)
{
    p.Property("DropDownRows", &TDBLookupComboBox::DropDownRows, &TDBLookupComboBox::SetDropDownRows)
        .Default(7);
    p.Event(
        "OnDropDown", [](const TDBLookupComboBox& c) { return c.OnDropDown; },
        [](TDBLookupComboBox& c, TNotifyEvent e) { c.OnDropDown = e; });
    p.Event(
        "OnCloseUp", [](const TDBLookupComboBox& c) { return c.OnCloseUp; },
        [](TDBLookupComboBox& c, TNotifyEvent e) { c.OnCloseUp = e; });
}

void RegisterDBLookupComboBoxClasses()
{
    RegisterClasses({ TDBLookupComboBox::StaticClass() });
}

void TDBLookupComboBox::CreateParams(TCreateParams& params)
{
    TDBLookupControl::CreateParams(params);
    params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

win::RECT TDBLookupComboBox::ButtonRect() const
{
    // The button is as wide as a vertical scroll bar and sits on the left under right-to-left
    // alignment. For example, with a client width of 141 and a scroll-bar width of 17, the button
    // spans 124 to 141; the clamps keep it inside a narrower client area.
    const int w = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const int cw = ClientWidth(), ch = ClientHeight();
    if (UseRightToLeftAlignment())
        return { 0, 0, std::min(w, cw), ch };
    return { std::max(0, cw - w), 0, cw, ch };
}

void TDBLookupComboBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const win::RECT button = ButtonRect();
    win::RECT text { 0, 0, ClientWidth(), ClientHeight() };
    if (UseRightToLeftAlignment())
        text.left = button.right;
    else
        text.right = button.left;
    // The text is highlighted only while the control is focused and closed; while the list is
    // open, the list shows the choice.
    const bool selected = Focused() && !listVisible_;
    canvas->Brush()->SetColor(selected ? clHighlight : Color());
    canvas->Font()->SetColor(selected ? clHighlightText : Font()->Color());
    canvas->FillRect(text);
    canvas->TextRect(text, text.left + 2, 2, Text());
    if (selected)
        canvas->DrawFocusRect(text);
    win::RECT r = button;
    win::UINT state = win::DFCS_SCROLLCOMBOBOX;
    if (listVisible_)
        state |= win::DFCS_PUSHED | win::DFCS_FLAT;
    // The button is greyed when the bound field cannot be modified, matching DropDown's refusal.
    if (!Enabled() || !CanModify())
        state |= win::DFCS_INACTIVE;
    win::DrawFrameControl(canvas->Handle(), &r, win::DFC_SCROLL, state);
}

void TDBLookupComboBox::KeyValueChanged()
{
    // Keeps an open list's highlight in step when the field changes underneath it.
    if (listVisible_)
        list_->SetKeyValue(KeyValue());
    Invalidate();
}

void TDBLookupComboBox::DropDown()
{
    if (listVisible_ || !CanModify())
        return;
    if (OnDropDown)
        OnDropDown(this);
    // Settings are copied at every drop, so changes made to the combo take effect the next time it
    // opens.
    list_->SetListSource(ListSource());
    list_->SetKeyField(KeyField());
    list_->SetListField(ListField());
    list_->SetKeyValue(KeyValue());
    list_->Font()->Assign(Font());
    // The list shows between 1 and DropDownRows rows. With 3 rows and 7 allowed it shows 3, with
    // 20 rows it shows 7, and with none it still shows 1. The extra 2 pixels are for the border.
    const int rows = std::clamp(static_cast<int>(list_->Rows().size()), 1, dropDownRows_);
    const int height = rows * list_->ItemHeight() + 2;
    // The client point (-2, Height()-2) lies under the 2-pixel client edge, so the pop-up starts
    // at the control's outer left edge and directly below its bottom.
    const win::POINT origin = ClientToScreen({ -2, Height() - 2 });
    list_->SetBounds(origin.x, origin.y, Width(), height);
    listVisible_ = true;
    win::SetWindowPos(list_->Handle(), win::HWND_TOPMOST, origin.x, origin.y, Width(), height,
        win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
    // SetTopIndex clamps, so a chosen row near the end still leaves the list full.
    list_->SetTopIndex(list_->KeyIndex());
    // The capture sends clicks anywhere on screen to the pop-up, whose MouseDown closes the list
    // for clicks outside it.
    win::SetCapture(list_->Handle());
    Invalidate();
}

void TDBLookupComboBox::CloseUp(bool accept)
{
    if (!listVisible_)
        return;
    // The capture is released only if the pop-up still holds it.
    if (win::GetCapture() == list_->Handle())
        win::ReleaseCapture();
    win::SetWindowPos(list_->Handle(), win::HWND(), 0, 0, 0, 0,
        win::SWP_HIDEWINDOW | win::SWP_NOACTIVATE | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER);
    listVisible_ = false;
    const TFieldValue chosen = list_->KeyValue();
    // Writing the field can run other code that frees this control; the weak link tells whether it
    // still exists before any member is touched.
    TWeakLink<TDBLookupComboBox> self(this);
    // A null key, meaning no highlighted row, leaves the choice as it was.
    if (accept && !IsNullValue(chosen))
        SelectKeyValue(chosen);
    if (!self)
        return;
    Invalidate();
    if (OnCloseUp)
        OnCloseUp(this);
}

void TDBLookupComboBox::Step(int delta)
{
    const auto& rows = listVisible_ ? list_->Rows() : Rows();
    if (rows.empty())
        return;
    const int current = listVisible_ ? list_->KeyIndex() : KeyIndex();
    // With no current row, either direction lands on row 0. Otherwise the target is clamped to the
    // list: with 10 rows, Down from 9 stays at 9.
    const int target = std::clamp(current < 0 ? 0 : current + delta, 0, static_cast<int>(rows.size()) - 1);
    if (listVisible_) {
        list_->SetKeyValue(rows[static_cast<size_t>(target)].key);
        // Scrolls just enough to show the target. For example, with top 0 and 7 visible rows,
        // target 7 moves the top to 1.
        list_->SetTopIndex(std::min(list_->TopIndex(), target));
        if (target >= list_->TopIndex() + list_->RowCount())
            list_->SetTopIndex(target - list_->RowCount() + 1);
    } else if (CanModify()) {
        SelectKeyValue(rows[static_cast<size_t>(target)].key);
    }
}

void TDBLookupComboBox::KeyDown(uint16_t& key, TShiftState shift)
{
    TDBLookupControl::KeyDown(key, shift);
    const bool alt = shift.Contains(ssAlt);
    switch (key) {
    case win::VK_F4:
        listVisible_ ? CloseUp(true) : DropDown();
        break;
    case win::VK_UP:
    case win::VK_DOWN:
        if (alt)
            listVisible_ ? CloseUp(true) : DropDown();
        else
            Step(key == win::VK_UP ? -1 : 1);
        break;
    case win::VK_RETURN:
        // Enter and Escape are left unhandled while closed, so they reach the form, matching
        // WM_GETDLGCODE.
        if (!listVisible_)
            return;
        CloseUp(true);
        break;
    case win::VK_ESCAPE:
        if (!listVisible_)
            return;
        CloseUp(false);
        break;
    default:
        return;
    }
    // Handled keys are cleared so nothing further acts on them.
    key = 0;
}

void TDBLookupComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        // A click anywhere on the control toggles the list, not only a click on the button.
        if (listVisible_)
            CloseUp(false);
        else
            DropDown();
    }
    TDBLookupControl::MouseDown(button, shift, x, y);
}

void TDBLookupComboBox::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_GETDLGCODE:
        // Enter and Escape are the open list's; otherwise the form's.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (listVisible_ ? DLGC_WANTALLKEYS : 0);
        return;
    case win::WM_KILLFOCUS:
    case CM_CANCELMODE:
        // Losing focus or a cancel-mode request closes without choosing, then the repaint restores
        // the focused highlight state.
        CloseUp(false);
        TDBLookupControl::Dispatch(m);
        Invalidate();
        return;
    case win::WM_SETFOCUS:
        TDBLookupControl::Dispatch(m);
        Invalidate();
        return;
    default:
        TDBLookupControl::Dispatch(m);
    }
}

} // namespace vcl
