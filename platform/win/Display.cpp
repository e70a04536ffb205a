/*
 * Mirrors top-level windows into a replaceable DisplayBackend, which receives TopLevelState
 * snapshots on create, sync, destroy and restack. Installing a backend replays every existing
 * top-level window into it, together with its current pixels. Each function reads the backend
 * pointer and window records under Lock, copies what it needs and calls the backend after the lock
 * is released. Clipboard text goes to the backend when one is set and to a process-local store
 * otherwise. Environment changes are passed to every top-level window as notify messages.
 */
#include "platform/win/Clipboard.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/EnvironmentEvents.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/base/Rects.h"
#include "platform/win/WindowSystem.h"

namespace win {

using namespace detail;

namespace {

// Empty until the first set, and read and written only under Lock.
std::optional<std::string>& LocalClipboard()
{
    static std::optional<std::string> text;
    return text;
}

TopLevelState StateOf(const Window& w)
{
    TopLevelState s;
    s.rect = ScreenRect(w.handle);
    s.visible = w.style & WS_VISIBLE;
    s.style = w.style;
    s.exStyle = w.exStyle;
    s.classStyle = w.cls ? w.cls->style : 0;
    s.owner = w.owner;
    s.shape = w.shape.get();
    s.title = w.text;
    // A window without a big icon of its own shows its class icon.
    s.bigIcon = w.bigIcon ? w.bigIcon : (w.cls ? w.cls->icon : HICON());
    s.smallIcon = w.smallIcon;
    // Alpha and colour key reach the snapshot only for a layered window whose layer flags name
    // them.
    if (w.exStyle & WS_EX_LAYERED) {
        if (w.layerFlags & LWA_ALPHA) {
            s.alpha = w.layerAlpha;
            s.perPixelAlpha = w.perPixelAlpha;
        }
        if (w.layerFlags & LWA_COLORKEY)
            s.colorKey = w.layerKey;
    }
    if (w.animation) {
        const AnimationFrame& a = *w.animation;
        // An animation scales the alpha, rounded to the nearest value. An alpha of 200 with an
        // animation alpha of 128 gives (25600+127)/255, which is 100.
        s.alpha = static_cast<BYTE>((s.alpha * a.alpha + 127) / 255);
        OffsetRect(&s.rect, a.offset.x, a.offset.y);
        if (a.shape)
            s.shape = a.shape.get();
    }
    return s;
}

// Messages for every top-level window when the environment changes. SendNotifyMessage: the
// change may come from any thread and must not wait on the windows' thread.
void OnEnvironmentChange(EnvironmentChange change, UINT argument)
{
    std::vector<HWND> tops;
    {
        Lock lock;
        // The list is copied under the lock and the messages are sent without it.
        tops = TopLevels();
    }
    for (HWND h : tops) {
        switch (change) {
        case EnvironmentChange::SysColors:
            SendNotifyMessage(h, WM_SYSCOLORCHANGE, 0, 0);
            break;
        case EnvironmentChange::Setting:
            SendNotifyMessage(h, WM_SETTINGCHANGE, argument, 0);
            break;
        case EnvironmentChange::Display: {
            const RECT s = PrimaryMonitorRect();
            // wParam carries the screen's bits per pixel and lParam the primary monitor's width
            // and height.
            SendNotifyMessage(h, WM_DISPLAYCHANGE, static_cast<WPARAM>(ScreenBitsPerPixel()),
                MAKELPARAM(static_cast<WORD>(s.right - s.left), static_cast<WORD>(s.bottom - s.top)));
            break;
        }
        }
    }
}

} // namespace

namespace detail {

void DisplayCreate(HWND hwnd)
{
    DisplayBackend* b;
    TopLevelState s;
    {
        Lock lock;
        b = Sys().backend;
        Window* w = Find(hwnd);
        if (!b || !w)
            return;
        s = StateOf(*w);
    }
    b->CreateTopLevel(hwnd, s);
}

void DisplayDestroy(HWND hwnd)
{
    DisplayBackend* b;
    {
        Lock lock;
        b = Sys().backend;
    }
    if (b)
        b->DestroyTopLevel(hwnd);
}

void DisplaySync(HWND hwnd)
{
    DisplayBackend* b;
    TopLevelState s;
    std::shared_ptr<gdi::Region> keep;
    {
        Lock lock;
        b = Sys().backend;
        Window* w = Find(hwnd);
        if (!b || !w || !IsTopLevel(*w))
            return;
        s = StateOf(*w);
        // The snapshot's shape is a raw pointer. This shared pointer keeps that region alive while
        // UpdateTopLevel runs after the lock is released.
        keep = w->animation && w->animation->shape ? w->animation->shape : w->shape;
    }
    b->UpdateTopLevel(hwnd, s);
}

void DisplayRestack()
{
    DisplayBackend* b;
    std::vector<HWND> tops;
    {
        Lock lock;
        b = Sys().backend;
        tops = TopLevels();
    }
    if (b)
        b->Restack(tops.data(), tops.size());
}

} // namespace detail

void SetDisplayBackend(DisplayBackend* backend)
{
    std::vector<HWND> tops;
    {
        Lock lock;
        Sys().backend = backend;
        tops = TopLevels();
    }
    // A null backend is only recorded, and windows keep running with no display.
    if (!backend)
        return;
    const SIZE screen = backend->ScreenSize();
    const std::vector<MonitorLayout> current = GetMonitors();
    const RECT oldScreen = current.front().monitor;
    // The monitors are reset to a single screen-sized monitor, with a work area the same size,
    // only when the backend's screen size differs from the current first monitor.
    if (oldScreen.right - oldScreen.left != screen.cx || oldScreen.bottom - oldScreen.top != screen.cy) {
        const RECT full { 0, 0, screen.cx, screen.cy };
        SetMonitors({ { full, full } });
    }
    for (HWND h : tops) {
        // Each window is created in the new display and then presented whole, so the display
        // starts with the pixels the window already has. The stacking order is sent last, once
        // every window exists.
        DisplayCreate(h);
        std::shared_ptr<gdi::Surface> surface;
        RECT area {};
        {
            Lock lock;
            if (Window* w = Find(h)) {
                surface = w->surface;
                area = { 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top };
            }
        }
        if (surface)
            backend->Present(h, surface, area);
    }
    DisplayRestack();
}

DisplayBackend* GetDisplayBackend()
{
    Lock lock;
    return Sys().backend;
}

std::shared_ptr<gdi::Surface> GetTopLevelPixels(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    return w && IsTopLevel(*w) ? w->surface : nullptr;
}

void InputDisplayChanged(SIZE screen, int bitsPerPixel)
{
    const RECT full { 0, 0, screen.cx, screen.cy };
    SetMonitors({ { full, full } });
    SetScreenBitsPerPixel(bitsPerPixel);
    // The environment listener turns this notification into WM_DISPLAYCHANGE for every top-level
    // window.
    NotifyEnvironmentChange(EnvironmentChange::Display, 0);
}

bool SetClipboardText(const std::string& text)
{
    // GetDisplayBackend takes and releases the lock, so the backend is called without it. The
    // local store is used only while no backend is set.
    if (DisplayBackend* b = GetDisplayBackend())
        return b->SetClipboardText(text);
    Lock lock;
    LocalClipboard() = text;
    return true;
}

std::optional<std::string> GetClipboardText()
{
    if (DisplayBackend* b = GetDisplayBackend())
        return b->GetClipboardText();
    Lock lock;
    return LocalClipboard();
}

namespace detail {
void InstallEnvironmentListener()
{
    SetEnvironmentListener(OnEnvironmentChange);
}
} // namespace detail

} // namespace win
