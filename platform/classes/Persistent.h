#pragma once

#include "platform/rtl/Object.h"
#include "platform/classes/ClassInfo.h"

#include <memory>
#include <string>

// The framework's persistent objects: they have a class reference, can hand out weak links, and
// take part in form-resource streaming (published properties plus DefineProperties data).
namespace vcl {

class TFiler;

class TPersistent : public rtl::TPersistent {
public:
    TPersistent() = default;
    ~TPersistent() override;

    static TClass StaticClass();
    virtual TClass ClassType() const;
    bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }

    // "Owner.Name"-style path used in messages and by the streaming system.
    virtual std::string GetNamePath() const;

    // The token behind TWeakLink: expires when the object starts to be destroyed.
    std::weak_ptr<const void> WeakToken() const;
    void ExpireWeakLinks() noexcept { token_.reset(); }

    // The object that owns this one for streaming (a collection's owner, an item's collection).
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    friend class TFiler;
    // Streams data that is not a published property: each call on the filer names one value and
    // gives its reader and writer.
    virtual void DefineProperties(TFiler& filer);

private:
    mutable std::shared_ptr<const void> token_;
};

// An object that implements interfaces (abstract C++ classes) and is asked for them with Supports.
class TInterfacedPersistent : public TPersistent {
    VCL_DECLARE_CLASS(TInterfacedPersistent, TPersistent)
};

// The interface `I` of `obj`, or nullptr.
template<class I> I* Supports(rtl::TObject* obj)
{
    return dynamic_cast<I*>(obj);
}
template<class I> const I* Supports(const rtl::TObject* obj)
{
    return dynamic_cast<const I*>(obj);
}

} // namespace vcl
