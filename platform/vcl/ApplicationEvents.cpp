#include "platform/vcl/ApplicationEvents.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"

#include <algorithm>
#include <vector>

namespace vcl {

VCL_IMPLEMENT_CLASS(TApplicationEvents)

namespace {

// The application's loop and every events object live on the user-interface thread.
std::vector<TApplicationEvents*>& Live()
{
    static std::vector<TApplicationEvents*> live;
    return live;
}

} // namespace

TApplicationEvents::TApplicationEvents(TComponent* owner)
    : TComponent(owner)
{
    Live().push_back(this);
}

TApplicationEvents::~TApplicationEvents()
{
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TApplicationEvents::Publish(TPublisher<TApplicationEvents>& p)
{
    p.Event(
        "OnMessage", [](const TApplicationEvents& e) { return e.OnMessage; },
        [](TApplicationEvents& e, TMessageEvent handler) { e.OnMessage = std::move(handler); });
}

void ApplicationEventsMessage(win::MSG& msg, bool& handled)
{
    std::vector<TWeakLink<TApplicationEvents>> targets;
    const auto& live = Live();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        targets.emplace_back(*it);
    for (auto& target : targets)
        if (TApplicationEvents* events = target.Get())
            if (TMessageEvent handler = events->OnMessage)
                handler(msg, handled);
}

} // namespace vcl
