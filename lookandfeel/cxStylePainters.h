#pragma once

// The style painters join the look-and-feel objects: each kind gets its painter (Flat, Standard,
// UltraFlat, Office 11) and the native style the themed painter. The program's start-up calls
// cxStylePaintersInitialize once the look-and-feel objects exist (it refreshes the root, so the
// objects made before it choose again); shut-down calls cxStylePaintersFinalize before them.

#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

void cxStylePaintersInitialize();
void cxStylePaintersFinalize();

// The painter of the library's default look (UltraFlat).
TcxCustomLookAndFeelPainterClass GetCurrentPainterClass();

} // namespace lookandfeel
