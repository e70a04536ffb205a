#include "bars/dxBarItemControl.h"

#include "lookandfeel/cxObjectLinks.h"

namespace bars {

TdxBarItemControl::~TdxBarItemControl()
{
    lookandfeel::cxClearObjectLinks(this);
}

} // namespace bars
