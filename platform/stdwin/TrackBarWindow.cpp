/*
 * Implements the trackbar class: a thumb moved along a channel between min and max, with tick
 * marks, an optional highlighted selection range and custom-draw notifications to the parent. Each
 * window's TrackBar state lives in the WindowStates map from WM_NCCREATE to WM_NCDESTROY.
 * GeometryOf derives every position from the client size and style at each use, and CentreOf and
 * PosAt convert between values and pixels along the channel. Key presses, thumb drags and clicks
 * held beside the thumb all move the value through SetTrackPos and report it to the parent as
 * WM_HSCROLL or WM_VSCROLL. A mouse gesture takes capture on button down and ends in EndGesture on
 * button up or when capture is lost.
 */
#include "platform/stdwin/TrackBarWindow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/stdwin/WindowStates.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Notify.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/win/TrackBarControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vcl {

namespace {

// A click held beside the thumb pages once immediately, again after 400 ms, then every 100 ms.
constexpr win::UINT kRepeatDelay = 400;
constexpr win::UINT kRepeatInterval = 100;

// The defaults are range 0..100, line step 1 and page step 20. The selection range is drawn only
// with TBS_ENABLESELRANGE and only when selEnd exceeds selStart. While paging, pageCode holds the
// direction and pageTarget holds the along coordinate of the point held.
struct TrackBar {
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    int freq = 1;
    int selStart = 0;
    int selEnd = 0;
    int thumbLength = 20;
    std::vector<int> ticks; // set by TBM_SETTIC, kept sorted
    bool focused = false;
    bool dragging = false;
    int dragOffset = 0; // from the thumb's centre to where it was taken
    bool paging = false;
    win::UINT pageCode = 0;
    int pageTarget = 0;
};

// Geometry in along/across coordinates: along the channel (x of a horizontal bar, y of a vertical
// one) and across it.
struct Geometry {
    bool vertical = false;
    int length = 0; // along
    int thumbAcross = 0; // first across coordinate of the thumb
    int thumbLength = 0; // across
    int thumbWidth = 0; // along
    int channelStart = 0, channelEnd = 0; // along; the thumb's centre travels [start, end - 1]

    // Builds a rectangle from along range [a0, a1) and across range [c0, c1), swapping the axes
    // for a vertical bar.
    win::RECT Rect(int a0, int c0, int a1, int c1) const
    {
        return vertical ? win::RECT { c0, a0, c1, a1 } : win::RECT { a0, c0, a1, c1 };
    }
    win::POINT Point(int a, int c) const { return vertical ? win::POINT { c, a } : win::POINT { a, c }; }
};

// The thumb is at least 4 pixels across, and its along width is half its length plus one: 11 for
// the default 20. The channel starts 11/2 + 3 = 8 pixels in and ends as far from the far edge, so
// on a 200-pixel bar the centre travels from 8 to 191. The thumb starts 10 pixels across when
// ticks are drawn before it, and 4 otherwise.
Geometry GeometryOf(win::HWND hwnd, const TrackBar& t)
{
    Geometry g;
    const win::DWORD style = StyleOf(hwnd);
    win::RECT client;
    win::GetClientRect(hwnd, &client);
    g.vertical = style & win::TBS_VERT;
    g.length = g.vertical ? client.bottom : client.right;
    g.thumbLength = std::max(4, t.thumbLength);
    g.thumbWidth = g.thumbLength / 2 + 1;
    g.channelStart = g.thumbWidth / 2 + 3;
    g.channelEnd = std::max(g.channelStart + 1, g.length - g.channelStart);
    // Tick marks take 6 pixels on their side of the thumb.
    g.thumbAcross = (style & (win::TBS_TOP | win::TBS_BOTH)) && !(style & win::TBS_NOTICKS) ? 10 : 4;
    return g;
}

// Maps a value, clamped into range, linearly onto the channel, using 64-bit intermediates so wide
// ranges do not overflow. With range 0..100 and travel 183, value 50 lands at 8 + 50*183/100 = 99.
// An empty or inverted range puts every value at the channel start.
int CentreOf(const Geometry& g, const TrackBar& t, int pos)
{
    const int64_t range = static_cast<int64_t>(t.max) - t.min;
    const int travel = g.channelEnd - 1 - g.channelStart;
    if (range <= 0)
        return g.channelStart;
    return g.channelStart
        + static_cast<int>((static_cast<int64_t>(std::clamp(pos, t.min, t.max)) - t.min) * travel / range);
}

// The inverse of CentreOf, rounded to the nearest value, because (at*range*2 + travel) /
// (2*travel) equals at*range/travel + 1/2. Along 99 gives at = 91, then (18200 + 183) / 366 = 50.
int PosAt(const Geometry& g, const TrackBar& t, int along)
{
    const int64_t range = static_cast<int64_t>(t.max) - t.min;
    const int travel = g.channelEnd - 1 - g.channelStart;
    if (range <= 0 || travel <= 0)
        return t.min;
    const int64_t at = std::clamp(along - g.channelStart, 0, travel);
    return static_cast<int>(t.min + (at * range * 2 + travel) / (2 * travel));
}

win::RECT ThumbRect(const Geometry& g, const TrackBar& t)
{
    const int c = CentreOf(g, t, t.pos);
    const int a0 = c - g.thumbWidth / 2;
    return g.Rect(a0, g.thumbAcross, a0 + g.thumbWidth, g.thumbAcross + g.thumbLength);
}

// The channel is 6 pixels across, centred on the thumb's middle, and reaches 2 pixels beyond the
// centre's travel at each end.
win::RECT ChannelRect(const Geometry& g)
{
    const int mid = g.thumbAcross + g.thumbLength / 2;
    return g.Rect(g.channelStart - 2, mid - 3, g.channelEnd + 2, mid + 3);
}

// min is included, and max is added when it differs from min. Between them come either every
// freq-th value from min (under TBS_AUTOTICKS) or the TBM_SETTIC values strictly inside the range.
// With 0..100 and freq 25 that gives 0, 25, 50, 75, 100. Duplicate TBM_SETTIC values are kept.
std::vector<int> TickPositions(win::HWND hwnd, const TrackBar& t)
{
    const win::DWORD style = StyleOf(hwnd);
    std::vector<int> ticks;
    if (style & win::TBS_NOTICKS)
        return ticks;
    ticks.push_back(t.min);
    if ((style & win::TBS_AUTOTICKS) && t.freq > 0) {
        for (int64_t p = static_cast<int64_t>(t.min) + t.freq; p < t.max; p += t.freq)
            ticks.push_back(static_cast<int>(p));
    } else {
        for (int p : t.ticks)
            if (p > t.min && p < t.max)
                ticks.push_back(p);
    }
    if (t.max != t.min)
        ticks.push_back(t.max);
    return ticks;
}

void SetTrackPos(win::HWND hwnd, TrackBar& t, int64_t pos)
{
    // Clamps to [min, max], or to min alone when max is below min. It repaints only on a change
    // and never notifies the parent, so callers report separately.
    const int clamped = static_cast<int>(std::clamp<int64_t>(pos, t.min, std::max(t.min, t.max)));
    if (clamped == t.pos)
        return;
    t.pos = clamped;
    win::InvalidateRect(hwnd, nullptr, win::FALSE);
}

void ReportScroll(win::HWND hwnd, win::UINT code, int pos = 0)
{
    const win::UINT msg = (StyleOf(hwnd) & win::TBS_VERT) ? win::WM_VSCROLL : win::WM_HSCROLL;
    // Only TB_THUMBPOSITION and TB_THUMBTRACK carry the position, truncated to 16 bits in the high
    // word. lParam carries this control's handle.
    const bool withPos = code == win::TB_THUMBPOSITION || code == win::TB_THUMBTRACK;
    const win::WPARAM wParam
        = (withPos ? static_cast<win::WPARAM>(static_cast<uint16_t>(pos)) << 16 : 0) | code;
    win::SendMessage(win::GetParent(hwnd), msg, wParam, static_cast<win::LPARAM>(hwnd.raw()));
}

// Moves by a line, a page or to an end, as the keys and clicks beside the thumb do, and tells
// the parent.
void StepTrack(win::HWND hwnd, TrackBar& t, win::UINT code)
{
    // The sum is 64-bit so that a step near the int limits cannot wrap before SetTrackPos clamps
    // it.
    int64_t pos = t.pos;
    switch (code) {
    case win::TB_LINEUP:
        pos -= t.line;
        break;
    case win::TB_LINEDOWN:
        pos += t.line;
        break;
    case win::TB_PAGEUP:
        pos -= t.page;
        break;
    case win::TB_PAGEDOWN:
        pos += t.page;
        break;
    case win::TB_TOP:
        pos = t.min;
        break;
    case win::TB_BOTTOM:
        pos = t.max;
        break;
    default:
        break;
    }
    SetTrackPos(hwnd, t, pos);
    ReportScroll(hwnd, code);
}

win::LRESULT CustomDraw(win::HWND hwnd, win::HDC dc, win::DWORD stage, uintptr_t item, const win::RECT& rc)
{
    win::NMCUSTOMDRAW cd;
    cd.hdr.hwndFrom = hwnd;
    cd.hdr.idFrom = static_cast<uintptr_t>(win::GetWindowLongPtr(hwnd, win::GWLP_ID));
    cd.hdr.code = win::NM_CUSTOMDRAW;
    cd.dwDrawStage = stage;
    cd.hdc = dc;
    cd.rc = rc;
    cd.dwItemSpec = item;
    // Item state is filled only for the thumb: selected while dragged, focus while the control has
    // focus. The state is looked up again here because callers pass only the window.
    if (TrackBar* t = WindowStateOf<TrackBar>(hwnd);
        t && item == win::TBCD_THUMB && (t->dragging || t->focused))
        cd.uItemState = (t->dragging ? win::CDIS_SELECTED : 0) | (t->focused ? win::CDIS_FOCUS : 0);
    return win::SendMessage(
        win::GetParent(hwnd), win::WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<win::LPARAM>(&cd));
}

void DrawTicks(win::HWND hwnd, win::HDC dc, const Geometry& g, const TrackBar& t)
{
    const win::DWORD style = StyleOf(hwnd);
    const auto ticks = TickPositions(hwnd, t);
    const win::HBRUSH ink = win::GetSysColorBrush(win::COLOR_BTNTEXT);
    const bool before = style & (win::TBS_TOP | win::TBS_BOTH);
    const bool after = !(style & win::TBS_TOP) || (style & win::TBS_BOTH);
    for (size_t i = 0; i < ticks.size(); ++i) {
        const int a = CentreOf(g, t, ticks[i]);
        const int len = (i == 0 || i + 1 == ticks.size()) ? 4 : 3; // the ends stand out
        if (after) {
            const int c = g.thumbAcross + g.thumbLength + 2;
            const win::RECT r = g.Rect(a, c, a + 1, c + len);
            win::FillRect(dc, &r, ink);
        }
        if (before) {
            const int c = g.thumbAcross - 2 - len;
            const win::RECT r = g.Rect(a, c, a + 1, c + len);
            win::FillRect(dc, &r, ink);
        }
    }
}

void DrawChannel(win::HWND hwnd, win::HDC dc, const Geometry& g, const TrackBar& t)
{
    win::RECT r = ChannelRect(g);
    // BF_ADJUST shrinks r to the inside of the sunken edge, so the fill and the selection stay
    // within the border.
    win::DrawEdge(dc, &r, win::EDGE_SUNKEN, win::BF_RECT | win::BF_ADJUST);
    win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOW));
    if ((StyleOf(hwnd) & win::TBS_ENABLESELRANGE) && t.selEnd > t.selStart) {
        // The highlighted range runs from the start value's centre to the end value's centre,
        // including the end pixel.
        const int a0 = CentreOf(g, t, t.selStart), a1 = CentreOf(g, t, t.selEnd);
        const win::RECT across = r;
        win::RECT sel = g.vertical ? win::RECT { across.left, a0, across.right, a1 + 1 }
                                   : win::RECT { a0, across.top, a1 + 1, across.bottom };
        win::FillRect(dc, &sel, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
    }
}

// A raised thumb, pointed towards the ticks when they are on one side only.
void DrawThumb(win::HWND hwnd, win::HDC dc, const Geometry& g, const TrackBar& t)
{
    const win::DWORD style = StyleOf(hwnd);
    const win::RECT thumb = ThumbRect(g, t);
    // The thumb is pointed unless ticks are on both sides or there are none. TBS_TOP points it
    // before; otherwise it points after.
    const bool pointed = !(style & (win::TBS_BOTH | win::TBS_NOTICKS));
    const bool pointBefore = style & win::TBS_TOP;
    // The point takes half the thumb width out of its length: 5 of the default 20, leaving a
    // 15-pixel square part.
    const int tip = pointed ? g.thumbWidth / 2 : 0;
    const int a0 = g.vertical ? thumb.top : thumb.left;
    const int c0 = g.vertical ? thumb.left : thumb.top;
    const int c1 = c0 + g.thumbLength;
    // The square part.
    win::RECT body = g.Rect(a0, pointBefore ? c0 + tip : c0, a0 + g.thumbWidth, pointBefore ? c1 : c1 - tip);
    const win::COLORREF face = win::GetSysColor(t.dragging ? win::COLOR_3DLIGHT : win::COLOR_BTNFACE);
    const win::HBRUSH faceBrush = win::CreateSolidBrush(face);
    win::FillRect(dc, &body, faceBrush);
    win::DeleteObject(faceBrush);
    // On the pointed side the square part's edge is left open, and the point's rows continue the
    // outline from there.
    win::UINT sides = win::BF_RECT;
    if (pointed)
        sides = pointBefore ? (g.vertical ? win::BF_RIGHT | win::BF_TOP | win::BF_BOTTOM
                                          : win::BF_LEFT | win::BF_RIGHT | win::BF_BOTTOM)
                            : (g.vertical ? win::BF_LEFT | win::BF_TOP | win::BF_BOTTOM
                                          : win::BF_LEFT | win::BF_TOP | win::BF_RIGHT);
    win::DrawEdge(dc, &body, win::EDGE_RAISED, sides);
    if (!pointed)
        return;
    // The point: rows narrowing to the tip, lit on the first side and shaded on the other.
    const win::COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    const win::COLORREF shade = win::GetSysColor(win::COLOR_BTNSHADOW);
    const win::COLORREF dark = win::GetSysColor(win::COLOR_3DDKSHADOW);
    // Each row sits one pixel further toward the tip and fills two fewer face pixels than the row
    // before. It is bounded by a light pixel on the first side and a shade and dark pair on the
    // other.
    for (int k = 0; k < tip; ++k) {
        const int c = pointBefore ? c0 + tip - 1 - k : c1 - tip + k;
        const int first = a0 + k + 1, last = a0 + g.thumbWidth - 2 - k;
        for (int a = first; a <= last; ++a) {
            const win::POINT p = g.Point(a, c);
            win::SetPixelV(dc, p.x, p.y, face);
        }
        const win::POINT l = g.Point(first - 1, c), s = g.Point(last, c), d = g.Point(last + 1, c);
        win::SetPixelV(dc, l.x, l.y, light);
        // On very narrow thumbs a row can have no face pixels left; the shade pixel is skipped
        // then.
        if (last >= first)
            win::SetPixelV(dc, s.x, s.y, shade);
        win::SetPixelV(dc, d.x, d.y, dark);
    }
}

void PaintTrackBar(win::HWND hwnd, win::HDC dc, TrackBar& t)
{
    win::RECT client;
    win::GetClientRect(hwnd, &client);
    // The parent may give the background (WM_CTLCOLORSTATIC); the face colour otherwise.
    auto brush = win::HBRUSH(static_cast<uintptr_t>(win::SendMessage(win::GetParent(hwnd),
        win::WM_CTLCOLORSTATIC, static_cast<win::WPARAM>(dc.raw()), static_cast<win::LPARAM>(hwnd.raw()))));
    win::FillRect(dc, &client, brush ? brush : win::GetSysColorBrush(win::COLOR_BTNFACE));

    // CDRF_SKIPDEFAULT at prepaint leaves only the background. Item notifications are sent only
    // when the parent asked for CDRF_NOTIFYITEMDRAW.
    const win::LRESULT pre = CustomDraw(hwnd, dc, win::CDDS_PREPAINT, 0, client);
    if (pre & win::CDRF_SKIPDEFAULT)
        return;
    const bool items = pre & win::CDRF_NOTIFYITEMDRAW;
    const Geometry g = GeometryOf(hwnd, t);
    const win::DWORD style = StyleOf(hwnd);
    // Parts are drawn in the order ticks, channel, thumb, so the thumb covers the channel. The
    // parent may skip a part's default drawing and still ask to be called after it.
    auto part = [&](uintptr_t item, const win::RECT& rc, auto draw) {
        const win::LRESULT r
            = items ? CustomDraw(hwnd, dc, win::CDDS_ITEMPREPAINT, item, rc) : win::CDRF_DODEFAULT;
        if (!(r & win::CDRF_SKIPDEFAULT))
            draw();
        if (r & win::CDRF_NOTIFYPOSTPAINT)
            CustomDraw(hwnd, dc, win::CDDS_ITEMPOSTPAINT, item, rc);
    };
    if (!(style & win::TBS_NOTICKS))
        part(win::TBCD_TICS, client, [&] { DrawTicks(hwnd, dc, g, t); });
    part(win::TBCD_CHANNEL, ChannelRect(g), [&] { DrawChannel(hwnd, dc, g, t); });
    if (!(style & win::TBS_NOTHUMB))
        part(win::TBCD_THUMB, ThumbRect(g, t), [&] { DrawThumb(hwnd, dc, g, t); });
    // While the control has focus, the focus rectangle outlines the whole client area.
    if (t.focused)
        win::DrawFocusRect(dc, &client);
    if (pre & win::CDRF_NOTIFYPOSTPAINT)
        CustomDraw(hwnd, dc, win::CDDS_POSTPAINT, 0, client);
}

// Ends a drag or a page repeat. A drag reports its final TB_THUMBPOSITION before TB_ENDTRACK.
// Either gesture then releases capture and repaints, because the thumb's face colour differs while
// dragging. With notify false nothing is sent. With no gesture running nothing happens, so a
// button release without a press sends no TB_ENDTRACK.
void EndGesture(win::HWND hwnd, TrackBar& t, bool notify)
{
    const bool was = t.dragging || t.paging;
    if (t.dragging && notify)
        ReportScroll(hwnd, win::TB_THUMBPOSITION, t.pos);
    t.dragging = false;
    if (t.paging)
        win::KillTimer(hwnd, kRepeatTimer);
    t.paging = false;
    if (was) {
        // Both flags are already clear when ReleaseCapture sends WM_CAPTURECHANGED back here, so
        // the nested EndGesture call does nothing.
        if (win::GetCapture() == hwnd)
            win::ReleaseCapture();
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        if (notify)
            ReportScroll(hwnd, win::TB_ENDTRACK);
    }
}

// One page towards the point held, while the thumb has not reached it.
void PageTowardsTarget(win::HWND hwnd, TrackBar& t)
{
    // Paging up needs the held point before the thumb's first pixel, and paging down needs it at
    // or past the thumb's end, so steps stop once the thumb covers the point.
    const Geometry g = GeometryOf(hwnd, t);
    const win::RECT thumb = ThumbRect(g, t);
    const int a0 = g.vertical ? thumb.top : thumb.left, a1 = a0 + g.thumbWidth;
    if ((t.pageCode == win::TB_PAGEUP && t.pageTarget < a0)
        || (t.pageCode == win::TB_PAGEDOWN && t.pageTarget >= a1))
        StepTrack(hwnd, t, t.pageCode);
}

int Along(const Geometry& g, win::LPARAM lParam)
{
    // Mouse coordinates are signed 16-bit halves, so positions outside the window during capture
    // stay negative where they should.
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    return g.vertical ? y : x;
}

int Across(const Geometry& g, win::LPARAM lParam)
{
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    return g.vertical ? x : y;
}

win::LRESULT TrackProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        WindowStates<TrackBar>()[hwnd.raw()] = std::make_unique<TrackBar>();
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    TrackBar* t = WindowStateOf<TrackBar>(hwnd);
    if (!t)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    // Some TBM_ setters take a redraw flag in wParam; this repaints only when that flag is
    // nonzero.
    auto redraw = [&] {
        if (wParam)
            win::InvalidateRect(hwnd, nullptr, win::FALSE);
    };
    switch (msg) {
    case win::WM_NCDESTROY:
        WindowStates<TrackBar>().erase(hwnd.raw());
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_ERASEBKGND:
        // PaintTrackBar fills the background itself.
        return 1;
    case win::WM_PAINT:
    case win::WM_PRINTCLIENT:
        win::PaintWithMessageDC(hwnd, wParam, [&](win::HDC dc) { PaintTrackBar(hwnd, dc, *t); });
        return 0;
    case win::WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        t->focused = msg == win::WM_SETFOCUS;
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return 0;
    case win::WM_KEYDOWN: {
        win::UINT code;
        switch (wParam) {
        // Left and up both decrease the value and right and down both increase it, whatever the
        // orientation.
        case win::VK_LEFT:
        case win::VK_UP:
            code = win::TB_LINEUP;
            break;
        case win::VK_RIGHT:
        case win::VK_DOWN:
            code = win::TB_LINEDOWN;
            break;
        case win::VK_PRIOR:
            code = win::TB_PAGEUP;
            break;
        case win::VK_NEXT:
            code = win::TB_PAGEDOWN;
            break;
        case win::VK_HOME:
            code = win::TB_TOP;
            break;
        case win::VK_END:
            code = win::TB_BOTTOM;
            break;
        default:
            return win::DefWindowProc(hwnd, msg, wParam, lParam);
        }
        StepTrack(hwnd, *t, code);
        return 0;
    }
    case win::WM_KEYUP:
        // Releasing a step key sends one TB_ENDTRACK, after the step codes sent on each key down
        // and on each auto-repeat.
        switch (wParam) {
        case win::VK_LEFT:
        case win::VK_UP:
        case win::VK_RIGHT:
        case win::VK_DOWN:
        case win::VK_PRIOR:
        case win::VK_NEXT:
        case win::VK_HOME:
        case win::VK_END:
            ReportScroll(hwnd, win::TB_ENDTRACK);
            return 0;
        default:
            return win::DefWindowProc(hwnd, msg, wParam, lParam);
        }
    case win::WM_LBUTTONDOWN: {
        // SetFocus sends focus messages synchronously, and code run by them could destroy the
        // control, so the state is looked up again afterwards.
        if (win::GetFocus() != hwnd)
            win::SetFocus(hwnd);
        t = WindowStateOf<TrackBar>(hwnd);
        if (!t)
            return 0;
        const Geometry g = GeometryOf(hwnd, *t);
        const win::RECT thumb = ThumbRect(g, *t);
        const int along = Along(g, lParam), across = Across(g, lParam);
        const int a0 = g.vertical ? thumb.top : thumb.left;
        // Capture is taken for both gestures, so moves and the release arrive even outside the
        // window.
        win::SetCapture(hwnd);
        // The hit test uses the thumb's full rectangle, including the pointed part, and no thumb
        // hit is possible under TBS_NOTHUMB.
        if (!(StyleOf(hwnd) & win::TBS_NOTHUMB) && along >= a0 && along < a0 + g.thumbWidth
            && across >= g.thumbAcross && across < g.thumbAcross + g.thumbLength) {
            t->dragging = true;
            // The offset keeps the grip point fixed under the mouse: a press 3 pixels right of the
            // centre keeps later moves 3 pixels off, so the value does not jump on the press.
            t->dragOffset = along - CentreOf(g, *t, t->pos);
            win::InvalidateRect(hwnd, nullptr, win::FALSE);
        } else {
            t->paging = true;
            t->pageTarget = along;
            // The direction is fixed at the press. Later moves change only the target, so one
            // gesture never pages the other way.
            t->pageCode = along < a0 ? win::TB_PAGEUP : win::TB_PAGEDOWN;
            PageTowardsTarget(hwnd, *t);
            // The first page happened just above; the timer brings the next one after the longer
            // delay.
            win::SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        }
        return 0;
    }
    case win::WM_MOUSEMOVE:
        if (t->dragging) {
            const Geometry g = GeometryOf(hwnd, *t);
            // The value comes from the thumb centre the mouse implies, and the parent is told only
            // when it changes.
            const int pos = PosAt(g, *t, Along(g, lParam) - t->dragOffset);
            if (pos != t->pos) {
                SetTrackPos(hwnd, *t, pos);
                ReportScroll(hwnd, win::TB_THUMBTRACK, t->pos);
            }
        } else if (t->paging) {
            t->pageTarget = Along(GeometryOf(hwnd, *t), lParam);
        }
        return 0;
    case win::WM_LBUTTONUP:
        EndGesture(hwnd, *t, true);
        return 0;
    case win::WM_CAPTURECHANGED:
        // lParam is the window gaining capture. Losing capture to any other window ends the
        // gesture, as a button release would.
        if (win::HWND(static_cast<uintptr_t>(lParam)) != hwnd)
            EndGesture(hwnd, *t, true);
        return 0;
    case win::WM_TIMER:
        if (wParam == kRepeatTimer && t->paging) {
            // Resetting the same timer ID replaces the 400 ms delay with the 100 ms repeat; later
            // ticks set the same interval again.
            win::SetTimer(hwnd, kRepeatTimer, kRepeatInterval, nullptr);
            PageTowardsTarget(hwnd, *t);
        }
        return 0;
    case win::TBM_GETPOS:
        return t->pos;
    case win::TBM_SETPOS:
        // The value is clamped and repainted when it changes; the parent is not notified.
        SetTrackPos(hwnd, *t, static_cast<int>(lParam));
        return 0;
    case win::TBM_GETRANGEMIN:
        return t->min;
    case win::TBM_GETRANGEMAX:
        return t->max;
    case win::TBM_SETRANGE:
        // Both limits are signed 16-bit halves of lParam, while TBM_SETRANGEMIN and
        // TBM_SETRANGEMAX below take a full int. The current value is clamped into the new range.
        t->min = static_cast<int16_t>(lParam & 0xFFFF);
        t->max = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        SetTrackPos(hwnd, *t, t->pos);
        redraw();
        return 0;
    case win::TBM_SETRANGEMIN:
    case win::TBM_SETRANGEMAX:
        (msg == win::TBM_SETRANGEMIN ? t->min : t->max) = static_cast<int>(lParam);
        SetTrackPos(hwnd, *t, t->pos);
        redraw();
        return 0;
    case win::TBM_SETTIC: {
        const int p = static_cast<int>(lParam);
        if (p < t->min || p > t->max)
            return win::FALSE;
        // upper_bound keeps the list sorted and places a duplicate after its equal values. The
        // range ends are accepted here, but TickPositions skips them from this list.
        t->ticks.insert(std::upper_bound(t->ticks.begin(), t->ticks.end(), p), p);
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return win::TRUE;
    }
    case win::TBM_GETTIC: {
        const auto i = static_cast<size_t>(wParam);
        // Indexes only the TBM_SETTIC list, not the end or auto ticks, and returns -1 past its
        // end.
        return i < t->ticks.size() ? t->ticks[i] : -1;
    }
    case win::TBM_CLEARTICS:
        t->ticks.clear();
        redraw();
        return 0;
    case win::TBM_GETNUMTICS:
        // Counts the ticks that would be drawn, including both ends, so the count can differ from
        // the TBM_SETTIC list's size.
        return static_cast<win::LRESULT>(TickPositions(hwnd, *t).size());
    case win::TBM_SETTICFREQ:
        // The frequency is used only under TBS_AUTOTICKS; 0 or a negative value leaves only the
        // end ticks.
        t->freq = static_cast<int>(wParam);
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return 0;
    case win::TBM_SETSEL:
        // Both ends are signed 16-bit halves, with no ordering check; an end not above the start
        // simply draws no range.
        t->selStart = static_cast<int16_t>(lParam & 0xFFFF);
        t->selEnd = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        redraw();
        return 0;
    case win::TBM_SETSELSTART:
    case win::TBM_SETSELEND:
        (msg == win::TBM_SETSELSTART ? t->selStart : t->selEnd) = static_cast<int>(lParam);
        redraw();
        return 0;
    case win::TBM_GETSELSTART:
        return t->selStart;
    case win::TBM_GETSELEND:
        return t->selEnd;
    case win::TBM_CLEARSEL:
        t->selStart = t->selEnd = 0;
        redraw();
        return 0;
    case win::TBM_SETPAGESIZE: {
        const int old = t->page;
        // Page and line sizes take effect at the next step, so no repaint is needed.
        t->page = static_cast<int>(lParam);
        return old;
    }
    case win::TBM_GETPAGESIZE:
        return t->page;
    case win::TBM_SETLINESIZE: {
        const int old = t->line;
        t->line = static_cast<int>(lParam);
        return old;
    }
    case win::TBM_GETLINESIZE:
        return t->line;
    case win::TBM_SETTHUMBLENGTH:
        // A length below 4 is drawn as 4 by GeometryOf but returned as it was given.
        t->thumbLength = static_cast<int>(wParam);
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        return 0;
    case win::TBM_GETTHUMBLENGTH:
        return t->thumbLength;
    case win::TBM_GETTHUMBRECT:
    case win::TBM_GETCHANNELRECT:
        if (auto* r = reinterpret_cast<win::RECT*>(lParam)) {
            const Geometry g = GeometryOf(hwnd, *t);
            *r = msg == win::TBM_GETTHUMBRECT ? ThumbRect(g, *t) : ChannelRect(g);
        }
        return 0;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterTrackBarClass()
{
    win::WNDCLASS wc;
    // Without CS_DBLCLKS, a quick second click arrives as another WM_LBUTTONDOWN, which this
    // procedure handles.
    wc.style = win::CS_GLOBALCLASS | win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &TrackProc;
    wc.lpszClassName = win::TRACKBAR_CLASS;
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    win::RegisterClass(&wc);
}

} // namespace vcl
