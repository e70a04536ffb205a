/*
 * Gives TPersistent a class record built once, an empty DefineProperties hook that TFiler calls as
 * a friend, and a weak-link token.
 */
#include "platform/classes/Persistent.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/Filer.h"

namespace vcl {

TClass TPersistent::StaticClass()
{
    static const TClassInfo info = detail::MakeClassInfo<TPersistent>("TPersistent", nullptr);
    return &info;
}

TClass TPersistent::ClassType() const
{
    return StaticClass();
}

TPersistent::~TPersistent() = default;

std::string TPersistent::GetNamePath() const
{
    return ClassName();
}

std::weak_ptr<const void> TPersistent::WeakToken() const
{
    // Made on first request; after ExpireWeakLinks a later call makes a fresh one.
    if (!token_)
        token_ = std::make_shared<const char>('\0');
    return token_;
}

void TPersistent::DefineProperties(TFiler&) { }

void TFiler::CallDefineProperties(TPersistent& obj)
{
    obj.DefineProperties(*this);
}

VCL_IMPLEMENT_CLASS(TInterfacedPersistent)

} // namespace vcl
