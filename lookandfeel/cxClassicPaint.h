#pragma once

// Drawing that the Standard, Flat and UltraFlat painters do alike, kept once here so that their
// overrides stay one-line calls. Each function takes the painter that was asked to draw, so what
// it calls back on the painter still runs that painter's own (possibly overridden) operation.
// Stateless, like the painters; called only from the painters' overrides, on the drawing thread.

#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel::classic {

// The rectangle moved in by `by` on every side.
TRect Shrunk(TRect r, int by = 1);
// The one-pixel line along the given side of the rectangle, inside it.
TRect BorderLine(const TRect& bounds, TcxBorder border);

// Standard and Flat: a sunken-shadow arrow with a highlight.
void DrawSortingMark(
    const TcxCustomLookAndFeelPainter& painter, TcxCanvas* canvas, const TRect& r, bool ascendingSorting);
// Standard and Flat: a raised footer, sunken footer cells.
void DrawFooterBorder(TcxCanvas* canvas, const TRect& r);
void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r);
// Standard and Flat: a raised (pressed: sunken) button face with an arrow, blue while filtering.
void DrawFilterDropDownButton(const TcxCustomLookAndFeelPainter& painter, TcxCanvas* canvas, const TRect& r,
    TcxButtonState state, bool isFilterActive);
// Standard and Flat: a one-pixel tab edge, dark on the right (vertical tabs: the bottom).
void DrawTabBorder(TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical);
// Standard and Flat: the raised edge round the tabs.
void DrawTabsRoot(TcxCanvas* canvas, const TRect& r, TcxBorders borders);

} // namespace lookandfeel::classic
