/*
 * Keeps a list of every live TApplicationEvents object and passes the application's messages and
 * help commands on to their handlers. Each constructor appends its object to the shared list and
 * the destructor removes it. ApplicationEventsMessage and ApplicationEventsHelp work from a
 * snapshot of weak links, newest first, so an object freed by an earlier handler during the same
 * pass is skipped.
 */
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
    // Erase-remove drops every entry for this object, so the list never keeps a pointer to a
    // destroyed object.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TApplicationEvents::Publish(TPublisher<TApplicationEvents>& p)
{
    p.Event(
        "OnMessage", [](const TApplicationEvents& e) { return e.OnMessage; },
        [](TApplicationEvents& e, TMessageEvent handler) { e.OnMessage = std::move(handler); });
    p.Event(
        "OnHelp", [](const TApplicationEvents& e) { return e.OnHelp; },
        [](TApplicationEvents& e, THelpEvent handler) { e.OnHelp = std::move(handler); });
}

namespace {

// Handlers may free events objects, their own included: each is looked at only while alive.
std::vector<TWeakLink<TApplicationEvents>> NewestFirst()
{
    std::vector<TWeakLink<TApplicationEvents>> targets;
    const auto& live = Live();
    // Walking the list backwards puts the most recently constructed object first.
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        targets.emplace_back(*it);
    return targets;
}

} // namespace

void ApplicationEventsMessage(win::MSG& msg, bool& handled)
{
    for (auto& target : NewestFirst())
        if (TApplicationEvents* events = target.Get())
            if (TMessageEvent handler = events->OnMessage)
                handler(msg, handled);
}

bool ApplicationEventsHelp(unsigned command, intptr_t data, bool& callHelp)
{
    bool shown = false;
    for (auto& target : NewestFirst())
        if (TApplicationEvents* events = target.Get())
            if (THelpEvent handler = events->OnHelp)
                shown = handler(command, data, callHelp) || shown;
    return shown;
}

} // namespace vcl
