/*
 * Keeps handlers in a vector without duplicates, matched by TcxEventHandler equality, and fires
 * them in index order.
 */
#include "lookandfeel/cxEventHandlers.h"

#include <algorithm>

namespace lookandfeel {

void TcxEventHandlerCollection::Add(const TcxEventHandler& handler)
{
    if (IndexOf(handler) < 0)
        handlers_.push_back(handler);
}

void TcxEventHandlerCollection::Remove(const TcxEventHandler& handler)
{
    Delete(IndexOf(handler));
}

void TcxEventHandlerCollection::Delete(int index)
{
    if (index >= 0 && index < Count())
        handlers_.erase(handlers_.begin() + index);
}

int TcxEventHandlerCollection::IndexOf(const TcxEventHandler& handler) const
{
    auto it = std::find(handlers_.begin(), handlers_.end(), handler);
    return it == handlers_.end() ? -1 : static_cast<int>(it - handlers_.begin());
}

void TcxEventHandlerCollection::CallEvents(rtl::TObject* sender, const void* args)
{
    // A copy, so that a handler removing itself (or others) does not shift the walk.
    const std::vector<TcxEventHandler> handlers = handlers_;
    // Each copied handler is looked up in the live list first, so one removed earlier in the walk
    // is skipped, and one added during the walk waits for the next call.
    for (const TcxEventHandler& h : handlers)
        if (IndexOf(h) >= 0)
            h(sender, args);
}

} // namespace lookandfeel
