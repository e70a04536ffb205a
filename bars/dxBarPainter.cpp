#include "bars/dxBarPainter.h"

#include "bars/dxBarManager.h"

namespace bars {

const TdxBarItemControlPainter* TdxBarItemControlPainter::Painter()
{
    static const TdxBarItemControlPainter painter;
    return &painter;
}

int TdxBarItemControlPainter::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    const int width = (manager->LargeIcons() ? 2 : 1) * manager->ButtonArrowWidth();
    return width % 2 == 0 ? width + 1 : width;
}

int TdxBarItemControlPainter::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    return manager->LargeButtonArrowWidth();
}

} // namespace bars
