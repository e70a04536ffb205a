#pragma once

// The XP look's small theme routines: edit states and colours, the toolbar's fill colour, the
// small close button and the size grip of drop-down popups drawn through the visual styles, and
// the classic size grip drawn over an existing background.

#include "lookandfeel/dxCommon.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

namespace vcl {
class TCustomEdit;
}

namespace bars {

// The size of a theme part, measured on dc or, without one, on the screen; zero when the theme
// does not know the part.
win::SIZE GetXPPartSize(lookandfeel::TdxThemedObjectType type, int part, int state, win::HDC dc = {},
    win::THEMESIZE kind = win::TS_TRUE);
// The content rectangle of a part drawn on (0, 0, 100, 100): its margins read as a rectangle.
win::RECT GetXPContentRect100(lookandfeel::TdxThemedObjectType type, int part, int state, win::HDC dc = {});

// ETS_DISABLED, ETS_READONLY or ETS_NORMAL.
int GetXPEditState(const vcl::TCustomEdit* edit);
vcl::TColor GetXPEditFillColor(lookandfeel::HTHEME theme, int state);
vcl::TColor GetXPEditTextColor(lookandfeel::HTHEME theme, int state);
vcl::TColor GetXPToolbarFillColor();
win::SIZE GetXPCloseButtonSize(win::HDC dc);
// Places the small close button in r (r becomes the button) and draws it.
void DrawXPCloseButton(win::HDC dc, win::RECT& r, bool hot, lookandfeel::TdxCorner corner, bool pressed);
win::SIZE GetXPSizeGripSize(win::HDC dc);
// Narrows r to the grip at the corner and draws the themed grip pointing into the popup's corner.
void DrawXPSizeGrip(win::HDC dc, win::RECT& r, lookandfeel::TdxCorner corner);
// The classic size grip over what r already shows: its button-face pixels stay transparent.
void DrawTransparentSizeGrip(win::HDC dc, const win::RECT& r);

} // namespace bars
