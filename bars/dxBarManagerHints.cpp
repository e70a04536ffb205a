/*
 * Shows hints for bar items in two steps on thread timers that have no window. HintActivate
 * records the request in detail::Hints() and, unless a hint is already up or a quick reshow is
 * allowed, starts a timer of kHintShowPause whose callback calls DisplayHint. DisplayHint builds
 * the text, shows it through the shared display and starts a timer of kHintHidePause that later
 * withdraws the request. When a visible hint is hidden while a show is still asked for, a reshow
 * timer of kHintReshowPause lets the next hint appear at once. Timer ids, the quick-reshow flag
 * and the display live in one static Timers; the pending manager, the request flag and the custom
 * text live in detail::Hints().
 */
#include "bars/dxBarManagerHints.h"

#include "bars/BarHooks.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarHintWindow.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/HintWindow.h"
#include "platform/base/InputState.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace bars {

namespace {

// The hint window the managers share (made by the first manager that registers) behind the
// display interface. A designing manager makes none, and no hint shows then.
class TdxBarHintWindowDisplay : public TdxBarHintDisplay {
public:
    // Does nothing while no shared hint window of this kind exists.
    void ActivateHint(win::POINT p, const std::string& text, TdxBarManager* manager) override
    {
        if (auto* window = dynamic_cast<TdxBarHintWindow*>(dxBarHintWindow()))
            window->ActivateHint(p, text, manager);
    }
    void HideHint() override
    {
        if (vcl::TCustomControl* window = dxBarHintWindow(); window && window->HandleAllocated())
            win::ShowWindow(window->Handle(), win::SW_HIDE);
    }
    bool IsHintVisible() const override
    {
        vcl::TCustomControl* window = dxBarHintWindow();
        return window && window->HandleAllocated() && win::IsWindowVisible(window->Handle());
    }
};

// Timer ids are zero while their timer is not running.
struct Timers {
    win::UINT_PTR hint = 0;
    win::UINT_PTR reshow = 0;
    bool quickReshow = false;
    std::unique_ptr<TdxBarHintDisplay> display;
};

Timers& T()
{
    // Created on first use and shared by all managers.
    static Timers timers;
    return timers;
}

bool HintVisible()
{
    return T().display && T().display->IsHintVisible();
}

// The pending manager, when it still is one to work for.
TdxBarManager* PendingManager()
{
    TdxBarManager* manager = detail::Hints().pendingManager;
    return manager && !manager->GetIsDestroying() ? manager : nullptr;
}

// A timer whose manager is gone or forgotten does nothing.
void HintShowTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    if (TdxBarManager* manager = PendingManager()) {
        // The timer is killed before displaying, so the show runs once; DisplayHint then starts
        // the hide timer.
        KillHintTimer();
        manager->DisplayHint();
    }
}

void HintHideTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    if (TdxBarManager* manager = PendingManager()) {
        KillHintTimer();
        manager->HintActivate(false, std::string());
    }
}

// Ending the reshow timer also ends the quick-reshow period.
void HintReshowTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    KillHintReshowTimer();
}

} // namespace

TdxBarHintDisplay* BarHintDisplay()
{
    return T().display.get();
}

void SetBarHintDisplay(std::unique_ptr<TdxBarHintDisplay> display)
{
    // The current hint is hidden before its display is replaced and destroyed.
    if (T().display)
        T().display->HideHint();
    T().display = std::move(display);
}

bool HintTimerRunning()
{
    return T().hint != 0;
}

bool HintQuickReshow()
{
    return T().quickReshow;
}

void KillHintTimer()
{
    if (T().hint)
        win::KillTimer(nullptr, T().hint);
    T().hint = 0;
}

void KillHintReshowTimer()
{
    if (T().reshow)
        win::KillTimer(nullptr, T().reshow);
    T().reshow = 0;
    T().quickReshow = false;
}

namespace detail {

HintState& Hints()
{
    static HintState state;
    return state;
}

void StartHintTimer(TdxBarManager* manager, unsigned elapse, bool forShow)
{
    // Only one hint timer exists at a time; a new one replaces any pending show or hide.
    KillHintTimer();
    Hints().pendingManager = manager;
    T().hint = win::SetTimer(nullptr, 0, elapse, forShow ? HintShowTimerProc : HintHideTimerProc);
}

void StartHintReshowTimer()
{
    KillHintReshowTimer();
    T().quickReshow = true;
    T().reshow = win::SetTimer(nullptr, 0, kHintReshowPause, HintReshowTimerProc);
}

void ResetBarHints()
{
    KillHintTimer();
    KillHintReshowTimer();
    SetBarHintDisplay(nullptr);
    // All hint state, including the display, goes back to its starting values.
    Hints() = HintState {};
}

void ForgetHintManager(TdxBarManager* manager)
{
    if (Hints().pendingManager == manager)
        Hints().pendingManager = nullptr;
}

} // namespace detail

// The manager's side.

void TdxBarManager::HintActivate(bool show, const std::string& hintText)
{
    if (GetIsCustomizing() || !showHint_)
        return;
    detail::HintState& state = detail::Hints();
    // A hide request with no show pending is ignored.
    if (!show && !state.hintRequested)
        return;
    state.hintRequested = show;
    state.customHintText = hintText;
    TdxBarItemControl* selected = SelectedItem();
    // No hints inside an open menu chain: its windows are active.
    const bool wanted = show
        && ((selected && selected->Parent() && !selected->Parent()->IsActive()) || !hintText.empty());
    // A hint shows at once when one is already visible or a quick reshow is allowed; otherwise it
    // waits kHintShowPause.
    if (wanted) {
        KillHintTimer();
        if (!HintVisible() && !HintQuickReshow())
            detail::StartHintTimer(this, kHintShowPause, true);
        else
            DisplayHint();
        return;
    }
    KillHintTimer();
    // When a show is asked for but not wanted and a hint was visible, the reshow timer lets the
    // next hint appear without delay.
    if (HintVisible()) {
        T().display->HideHint();
        if (show)
            detail::StartHintReshowTimer();
    }
}

void TdxBarManager::DisplayHint()
{
    const detail::HintState& state = detail::Hints();
    const bool custom = !state.customHintText.empty();
    TdxBarItemControl* selected = SelectedItem();
    TCustomdxBarControl* bar = selected ? selected->Parent() : nullptr;
    // Without custom text, a selected item whose bar is not active is needed.
    if ((!bar || bar->IsActive()) && !custom)
        return;
    win::POINT p {};
    win::GetCursorPos(&p);
    if (!custom) {
        // The pointer must still be over the selected control.
        win::POINT client = p;
        win::ScreenToClient(bar->Handle(), &client);
        TdxBarItemLink* link = bar->ItemLinkAt(client);
        if (!link || link->Control() != selected)
            return;
    }
    // The hint is placed kHintOffsetY below the pointer.
    p.y += kHintOffsetY;

    std::string text;
    if (custom) {
        text = state.customHintText;
    } else {
        TdxBarItem* item = selected->Item();
        text = vcl::GetShortHint(item ? item->Hint() : std::string());
        if (auto* action = item ? dynamic_cast<vcl::TCustomAction*>(item->Action()) : nullptr) {
            // The action may veto the hint, which withdraws the request.
            if (!action->DoHint(text)) {
                HintActivate(false, std::string());
                return;
            }
        }
    }
    // Empty text, or a disabled item when disabled items get no hint, withdraws the request.
    if (text.empty() || (!custom && !selected->Enabled() && !showHintForDisabledItems_)) {
        HintActivate(false, std::string());
        return;
    }
    if (!custom && (showShortCutInHint_ || vcl::Application()->HintShortCuts())) {
        const TdxBarItem* item = selected->Item();
        const std::string shortCut = item ? rtl::ShortCutToText(item->ShortCut()) : std::string();
        // The shortcut is appended in parentheses, as "Open (Ctrl+O)".
        if (!shortCut.empty())
            text += " (" + shortCut + ")";
    }
    // The window display is created only when the first hint is shown.
    if (!T().display)
        T().display = std::make_unique<TdxBarHintWindowDisplay>();
    T().display->ActivateHint(p, text, this);
    detail::StartHintTimer(this, kHintHidePause, false);
}

} // namespace bars
