/*
 * Keeps one process-wide record of key and button states and the pointer position behind a single
 * mutex. SetAsyncKeyDown and SetCursorPos write it, and the query functions read it. Each entry
 * point takes the lock, and the key functions ignore codes outside 0..255, so the 256-entry arrays
 * are never indexed out of range. ResetInputState returns every key to up and untoggled and puts
 * the pointer back at 0,0.
 */
#include "platform/base/InputState.h"

#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"

#include <array>
#include <mutex>

namespace win {

namespace {

struct State {
    std::mutex mutex;
    // Indexed by virtual-key code. pressedSince is cleared by each GetAsyncKeyState read, and
    // toggled flips on each change from up to down.
    std::array<bool, 256> down {};
    std::array<bool, 256> pressedSince {};
    std::array<bool, 256> toggled {};
    POINT cursor { 0, 0 };
};

State& Get()
{
    static State state;
    return state;
}

// The side-specific keys also move their generic key.
int Generic(int vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

} // namespace

SHORT GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // 0x8000 as a SHORT is the sign bit, so a held key reads negative. A press since the last call
    // adds 1: a key pressed and still down reads 0x8001.
    SHORT r = s.down[vk] ? static_cast<SHORT>(0x8000) : 0;
    if (s.pressedSince[vk])
        r |= 1;
    // Read-and-clear: only the first caller after a press sees bit 0.
    s.pressedSince[vk] = false;
    return r;
}

void SetAsyncKeyDown(int vk, bool down)
{
    if (vk < 0 || vk > 255)
        return;
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // Only a change from up to down counts as a press, so repeated down reports neither set bit 0
    // again nor flip the toggle.
    if (down && !s.down[vk]) {
        s.pressedSince[vk] = true;
        s.toggled[vk] = !s.toggled[vk];
    }
    s.down[vk] = down;
    // The generic key's down flag takes the same value as the side-specific key; its press and
    // toggle bits are left alone.
    if (int g = Generic(vk))
        s.down[g] = down;
}

bool IsAsyncKeyDown(int vk)
{
    if (vk < 0 || vk > 255)
        return false;
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.down[vk];
}

bool IsKeyToggled(int vk)
{
    if (vk < 0 || vk > 255)
        return false;
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.toggled[vk];
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& s = Get();
    std::lock_guard lock(s.mutex);
    *point = s.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.cursor = { x, y };
    return TRUE;
}

void ResetInputState()
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.down = {};
    s.pressedSince = {};
    s.toggled = {};
    s.cursor = { 0, 0 };
}

} // namespace win
