#pragma once

// The standard class "msctls_trackbar32": a thumb moved along a channel by dragging, by clicks
// beside it (a page at a time, repeating while the button is held) and by keys. Each move is
// told to the parent as WM_HSCROLL (WM_VSCROLL for TBS_VERT) with a TB_ code, and a gesture ends
// with TB_ENDTRACK. The parent may draw the ticks, the channel or the thumb itself through
// NM_CUSTOMDRAW.
namespace vcl {

void RegisterTrackBarClass();

} // namespace vcl
