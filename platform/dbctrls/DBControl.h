#pragma once

#include "platform/base/Types.h"

// What every data-aware control does the same way: taking a data source, answering which link it
// uses, and choosing its alignment for right-to-left reading.
namespace vcl {

class TBasicAction;
class TComponent;
class TControl;
class TDataSource;
class TField;
class TFieldDataLink;
class TWinControl;
struct TMessage;

// A data source fixed on the link stays while the control is read from a form resource.
void SetDBControlDataSource(TComponent* control, TFieldDataLink& link, TDataSource* source);

// Right-to-left alignment applies to a field whose own alignment is the ordinary one: numbers
// keep theirs, so that their digits stay lined up.
bool DBUseRightToLeftAlignment(const TControl* control, const TField* field);

// CM_EXIT: the control's value goes into the record. When the field refuses it, the control takes
// the focus back and the error goes on to the caller. Answers whether the control still exists.
bool UpdateRecordOnExit(TWinControl* control, TFieldDataLink& link);

// CM_GETDATALINK: the link a data-aware control uses.
win::LRESULT DataLinkResult(TFieldDataLink& link);

} // namespace vcl
