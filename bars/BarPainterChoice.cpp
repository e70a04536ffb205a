#include "bars/BarPainterChoice.h"

namespace bars {

namespace {

// The painter of each style; each joins here as it is built.
TdxBarPainterClass StandardPainter()
{
    return TdxBarItemControlPainter::Painter();
}

TdxBarPainterClass EnhancedPainter()
{
    return TdxBarItemControlPainter::Painter();
}

TdxBarPainterClass FlatPainter()
{
    return TdxBarItemControlPainter::Painter();
}

TdxBarPainterClass XPPainter()
{
    return TdxBarItemControlPainter::Painter();
}

TdxBarPainterClass Office11Painter()
{
    return TdxBarItemControlPainter::Painter();
}

} // namespace

TdxBarManagerStyle LookAndFeelPaintStyle(const TdxBarManager*)
{
    // Until managers carry a look-and-feel setting, they paint in the default style.
    return bmsEnhanced;
}

TdxBarPainterClass PainterOfStyle(TdxBarManagerStyle paintStyle, bool visualStylesAvailable)
{
    switch (paintStyle) {
    case bmsStandard:
        return StandardPainter();
    case bmsFlat:
        return FlatPainter();
    case bmsXP:
        return visualStylesAvailable ? XPPainter() : EnhancedPainter();
    case bmsOffice11:
        return Office11Painter();
    case bmsEnhanced:
    case bmsUseLookAndFeel:
        break;
    }
    return EnhancedPainter();
}

} // namespace bars
