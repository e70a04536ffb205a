#pragma once

#include "platform/rtl/Object.h"

#include <mutex>

namespace vcl {

// A lock that its holder may take again (as the platform's critical sections may).
class TCriticalSection : public rtl::TObject {
public:
    void Acquire() { mutex_.lock(); }
    void Release() { mutex_.unlock(); }
    void Enter() { Acquire(); }
    void Leave() { Release(); }
    bool TryEnter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace vcl
