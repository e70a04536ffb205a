/*
 * Computes a scroll bar's geometry from its range state, maps points to its parts, draws those
 * parts and runs press-and-hold tracking. LayoutScrollBar turns a bar rectangle and a ScrollState
 * into a ScrollLayout holding the arrow size and the thumb's start and end along the bar. Hit
 * testing, part rectangles, thumb-to-position mapping, drawing and SCROLLBARINFO filling all read
 * that layout. ScrollTracker keeps the press state across Press, Move, Timer, Release and Cancel.
 * Each time it asks its Host for a fresh layout and state, and it sends scroll codes back through
 * the Host, rechecking active_ after a send because the send can lead back into Cancel.
 */
#include "platform/win/ScrollBarParts.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"

#include <algorithm>

namespace win {

namespace {

// A thumb never gets shorter than this, however large the range.
int MinThumb()
{
    return GetSystemMetrics(SM_CXVSCROLL) / 2;
}

// Counts the positions the thumb can travel: the range minus the page, with the page counted as at
// least 1. For min 0, max 99 and page 10 the range is 100 and the span is 90; with page 0 the span
// is 99.
long long Span(const ScrollState& s)
{
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    return range - std::max<long long>(s.page, 1);
}

// Rounded a * b / c for c > 0.
long long Scale(long long a, long long b, long long c)
{
    // The product is taken in long long, and halves round away from zero: Scale(1,3,2) is 2 and
    // Scale(-1,3,2) is -2.
    const long long n = a * b;
    return n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c);
}

int Along(const ScrollLayout& l, POINT pt)
{
    // Offset of the point along the bar's axis, measured from the bar's top or left edge.
    return l.vertical ? pt.y - l.bar.top : pt.x - l.bar.left;
}

RECT Segment(const ScrollLayout& l, int from, int to)
{
    // An inverted segment collapses to an empty one at `from`, so the rectangles it returns are
    // never negative in size.
    if (to < from)
        to = from;
    return l.vertical ? RECT { l.bar.left, l.bar.top + from, l.bar.right, l.bar.top + to }
                      : RECT { l.bar.left + from, l.bar.top, l.bar.left + to, l.bar.bottom };
}

void FillTrack(HDC dc, const RECT& r, bool pressed)
{
    // Empty rectangles are skipped, so the zero-length segments given for a bar without a thumb
    // draw nothing.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const COLORREF bar = GetSysColor(COLOR_SCROLLBAR);
    // A solid fill is used only when the scroll bar colour differs from both the face and window
    // colours. Otherwise a monochrome pattern brush is used, whose two pixel values take the DC's
    // text and background colours; SaveDC and RestoreDC put those colours back.
    if (bar != GetSysColor(COLOR_BTNFACE) && bar != GetSysColor(COLOR_WINDOW)) {
        FillRect(dc, &r, SysColorPseudoBrush(COLOR_SCROLLBAR));
    } else {
        // The classic dither of highlight and face.
        static const WORD rows[8] = { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 };
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH brush = CreatePatternBrush(pattern);
        const int saved = SaveDC(dc);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &r, brush);
        RestoreDC(dc, saved);
        DeleteObject(brush);
        DeleteObject(pattern);
    }
    if (pressed)
        InvertRect(dc, &r);
}

} // namespace

int ScrollLayout::Length() const
{
    return vertical ? bar.bottom - bar.top : bar.right - bar.left;
}

int ScrollLayout::TrackLength() const
{
    return std::max(Length() - 2 * arrow, 0);
}

ScrollLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollState& state, bool enabled)
{
    ScrollLayout l;
    l.bar = bar;
    l.vertical = vertical;
    const int length = std::max(l.Length(), 0);
    // When the bar is shorter than two system arrows, each arrow shrinks to half the bar.
    l.arrow = std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    const int track = l.TrackLength();
    const long long span = Span(state);
    // By default there is no thumb: start and end sit together at the end of the first arrow, and
    // hasThumb stays false.
    l.thumbStart = l.thumbEnd = l.arrow;
    if (!enabled || span <= 0 || state.max <= state.min || track < MinThumb())
        return l;
    const long long range = static_cast<long long>(state.max) - state.min + 1;
    // The thumb is proportional to the page. Example: track 200, page 10, range 100 gives 20, but
    // never less than MinThumb. Page 0 uses the system thumb size.
    int thumb = state.page
        ? static_cast<int>(std::max<long long>(static_cast<long long>(state.page) * track / range, MinThumb()))
        : GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    thumb = std::min(thumb, track);
    // The position relative to min is clamped into 0..span, so positions beyond the last page pin
    // the thumb to the track's end.
    const long long at = std::clamp<long long>(static_cast<long long>(state.pos) - state.min, 0, span);
    l.hasThumb = true;
    // Example: span 90, position 45, track 200, thumb 20 leave 180 free pixels; Scale(45,180,90)
    // is 90, so the thumb starts 90 pixels past the arrow.
    l.thumbStart = l.arrow + static_cast<int>(Scale(at, track - thumb, span));
    l.thumbEnd = l.thumbStart + thumb;
    return l;
}

ScrollPart ScrollPartAt(const ScrollLayout& l, POINT pt)
{
    // Right and bottom edges are outside the bar.
    if (pt.x < l.bar.left || pt.x >= l.bar.right || pt.y < l.bar.top || pt.y >= l.bar.bottom)
        return ScrollPart::None;
    const int a = Along(l, pt);
    if (a < l.arrow)
        return ScrollPart::LineUp;
    if (a >= l.Length() - l.arrow)
        return ScrollPart::LineDown;
    // Without a thumb, the track between the arrows hits nothing.
    if (!l.hasThumb)
        return ScrollPart::None;
    if (a < l.thumbStart)
        return ScrollPart::PageUp;
    if (a < l.thumbEnd)
        return ScrollPart::Thumb;
    return ScrollPart::PageDown;
}

RECT ScrollPartRect(const ScrollLayout& l, ScrollPart part)
{
    const int length = l.Length();
    switch (part) {
    case ScrollPart::LineUp:
        return Segment(l, 0, l.arrow);
    case ScrollPart::LineDown:
        return Segment(l, length - l.arrow, length);
    case ScrollPart::PageUp:
        // Without a thumb, PageUp covers the whole track, while Thumb and PageDown are empty
        // segments.
        return l.hasThumb ? Segment(l, l.arrow, l.thumbStart) : Segment(l, l.arrow, length - l.arrow);
    case ScrollPart::Thumb:
        return l.hasThumb ? Segment(l, l.thumbStart, l.thumbEnd) : Segment(l, l.arrow, l.arrow);
    case ScrollPart::PageDown:
        return l.hasThumb ? Segment(l, l.thumbEnd, length - l.arrow)
                          : Segment(l, length - l.arrow, length - l.arrow);
    case ScrollPart::None:
        break;
    }
    return RECT {};
}

int ScrollPosFromThumb(const ScrollLayout& l, const ScrollState& s, int thumbStart)
{
    // The inverse of the layout's mapping, using the free pixels the thumb can slide. In the
    // layout example, a start 90 pixels past the arrow gives Scale(90,90,180), which is 45, so the
    // position is min+45.
    const int free = l.TrackLength() - (l.thumbEnd - l.thumbStart);
    const long long span = Span(s);
    if (!l.hasThumb || free <= 0 || span <= 0)
        return s.min;
    const int at = std::clamp(thumbStart - l.arrow, 0, free);
    return static_cast<int>(s.min + Scale(at, span, free));
}

int ScrollMaxPos(const ScrollState& s)
{
    // The highest position that still shows a full last page; it is never below min.
    return static_cast<int>(std::max<long long>(s.min, s.min + Span(s)));
}

WORD ScrollCodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    case ScrollPart::Thumb:
        // A thumb press maps to SB_THUMBTRACK, and None maps to SB_ENDSCROLL.
        return SB_THUMBTRACK;
    case ScrollPart::None:
        break;
    }
    return SB_ENDSCROLL;
}

void DrawScrollBar(HDC dc, const ScrollLayout& l, ScrollPart pressed, UINT disabledArrows, bool enabled)
{
    const auto arrow = [&](ScrollPart part, UINT kind, UINT disableFlag) {
        RECT r = ScrollPartRect(l, part);
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        UINT state = kind;
        if (pressed == part)
            state |= DFCS_PUSHED | DFCS_FLAT;
        if (!enabled || (disabledArrows & disableFlag))
            state |= DFCS_INACTIVE;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    };
    arrow(ScrollPart::LineUp, l.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP);
    arrow(ScrollPart::LineDown, l.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ESB_DISABLE_RTDN);
    FillTrack(dc, ScrollPartRect(l, ScrollPart::PageUp), pressed == ScrollPart::PageUp);
    FillTrack(dc, ScrollPartRect(l, ScrollPart::PageDown), pressed == ScrollPart::PageDown);
    if (l.hasThumb) {
        RECT thumb = ScrollPartRect(l, ScrollPart::Thumb);
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

void FillScrollBarInfo(const ScrollLayout& l, RECT screenBar, bool shown, bool enabled, UINT arrows,
    ScrollPart pressed, SCROLLBARINFO* info)
{
    info->rcScrollBar = screenBar;
    info->dxyLineButton = l.arrow;
    info->xyThumbTop = l.thumbStart;
    info->xyThumbBottom = l.thumbEnd;
    info->reserved = 0;
    // Slot 0 is the whole bar, 1 the up or left arrow, 3 the thumb and 5 the down or right arrow;
    // the pressed part's enum value is used directly as its slot index.
    for (DWORD& s : info->rgstate)
        s = 0;
    if (!shown)
        info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!enabled)
        info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    if (arrows & ESB_DISABLE_LTUP)
        info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
    if (arrows & ESB_DISABLE_RTDN)
        info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
    if (!l.hasThumb)
        info->rgstate[3] |= STATE_SYSTEM_INVISIBLE;
    if (pressed != ScrollPart::None)
        info->rgstate[static_cast<size_t>(pressed)] |= STATE_SYSTEM_PRESSED;
}

ScrollTracker::ScrollTracker(Host& host)
    : host_(host)
{
}

ScrollPart ScrollTracker::PressedPart() const noexcept
{
    // The thumb is never reported as pressed, and other parts only while the pointer is still over
    // them.
    if (!active_ || part_ == ScrollPart::Thumb)
        return ScrollPart::None;
    return over_ ? part_ : ScrollPart::None;
}

bool ScrollTracker::Press(POINT pt)
{
    ScrollLayout l;
    ScrollState s;
    // A second press while tracking is refused.
    if (active_ || !host_.Current(l, s))
        return false;
    const ScrollPart part = ScrollPartAt(l, pt);
    if (part == ScrollPart::None)
        return false;
    active_ = true;
    part_ = part;
    over_ = true;
    last_ = pt;
    // Starting from the current position means a drag that never changes the position sends no
    // SB_THUMBTRACK.
    trackPos_ = s.pos;
    if (part == ScrollPart::Thumb) {
        // Keeps the pointer's offset inside the thumb, so dragging moves the thumb without
        // snapping its start to the pointer.
        grab_ = Along(l, pt) - l.thumbStart;
        host_.Redraw();
        return true;
    }
    host_.Redraw();
    // The first step is sent at once; the repeat timer starts only if that send did not end
    // tracking.
    host_.Send(ScrollCodeOf(part), 0);
    if (active_)
        host_.StartTimer(kScrollFirstDelay);
    return true;
}

void ScrollTracker::Move(POINT pt)
{
    if (!active_)
        return;
    last_ = pt;
    ScrollLayout l;
    ScrollState s;
    if (!host_.Current(l, s)) {
        Cancel();
        return;
    }
    if (part_ == ScrollPart::Thumb) {
        // A thumb drag sends SB_THUMBTRACK only when the computed position changes.
        const int pos = ScrollPosFromThumb(l, s, Along(l, pt) - grab_);
        if (pos != trackPos_) {
            trackPos_ = pos;
            host_.Redraw();
            host_.Send(SB_THUMBTRACK, pos);
        }
        return;
    }
    // For the other parts, Move only updates the pressed look; repeats come from Timer.
    const bool over = ScrollPartAt(l, pt) == part_;
    if (over != over_) {
        over_ = over;
        host_.Redraw();
    }
}

void ScrollTracker::Timer()
{
    if (!active_ || part_ == ScrollPart::Thumb)
        return;
    Step();
    if (active_)
        host_.StartTimer(kScrollRepeatDelay);
}

// One repeat: only while the mouse is still on the held part (a page area stops once the thumb
// has reached the mouse).
void ScrollTracker::Step()
{
    ScrollLayout l;
    ScrollState s;
    if (!host_.Current(l, s)) {
        Cancel();
        return;
    }
    // The stored last pointer is used because the timer carries no point. As the thumb moves under
    // the pointer, a page area stops matching and the repeats stop.
    const bool over = ScrollPartAt(l, last_) == part_;
    if (over != over_) {
        over_ = over;
        host_.Redraw();
    }
    if (over)
        host_.Send(ScrollCodeOf(part_), 0);
}

void ScrollTracker::Release(POINT pt)
{
    if (!active_)
        return;
    // Applies the final pointer position first; Move can cancel tracking if the host has no
    // current state.
    Move(pt);
    if (!active_)
        return;
    if (part_ == ScrollPart::Thumb) {
        // The final thumb position is sent before Finish sends SB_ENDSCROLL.
        host_.Send(SB_THUMBPOSITION, trackPos_);
        if (!active_)
            return;
    }
    Finish(true);
}

void ScrollTracker::Cancel()
{
    if (active_)
        Finish(true);
}

void ScrollTracker::Finish(bool sendEnd)
{
    // State is cleared before any host callback, so reentrant calls see tracking already ended.
    active_ = false;
    part_ = ScrollPart::None;
    over_ = false;
    host_.StopTimer();
    host_.Redraw();
    if (sendEnd)
        host_.Send(SB_ENDSCROLL, 0);
}

} // namespace win
