#pragma once

// What the painters read from the item control they draw and from its bar window, in one place:
// the control's state, its window's measures, and the brushes the window paints an entry with.
// Painters call these instead of reaching into the windows, so the windows can grow their
// brushes and non-recent runs without the painters changing.
//
// User-interface thread only, inside painting and layout. Brushes answered here are owned by the
// caller of MenuEntryBrushes (see there); nothing else creates a GDI object.

#include "bars/dxBarFlatPainter.h"

#include <string>

namespace bars {

class TCustomdxBarControl;
class TdxBarItemControl;
class TdxBarManager;

TCustomdxBarControl* BarWindowOf(const TdxBarItemControl* control);
TdxBarManager* ManagerOf(const TdxBarItemControl* control);
// The control lies in a sub-menu window.
bool IsInSubMenu(const TdxBarItemControl* control);
// The window's TextSize; 0 without a window.
int TextSizeOf(const TdxBarItemControl* control);
// The window's ArrowSize: TextSize div 5, at least 4.
int ArrowSizeOf(const TdxBarItemControl* control);
bool EnabledOf(const TdxBarItemControl* control);
// The caption the link shows.
std::string CaptionOf(const TdxBarItemControl* control);
// The control lies in the hidden part of an expanded personalised menu.
bool NonRecentOf(const TdxBarItemControl* control);
// The point size of the window's font (the check mark doubles from 16 points).
int FontSizeOf(const TdxBarItemControl* control);

// The Flat brushes of a manager's colours, made for one paint and deleted with this object.
class TdxBarFlatBrushes {
public:
    explicit TdxBarFlatBrushes(const TdxBarManager* manager);
    ~TdxBarFlatBrushes();
    TdxBarFlatBrushes(const TdxBarFlatBrushes&) = delete;
    TdxBarFlatBrushes& operator=(const TdxBarFlatBrushes&) = delete;

    win::HBRUSH toolbars; // the glyph column
    win::HBRUSH border;
    win::HBRUSH sel;
    win::HBRUSH downed;
    win::HBRUSH downedSel;
};

} // namespace bars
