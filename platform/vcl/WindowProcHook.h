#pragma once

// A hook on a control's WindowProc that comes off in any order. Several hooks may sit on one
// control (each saving the procedure it found); removing one in the middle of the chain links
// its neighbours, so that no later hook is dropped and no removed hook stays in the chain. A hook
// that cannot be found in the chain (someone replaced WindowProc with a procedure that is not a
// hook) keeps forwarding to what it saved, without reaching its handler again.
//
// The chain lives in the control's WindowProc itself, so the control may be destroyed before or
// after the hook; the hook follows the control through a weak link.
//
// Callers: components that take over a control's messages (skinned forms), user-interface
// thread only. The handler may remove its own hook while it runs.

#include "platform/vcl/Control.h"
#include "platform/classes/WeakLink.h"

#include <functional>
#include <memory>

namespace vcl {

class TWindowProcHook {
public:
    using Handler = std::function<void(TMessage&)>;

    TWindowProcHook() = default;
    ~TWindowProcHook() { Remove(); }
    TWindowProcHook(const TWindowProcHook&) = delete;
    TWindowProcHook& operator=(const TWindowProcHook&) = delete;

    // Puts `handler` in front of the control's WindowProc (removing this hook first if it was
    // installed elsewhere).
    void Install(TControl* control, Handler handler);
    // Takes the hook out of its control's chain; nothing when it is not installed.
    void Remove();
    bool Installed() const noexcept { return link_ != nullptr; }
    // The procedure the hook found when it was installed (or, after a hook below it came off,
    // what that one had found). Nothing when the hook is not installed.
    void CallSaved(TMessage& message) const;

    struct Link;

private:
    std::shared_ptr<Link> link_;
    TWeakLink<TControl> control_;
};

} // namespace vcl
