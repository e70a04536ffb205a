/*
 * Reorders a window among its parent's children, a list that runs front to back with topmost
 * windows first. Restack moves one window to the place a z-order hint asks for and updates
 * WS_EX_TOPMOST for top-level windows. It keeps each top-level window inside its band, and it can
 * then lift the windows it owns so they sit just in front of it.
 */
#include "platform/win/WindowTreeOrder.h"

#include <algorithm>

namespace win::detail {

namespace {

// Handles that no longer resolve are skipped as if topmost; a list that is all topmost gives its
// size.
size_t FirstNonTopmost(const std::vector<HWND>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        Window* w = Find(list[i]);
        if (w && !(w->exStyle & WS_EX_TOPMOST))
            return i;
    }
    return list.size();
}

} // namespace

void Unlink(std::vector<HWND>& list, HWND hwnd)
{
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

void Restack(Window& w, HWND after, bool ownedFollow)
{
    Window* parent = Find(w.parent);
    if (!parent)
        return;
    auto& list = parent->children;
    // Removed first so positions are counted without the window itself.
    Unlink(list, w.handle);
    const bool top = IsTopLevel(w);
    size_t at;
    if (after == HWND_TOPMOST) {
        if (top)
            w.exStyle |= WS_EX_TOPMOST;
        at = 0;
    } else if (after == HWND_NOTOPMOST) {
        if (top)
            w.exStyle &= ~WS_EX_TOPMOST;
        at = top ? FirstNonTopmost(list) : 0;
    } else if (after == HWND_TOP) {
        // A normal top-level window goes to the front of the normal band; anything else goes to
        // index 0.
        at = (top && !(w.exStyle & WS_EX_TOPMOST)) ? FirstNonTopmost(list) : 0;
    } else if (after == HWND_BOTTOM) {
        if (top)
            w.exStyle &= ~WS_EX_TOPMOST;
        at = list.size();
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        // Lands just behind after, and an unknown after counts as the front: with [A topmost, B,
        // C] and after B, a normal window goes to index 2, giving [A, B, w, C].
        at = it == list.end() ? 0 : static_cast<size_t>(it - list.begin()) + 1;
        if (top) {
            // A window stays in its band: topmost ones above the others.
            const size_t band = FirstNonTopmost(list);
            // A topmost window is capped at the band edge, and a normal one is kept at or past it.
            if (w.exStyle & WS_EX_TOPMOST)
                at = std::min(at, band);
            else
                at = std::max(at, band);
        }
    }
    list.insert(list.begin() + static_cast<long>(std::min(at, list.size())), w.handle);

    if (!top || !ownedFollow)
        return;
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    for (HWND h : list) {
        Window* o = Find(h);
        // Follows the owner chain, so windows owned indirectly are lifted too.
        for (Window* chain = o; chain && chain->owner; chain = Find(chain->owner))
            if (chain->owner == w.handle) {
                owned.push_back(h);
                break;
            }
    }
    if (owned.empty())
        return;
    for (HWND h : owned)
        Unlink(list, h);
    auto self = std::find(list.begin(), list.end(), w.handle);
    // Owned windows go just in front of their owner, keeping their previous relative order.
    list.insert(self, owned.begin(), owned.end());
}

} // namespace win::detail
