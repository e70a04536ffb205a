#pragma once

// The one item-hint display that all bar managers of the process share: the hint of the item
// under the pointer shows after a pause of 1000 ms, 20 pixels below the pointer, and hides after
// 10000 ms; moving on to the next item within 400 ms of the last hint shows its hint at once.
//
//   idle ──wanted──▶ waiting (1000 ms) ──▶ shown (10000 ms) ──not wanted──▶ quick reshow (400 ms)
//     ▲                                      │  wanted again: shown at once ◀──┘        │
//     └──────────── time-out, hidden ◀───────┘                          time-out ──────▶ idle
//
// The managers drive it through TdxBarManager::HintActivate and DisplayHint; the window that
// shows the text is reached through TdxBarHintDisplay, so the state machine does not depend on
// how the hint is drawn. Timers are thread timers of the window system's clock.
//
// User-interface thread only; the state is reset by dxBarShutdown.

#include "platform/base/Types.h"

#include <memory>
#include <string>

namespace bars {

class TdxBarManager;

// The window that shows item hints.
class TdxBarHintDisplay {
public:
    TdxBarHintDisplay() = default;
    TdxBarHintDisplay(const TdxBarHintDisplay&) = delete;
    TdxBarHintDisplay& operator=(const TdxBarHintDisplay&) = delete;
    virtual ~TdxBarHintDisplay() = default;

    // Shows `text` with its top-left corner near the screen point `p`, in the manager's look.
    virtual void ActivateHint(win::POINT p, const std::string& text, TdxBarManager* manager) = 0;
    virtual void HideHint() = 0;
    virtual bool IsHintVisible() const = 0;
};

// The display hints go to: the hint window the managers share (BarHooks.h) unless another was
// set; null until the first hint is shown.
TdxBarHintDisplay* BarHintDisplay();
void SetBarHintDisplay(std::unique_ptr<TdxBarHintDisplay> display);

// Whether the hint timer (pause or show time) runs, and the quick-reshow state.
bool HintTimerRunning();
bool HintQuickReshow();
void KillHintTimer();
// Stops the quick-reshow timer and ends the quick-reshow state.
void KillHintReshowTimer();

// Hint pause, show time and quick-reshow window, in milliseconds.
inline constexpr unsigned kHintShowPause = 1000;
inline constexpr unsigned kHintHidePause = 10000;
inline constexpr unsigned kHintReshowPause = 400;
// How far below the pointer a hint's top edge lies.
inline constexpr int kHintOffsetY = 20;

namespace detail {
// Shut-down: stops the timers, hides and drops the display and forgets the pending manager.
void ResetBarHints();
// The manager's destructor: the state forgets it.
void ForgetHintManager(TdxBarManager* manager);
// Read and written by TdxBarManager::HintActivate and DisplayHint.
struct HintState {
    TdxBarManager* pendingManager = nullptr;
    bool hintRequested = false;
    std::string customHintText;
};
HintState& Hints();
void StartHintTimer(TdxBarManager* manager, unsigned elapse, bool forShow);
void StartHintReshowTimer();
} // namespace detail

} // namespace bars
