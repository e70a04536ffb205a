/*
 * Tracks what each window must repaint and draws windows onto pixel surfaces. Each window's
 * PaintState holds its update region and its erase, frame and internal-paint marks; Apply changes
 * them across the window tree and wakes the threads touched, and TakePaint turns the first window
 * still needing paint into a WM_PAINT. BeginPaint takes and clears that state, then builds a DC
 * clipped to the update region. Only top-level windows own a surface; a child's DC draws on its
 * ancestor's, clipped by GeometryOf, and ReleaseDC hands the touched area to the display backend.
 */
#include "platform/win/Paint.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Caret.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/base/Rects.h"
#include "platform/win/RectExtent.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace win {

using namespace detail;

namespace detail {

// One per window, made by PaintAttach; changed only under the window system lock.
struct PaintState {
    gdi::Region update; // client coordinates
    bool erase = false;
    bool frame = false; // WM_NCPAINT due
    // Set by RDW_INTERNALPAINT: a WM_PAINT is due even with an empty update region.
    bool internal = false;
    int locks = 0; // LockWindowUpdate
};

} // namespace detail

namespace {

RECT ClientRectOf(const Window& w)
{
    return { 0, 0, RectWidth(w.client), RectHeight(w.client) };
}

// The window rectangle in client coordinates.
RECT FrameInClient(const Window& w)
{
    // For rect {100, 100, 300, 250} and client {104, 130, 296, 246} this gives {-4, -30, 196,
    // 120}: the frame lies at negative client coordinates.
    return { w.rect.left - w.client.left, w.rect.top - w.client.top, w.rect.right - w.client.left,
        w.rect.bottom - w.client.top };
}

// What ReleaseDC needs: the window, the top-level window whose surface was drawn on (null for the
// screen), and the area to present.
struct DcRecord {
    HWND hwnd;
    HWND root;
    RECT area; // window coordinates of the root that the DC may have changed
};

// Each DC handed out is registered here by its raw handle until ReleaseDC; read and written only
// under the lock.
std::map<uintptr_t, DcRecord>& Dcs()
{
    static std::map<uintptr_t, DcRecord> dcs;
    return dcs;
}

// The desktop's surface; MakeDc makes it anew whenever the primary monitor's size changes.
std::shared_ptr<gdi::Surface>& ScreenSurface()
{
    static std::shared_ptr<gdi::Surface> screen;
    return screen;
}

// Adds area (client coordinates of hwnd) to or removes it from the update state; lock held.
// The queues of the windows touched are collected in `wake`.
void ApplyTree(
    HWND hwnd, const gdi::Region* area, UINT flags, std::vector<std::shared_ptr<ThreadQueue>>& wake)
{
    Window* w = Find(hwnd);
    if (!w || !w->paint || IsDesktop(hwnd))
        return;
    // A hidden window is not invalidated, but validation and the internal-paint flags still apply
    // to it.
    if (!(w->style & WS_VISIBLE) && (flags & RDW_INVALIDATE))
        return;
    PaintState& p = *w->paint;
    const RECT client = ClientRectOf(*w);
    // No area means the whole window, frame included; outside keeps what lies beyond the client
    // rectangle, while the update region takes only the client part.
    gdi::Region r = area ? *area : gdi::Region(FrameInClient(*w));
    gdi::Region outside = r;
    outside.Subtract(client);
    r.Intersect(client);
    if (flags & RDW_INVALIDATE) {
        p.update.Unite(r);
        if (flags & RDW_ERASE)
            p.erase = true;
        // A frame repaint is due when the whole window was named or the area reaches into the
        // frame.
        if ((flags & RDW_FRAME) && (!area || !outside.Empty()))
            p.frame = true;
    }
    if (flags & RDW_VALIDATE) {
        p.update.Subtract(r);
        // Erasing stops being due once nothing is left to paint, or when RDW_NOERASE says so.
        if ((flags & RDW_NOERASE) || p.update.Empty())
            p.erase = false;
        if (flags & RDW_NOFRAME)
            p.frame = false;
    }
    if (flags & RDW_INTERNALPAINT)
        p.internal = true;
    if (flags & RDW_NOINTERNALPAINT)
        p.internal = false;
    // Each thread's queue is collected once, however many of its windows are touched.
    if (auto q = QueueOf(w->thread); q && std::find(wake.begin(), wake.end(), q) == wake.end())
        wake.push_back(std::move(q));

    if (flags & RDW_NOCHILDREN)
        return;
    // A WS_CLIPCHILDREN parent keeps invalidation from its children unless RDW_ALLCHILDREN is
    // given.
    if (!(flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN))
        return;
    const std::vector<HWND> children = w->children;
    // Children get the area unclipped by the parent's client rectangle. Child rectangles are in
    // the parent's client coordinates: for area {0, 0, 100, 100}, a child at {10, 10, 50, 50} with
    // client {12, 12, 48, 48} gets {-2, -2, 38, 38}, which reaches its frame.
    gdi::Region whole = area ? *area : gdi::Region(FrameInClient(*w));
    for (HWND c : children) {
        Window* cw = Find(c);
        if (!cw)
            continue;
        gdi::Region part = whole;
        part.Intersect(cw->rect);
        if (part.Empty())
            continue;
        part.Offset(-cw->client.left, -cw->client.top);
        ApplyTree(c, &part, flags, wake);
    }
}

// As ApplyTree, then wakes each thread whose windows it touched once (the wake-up counts, not
// how often it is given).
void Apply(HWND hwnd, const gdi::Region* area, UINT flags)
{
    std::vector<std::shared_ptr<ThreadQueue>> wake;
    ApplyTree(hwnd, area, flags, wake);
    for (const auto& q : wake)
        Wake(*q);
}

// A window needs painting for a non-empty update region, a due internal paint or a due frame.
bool Needs(const Window& w)
{
    return w.paint && (!w.paint->update.Empty() || w.paint->internal || w.paint->frame);
}

// Windows of a thread in paint order: parents before children, front to back; lock held.
HWND FirstToPaint(HWND hwnd, DWORD thread, HWND filter)
{
    // A hidden window hides its whole subtree. A window of another thread is passed over but its
    // children are still searched; with a filter, only the filter window and its descendants
    // qualify.
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return HWND();
    if (w->thread == thread && Needs(*w) && (!filter || hwnd == filter || IsDescendantLocked(filter, hwnd)))
        return hwnd;
    for (HWND c : w->children)
        if (HWND h = FirstToPaint(c, thread, filter))
            return h;
    return HWND();
}

// Where a window's DC lands on its top-level window's pixels; lock held.
struct Geometry {
    std::shared_ptr<gdi::Surface> surface;
    HWND root;
    POINT origin; // surface coordinates of the DC's (0, 0)
    gdi::Region visible; // surface coordinates
    POINT rootScreen; // screen position of the surface
};

// window picks the DC's origin: the window's top-left corner or its client area's. Answers false
// only when the window or its top-level surface is gone.
bool GeometryOf(HWND hwnd, bool window, DWORD flags, Geometry& g)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    g.root = RootOf(hwnd);
    Window* root = Find(g.root);
    if (!root || !root->surface)
        return false;
    g.surface = root->surface;
    g.rootScreen = WindowOrigin(g.root);
    const RECT screen = ScreenRect(hwnd);
    const POINT client = ClientOrigin(hwnd);
    const POINT o = window ? POINT { screen.left, screen.top } : client;
    // Both the origin and the visible region are relative to the top-level window's surface.
    g.origin = { o.x - g.rootScreen.x, o.y - g.rootScreen.y };
    const RECT own = window ? RECT { 0, 0, RectWidth(screen), RectHeight(screen) } : ClientRectOf(*w);
    g.visible = gdi::Region(RECT {
        g.origin.x + own.left, g.origin.y + own.top, g.origin.x + own.right, g.origin.y + own.bottom });
    // A window hidden somewhere up its chain gets a DC that draws nothing, not a failure.
    if (!IsVisibleChain(hwnd)) {
        g.visible.Clear();
        return true;
    }
    const bool useStyle = flags & DCX_USESTYLE;
    // Ancestors clip to their client areas; windows with WS_CLIPSIBLINGS lose what siblings above cover.
    for (Window* c = w; c && !IsDesktop(c->handle); c = Find(c->parent)) {
        const POINT cs = WindowOrigin(c->handle);
        // The shape is kept in window coordinates, so it is moved to the window's surface position
        // before clipping.
        if (c->shape) {
            gdi::Region s = *c->shape;
            s.Offset(cs.x - g.rootScreen.x, cs.y - g.rootScreen.y);
            g.visible.Intersect(s);
        }
        Window* p = Find(c->parent);
        if (!p || IsDesktop(p->handle))
            break;
        const POINT pc = ClientOrigin(p->handle);
        g.visible.Intersect(RECT { pc.x - g.rootScreen.x, pc.y - g.rootScreen.y,
            pc.x - g.rootScreen.x + RectWidth(p->client), pc.y - g.rootScreen.y + RectHeight(p->client) });
        if ((c->style & WS_CLIPSIBLINGS) && (c != w || !useStyle || true)) {
            // Most siblings lie elsewhere; those that cover some of the window go at once.
            const RECT bounds = g.visible.Bounds();
            std::vector<RECT> above;
            // Siblings listed before c are above it; the walk stops at c, so only those can cover
            // it.
            for (HWND s : p->children) {
                if (s == c->handle)
                    break;
                Window* sw = Find(s);
                if (!sw || !(sw->style & WS_VISIBLE))
                    continue;
                const RECT r { pc.x - g.rootScreen.x + sw->rect.left, pc.y - g.rootScreen.y + sw->rect.top,
                    pc.x - g.rootScreen.x + sw->rect.right, pc.y - g.rootScreen.y + sw->rect.bottom };
                // Only siblings overlapping the visible bounds are kept, so the one subtraction
                // stays small.
                if (r.left < bounds.right && bounds.left < r.right && r.top < bounds.bottom
                    && bounds.top < r.bottom)
                    above.push_back(r);
            }
            if (!above.empty())
                g.visible.Subtract(gdi::Region::FromRects(above));
        }
    }
    // DCX_CLIPCHILDREN clips children always; WS_CLIPCHILDREN only when DCX_USESTYLE makes the
    // style count.
    const bool clipChildren = (flags & DCX_CLIPCHILDREN) || (useStyle && (w->style & WS_CLIPCHILDREN));
    if (clipChildren) {
        // A child shows only inside this window's client area: the part of it that sticks out (a
        // maximized MDI child's frame, pushed out of the client window) leaves the frame to us.
        const RECT area = ClientRectOf(*w);
        std::vector<RECT> covered;
        for (HWND c : w->children) {
            Window* cw = Find(c);
            if (!cw || !(cw->style & WS_VISIBLE))
                continue;
            RECT shown {};
            if (!IntersectRect(&shown, &cw->rect, &area))
                continue;
            covered.push_back(
                RECT { client.x - g.rootScreen.x + shown.left, client.y - g.rootScreen.y + shown.top,
                    client.x - g.rootScreen.x + shown.right, client.y - g.rootScreen.y + shown.bottom });
        }
        // One region of them all, taken away once: cheaper than one at a time from a region
        // that grows more complex with each.
        if (!covered.empty())
            g.visible.Subtract(gdi::Region::FromRects(covered));
    }
    return true;
}

// extraScreen, in screen coordinates, is taken from the visible region when exclude is set and
// intersected with it otherwise. A null or desktop window gets an unclipped DC on the screen
// surface, registered with no root so ReleaseDC presents nothing.
HDC MakeDc(HWND hwnd, bool window, DWORD flags, const gdi::Region* extraScreen, bool exclude)
{
    Geometry g;
    {
        Lock lock;
        if (!hwnd || IsDesktop(hwnd)) {
            const RECT s = PrimaryMonitorRect();
            auto& screen = ScreenSurface();
            // Never smaller than 1 by 1 pixel, so a zero-sized monitor rectangle still gives a
            // surface.
            if (!screen || screen->Width() != RectWidth(s) || screen->Height() != RectHeight(s))
                screen = std::make_shared<gdi::Surface>(
                    std::max(RectWidth(s), LONG { 1 }), std::max(RectHeight(s), LONG { 1 }));
            HDC dc = gdi::DeviceContext::CreateOnSurface(screen, POINT {}, gdi::Region(screen->Bounds()));
            Dcs()[dc.raw()] = { HWND(), HWND(), {} };
            return dc;
        }
        if (!GeometryOf(hwnd, window, flags, g))
            return Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE);
        if (extraScreen) {
            gdi::Region e = *extraScreen;
            e.Offset(-g.rootScreen.x, -g.rootScreen.y);
            if (exclude)
                g.visible.Subtract(e);
            else
                g.visible.Intersect(e);
        }
    }
    // The DC is built outside the lock and registered under it afterwards; its record keeps the
    // visible region's bounds as the area to present.
    HDC dc = gdi::DeviceContext::CreateOnSurface(g.surface, g.origin, g.visible);
    Lock lock;
    Dcs()[dc.raw()] = { hwnd, g.root, g.visible.Bounds() };
    return dc;
}

// The surface is taken under the lock and presented after releasing it; an empty area presents
// nothing.
void Present(HWND root, const RECT& area)
{
    std::shared_ptr<gdi::Surface> surface;
    {
        Lock lock;
        Window* r = Find(root);
        if (!r || !r->surface)
            return;
        surface = r->surface;
    }
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    if (DisplayBackend* b = GetDisplayBackend())
        b->Present(root, surface, area);
}

} // namespace

namespace detail {

// Only top-level windows own a surface, at least 1 by 1 pixel; a window that is no longer
// top-level drops its own, since its drawing lands on its top-level ancestor's.
void PaintAttach(Window& w)
{
    if (!w.paint)
        w.paint = std::make_shared<PaintState>();
    if (IsTopLevel(w)) {
        if (!w.surface)
            w.surface = std::make_shared<gdi::Surface>(
                std::max(RectWidth(w.rect), LONG { 1 }), std::max(RectHeight(w.rect), LONG { 1 }));
    } else {
        w.surface.reset();
    }
}

// Windows without a surface, the children, need nothing.
void PaintResize(Window& w)
{
    if (w.surface)
        w.surface->Resize(std::max(RectWidth(w.rect), LONG { 1 }), std::max(RectHeight(w.rect), LONG { 1 }));
}

// A window without a shape contains every point; x and y are in window coordinates, as the shape
// is.
bool ShapeContains(const Window& w, int x, int y)
{
    return !w.shape || w.shape->Contains(x, y);
}

// clientRect is in hwnd's client coordinates; null means the whole window, frame included.
void PaintInvalidate(HWND hwnd, const RECT* clientRect, UINT rdw)
{
    Lock lock;
    if (clientRect) {
        gdi::Region r(*clientRect);
        Apply(hwnd, &r, rdw);
    } else {
        Apply(hwnd, nullptr, rdw);
    }
}

// Takes no lock itself; RedrawWindow calls it inside its own. A window in a hidden chain does not
// need painting even with a pending update.
bool NeedsPaint(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && Needs(*w) && IsVisibleChain(hwnd);
}

// Searches every top-level tree for a window of the queue's thread that needs painting, with no
// window filter.
bool HasPaint(const ThreadQueue& q)
{
    for (HWND top : TopLevels())
        if (FirstToPaint(top, q.thread, HWND()))
            return true;
    return false;
}

// WM_PAINT is produced only when the message range admits it, and never for the thread-only filter
// HWND(-1). The state is left as it is, so the same window comes again until BeginPaint or a
// validation clears it.
bool TakePaint(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max)
{
    if (!MatchesFilter(HWND(), WM_PAINT, HWND(), min, max))
        return false;
    if (filter == HWND(~uintptr_t(0)))
        return false;
    for (HWND top : TopLevels())
        if (HWND h = FirstToPaint(top, q.thread, filter)) {
            *out = MSG();
            out->hwnd = h;
            out->message = WM_PAINT;
            out->time = GetTickCount();
            out->pt = q.lastPos;
            return true;
        }
    return false;
}

} // namespace detail

// A null or desktop window means every top-level window, with children and frames, and the
// rectangle and region are then ignored; otherwise they are in hwnd's client coordinates.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    std::vector<HWND> targets;
    {
        Lock lock;
        if (hwnd && !Find(hwnd))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        if (!hwnd || IsDesktop(hwnd)) {
            targets = TopLevels();
            flags |= RDW_ALLCHILDREN | RDW_FRAME;
            rect = nullptr;
            region = HRGN();
        } else {
            targets.push_back(hwnd);
        }
        for (HWND h : targets) {
            if (region) {
                gdi::Region* r = gdi::FindRegion(region);
                if (!r)
                    return Fail<BOOL>(ERROR_INVALID_HANDLE);
                gdi::Region copy = *r;
                Apply(h, &copy, flags);
            } else if (rect) {
                gdi::Region r(*rect);
                Apply(h, &r, flags);
            } else {
                Apply(h, nullptr, flags);
            }
        }
    }
    // The painting order is collected under the lock, then each WM_PAINT is sent without it, since
    // a window procedure may call back into this code.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        // Paint now, parents before children.
        std::vector<HWND> order;
        {
            Lock lock;
            std::function<void(HWND, bool)> walk = [&](HWND h, bool top) {
                Window* w = Find(h);
                if (!w)
                    return;
                order.push_back(h);
                if ((flags & RDW_NOCHILDREN) || (!top && false))
                    return;
                // Children are walked from the end of the list, bottom-most first, as
                // PrintChildren does.
                for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
                    walk(*it, false);
            };
            for (HWND h : targets)
                walk(h, true);
        }
        for (HWND h : order) {
            bool needs;
            {
                Lock lock;
                // Only this thread's windows are painted at once; windows of other threads stay
                // marked for their own loops.
                needs = NeedsPaint(h) && Find(h)->thread == GetCurrentThreadId();
            }
            if (needs)
                SendMessage(h, WM_PAINT, 0, 0);
        }
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, HRGN(), RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

// Without a rectangle the erase and frame marks go too; with one, they remain while some update is
// left. Children are left alone in both cases.
BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return RedrawWindow(
        hwnd, rect, HRGN(), RDW_VALIDATE | RDW_NOCHILDREN | (rect ? 0u : RDW_NOERASE | RDW_NOFRAME));
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

// The rectangle is the update region's bounds in client coordinates, empty when there is none.
// With erase set, WM_ERASEBKGND is sent and the erase mark cleared only when the handler answers
// non-zero.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    bool needErase;
    RECT bounds;
    bool empty;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w || !w->paint)
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        empty = w->paint->update.Empty();
        bounds = empty ? RECT {} : w->paint->update.Bounds();
        needErase = w->paint->erase;
    }
    if (rect)
        *rect = bounds;
    if (erase && needErase && !empty) {
        HDC dc = GetDCEx(hwnd, HRGN(), DCX_USESTYLE);
        if (dc) {
            const LRESULT done = SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.raw()), 0);
            ReleaseDC(hwnd, dc);
            Lock lock;
            if (Window* w = Find(hwnd); w && done)
                w->paint->erase = false;
        }
    }
    return empty ? FALSE : TRUE;
}

// Copies into the caller's existing region and answers its kind; the third argument is ignored.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !w->paint)
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE, ERROR);
    gdi::Region* r = gdi::FindRegion(region);
    if (!r)
        return Fail<int>(ERROR_INVALID_HANDLE, ERROR);
    *r = w->paint->update;
    return r->Kind();
}

// Paints at once what this thread's windows in the tree have pending; nothing new is invalidated.
BOOL UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    return RedrawWindow(hwnd, nullptr, HRGN(), RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL LockWindowUpdate(HWND)
{
    return TRUE;
}

// The state is taken and cleared before any message is sent, so what is invalidated during
// WM_NCPAINT or WM_ERASEBKGND waits for the next WM_PAINT instead of being lost.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps)
        return Fail<HDC>(ERROR_INVALID_PARAMETER);
    if (Check(hwnd) != Access::Ok)
        return Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE);
    // The caret is hidden while painting and shown again by EndPaint.
    HideCaret(hwnd);
    gdi::Region update;
    bool erase, frame;
    {
        Lock lock;
        Window* w = Find(hwnd);
        PaintState& p = *w->paint;
        update = p.update;
        erase = p.erase;
        frame = p.frame;
        p.update.Clear();
        p.erase = p.frame = p.internal = false;
    }
    if (frame) {
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        // The WM_NCPAINT handler may have destroyed the window.
        if (!IsWindow(hwnd))
            return Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE);
    }
    // The update region is moved into screen coordinates, the form MakeDc intersects with, so the
    // DC draws only where repaint was due.
    gdi::Region screenUpdate = update;
    {
        Lock lock;
        const POINT o = ClientOrigin(hwnd);
        screenUpdate.Offset(o.x, o.y);
    }
    HDC dc = MakeDc(hwnd, false, DCX_USESTYLE, &screenUpdate, false);
    *ps = PAINTSTRUCT();
    ps->hdc = dc;
    ps->rcPaint = update.Empty() ? RECT {} : update.Bounds();
    if (dc && erase) {
        const LRESULT done = SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.raw()), 0);
        // fErase tells the caller the background still needs erasing: TRUE when the WM_ERASEBKGND
        // handler answered 0.
        ps->fErase = done ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    // Releasing the DC presents what was drawn.
    if (ps && ps->hdc)
        ReleaseDC(hwnd, ps->hdc);
    ShowCaret(hwnd);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    return GetDCEx(hwnd, HRGN(), DCX_USESTYLE | DCX_CACHE);
}

HDC GetWindowDC(HWND hwnd)
{
    return GetDCEx(hwnd, HRGN(), DCX_WINDOW | DCX_USESTYLE | DCX_CACHE);
}

// A window of another thread gets no DC; the clip region counts only with DCX_INTERSECTRGN or
// DCX_EXCLUDERGN, and an unknown region handle is ignored.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags)
{
    if (hwnd && !IsDesktop(hwnd) && Check(hwnd) != Access::Ok)
        return Fail<HDC>(
            Check(hwnd) == Access::Dead ? ERROR_INVALID_WINDOW_HANDLE : ERROR_WINDOW_OF_OTHER_THREAD);
    std::optional<gdi::Region> extra;
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        Lock lock;
        if (gdi::Region* r = gdi::FindRegion(clip))
            extra = *r;
    }
    return MakeDc(hwnd, flags & DCX_WINDOW, flags, extra ? &*extra : nullptr, flags & DCX_EXCLUDERGN);
}

// Answers 0 for a DC not made here or already released. The DC is deleted first, then the area it
// may have changed is presented.
int ReleaseDC(HWND, HDC dc)
{
    DcRecord rec;
    {
        Lock lock;
        auto it = Dcs().find(dc.raw());
        if (it == Dcs().end())
            return 0;
        rec = it->second;
        Dcs().erase(it);
    }
    gdi::DeviceContext::Delete(dc);
    if (rec.root)
        Present(rec.root, rec.area);
    return 1;
}

HWND WindowFromDC(HDC dc)
{
    Lock lock;
    auto it = Dcs().find(dc.raw());
    return it == Dcs().end() ? HWND() : it->second.hwnd;
}

// Moves the visible pixels of the scroll area by dx, dy and answers the kind of the exposed
// region.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
    RECT* updateRect, UINT flags)
{
    if (Check(hwnd) != Access::Ok)
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE, ERROR);
    gdi::Region exposed;
    std::vector<HWND> movedChildren;
    HWND root;
    RECT presentArea {};
    {
        Lock lock;
        Window* w = Find(hwnd);
        Geometry g;
        if (!GeometryOf(hwnd, false, DCX_USESTYLE, g))
            return Fail<int>(ERROR_INVALID_WINDOW_HANDLE, ERROR);
        root = g.root;
        const RECT client = ClientRectOf(*w);
        gdi::Region area(scroll ? *scroll : client);
        area.Intersect(client);
        if (clip)
            area.Intersect(*clip);
        // Visible part of the area, client coordinates.
        gdi::Region visible = g.visible;
        visible.Offset(-g.origin.x, -g.origin.y);
        gdi::Region valid = area;
        valid.Intersect(visible);
        gdi::Region moved = valid;
        moved.Offset(dx, dy);
        // moved holds the places in the visible area whose source is also visible. Client {0, 0,
        // 100, 100} scrolled by dy = -10 gives moved {0, 0, 100, 90} and exposed {0, 90, 100,
        // 100}.
        moved.Intersect(valid);
        // Every rectangle is read before any is written: one rectangle's target may be another's
        // source (children and clipped parts cut the area into many), and a rectangle itself
        // may overlap its own source.
        gdi::Surface& s = *g.surface;
        const std::vector<RECT> rects = moved.Rects();
        std::vector<std::vector<gdi::Pixel>> copies(rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            const RECT& r = rects[i];
            const int w0 = RectWidth(r), h0 = RectHeight(r);
            copies[i].resize(static_cast<size_t>(w0) * static_cast<size_t>(h0));
            for (int y = 0; y < h0; ++y) {
                // The source is the target shifted back by dx, dy; rows reaching beyond the
                // surface are skipped.
                const int sy = g.origin.y + r.top - dy + y, sx = g.origin.x + r.left - dx;
                if (sy < 0 || sy >= s.Height() || sx < 0 || sx + w0 > s.Width())
                    continue;
                std::memcpy(&copies[i][static_cast<size_t>(y * w0)], s.Row(sy) + sx,
                    static_cast<size_t>(w0) * sizeof(gdi::Pixel));
            }
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            const RECT& r = rects[i];
            const int w0 = RectWidth(r), h0 = RectHeight(r);
            for (int y = 0; y < h0; ++y) {
                const int ty = g.origin.y + r.top + y, tx = g.origin.x + r.left;
                if (ty < 0 || ty >= s.Height() || tx < 0 || tx + w0 > s.Width())
                    continue;
                std::memcpy(s.Row(ty) + tx, &copies[i][static_cast<size_t>(y * w0)],
                    static_cast<size_t>(w0) * sizeof(gdi::Pixel));
            }
        }
        exposed = area;
        exposed.Subtract(moved);
        // The pending update region moves with the pixels.
        gdi::Region pending = w->paint->update;
        pending.Intersect(area);
        if (!pending.Empty()) {
            w->paint->update.Subtract(pending);
            pending.Offset(dx, dy);
            // Pending update moved out of the area is dropped.
            pending.Intersect(area);
            w->paint->update.Unite(pending);
        }
        // Children are only collected here and moved after the lock is released, since
        // SetWindowPos sends messages.
        if (flags & SW_SCROLLCHILDREN)
            for (HWND c : w->children) {
                Window* cw = Find(c);
                if (cw && (!scroll || gdi::Region(cw->rect).Intersects(*scroll)))
                    movedChildren.push_back(c);
            }
        // The whole scroll area is presented, moved from client to surface coordinates.
        presentArea = area.Empty() ? RECT {} : area.Bounds();
        const POINT off { g.origin.x, g.origin.y };
        presentArea = { presentArea.left + off.x, presentArea.top + off.y, presentArea.right + off.x,
            presentArea.bottom + off.y };
    }
    for (HWND c : movedChildren) {
        RECT r;
        GetWindowRect(c, &r);
        POINT p { r.left, r.top };
        ScreenToClient(hwnd, &p);
        // SWP_NOREDRAW because the pixels have been moved already.
        SetWindowPos(
            c, HWND(), p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    if (flags & SW_INVALIDATE) {
        Lock lock;
        // The exposed part is invalidated down through all children, whatever their
        // WS_CLIPCHILDREN.
        Apply(hwnd, &exposed, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0u) | RDW_ALLCHILDREN);
    }
    if (update) {
        Lock lock;
        if (gdi::Region* r = gdi::FindRegion(update))
            *r = exposed;
    }
    if (updateRect)
        *updateRect = exposed.Empty() ? RECT {} : exposed.Bounds();
    Present(root, presentArea);
    return exposed.Kind();
}

// Children move with the contents only when the whole client area scrolls; answers success unless
// ScrollWindowEx reports ERROR.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, HRGN(), nullptr,
               SW_INVALIDATE | SW_ERASE | (scroll ? 0u : SW_SCROLLCHILDREN))
        != ERROR;
}

// The region is copied into the window and the caller's handle deleted. A top-level window is
// synced with the display so its shape applies; with redraw, the window, frame and children are
// invalidated and erased.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    if (Check(hwnd) == Access::Dead)
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    bool top;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (region) {
            gdi::Region* r = gdi::FindRegion(region);
            if (!r)
                return Fail<int>(ERROR_INVALID_HANDLE);
            w->shape = std::make_shared<gdi::Region>(*r);
        } else {
            w->shape.reset();
        }
        top = IsTopLevel(*w);
    }
    // The window owns the region now.
    if (region)
        DeleteObject(region);
    if (top)
        DisplaySync(hwnd);
    if (redraw)
        RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return 1;
}

// Answers ERROR without setting a last error when the window has no shape; otherwise the shape is
// copied into the caller's region, in window coordinates.
int GetWindowRgn(HWND hwnd, HRGN region)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE, ERROR);
    if (!w->shape)
        return ERROR;
    gdi::Region* r = gdi::FindRegion(region);
    if (!r)
        return Fail<int>(ERROR_INVALID_HANDLE, ERROR);
    *r = *w->shape;
    return r->Kind();
}

} // namespace win
