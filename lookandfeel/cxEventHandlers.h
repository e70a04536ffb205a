#pragma once

// Bound methods that compare equal when they bind the same method to the same object (as the
// framework's method pointers do), and a collection of such handlers that an object fires in
// order. User-interface thread only.

#include "platform/rtl/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

namespace lookandfeel {

// An event handler: (sender, untyped constant event arguments).
class TcxEventHandler {
public:
    TcxEventHandler() = default;
    template<class T> TcxEventHandler(T* object, void (T::*method)(rtl::TObject* sender, const void* args))
        : data_(object)
        , type_(typeid(method))
        , call_([object, method](rtl::TObject* sender, const void* args) { (object->*method)(sender, args); })
    {
        static_assert(sizeof(method) <= sizeof(code_));
        std::memcpy(code_.data(), &method, sizeof(method));
    }

    void operator()(rtl::TObject* sender, const void* args) const
    {
        if (call_)
            call_(sender, args);
    }
    explicit operator bool() const noexcept { return static_cast<bool>(call_); }
    // Same code and same data.
    friend bool operator==(const TcxEventHandler& a, const TcxEventHandler& b)
    {
        return a.data_ == b.data_ && a.type_ == b.type_ && a.code_ == b.code_;
    }

private:
    const void* data_ = nullptr;
    std::type_index type_ = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> code_ {};
    std::function<void(rtl::TObject*, const void*)> call_;
};

class TcxEventHandlerCollection : public rtl::TObject {
public:
    // Appends the handler unless an equal one is listed.
    void Add(const TcxEventHandler& handler);
    void Remove(const TcxEventHandler& handler);
    // Ignored when the index is out of range; the handlers after it move down.
    void Delete(int index);
    int IndexOf(const TcxEventHandler& handler) const;
    int Count() const noexcept { return static_cast<int>(handlers_.size()); }
    // Calls every handler in index order. A handler may remove handlers while it runs: the ones
    // removed are not called any more.
    void CallEvents(rtl::TObject* sender, const void* args);

private:
    std::vector<TcxEventHandler> handlers_;
};

} // namespace lookandfeel
