#pragma once

// Colour arithmetic on the system colours and the table of colour names. The painters, the
// Office 11 colours and the toolbar framework call these on the user-interface thread; they
// read the current system colours at every call and keep nothing.

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace lookandfeel {

using vcl::TColor;
using TRGBQuad = win::RGBQUAD;

// The colour the screen shows for `color` (system colours resolved first).
TColor GetRealColor(TColor color);
// A mix of button face, highlight and window in signed percentages, each channel clamped to
// 0..255; the highlight itself when the button face is black or white (high contrast).
TColor GetLightColor(int btnFacePercent, int highlightPercent, int windowPercent);
TColor GetLightBtnFaceColor();
TColor GetLightDownedColor();
TColor GetLightDownedSelColor();
TColor GetLightSelColor();

// Names without regard to ASCII case; the first matching row wins. Both leave the out value alone
// and answer false when nothing matches. System colours are compared as they are, not resolved.
bool cxColorByName(const std::string& name, TColor& color);
bool cxNameByColor(TColor color, std::string& name);
int cxColorNameCount();

// The colour's RGB as a pixel (blue first), the reserved byte set to `reserved`.
TRGBQuad cxColorToRGBQuad(TColor color, win::BYTE reserved = 0);

} // namespace lookandfeel
