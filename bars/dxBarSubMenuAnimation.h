#pragma once

// The opening animation of menu windows: Unfold (the window grows in both directions), Slide
// (it grows downward or upward at full width) and Fade (the window system blends it in), or one
// of the three at random. Unfold and Slide draw their frames from a picture of the finished
// menu, one frame per tick of a thread timer, moving and sizing the window so that the edge the
// menu grows from stays put. At most one window is animated at a time.
//
// User-interface thread only: the frames run in the thread's message loop, never on a worker.
// Whoever touches the animated window (keys, mouse, destruction) first ends its animation with
// WaitMenuAnimation, which puts the window at its final bounds at once.

#include "bars/dxBarManager.h"
#include "platform/base/Types.h"

namespace bars {

class TdxBarSubMenuControl;

// One frame per tick of the system timer.
inline constexpr win::UINT kMenuAnimationFrameInterval = 10;
// The length of a fade.
inline constexpr win::DWORD kMenuFadeTime = 150;
// Growth per frame: Unfold 8 pixels in each direction, Slide 17 rows.
inline constexpr int kMenuUnfoldStep = 8;
inline constexpr int kMenuSlideStep = 17;

// maRandom drawn as Unfold, Slide or Fade with one chance in three each; others unchanged.
TdxBarMenuAnimations ResolveMenuAnimation(TdxBarMenuAnimations kind);

// Starts animating a menu whose window exists at its final bounds, still hidden. `fromRight`: the
// menu was flipped to the left of its owner (its right edge stays); `fromBottom`: it was flipped
// above (its bottom edge stays). A running animation of another window ends first.
void StartMenuAnimation(TdxBarSubMenuControl* menu, TdxBarMenuAnimations kind, bool fromRight, bool fromBottom);
// The window being animated, or null.
TdxBarSubMenuControl* AnimatedControl();
// Ends the animation of `menu` (nothing when another window or none is animated): the window
// takes its final bounds and paints itself.
void WaitMenuAnimation(TdxBarSubMenuControl* menu);

} // namespace bars
