#include "platform/display/x11/X11Display.h"

#include "platform/display/x11/X11DisplayImpl.h"
#include "platform/win/Cursor.h"
#include "platform/win/KeyboardLayout.h"
#include "platform/base/Kernel.h"
#include "platform/win/Window.h"

#include <chrono>

namespace win::x11 {

namespace {

// The longest a window's presented pixels wait for its thread to finish a paint cycle.
constexpr std::chrono::milliseconds kLongestBatch { 50 };

} // namespace

X11Display::Impl::~Impl()
{
    if (!dpy)
        return;
    for (auto& [key, top] : tops)
        DestroyX(top);
    for (auto& [shape, c] : cursors)
        XFreeCursor(dpy, c);
    if (blank)
        XFreeCursor(dpy, blank);
}

X11Display::X11Display(const char* name, bool sharedMemory)
    : impl_(std::make_unique<Impl>())
{
    impl_->Open(name, sharedMemory);
    impl_->current = impl_->CursorFor(LoadCursor(HINSTANCE(), IDC_ARROW));
}

X11Display::~X11Display()
{
    if (GetDisplayBackend() == this) {
        SetDisplayBackend(nullptr);
        SetKeyboardLayout({});
    }
}

void X11Display::Attach()
{
    SetDisplayBackend(this);
    SetMonitors(Monitors());
    std::lock_guard lock(impl_->mutex);
    impl_->ReadKeyboardLayout();
}

std::vector<MonitorLayout> X11Display::Monitors() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->Monitors();
}

void X11Display::CreateTopLevel(HWND hwnd, const TopLevelState& state)
{
    const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    if (d.FindTop(hwnd))
        return;
    Impl::Top& t = d.tops[hwnd.raw()];
    t.hwnd = hwnd;
    t.thread = thread;
    t.state = state;
    t.popup = Impl::IsPopup(state);
    t.argb = d.WantsArgb(state);
    d.CreateX(t);
    t.state.visible = false;
    d.Apply(t, state, true);
    d.UpdateMenuGrab();
    XFlush(d.dpy);
}

void X11Display::DestroyTopLevel(HWND hwnd)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    if (d.capture == hwnd) {
        d.capture = HWND();
        d.Grab(HWND());
        d.menuGrabTried = false;
    }
    if (d.focusTop == hwnd)
        d.focusTop = HWND();
    if (d.deactivate == hwnd)
        d.deactivate = HWND();
    d.DestroyX(*t);
    d.tops.erase(hwnd.raw());
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

void X11Display::UpdateTopLevel(HWND hwnd, const TopLevelState& state)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    // A change of shape or opacity (a frame of an animation) shows with the pixels it goes with.
    if (t->mapped)
        d.FlushTop(*t);
    const bool hadShape = t->shape.has_value();
    d.Apply(*t, state, false);
    // A shaped window that changes (each frame of an animation) uncovers parts of itself and of
    // the windows beneath that the server keeps no pixels of. Their threads may be busy running
    // the animation and read no expose until it ends, so the uncovered parts are drawn now.
    if (hadShape || t->shape)
        d.ServeExposures();
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

void X11Display::Restack(const HWND* frontToBack, size_t count)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    std::vector<Window> order;
    d.stack.assign(frontToBack, frontToBack + count);
    for (size_t i = 0; i < count; ++i)
        if (Impl::Top* t = d.FindTop(frontToBack[i]); t && t->xid)
            order.push_back(t->xid);
    if (order.size() > 1)
        XRestackWindows(d.dpy, order.data(), static_cast<int>(order.size()));
    else if (order.size() == 1)
        XRaiseWindow(d.dpy, order.front());
    XFlush(d.dpy);
}

void X11Display::Present(HWND hwnd, const std::shared_ptr<gdi::Surface>& pixels, const RECT& dirty)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    t->pixels = pixels;
    d.AddPending(*t, dirty);
    // A thread that keeps busy still shows its progress now and then (a window still waiting for
    // its first paint to end stays unmapped).
    if (t->mapped && std::chrono::steady_clock::now() - t->pendingSince > kLongestBatch) {
        d.FlushTop(*t);
        XFlush(d.dpy);
    }
    d.WakeIfQueued();
}

void X11Display::Flush()
{
    std::lock_guard lock(impl_->mutex);
    impl_->FlushAll(false);
    impl_->WakeIfQueued();
}

void X11Display::SetCursorShape(HCURSOR cursor)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    const Cursor c = d.CursorFor(cursor);
    if (c == d.current)
        return;
    d.current = c;
    for (auto& [key, t] : d.tops)
        if (t.xid)
            XDefineCursor(d.dpy, t.xid, c);
    XFlush(d.dpy);
}

SIZE X11Display::ScreenSize() const
{
    std::lock_guard lock(impl_->mutex);
    return { DisplayWidth(impl_->dpy, impl_->screen), DisplayHeight(impl_->dpy, impl_->screen) };
}

RECT X11Display::WorkArea() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->WorkArea();
}

bool X11Display::SetClipboardText(const std::string& text)
{
    std::lock_guard lock(impl_->mutex);
    const bool owner = impl_->clipboard.Set(text);
    impl_->WakeIfQueued();
    return owner;
}

std::optional<std::string> X11Display::GetClipboardText()
{
    std::lock_guard lock(impl_->mutex);
    std::optional<std::string> text = impl_->clipboard.Get();
    impl_->WakeIfQueued();
    return text;
}

int X11Display::EventFd() const
{
    return impl_->epollFd;
}

void X11Display::CaptureChanged(HWND capture)
{
    const HWND top = capture ? GetAncestor(capture, GA_ROOT) : HWND();
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    if (!top && d.outsidePress && d.capture) {
        // Done on the next turn of the loop, after the click that ended the capture.
        d.deactivate = d.capture;
        d.Wake();
    }
    d.outsidePress = false;
    d.capture = top;
    d.Grab(top);
    // Back from a capture, the shown menus take the pointer again.
    d.menuGrabTried = false;
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

void X11Display::SetMenuWindow(HWND hwnd)
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    Impl::Top* t = d.FindTop(hwnd);
    if (!t)
        return;
    t->menu = true;
    d.UpdateMenuGrab();
    XFlush(d.dpy);
    d.WakeIfQueued();
}

unsigned long X11Display::XWindowOf(HWND hwnd) const
{
    std::lock_guard lock(impl_->mutex);
    Impl::Top* t = impl_->FindTop(hwnd);
    return t ? t->xid : 0;
}

bool X11Display::UsesSharedMemory() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->useShm;
}

void X11Display::Sync()
{
    std::lock_guard lock(impl_->mutex);
    impl_->FlushAll(true);
    XSync(impl_->dpy, False);
    for (auto& [key, t] : impl_->tops)
        t.shmBusy = false;
    impl_->WakeIfQueued();
}

bool X11Display::ConnectionLost() const
{
    return impl_->lost;
}

} // namespace win::x11
