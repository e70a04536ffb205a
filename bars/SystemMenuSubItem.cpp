#include "bars/SystemMenuSubItem.h"

#include "platform/classes/ClassFactory.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TSystemMenuSubItem)

TSystemMenuSubItem::TSystemMenuSubItem(vcl::TComponent* owner)
    : TCustomdxBarSubItem(owner)
{
}

} // namespace bars
