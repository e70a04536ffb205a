#include "platform/dbctrls/DBControl.h"

#include "platform/vcl/Control.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/WinControl.h"

namespace vcl {

void SetDBControlDataSource(TComponent* control, TFieldDataLink& link, TDataSource* source)
{
    if (!(link.DataSourceFixed() && control->ComponentState().Contains(csLoading)))
        link.SetDataSource(source);
    if (source)
        source->FreeNotification(control);
}

bool DBUseRightToLeftAlignment(const TControl* control, const TField* field)
{
    if (!control->UseRightToLeftAlignment())
        return false;
    if (!field)
        return true;
    const TFieldType type = field->DataType();
    return type != ftInteger && type != ftFloat;
}

win::LRESULT DataLinkResult(TFieldDataLink& link)
{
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
