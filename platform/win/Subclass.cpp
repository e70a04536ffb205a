/*
 * Lets several handlers subclass one window by keeping a per-window chain in a global map keyed by
 * the raw handle. The first Install puts SubclassChainProc in place of the window procedure and
 * saves the previous one. Each message enters at the newest link, and a handler passes it on
 * through CallSaved to the next older link, ending at the saved procedure or DefWindowProc. Remove
 * unlinks a handler; when the chain empties, the saved procedure comes back, and WM_NCDESTROY
 * drops the chain.
 */
#include "platform/win/Subclass.h"

#include "platform/win/DefWindowProc.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace win {

// Wraps a handler so that a WindowSubclass can own it through a shared pointer and find it again
// in its window's chain.
struct WindowSubclass::Link {
    WindowSubclass::Handler handler;
};

namespace {

using SubclassLink = WindowSubclass::Link;

// original is the procedure replaced by the first install; the newest link runs first when a
// message arrives.
struct SubclassChain {
    WNDPROC original = nullptr;
    std::vector<std::shared_ptr<SubclassLink>> links; // oldest first
};

std::mutex subclassChainsMutex;
std::map<uintptr_t, std::shared_ptr<SubclassChain>> subclassChains;

std::shared_ptr<SubclassChain> SubclassChainOf(HWND hwnd)
{
    std::lock_guard lock(subclassChainsMutex);
    const auto it = subclassChains.find(hwnd.raw());
    return it == subclassChains.end() ? nullptr : it->second;
}

// Runs the link at index. When index is outside the chain, as -1 is, it runs the original
// procedure instead, or DefWindowProc if there was none. The lock covers only the lookup, so a
// handler may install or remove subclasses.
LRESULT RunSubclassesFrom(
    const std::shared_ptr<SubclassChain>& chain, int index, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<SubclassLink> link;
    WNDPROC original;
    {
        std::lock_guard lock(subclassChainsMutex);
        if (index >= 0 && index < static_cast<int>(chain->links.size()))
            link = chain->links[static_cast<size_t>(index)];
        original = chain->original;
    }
    if (link) {
        // The handler is copied before the call, so a Remove that clears it during the call does
        // not destroy the function being run.
        const auto handler = link->handler;
        return handler(hwnd, msg, wParam, lParam);
    }
    return original ? CallWindowProc(original, hwnd, msg, wParam, lParam)
                    : DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT SubclassChainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<SubclassChain> chain = SubclassChainOf(hwnd);
    if (!chain)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int top;
    {
        std::lock_guard lock(subclassChainsMutex);
        top = static_cast<int>(chain->links.size()) - 1;
    }
    const LRESULT result = RunSubclassesFrom(chain, top, hwnd, msg, wParam, lParam);
    // The chain is dropped only after every handler has seen WM_NCDESTROY.
    if (msg == WM_NCDESTROY) {
        std::lock_guard lock(subclassChainsMutex);
        subclassChains.erase(hwnd.raw());
    }
    return result;
}

} // namespace

bool WindowSubclass::Install(HWND hwnd, Handler handler)
{
    // Calls Remove first, so one WindowSubclass holds at most one link.
    Remove();
    if (!IsWindow(hwnd))
        return false;
    auto link = std::make_shared<SubclassLink>();
    link->handler = std::move(handler);
    bool fresh = false;
    {
        std::lock_guard lock(subclassChainsMutex);
        auto& chain = subclassChains[hwnd.raw()];
        if (!chain) {
            chain = std::make_shared<SubclassChain>();
            fresh = true;
        }
        chain->links.push_back(link);
    }
    // Only a window's first link replaces its procedure, outside the lock; the previous procedure
    // is saved for the end of the chain.
    if (fresh) {
        const auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassChainProc)));
        std::lock_guard lock(subclassChainsMutex);
        subclassChains[hwnd.raw()]->original = previous;
    }
    link_ = std::move(link);
    hwnd_ = hwnd;
    return true;
}

void WindowSubclass::Remove()
{
    if (!link_)
        return;
    const std::shared_ptr<SubclassLink> link = std::move(link_);
    const HWND hwnd = std::exchange(hwnd_, HWND());
    link->handler = nullptr;
    WNDPROC restore = nullptr;
    {
        std::lock_guard lock(subclassChainsMutex);
        const auto it = subclassChains.find(hwnd.raw());
        if (it == subclassChains.end())
            return;
        std::erase(it->second->links, link);
        // While other links remain, the chain procedure stays in place.
        if (!it->second->links.empty())
            return;
        restore = it->second->original;
    }
    // The window's own procedure comes back only where nobody has set another over the chain's.
    if (IsWindow(hwnd)
        && GetWindowLongPtr(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SubclassChainProc)) {
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(restore));
        // The entry is erased only if no link was added between the two locks.
        std::lock_guard lock(subclassChainsMutex);
        if (const auto it = subclassChains.find(hwnd.raw());
            it != subclassChains.end() && it->second->links.empty())
            subclassChains.erase(it);
    }
}

LRESULT WindowSubclass::CallSaved(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    const std::shared_ptr<SubclassChain> chain = link_ ? SubclassChainOf(hwnd_) : nullptr;
    if (!chain)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int index;
    {
        std::lock_guard lock(subclassChainsMutex);
        const auto it = std::find(chain->links.begin(), chain->links.end(), link_);
        // The call goes on to the next older link. With links A, B, C, a call from C reaches B and
        // a call from A reaches the original procedure; a link no longer in the chain also goes to
        // -1.
        index = it == chain->links.end() ? -1 : static_cast<int>(it - chain->links.begin()) - 1;
    }
    return RunSubclassesFrom(chain, index, hwnd, msg, wParam, lParam);
}

} // namespace win
