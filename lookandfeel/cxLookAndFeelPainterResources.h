#pragma once

// What the painters draw with, shared by all of them: the row-indicator images, the size of a
// check box, the two brush bitmaps of scroll-bar page areas, and the radio-button images of every
// style and state. Made by cxLookAndFeelPaintersInitialize and freed by
// cxLookAndFeelPaintersFinalize (counted: only the outermost pair acts); the radio-button images
// are made on first use and made again when the system colours change.
// User-interface thread only.

#include "lookandfeel/cxGeometry.h"
#include "lookandfeel/cxImageList.h"
#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

void cxLookAndFeelPaintersInitialize();
void cxLookAndFeelPaintersFinalize();

// The six indicator images (ikArrow is image 0); nullptr outside start-up .. shut-down.
TcxImageList* cxIndicatorImages();
// One cell of the system's check-box picture (13 x 13 with the program's metrics).
TSize cxCheckBoxSize();
// 8 x 8 checkerboards of the page areas of scroll bars; nullptr outside start-up .. shut-down.
vcl::TBitmap* cxScrollBarBitmap(bool pressed);
// Paints the two bitmaps again (after a change of system colours), making them when missing.
void UpdateScrollBarBitmaps();

// Builds the radio-button images when they do not exist yet.
void PrepareRadioButtonImageList();
// Builds them again from the current system colours (a change of the system palette).
void RebuildRadioButtonImages();
TSize cxRadioButtonImageSize();
// Draws the radio button of the style index (0 Flat, 1 Standard, 2 UltraFlat, 3 Office 11).
void cxDrawRadioButtonImage(vcl::TCanvas* canvas, int x, int y, int styleIndex, TcxButtonState state, bool checked,
    bool flag, bool focused);

} // namespace lookandfeel
