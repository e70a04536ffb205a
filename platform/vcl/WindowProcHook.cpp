#include "platform/vcl/WindowProcHook.h"

namespace vcl {

struct TWindowProcHook::Link {
    TWindowProcHook::Handler handler; // empty once the hook came off
    std::function<void(TMessage&)> saved;
};

namespace {

using HookLink = TWindowProcHook::Link;

// The procedure put into WindowProc; recognised in the chain by its type.
struct WindowProcHookThunk {
    std::shared_ptr<HookLink> link;
    void operator()(TMessage& message) const
    {
        // Holds the link (not this thunk, which a removal may overwrite) for the whole call.
        const std::shared_ptr<HookLink> held = link;
        if (held->handler) {
            const auto handler = held->handler;
            handler(message);
        } else if (held->saved) {
            const auto saved = held->saved;
            saved(message);
        }
    }
};

HookLink* HookLinkOf(const std::function<void(TMessage&)>& proc)
{
    const WindowProcHookThunk* thunk = proc.target<WindowProcHookThunk>();
    return thunk ? thunk->link.get() : nullptr;
}

} // namespace

void TWindowProcHook::Install(TControl* control, Handler handler)
{
    Remove();
    if (!control)
        return;
    link_ = std::make_shared<HookLink>();
    link_->handler = std::move(handler);
    link_->saved = control->WindowProc;
    control->WindowProc = WindowProcHookThunk { link_ };
    control_ = TWeakLink<TControl>(control);
}

void TWindowProcHook::Remove()
{
    if (!link_)
        return;
    const std::shared_ptr<HookLink> link = std::move(link_);
    link->handler = nullptr;
    TControl* control = control_.Get();
    control_.Reset();
    if (!control)
        return;
    if (HookLinkOf(control->WindowProc) == link.get()) {
        control->WindowProc = link->saved;
        return;
    }
    // Somewhere below the top: the hook above takes over what this one saved.
    for (HookLink* above = HookLinkOf(control->WindowProc); above; above = HookLinkOf(above->saved)) {
        if (HookLinkOf(above->saved) == link.get()) {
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
