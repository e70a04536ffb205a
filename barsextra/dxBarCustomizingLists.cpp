/*
 * Implements the dialog's three controls. The toolbar list draws a check-box column left of each
 * entry: it shifts the owner-draw rectangle right by the row height, so the base list draws after
 * the column. Presses, spaces and double clicks in that column show or hide the entry's bar and
 * tell the manager. The command list draws each entry through the painter chosen for its manager
 * and handles its own background and focus frame. In design mode it also selects, moves, adds and
 * deletes commands, opens event handlers and starts dragging onto bars. The checkable button is
 * flat until hot or checked and opens its popup menu whenever it becomes checked.
 */
#include "barsextra/dxBarCustomizingLists.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "barsextra/dxBarCustomizingFormPainter.h"
#include "platform/base/VirtualKeys.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Edge.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Pen.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Messages.h"
#include "platform/win/OwnerDraw.h"
#include "platform/win/Paint.h"
#include "platform/win/Sound.h"
#include "platform/win/Window.h"

namespace barsextra {

namespace {

// LParam packs the point with x in the low word and y in the high word, each read as a signed
// 16-bit value, so a position above or left of the client area comes out negative: high word
// 0xFFFE gives y = -2.
win::POINT PointOfMessage(const vcl::TMessage& m)
{
    const auto lp = static_cast<uintptr_t>(m.LParam);
    return { static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF) };
}

// True only with a manager in design mode and a designer present; every call on the designer here
// is guarded by it.
bool DesigningManager(const bars::TdxBarManager* manager)
{
    return manager && manager->IsDesigning() && bars::dxBarDesigner;
}

} // namespace

// The toolbar list.

VCL_IMPLEMENT_CLASS(TCheckListBox)

TCheckListBox::TCheckListBox(vcl::TComponent* owner)
    : vcl::TListBox(owner)
{
    // Fixed owner draw: DrawItem is called for every entry, all of one height, which also becomes
    // the check column's width.
    SetStyle(vcl::lbOwnerDrawFixed);
}

// checkWidth_ is 0 until the first entry is drawn, so before that no double click is turned into a
// press.
void TCheckListBox::WndProc(vcl::TMessage& m)
{
    // A double click on a check box is two toggles, one per press, not a toggle by double click.
    if (m.Msg == win::WM_LBUTTONDBLCLK && PointOfMessage(m).x < checkWidth_)
        m.Msg = win::WM_LBUTTONDOWN;
    vcl::TListBox::WndProc(m);
}

void TCheckListBox::Dispatch(vcl::TMessage& m)
{
    // The drawing data is copied and the copy's left edge moved by the row height, so the base
    // list draws text and selection right of the check column and DrawItem gets the shifted
    // rectangle. With rows from top 0 to bottom 16, checkWidth_ becomes 16 and the left edge moves
    // from 0 to 16.
    if (m.Msg == vcl::CN_DRAWITEM) {
        auto* dis = reinterpret_cast<win::DRAWITEMSTRUCT*>(m.LParam);
        win::DRAWITEMSTRUCT shifted = *dis;
        checkWidth_ = shifted.rcItem.bottom - shifted.rcItem.top;
        shifted.rcItem.left += checkWidth_;
        vcl::TMessage inner = m;
        inner.LParam = reinterpret_cast<win::LPARAM>(&shifted);
        vcl::TListBox::Dispatch(inner);
        m.Result = inner.Result;
        return;
    }
    // A double click outside the check column (those inside were made presses in WndProc) toggles
    // the bar under the pointer; the weak link notices if the base handler freed the list.
    if (m.Msg == win::WM_LBUTTONDBLCLK) {
        vcl::TWeakLink<vcl::TControl> self(this);
        vcl::TListBox::Dispatch(m);
        if (self)
            ToggleBar(ItemAtPos(PointOfMessage(m), true));
        return;
    }
    vcl::TListBox::Dispatch(m);
}

void TCheckListBox::DrawItem(int index, win::RECT rect, vcl::TOwnerDrawState state)
{
    vcl::TListBox::DrawItem(index, rect, state);
    // An entry whose object is not a bar gets no check box.
    auto* bar = index >= 0 && index < Count() ? dynamic_cast<bars::TdxBar*>(Items()->GetObject(index)) : nullptr;
    if (!bar)
        return;
    // The box lies in the column the shifted rectangle skipped, one pixel in on each side, and is
    // made square by trimming top and bottom equally: rows 16 high give a width of 14, an inset of
    // (16 - 14) / 2 = 1 and a 14 by 14 box.
    win::RECT check { rect.left - checkWidth_ + 1, rect.top, 0, rect.bottom };
    check.right = check.left + checkWidth_ - 2;
    const int inset = ((check.bottom - check.top) - (check.right - check.left)) / 2;
    check.top += inset;
    check.bottom -= inset;
    win::UINT flags = win::DFCS_BUTTONCHECK;
    if (bar->Visible())
        flags |= win::DFCS_CHECKED;
    // A bar that may not be closed is drawn greyed; ToggleBar only beeps for it.
    if (!bar->CanClose())
        flags |= win::DFCS_INACTIVE;
    win::DrawFrameControl(Canvas()->Handle(), &check, win::DFC_BUTTON, flags);
}

void TCheckListBox::Click()
{
    // The designer selects the entry's bar, or the manager when nothing is selected or the object
    // is not a bar, before the base Click runs.
    if (DesigningManager(BarManager)) {
        const int index = ItemIndex();
        rtl::TPersistent* selected = BarManager;
        if (index >= 0 && index < Count())
            if (auto* bar = dynamic_cast<bars::TdxBar*>(Items()->GetObject(index)))
                selected = bar;
        bars::dxBarDesigner->SelectComponent(BarManager, selected);
    }
    vcl::TListBox::Click();
}

void TCheckListBox::KeyPress(char& key)
{
    vcl::TListBox::KeyPress(key);
    // Space toggles the selected entry after the base key handling.
    if (key == ' ')
        ToggleBar(ItemIndex());
}

void TCheckListBox::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // The base handler may free the control; the weak link reports that.
    vcl::TWeakLink<vcl::TControl> self(this);
    vcl::TListBox::MouseDown(button, shift, x, y);
    if (!self)
        return;
    const int index = ItemAtPos({ x, y }, true);
    // Only a press in the check column toggles: x is measured from the row's own left edge, which
    // ItemRect gives unshifted.
    if (index >= 0 && x - ItemRect(index).left < checkWidth_)
        ToggleBar(index);
}

// Any index is accepted, including -1 from ItemAtPos when no entry is hit; out-of-range or non-bar
// entries do nothing.
void TCheckListBox::ToggleBar(int index)
{
    if (index < 0 || index >= Count())
        return;
    auto* bar = dynamic_cast<bars::TdxBar*>(Items()->GetObject(index));
    if (!bar)
        return;
    if (!bar->CanClose()) {
        win::MessageBeep(0);
        return;
    }
    bar->SetVisible(!bar->Visible());
    // Only the check column is repainted, then the manager is told the design changed.
    InvalidateCheck(index);
    if (BarManager)
        BarManager->DesignerModified();
}

void TCheckListBox::InvalidateCheck(int index)
{
    if (!HandleAllocated() || index < 0 || index >= Count())
        return;
    win::RECT r = ItemRect(index);
    r.right = r.left + checkWidth_;
    win::InvalidateRect(WindowHandle(), &r, true);
    // UpdateWindow paints the column at once, so the check shows the new state before the next
    // input is handled.
    win::UpdateWindow(WindowHandle());
}

// The command list.

VCL_IMPLEMENT_CLASS(TCommandsListBox)

TCommandsListBox::TCommandsListBox(vcl::TComponent* owner)
    : vcl::TListBox(owner)
{
    // The control does not capture the mouse on a press and is marked opaque, as the list paints
    // every pixel itself.
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csCaptureMouse);
    style.Include(vcl::csOpaque);
    SetControlStyle(style);
    // Variable owner draw, so MeasureItem sets each entry's height.
    SetStyle(vcl::lbOwnerDrawVariable);
}

bars::TdxBarItem* TCommandsListBox::SelectedItem() const
{
    const int index = ItemIndex();
    return index >= 0 && index < Count() ? dynamic_cast<bars::TdxBarItem*>(Items()->GetObject(index)) : nullptr;
}

void TCommandsListBox::MeasureItem(int, int& height)
{
    // Every entry is 22 pixels high, whatever its item.
    height = 22;
}

void TCommandsListBox::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND: {
        // The entries paint themselves; only the part below the last one is erased.
        win::RECT r {};
        win::GetClientRect(WindowHandle(), &r);
        // With entries, erasing starts below the last entry's rectangle; an empty list erases the
        // whole client area.
        if (Count() > 0)
            r.top = ItemRect(Count() - 1).bottom;
        if (r.top < r.bottom) {
            const win::HBRUSH brush = win::CreateSolidBrush(vcl::ColorToRGB(Color()));
            win::FillRect(win::HDC(static_cast<uintptr_t>(m.WParam)), &r, brush);
            win::DeleteObject(brush);
        }
        // Result 1 tells Windows the background is erased.
        m.Result = 1;
        return;
    }
    // The entry under the cursor is selected as soon as the mouse activates the window, so the
    // first click already picks a command; the message carries no point, so the cursor position is
    // read.
    case win::WM_MOUSEACTIVATE: {
        vcl::TListBox::Dispatch(m);
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        const int index = ItemAtPos(ScreenToClient(cursor), true);
        if (index >= 0)
            SetItemIndex(index);
        return;
    }
    case win::WM_SETFOCUS: {
        vcl::TWeakLink<vcl::TControl> self(this);
        vcl::TListBox::Dispatch(m);
        // Gaining focus with nothing selected selects the first entry and runs Click, as if the
        // user had picked it, unless the base handler freed the list.
        if (self && ItemIndex() < 0 && Count() > 0) {
            SetItemIndex(0);
            Click();
        }
        return;
    }
    case vcl::CN_DRAWITEM:
        // Drawing requests while the list is empty are swallowed, focus frame included.
        if (Count() > 0) {
            vcl::TListBox::Dispatch(m);
            // The row drawing ends with the system's dotted frame round a focused entry; a second
            // one takes it off again, so that the only mark is the painter's own.
            const auto& dis = *reinterpret_cast<const win::DRAWITEMSTRUCT*>(m.LParam);
            if (dis.itemState & win::ODS_FOCUS)
                win::DrawFocusRect(dis.hDC, &dis.rcItem);
        }
        return;
    default:
        vcl::TListBox::Dispatch(m);
    }
}

void TCommandsListBox::DrawItem(int index, win::RECT rect, vcl::TOwnerDrawState state)
{
    auto* item = index >= 0 && index < Count() ? dynamic_cast<bars::TdxBarItem*>(Items()->GetObject(index)) : nullptr;
    if (!item)
        return;
    const bool selected = state.Contains(vcl::odSelected);
    const std::string text = bars::GetTextOf(item->Caption());
    vcl::TCanvas* canvas = Canvas();
    // The painter leaves brush and pen changed, so their colours are saved here and restored
    // before the focus frame, which starts from the list's own colours.
    const vcl::TColor brush = canvas->Brush()->Color();
    const vcl::TColor pen = canvas->Pen()->Color();
    // The painter is looked up again for each entry, so a change of the manager's style shows at
    // the next paint.
    const TdxBarCustomizingFormPainterClass painter = dxBarCustomizingFormPainterOf(BarManager);
    if (dynamic_cast<bars::TdxBarEdit*>(item))
        painter->DrawEditOrCombo(canvas, rect, item, text, selected);
    else
        painter->DrawButtonOrSubItem(canvas, rect, item, text, selected);
    // The last entry also fills from its bottom to the client height with the unselected
    // background, the strip WM_ERASEBKGND leaves for the entries.
    if (index == Count() - 1) {
        canvas->Brush()->SetColor(painter->BrushColors(false, item));
        canvas->FillRect({ rect.left, rect.bottom, rect.right, ClientHeight() });
    }
    canvas->Brush()->SetColor(brush);
    canvas->Pen()->SetColor(pen);
    if (state.Contains(vcl::odFocused))
        painter->DrawFocusedRect(canvas, rect, item);
}

// In design mode a double click opens the selected item's default event handler in the designer.
void TCommandsListBox::DblClick()
{
    vcl::TListBox::DblClick();
    if (DesigningManager(BarManager))
        if (bars::TdxBarItem* item = SelectedItem())
            bars::dxBarDesigner->ShowDefaultEventHandler(item);
}

void TCommandsListBox::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    TdxBarCustomizingForm* dialog = dxBarCustomizingForm();
    // The shortcuts work only for the dialog's own command list in design mode; otherwise keys go
    // straight to the base list.
    if (dialog && dialog->LCommands == this && DesigningManager(BarManager)) {
        // Exactly Ctrl: Ctrl+Shift+Up does not move the command.
        const bool ctrl = shift == vcl::TShiftState { vcl::ssCtrl };
        if (ctrl && (key == win::VK_UP || key == win::VK_DOWN)) {
            dialog->MoveCommand(key == win::VK_UP ? -1 : 1);
            // The key is cleared so the base list does not move the selection as well; Insert and
            // Delete still reach it.
            key = 0;
        } else if (shift.Empty() && key == win::VK_INSERT) {
            dialog->CommandsAddClick(nullptr);
        } else if (shift.Empty() && key == win::VK_DELETE) {
            dialog->CommandsDeleteClick(nullptr);
        }
    }
    vcl::TListBox::KeyDown(key, shift);
}

void TCommandsListBox::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TWeakLink<vcl::TControl> self(this);
    vcl::TListBox::MouseDown(button, shift, x, y);
    if (!self)
        return;
    // A right press focuses the list, selects the entry under the pointer and runs Click; in
    // design mode the popup then opens at the pointer, if the list still exists.
    if (button == vcl::mbRight) {
        if (CanFocus())
            SetFocus();
        const int index = ItemAtPos({ x, y }, true);
        if (index >= 0)
            SetItemIndex(index);
        Click();
        if (self && PopupMenu && DesigningManager(BarManager)) {
            const win::POINT screen = ClientToScreen({ x, y });
            PopupMenu->Popup(screen.x, screen.y);
        }
        return;
    }
    // A left press acts only when an entry is selected.
    if (button != vcl::mbLeft || ItemIndex() < 0 || Count() == 0)
        return;
    Click();
    if (!self || !HandleAllocated())
        return;
    // DragDetect is true when the pointer leaves the drag rectangle before the button is released;
    // the manager then drags the selected item.
    if (win::DragDetect(WindowHandle(), ClientToScreen({ x, y })))
        if (bars::TdxBarItem* item = SelectedItem(); item && BarManager)
            BarManager->DragAndDrop(item, nullptr);
}

// The checkable button.

VCL_IMPLEMENT_CLASS(TCheckableButton)

TCheckableButton::TCheckableButton(vcl::TComponent* owner)
    : vcl::TGraphicControl(owner)
{
    // No mouse capture on a press.
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csCaptureMouse);
    SetControlStyle(style);
}

void TCheckableButton::SetChecked(bool value)
{
    if (checked_ == value)
        return;
    checked_ = value;
    Repaint();
    // Becoming checked repaints, then opens the menu below the button's lower-left corner.
    if (checked_ && popupMenu_) {
        const win::POINT corner = ClientToScreen({ 0, Height() });
        popupMenu_->PopupEx(corner.x, corner.y, 0, Height(), true, nullptr);
    }
}

void TCheckableButton::SetPopupMenu(bars::TdxBarPopupMenu* menu)
{
    if (popupMenu_ == menu)
        return;
    popupMenu_ = menu;
    // The menu's close-up event unchecks the button through MenuCloseUp.
    if (menu)
        menu->OnCloseUp = [this](rtl::TObject* sender) { MenuCloseUp(sender); };
}

// When the menu closes while the left button is down inside the button, that press still reaches
// MouseDown; ignoreNextDown_ makes it swallow the press, so the menu does not open again.
void TCheckableButton::MenuCloseUp(rtl::TObject*)
{
    if (!checked_)
        return;
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    const win::POINT client = ScreenToClient(cursor);
    const win::RECT r = ClientRect();
    ignoreNextDown_ = bars::LeftButtonPressed() && client.x >= r.left && client.x < r.right && client.y >= r.top
        && client.y < r.bottom;
    SetChecked(false);
}

void TCheckableButton::Dispatch(vcl::TMessage& m)
{
    vcl::TGraphicControl::Dispatch(m);
    // Repaint on enter and leave, so the hot edge follows the pointer.
    if (m.Msg == vcl::CM_MOUSEENTER || m.Msg == vcl::CM_MOUSELEAVE)
        Repaint();
}

void TCheckableButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TGraphicControl::MouseDown(button, shift, x, y);
    if (ignoreNextDown_) {
        ignoreNextDown_ = false;
        return;
    }
    if (button == vcl::mbLeft)
        SetChecked(true);
}

void TCheckableButton::Paint()
{
    vcl::TCanvas* canvas = Canvas();
    win::RECT r = ClientRect();
    bool hot = false;
    // Hot only when unchecked, the parent form active and the cursor inside the client rectangle.
    if (!checked_) {
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        const win::POINT client = ScreenToClient(cursor);
        vcl::TCustomForm* form = GetParentForm();
        hot = form && form->Active() && client.x >= r.left && client.x < r.right && client.y >= r.top
            && client.y < r.bottom;
    }
    // Sunken edge when checked, raised when hot, no edge otherwise.
    if (checked_ || hot)
        win::DrawEdge(canvas->Handle(), &r, checked_ ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
    win::RECT text { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    // Pressed text moves one pixel right and down.
    if (checked_)
        win::OffsetRect(&text, 1, 1);
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(vcl::clBtnText);
    // A clear brush draws the caption over the edge without a filled background; the solid style
    // is set back afterwards.
    canvas->Brush()->SetStyle(vcl::bsClear);
    lookandfeel::cxDrawText(canvas->Handle(), Caption(), text,
        win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOCLIP);
    canvas->Brush()->SetStyle(vcl::bsSolid);
}

} // namespace barsextra
