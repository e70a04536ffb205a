/*
 * Maps a bar manager's style to the painter class that draws its bars. LookAndFeelPaintStyle turns
 * a look-and-feel into an effective style, and PainterOfStyle turns an effective style into a
 * painter. A manager set to bmsUseLookAndFeel therefore goes through the first function and then
 * the second. The Enhanced style or painter is the answer for a null look-and-feel, for a kind the
 * switch does not list and for bmsUseLookAndFeel itself.
 */
#include "bars/BarPainterChoice.h"

#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarOffice11Painter.h"
#include "bars/dxBarStandardPainter.h"
#include "bars/dxBarXPPainter.h"
#include "lookandfeel/cxLookAndFeels.h"

namespace bars {

namespace {

// The painter of each style; each joins here as it is built.
TdxBarPainterClass StandardPainter()
{
    return TdxBarItemControlStandardPainter::Painter();
}

TdxBarPainterClass EnhancedPainter()
{
    return TdxBarItemControlEnhancedPainter::Painter();
}

TdxBarPainterClass FlatPainter()
{
    return TdxBarItemControlFlatPainter::Painter();
}

TdxBarPainterClass XPPainter()
{
    return TdxBarItemControlXPPainter::Painter();
}

TdxBarPainterClass Office11Painter()
{
    return TdxBarItemControlOffice11Painter::Painter();
}

} // namespace

TdxBarManagerStyle LookAndFeelPaintStyle(
    const lookandfeel::TcxLookAndFeel* lookAndFeel, bool visualStylesAvailable)
{
    if (!lookAndFeel)
        return bmsEnhanced;
    // The native style wins over the kind only when visual styles exist. For example, a native
    // lfStandard look without visual styles still gives bmsStandard.
    if (lookAndFeel->NativeStyle() && visualStylesAvailable)
        return bmsXP;
    switch (lookAndFeel->Kind()) {
    // lfFlat gives the Enhanced style, not bmsFlat; only lfUltraFlat gives bmsFlat.
    case lookandfeel::lfFlat:
        return bmsEnhanced;
    case lookandfeel::lfStandard:
        return bmsStandard;
    case lookandfeel::lfUltraFlat:
        return bmsFlat;
    case lookandfeel::lfOffice11:
        return bmsOffice11;
    }
    // Reached only for a kind the switch does not list.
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
    // bmsUseLookAndFeel is not resolved here, so it paints as Enhanced unless the caller first
    // resolves it with LookAndFeelPaintStyle.
    case bmsEnhanced:
    case bmsUseLookAndFeel:
        break;
    }
    return EnhancedPainter();
}

} // namespace bars
