#include "platform/vcl/WindowProcHook.h"

namespace vcl {

struct TWindowProcHook::Link {
    TWindowProcHook::Handler handler; // empty once the hook came off
    std::function<void(TMessage&)> saved;
};

namespace {

using Link = TWindowProcHook::Link;

// The procedure put into WindowProc; recognised in the chain by its type.
struct HookThunk {
    std::shared_ptr<Link> link;
    void operator()(TMessage& message) const
    {
        // Holds the link (not this thunk, which a removal may overwrite) for the whole call.
        const std::shared_ptr<Link> held = link;
        if (held->handler) {
            const auto handler = held->handler;
            handler(message);
        } else if (held->saved) {
            const auto saved = held->saved;
            saved(message);
        }
    }
};

Link* LinkOf(const std::function<void(TMessage&)>& proc)
{
    const HookThunk* thunk = proc.target<HookThunk>();
    return thunk ? thunk->link.get() : nullptr;
}

} // namespace

void TWindowProcHook::Install(TControl* control, Handler handler)
{
    Remove();
    if (!control)
        return;
    link_ = std::make_shared<Link>();
    link_->handler = std::move(handler);
    link_->saved = control->WindowProc;
    control->WindowProc = HookThunk { link_ };
    control_ = TWeakLink<TControl>(control);
}

void TWindowProcHook::Remove()
{
    if (!link_)
        return;
    const std::shared_ptr<Link> link = std::move(link_);
    link->handler = nullptr;
    TControl* control = control_.Get();
    control_.Reset();
    if (!control)
        return;
    if (LinkOf(control->WindowProc) == link.get()) {
        control->WindowProc = link->saved;
        return;
    }
    // Somewhere below the top: the hook above takes over what this one saved.
    for (Link* above = LinkOf(control->WindowProc); above; above = LinkOf(above->saved)) {
        if (LinkOf(above->saved) == link.get()) {
            above->saved = link->saved;
            return;
        }
    }
    // Not reachable through hooks: it stays where it is and only forwards.
}

void TWindowProcHook::CallSaved(TMessage& message) const
{
    if (!link_ || !link_->saved)
        return;
    const auto saved = link_->saved;
    saved(message);
}

} // namespace vcl
