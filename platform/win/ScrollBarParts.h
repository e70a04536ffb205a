#pragma once

// What every scroll bar shares, whether it is a window's own bar or a "SCROLLBAR" control: where
// its arrows, page areas and thumb lie, which part a point is on, how a thumb position maps to a
// scroll position, the classic look, and the press-and-hold tracking that turns the mouse into
// WM_HSCROLL / WM_VSCROLL codes with auto-repeat.

#include "platform/win/ScrollBars.h"

namespace win {

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Range, page and position as SCROLLINFO holds them.
struct ScrollState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
};

struct ScrollLayout {
    RECT bar; // the whole bar, in whatever coordinates the caller uses
    bool vertical = true;
    int arrow = 0; // length of each arrow button along the bar
    bool hasThumb = false;
    int thumbStart = 0; // offsets along the bar from its start
    int thumbEnd = 0;
    int Length() const;
    int TrackLength() const; // between the arrows
};

// The thumb sits at `pos` (the scroll position, or the dragged position while tracking).
ScrollLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollState& state, bool enabled);
ScrollPart ScrollPartAt(const ScrollLayout& layout, POINT pt);
RECT ScrollPartRect(const ScrollLayout& layout, ScrollPart part);
// The scroll position whose thumb starts at `thumbStart` (an offset along the bar).
int ScrollPosFromThumb(const ScrollLayout& layout, const ScrollState& state, int thumbStart);
// The highest position a page lets the bar reach.
int ScrollMaxPos(const ScrollState& state);
WORD ScrollCodeOf(ScrollPart part);

// The classic look: arrow buttons, dithered page areas and a raised thumb. `pressed` is drawn
// pushed in; `disabledArrows` holds ESB_DISABLE_* flags; a disabled bar shows grey arrows and
// no thumb.
void DrawScrollBar(HDC dc, const ScrollLayout& layout, ScrollPart pressed, UINT disabledArrows, bool enabled);

// GetScrollBarInfo's answer for a bar laid out in screen coordinates.
void FillScrollBarInfo(const ScrollLayout& layout, RECT screenBar, bool shown, bool enabled,
    UINT disabledArrows, ScrollPart pressed, SCROLLBARINFO* info);

// Auto-repeat of a held arrow or page area.
inline constexpr UINT kScrollFirstDelay = 250;
inline constexpr UINT kScrollRepeatDelay = 50;

// Press-and-hold on a scroll bar. The host says where the bar lies now and carries out what the
// tracking decides (scroll messages, redrawing, a timer); points are in the layout's coordinates.
class ScrollTracker {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // False when the bar is gone (its window destroyed, its bar hidden): tracking ends.
        virtual bool Current(ScrollLayout& layout, ScrollState& state) = 0;
        virtual void Send(WORD code, int pos) = 0;
        virtual void Redraw() = 0;
        virtual void StartTimer(UINT elapse) = 0;
        virtual void StopTimer() = 0;
    };

    explicit ScrollTracker(Host& host);

    // Answers false when the point is on no part that tracks.
    bool Press(POINT pt);
    void Move(POINT pt);
    void Release(POINT pt);
    void Timer();
    // Ends without a release (capture lost, window gone); sends SB_ENDSCROLL while the bar lives.
    void Cancel();

    bool Active() const noexcept { return active_; }
    ScrollPart Part() const noexcept { return part_; }
    // The part to draw pressed: the held part while the mouse is on it.
    ScrollPart PressedPart() const noexcept;
    bool Dragging() const noexcept { return active_ && part_ == ScrollPart::Thumb; }
    int TrackPos() const noexcept { return trackPos_; }

private:
    void Step();
    void Finish(bool sendEnd);

    Host& host_;
    bool active_ = false;
    ScrollPart part_ = ScrollPart::None;
    bool over_ = false; // the mouse is on the held part
    POINT last_ {};
    int grab_ = 0; // the mouse's offset into the thumb
    int trackPos_ = 0;
};

} // namespace win
