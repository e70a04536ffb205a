#pragma once

#include "platform/classes/Persistent.h"

#include <memory>

// A link to a persistent object that reads nullptr once the object has started to be destroyed.
// Code that fires an event whose handler may free the object holds a TWeakLink to it across the
// call, never the raw pointer.
namespace vcl {

template<class T> class TWeakLink {
public:
    TWeakLink() = default;
    TWeakLink(T* obj)
        : obj_(obj)
    {
        if (obj)
            token_ = obj->WeakToken();
    }

    T* Get() const noexcept { return token_.expired() ? nullptr : obj_; }
    bool Alive() const noexcept { return Get() != nullptr; }
    explicit operator bool() const noexcept { return Alive(); }
    T* operator->() const noexcept { return Get(); }
    void Reset() noexcept { *this = TWeakLink(); }

private:
    T* obj_ = nullptr;
    std::weak_ptr<const void> token_;
};

} // namespace vcl
