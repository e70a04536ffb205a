#pragma once

#include "platform/win/Types.h"

// What every data-aware control does the same way: taking a data source, answering which link it
// uses, and choosing its alignment for right-to-left reading.
namespace vcl {

class TBasicAction;
class TComponent;
class TControl;
class TDataSource;
class TField;
class TFieldDataLink;
struct TMessage;

// A data source fixed on the link stays while the control is read from a form resource.
void SetDBControlDataSource(TComponent* control, TFieldDataLink& link, TDataSource* source);

// Right-to-left alignment applies to a field whose own alignment is the ordinary one: numbers
// keep theirs, so that their digits stay lined up.
bool DBUseRightToLeftAlignment(const TControl* control, const TField* field);

// CM_GETDATALINK: the link a data-aware control uses.
win::LRESULT DataLinkResult(TFieldDataLink& link);

} // namespace vcl
