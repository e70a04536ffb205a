#pragma once
// Runs a clean-up step when a scope ends, by return or by exception, so that a lock count, a
// "busy" flag or an update bracket is restored on every path without writing the step twice
// (once in a catch block that rethrows and once after it).
//
//     BeginUpdate();
//     rtl::ScopeExit endUpdate([this] { EndUpdate(); });
//
// A step may raise (ending an update bracket runs change handlers): on a normal exit its exception
// leaves the scope as it would from a statement there. While another exception unwinds the scope,
// the step's own is dropped and the first one goes on, since two at once would end the program.
// Call Release() when the step must not run after all (a commit that succeeded).

#include <exception>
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
    ~ScopeExit() noexcept(false)
    {
        if (!armed_)
            return;
        if (std::uncaught_exceptions() == pending_) {
            step_();
            return;
        }
        try {
            step_();
        } catch (...) {
            // The exception that is unwinding the scope is the one to report.
        }
    }

    void Release() noexcept { armed_ = false; }

private:
    Step step_;
    int pending_ = std::uncaught_exceptions();
    bool armed_ = true;
};

} // namespace rtl
