/*
 * Shared helpers for data-aware controls. Each takes the control's TFieldDataLink and either asks
 * it for edit mode, resets it, or writes the record, so each control only routes its messages
 * here.
 */
#include "platform/dbctrls/DBControl.h"

#include "platform/vcl/Control.h"
#include "platform/classes/WeakLink.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Messages.h"
#include "platform/base/VirtualKeys.h"

namespace vcl {

bool DBTextMessage(TFieldDataLink& link, TMessage& m)
{
    switch (m.Msg) {
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
        // The message counts as handled, and is therefore dropped, only when the link refuses
        // editing.
        return !link.Edit();
    case CM_GETDATALINK:
        m.Result = DataLinkResult(link);
        return true;
    default:
        return false;
    }
}

void DBTextKeyDown(TFieldDataLink& link, uint16_t key, bool shift)
{
    if (key == win::VK_DELETE || (key == win::VK_INSERT && shift))
        link.Edit();
}

bool DBTextKeyPress(TFieldDataLink& link, char& key, bool enterTypes)
{
    const auto c = static_cast<unsigned char>(key);
    // The codes are ASCII: 27 Escape, 8 Backspace, 13 Enter, 22 Ctrl+V, 24 Ctrl+X, and 32 and
    // above printable.
    if (c == 27) {
        link.Reset();
        key = 0;
        return true;
    }
    // Typing asks for editing first: refused, the window stays read-only and drops it.
    if ((c == 8 || (enterTypes && c == 13) || c == 22 || c == 24 || c >= 32) && !link.Edit())
        key = 0;
    return false;
}

void SetDBControlDataSource(TComponent* control, TFieldDataLink& link, TDataSource* source)
{
    // While the form is loading, a link with a fixed data source keeps it; otherwise the given
    // source, null included, is set.
    if (!(link.DataSourceFixed() && control->ComponentState().Contains(csLoading)))
        link.SetDataSource(source);
    if (source)
        source->FreeNotification(control);
}

bool DBUseRightToLeftAlignment(const TControl* control, const TField* field)
{
    // The qualified call reads TControl's own answer and skips the override that calls back into
    // this function.
    if (!control->TControl::UseRightToLeftAlignment())
        return false;
    if (!field)
        return true;
    const TFieldType type = field->DataType();
    return type != ftInteger && type != ftFloat;
}

win::LRESULT DataLinkResult(TFieldDataLink& link)
{
    // The link's address travels in the message result, and the receiver casts it back.
    return static_cast<win::LRESULT>(reinterpret_cast<intptr_t>(&link));
}

bool UpdateRecordOnExit(TWinControl* control, TFieldDataLink& link)
{
    TWeakLink<TWinControl> self(control);
    try {
        link.UpdateRecord();
    } catch (...) {
        if (self && control->CanFocus())
            control->SetFocus();
        throw;
    }
    return static_cast<bool>(self);
}

} // namespace vcl
