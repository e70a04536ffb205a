#pragma once

// The caption of a top-level window: where its icon, text and buttons sit, and how they look.
// DefWindowProc's frame painting, hit testing and caption-button tracking share one layout, so
// that what is drawn is what is hit. Called on the window's thread, without the window lock.

#include "platform/win/Messages.h"

namespace win {

inline constexpr UINT DC_ACTIVE = 0x0001;
inline constexpr UINT DC_SMALLCAP = 0x0002;
inline constexpr UINT DC_ICON = 0x0004;
inline constexpr UINT DC_TEXT = 0x0008;
inline constexpr UINT DC_INBUTTON = 0x0010;
inline constexpr UINT DC_GRADIENT = 0x0020;
inline constexpr UINT DC_BUTTONS = 0x1000;

// Draws the caption of `hwnd` into `rect` of `dc`: background (the gradient with DC_GRADIENT),
// the small icon with DC_ICON, the text with DC_TEXT, the buttons the styles ask for with
// DC_BUTTONS; active colours with DC_ACTIVE.
BOOL DrawCaption(HWND hwnd, HDC dc, const RECT* rect, UINT flags);

} // namespace win

namespace win::detail {

struct CaptionLayout {
    RECT bar {}; // window coordinates; empty when the window has no caption
    RECT icon {}, help {}, min {}, max {}, close {}; // empty where the window has none
    bool small = false; // a tool window's caption
    bool minEnabled = false, maxEnabled = false, closeEnabled = false;
    bool zoomed = false, iconic = false;
};

// The caption of `hwnd` inside its frame, in window coordinates.
CaptionLayout LayoutCaption(HWND hwnd);
// Lays a caption of the given styles out in `bar` (as DrawCaption does, with no frame).
CaptionLayout LayoutCaptionIn(HWND hwnd, const RECT& bar, DWORD style, DWORD exStyle);
// HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP, HTSYSMENU or HTCAPTION for a point in the bar
// (window coordinates), HTNOWHERE outside it.
LRESULT CaptionHitTest(const CaptionLayout& layout, POINT windowPoint);
// `pressed`: the hit code of the button held down (HTNOWHERE: none).
void PaintCaption(HWND hwnd, HDC dc, const CaptionLayout& layout, UINT flags, LRESULT pressed);
// The small icon the caption and the task list show: WM_SETICON's small one, else its big one,
// else the class icon.
HICON CaptionIcon(HWND hwnd);

} // namespace win::detail
