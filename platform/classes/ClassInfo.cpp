/*
 * Implements class references. Ancestry checks follow the parent chain, and creation calls the
 * factory pointers chosen at compile time, returning nullptr where none was stored. Published
 * properties and methods are filled lazily, once per class, by running the class's publish
 * function, which calls AddProperty and AddMethod. Every lookup goes through OwnProperties, so
 * publishing has already happened before props_ or methods_ is read.
 */
#include "platform/classes/ClassInfo.h"

#include "platform/rtl/Utf8.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropInfo.h"

namespace vcl {

TClassInfo::TClassInfo(std::string name, TClass parent, Factory create, ComponentFactory createComponent,
    ItemFactory createItem, PublishFn publish)
    : name_(std::move(name))
    , parent_(parent)
    , create_(create)
    , createComponent_(createComponent)
    , createItem_(createItem)
    , publish_(publish)
{
}

TClassInfo::~TClassInfo() = default;

bool TClassInfo::InheritsFrom(TClass ancestor) const noexcept
{
    // The walk starts at this class itself, so a class inherits from itself, and it ends when it
    // reaches a null parent.
    for (TClass c = this; c; c = c->parent_)
        if (c == ancestor)
            return true;
    return false;
}

// The name comparison here is exact and case-sensitive, unlike FindProperty and FindMethod.
bool TClassInfo::InheritsFrom(std::string_view ancestorName) const noexcept
{
    for (TClass c = this; c; c = c->parent_)
        if (c->name_ == ancestorName)
            return true;
    return false;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const
{
    return createComponent_ ? createComponent_(owner) : nullptr;
}

TCollectionItem* TClassInfo::CreateItem(TCollection* collection) const
{
    return createItem_ ? createItem_(collection) : nullptr;
}

TPersistent* TClassInfo::Create() const
{
    return create_ ? create_() : nullptr;
}

const std::vector<std::unique_ptr<TPropInfo>>& TClassInfo::OwnProperties() const
{
    // Publishing fills props_ and methods_ through AddProperty/AddMethod; once per class, even
    // when several threads ask first.
    std::call_once(published_, [this] {
        if (publish_)
            publish_(const_cast<TClassInfo&>(*this));
    });
    return props_;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const
{
    std::vector<const TPropInfo*> result;
    // Recursion builds the ancestors' list first, so inherited properties keep their positions.
    if (parent_)
        result = parent_->Properties();
    for (const auto& p : OwnProperties()) {
        // A class that publishes a name again replaces the ancestor's property in place.
        bool replaced = false;
        // Every match is replaced, not just the first, and the new property takes the ancestor's
        // slot. For example, if the parent publishes Left and Top and the child publishes top and
        // Width, the result is Left, top, Width.
        for (auto& existing : result)
            if (rtl::SameText(existing->Name(), p->Name())) {
                existing = p.get();
                replaced = true;
            }
        if (!replaced)
            result.push_back(p.get());
    }
    return result;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const
{
    // Each class's own list is searched before its parent's, so a redeclared property hides the
    // ancestor's.
    for (TClass c = this; c; c = c->parent_)
        for (const auto& p : c->OwnProperties())
            if (rtl::SameText(p->Name(), name))
                return p.get();
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const
{
    for (TClass c = this; c; c = c->parent_) {
        // Called only for its side effect: it runs publishing, which also fills methods_.
        c->OwnProperties();
        for (const auto& m : c->methods_)
            if (rtl::SameText(m->name, name))
                return m.get();
    }
    return nullptr;
}

void TClassInfo::AddProperty(std::unique_ptr<TPropInfo> prop)
{
    // Appending keeps declaration order, which OwnProperties and Properties report.
    props_.push_back(std::move(prop));
}

void TClassInfo::AddMethod(TMethodInfo method)
{
    methods_.push_back(std::make_unique<TMethodInfo>(std::move(method)));
}

} // namespace vcl
