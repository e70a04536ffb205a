#pragma once

// The non-client frame of the framework's drop-down popups (the lists of the combo-like items): a
// one-pixel border and, optionally, a strip with a size grip and a close button on the side away
// from the control that opened the popup.

#include "lookandfeel/dxCommon.h"
#include "platform/gdi/GdiTypes.h"

#include <functional>

namespace bars {

using lookandfeel::TdxCorner;

class TdxBarItem;

// Draws a caption-style close button into the strip r and narrows r to it. A hot button has an
// edge (sunken while pressed) unless the look is flat.
void DrawCloseButton(win::HDC dc, win::RECT& r, bool hot, bool pressed, bool flat, TdxCorner corner);
// Shrinks a popup's proposed client rectangle r by its one-pixel border and, with the system
// panel, by the strip on the side away from the control of the item's current link; `corner`
// becomes the popup's corner as seen from that control.
void dxBarPopupNCCalcSize(win::HWND wnd, win::RECT& r, TdxCorner& corner, TdxBarItem* item, bool showSysPanel);
// Paints the popup's frame through its window DC. Without the system panel only the border is
// drawn and both rectangles come back empty; otherwise they are the close button's and the
// grip's rectangles in screen coordinates, for hit testing.
void dxBarPopupNCPaint(win::HWND wnd, bool showSysPanel, bool flat, bool closeButtonHot,
    bool closeButtonPressed, win::RECT& closeButtonRect, win::RECT& gripRect, TdxCorner corner);

// How a look draws the popup's frame and strip: the frame's system colour, the strip's height, and
// the grip and the close button, each placed in (and narrowing) the rectangle it is given.
struct TdxBarPopupSysPanelLook {
    int frameColorIndex = 0;
    int height = 0;
    std::function<void(win::HDC, win::RECT&, TdxCorner)> drawGrip;
    std::function<void(win::HDC, win::RECT&, bool hot, bool pressed, TdxCorner)> drawCloseButton;
};
void dxBarPopupNCPaint(win::HWND wnd, bool showSysPanel, const TdxBarPopupSysPanelLook& look,
    bool closeButtonHot, bool closeButtonPressed, win::RECT& closeButtonRect, win::RECT& gripRect,
    TdxCorner corner);

} // namespace bars
