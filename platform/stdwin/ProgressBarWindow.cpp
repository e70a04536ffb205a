/*
 * Implements the progress bar window class: a per-window Progress record keeps the range,
 * position, step, colours and font, and ProgressProc answers the PBM_ messages by updating it and
 * repainting. The record is created on WM_NCCREATE and erased on WM_NCDESTROY. Every position
 * change goes through SetPos, which keeps the position inside the range. PaintProgress turns the
 * record into pixels with the help of ProgressFillLength and ProgressBlockSize.
 * RegisterProgressBarClass must run before any bar is created.
 */
#include "platform/stdwin/ProgressBarWindow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/stdwin/WindowStates.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Paint.h"
#include "platform/win/ProgressControl.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace vcl {

namespace {

// State of one bar; low may exceed high, and then code that clamps or paints uses the smaller as
// the minimum.
struct Progress {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    // CLR_DEFAULT stands for the system highlight and button-face colours at paint time.
    win::COLORREF barColor = win::CLR_DEFAULT;
    win::COLORREF bkColor = win::CLR_DEFAULT;
    win::HFONT font;
};

// Sets the position, clamped to the range, and answers the previous one.
int SetPos(win::HWND hwnd, Progress& p, int64_t pos)
{
    const int old = p.pos;
    // min/max let a reversed range such as 100..0 clamp as 0..100.
    const int lo = std::min(p.low, p.high), hi = std::max(p.low, p.high);
    // The 64-bit argument lets callers pass sums that overflow int, which are clamped rather than
    // wrapped.
    p.pos = static_cast<int>(std::clamp<int64_t>(pos, lo, hi));
    // Only an actual change repaints, so repeated identical positions cost nothing.
    if (p.pos != old)
        Redraw(hwnd);
    return old;
}

void SetRange(win::HWND hwnd, Progress& p, int low, int high)
{
    // An unchanged range neither reclamps nor repaints.
    if (p.low == low && p.high == high)
        return;
    p.low = low;
    p.high = high;
    // Reclamps the current position into the new range.
    SetPos(hwnd, p, p.pos);
    // Repaints even when the position stayed, since the same position fills a different share of a
    // new range.
    Redraw(hwnd);
}

// The classic look: a thin sunken frame, the face colour behind, highlight-coloured blocks (or
// one smooth band) from the left, or from the bottom of a vertical bar.
void PaintProgress(win::HWND hwnd, win::HDC dc, const Progress& p)
{
    const auto style = static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
    win::RECT r;
    win::GetClientRect(hwnd, &r);
    win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT | win::BF_ADJUST);
    // The system brush is shared and must not be deleted; only a brush created here is deleted
    // after use.
    const win::HBRUSH bk = p.bkColor == win::CLR_DEFAULT ? win::GetSysColorBrush(win::COLOR_BTNFACE)
                                                         : win::CreateSolidBrush(p.bkColor);
    win::FillRect(dc, &r, bk);
    if (p.bkColor != win::CLR_DEFAULT)
        win::DeleteObject(bk);
    // One pixel of the background stays around the bar.
    const win::RECT inner { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    // A client area too small for the frame and margin draws only the frame and background.
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return;
    const bool vertical = style & win::PBS_VERTICAL;
    const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    const int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const int filled = ProgressFillLength(p.low, p.high, p.pos, length);
    if (filled <= 0)
        return;
    const win::HBRUSH bar = p.barColor == win::CLR_DEFAULT ? win::GetSysColorBrush(win::COLOR_HIGHLIGHT)
                                                           : win::CreateSolidBrush(p.barColor);
    // Draws the stretch from..to along the bar, clipped to its length; vertical bars count from
    // the bottom edge upward.
    auto fill = [&](int from, int to) {
        to = std::min(to, length);
        const win::RECT b = vertical
            ? win::RECT { inner.left, inner.bottom - to, inner.right, inner.bottom - from }
            : win::RECT { inner.left + from, inner.top, inner.left + to, inner.bottom };
        win::FillRect(dc, &b, bar);
    };
    if (style & win::PBS_SMOOTH) {
        fill(0, filled);
    } else {
        // Blocks start every block + kProgressBlockGap pixels; with thickness 15 a block is 10
        // wide, so they start at 0, 12, 24. The last block is drawn whole, clipped only to the
        // bar's length.
        const int block = ProgressBlockSize(thickness);
        for (int at = 0; at < filled; at += block + kProgressBlockGap)
            fill(at, at + block);
    }
    if (p.barColor != win::CLR_DEFAULT)
        win::DeleteObject(bar);
}

win::LRESULT ProgressProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_NCCREATE) {
        // The record must exist before any later message, since messages without one fall through
        // to DefWindowProc.
        WindowStates<Progress>()[hwnd.raw()] = std::make_unique<Progress>();
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Progress* p = WindowStateOf<Progress>(hwnd);
    if (!p)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case win::WM_NCDESTROY:
        WindowStates<Progress>().erase(hwnd.raw());
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_ERASEBKGND:
        return 1; // painting covers everything
    case win::WM_PAINT:
    case win::WM_PRINTCLIENT:
        // WM_PRINTCLIENT passes its DC in wParam, so both messages share this path.
        win::PaintWithMessageDC(hwnd, wParam, [&](win::HDC dc) { PaintProgress(hwnd, dc, *p); });
        return 0;
    case win::WM_SETFONT:
        p->font = win::HFONT(static_cast<uintptr_t>(wParam));
        // lParam is the redraw flag of WM_SETFONT.
        if (lParam)
            Redraw(hwnd);
        return 0;
    case win::WM_GETFONT:
        return static_cast<win::LRESULT>(p->font.raw());
    case win::WM_STYLECHANGED:
        Redraw(hwnd);
        return 0;
    case win::PBM_SETRANGE: {
        // The previous range is returned with high in the high word and low in the low word, each
        // cut to 16 bits.
        const win::LRESULT old = static_cast<win::LRESULT>(
            (static_cast<uint32_t>(static_cast<uint16_t>(p->high)) << 16) | static_cast<uint16_t>(p->low));
        SetRange(
            hwnd, *p, static_cast<uint16_t>(lParam & 0xFFFF), static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
        return old;
    }
    case win::PBM_SETRANGE32: {
        const win::LRESULT old = static_cast<win::LRESULT>(
            (static_cast<uint32_t>(static_cast<uint16_t>(p->high)) << 16) | static_cast<uint16_t>(p->low));
        SetRange(hwnd, *p, static_cast<int>(wParam), static_cast<int>(lParam));
        return old;
    }
    case win::PBM_GETRANGE:
        // A non-null lParam receives both bounds; the return value is the low bound when wParam is
        // nonzero, else the high bound.
        if (lParam) {
            auto* range = reinterpret_cast<win::PBRANGE*>(lParam);
            range->iLow = p->low;
            range->iHigh = p->high;
        }
        return wParam ? p->low : p->high;
    case win::PBM_SETPOS:
        return SetPos(hwnd, *p, static_cast<int>(wParam));
    case win::PBM_DELTAPOS:
        // The sum is taken in 64 bits so a large delta clamps at a bound instead of overflowing.
        return SetPos(hwnd, *p, static_cast<int64_t>(p->pos) + static_cast<int>(wParam));
    case win::PBM_GETPOS:
        return p->pos;
    case win::PBM_SETSTEP: {
        const int old = p->step;
        p->step = static_cast<int>(wParam);
        return old;
    }
    case win::PBM_GETSTEP:
        return p->step;
    case win::PBM_STEPIT: {
        // Past the maximum the bar starts over from the minimum with what is left of the step.
        int64_t next = static_cast<int64_t>(p->pos) + p->step;
        const int64_t lo = std::min(p->low, p->high), hi = std::max(p->low, p->high);
        // With range 0..100, pos 95 and step 10 give 105, which becomes 0 + 5 % 100 = 5; pos 3 and
        // step -10 give -7, which becomes 100 - 7 % 100 = 93. An empty range skips this and SetPos
        // clamps.
        if (hi > lo && (next > hi || next < lo))
            next = next > hi ? lo + (next - hi) % (hi - lo) : hi - (lo - next) % (hi - lo);
        return SetPos(hwnd, *p, next);
    }
    case win::PBM_SETBARCOLOR:
    case win::PBM_SETBKCOLOR: {
        // Both colour messages share the code; the reference picks which field is replaced and
        // returned.
        win::COLORREF& c = msg == win::PBM_SETBARCOLOR ? p->barColor : p->bkColor;
        const win::COLORREF old = c;
        c = static_cast<win::COLORREF>(lParam);
        Redraw(hwnd);
        return static_cast<win::LRESULT>(old);
    }
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int ProgressFillLength(int low, int high, int pos, int length)
{
    // For range 0..100, pos 50 and length 200: at = 50, and 50 * 200 / 100 = 100 pixels. The
    // 64-bit product keeps large ranges from overflowing.
    const int64_t lo = std::min(low, high), hi = std::max(low, high);
    if (hi == lo || length <= 0)
        return 0;
    const int64_t at = std::clamp<int64_t>(pos, lo, hi) - lo;
    return static_cast<int>(at * length / (hi - lo));
}

int ProgressBlockSize(int thickness)
{
    // Two thirds of the thickness, never below 1, so even a bar one pixel thick has blocks that
    // advance.
    return std::max(1, thickness * 2 / 3);
}

void RegisterProgressBarClass()
{
    win::WNDCLASS wc;
    wc.style = win::CS_GLOBALCLASS | win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &ProgressProc;
    wc.lpszClassName = win::PROGRESS_CLASS;
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    win::RegisterClass(&wc);
}

} // namespace vcl
