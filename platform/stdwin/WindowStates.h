#pragma once

// What the control windows drawn here (buttons, bars, tabs, up-downs) share: each kind keeps its
// windows' state in a table of its own, keyed by handle, from creation to destruction.

#include "platform/win/DefWindowProc.h"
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

// The list and combo windows keep their state in the window's user data instead: made at
// WM_NCCREATE from the creation parameters, freed at WM_NCDESTROY, and every message between goes
// to its Proc.
template<class State> State* UserDataStateOf(win::HWND hwnd)
{
    return reinterpret_cast<State*>(win::GetWindowLongPtr(hwnd, win::GWLP_USERDATA));
}

template<class State>
win::LRESULT UserDataStateProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    State* state = UserDataStateOf<State>(hwnd);
    std::unique_ptr<State> gone; // after the default handling, as a window's last message
    if (msg == win::WM_NCCREATE) {
        auto made = std::make_unique<State>(hwnd, *reinterpret_cast<const win::CREATESTRUCT*>(lParam));
        win::SetWindowLongPtr(hwnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(made.release()));
    } else if (msg == win::WM_NCDESTROY) {
        win::SetWindowLongPtr(hwnd, win::GWLP_USERDATA, 0);
        gone.reset(state);
    } else if (state) {
        return state->Proc(msg, wParam, lParam);
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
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
