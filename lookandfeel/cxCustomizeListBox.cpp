/*
 * The customize list box keeps its drag logic in the mouse handlers. MouseDown arms a drag by
 * recording the row and the press point. While a drag is armed, WndProc sends mouse moves straight
 * to MouseMove, which starts the drag once the mouse leaves the detect area or the row. MouseUp
 * with the left button, and WM_CANCELMODE, disarm it.
 */
#include "lookandfeel/cxCustomizeListBox.h"

#include "lookandfeel/cxControlUtils.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Messages.h"
#include "platform/base/WindowStyles.h"

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxCustomizeListBox)

TcxCustomizeListBox::TcxCustomizeListBox(vcl::TComponent* owner)
    : vcl::TListBox(owner)
{
}

rtl::TObject* TcxCustomizeListBox::GetItemObject() const
{
    // ItemIndex is -1 when no row is selected, so the range check returns nullptr instead of
    // indexing out of range.
    const int index = ItemIndex();
    return index >= 0 && index < Count() ? Items()->GetObject(index) : nullptr;
}

void TcxCustomizeListBox::SetItemObject(rtl::TObject* value)
{
    // A null value selects no row; Click fires even when the selection did not change.
    SetItemIndex(value ? Items()->IndexOfObject(value) : -1);
    Click();
}

void TcxCustomizeListBox::BeginDragAndDrop()
{
    const int index = ItemIndex();
    if (MultiSelect()) {
        // Clears the other selected rows so that a multi-select drag carries only the pressed row.
        ClearSelection();
        if (index >= 0)
            SetSelected(index, true);
    }
    // The press has already left the drag-detect area: no second threshold.
    BeginDrag(true);
}

void TcxCustomizeListBox::CreateParams(vcl::TCreateParams& params)
{
    vcl::TListBox::CreateParams(params);
    // Rows are laid out across the whole width: a narrower or wider list repaints them all.
    params.WindowClassStyle |= win::CS_HREDRAW;
}

void TcxCustomizeListBox::WndProc(vcl::TMessage& message)
{
    switch (message.Msg) {
    case win::WM_MOUSEMOVE:
        // While armed, the move skips the base WndProc, so the list's own tracking does not move
        // the selection after the mouse.
        if (dragAndDropItemIndex_ != -1) {
            MouseMove(vcl::KeysToShiftState(message.WParam), win::GET_X_LPARAM(message.LParam),
                win::GET_Y_LPARAM(message.LParam));
            return;
        }
        break;
    case win::WM_CANCELMODE:
        // Disarms when the window loses its mouse mode, for example when another window takes the
        // capture.
        ResetDragAndDropItemIndex();
        break;
    default:
        break;
    }
    vcl::TListBox::WndProc(message);
}

void TcxCustomizeListBox::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // Every press disarms first, and only a left press on a row carrying an object arms again.
    ResetDragAndDropItemIndex();
    if (button == vcl::mbLeft) {
        const int index = ItemAtPos(win::POINT { x, y }, true);
        if (index != -1 && Items()->GetObject(index) != nullptr) {
            dragAndDropItemIndex_ = index;
            mouseDownPos_ = win::POINT { x, y };
        }
    }
    vcl::TListBox::MouseDown(button, shift, x, y);
}

void TcxCustomizeListBox::MouseMove(vcl::TShiftState shift, int x, int y)
{
    // Either test starts the drag. For example, after a press at (10,5) on row 0, a move still
    // inside the detect area but onto row 1 starts it too.
    if (dragAndDropItemIndex_ != -1
        && (!IsPointInDragDetectArea(mouseDownPos_, x, y)
            || ItemAtPos(win::POINT { x, y }, true) != dragAndDropItemIndex_)) {
        const int index = dragAndDropItemIndex_;
        // Disarmed first: the drag takes the mouse, and what it sends back must not start it again.
        ResetDragAndDropItemIndex();
        SetItemIndex(index);
        BeginDragAndDrop();
        return;
    }
    vcl::TListBox::MouseMove(shift, x, y);
}

void TcxCustomizeListBox::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // Only a left release disarms, so a right release leaves an armed drag in place.
    if (button == vcl::mbLeft)
        ResetDragAndDropItemIndex();
    vcl::TListBox::MouseUp(button, shift, x, y);
}

} // namespace lookandfeel
