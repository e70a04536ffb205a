/*
 * An edit box that a data grid lays over a cell. It is created borderless, hidden and out of the
 * tab order. Each text change is reported to the grid. Navigation keys go to the grid and are then
 * swallowed. Typed characters pass only while the grid allows typing.
 */
#include "platform/dbctrls/InplaceEdit.h"

#include "platform/classes/ClassFactory.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TInplaceEdit)

TInplaceEdit::TInplaceEdit(TComponent* owner, TCustomDBGrid& grid)
    : TCustomEdit(owner)
    , grid_(grid)
{
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    SetTabStop(false);
    SetVisible(false);
}

void TInplaceEdit::Change()
{
    // The grid is told before the base Change handlers run.
    grid_.EditorChanged();
    TCustomEdit::Change();
}

void TInplaceEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomEdit::KeyDown(key, shift);
    switch (key) {
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT:
    case win::VK_TAB:
    case win::VK_ESCAPE:
    case win::VK_RETURN:
        grid_.EditorKeyDown(key, shift);
        // Zeroing the key keeps the edit's own handling from also acting on it.
        key = 0;
        break;
    default:
        break;
    }
}

void TInplaceEdit::KeyPress(char& key)
{
    TCustomEdit::KeyPress(key);
    // Escape, Enter and Tab were the grid's already.
    if (key == 27 || key == 13 || key == 9) {
        key = 0;
        return;
    }
    // Characters already cleared stay cleared; others are refused when the grid does not accept
    // typing.
    if (key && !grid_.EditorCanType())
        key = 0;
}

void TInplaceEdit::Dispatch(TMessage& m)
{
    if (m.Msg == win::WM_GETDLGCODE) {
        TCustomEdit::Dispatch(m);
        // Asking for arrows, tab and all keys keeps the dialog navigation from taking them before
        // KeyDown sees them.
        m.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTTAB;
        return;
    }
    TCustomEdit::Dispatch(m);
}

} // namespace vcl
