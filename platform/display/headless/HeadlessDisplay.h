#pragma once

// A display that exists only in memory: a virtual screen composed from the top-level windows'
// pixels, synthetic input delivered through the same calls a real display makes, an in-memory
// clipboard, and PNG snapshots of the screen or of one window.

#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win::headless {

class HeadlessDisplay : public DisplayBackend {
public:
    explicit HeadlessDisplay(SIZE screen = { 1024, 768 });
    ~HeadlessDisplay() override;

    void CreateTopLevel(HWND hwnd, const TopLevelState& state) override;
    void DestroyTopLevel(HWND hwnd) override;
    void UpdateTopLevel(HWND hwnd, const TopLevelState& state) override;
    void Restack(const HWND* frontToBack, size_t count) override;
    void Present(HWND hwnd, const std::shared_ptr<gdi::Surface>& pixels, const RECT& dirty) override;
    void SetCursorShape(HCURSOR cursor) override;
    SIZE ScreenSize() const override { return screen_; }
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;

    // What the screen shows now: the desktop colour under the visible windows, back to front,
    // each cut to its region and blended by its layered attributes.
    std::unique_ptr<gdi::Surface> Snapshot() const;
    // A window's last presented pixels (frame included); null when it has none.
    std::unique_ptr<gdi::Surface> WindowPixels(HWND hwnd) const;
    // Throw rtl::Exception when the file cannot be written or the window is unknown.
    void SaveScreenPng(const std::string& path) const;
    void SaveWindowPng(HWND hwnd, const std::string& path) const;

    bool IsShown(HWND hwnd) const;
    RECT WindowRect(HWND hwnd) const;
    std::vector<HWND> StackingOrder() const; // front to back, known windows only
    HCURSOR CurrentCursor() const;
    int PresentCount(HWND hwnd) const;

    // Synthetic input, in screen coordinates.
    void MoveMouse(POINT to);
    void Press(MouseButton button, POINT at);
    void Release(MouseButton button, POINT at);
    void Click(POINT at, MouseButton button = MouseButton::Left);
    void DoubleClick(POINT at);
    // Presses at from, moves in steps to to, releases there.
    void Drag(POINT from, POINT to, int steps = 4, MouseButton button = MouseButton::Left);
    void Wheel(int delta, POINT at);
    void KeyDown(int vk);
    void KeyUp(int vk);
    void PressKey(int vk); // down and up
    // Each character (UTF-8) through its key, with Shift where the installed layout (the US one
    // unless a test installs another) needs it; one no key gives comes by itself (VK_PACKET).
    void TypeText(const std::string& text);

private:
    struct Entry {
        TopLevelState state;
        std::optional<gdi::Region> shape;
        std::shared_ptr<gdi::Surface> pixels;
        int presents = 0;
    };

    SIZE screen_;
    mutable std::mutex mutex_;
    std::map<uintptr_t, Entry> windows_;
    std::vector<HWND> order_;
    std::optional<std::string> clipboard_;
    HCURSOR cursor_;
};

} // namespace win::headless
