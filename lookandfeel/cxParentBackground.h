#pragma once

// Painting a parent's background under a transparent control: through the visual-styles library
// when it is there, else by letting the parent (and, when asked, the siblings beneath the control)
// paint into the control's canvas. User-interface thread only.

#include "lookandfeel/cxCanvas.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Control.h"

namespace lookandfeel {

void cxDrawThemeParentBackground(vcl::TControl* control, vcl::TCanvas* canvas, const win::RECT& rect);
void cxDrawTransparentControlBackground(
    vcl::TControl* control, vcl::TCanvas* canvas, const win::RECT& rect, bool paintParentWithChildren = true);
// The same on the library's canvas.
void cxDrawThemeParentBackground(vcl::TControl* control, TcxCanvas* canvas, const win::RECT& rect);
void cxDrawTransparentControlBackground(
    vcl::TControl* control, TcxCanvas* canvas, const win::RECT& rect, bool paintParentWithChildren = true);

} // namespace lookandfeel
