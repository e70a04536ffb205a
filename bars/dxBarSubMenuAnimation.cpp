/*
 * Plays the Unfold and Slide opening animations for one submenu window at a time, using a single
 * file-level state record and a thread timer. StartMenuAnimation ends any running animation and
 * records the menu's final position, client size and frame size. It paints the finished menu once
 * into a memory bitmap, marks the menu as animating and starts the timer. Each Tick draws one
 * frame: DrawFrame sizes the window for that step and copies the matching part of the picture into
 * it. After the last frame, or once the menu's window is gone, Finish stops the timer, frees the
 * picture, clears the animating flag and puts the window at its final bounds. The menu is stored
 * as a bar handle and looked up again on each use.
 */
#include "bars/dxBarSubMenuAnimation.h"

#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Random.h"
#include "platform/win/Paint.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

namespace {

// The state of the running animation. A zero `menu` means no animation is running. `delta` is only
// used by Unfold, where it holds the client height minus the client width. `frame` counts ticks
// from 1 up to `frames`.
struct TAnimation {
    TBarControlHandle menu = 0;
    TdxBarMenuAnimations kind = maNone;
    bool fromRight = false;
    bool fromBottom = false;
    int left = 0, top = 0; // final window position
    int width = 0, height = 0; // final client size
    int ncWidth = 0, ncHeight = 0;
    int delta = 0;
    int frame = 0, frames = 0;
    win::HDC imageDC {};
    win::HBITMAP image {};
    win::HGDIOBJ oldImage {};
    win::UINT_PTR timer = 0;
};

// A single instance, so starting an animation ends the previous one.
TAnimation g_animation;

// Null when no animation runs or when the stored handle no longer resolves to a submenu control.
TdxBarSubMenuControl* Animated()
{
    return g_animation.menu ? dynamic_cast<TdxBarSubMenuControl*>(BarControlOf(g_animation.menu)) : nullptr;
}

// The original bitmap is selected back into the memory DC before the DC is deleted, and only then
// is the picture bitmap deleted. The handles are reset so that a second call does nothing.
void ReleaseImage()
{
    if (g_animation.imageDC) {
        win::SelectObject(g_animation.imageDC, g_animation.oldImage);
        win::DeleteDC(g_animation.imageDC);
    }
    if (g_animation.image)
        win::DeleteObject(g_animation.image);
    g_animation.imageDC = {};
    g_animation.image = {};
    g_animation.oldImage = {};
}

// `a.menu` is cleared before the menu is touched, so anything these calls reach sees no running
// animation. A menu that is update-locked or has lost its window keeps whatever bounds the last
// frame gave it.
void Finish()
{
    TAnimation& a = g_animation;
    if (a.timer)
        win::KillTimer(win::HWND(), a.timer);
    a.timer = 0;
    ReleaseImage();
    TdxBarSubMenuControl* menu = Animated();
    a.menu = 0;
    if (!menu)
        return;
    menu->SetAnimating(false);
    if (menu->IsUpdateLocked() || !menu->HandleAllocated())
        return;
    win::SetWindowPos(menu->WindowHandle(), win::HWND(), a.left, a.top, a.width + a.ncWidth,
        a.height + a.ncHeight, win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE | win::SWP_NOZORDER);
    win::InvalidateRect(menu->WindowHandle(), nullptr, false);
    win::UpdateWindow(menu->WindowHandle());
}

// For Unfold with a 200×120 client, delta is -80, so frame i is (8i+80)×8i. There are 120/8 = 15
// frames, and the last one is the full 200×120. With a 100×300 client, delta is 200 and frames =
// 100/8 = 12, so the last frame is 96×296; Finish supplies the rest. Slide keeps the full width
// and grows 17 rows per frame.
void DrawFrame(TdxBarSubMenuControl* menu, int i)
{
    const TAnimation& a = g_animation;
    int w, h;
    if (a.kind == maUnfold) {
        if (a.delta < 0) {
            w = kMenuUnfoldStep * i - a.delta;
            h = kMenuUnfoldStep * i;
        } else {
            w = kMenuUnfoldStep * i;
            h = a.delta + kMenuUnfoldStep * i;
        }
    } else {
        w = a.width;
        h = kMenuSlideStep * i;
    }
    w = std::clamp(w, 0, a.width);
    h = std::clamp(h, 0, a.height);
    // A menu flipped left or up moves its left or top edge as it grows, so its right or bottom
    // edge stays in place.
    const int left = a.fromRight ? a.left + (a.width - w) : a.left;
    const int top = a.fromBottom ? a.top + (a.height - h) : a.top;
    const win::HWND wnd = menu->WindowHandle();
    win::SetWindowPos(wnd, win::HWND(), left, top, w + a.ncWidth, h + a.ncHeight,
        win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE | win::SWP_NOZORDER);
    // A menu growing downward shows the bottom of its picture first (its content slides down out
    // of the top edge); one growing upward shows the top first.
    const int sourceX = a.fromRight && !a.fromBottom ? a.width - w : 0;
    const int sourceY = a.fromBottom ? 0 : a.height - h;
    const win::HDC dc = win::GetDC(wnd);
    win::BitBlt(dc, 0, 0, w, h, a.imageDC, sourceX, sourceY, win::SRCCOPY);
    win::ReleaseDC(wnd, dc);
}

// The frame is incremented before it is drawn, so frames 1 to `frames` are drawn and the following
// tick finishes the animation.
void Tick(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    TdxBarSubMenuControl* menu = Animated();
    if (!menu || !menu->HandleAllocated() || ++g_animation.frame > g_animation.frames) {
        Finish();
        return;
    }
    DrawFrame(menu, g_animation.frame);
}

} // namespace

// Draws below 33 give Unfold, 33 to 65 give Slide, and the rest give Fade.
TdxBarMenuAnimations ResolveMenuAnimation(TdxBarMenuAnimations kind)
{
    if (kind != maRandom)
        return kind;
    const int r = rtl::Random(100);
    return r < 33 ? maUnfold : r < 66 ? maSlide : maFade;
}

// Fade and maNone return right after Finish, with nothing stored; Fade is played elsewhere. A
// client smaller than one step gives zero frames, so the first tick just finishes.
void StartMenuAnimation(TdxBarSubMenuControl* menu, TdxBarMenuAnimations kind, bool fromRight, bool fromBottom)
{
    if (TdxBarSubMenuControl* running = Animated())
        WaitMenuAnimation(running);
    Finish();
    if (!menu || !menu->HandleAllocated() || (kind != maUnfold && kind != maSlide))
        return;
    TAnimation& a = g_animation;
    a.kind = kind;
    a.fromRight = fromRight;
    a.fromBottom = fromBottom;
    a.left = menu->Left();
    a.top = menu->Top();
    a.width = menu->ClientWidth();
    a.height = menu->ClientHeight();
    // The frame size is the window size minus the client size; every frame adds it back.
    a.ncWidth = menu->Width() - a.width;
    a.ncHeight = menu->Height() - a.height;
    int size, step;
    if (kind == maUnfold) {
        a.delta = a.height - a.width;
        size = a.delta < 1 ? a.height : a.width;
        step = kMenuUnfoldStep;
    } else {
        a.delta = 0;
        size = a.height;
        step = kMenuSlideStep;
    }
    a.frames = size / step;
    a.frame = 0;
    // The finished menu, painted once; the frames show parts of it.
    const win::HDC screen = win::GetDC(win::HWND());
    a.imageDC = win::CreateCompatibleDC(screen);
    // At least 1×1, so an empty client area still gets a valid bitmap.
    a.image = win::CreateCompatibleBitmap(screen, std::max(1, a.width), std::max(1, a.height));
    win::ReleaseDC(win::HWND(), screen);
    a.oldImage = win::SelectObject(a.imageDC, a.image);
    // The flag is cleared while the picture is painted, because the menu does not paint while
    // animating. It is then set again so that paint messages leave the frames alone.
    menu->SetAnimating(false);
    menu->PaintClientTo(a.imageDC);
    menu->SetAnimating(true);
    a.menu = menu->BarHandle();
    // With no window, SetTimer makes a thread timer whose callback is Tick. Tick runs from the
    // thread's message loop.
    a.timer = win::SetTimer(win::HWND(), 0, kMenuAnimationFrameInterval, &Tick);
}

TdxBarSubMenuControl* AnimatedControl()
{
    return Animated();
}

// Does nothing unless `menu` is the animated window. The pending paint messages are then
// processed, so the window is drawn at its final bounds before the caller continues.
void WaitMenuAnimation(TdxBarSubMenuControl* menu)
{
    if (!menu || Animated() != menu)
        return;
    Finish();
    ProcessPaintMessages();
}

} // namespace bars
