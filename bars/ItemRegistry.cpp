/*
 * Keeps the registry of item kinds as one function-local vector of records. dxBarRegisterItem
 * appends to it, and every query searches it linearly in registration order. Registering also
 * enters the item class and its unregistered ancestors in the class framework's registry.
 * Unregistering removes the first matching record and withdraws that class only. ResetItemKinds
 * empties the list without touching the framework.
 */
#include "bars/ItemRegistry.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Persistent.h"

#include <vector>

namespace bars {

namespace {

std::vector<TRegItemRecord>& Kinds()
{
    // Built on first call, so a registration made from another file's static initialiser finds the
    // vector already constructed.
    static std::vector<TRegItemRecord> kinds;
    return kinds;
}

// The class and each ancestor below TPersistent that the framework's registry does not hold yet.
void RegisterWithAncestors(vcl::TClass cls)
{
    // The walk stops at TPersistent itself or at a null parent. The GetClass lookup by name keeps
    // RegisterClass from being called for a class the framework already holds under that name.
    for (vcl::TClass c = cls; c && c != vcl::TPersistent::StaticClass(); c = c->ClassParent())
        if (vcl::GetClass(c->ClassName()) != c)
            vcl::RegisterClass(c);
}

} // namespace

void dxBarRegisterItem(vcl::TClass itemClass, TdxBarItemControlClass controlClass, bool visible)
{
    Kinds().push_back({ itemClass, controlClass, visible });
    RegisterWithAncestors(itemClass);
}

void dxBarUnregisterItem(vcl::TClass itemClass)
{
    auto& kinds = Kinds();
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        if (it->ItemClass == itemClass) {
            kinds.erase(it);
            vcl::UnRegisterClass(itemClass);
            return;
        }
    }
}

int dxBarItemCount()
{
    return static_cast<int>(Kinds().size());
}

vcl::TClass dxBarItemClass(int index)
{
    if (index < 0 || index >= dxBarItemCount())
        rtl::ThrowListIndexError(index);
    return Kinds()[static_cast<size_t>(index)].ItemClass;
}

int dxBarVisibleItemCount()
{
    int n = 0;
    for (const TRegItemRecord& r : Kinds())
        n += r.Visible ? 1 : 0;
    return n;
}

vcl::TClass dxBarVisibleItemClass(int index)
{
    if (index < 0)
        return nullptr;
    for (const TRegItemRecord& r : Kinds())
        if (r.Visible && index-- == 0)
            return r.ItemClass;
    return nullptr;
}

TdxBarItemControlClass dxBarControlClassOf(vcl::TClass itemClass)
{
    for (const TRegItemRecord& r : Kinds())
        if (r.ItemClass == itemClass)
            return r.ControlClass;
    return nullptr;
}

namespace detail {
void ResetItemKinds()
{
    Kinds().clear();
}
} // namespace detail

} // namespace bars
