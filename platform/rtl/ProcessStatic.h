#pragma once

// A process-wide object that is built on first use and never destroyed by the runtime. Such state
// is set up and torn down by a library's explicit start-up and shut-down calls; when the process
// ends without them (exit() after the window system went away) no destructor runs that could reach
// into other state the runtime has already destroyed. The object's memory stays in static storage,
// so anything it still points to remains reachable at exit.
//
// Callers: the function-local statics of the libraries, from any thread that C++ statics allow.

#include <new>
#include <utility>

namespace rtl {

template <typename T>
class ProcessStatic {
public:
    template <typename... Args>
    explicit ProcessStatic(Args&&... args)
    {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;
    ~ProcessStatic() = default; // deliberately leaves T alone

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    T* operator->() { return &get(); }
    T& operator*() { return get(); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace rtl
