/*
 * Builds a class's TClassInfo at compile time by testing which constructors the type offers. An
 * owner-taking constructor enables component creation, a collection-taking one enables
 * collection-item creation, and a default one enables plain creation; abstract types get no
 * factory. Each factory is a small template that forwards to vcl::Create, which performs the
 * creation.
 */
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/classes/ClassInfo.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropInfo.h"

#include <concepts>
#include <type_traits>

// The template half of VCL_IMPLEMENT_CLASS: picks the factories a class supports and its own
// Publish function, if it declares one.
namespace vcl::detail {

template<class T> TComponent* CreateComponentOf(TComponent* owner)
{
    return vcl::Create<T>(owner);
}

template<class T> TCollectionItem* CreateItemOf(TCollection* collection)
{
    return vcl::Create<T>(collection);
}

template<class T> TPersistent* CreateOf()
{
    return vcl::Create<T>();
}

template<class T> void PublishOf(TClassInfo& info)
{
    TPublisher<T> publisher(info);
    T::Publish(publisher);
}

template<class T> TClassInfo MakeClassInfo(const char* name, TClass parent)
{
    TClassInfo::Factory create = nullptr;
    TClassInfo::ComponentFactory createComponent = nullptr;
    TClassInfo::ItemFactory createItem = nullptr;
    TClassInfo::PublishFn publish = nullptr;
    // A type can qualify for several factories and then gets each of them; for example, a
    // component that is also default-constructible gets both createComponent and create.
    if constexpr (!std::is_abstract_v<T>) {
        if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>)
            createComponent = &CreateComponentOf<T>;
        if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*>)
            createItem = &CreateItemOf<T>;
        if constexpr (std::is_default_constructible_v<T>)
            create = &CreateOf<T>;
    }
    // Publish is used only when it is a static function of exactly type void(TPublisher<T>&). A
    // Publish inherited from a base has a different parameter type, so it is not rerun for the
    // derived class. Any other signature leaves publish null.
    if constexpr (requires { &T::Publish; }) {
        if constexpr (std::is_same_v<decltype(&T::Publish), void (*)(TPublisher<T>&)>)
            publish = &PublishOf<T>;
    }
    return TClassInfo(name, parent, create, createComponent, createItem, publish);
}

} // namespace vcl::detail
