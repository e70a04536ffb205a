#pragma once

// What the mouse and keyboard do to a top-level window's frame: a caption button held down until
// it is released, and the move/size loop. Both run on the window's thread while the window holds
// the mouse capture, fed by the thread's mouse and keyboard hooks, so that they work the same on a
// real display and on synthetic input. One tracking at a time per thread.

#include "platform/win/Messages.h"

namespace win {

inline constexpr WPARAM SC_CONTEXTHELP = 0xF180;

inline constexpr WPARAM WMSZ_LEFT = 1;
inline constexpr WPARAM WMSZ_RIGHT = 2;
inline constexpr WPARAM WMSZ_TOP = 3;
inline constexpr WPARAM WMSZ_TOPLEFT = 4;
inline constexpr WPARAM WMSZ_TOPRIGHT = 5;
inline constexpr WPARAM WMSZ_BOTTOM = 6;
inline constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
inline constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

} // namespace win

namespace win::detail {

// The caption button of `hwnd` shown pressed now (HTNOWHERE: none).
LRESULT PressedCaptionButton(HWND hwnd);
// WM_NCLBUTTONDOWN on HTCLOSE, HTMINBUTTON, HTMAXBUTTON or HTHELP: the button shows pressed while
// the pointer is on it; released on it, the window gets its WM_SYSCOMMAND. False for other hits.
bool TrackCaptionButton(HWND hwnd, LRESULT hit);
// WM_SYSCOMMAND SC_MOVE / SC_SIZE. The low four bits of `command` say how it started: 2 (HTCAPTION)
// a move by the mouse, WMSZ_* a size by the mouse from that edge, 0 the keyboard (arrow keys move
// or size, Enter ends, Escape puts the window back). `screen` is where the mouse went down.
void StartSizeMove(HWND hwnd, WPARAM command, POINT screen);
// The window in its move/size loop on this thread (null: none).
HWND SizeMoveWindow();
// WM_CAPTURECHANGED: a tracking of `hwnd` that lost the mouse ends at once (a move or size keeps
// where the window is and sends WM_EXITSIZEMOVE).
void CaptionCaptureLost(HWND hwnd);

} // namespace win::detail
