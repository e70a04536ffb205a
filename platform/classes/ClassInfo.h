#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Class references. Every class of the framework that is created by name, streamed or asked
// InheritsFrom carries one TClassInfo: its name, its parent's class reference, a factory that
// creates an instance in two phases, and the published properties it adds (filled once, on first
// use). A class joins with VCL_DECLARE_CLASS(Self, Base) in its body and VCL_IMPLEMENT_CLASS(Self)
// in its source file; a class that publishes properties also declares
//     static void Publish(vcl::TPublisher<Self>& p);
namespace vcl {

class TClassInfo;
class TComponent;
class TCollection;
class TCollectionItem;
class TPersistent;
class TPropInfo;
struct TMethodInfo;
template<class T> class TPublisher;

using TClass = const TClassInfo*;

class TClassInfo {
public:
    using ComponentFactory = TComponent* (*)(TComponent* owner);
    using ItemFactory = TCollectionItem* (*)(TCollection* collection);
    using Factory = TPersistent* (*)();
    using PublishFn = void (*)(TClassInfo& info);

    TClassInfo(std::string name, TClass parent, Factory create, ComponentFactory createComponent,
        ItemFactory createItem, PublishFn publish);
    ~TClassInfo();
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& ClassName() const noexcept { return name_; }
    TClass ClassParent() const noexcept { return parent_; }
    // True for this class and every class derived from `ancestor`.
    bool InheritsFrom(TClass ancestor) const noexcept;
    // True when this class or one of its ancestors has exactly this name.
    bool InheritsFrom(std::string_view ancestorName) const noexcept;

    // Two-phase creation: constructor, then AfterConstruction; nullptr when the class cannot be
    // created that way (abstract, or another constructor). A failing AfterConstruction frees the
    // object and rethrows.
    TComponent* CreateComponent(TComponent* owner) const;
    TCollectionItem* CreateItem(TCollection* collection) const;
    TPersistent* Create() const;
    bool CanCreateComponent() const noexcept { return createComponent_ != nullptr; }
    bool CanCreateItem() const noexcept { return createItem_ != nullptr; }

    // The published properties this class adds, in declaration order.
    const std::vector<std::unique_ptr<TPropInfo>>& OwnProperties() const;
    // Every published property, the ancestors' first (the order they are streamed in).
    std::vector<const TPropInfo*> Properties() const;
    // The property of that name (case-insensitive), searched from this class up; nullptr if none.
    const TPropInfo* FindProperty(std::string_view name) const;

    // The published method of that name (case-insensitive), searched from this class up.
    const TMethodInfo* FindMethod(std::string_view name) const;

    // Used by TPublisher while the class publishes its properties and methods.
    void AddProperty(std::unique_ptr<TPropInfo> prop);
    void AddMethod(TMethodInfo method);

private:
    std::string name_;
    TClass parent_;
    Factory create_;
    ComponentFactory createComponent_;
    ItemFactory createItem_;
    PublishFn publish_;
    mutable std::once_flag published_;
    mutable std::vector<std::unique_ptr<TPropInfo>> props_;
    mutable std::vector<std::unique_ptr<TMethodInfo>> methods_;
};

namespace detail {
template<class T> TClassInfo MakeClassInfo(const char* name, TClass parent);
}

} // namespace vcl

// Inside the class body. Leaves the access at public.
#define VCL_DECLARE_CLASS(Self, Base)                                                                        \
public:                                                                                                      \
    using inherited = Base;                                                                                  \
    static vcl::TClass StaticClass();                                                                        \
    vcl::TClass ClassType() const override                                                                   \
    {                                                                                                        \
        return StaticClass();                                                                                \
    }                                                                                                        \
    std::string ClassName() const override                                                                   \
    {                                                                                                        \
        return #Self;                                                                                        \
    }

// In the class's source file, after including "platform/vcl/ClassFactory.h".
#define VCL_IMPLEMENT_CLASS(Self)                                                                            \
    vcl::TClass Self::StaticClass()                                                                          \
    {                                                                                                        \
        static const vcl::TClassInfo info                                                                    \
            = vcl::detail::MakeClassInfo<Self>(#Self, Self::inherited::StaticClass());                       \
        return &info;                                                                                        \
    }
