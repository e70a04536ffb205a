#include "platform/win/ScrollBars.h"

#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>

namespace win {

using namespace detail;

namespace {

bool ValidBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

DWORD StyleOf(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

void Clamp(ScrollData& d)
{
    if (d.max < d.min)
        d.max = d.min;
    const long long range = static_cast<long long>(d.max) - d.min + 1;
    d.page = static_cast<UINT>(std::min<long long>(d.page, range));
    const long long top
        = static_cast<long long>(d.max) - std::max<long long>(static_cast<long long>(d.page) - 1, 0);
    d.pos = static_cast<int>(std::clamp<long long>(d.pos, d.min, std::max<long long>(top, d.min)));
}

// Shows or hides the bar by its style; the frame is recomputed when it changes.
void SetShown(HWND hwnd, int bar, bool show)
{
    bool changed = false;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        const DWORD s = StyleOf(bar);
        const bool has = w->style & s;
        if (has != show) {
            w->style = show ? (w->style | s) : (w->style & ~s);
            changed = true;
        }
    }
    if (changed)
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!info || !ValidBar(bar) || info->cbSize != sizeof(SCROLLINFO))
        return Fail<int>(ERROR_INVALID_PARAMETER);
    bool show;
    int pos;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
        ScrollData& d = w->scroll[static_cast<size_t>(bar)];
        if (info->fMask & SIF_RANGE) {
            d.min = info->nMin;
            d.max = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            d.page = info->nPage;
        if (info->fMask & SIF_POS)
            d.pos = info->nPos;
        Clamp(d);
        d.set = true;
        const bool scrolls
            = d.max > d.min && static_cast<long long>(d.page) <= static_cast<long long>(d.max) - d.min;
        show = scrolls || (info->fMask & SIF_DISABLENOSCROLL);
        d.disabled = !scrolls && (info->fMask & SIF_DISABLENOSCROLL);
        pos = d.pos;
    }
    SetShown(hwnd, bar, show);
    if (redraw)
        RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info || !ValidBar(bar) || info->cbSize != sizeof(SCROLLINFO))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const ScrollData& d = w->scroll[static_cast<size_t>(bar)];
    if (!d.set && !(w->style & StyleOf(bar)))
        return Fail<BOOL>(1447); // ERROR_NO_SCROLLBARS
    if (info->fMask & SIF_RANGE) {
        info->nMin = d.min;
        info->nMax = d.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = d.page;
    if (info->fMask & SIF_POS)
        info->nPos = d.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = d.pos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO old;
    old.fMask = SIF_POS;
    if (!GetScrollInfo(hwnd, bar, &old))
        return 0;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO si;
    si.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = min;
    si.nMax = max;
    if (!IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &si))
        return FALSE;
    if (min)
        *min = si.nMin;
    if (max)
        *max = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    if (bar == SB_BOTH) {
        SetShown(hwnd, SB_HORZ, show);
        SetShown(hwnd, SB_VERT, show);
    } else if (ValidBar(bar)) {
        SetShown(hwnd, bar, show);
    } else {
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    for (int b : { SB_HORZ, SB_VERT })
        if (bar == static_cast<UINT>(b) || bar == static_cast<UINT>(SB_BOTH))
            w->scroll[static_cast<size_t>(b)].disabled = arrows == ESB_DISABLE_BOTH;
    return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG object, SCROLLBARINFO* info)
{
    if (!info || info->cbSize != sizeof(SCROLLBARINFO)
        || (object != OBJID_VSCROLL && object != OBJID_HSCROLL))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    const int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const ScrollData& d = w->scroll[static_cast<size_t>(bar)];
    const POINT o = ClientOrigin(hwnd);
    const LONG cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
    const bool shown = w->style & StyleOf(bar);
    RECT r;
    int length, arrow;
    if (bar == SB_VERT) {
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        r = { o.x + cw, o.y, o.x + cw + width, o.y + ch };
        arrow = GetSystemMetrics(SM_CYVSCROLL);
        length = ch;
    } else {
        const int height = GetSystemMetrics(SM_CYHSCROLL);
        r = { o.x, o.y + ch, o.x + cw, o.y + ch + height };
        arrow = GetSystemMetrics(SM_CXHSCROLL);
        length = cw;
    }
    arrow = std::min(arrow, length / 2);
    info->rcScrollBar = r;
    info->dxyLineButton = arrow;
    const int track = std::max(length - 2 * arrow, 0);
    const long long range = static_cast<long long>(d.max) - d.min + 1;
    int thumb = 0, top = arrow;
    if (range > 0 && track > 0) {
        thumb = d.page ? static_cast<int>(std::max<long long>(
                    static_cast<long long>(d.page) * track / range, GetSystemMetrics(SM_CXVSCROLL) / 2))
                       : GetSystemMetrics(SM_CXHTHUMB);
        thumb = std::min(thumb, track);
        const long long span = range - std::max<long long>(d.page, 1);
        top = arrow
            + (span > 0 ? static_cast<int>((static_cast<long long>(d.pos) - d.min) * (track - thumb) / span)
                        : 0);
    }
    info->xyThumbTop = top;
    info->xyThumbBottom = top + thumb;
    for (DWORD& s : info->rgstate)
        s = 0;
    if (!shown)
        info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (d.disabled || (w->style & WS_DISABLED))
        info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return TRUE;
}

} // namespace win
