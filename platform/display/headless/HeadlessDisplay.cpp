/*
 * Keeps an in-memory model of the top-level windows: their state, shape, last presented pixels and
 * a front-to-back order. Create, Destroy and Restack change windows_ and order_ together, so
 * order_ only names known windows. Every access to that shared state holds mutex_, so other
 * threads can query it while windows present. Snapshot composes the screen from this model. The
 * input methods feed synthetic mouse and key events to the same input entry points a real display
 * uses.
 */
#include "platform/display/headless/HeadlessDisplay.h"

#include "platform/gdi/PngFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/base/SysColors.h"
#include "platform/base/VirtualKeys.h"

#include <algorithm>

namespace win::headless {

namespace {

// Plain constant-alpha mix, rounded to nearest: under 0, over 255, alpha 128 gives
// (255*128+127)/255 = 128.
gdi::Pixel Blend(gdi::Pixel under, gdi::Pixel over, int alpha)
{
    auto channel = [&](int shift) {
        const int u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        return static_cast<gdi::Pixel>((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Premultiplied source over the screen, scaled by the window's constant alpha.
gdi::Pixel Over(gdi::Pixel under, gdi::Pixel over, int alpha)
{
    // a is the source's own alpha scaled by the window alpha; it decides how much of the screen
    // stays visible.
    const int a = (static_cast<int>(over >> 24) * alpha + 127) / 255;
    auto channel = [&](int shift) {
        const int u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        // Example: over channel 128 with alpha byte 128, window alpha 255, under 255: 128 +
        // (255*127+127)/255 = 128 + 127 = 255; the min keeps rounding from overflowing the byte.
        const int v = (o * alpha + 127) / 255 + (u * (255 - a) + 127) / 255;
        return static_cast<gdi::Pixel>(std::min(v, 255)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

} // namespace

HeadlessDisplay::HeadlessDisplay(SIZE screen)
    : screen_ { std::max(screen.cx, LONG { 1 }), std::max(screen.cy, LONG { 1 }) }
{
}

HeadlessDisplay::~HeadlessDisplay()
{
    // Only clears the global backend when it is this display, leaving another installed backend in
    // place.
    if (GetDisplayBackend() == this)
        SetDisplayBackend(nullptr);
}

void HeadlessDisplay::CreateTopLevel(HWND hwnd, const TopLevelState& state)
{
    std::lock_guard lock(mutex_);
    // operator[] creates the entry or overwrites it when the window is created again.
    Entry& e = windows_[hwnd.raw()];
    e.state = state;
    e.shape = state.shape ? std::optional<gdi::Region>(*state.shape) : std::nullopt;
    // The shape is kept as an owned copy and the state's pointer cleared, so the entry holds no
    // pointer into the caller's data.
    e.state.shape = nullptr;
    // A new window goes to the front; a repeated create keeps its place in the order.
    if (std::find(order_.begin(), order_.end(), hwnd) == order_.end())
        order_.insert(order_.begin(), hwnd);
}

void HeadlessDisplay::DestroyTopLevel(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    windows_.erase(hwnd.raw());
    order_.erase(std::remove(order_.begin(), order_.end(), hwnd), order_.end());
}

void HeadlessDisplay::UpdateTopLevel(HWND hwnd, const TopLevelState& state)
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd.raw());
    // Unknown windows are ignored rather than created.
    if (it == windows_.end())
        return;
    it->second.state = state;
    it->second.shape = state.shape ? std::optional<gdi::Region>(*state.shape) : std::nullopt;
    it->second.state.shape = nullptr;
}

void HeadlessDisplay::Restack(const HWND* frontToBack, size_t count)
{
    std::lock_guard lock(mutex_);
    order_.clear();
    // Handles that were never created or are already destroyed are dropped, keeping order_ a
    // subset of windows_.
    for (size_t i = 0; i < count; ++i)
        if (windows_.count(frontToBack[i].raw()))
            order_.push_back(frontToBack[i]);
}

void HeadlessDisplay::Present(HWND hwnd, const std::shared_ptr<gdi::Surface>& pixels, const RECT&)
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd.raw());
    if (it == windows_.end())
        return;
    // The latest surface is shared, not copied; the dirty rectangle is not used, since the whole
    // surface replaces the old one.
    it->second.pixels = pixels;
    ++it->second.presents;
}

void HeadlessDisplay::SetCursorShape(HCURSOR cursor)
{
    std::lock_guard lock(mutex_);
    cursor_ = cursor;
}

bool HeadlessDisplay::SetClipboardText(const std::string& text)
{
    std::lock_guard lock(mutex_);
    clipboard_ = text;
    // The in-memory clipboard never refuses text.
    return true;
}

std::optional<std::string> HeadlessDisplay::GetClipboardText()
{
    std::lock_guard lock(mutex_);
    return clipboard_;
}

std::unique_ptr<gdi::Surface> HeadlessDisplay::Snapshot() const
{
    auto out = std::make_unique<gdi::Surface>(screen_.cx, screen_.cy);
    // The desktop fill happens before the lock; only the window walk needs the shared state.
    out->Fill(0xFF000000u | gdi::PixelFromColor(GetSysColor(COLOR_DESKTOP)));
    std::lock_guard lock(mutex_);
    // order_ is front to back, so walking it in reverse paints the backmost window first and lets
    // front ones cover it.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        // at cannot throw here because order_ only names windows still in windows_.
        const Entry& e = windows_.at(it->raw());
        if (!e.state.visible || !e.pixels)
            continue;
        const RECT r = e.state.rect;
        const gdi::Surface& src = *e.pixels;
        const int alpha = e.state.alpha;
        for (int y = std::max(LONG { 0 }, r.top); y < std::min(static_cast<LONG>(screen_.cy), r.bottom);
             ++y) {
            const int sy = y - r.top;
            // A surface shorter or narrower than the window rectangle leaves the rest of the
            // rectangle showing what lies beneath.
            if (sy >= src.Height())
                break;
            for (int x = std::max(LONG { 0 }, r.left); x < std::min(static_cast<LONG>(screen_.cx), r.right);
                 ++x) {
                const int sx = x - r.left;
                if (sx >= src.Width())
                    break;
                if (e.shape && !e.shape->Contains(sx, sy))
                    continue;
                const gdi::Pixel p = src.At(sx, sy);
                // Pixels whose colour equals the colour key are transparent and leave the screen
                // untouched.
                if (e.state.colorKey && (gdi::ColorFromPixel(p) & 0xFFFFFF) == *e.state.colorKey)
                    continue;
                if (e.state.perPixelAlpha)
                    out->At(x, y) = Over(out->At(x, y), p, alpha);
                else
                    out->At(x, y) = alpha >= 255 ? (0xFF000000u | p) : Blend(out->At(x, y), p, alpha);
            }
        }
    }
    return out;
}

std::unique_ptr<gdi::Surface> HeadlessDisplay::WindowPixels(HWND hwnd) const
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd.raw());
    if (it == windows_.end() || !it->second.pixels)
        return nullptr;
    const gdi::Surface& src = *it->second.pixels;
    auto copy = std::make_unique<gdi::Surface>(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y)
        std::copy(src.Row(y), src.Row(y) + src.Width(), copy->Row(y));
    return copy;
}

void HeadlessDisplay::SaveScreenPng(const std::string& path) const
{
    gdi::WritePng(*Snapshot(), path);
}

void HeadlessDisplay::SaveWindowPng(HWND hwnd, const std::string& path) const
{
    auto pixels = WindowPixels(hwnd);
    if (!pixels)
        throw rtl::Exception("The window has no pixels to save.");
    gdi::WritePng(*pixels, path);
}

bool HeadlessDisplay::IsShown(HWND hwnd) const
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd.raw());
    return it != windows_.end() && it->second.state.visible;
}

RECT HeadlessDisplay::WindowRect(HWND hwnd) const
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd.raw());
    // An unknown window answers an empty rectangle.
    return it == windows_.end() ? RECT {} : it->second.state.rect;
}

std::vector<HWND> HeadlessDisplay::StackingOrder() const
{
    std::lock_guard lock(mutex_);
    return order_;
}

HCURSOR HeadlessDisplay::CurrentCursor() const
{
    std::lock_guard lock(mutex_);
    return cursor_;
}

int HeadlessDisplay::PresentCount(HWND hwnd) const
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd.raw());
    // Unknown or destroyed windows answer zero presents.
    return it == windows_.end() ? 0 : it->second.presents;
}

void HeadlessDisplay::MoveMouse(POINT to)
{
    InputMouseMove(to);
}

void HeadlessDisplay::Press(MouseButton button, POINT at)
{
    // The pointer is moved first so the button event arrives at the point it names.
    InputMouseMove(at);
    InputMouseButton(button, true, at);
}

void HeadlessDisplay::Release(MouseButton button, POINT at)
{
    InputMouseMove(at);
    InputMouseButton(button, false, at);
}

void HeadlessDisplay::Click(POINT at, MouseButton button)
{
    Press(button, at);
    // Press already moved the pointer, so the release needs no second move.
    InputMouseButton(button, false, at);
}

void HeadlessDisplay::DoubleClick(POINT at)
{
    Click(at);
    Click(at);
}

void HeadlessDisplay::Drag(POINT from, POINT to, int steps, MouseButton button)
{
    Press(button, from);
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        InputMouseMove({ from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
    InputMouseButton(button, false, to);
}

void HeadlessDisplay::Wheel(int delta, POINT at)
{
    InputMouseMove(at);
    InputMouseWheel(delta, at);
}

void HeadlessDisplay::KeyDown(int vk)
{
    InputKey(vk, true);
}

void HeadlessDisplay::KeyUp(int vk)
{
    InputKey(vk, false);
}

void HeadlessDisplay::PressKey(int vk)
{
    InputKey(vk, true);
    InputKey(vk, false);
}

void HeadlessDisplay::TypeText(const std::string& text)
{
    for (size_t pos = 0; pos < text.size();) {
        // pos advances only through DecodeChar, one UTF-8 character at a time.
        const char32_t ch = rtl::DecodeChar(text, pos);
        const SHORT scan = VkKeyScan(ch);
        if (scan == -1) {
            // A character no key of the layout gives comes as the keyboard's compose sequences
            // bring it: by itself.
            InputKeyWithChar(VK_PACKET, true, ch);
            InputKeyWithChar(VK_PACKET, false, ch);
            continue;
        }
        // VkKeyScan packs the key in the low byte and the Shift and Ctrl needs in the high byte;
        // 'A' on the US layout gives Shift with key 0x41.
        const int vk = scan & 0xFF;
        const bool shift = scan & 0x100, ctrl = scan & 0x200;
        if (shift)
            InputKey(VK_SHIFT, true);
        if (ctrl)
            InputKey(VK_CONTROL, true);
        PressKey(vk);
        // Modifiers are released in the reverse order they were pressed.
        if (ctrl)
            InputKey(VK_CONTROL, false);
        if (shift)
            InputKey(VK_SHIFT, false);
    }
}

} // namespace win::headless
