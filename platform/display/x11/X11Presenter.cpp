#include "platform/display/x11/X11DisplayImpl.h"

#include "platform/base/Kernel.h"

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace win::x11 {

// What the screen shows where the window is to appear. Our own windows there are pushed
// again first: one just uncovered has not yet answered its exposure.
void X11Display::Impl::TakeBackground(Top& t)
{
    const RECT r = t.state.rect;
    const int w = std::max(static_cast<int>(r.right - r.left), 1);
    const int h = std::max(static_cast<int>(r.bottom - r.top), 1);
    for (auto& [key, other] : tops)
        if (&other != &t && other.mapped && other.pixels) {
            const RECT o = other.state.rect;
            if (o.left < r.right && r.left < o.right && o.top < r.bottom && r.top < o.bottom) {
                FlushTop(other);
                Push(other, RECT { r.left - o.left, r.top - o.top, r.right - o.left, r.bottom - o.top });
            }
        }
    auto bg = std::make_unique<gdi::Surface>(w, h);
    bg->Fill(0xFF000000u);
    const RECT on = Clip(
        RECT { r.left, r.top, r.left + w, r.top + h }, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
    if (on.right > on.left && on.bottom > on.top) {
        if (XImage* image = XGetImage(dpy, root, on.left, on.top, static_cast<unsigned>(on.right - on.left),
                static_cast<unsigned>(on.bottom - on.top), AllPlanes, ZPixmap)) {
            for (int y = on.top; y < on.bottom; ++y)
                for (int x = on.left; x < on.right; ++x)
                    bg->At(x - r.left, y - r.top) = 0xFF000000u
                        | static_cast<gdi::Pixel>(XGetPixel(image, x - on.left, y - on.top) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    t.background = std::move(bg);
}

// New pixels of a window show through the blending windows in front of it (a shadow over
// a bar that repaints): their background takes them.
void X11Display::Impl::ReblendAbove(const Top& t, const RECT& dirty)
{
    if (!t.mapped || !t.pixels)
        return;
    const auto self = std::find(stack.begin(), stack.end(), t.hwnd);
    if (self == stack.end())
        return;
    const RECT& at = t.state.rect;
    const RECT local = Clip(dirty, t.pixels->Width(), t.pixels->Height());
    const RECT changed { at.left + local.left, at.top + local.top, at.left + local.right,
        at.top + local.bottom };
    for (auto it = stack.begin(); it != self; ++it) {
        Top* b = FindTop(*it);
        if (!b || !b->mapped || !Blends(*b) || !b->background)
            continue;
        const RECT& br = b->state.rect;
        const RECT both { std::max(changed.left, br.left), std::max(changed.top, br.top),
            std::min(changed.right, br.right), std::min(changed.bottom, br.bottom) };
        if (both.right <= both.left || both.bottom <= both.top)
            continue;
        for (int y = both.top; y < both.bottom; ++y)
            for (int x = both.left; x < both.right; ++x) {
                if (t.shape && !t.shape->Contains(x - at.left, y - at.top))
                    continue;
                if (b->background->Contains(x - br.left, y - br.top))
                    b->background->At(x - br.left, y - br.top)
                        = 0xFF000000u | t.pixels->At(x - at.left, y - at.top);
            }
        Push(*b, RECT { both.left - br.left, both.top - br.top, both.right - br.left, both.bottom - br.top });
    }
}

// The window's pixels as they go to the server: premultiplied over the background where
// the window blends, as they are otherwise.
void X11Display::Impl::OutRow(const Top& t, int y, int left, int width, gdi::Pixel* out) const
{
    const gdi::Pixel* src = t.pixels->Row(y) + left;
    const gdi::Surface* bg = t.background.get();
    if (!Blends(t) || !bg || y >= bg->Height()) {
        std::memcpy(out, src, static_cast<size_t>(width) * 4);
        return;
    }
    const int alpha = t.state.alpha;
    const gdi::Pixel* under = bg->Row(y);
    for (int x = 0; x < width; ++x) {
        const int bx = left + x;
        const gdi::Pixel u = bx < bg->Width() ? under[bx] : 0xFF000000u;
        const gdi::Pixel o = src[x];
        const int a = (static_cast<int>(o >> 24) * alpha + 127) / 255;
        gdi::Pixel p = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int uc = (u >> shift) & 0xFF, oc = (o >> shift) & 0xFF;
            const int v = (oc * alpha + 127) / 255 + (uc * (255 - a) + 127) / 255;
            p |= static_cast<gdi::Pixel>(std::min(v, 255)) << shift;
        }
        out[x] = p;
    }
}

bool X11Display::Impl::EnsureShm(Top& t, int width, int height)
{
    if (t.shmImage && t.shmImage->width == width && t.shmImage->height == height)
        return true;
    DropShm(t);
    XImage* image = XShmCreateImage(dpy, VisualOf(t), static_cast<unsigned>(DepthOf(t)), ZPixmap, nullptr,
        &t.shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image)
        return false;
    t.shm.shmid = shmget(IPC_PRIVATE,
        static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height), IPC_CREAT | 0600);
    if (t.shm.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    t.shm.shmaddr = image->data = static_cast<char*>(shmat(t.shm.shmid, nullptr, 0));
    // Removed at once: the segment lives while attached, and a crash leaves nothing behind.
    shmctl(t.shm.shmid, IPC_RMID, nullptr);
    if (t.shm.shmaddr == reinterpret_cast<char*>(-1)) {
        image->data = nullptr;
        XDestroyImage(image);
        t.shm = {};
        return false;
    }
    t.shm.readOnly = False;
    ClearError();
    XShmAttach(dpy, &t.shm);
    XSync(dpy, False);
    if (LastError() != 0) {
        // A server that cannot see our memory (another host): plain requests from now on.
        useShm = false;
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(t.shm.shmaddr);
        t.shm = {};
        return false;
    }
    t.shmImage = image;
    return true;
}

void X11Display::Impl::DropShm(Top& t)
{
    t.shown.Clear();
    if (!t.shmImage)
        return;
    XShmDetach(dpy, &t.shm);
    XSync(dpy, False);
    t.shmBusy = false;
    t.shmImage->data = nullptr;
    XDestroyImage(t.shmImage);
    shmdt(t.shm.shmaddr);
    t.shmImage = nullptr;
    t.shm = {};
}

void X11Display::Impl::AddPending(Top& t, const RECT& area)
{
    if (t.pending.Empty())
        t.pendingSince = std::chrono::steady_clock::now();
    t.pending.Unite(area);
}

// Pushes what the window presented since the last time, mapping it first where it waits
// for its first paint. Few rectangles go as they are; many go as their bounds, one request.
void X11Display::Impl::FlushTop(Top& t)
{
    // Not before the window presented something: an unpainted window is not shown.
    if (t.mapWanted && t.xid && t.pixels && !t.pending.Empty()) {
        t.mapWanted = false;
        // The shared segment is set up first: its round trip is not spent while the window
        // is on the screen without its pixels.
        if (useShm)
            EnsureShm(t, t.pixels->Width(), t.pixels->Height());
        XMapWindow(dpy, t.xid);
        t.mapped = true;
        if (t.pixels)
            t.pending = gdi::Region(t.pixels->Bounds());
    }
    if (t.pending.Empty() || !t.mapped || !t.pixels)
        return;
    if (t.state.colorKey)
        ApplyShape(t);
    gdi::Region area;
    std::swap(area, t.pending);
    const RECT bounds = area.Bounds();
    std::vector<RECT> rects = area.Rects();
    long covered = 0;
    for (const RECT& r : rects)
        covered += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    const long whole = static_cast<long>(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
    if (rects.size() > 4 && covered * 2 > whole)
        rects.assign(1, bounds);
    else if (rects.size() > 16)
        rects.assign(1, bounds);
    const RECT all = t.pixels->Bounds();
    for (const RECT& r : rects) {
        const unsigned long serial = NextRequest(dpy);
        const RECT sent = Push(t, r, true);
        // Exposures the server made before a push of every pixel are covered by it; one that
        // left out rows the server showed already covers nothing it may have lost since.
        if (sent.left <= 0 && sent.top <= 0 && sent.right >= all.right && sent.bottom >= all.bottom)
            t.wholePushSerial = serial;
        ReblendAbove(t, r);
    }
}

// Every window of the calling thread (all of them: `anyThread`) pushes what it presented.
void X11Display::Impl::FlushAll(bool anyThread)
{
    const DWORD me = GetCurrentThreadId();
    for (auto& [key, t] : tops)
        if ((!t.pending.Empty() || t.mapWanted) && (anyThread || t.thread == me))
            FlushTop(t);
    XFlush(dpy);
}

void X11Display::Impl::ServeExposures()
{
    XSync(dpy, False);
    XEvent e;
    std::vector<Action> none;
    while (XCheckTypedEvent(dpy, Expose, &e))
        Handle(e, none);
    FlushAll(true);
}

RECT X11Display::Impl::Push(Top& t, RECT area, bool changedOnly)
{
    if (!t.pixels || !t.xid || !t.mapped)
        return {};
    const gdi::Surface& src = *t.pixels;
    area = Clip(area, src.Width(), src.Height());
    if (area.right <= area.left || area.bottom <= area.top)
        return {};
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (useShm && EnsureShm(t, src.Width(), src.Height())) {
        XImage* image = t.shmImage;
        // A repaint mostly draws what the window showed already: rows the segment holds as
        // they are (and the server shows) stay out of the push, so an unchanged repaint sends
        // nothing. Where the server may have lost pixels every row goes.
        gdi::Region unknown(area);
        unknown.Subtract(t.shown);
        const bool skipSame = changedOnly && unknown.Empty();
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        std::vector<gdi::Pixel> blended(Blends(t) ? static_cast<size_t>(w) : 0);
        int first = area.bottom, last = area.top;
        for (int y = area.top; y < area.bottom; ++y) {
            auto* to = reinterpret_cast<gdi::Pixel*>(image->data
                + static_cast<ptrdiff_t>(y) * image->bytes_per_line + static_cast<ptrdiff_t>(area.left) * 4);
            const gdi::Pixel* from = src.Row(y) + area.left;
            if (Blends(t)) {
                OutRow(t, y, area.left, w, blended.data());
                from = blended.data();
            }
            if (skipSame && std::memcmp(to, from, rowBytes) == 0)
                continue;
            // The segment is written again only once the server has read the last push from
            // it: one round trip per paint cycle, paid when the next one starts.
            if (t.shmBusy) {
                XSync(dpy, False);
                t.shmBusy = false;
            }
            std::memcpy(to, from, rowBytes);
            first = std::min(first, y);
            last = y + 1;
        }
        if (first >= last)
            return {};
        const RECT sent { area.left, first, area.right, last };
        XShmPutImage(dpy, t.xid, GcOf(t), image, sent.left, sent.top, sent.left, sent.top,
            static_cast<unsigned>(w), static_cast<unsigned>(last - first), False);
        t.shmBusy = true;
        t.shown.Unite(sent);
        return sent;
    }
    XImage image {};
    image.width = src.Width();
    image.height = src.Height();
    image.format = ZPixmap;
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = DepthOf(t);
    image.bits_per_pixel = 32;
    image.red_mask = VisualOf(t)->red_mask;
    image.green_mask = VisualOf(t)->green_mask;
    image.blue_mask = VisualOf(t)->blue_mask;
    if (src.RowOrder() == gdi::Surface::Order::TopDown && !Blends(t)) {
        image.bytes_per_line = static_cast<int>(src.StrideBytes());
        image.data = const_cast<char*>(static_cast<const char*>(src.Bits()));
        XInitImage(&image);
        XPutImage(dpy, t.xid, GcOf(t), &image, area.left, area.top, area.left, area.top,
            static_cast<unsigned>(w), static_cast<unsigned>(h));
    } else {
        std::vector<gdi::Pixel> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            OutRow(t, area.top + y, area.left, w, &rows[static_cast<size_t>(y) * static_cast<size_t>(w)]);
        image.width = w;
        image.height = h;
        image.bytes_per_line = w * 4;
        image.data = reinterpret_cast<char*>(rows.data());
        XInitImage(&image);
        XPutImage(dpy, t.xid, GcOf(t), &image, 0, 0, area.left, area.top, static_cast<unsigned>(w),
            static_cast<unsigned>(h));
    }
    return area;
}

} // namespace win::x11
