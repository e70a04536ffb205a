#pragma once

// What the control windows drawn here (buttons, bars, tabs, up-downs) share: each kind keeps its
// windows' state in a table of its own, keyed by handle, from creation to destruction.

#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vcl {

template<class State> std::unordered_map<uintptr_t, std::unique_ptr<State>>& WindowStates()
{
    static std::unordered_map<uintptr_t, std::unique_ptr<State>> states;
    return states;
}

// nullptr for a window not (or no longer) of that kind.
template<class State> State* WindowStateOf(win::HWND hwnd)
{
    auto it = WindowStates<State>().find(hwnd.raw());
    return it == WindowStates<State>().end() ? nullptr : it->second.get();
}

inline win::DWORD StyleOf(win::HWND hwnd)
{
    return static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
}

// The whole window, drawn at the next paint without erasing: each paints every pixel itself.
inline void Redraw(win::HWND hwnd)
{
    win::InvalidateRect(hwnd, nullptr, win::FALSE);
}

// The timer of the controls that repeat while a button is held down.
constexpr win::UINT_PTR kRepeatTimer = 1;

} // namespace vcl
