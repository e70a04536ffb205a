#pragma once

#include "platform/rtl/Object.h"
#include "platform/classes/Persistent.h"

#include <memory>
#include <utility>

// Two-phase creation and destruction. Create runs the constructor and then AfterConstruction, so
// that virtual calls the framework makes once the object is built reach the most derived class;
// a failing AfterConstruction frees the object and rethrows. Free runs BeforeDestruction, while
// the object is still whole, and then the destructor.
namespace vcl {

template<class T, class... A> T* Create(A&&... args)
{
    std::unique_ptr<T> obj(new T(std::forward<A>(args)...));
    obj->AfterConstruction();
    return obj.release();
}

inline void Free(rtl::TObject* obj)
{
    if (!obj)
        return;
    if (auto* p = dynamic_cast<TPersistent*>(obj))
        p->ExpireWeakLinks();
    obj->BeforeDestruction();
    delete obj;
}

template<class T> void FreeAndNil(T*& obj)
{
    T* doomed = obj;
    obj = nullptr;
    Free(doomed);
}

struct TFreeDeleter {
    void operator()(rtl::TObject* obj) const { Free(obj); }
};

// An object owned by one field, freed in two phases.
template<class T> using TOwned = std::unique_ptr<T, TFreeDeleter>;

template<class T, class... A> TOwned<T> MakeOwned(A&&... args)
{
    return TOwned<T>(Create<T>(std::forward<A>(args)...));
}

} // namespace vcl
