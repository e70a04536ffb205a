#pragma once
// Runs a clean-up step when a scope ends, by return or by exception, so that a lock count, a
// "busy" flag or an update bracket is restored on every path without writing the step twice
// (once in a catch block that rethrows and once after it).
//
//     BeginUpdate();
//     rtl::ScopeExit endUpdate([this] { EndUpdate(); });
//
// The step must not throw: it may run while an exception unwinds the stack. Call Release() when
// the step must not run after all (a commit that succeeded).

#include <utility>

namespace rtl {

template <typename Step>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Step step) noexcept(noexcept(Step(std::move(step))))
        : step_(std::move(step)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ScopeExit(ScopeExit&&) = delete;
    ScopeExit& operator=(ScopeExit&&) = delete;
    ~ScopeExit() {
        if (armed_) step_();
    }

    void Release() noexcept { armed_ = false; }

private:
    Step step_;
    bool armed_ = true;
};

} // namespace rtl
