#pragma once

// Which painter draws a manager's bars: the effective style of bmsUseLookAndFeel, and the painter
// class of each style.

#include "bars/dxBarManager.h"
#include "bars/dxBarPainter.h"

namespace bars {

// The effective style of a manager whose Style is bmsUseLookAndFeel: the XP look for a native
// style with visual styles, else the style of the look-and-feel's kind.
TdxBarManagerStyle LookAndFeelPaintStyle(
    const lookandfeel::TcxLookAndFeel* lookAndFeel, bool visualStylesAvailable);
// The painter of an effective style; the XP look needs visual styles and falls back to the
// Enhanced painter without them.
TdxBarPainterClass PainterOfStyle(TdxBarManagerStyle paintStyle, bool visualStylesAvailable);

} // namespace bars
