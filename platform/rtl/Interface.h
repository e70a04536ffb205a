#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <utility>

// Interfaces: abstract classes deriving (virtually, so an object may implement several) from
// IInterface. The interface table of a class is its C++ class hierarchy: QueryInterface answers
// the interface when the object implements it. Reference counting is the implementer's choice:
// TInterfacedObject frees itself with its last reference; objects owned otherwise answer -1 from
// _AddRef and _Release and are never freed through an interface.
namespace rtl {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

class IInterface {
public:
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

    // The interface I of this object (with one more reference), or E_NOINTERFACE and nullptr.
    template<class I> HRESULT QueryInterface(I*& out)
    {
        out = dynamic_cast<I*>(this);
        if (!out)
            return E_NOINTERFACE;
        out->_AddRef();
        return S_OK;
    }

protected:
    virtual ~IInterface() = default;
};

// Counts its references; the last _Release frees it. Create it and hand it straight to a
// TInterfacePtr.
class TInterfacedObject : public TObject, public virtual IInterface {
public:
    int32_t _AddRef() override { return ++refCount_; }
    int32_t _Release() override
    {
        const int32_t count = --refCount_;
        if (count == 0)
            delete this;
        return count;
    }
    int32_t RefCount() const noexcept { return refCount_; }

private:
    int32_t refCount_ = 0;
};

// Holds one reference to an interface.
template<class I> class TInterfacePtr {
public:
    TInterfacePtr() = default;
    TInterfacePtr(I* p)
        : p_(p)
    {
        if (p_)
            p_->_AddRef();
    }
    TInterfacePtr(const TInterfacePtr& other)
        : TInterfacePtr(other.p_)
    {
    }
    TInterfacePtr(TInterfacePtr&& other) noexcept
        : p_(std::exchange(other.p_, nullptr))
    {
    }
    TInterfacePtr& operator=(TInterfacePtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~TInterfacePtr()
    {
        if (p_)
            p_->_Release();
    }
    I* Get() const noexcept { return p_; }
    I* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    I* p_ = nullptr;
};

} // namespace rtl
